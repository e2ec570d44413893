#pragma once
// Conversions between texts and numbers, character tests and capitalisation.
// A digit is "0" to "9" only; an ASCII letter A-Z or a-z only.

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace wzk {

// ---- numbers ----

// The white-space-trimmed text by the locale conversion, then with "," and
// then with "." taken as the decimal separator; the default when all fail.
double StrToFloatLenient(const QString& text, int defaultValue);
// Decimal integer of the trimmed text, raised to the minimum; the minimum
// when the text is no integer.
int StrToIntMin(const QString& text, int minimum);
// The digits at the start as a number (0 without any; capped at INT_MAX).
int GetLeadingNumber(const QString& text);
// Only the digits, in their order.
QString KeepDigits(const QString& text);
// 2^n in 64 bits: 1 for n <= 0; 63 gives the top bit, 64 and more wrap to 0.
qint64 PowerOfTwo(int n);
// Exchanges the lowest and the third byte and clears the highest (colour
// values between the platform's order and the RGB order of HTML and RTF).
quint32 SwapRedBlue(quint32 colour);

// ---- character tests ----

bool IsDigitsOnly(const QString& text);  // false for an empty text
inline bool IsAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// Digits and the date separator only; true for an empty text.  Without a
// separator given, the one of the program date format (dates/DateFormat.h).
bool IsDigitsOrDateSeparators(const QString& text, QChar dateSeparator);
bool IsAllLetters(const QString& text);  // ASCII letters only; true when empty
// The first ASCII letter as a one-character text, else the fallback.
QString GetFirstLetterOr(const QString& text, const QString& fallback);
// Upper-case "X" at the start, after one leading "@" is skipped.
int CountLeadingXs(const QString& text);

// ---- letter case ----

// (CapitalizeWords, which marks the data modified, is in core/PersonList.h.)
// First character ASCII upper-cased, the rest unchanged.
QString CapitalizeFirst(const QString& text);
// ASCII lower-cased, every "/" replaced by the given character.
QString LowerCaseReplaceSlash(const QString& text, QChar replacement);

}  // namespace wzk
