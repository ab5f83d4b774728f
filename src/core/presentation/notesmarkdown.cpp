/*
 * Reduces Markdown release notes to plain lines in two layers. fromMarkdown classifies each
 * trimmed line as a fence, quote, rule, heading, list item or text, and inlineText strips the
 * inline marks from the words it keeps. A blank line or a rule ends a paragraph, so the next plain
 * line starts a new output line; otherwise that line is joined to the last with a space.
 */
#include "presentation/notestext.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A line's inline marks as text: links and pictures become their words, code its content,
// and emphasis markers go. Code is left as written.
QString inlineText(const QString &line)
{
    // Pictures are replaced before links, or the link pattern would match a picture's bracket and
    // leave its '!' in front of the words.
    static const QRegularExpression picture(QStringLiteral(R"(!\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression autolink(QStringLiteral(R"(<((?:https?|mailto):[^>\s]*)>)"));
    static const QRegularExpression strong(QStringLiteral(R"((\*\*|__)(\S(?:.*?\S)?)\1)"));
    static const QRegularExpression emphasis(QStringLiteral(R"((^|[^\w*])([*_])(\S(?:.*?\S)?)\2(?=$|[^\w*]))"));
    QStringList parts = line.split(u'`');
    // Even parts are outside code spans; an unpaired backtick leaves the rest as written.
    const qsizetype last = parts.size() % 2 == 0 ? parts.size() - 1 : parts.size();
    for (qsizetype i = 0; i < last; i += 2) {
        QString &part = parts[i];
        part.replace(picture, QStringLiteral("\\1"));
        part.replace(link, QStringLiteral("\\1"));
        part.replace(autolink, QStringLiteral("\\1"));
        part.replace(strong, QStringLiteral("\\2"));
        part.replace(emphasis, QStringLiteral("\\1\\3"));
    }
    if (last < parts.size())
        parts[last].prepend(u'`');
    return parts.join(QString());
}

} // namespace

QString NotesText::fromMarkdown(const QString &markdown)
{
    static const QRegularExpression heading(QStringLiteral(R"(^#{1,6}\s+(.*?)(?:\s+#+)?\s*$)"));
    static const QRegularExpression bullet(QStringLiteral(R"(^[-*+]\s+(.*)$)"));
    static const QRegularExpression numbered(QStringLiteral(R"(^(\d{1,9})[.)]\s+(.*)$)"));
    static const QRegularExpression rule(QStringLiteral(R"(^([-*_])(\s*\1){2,}\s*$)"));
    static const QRegularExpression fence(QStringLiteral(R"(^(```|~~~))"));
    QStringList lines;
    bool inParagraph = false; // the next plain line continues the last one
    bool inFence = false;
    // Lines are trimmed first, so indented code and nested list items read as top-level lines.
    for (QString line : markdown.split(u'\n')) {
        line = line.trimmed();
        // A fence line toggles the block and is itself dropped; inside it, only blank lines are
        // left out.
        if (fence.match(line).hasMatch()) {
            inFence = !inFence;
            inParagraph = false;
            continue;
        }
        if (inFence) {
            if (!line.isEmpty())
                lines.append(line);
            continue;
        }
        // Quote markers at any depth are peeled, so "> > text" reads as text.
        while (line.startsWith(u'>'))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || rule.match(line).hasMatch()) {
            inParagraph = false;
            continue;
        }
        if (const auto match = heading.match(line); match.hasMatch()) {
            lines.append(inlineText(match.captured(1)));
            inParagraph = false;
        } else if (const auto match = bullet.match(line); match.hasMatch()) {
            lines.append(QStringLiteral("• ") + inlineText(match.captured(1)));
            // A list item sets inParagraph, so a plain line right after it is joined to the item.
            inParagraph = true;
        } else if (const auto match = numbered.match(line); match.hasMatch()) {
            // The number is kept but a ')' becomes '.': "3) Fixed" reads "3. Fixed".
            lines.append(match.captured(1) + QStringLiteral(". ") + inlineText(match.captured(2)));
            inParagraph = true;
        } else if (inParagraph) {
            lines.last() += u' ' + inlineText(line);
        } else {
            lines.append(inlineText(line));
            inParagraph = true;
        }
    }
    // Drops lines that inlineText left empty, such as one holding only "[](x)".
    lines.removeAll(QString());
    return lines.join(u'\n');
}
