// GEN_PLUS files: comments, certificates, split addresses, place details
// below PLAC, witnesses as text or links, married names on the family and
// source details, each turned into standard lines, notes, or the program's
// own location and repository records.

#include "importers/DialectRules.h"
#include "base/TextUtils.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/Coordinates.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;


QString T(const char* key) { return TranslateKey(QString::fromLatin1(key)); }
bool UnderPlac(TMyData* n) { return ParentIs(n, u"PLAC"); }
bool ValueUnderPlac(TMyData* n) { return HasValue(n) && UnderPlac(n); }
bool Level2OrDeeper(TMyData* n) { return n->Level >= 2; }

// The location record of a PLAC line: the one its _LOC line names (maybe
// none), else a new one named after the place and entered in the place list.
TMyData* LocationOf(TMyData* plac)
{
    // An existing _LOC line settles the matter: when its record is not found the result is null,
    // and no new record is made. Callers have to test for null.
    if (TMyData* loc = FirstSub(plac, u"_LOC"))
        return AllData->GetRecord(QStringLiteral("_LOC"), loc->GetValue());
    // The one made for the place before: a line left in place must not make
    // a further record on the next run.
    if (TOrteBackList* entry = FindPlaceEntry(plac->GetValue()); entry && !entry->LocId.isEmpty())
        if (TMyData* known = AllData->GetRecord(QStringLiteral("_LOC"), entry->LocId))
            return known;
    TMyData* rec = AllData->CreateRecord(QStringLiteral("_LOC"));
    if (!rec)
        return nullptr;
    rec->NewChild(u"NAME")->SetValueRaw(plac->GetValue());
    // The id stored here is what the lookup above finds for the next line with the same place
    // name, so that both share one record.
    if (TOrteBackList* entry = EnsurePlaceEntry(plac->GetValue()))
        entry->LocId = rec->GetXrefId();
    return rec;
}

// Makes a record on each call. Unlike LocationOf it neither searches for a known record nor enters
// the place list, and it returns null when no record could be created.
TMyData* NewLocation(const QString& name, const QString& locator)
{
    TMyData* rec = AllData->CreateRecord(QStringLiteral("_LOC"));
    if (!rec)
        return nullptr;
    rec->NewChild(u"NAME")->SetValueRaw(name);
    if (!locator.isEmpty())
        rec->NewChild(u"_MAIDENHEAD")->SetValueRaw(locator);
    return rec;
}

R CommentToNote(TMyData* n)
{
    Retag(n, QStringLiteral("NOTE"));
    TMyData* p = n->GetParent();
    if (!p)
        return R::Keep;
    // The comment goes before the first other NOTE line when it stands after it.
    for (int i = 0; i < p->ChildCount(); ++i) {
        TMyData* c = p->GetChild(i);
        // The line already carries the tag NOTE, so this test must come before the tag test, or
        // the line would be taken for another note. Reaching it first means that no note stands
        // before it.
        if (c == n)
            break;
        if (c->GetTag() == u"NOTE") {
            // The line stands behind position i, so releasing it does not shift i. With a NOTE at
            // 0 and the comment at 2, the comment lands at 0 and the old note moves to 1.
            std::unique_ptr<TMyData> owned = p->ReleaseChildAt(p->IndexOfChild(n));
            p->AdoptChild(QStringLiteral("NOTE"), std::move(owned), i);
            break;
        }
    }
    return R::Keep;
}

R CreationData(TMyData* n)
{
    // The old stamp must go before the retagging. Afterwards the search for _CREA could find this
    // very line and delete it.
    if (TMyData* p = n->GetParent())
        if (TMyData* old = FirstSub(p, u"_CREA"))
            p->DeleteChildAt(p->IndexOfChild(old));
    Retag(n, QStringLiteral("_CREA"));
    return R::Keep;
}

R Certificate(TMyData* n)
{
    Retag(n, QStringLiteral("SOUR"));
    n->SetValue(JoinWithSpace(T("CertificateNumber"), n->GetValue()));
    return R::Keep;
}

