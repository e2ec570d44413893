/*
 * Sorts family records by how their marriage is recorded and rewrites those the user settles.
 * GetPartnerStatus classifies one family, and CollectPartnerStatusFamilies applies it to the whole
 * store. The two Mark functions edit the lines and then finish through TouchPartners.
 */
#include "quality/PartnerStatus.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"

namespace wzk {

TPartnerStatus GetPartnerStatus(const TMyData* family)
{
    if (!family || (!family->FindChild(u"HUSB") && !family->FindChild(u"WIFE")))
        return TPartnerStatus::Other;
    // Tested before the marriage line, so a family counted as not married is Unmarried whatever
    // its MARR holds.
    if (IsNotMarriedFamily(family))
        return TPartnerStatus::Unmarried;
    const TMyData* marr = family->FindChild(u"MARR");
    if (IsMarriedFamily(family) && marr && IsEmptyEx(marr, false))
        return TPartnerStatus::MarriedWithoutData;
    return TPartnerStatus::Other;
}

void CollectPartnerStatusFamilies(QList<TMyData*>& married, QList<TMyData*>& unmarried)
{
    const TRecordList* list = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr;
    // Without a list the index starts at -1 and the loop is skipped. Both output lists are
    // appended to, not cleared.
    for (int i = list ? list->Count() - 1 : -1; i >= 0; --i) {
        TMyData* family = list->RecordAt(i);
        switch (GetPartnerStatus(family)) {
        case TPartnerStatus::MarriedWithoutData:
            married.append(family);
            break;
        case TPartnerStatus::Unmarried:
            unmarried.append(family);
            break;
        case TPartnerStatus::Other:
            break;
        }
    }
}

namespace {

void TouchPartners(TMyData* family)
{
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    GetPartners(family, husband, wife);
    if (husband)
        husband->TouchChangeDate();
    if (wife)
        wife->TouchChangeDate();
    // Set even when neither partner is found, since the family's lines have changed anyway.
    SetDataModified(true);
}

}  // namespace

void MarkFamilyMarried(TMyData* family)
{
    if (!family)
        return;
    // Removes the two lines MarkFamilyUnmarried writes, so the family does not keep both
    // statements.
    family->DeleteByPath(u"_STAT");
    family->DeleteByPath(u"_MARR");
    TMyData* marr = family->FindChild(u"MARR");
    if (!marr)
        marr = family->ForcePath(u"MARR");
    // A marriage line with content (a note, say) stays as it is.
    if (IsEmpty(marr)) {
        family->ClearChildContent(u"MARR");
        marr->SetValue(QStringLiteral("Y"));
    }
    TouchPartners(family);
}

void MarkFamilyUnmarried(TMyData* family)
{
    if (!family)
        return;
    family->SetValueByPath(u"_STAT", QStringLiteral("NOT MARRIED"));
    family->SetValueByPath(u"_MARR", QStringLiteral("N"));
    // No IsEmpty test here, unlike in MarkFamilyMarried: existing marriage details are not kept.
    family->ClearChildContent(u"MARR");
    TouchPartners(family);
}

}  // namespace wzk
