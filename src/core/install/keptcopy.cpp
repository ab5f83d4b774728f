/*
 * Keeps the bundle an update replaced, in a folder per product in the user's data folder, with a
 * JSON record of its version, build and replacement time. keep builds the new kept copy in a
 * ".incoming" folder beside its place, sets the old one aside as ".previous" and renames the new
 * one in. of reads a folder back and accepts it only with exactly one .app and a build. all scans
 * the root and skips the in-between folders, and forget removes one product's folder.
 */
#include "install/keptcopy.h"

#include "support/filetree.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>

namespace {

const QString recordName = QStringLiteral("kept.json");
const QString incomingSuffix = QStringLiteral(".incoming");
const QString previousSuffix = QStringLiteral(".previous");

// Moves an item to a destination nothing occupies, by a copy across file systems.
bool move(const QString &source, const QString &destination)
{
    // Rename comes first; only when it fails because source and destination lie on different file
    // systems (EXDEV) is the item copied and the source removed. Any other failure gives false.
    if (FileTree::rename(source, destination))
        return true;
    return errno == EXDEV && FileTree::copy(source, destination) && FileTree::remove(source);
}

} // namespace

namespace {

QString keptRoot(const Locations &locations)
{
    return locations.dataHome + QStringLiteral("/Tessel Store/Previous");
}

} // namespace

QString KeptCopy::folder(const Locations &locations, const QString &productID)
{
    // The identifier comes from the catalog: only a plain name is a folder of its own.
    if (productID.isEmpty() || productID.startsWith(u'.') || productID.contains(u'/') || productID.contains(u'\0'))
        return QString();
    return keptRoot(locations) + u'/' + productID;
}

bool KeptCopy::keep(const QString &copy, const Locations &locations, const QString &productID,
                    const QString &shortVersion, const QString &build, const QDateTime &replaced)
{
    // Made whole beside its place, then put there in one rename: a kill leaves the copy kept
    // before, or this one, never half of one.
    const QString destination = folder(locations, productID);
    if (destination.isEmpty())
        return false;
    const QString incoming = destination + incomingSuffix;
    // A .incoming left by a killed keep is cleared first, so the new copy starts from nothing.
    FileTree::remove(incoming);
    // The copy keeps its own file name inside, for example Foo.app, which of() later finds by its
    // .app suffix.
    if (!QDir().mkpath(incoming) || !move(copy, incoming + u'/' + QFileInfo(copy).fileName()))
        return false;
    const QJsonObject record{
        {QStringLiteral("version"), shortVersion},
        {QStringLiteral("build"), build},
        {QStringLiteral("replaced"), replaced.toUTC().toString(Qt::ISODate)},
    };
    // QSaveFile writes a temporary file and puts kept.json in place only on commit.
    QSaveFile file(incoming + u'/' + recordName);
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // A .previous left by a killed keep is removed before the copy kept until now is renamed to
    // it.
    const QString previous = destination + previousSuffix;
    FileTree::remove(previous);
    if (QFileInfo::exists(destination) && !FileTree::rename(destination, previous))
        return false;
    const bool kept = FileTree::rename(incoming, destination);
    FileTree::remove(previous);
    return kept;
}

std::optional<KeptCopy> KeptCopy::of(const Locations &locations, const QString &productID)
{
    const QString kept = folder(locations, productID);
    if (kept.isEmpty())
        return std::nullopt;
    QFile file(kept + u'/' + recordName);
    // The record is small: a missing file, or one larger than 4096 bytes, means nothing is kept.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096)
        return std::nullopt;
    // Text that is not a JSON object gives an empty object, so an empty build, which is refused
    // below.
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    // Only .app folders count; none, or more than one, leaves the bundle empty and the copy
    // refused.
    const QStringList bundles = QDir(kept).entryList({QStringLiteral("*.app")}, QDir::Dirs | QDir::NoDotAndDotDot);
    KeptCopy copy{
        .bundle = bundles.size() == 1 ? kept + u'/' + bundles.first() : QString(),
        .shortVersion = record.value(QStringLiteral("version")).toString(),
        .build = record.value(QStringLiteral("build")).toString(),
        .replaced = QDateTime::fromString(record.value(QStringLiteral("replaced")).toString(), Qt::ISODate),
    };
    // Version and time may be missing or unreadable; bundle and build are what revert relies on.
    if (copy.bundle.isEmpty() || copy.build.isEmpty())
        return std::nullopt;
    return copy;
}

QHash<QString, KeptCopy> KeptCopy::all(const Locations &locations)
{
    QHash<QString, KeptCopy> kept;
    // The folders being made or replaced (".incoming", ".previous") are no app's.
    for (const QString &productID : QDir(keptRoot(locations)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (productID.endsWith(incomingSuffix) || productID.endsWith(previousSuffix))
            continue;
        // Folders without a readable record or a single bundle are left out of the result.
        if (std::optional<KeptCopy> copy = of(locations, productID))
            kept.insert(productID, std::move(*copy));
    }
    return kept;
}

void KeptCopy::forget(const Locations &locations, const QString &productID)
{
    // An identifier that folder() refuses removes nothing.
    if (const QString kept = folder(locations, productID); !kept.isEmpty())
        FileTree::remove(kept);
}
