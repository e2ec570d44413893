/*
 * Brings a typed date into the held form by trying one reader after another. Eight digits are cut
 * up by position, GEDCOM dates and dates with keywords go through the display conversion, and what
 * is left is read as free text with month names. Free text is read in the short date format of the
 * interface language but written in the program date format. Where the digit or free-text reader
 * finds no date, the input comes back as typed.
 */
#include "dates/DateInput.h"

#include "base/Clock.h"
#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "dates/DateValues.h"
#include "dates/LenientDates.h"
#include "dates/DateKeywords.h"

#include <QLocale>

namespace wzk {
namespace {

bool IsEightDigits(const QString& t)
{
    if (t.size() != 8)
        return false;
    for (QChar c : t) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

int NumberAt(const QString& text, int pos, int count)
{
    bool ok = false;
    const int value = text.mid(pos, count).toInt(&ok);
    return ok ? value : 0;
}

QString CompactDate(const QString& digits, const QString& input)
{
    const QChar sep = DateSeparator();
    QString pattern = ShortDateFormat();
    QString text = digits;
    // Each separator found is overwritten in the copy of the pattern, so the next search moves on;
    // the text grows in step, which keeps positions in the two equal. Under "dd.MM.yyyy" the
    // digits "05031900" become "05.031900" and then "05.03.1900".
    for (qsizetype p = pattern.indexOf(sep); p >= 0; p = pattern.indexOf(sep)) {
        text.insert(std::min(p, text.size()), sep);
        pattern[p] = u'0';
    }
    int day = 0, month = 0, year = 0;
    ParseDateParts(text, day, month, year, true);
    // A year of five digits or more comes from separators in the wrong places.
    if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1300 && year <= 9999)
        return text;

    // Second reading, year first: "19000305" fails above as "19.00.0305" and gives 5 March 1900
    // here. Under "dd.MM.yyyy" the lower limit of 1300 keeps the two readings apart, as a month
    // and day in last place make at most 1231.
    year = NumberAt(input, 0, 4);
    month = NumberAt(input, 4, 2);
    day = NumberAt(input, 6, 2);
    if (year >= 1300 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
        return FormatDateParts(year, month, day);
    if (year >= 1300 && month == 0 && day == 0)
        return input.left(4);
    // Month and year in the order of the program date format.
    if (year >= 1300 && month >= 1 && month <= 12 && day == 0)
        return FormatDateParts(year, month, 0);
    return input;
}

QLocale InterfaceLocale()
{
    const int id = DateLanguageId();
    static const struct {
        int primary;
        QLocale::Language language;
    } kLanguages[] = {
        {0x07, QLocale::German},  {0x09, QLocale::English},   {0x0C, QLocale::French},    {0x10, QLocale::Italian},
        {0x13, QLocale::Dutch},   {0x0A, QLocale::Spanish},   {0x15, QLocale::Polish},    {0x06, QLocale::Danish},
        {0x1D, QLocale::Swedish}, {0x14, QLocale::NorwegianBokmal}, {0x05, QLocale::Czech}, {0x0E, QLocale::Hungarian},
        {0x16, QLocale::Portuguese}, {0x0B, QLocale::Finnish}, {0x19, QLocale::Russian},
    };
    for (const auto& l : kLanguages) {
        // The low ten bits of a Windows language id are the primary language: 1031 gives 0x07. The
        // region is dropped except for English, where British and American dates order day and
        // month differently.
        if ((id & 0x3FF) == l.primary) {
            if (l.language == QLocale::English)
                return QLocale(QLocale::English, id == 2057 ? QLocale::UnitedKingdom : QLocale::UnitedStates);
            return QLocale(l.language);
        }
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString ReplaceAllNoCase(QString text, const QString& what, const QString& with)
{
    if (what.isEmpty())
        return text;
    return text.replace(what, with, Qt::CaseInsensitive);
}

QString FreeTextDate(const QString& trimmed, const QString& input)
{
    const QLocale locale = InterfaceLocale();
    const QString rawPattern = locale.dateFormat(QLocale::ShortFormat);
    QChar sep = u'.';
    for (QChar c : rawPattern) {
        if (!c.isLetter() && c != u' ' && c != u'\'') {
            sep = c;
            break;
        }
    }
    const QString pattern = NormalizeDateFormatPattern(rawPattern, sep);

    QString text = trimmed;
    const qsizetype separators = text.count(sep);
    // "5. März 1900" has one full stop, which becomes a blank, and the double blank then shrinks
    // to one; "5. 3. 1900" has two and loses its blanks instead.
    if (separators == 1)
        text.replace(sep, u' ');
    if (separators <= 1)
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    else
        text.remove(u' ');

    // Full names must go first: were "Sept" replaced before "September", "9ember" would be left.
    for (int m = 1; m <= 12; ++m)
        text = ReplaceAllNoCase(text, locale.monthName(m, QLocale::LongFormat), QString::number(m));
    for (int m = 1; m <= 12; ++m)
        text = ReplaceAllNoCase(text, locale.monthName(m, QLocale::LongFormat).left(4), QString::number(m));
    for (int m = 1; m <= 12; ++m) {
        QString shortName = locale.monthName(m, QLocale::ShortFormat);
        text = ReplaceAllNoCase(text, shortName, QString::number(m));
        if (shortName.endsWith(u'.')) {
            shortName.chop(1);
            text = ReplaceAllNoCase(text, shortName, QString::number(m));
        }
    }

    const QString currentYear = QString::number(Today().year());
    auto tryRead = [&](const QString& candidate, QString& result) {
        int day = 0, month = 0, year = 0;
        if (!TryStrToDate(candidate, pattern, sep, day, month, year))
            return false;
        const QString formatted = FormatDateByPattern(year, month, day, pattern, sep);
        // TryStrToDate gives two numbers the current year. Under a pattern with the year last,
        // "5.3" is therefore refused here, while a current year typed with all four digits passes.
        if (candidate.right(4) != formatted.right(4) && formatted.right(4) == currentYear)
            return false;  // the year came from the clock
        // The held form is in the program date format, whatever the language's.
        result = FormatDateParts(year, month, day);
        return true;
    };
    QString result;
    if (tryRead(text, result))
        return result;
    // Replaced month names can leave "5 3 1900", which fails the first attempt for want of
    // separators and is read as "5.3.1900" in this one.
    QString separated = text;
    separated.replace(u' ', sep);
    if (tryRead(separated, result))
        return result;
    return input;
}

}  // namespace

QString NormalizeDateInput(const QString& input)
{
    const QString trimmed = input.trimmed();
    if (IsEightDigits(trimmed))
        return CompactDate(trimmed, input);
    if (IsValidGedcomDate(trimmed))
        return GedcomDateToDisplay(trimmed);
    const QString gedcom = DateKeywordsToGedcom(trimmed);
    // A result in parentheses is a GEDCOM date phrase, meaning no date was recognised, so the
    // free-text reader gets its turn.
    if (!(gedcom.startsWith(u'(') && gedcom.endsWith(u')')))
        return GedcomDateToDisplay(gedcom);
    return FreeTextDate(trimmed, input);
}

bool IsSameDateInput(const QString& first, const QString& second)
{
    return NormalizeDateInput(first) == NormalizeDateInput(second);
}

}  // namespace wzk
