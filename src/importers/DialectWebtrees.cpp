// Files of webtrees: a name TYPE "birth" on a person's only name, married
// names between slashes, the call name starred in GIVN, times of events,
// restrictions of media records, several names of a repository, places as
// event values, CONT lines as sub-lines of notes, webtrees' own tags, a
// family status, several abbreviations of a source, citations inside notes
// and links to missing or empty note records.

#include "importers/DialectFacts.h"
#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace dialect;
using namespace normalize;

namespace {

using R = TRuleResult;



// The name TYPE "birth" says nothing when the person has one name only.
R OnlyNameIsBirthName(TMyData* name)
{
    TMyData* type = FirstSub(name, u"TYPE");
    TMyData* person = name->GetParent();
    int names = 0;
    for (const TMyData::Entry& e : person->Children())
        names += e.Node && e.Node->GetTag() == u"NAME" ? 1 : 0;
    if (type && type->GetValue() == u"birth" && names == 1) {
        name->DeleteChildAt(name->IndexOfChild(type));
        ++ImportChangeCount;
    }
    return R::Keep;
}

// "Anna /Meier/" as a married name keeps the surname only.
R MarriedNameBetweenSlashes(TMyData* name)
{
    TMyData* marnm = FirstSub(name, u"_MARNM");
    if (!marnm)
        return R::Keep;
    const QString v = marnm->GetValue();
    const qsizetype first = v.indexOf(u'/');
    const qsizetype last = LastDelimiterPos(v, QStringLiteral("/")) - 1;
    if (first < 0 || last <= first)
        return R::Keep;
    const QString surname = v.mid(first + 1, last - first - 1);
    if (surname.isEmpty())
        name->DeleteChildAt(name->IndexOfChild(marnm));
    else
        marnm->SetValue(surname);
    ++ImportChangeCount;
    return R::Keep;
}

// "Anna Maria* Luise": the starred word is the call name.
R StarredCallName(TMyData* name)
{
    TMyData* givn = FirstSub(name, u"GIVN");
    if (!givn)
        return R::Keep;
    QString v = givn->GetValue();
    const qsizetype star = v.indexOf(u'*');
    if (star < 0)
        return R::Keep;
    QString call = v.left(star);
    if (const qsizetype blank = call.lastIndexOf(u' '); blank >= 0)
        call = call.mid(blank + 1);
    if (!FirstSub(name, u"_RUFNAME"))
        name->NewChild(u"_RUFNAME")->SetValue(call);
    if (star == v.size() - 1 || v.at(star + 1) == u' ')
        v.remove(star, 1);
    else
        v[star] = u' ';
    if (v != givn->GetValue()) {
        givn->SetValue(v);
        ++ImportChangeCount;
    }
    return R::Keep;
}

bool EventTime(TMyData* n)
{
    const TMyData* date = n->GetParent();
    const TMyData* event = date ? date->GetParent() : nullptr;
    return date && date->GetTag() == u"DATE" && event && event->GetTag() != u"CHAN" && event->GetTag() != u"_CREA";
}

// The time of an event goes to its note: dates hold no times.
R TimeIntoNote(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent()->GetParent(), TranslateKey(QStringLiteral("TIME")) + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}

bool MediaRecordLine(TMyData* n) { return n->Level == 1 && ParentIs(n, u"OBJE"); }

bool LaterRepositoryName(TMyData* n)
{
    return n->Level == 1 && ParentIs(n, u"REPO") && FirstSub(n->GetParent(), u"NAME") != n;
}

R IntoFirstName(TMyData* n)
{
    TMyData* first = FirstSub(n->GetParent(), u"NAME");
    if (first->GetValue() != n->GetValue())
        first->SetValue(JoinNonEmpty(first->GetValue(), n->GetValue(), QStringLiteral(" / ")));
    return R::Delete;
}

// An event of a kind without a value field that holds a value: the place
// (the person editor offers "date and place unknown" for such kinds).
bool PlaceAsValue(TMyData* n)
{
    if (n->Level != 1 || !(ParentIs(n, u"INDI") || ParentIs(n, u"FAM")) || !TagInfo)
        return false;
    const QString& v = n->GetValue();
    return TagInfo->TagKind(n->GetTag()) == 1 && !v.isEmpty() && v != u"Y" && !FactKindFlag(n, 2) &&
           FactKindFlag(n, 4);
}

R PlaceFromValue(TMyData* n)
{
    ValueToPlaceOrAddress(n);
    return R::Keep;
}

// CONT lines below a note record continue its text, in file order (the walk
// goes from the last line to the first, so the record joins them).
bool NoteWithContinuations(TMyData* n) { return n->Level == 0 && FirstSub(n, u"CONT"); }

R JoinContinuations(TMyData* note)
{
    QString text = note->GetValue();
    for (const TMyData::Entry& e : note->Children()) {
        if (!e.Node || e.Node->GetTag() != u"CONT")
            continue;
        const QString& line = e.Node->GetValue();
        text = StartsWithText(line, kCrLf) ? text + line : JoinNonEmpty(text, line, kCrLf);
    }
    for (int i = note->ChildCount() - 1; i >= 0; --i)
        if (note->ChildTag(i) == u"CONT") {
            note->DeleteChildAt(i);
            ++ImportChangeCount;
        }
    note->SetValue(text);
    return R::Keep;
}

bool WebtreesTag(TMyData* n) { return n->GetTag().startsWith(u"_WT_"); }


R StatusAsMarriageType(TMyData* n)
{
    const QString text = n->GetValueByPath(u"PLAC");
    TMyData* marr = FirstSub(n->GetParent(), u"MARR");
    if (!text.isEmpty() && marr && !FirstSub(marr, u"TYPE"))
        marr->NewChild(u"TYPE")->SetValue(text);
    return R::Delete;
}


R OneAbbreviation(TMyData* sour)
{
    TMyData* first = FirstSub(sour, u"ABBR");
    for (int i = sour->ChildCount() - 1; i >= 0; --i)
        if (TMyData* c = sour->GetChild(i); c && c != first && c->GetTag() == u"ABBR") {
            sour->DeleteChildAt(i);
            ++ImportChangeCount;
        }
    return R::Keep;
}

bool CitationInNoteLine(TMyData* n) { return n->Level == 2 && ParentIs(n, u"NOTE") && n->GetParent()->GetParent(); }


bool LinkToNoText(TMyData* n)
{
    if (!n->GetParent() || !coretext::IsXref(n->GetValue()) || !AllData)
        return false;
    const TMyData* note = AllData->GetRecord(n->GetTag(), n->GetValue());
    return !note || IsEmptyNoteRecord(note);
}

// The record pass over the note records deletes the empty ones itself: a
// note record never deletes another while that pass walks them.
R DropLinkAndEmptyNote(TMyData* n)
{
    if (n->GetRoot()->GetTag() != u"NOTE" && AllData->GetRecord(n->GetTag(), n->GetValue()))
        AllData->DeleteRecord(n->GetTag(), n->GetValue());
    return R::Delete;
}

const TDialectRule kWebtreesRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"NAME", PersonLine, OnlyNameIsBirthName, 0},
    {u"NAME", PersonLine, MarriedNameBetweenSlashes, 0},
    {u"NAME", PersonLine, StarredCallName, 0},
    {u"TIME", EventTime, TimeIntoNote, 1},
    {u"RESN", MediaRecordLine, DeleteLine, 1},
    {u"NAME", LaterRepositoryName, IntoFirstName, 1},
    {nullptr, PlaceAsValue, PlaceFromValue, 1},
    {u"NOTE", NoteWithContinuations, JoinContinuations, 0},
    {nullptr, WebtreesTag, DeleteLine, 1},
    {u"_PREF _PAREN _NAME", nullptr, DeleteLine, 1},
    {u"_STAT", FamilyLine, StatusAsMarriageType, 1},
    {u"SOUR", SourceRecord, OneAbbreviation, 0},
    {u"SOUR", CitationInNoteLine, CitationUpToFact, 1},
    {u"NOTE", LinkToNoText, DropLinkAndEmptyNote, 1},
};

}  // namespace

namespace dialect {

// Event values become places (the place index follows), a trimmed place
// value changes it, and links to missing or empty note records delete them:
// such records run on the main thread.
bool WebtreesSerialRecord(const TMyData* root)
{
    return HasLineWhere(root, [](const TMyData* n) {
        if (PlaceValueUntrimmed(n) || PlaceAsValue(const_cast<TMyData*>(n)))
            return true;
        return n->GetTag() == u"NOTE" && LinkToNoText(const_cast<TMyData*>(n));
    });
}

}  // namespace dialect

bool TMyData::NormalizeFromWebtrees() { return ApplyDialectRules(this, kWebtreesRules); }

}  // namespace wzk