// Beside an existing ADDR the value becomes a further line of its text, unless the text already
// contains it. Without an ADDR the line itself turns into one and keeps its sub-lines.
R Site(TMyData* n)
{
    TMyData* p = n->GetParent();
    TMyData* addr = p ? FirstSub(p, u"ADDR") : nullptr;
    if (HasValue(n) && addr) {
        if (!addr->GetValue().contains(n->GetValue()))
            addr->SetValue(JoinNonEmpty(addr->GetValue(), n->GetValue(), kCrLf));
        return R::Delete;
    }
    Retag(n, QStringLiteral("ADDR"));
    return R::Keep;
}

// Street and number form one line of the address text: "Hauptstr." with a _NUM of "5" adds
// "Hauptstr. 5". An address that already contains this text is not changed.
R Street(TMyData* n)
{
    TMyData* addr = n->GetParent();
    if (!HasValue(n) || !addr || addr->GetTag() != u"ADDR")
        return R::Delete;
    QString street = n->GetValue();
    TMyData* num = FirstSub(addr, u"_NUM");
    if (num)
        street = JoinWithSpace(street, num->GetValue());
    if (!street.isEmpty() && !addr->GetValue().contains(street))
        addr->SetValue(JoinNonEmpty(addr->GetValue(), street, kCrLf));
    // The number goes even when the address already held the text. It is deleted only now because
    // its value was needed for the street.
    if (num)
        addr->DeleteChildAt(addr->IndexOfChild(num));
    return R::Delete;
}

R HouseNumber(TMyData* n)
{
    // Kept for the street line of the same address, which takes it up.
    if (HasValue(n) && ParentIs(n, u"ADDR") && FirstSub(n->GetParent(), u"_STRASSE"))
        return R::Keep;
    return R::Delete;
}

// The name is noted in the location record and not at the event, so that it is kept once for the
// place. This may create the record through LocationOf.
R AlternativeName(TMyData* n)
{
    if (ValueUnderPlac(n))
        if (TMyData* loc = LocationOf(n->GetParent()))
            AppendToNote(loc, T("AlternativePlaceName") + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}

R Supplement(TMyData* n)
{
    if (ValueUnderPlac(n)) {
        TMyData* plac = n->GetParent();
        plac->SetValue(JoinWithSpace(plac->GetValue(), n->GetValue()));
    }
    return R::Delete;
}

// Both partners get the name, but a married name with a value is not overwritten. Either partner
// may be missing.
R FamilyName(TMyData* n)
{
    if (HasValue(n) && ParentIs(n, u"FAM")) {
        for (TPerson* p : {GetHusband(n->GetParent()), GetWife(n->GetParent())})
            if (p && p->GetValueByPath(u"NAME._MARNM").isEmpty())
                p->SetValueByPath(QStringLiteral("NAME._MARNM"), n->GetValue());
    }
    return R::Delete;
}

// The locator is turned into a latitude and a longitude below a new MAP. An existing MAP wins, and
// the locator is then dropped.
R Maidenhead(TMyData* n)
{
    if (ValueUnderPlac(n) && !FirstSub(n->GetParent(), u"MAP")) {
        TMyData* map = n->GetParent()->NewChild(u"MAP");
        map->NewChild(u"LATI")->SetValue(LocatorToLatitude(n->GetValue()));
        map->NewChild(u"LONG")->SetValue(LocatorToLongitude(n->GetValue()));
    }
    return R::Delete;
}

// A _GOV line whose location takes no id stays, uncounted.
R GovId(TMyData* n)
{
    TMyData* loc = LocationOf(n->GetParent());
    if (!loc || FirstSub(loc, u"_GOV"))
        return R::Keep;
    loc->NewChild(u"_GOV")->SetValue(n->GetValue());
    // The rule for _GOV has a count of 0 in the table, so the change is counted here, and only
    // when the id has really moved.
    ++ImportChangeCount;
    return R::Delete;
}

R PlaceOfOrigin(TMyData* n)
{
    Retag(n, QStringLiteral("EVEN"));
    SetSub(n, u"TYPE", T("_BUERGERORT"));
    return R::Keep;
}

R Witness(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), T("_WITN") + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}

