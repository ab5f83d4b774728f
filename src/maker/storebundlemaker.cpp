/*
 * Builds the store's app bundle from a prepared runtime folder, adding Info.plist settings,
 * desktop icons and AppStream metainfo, and code-signs it before moving it into place. It then
 * zips the bundle into the releases folder, makes a signed feed item for it and rewrites that
 * folder's feed with the new item and the earlier ones. Earlier items are read first, since both
 * the metainfo's release history and the new feed depend on them. Every failure stops at once with
 * reason set.
 */
#include "maker/storebundlemaker.h"

#include "maker/appcastwriter.h"
#include "maker/archivewriter.h"
#include "maker/servicefiles.h"
#include "maker/storemetainfo.h"
#include "platform/propertylist.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

namespace StoreBundleMaker {

namespace {

const QString bundleName = QStringLiteral("Tessel Store.app");
// Square pixel sizes of the PNG icons written under hicolor, one folder per size.
const QList<int> iconSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

// Reads a file compiled into the program's Qt resources; a file that cannot be opened gives empty
// bytes.
QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/tessel-maker/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the tree file for file, keeping modes; the runtime holds no links.
bool copyTree(const QString &from, const QString &to, QString *reason)
{
    // Only files are listed, hidden ones included, through every subfolder, and folders are made
    // as needed, so empty folders are not copied. QFile::copy refuses to overwrite, which is why
    // the caller clears the target first.
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target)) {
            *reason = QStringLiteral("cannot copy %1 to %2").arg(source, target);
            return false;
        }
    }
    return true;
}

QByteArray infoPlist(const Settings &settings, const SigningKey &updateKey)
{
    // Each extra trust anchor goes in as base64 of its DER bytes.
    QVariantList anchors;
    for (const QByteArray &anchor : settings.anchorsDER)
        anchors.append(QString::fromLatin1(anchor.toBase64()));
    QVariantMap info{
        {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.orvel.tessel-store")},
        {QStringLiteral("CFBundleExecutable"), QStringLiteral("tessel-store")},
        {QStringLiteral("CFBundleName"), QStringLiteral("Tessel Store")},
        {QStringLiteral("CFBundleShortVersionString"), settings.version},
        {QStringLiteral("CFBundleVersion"), settings.build},
        {QStringLiteral("TesselServiceURL"), settings.service.toString()},
        {QStringLiteral("TesselServiceIssuer"), settings.issuer},
        {QStringLiteral("TesselServiceKeyID"), settings.keyID},
        {QStringLiteral("TesselServicePublicKey"), settings.publicKey},
        {QStringLiteral("TesselCodeSigningAnchors"), anchors},
        {QStringLiteral("SUFeedURL"), settings.feed.toString()},
        {QStringLiteral("SUPublicEDKey"), QString::fromLatin1(updateKey.publicKey().toBase64())},
    };
    // The key is written only when the flag is set; a bundle without it stands for false.
    if (settings.fromPackageManager)
        info.insert(QStringLiteral("TesselUpdatesFromPackageManager"), true);
    return PropertyList::serialize(info, PropertyList::Format::XML);
}

// What the desktop shows of the store, under Contents/Resources/share as under /usr/share:
// the icon at every size the icon theme asks for, scalable and symbolic, and the metainfo.
bool writeDesktopFiles(const QString &share, const QByteArray &metainfo, QString *reason)
{
    const QString icons = share + QStringLiteral("/icons/hicolor/");
    const QString name = StoreMetainfo::componentID;
    const QImage icon = QImage::fromData(resource(QStringLiteral("AppIcon.png")));
    // written short-circuits: after the first failure no further folder or file is attempted, and
    // a null icon stops everything before the first size.
    bool written = !icon.isNull();
    for (const int size : iconSizes) {
        const QString folder = icons + QStringLiteral("%1x%1/apps/").arg(size);
        written = written && QDir().mkpath(folder) &&
                  icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .save(folder + name + QStringLiteral(".png"));
    }
    written =
        written &&
        ServiceFiles::write(icons + QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg"),
                            resource(QStringLiteral("tessel-store.svg"))) &&
        ServiceFiles::write(icons + QStringLiteral("symbolic/apps/") + name + QStringLiteral("-symbolic.svg"),
                            resource(QStringLiteral("tessel-store-symbolic.svg"))) &&
        ServiceFiles::write(share + QStringLiteral("/metainfo/") + name + QStringLiteral(".metainfo.xml"), metainfo);
    if (!written)
        *reason = QStringLiteral("cannot write the icons and metainfo into %1").arg(share);
    return written;
}

QString archiveName(const QUrl &url)
{
    return QFileInfo(url.path()).fileName();
}

} // namespace

