#pragma once
// Preparing values for files and printed output: usable file names, numbers
// as text (Roman numerals, grouped digits), control characters removed or
// neutralised, and the merge rules for sex codes and numeric fields.

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace wzk {

// ---- file names ----

// Reserved characters ? * / \ " < > | : become blanks, runs of blanks one
// blank, white space trimmed at both ends.
QString MakeValidFileName(const QString& text);
// MakeValidFileName with "." also turned into a blank.
QString MakeValidFileTitle(const QString& text);
// MakeValidFileName with blanks turned into "_".
QString MakeValidFileNameUnderscored(const QString& text);
// Lower-cased; every UTF-16 unit below U+0020 or above U+007F becomes "_".
QString MakeAsciiLowerName(const QString& text);

// ---- numbers as text ----

// Greedy Roman numeral up to "{M}" (a million); empty for 0 and below.
QString IntToRoman(int n);
// Decimal digits; above 9999 the separator before every third digit from
// the right; negative numbers without separators.
QString FormatNumberGrouped(qint64 n, QChar separator);
QString FormatLargeNumber(qint64 n);  // grouped with a blank
// Grouped by the user's locale ("1.234.567" under German).
QString FormatIntGrouped(int n);

// ---- cleaning for output ----

// Codes 1-8, 11, 12, 14-31 and 127 become blanks; tab, LF, CR and 0 stay.
QString ControlCharsToSpaces(const QString& text);
// The inline markup controls (codes 1 to 6) removed.
QString RemoveMarkupControls(const QString& text);
QString DoubleBackslashes(const QString& text);
QString StripLeadingZeros(const QString& text);
// For texts longer than two characters a leading and a trailing "@" go.
QString StripXrefAts(const QString& text);

// ---- merge rules of the duplicate merge ----

// Empty sides give the other unchanged; "U" yields to the other code; two
// different known codes give "U".
QString MergeSexCodes(const QString& first, const QString& second);
// The larger of two integer texts; a text that is no integer (or -1) is
// absent; "-1" when both are.
QString MaxNumberText(const QString& first, const QString& second);

}  // namespace wzk
