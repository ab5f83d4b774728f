/*
 * Answers whether the network is metered: NetworkManager's Metered property over the system bus
 * first, and Qt's QNetworkInformation only when that call gives no valid reply.
 */
#include "app/desktop/meteredconnection.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QNetworkInformation>

namespace MeteredConnection {

bool isMetered(const QDBusConnection &systemBus)
{
    // NMMetered: 1 yes, 3 guessed yes; 0 unknown, 2 no, 4 guessed no.
    QDBusInterface properties(QStringLiteral("org.freedesktop.NetworkManager"),
                              QStringLiteral("/org/freedesktop/NetworkManager"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), systemBus);
    // Bounds the blocking call at two seconds when the service is slow to answer.
    properties.setTimeout(2000);
    const QDBusReply<QDBusVariant> metered = properties.call(
        QStringLiteral("Get"), QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("Metered"));
    if (metered.isValid()) {
        const uint value = metered.value().variant().toUInt();
        return value == 1 || value == 3;
    }
    // A backend is loaded only when none exists; when neither gives one, the answer is not
    // metered.
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend())
        return QNetworkInformation::instance()->isMetered();
    return false;
}

} // namespace MeteredConnection
