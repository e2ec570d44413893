/*
 * Grades whether two person records mean the same person: 1 for yes, 0 for no, -1 for undecided;
 * the comparisons of dates and parents also give -2 when there is nothing to compare. MatchPersons
 * leads the way from cheap tests of sex and name over the five event dates to parents, places and
 * kinship. Optional paired lists remember pairs that were found too weak, so that they are turned
 * down at once when they come up again. DuplicateBlockOf and DuplicateBlocksMayMatch allow a quick
 * sorting out of pairs beforehand, and MarriagesMatchForMerge judges two families by itself.
 */
#include "quality/DuplicateGrade.h"

#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "dates/DateSortKey.h"
#include "dates/LenientDates.h"

#include <optional>

namespace wzk {

QString GradeEventDate(const TPerson* p, int k)
{
    switch (k) {
    case 0:
        return p->GetBirthDate();
    case 1:
        return p->GetChristeningDate();
    case 2:
        return p->GetConfirmationDate();
    case 3:
        return p->GetDeathDate();
    default:
        return p->GetBurialDate();
    }
}

namespace {

// The five events the test compares, in its order.
struct TEventOfPerson {
    QString Date;
    QString Place;
};

QString EventPlaceOf(const TPerson* p, int k)
{
    const TMyData* node = nullptr;
    switch (k) {
    case 0:
        node = p->FindChildN(u"BIRT", 0);
        break;
    case 1:
        node = p->GetChristeningEvent();
        break;
    case 2:
        node = p->FindChildN(u"CONF", 0);
        break;
    case 3:
        node = p->FindChildN(u"DEAT", 0);
        break;
    default:
        node = p->FindChildN(u"BURI", 0);
        break;
    }
    return node ? GetPlaceText(node) : QString();
}

TEventOfPerson EventOf(const TPerson* p, int k) { return {GradeEventDate(p, k), EventPlaceOf(p, k)}; }

// Has to agree with the switches above, whose default branch takes every index past 3 as the
// burial.
constexpr int kEvents = 5;

bool SameNoCase(const QString& a, const QString& b) { return coretext::SameTextLocale(a, b); }

// Non-empty and letters only, or longer than 4 characters (an initial
// with a full stop is no given name).
bool IsRealGivenName(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (name.size() > 4)
        return true;
    for (QChar c : name)
        if (!c.isLetter())
            return false;
    return true;
}

bool IsFatherOf(TPerson* father, TPerson* child) { return child && father && child->GetFather() == father; }

// A's parent is B's full sibling, child or partner.
bool ParentIsCloseKinOf(TPerson* a, TPerson* b)
{
    // In family terms: B is an uncle or aunt, a grandparent, or the partner of a parent of A. Only
    // A's side is looked at, so callers ask a second time with the persons exchanged.
    for (TPerson* parent : {a->GetFather(), a->GetMother()}) {
        if (!parent)
            continue;
        if (parent->IsFullSiblingOf(b) || b->IsParentOf(parent) || b->IsPartnerOf(parent))
            return true;
    }
    return false;
}

bool SharesChildOrPartner(TPerson* a, TPerson* b)
{
    // Each relation is asked from both sides, so a link that shows from only one of the two
    // persons is enough. The list is reused and must be emptied before each collection.
    QList<TPerson*> list;
    a->CollectChildren(list);
    for (TPerson* c : std::as_const(list))
        if (b->IsParentOf(c))
            return true;
    list.clear();
    b->CollectChildren(list);
    for (TPerson* c : std::as_const(list))
        if (a->IsParentOf(c))
            return true;
    list.clear();
    a->CollectSpouses(list);
    for (TPerson* s : std::as_const(list))
        if (s && b->IsPartnerOf(s))
            return true;
    list.clear();
    b->CollectSpouses(list);
    for (TPerson* s : std::as_const(list))
        if (s && a->IsPartnerOf(s))
            return true;
    return false;
}

// The four name tests of two parents; false on a difference, score -1
// when a part is shorter than 4 characters.
bool NamesAlike(const TPerson* x, const TPerson* y, int& score)
{
    const QString s1 = x->GetSurname().trimmed();
    const QString s2 = y->GetSurname().trimmed();
    if (!SameNoCase(s1, s2))
        return false;
    // The score is only ever lowered, and the caller hands the same variable on from the fathers
    // to the mothers: one short part such as "Ott" leaves the whole comparison undecided.
    if (s1.size() < 4 || s2.size() < 4)
        score = -1;
    const QString g1 = x->GetGivenNames().trimmed();
    const QString g2 = y->GetGivenNames().trimmed();
    // One name may contain the other, so "Johann" and "Johann Peter" count as alike.
    if (!SameNoCase(g1, g2) && !ContainsTextIgnoringCase(g1, g2) && !ContainsTextIgnoringCase(g2, g1))
        return false;
    if (g1.size() < 4 || g2.size() < 4)
        score = -1;
    return true;
}

}  // namespace

bool IsPairListed(TPerson* a, TPerson* b, const TPersonPairList* listA, const TPersonPairList* listB)
{
    if (!listA || !listB)
        return false;
    // The lists run in parallel: the entries at one index form a pair, in either order. The search
    // starts at the end, with the pairs added last.
    const qsizetype n = qMin(listA->size(), listB->size());
    for (qsizetype i = n - 1; i >= 0; --i) {
        TPerson* x = listA->at(i);
        TPerson* y = listB->at(i);
        if ((x == a && y == b) || (x == b && y == a))
            return true;
    }
    return false;
}

namespace {

// A "before" or "after" date: never the same as another.
bool IsOpenDateKind(QChar kind) { return kind == u'1' || kind == u'B'; }

}  // namespace

int CompareDatesForMatch(const QString& d1, const QString& d2)
{
    return CompareDateKeysForMatch(BuildDateSortKey(d1, QString()), BuildDateSortKey(d2, QString()));
}

int CompareDateKeysForMatch(QStringView a, QStringView b)
{
    // Too short a key means there is no usable date, which speaks neither for nor against the
    // pair.
    if (a.size() < 10 || b.size() < 10)
        return -2;
    if (IsOpenDateKind(a.at(9)) || IsOpenDateKind(b.at(9)))
        return 0;
    const bool samePrefix = a.first(9) == b.first(9);
    if (a.at(9) == u'3' && samePrefix && a.sliced(7, 2) != u"00" && b.sliced(7, 2) != u"00")
        return 1;
    if (samePrefix)
        return -1;
    if (a.sliced(2, 4) != b.sliced(2, 4))
        return 0;
    // From here a difference counts only where both keys have a value. With equal years, "5"
    // against "6" at position 6 gives 0, while "5" against "0" goes on and may end as undecided.
    if (a.at(6) != b.at(6) && a.at(6) != u'0' && b.at(6) != u'0')
        return 0;
    if (a.sliced(7, 2) != b.sliced(7, 2) && a.sliced(7, 2) != u"00" && b.sliced(7, 2) != u"00")
        return 0;
    return -1;
}

TDuplicateBlock DuplicateBlockOf(const TPerson* p)
{
    TDuplicateBlock block;
    if (!p)
        return block;
    block.Sex = p->GetSex();
    const QString key = BuildDateSortKey(GradeEventDate(p, 0), QString());
    // Without a full key the year stays empty, which matches any other; "*" stands for an open
    // date and matches no year.
    if (key.size() >= 10)
        block.BirthYear = IsOpenDateKind(key.at(9)) ? QStringLiteral("*") : key.mid(2, 4);
    return block;
}

// The first tests of MatchPersons and CompareDatesForMatch on the births:
// different sexes (3 matches any), or two comparable birth dates that are
// open or of different years, grade the pair 0.
bool DuplicateBlocksMayMatch(const TDuplicateBlock& a, const TDuplicateBlock& b)
{
    if (a.Sex != 3 && b.Sex != 3 && a.Sex != b.Sex)
        return false;
    // An answer of false must imply grade 0 in MatchPersons for two different persons, or real
    // matches would be lost. A missing date compares as -2 there, so the pair has to stay in.
    if (a.BirthYear.isEmpty() || b.BirthYear.isEmpty())
        return true;
    // Testing one side for "*" is enough: if only the other has it, the texts differ anyway.
    return a.BirthYear != u"*" && a.BirthYear == b.BirthYear;
}

int CompareNamesForMatch(TPerson* a, TPerson* b)
{
    if (!a || !b)
        return -2;
    if (a->GetFatherName().trimmed().isEmpty() || b->GetFatherName().trimmed().isEmpty())
        return -2;
    TPerson* f1 = a->GetFather();
    TPerson* m1 = a->GetMother();
    TPerson* f2 = b->GetFather();
    TPerson* m2 = b->GetMother();
    if (f1 == f2 && m1 == m2)
        return 1;
    if (!f1 || !f2)
        return -2;
    int score = 1;
    if (!NamesAlike(f1, f2, score))
        return 0;
    // The mothers count only when both are known; a missing one neither lowers the score nor rules
    // the pair out.
    if (m1 && m2 && !NamesAlike(m1, m2, score))
        return 0;
    return score;
}

bool LacksStrongLikeness(TPerson* a, TPerson* b, TPersonPairList* listA, TPersonPairList* listB)
{
    if (!a || !b)
        return true;
    if (a == b)
        return false;
    // Known from an earlier call as too weak, so the comparison is not repeated and the pair is
    // not appended twice.
    if (listA && listB && IsPairListed(a, b, listA, listB))
        return true;
    const QString s1 = a->GetSurname();
    const QString s2 = b->GetSurname();
    const QString g1 = a->GetGivenNames();
    const QString g2 = b->GetGivenNames();
    if (s1.size() >= 4 && s2.size() >= 4 && SameNoCase(s1, s2) && g1.size() >= 4 && g2.size() >= 4 &&
        SameNoCase(g1, g2))
        return false;
    TEventOfPerson ea[kEvents];
    TEventOfPerson eb[kEvents];
    for (int k = 0; k < kEvents; ++k) {
        ea[k] = EventOf(a, k);
        eb[k] = EventOf(b, k);
    }
    // An equal date text of at least 4 characters is strong by itself. The birth is compared
    // without regard to case, the other events exactly.
    if (ea[0].Date.size() >= 4 && eb[0].Date.size() >= 4 && SameNoCase(ea[0].Date, eb[0].Date))
        return false;
    for (int k = 1; k < kEvents; ++k)
        if (ea[k].Date.size() >= 4 && eb[k].Date.size() >= 4 && ea[k].Date == eb[k].Date)
            return false;
    // Serves short names, which the first test passes over. An equal date of 4 or more characters
    // has already returned, so the dates here are empty or very short: two persons "Eva Ott"
    // without any dates still count as alike.
    bool datesAlike = true;
    for (int k = 0; k < kEvents && datesAlike; ++k) {
        const QString& x = ea[k].Date;
        const QString& y = eb[k].Date;
        datesAlike = (x.isEmpty() && y.isEmpty()) || (k == 0 ? SameNoCase(x, y) : x == y);
    }
    if (datesAlike && ((s1.isEmpty() && s2.isEmpty()) || SameNoCase(s1, s2)) && IsRealGivenName(g1) &&
        IsRealGivenName(g2) && SameNoCase(g1, g2))
        return false;
    // Both lists grow together, or the indexes would no longer form pairs.
    if (listA && listB) {
        listA->append(a);
        listB->append(b);
    }
    return true;
}

bool PairLacksStrongLikeness(TPerson* a, TPerson* b) { return LacksStrongLikeness(a, b, nullptr, nullptr); }

int MatchPersons(TPerson* a, TPerson* b, TPersonPairList* listA, TPersonPairList* listB)
{
    if (!a || !b)
        return 0;
    if (a == b)
        return 1;
    const int sexA = a->GetSex();
    const int sexB = b->GetSex();
    if (sexA != 3 && sexB != 3 && sexA != sexB)
        return 0;
    // A person without surname and given names matches nobody but itself.
    if ((a->GetSurname().isEmpty() && a->GetGivenNames().isEmpty()) ||
        (b->GetSurname().isEmpty() && b->GetGivenNames().isEmpty()))
        return 0;
    const bool lists = listA && listB;
    // With lists a weak pair is graded 0 here and remembered; without them the same test comes
    // later and gives -1, after dates, parents and places have had their say.
    if (lists && LacksStrongLikeness(a, b, listA, listB))
        return 0;
    if (!a->HasSameNameAs(b))
        return 0;
    // Each test below that grades the pair 0 does so whatever the others
    // give, so the dates come first, and the parents are looked up only for
    // a pair whose dates leave it open.
    int dates[kEvents];
    // Grades all five events before anything is concluded from one. The array is complete whenever
    // the loop runs to its end, since a 0 leaves the function.
    for (int k = 0; k < kEvents; ++k)
        if ((dates[k] = CompareDatesForMatch(GradeEventDate(a, k), GradeEventDate(b, k))) == 0)
            return 0;
    // A father and a son of the same name.
    TPerson* fatherA = a->GetFather();
    TPerson* fatherB = b->GetFather();
    // The last two tests reach one generation further: they ask whether one person is the father
    // of the other's father.
    if (fatherA == b || fatherB == a || IsFatherOf(b, fatherA) || IsFatherOf(a, fatherB))
        return 0;
    // Filled at the first undecided date and then kept, so the parents are compared at most once
    // for a pair.
    std::optional<int> parents;
    bool same = false;
    for (int k = 0; k < kEvents; ++k) {
        int r = dates[k];
        if (r == -1) {
            if (!parents)
                parents = CompareNamesForMatch(a, b);
            // Differing parents outweigh an event that already matched, which is why the loop does
            // not stop at the first match.
            if (*parents == 0)
                return 0;
            const QString placeA = EventPlaceOf(a, k);
            const QString placeB = EventPlaceOf(b, k);
            // A place can settle an undecided date: with births in the same year, "Kassel" and
            // "Kassel, Hessen" raise the event to a match. Places under 4 characters prove
            // nothing.
            if (placeA.size() >= 4 && placeB.size() >= 4 &&
                (ContainsTextIgnoringCase(placeA, placeB) || ContainsTextIgnoringCase(placeB, placeA)))
                r = 1;
        }
        if (r == 1)
            same = true;
    }
    if (same)
        return 1;
    if (!lists && LacksStrongLikeness(a, b, nullptr, nullptr))
        return -1;
    // Close kin often share names, so such a pair is ruled out before a common child or partner
    // can count in its favour.
    if (ParentIsCloseKinOf(a, b) || ParentIsCloseKinOf(b, a))
        return 0;
    return SharesChildOrPartner(a, b) ? 1 : -1;
}

int MatchPersonPair(TPerson* a, TPerson* b) { return MatchPersons(a, b, nullptr, nullptr); }

bool MarriagesMatchForMerge(TMyData* famA, TMyData* famB)
{
    if (!famA || !famB)
        return false;
    const QString dateA = famA->GetValueByPath(u"MARR.DATE");
    const QString dateB = famB->GetValueByPath(u"MARR.DATE");
    if (!dateA.isEmpty() && !dateB.isEmpty()) {
        int d = 0, m = 0, y = 0;
        ParseDate(dateA, d, m, y);
        // A complete date in the first family decides alone, and common children are not looked
        // at. A partial date such as a year only falls through to the children.
        if (d > 0 && m > 0 && y > 0) {
            int d2 = 0, m2 = 0, y2 = 0;
            ParseDate(dateB, d2, m2, y2);
            return d == d2 && m == m2 && y == y2;
        }
    }
    for (int i = 0; i < famB->ChildCount(); ++i) {
        const TMyData* line = famB->GetChild(i);
        // Empty CHIL values are passed over, as two of them would otherwise count as a common
        // child.
        if (line && line->GetTag() == u"CHIL" && !line->GetValue().isEmpty() &&
            famA->FindChildWithValue(u"CHIL", line->GetValue()))
            return true;
    }
    return false;
}

// Makes the grading reachable through the hook table, without lists; it has to run before anything
// calls the hook.
void InstallDuplicateGrade() { RecordHelperHooks.MatchPersonPair = &MatchPersonPair; }

}  // namespace wzk
