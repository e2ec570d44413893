/*
 * Answers questions about a family record and changes its links to people. Membership is stored
 * twice, as HUSB, WIFE and CHIL lines in the family and as FAMS and FAMC lines in the persons, and
 * the changing functions keep both sides and the persons' cached relatives in step. Lookups go
 * from a line's value through AllData to the person, either by way of the line's own cache or
 * directly. While a TFamilyReadScope exists on a thread, partner lookups are answered from its
 * store, so partner lines must not change during that time.
 */
#include "core/Family.h"

#include "base/TextCompare.h"
#include "core/FamilyTags.h"
#include "core/Person.h"
#include "core/TagInfo.h"

#include <QSet>

#include <atomic>
#include <utility>
#include <vector>

namespace wzk {

namespace {

using namespace familytags;

bool IsMemberTag(const QString& tag) { return tag == kHusb || tag == kWife || tag == kChil; }

TPerson* PersonOfFirst(const TMyData* family, const QString& tag)
{
    if (!family)
        return nullptr;
    // Only the first line of the tag counts; when its person cannot be found, a second HUSB or
    // WIFE line is not tried.
    TMyData* line = family->FindChild(tag);
    return line ? GetLinkedPerson(line) : nullptr;
}

// The record of a FAMS or FAMC line; null when it is missing.
TMyData* FamilyOfLine(const TMyData* line)
{
    return (line && AllData) ? AllData->GetRecord(kFam, line->GetValue()) : nullptr;
}

}  // namespace

// ---- emptiness --------------------------------------------------------------------

bool IsEmptyWith(const TMyData* node, bool countOwnValue, bool countNotes, bool countSources,
                 bool countMedia)
{
    if (!node)
        return true;
    // The flag concerns only the node passed in; the recursion below counts the values of nested
    // lines in every case.
    if (countOwnValue && !node->GetValue().isEmpty())
        return false;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* c = node->GetChild(i);
        if (!c || c == node)
            continue;
        const QString& tag = c->GetTag();
        // These two only qualify the line above them, so they are skipped with everything below: a
        // BIRT holding just a TYPE is still empty.
        if (IsText(tag, u"TYPE") || IsText(tag, u"_PRIM"))
            continue;
        if (IsText(tag, u"NOTE") && !countNotes)
            continue;
        if (IsText(tag, u"SOUR") && !countSources)
            continue;
        if (IsText(tag, u"OBJE") && !countMedia)
            continue;
        // One filled line at any depth is enough to end the search. A DATE line without value or
        // content leaves its event empty.
        if (!IsEmptyWith(c, true, countNotes, countSources, countMedia))
            return false;
    }
    return true;
}

bool IsEmptyEx(const TMyData* node, bool countOwnValue)
{
    return IsEmptyWith(node, countOwnValue, true, true, true);
}

bool IsEmpty(const TMyData* node) { return IsEmptyEx(node, true); }

// False as soon as either a DATE or a PLAC has a value; only direct children are looked at.
bool LacksDateAndPlace(const TMyData* node)
{
    if (!node)
        return true;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* c = node->GetChild(i);
        if (c && (IsText(c->GetTag(), u"DATE") || IsText(c->GetTag(), u"PLAC")) && !c->GetValue().isEmpty())
            return false;
    }
    return true;
}

bool IsEvent(const TMyData* line)
{
    if (!line || !TagInfo)
        return false;
    // The root decides which tag table applies, so a line not yet attached to a person or family
    // record is no event. The depth of the line is not checked.
    const TMyData* root = line;
    while (root->GetParent())
        root = root->GetParent();
    if (root->GetTag() == u"INDI")
        return TagInfo->IndiTagProperty(line->GetTag(), 1);
    if (root->GetTag() == kFam)
        return TagInfo->FamTagProperty(line->GetTag(), 1);
    return false;
}

