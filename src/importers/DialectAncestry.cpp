// Exports of the Ancestry online family trees: dates in free forms and web
// addresses of citations below their DATA.  Media the export links on the
// web stay links here; only the reader offers to download them, through the
// safe downloader and after asking the user.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"

#include "dates/DateInput.h"

namespace wzk {

using namespace dialect;

namespace {

using R = TRuleResult;

R DateInInputForm(TMyData* n)
{
    const QString v = NormalizeDateInput(n->GetValue());
    if (v != n->GetValue()) {
        n->SetValue(v);
        ++ImportChangeCount;
    }
    return R::Keep;
}

bool CitationAddress(TMyData* n)
{
    const TMyData* data = n->GetParent();
    return ParentIs(n, u"DATA") && ParentIs(data, u"SOUR");
}

R ToLink(TMyData* n)
{
    n->SetTag(QStringLiteral("_LINK"));
    return R::Keep;
}

const TDialectRule kAncestryRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"DATE", nullptr, DateInInputForm, 0},
    {u"WWW", CitationAddress, ToLink, 1},
};

}  // namespace

bool TMyData::NormalizeFromAncestry()
{
    (void)ApplyDialectRules(this, kAncestryRules);
    return false;
}

}  // namespace wzk
