// Ahnen-Chronik files: the free text of a fact as a level-1 TEXT line after
// it, change dates below single facts, SITE for a residence, ASSO below
// facts, a place below the record, an occupation whose text stands in CAUS
// or NOTE, note records in TITL and TEXT, FORM and TITL beside FILE.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextUtils.h"
#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;


// A level-1 TEXT line after another line: its sub-lines and its text go to
// the line before it.
bool TextAfterLine(TMyData* n)
{
    return n->Level == 1 && n->GetParent() && n->GetParent()->IndexOfChild(n) > 0;
}

R TextIntoPrevious(TMyData* text)
{
    TMyData* record = text->GetParent();
    TMyData* previous = record->GetChild(record->IndexOfChild(text) - 1);
    while (text->ChildCount() > 0)
        AdoptChild(previous, text->GetChild(0));
    TMyData* note = FirstSub(previous, u"NOTE");
    // A link to a note record is never extended.
    if (!note || coretext::IsXref(note->GetValue()))
        note = previous->NewChild(u"NOTE");
    note->SetValue(JoinNonEmpty(note->GetValue(), text->GetValue(), kCrLf));
    return R::Delete;
}

const TDialectRule kTextRules[] = {
    {u"TEXT", TextAfterLine, TextIntoPrevious, 1},
};

bool BelowLevel1(TMyData* n) { return n->Level > 1; }
R RetagResi(TMyData* n)
{
    Retag(n, QStringLiteral("RESI"));
    return R::Keep;
}

R AssociationToCustom(TMyData* n)
{
    Retag(n, QStringLiteral("_ASSO"));
    return R::Keep;
}

R RecordPlace(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), TranslateKey(QStringLiteral("PLAC")) + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}

// The text of an occupation without value stands in CAUS or a short NOTE.
// Counted when anything changed (an occupation that keeps its long note is
// no change, and a second run must count nothing).
bool EmptyValue(TMyData* n) { return n->GetValue().isEmpty(); }
R Occupation(TMyData* occu)
{
    bool changed = false;
    if (TMyData* caus = FirstSub(occu, u"CAUS")) {
        occu->SetValue(caus->GetValue());
        occu->DeleteChildAt(occu->IndexOfChild(caus));
        changed = true;
    } else if (TMyData* note = FirstSub(occu, u"NOTE")) {
        const QString v = note->GetValue();
        if (CountLines(v) <= 1 && v.size() < 100 && !coretext::IsXref(v)) {
            occu->SetValue(v);
            occu->DeleteChildAt(occu->IndexOfChild(note));
            changed = true;
        }
    }
    if (TMyData* p = occu->GetParent())
        if (TMyData* chan = FirstSub(p, u"CHAN")) {
            p->DeleteChildAt(p->IndexOfChild(chan));
            changed = true;
        }
    const bool remove = occu->GetValue().isEmpty() && occu->ChildCount() == 0;
    if (changed || remove)
        ++ImportChangeCount;
    return remove ? R::Delete : R::Keep;
}

bool NoteRecordWithParts(TMyData* n) { return n->Level == 0 && (FirstSub(n, u"TITL") || FirstSub(n, u"TEXT")); }
R NoteRecord(TMyData* n)
{
    TMyData* titl = FirstSub(n, u"TITL");
    TMyData* text = FirstSub(n, u"TEXT");
    n->SetValue(JoinNonEmpty(titl ? titl->GetValue() : QString(), text ? text->GetValue() : QString(), kCrLf));
    for (TMyData* line : {titl, text})
        if (line) {
            n->DeleteChildAt(n->IndexOfChild(line));
            ++ImportChangeCount;
        }
    return R::Keep;
}

// In the order they are tested; several may apply to one line.
const TDialectRule kMainRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"CHAN", BelowLevel1, DeleteLine, 1},
    {u"SITE", Level1, RetagResi, 1},
    {u"ASSO", BelowLevel1, AssociationToCustom, 1},
    {u"PLAC", Level1, RecordPlace, 1},
    {u"OCCU", EmptyValue, Occupation, 0},
    {u"NOTE", NoteRecordWithParts, NoteRecord, 0},
    {u"FILE", UnderObje, FileTakesFormAndTitle, 0},
};

}  // namespace

bool TMyData::NormalizeFromAhnenChronikTexts() { return ApplyDialectRules(this, kTextRules); }
bool TMyData::NormalizeFromAhnenChronik() { return ApplyDialectRules(this, kMainRules); }

}  // namespace wzk