bool IsFamilyEmptyEx(const TMyData* family, bool ignorePartners)
{
    if (!family || family->ChildCount() == 0)
        return true;
    // Three counts decide. Content is filled events, child lines and, unless ignored, partner
    // lines; child lines are counted whether or not they resolve; members are the partner and
    // child lines whose person exists.
    int content = 0;
    int childLines = 0;
    int members = 0;
    for (int i = 0; i < family->ChildCount(); ++i) {
        const TMyData* c = family->GetChild(i);
        if (!c)
            continue;
        const QString& tag = c->GetTag();
        if (tag == kChil)
            ++childLines;
        if (IsEvent(c)) {
            if (!IsEmpty(c))
                ++content;
        } else if (tag == kChil) {
            ++content;
        } else if ((tag == kHusb || tag == kWife) && !ignorePartners) {
            ++content;
        }
        if (IsMemberTag(tag) && !c->GetValue().isEmpty() && AllData && AllData->GetPerson(c->GetValue()))
            ++members;
    }
    // Events alone do not keep a family alive without an existing person. With partners ignored, a
    // couple without children or filled events has no content and counts as empty.
    if (content == 0 || members == 0)
        return true;
    if (members >= 2)
        return false;
    // With one existing member the number of CHIL lines decides. A lone HUSB gives 0 and the
    // family is kept; a lone child gives 1 and the family is empty, even when it holds a marriage.
    return childLines == 1;
}

bool IsEmptyFamily(const TMyData* family) { return IsFamilyEmptyEx(family, false); }

bool IsDivorceLine(const TMyData* line)
{
    // "DIV N" denies a divorce and a bare DIV says nothing, so neither counts, while "DIV Y" or a
    // DIV with a date does. The tag itself is not checked; the caller passes the right line.
    return line && !IsEmpty(line) && line->GetValue().compare(u"N", Qt::CaseInsensitive) != 0;
}

// ---- partners and children ----------------------------------------------------------

TPerson* GetLinkedPerson(TMyData* node)
{
    if (!node)
        return nullptr;
    // The cache is atomic: the import's worker threads resolve one family's
    // child lines from both partners at once.
    TPerson* person = node->GetLinkedCache();
    // A failed lookup leaves the cache null, so it is tried again next time and a person added
    // later is found. A cached person is returned without reading the value again.
    if (!person && AllData && !node->GetValue().isEmpty()) {
        person = AllData->GetPerson(node->GetValue());
        node->SetLinkedCache(person);
    }
    return person;
}

namespace {

// Each thread has its own current scope, so the stored answers are not shared between threads and
// need no lock.
thread_local TFamilyReadScope* t_familyReadScope = nullptr;

}  // namespace

TFamilyReadScope::TFamilyReadScope()
    : m_outer(t_familyReadScope)
{
    // Scopes nest: the new one becomes current and remembers the one before, without consulting
    // its stored answers.
    t_familyReadScope = this;
}

TFamilyReadScope::~TFamilyReadScope()
{
    // Restoring the outer scope is right only if scopes end in reverse order on the thread that
    // created them, as local variables do.
    t_familyReadScope = m_outer;
}

TFamilyReadScope* TFamilyReadScope::Current()
{
    return t_familyReadScope;
}

void TFamilyReadScope::Partners(const TMyData* family, TPerson*& husband, TPerson*& wife)
{
    if (!family) {
        husband = wife = nullptr;
        return;
    }
    // The store is keyed by the record's address and keeps missing partners too. A family must
    // therefore not be deleted, nor its partner lines changed, while the scope lives.
    auto it = m_partners.find(family);
    if (it == m_partners.end())
        it = m_partners.emplace(family, TPartners{PersonOfFirst(family, kHusb), PersonOfFirst(family, kWife)}).first;
    husband = it->second.husband;
    wife = it->second.wife;
}

TFamilyReadScope::TSiblingLines* TFamilyReadScope::SiblingLinesOf(const TMyData* family)
{
    auto it = m_siblings.find(family);
    // Null means that nothing was stored for this family yet, which differs from a stored but
    // empty entry.
    return it == m_siblings.end() ? nullptr : &it->second;
}

TFamilyReadScope::TSiblingLines& TFamilyReadScope::AddSiblingLines(const TMyData* family)
{
    // Creates an empty entry on first use and returns the existing one afterwards, for the caller
    // to fill.
    return m_siblings[family];
}

