#pragma once
// The program's inline markup.  Texts built for lists, web pages, books and
// sheets carry their formatting as single control characters; each output
// form turns them into its own codes (HTML in base/HtmlText.h, RTF here,
// plain text by removing them).  Books use a second markup of backslash
// codes ("\B" bold on, "\b" off, "\I"/"\i" italic, "\U"/"\u" underline,
// "\P"/"\p" superscript, "\F\"font\"" font, "\s" and two digits size, two
// backslashes one backslash), understood by the book document model.
//
// Text that comes from the records must never bring codes of its own: pass
// it through RemoveInlineControls before the program adds its codes.

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

namespace wzk {

namespace markup {
inline constexpr QChar BoldOn = QChar(1);
inline constexpr QChar BoldOff = QChar(2);
inline constexpr QChar RawOpen = QChar(3);   // "<" in HTML, "{" in RTF
inline constexpr QChar RawClose = QChar(4);  // ">" in HTML, "\" (control word) in RTF
inline constexpr QChar CallNameOn = QChar(5);
inline constexpr QChar CallNameOff = QChar(6);
inline constexpr QChar HeadingOn = QChar(7);
inline constexpr QChar HeadingOff = QChar(8);
inline constexpr QChar LinkOn = QChar(16);   // the next person of the caller's link list
inline constexpr QChar LinkOff = QChar(17);
}  // namespace markup

// True for the codes 1 to 8, 16 and 17.
bool IsInlineControl(QChar c);
// The text without any of the codes 1 to 8, 16 and 17: data made safe to
// stand inside a text that carries the program's own codes.
QString RemoveInlineControls(const QString& text);

// The list output engine's indentation state: whether the next continuation
// line of a list entry is indented, and the no-indent flag that the web and
// help-source exports set for the rest of the run.  The HTML and RTF
// conversions set ListIndent at every line break to !ListNoIndent, and it
// is read only right after that: each thread that converts list lines keeps
// its own.
extern thread_local bool ListIndent;
extern bool ListNoIndent;

// The text as RTF: the codes 1 to 6 as groups and control words, tab as a
// tab stop of 283 twips, every line break a new paragraph of style 2 in the
// given font size (points; continuation paragraphs indented unless
// ListNoIndent), "\", "{" and "}" escaped, characters from 128 as "\'hh"
// (up to 255) or "\uN?" (a character beyond U+FFFF as its two halves, which
// RTF readers join), every other control character a blank.  The text
// before the first line break gets no paragraph start of its own.
QString TextToRtfSized(const QString& text, int fontSize);

// ---- names that sort alike (family book) ----

// True when the two names sort as one in the user's locale ignoring case
// (a name and a longer name that begins with it do not).
bool IsSameSortName(const QString& a, const QString& b);
// From the start index on: the distinct keys (before the first ":" of each
// entry, "?" when that is empty) of the run of entries that sort as the
// name, joined by "/"; the scan ends at the first entry after the run.
QString JoinSameNameKeys(const QStringList& entries, const QString& name, int start);
// The same with whole entries, in alphabetical order ignoring case.
QString JoinSameNameEntries(const QStringList& entries, const QString& name, int start);
// The scan of both, with the key of entry i from keyAt; found in order
// unless sorted.
QString JoinSameNames(qsizetype count, const std::function<QString(qsizetype)>& keyAt, const QString& name,
                      int start, bool sorted);

}  // namespace wzk
