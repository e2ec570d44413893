// PRO-GEN files: the name suffix beside the name, patronymics, religious
// marriages, times outside the date, further titles, record numbers,
// citation texts, comments, church addresses, permissions and cohabitation,
// each into the program's forms.

#include "importers/DialectRules.h"
#include "base/TextUtils.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;


// Builds text such as the translated word for TIME, a colon and the value, so that it still makes
// sense once it stands in a note.
QString LabelledKey(const char* key, const QString& text) { return TranslateKey(QString::fromLatin1(key)) + QStringLiteral(": ") + text; }

bool AboveLevel1(TMyData* n) { return n->Level > 1; }

R Suffix(TMyData* n)
{
    // The copy goes below the first NAME beside the suffix, or a new NAME when the person has
    // none. An empty suffix is deleted without creating one.
    if (HasValue(n) && n->GetParent())
        AppendCopy(FirstOrNew(n->GetParent(), u"NAME"), n);
    return R::Delete;
}

R ReligiousMarriage(TMyData* n)
{
    Retag(n, QStringLiteral("MARR"));
    n->NewChild(u"TYPE")->SetValue(QStringLiteral("Reli"));
    return R::Keep;
}

// A TIME below DATE is where it belongs and stays. The parent test also protects Time, which
// writes to the parent without checking it.
bool OutsideDate(TMyData* n) { return n->GetParent() && !ParentIs(n, u"DATE"); }
R Time(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), LabelledKey("TIME", n->GetValue()));
    return R::Delete;
}

R FurtherTitle(TMyData* n)
{
    if (HasValue(n) && n->GetParent()) {
        TMyData* titl = FirstOrNew(n->GetParent(), u"TITL");
        // Substring test: with "Dr. med." already in TITL, a further "Dr." adds nothing, while
        // "Graf" is joined after a space.
        if (!titl->GetValue().contains(n->GetValue()))
            titl->SetValue(JoinWithSpace(titl->GetValue(), n->GetValue()));
    }
    return R::Delete;
}

bool NotUnderIndi(TMyData* n) { return n->GetParent() && !ParentIs(n, u"INDI"); }

R RecordNumber(TMyData* n)
{
    TMyData* p = n->GetParent();
    // Only a number below SOUR is kept, as part of the citation's value. Any other REFN deeper
    // than level 1 is dropped.
    if (HasValue(n) && ParentIs(n, u"SOUR"))
        p->SetValue(JoinWithComma(p->GetValue(), TranslateKey(QStringLiteral("AktenNr")) + u' ' + n->GetValue()));
    return R::Delete;
}

bool CitationTextLine(TMyData* n)
{
    const QString& type = n->GetRoot()->GetTag();
    // A citation that links a source record is left alone, because joining text to its value would
    // destroy the link.
    return n->Level > 1 && (type == u"INDI" || type == u"FAM") && HasValue(n) && ParentIs(n, u"SOUR") &&
           !coretext::IsXref(n->GetParent()->GetValue());
}
R TextIntoCitation(TMyData* n)
{
    TMyData* p = n->GetParent();
    p->SetValue(JoinNonEmpty(p->GetValue(), n->GetValue(), kCrLf));
    return R::Delete;
}

R ToAddress(TMyData* n)
{
    Retag(n, QStringLiteral("ADDR"));
    return R::Keep;
}
R Permission(TMyData* n)
{
    Retag(n, QStringLiteral("EVEN"));
    // The line is an EVEN by now, so its TYPE is what still tells that it was a permission.
    SetSub(n, u"TYPE", TranslateKey(QStringLiteral("_PERM")));
    return R::Keep;
}

bool FamilyRecord(TMyData* n) { return n->Level == 0; }

// In the order they are tested; several may apply to one line.
const TDialectRule kProGenRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"NSFX", Level1, Suffix, 1},
    {u"_PATR", nullptr, NickIntoName, 1},
    {u"ORDI", UnderFam, ReligiousMarriage, 1},
    {u"TIME", OutsideDate, Time, 1},
    {u"_TITL2 _TITL3", Level1, FurtherTitle, 1},
    {u"RFN", NotUnderIndi, DeleteLine, 1},
    {u"REFN", AboveLevel1, RecordNumber, 1},
    {u"TEXT", CitationTextLine, TextIntoCitation, 1},
    {u"_COMM", nullptr, ToNote, 1},
    {u"_CHUR", nullptr, ToAddress, 1},
    {u"_PERM", nullptr, Permission, 1},
    {u"FAM", FamilyRecord, CohabitationOrMarriage, 0},
};

}  // namespace

// True tells the caller to delete this node; the walk deletes only lines below it.
bool TMyData::NormalizeFromProGen() { return ApplyDialectRules(this, kProGenRules); }

}  // namespace wzk
