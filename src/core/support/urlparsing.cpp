#include "support/urlparsing.h"

#include <array>
#include <string_view>

namespace {

// What each ASCII character may be in a plain address.
enum CharacterClass : quint8 {
    Letter = 1,
    Digit = 2,
    HexLetter = 4,
    HostCharacter = 8,  // letters, digits and the hyphen
    PathCharacter = 16, // what RFC 3986 allows unencoded in a path, a query and a fragment
};

constexpr std::array<quint8, 128> characterClasses = [] {
    std::array<quint8, 128> classes{};
    for (char c = 'a'; c <= 'z'; ++c) {
        classes[size_t(c)] = Letter | HostCharacter | PathCharacter | (c <= 'f' ? HexLetter : 0);
        classes[size_t(c - 'a' + 'A')] = classes[size_t(c)];
    }
    for (char c = '0'; c <= '9'; ++c)
        classes[size_t(c)] = Digit | HostCharacter | PathCharacter;
    classes[size_t('-')] |= HostCharacter;
    for (const char c : std::string_view("-._~!$&'()*+,;=:@/?"))
        classes[size_t(c)] |= PathCharacter;
    return classes;
}();

bool is(QChar c, quint8 characterClass)
{
    return c.unicode() < characterClasses.size() && (characterClasses[c.unicode()] & characterClass);
}

// A host name of ASCII labels, which names no address and needs no IDNA: each label 1 to 63
// letters, digits and single inner hyphens, the last beginning with a letter.
bool isPlainHost(QStringView host)
{
    if (host.size() > 253)
        return false;
    qsizetype label = 0; // where the current label starts
    for (qsizetype at = 0; at < host.size(); ++at) {
        if (host[at] == u'.') {
            if (at == label || at - label > 63 || host[at - 1] == u'-')
                return false;
            label = at + 1;
        } else if (!is(host[at], HostCharacter) || (host[at] == u'-' && (at == label || host[at - 1] == u'-'))) {
            return false;
        }
    }
    return label < host.size() && host.size() - label <= 63 && host.back() != u'-' && is(host[label], Letter);
}

// A port of 1 to 65535, written without leading zeros.
bool isPlainPort(QStringView port)
{
    if (port.isEmpty() || port.size() > 5 || port.front() == u'0')
        return false;
    int value = 0;
    for (const QChar c : port) {
        if (!is(c, Digit))
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= 65535;
}

// Path, query and fragment in characters RFC 3986 allows there unencoded, and escapes of two
// hexadecimal digits: a question mark starts the query, a number sign the fragment.
bool isPlainRest(QStringView rest)
{
    bool inFragment = false;
    for (qsizetype at = 0; at < rest.size(); ++at) {
        if (is(rest[at], PathCharacter))
            continue;
        if (rest[at] == u'%' && at + 2 < rest.size() && is(rest[at + 1], Digit | HexLetter) &&
            is(rest[at + 2], Digit | HexLetter)) {
            at += 2;
            continue;
        }
        if (rest[at] != u'#' || inFragment)
            return false;
        inFragment = true;
    }
    return true;
}

// An absolute http or https address in the plain form a catalog writes: scheme, host, port,
// path, query, fragment, no user. Every one QUrl takes in strict mode.
bool isPlainAddress(QStringView text)
{
    qsizetype at = 0;
    if (text.startsWith(u"https://"))
        at = 8;
    else if (text.startsWith(u"http://"))
        at = 7;
    else
        return false;
    qsizetype authorityEnd = at;
    while (authorityEnd < text.size() && text[authorityEnd] != u'/' && text[authorityEnd] != u'?' &&
           text[authorityEnd] != u'#')
        ++authorityEnd;
    const QStringView authority = text.sliced(at, authorityEnd - at);
    const qsizetype colon = authority.indexOf(u':');
    const QStringView host = colon < 0 ? authority : authority.first(colon);
    return isPlainHost(host) && (colon < 0 || isPlainPort(authority.sliced(colon + 1))) &&
           isPlainRest(text.sliced(authorityEnd));
}

} // namespace

std::optional<QUrl> parseURL(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool isURL(const QString &text)
{
    return isPlainAddress(text) || parseURL(text).has_value();
}

bool hasHTTPSScheme(const QString &text)
{
    return text.startsWith(QLatin1String("https:"));
}
