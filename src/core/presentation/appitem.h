#pragma once

#include "catalog/catalog.h"
#include "model/storemodel.h"
#include "presentation/appstate.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

// One app for a view that shows it alone (a delegate, the detail page): its catalog record
// and its state as properties, and the action its button stands for.
class AppItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StoreModel *model READ model WRITE setModel NOTIFY modelChanged FINAL)
    Q_PROPERTY(QString productID READ productID WRITE setProductID NOTIFY productIDChanged FINAL)

    Q_PROPERTY(bool known READ known NOTIFY appChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY appChanged FINAL)
    Q_PROPERTY(QString tagline READ tagline NOTIFY appChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY appChanged FINAL)
    Q_PROPERTY(QString category READ category NOTIFY appChanged FINAL)
    Q_PROPERTY(QUrl iconURL READ iconURL NOTIFY appChanged FINAL)
    Q_PROPERTY(QList<QUrl> screenshots READ screenshots NOTIFY appChanged FINAL)
    Q_PROPERTY(QUrl websiteURL READ websiteURL NOTIFY appChanged FINAL)
    Q_PROPERTY(QUrl pageURL READ pageURL NOTIFY appChanged FINAL)
    Q_PROPERTY(QString requirementFact READ requirementFact NOTIFY appChanged FINAL)

    Q_PROPERTY(bool installing READ installing NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool prominent READ prominent NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY stateChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString badgeKind READ badgeKind NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool installed READ installed NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString stepLine READ stepLine NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString installedVersion READ installedVersion NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString detail READ detail NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString updateDetail READ updateDetail NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString latestVersionFact READ latestVersionFact NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString installedFact READ installedFact NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool important READ important NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool skipped READ skipped NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString revertTitle READ revertTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariantList whatsNew READ whatsNew NOTIFY notesChanged FINAL)
    Q_PROPERTY(QUrl learnMoreURL READ learnMoreURL NOTIFY notesChanged FINAL)
    Q_PROPERTY(QString learnMoreLine READ learnMoreLine NOTIFY notesChanged FINAL)

public:
    explicit AppItem(QObject *parent = nullptr);
    AppItem(StoreModel *model, const QString &productID, QObject *parent = nullptr);

    StoreModel *model() const { return m_model; }
    void setModel(StoreModel *model);
    const QString &productID() const { return m_productID; }
    void setProductID(const QString &productID);

    // Whether the catalog has the app; every other property is empty when not.
    bool known() const { return m_app.has_value(); }
    QString name() const { return m_app ? m_app->name : QString(); }
    QString tagline() const;
    QString description() const;
    QString category() const { return m_app ? m_app->category : QString(); }
    QUrl iconURL() const { return m_app ? m_app->iconURL() : QUrl(); }
    QList<QUrl> screenshots() const { return m_app ? m_app->screenshotURLs() : QList<QUrl>(); }
    // Offered only over HTTPS: the desktop's browser opens whatever it is given.
    QUrl websiteURL() const;
    // The maker's page of the app in the model's language, for sharing.
    QUrl pageURL() const;
    // The detail page's facts: "Linux 6.1" (this build compares kernel releases), the release's
    // version or an em dash while its feed is unread, the installed version or "Not installed".
    QString requirementFact() const;
    QString latestVersionFact() const;
    QString installedFact() const;

    const AppState &state() const { return m_state; }
    AppState::Action action() const { return m_state.action; }
    bool installing() const { return m_state.action == AppState::Action::Installing; }
    // The button offers one of the store's main actions, Get or Update: it is drawn prominent.
    bool prominent() const
    {
        return m_state.action == AppState::Action::Get || m_state.action == AppState::Action::Update;
    }
    const QString &actionTitle() const { return m_state.actionTitle; }
    bool actionEnabled() const { return m_state.enabled; }
    double progress() const { return m_state.progress; }
    bool indeterminate() const { return m_state.indeterminate; }
    AppState::Badge badge() const { return m_state.badge; }
    // The badge's kind as the Badge component names it: "update", "installed", or none.
    QString badgeKind() const;
    bool installed() const { return m_state.installed; }
    const QString &failureMessage() const { return m_state.failureMessage; }
    const QString &stepLine() const { return m_state.stepLine; }
    const QString &installedVersion() const { return m_state.installedVersion; }
    const QString &availableVersion() const { return m_state.availableVersion; }
    const QString &detail() const { return m_state.detail; }
    const QString &updateDetail() const { return m_state.updateDetail; }
    bool important() const { return m_state.important; }
    bool skipped() const { return m_state.skipped; }
    bool canSkip() const { return m_state.canSkip; }
    // Offered while the copy the last update replaced is kept: "Revert to 3.1".
    const QString &revertTitle() const { return m_state.revertTitle; }
    // What changed, as text: for every release newer than the installed copy (the newest alone
    // when none is installed), newest first, its "heading" ("3.2 · Released 3 days ago"),
    // "text", and "allNotes", the https page of all the app's notes when the feed names one.
    const QVariantList &whatsNew() const { return m_whatsNew; }
    // A release the feed only tells of (nothing to install): its page, HTTPS only, and the line
    // that offers it, "Version 4.0 is available."; both empty without such a page.
    const QUrl &learnMoreURL() const { return m_learnMoreURL; }
    QString learnMoreLine() const;

    // What the button does now: try again (clear the failure, install), get or update
    // (install), open; nothing while installing or while disabled. Returns at once.
    Q_INVOKABLE void activate();
    void install();
    Q_INVOKABLE void open();
    void clearError();
    // Stops the app's install; the copy on disk stays as it was.
    Q_INVOKABLE void cancel();
    // Skips the update offered until a newer one comes, or offers it again.
    Q_INVOKABLE void skip();
    Q_INVOKABLE void unskip();
    // Goes back to the kept copy; returns at once.
    Q_INVOKABLE void revert();

Q_SIGNALS:
    void modelChanged();
    void productIDChanged();
    void appChanged();
    void stateChanged();
    void notesChanged();

private:
    void attach();
    void refreshApp();
    void refreshState();
    void refreshIf(const QString &productID);
    void refreshNotes();
    QVariantList notesOfNewReleases() const;
    QUrl learnMorePage() const;

    QPointer<StoreModel> m_model;
    QString m_productID;
    std::optional<CatalogApp> m_app;
    AppState m_state;
    QVariantList m_whatsNew;
    QUrl m_learnMoreURL;
};
