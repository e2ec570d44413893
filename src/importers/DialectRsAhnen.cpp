// RS-AHNEN files: health lines, notes below TYPE, nicknames beside the name
// and name variants as NAME below NAME.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/NodeUtils.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;

bool UnderType(TMyData* n) { return ParentIs(n, u"TYPE"); }
bool NameVariantLine(TMyData* n) { return n->Level == 2 && ParentIs(n, u"NAME"); }

// A name variant below a name becomes a name of the record.
R NameVariant(TMyData* n)
{
    TMyData* record = n->GetParent()->GetParent();
    if (!HasValue(n) || !record)
        return R::Delete;
    if (TMyData* type = FirstSub(n, u"TYPE")) {
        if (type->GetValue() == u"VARIATION")
            type->SetValue(QStringLiteral("variant"));
        const QString& t = type->GetValue();
        if (t == u"variant" || t == u"birth" || t == u"married")
            SetSub(n, u"SURN", n->GetValue());
    }
    AppendCopy(record, n);
    return R::Delete;
}

// In the order they are tested; several may apply to one line.
const TDialectRule kRsAhnenRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"HEAL", PersonLine, DeleteLine, 1},
    {u"NOTE", UnderType, DeleteLine, 1},
    {u"NICK", PersonLine, NickIntoName, 1},
    {u"NAME", NameVariantLine, NameVariant, 1},
};

}  // namespace

bool TMyData::NormalizeFromRsAhnen() { return ApplyDialectRules(this, kRsAhnenRules); }

}  // namespace wzk
