#include "core/ParentLinker.h"

#include "core/AllData.h"
#include "core/FamilyTags.h"
#include "core/MyData.h"
#include "core/Person.h"

namespace wzk {

using namespace familytags;

void TParentLinker::Forget()
{
    m_families.clear();
    m_childIds.clear();
    m_linked.clear();
}

TMyData* TParentLinker::FamilyOf(TPerson* father, TPerson* mother)
{
    // Found again, the family would only have its partner lines set to what
    // they are already: the first finding settled them.
    const QPair<TPerson*, TPerson*> key(father, mother);
    if (TMyData* family = m_families.value(key))
        return family;
    TMyData* family = AllData ? AllData->FindOrCreateFamily(father, mother) : nullptr;
    if (family)
        m_families.insert(key, family);
    return family;
}

QSet<QString>& TParentLinker::ChildIdsOf(TMyData* family)
{
    auto it = m_childIds.find(family);
    if (it == m_childIds.end()) {
        QSet<QString> ids;
        for (const TMyData::Entry& e : family->Children())
            if (e.Node && e.Node->GetTag() == kChil)
                ids.insert(e.Node->GetValue());
        it = m_childIds.insert(family, ids);
    }
    return it.value();
}

bool TParentLinker::IsFirstLinkOf(TMyData* family)
{
    if (!family || m_linked.contains(family))
        return false;
    m_linked.insert(family);
    return true;
}

TMyData* TParentLinker::SetParents(TPerson* father, TPerson* mother, TPerson* child)
{
    if (!child || (child->GetFather() == father && child->GetMother() == mother))
        return FamilyOf(father, mother);
    if (child->GetFather() || child->GetMother()) {
        // Removing parents moves the child between families and may delete
        // one: nothing remembered holds after it.
        Forget();
        if (child->GetFather())
            child->RemoveFather();
        if (child->GetMother())
            child->RemoveMother();
    }
    TMyData* family = FamilyOf(father, mother);
    if (!family) {
        child->FatherCache = nullptr;
        child->MotherCache = nullptr;
        return nullptr;
    }
    const QString familyId = family->GetXrefId();
    QSet<QString>& childIds = ChildIdsOf(family);
    if (!childIds.contains(child->XrefId)) {
        family->AddChildByPath(kChil, child->XrefId);
        childIds.insert(child->XrefId);
    }
    if (!child->FindChildWithValue(kFamc, familyId)) {
        if (!child->GetFact(kFamc, 0)) {
            // What MoveToParentFamily does for a child in no family yet,
            // whose child line the family holds already.
            child->SetValueByPath(kFamc, familyId);
        } else {
            Forget();
            child->MoveToParentFamily(familyId);
        }
    }
    child->FatherCache = nullptr;
    child->MotherCache = nullptr;
    return family;
}

}  // namespace wzk
