#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// A URL from a text written by the maker: an empty text, or one that does not parse
// strictly, is no URL.
std::optional<QUrl> parseURL(const QString &text);

// Whether parseURL gives a URL for the text, without the cost of making one: the plain
// absolute http and https addresses of a catalog are checked here, anything else by QUrl.
bool isURL(const QString &text);

// True when the text's scheme, as written before the first ":", is exactly "https":
// "HTTPS:" is refused although URL parsers fold the case.
bool hasHTTPSScheme(const QString &text);