void GetPartners(const TMyData* family, TPerson*& husband, TPerson*& wife)
{
    if (TFamilyReadScope* scope = TFamilyReadScope::Current()) {
        scope->Partners(family, husband, wife);
        return;
    }
    husband = PersonOfFirst(family, kHusb);
    wife = PersonOfFirst(family, kWife);
}

TPerson* GetHusband(const TMyData* family)
{
    // Outside a scope only the wanted line is resolved. Inside one, going through GetPartners
    // fills the store for both partners at once.
    if (!TFamilyReadScope::Current())
        return PersonOfFirst(family, kHusb);
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    GetPartners(family, husband, wife);
    return husband;
}

TPerson* GetWife(const TMyData* family)
{
    if (!TFamilyReadScope::Current())
        return PersonOfFirst(family, kWife);
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    GetPartners(family, husband, wife);
    return wife;
}

bool IsPartner(const TMyData* family, const TPerson* person)
{
    return GetHusband(family) == person || GetWife(family) == person;
}

TPerson* GetOtherPartner(const TMyData* family, const TPerson* person)
{
    return person ? GetOtherPartner(family, person, person->GetSex()) : nullptr;
}

TPerson* GetOtherPartner(const TMyData* family, const TPerson* person, int sex)
{
    if (!family || !person)
        return nullptr;
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    // Sex 1 prefers the wife, anything else the husband, and the person itself is never returned.
    // A person of sex 1 entered as WIFE fails the first test and gets the husband, so couples of
    // the same sex work too.
    GetPartners(family, husband, wife);
    // The partner of the other sex first, then whichever is not the person.
    if (sex == 1 && wife && wife != person)
        return wife;
    if (husband && husband != person)
        return husband;
    return wife != person ? wife : nullptr;
}

bool IsFirstPartner(const TMyData* family, const TPerson* person)
{
    if (!family || !person)
        return false;
    // A HUSB line takes precedence by its mere presence: even if its value is empty or names
    // nobody, the wife is not the first partner. Ids are compared, so the persons need not be
    // resolved.
    const TMyData* line = family->FindChild(kHusb);
    if (!line)
        line = family->FindChild(kWife);
    return line && line->GetValue() == person->XrefId;
}

// Counts lines, including repeated ones and those that name no record, so GetFamilyChild may
// return null for an index below this count.
int FamilyChildCount(const TMyData* family)
{
    int n = 0;
    if (family)
        for (const auto& e : family->Children())
            if (e.Node && e.Node->GetTag() == kChil)
                ++n;
    return n;
}

TMyData* GetChildLine(const TMyData* family, int i)
{
    if (!family || i < 0)
        return nullptr;
    return family->FindChildN(kChil, i);
}

TPerson* GetFamilyChild(const TMyData* family, int i)
{
    return GetLinkedPerson(GetChildLine(family, i));
}

bool HasChildPerson(const TMyData* family, const TPerson* person)
{
    if (!family || !person)
        return false;
    for (const auto& e : family->Children())
        if (e.Node && e.Node->GetTag() == kChil && e.Node->GetValue() == person->XrefId)
            return true;
    return false;
}

void CollectFamilyChildren(const TMyData* family, QList<TPerson*>& list, const TPerson* except)
{
    // Found children are appended, so earlier entries of the list stay. Lines without a person
    // record are skipped, and a child listed twice appears twice.
    if (!family || !AllData)
        return;
    for (const auto& e : family->Children()) {
        if (!e.Node || e.Node->GetTag() != kChil)
            continue;
        if (except && e.Node->GetValue() == except->XrefId)
            continue;
        if (TPerson* p = AllData->GetPerson(e.Node->GetValue()))
            list.append(p);
    }
}