// The link is replaced by readable text in the parent's note: a RELA of "Godfather" gives
// "Godfather: " and the person's name, and without RELA the name stands alone. A link that finds
// no person leaves no note.
R AssociationToNote(TMyData* n)
{
    if (TPerson* p = AllData->GetPerson(n->GetValue())) {
        const QString rela = SubValue(n, u"RELA");
        // The stored text must not depend on display options.
        const QString text = (rela.isEmpty() ? QString() : rela + QStringLiteral(": ")) + GetPersonDisplayNameNoNumberOpt(p, false);
        AppendToNote(n->GetParent(), text);
    }
    return R::Delete;
}

R StatusFact(TMyData* n)
{
    Retag(n, QStringLiteral("FACT"));
    SetSub(n, u"TYPE", T("STAT"));
    return R::Keep;
}

// The line itself becomes the ADDR, so its sub-lines stay below the address, and the name moves to
// a new NAME beside it. That NAME has no sub-lines, so RepositoryNameWithLines does not match it
// again.
R RepositoryName(TMyData* n)
{
    const QString name = n->GetValue();
    Retag(n, QStringLiteral("ADDR"));
    n->SetValue(QString());
    n->GetParent()->NewChild(u"NAME")->SetValue(name);
    return R::Keep;
}

// Shared by the four rules below: the value goes into the parent's note behind the translated
// label, and an empty line goes without a note.
R NoteWith(TMyData* n, const char* key)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), T(key) + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}
R CertificateRef(TMyData* n) { return NoteWith(n, "CertificateNumber"); }
R WitnessesText(TMyData* n) { return NoteWith(n, "Witnesses"); }
R PublishedIn(TMyData* n) { return NoteWith(n, "PublishedIn"); }
R Year(TMyData* n) { return NoteWith(n, "Year2"); }

// The line stands below a NAME, so the grandparent is what holds the names. The alias becomes a
// further NAME there, next to the one it came from.
R Alias(TMyData* n)
{
    if (TMyData* record = n->GetParent()->GetParent()) {
        TMyData* name = record->NewChild(u"NAME");
        name->SetValue(n->GetValue());
        name->NewChild(u"GIVN")->SetValue(n->GetValue());
        name->NewChild(u"TYPE")->SetValue(QStringLiteral("aka"));
    }
    return R::Delete;
}

// Built like Alias, but the value is a surname and so is set between slashes, as GEDCOM marks it:
// "Meyer" gives the name "/Meyer/" with SURN "Meyer".
R UnifiedName(TMyData* n)
{
    if (TMyData* record = n->GetParent()->GetParent()) {
        TMyData* name = record->NewChild(u"NAME");
        name->SetValue(u'/' + n->GetValue() + u'/');
        name->NewChild(u"SURN")->SetValue(n->GetValue());
        name->NewChild(u"TYPE")->SetValue(QStringLiteral("unified"));
    }
    return R::Delete;
}

R TrimEnd(TMyData* n)
{
    const QString& v = n->GetValue();
    qsizetype end = v.size();
    // Codes 0 to 32 are cut, which covers the space, tabs and line breaks. A no-break space (160)
    // stays.
    while (end > 0 && v[end - 1].unicode() < 33)
        --end;
    if (end != v.size()) {
        n->SetValue(v.left(end));
        ++ImportChangeCount;
    }
    return R::Keep;
}

// The text becomes the name of a new record and the line then links to it. As TextUnderSour
// accepts no links, a later run passes the line over. If no record can be made, the text stays.
R SourceRepository(TMyData* n)
{
    if (TMyData* repo = AllData->CreateRecord(QStringLiteral("REPO"))) {
        repo->NewChild(u"NAME")->SetValue(n->GetValue());
        n->SetValue(repo->GetXrefId());
    }
    return R::Keep;
}

// The text of the _LOC line is taken as a locator: it moves to the new location record, which is
// named after the place, and the line keeps the link to that record.
R PlaceLocator(TMyData* n)
{
    if (TMyData* rec = NewLocation(n->GetParent()->GetValue(), n->GetValue()))
        n->SetValue(rec->GetXrefId());
    return R::Keep;
}

