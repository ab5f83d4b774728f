/*
 * Builds appcast feed entries from release archives and writes them out as RSS. itemForArchive
 * extracts one archive to read its app's version keys and optionally signs the archive.
 * itemsOfFolder applies it to every archive in a folder, placing download URLs under a base. feed
 * writes the items in the order given, so callers sort them first with sortNewestFirst.
 */
#include "maker/appcastwriter.h"

#include "catalog/version.h"
#include "install/archiveextractor.h"
#include "maker/signingkey.h"
#include "platform/bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <algorithm>

namespace AppcastWriter {

std::optional<Item> itemForArchive(const QString &archive, const QUrl &url, const SigningKey *key, QString *reason)
{
    // The extracted copy lives in a temporary directory that is removed when this function
    // returns.
    QTemporaryDir scratch;
    const Expected<QStringList, InstallFailure> apps =
        ArchiveExtractor::extract(archive, scratch.filePath(QStringLiteral("extracted")));
    // Every failure writes *reason, so the caller must pass a valid string.
    if (!apps) {
        *reason = QStringLiteral("%1 holds no app that can be read: %2").arg(archive, apps.error().detail);
        return std::nullopt;
    }
    // The store takes only an archive whose app is unambiguous; the feed describes that app.
    if (apps.value().size() > 1) {
        *reason = QStringLiteral("%1 holds %2 apps, not one").arg(archive, QString::number(apps.value().size()));
        return std::nullopt;
    }
    const Bundle bundle = Bundle::at(apps.value().first());
    Item item;
    item.build = bundle.string(QStringLiteral("CFBundleVersion"));
    item.shortVersion = bundle.string(QStringLiteral("CFBundleShortVersionString"));
    const QString minimum = bundle.string(QStringLiteral("LSMinimumSystemVersion"));
    // An empty minimum stays unset, so the feed leaves out minimumSystemVersion instead of writing
    // an empty element.
    if (!minimum.isEmpty())
        item.minimumSystemVersion = minimum;
    item.url = url;
    QFile file(archive);
    if (item.build.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("%1 has no build number").arg(archive);
        return std::nullopt;
    }
    // The enclosure length is the archive's size in bytes, and the signature covers the whole
    // archive, Base64-encoded.
    item.length = file.size();
    if (key)
        item.edSignature = QString::fromLatin1(key->sign(file.readAll()).toBase64());
    return item;
}

std::optional<QList<Item>> itemsOfFolder(const QString &folder, QUrl base, const SigningKey *key, QString *reason)
{
    const QDir archives(folder);
    if (!archives.exists()) {
        *reason = QStringLiteral("there is no folder %1").arg(folder);
        return std::nullopt;
    }
    // The base is a folder: without its trailing slash, resolving would replace its last part.
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    QList<Item> items;
    // Only .zip and .dmg files are taken, in name order; the first unreadable one stops the whole
    // run and leaves its reason.
    for (const QString &name :
         archives.entryList({QStringLiteral("*.zip"), QStringLiteral("*.dmg")}, QDir::Files, QDir::Name)) {
        const std::optional<Item> item =
            itemForArchive(archives.filePath(name), base.resolved(QUrl(name)), key, reason);
        if (!item)
            return std::nullopt;
        items.append(*item);
    }
    sortNewestFirst(items);
    return items;
}

void sortNewestFirst(QList<Item> &items)
{
    // Builds are compared with Version::compare, not as plain text; std::sort is not stable, so
    // equal builds keep no set order.
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return Version::compare(a.build, b.build) == Version::Order::Descending;
    });
}

QByteArray feed(const QString &title, const QList<Item> &items)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("rss"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeAttribute(QStringLiteral("xmlns:sparkle"),
                       QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle"));
    xml.writeStartElement(QStringLiteral("channel"));
    xml.writeTextElement(QStringLiteral("title"), title);
    for (const Item &item : items) {
        xml.writeStartElement(QStringLiteral("item"));
        // An empty short version is left out: the store then shows the build.
        const QString shown = item.shortVersion.isEmpty() ? item.build : item.shortVersion;
        xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Version %1").arg(shown));
        xml.writeTextElement(QStringLiteral("sparkle:version"), item.build);
        if (!item.shortVersion.isEmpty())
            xml.writeTextElement(QStringLiteral("sparkle:shortVersionString"), item.shortVersion);
        if (item.minimumSystemVersion)
            xml.writeTextElement(QStringLiteral("sparkle:minimumSystemVersion"), *item.minimumSystemVersion);
        if (item.published)
            xml.writeTextElement(QStringLiteral("pubDate"), item.published->toString(Qt::RFC2822Date));
        if (item.notes) {
            xml.writeStartElement(QStringLiteral("description"));
            // Notes go in a CDATA section so that their HTML is kept as written rather than
            // escaped.
            xml.writeCDATA(*item.notes);
            xml.writeEndElement();
        }
        if (!item.channel.isEmpty())
            xml.writeTextElement(QStringLiteral("sparkle:channel"), item.channel);
        if (item.allNotes)
            xml.writeTextElement(QStringLiteral("sparkle:fullReleaseNotesLink"),
                                 item.allNotes->toString(QUrl::FullyEncoded));
        if (item.criticalBelow) {
            // Attributes written right after writeEmptyElement attach to that element, so the
            // critical bound and the enclosure fields land on their own tags.
            xml.writeEmptyElement(QStringLiteral("sparkle:criticalUpdate"));
            if (!item.criticalBelow->isEmpty())
                xml.writeAttribute(QStringLiteral("sparkle:version"), *item.criticalBelow);
        }
        xml.writeEmptyElement(QStringLiteral("enclosure"));
        xml.writeAttribute(QStringLiteral("url"), item.url.toString(QUrl::FullyEncoded));
        xml.writeAttribute(QStringLiteral("length"), QString::number(item.length));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("application/octet-stream"));
        if (item.edSignature)
            xml.writeAttribute(QStringLiteral("sparkle:edSignature"), *item.edSignature);
        // This closes the item; writeEndDocument then closes channel and rss, which are still
        // open.
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

} // namespace AppcastWriter
