#pragma once

#include <QDBusConnection>

// Whether the connection is paid by the byte, as NetworkManager says over the system bus
// ("Metered": yes, or guessed yes), or else Qt's network information where its backend tells.
// Unknown counts as not metered.
namespace MeteredConnection {

bool isMetered(const QDBusConnection &systemBus = QDBusConnection::systemBus());

} // namespace MeteredConnection
