// Files of the Synium family tree program: date words in place of dates,
// ages, the pedigree of each parent below the parent link, a FamilySearch
// id, its own event and fact tags, and bookkeeping tags the program drops.
// The shared rules of DialectSynium.h live here too.

#include "importers/DialectSynium.h"

#include "importers/DialectFacts.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextCompare.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/TagInfo.h"
#include "dates/DateDisplay.h"
#include "dates/DateValues.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace normalize;
using coretext::IsXref;

namespace dialect {

using R = TRuleResult;

namespace {


}  // namespace


// TrimValue stands first in the Synium table, so blanks around the word are gone by the time this
// compares it, and "dead" matches as well as "DEAD".
bool IsDeathWord(TMyData* n) { return ParentIs(n, u"DEAT") && (ValueIs(n, u"DEAD") || ValueIs(n, u"DECEASED")); }

// A line's rules run before its sub-lines are walked, so the DEAT has already passed the
// empty-event row, at a time when it still had this DATE. That is why the "Y" is set here and not
// left to that row.
R DeathWordToOccurred(TMyData* date)
{
    TMyData* deat = date->GetParent();
    if (!FirstSub(deat, u"PLAC"))
        deat->SetValue(QStringLiteral("Y"));
    return R::Delete;
}

bool IsNotMarriedWord(TMyData* n)
{
    // The second GetParent keeps out a MARR that is itself the top line; ParentIs comes first so
    // that the parent is there to ask.
    return ParentIs(n, u"MARR") && n->GetParent()->GetParent() && ValueIs(n, u"NOT MARRIED");
}

R NotMarriedToTag(TMyData* date)
{
    Retag(date->GetParent(), QStringLiteral("_MARR"));
    return R::Delete;
}

bool IsAgeWordDate(TMyData* n) { return ValueIs(n, u"INFANT") || ValueIs(n, u"CHILD") || ValueIs(n, u"STILLBORN"); }

// In the Synium table this row stands before the AGE row, so the new AGE line goes on to
// AgeNoteOfEvent in the same pass: a DATE "infant" becomes AGE "INFANT" and then a note, while
// "stillborn" stays as AGE "STILLBORN".
R AgeWordToAge(TMyData* date)
{
    Retag(date, QStringLiteral("AGE"));
    date->SetValue(LocaleUpperCase(date->GetValue()));
    return R::Keep;
}

bool IsAgeWithValue(TMyData* n) { return HasValue(n) && n->GetParent(); }

R AgeNoteOfEvent(TMyData* age)
{
    const R result = AgeToNote(age);
    TMyData* event = age->GetParent();
    // R::Delete means that the age went to a note. The event's own rules ran before this sub-line
    // was reached, so its empty-event step has to be made up here. As neither DATE nor PLAC is
    // there, EmptyDatedEvent has no line to delete in the middle of the walk and just sets "Y".
    if (result == R::Delete && event->Level == 1 && !FirstSub(event, u"DATE") && !FirstSub(event, u"PLAC") &&
        IsEmptyDatedEvent(event))
        EmptyDatedEvent(event);
    return result;
}

bool IsEmptyDatedEvent(TMyData* n)
{
    // An event that says "Y" has a value and drops out here, so a second run leaves it alone.
    if (n->Level > 1 || HasValue(n) || !IsEvent(n))
        return false;
    return FactKindFlag(n, 7);
}

R EmptyDatedEvent(TMyData* event)
{
    const bool indi = FactTableOf(event) == TFactTable::Indi;
    for (const char16_t* tag : {u"DATE", u"PLAC"}) {
        TMyData* line = FirstSub(event, QStringView(tag));
        // In an INDI event a value of blanks counts as empty; elsewhere the value must have no
        // characters at all. An INDI event with DATE "  " and PLAC "Bonn" loses the DATE and gets
        // no "Y", because the PLAC is still found below.
        if (line && (indi ? Trimmed(line->GetValue()) : line->GetValue()).isEmpty())
            delete line;
    }
    if (!FirstSub(event, u"DATE") && !FirstSub(event, u"PLAC"))
        event->SetValue(QStringLiteral("Y"));
    return R::Keep;
}

bool IsValuedEvent(TMyData* n)
{
    const QString& value = n->GetValue();
    // "Y" is the mark that EmptyDatedEvent and others set, so it must not count as a value, or it
    // would be moved into the note. The parent is required because EventValueToNote writes to it.
    if (n->Level > 1 || value.isEmpty() || value == u"Y" || !n->GetParent() || !IsEvent(n))
        return false;
    return FactTableOf(n) != TFactTable::None && !FactKindFlag(n, 2);
}

R EventValueToNote(TMyData* event)
{
    // The note belongs to the line above the event, not to the event. The text has to be handed
    // over before the next line clears it.
    AddToNote(event->GetParent(), event->GetValue());
    event->SetValue(QString());
    // Now empty, a dated kind says "Y" as the empty-event rule would make
    // it on the next run.
    if (IsEmptyDatedEvent(event))
        EmptyDatedEvent(event);
    return R::Keep;
}

// The line's own tag is not tested, so the tag list of the rule has to choose it; the Synium table
// uses this test for RECT, FILE and DATE alike.
bool IsMediaFile(TMyData* n) { return ParentIs(n, u"OBJE"); }

R FileTakesLinkForm(TMyData* file)
{
    TMyData* obje = file->GetParent();
    // The FORM is deleted once it is taken, so a single FORM goes to one FILE. With several FILE
    // lines that is the last one, as the walk runs from the last line to the first.
    if (TMyData* form = FirstSub(obje, u"FORM")) {
        file->SetValueByPath(u"FORM", form->GetValue());
        delete form;
        ++ImportChangeCount;
    }
    // The top line decides, not the OBJE above the FILE: in a media link inside a person's record
    // the TITL stays where it is.
    const TMyData* root = file->GetRoot();
    if (root && root->GetTag() == u"OBJE")
        if (TMyData* titl = FirstSub(obje, u"TITL")) {
            file->SetValueByPath(u"TITL", titl->GetValue());
            delete titl;
            ++ImportChangeCount;
        }
    return R::Keep;
}

bool IsMediaFileTag(TMyData* n) { return ParentIs(n, u"OBJE"); }

R ToFile(TMyData* n)
{
    Retag(n, QStringLiteral("FILE"));
    return R::Keep;
}

bool IsCreationReference(TMyData* n)
{
    const TMyData* type = FirstSub(n, u"TYPE");
    if (!type || !SameLocaleNoCase(Trimmed(type->GetValue()), QStringLiteral("Creation Date")))
        return false;
    // Three blanks and two colons are what a full day and time need: "12 MAR 2005 14:05:33"
    // passes, "MAR 2005 14:05:33" has two blanks and does not.
    return CountCharOccurrences(n->GetValue(), u' ') >= 3 && CountCharOccurrences(n->GetValue(), u':') == 2;
}

// The day in the held form of every DATE value: these programs write it as
// a GEDCOM date, now and then with the month in small letters.
QString HeldDay(const QString& text)
{
    // The upper-cased text is used only if it is a valid date, so "12 mar 2005" is read as "12 MAR
    // 2005", while other wording goes on with its letters as written.
    const QString upper = LocaleUpperCase(text);
    return GedcomDateToDisplay(IsValidGedcomDate(upper) ? upper : text);
}

R CreationReferenceToCrea(TMyData* refn)
{
    const QString value = refn->GetValue();
    // The last blank parts day and time, and p counts from 1. In "12 MAR 2005 14:05:33" it is 12,
    // so left(11) gives the day and mid(12) gives "14:05:33".
    const int p = LastPos(QStringLiteral(" "), value);
    TMyData* owner = refn->GetParent();
    TMyData* crea = FirstSub(owner, u"_CREA");
    if (!crea)
        crea = owner->ForcePath(u"_CREA");
    TMyData* date = crea->AddChildByPath(u"DATE", HeldDay(Trimmed(value.left(p - 1))));
    date->AddChildByPath(u"TIME", Trimmed(value.mid(p)));
    return R::Delete;
}

bool IsSourceUrl(TMyData* n) { return ParentIs(n, u"SOUR"); }

// AppendToNote skips a text that the note already holds, so a repeated address is not written
// twice. The line goes even when it is empty.
R ValueToParentNote(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), n->GetValue());
    return R::Delete;
}

