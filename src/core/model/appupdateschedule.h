#pragma once

#include "catalog/catalog.h"
#include "model/storemodel.h"
#include "platform/userdefaults.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <qcorotask.h>

// Looks after the apps' updates while the store runs, window open or not: reads the catalog and
// every feed once a day ("LastAppCheck"; the first check at start when the last is more than a
// day old), never on a metered connection (it waits an hour and asks again, as after a check
// that could read nothing), and tells of the
// updates no check told of before ("AnnouncedUpdates/ID"). With automatic updates, it installs
// the updates of the apps that are not running, one at a time, and says which; a running app's
// waits for a check that finds it closed, and a failure is told once.
class AppUpdateSchedule : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool automaticChecks READ automaticChecks WRITE setAutomaticChecks NOTIFY choicesChanged FINAL)
    Q_PROPERTY(bool automaticUpdates READ automaticUpdates WRITE setAutomaticUpdates NOTIFY choicesChanged FINAL)

public:
    // metered tells whether the connection is paid by the byte; unknown counts as not.
    AppUpdateSchedule(StoreModel *model, UserDefaults defaults, std::function<bool()> metered,
                      QObject *parent = nullptr);

    // Checks at once when one is due, else when it will be.
    void start();
public Q_SLOTS:
    // The machine goes to sleep (true) or wakes (false), as logind's PrepareForSleep says; after
    // a sleep the network needs a moment, so a check that is due waits a minute.
    void sleepChanged(bool asleep);

public:
    // "Check for app updates automatically", on unless turned off.
    bool automaticChecks() const;
    void setAutomaticChecks(bool wanted);
    // "Update apps automatically", off unless turned on.
    bool automaticUpdates() const;
    void setAutomaticUpdates(bool wanted);

    // The scheduled check itself, due or not: read, install (when automatic), tell.
    QCoro::Task<> check();

Q_SIGNALS:
    void choicesChanged();
    // Updates no check told of before, not skipped; the important ones each come alone.
    void updatesFound(const QList<CatalogApp> &apps);
    void importantUpdateFound(const CatalogApp &app);
    // What automatic updates did: the apps updated, and an app whose update failed (once).
    void appsUpdated(const QList<CatalogApp> &apps);
    void updateFailed(const CatalogApp &app);

private:
    void scheduleFrom(const QDateTime &now);
    QCoro::Task<> updateClosedApps();
    void announce();

    QPointer<StoreModel> m_model;
    UserDefaults m_defaults;
    std::function<bool()> m_metered;
    QTimer m_timer;
    bool m_checking = false;
};
