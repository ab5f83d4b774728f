#include "feeds/linkednotes.h"

#include "net/httpfetch.h"
#include "platform/locations.h"

namespace LinkedNotes {

ImageDiskCache cache(const Locations &locations)
{
    return ImageDiskCache(locations.cacheHome + QStringLiteral("/Tessel Store/Notes"), 10 * 1024 * 1024);
}

QCoro::Task<std::optional<QString>> fetch(QNetworkAccessManager *session, QUrl url, ImageDiskCache cache)
{
    if (url.scheme() != QLatin1String("https"))
        co_return std::nullopt;
    if (const std::optional<QByteArray> kept = cache.data(url))
        co_return QString::fromUtf8(*kept);
    TransferLimits limits = HTTPFetch::documentLimits();
    limits.maximumBytes = maximumSize;
    const std::optional<HTTPAnswer> answer = co_await HTTPFetch::get(session, url, limits);
    if (!answer || !answer->complete || answer->status != 200)
        co_return std::nullopt;
    cache.store(answer->body, url);
    co_return QString::fromUtf8(answer->body);
}

} // namespace LinkedNotes
