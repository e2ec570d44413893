// Files of the PAF genealogy program: date words, ages, the primary flag of
// the first parent link, italic marks, media links in the older layout,
// residences written as values, event values, and in source records empty
// repository links, quality marks, author abbreviations and call numbers.
// The date words, ages, media links and event values are the rules the
// Synium normaliser shares (DialectSynium.h).

#include "importers/DialectSynium.h"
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

using R = TRuleResult;

bool FirstPrimaryFlag(TMyData* n)
{
    const TMyData* famc = n->GetParent();
    return n->GetValue() == u"Y" && famc && famc->GetTag() == u"FAMC" && famc->GetParent() &&
           FirstSub(famc->GetParent(), u"FAMC") == famc;
}


bool IsPlaceResidence(TMyData* n)
{
    const QString& value = n->GetValue();
    return !value.isEmpty() && value != u"Y";
}

R ResidenceIntoPlace(TMyData* resi)
{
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
    return R::Keep;
}

bool IsEmptyRepositoryLink(TMyData* n)
{
    if (n->Level < 1 || n->ChildCount() > 0 || !IsXref(n->GetValue()) || !AllData)
        return false;
    const TMyData* repo = AllData->GetRecord(QStringLiteral("REPO"), n->GetValue());
    return repo && repo->ChildCount() == 0;
}

bool BelowAuthor(TMyData* n) { return ParentIs(n, u"AUTH"); }

R CallNumber(TMyData* caln)
{
    const QString value = caln->GetValue();
    TMyData* sour = caln->GetParent();
    if (!value.isEmpty()) {
        TMyData* note = FirstSub(sour, u"NOTE");
        if (note && IsXref(note->GetValue()))
            sour->AddChildByPath(u"NOTE", value);
        else
            AddToNote(sour, TranslateKey(QStringLiteral("CALN")) + QStringLiteral(": ") + value);
    }
    return R::Delete;
}

// No empty-event rule here: an age word's event keeps its empty value.
const TDialectRule kPafRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"_PRIMARY", FirstPrimaryFlag, DeleteLine, 1},
    {u"_ITALIC", Always, DeleteLine, 1},
    {u"DATE", IsDeathWord, DeathWordToOccurred, 1},
    {u"DATE", IsNotMarriedWord, NotMarriedToTag, 1},
    {u"DATE", IsAgeWordDate, AgeWordToAge, 1},
    {u"AGE", IsAgeWithValue, AgeToNote, 0},
    {u"FILE", IsMediaFile, FileTakesLinkForm, 0},
    {u"RESI", IsPlaceResidence, ResidenceIntoPlace, 1},
    {nullptr, IsValuedEvent, EventValueToNote, 1},
    {u"REPO", IsEmptyRepositoryLink, DeleteLine, 1},
    {u"QUAY", SourceRecordLine, DeleteLine, 1},
    {u"ABBR", BelowAuthor, DeleteLine, 1},
    {u"CALN", SourceRecordLine, CallNumber, 1},
};

}  // namespace

bool TMyData::NormalizeFromPaf() { return ApplyDialectRules(this, kPafRules); }

}  // namespace wzk
