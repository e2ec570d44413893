// Linking relatives: parents of a child, children of a parent, partners of
// a family, marriage data.  Both halves of every link are kept in step: a
// child's FAMC line and the family's CHIL line, a partner's FAMS line and
// the family's HUSB or WIFE line.

#include "core/Family.h"
#include "core/FamilyIndexes.h"
#include "core/FamilyTags.h"
#include "core/Person.h"
#include "core/CoreMessages.h"
#include "core/PersonNames.h"

namespace wzk {

namespace {

using namespace familytags;

// True when the node or a line below it has exactly the tag and value;
// FAMS lines lead into their families.
bool HasExactTagValue(const TMyData* node, const QString& tag, const QString& value)
{
    if (!node)
        return false;
    if (node->GetTag() == tag && node->GetValue() == value)
        return true;
    // Looks into the family before the line's own lower lines, so that a search starting at a
    // person also finds what stands in the person's families.
    if (node->GetTag() == kFams && AllData)
        if (const TMyData* family = AllData->GetRecord(kFam, node->GetValue()))
            if (HasExactTagValue(family, tag, value))
                return true;
    for (const auto& e : node->Children())
        if (e.Node && HasExactTagValue(e.Node.get(), tag, value))
            return true;
    return false;
}

// A family left behind by a removed parent counts as empty with its
// partner lines ignored when fewer than two members are left.
bool IsLeftEmpty(const TMyData* family)
{
    return family->CountFamilyMembers() < 2 ? IsFamilyEmptyEx(family, true) : IsEmptyFamily(family);
}

}  // namespace

// ---- parents of a child -----------------------------------------------------------------

void TPerson::SetParent(bool father, TPerson* parent)
{
    // Read the present parents first: the cache of the replaced one tells
    // whose child list must be rebuilt.
    TPerson*& cache = father ? FatherCache : MotherCache;
    // Called for what it stores: the former parent must be in the cache before the FAMC line is
    // deleted, since afterwards it can no longer be found.
    if (father)
        GetFather();
    else
        GetMother();
    // Read now for the same reason. The other parent is passed on to SetParents below, so changing
    // one parent keeps the other.
    TPerson* other = father ? GetMother() : GetFather();

    if (TMyData* old = GetParentFamily()) {
        old->DeleteByPathAndValue(kChil, XrefId);
        if (IsEmptyFamily(old))
            DeleteFamilyRecord(old);
        // Looked up only after the family may have been deleted, so that no line pointer is held
        // across that call.
        if (TMyData* line = Data->FindChild(kFamc))
            delete line;
        // Runs after both halves of the old link are gone; earlier, the rebuild would pick the
        // child up again.
        if (cache)
            cache->RebuildChildList();
    }
    cache = nullptr;
    // The father comes first in the call. SetFather(P) passes P and the present mother,
    // SetMother(P) the present father and P. A null parent leaves the child with the other one.
    if (AllData)
        AllData->SetParents(father ? parent : other, father ? other : parent, this);
    if (parent)
        parent->RebuildChildList();
}

void TPerson::SetFather(TPerson* father) { SetParent(true, father); }
void TPerson::SetMother(TPerson* mother) { SetParent(false, mother); }

void TPerson::RemoveParent(bool father, bool deleteEmptyFamily)
{
    // Kept in a local because the cache is cleared next, while the former parent's child list is
    // rebuilt at the very end.
    TPerson* former = father ? GetFather() : GetMother();
    if (!former)
        return;
    (father ? FatherCache : MotherCache) = nullptr;
    TMyData* line = Data->FindChild(kFamc);
    TPerson* other = father ? GetMother() : GetFather();
    // Fetched before the line is changed or deleted, since its value is the only way here to the
    // old family.
    TMyData* old = line && AllData ? AllData->GetRecord(kFam, line->GetValue()) : nullptr;

    if (other) {
        // The remaining parent's family without partner takes the child.
        const int index = other->IndexOfSpouse(nullptr);
        TMyData* alone = index >= 0 ? other->GetFamily(index) : nullptr;
        // The remaining parent keeps the same role: when the father goes, other is the mother and
        // is passed second.
        if (!alone && AllData)
            alone = father ? AllData->FindOrCreateFamily(nullptr, other) : AllData->FindOrCreateFamily(other, nullptr);
        if (alone) {
            alone->AddChildByPath(kChil, XrefId);
            other->RebuildChildList();
            // The existing FAMC line is pointed at the new family instead of being replaced, so
            // the child keeps one line for its parents.
            line->SetValue(alone->GetXrefId());
        }
    } else {
        delete line;
    }
    if (old) {
        // Takes out the other half of the old link. It comes before the test for emptiness, which
        // would otherwise still find this child.
        delete old->FindChildWithValue(kChil, XrefId);
        if (deleteEmptyFamily && IsLeftEmpty(old))
            DeleteFamilyRecord(old);
    }
    // The former parent's cached children must no longer hold this child, or
    // a later LinkChild on that parent would refuse it.
    former->RebuildChildList();
}

void TPerson::RemoveFather(bool deleteEmptyFamily) { RemoveParent(true, deleteEmptyFamily); }
void TPerson::RemoveMother(bool deleteEmptyFamily) { RemoveParent(false, deleteEmptyFamily); }

void TPerson::MoveToParentFamily(const QString& familyId)
{
    if (TMyData* line = GetFact(kFamc, 0)) {
        if (TMyData* old = AllData ? AllData->GetRecord(kFam, line->GetValue()) : nullptr) {
            old->DeleteByPathAndValue(kChil, XrefId);
            // The target is spared. An only child moved to the family it is already in empties it
            // for a moment, and it is filled again below.
            if (IsEmptyFamily(old) && old != AllData->GetRecord(kFam, familyId))
                DeleteFamilyRecord(old);
        }
    }
    SetValueByPath(kFamc, familyId);
    if (TMyData* family = AllData ? AllData->GetRecord(kFam, familyId) : nullptr)
        if (!HasExactTagValue(family, kChil, XrefId))
            family->AddChildByPath(kChil, XrefId);
}

// ---- children of a parent -----------------------------------------------------------------

bool TPerson::LinkChild(TPerson* child)
{
    // Trusts the cached list, so a list that still holds a removed child would block linking it
    // again. The functions here that unlink therefore rebuild it.
    if (!child || ChildList.contains(child))
        return false;
    ChildList.append(child);
    // Both parents are read before either is removed, because the one that stays is handed to
    // SetParents again. If a woman X is linked to a child of F and M, both are removed first, and
    // then F and X are set.
    TPerson* mother = child->GetMother();
    TPerson* father = child->GetFather();
    if (mother && mother != this)
        child->RemoveMother(true);
    if (father && father != this)
        child->RemoveFather(true);
    TPerson* newFather = nullptr;
    TPerson* newMother = nullptr;
    const int sex = GetSex();
    // The place this person already holds counts before the recorded sex. With neither to go by,
    // the father's place is taken if it is free and the mother's otherwise.
    if (this == father || sex == 1) {
        newFather = this;
        newMother = mother;
    } else if (this == mother || sex == 2) {
        newFather = father;
        newMother = this;
    } else if (!father) {
        newFather = this;
        newMother = mother;
    } else {
        newFather = father;
        newMother = this;
    }
    if (AllData)
        AllData->SetParents(newFather, newMother, child);
    return true;
}

void TPerson::UnlinkChild(TPerson* child, bool deleteEmptyFamily)
{
    if (!child)
        return;
    // Only an actual parent is removed; for any other person the call does nothing. The father's
    // place is tested first.
    if (child->GetFather() == this)
        child->RemoveFather(deleteEmptyFamily);
    else if (child->GetMother() == this)
        child->RemoveMother(deleteEmptyFamily);
}

void TPerson::RemoveChildAt(int n)
{
    if (TPerson* child = GetChild(n)) {
        UnlinkChild(child);
        return;
    }
    // Reached when there is no person at this position. The line itself may still exist and is
    // looked for family by family.
    if (n < 0)
        return;
    const int families = FamilyCount();
    for (int i = 0; i < families; ++i) {
        TMyData* family = GetFamily(i);
        const int count = wzk::FamilyChildCount(family);
        if (n < count) {
            delete GetChildLine(family, n);
            return;
        }
        // Turns the position into one within the next family. With 2 and 3 child lines, n = 3
        // becomes 1 and the second line of the second family is deleted. A position past the end
        // deletes nothing.
        n -= count;
    }
}

bool TPerson::RemoveChildFromFamily(int familyIndex, TPerson* child)
{
    TMyData* family = GetFamily(familyIndex);
    return family && RemoveChildFromFamily(family, child);
}

bool TPerson::RemoveChildFromFamily(TMyData* family, TPerson* child)
{
    if (!family || !child)
        return false;
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    GetPartners(family, h, w);
    TPerson* other = nullptr;
    // The stored parent is cleared on this person's side only; the other partner is remembered
    // because its child list changes too.
    if (this == h) {
        child->FatherCache = nullptr;
        other = w;
    } else if (this == w) {
        child->MotherCache = nullptr;
        other = h;
    }
    // Both halves of the link go, so the child leaves the family as a whole, not just one parent.
    // The family record stays even if this was its last child.
    family->DeleteByPathAndValue(kChil, child->XrefId);
    child->DeleteByPathAndValue(kFamc, family->GetXrefId());
    if (other)
        other->RebuildChildList();
    // Our own cached children must follow too, so that the child can be
    // linked again.
    RebuildChildList();
    return true;
}

// ---- partners ---------------------------------------------------------------------------------

bool TPerson::SetSpouse(int i, TPerson* partner)
{
    if (i < 0)
        return false;
    // Asked before the next call, which may add the very line that is being counted.
    const bool isNew = i >= FamilyCount();
    // Clearing a partner must not create a family, so new ones are allowed only when there is a
    // partner to enter.
    TMyData* family = GetOrCreateFamily(i, partner != nullptr);
    if (!family)
        return false;
    if (!partner) {
        // Deleting the family is a change the caller must see.
        return DeleteFamily(i);
    }
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    GetPartners(family, h, w);
    const QString partnerId = AllData ? AllData->GetPersonId(partner) : partner->XrefId;
    bool changed = false;
    QList<TPerson*> replaced;
    // Former partners are only gathered here, since the second call may still put one of them into
    // the other place.
    auto setRole = [&](const QString& role, const QString& id, TPerson* former) {
        if (family->SetValueByPath(role, id)) {
            changed = true;
            if (former && former->XrefId != id)
                replaced.append(former);
        }
    };
    // A place already held is kept, and the partner goes to the other one whatever the sexes are.
    if (this == h) {
        setRole(kWife, partnerId, w);
    } else if (this == w) {
        setRole(kHusb, partnerId, h);
    } else if (GetSex() == 1 || partner->GetSex() == 2) {
        // Neither place names this person yet, so the sexes decide. One fitting sex is enough:
        // this person male or the partner female.
        setRole(kHusb, XrefId, h);
        setRole(kWife, partnerId, w);
    } else {
        setRole(kWife, XrefId, w);
        setRole(kHusb, partnerId, h);
    }
    // A replaced partner keeps no FAMS line for a family that no longer names it.
    const QString familyId = family->GetXrefId();
    for (TPerson* former : std::as_const(replaced)) {
        // A former holder may only have changed places. If the partner stood as HUSB and this man
        // takes that place, the partner is gathered as replaced but is now WIFE and must keep the
        // FAMS line.
        if (IsPartner(family, former))
            continue;
        former->DeleteByPathAndValue(kFams, familyId);
        former->RebuildChildList();
    }
    // Adds the partner's half of the link only if it is missing, so setting the same partner again
    // makes no second line.
    if (!partner->FindChildWithValue(kFams, familyId))
        partner->AddChildByPath(kFams, familyId);
    return isNew || changed;
}

bool TPerson::DeleteFamily(int i)
{
    if (TMyData* family = GetFamily(i)) {
        // Copied first, because the record is gone when the id is needed to remove this person's
        // FAMS line.
        const QString id = family->GetXrefId();
        DeleteFamilyRecord(family);
        DeleteByPathAndValue(kFams, id);
        return true;
    }
    // Covers a line without a usable family record: there is nothing to delete but the line.
    if (TMyData* line = GetFamilyLine(i)) {
        delete line;
        return true;
    }
    return false;
}

namespace {

void SetMarriageValue(TPerson* person, int i, const QString& path, const QString& text)
{
    // An empty text creates no family, so clearing a date that was never set adds nothing.
    TMyData* family = person->GetOrCreateFamily(i, !text.isEmpty());
    if (!family)
        return;
    family->SetValueByPath(path, text);
    // A bare Y states that the marriage took place without giving details. Once a detail is
    // entered it is no longer needed and is taken out.
    if (!text.isEmpty() && HasExactTagValue(family, QStringLiteral("MARR"), QStringLiteral("Y")))
        if (TMyData* marr = family->FindChild(u"MARR"))
            marr->SetValue(QString());
    // The reverse case: a MARR line without lower lines gets the Y, so that the marriage itself
    // stays on record when its details are gone.
    if (TMyData* marr = family->FindChild(u"MARR"); marr && marr->ChildCount() == 0)
        marr->SetValue(QStringLiteral("Y"));
}

}  // namespace

void TPerson::SetMarriageDate(int i, const QString& date)
{
    SetMarriageValue(this, i, QStringLiteral("MARR.DATE"), date);
}

void TPerson::SetMarriagePlace(int i, const QString& place)
{
    SetMarriageValue(this, i, QStringLiteral("MARR.PLAC"), place);
}

bool TPerson::IsFamilyRecordMarriage(TMyData* family) const
{
    return family && IsMarriedFamily(family);
}

bool TPerson::IsFamilyMarriage(int i) { return IsFamilyRecordMarriage(GetFamily(i)); }

int TPerson::MarriageCount()
{
    return CountFamilyIndexes(this, [this](int i) { return IsFamilyMarriage(i); });
}

bool TPerson::IsMarriedTo(TPerson* partner)
{
    // Both tests apply to the same family. A marriage recorded in one family does not count for a
    // partner from another.
    return FirstFamilyIndex(this, [&](int i) { return GetSpouse(i) == partner && IsFamilyMarriage(i); }) >= 0;
}

bool TPerson::IsFamilyDivorced(int i)
{
    const TMyData* family = GetFamily(i);
    return family && IsDivorceLine(family->FindChild(u"DIV"));
}

bool TPerson::IsDivorcedFrom(TPerson* partner)
{
    return FirstFamilyIndex(this, [&](int i) { return GetSpouse(i) == partner && IsFamilyDivorced(i); }) >= 0;
}

QString TPerson::GetMarriageDate(int i)
{
    const TMyData* family = GetFamily(i);
    return family ? family->GetValueByPath(u"MARR.DATE") : QString();
}

QString TPerson::GetMarriagePlace(int i)
{
    const TMyData* family = GetFamily(i);
    const TMyData* marr = family ? family->FindChild(u"MARR") : nullptr;
    if (!marr)
        return QString();
    const QString place = marr->GetValueByPath(u"PLAC");
    // The place given for the marriage comes first; the town of its address is used only when that
    // is empty.
    return place.isEmpty() ? marr->GetValueByPath(u"ADDR.CITY") : place;
}

QString TPerson::GetFamilySortDate(int i) { return FamilySortDate(GetFamily(i)); }

bool TPerson::IsNameLineParentOf(TPerson* child)
{
    if (!child)
        return false;
    TPerson* father = child->GetFather();
    TPerson* mother = child->GetMother();
    // The father's answer is the opposite of the mother's, so with two different parents exactly
    // one of them is the name line parent. A father without a known mother is it by himself.
    if (this == father)
        return !mother || !mother->IsNameLineParentOf(child);
    if (this == mother) {
        if (!father)
            return true;
        const QString childName = child->GetSurnameWithPrefix();
        const QString fatherName = father->GetSurnameWithPrefix();
        // Tested before the mother's name, so the father wins when both names match the child's. A
        // father without a surname wins as well.
        if (fatherName.isEmpty() || MatchesTextPrefix(fatherName, childName))
            return false;
        const QString motherName = GetSurnameWithPrefix();
        if (motherName.isEmpty() || MatchesTextPrefix(motherName, childName))
            return true;
        // Neither surname fits the child's: the line then follows the father if the parents are
        // married and the mother if not.
        return !IsMarriedTo(father);
    }
    return false;
}

}  // namespace wzk
