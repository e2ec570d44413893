/*
 * Turns a date text into a fixed ten-character key, so that dates can be ordered by comparing
 * plain texts. A numeric held date fills the key directly; other text is used as GEDCOM or
 * converted to it, then read word by word by one moving index. Phrases go through a looser reading
 * of their words. Each path starts from the default key and overwrites the positions it knows, so
 * unknown parts keep their neutral characters. The caller chooses what an undatable text yields,
 * and the list insertion passes an empty default to recognise such texts.
 */
#include "dates/DateSortKey.h"

#include "dates/DateValues.h"
#include "dates/DateWords.h"
#include "base/StringList.h"
#include "base/TextCompare.h"
#include "dates/LenientDates.h"
#include "dates/DateKeywords.h"

#include <cstdlib>

namespace wzk {

using namespace datewords;

namespace {

// Month 10 gives 10 + 55 = 65, the letter A, so the two-digit months still take one character and
// sort after 9.
QChar MonthChar(int month) { return month < 10 ? QChar(u'0' + month) : QChar(char16_t(month + 55)); }

void PutYear(QChar* key, QStringView year)
{
    // Padded to four on the left, then cut to four ("12345" gives "1234";
    // "1699/00" gives "1699").
    QString padded = year.toString();
    if (padded.size() < 4)
        padded.prepend(QString(4 - padded.size(), u'0'));
    for (int k = 0; k < 4; ++k)
        key[2 + k] = padded.at(k);
}

// A single digit gets a leading zero, so "5" is stored as "05" and sorts before "12".
void PutDay(QChar* key, QStringView day)
{
    QString padded = day.toString();
    if (padded.size() < 2)
        padded.prepend(u'0');
    key[7] = padded.at(0);
    key[8] = padded.at(1);
}

bool IsYearWord(QStringView w) { return IsNumber(w) || IsDualYear(w); }

// A phrase sorts by the date that can be read from its words.
QString PhraseKey(const QString& phrase, const QString& defaultKey)
{
    int day = 0, month = 0, year = 0;
    // A year still 0 after this call means that no date was found in the words.
    ParseDate(phrase, day, month, year);
    if (year == 0)
        return defaultKey;
    QChar key[10];
    for (int k = 0; k < 10; ++k)
        key[k] = QChar(kDefaultDateSortKey[k]);
    // Year 944 becomes "0000944", whose last four characters are "0944".
    const QString digits = (QStringLiteral("0000") + QString::number(std::abs(year))).right(4);
    for (int k = 0; k < 4; ++k)
        key[2 + k] = digits.at(k);
    if (month > 0)
        key[6] = MonthChar(month);
    if (day > 0)
        PutDay(key, QString::number(day));
    return QString(key, 10);
}

}  // namespace

QString GetDateSortKey(const QString& date) { return BuildDateSortKey(date, QString::fromUtf16(kDefaultDateSortKey)); }

QString BuildDateSortKey(const QString& date, const QString& defaultKey)
{
    // The text is read where it is unless it must be trimmed: a copy of a
    // text the job threads share costs them a shared counter.
    const QStringView view = QStringView(date).trimmed();
    const QString trimmed = view.size() == date.size() ? QString() : view.toString();
    const QString& held = view.size() == date.size() ? date : trimmed;
    // Most held dates are numeric: their key needs no trip through GEDCOM.
    if (int day = 0, month = 0, year = 0; ReadHeldNumericDate(held, day, month, year)) {
        QChar key[10];
        for (int k = 0; k < 10; ++k)
            key[k] = QChar(kDefaultDateSortKey[k]);
        // Digits are written from the last to the first. The reader accepts years up to 9999, so
        // four places suffice; 5 March 1900 ends as "/219003053".
        for (int k = 5; k >= 2; --k, year /= 10)
            key[k] = QChar(u'0' + year % 10);
        key[6] = MonthChar(month);
        key[7] = QChar(u'0' + day / 10);
        key[8] = QChar(u'0' + day % 10);
        return QString(key, 10);
    }
    const bool gedcom = IsValidGedcomDate(held);
    const QString converted = gedcom ? QString() : DateKeywordsToGedcom(held);
    const QString& t = gedcom ? held : converted;
    if (t.isEmpty())
        return defaultKey;
    if (IsPhrase(t))
        return PhraseKey(t.mid(1, t.size() - 2), defaultKey);
    if (IsDateStatusWord(t))
        return defaultKey;

    QChar key[10];
    for (int k = 0; k < 10; ++k)
        key[k] = QChar(kDefaultDateSortKey[k]);

    const WordList w = Split(t);
    const qsizetype n = w.size();
    qsizetype i = 0;
    int calendar = kCalendarGregorian;
    auto takeEscape = [&]() {
        const Taken taken = TakeEscape(w, i, calendar);
        if (taken == Taken::Escape) {
            // The calendar number is the index here, so the order of these characters must follow
            // the numbering of the calendar constants.
            static const char16_t kCalendarChars[] = u"/AHFRU";
            key[0] = QChar(kCalendarChars[calendar]);
        }
        return taken;
    };
    Taken escape = takeEscape();
    if (escape == Taken::Bad)
        return defaultKey;

    enum class Kind { Plain, Period, Range, Interpreted } kind = Kind::Plain;
    if (i < n) {
        static const struct {
            QStringView word;
            char16_t qualifier;
            Kind kind;
        } kKeywords[] = {{u"TO", u'2', Kind::Plain},  {u"BEF", u'1', Kind::Plain},  {u"AFT", u'B', Kind::Plain},
                         {u"ABT", u'4', Kind::Plain}, {u"CAL", u'5', Kind::Plain},  {u"EST", u'5', Kind::Plain},
                         {u"FROM", u'9', Kind::Period}, {u"BET", u'A', Kind::Range}, {u"INT", u'7', Kind::Interpreted}};
        for (const auto& k : kKeywords) {
            if (Same(w.at(i), k.word)) {
                key[9] = QChar(k.qualifier);
                kind = k.kind;
                ++i;
                // GEDCOM's own order puts the escape after the keyword.
                if (escape == Taken::None && takeEscape() == Taken::Bad)
                    return defaultKey;
                break;
            }
        }
    }
    // Only the first date of a period or range enters the key: "FROM 1900 TO 1910" gives
    // "/219000009".
    auto isJoin = [&](QStringView word) {
        return (kind == Kind::Period && Same(word, u"TO")) || (kind == Kind::Range && Same(word, u"AND"));
    };
    auto done = [&] { return QString(key, 10); };
    if (i >= n)
        return defaultKey;

    // A leading number may be a year or a day, and what follows decides: in "1900" nothing
    // follows, so it is the year; in "5 MAR 1900" a month follows, so 5 is the day.
    if (IsYearWord(w.at(i))) {
        const QStringView number = w.at(i);
        ++i;
        const QStringView rest = RestFrom(w, i);
        const bool bc = i < n && Same(w.at(i), u"B.C.") && (i == n - 1 || isJoin(w.at(i + 1)));
        if (i == n || bc || (kind == Kind::Interpreted && IsPhrase(rest)) || isJoin(w.at(i))) {
            PutYear(key, number);
            if (bc)
                key[1] = u'1';
            return done();
        }
        // A dual year such as "1699/00" cannot serve as a day.
        if (!IsNumber(number))
            return defaultKey;
        PutDay(key, number);
    }
    // Reading this word is safe from overrun, because a number that ended the text has already
    // returned as a year.
    const int month = GetMonthNumber(w.at(i), calendar);
    if (month < 1)
        return defaultKey;
    key[6] = MonthChar(month);
    ++i;
    if (i >= n || !IsYearWord(w.at(i)))
        return defaultKey;
    PutYear(key, w.at(i));
    if (i + 1 < n && Same(w.at(i + 1), u"B.C."))
        key[1] = u'1';
    return done();
}

void InsertByDateKey(TStringList& list, int maxCount, const QString& date, void* item, bool ascending)
{
    const QString key = BuildDateSortKey(date, QString());
    if (key.isEmpty())
        return;
    bool placed = false;
    for (int i = 0; i < list.Count(); ++i) {
        // Only a strictly later key (earlier when descending) stops the scan, so the new entry
        // lands behind its equals. The list must already be sorted in the same direction.
        const int cmp = CompareLocaleNoCase(list.Get(i), key);
        if ((ascending && cmp > 0) || (!ascending && cmp < 0)) {
            list.InsertObject(i, key, item);
            placed = true;
            break;
        }
    }
    // A negative maxCount means no limit; a full list takes no new entry at its end.
    if (!placed && (maxCount < 0 || list.Count() < maxCount))
        list.AddObject(key, item);
    // An insertion in the middle can exceed the cap by one; with a cap of 3, the entry at index 3
    // is dropped.
    if (maxCount > 0 && list.Count() > maxCount)
        list.Delete(maxCount);
}

}  // namespace wzk
