/*
 * Sends notifications to the desktop's notification server over D-Bus and passes on the actions
 * the person picks. notify builds a Notify call and sends it without waiting; when the reply
 * carries the server's id, that id joins m_shown. The server's ActionInvoked signal reports
 * actions of every notification, so onActionInvoked passes a key on only for an id in m_shown.
 */
#include "app/desktop/desktopnotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // One subscription for the object's lifetime; an action counts only once its Notify reply has
    // stored the id.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
}

void DesktopNotifications::notify(const QString &title, const QString &body, const QList<Action> &actions,
                                  Urgency urgency)
{
    QStringList pairs;
    // The standard takes actions as one flat list, so two actions become four strings: key, label,
    // key, label.
    for (const Action &action : actions)
        pairs << action.key << action.label;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(urgency))},
        {QStringLiteral("desktop-entry"), QStringLiteral("tessel-store")},
    };
    // In the standard's order: application name, replaced id 0 (a new notification), icon,
    // summary, body, actions, hints, and timeout -1 (the server's default).
    call << QStringLiteral("Tessel Store") << uint(0) << QStringLiteral("tessel-store") << title << body << pairs
         << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        // Without a server or on an error the reply is invalid: no id is kept, and nothing fails.
        if (reply.isValid())
            m_shown.insert(reply.value());
        finished->deleteLater();
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString &key)
{
    if (m_shown.contains(id))
        Q_EMIT actionInvoked(key);
}
