#include "harness/standinwatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Static state shared by start(), stop() and registered(); the thread lives here so that stop()
// can quit and join it later.
struct Running
{
    QThread thread;
    StandInWatcher *watcher = nullptr;
};

Running &running()
{
    static Running instance;
    return instance;
}

} // namespace

bool StandInWatcher::start()
{
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    Running &state = running();
    state.watcher = new StandInWatcher;
    state.watcher->moveToThread(&state.thread);
    QObject::connect(&state.thread, &QThread::finished, state.watcher, &QObject::deleteLater);
    state.thread.start();
    // Blocks until exportOnBus has run on the worker thread, so the named connection is opened
    // there before polling starts.
    QMetaObject::invokeMethod(state.watcher, &StandInWatcher::exportOnBus, Qt::BlockingQueuedConnection);
    // The test's own connection sees the name only once the bus records it, so this polls every 10
    // ms for up to 5 seconds; the last check gives the result either way.
    const QDeadlineTimer deadline(5000);
    while (!QDBusConnection::sessionBus().interface()->isServiceRegistered(watcherService) && !deadline.hasExpired())
        QThread::msleep(10);
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(watcherService);
}

void StandInWatcher::stop()
{
    // Off the bus, as a panel that ends goes: its name with it.
    if (running().watcher)
        QMetaObject::invokeMethod(
            running().watcher, [] { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); },
            Qt::BlockingQueuedConnection);
    running().thread.quit();
    running().thread.wait();
    running().watcher = nullptr; // deleted as its thread finished
}

QStringList StandInWatcher::registered()
{
    return running().watcher ? running().watcher->items() : QStringList();
}

QStringList StandInWatcher::items() const
{
    QMutexLocker lock(&m_mutex);
    return m_items;
}

void StandInWatcher::RegisterStatusNotifierItem(const QString &service)
{
    QMutexLocker lock(&m_mutex);
    // As the desktops' watchers do: an item that registers again is the same item.
    if (!m_items.contains(service))
        m_items.append(service);
}

void StandInWatcher::RegisterStatusNotifierHost(const QString &) {}

void StandInWatcher::exportOnBus()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
    bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                       QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties);
    bus.registerService(watcherService);
}
