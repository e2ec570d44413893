/*
 * Turns the dates and family links of a person into display texts and age estimates. The life-span
 * functions all end in BuildLifeSpanText, which puts together dates, age, child count and marriage
 * according to its switches and takes the age from GetAgeText. The estimate is separate:
 * EstimateAgeAt tries the person's own dates, then marriages, then calls itself for the children,
 * with one memo shared through the whole descent. FormatAgeText works on the text of an age value
 * alone and needs no person. Words shown to the user come from DateText, so the results depend on
 * the language.
 */
#include "core/Ages.h"

#include "dates/DateCompare.h"
#include "dates/DateDisplay.h"
#include "dates/DateTexts.h"
#include "dates/DateValues.h"
#include "settings/TextLines.h"
#include "dates/LenientDates.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "settings/Optionen.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>

namespace wzk {
namespace {

// Accepts ASCII digits only and does not convert them, so a long number cannot overflow. An empty
// text or a sign alone is no number.
bool IsWholeNumber(const QString& text, bool allowSign)
{
    QStringView t(text);
    if (allowSign && !t.isEmpty() && (t.front() == u'-' || t.front() == u'+'))
        t = t.mid(1);
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

}  // namespace

QString FormatAgeText(const QString& age)
{
    QString rest = age.trimmed();
    // The two words become ordinary limits, so the steps below treat them like typed ones: "CHILD"
    // turns into "< 8y", then into the YoungerThan text and "8 Years".
    if (rest.compare(QStringLiteral("INFANT"), Qt::CaseInsensitive) == 0)
        rest = QStringLiteral("< 1y");
    else if (rest.compare(QStringLiteral("CHILD"), Qt::CaseInsensitive) == 0)
        rest = QStringLiteral("< 8y");

    QString prefix;
    if (rest.startsWith(u'>') || rest.startsWith(u'<')) {
        prefix = DateText(rest.startsWith(u'>') ? QStringLiteral("OlderThan") : QStringLiteral("YoungerThan"));
        rest = rest.mid(1).trimmed();
    }

    QString body;
    const QString years = DateText(QStringLiteral("Years"));
    // A bare number counts as years. One with a leading minus is not taken here and passes through
    // the loop below unchanged.
    if (IsWholeNumber(rest, true) && !rest.startsWith(u'-')) {
        body = JoinWithSpace(rest, years);
        rest.clear();
    } else {
        // The search starts at 1 so that a leading sign is not taken for the dash of a range.
        // "30-35" has its dash at 2 and becomes "30-35 Years"; clearing the rest then skips the
        // loop below.
        const qsizetype dash = rest.indexOf(u'-', 1);
        if (dash > 0 && dash < rest.size() - 1 && IsWholeNumber(rest.left(dash).trimmed(), true)
            && IsWholeNumber(rest.mid(dash + 1).trimmed(), true)) {
            body = JoinWithSpace(rest, years);
            rest.clear();
        }
    }

    static const struct {
        char16_t unit;
        const char16_t* key;
    } kUnits[] = {{u'y', u"Years"}, {u'm', u"Months"}, {u'w', u"Weeks"}, {u'd', u"Days"}};
    // Takes one blank-separated part at a time: "30y 6m" gives "30 Years", then "6 Months", joined
    // by a comma. A part without a known unit letter at its end is kept as written and joined by a
    // blank.
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        QString part = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
        bool replaced = false;
        for (const auto& u : kUnits) {
            if (part.endsWith(QChar(u.unit), Qt::CaseInsensitive)) {
                part.replace(QChar(u.unit), u' ' + DateText(QString::fromUtf16(u.key)), Qt::CaseInsensitive);
                part.replace(QStringLiteral("  "), QStringLiteral(" "));
                replaced = true;
                // Leaving at the first match matters: the word just put in may itself end in
                // another unit letter and would be replaced again.
                break;
            }
        }
        body = replaced ? JoinWithComma(body, part) : JoinWithSpace(body, part);
    }
    return DateText(QStringLiteral("AGE")) + QStringLiteral(": ") + JoinWithSpace(prefix, body);
}

namespace {

// Full years from a date triple to today; an unknown or inexact month or day
// never takes the year off.
int YearsToToday(int day, int month, int year)
{
    int tDay = 0, tMonth = 0, tYear = 0;
    GetTodayDMY(tDay, tMonth, tYear);
    int years = tYear - year;
    // The year counts only once its day is reached: from 15 August 1980 to 14 August 2020 it is 40
    // - 1 = 39. With day 0 the same month already gives 40.
    if (month > 0 && (tMonth < month || (tMonth == month && day > 0 && tDay < day)))
        --years;
    return years;
}

}  // namespace

QString BuildLifeSpanText(TPerson* person, bool withAge, bool withDates, TMyData* family, const QString& singular,
                          const QString& plural)
{
    if (!person)
        return {};
    QString text;
    if (withDates) {
        // Dates as lists show them: a calendar escape becomes its name.
        QString start = ShownDateText(person->GetBirthDate());
        // The christening stands in only when there is no birth text at all; the brackets tell the
        // reader that it is a substitute. Burial does the same for death below.
        if (start.isEmpty()) {
            const QString christening = ShownDateText(person->GetChristeningDate());
            if (!christening.isEmpty())
                start = u'(' + christening + u')';
        }
        QString end = ShownDateText(person->GetDeathDate());
        if (end.isEmpty()) {
            const QString burial = ShownDateText(person->GetBurialDate());
            if (!burial.isEmpty())
                end = u'(' + burial + u')';
        }
        // A known end without a start reads "... - 1970", while a start without an end stands
        // alone, with no dash.
        if (!end.isEmpty())
            text = (start.isEmpty() ? QStringLiteral("...") : start) + QStringLiteral(" - ") + end;
        else
            text = start;
    }
    if (withAge) {
        const QString age = GetAgeText(person);
        if (!age.isEmpty())
            text += QStringLiteral(" (") + age + u')';
    }
    if (!singular.isEmpty()) {
        const int n = person->ChildCount();
        if (n > 0) {
            const QString children = QString::number(n) + u' ' + (n == 1 ? singular : plural);
            // In brackets only after dates: alone they would stand in two.
            if (text.isEmpty())
                text = children;
            else
                text += withAge ? u'\n' + children : QStringLiteral(" (") + children + u')';
        }
        // A married family without a marriage date still gets its line, with "..." in place of the
        // date. The line depends on the singular word too, but not on there being children.
        if (family && IsMarriedFamily(family)) {
            QString date = ShownDateText(family->GetValueByPath(u"MARR.DATE"));
            if (date.isEmpty())
                date = QStringLiteral("...");
            text = JoinNonEmpty(text, JoinWithSpace(Options().geheiratet, date), QStringLiteral("\n"));
        }
    }
    return text;
}

QString GetLifeSpanTextEx(TPerson* person, bool withAge, bool withDates, TMyData* family)
{
    return BuildLifeSpanText(person, withAge, withDates, family, DateText(QStringLiteral("Child")),
                             DateText(QStringLiteral("Children")));
}

QString GetLifeSpanText(TPerson* person) { return GetLifeSpanTextEx(person, true, true, nullptr); }
QString GetLifeSpanTextAge(TPerson* person, bool withAge) { return GetLifeSpanTextEx(person, withAge, true, nullptr); }
QString GetLifeSpanTextOpt(TPerson* person, bool withAge, bool withDates)
{
    return GetLifeSpanTextEx(person, withAge, withDates, nullptr);
}
QString GetLifeSpanTextWithFamily(TPerson* person, TMyData* family)
{
    return GetLifeSpanTextEx(person, true, true, family);
}
QString GetLifeSpanTextWords(TPerson* person, bool withAge, bool withDates, const QString& singular,
                             const QString& plural)
{
    return BuildLifeSpanText(person, withAge, withDates, nullptr, singular, plural);
}

// The age is left out, which also keeps the child count on the same line: BuildLifeSpanText puts
// it on a new line only when the age is asked for. The result is like "Name [1900 - 1970 (2
// Children)]".
QString GetNameWithLifeSpan(TPerson* person)
{
    if (!person)
        return {};
    QString text = GetPersonListName(person);
    const QString span = GetLifeSpanTextAge(person, false);
    if (!span.isEmpty())
        text += QStringLiteral(" [") + span + u']';
    return text;
}

QString GetAgeText(TPerson* person)
{
    if (!person)
        return {};
    int age = person->GetAge();
    // An approximate age is carried as a negative number: 45 becomes -45 and is shown as "~ 45
    // Years". The unknown value is negative already and passes unchanged, so it must be sorted out
    // before the sign is read, or it would show as an age of 99999.
    if (age == kUnknownAge) {
        age = person->GetApproximateAge();
        if (age > 0)
            age = -age;
    }
    if (age == kUnknownAge)
        return {};
    const int years = std::abs(age);
    QString text = QString::number(years) + u' ' + DateText(years == 1 ? QStringLiteral("Year") : QStringLiteral("Years"));
    if (age < 0)
        text.prepend(QStringLiteral("~ "));
    return text;
}

namespace {

// The estimate of a child at each depth, for one outer call: a child met
// again through another line (or one family named by many lines) is
// estimated once, not once per way to it.
using AgeMemo = QHash<const TPerson*, int>[7];

// Sources are tried from the most to the least direct, and the first usable one returns at once.
// The depth grows with each generation and stops the descent after 5, so links that run in a
// circle also come to an end.
int EstimateAgeAt(TPerson* person, int depth, AgeMemo& memo)
{
    if (depth > 5 || !person)
        return 0;
    int bDay = 0, bMonth = 0, bYear = 0;
    const QString birth = person->GetBirthDate();
    ParseDate(birth, bDay, bMonth, bYear);
    if (!birth.isEmpty() && bYear > 0)
        return YearsToToday(bDay, bMonth, bYear);
    int cDay = 0, cMonth = 0, cYear = 0;
    const QString christening = person->GetChristeningDate();
    ParseDate(christening, cDay, cMonth, cYear);
    if (!christening.isEmpty() && cYear > 0)
        return YearsToToday(cDay, cMonth, cYear);
    // Years not accepted above, such as negative ones, are judged by their size: -1850 is used as
    // 1850, while anything below 100 is passed over.
    if (std::abs(bYear) >= 100)
        return YearsToToday(bDay, bMonth, std::abs(bYear));
    if (std::abs(cYear) >= 100)
        return YearsToToday(bDay, bMonth, std::abs(cYear));

    // The own families and the first 100 children in one pass over the
    // lines: asked by index, each family line was counted and found again.
    int index = 0;
    for (const auto& e : person->Data->Children()) {
        if (!e.Node || !IsText(e.Node->GetTag(), u"FAMS"))
            continue;
        // Counted for each FAMS line, also one whose record is not found, so that i stays the
        // line's position among them for GetFamily.
        const int i = index++;
        const TMyData* family = AllData ? AllData->GetRecord(familytags::kFam, e.Node->GetValue()) : nullptr;
        if (!family)
            family = person->GetFamily(i);  // a line naming a missing record gets it, as by index
        int d = 0, m = 0, y = 0;
        ParseDate(family ? family->GetValueByPath(u"MARR.DATE") : QString(), d, m, y);
        // The first family with a usable marriage year decides, without a look at later ones:
        // married 50 full years ago gives 70.
        if (y > 0)
            return YearsToToday(d, m, y) + 20;
    }
    QVarLengthArray<TPerson*, 100> children;
    // Reached only when no marriage gave a year. Here a line whose record is not found is skipped,
    // and the limit of 100 children holds over all families together.
    for (const auto& e : person->Data->Children()) {
        if (children.size() == 100)
            break;
        if (!e.Node || !IsText(e.Node->GetTag(), u"FAMS"))
            continue;
        const TMyData* family = AllData ? AllData->GetRecord(familytags::kFam, e.Node->GetValue()) : nullptr;
        if (!family)
            continue;
        for (const auto& c : family->Children()) {
            if (children.size() == 100)
                break;
            if (c.Node && IsText(c.Node->GetTag(), u"CHIL"))
                children.push_back(GetLinkedPerson(c.Node.get()));
        }
    }
    int best = 0;
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        TPerson* child = children[i];
        int age = 0;
        // A negative starting depth gets more generations but no memo, as depth + 1 could then
        // fall outside the array. At depth 5 the children are not looked into and count with age
        // 0.
        if (child && depth < 0) {
            age = EstimateAgeAt(child, depth + 1, memo);
        } else if (child && depth < 5) {
            // The memo is kept per depth because the same child can give another result with fewer
            // generations left below it.
            if (const auto known = memo[depth + 1].constFind(child); known != memo[depth + 1].cend()) {
                age = *known;
            } else {
                age = EstimateAgeAt(child, depth + 1, memo);
                memo[depth + 1].insert(child, age);
            }
        }
        // The oldest child decides: children of 30 and 42 give 62. A child with no estimate still
        // counts as 0 + 20.
        best = std::max(best, age + 20);
    }
    return best;
}

}  // namespace

int EstimateAge(TPerson* person, int depth)
{
    // A new memo for each outer call, so no estimate outlives a change to the data.
    AgeMemo memo;
    return EstimateAgeAt(person, depth, memo);
}

int EstimateAgeOfPerson(TPerson* person) { return EstimateAge(person, 0); }

}  // namespace wzk
