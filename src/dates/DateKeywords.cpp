#include "dates/DateKeywords.h"

#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "dates/DateTexts.h"
#include "dates/DateValues.h"
#include "dates/DateWords.h"

#include <optional>

namespace wzk {
namespace {

DateKeywordTable& Current()
{
    static DateKeywordTable table = DateKeywordTable::BuiltIn(1033);
    return table;
}

DateKeywordTable MakeTable(std::initializer_list<const char*> texts)
{
    DateKeywordTable table;
    size_t i = 0;
    for (const char* text : texts)
        table.variants[i++] = SplitKeywordVariants(QString::fromUtf8(text));
    return table;
}

}  // namespace

const QStringList& DateKeywordKeys()
{
    static const QStringList keys = QStringLiteral(
        "GEDCOM.ABT,GEDCOM.EST,GEDCOM.CAL,GEDCOM.BEF,GEDCOM.AFT,GEDCOM.FROM,GEDCOM.AND,GEDCOM.TO,GEDCOM.BET,"
        "GEDCOM.INT,GEDCOM.FROM2").split(u',');
    return keys;
}

QString DateKeywordGedcomWord(DateKeyword key)
{
    static const QString words[kDateKeywordCount] = {
        QStringLiteral("ABT"), QStringLiteral("EST"), QStringLiteral("CAL"), QStringLiteral("BEF"),
        QStringLiteral("AFT"), QStringLiteral("FROM"), QStringLiteral("AND"), QStringLiteral("TO"),
        QStringLiteral("BET"), QStringLiteral("INT"), QStringLiteral("FROM")};
    return words[int(key)];
}

QStringList SplitKeywordVariants(const QString& text)
{
    QString t = text;
    const qsizetype eq = t.indexOf(u'=');
    if (eq >= 0)
        t = t.mid(eq + 1);
    QStringList result;
    for (const QString& piece : t.split(u','))
        result << piece.trimmed();
    return result;
}

QString DateKeywordTable::Word(DateKeyword key) const
{
    const QStringList& list = Variants(key);
    return list.isEmpty() ? QString() : list.first();
}

QString DateKeywordTable::KeywordText(const QString& key) const
{
    const QStringList& keys = DateKeywordKeys();
    for (int i = 0; i < kDateKeywordCount; ++i) {
        if (keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return Word(DateKeyword(i));
    }
    return {};
}

DateKeywordTable DateKeywordTable::FromLanguageTexts(const std::function<QString(const QString&)>& translate)
{
    DateKeywordTable table;
    const QStringList& keys = DateKeywordKeys();
    for (int i = 0; i < kDateKeywordCount; ++i)
        table.variants[size_t(i)] = SplitKeywordVariants(translate(keys.at(i)));
    return table;
}

DateKeywordTable DateKeywordTable::BuiltIn(int langId)
{
    // Order: ABT, EST, CAL, BEF, AFT, FROM, AND, TO, BET, INT, FROM2; the
    // same words as the shipped language files.
    if ((langId & 0x3FF) == 0x07) {
        static const DateKeywordTable german = MakeTable({
            "ca.,circa,etwa,um",
            "geschätzt,gesch.",
            "errechnet,err.",
            "vor",
            "nach",
            "von,vom",
            "und",
            "bis",
            "zw.,zwischen",
            "interpretiert,int.",
            "seit,ab",
        });
        return german;
    }
    static const DateKeywordTable english = MakeTable({
        "abt.,about,circa,ca.",
        "est.,estimated",
        "calc.,calculated",
        "bef.,before",
        "aft.,after",
        "from",
        "and",
        "to,until",
        "bet.,between",
        "int.,interpreted",
        "since,from",
    });
    return english;
}

const DateKeywordTable& CurrentDateKeywords() { return Current(); }

void SetCurrentDateKeywords(const DateKeywordTable& table) { Current() = table; }

}  // namespace wzk

// ---- the way back to GEDCOM ------------------------------------------------

namespace wzk {

using namespace datewords;

namespace {

// R begins with the word V followed by a blank.
bool BeginsWithWord(QStringView r, QStringView v)
{
    return !v.isEmpty() && r.size() > v.size() && r.at(v.size()) == u' ' && Same(r.left(v.size()), v);
}

// Held dates keep the words of the language they were made in; after a
// change of the interface language the words of the shipped tables still
// read back.
const DateKeywordTable* const* ShippedTables()
{
    static const DateKeywordTable german = DateKeywordTable::BuiltIn(1031);
    static const DateKeywordTable english = DateKeywordTable::BuiltIn(1033);
    static const DateKeywordTable* const tables[] = {&german, &english, nullptr};
    return tables;
}

// The keyword at the start of r (the current table's variants in order, the
// GEDCOM words themselves, then the shipped tables); -1 when there is none.
// len gets the word's size.
int FindKeyword(const QString& r, qsizetype& len)
{
    auto inTable = [&](const DateKeywordTable& table) {
        for (int k = 0; k < kDateKeywordCount; ++k) {
            for (const QString& v : table.Variants(DateKeyword(k))) {
                if (BeginsWithWord(r, v)) {
                    len = v.size();
                    return k;
                }
            }
        }
        return -1;
    };
    int found = inTable(CurrentDateKeywords());
    if (found >= 0)
        return found;
    for (int k = 0; k < kDateKeywordCount - 1; ++k) {
        const QString word = DateKeywordGedcomWord(DateKeyword(k));
        if (BeginsWithWord(r, word)) {
            len = word.size();
            return k;
        }
    }
    for (const DateKeywordTable* const* t = ShippedTables(); *t; ++t) {
        found = inTable(**t);
        if (found >= 0)
            return found;
    }
    return -1;
}

// First occurrence of " W " for a variant W of key (the current table, the
// GEDCOM word, the shipped tables); pos gets the position of the blank
// before W, len the size of W.
bool FindJoinWord(const QString& r, DateKeyword key, qsizetype& pos, qsizetype& len)
{
    // A join word stands between blanks: most dates have none to search.
    if (!r.contains(u' '))
        return false;
    auto find = [&](QStringView w) {
        if (w.isEmpty())
            return false;
        for (qsizetype p = r.indexOf(w, 1, Qt::CaseInsensitive); p > 0; p = r.indexOf(w, p + 1, Qt::CaseInsensitive)) {
            if (r.at(p - 1) == u' ' && p + w.size() < r.size() && r.at(p + w.size()) == u' ') {
                pos = p - 1;
                len = w.size();
                return true;
            }
        }
        return false;
    };
    auto inTable = [&](const DateKeywordTable& table) {
        for (const QString& w : table.Variants(key)) {
            if (find(w))
                return true;
        }
        return false;
    };
    if (inTable(CurrentDateKeywords()) || find(DateKeywordGedcomWord(key)))
        return true;
    for (const DateKeywordTable* const* t = ShippedTables(); *t; ++t) {
        if (inTable(**t))
            return true;
    }
    return false;
}

QString TakeEscapeText(QString& r)
{
    const qsizetype n = CalendarEscapeAt(r);
    if (n == 0)
        return {};
    const QString escape = r.left(n);
    r = r.mid(n).trimmed();
    return escape;
}

bool IsDigitsAndSeparators(const QString& r, QChar sep)
{
    bool digit = false;
    for (QChar c : r) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digit = true;
        else if (c != sep)
            return false;
    }
    return digit;
}

int RunValue(QStringView run)
{
    int value = 0;
    for (QChar c : run) {
        value = value * 10 + (c.unicode() - '0');
        if (value > 99999999)
            return -1;
    }
    return value;
}

struct NumericDate {
    int day = 0, month = 0, year = 0;
    QStringView yearAlone;  // the text of a date that is a year alone
};

// A numeric date in the program date format ("05.03.1900", "03.1900",
// "1900"), read in the order of the pattern; months run to 13 in the Hebrew
// and French calendars.
std::optional<NumericDate> ReadNumericDate(QStringView r, int calendar)
{
    const QString pattern = ShortDateFormat();
    const QChar sep = DateSeparator();
    if (pattern.endsWith(sep) && r.endsWith(sep))
        r.chop(1);
    const QList<QStringView> runs = r.split(sep);
    if (runs.size() > 3)
        return std::nullopt;
    NumericDate d;
    int& day = d.day;
    int& month = d.month;
    int& year = d.year;
    if (runs.size() == 1) {
        year = RunValue(runs.at(0));
        if (year < 100 && QString::number(year) != runs.at(0))
            year = 0;
    } else if (runs.size() == 2) {
        // Month and year in the pattern's order, as the held form writes
        // them; typed text that does not fit takes the larger number as year.
        const int a = RunValue(runs.at(0));
        const int b = RunValue(runs.at(1));
        bool yearFirst = false;
        for (QStringView field : QStringView(pattern).split(sep)) {
            const char kind = DateFieldKind(field);
            if (kind == 'y' || kind == 'm') {
                yearFirst = kind == 'y';
                break;
            }
        }
        const int maxMonth = (calendar == kCalendarHebrew || calendar == kCalendarFrench) ? 13 : 12;
        year = yearFirst ? a : b;
        month = yearFirst ? b : a;
        if (month < 1 || month > maxMonth) {
            if (a > 99 && a > b)
                year = a, month = b;
            else
                year = b, month = a;
        }
    } else {
        const QList<QStringView> fields = QStringView(pattern).split(sep);
        for (int i = 0; i < 3; ++i) {
            const int value = RunValue(runs.at(i));
            switch (i < fields.size() ? DateFieldKind(fields.at(i)) : 0) {
            case 'd': day = value; break;
            case 'm': month = value; break;
            case 'y': year = value; break;
            default: break;
            }
        }
    }
    const bool thirteen = calendar == kCalendarHebrew || calendar == kCalendarFrench;
    const int maxDay = thirteen ? 30 : 31;
    const int maxMonth = thirteen ? 13 : 12;
    if (day < 0 || month < 0 || year <= 0 || day > maxDay || month > maxMonth || year > 9999 || (day > 0 && month == 0))
        return std::nullopt;
    if (runs.size() == 1)
        d.yearAlone = runs.at(0);
    return d;
}

std::optional<QString> NumericDateToGedcom(const QString& r, int calendar)
{
    const std::optional<NumericDate> d = ReadNumericDate(r, calendar);
    if (!d)
        return std::nullopt;
    // A year alone keeps its digits as written ("0940" is held so).
    if (!d->yearAlone.isNull())
        return d->yearAlone.toString();
    QString out;
    if (d->day > 0)
        out = QString::number(d->day) + u' ';
    if (d->month > 0) {
        const QString token = GedcomMonthToken(d->month, calendar);
        if (token.isEmpty())
            return std::nullopt;
        out += token + u' ';
    }
    return out + QString::number(d->year);
}

// A date written in words: "[[day] month] year", each with "B.C." after
// the year, with month tokens of the calendar (also the interface
// language's month names); tokens come back in GEDCOM spelling, day and year
// as written.
std::optional<QString> WordDateToGedcom(const QString& r, int calendar)
{
    WordList w = Split(r);
    if (w.size() >= 3 && Same(w.back(), u"B.C.")) {
        // "1 JAN 44 B.C.", "JAN 44 B.C.": the date before it, then the era.
        w.pop_back();
        if (Same(w.back(), u"B.C."))
            return std::nullopt;
        QString before;
        for (const QStringView t : w)
            before += (before.isEmpty() ? QString() : QStringLiteral(" ")) + t.toString();
        const std::optional<QString> date = WordDateToGedcom(before, calendar);
        if (!date)
            return std::nullopt;
        return *date + QStringLiteral(" B.C.");
    }
    const bool dualAllowed = calendar == kCalendarGregorian || calendar == kCalendarJulian;
    auto isYear = [&](QStringView t) { return IsNumber(t) || (dualAllowed && IsDualYear(t)); };
    auto month = [&](QStringView t) -> QString {
        const int m = GetMonthNumber(t, calendar);
        if (m == 0)
            return {};
        return m == 99 ? t.toString() : GedcomMonthToken(m, calendar);
    };
    switch (w.size()) {
    case 1:
        if (isYear(w.at(0)))
            return w.at(0).toString();
        break;
    case 2:
        if (isYear(w.at(0)) && Same(w.at(1), u"B.C."))
            return w.at(0).toString() + QStringLiteral(" B.C.");
        if (isYear(w.at(1))) {
            const QString m = month(w.at(0));
            if (!m.isEmpty())
                return m + u' ' + w.at(1).toString();
        }
        break;
    case 3:
        if (IsNumber(w.at(0)) && isYear(w.at(2))) {
            const QString m = month(w.at(1));
            if (!m.isEmpty())
                return w.at(0).toString() + u' ' + m + u' ' + w.at(2).toString();
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// One date with an optional escape of its own; without one, defaultEscape
// (an escape that stood before the keyword and speaks for every date).
std::optional<QString> SingleDateToGedcom(QString r, const QString& defaultEscape)
{
    QString escape = TakeEscapeText(r);
    if (escape.isEmpty())
        escape = defaultEscape;
    int calendar = kCalendarGregorian;
    if (!escape.isEmpty())
        CalendarEscapeAt(escape, &calendar);
    if (r.isEmpty())
        return std::nullopt;
    std::optional<QString> date;
    if (IsDigitsAndSeparators(r, DateSeparator()))
        date = NumericDateToGedcom(r, calendar);
    else
        date = WordDateToGedcom(r, calendar);
    if (!date)
        return std::nullopt;
    return escape.isEmpty() ? *date : escape + u' ' + *date;
}

QString PhraseRule(const QString& o)
{
    if (o.isEmpty() || IsPhrase(o) || IsValidGedcomDate(o))
        return o;
    return u'(' + o + u')';
}

QString Convert(const QString& text, bool replaceKeywords)
{
    const QString o = text.trimmed();
    if (o.isEmpty())
        return {};
    if (IsPhrase(o))
        return o;
    const QString status = StatusWordFromDisplay(o);
    if (!status.isEmpty())
        return status;

    QString r = o;
    // An escape before the keyword (the older form) speaks for every date;
    // GEDCOM writes it after the keyword, and so do we.
    const QString leadingEscape = TakeEscapeText(r);
    QString k;
    DateKeyword key = DateKeyword::Abt;
    if (replaceKeywords) {
        qsizetype len = 0;
        const int found = FindKeyword(r, len);
        if (found >= 0) {
            key = DateKeyword(found);
            k = DateKeywordGedcomWord(key);
            r = r.mid(len + 1).trimmed();
        }
    }
    QString firstEscape = leadingEscape;
    if (!k.isEmpty() && leadingEscape.isEmpty())
        firstEscape = TakeEscapeText(r);

    QString prefix;
    QString second;
    QString phrase;
    if (!k.isEmpty() && key == DateKeyword::Int) {
        const qsizetype paren = r.indexOf(u'(');
        if (paren >= 0) {
            phrase = u' ' + r.mid(paren);
            r = r.left(paren).trimmed();
        }
    } else if (!k.isEmpty() && (key == DateKeyword::From || key == DateKeyword::From2 || key == DateKeyword::Bet)) {
        const DateKeyword joinKey = key == DateKeyword::Bet ? DateKeyword::And : DateKeyword::To;
        qsizetype pos = 0, len = 0;
        if (FindJoinWord(r, joinKey, pos, len)) {
            const auto date = SingleDateToGedcom(r.mid(pos + len + 2).trimmed(), leadingEscape);
            if (!date)
                return PhraseRule(o);
            second = u' ' + DateKeywordGedcomWord(joinKey) + u' ' + *date;
            r = r.left(pos).trimmed();
        }
    }

    if (k.isEmpty()) {
        // "1900 bis 1910" and "1900-1910" are periods.
        qsizetype pos = 0, len = 0;
        if (FindJoinWord(r, DateKeyword::To, pos, len))
            r.replace(pos, len + 2, QStringLiteral(" - "));
        const QChar sep = DateSeparator();
        const bool dashRange = (sep != u'-' && r.count(u'-') == 1) || (sep == u'-' && r.contains(QStringLiteral(" - ")))
                               || r.contains(QChar(0x2013));
        if (dashRange) {
            qsizetype d = r.indexOf(QChar(0x2013));
            qsizetype h = 1;
            if (d < 0) {
                if (sep == u'-') {
                    d = r.indexOf(QStringLiteral(" - "));
                    h = 2;
                } else {
                    d = r.indexOf(u'-');
                }
            }
            const QString after = r.mid(d + h).trimmed();
            if (!after.isEmpty()) {
                const auto date = SingleDateToGedcom(after, leadingEscape);
                if (!date)
                    return PhraseRule(o);
                second = QStringLiteral(" TO ") + *date;
            }
            prefix = QStringLiteral("FROM ");
            r = r.left(d).trimmed();
            if (r.isEmpty()) {
                if (!second.isEmpty())
                    return second.trimmed();
                return IsPhrase(o) ? o : u'(' + o + u')';
            }
        }
    }

    if (r.isEmpty())
        return PhraseRule(o);
    const auto first = SingleDateToGedcom(r, firstEscape);
    if (!first)
        return PhraseRule(o);
    QString result = prefix;
    if (!k.isEmpty())
        result += k + u' ';
    result += *first + second + phrase;
    return IsValidGedcomDate(result) ? result : PhraseRule(o);
}

}  // namespace

bool ReadHeldNumericDate(const QString& text, int& day, int& month, int& year)
{
    // Only texts that Convert hands to the numeric reader untouched: no
    // blank (so no keyword, join word or escape), digits and at least one
    // separator (so no year alone, status word or GEDCOM date, whose
    // separators are blanks and the slash of a dual year).
    const QChar sep = DateSeparator();
    const char16_t s = sep.unicode();
    if (s <= 0x20 || s == u'(' || s == u'@' || (s >= u'0' && s <= u'9') || text.isEmpty())
        return false;
    bool separator = false;
    for (QChar c : text) {
        if (c == sep)
            separator = true;
        else if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    if (!separator || IsDualYear(text))
        return false;
    const std::optional<NumericDate> d = ReadNumericDate(text, kCalendarGregorian);
    if (!d || !d->yearAlone.isNull())
        return false;
    day = d->day;
    month = d->month;
    year = d->year;
    return true;
}

QString DateKeywordsToGedcom(const QString& text) { return DateKeywordsToGedcomEx(text, true); }

QString DateKeywordsToGedcomEx(const QString& text, bool replaceKeywords) { return Convert(text, replaceKeywords); }

QString HeldDateToGedcom(const QString& held)
{
    const QString v = held.trimmed();
    if (v.isEmpty())
        return {};
    // A status word reads in any letter case and is written as it was read
    // ("Dead" stays "Dead"); one held as its display text is written stored.
    if (IsDateStatusWord(v)) {
        const QString stored = v.toUpper();
        return DisplayStatusWord(stored) == v ? stored : v;
    }
    const QString gedcom = DateKeywordsToGedcom(v);
    if (!IsPhrase(gedcom)) {
        // A GEDCOM date as it stands (the change and creation stamps are
        // held so), or the held form of one.
        if (IsValidGedcomDate(v) || GedcomDateToDisplay(gedcom) == v)
            return gedcom;
        for (const DateKeywordTable* const* t = ShippedTables(); *t; ++t)
            if (GedcomDateToDisplayIn(gedcom, **t) == v)
                return gedcom;
    } else if (gedcom == v && GedcomDateToDisplay(v) == v) {
        return v;  // a phrase held as such
    }
    return u'(' + v + u')';
}

}  // namespace wzk
