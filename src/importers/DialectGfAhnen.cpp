// GFAHNEN files: a missing day and month written as "00", submitter links in
// persons and relation texts with "=".

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/CoreGlobals.h"
#include "dates/DateDisplay.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;

// A submitter link stays; anything else is no link.
R SubmitterText(TMyData* n)
{
    if (coretext::IsXref(n->GetValue()))
        return R::Keep;
    ++ImportChangeCount;
    return R::Delete;
}

R ZeroDayMonth(TMyData* n)
{
    const QString& v = n->GetValue();
    qsizetype cut = 0;
    if (v.size() > 6 && v.startsWith(u"00 00 "))
        cut = 6;
    else if (v.size() > 3 && v.startsWith(u"00 "))
        cut = 3;
    if (cut == 0)
        return R::Keep;
    n->SetValue(GedcomDateToDisplay(v.mid(cut)));
    ++ImportChangeCount;
    return R::Keep;
}

bool RelationText(TMyData* n) { return HasValue(n) && ParentIs(n, u"ASSO"); }
R RelationAfterEquals(TMyData* n)
{
    const QString& v = n->GetValue();
    const qsizetype e = v.indexOf(u'=');
    if (e < 0)
        return R::Keep;
    const qsizetype s = v.indexOf(u'/');
    n->SetValue(Trimmed(s > e ? v.mid(e + 1, s - e - 1) : v.mid(e + 1)));
    ++ImportChangeCount;
    return R::Keep;
}

// In the order they are tested; several may apply to one line.
const TDialectRule kGfAhnenRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"SUBM", PersonLine, SubmitterText, 0},
    {u"DATE", HasValue, ZeroDayMonth, 0},
    {u"RELA", RelationText, RelationAfterEquals, 0},
};

}  // namespace

bool TMyData::NormalizeFromGfAhnen() { return ApplyDialectRules(this, kGfAhnenRules); }

}  // namespace wzk
