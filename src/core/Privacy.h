#pragma once
// Privacy rules for outputs: years since a person's death, whether a person
// has been dead long enough to be shown in full, and the privacy mask.
//
// Privacy mask: bits 0-1 the level of detail (0 name only, 1 name,
// occupation, religion, 2 all but dates, 3 all fields), +4 notes, +8 sources,
// +16 pictures; 31 shows everything.  Options of section Datenschutz.

namespace wzk {

class TMyData;
class TPerson;

inline constexpr int kPrivacyShowAll = 31;

// Full years since the death (else the burial); without a usable year the
// person is taken to have died at the maximum age.  May be negative.
int YearsSinceDeath(TPerson* person);
bool IsDeadLongEnough(TPerson* person);
bool IsDeadLongEnoughPerson(TPerson* person);
int GetPrivacyMask(TPerson* person);
// The stricter of two masks: the lower level, the kinds both allow.
int StricterPrivacyMask(int a, int b);
// What may be shown of a family's own lines (its events, notes, sources) as
// seen from one partner with the given mask: the family is shared, so every
// other partner's mask counts as well.
int FamilyPrivacyMask(const TMyData* family, const TPerson* person, int mask);

}  // namespace wzk
