#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

// The desktop's tray the store's item goes into: a StatusNotifier watcher with a host on the
// session bus, or else an XEmbed tray on the X display. Qt decides once per process which of
// the two its tray items use, on the first item made: so no item is made before there is a tray,
// and a watcher that comes later (a panel started after the store, or restarted) is told.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    explicit TrayHost(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Whether there is a tray to show an item in now.
    bool isPresent() const;

Q_SIGNALS:
    // A StatusNotifier watcher or host came onto the bus: items register with it anew.
    void appeared();

private:
    bool hasStatusNotifierHost() const;

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
};
