#pragma once
// Operations on date triples (day, month, year; 0 unknown, negative inexact):
// which of two dates lies later, full years between two dates, and today.

#include <QString>

namespace wzk {

// Date 1 after date 2 (with orEqual also the same date); magnitudes only.  A
// partly known date never lies after a date of the same year with which it
// cannot be ordered.
bool IsDateLaterCore(int day1, int month1, int year1, int day2, int month2, int year2, bool orEqual);
bool IsDateLater(int day1, int month1, int year1, int day2, int month2, int year2);
bool IsDateLaterOrEqual(int day1, int month1, int year1, int day2, int month2, int year2);

// Two held date texts split into triples and compared with IsDateLater.
bool IsDateTextLater(const QString& text1, const QString& text2);
inline bool IsGedcomDateLater(const QString& text1, const QString& text2) { return IsDateTextLater(text1, text2); }

// Full years from date 1 to date 2; unknown day and month are taken from the
// other date; negative when any part was inexact.
int YearsBetween(int day1, int month1, int year1, int day2, int month2, int year2);

void GetTodayDMY(int& day, int& month, int& year);
void GetNowHMS(int& hour, int& minute, int& second);

}  // namespace wzk
