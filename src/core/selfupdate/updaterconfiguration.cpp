/*
 * Reads the updater's settings from an Info.plist map, checking each value's type so that a
 * wrongly typed entry counts as absent.
 */
#include "selfupdate/updaterconfiguration.h"

#include "crypto/base64.h"
#include "crypto/ed25519.h"
#include "support/urlparsing.h"

namespace UpdaterConfiguration {

bool isConfigured(const QVariantMap &info)
{
    if (info.isEmpty() || fromPackageManager(info))
        return false;
    const QVariant feed = info.value(QStringLiteral("SUFeedURL"));
    // The feed must be a text that parses strictly and starts with lowercase "https:"; a value
    // stored with any other type is refused.
    if (feed.typeId() != QMetaType::QString || !parseURL(feed.toString()) || !hasHTTPSScheme(feed.toString()))
        return false;
    const QVariant key = info.value(QStringLiteral("SUPublicEDKey"));
    if (key.typeId() != QMetaType::QString)
        return false;
    const std::optional<QByteArray> decoded = Base64::decode(key.toString());
    // A key that is not Base64, or that decodes to any byte count other than an Ed25519 public
    // key's, leaves the updater unconfigured.
    return decoded && decoded->size() == Ed25519::publicKeySize;
}

bool fromPackageManager(const QVariantMap &info)
{
    const QVariant managed = info.value(QStringLiteral("TesselUpdatesFromPackageManager"));
    return managed.typeId() == QMetaType::Bool && managed.toBool();
}

QString shownVersion(const QVariantMap &info)
{
    const QVariant version = info.value(QStringLiteral("CFBundleShortVersionString"));
    return version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("1.0");
}

} // namespace UpdaterConfiguration
