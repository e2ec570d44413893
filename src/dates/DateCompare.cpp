/*
 * Orders dates and counts the years between them on magnitudes, so an inexact, negative part
 * compares like an exact one. Texts are parsed into triples first and then take the same path as
 * numbers, ending in IsDateLaterCore. Today and the current time are handed out as plain numbers.
 */
#include "dates/DateCompare.h"

#include "base/Clock.h"
#include "dates/LenientDates.h"

#include <cstdlib>

namespace wzk {

bool IsDateLaterCore(int day1, int month1, int year1, int day2, int month2, int year2, bool orEqual)
{
    day1 = std::abs(day1), month1 = std::abs(month1), year1 = std::abs(year1);
    day2 = std::abs(day2), month2 = std::abs(month2), year2 = std::abs(year2);
    // An unknown year decides first: even two identical triples without a year give false, also
    // with orEqual.
    if (year1 == 0 || year2 == 0 || year1 < year2)
        return false;
    if (year1 > year2)
        return true;
    // Equality comes before the tests for zero, so 0.5.1900 against itself answers orEqual, while
    // against 3.5.1900 it ends in false.
    if (month1 == month2 && day1 == day2)
        return orEqual;
    if (month1 == 0 || month2 == 0 || month1 < month2)
        return false;
    if (month1 > month2)
        return true;
    if (day1 == 0 || day2 == 0)
        return false;
    return day1 > day2;
}

bool IsDateLater(int day1, int month1, int year1, int day2, int month2, int year2)
{
    return IsDateLaterCore(day1, month1, year1, day2, month2, year2, false);
}

bool IsDateLaterOrEqual(int day1, int month1, int year1, int day2, int month2, int year2)
{
    return IsDateLaterCore(day1, month1, year1, day2, month2, year2, true);
}

bool IsDateTextLater(const QString& text1, const QString& text2)
{
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    ParseDate(text1, d1, m1, y1);
    ParseDate(text2, d2, m2, y2);
    return IsDateLater(d1, m1, y1, d2, m2, y2);
}

int YearsBetween(int day1, int month1, int year1, int day2, int month2, int year2)
{
    const bool inexact = day1 < 0 || month1 < 0 || year1 < 0 || day2 < 0 || month2 < 0 || year2 < 0;
    day1 = std::abs(day1), month1 = std::abs(month1), year1 = std::abs(year1);
    day2 = std::abs(day2), month2 = std::abs(month2), year2 = std::abs(year2);
    // A borrowed part cannot tip the comparison: the bare year 1900 against 10.6.1950 is read as
    // 10.6.1900 and gives 50.
    if (day1 == 0 && day2 > 0)
        day1 = day2;
    if (month1 == 0 && month2 > 0)
        month1 = month2;
    if (day2 == 0 && day1 > 0)
        day2 = day1;
    if (month2 == 0 && month1 > 0)
        month2 = month1;
    int years = year2 - year1;
    // From 20.6.1900 to 10.6.1950 the last year is not complete, so 50 becomes 49.
    if (month1 > month2 || (month1 == month2 && day1 > day2))
        --years;
    // The minus sign is the inexact mark here, not a direction; a difference of 0 stays 0.
    return inexact ? -std::abs(years) : years;
}

void GetTodayDMY(int& day, int& month, int& year)
{
    const QDate today = Today();
    day = today.day();
    month = today.month();
    year = today.year();
}

void GetNowHMS(int& hour, int& minute, int& second)
{
    // One reading supplies all three numbers, so they belong to the same moment.
    const QTime now = Now().time();
    hour = now.hour();
    minute = now.minute();
    second = now.second();
}

}  // namespace wzk
