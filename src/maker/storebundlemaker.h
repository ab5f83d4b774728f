#pragma once

#include "maker/bundlesigner.h"
#include "maker/signingkey.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// Makes the store people download: "Tessel Store.app" configured for the maker's service,
// with its icons and metainfo, code-signed; its archive beside the earlier ones; and the
// store's own feed of them all.
namespace StoreBundleMaker {

struct Settings
{
    // A folder laid out as the bundle's Contents: MacOS with tessel-store and tesselctl, and,
    // when the build gathered them, lib, plugins and qml; copied whole.
    QString runtime;
    QUrl service;
    QString issuer;
    QString keyID;
    QString publicKey;            // the catalog's, base64url
    QList<QByteArray> anchorsDER; // code-signing roots the store trusts besides the built-in one
    QUrl feed;                    // the store's own feed; its archives are served beside it
    QString version;              // shown to people
    QString build;                // compared
    QList<QUrl> screenshots;      // for software centres
    // For a system package: the package manager alone updates the bundle, which says so.
    bool fromPackageManager = false;
};

struct Made
{
    QString bundle;
    QString archive;
    QString feed;
};

// Writes OUT/"Tessel Store.app" (replacing one there), the archive "TesselStore-VERSION.zip"
// into the releases folder, and the releases folder's feed as "appcast.xml" in it.
// updateKey signs the archives; its public key goes into the bundle, so that the store takes
// only its maker's updates. Gives the reason when something cannot be made.
std::optional<Made> make(const Settings &settings, const BundleSigner &signer, const SigningKey &updateKey,
                         const QString &out, const QString &releases, QString *reason);

} // namespace StoreBundleMaker
