// Files of the Family Origins genealogy program: scrapbook and italic marks,
// a primary flag of "N", media links in the older layout, date words, ages,
// and events written with empty DATE or PLAC lines.  "NOT MARRIED" stays:
// this program does not write it as a date word.

#include "importers/DialectRows.h"
#include "importers/Normalizers.h"

namespace wzk {

using namespace dialect;

namespace {

bool IsNo(const TVisit& v) { return v.Node->GetValue() == u"N"; }

const TRow kFamilyOriginsRows[] = {
    {nullptr, HasValue, TrimValue},
    {u"_SCBK", Always, Delete},
    {u"_ITALIC", Always, Delete},
    {u"_PRIM", IsNo, Delete},
    {u"FILE", IsMediaFile, MediaFile},
    {u"DATE", IsDeadDate, DeadDate},
    {u"DATE", IsAgeWord, AgeWord},
    {u"AGE", IsAgeNote, AgeNote},
    {nullptr, IsEmptyDatedEvent, EmptyEvent},
};

}  // namespace

bool TMyData::NormalizeFromFamilyOrigins()
{
    return RunRows(this, kFamilyOriginsRows, &TMyData::NormalizeFromFamilyOrigins);
}

}  // namespace wzk
