#pragma once

#include "catalog/catalog.h"
#include "catalog/catalogorigin.h"
#include "catalog/serviceconfiguration.h"
#include "feeds/appcastfetch.h"
#include "feeds/appcastrelease.h"
#include "install/installedapp.h"
#include "install/installer.h"
#include "install/keptcopy.h"
#include "model/activityhistory.h"
#include "model/job.h"
#include "model/storeenvironment.h"
#include "model/updatechoices.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <memory>
#include <qcorotask.h>

class InstallCancellation;
class FolderWatcher;

using ReleaseMap = QMap<QString, AppcastRelease>;
using InstalledMap = QMap<QString, InstalledApp>;
using JobMap = QMap<QString, Job>;
using CheckFailureMap = QMap<QString, AppcastFetch::Problem>;

// The one application state: the catalog's apps, their releases, installed copies and
// install jobs, and every operation that changes them. Lives on the main thread; each
// property notifies only when its value really changes.
class StoreModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<CatalogApp> apps READ apps NOTIFY appsChanged FINAL)
    Q_PROPERTY(ReleaseMap releases READ releases NOTIFY releasesChanged FINAL)
    Q_PROPERTY(CheckFailureMap checkFailures READ checkFailures NOTIFY checkFailuresChanged FINAL)
    Q_PROPERTY(InstalledMap installed READ installed NOTIFY installedChanged FINAL)
    Q_PROPERTY(JobMap jobs READ jobs NOTIFY jobsChanged FINAL)
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY loadStateChanged FINAL)
    Q_PROPERTY(CatalogOrigin catalogOrigin READ catalogOrigin NOTIFY catalogOriginChanged FINAL)
    Q_PROPERTY(QDateTime lastChecked READ lastChecked NOTIFY lastCheckedChanged FINAL)
    Q_PROPERTY(QList<CatalogApp> updates READ updates NOTIFY updatesChanged FINAL)
    Q_PROPERTY(QString language READ language CONSTANT FINAL)

public:
    enum class LoadState { Loading, Ready, Failed };
    Q_ENUM(LoadState)

    // Starts watching the Applications folders at once; loads nothing until load().
    explicit StoreModel(StoreEnvironment environment, QObject *parent = nullptr);
    ~StoreModel() override;

    const QList<CatalogApp> &apps() const { return m_apps; }
    const ReleaseMap &releases() const { return m_releases; }
    // What changed for a person about to install or update the app: every release newer than
    // the installed copy, newest first, or the newest alone when none is installed; empty
    // before its feed was read.
    QList<AppcastRelease> newReleases(const QString &productID) const;
    // The feed's newest item when it only tells of a release (one to read about, not install)
    // that is newer than the installed copy and meant for its build.
    std::optional<AppcastRelease> informationalRelease(const QString &productID) const;
    // Notes the feeds keep behind a link, by address, for the releases of newReleases(): the
    // HTML once fetched, nothing when they could not be; absent while on the way.
    const QHash<QUrl, std::optional<QString>> &linkedNotes() const { return m_linkedNotes; }
    // Whether notes of the app's new releases are still on the way from their links.
    bool awaitingNotes(const QString &productID) const;
    // The apps whose feed could not be read when it was last fetched, with the reason; an
    // app leaves when its feed is read again. A feed that offers nothing this system runs
    // was read.
    const CheckFailureMap &checkFailures() const { return m_checkFailures; }
    const InstalledMap &installed() const { return m_installed; }
    const JobMap &jobs() const { return m_jobs; }
    LoadState loadState() const { return m_loadState; }
    // Where the catalog in apps came from; a failed load leaves it as it was.
    const CatalogOrigin &catalogOrigin() const { return m_catalogOrigin; }
    // Why the last load could not use the service's own answer, and why not the kept copy
    // either when that failed too, in words; empty when the service's catalog was used.
    const QString &loadProblem() const { return m_loadProblem; }
    QDateTime lastChecked() const { return m_lastChecked; } // invalid before the first check
    // The clock lastChecked is read from, so that "how long ago" agrees with it.
    QDateTime now() const { return m_environment.now(); }
    const StoreEnvironment &environment() const { return m_environment; }
    const QString &language() const { return m_language; }
    const ServiceConfiguration &configuration() const { return m_environment.configuration; }

    // The apps, in catalog order, whose installed build is older than their release's; kept
    // current as apps, installed copies and releases change.
    const QList<CatalogApp> &updates() const { return m_updates; }

    // The whole refresh: loadCatalog(), then every feed. Never fails to its caller; a failed
    // catalog load only moves loadState and ends there.
    QCoro::Task<> load();

    // The catalog (the cache stands in when the service does not answer), then the installed
    // scan: what an install needs before its own app's feed.
    QCoro::Task<> loadCatalog();

    // Finds the installed copy of every app again, from the disk.
    void scanInstalled();

    // Fetches every app's feed at once and records each newest release as it arrives;
    // lastChecked is set when all are done, whatever their outcome.
    QCoro::Task<> checkForUpdates();

    // Reads one app's feed and records its newest release, or why there is none.
    QCoro::Task<> checkFeed(CatalogApp app);

    // What the window calls when the application becomes active: the disk may have changed.
    void applicationBecameActive();

    enum class Opening {
        AsUsual,   // the new copy is opened when it was running or is newly installed
        StayClosed // for scripts that only want the app in place
    };

    // Installs or updates an app: fetches its feed when its release is not known yet (never
    // waiting for the other apps' feeds), quits its running copy, runs the installer with its
    // steps in jobs, rescans, and opens the new copy as opening says. The outcome is in jobs:
    // no entry on success or when cancelled, a failed job with its failure otherwise.
    QCoro::Task<> install(CatalogApp app, Opening opening = Opening::AsUsual);

    // Undoes the app's last update (Installer::revert) as a job: quits its running copy first
    // and reopens it afterwards, skips the version it went back from and keeps it in history.
    QCoro::Task<> revert(CatalogApp app);
    // The copies the apps' last updates replaced, by app; read with the installed copies.
    const QHash<QString, KeptCopy> &keptCopies() const { return m_kept; }

    // Installs every app of updates at once; returns when all have ended.
    QCoro::Task<> updateAll();

    // Stops an app's running install, or every one: the transfer ends, or the install stops
    // before its next step; one putting its new copy in place finishes. The installed copies
    // stay as they were and no failure is left.
    void cancel(const QString &productID);
    void cancelAll();

    // Launches the app's bundle at location, or its installed copy; rescans when it is gone.
    // Why it could not be started, in words, when it could not.
    Expected<Unit, QString> open(const CatalogApp &app, const QString &location = QString());

    void clearError(const CatalogApp &app);

    // Whether the app has an update the user skipped: not in updates, until a newer release
    // comes or it is unskipped. An important update is never skipped.
    bool isSkipped(const QString &productID) const;
    // Whether the release offered is marked critical for the installed copy's build.
    bool isImportant(const QString &productID) const;
    // Skips the release offered for the app, or the given build and those older (never an
    // important update), or forgets the skip.
    void skip(const QString &productID, const QString &build = QString());
    void unskip(const QString &productID);
    // The apps whose update is skipped, in catalog order.
    QList<CatalogApp> skippedUpdates() const;

    // What the store did to the apps, newest first, across restarts.
    const QList<Activity> &history() const { return m_history.entries(); }

    // Whether releases on the feeds' other channels are offered too; the feeds are read on
    // every channel, so changing it offers anew without reading them again.
    bool betaVersions() const { return m_choices.betaVersions(); }
    void setBetaVersions(bool wanted);
    // The channels besides the default one that the feeds read so far name, sorted.
    QStringList feedChannels() const;
    // Also offers the releases on these channels, for this process only (a tool's --channel).
    void alsoReadChannels(const QStringList &channels) { m_choices.alsoRead(channels); }

