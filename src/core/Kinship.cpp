// Kinship navigation: parents, families and partners, children and
// siblings, found by walking the person's FAMC and FAMS lines and the
// family records they name.

#include "base/TextCompare.h"
#include "core/Family.h"
#include "core/FamilyIndexes.h"
#include "core/FamilyTags.h"
#include "core/LineCursors.h"
#include "core/Person.h"
#include "core/RecordRenderer.h"
#include "core/PersonNames.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>

namespace wzk {

namespace {

using namespace familytags;

// Answers questions about a person's relatives from the record lines as they stand at the call.
// Two walkers, one over the families and one over the child lines in them, carry the plain
// questions. Counts and searches by position run over the same child sequence but keep a cursor on
// a long one, so a loop over positions does not start again at the first line. State that outlives
// a call is those cursors, an active read scope, the stored father and mother, and ChildList,
// which has to be rebuilt after links change. Asking for a family through GetFamily can create a
// missing record; FindFamily only looks.
TMyData* RecordOfLine(const TMyData* line)
{
    return (line && AllData) ? AllData->GetRecord(kFam, line->GetValue()) : nullptr;
}

// Calls visit(family, line) for every CHIL line of the child sequence until
// it returns false.  Families whose record is missing are skipped.
template <class Visit>
void WalkChildLines(const TMyData* root, Visit visit)
{
    // A family named by two FAMS lines is walked twice, so its children take two sets of positions
    // in the sequence. CountChildLines and the plain search of NthChildLine both count through
    // this walk, which keeps their numbering equal.
    for (const auto& e : root->Children()) {
        if (!e.Node || !IsText(e.Node->GetTag(), u"FAMS"))
            continue;
        TMyData* family = RecordOfLine(e.Node.get());
        if (!family)
            continue;
        // The return leaves both loops, so a visitor that has its answer also stops the walk over
        // the remaining families.
        for (const auto& c : family->Children())
            if (c.Node && IsText(c.Node->GetTag(), u"CHIL"))
                if (!visit(family, c.Node.get()))
                    return;
    }
}

// Whether a search of the child sequence keeps a cursor: a long record, or
// a position or count past the first few (one family of many children).
bool KeepsChildCursor(const TMyData* root, int n)
{
    // A short record can still hold a long sequence, when one FAMS line leads to a family of many
    // children. That is why n, the count or position reached, is tested as well as the number of
    // lines.
    return root->Children().size() >= linecursor::kMinCursorLines || n >= int(linecursor::kMinCursorLines);
}

// The number of child lines of the sequence for which match(family, line)
// holds.  A search with a kind keeps a long sequence's count (loops ask for
// it at every step) for the key (kind, extra).
template <class Match>
int CountChildLines(const TMyData* root, Match match, int kind = 0, const void* extra = nullptr)
{
    // Kind 0 means that nothing is remembered. The extra pointer belongs to the key because the
    // same kind of search gives other counts for another partner.
    linecursor::TCursor* c = kind ? linecursor::FindCursor(root, kind, {}, extra) : nullptr;
    // A negative count means not counted yet, for instance when a cursor was made by NthChildLine
    // and no search has run past the end so far.
    if (c && c->count >= 0)
        return c->count;
    int n = 0;
    WalkChildLines(root, [&](TMyData* family, TMyData* line) {
        if (match(family, line))
            ++n;
        return true;
    });
    if (kind && KeepsChildCursor(root, n)) {
        // Found again: the tests of the lines may have searched on their own.
        linecursor::TCursor* now = linecursor::FindCursor(root, kind, {}, extra);
        (now ? *now : linecursor::NewCursor(root, kind, {}, extra)).count = n;
    }
    return n;
}

// The n-th (from 0) child line of the sequence for which match(family, line)
// holds, and its family; null when there are fewer.  A search with a kind
// goes on from where the last one of the same key stopped (forwards or
// backwards), so that asking a long sequence position by position stays
// linear.
template <class Match>
TMyData* NthChildLine(const TMyData* root, int n, Match match, TMyData** familyOut = nullptr, int kind = 0,
                      const void* extra = nullptr)
{
    if (n < 0)
        return nullptr;
    linecursor::TCursor* c = kind ? linecursor::FindCursor(root, kind, {}, extra) : nullptr;
    // The plain walk serves searches without a kind and short sequences. Once a cursor exists for
    // the key it is used whatever n is, so that a loop which has passed the threshold can also
    // step back to the first positions.
    if (!c && (!kind || !KeepsChildCursor(root, n))) {
        TMyData* found = nullptr;
        int count = 0;
        WalkChildLines(root, [&](TMyData* family, TMyData* line) {
            // The count goes up only on a match, since && stops before it otherwise. With n = 2
            // the first two matches compare 0 and 1, and the third compares 2 and is taken.
            if (match(family, line) && count++ == n) {
                found = line;
                // The family is handed out only on success. When the search fails the caller's
                // variable keeps its value, so callers set it to null beforehand.
                if (familyOut)
                    *familyOut = family;
                return false;
            }
            return true;
        });
        return found;
    }
    // Once the end has been reached, asking past it is answered from the count without another
    // walk.
    if (c && c->count >= 0 && n >= c->count)
        return nullptr;
    // Where the last search stopped: a family line, its family and a line of
    // it.  Taken as values: the test of a line may search on its own.
    std::ptrdiff_t pos = -1;
    std::ptrdiff_t inner = -1;
    TMyData* family = nullptr;
    // k is the occurrence the position stands on. The starting values of -1 mean before the first
    // line of the first family, which is also where a search begins when the cursor holds only a
    // count.
    int k = -1;
    if (c && c->n >= 0) {
        pos = c->pos;
        inner = c->inner;
        family = static_cast<TMyData*>(const_cast<void*>(c->innerList));
        k = c->n;
    }
    // The cursor is looked up at each use and not held as a reference, since a match test that
    // searches too may have made or moved cursors in between.
    const auto cursor = [&]() -> linecursor::TCursor& {
        linecursor::TCursor* now = linecursor::FindCursor(root, kind, {}, extra);
        return now ? *now : linecursor::NewCursor(root, kind, {}, extra);
    };
    const auto& lines = root->Children();
    // Gives null both for a line that is no FAMS line and for a family whose record is missing.
    // The loops below step over both, which keeps the numbering the same as in WalkChildLines.
    const auto familyAt = [&](std::ptrdiff_t p) -> TMyData* {
        const TMyData* line = lines[size_t(p)].Node.get();
        return line && IsText(line->GetTag(), u"FAMS") ? RecordOfLine(line) : nullptr;
    };
    const auto matchAt = [&](std::ptrdiff_t q) {
        TMyData* line = family->Children()[size_t(q)].Node.get();
        return line && IsText(line->GetTag(), u"CHIL") && match(family, line);
    };
    // Forwards: finish the current family, then go on to the next one. With the cursor on
    // occurrence 4 and n = 6, two more matches are looked for from the line after the stored one,
    // wherever the family ends.
    while (k < n) {
        if (family)
            while (++inner < std::ptrdiff_t(family->Children().size()))
                if (matchAt(inner) && ++k == n)
                    break;
        if (k == n)
            break;
        do {
            if (++pos >= std::ptrdiff_t(lines.size())) {
                // All lines are used up with k on the last match, so there are k + 1 of them: a
                // last match of 2 gives a count of 3. With no match at all k is still -1 and the
                // count becomes 0.
                cursor().count = k + 1;
                return nullptr;
            }
            family = familyAt(pos);
        } while (!family);
        inner = -1;
    }
    // Backwards, for callers that count down or jump to an earlier position. When k equals n
    // already, neither loop runs and the stored position is the answer.
    while (k > n) {
        // Standing on occurrence k: the one before it is k - 1.
        while (--inner >= 0)
            if (matchAt(inner) && --k == n)
                break;
        if (k == n)
            break;
        // There is no test for the start of the record: k > n >= 0 means that an earlier match
        // exists, so a family is found before pos passes 0. This holds only while the cursor fits
        // the lines as they are now.
        do
            family = familyAt(--pos);
        while (!family);
        // One past the last line, because the loop above decrements before it reads.
        inner = std::ptrdiff_t(family->Children().size());
    }
    // Stored only after a hit. A search that ran off the end leaves the old position in place and
    // records just the count.
    linecursor::TCursor& stop = cursor();
    stop.n = n;
    stop.pos = pos;
    stop.inner = inner;
    stop.innerList = family;
    if (familyOut)
        *familyOut = family;
    return family->Children()[size_t(inner)].Node.get();
}

// The i-th (from 0) family line of the record; null when there are fewer,
// with lines set to their number.  A long record keeps a cursor, so that the
// families asked one index after another are found in one pass.
TMyData* FamilyLineOf(const TMyData* root, int i, int* lines)
{
    // Each FAMS line counts here, also one whose record is missing, because GetOrCreateFamily
    // wants the line in order to make that record.
    const auto& children = root->Children();
    const auto isFamilyLine = [&](size_t k) {
        const TMyData* line = children[k].Node.get();
        return line && IsText(line->GetTag(), u"FAMS");
    };
    if (children.size() < linecursor::kMinCursorLines) {
        int count = 0;
        // The number of lines is written only when the search fails. On a hit the caller's
        // variable is left alone.
        for (size_t k = 0; k < children.size(); ++k)
            if (isFamilyLine(k) && count++ == i)
                return children[k].Node.get();
        *lines = count;
        return nullptr;
    }
    linecursor::TCursor* c = linecursor::FindCursor(root, linecursor::kFamilyLines);
    linecursor::TCursor& cursor = c ? *c : linecursor::NewCursor(root, linecursor::kFamilyLines);
    // A negative position means that there are fewer than i + 1 family lines, and the count in the
    // cursor is then read as their number.
    const std::ptrdiff_t pos = linecursor::NthEntry(cursor, children.size(), i, isFamilyLine);
    if (pos >= 0)
        return children[size_t(pos)].Node.get();
    *lines = cursor.count;
    return nullptr;
}

// Matches each line the walk offers, so that ChildCount, GetChild and GetFamilyOfChild share the
// search code and, through the same kind, one cursor.
inline bool AnyChildLine(TMyData*, TMyData*) { return true; }

// The existing family records of the FAMS lines, in line order.
template <class Visit>
void WalkFamilies(const TMyData* root, Visit visit)
{
    for (const auto& e : root->Children()) {
        if (!e.Node || !IsText(e.Node->GetTag(), u"FAMS"))
            continue;
        if (TMyData* family = RecordOfLine(e.Node.get()))
            if (!visit(family))
                return;
    }
}

// The partners of the family a walk over child lines is in, read once per
// family: a partner line that is missing is looked for through all of the
// family's lines, so reading it for every child line of a lone parent's
// family of thousands would read the family thousands of times.
class TWalkedFamily {
public:
    // A family with this person and the partner as its HUSB and WIFE
    // persons, in either order; with a null partner one where the person
    // stands alone.
    bool IsWith(const TMyData* family, const TPerson* self, const TPerson* partner)
    {
        // Answered from the family's lines alone, without looking up the child. With a null
        // partner the person must fill one place and the other must be empty.
        Read(family);
        return (m_husband == self && m_wife == partner) || (m_wife == self && m_husband == partner);
    }
    // The child's father and mother; when the family is the child's parent
    // family (as for every child of a family as a rule), its partners.
    void ParentsOf(TPerson* child, const TMyData* family, TPerson*& father, TPerson*& mother)
    {
        // The comparison is by record pointer. When the child's own FAMC line leads elsewhere than
        // the family listing it, the partners of this family are not its parents and the child is
        // asked instead.
        if (child->GetParentFamily() == family) {
            Read(family);
            father = m_husband;
            mother = m_wife;
            return;
        }
        father = child->GetFather();
        mother = child->GetMother();
    }
    bool IsOwnChildOf(TPerson* child, const TMyData* family, const TPerson* parent)
    {
        if (!child)
            return false;
        TPerson* f = nullptr;
        TPerson* m = nullptr;
        ParentsOf(child, family, f, m);
        // Being listed under CHIL is not enough: the person must be the child's father or mother
        // as the child's own FAMC line tells it.
        return f == parent || m == parent;
    }
    bool IsOwnChildWith(TPerson* child, const TMyData* family, const TPerson* self, const TPerson* partner)
    {
        if (!child)
            return false;
        TPerson* f = nullptr;
        TPerson* m = nullptr;
        ParentsOf(child, family, f, m);
        // With a null partner this holds for a child that has this person as one parent and no
        // other parent.
        return (f == self || m == self) && (f == partner || m == partner);
    }

private:
    void Read(const TMyData* family)
    {
        // One family is remembered, which is enough because a walk finishes a family before the
        // next. The object is made anew for each search, since nothing tells it when a HUSB or
        // WIFE line changes.
        if (family == m_family)
            return;
        m_family = family;
        GetPartners(family, m_husband, m_wife);
    }
    const TMyData* m_family = nullptr;
    TPerson* m_husband = nullptr;
    TPerson* m_wife = nullptr;
};

}  // namespace

// ---- parents ----------------------------------------------------------------------------

TMyData* TPerson::GetParentFamily() const
{
    // One FAMC line decides, though a person may have several; FatherCount and GetFatherN look
    // through them all. Null comes back without such a line and also when its record is missing.
    return RecordOfLine(Data->FindChild(kFamc));
}

TPerson* TPerson::ParentByRole(QStringView roleTag, TPerson*& cache)
{
    TPerson* result = nullptr;
    if (const TMyData* family = GetParentFamily()) {
        // Inside a read scope the partners of a family are asked of the scope, which serves both
        // roles; otherwise only the line of the wanted role is followed.
        if (TFamilyReadScope* scope = TFamilyReadScope::Current()) {
            TPerson* husband = nullptr;
            TPerson* wife = nullptr;
            scope->Partners(family, husband, wife);
            result = roleTag == kHusb ? husband : wife;
        } else {
            result = GetLinkedPerson(family->FindChild(roleTag));
        }
    }
    // Atomic as the line's cache: checks that read the data run on job
    // threads and may ask for one parent at once.
    std::atomic_ref(cache).store(result, std::memory_order_relaxed);
    return result;
}

TPerson* TPerson::GetFather() { return ParentByRole(kHusb, FatherCache); }
TPerson* TPerson::GetMother() { return ParentByRole(kWife, MotherCache); }

bool TPerson::HasParent() { return GetFather() || GetMother(); }

int TPerson::ParentCount() { return (GetFather() ? 1 : 0) + (GetMother() ? 1 : 0); }

QString TPerson::GetFatherName()
{
    TPerson* f = GetFather();
    return f ? GetPersonDisplayName(f) : QString();
}

QString TPerson::GetMotherName()
{
    TPerson* m = GetMother();
    return m ? GetPersonDisplayName(m) : QString();
}

int TPerson::ParentFamilyCount() const { return CountTag(kFamc); }

namespace {

// Goes through all FAMC families and counts lines, not persons: two HUSB lines in one family add
// two, and a line that leads to no person counts too.
int CountRoleLines(const TMyData* root, const QString& role)
{
    int n = 0;
    for (const auto& e : root->Children()) {
        if (!e.Node || !IsText(e.Node->GetTag(), u"FAMC"))
            continue;
        if (const TMyData* family = RecordOfLine(e.Node.get()))
            for (const auto& c : family->Children())
                if (c.Node && c.Node->GetTag() == role)
                    ++n;
    }
    return n;
}

TPerson* NthParentByRole(const TMyData* root, const QString& role, int n)
{
    if (n < 0)
        return nullptr;
    int count = 0;
    for (const auto& e : root->Children()) {
        if (!e.Node || !IsText(e.Node->GetTag(), u"FAMC"))
            continue;
        const TMyData* family = RecordOfLine(e.Node.get());
        TMyData* line = family ? family->FindChild(role) : nullptr;
        if (!line)
            continue;
        // Positions count the families that have a line of this role. When that line leads to no
        // person it still takes its position, and the result for it is null.
        if (count == n)
            return GetLinkedPerson(line);
        ++count;
    }
    return nullptr;
}

}  // namespace

int TPerson::FatherCount() const { return CountRoleLines(Data, kHusb); }
int TPerson::MotherCount() const { return CountRoleLines(Data, kWife); }
TPerson* TPerson::GetFatherN(int n) const { return NthParentByRole(Data, kHusb, n); }
TPerson* TPerson::GetMotherN(int n) const { return NthParentByRole(Data, kWife, n); }

// ---- families and partners -------------------------------------------------------------

int TPerson::FamilyCount() const { return CountTag(kFams); }

// No new FAMS line is added, but a line that names a missing record gets that record made unless
// the data is read only. Code that must not change anything uses FindFamily.
TMyData* TPerson::GetFamily(int i) { return GetOrCreateFamily(i, false); }

TMyData* TPerson::FindFamily(int i) const { return RecordOfLine(GetFamilyLine(i)); }

TMyData* TPerson::GetFamilyLine(int i) const { return GetFact(kFams, i); }

// Gives the i-th family. If the line exists but its record does not, the record is made even when
// create is false; create only decides whether families past the last line are added.
TMyData* TPerson::GetOrCreateFamily(int i, bool create)
{
    if (i < 0 || !AllData)
        return nullptr;
    // Read only for a family made: the sex line may stand after the family lines.
    const auto role = [this] { return GetSex() == 2 ? kWife : kHusb; };
    int count = 0;
    if (TMyData* line = FamilyLineOf(Data, i, &count)) {
        if (TMyData* family = RecordOfLine(line))
            return family;
        if (DataIsReadOnly())
            return nullptr;
        // The line names a missing record: make it.
        const QString value = line->GetValue();
        TMyData* family = nullptr;
        // The record is made under the id the line already names, so the link becomes valid
        // without touching the line. A value of two characters or fewer has no usable id.
        if (value.size() > 2 && coretext::IsXref(value))
            family = AllData->NewRecord(kFam, value);
        if (!family) {
            // No record could be made under the old value, so a new one is created and the line is
            // pointed at it; otherwise it would go on naming nothing.
            family = AllData->CreateRecord(kFam);
            line->SetValue(family->GetXrefId());
        }
        // Gives the new family its link back to this person, as WIFE for sex 2 and as HUSB
        // otherwise, an unknown sex included.
        family->SetValueByPath(role(), XrefId);
        SetModified(true);
        return family;
    }
    if (!create)
        return nullptr;
    TMyData* family = nullptr;
    // Missing families are filled in up to i, so that the index asked for exists. With one FAMS
    // line and i = 3, count runs through 1, 2 and 3, and the last of the three new families is
    // returned.
    for (; count <= i; ++count) {
        family = AllData->CreateRecord(kFam);
        AddChildByPath(kFams, family->GetXrefId());
        family->SetValueByPath(role(), XrefId);
        SetModified(true);
    }
    return family;
}

bool TPerson::SwapFamilies(int i, int j)
{
    TMyData* a = GetFamilyLine(i);
    TMyData* b = GetFamilyLine(j);
    return a && b && a->SwapPositionWith(b);
}

TPerson* TPerson::GetSpouse(int i) { return GetOtherPartner(GetFamily(i), this); }

bool TPerson::PartnerHasParents()
{
    for (int i = 0, n = FamilyCount(); i < n; ++i)
        if (TPerson* partner = GetSpouse(i); partner && partner->HasParent())
            return true;
    return false;
}

QString TPerson::GetSpouseName(int i)
{
    TPerson* p = GetSpouse(i);
    return p ? GetPersonDisplayName(p) : QString();
}

int TPerson::PartnerCount()
{
    return CountFamilyIndexes(this, [this](int i) { return GetSpouse(i) != nullptr; });
}

// A null partner finds the first index without another partner; RemoveParent uses that to place a
// child with its remaining parent.
int TPerson::IndexOfSpouse(TPerson* partner)
{
    return FirstFamilyIndex(this, [&](int i) { return GetSpouse(i) == partner; });
}

int TPerson::FamilyCountWith(TPerson* person) const
{
    int n = 0;
    WalkFamilies(Data, [&](TMyData* family) {
        TPerson* h = nullptr;
        TPerson* w = nullptr;
        GetPartners(family, h, w);
        // A null person asks for the families where at least one of the two places is empty.
        if (person ? (h == person || w == person) : (!h || !w))
            ++n;
        return true;
    });
    return n;
}

QList<TPerson*> TPerson::NewSpouseList()
{
    QList<TPerson*> list;
    const int families = FamilyCount();
    // Null entries are kept on purpose: entry i belongs to family i, and leaving one out would
    // shift those after it.
    for (int i = 0; i < families; ++i)
        list.append(GetSpouse(i));
    return list;
}

int TPerson::IndexOfChildFamily(TPerson* child) const
{
    if (!child)
        return -1;
    const TMyData* parents = child->GetParentFamily();
    // Needed before the comparison: a FAMS line with a missing record also yields null and would
    // otherwise pass for the child's family.
    if (!parents)
        return -1;
    return FirstFamilyIndex(this, [&](int i) { return FindFamily(i) == parents; });
}

// ---- children -------------------------------------------------------------------------

int TPerson::ChildCount() const { return CountChildLines(Data, AnyChildLine, linecursor::kChildLines); }

TPerson* TPerson::GetChild(int n) const
{
    // Shares its cursor key with ChildCount, so a loop that asks for both at each step stays
    // cheap. Null means either no such line or a line that leads to no person.
    return GetLinkedPerson(NthChildLine(Data, n, AnyChildLine, nullptr, linecursor::kChildLines));
}

QString TPerson::GetChildName(int n) const
{
    TPerson* c = GetChild(n);
    return c ? GetPersonShortName(c) : QString();
}

TMyData* TPerson::GetFamilyOfChild(int n) const
{
    // Must start as null, because the search leaves it untouched when there is no n-th child line.
    TMyData* family = nullptr;
    NthChildLine(Data, n, AnyChildLine, &family, linecursor::kChildLines);
    return family;
}

int TPerson::FamilyIndexOfChild(int n) const
{
    if (n < 0)
        return -1;
    int index = -1;
    int pos = 0;
    bool done = false;
    // The index counts the families whose record exists. With n past the last child line the walk
    // runs out and the last family's index is returned; -1 remains only when there is no family.
    WalkFamilies(Data, [&](TMyData* family) {
        ++index;
        for (const auto& c : family->Children())
            if (c.Node && IsText(c.Node->GetTag(), u"CHIL") && pos++ == n) {
                done = true;
                return false;
            }
        return true;
    });
    (void)done;
    return index;
}

std::vector<int> TPerson::FamilyIndexesOfChildren() const
{
    std::vector<int> indexes;
    int index = -1;
    // Gives in one walk what FamilyIndexOfChild gives for each valid position. Families with 2, 0
    // and 1 children yield 0, 0, 2: the childless one takes a number but adds no entry.
    WalkFamilies(Data, [&](TMyData* family) {
        ++index;
        for (const auto& c : family->Children())
            if (c.Node && IsText(c.Node->GetTag(), u"CHIL"))
                indexes.push_back(index);
        return true;
    });
    return indexes;
}

int TPerson::ChildIndex(const TPerson* child) const
{
    if (!child)
        return -1;
    int pos = 0;
    int found = -1;
    WalkChildLines(Data, [&](TMyData*, TMyData* line) {
        // Compares ids and looks up no person. If the child is listed more than once, the first
        // position wins.
        if (line->GetValue() == child->XrefId) {
            found = pos;
            return false;
        }
        ++pos;
        return true;
    });
    return found;
}

int TPerson::ChildIndexExcept(const TPerson* child, const TMyData* skipFamily, const TPerson* skipChild) const
{
    if (!child)
        return -1;
    int count = 0;
    int found = -1;
    WalkChildLines(Data, [&](TMyData* family, TMyData* line) {
        if (family == skipFamily)
            return true;
        // Tested before skipChild, so a child that is itself the one to skip is still found. For
        // lines A, S, B with S skipped, B gets index 1.
        if (line->GetValue() == child->XrefId) {
            found = count;
            return false;
        }
        if (skipChild && line->GetValue() == skipChild->XrefId)
            return true;
        ++count;
        return true;
    });
    return found;
}

void TPerson::CollectChildren(QList<TPerson*>& list) const
{
    // Lines that lead to no person are left out, so a list index can be lower than the line
    // position GetChild takes. Repeated children stay in the list.
    WalkChildLines(Data, [&](TMyData*, TMyData* line) {
        if (TPerson* c = GetLinkedPerson(line))
            list.append(c);
        return true;
    });
}

void TPerson::CollectChildrenExcept(QList<TPerson*>& list, const TMyData* skipFamily,
                                    const TPerson* skipChild) const
{
    WalkChildLines(Data, [&](TMyData* family, TMyData* line) {
        if (family == skipFamily)
            return true;
        TPerson* c = GetLinkedPerson(line);
        if (c && c != skipChild)
            list.append(c);
        return true;
    });
}

bool TPerson::HasAtLeastChildren(int n) const
{
    if (n <= 0)
        return true;
    int count = 0;
    // Stops at the n-th line instead of counting a large family to its end. For n = 2 the second
    // line makes 2 < 2 false, the walk ends and count is 2.
    WalkChildLines(Data, [&](TMyData*, TMyData*) { return ++count < n; });
    return count >= n;
}

// The qualifier is needed because the member function hides the free one of the same name.
int TPerson::FamilyChildCount(int i) { return wzk::FamilyChildCount(GetFamily(i)); }

int TPerson::OwnChildCount() const
{
    TWalkedFamily walked;
    // GetOwnChild uses the same test and the same kind, so count and positions agree and share a
    // cursor. A change to the test has to be made in both.
    return CountChildLines(
        Data, [&](TMyData* family, TMyData* line) { return walked.IsOwnChildOf(GetLinkedPerson(line), family, this); },
        linecursor::kOwnChildLines);
}

TPerson* TPerson::GetOwnChild(int n) const
{
    TWalkedFamily walked;
    return GetLinkedPerson(NthChildLine(
        Data, n,
        [&](TMyData* family, TMyData* line) { return walked.IsOwnChildOf(GetLinkedPerson(line), family, this); },
        nullptr, linecursor::kOwnChildLines));
}

int TPerson::ChildCountWith(TPerson* partner) const
{
    TWalkedFamily walked;
    // The partner goes into the cursor key; without it the count for one partner would be returned
    // for another.
    return CountChildLines(
        Data, [&](TMyData* family, TMyData*) { return walked.IsWith(family, this, partner); },
        linecursor::kChildLinesWith, partner);
}

TPerson* TPerson::GetChildWith(int n, TPerson* partner) const
{
    TWalkedFamily walked;
    return GetLinkedPerson(
        NthChildLine(Data, n, [&](TMyData* family, TMyData*) { return walked.IsWith(family, this, partner); },
                     nullptr, linecursor::kChildLinesWith, partner));
}

int TPerson::OwnChildCountWith(TPerson* partner) const
{
    TWalkedFamily walked;
    return CountChildLines(
        Data,
        [&](TMyData* family, TMyData* line) {
            // The family test comes first because its partners are remembered, which spares
            // looking up the children of families with somebody else.
            return walked.IsWith(family, this, partner)
                   && walked.IsOwnChildWith(GetLinkedPerson(line), family, this, partner);
        },
        linecursor::kOwnChildLinesWith, partner);
}

TPerson* TPerson::GetOwnChildWith(int n, TPerson* partner) const
{
    TWalkedFamily walked;
    return GetLinkedPerson(NthChildLine(
        Data, n,
        [&](TMyData* family, TMyData* line) {
            return walked.IsWith(family, this, partner)
                   && walked.IsOwnChildWith(GetLinkedPerson(line), family, this, partner);
        },
        nullptr, linecursor::kOwnChildLinesWith, partner));
}

QList<TPerson*> TPerson::OwnChildren() const
{
    QList<TPerson*> list;
    TWalkedFamily walked;
    WalkChildLines(Data, [&](TMyData* family, TMyData* line) {
        // A line without a person gives null here, which the test answers with false, so no null
        // enters the list.
        if (TPerson* c = GetLinkedPerson(line); walked.IsOwnChildOf(c, family, this))
            list.append(c);
        return true;
    });
    return list;
}

QList<TPerson*> TPerson::OwnChildrenWith(TPerson* partner) const
{
    QList<TPerson*> list;
    TWalkedFamily walked;
    WalkChildLines(Data, [&](TMyData* family, TMyData* line) {
        if (TPerson* c = GetLinkedPerson(line);
            walked.IsWith(family, this, partner) && walked.IsOwnChildWith(c, family, this, partner))
            list.append(c);
        return true;
    });
    return list;
}

int TPerson::ChildIndexOfNthWith(int n, TPerson* otherParent) const
{
    if (n < 0)
        return -1;
    int pos = 0;
    int matches = 0;
    int found = -1;
    WalkChildLines(Data, [&](TMyData*, TMyData* line) {
        TPerson* c = GetLinkedPerson(line);
        // A null otherParent matches a child that lacks a father or a mother, and also a line that
        // leads to no person.
        const bool match = c ? (c->GetFather() == otherParent || c->GetMother() == otherParent) : !otherParent;
        // The result is a position among all child lines, not among the matches. If the mothers
        // are B, C, B, then n = 1 for B gives 2.
        if (match && matches++ == n) {
            found = pos;
            return false;
        }
        ++pos;
        return true;
    });
    return found;
}

// ---- siblings -----------------------------------------------------------------------------

void WalkSiblingLines(const TMyData* family, const std::function<void(TMyData* line, TPerson* person)>& visit)
{
    if (!family)
        return;
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    GetPartners(family, h, w);
    auto addChildrenOf = [&](const TPerson* parent, const TMyData* skipFamily) {
        WalkChildLines(parent->Data, [&](TMyData* f, TMyData* line) {
            // The family to skip is the one already visited through the husband; visiting it again
            // through the wife would give its children twice.
            if (f != skipFamily)
                if (TPerson* c = GetLinkedPerson(line))
                    visit(line, c);
            return true;
        });
    };
    if (h)
        addChildrenOf(h, nullptr);
    // With a husband present the wife adds only her other families. Without one nothing has been
    // visited yet, so nothing may be skipped.
    if (w)
        addChildrenOf(w, h ? family : nullptr);
    // No partner means no parent to walk from, so the children of the family itself are the only
    // siblings to be found.
    if (!h && !w)
        for (const auto& c : family->Children())
            if (c.Node && IsText(c.Node->GetTag(), u"CHIL"))
                if (TPerson* p = GetLinkedPerson(c.Node.get()))
                    visit(c.Node.get(), p);
}

void TPerson::CollectSiblings(QList<TPerson*>& list) const
{
    WalkSiblingLines(GetParentFamily(), [&](TMyData* line, TPerson* p) {
        // The walk visits the person as well. Comparing the line's id drops each line that names
        // this person, however many there are.
        if (line->GetValue() != XrefId)
            list.append(p);
    });
}

int TPerson::SiblingCount() const
{
    TFamilyReadScope* scope = TFamilyReadScope::Current();
    if (!scope) {
        QList<TPerson*> list;
        CollectSiblings(list);
        return int(list.size());
    }
    // the lines CollectSiblings walks, read once for every child of the family
    const TMyData* family = GetParentFamily();
    if (!family)
        return 0;
    TFamilyReadScope::TSiblingLines* lines = scope->SiblingLinesOf(family);
    // The first child asked pays for the walk, and its brothers and sisters then read the stored
    // counts. Since the counts cover all children, the asking one is taken off only at the end.
    if (!lines) {
        lines = &scope->AddSiblingLines(family);
        const auto count = [lines](TMyData* line) {
            if (GetLinkedPerson(line)) {
                ++lines->persons;
                ++lines->byId[line->GetValue()];
            }
        };
        TPerson* h = nullptr;
        TPerson* w = nullptr;
        GetPartners(family, h, w);
        const auto childrenOf = [&](const TPerson* parent, const TMyData* skipFamily) {
            WalkChildLines(parent->Data, [&](TMyData* f, TMyData* line) {
                if (f != skipFamily)
                    count(line);
                return true;
            });
        };
        // These three cases must stay the same as in WalkSiblingLines, or the count inside a scope
        // would differ from the one outside.
        if (h)
            childrenOf(h, nullptr);
        if (w)
            childrenOf(w, h ? family : nullptr);
        if (!h && !w)
            for (const auto& c : family->Children())
                if (c.Node && IsText(c.Node->GetTag(), u"CHIL"))
                    count(c.Node.get());
    }
    // With 5 lines that lead to persons and one of them naming this person, the result is 4. An id
    // that was not counted takes off 0.
    return lines->persons - lines->byId.value(XrefId);
}

TPerson* TPerson::GetSibling(int i) const
{
    // The list is gathered anew at every call, so code that goes through all siblings should call
    // CollectSiblings once.
    QList<TPerson*> list;
    CollectSiblings(list);
    return (i >= 0 && i < list.size()) ? list[i] : nullptr;
}

int TPerson::SiblingIndex(const TPerson* person) const
{
    if (!person)
        return -1;
    QList<TPerson*> list;
    CollectSiblings(list);
    return int(list.indexOf(const_cast<TPerson*>(person)));
}

QString TPerson::GetSiblingName(int i) const
{
    TPerson* s = GetSibling(i);
    return s ? GetPersonShortName(s) : QString();
}

bool TPerson::HasSiblings() const
{
    const TMyData* family = GetParentFamily();
    // The quick answer: a second child line in the parent family is enough, and the parents need
    // not be walked.
    if (family && wzk::FamilyChildCount(family) > 1)
        return true;
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    GetPartners(family, h, w);
    // Catches half siblings. This person is normally one of the parent's children, so the
    // threshold is 2 and not 1.
    return (h && h->HasAtLeastChildren(2)) || (w && w->HasAtLeastChildren(2));
}

// ---- child list cache ----------------------------------------------------------------------

void TPerson::RebuildChildList()
{
    // Gathered first, so that the list is made once at its size: an import
    // rebuilds every person's.
    // A set finds repeats once the list is long (a family of thousands of
    // children stays linear).
    QVarLengthArray<TPerson*, 16> children;
    QSet<TPerson*> seen;
    WalkChildLines(Data, [&](TMyData*, TMyData* line) {
        TPerson* child = GetLinkedPerson(line);
        if (!child)
            return true;
        // Up to 31 children are compared one by one. When the 32nd distinct child arrives, the 31
        // before it go into the set, and from then on the set alone decides.
        if (children.size() < 32) {
            if (std::find(children.begin(), children.end(), child) != children.end())
                return true;
            if (children.size() == 31)
                for (TPerson* c : children)
                    seen.insert(c);
        } else if (seen.contains(child)) {
            return true;
        }
        // Covers the 32nd child itself, which was not among those just copied, and all later ones.
        // Without it their repeats would go unnoticed.
        if (children.size() >= 31)
            seen.insert(child);
        children.append(child);
        return true;
    });
    // The order is that of the first appearance in the child sequence, and no child stands in it
    // twice.
    ChildList = QList<TPerson*>(children.begin(), children.end());
}

bool TPerson::AppendNewChildOf(const TMyData* family, TPerson* child)
{
    if (!family || !child)
        return false;
    // the family once among the person's families, and only families
    // without children after it
    int seen = 0;
    bool laterChildren = false;
    // Checks whether adding at the end gives the order a rebuild would give. If a later family has
    // children, the new child belongs before them; if the family is listed twice, its place is not
    // clear either.
    WalkFamilies(Data, [&](TMyData* f) {
        if (f == family) {
            ++seen;
        } else if (seen > 0 && !laterChildren) {
            for (const auto& c : f->Children())
                if (c.Node && IsText(c.Node->GetTag(), u"CHIL")) {
                    laterChildren = true;
                    break;
                }
        }
        return seen < 2;
    });
    // False means that nothing was changed and the list needs RebuildChildList. There is no test
    // for a child already in the list, so the caller must pass a new one.
    if (seen != 1 || laterChildren)
        return false;
    ChildList.append(child);
    return true;
}

void TPerson::AddToChildList(TPerson* child)
{
    if (child && !ChildList.contains(child))
        ChildList.append(child);
}

int TPerson::SexFromFamilyRole() const
{
    QList<TPerson*> children;
    WalkChildLines(Data, [&](TMyData*, TMyData* line) {
        children.append(GetLinkedPerson(line));
        return true;
    });
    // The latest child listed decides. Children whose lines lead to no person, or who have other
    // parents, are passed over.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        TPerson* c = *it;
        if (!c)
            continue;
        // The answer uses its own numbers: 0 for the father's role, 1 for the mother's and -1 for
        // unknown. They are not the values of GetSex, where 2 leads to the WIFE role.
        if (c->GetFather() == this)
            return 0;
        if (c->GetMother() == this)
            return 1;
    }
    bool men = false;
    bool women = false;
    WalkFamilies(Data, [&](TMyData* family) {
        if (TPerson* p = GetOtherPartner(family, this)) {
            const int sex = p->GetSex();
            men = men || sex == 1;
            women = women || sex == 2;
        }
        return true;
    });
    // Without a child to go by, the partners decide: only men give 1, only women 0. Partners of
    // both kinds, or none of known sex, leave it open.
    if (men && !women)
        return 1;
    if (women && !men)
        return 0;
    return -1;
}

}  // namespace wzk
