// Ages, living and relations of a person.

#include "core/Person.h"

#include "core/Ages.h"
#include "dates/DateCompare.h"
#include "dates/DateDisplay.h"
#include "dates/DateValues.h"
#include "settings/TextLines.h"
#include "dates/LenientDates.h"
#include "core/Family.h"
#include "dates/DateKeywords.h"
#include "settings/Optionen.h"

#include <QList>

#include <cstdlib>

namespace wzk {

// Walks up with an explicit stack and compares p with both parents of each visited person, so p
// equal to this person is found only when a loop leads back. WorkNumber is the visit mark and
// stays set on return. It must be 0 for the persons concerned before a call, because anyone
// already above 0 is skipped together with the lines above them.
bool TPerson::HasAncestor(TPerson* p)
{
    if (!p)
        return false;
    // Depth first, father before mother; the visit mark ends loops and
    // enters a person reached through two lines once.
    QList<TPerson*> stack{this};
    while (!stack.isEmpty()) {
        TPerson* x = stack.takeLast();
        if (x->WorkNumber > 0)
            continue;
        ++x->WorkNumber;
        TPerson* father = x->GetFather();
        TPerson* mother = x->GetMother();
        if ((father && father == p) || (mother && mother == p))
            return true;
        // The father is pushed last and so taken first, which gives the order father before
        // mother.
        if (mother)
            stack.append(mother);
        if (father)
            stack.append(father);
    }
    return false;
}

// The mirror of HasAncestor, going down through the children, with the same need for cleared
// WorkNumber marks beforehand. All children of a person are compared with p before any of them is
// entered.
bool TPerson::HasDescendant(TPerson* p)
{
    if (!p)
        return false;
    QList<TPerson*> stack{this};
    while (!stack.isEmpty()) {
        TPerson* x = stack.takeLast();
        if (x->WorkNumber > 0)
            continue;
        ++x->WorkNumber;
        const int count = x->ChildCount();
        for (int i = 0; i < count; ++i) {
            if (x->GetChild(i) == p)
                return true;
        }
        // Pushed from last to first, so that the first child is the next one taken from the stack.
        for (int i = count - 1; i >= 0; --i) {
            if (TPerson* child = x->GetChild(i))
                stack.append(child);
        }
    }
    return false;
}

bool TPerson::IsFullSiblingOf(TPerson* p)
{
    if (p == this)
        return false;
    TPerson* father = GetFather();
    TPerson* mother = GetMother();
    // Without this test two persons with no known parents would match, since null equals null. One
    // known parent is enough: the same father and no mother on either side counts as full
    // siblings.
    if (!father && !mother)
        return false;
    return p && p->GetFather() == father && p->GetMother() == mother;
}

int TPerson::AncestorGenerations(int limit) { return AncestorGenerationsFrom(0, limit); }

// Returns the depth of the deepest ancestor line, counted from depth, or the first depth found
// beyond limit. With depth 0 and limit 3, a person without parents gives 0, two known generations
// give 2, and any line reaching a fourth generation gives 4 at once. A result above limit
// therefore means "more than limit", not the full depth. No visit marks are used, so WorkNumber
// stays untouched.
int TPerson::AncestorGenerationsFrom(int depth, int limit)
{
    // The deepest line, cut at limit + 1 as soon as one line goes beyond the
    // limit (which also ends loops in the data).
    struct Entry {
        TPerson* person = nullptr;
        int depth;
    };
    QList<Entry> stack{{this, depth}};
    int deepest = depth;
    while (!stack.isEmpty()) {
        const Entry e = stack.takeLast();
        if (e.depth > limit)
            return e.depth;
        deepest = std::max(deepest, e.depth);
        if (TPerson* mother = e.person->GetMother())
            stack.append({mother, e.depth + 1});
        if (TPerson* father = e.person->GetFather())
            stack.append({father, e.depth + 1});
    }
    return deepest;
}

int TPerson::DescendantGenerations(int limit) { return DescendantGenerationsFrom(0, limit); }

int TPerson::DescendantGenerationsFrom(int depth, int limit) { return DescendantDepth(Data, depth, limit); }

// Tells whether this person turns up among their own parents, grandparents or great-grandparents,
// on the sides asked for. The search is fixed at these three generations, so it ends in looped
// data without visit marks.
bool TPerson::IsOwnNearAncestorEx(bool viaFather, bool viaMother)
{
    auto side = [this](TPerson* parent) {
        if (!parent)
            return false;
        if (parent == this)
            return true;
        for (TPerson* grand : {parent->GetFather(), parent->GetMother()}) {
            if (!grand)
                continue;
            if (grand == this || grand->GetFather() == this || grand->GetMother() == this)
                return true;
        }
        return false;
    };
    if (viaFather && side(GetFather()))
        return true;
    return viaMother && side(GetMother());
}

// Follows the i-th FAMC line to the FAM record its value names. The result is null when there is
// no such line or no AllData, so callers have to test it.
TMyData* TPerson::GetParentFamilyN(int i) const
{
    TMyData* line = GetFact(u"FAMC", i);
    if (!line || !AllData)
        return nullptr;
    return AllData->GetRecord(QStringLiteral("FAM"), line->GetValue());
}

TMyData* TPerson::FindParentFamilyWith(TPerson* a, TPerson* b) const
{
    const int count = CountTag(u"FAMC");
    for (int i = 0; i < count; ++i) {
        TMyData* family = GetParentFamilyN(i);
        if (!family)
            continue;
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        GetPartners(family, husband, wife);
        // The two partners match in either order. A null a or b matches a family where that
        // partner is left null.
        if ((husband == a && wife == b) || (husband == b && wife == a))
            return family;
    }
    return nullptr;
}

// Appends to the list without clearing it, one entry for each family in family order. Nothing is
// filtered, so a spouse shared by two families appears twice.
void TPerson::CollectSpouses(QList<TPerson*>& list)
{
    const int count = FamilyCount();
    for (int i = 0; i < count; ++i)
        list.append(GetSpouse(i));
}

namespace {

// The parts of a held date to count an age with.  A day its month does not
// have (31.02.1950) is no date to count from, as a phrase is not: its year
// becomes 0.  Judged in the date's own calendar (29.02.1700 is a Julian leap
// day); the plausibility check reports such dates on its own.
void ParseAgeDate(const QString& held, int& day, int& month, int& year)
{
    ParseDate(held, day, month, year);
    // Only the year is cleared while day and month keep what was parsed, so callers must test the
    // year before using the other parts.
    if (IsDayBeyondMonth(day, month, std::abs(year), CalendarOfDate(DateKeywordsToGedcom(held))))
        year = 0;
}

}  // namespace

// Counts up to today for a person presumed living, otherwise from birth to death. Christening and
// burial are not used as substitutes here; GetApproximateAge does that.
int TPerson::GetAge()
{
    const QString birth = GetBirthDate();
    int bDay = 0, bMonth = 0, bYear = 0;
    if (IsPresumedLiving()) {
        if (birth.isEmpty())
            return kUnknownAge;
        ParseAgeDate(birth, bDay, bMonth, bYear);
        // Rejects a missing year, a day its month does not have, and also negative years, which
        // the branch for the dead lets through.
        if (bYear <= 0)
            return kUnknownAge;
        int tDay = 0, tMonth = 0, tYear = 0;
        GetTodayDMY(tDay, tMonth, tYear);
        return YearsBetween(std::abs(bDay), std::abs(bMonth), bYear, tDay, tMonth, tYear);
    }
    const QString death = GetDeathDate();
    if (birth.isEmpty() || death.isEmpty())
        return kUnknownAge;
    int dDay = 0, dMonth = 0, dYear = 0;
    ParseAgeDate(birth, bDay, bMonth, bYear);
    ParseAgeDate(death, dDay, dMonth, dYear);
    if (bYear == 0 || dYear == 0)
        return kUnknownAge;
    return YearsBetween(std::abs(bDay), std::abs(bMonth), std::abs(bYear), std::abs(dDay), std::abs(dMonth),
                        std::abs(dYear));
}

// Like GetAge, but a birth date without a usable year is replaced by the christening, and a death
// date without one by the burial. Someone not presumed living for whom neither end date gives a
// year gets kUnknownAge rather than an age up to today.
int TPerson::GetApproximateAge()
{
    int sDay = 0, sMonth = 0, sYear = 0;
    ParseAgeDate(GetBirthDate(), sDay, sMonth, sYear);
    if (sYear == 0)
        ParseAgeDate(GetChristeningDate(), sDay, sMonth, sYear);
    if (sYear == 0)
        return kUnknownAge;
    int eDay = 0, eMonth = 0, eYear = 0;
    if (IsPresumedLiving()) {
        GetTodayDMY(eDay, eMonth, eYear);
    } else {
        ParseAgeDate(GetDeathDate(), eDay, eMonth, eYear);
        if (eYear == 0)
            ParseAgeDate(GetBurialDate(), eDay, eMonth, eYear);
        if (eYear == 0)
            return kUnknownAge;
    }
    return YearsBetween(std::abs(sDay), std::abs(sMonth), std::abs(sYear), std::abs(eDay), std::abs(eMonth),
                        std::abs(eYear));
}

namespace {

// The GEDCOM date of a held date the program can read; empty for a phrase
// ("about Easter 1850"), whose year is no date to count an age from.
QString ReadableGedcomDate(const QString& held)
{
    const QString gedcom = DateKeywordsToGedcom(held);
    return IsInParentheses(gedcom) ? QString() : gedcom;
}

// Takes both dates in their held form. Either one being empty, a phrase or without a usable year
// gives kUnknownAge. The parameter date is a copy because it may be cut down to its first part
// below.
int AgeFromTo(const QString& start, QString date)
{
    if (date.isEmpty() || start.isEmpty() || ReadableGedcomDate(start).isEmpty())
        return kUnknownAge;
    int sDay = 0, sMonth = 0, sYear = 0;
    ParseAgeDate(start, sDay, sMonth, sYear);
    if (sYear == 0)
        return kUnknownAge;
    const QString gedcom = ReadableGedcomDate(date);
    if (gedcom.isEmpty())
        return kUnknownAge;
    // A period or range counts from its first date, an interpreted date
    // by its date without the words.
    qsizetype k = gedcom.indexOf(QStringLiteral(" TO "));
    if (k < 0)
        k = gedcom.indexOf(QStringLiteral(" AND "));
    if (k < 0 && gedcom.startsWith(QStringLiteral("INT ")))
        k = gedcom.indexOf(QStringLiteral(" ("));
    // "FROM 1850 TO 1860" is cut at 9 to "FROM 1850", "BET 1850 AND 1860" at 8 to "BET 1850", and
    // "INT 1850 (about Easter)" to "INT 1850". The rest is turned back into display form because
    // ParseAgeDate takes a held date.
    if (k >= 0)
        date = GedcomDateToDisplay(gedcom.left(k));
    int day = 0, month = 0, year = 0;
    ParseAgeDate(date, day, month, year);
    if (std::abs(year) <= 0)
        return kUnknownAge;
    return YearsBetween(std::abs(sDay), std::abs(sMonth), std::abs(sYear), std::abs(day), std::abs(month),
                        std::abs(year));
}

}  // namespace

int TPerson::AgeAtDate(const QString& date) { return AgeFromTo(GetBirthDate(), date); }

int TPerson::AgeAtDateFromChristening(const QString& date) { return AgeFromTo(GetChristeningDate(), date); }

// A filled death, burial or cremation line settles the matter; an empty one does not. Otherwise
// the estimated age decides, and an age equal to DSmaxAlter still counts as living.
bool TPerson::IsPresumedLiving()
{
    for (const char16_t* tag : {u"DEAT", u"BURI", u"CREM"}) {
        const TMyData* line = GetFact(tag, 0);
        if (line && !IsEmpty(line))
            return false;
    }
    return EstimateAgeOfPerson(this) <= Options().DSmaxAlter;
}

bool TPerson::IsLivingCached()
{
    // -1 means not yet worked out, 0 no, 1 yes. A stored answer is returned as it stands, so after
    // a change to the dates or to DSmaxAlter the field must go back to -1 before a new answer
    // appears.
    if (LivingCache == -1)
        LivingCache = IsPresumedLiving() ? 1 : 0;
    return LivingCache == 1;
}

// Looks for a reason against the person being alive at the date and answers true when there is
// none, also for an empty date.
bool TPerson::CouldBeAliveAt(const QString& date)
{
    if (date.isEmpty())
        return true;
    bool hasDeathDate = false;
    const QString death = GetDeathDate();
    if (!death.isEmpty()) {
        if (IsDateTextLater(date, death))
            return false;
        hasDeathDate = true;
    } else {
        // The burial is consulted only when there is no death date.
        const QString burial = GetBurialDate();
        if (!burial.isEmpty() && IsDateTextLater(date, burial))
            return false;
    }
    const QString birth = GetBirthDate();
    if (!birth.isEmpty() && IsDateTextLater(birth, date))
        return false;
    // The age limit applies only without a death date: a recorded death outweighs it, however old
    // the person became. A burial date alone does not switch the limit off.
    if (!hasDeathDate && AgeAtDate(date) > Options().DSmaxAlter)
        return false;
    return true;
}

QString TPerson::GetChangeDateText() const
{
    const QString date = GetValueByPath(u"CHAN.DATE");
    const QString time = GetValueByPath(u"CHAN.DATE.TIME");
    // A time without a date is shown alone, without a comma.
    if (date.isEmpty())
        return time;
    return JoinWithComma(GedcomDateToDisplay(date), time);
}

}  // namespace wzk