Q_SIGNALS:
    void appsChanged();
    void releasesChanged();
    void historyChanged();
    void checkFailuresChanged();
    void catalogOriginChanged();
    void installedChanged();
    void jobsChanged();
    void loadStateChanged();
    void lastCheckedChanged();
    void updatesChanged();
    void choicesChanged(); // a skip, an unskip, the beta choice
    // One app's entry changed (or appeared, or went away); the whole-map signal follows.
    void jobChanged(const QString &productID);
    void releaseChanged(const QString &productID);
    // Notes behind a link arrived for one of the app's releases, or could not be had.
    void linkedNotesChanged(const QString &productID);

private:
    template<typename T> void assign(T &member, T value, void (StoreModel::*changed)());

    QList<CatalogApp> runnableApps(const QList<CatalogApp> &apps) const;
    // Records whether an app's feed was read; failure is empty when it was.
    void noteCheckOutcome(const QString &productID, std::optional<AppcastFetch::Problem> failure);
    // Changing a job always notifies, even with an equal value.
    void setJob(const QString &productID, std::optional<Job> job);
    // A step or download report for a running job; a download's is kept only when it moves the
    // job to a new whole percent, so that watchers redraw at most a hundred times.
    void reportProgress(const QString &productID, const InstallProgress &progress);
    void refreshUpdates();
    // Fetches the notes behind the links of the app's new releases that carry no notes.
    void fetchLinkedNotes(const QString &productID);
    QCoro::Task<> fetchNotes(QString productID, QUrl url);
    // What the app's feed offers on the channels the user gets, newest first.
    QList<AppcastRelease> admitted(const QString &productID) const;
    // Offers the newest admitted release to install, or none.
    void chooseRelease(const QString &productID);
    void recordActivity(Activity activity);
    // Kept bytes of downloads stay only for what the feeds still offer.
    void pruneKeptDownloads() const;
    const AppcastRelease *offeredUpdate(const QString &productID) const;

    StoreEnvironment m_environment;
    UpdateChoices m_choices;
    QString m_language;
    Installer m_installer;
    ActivityHistory m_history;
    QHash<QString, KeptCopy> m_kept;

    QList<CatalogApp> m_apps;
    ReleaseMap m_releases;
    QHash<QUrl, std::optional<QString>> m_linkedNotes;
    QSet<QUrl> m_notesAsked;
    QHash<QString, QList<AppcastRelease>> m_offered; // what each feed offers this system on any channel, newest first
    CheckFailureMap m_checkFailures;
    CatalogOrigin m_catalogOrigin;
    QString m_loadProblem;
    InstalledMap m_installed;
    JobMap m_jobs;
    QHash<QString, std::shared_ptr<InstallCancellation>> m_cancellations; // of the running jobs
    LoadState m_loadState = LoadState::Loading;
    QDateTime m_lastChecked;
    QList<CatalogApp> m_updates;

    std::unique_ptr<FolderWatcher> m_folderWatcher;
};
