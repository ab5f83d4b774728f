#pragma once

#include "support/expected.h"

#include <QByteArrayView>
#include <QString>

#include <simdjson.h>

// JSON read with simdjson's document parser, which checks every part of a document (texts and
// their escapes, numbers, UTF-8, that nothing follows it) whether it is read or not. It reads a
// catalog ten times as fast as QJsonDocument and refuses a little more: unknown escapes, lone
// surrogates, control characters in texts, numbers beyond 64 bits or without digits around
// their point.
namespace StrictJSON {

// The document's root, valid until the parser parses again or is gone; or what is wrong, at
// which offset where that is known.
Expected<simdjson::dom::element, QString> parse(simdjson::dom::parser &parser, QByteArrayView bytes);

} // namespace StrictJSON
