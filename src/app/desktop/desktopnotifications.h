#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QStringList>

// Tells the person something through the desktop's notification server
// (org.freedesktop.Notifications), with actions to choose from, and says which they chose.
// Without a server nothing is shown and nothing fails.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    // The standard's urgency levels.
    enum class Urgency : uchar { Low = 0, Normal = 1, Critical = 2 };
    struct Action
    {
        QString key;
        QString label;
    };

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Returns at once; the server answers later.
    void notify(const QString &title, const QString &body, const QList<Action> &actions = {},
                Urgency urgency = Urgency::Normal);

Q_SIGNALS:
    // An action of one of this store's notifications was chosen.
    void actionInvoked(const QString &key);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &key);

private:
    QDBusConnection m_bus;
    QSet<uint> m_shown; // ours, among every notification the server announces actions of
};
