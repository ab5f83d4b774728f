#pragma once

#include "feeds/appcastrelease.h"

#include <QDateTime>
#include <QString>

// Release notes as plain text: feeds write HTML, and the window draws none of it as markup.
namespace NotesText {

// Tags go, the ends of blocks and line breaks become new lines, list items begin with a
// bullet, character references are
// read, and what scripts, styles and comments hold is dropped: nothing of the markup is drawn,
// run or fetched. Blank lines go and each line is trimmed.
QString fromHtml(const QString &html);

// Markdown the same way: headings, paragraphs, lists and quotes become lines, links and
// pictures their words, and emphasis and code marks go; a fenced block stays as written.
QString fromMarkdown(const QString &markdown);

// A release's notes as text, whatever their format: HTML and Markdown are read as above,
// plain text and formats the store does not know stay as they are.
QString of(const AppcastRelease &release);

// The line over a release's notes: "3.2 · Released 3 days ago", or the version alone when the
// feed gives no date.
QString heading(const AppcastRelease &release, const QDateTime &now, const QString &language);

} // namespace NotesText
