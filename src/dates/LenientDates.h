#pragma once
// Lenient reading of date texts.  Besides GEDCOM date values the data holds
// dates typed in the user's numeric form (12.03.1850, ?.03.1850, ca. 1850,
// 1850-1860, 18??).  These functions split such texts into day, month and
// year, turn them into sortable numbers and pick out the year.
//
// Parts: 0 means not given; a negative value means given but uncertain
// (placeholders, out of range, or text before the date).  Callers take the
// absolute value where they need a number.
//
// Date characters are "0123456789?xX_"; "?", "x", "X" and "_" stand for a
// missing digit.  The numeric order of day, month and year and the
// separator come from the program date format in force (dates/DateFormat.h).
// The scan works on the text itself: a character outside the ANSI code page
// is no date character (it is not turned into a "?" placeholder).

#include <QChar>
#include <QString>
#include <QStringView>

namespace wzk {

bool IsDateChar(QChar c);
// 0-9 for a digit, 0 for a placeholder, -1 for anything else.
int DateDigitValue(QChar c);
// The number of a run of date characters; negative when a placeholder
// stands in it (18?? gives -1800).
int ParseDateDigits(QStringView run);

// Splits a date text into its parts (all 0 for an empty text).
void ParseDate(const QString& text, int& day, int& month, int& year);
// The same; digitsOnly reads only digits as date characters and reads no
// ranges (the date input normaliser uses it).
void ParseDateParts(QStringView text, int& day, int& month, int& year, bool digitsOnly);

// abs(year) * 416 + abs(month) * 32 + abs(day): chronological for plain dates.
int DateSortNumber(const QString& text);

// The year part of a date text as text ("1850" of "12.03.1850"); the text
// itself when it holds no date characters; "" for "12.03.".
QString YearOfDateText(const QString& text);

// The rightmost run of four date characters; "?" when there is none.
QString LastFourDateChars(QStringView text);

// Characters with codes up to 32 removed at both ends.
QString TrimAnsi(QStringView text);

}  // namespace wzk
