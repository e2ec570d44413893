// PCAHNEN files: empty events, places of a source in a DATA block,
// certificates, ages as free text, the divorce below the marriage, notes
// below places, contact lines below ADDR, godparents and source titles, each
// moved to where the program keeps it.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextCompare.h"
#include "core/Ages.h"
#include "core/NodeUtils.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;
bool TopSourceRecordLine(TMyData* n) { return n->Level == 1 && ParentIs(n, u"SOUR") && !n->GetParent()->GetParent(); }

// The places of a source's events go in front of its title and into its note.
R SourceData(TMyData* data)
{
    TMyData* sour = data->GetParent();
    TMyData* title = FirstSub(sour, u"TITL");
    if (!title)
        title = FirstSub(sour, u"TEXT");
    if (!title)
        title = sour->NewChild(u"TITL");
    QString collected;
    for (const TMyData::Entry& e : data->Children()) {
        if (!e.Node || e.Node->GetTag() != u"EVEN")
            continue;
        const QString place = SubValue(e.Node.get(), u"PLAC");
        if (place.isEmpty())
            continue;
        collected = JoinNonEmpty(collected, TranslateKey(QStringLiteral("SourcePlace")) + QStringLiteral(": ") + place,
                                 QStringLiteral("\r\n"));
        title->SetValue(JoinWithSpace(place, title->GetValue()));
    }
    if (!collected.isEmpty())
        AppendToNote(sour, collected);
    return R::Delete;
}

R Certificates(TMyData* n)
{
    if (HasValue(n) && n->GetParent())
        AppendToNote(n->GetParent(), TranslateKey(QStringLiteral("Certificates")) + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}

bool UnderMarriage(TMyData* n) { return ParentIs(n, u"MARR") && n->GetParent()->GetParent(); }
R Divorce(TMyData* n)
{
    AppendCopy(n->GetParent()->GetParent(), n);
    return R::Delete;
}

bool UnderPlace(TMyData* n) { return ParentIs(n, u"PLAC") && n->GetParent()->GetParent(); }
R PlaceNote(TMyData* n)
{
    TMyData* target = n->GetParent()->GetParent();
    TMyData* root = n->GetRoot();
    if (root->GetTag() == u"SOUR" && target != root)
        target = root;
    AppendCopy(target, n);
    return R::Delete;
}

bool UnderAddress(TMyData* n) { return ParentIs(n, u"ADDR") && n->GetParent()->GetParent(); }
R Contact(TMyData* n)
{
    AppendCopy(n->GetParent()->GetParent(), n);
    return R::Delete;
}

R Godparents(TMyData* n)
{
    if (TMyData* p = n->GetParent())
        if (TMyData* old = FirstSub(p, u"_GODP"))
            p->DeleteChildAt(p->IndexOfChild(old));
    Retag(n, QStringLiteral("_GODP"));
    return R::Keep;
}

// A TEXT beside a title stays as it is and is not counted: a second run must
// count nothing.
R SourceText(TMyData* n)
{
    if (!FirstSub(n->GetParent(), u"TITL")) {
        Retag(n, QStringLiteral("TITL"));
        ++ImportChangeCount;
    }
    return R::Keep;
}

// In the order they are tested; several may apply to one line.
const TDialectRule kPcAhnenRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"BIRT DEAT MARR", EmptyLine, MarkOccurred, 1},
    {u"DATA", TopSourceRecordLine, SourceData, 1},
    {u"_URKU", nullptr, Certificates, 1},
    {u"AGE", AgeWithValue, AgeToNote, 0},
    {u"DIV", UnderMarriage, Divorce, 1},
    {u"NOTE", UnderPlace, PlaceNote, 1},
    {u"PHON EMAIL FAX WWW", UnderAddress, Contact, 1},
    {u"GODP", nullptr, Godparents, 1},
    {u"TEXT", TopSourceRecordLine, SourceText, 0},
};

}  // namespace

bool TMyData::NormalizeFromPcAhnen() { return ApplyDialectRules(this, kPcAhnenRules); }

}  // namespace wzk
