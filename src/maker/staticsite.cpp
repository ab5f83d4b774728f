/*
 * Serves GET requests for regular files under one canonical root, naming the content type from the
 * suffix and, when a rate is set, handing out files under archives/ in timed pieces.
 */
#include "maker/staticsite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Suffixes are compared in lower case; v1/catalog has no suffix and is named JSON by its path;
// anything else is octet-stream.
QByteArray contentType(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xml"))
        return "application/rss+xml";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    if (suffix == QLatin1String("dmg"))
        return "application/x-apple-diskimage";
    if (suffix == QLatin1String("json") || path.endsWith(QLatin1String("/v1/catalog")))
        return "application/json";
    return "application/octet-stream";
}

// The body in tenths of a second's worth, its length told at once as a whole answer tells it.
void pace(HttpResponse &answer, qint64 bytesPerSecond)
{
    // Example: 50000 bytes a second gives 5000-byte pieces every 100 ms, so a 12000-byte body goes
    // out as 5000 at once, then 5000 and 2000 from more, which returns empty after that. Rates
    // under ten still send one byte a piece.
    const qsizetype piece = std::max<qsizetype>(1, bytesPerSecond / 10);
    answer.headers.append({"Content-Length", QByteArray::number(answer.body.size())});
    auto rest = std::make_shared<QByteArray>(answer.body.mid(piece));
    answer.body.truncate(piece);
    answer.more = [rest, piece] {
        const QByteArray next = rest->left(piece);
        rest->remove(0, next.size());
        return next;
    };
    answer.moreIntervalMilliseconds = 100;
}

} // namespace

// The root is made canonical once so that it can be compared with each request's canonical path.
StaticSite::StaticSite(QString root, qint64 archiveRate)
    : m_root(QDir(root).canonicalPath()), m_archiveRate(archiveRate)
{}

HttpResponse StaticSite::operator()(const HttpRequest &request) const
{
    // Any other method gets the same not-found answer as a missing file.
    if (request.method != "GET")
        return HttpResponse::notFound();
    const QByteArray target = request.path.split('?').first();
    const QString decoded = QUrl::fromPercentEncoding(target);
    // Resolved and compared after cleaning, so that ".." and links never leave the folder.
    const QString path = QFileInfo(m_root + u'/' + decoded).canonicalFilePath();
    // The trailing slash keeps a sibling such as ROOT-other from passing the prefix test; an empty
    // path means nothing exists there.
    if (path.isEmpty() || !path.startsWith(m_root + u'/') || !QFileInfo(path).isFile())
        return HttpResponse::notFound();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return HttpResponse::notFound();
    HttpResponse answer = HttpResponse::ok(file.readAll(), contentType(path));
    if (m_archiveRate > 0 && path.startsWith(m_root + QStringLiteral("/archives/")))
        pace(answer, m_archiveRate);
    return answer;
}
