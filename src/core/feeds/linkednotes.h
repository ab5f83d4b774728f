#pragma once

#include "net/imagediskcache.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <qcorotask.h>

class QNetworkAccessManager;
struct Locations;

// Release notes a feed keeps behind a link ("sparkle:releaseNotesLink"): fetched over HTTPS
// only, at most a mebibyte within a feed's deadline, and kept on disk between runs like the
// images.
namespace LinkedNotes {

constexpr qint64 maximumSize = 1024 * 1024;

// "Tessel Store/Notes" in the user's cache folder, 10 MiB.
ImageDiskCache cache(const Locations &locations);

// The notes as written (HTML), from the cache or the network; nothing when the address is not
// HTTPS, the server did not answer 200 with the whole body, or the body is larger.
QCoro::Task<std::optional<QString>> fetch(QNetworkAccessManager *session, QUrl url, ImageDiskCache cache);

} // namespace LinkedNotes
