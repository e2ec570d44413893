// Files of the PAF genealogy program: date words, ages, the primary flag of
// the first parent link, italic marks, media links in the older layout,
// residences written as values, event values, and in source records empty
// repository links, quality marks, author abbreviations and call numbers.

#include "importers/DialectRows.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace dialect;
using namespace normalize;
using coretext::IsXref;

namespace {

bool FirstPrimaryFlag(const TVisit& v)
{
    const TMyData* famc = v.Node->GetParent();
    return v.Node->GetValue() == u"Y" && famc && famc->GetTag() == u"FAMC" && famc->GetParent() &&
           FirstSub(famc->GetParent(), u"FAMC") == famc;
}

bool IsPlaceResidence(const TVisit& v)
{
    const QString& value = v.Node->GetValue();
    return !value.isEmpty() && value != u"Y";
}

void Residence(TVisit& v)
{
    TMyData* resi = v.Node;
    const QString value = resi->GetValue();
    if (TMyData* plac = FirstSub(resi, u"PLAC")) {
        if (!plac->GetValue().contains(value)) {
            if (TMyData* addr = FirstSub(resi, u"ADDR")) {
                if (!addr->GetValue().contains(value))
                    addr->SetValue(JoinNonEmpty(addr->GetValue(), value, QStringLiteral("\r\n")));
            } else {
                resi->AddChildByPath(u"ADDR", value);
            }
        }
    } else {
        resi->AddChildByPath(u"PLAC", value);
    }
    resi->SetValue(QString());
    ++ImportChangeCount;
}

bool IsEmptyRepositoryLink(const TVisit& v)
{
    if (v.Level < 1 || v.Node->ChildCount() > 0 || !IsXref(v.Node->GetValue()) || !AllData)
        return false;
    const TMyData* repo = AllData->GetRecord(QStringLiteral("REPO"), v.Node->GetValue());
    return repo && repo->ChildCount() == 0;
}

bool SourceRecordLine(const TVisit& v) { return v.Level == 1 && ParentIs(v, u"SOUR"); }
bool BelowAuthor(const TVisit& v) { return ParentIs(v, u"AUTH"); }

void CallNumber(TVisit& v)
{
    const QString value = v.Node->GetValue();
    TMyData* sour = v.Node->GetParent();
    if (!value.isEmpty()) {
        TMyData* note = FirstSub(sour, u"NOTE");
        if (note && IsXref(note->GetValue()))
            sour->AddChildByPath(u"NOTE", value);
        else
            AddToNote(sour, TranslateKey(QStringLiteral("CALN")) + QStringLiteral(": ") + value);
    }
    Delete(v);
}

const TRow kPafRows[] = {
    {nullptr, HasValue, TrimValue},
    {u"_PRIMARY", FirstPrimaryFlag, Delete},
    {u"_ITALIC", Always, Delete},
    {u"DATE", IsDeadDate, DeadDate},
    {u"DATE", IsNotMarried, NotMarried},
    {u"DATE", IsAgeWord, AgeWord},
    {u"AGE", IsAgeNote, AgeNote},
    {u"FILE", IsMediaFile, MediaFile},
    {u"RESI", IsPlaceResidence, Residence},
    {nullptr, IsValuedEvent, EventValue},
    {u"REPO", IsEmptyRepositoryLink, Delete},
    {u"QUAY", SourceRecordLine, Delete},
    {u"ABBR", BelowAuthor, Delete},
    {u"CALN", SourceRecordLine, CallNumber},
};

}  // namespace

bool TMyData::NormalizeFromPaf() { return RunRows(this, kPafRows, &TMyData::NormalizeFromPaf); }

}  // namespace wzk
