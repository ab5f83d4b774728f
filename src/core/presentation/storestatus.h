#pragma once

#include "model/storemodel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

// The store as a whole, for the sidebar, the Updates header and the tray: whether the
// catalog is there, how many updates wait, when the last check ended, and whether a check
// the user asked for is running.
class StoreStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StoreModel::LoadState loadState READ loadState NOTIFY loadStateChanged FINAL)
    Q_PROPERTY(int updateCount READ updateCount NOTIFY updateCountChanged FINAL)
    Q_PROPERTY(QString updatesLine READ updatesLine NOTIFY updatesLineChanged FINAL)
    Q_PROPERTY(QString checkProblemLine READ checkProblemLine NOTIFY updatesLineChanged FINAL)
    Q_PROPERTY(bool canUpdateAll READ canUpdateAll NOTIFY updateCountChanged FINAL)
    Q_PROPERTY(QDateTime lastChecked READ lastChecked NOTIFY lastCheckedChanged FINAL)
    Q_PROPERTY(QString checkedLine READ checkedLine NOTIFY checkedLineChanged FINAL)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged FINAL)
    Q_PROPERTY(bool canCheckAgain READ canCheckAgain NOTIFY checkingChanged FINAL)
    Q_PROPERTY(bool canCancelAll READ canCancelAll NOTIFY canCancelAllChanged FINAL)
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY choicesChanged FINAL)
    Q_PROPERTY(bool betaVersions READ betaVersions WRITE setBetaVersions NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QString betaLine READ betaLine NOTIFY betaLineChanged FINAL)

public:
    explicit StoreStatus(StoreModel *model, QObject *parent = nullptr);

    StoreModel::LoadState loadState() const;
    int updateCount() const { return m_updateCount; }
    // "One app to update.", "3 apps to update.", "Everything is up to date."; never the
    // last when some app's feed could not be read: then "No updates found.".
    QString updatesLine() const;
    // "Could not check 3 apps: the update service did not answer."; empty when the last
    // check read every feed.
    QString checkProblemLine() const { return m_model ? checkProblem(*m_model) : QString(); }
    // The same sentence for any model, for those that show it without a status.
    static QString checkProblem(const StoreModel &model);
    // The catalog apps whose feed could not be read in the last check, in catalog order.
    static QList<CatalogApp> uncheckedApps(const StoreModel &model);
    // "Update All" is offered only where it does more than the row's own button.
    bool canUpdateAll() const { return m_updateCount >= 2; }
    QDateTime lastChecked() const;
    // "Checked 5 minutes ago"; empty before the first check has ended. Kept current by the minute.
    const QString &checkedLine() const { return m_checkedLine; }
    // True while a reload() started here runs.
    bool checking() const { return m_reloads > 0; }
    bool canCheckAgain() const { return !checking(); }

    // The whole refresh (catalog, installed copies, feeds); returns at once.
    Q_INVOKABLE void reload();
    // Installs every update; returns at once.
    Q_INVOKABLE void updateAll();
    // "Cancel All" is offered while any install runs.
    bool canCancelAll() const { return m_canCancelAll; }
    Q_INVOKABLE void cancelAll();

    // How many updates the user skipped: "Show Skipped Updates" is offered while there are any.
    int skippedCount() const { return m_model ? int(m_model->skippedUpdates().size()) : 0; }
    // The Account switch: beta versions of the apps, from every channel the feeds name.
    bool betaVersions() const { return m_model && m_model->betaVersions(); }
    void setBetaVersions(bool wanted);
    // What the switch offers, naming those channels once a feed was read.
    QString betaLine() const;

Q_SIGNALS:
    void loadStateChanged();
    void updateCountChanged();
    void updatesLineChanged();
    void lastCheckedChanged();
    void checkedLineChanged();
    void checkingChanged();
    void canCancelAllChanged();
    void choicesChanged();
    void betaLineChanged();

private:
    void noteUpdates();
    void noteJobs();
    void refreshCheckedLine();

    QPointer<StoreModel> m_model;
    int m_updateCount = 0;
    int m_reloads = 0;
    bool m_canCancelAll = false;
    QString m_checkedLine;
    QTimer m_minuteTimer;
};
