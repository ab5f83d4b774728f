/*
 * Converts HTML release notes to plain text in one pass over the characters. Comments, tags and
 * character references are consumed whole, block tags become line breaks, and runs of whitespace
 * collapse to one space. A last pass trims each line and drops empty ones. of() picks this reader
 * or the Markdown one by the release's declared format, and heading() builds the title line from
 * the version and a relative date.
 */
#include "presentation/notestext.h"

#include "presentation/relativedate.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

namespace {

// Elements that end a line of text where they start or end.
bool breaksLine(const QString &tag)
{
    static const QStringList blocks{
        QStringLiteral("address"), QStringLiteral("article"), QStringLiteral("blockquote"), QStringLiteral("br"),
        QStringLiteral("dd"),      QStringLiteral("div"),     QStringLiteral("dl"),         QStringLiteral("dt"),
        QStringLiteral("footer"),  QStringLiteral("h1"),      QStringLiteral("h2"),         QStringLiteral("h3"),
        QStringLiteral("h4"),      QStringLiteral("h5"),      QStringLiteral("h6"),         QStringLiteral("header"),
        QStringLiteral("hr"),      QStringLiteral("li"),      QStringLiteral("ol"),         QStringLiteral("p"),
        QStringLiteral("pre"),     QStringLiteral("section"), QStringLiteral("table"),      QStringLiteral("tr"),
        QStringLiteral("ul"),
    };
    // Names arrive lowercased and without the slash, so </p> breaks a line just as <p> does.
    return blocks.contains(tag);
}

// The character a reference at `at` ('&') stands for, and how long the reference is; none
// for an ampersand that starts no reference.
std::optional<std::pair<QString, qsizetype>> reference(const QString &html, qsizetype at)
{
    const qsizetype end = html.indexOf(u';', at + 1);
    // Only up to ten characters from '&' to ';' are read as a reference, so a stray '&' cannot
    // swallow a distant semicolon.
    if (end < 0 || end - at > 10)
        return std::nullopt;
    const QString name = html.mid(at + 1, end - at - 1);
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QStringLiteral(" ")},
    };
    if (const auto found = named.constFind(name); found != named.cend())
        return std::pair(*found, end - at + 1);
    if (!name.startsWith(u'#'))
        return std::nullopt;
    bool ok = false;
    // "&#x41;" and "&#65;" are the same character; "&#;" has no digits, fails toUInt, and its
    // ampersand stays as text.
    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    // Controls and what is no character are no text.
    if (!ok || code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t character = code;
    return std::pair(QString::fromUcs4(&character, 1), end - at + 1);
}

// Where the tag that starts at `at` ('<') ends, past its '>'; quoted attribute values may
// hold a '>'. The end of the text for a tag left open.
qsizetype tagEnd(const QString &html, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        // Inside a quoted value only the same quote ends it, so title="a>b" does not end the tag.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return html.size();
}

} // namespace

QString NotesText::fromHtml(const QString &html)
{
    QString text;
    // Adds a break only after text and never doubles one, so "</p><p>" gives a single new line.
    const auto newLine = [&text] {
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text.append(u'\n');
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        // Comments are handled before tags, since the tag branch would end one at its first '>';
        // an unclosed comment hides the rest of the notes.
        if (c == u'<' && html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
        } else if (c == u'<' && i + 1 < html.size() &&
                   (html[i + 1].isLetter() || html[i + 1] == u'/' || html[i + 1] == u'!')) {
            const qsizetype end = tagEnd(html, i);
            qsizetype nameStart = i + 1;
            const bool closing = html[nameStart] == u'/';
            if (closing)
                ++nameStart;
            qsizetype nameEnd = nameStart;
            // The name ends at the first character that is neither letter nor digit, so <br/>
            // gives br and <!DOCTYPE gives an empty name that breaks nothing.
            while (nameEnd < end && html[nameEnd].isLetterOrNumber())
                ++nameEnd;
            const QString tag = html.mid(nameStart, nameEnd - nameStart).toLower();
            i = end;
            if (!closing && (tag == QLatin1String("script") || tag == QLatin1String("style"))) {
                // Their content is no text: skip to their end, or to the end of the notes.
                const qsizetype close = html.indexOf(QStringLiteral("</") + tag, i, Qt::CaseInsensitive);
                i = close < 0 ? html.size() : tagEnd(html, close);
            } else if (breaksLine(tag)) {
                newLine();
                // A list's item reads as one.
                if (!closing && tag == QLatin1String("li"))
                    text.append(QStringLiteral("• "));
            }
        } else if (c == u'&') {
            if (const auto found = reference(html, i)) {
                text.append(found->first);
                i += found->second;
            } else {
                text.append(c);
                ++i;
            }
        } else if (c.isSpace()) {
            // Whitespace at the start, or after a space or a new line, is dropped, so the source's
            // indentation does not reach the text.
            if (!text.isEmpty() && !text.endsWith(u' ') && !text.endsWith(u'\n'))
                text.append(u' ');
            ++i;
        } else {
            text.append(c);
            ++i;
        }
    }
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.join(u'\n');
}

QString NotesText::of(const AppcastRelease &release)
{
    if (!release.releaseNotes)
        return QString();
    // Plain text and unknown formats leave the switch and are only trimmed.
    switch (release.notesFormat) {
    case AppcastRelease::NotesFormat::Html:
        return fromHtml(*release.releaseNotes);
    case AppcastRelease::NotesFormat::Markdown:
        return fromMarkdown(*release.releaseNotes);
    case AppcastRelease::NotesFormat::PlainText:
    case AppcastRelease::NotesFormat::Unknown:
        break;
    }
    return release.releaseNotes->trimmed();
}

QString NotesText::heading(const AppcastRelease &release, const QDateTime &now, const QString &language)
{
    if (!release.published)
        return release.shortVersion;
    //: %1 is a version, %2 says when, as "3 days ago"
    return QCoreApplication::translate("NotesText", "%1 · Released %2")
        .arg(release.shortVersion, RelativeDate::describe(*release.published, now, language));
}
