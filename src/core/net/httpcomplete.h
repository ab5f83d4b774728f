#pragma once

#include <QString>
#include <optional>

class QNetworkReply;

// Whether an HTTP answer carried the whole resource: status 200, or a 206 whose
// Content-Range covers every byte and whose body has them all. An answer that continues what
// an earlier one gave (from bytes on) must cover the rest of the resource exactly.
namespace HTTPComplete {

// A Content-Range header's "bytes first-last/total".
struct ContentRange
{
    qint64 first;
    qint64 last;
    qint64 total;
};
std::optional<ContentRange> contentRange(const QString &value);

bool isComplete(int status, const std::optional<QString> &contentRange, qint64 bodyLength, qint64 from = 0);

// The same for a finished reply; a reply without an HTTP status is never complete.
bool isComplete(const QNetworkReply *response, qint64 bodyLength, qint64 from = 0);

} // namespace HTTPComplete