// The _LOC line beside the postal code decides which record takes it: a link leads to the record
// it names, a text serves as the locator of a new record, and without the line a new record gets
// just the place name.
R PostalCode(TMyData* n)
{
    TMyData* plac = n->GetParent();
    TMyData* holder = nullptr;
    TMyData* loc = FirstSub(plac, u"_LOC");
    if (!loc) {
        holder = NewLocation(plac->GetValue(), QString());
    } else if (!IsXrefValue(loc)) {
        // The locator has to be read before its line is deleted below.
        holder = NewLocation(plac->GetValue(), loc->GetValue());
        plac->DeleteChildAt(plac->IndexOfChild(loc));
    } else {
        holder = AllData->GetRecord(QStringLiteral("_LOC"), loc->GetValue());
    }
    if (holder)
        holder->NewChild(u"_POST")->SetValue(n->GetValue());
    return R::Delete;
}

R SourcePlace(TMyData* n)
{
    TMyData* sour = n->GetParent();
    TMyData* publ = FirstSub(sour, u"PUBL");
    if (!publ)
        publ = sour->NewChild(u"PUBL");
    publ->SetValue(JoinWithComma(publ->GetValue(), n->GetValue()));
    return R::Delete;
}

// A PLAC still waiting for SourcePlace takes the date first, so that place and date stay together.
// With PLAC "Wien" and DATE "1900" the publication ends with "Wien, 1900", whichever of the two
// lines is handled first.
R SourceDate(TMyData* n)
{
    TMyData* sour = n->GetParent();
    TMyData* target = FirstSub(sour, u"PLAC");
    if (!target)
        target = FirstSub(sour, u"PUBL");
    if (!target)
        target = sour->NewChild(u"PUBL");
    target->SetValue(JoinWithComma(target->GetValue(), n->GetValue()));
    return R::Delete;
}

// The name goes into the first NAME of each partner, which is made when missing. Here the mere
// presence of a _MARNM line blocks it, even an empty one, while FamilyName tests for a value.
R MarriedName(TMyData* n)
{
    TMyData* fam = n->GetParent();
    for (const char16_t* role : {u"HUSB", u"WIFE"}) {
        TPerson* p = AllData->GetPerson(SubValue(fam, role));
        if (!p)
            continue;
        TMyData* name = p->FindChildN(u"NAME", 0);
        if (!name)
            name = p->Data->NewChild(u"NAME");
        if (!FirstSub(name, u"_MARNM"))
            name->NewChild(u"_MARNM")->SetValue(n->GetValue());
    }
    return R::Delete;
}

// The SORT text becomes the name and the line's own value the surname: "von Berg" with SORT "Berg"
// gives "/Berg/" with SURN "von Berg". Without a SORT text no name is made.
R SortName(TMyData* n)
{
    TMyData* p = n->GetParent();
    const QString sort = SubValue(n, u"SORT");
    if (p && !sort.isEmpty()) {
        TMyData* name = p->NewChild(u"NAME");
        name->SetValue(u'/' + sort + u'/');
        name->NewChild(u"SURN")->SetValue(n->GetValue());
        name->NewChild(u"TYPE")->SetValue(QStringLiteral("sort"));
    }
    return R::Delete;
}

