// Files of the Family Origins genealogy program: scrapbook and italic marks,
// a primary flag of "N", media links in the older layout, date words, ages,
// and events written with empty DATE or PLAC lines, through the rules the
// Synium normaliser shares (DialectSynium.h).  "NOT MARRIED" stays: this
// program does not write it as a date word.

#include "importers/DialectSynium.h"
#include "importers/Normalizers.h"

namespace wzk {

using namespace dialect;

namespace {

bool IsNo(TMyData* n) { return n->GetValue() == u"N"; }

const TDialectRule kFamilyOriginsRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"_SCBK _ITALIC", Always, DeleteLine, 1},
    {u"_PRIM", IsNo, DeleteLine, 1},
    {u"FILE", IsMediaFile, FileTakesLinkForm, 0},
    {u"DATE", IsDeathWord, DeathWordToOccurred, 1},
    {u"DATE", IsAgeWordDate, AgeWordToAge, 1},
    {u"AGE", IsAgeWithValue, AgeNoteOfEvent, 0},
    {nullptr, IsEmptyDatedEvent, EmptyDatedEvent, 0},
};

}  // namespace

bool TMyData::NormalizeFromFamilyOrigins() { return ApplyDialectRules(this, kFamilyOriginsRules); }

}  // namespace wzk
