// Validates, converts (GEDCOM to held form and back) and sort-keys a million
// GEDCOM dates of the kinds real files hold.

#include "BenchSupport.h"

#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "dates/DateSortKey.h"
#include "dates/DateValues.h"
#include "dates/DateKeywords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The format, month names and keywords are set before any conversion, because the held form is
    // written and read back with them. Month names and keywords get the same language number, so
    // that they match.
    SetProgramDateFormat(QStringLiteral("dd.MM.yyyy"), u'.');
    SetDateLanguage(1031, {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                           "Oktober", "November", "Dezember"});
    SetCurrentDateKeywords(DateKeywordTable::BuiltIn(1031));

    const int count = 1000000;
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    QStringList dates;
    dates.reserve(count);
    // A fixed seed gives the same million dates on each run, so times and counts can be compared
    // between builds.
    quint32 seed = 12345;
    auto next = [&seed](quint32 range) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The low bits of
        // such a sequence repeat after short cycles (the lowest just alternates), so eight are
        // dropped before the remainder is taken; the result lies in 0 to range - 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < count; ++i) {
        // Years run from 1500 to 2019. Days stop at 28, so each day exists in every month,
        // February included.
        const int year = 1500 + int(next(520));
        const QString day = QString::number(1 + next(28));
        const QString month = QString::fromLatin1(kMonths[next(12)]);
        // Kinds 0 to 6 get about a tenth of the dates each; 7, 8 and 9 fall to the default, so
        // about three tenths are plain full dates.
        switch (next(10)) {
        case 0: dates << QString::number(year); break;
        case 1: dates << QStringLiteral("ABT %1").arg(year); break;
        case 2: dates << month + u' ' + QString::number(year); break;
        case 3: dates << QStringLiteral("BET %1 AND %2").arg(year).arg(year + 5); break;
        // The two-string arg fills %1 and %2 in one pass and leaves %3 for the year: 12, MAR and
        // 1850 give "BEF 12 MAR 1850".
        case 4: dates << QStringLiteral("BEF %1 %2 %3").arg(day, month).arg(year); break;
        case 5: dates << QStringLiteral("@#DJULIAN@ %1 %2 %3").arg(day, month).arg(year); break;
        case 6: dates << QStringLiteral("(%1 or so)").arg(year); break;
        default: dates << day + u' ' + month + u' ' + QString::number(year); break;
        }
    }

    // Started after the dates are made, so generating them is not timed.
    QElapsedTimer timer;
    timer.start();
    int valid = 0;
    for (const QString& d : dates)
        valid += IsValidGedcomDate(d) ? 1 : 0;
    bench::Report(timer, QStringLiteral("validate 1,000,000"));

    // The held forms are kept, as both the way back and the sort keys below work on them.
    QStringList held;
    held.reserve(count);
    for (const QString& d : dates)
        held << GedcomDateToDisplay(d);
    bench::Report(timer, QStringLiteral("GEDCOM to held form"));

    int same = 0;
    // Compares whole strings at the same index, so a date that returns with the same meaning but
    // another spelling counts as changed.
    for (int i = 0; i < count; ++i)
        same += DateKeywordsToGedcom(held.at(i)) == dates.at(i) ? 1 : 0;
    bench::Report(timer, QStringLiteral("held form to GEDCOM"));

    QStringList keys;
    keys.reserve(count);
    for (const QString& d : held)
        keys << GetDateSortKey(d);
    bench::Report(timer, QStringLiteral("sort keys of held dates"));

    std::printf("valid %d, came back unchanged %d of %d\n", valid, same, count);
    // Succeeds only if all dates survived the round trip; the number of valid ones is printed but
    // does not affect the exit code.
    return same == count ? 0 : 1;
}
