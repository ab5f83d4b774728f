#pragma once

#include <QString>

// Release notes as plain text: feeds write HTML, and the window draws none of it as markup.
namespace NotesText {

// Tags go, the ends of blocks and line breaks become new lines, character references are
// read, and what scripts, styles and comments hold is dropped: nothing of the markup is drawn,
// run or fetched. Blank lines go and each line is trimmed.
QString fromHtml(const QString &html);

} // namespace NotesText