// Witnesses below a marriage are left as they are. The test for a parent also matters to Witness,
// which writes to the parent without checking it.
bool NotMarriage(TMyData* n) { return n->GetParent() && !ParentIs(n, u"MARR"); }
// Links below christenings, baptisms and marriages stay links; those below other lines become
// text.
bool NotChristening(TMyData* n)
{
    return n->GetParent() && !ParentIs(n, u"CHR") && !ParentIs(n, u"BAPM") && !ParentIs(n, u"MARR");
}
bool GovWithPlace(TMyData* n) { return ValueUnderPlac(n); }
bool RepositoryNameWithLines(TMyData* n) { return ParentIs(n, u"REPO") && n->ChildCount() > 0; }
bool UnderName(TMyData* n) { return ParentIs(n, u"NAME"); }
bool TextUnderSour(TMyData* n) { return UnderSour(n) && !IsXrefValue(n); }
bool TextUnderPlac(TMyData* n) { return UnderPlac(n) && !IsXrefValue(n); }
// The line's tag doubles as the record type to search, so this fits only tags that are named like
// their records, such as NOTE and SOUR.
bool DanglingLink(TMyData* n) { return IsXrefValue(n) && !AllData->GetRecord(n->GetTag(), n->GetValue()); }
bool NoPerson(TMyData* n) { return !AllData->GetPerson(n->GetValue()); }

// In the order they are tested; several may apply to one line.
const TDialectRule kGenPlusRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"_COM COMM", nullptr, CommentToNote, 1},
    {u"_CREAT", nullptr, CreationData, 1},
    {u"_CERT", nullptr, Certificate, 1},
    {u"_SITE SITE", nullptr, Site, 1},
    {u"_STRASSE", nullptr, Street, 1},
    {u"_NUM", nullptr, HouseNumber, 1},
    {u"_AON", nullptr, AlternativeName, 1},
    {u"VPLR", nullptr, DeleteLine, 1},
    {u"_ZUS", nullptr, DeleteLine, 1},
    {u"_SIC", nullptr, Supplement, 1},
    {u"_NAME", nullptr, FamilyName, 1},
    {u"_MAIDENHEAD", nullptr, Maidenhead, 1},
    {u"_GOV", GovWithPlace, GovId, 0},
    {u"_HEIM", nullptr, PlaceOfOrigin, 1},
    {u"FAM", IsRecordRoot, CohabitationOrMarriage, 0},
    {u"_WITN", NotMarriage, Witness, 1},
    {u"_ASSO", NotChristening, AssociationToNote, 1},
    {u"STAT", UnderIndi, StatusFact, 1},
    {u"NAME", RepositoryNameWithLines, RepositoryName, 1},
    {u"REFN", Level2OrDeeper, CertificateRef, 1},
    {u"_DEP", Level2OrDeeper, WitnessesText, 1},
    {u"ALIA", UnderName, Alias, 1},
    {u"NAMS", UnderName, UnifiedName, 1},
    {u"NAME ADDR", UnderSubm, TrimEnd, 0},
    {u"TYPE", UnderSubm, DeleteLine, 1},
    {u"REPO", TextUnderSour, SourceRepository, 1},
    {u"_LOC", TextUnderPlac, PlaceLocator, 1},
    {u"POST", UnderPlac, PostalCode, 1},
    {u"PLAC", UnderSour, SourcePlace, 1},
    {u"DATE", UnderSour, SourceDate, 1},
    {u"NAME", UnderFam, MarriedName, 1},
    {u"_PEI", UnderSour, PublishedIn, 1},
    {u"_JAG", UnderSour, Year, 1},
    {u"_KTIT", UnderSour, [](TMyData* n) { Retag(n, QStringLiteral("ABBR")); return R::Keep; }, 1},
    {u"_OFB", nullptr, SortName, 1},
    {u"NOTE SOUR", DanglingLink, DeleteLine, 1},
    {u"HUSB WIFE CHIL", NoPerson, DeleteLine, 1},
};

}  // namespace

namespace dialect {

// Place details make location records and enter the place list, links to
// persons read their names, family names and married names go to the
// partners, repository names make records.
bool GenPlusSerialRecord(const TMyData* root)
{
    // NAME is tested only for families, where it sets the married names of other records. In the
    // list below it would also match the ordinary names of persons.
    if (root->GetTag() == u"FAM" && FirstSub(root, u"NAME"))
        return true;
    // A new rule that reads or changes other records needs its tag in this list.
    return HasLineTagged(root, u"_AON _NAME _GOV _ASSO REPO _LOC POST");
}

}  // namespace dialect

bool TMyData::NormalizeFromGenPlus() { return ApplyDialectRules(this, kGenPlusRules); }

}  // namespace wzk
