// Files of the web genealogy program TNG: coordinates in other forms, the
// kind of an ordination and the cause of a retirement as values, values of
// naturalisations, adoptions and emigrations, and ages below events.

#include "importers/DialectFacts.h"
#include "importers/DialectRules.h"
#include "importers/Normalizers.h"

namespace wzk {

using namespace dialect;

namespace {

using R = TRuleResult;

// The value into a sub-line of the tag (TYPE of an ordination, CAUS of a
// retirement); the line keeps no value.
template <const char16_t* Tag>
R ValueInto(TMyData* n)
{
    n->SetValueByPath(QStringView(Tag), n->GetValue());
    n->SetValue(QString());
    KeepTypedEvent(n);
    return R::Keep;
}
constexpr char16_t kType[] = u"TYPE";
constexpr char16_t kCause[] = u"CAUS";

R ValueIntoNote(TMyData* n)
{
    n->NewChild(u"NOTE")->SetValue(n->GetValue());
    n->SetValue(QString());
    return R::Keep;
}

// "Y" says that the event occurred; it names no kind or cause.
bool HasText(TMyData* n) { return HasValue(n) && n->GetValue() != u"Y"; }


const TDialectRule kTngRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"LATI LONG", nullptr, CoordinateInStoredForm, 0},
    {u"ORDN", HasText, ValueInto<kType>, 1},
    {u"RETI", HasText, ValueInto<kCause>, 1},
    {u"NATU ADOP EMIG", HasValue, ValueIntoNote, 1},
    {u"AGE", AgeWithValue, AgeToNote, 0},
};

}  // namespace

bool TMyData::NormalizeFromTng() { return ApplyDialectRules(this, kTngRules); }

}  // namespace wzk
