#pragma once
// Lists of one kind of line of the person records, each collected from all
// persons, keyed, sorted once and written as plain list lines:
//   the address list: residences by person or by place and address;
//   the change history: the persons changed last, by moment or by name
//   (the same persons as the change history window);
//   the causes of death: every death with a cause, by date, person, cause
//   or frequency of the cause;
//   the religions: every person with a religion, grouped by religion,
//   alphabetically or by frequency.
// Living persons appear as the privacy options allow: residences and
// causes only with their facts shown, religions only above "name only",
// dates and life spans only with all fields.

namespace wzk {

// grouping 0 by persons, 1 by addresses; Druck AdrLastAddresses and
// AdrLivingPersons are read directly.
bool CreateAddressList(int target, int grouping);
// order 0 by change moment, 1 by persons; the count from Allgemein
// MaxHistorie.
bool CreateChangeHistoryList(int target, int order);
// sort 0 by death date, 1 by person, 2 by cause, 3 by frequency of cause.
bool WriteCausesOfDeathList(int target, int sort);
// sort 0 alphabetical, 1 by frequency.
bool WriteReligionsList(int target, int sort);

}  // namespace wzk
