// GEDCOM files this program wrote, older versions included: coordinates in
// the forms of older versions, and links to place records that the file
// does not hold.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"

namespace wzk {

using namespace dialect;

namespace {

bool DanglingPlaceLink(TMyData* n)
{
    return n->GetParent() && coretext::IsXref(n->GetValue()) && AllData &&
           !AllData->GetRecord(QStringLiteral("_LOC"), n->GetValue());
}

// Older versions padded values with blanks; this version's files hold the
// values as they were, and a save read back gives the data saved.
bool PaddedValue(TMyData* n) { return !ImportFromThisVersion && HasValue(n); }

const TDialectRule kOlderWzkRules[] = {
    {nullptr, PaddedValue, TrimValue, 0},
    {u"LATI LONG", nullptr, CoordinateInStoredForm, 0},
    {u"_LOC", DanglingPlaceLink, DeleteLine, 1},
};

}  // namespace

bool TMyData::NormalizeFromOlderWzk() { return ApplyDialectRules(this, kOlderWzkRules); }

}  // namespace wzk
