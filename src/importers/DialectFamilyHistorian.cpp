// Files of the Family Historian genealogy program: media links with _FILE
// and in the older layout, a creation stamp written as a reference number,
// source addresses, the name a person is called by, sentence texts of
// events, citations attached to notes, contact tags, and display marks the
// program has no use for.

#include "importers/DialectSynium.h"
#include "importers/Normalizers.h"

#include "core/NodeUtils.h"

namespace wzk {

using namespace dialect;

namespace {

using R = TRuleResult;

R ToCallName(TMyData* n)
{
    n->SetTag(QStringLiteral("_RUFNAME"));
    return R::Keep;
}

bool ObjectRecordLine(TMyData* n) { return n->Level == 1 && ParentIs(n, u"OBJE"); }

// A citation of a note belongs to the line that owns the note.
bool IsNoteCitation(TMyData* n) { return ParentIs(n, u"NOTE") && n->GetParent()->GetParent(); }
R CitationToNoteOwner(TMyData* sour)
{
    AppendCopy(sour->GetParent()->GetParent(), sour);
    return R::Delete;
}

const TDialectRule kFamilyHistorianRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"_FILE", IsMediaFileTag, ToFile, 1},
    {u"REFN", IsCreationReference, CreationReferenceToCrea, 1},
    {u"_URL", IsSourceUrl, ValueToParentNote, 1},
    {u"FILE", IsMediaFile, FileTakesLinkForm, 0},
    {u"_EMAIL", IsContactLine, ToEmail, 1},
    {u"_URL", IsContactLine, ToWww, 1},
    {u"_USED", [](TMyData* n) { return ParentIs(n, u"NAME"); }, ToCallName, 1},
    {u"_TYPE", ObjectRecordLine, DeleteLine, 1},
    {u"_SENT", [](TMyData* n) { return ParentIs(n, u"EVEN"); }, ValueToParentNote, 1},
    {u"_TYPE", SourceRecordLine, DeleteLine, 1},
    {u"_ITALIC _PAREN _KEYS _FLGS", nullptr, DeleteLine, 1},
    {u"DATE", SourceRecordLine, DeleteLine, 1},
    {u"SOUR", IsNoteCitation, CitationToNoteOwner, 1},
};

}  // namespace

bool TMyData::NormalizeFromFamilyHistorian() { return ApplyDialectRules(this, kFamilyHistorianRules); }

}  // namespace wzk
