#include "support/strictjson.h"

#include <QJsonDocument>

namespace StrictJSON {
namespace {

// Qt's reader names where a document stops being JSON; what it takes but simdjson does not,
// simdjson names without a place.
QString problem(QByteArrayView bytes, simdjson::error_code code)
{
    QJsonParseError error;
    QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset);
    return QString::fromUtf8(simdjson::error_message(code));
}

} // namespace

Expected<simdjson::dom::element, QString> parse(simdjson::dom::parser &parser, QByteArrayView bytes)
{
    // A byte order mark, which Qt's reader skips too.
    const QByteArrayView document = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    simdjson::dom::element root;
    if (const simdjson::error_code code = parser.parse(document.data(), size_t(document.size())).get(root))
        return problem(bytes, code);
    return root;
}

} // namespace StrictJSON