QString FamilySortDate(const TMyData* family)
{
    if (!family)
        return QString();
    // The result is the date text as entered, not a sort key; marriage comes before divorce, then
    // the children's births.
    QString date = family->GetValueByPath(u"MARR.DATE");
    if (date.isEmpty())
        date = family->GetValueByPath(u"DIV.DATE");
    if (!date.isEmpty())
        return date;
    for (const auto& c : family->Children()) {
        if (!c.Node || c.Node->GetTag() != kChil)
            continue;
        // The first child in line order with a birth date wins, not the eldest: births of 1905 and
        // 1901 in that order give 1905.
        if (TPerson* child = GetLinkedPerson(c.Node.get()))
            if (QString birth = child->GetBirthDate(); !birth.isEmpty())
                return birth;
    }
    return QString();
}

bool SwapChildLines(TMyData* family, int a, int b)
{
    // Both indexes count CHIL lines only, so 0 and 1 are the first two children even if events
    // stand between them. Nothing moves unless both exist.
    TMyData* la = GetChildLine(family, a);
    TMyData* lb = GetChildLine(family, b);
    if (!la || !lb)
        return false;
    return la->SwapPositionWith(lb);
}

void MakeParentFamilyOf(TMyData* family, TPerson* person)
{
    if (!person || !family)
        return;
    // Runs in three stages: release the child from its former family and parents, drop a family it
    // still belongs to after that, then link it to the new one.
    TMyData* old = person->GetParentFamily();
    if (old == family)
        return;
    const QString& id = person->XrefId;
    if (old) {
        if (TPerson* father = person->GetFather())
            father->UnlinkChild(person, false);
        if (TPerson* mother = person->GetMother())
            mother->UnlinkChild(person, false);
        // The parent removals may have moved the child into a family of the
        // remaining parent; the former family is the one still named here.
        if (AllData && AllData->GetRecord(kFam, old->GetXrefId()) == old) {
            old->DeleteByPathAndValue(kChil, id);
            if (IsEmptyFamily(old))
                DeleteFamilyRecord(old);
        }
    }
    // Without this second look the child could remain a CHIL of a family that its FAMC no longer
    // names.
    if (TMyData* current = person->GetParentFamily(); current && current != family) {
        current->DeleteByPathAndValue(kChil, id);
        // Losing the child can leave the family empty by the rule of IsFamilyEmptyEx. The record
        // is freed here, so the pointer must not be used afterwards.
        if (IsEmptyFamily(current))
            DeleteFamilyRecord(current);
    }
    // Both directions are written before the new parents take the child into their lists; the
    // check keeps a CHIL line already present from being doubled.
    person->SetValueByPath(QStringLiteral("FAMC"), family->GetXrefId());
    if (!family->FindChildWithValue(kChil, id))
        family->AddChildByPath(kChil, id);
    if (TPerson* father = person->GetFather())
        father->AddToChildList(person);
    if (TPerson* mother = person->GetMother())
        mother->AddToChildList(person);
}

int DescendantDepth(TMyData* personRoot, int depth, int limit)
{
    if (!personRoot)
        return depth;
    // Depth-first with an explicit stack; the limit also ends the walk on data
    // where a person is its own descendant.
    std::vector<std::pair<TMyData*, int>> stack{{personRoot, depth}};
    int best = depth;
    while (!stack.empty()) {
        auto [root, d] = stack.back();
        stack.pop_back();
        // The walk stops at the first person beyond the limit and returns that depth. From depth 0
        // with limit 3, a line of five further generations returns 4, so a result above the limit
        // means "too deep" and not the true depth.
        if (d > limit)
            return d;
        best = qMax(best, d);
        // Children of all the person's partnerships are gathered first, each one level deeper than
        // the person. FAMS lines without a record are passed over.
        std::vector<std::pair<TMyData*, int>> next;
        for (const auto& e : root->Children()) {
            if (!e.Node || e.Node->GetTag() != u"FAMS")
                continue;
            TMyData* fam = FamilyOfLine(e.Node.get());
            if (!fam)
                continue;
            for (const auto& c : fam->Children()) {
                if (!c.Node || c.Node->GetTag() != kChil)
                    continue;
                if (TPerson* child = GetLinkedPerson(c.Node.get()))
                    next.emplace_back(child->Data, d + 1);
            }
        }
        // Keep the line order of the children on the stack.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            stack.push_back(*it);
    }
    return best;
}

