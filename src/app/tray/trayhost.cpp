/*
 * Tells whether the desktop offers a tray for the store's item, by either of two protocols. One is
 * a StatusNotifier host announced through the watcher on D-Bus; the other is an X11 system tray
 * selection owner. appeared fires when the watcher service registers or when the watcher reports a
 * new host, so a listener can ask isPresent again.
 */
#include "app/tray/trayhost.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// An XEmbed tray owns the screen's system tray selection.
bool hasXEmbedTray()
{
    // Other platforms (offscreen among them) may answer as X11 applications without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection =
        x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // One tray selection name per screen; only screen 0 is checked.
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(0);
    // only_if_exists is 1, so an atom nobody has interned comes back as 0 and the owner query is
    // skipped.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        atom->atom ? xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr)
                   : nullptr;
    const bool owned = owner && owner->owner != XCB_NONE;
    // Both replies are the caller's to free; free of a null pointer does nothing, so every path is
    // covered.
    free(owner);
    free(atom);
    return owned;
}

} // namespace

TrayHost::TrayHost(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)),
      m_watcher(watcherService, m_bus, QDBusServiceWatcher::WatchForRegistration)
{
    // Catches a watcher that takes its name after the store started.
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayHost::appeared);
    // A watcher may come before the panel that hosts its items.
    m_bus.connect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                  SIGNAL(appeared()));
}

bool TrayHost::isPresent() const
{
    // The X11 check runs only when no StatusNotifier host is found.
    return hasStatusNotifierHost() || hasXEmbedTray();
}

bool TrayHost::hasStatusNotifierHost() const
{
    // Without a bus or a watcher there is no one to ask. Otherwise the property read below is a
    // blocking call to the watcher.
    if (!m_bus.isConnected() || !m_bus.interface()->isServiceRegistered(watcherService))
        return false;
    QDBusInterface watcher(watcherService, watcherPath, watcherService, m_bus);
    return watcher.property("IsStatusNotifierHostRegistered").toBool();
}
