// GENprofi family tree files: relatives as tags of their own, a "?" sex,
// submitter details, document lines of an older form, residence places
// directly below the person and name titles as TITL.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/NodeUtils.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;

bool Unknown(TMyData* n) { return n->GetValue() == u"?"; }
R SexUnknown(TMyData* n)
{
    n->SetValue(QStringLiteral("U"));
    return R::Keep;
}


// A document as a media link; its type from the file name's extension.
R Document(TMyData* n)
{
    if (HasValue(n) && n->GetParent()) {
        const QString& file = n->GetValue();
        TMyData* link = FirstOrNew(n->GetParent(), u"OBJE")->NewChild(u"FILE");
        link->SetValue(file);
        const qsizetype dot = file.lastIndexOf(u'.');
        link->NewChild(u"FORM")->SetValue(dot >= 0 ? file.mid(dot + 1).toLower() : QStringLiteral("unknown"));
    }
    return R::Delete;
}

bool RepeatsNote(TMyData* n) { return ParentIs(n, u"NOTE") && n->GetValue() == n->GetParent()->GetValue(); }
bool NameTitle(TMyData* n) { return ParentIs(n, u"NAME"); }
R ToPrefix(TMyData* n)
{
    Retag(n, QStringLiteral("NPFX"));
    return R::Keep;
}
bool PublisherTitle(TMyData* n)
{
    return n->Level == 2 && ParentIs(n, u"PUBL") && n->GetRoot()->GetTag() == u"SOUR";
}
R TitleToRecord(TMyData* n)
{
    AppendCopy(n->GetRoot(), n);
    return R::Delete;
}

// In the order they are tested; several may apply to one line.
const TDialectRule kGenprofiStammbaumRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"SEX", Unknown, SexUnknown, 1},
    {u"PHOT", nullptr, DeleteLine, 1},
    {u"FATH MOTH SIBL SIST BROT", PersonLine, DeleteLine, 1},
    {u"COPR VERS PUBR CNTC CTRY COMM", SubmitterLine, DeleteLine, 1},
    {u"_DOC", nullptr, Document, 1},
    {u"FILE", UnderObje, FileTakesFormAndTitle, 0},
    {u"TEXT", RepeatsNote, DeleteLine, 1},
    {u"PLAC", PersonLine, PlaceIntoResidence, 1},
    {u"TITL", NameTitle, ToPrefix, 1},
    {u"TITL", PublisherTitle, TitleToRecord, 1},
};

}  // namespace

bool TMyData::NormalizeFromGenprofiStammbaum() { return ApplyDialectRules(this, kGenprofiStammbaumRules); }

}  // namespace wzk
