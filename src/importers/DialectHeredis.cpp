// Files of the Heredis genealogy program: repositories named instead of
// linked, "?" as a sex, ages and times of events, the picture format beside
// the files of a media link, a health fact, source records with their own
// lines for addresses, dates, archives, quality and kind, a family status
// and a filiation line where GEDCOM has events and pedigree links, causes
// holding the text of facts, associations with title, type and role, and
// tags the program has no use for.

#include "importers/DialectFacts.h"
#include "importers/DialectSynium.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace normalize;
using namespace dialect;
using coretext::IsXref;

namespace {

using R = TRuleResult;


// The language's text for a value of the file, or the value itself.
QString HeredisLabel(const QString& value)
{
    const QString prefix = QStringLiteral("Heredis.");
    const QString text = TranslateKey(prefix + value);
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

// "Label: value" as a line of the line's note.
void LabelledToNote(TMyData* line, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        AppendToNote(line, TranslateKey(key) + QStringLiteral(": ") + value);
}

bool IsEmptyLink(TMyData* n) { return n->GetParent() && !HasValue(n); }
bool IsNamedRepository(TMyData* n) { return n->GetParent() && HasValue(n) && !IsXref(n->GetValue()); }

// The named repository becomes a record of its own.
R RepositoryByName(TMyData* repo)
{
    if (!AllData)
        return R::Keep;
    TMyData* record = AllData->CreateRecord(QStringLiteral("REPO"));
    if (!record)
        return R::Keep;
    record->AddChildByPath(u"NAME", repo->GetValue());
    repo->SetValue(record->GetXrefId());
    return R::Keep;
}

bool IsUnknownSex(TMyData* n) { return n->GetValue() == u"?"; }
R UnknownSex(TMyData* n)
{
    n->SetValue(QStringLiteral("U"));
    return R::Keep;
}

// The time of an event's date goes to the event's note; change and
// creation stamps keep theirs.
bool IsEventTime(TMyData* n)
{
    const TMyData* date = n->GetParent();
    const TMyData* event = date ? date->GetParent() : nullptr;
    return date && date->GetTag() == u"DATE" && event && event->GetTag() != u"CHAN" && event->GetTag() != u"_CREA";
}
R TimeToNote(TMyData* time)
{
    LabelledToNote(time->GetParent()->GetParent(), QStringLiteral("TIME"), time->GetValue());
    return R::Delete;
}

// Texts that begin with no-break spaces.
R WithoutLeadingNoBreakSpace(TMyData* n)
{
    QString t = Trimmed(n->GetValue());
    while (t.startsWith(QChar(0x00A0)))
        t.remove(0, 1);
    t = Trimmed(t);
    if (t != n->GetValue()) {
        n->SetValue(t);
        ++ImportChangeCount;
    }
    return R::Keep;
}


// The picture format of a media link belongs below its files.
R FormToFiles(TMyData* form)
{
    for (const TMyData::Entry& e : form->GetParent()->Children())
        if (e.Node && e.Node->GetTag() == u"FILE" && !FirstSub(e.Node.get(), u"FORM"))
            e.Node->AddChildByPath(u"FORM", form->GetValue());
    return R::Delete;
}

bool RecordLine(TMyData* n) { return n->Level == 1; }
R HealthToFact(TMyData* heal)
{
    Retag(heal, QStringLiteral("FACT"));
    heal->AddChildByPath(u"TYPE", TranslateKey(QStringLiteral("Heredis.HEAL")));
    return R::Keep;
}

bool SourceAddressBesidePublication(TMyData* n) { return SourceRecordLine(n) && FirstSub(n->GetParent(), u"PUBL"); }
R ValueToNote(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), n->GetValue());
    return R::Delete;
}
bool SourceAddress(TMyData* n) { return SourceRecordLine(n) && !FirstSub(n->GetParent(), u"PUBL"); }
R ToPublication(TMyData* n)
{
    Retag(n, QStringLiteral("PUBL"));
    return R::Keep;
}

R SourceDateToNote(TMyData* n)
{
    LabelledToNote(n->GetParent(), QStringLiteral("DATE"), n->GetValue());
    return R::Delete;
}
R ArchiveToNote(TMyData* n)
{
    LabelledToNote(n->GetParent(), QStringLiteral("Heredis._ARCH"), n->GetValue());
    return R::Delete;
}
bool IsTitleCallNumber(TMyData* n)
{
    const TMyData* titl = n->GetParent();
    return titl && titl->GetTag() == u"TITL" && titl->GetParent() && titl->GetParent()->GetTag() == u"SOUR";
}
R TitleCallNumberToNote(TMyData* n)
{
    LabelledToNote(n->GetParent()->GetParent(), QStringLiteral("CALN"), n->GetValue());
    return R::Delete;
}


