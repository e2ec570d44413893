#pragma once
// The smallest text operations.  Positions are 1-based and count UTF-16 code
// units; 0 means "not found".  Out-of-range positions and counts are clipped
// or give the empty results documented here, because callers rely on that
// instead of testing first.  A blank is U+0020 only.

#include "base/TextCompare.h"

#include <QChar>
#include <QString>

namespace wzk {

class TStringList;

// The line break inside GEDCOM values and notes.
inline const QString kCrLf = QStringLiteral("\r\n");

// ---- positions and pieces ----

// From pos on, at most count characters.  Empty when pos > length or
// count < 1; a pos below 1 counts as 1 (the count is not reduced for it).
QString CopyText(const QString& text, int pos, int count);
// From pos to the end; pos <= 1 gives the whole text.
QString CopyFromPos(const QString& text, int pos);
// In place: removes count characters from pos on (clipped at the end).
void DeleteText(QString& text, int pos, int count);
// In place: inserts before the character at pos; pos < 1 inserts at the
// front, pos > length + 1 appends.
void InsertText(const QString& inserted, QString& text, int pos);
// The first character as the reader sees it: its whole grapheme cluster
// (a surrogate pair, a letter with its marks); empty for an empty text.
QString FirstGrapheme(const QString& text);
// At most count UTF-16 units from the start, cut back to the end of a
// whole grapheme cluster (a first cluster longer than count is kept whole):
// a first letter or a fixed width never splits one.
QString LeftWholeGraphemes(const QString& text, qsizetype count);
// The character at the 0-based index; QChar(0) past the end.
QChar CharAtOrZero(const QString& text, int index);
// Without leading and trailing U+0020 (tabs and line breaks stay).
QString TrimBlanks(const QString& text);
// The same as a view into the text (no copy).
QStringView TrimBlanksView(QStringView text);
// The same in place: a text being built keeps the room reserved for it.
void TrimBlanksKeepingRoom(QString& text);
// Without leading and trailing blanks and control characters (every code
// up to U+0020): a value that starts with a control code is shown, sorted
// and grouped by its first visible character, one of nothing else is empty.
QString TrimBlanksAndControls(const QString& text);
bool IsEmptyAnsi(const char* text);
bool IsEmptyWide(const char16_t* text);
bool IsEmptyWide(const QChar* text);

// ---- searching and comparing ----

// Start of the last occurrence (overlaps count); 0 when absent or empty.
int LastPos(const QString& searched, const QString& text);
// Position of the last character that is one of the delimiters; 0 if none.
int LastDelimiterPos(const QString& text, const QString& delimiters);
int CountCharOccurrences(const QString& text, QChar c);
// Occurrences of the separator plus 1 (an empty text has one part).
int CountSeparatedParts(const QString& text, QChar separator);
// Exact search; false for an empty searched text.
bool ContainsSubtext(const QString& text, const QString& searched);
// Both texts lower-cased first; false for an empty searched text.
bool ContainsTextIgnoringCase(const QString& text, const QString& searched);
// Locale comparison ignoring case of the text's beginning; "" is a prefix.
bool StartsWithText(const QString& text, const QString& prefix);
bool EndsWithText(const QString& text, const QString& suffix);
// As EndsWithText with the locale comparison respecting case.
bool EndsWithCase(const QString& text, const QString& suffix);
// The text, followed by the suffix unless it already ends with it (case
// respected; an empty suffix counts as present).
QString EnsureEndsWith(const QString& text, const QString& suffix);
// "\" appended unless empty or already there.
QString EnsureTrailingBackslash(const QString& path);
// Index of an entry exactly equal to the text (case-sensitive list) or equal
// but for ASCII case (other lists), found through the list's own lookup; -1
// when none.  The locale comparison may call distinct texts equal; this
// returns only the one that really matches.
int IndexOfExact(const TStringList& list, const QString& text);

// ---- words, fields and lines ----

// Up to the first blank; the whole text without one.
QString GetFirstWord(const QString& text);
// Unless the separator is "=", everything up to the first "=" goes first;
// then the blank-trimmed part before the first separator (or all of it).
QString GetTextBefore(const QString& text, const QString& separator);
// The blank-trimmed text after the first character of the separator's first
// occurrence; the whole text trimmed when it does not occur.
QString GetTextAfter(const QString& text, const QString& separator);
// After the last occurrence of the character; the whole text without one.
QString GetTextAfterLastChar(const QString& text, QChar c);
// The 0-based word when split at every single blank ("x  y" has three words,
// the middle one empty); empty when there are not so many words.
QString GetWordAt(const QString& text, int index);
// The 0-based field when split at the separator; an index below 0 gives the
// first field, one beyond the last an empty text.
QString GetFieldAt(const QString& text, int index, QChar separator);
// LF characters plus 1.
int CountLines(const QString& text);
// The 1-based line (split at LF) without its line break; a lone CR ends the
// line too.  Empty when the number is below 1 or beyond the last line.
QString GetLine(const QString& text, int number);
// The text after the first LF; empty when there is none.
QString DeleteFirstLine(const QString& text);

}  // namespace wzk
