#pragma once

#include <QString>
#include <QVariantMap>

// What the store's own updater reads from the main bundle's Info.plist.
namespace UpdaterConfiguration {

// True when "SUFeedURL" is an https address (the scheme written exactly so) and
// "SUPublicEDKey" is standard Base64 of 32 bytes, and the store does not come from the
// system's package manager.
bool isConfigured(const QVariantMap &info);

// True when "TesselUpdatesFromPackageManager" is true: the bundle is the package manager's,
// which alone replaces it.
bool fromPackageManager(const QVariantMap &info);

// The version shown to the user: "CFBundleShortVersionString", or "1.0" without one.
QString shownVersion(const QVariantMap &info);

} // namespace UpdaterConfiguration
