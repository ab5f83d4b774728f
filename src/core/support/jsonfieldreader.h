#pragma once

#include "support/sharedtexts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <optional>
#include <string_view>
#include <utility>

#include <simdjson.h>

// Reads typed fields of one JSON object and remembers the first that was missing, mistyped or
// given twice, so that a record is checked field by field without a branch after every read.
// A field given twice is refused rather than one of the two taken: readers differ in which.
class JSONFieldReader
{
public:
    explicit JSONFieldReader(simdjson::dom::object object);

    bool ok() const { return m_problem.isNull(); }
    // What was wrong with the first field that failed, in words.
    const QString &problem() const { return m_problem; }

    QString string(std::string_view key);
    // A text that many records have the same, from their pool.
    QString sharedString(std::string_view key, SharedTexts &shared);
    // A text as its UTF-8 bytes.
    QByteArray utf8(std::string_view key);
    // A whole number within ±9.2e18, written as an integer or not ("2.0"): JSON has one number type.
    qint64 integer(std::string_view key);
    // A text that parseURL accepts.
    QString address(std::string_view key);
    // An object of texts, as its key and text pairs sorted by key, the keys from the pool.
    QList<std::pair<QString, QString>> stringPairs(std::string_view key, SharedTexts &sharedKeys);
    // An array of texts that parseURL accepts.
    QStringList addressList(std::string_view key);
    std::optional<simdjson::dom::array> array(std::string_view key);

private:
    std::optional<simdjson::dom::element> field(std::string_view key);
    template<typename T> std::optional<T> typed(std::string_view key);
    void fail(std::string_view key, const QString &problem = QStringLiteral("is missing or not of its type"));

    QVarLengthArray<std::pair<std::string_view, simdjson::dom::element>, 16> m_fields;
    QString m_problem;
};
