// Adam files: residence places directly below the person, dates directly in
// source records.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "services/Language.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;

R DateIntoNote(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), TranslateKey(QStringLiteral("DATE")) + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}

// In the order they are tested; several may apply to one line.
const TDialectRule kAdamRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"PLAC", PersonLine, PlaceIntoResidence, 1},
    {u"DATE", SourceRecordLine, DateIntoNote, 1},
};

}  // namespace

bool TMyData::NormalizeFromAdam() { return ApplyDialectRules(this, kAdamRules); }

}  // namespace wzk
