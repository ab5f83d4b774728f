/*
 * Wraps one parsed JSON object so that each typed read either returns a value or records why the
 * field failed, keeping only the first problem. Reads go through field, which scans every member
 * to catch duplicate keys, and then typed, which checks the simdjson type. The text, number,
 * address and list readers build on these two and return an empty value on failure. The stored
 * keys and elements point into the parser's document, so the reader must not outlive it.
 */
#include "support/jsonfieldreader.h"

#include "support/urlparsing.h"

#include <algorithm>
#include <cmath>

namespace {

QString fromUTF8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

JSONFieldReader::JSONFieldReader(simdjson::dom::object object)
{
    // Members are copied in document order, duplicates included, so that field can detect them; up
    // to 16 fit without allocating.
    for (const simdjson::dom::key_value_pair field : object)
        m_fields.append({field.key, field.value});
}

std::optional<simdjson::dom::element> JSONFieldReader::field(std::string_view key)
{
    std::optional<simdjson::dom::element> found;
    for (const auto &[name, value] : std::as_const(m_fields)) {
        if (name != key)
            continue;
        // The scan runs to the end instead of stopping at the first match, so that a second
        // occurrence is found.
        if (found) {
            fail(key, QStringLiteral("is given twice"));
            return std::nullopt;
        }
        found = value;
    }
    return found;
}

void JSONFieldReader::fail(std::string_view key, const QString &problem)
{
    // Later failures are ignored, so after a duplicate key the follow-up fail from typed does not
    // overwrite "is given twice".
    if (ok())
        m_problem = QStringLiteral("the field \"%1\" %2").arg(fromUTF8(key), problem);
}

template<typename T> std::optional<T> JSONFieldReader::typed(std::string_view key)
{
    T typedValue;
    const std::optional<simdjson::dom::element> value = field(key);
    if (value && value->get<T>().get(typedValue) == simdjson::SUCCESS)
        return typedValue;
    fail(key);
    return std::nullopt;
}

QString JSONFieldReader::string(std::string_view key)
{
    return fromUTF8(typed<std::string_view>(key).value_or(std::string_view()));
}

QString JSONFieldReader::sharedString(std::string_view key, SharedTexts &shared)
{
    const std::optional<std::string_view> text = typed<std::string_view>(key);
    return text ? shared.text(*text) : QString();
}

QByteArray JSONFieldReader::utf8(std::string_view key)
{
    const std::string_view text = typed<std::string_view>(key).value_or(std::string_view());
    return QByteArray(text.data(), qsizetype(text.size()));
}

qint64 JSONFieldReader::integer(std::string_view key)
{
    // 9.2e18 lies below 2^63, so converting any accepted double to qint64 cannot overflow;
    // integers are held to the same range.
    constexpr double limit = 9.2e18;
    const std::optional<simdjson::dom::element> value = field(key);
    int64_t whole = 0;
    double number = 0;
    if (value && value->get_int64().get(whole) == simdjson::SUCCESS && double(whole) >= -limit &&
        double(whole) <= limit)
        return whole;
    // Example: 2.0 is accepted as 2, while 2.5, or an unsigned value above the int64 range, fails
    // and returns 0.
    if (value && value->is_double() && value->get_double().get(number) == simdjson::SUCCESS &&
        std::trunc(number) == number && number >= -limit && number <= limit)
        return qint64(number);
    fail(key);
    return 0;
}

QString JSONFieldReader::address(std::string_view key)
{
    QString text = string(key);
    // The text is returned even when it is not an address, so callers must check ok.
    if (!isURL(text))
        fail(key);
    return text;
}

QList<std::pair<QString, QString>> JSONFieldReader::stringPairs(std::string_view key, SharedTexts &sharedKeys)
{
    QList<std::pair<QString, QString>> pairs;
    const std::optional<simdjson::dom::object> object = typed<simdjson::dom::object>(key);
    if (!object)
        return pairs;
    pairs.reserve(qsizetype(object->size()));
    for (const simdjson::dom::key_value_pair entry : *object) {
        std::string_view text;
        if (entry.value.get_string().get(text) != simdjson::SUCCESS) {
            fail(key);
            return {};
        }
        pairs.emplaceBack(sharedKeys.text(entry.key), fromUTF8(text));
    }
    // Sorting makes equal keys adjacent, so one pass of adjacent_find finds a key given twice in
    // the object.
    std::sort(pairs.begin(), pairs.end());
    const auto twice = std::adjacent_find(pairs.cbegin(), pairs.cend(),
                                          [](const auto &a, const auto &b) { return a.first == b.first; });
    if (twice != pairs.cend()) {
        fail(key, QStringLiteral("has \"%1\" twice").arg(twice->first));
        return {};
    }
    return pairs;
}

QStringList JSONFieldReader::addressList(std::string_view key)
{
    QStringList addresses;
    const std::optional<simdjson::dom::array> array = typed<simdjson::dom::array>(key);
    if (!array)
        return addresses;
    addresses.reserve(qsizetype(array->size()));
    for (const simdjson::dom::element element : *array) {
        std::string_view text;
        // The text is appended before it is checked; on failure the whole list is discarded and an
        // empty one returned.
        if (element.get_string().get(text) != simdjson::SUCCESS || !isURL(addresses.emplaceBack(fromUTF8(text)))) {
            fail(key);
            return {};
        }
    }
    return addresses;
}

std::optional<simdjson::dom::array> JSONFieldReader::array(std::string_view key)
{
    return typed<simdjson::dom::array>(key);
}