bool IsContactLine(TMyData* n) { return n->Level == 1 && (ParentIs(n, u"SUBM") || ParentIs(n, u"REPO")); }

R ToEmail(TMyData* n)
{
    Retag(n, QStringLiteral("EMAIL"));
    return R::Keep;
}

R ToWww(TMyData* n)
{
    Retag(n, QStringLiteral("WWW"));
    return R::Keep;
}

QString WithoutTrailingCommas(const QString& value)
{
    QString t = Trimmed(value);
    // Each round drops one comma and trims again, so "Bonn, ," becomes "Bonn" and a lone ","
    // becomes empty. Commas inside the place stay.
    while (t.endsWith(u','))
        t = Trimmed(t.chopped(1));
    return t;
}

// This uses the same helper as PlaceWithoutTrailingCommas, so the test that picks the main-thread
// records and the rule that changes the place agree. Keep both on it.
bool PlaceCommasToStrip(const TMyData* line)
{
    return line->GetTag() == u"PLAC" && WithoutTrailingCommas(line->GetValue()) != line->GetValue();
}

R PlaceWithoutTrailingCommas(TMyData* plac)
{
    const QString t = WithoutTrailingCommas(plac->GetValue());
    if (t != plac->GetValue()) {
        plac->SetValue(t);
        ++ImportChangeCount;
    }
    return R::Keep;
}

