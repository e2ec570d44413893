#pragma once
// Assembling output texts: multi-line texts put on one line, pieces joined
// with a separator only when both are there, replacing, enclosing and
// placeholders.  Joining trims blanks (U+0020) only, never tabs or line breaks.

#include <QChar>
#include <QString>

namespace wzk {

// ---- lines ----

// One of "!", ",", ".", ":", ";", "?".
bool IsPunctuationMark(QChar c);
// The text on one line: line breaks become LF, pairs of LF one, LF at the
// ends go; each LF becomes the separator.  With a separator that begins with
// a punctuation mark the blanks touching a line break go, and a line that
// already ends in a punctuation mark gets only the separator's rest.
QString JoinLines(const QString& text, const QString& separator);
QString JoinLinesComma(const QString& text);  // JoinLines with ", "
// JoinLinesComma, or JoinLines with the separator, when the print option
// ReplaceNewlines is on; else the text unchanged.
QString ReplaceNewlinesIfOption(const QString& text);
QString ReplaceNewlinesIfOptionWith(const QString& text, const QString& separator);
// One trailing CR LF (for texts longer than one character), else one CR or LF.
QString RemoveTrailingLineBreak(const QString& text);
// Lines beginning with "//" dropped; the rest joined with CR LF.
QString RemoveCommentLines(const QString& text);
// On one line; when longer than the maximum, its beginning, "..." and its end
// within the maximum (at least five characters).
QString AbbreviateMiddle(const QString& text, int maxLength);

// ---- replacing ----

// Every occurrence, in one pass from left to right (replaced parts are not
// searched again).  Letter case counts only when the search option
// UpperLowerCase is on.  An empty text or searched text changes nothing.
QString ReplaceAllText(const QString& text, const QString& searched, const QString& replacement);

// Replaces the first occurrence and searches again from the beginning until
// the searched text no longer occurs, so "xx" by "x" shrinks every run.  A
// replacement that holds the searched text is replaced in one pass instead
// of looping for ever.
QString ReplaceAllExact(const QString& text, const QString& searched, const QString& replacement);
QString RemovePlusSigns(const QString& text);

// ---- joining ----

// first + separator + second when both are non-empty, else the one that is.
QString JoinNonEmptyRaw(const QString& first, const QString& second, const QString& separator);
// As JoinNonEmptyRaw with both pieces blank-trimmed (the separator is not).
QString JoinNonEmpty(const QString& first, const QString& second, const QString& separator);
QString JoinWithSpace(const QString& first, const QString& second);
// ", " between the trimmed texts, only a blank when the first ends with ",",
// nothing when either is empty or the first ends with a line break.
QString JoinWithComma(const QString& first, const QString& second);
QString JoinWithSemicolon(const QString& first, const QString& second);  // ";" and "; "
// The same joins in place, for texts built piece by piece (renderer,
// summaries): the text grows where it is instead of being copied whole at
// every piece.  AppendJoined(text, piece, separator) gives
// JoinNonEmpty(text, piece, separator), and so on.
void AppendJoined(QString& text, const QString& piece, QStringView separator);
void AppendJoinedWithSpace(QString& text, const QString& piece);
void AppendJoinedWithComma(QString& text, const QString& piece);
// The translated key, ":" and the text ("Source: ..."); empty for an empty
// text, without looking the key up.
QString PrefixWithKeyText(const QString& key, const QString& text);

// The characters of the output codes (1-8, 16, 17) removed: record values
// pass through it before a text builder adds its own codes.
QString RemoveOutputCodes(const QString& text);
// Whether the text holds one of those characters.
bool HoldsOutputCodes(QStringView text);
// The same, or an "@" anywhere.
bool HoldsOutputCodesOrAt(QStringView text);

// ---- enclosing and placeholders ----

bool IsInParentheses(const QString& text);
QString Parenthesize(const QString& text);      // unless empty or already in ()
QString EncloseInBrackets(const QString& text); // "[...]" unless empty
// "..." for an empty or white-space-only text, else the text unchanged.
QString DotsIfEmpty(const QString& text);
// Both empty, or one contains the other (exact); false when one is empty.
bool TextsOverlap(const QString& first, const QString& second);

}  // namespace wzk
