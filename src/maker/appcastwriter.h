#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class SigningKey;

// Writes update feeds in the appcast dialect the store reads.
namespace AppcastWriter {

struct Item
{
    QString shortVersion;
    QString build;
    QUrl url;
    qint64 length = 0;
    std::optional<QString> edSignature;
    std::optional<QString> minimumSystemVersion;
    std::optional<QString> notes; // HTML, as feeds write them
    std::optional<QUrl> allNotes; // the page of every release's notes
    QString channel;              // empty: the default channel everyone gets
    std::optional<QDateTime> published;
    // Critical for the builds below this one; an empty bound: for every build.
    std::optional<QString> criticalBelow;
};

// The release an archive holds, read from the app inside it (CFBundleShortVersionString,
// CFBundleVersion, LSMinimumSystemVersion), signed with the key when one is given.
std::optional<Item> itemForArchive(const QString &archive, const QUrl &url, const SigningKey *key, QString *reason);

// The releases of every archive (.zip, .dmg) in a folder, served under `base` (a folder),
// newest build first; nothing when one cannot be read.
std::optional<QList<Item>> itemsOfFolder(const QString &folder, QUrl base, const SigningKey *key, QString *reason);

// Orders releases newest build first.
void sortNewestFirst(QList<Item> &items);

// The feed, newest first in the order given.
QByteArray feed(const QString &title, const QList<Item> &items);

} // namespace AppcastWriter
