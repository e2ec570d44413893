#pragma once
// Ages and life-span texts of persons, and the display text of a GEDCOM AGE
// value.

#include <QString>

namespace wzk {

// "30y 6m" gives "AGE: 30 Years, 6 Months" (language texts "AGE", "Years",
// "Months", "Weeks", "Days", "OlderThan", "YoungerThan").
QString FormatAgeText(const QString& age);

}  // namespace wzk