R ToObjectDate(TMyData* n)
{
    Retag(n, QStringLiteral("_DATE"));
    return R::Keep;
}

// At most one of the two steps acts: EmptyDatedEvent leaves the value empty or "Y", and
// IsValuedEvent turns both down. Only the second is counted, as in the rule table.
void EventRowsAgain(TMyData* n)
{
    if (IsEmptyDatedEvent(n))
        EmptyDatedEvent(n);
    if (IsValuedEvent(n)) {
        EventValueToNote(n);
        ++ImportChangeCount;
    }
}

}  // namespace dialect

using namespace dialect;

namespace {

bool IsLinkValue(TMyData* n) { return IsXref(n->GetValue()); }

bool BelowRecordLine(TMyData* n) { return n->Level >= 1; }
// A record's own CHAN is at level 1 and stays; those further down go.
bool BelowRecordLines(TMyData* n) { return n->Level >= 2; }

R CreationLine(TMyData* n)
{
    if (n->Level != 1)
        return R::Delete;
    Retag(n, QStringLiteral("_CREA"));
    return R::Keep;
}

R FamilySearchId(TMyData* n)
{
    if (n->Level != 1)
        return R::Delete;
    Retag(n, QStringLiteral("IDNO"));
    n->SetValueByPath(u"TYPE", QStringLiteral("FamilySearch"));
    return R::Keep;
}

R SecondGivenNames(TMyData* secg)
{
    // GIVN "Anna" with SECG "Maria" gives GIVN "Anna Maria"; an empty SECG just goes.
    if (HasValue(secg)) {
        TMyData* name = secg->GetParent();
        name->SetValueByPath(u"GIVN", JoinWithSpace(name->GetValueByPath(u"GIVN"), secg->GetValue()));
    }
    return R::Delete;
}

bool HasSeveralTypes(TMyData* n) { return n->GetParent() && n->FindChildN(u"TYPE", 1); }
R OneType(TMyData* name)
{
    // Index 1 is the second TYPE, so the loop ends when the first alone is left.
    while (TMyData* second = name->FindChildN(u"TYPE", 1))
        delete second;
    return R::Keep;
}


// The walk runs from the last line to the first, so whichever of the source's PLAC and DATE stands
// lower in the file is joined to PUBL first.
R PlaceToPublication(TMyData* plac)
{
    TMyData* sour = plac->GetParent();
    if (HasValue(plac))
        sour->SetValueByPath(u"PUBL", JoinWithComma(sour->GetValueByPath(u"PUBL"), plac->GetValue()));
    return R::Delete;
}

R DateIntoPublication(TMyData* date)
{
    TMyData* sour = date->GetParent();
    if (HasValue(date))
        sour->SetValueByPath(u"PUBL", JoinWithSpace(sour->GetValueByPath(u"PUBL"), Parenthesize(date->GetValue())));
    return R::Delete;
}

// An AGNC already below DATA is at level 2, which SourceRecordLine does not match, so the moved
// line is left alone on a second run.
R AgencyToData(TMyData* agnc)
{
    TMyData* sour = agnc->GetParent();
    if (HasValue(agnc)) {
        TMyData* data = FirstSub(sour, u"DATA");
        if (!data)
            data = sour->ForcePath(u"DATA");
        data->SetValueByPath(u"AGNC", agnc->GetValue());
    }
    return R::Delete;
}

// A child's pedigree from the family's child line to the child's own
// parent link; "birth" needs no line.
bool ParentIsChild(TMyData* n) { return ParentIs(n, u"CHIL"); }
R ChildPedigree(TMyData* pedi)
{
    TMyData* chil = pedi->GetParent();
    TMyData* fam = chil->GetParent();
    // The CHIL value names the person, and the family's id finds the matching FAMC there. The step
    // for that other record carries its own copy of the pedigree, because this line is deleted on
    // return.
    if (!ValueIs(pedi, u"birth") && fam && AllData)
        if (TPerson* person = AllData->GetPerson(chil->GetValue()))
            if (TMyData* famc = person->Data->FindChildWithValue(u"FAMC", fam->GetXrefId()))
                RunBeyondRecord([famc, value = pedi->GetValue()] { famc->SetValueByPath(u"PEDI", value); });
    return R::Delete;
}

bool HasParentPedigrees(TMyData* n) { return FirstSub(n, u"_PEDH") || FirstSub(n, u"_PEDW"); }

// The pedigree of each parent (_PEDH, _PEDW): one value for both is the
// link's PEDI; different ones go to the family's child line.
// Without that family or line the link keeps its lines, so that nothing is
// lost and a second run finds the same.  Counts itself.
R ParentPedigrees(TMyData* famc)
{
    const QString h = famc->GetValueByPath(u"_PEDH"), w = famc->GetValueByPath(u"_PEDW");
    // One value alone, such as "birth" beside an empty one, counts as different and takes the
    // route through the family's child line, where the empty one is not written.
    if (h == w) {  // empty lines say nothing
        if (!h.isEmpty() && famc->GetValueByPath(u"PEDI") != h)
            famc->SetValueByPath(u"PEDI", h);
        famc->DeleteChildByTag(u"_PEDH", 0);
        famc->DeleteChildByTag(u"_PEDW", 0);
        ++ImportChangeCount;
        return R::Keep;
    }
    TMyData* fam = AllData ? AllData->GetRecord(QStringLiteral("FAM"), famc->GetValue()) : nullptr;
    TMyData* root = famc->GetRoot();
    TMyData* chil = fam && root ? fam->FindChildWithValue(u"CHIL", root->GetXrefId()) : nullptr;
    // This return comes before any deletion and before the count, so an unresolved link stays
    // untouched.
    if (!chil)
        return R::Keep;
    // The family's line is another record's: it follows on the main thread.
    RunBeyondRecord([chil, h, w] {
        if (!h.isEmpty())
            chil->SetValueByPath(u"_MREL", h);
        if (!w.isEmpty())
            chil->SetValueByPath(u"_FREL", w);
    });
    famc->DeleteChildByTag(u"_PEDH", 0);
    famc->DeleteChildByTag(u"_PEDW", 0);
    // A single PEDI cannot stand for two different values, so it goes too. The deletions may come
    // before the family's line is written, since that step holds copies of h and w.
    famc->DeleteChildByTag(u"PEDI", 0);
    ++ImportChangeCount;
    return R::Keep;
}

// Own event and fact tags as GEDCOM kinds, with a fixed type or the
// language's text of a type key.
struct TKindTag {
    const char16_t* Tag = nullptr;
    const char16_t* NewTag = nullptr;
    const char16_t* Type = nullptr;     // null: none, or the key's text
    const char16_t* TypeKey = nullptr;  // null: the fixed type
};
// A tag must stand both here and in the tag list of the OwnKind rule. Listed only there, it would
// be counted as a change with nothing done; listed only here, it would not be reached.
const TKindTag kKindTags[] = {
    {u"MISE", u"EVEN", u"Military", nullptr},
    {u"ILL", u"EVEN", nullptr, u"Synium.ILL"},   {u"DEED", u"EVEN", nullptr, u"Synium.DEED"},
    {u"MISC", u"EVEN", nullptr, u"Synium.MISC"}, {u"RACE", u"FACT", nullptr, u"Synium.RACE"},
    {u"EYES", u"FACT", nullptr, u"Synium.EYES"}, {u"HAIR", u"FACT", nullptr, u"Synium.HAIR"},
    {u"HEIG", u"FACT", nullptr, u"Synium.HEIG"}, {u"CLAN", u"FACT", nullptr, u"Synium.CLAN"},
    {u"COLO", u"FACT", nullptr, u"Synium.COLO"}, {u"NOBI", u"TITL", nullptr, nullptr},
    {u"MRCI", u"MARR", u"CIVIL", nullptr},       {u"MRRE", u"MARR", u"RELI", nullptr},
    {u"REFT", u"NOTE", nullptr, nullptr},        {u"TRIB", u"FACT", nullptr, u"Synium.TRIB"},
    {u"WEIG", u"FACT", nullptr, u"Synium.WEIG"},
};

R OwnKind(TMyData* n)
{
    for (const TKindTag& k : kKindTags) {
        if (n->GetTag() != QStringView(k.Tag))
            continue;
        Retag(n, QString::fromUtf16(k.NewTag));
        if (k.TypeKey)
            n->SetValueByPath(u"TYPE", TranslateKey(QString::fromUtf16(k.TypeKey)));
        else if (k.Type)
            n->SetValueByPath(u"TYPE", QString::fromUtf16(k.Type));
        // An MRCI without DATE and PLAC ends as MARR "Y" with TYPE "CIVIL"; with that value
        // neither event step below touches it.
        if (n->GetTag() == u"MARR" && !FirstSub(n, u"DATE") && !FirstSub(n, u"PLAC"))
            n->SetValue(QStringLiteral("Y"));
        // The OwnKind rule is the last row, so the event rows before it saw the old tag and have
        // to be applied to the new one here.
        EventRowsAgain(n);
        break;
    }
    return R::Keep;
}

// The order matters, as a line changed by one row meets the later rows in its new form. Values are
// trimmed before any word is compared, age words become AGE before the AGE row, and a source's
// PLAC loses its trailing commas before it joins PUBL. A count of 0 marks actions that count for
// themselves or are not counted.
const TDialectRule kSyniumRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"DATE", IsDeathWord, DeathWordToOccurred, 1},
    {u"DATE", IsNotMarriedWord, NotMarriedToTag, 1},
    {u"DATE", IsAgeWordDate, AgeWordToAge, 1},
    {u"AGE", IsAgeWithValue, AgeNoteOfEvent, 0},
    {u"_STE", IsLinkValue, DeleteLine, 1},
    {u"_COR _PRS _SEP _QUAL", nullptr, DeleteLine, 1},
    {u"LABL", BelowRecordLine, DeleteLine, 1},
    {u"CHAN", BelowRecordLines, DeleteLine, 1},
    {u"_CRE", nullptr, CreationLine, 1},
    {u"_FID", nullptr, FamilySearchId, 1},
    {nullptr, IsEmptyDatedEvent, EmptyDatedEvent, 0},
    {u"PLAC", nullptr, PlaceWithoutTrailingCommas, 0},
    {u"SECG", [](TMyData* n) { return ParentIs(n, u"NAME"); }, SecondGivenNames, 1},
    {u"NAME", HasSeveralTypes, OneType, 1},
    {u"PLAC", SourceRecordLine, PlaceToPublication, 1},
    {u"DATE", SourceRecordLine, DateIntoPublication, 1},
    {u"AGNC", SourceRecordLine, AgencyToData, 1},
    {u"PEDI", ParentIsChild, ChildPedigree, 1},
    {u"FAMC", HasParentPedigrees, ParentPedigrees, 0},
    {u"RECT", IsMediaFile, DeleteLine, 1},
    {u"_SIF _SMC", nullptr, DeleteLine, 1},
    {u"FILE", IsMediaFile, FileTakesLinkForm, 0},
    {nullptr, IsValuedEvent, EventValueToNote, 1},
    {u"DATE", IsMediaFile, ToObjectDate, 1},
    {u"MISE ILL DEED MISC RACE EYES HAIR HEIG CLAN COLO NOBI MRCI MRRE REFT TRIB WEIG", nullptr, OwnKind, 1},
};

}  // namespace

namespace dialect {

// Changed place values reach the place index: such records run on the
// main thread; the pedigrees of the other records' links follow there.
bool SyniumSerialRecord(const TMyData* root) { return HasLineWhere(root, PlaceCommasToStrip); }

}  // namespace dialect

bool TMyData::NormalizeFromSynium() { return ApplyDialectRules(this, kSyniumRules); }

}  // namespace wzk
