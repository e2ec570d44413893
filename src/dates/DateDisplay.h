#pragma once
// The display form of dates, in which every DATE and _DATE value is held in
// memory: GEDCOM keywords as words of the interface language, day, month and
// year as numbers in the program date format ("05.03.1900" for "5 MAR 1900"
// under "dd.MM.yyyy").  DateKeywordsToGedcom (dates/DateKeywords.h) is the
// way back, and the two are lossless for every valid GEDCOM date.

#include <QString>

namespace wzk {

struct DateKeywordTable;

// The held form of a stored (GEDCOM) date value; never fails: what cannot be
// converted comes back as stored (cleaned of surplus blanks).
QString GedcomDateToDisplay(const QString& value);
QString ConvertGedcomDateToDisplay(const QString& value);
// The held form of a GEDCOM date (not a phrase) with the keywords of the
// given table; what the held form was under another interface language.
QString GedcomDateToDisplayIn(const QString& value, const DateKeywordTable& words);

// A held date as lists show it: the escapes of the Julian, Hebrew and French
// calendars become the calendar's name after the date ("03.02.1806
// (Julian)"); a GEDCOM date with dual years, which is held as stored, in the
// program date format with the alternative years ("8 MAR 1137/1138" as
// "08.03.1137/1138"); any other date as held.
QString ShownDateText(const QString& held);

// One date part ("5 MAR 1900", "MAR 1900", "1900") of a calendar in the
// program date format; empty when the part is not a valid date part.
QString FormatGedcomDatePart(const QString& part, int calendar);

}  // namespace wzk
