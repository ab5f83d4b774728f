#pragma once

#include "install/installprogress.h"

#include <QMetaType>
#include <QString>

class StoreModel;
struct CatalogApp;

// What the store shows for one app at this moment: the action its button offers, the badge,
// the progress of its job, its versions and the second line of its row. Computed from the
// model, never stored there, so that the window and the command line agree.
class AppState
{
    Q_GADGET
    // Action and Badge share value names: a view names them Action.Update and Badge.Update.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(Action action MEMBER action FINAL)
    Q_PROPERTY(QString actionTitle MEMBER actionTitle FINAL)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    Q_PROPERTY(double progress MEMBER progress FINAL)
    Q_PROPERTY(bool indeterminate MEMBER indeterminate FINAL)
    Q_PROPERTY(Badge badge MEMBER badge FINAL)
    Q_PROPERTY(bool installed MEMBER installed FINAL)
    Q_PROPERTY(QString failureMessage MEMBER failureMessage FINAL)
    Q_PROPERTY(QString stepLine MEMBER stepLine FINAL)
    Q_PROPERTY(QString installedVersion MEMBER installedVersion FINAL)
    Q_PROPERTY(QString availableVersion MEMBER availableVersion FINAL)
    Q_PROPERTY(QString detail MEMBER detail FINAL)
    Q_PROPERTY(QString updateDetail MEMBER updateDetail FINAL)
    Q_PROPERTY(bool important MEMBER important FINAL)
    Q_PROPERTY(bool skipped MEMBER skipped FINAL)
    Q_PROPERTY(bool canSkip MEMBER canSkip FINAL)
    Q_PROPERTY(QString revertTitle MEMBER revertTitle FINAL)

public:
    // In the order of precedence: the first that applies wins.
    enum class Action { TryAgain, Installing, Get, Update, Open };
    Q_ENUM(Action)

    enum class Badge { None, Installed, Update };
    Q_ENUM(Badge)

    Action action = Action::Get;
    QString actionTitle;        // "Try Again", "Installing…", "Get", "Update", "Open"
    bool enabled = false;       // a click does something: not while installing, nor "Get" without a release
    double progress = 0;        // the download's share, 0 when indeterminate
    bool indeterminate = false; // while installing: a step that tells no share, or a download not begun
    QString stepLine;           // while installing: the step, "Downloading 12 MB of 48 MB", "Verifying…"
    Badge badge = Badge::None;
    QString failureMessage; // the last install's sentence, when it failed
    bool installed = false; // an installed copy was found
    QString installedVersion, installedBuild;
    QString availableVersion, availableBuild;
    QString detail;         // a row's second line: the tagline, or "Version %1" when installed
    QString updateDetail;   // the same line in the list of updates: "2.1 → 2.2" when a release is known
    bool important = false; // the update is marked critical for the installed build
    bool skipped = false;   // the user skipped the update: it is offered, but not counted
    bool canSkip = false;   // an update that is neither important, skipped nor under way
    QString revertTitle;    // "Revert to 3.1" while the copy the last update replaced is kept

    static AppState of(const StoreModel &model, const CatalogApp &app);
    // Whether a job's progress can be drawn as a share of the whole: a download with bytes
    // received of a length the server told.
    static bool isDeterminate(const InstallProgress &progress)
    {
        return progress.phase == InstallProgress::Phase::Downloading && progress.bytesTotal > 0 &&
               progress.bytesDone > 0;
    }

    bool operator==(const AppState &) const = default;
};
