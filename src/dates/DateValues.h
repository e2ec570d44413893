#pragma once
// GEDCOM date values: calendars, month tokens, status words, the validity
// check of a GEDCOM date text, and the calendar arithmetic.
//
// Dates exist in two forms: the held form (the display form in which every
// DATE and _DATE value lives in memory, see DateDisplay.h) and the GEDCOM form
// (files, import normalisers, sort keys, input normaliser).  Between modules
// they travel as the triple day, month, year: 0 is an unknown part, a negative
// part one that is present but not exact.

#include <QDate>
#include <QString>
#include <QStringView>

namespace wzk {

enum DateCalendar {
    kCalendarGregorian = 0,
    kCalendarJulian = 1,
    kCalendarHebrew = 2,
    kCalendarFrench = 3,
    kCalendarRoman = 4,
    kCalendarUnknown = 5,
};

inline constexpr int kUnknownAge = -99999;

// Calendar of an escape word ("@#DJULIAN@", "@#DFRENCH R@", ...), letter case
// ignored; -1 when the text is no escape.
int CalendarOfEscape(QStringView escape);
// Length of the calendar escape at the start of text (followed by a blank or
// the end), 0 when there is none; calendar gets its number.
qsizetype CalendarEscapeAt(QStringView text, int* calendar = nullptr);
// Calendar of a held or GEDCOM date text: the escape at its start or after its
// first keyword; 0 without escape.
int CalendarOfDate(const QString& date);

// Month number of a token in a calendar: 1..12 (13 for the Hebrew and French
// calendars), 99 for any token of the Roman and Unknown calendars, 0 when the
// token is no month of the calendar.
int GetMonthNumber(QStringView token, int calendar);
// The GEDCOM month token of a month number ("JAN", "TSH", "VEND", ...);
// empty when the calendar has no such month.
QString GedcomMonthToken(int month, int calendar);
// A day as the change stamps and headers write it: two-digit day, English
// month token, year ("05 MAR 1901").
QString GedcomDateOf(const QDate& day);

// "CANCELLED", "NOT MARRIED", ...: a date value may be one of these alone.
bool IsDateStatusWord(QStringView text);

bool IsValidGedcomDate(const QString& text);
QString DropFirstWord(const QString& text);

// A year written with its alternative ("1699/00"), as GEDCOM allows for
// Gregorian dates.
bool IsDualYear(QStringView word);

bool IsLeapYear(int year);
// Whether the date cannot exist because the month is beyond the calendar's
// months or the day beyond the month's length, judged in the given calendar.
bool IsDayBeyondMonth(int day, int month, int year, int calendar = kCalendarGregorian);

}  // namespace wzk
