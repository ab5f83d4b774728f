/*
 * Decides whether an HTTP answer delivered the whole resource. The reply's status and
 * Content-Range header are read, the header is parsed into first, last and total positions, and
 * those numbers are checked against the body length and the offset the request started from.
 */
#include "net/httpcomplete.h"

#include "support/plaininteger.h"

#include <QNetworkReply>
#include <limits>

namespace HTTPComplete {

std::optional<ContentRange> contentRange(const QString &value)
{
    // Lowercasing lets the unit match in any case; only spaces and tabs are trimmed, at both ends.
    const QString lower = value.toLower();
    qsizetype begin = 0;
    qsizetype end = lower.size();
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && isBlank(lower[begin]))
        ++begin;
    while (end > begin && isBlank(lower[end - 1]))
        --end;
    const QStringView trimmed = QStringView(lower).sliced(begin, end - begin);
    const QStringView unit = u"bytes ";
    if (!trimmed.startsWith(unit))
        return std::nullopt;
    // "bytes 0-99/100" splits into "0-99" and "100"; because empty parts are skipped, "0-99/"
    // yields one part and is refused.
    const QList<QStringView> rangeAndTotal = trimmed.sliced(unit.size()).split(u'/', Qt::SkipEmptyParts);
    if (rangeAndTotal.size() != 2)
        return std::nullopt;
    const std::optional<qint64> total = parsePlainInteger(rangeAndTotal[1]);
    const QList<QStringView> positions = rangeAndTotal[0].split(u'-', Qt::SkipEmptyParts);
    if (!total || positions.size() != 2)
        return std::nullopt;
    const std::optional<qint64> first = parsePlainInteger(positions[0]);
    const std::optional<qint64> last = parsePlainInteger(positions[1]);
    // The smallest possible total is refused so that total - 1 below cannot overflow.
    if (!first || !last || *total == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return ContentRange{*first, *last, *total};
}

bool isComplete(int status, const std::optional<QString> &contentRangeValue, qint64 bodyLength, qint64 from)
{
    // A 200 carries the resource from its start, so it completes only a request that skipped
    // nothing.
    if (status == 200)
        return from == 0;
    if (status != 206 || !contentRangeValue)
        return false;
    const std::optional<ContentRange> range = contentRange(*contentRangeValue);
    // Traced: from 100, body 900, header "bytes 100-999/1000" gives first 100 and last 999 = 1000
    // - 1, and 100 + 900 = 1000, so the answer is complete.
    return range && range->first == from && range->last == range->total - 1 && from + bodyLength == range->total;
}

bool isComplete(const QNetworkReply *response, qint64 bodyLength, qint64 from)
{
    if (!response)
        return false;
    const QVariant status = response->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    std::optional<QString> header;
    if (response->hasRawHeader("Content-Range"))
        header = QString::fromLatin1(response->rawHeader("Content-Range"));
    return isComplete(status.toInt(), header, bodyLength, from);
}

} // namespace HTTPComplete