int CountKnownAncestors(const TMyData* family, int levels)
{
    if (!family || !AllData)
        return 0;
    int count = 0;
    for (const QString& tag : {kHusb, kWife}) {
        const TMyData* line = family->FindChild(tag);
        if (!line)
            continue;
        TPerson* p = AllData->GetPerson(line->GetValue());
        if (!p)
            continue;
        ++count;
        // Level 0 counts just the two partners, and each further level adds their parents: levels
        // = 3 gives at most 2 + 4 + 8 + 16 = 30. A person reached by two paths is counted twice.
        if (levels > 0)
            if (const TMyData* parents = p->GetParentFamily())
                count += CountKnownAncestors(parents, levels - 1);
    }
    return count;
}

TPerson* PickPartnerWithMoreAncestors(const TMyData* family)
{
    if (!family || !AllData || FamilyChildCount(family) == 0)
        return nullptr;
    auto countFor = [](TPerson* p) {
        const TMyData* parents = p->GetParentFamily();
        const int c = parents ? CountKnownAncestors(parents, 3) : 0;
        // The count is also left in the person's Group field, so calling this overwrites whatever
        // Group held before for both partners.
        p->Group = c;
        return c;
    };
    const TMyData* hl = family->FindChild(kHusb);
    const TMyData* wl = family->FindChild(kWife);
    TPerson* h = hl ? AllData->GetPerson(hl->GetValue()) : nullptr;
    TPerson* w = wl ? AllData->GetPerson(wl->GetValue()) : nullptr;
    // A missing partner gets -1 and so loses to one who exists but has no known ancestors (0). A
    // tie goes to the husband, and with both missing the result is null.
    const int hc = h ? countFor(h) : -1;
    const int wc = w ? countFor(w) : -1;
    return hc < wc ? w : h;
}

void DeleteFamilyRecord(TMyData* family)
{
    // Frees the record, so every pointer to it becomes invalid; null is allowed.
    // UnlinkFamilyMembers needs the record alive and therefore has to run earlier where it is
    // wanted.
    delete family;
}

void UnlinkFamilyMembers(TMyData* family)
{
    if (!family)
        return;
    const QString id = family->GetXrefId();
    for (const QString& tag : {kHusb, kWife}) {
        // The first line is fetched anew each time, since deleting a line changes the positions;
        // the loop relies on the deletion taking it out of the family.
        while (TMyData* line = family->FindChildN(tag, 0)) {
            if (AllData)
                if (TPerson* p = AllData->GetPerson(line->GetValue())) {
                    p->DeleteByPathAndValue(QStringLiteral("FAMS"), id);
                    // The FAMS line goes first, because the family still holds its CHIL lines at
                    // this point and the rebuilt list should no longer draw on them.
                    p->RebuildChildList();
                }
            delete line;
        }
    }
    while (TMyData* line = family->FindChildN(kChil, 0)) {
        if (AllData)
            if (TPerson* p = AllData->GetPerson(line->GetValue())) {
                p->DeleteByPathAndValue(QStringLiteral("FAMC"), id);
                // The cached parents come from the link just removed and would otherwise go on
                // naming the former father and mother.
                p->FatherCache = nullptr;
                p->MotherCache = nullptr;
            }
        delete line;
    }
}

QList<int> FirstFamilyLines(TPerson* person)
{
    QList<int> lines;
    if (!person)
        return lines;
    const int n = person->FamilyCount();
    lines.reserve(n);
    QSet<const TMyData*> seen;
    for (int i = 0; i < n; ++i) {
        const TMyData* family = person->FindFamily(i);
        // Later repeats of a family are dropped, but lines naming no record are all kept because
        // the null test comes first. F1, F2, F1 gives 0 and 1; F1 and two unresolved lines give 0,
        // 1 and 2.
        if (family && seen.contains(family))
            continue;
        seen.insert(family);
        lines.append(i);
    }
    return lines;
}

}  // namespace wzk
