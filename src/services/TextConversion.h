#pragma once
// HTML from imported files read as plain text, and the comma lists of keys
// that the online search window and the localised tag names use.

#include <QString>
#include <QStringList>

namespace wzk {

// Plain text of an HTML text: the named references of "HTML-Entities.ini"
// (shipped files, section HTML, "n=name;text" lines, in file order; read once
// per run, an empty table when the file is missing) replaced, "[HTML:]" and
// "[:HTML]" dropped, comments and document-type lines removed, the void
// elements and self-closing tags removed ("br" as a line break), every tag
// with its later closing tag removed ("p" as line breaks between
// paragraphs), stray closing tags removed, and other "<p..." tags as line
// breaks.  Tags without ">" and opening tags without closing tag stay.
// Linear in the length of the text.
QString HtmlToText(const QString& html);
// Reads the entity table from that file now (an empty name empties it); the
// next HtmlToText uses it instead of the shipped file.
void LoadHtmlEntities(const QString& fileName);

// The items of a comma list: the text after its first "=" (when it has one)
// split at every ",", each item without leading and trailing blanks; two
// commas in a row give an empty item, a comma at the end none.
void SplitCommaList(const QString& text, QStringList& items);
// Every word of each item in the interface language (words split at single
// blanks, empty ones left out), the items joined by CR LF.
QString TranslateWordList(const QString& text);

}  // namespace wzk
