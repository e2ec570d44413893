#pragma once
// Texts for HTML pages, JSON requests and URLs, both ways.
//
// The HTML conversion maps the inline codes of base/Markup.h to tags and
// escapes everything else so that no text can open a tag, an entity or end
// an attribute of its own: the result is well-formed XHTML text content.
// Attribute values take EscapeHtml (line breaks there are no "<br />").

#include <QString>

#include <functional>

namespace wzk {

// Character by character: code 1/2 "<b>"/"</b>", 3/4 "<"/">", 5/6
// "<u>"/"</u>", 7/8 "<h2>"/"</h2>", 16 a link to the href that nextLink
// gives (none when it gives an empty text or there is no nextLink), 17
// "</a>" when a link is open; CR, LF or CR LF "<br />" (ListIndent set to
// !ListNoIndent); blank and U+2063 "&nbsp;" with the flag, else a blank;
// "&", "<", ">", '"' and "'" as references; German umlauts and sharp s as
// named entities; character 128 "&euro;", others up to 255 "&#xHH;", above
// "&#N;" (a surrogate pair as its one code point, a lone half or a
// non-character as U+FFFD); every other code below 32 a blank.
QString ConvertTextToHtml(const QString& text, bool nonBreakingSpaces,
                          const std::function<QString()>& nextLink = {});
// The same appended to `out`: long outputs reuse one buffer.
void AppendTextAsHtml(QString& out, QStringView text, bool nonBreakingSpaces,
                      const std::function<QString()>& nextLink = {});
QString TextToHtml(const QString& text);
QString TextToHtmlFlag(const QString& text, bool nonBreakingSpaces);

// "&", "<", ">", '"' and "'" as references, control characters other than
// tab and line breaks as blanks, lone surrogates as U+FFFD: any text made
// safe as XHTML text or attribute value, without reading inline codes.
QString EscapeHtml(const QString& text);
// Each lone half of a surrogate pair, U+FFFE and U+FFFF as U+FFFD: a text
// that every UTF-8 and XML writer takes as it is.
QString ReplaceLoneSurrogates(const QString& text);
// The text with only characters XML 1.0 can hold: lone surrogates as with
// ReplaceLoneSurrogates, control characters other than tab and line breaks
// as blanks.  For writers that escape the mark-up characters themselves.
QString XmlCharactersOnly(const QString& text);

// The text as the content of a JSON string (between its double quotes):
// backslash, double quote and every control character escaped, other
// characters as they are (a lone surrogate as U+FFFD).
QString JsonEscape(const QString& text);
// The reverse; empty and *ok false when the text is no valid string content.
QString JsonUnescape(const QString& escaped, bool* ok = nullptr);

// The UTF-8 bytes up to the first zero byte in the form of HTML forms:
// letters, digits and "-._~" stay, a blank becomes "+", every other byte
// "%HH" in upper case.
QString UrlEncodeText(const QString& text);
// The reverse: "+" a blank, "%HH" the byte, the bytes read as UTF-8.
QString UrlDecodeText(const QString& text);

}  // namespace wzk
