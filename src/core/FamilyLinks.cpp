// Finding and making the family of two partners, and making two persons the
// parents of a child (record store operations).

#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Person.h"

namespace wzk {

namespace {

using namespace familytags;

// The store unlinks a family's members before it leaves; installed once
// for every program that holds persons.
const bool kFamilyHookInstalled = (InstallFamilyHooks(), true);

}  // namespace

void InstallFamilyHooks() { CoreHooks.FamilyLeaving = &UnlinkFamilyMembers; }

TMyData* TAllData::FindOrCreateFamily(TPerson* husband, TPerson* wife)
{
    return MakeFamily(husband, wife, false);
}

TMyData* TAllData::MakeFamily(TPerson* husband, TPerson* wife, bool newFamily)
{
    (void)kFamilyHookInstalled;
    if (!newFamily) {
        TMyData* family = nullptr;
        if (husband) {
            const int index = husband->IndexOfSpouse(wife);
            family = index >= 0 ? husband->GetFamily(index) : nullptr;
        } else if (wife) {
            const int index = wife->IndexOfSpouse(nullptr);
            family = index >= 0 ? wife->GetFamily(index) : nullptr;
        } else {
            return nullptr;
        }
        if (family) {
            // A missing partner's line is removed when there is one: looked
            // for with the family's tag index of a line, not by comparing
            // texts through a family of thousands of children.
            if (husband)
                family->SetValueByPath(u"HUSB", husband->XrefId);
            else if (family->FindChild(kHusb))
                family->DeleteByPath(u"HUSB");
            if (wife)
                family->SetValueByPath(u"WIFE", wife->XrefId);
            else if (family->FindChild(kWife))
                family->DeleteByPath(u"WIFE");
            return family;
        }
    }
    const QString id = CreateRecordId(kFam);
    TMyData* family = GetRecord(kFam, id);
    if (!family)
        return nullptr;
    if (husband) {
        family->SetValueByPath(u"HUSB", husband->XrefId);
        husband->AddChildByPath(u"FAMS", id);
    }
    if (wife) {
        family->SetValueByPath(u"WIFE", wife->XrefId);
        wife->AddChildByPath(u"FAMS", id);
    }
    return family;
}

TMyData* TAllData::SetParents(TPerson* father, TPerson* mother, TPerson* child, bool rebuildChildLists)
{
    if (!child || (child->GetFather() == father && child->GetMother() == mother))
        return FindOrCreateFamily(father, mother);
    if (child->GetFather())
        child->RemoveFather();
    if (child->GetMother())
        child->RemoveMother();
    TMyData* family = FindOrCreateFamily(father, mother);
    if (!family) {
        child->FatherCache = nullptr;
        child->MotherCache = nullptr;
        return nullptr;
    }
    const QString familyId = family->GetXrefId();
    // A child in no family yet (a new child as a rule) has no child line in
    // any family either: child lines and FAMC lines name each other.  Its
    // line is appended and its FAMC line set without reading the family's
    // lines, and the parents' cached children gain it at their end, so a
    // family of thousands of children grows by one in constant time.
    const bool inNoFamily = !child->GetFact(kFamc, 0);
    if (inNoFamily) {
        family->AddChildByPath(kChil, child->XrefId);
        child->SetValueByPath(kFamc, familyId);
    } else {
        if (!family->FindChildWithValue(kChil, child->XrefId))
            family->AddChildByPath(kChil, child->XrefId);
        if (!child->FindChildWithValue(kFamc, familyId))
            child->MoveToParentFamily(familyId);
    }
    child->FatherCache = nullptr;
    child->MotherCache = nullptr;
    if (rebuildChildLists)
        for (TPerson* parent : {father, mother == father ? nullptr : mother})
            if (parent && !(inNoFamily && parent->AppendNewChildOf(family, child)))
                parent->RebuildChildList();
    return family;
}

}  // namespace wzk