// An empty fact whose text stands in its first CAUS line.
bool IsEmptyWithCause(TMyData* n) { return !HasValue(n) && FirstSub(n, u"CAUS"); }
R CauseToValue(TMyData* n)
{
    TMyData* caus = FirstSub(n, u"CAUS");
    n->SetValue(caus->GetValue());
    delete caus;
    return R::Keep;
}
// The same for an event of a kind that takes a value and no cause.
bool IsEventWithCauseAsText(TMyData* n)
{
    return n->Level <= 1 && IsEmptyWithCause(n) && IsEvent(n) && !FactKindFlag(n, 15) && FactKindFlag(n, 2);
}

bool HasTitle(TMyData* n) { return FirstSub(n, u"TITL"); }
R AssociationTitle(TMyData* asso)
{
    TMyData* titl = FirstSub(asso, u"TITL");
    if (HasValue(titl))
        asso->SetValueByPath(u"RELA", titl->GetValue());
    delete titl;
    for (const char16_t* tag : {u"TYPE", u"ROLE"})
        if (TMyData* line = FirstSub(asso, QStringView(tag)))
            delete line;
    return R::Keep;
}

bool IsEmptyWithType(TMyData* n) { return !HasValue(n) && FirstSub(n, u"TYPE"); }
R TypeToValue(TMyData* n)
{
    TMyData* type = FirstSub(n, u"TYPE");
    n->SetValue(type->GetValue());
    delete type;
    return R::Keep;
}

bool IsEmptyWithTwoTypes(TMyData* n)
{
    return !HasValue(n) && n->FindChildN(u"TYPE", 1) && !n->FindChildN(u"TYPE", 2);
}
R SecondTypeToValue(TMyData* n)
{
    TMyData* second = n->FindChildN(u"TYPE", 1);
    n->SetValue(second->GetValue());
    delete second;
    return R::Keep;
}

bool IsValueless(TMyData* n) { return !HasValue(n); }

// "YES" is the program's "Y"; "Y" is kept wherever it stands (the primary
// picture or occupation), other values go.
bool IsPrimaryYes(TMyData* n) { return n->GetValue() == u"YES" && UnderObje(n); }
R PrimaryYes(TMyData* n)
{
    n->SetValue(QStringLiteral("Y"));
    return R::Keep;
}
bool IsOtherPrimary(TMyData* n) { return n->GetValue() != u"Y"; }

// A family event the status names: made "Y" when it is missing or says
// nothing.
void FamilyEventOccurred(TMyData* fam, const char16_t* tag)
{
    TMyData* event = FirstSub(fam, QStringView(tag));
    if (!event)
        fam->AddChildByPath(QStringView(tag), QStringLiteral("Y"));
    else if (!HasValue(event) && !FirstSub(event, u"DATE") && !FirstSub(event, u"PLAC"))
        event->SetValue(QStringLiteral("Y"));
}

R FamilyStatus(TMyData* ust)
{
    TMyData* fam = ust->GetParent();
    if (ValueIs(ust, u"MARRIED"))
        FamilyEventOccurred(fam, u"MARR");
    else if (ValueIs(ust, u"ENGAGEMENT"))
        FamilyEventOccurred(fam, u"ENGA");
    else if (ValueIs(ust, u"DIVORCED"))
        FamilyEventOccurred(fam, u"DIV");
    else if (!ValueIs(ust, u"UNKNOWN") && !ValueIs(ust, u"OTHER"))
        LabelledToNote(fam, QStringLiteral("STAT"), HasValue(ust) ? HeredisLabel(ust->GetValue()) : QString());
    return R::Delete;
}

R Filiation(TMyData* fil)
{
    TMyData* person = fil->GetParent();
    TMyData* famc = FirstSub(person, u"FAMC");
    if (ValueIs(fil, u"LEGITIMATE_CHILD"))
        return R::Delete;
    if (ValueIs(fil, u"STILLBORN_CHILD")) {
        TMyData* deat = FirstSub(person, u"DEAT");
        if (!deat)
            deat = person->ForcePath(u"DEAT");
        deat->SetValue(QStringLiteral("Y"));
        deat->SetValueByPath(u"AGE", QStringLiteral("STILLBORN"));
    } else if (ValueIs(fil, u"ADOPTED_CHILD") && famc) {
        famc->SetValueByPath(u"PEDI", QStringLiteral("adopted"));
    } else if (HasValue(fil)) {
        LabelledToNote(person, QStringLiteral("Filiation"), HeredisLabel(fil->GetValue()));
    }
    return R::Delete;
}

