// Files of the GEDitCOM genealogy program: ages, media links with _FILE and
// in the older layout, a creation stamp written as a reference number,
// source addresses and dates, aliases as plain names, married names,
// adoptions below a family's child line, "None" children, coordinates as
// one text, notes of addresses, e-mail addresses of persons and families,
// and display tags the program has no use for.

#include "importers/DialectFacts.h"
#include "importers/DialectSynium.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/Coordinates.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace normalize;
using namespace dialect;
using coretext::IsXref;

namespace {

using R = TRuleResult;

bool HasParentNoLink(TMyData* n) { return n->GetParent() && !IsXref(n->GetValue()); }

R AliasToName(TMyData* alia)
{
    Retag(alia, QStringLiteral("NAME"));
    alia->SetValueByPath(u"TYPE", QStringLiteral("alias"));
    return R::Keep;
}

R ToMarriedName(TMyData* n)
{
    Retag(n, QStringLiteral("_MARNM"));
    return R::Keep;
}

// The child's parent link to this family, when there is one.
TMyData* AdoptedChildLink(TMyData* adop)
{
    TMyData* chil = adop->GetParent();
    TMyData* fam = chil ? chil->GetParent() : nullptr;
    if (!fam || fam->GetParent() || fam->GetTag() != u"FAM" || chil->GetTag() != u"CHIL" || !AllData)
        return nullptr;
    TPerson* person = AllData->GetPerson(chil->GetValue());
    return person ? person->Data->FindChildWithValue(u"FAMC", fam->GetXrefId()) : nullptr;
}

bool IsChildAdoption(TMyData* n) { return AdoptedChildLink(n); }
// The child's link is another record's: it follows on the main thread.
R ChildAdoption(TMyData* adop)
{
    RunBeyondRecord([link = AdoptedChildLink(adop)] { link->SetValueByPath(u"PEDI", QStringLiteral("adopted")); });
    return R::Delete;
}

bool IsNone(TMyData* n) { return n->GetValue() == u"None"; }
R NoChildren(TMyData* n)
{
    n->SetValue(QStringLiteral("0"));
    return R::Keep;
}

bool IsPlaceCoordinates(TMyData* n)
{
    return ParentIs(n, u"PLAC") && CountCharOccurrences(n->GetValue(), u',') == 1;
}

R CoordinatesToMap(TMyData* gps)
{
    Retag(gps, QStringLiteral("MAP"));
    QString t = Trimmed(gps->GetValue());
    if (t.startsWith(u'(') && t.endsWith(u')'))
        t = t.mid(1, t.size() - 2);
    gps->SetValue(QString());
    const qsizetype comma = t.indexOf(u',');
    gps->SetValueByPath(u"LATI", StoredCoordinate(Trimmed(t.left(comma)), true));
    gps->SetValueByPath(u"LONG", StoredCoordinate(Trimmed(t.mid(comma + 1)), false));
    return R::Keep;
}

R DateToPublication(TMyData* date)
{
    TMyData* sour = date->GetParent();
    sour->SetValueByPath(u"PUBL", JoinWithComma(sour->GetValueByPath(u"PUBL"), date->GetValue()));
    return R::Delete;
}


bool IsObjectLocation(TMyData* n)
{
    return UnderObje(n) && !IsXref(n->GetValue()) && FirstSub(n->GetParent(), u"FILE");
}
R LocationToTitle(TMyData* loc)
{
    TMyData* file = FirstSub(loc->GetParent(), u"FILE");
    file->SetValueByPath(u"TITL", JoinWithSpace(file->GetValueByPath(u"TITL"), Parenthesize(loc->GetValue())));
    return R::Delete;
}

bool IsLink(TMyData* n) { return IsXref(n->GetValue()); }

// The nearest line above an address that takes notes.  The address itself
// is passed over: its note would come back to where it was, counted on
// every run.
TMyData* NoteTakerAbove(TMyData* note)
{
    for (TMyData* p = note->GetParent()->GetParent(); p; p = p->GetParent())
        if (FactKindFlag(p, 12))
            return p;
    return nullptr;
}
bool IsAddressNote(TMyData* n) { return ParentIs(n, u"ADDR") && NoteTakerAbove(n); }
R AddressNoteUp(TMyData* note)
{
    NoteTakerAbove(note)->AddChildByPath(u"NOTE", note->GetValue());
    return R::Delete;
}

bool IsRecordEmail(TMyData* n) { return n->Level == 1 && (ParentIs(n, u"INDI") || ParentIs(n, u"FAM")); }
R EmailToResidence(TMyData* email)
{
    Retag(email, QStringLiteral("EMAIL"));
    TMyData* record = email->GetParent();
    TMyData* resi = FirstSub(record, u"RESI");
    if (!resi)
        resi = record->ForcePath(u"RESI");
    if (!FirstSub(resi, u"ADDR"))
        resi->NewChild(u"ADDR");
    AppendCopy(resi, email);
    return R::Delete;
}

const TDialectRule kGeditcomRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"AGE", IsAgeWithValue, AgeToNote, 0},
    {u"_FILE", IsMediaFileTag, ToFile, 1},
    {u"REFN", IsCreationReference, CreationReferenceToCrea, 1},
    {u"_URL", IsSourceUrl, ValueToParentNote, 1},
    {u"FILE", IsMediaFile, FileTakesLinkForm, 0},
    {u"ALIA", HasParentNoLink, AliasToName, 1},
    {u"_MAR", HasParentNoLink, ToMarriedName, 1},
    {u"ADOP", IsChildAdoption, ChildAdoption, 1},
    {u"NCHI", IsNone, NoChildren, 1},
    {u"_GPS", IsPlaceCoordinates, CoordinatesToMap, 1},
    {u"_DATE", UnderSour, DateToPublication, 1},
    {u"_ZOOM _SCALE", UnderObje, DeleteLine, 1},
    {u"_LOC", IsObjectLocation, LocationToTitle, 1},
    {u"_TYPE", UnderSour, DeleteLine, 1},
    {u"_NOPOR", nullptr, DeleteLine, 1},
    {u"_LOG", IsLink, DeleteLine, 1},
    {u"_KEY _DIST", nullptr, DeleteLine, 1},
    {u"NOTE", IsAddressNote, AddressNoteUp, 1},
    {u"_EMAIL", IsRecordEmail, EmailToResidence, 1},
    {u"_EMAIL", IsContactLine, ToEmail, 1},
    {u"_URL", IsContactLine, ToWww, 1},
};

}  // namespace

bool TMyData::NormalizeFromGeditcom() { return ApplyDialectRules(this, kGeditcomRules); }

}  // namespace wzk
