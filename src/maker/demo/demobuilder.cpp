/*
 * Turns a folder's apps.json description into a complete demo service under the output folder:
 * pictures, signed app bundles packed as archives, one signed update feed per app, and a catalog
 * with its signed envelope. Keys and the three-level certificate chain live in the keys folder and
 * are made only when absent, so repeated builds sign with the same identities. Each release of
 * each app is laid out in a temporary folder, code-signed, packed into the output and turned into
 * a feed item signed with the archive key. build returns what a client must trust to check all of
 * it, or nothing with reason set.
 */
#include "maker/demo/demobuilder.h"

#include "codesign/trustanchors.h"
#include "crypto/base64.h"
#include "maker/appcastwriter.h"
#include "maker/archivewriter.h"
#include "maker/bundlesigner.h"
#include "maker/catalogsigner.h"
#include "maker/certificateissuer.h"
#include "maker/demo/demoart.h"
#include "maker/servicefiles.h"
#include "maker/signingkey.h"
#include "platform/propertylist.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

namespace DemoBuilder {
namespace {

// A key or identity from the keys folder, made and kept there the first time.
SigningKey keptKey(const QDir &keys, const QString &name)
{
    // Reuses the key file when it can be read; otherwise a new key is generated and stored under
    // the same name for later builds.
    if (std::optional<SigningKey> key = SigningKey::readFile(keys.filePath(name)))
        return *key;
    const SigningKey key = SigningKey::generate();
    key.writeFile(keys.filePath(name));
    return key;
}

// Keeps a certificate in NAME.pem and its private key in NAME-key.pem, so "root" uses root.pem and
// root-key.pem; make runs only when either file is missing, and then both files are rewritten.
PemIdentity keptIdentity(const QDir &keys, const QString &name, const std::function<PemIdentity()> &make)
{
    const QString certificate = keys.filePath(name + QStringLiteral(".pem"));
    const QString key = keys.filePath(name + QStringLiteral("-key.pem"));
    if (QFile::exists(certificate) && QFile::exists(key))
        return {ServiceFiles::read(certificate).value_or(QByteArray()), ServiceFiles::read(key).value_or(QByteArray())};
    const PemIdentity made = make();
    ServiceFiles::write(certificate, made.certificate);
    ServiceFiles::write(key, made.privateKey);
    // The private key is left readable and writable by its owner only.
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    return made;
}

} // namespace

// reason must point to a string; it is set on every failure path before nothing is returned.
// Missing JSON fields read as empty strings, arrays or objects, so only a missing or non-object
// apps.json stops the build here.
std::optional<Trust> build(const Options &options, QString *reason)
{
    const QJsonDocument description = QJsonDocument::fromJson(
        ServiceFiles::read(options.source + QStringLiteral("/apps.json")).value_or(QByteArray()));
    if (!description.isObject()) {
        *reason = QStringLiteral("%1/apps.json is missing or not JSON").arg(options.source);
        return std::nullopt;
    }
    const QJsonObject demo = description.object();
    const QString team = demo.value(QStringLiteral("team")).toString();
    // The keys folder is created first so that the first build can store what it makes.
    QDir().mkpath(options.keys);
    const QDir keys(options.keys);
    const SigningKey catalogKey = keptKey(keys, QStringLiteral("catalog-key.pem"));
    const SigningKey archiveKey = keptKey(keys, QStringLiteral("archive-key.pem"));
    const PemIdentity root = keptIdentity(keys, QStringLiteral("root"), [] {
        return CertificateIssuer::makeCodeSigningRoot(QStringLiteral("Tessel Demo Code Signing Root"));
    });
    // Order matters: the intermediate is issued by the root and the leaf by the intermediate, so
    // each lambda captures the identity obtained just above it. The leaf also carries the
    // description's team and organisation.
    const PemIdentity intermediate = keptIdentity(keys, QStringLiteral("intermediate"), [&root] {
        return CertificateIssuer::makeCodeSigningIntermediate(root, QStringLiteral("Tessel Demo Developer CA"));
    });
    const PemIdentity leaf = keptIdentity(keys, QStringLiteral("signing"), [&] {
        return CertificateIssuer::makeCodeSigningLeaf(intermediate, team,
                                                      demo.value(QStringLiteral("organisation")).toString());
    });
    // Bundles are signed with the leaf identity, with the intermediate certificate passed as the
    // extra certificate to include.
    const BundleSigner signer(leaf, {intermediate.certificate});

    // Every output is rebuilt from scratch: earlier pictures, archives, feeds and catalogs are
    // deleted first.
    QDir(options.output).removeRecursively();
    // Unpacked bundles exist only here; the temporary folder and its contents go when build
    // returns, whether it succeeds or fails.
    QTemporaryDir staging;
    const QUrl base = options.baseURL;
    QJsonArray catalogApps;
    for (const QJsonValue value : demo.value(QStringLiteral("apps")).toArray()) {
        const QJsonObject app = value.toObject();
        const QString id = app.value(QStringLiteral("productID")).toString();
        const QString name = app.value(QStringLiteral("name")).toString();
        // The bundle identifier is the fixed prefix plus productID, and the same value goes into
        // each Info.plist and the catalog entry.
        const QString bundleID = QStringLiteral("com.orvel.") + id;
        const QJsonArray colors = app.value(QStringLiteral("colors")).toArray();
        // The first two entries of colors drive the icon and screenshots; a missing entry reads as
        // an empty string and so gives an invalid QColor.
        const QColor first(colors.at(0).toString());
        const QColor second(colors.at(1).toString());
        // Only a package of "dmg" makes disk images; any other or missing value makes zip
        // archives.
        const bool diskImage = app.value(QStringLiteral("package")).toString() == QLatin1String("dmg");
        // A broken release, for the store to refuse: the newest archive changed after it was signed.
        const bool tampersNewest = app.value(QStringLiteral("tamperedNewestArchive")).toBool();
        const QString minimumSystem = app.value(QStringLiteral("minimumSystemVersion")).toString();

        // Pictures.
        const QString images = QStringLiteral("images/%1/").arg(id);
        QDir().mkpath(options.output + u'/' + images);
        const QImage icon = DemoArt::icon(first, second);
        icon.save(options.output + u'/' + images + QStringLiteral("icon.png"));
        QJsonArray screenshots;
        int shot = 0;
        for (const QJsonValue sizeValue : app.value(QStringLiteral("screenshots")).toArray()) {
            const QJsonArray size = sizeValue.toArray();
            // Numbering is one-based: the first size gives shot-1.png and passes 1 to the art, the
            // second gives shot-2.png and passes 2.
            const QString file = images + QStringLiteral("shot-%1.png").arg(++shot);
            DemoArt::screenshot(first, second, QSize(size.at(0).toInt(), size.at(1).toInt()), shot)
                .save(options.output + u'/' + file);
            screenshots.append(base.resolved(QUrl(file)).toString());
        }

        // Releases, oldest first in the description, newest first in the feed.
        QList<AppcastWriter::Item> items;
        const QJsonArray releases = app.value(QStringLiteral("releases")).toArray();
        for (const QJsonValue releaseValue : releases) {
            const QJsonObject release = releaseValue.toObject();
            const QString version = release.value(QStringLiteral("version")).toString();
            // Each release gets its own staging folder: productID notes, version 1.2 and name
            // Notes give notes-1.2/Notes.app, with its executable at Contents/MacOS/notes.
            const QString bundle = staging.filePath(QStringLiteral("%1-%2/%3.app").arg(id, version, name));
            const QString executable = bundle + QStringLiteral("/Contents/MacOS/") + id;
            QDir().mkpath(QFileInfo(executable).absolutePath());
            QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
            const QVariantMap info{
                {QStringLiteral("CFBundleIdentifier"), bundleID},
                {QStringLiteral("CFBundleName"), name},
                {QStringLiteral("CFBundleExecutable"), id},
                {QStringLiteral("CFBundleShortVersionString"), version},
                {QStringLiteral("CFBundleVersion"), release.value(QStringLiteral("build")).toString()},
                {QStringLiteral("LSMinimumSystemVersion"), minimumSystem},
            };
            // The three steps stop at the first failure; QFile::copy does not overwrite an
            // existing file, so a repeated productID and version in the description fails here.
            if (!ServiceFiles::write(bundle + QStringLiteral("/Contents/Info.plist"),
                                     PropertyList::serialize(info, PropertyList::Format::XML)) ||
                !QFile::copy(options.demoApp, executable) ||
                !icon.save(bundle + QStringLiteral("/Contents/Resources/AppIcon.png"))) {
                *reason = QStringLiteral("cannot lay out %1").arg(bundle);
                return std::nullopt;
            }
            // Execute bits for owner, group and others are added to whatever the copy kept, so the
            // packed app can be launched.
            QFile::setPermissions(executable,
                                  QFile::permissions(executable) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
            // Signing comes after the bundle is complete and before packing, so the archive
            // carries the signed bundle; sign returns a message only on failure.
            if (const std::optional<QString> failure = signer.sign(bundle)) {
                *reason = *failure;
                return std::nullopt;
            }
            const QString file = QStringLiteral("archives/%1-%2.%3")
                                     .arg(id, version, diskImage ? QStringLiteral("dmg") : QStringLiteral("zip"));
            const QString archive = options.output + u'/' + file;
            QDir().mkpath(QFileInfo(archive).absolutePath());
            // The format follows the app's package setting, and the path under archives/ is the
            // same one whose URL is given to the feed item.
            if (!(diskImage ? ArchiveWriter::diskImage(bundle, archive) : ArchiveWriter::zip(bundle, archive))) {
                *reason = QStringLiteral("cannot pack %1").arg(archive);
                return std::nullopt;
            }
            // The item is made from the archive as packed and signed with the archive key; on
            // failure itemForArchive fills in reason itself.
            std::optional<AppcastWriter::Item> item =
                AppcastWriter::itemForArchive(archive, base.resolved(QUrl(file)), &archiveKey, reason);
            if (!item)
                return std::nullopt;
            // What the release says for people, when the description gives it.
            if (release.contains(QStringLiteral("notes")))
                item->notes = release.value(QStringLiteral("notes")).toString();
            // Only a valid ISO date sets the publish time, fixed at 09:00 UTC; a missing or
            // malformed date leaves the item's own value.
            if (const QDate day = QDate::fromString(release.value(QStringLiteral("date")).toString(), Qt::ISODate);
                day.isValid())
                item->published = QDateTime(day, QTime(9, 0), Qt::UTC);
            item->channel = release.value(QStringLiteral("channel")).toString();
            item->allNotes = QUrl(QStringLiteral("https://orvel.example/apps/%1/releases/").arg(id));
            if (release.contains(QStringLiteral("criticalBelow")))
                item->criticalBelow = release.value(QStringLiteral("criticalBelow")).toString();
            // Prepending reverses the description's oldest-first order, so the feed lists the
            // newest release first.
            items.prepend(*item);
            // The newest archive is changed only after its item was made, so the feed's signature
            // and size describe the bytes before the eight appended ones and the download no
            // longer matches them. The release is recognised by comparing its JSON object with the
            // array's last one.
            if (tampersNewest && release == releases.last().toObject()) {
                QFile tampered(archive);
                if (!tampered.open(QIODevice::Append) || tampered.write("tampered") != 8) {
                    *reason = QStringLiteral("cannot change %1").arg(archive);
                    return std::nullopt;
                }
            }
        }
        const QString feed = QStringLiteral("feeds/%1.xml").arg(id);
        // The feed path feeds/ID.xml is the same one whose URL becomes appcastURL in the catalog
        // entry.
        ServiceFiles::write(options.output + u'/' + feed, AppcastWriter::feed(name, items));

        catalogApps.append(QJsonObject{
            {QStringLiteral("productID"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("bundleID"), bundleID},
            {QStringLiteral("teamID"), team},
            {QStringLiteral("appcastURL"), base.resolved(QUrl(feed)).toString()},
            {QStringLiteral("sparklePublicKey"), QString::fromLatin1(archiveKey.publicKey().toBase64())},
            {QStringLiteral("websiteURL"), QStringLiteral("https://orvel.example/apps/%1/").arg(id)},
            {QStringLiteral("iconURL"), base.resolved(QUrl(images + QStringLiteral("icon.png"))).toString()},
            {QStringLiteral("minimumSystemVersion"), minimumSystem},
            {QStringLiteral("category"), app.value(QStringLiteral("category")).toString()},
            {QStringLiteral("tagline"), app.value(QStringLiteral("tagline")).toObject()},
            {QStringLiteral("description"), app.value(QStringLiteral("description")).toObject()},
            {QStringLiteral("screenshots"), screenshots},
        });
    }
    // issuer and keyID come straight from the description and go both into the catalog and into
    // the returned trust.
    const QString issuer = demo.value(QStringLiteral("issuer")).toString();
    const QString keyID = demo.value(QStringLiteral("keyID")).toString();
    const QByteArray catalog = QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                                         {QStringLiteral("issuer"), issuer},
                                                         {QStringLiteral("apps"), catalogApps}})
                                   .toJson(QJsonDocument::Indented);
    // catalog.json is the plain document; v1/catalog is the envelope made from the same bytes with
    // the catalog key and keyID, and only the envelope's write is checked.
    ServiceFiles::write(options.output + QStringLiteral("/v1/catalog.json"), catalog);
    if (!ServiceFiles::write(options.output + QStringLiteral("/v1/catalog"),
                             CatalogSigner::envelope(catalog, catalogKey, keyID))) {
        *reason = QStringLiteral("cannot write the catalog");
        return std::nullopt;
    }
    // The catalog key is given base64url-encoded and the archive key in standard base64, the same
    // encoding as each catalog entry's update key; the root is the first certificate read from its
    // PEM, or an empty value if none can be read.
    return Trust{issuer, keyID, QString::fromLatin1(Base64::encodeURL(catalogKey.publicKey())),
                 TrustAnchors::readPEM(root.certificate).value(0),
                 QString::fromLatin1(archiveKey.publicKey().toBase64())};
}

} // namespace DemoBuilder
