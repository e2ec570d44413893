#include "core/PersonQueries.h"

#include "core/Family.h"
#include "core/Person.h"

#include <QSet>

#include <vector>

namespace wzk {

namespace {

const QString kChil = QStringLiteral("CHIL");

// Nodes with the tag in the tree below and including the node.
int CountInTree(const TMyData* root, QStringView tag)
{
    if (!root)
        return 0;
    int n = 0;
    std::vector<const TMyData*> stack{root};
    while (!stack.empty()) {
        const TMyData* node = stack.back();
        stack.pop_back();
        if (node->GetTag() == tag)
            ++n;
        for (const auto& e : node->Children())
            if (e.Node)
                stack.push_back(e.Node.get());
    }
    return n;
}

bool ContainsNoCase(const QString& a, const QString& b) { return a.contains(b, Qt::CaseInsensitive); }

// Two values of one kind agree: one is empty, they are equal ignoring case,
// or one contains the other.
bool ValuesAgree(const QString& a, const QString& b)
{
    return a.isEmpty() || b.isEmpty() || coretext::SameTextLocale(a, b) || ContainsNoCase(a, b)
           || ContainsNoCase(b, a);
}

QStringList ChildIds(const TMyData* family)
{
    QStringList ids;
    for (const auto& e : family->Children())
        if (e.Node && e.Node->GetTag() == kChil)
            ids << e.Node->GetValue();
    return ids;
}

}  // namespace

// ---- lookups on the person's root ----------------------------------------------------------

TMyData* FindFact(TPerson* person, QStringView tag, int n)
{
    if (!person || !person->Data)
        return nullptr;
    if (tag == u"INDI")
        return person->Data;
    return n < 0 ? nullptr : person->Data->FindChildN(tag, n);
}

bool OwnsNode(TPerson* person, const TMyData* node)
{
    return person && person->Data && node && person->Data->IndexOfChild(node) >= 0;
}

int CountTagEntries(TPerson* person, QStringView tag)
{
    if (!person || !person->Data)
        return 0;
    int n = 0;
    for (const auto& e : person->Data->Children())
        if (e.Tag == tag)
            ++n;
    return n;
}

bool AdoptFact(TPerson* person, TMyData* node)
{
    if (!person || !person->Data || !node || node == person->Data)
        return false;
    std::unique_ptr<TMyData> owned;
    if (TMyData* parent = node->GetParent()) {
        const int index = parent->IndexOfChild(node);
        if (index < 0)
            return false;
        owned = parent->ReleaseChildAt(index);
    } else {
        // A node of its own only: never a record root or a person's root.
        if (node->Registered || node->Owner)
            return false;
        owned.reset(node);
    }
    const QString tag = owned->GetTag();
    person->Data->AdoptChild(tag, std::move(owned));
    return true;
}

TMyData* FindEmptyFact(TPerson* person, QStringView tag)
{
    if (!person || !person->Data)
        return nullptr;
    for (const auto& e : person->Data->Children())
        if (e.Node && e.Node->GetTag() == tag && IsEmpty(e.Node.get()))
            return e.Node.get();
    return nullptr;
}

TMyData* FindBareFactWithType(TPerson* person, QStringView tag, QStringView type)
{
    if (!person || !person->Data)
        return nullptr;
    for (const auto& e : person->Data->Children()) {
        const TMyData* line = e.Node.get();
        if (!line || line->GetTag() != tag || !line->GetValue().isEmpty() || line->ChildCount() != 1)
            continue;
        const TMyData* sub = line->GetChild(0);
        if (sub && sub->GetTag() == u"TYPE" && sub->GetValue() == type)
            return e.Node.get();
    }
    return nullptr;
}

// ---- tests and collections --------------------------------------------------------------------

int CountTagDeep(TPerson* person, QStringView tag)
{
    if (!person || !person->Data)
        return 0;
    int n = CountInTree(person->Data, tag);
    const int families = person->FamilyCount();
    for (int i = 0; i < families; ++i)
        n += CountInTree(person->FindFamily(i), tag);
    return n;
}

bool HasPartnerWithParents(TPerson* person)
{
    if (!person || !person->Data)
        return false;
    for (int i = person->FamilyCount() - 1; i >= 0; --i)
        if (TPerson* partner = GetOtherPartner(person->FindFamily(i), person))
            if (partner->GetFather() || partner->GetMother())
                return true;
    return false;
}

bool FamiliesLookAlike(TPerson* person, int i, int j)
{
    if (!person || !person->Data)
        return false;
    return IsSameFamily(person->FindFamily(i), person->FindFamily(j));
}

bool ParentFamiliesLookAlike(TPerson* person, int i, int j)
{
    if (!person || !person->Data)
        return false;
    return IsSameFamily(person->GetParentFamilyN(i), person->GetParentFamilyN(j));
}

bool ShowsDescendantsWith(TPerson* person, TPerson* partner)
{
    return person && person->Data && person->IsPartnerOf(partner);
}

void CollectAncestors(TPerson* person, QList<TPerson*>& list)
{
    if (!person)
        return;
    // Membership by a set, not by searching the list: a long pedigree stays
    // linear.  Entries the caller put in the list count as visited too.
    QSet<TPerson*> seen(list.cbegin(), list.cend());
    std::vector<TPerson*> stack{person};
    while (!stack.empty()) {
        TPerson* p = stack.back();
        stack.pop_back();
        if (seen.contains(p))
            continue;
        seen.insert(p);
        list.prepend(p);
        TPerson* father = p->GetFather();
        TPerson* mother = p->GetMother();
        if (mother)
            stack.push_back(mother);
        if (father)
            stack.push_back(father);
    }
}

bool IsSameFamily(const TMyData* a, const TMyData* b)
{
    if (!a || !b)
        return false;
    const QString dateA = a->GetValueByPath(u"MARR.DATE");
    const QString placeA = a->GetValueByPath(u"MARR.PLAC");
    const QString dateB = b->GetValueByPath(u"MARR.DATE");
    const QString placeB = b->GetValueByPath(u"MARR.PLAC");
    const bool aBare = dateA.isEmpty() && placeA.isEmpty();
    const bool bBare = dateB.isEmpty() && placeB.isEmpty();
    if (!aBare && !bBare && !(ValuesAgree(dateA, dateB) && ValuesAgree(placeA, placeB)))
        return false;

    TPerson* husbandA = nullptr;
    TPerson* wifeA = nullptr;
    TPerson* husbandB = nullptr;
    TPerson* wifeB = nullptr;
    GetPartners(a, husbandA, wifeA);
    GetPartners(b, husbandB, wifeB);
    if (husbandA == husbandB && wifeA == wifeB && (husbandA || wifeA))
        return true;
    const bool shareHusband = husbandA && husbandA == husbandB && (!wifeA || !wifeB);
    const bool shareWife = wifeA && wifeA == wifeB && (!husbandA || !husbandB);
    if (!shareHusband && !shareWife)
        return false;
    QStringList fewer = ChildIds(a);
    QStringList more = ChildIds(b);
    if (more.size() < fewer.size())
        std::swap(fewer, more);
    const QSet<QString> others(more.cbegin(), more.cend());
    for (const QString& id : fewer)
        if (!others.contains(id))
            return false;
    return true;
}

}  // namespace wzk