R SourceType(TMyData* type)
{
    const QString value = type->GetValue();
    if (!value.isEmpty() && !ValueIs(type, u"Other")) {
        const QString prefix = QStringLiteral("Heredis.");
        QString text = TranslateKey(prefix + QString(value).replace(u' ', u'_'));
        if (text.startsWith(prefix))
            text = value;
        LabelledToNote(type->GetParent(), QStringLiteral("SourceType"), text);
    }
    return R::Delete;
}

// A person named as an associate: a level-2 association is the program's
// _ASSO; type and role lines go, and a missing relation reads "unknown".
// Counts what it changes.
R Association(TMyData* asso)
{
    if (asso->Level == 2) {
        Retag(asso, QStringLiteral("_ASSO"));
        ++ImportChangeCount;
    }
    bool changed = false;
    for (const char16_t* tag : {u"TYPE", u"ROLE"})
        if (TMyData* line = FirstSub(asso, QStringView(tag))) {
            delete line;
            changed = true;
        }
    if (asso->GetValueByPath(u"RELA").isEmpty()) {
        asso->SetValueByPath(u"RELA", TranslateKey(QStringLiteral("unknown")));
        changed = true;
    }
    if (changed)
        ++ImportChangeCount;
    return R::Keep;
}

const TDialectRule kHeredisRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"REPO", IsEmptyLink, DeleteLine, 1},
    {u"REPO", IsNamedRepository, RepositoryByName, 1},
    {u"SEX", IsUnknownSex, UnknownSex, 1},
    {u"LATI LONG", nullptr, CoordinateInStoredForm, 0},
    {u"AGE", IsAgeWithValue, AgeToNote, 0},
    {u"TIME", IsEventTime, TimeToNote, 1},
    {u"NOTE TEXT TITL OCCU", nullptr, WithoutLeadingNoBreakSpace, 0},
    {u"DATE", UnderObje, ToObjectDate, 1},
    {u"FORM", UnderObje, FormToFiles, 1},
    {u"HEAL", RecordLine, HealthToFact, 1},
    {u"WWW", SourceAddressBesidePublication, ValueToNote, 1},
    {u"WWW", SourceAddress, ToPublication, 1},
    {u"DATE", SourceRecordLine, SourceDateToNote, 1},
    {u"_ARCH", SourceRecordLine, ArchiveToNote, 1},
    {u"CALN", IsTitleCallNumber, TitleCallNumberToNote, 1},
    {u"WEB", SubmitterLine, ToWww, 1},
    {u"SIGN _CLS _ULS _FNA _SEC _FNM _ETI", nullptr, DeleteLine, 1},
    {u"RELI FACT EVEN IDNO", IsEmptyWithCause, CauseToValue, 1},
    {u"ASSO", HasTitle, AssociationTitle, 1},
    {u"OCCU", IsEmptyWithType, TypeToValue, 1},
    {nullptr, IsEventWithCauseAsText, CauseToValue, 1},
    {u"PLAC", nullptr, PlaceWithoutTrailingCommas, 0},
    {u"EVEN", IsEmptyWithTwoTypes, SecondTypeToValue, 1},
    {u"CALN", IsValueless, DeleteLine, 1},
    {u"QUAY", SourceRecordLine, DeleteLine, 1},
    {u"_QUAL", UnderSour, DeleteLine, 1},
    {u"_PRIM", IsPrimaryYes, PrimaryYes, 1},
    {u"_PRIM", IsOtherPrimary, DeleteLine, 1},
    {u"_UST", FamilyLine, FamilyStatus, 1},
    {u"_FIL", PersonLine, Filiation, 1},
    {u"TYPE", UnderSour, SourceType, 1},
    {u"FILE", UnderObje, FileTakesLinkForm, 0},
    {u"ASSO", nullptr, Association, 0},
};

}  // namespace

namespace dialect {

// Changed place values reach the place index, named repositories make
// records: such records run on the main thread.
bool HeredisSerialRecord(const TMyData* root)
{
    return HasLineWhere(root, [](const TMyData* n) {
        return PlaceCommasToStrip(n) || (n->GetTag() == u"REPO" && IsNamedRepository(const_cast<TMyData*>(n)));
    });
}

}  // namespace dialect

bool TMyData::NormalizeFromHeredis() { return ApplyDialectRules(this, kHeredisRules); }

}  // namespace wzk