std::optional<Made> make(const Settings &settings, const BundleSigner &signer, const SigningKey &updateKey,
                         const QString &out, const QString &releases, QString *reason)
{
    // Both executables must exist in the runtime's MacOS folder before anything is written.
    if (!QFileInfo::exists(settings.runtime + QStringLiteral("/MacOS/tessel-store")) ||
        !QFileInfo::exists(settings.runtime + QStringLiteral("/MacOS/tesselctl"))) {
        *reason = QStringLiteral("%1 holds no MacOS/tessel-store and MacOS/tesselctl").arg(settings.runtime);
        return std::nullopt;
    }
    const QUrl base = settings.feed.resolved(QUrl(QStringLiteral(".")));
    const std::optional<QList<AppcastWriter::Item>> earlier =
        AppcastWriter::itemsOfFolder(releases, base, &updateKey, reason);
    if (!earlier)
        return std::nullopt;

    // Made beside its place and moved there whole: a failure leaves the bundle there was.
    const QString bundle = out + u'/' + bundleName;
    const QString staging = out + QStringLiteral("/.") + bundleName + QStringLiteral(".partial");
    // A staging folder left by an earlier failed run is cleared first.
    QDir(staging).removeRecursively();
    // The runtime becomes Contents. When it has a lib folder, the qt.conf written next sets
    // Prefix=.. from MacOS, that is Contents, so lib, plugins and qml resolve inside the bundle.
    if (!copyTree(settings.runtime, staging + QStringLiteral("/Contents"), reason))
        return std::nullopt;
    // A gathered runtime's Qt finds its plugins and QML modules in the bundle, not the system.
    if (QFileInfo(staging + QStringLiteral("/Contents/lib")).isDir() &&
        !ServiceFiles::write(staging + QStringLiteral("/Contents/MacOS/qt.conf"),
                             "[Paths]\nPrefix=..\nLibraries=lib\nPlugins=plugins\nQmlImports=qml\n")) {
        *reason = QStringLiteral("cannot write qt.conf into %1").arg(staging);
        return std::nullopt;
    }
    // The history starts with this version dated today, then adds each earlier release of another
    // build, named by its short version or, when that is empty, its build, and dated by its
    // archive's modification time in the releases folder.
    QList<StoreMetainfo::Release> history{{settings.version, QDate::currentDate()}};
    for (const AppcastWriter::Item &item : *earlier) {
        if (item.build != settings.build)
            history.append({item.shortVersion.isEmpty() ? item.build : item.shortVersion,
                            QFileInfo(releases + u'/' + archiveName(item.url)).lastModified().date()});
    }
    const QUrl homepage = settings.service.resolved(QUrl(QStringLiteral("/")));
    if (!ServiceFiles::write(staging + QStringLiteral("/Contents/Info.plist"), infoPlist(settings, updateKey))) {
        *reason = QStringLiteral("cannot write %1/Contents/Info.plist").arg(staging);
        return std::nullopt;
    }
    if (!writeDesktopFiles(staging + QStringLiteral("/Contents/Resources/share"),
                           StoreMetainfo::xml(history, settings.screenshots, homepage), reason))
        return std::nullopt;
    // Signing comes after every file is written, since anything added later would fall outside the
    // signature.
    if (const std::optional<QString> failure = signer.sign(staging)) {
        *reason = *failure;
        return std::nullopt;
    }
    // The old bundle is removed only once the new one is complete and signed; the rename stays
    // within out.
    QDir(bundle).removeRecursively();
    if (!QDir().rename(staging, bundle)) {
        *reason = QStringLiteral("cannot move %1 to %2").arg(staging, bundle);
        return std::nullopt;
    }

    // The archive holds the bundle under its own name, as people will find it.
    const QString archive = releases + QStringLiteral("/TesselStore-%1.zip").arg(settings.version);
    // An archive of this version left by an earlier run is deleted before zipping.
    QFile::remove(archive);
    if (!ArchiveWriter::zip(bundle, archive)) {
        *reason = QStringLiteral("cannot write %1").arg(archive);
        return std::nullopt;
    }
    const std::optional<AppcastWriter::Item> item =
        AppcastWriter::itemForArchive(archive, base.resolved(QUrl(QFileInfo(archive).fileName())), &updateKey, reason);
    if (!item)
        return std::nullopt;
    QList<AppcastWriter::Item> items{*item};
    // Earlier items with the same URL are dropped, so remaking a version replaces its entry rather
    // than listing it twice; the sort then orders the feed newest first.
    std::copy_if(earlier->cbegin(), earlier->cend(), std::back_inserter(items),
                 [&item](const AppcastWriter::Item &other) { return other.url != item->url; });
    AppcastWriter::sortNewestFirst(items);
    const QString feed = releases + QStringLiteral("/appcast.xml");
    if (!ServiceFiles::write(feed, AppcastWriter::feed(QStringLiteral("Tessel Store"), items))) {
        *reason = QStringLiteral("cannot write %1").arg(feed);
        return std::nullopt;
    }
    return Made{bundle, archive, feed};
}

} // namespace StoreBundleMaker
