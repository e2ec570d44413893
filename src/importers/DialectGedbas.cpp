// Files of the GEDBAS online database: families without content, child
// lines naming nobody, and children whose own lines do not link the family.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/AllData.h"
#include "core/Person.h"

namespace wzk {

using namespace dialect;

namespace {

using R = TRuleResult;

bool EmptyFamily(TMyData* n)
{
    return n->Level == 0 && !n->GetParent() &&
           (n->ChildCount() == 0 || (n->ChildCount() == 1 && n->ChildTag(0) == u"NOTE"));
}

bool FamilyChild(TMyData* n) { return n->Level == 1 && ParentIs(n, u"FAM"); }

TPerson* ChildOf(TMyData* chil) { return AllData && HasValue(chil) ? AllData->GetPerson(chil->GetValue()) : nullptr; }

bool ChildOfNobody(TMyData* n) { return FamilyChild(n) && !ChildOf(n); }

// A child linked to another family keeps that link and gets this one too:
// the family lists the child, so the child's lines name the family.
bool ChildWithoutLink(TMyData* n)
{
    if (!FamilyChild(n))
        return false;
    TPerson* child = ChildOf(n);
    return child && child->Data && !child->Data->FindChildWithValue(u"FAMC", n->GetParent()->GetXrefId());
}

R LinkChild(TMyData* n)
{
    ChildOf(n)->Data->AddChildByPath(u"FAMC", n->GetParent()->GetXrefId());
    return R::Keep;
}

const TDialectRule kGedbasRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"FAM", EmptyFamily, DeleteLine, 1},
    {u"CHIL", ChildOfNobody, DeleteLine, 1},
    {u"CHIL", ChildWithoutLink, LinkChild, 1},
};

}  // namespace

bool dialect::GedbasSerialRecord(const TMyData* root)
{
    return HasLineWhere(root, [](const TMyData* line) {
               if (line->GetTag() != u"CHIL" || line->Level != 1 || !AllData)
                   return false;
               const TPerson* child = AllData->GetPerson(normalize::Trimmed(line->GetValue()));
               return child && child->Data && !child->Data->FindChildWithValue(u"FAMC", line->GetRoot()->GetXrefId());
           });
}

bool TMyData::NormalizeFromGedbas() { return ApplyDialectRules(this, kGedbasRules); }

}  // namespace wzk
