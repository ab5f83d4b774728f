#include "crypto/base64.h"

#include <array>
#include <type_traits>

namespace Base64 {
namespace {

// Each byte's value in an alphabet; the characters outside it have the high bit set, so that
// one test after the whole text finds them.
using Alphabet = std::array<quint8, 256>;
constexpr quint8 outside = 0x80;

constexpr Alphabet alphabet(bool urlSafe)
{
    Alphabet table{};
    table.fill(outside);
    for (int i = 0; i < 26; ++i) {
        table[size_t('A' + i)] = quint8(i);
        table[size_t('a' + i)] = quint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table[size_t('0' + i)] = quint8(52 + i);
    table[size_t('+')] = 62;
    table[size_t('/')] = 63;
    if (urlSafe) {
        table[size_t('-')] = 62;
        table[size_t('_')] = 63;
    }
    return table;
}

constexpr Alphabet standardAlphabet = alphabet(false);
constexpr Alphabet urlAlphabet = alphabet(true);

template<typename Char> quint32 sextet(const Alphabet &table, Char c)
{
    const auto code = std::make_unsigned_t<Char>(c);
    return code < table.size() ? table[code] : outside;
}

// Decodes text whose length is a whole number of 4-character groups once its padding is
// counted, or would be with the padding left out when that is allowed. Padding ("=" or "==")
// only ever completes the final group.
template<typename Char>
std::optional<QByteArray> decodeText(const Char *text, qsizetype size, const Alphabet &table, bool paddingOptional)
{
    if (!paddingOptional && size % 4 != 0)
        return std::nullopt;
    qsizetype length = size;
    while (length > 0 && size - length < 2 && text[length - 1] == Char('='))
        --length;
    const qsizetype padding = size - length;
    const qsizetype tail = length % 4;
    if (tail == 1 || padding > (4 - tail) % 4)
        return std::nullopt;

    // Written in place, not appended: a catalog is megabytes of this.
    QByteArray out(length / 4 * 3 + (tail > 0 ? tail - 1 : 0), Qt::Uninitialized);
    char *to = out.data();
    quint32 seen = 0;
    const Char *end = text + (length - tail);
    for (const Char *from = text; from != end; from += 4, to += 3) {
        const quint32 a = sextet(table, from[0]), b = sextet(table, from[1]);
        const quint32 c = sextet(table, from[2]), d = sextet(table, from[3]);
        seen |= a | b | c | d;
        const quint32 group = (a << 18) | (b << 12) | (c << 6) | d;
        to[0] = char(group >> 16);
        to[1] = char(group >> 8);
        to[2] = char(group);
    }
    if (tail > 0) {
        const quint32 a = sextet(table, end[0]), b = sextet(table, end[1]);
        const quint32 c = tail == 3 ? sextet(table, end[2]) : 0;
        seen |= a | b | c;
        const quint32 group = (a << 18) | (b << 12) | (c << 6);
        to[0] = char(group >> 16);
        if (tail == 3)
            to[1] = char(group >> 8);
    }
    if (seen & outside)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> decode(QStringView text)
{
    return decodeText(text.utf16(), text.size(), standardAlphabet, false);
}

std::optional<QByteArray> decodeURL(QStringView text)
{
    return decodeText(text.utf16(), text.size(), urlAlphabet, true);
}

std::optional<QByteArray> decodeURL(QByteArrayView text)
{
    return decodeText(text.data(), text.size(), urlAlphabet, true);
}

QByteArray encodeURL(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace Base64
