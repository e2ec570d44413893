#pragma once
// The configured order of fact kinds ("Settings.ini", EventsOrder/Events,
// held in Options().FactOrder): how facts without a date, or on the same
// date, follow one another in the fact lists and the data sort.

#include <QString>

namespace wzk {

// The positions of two fact keys in the fact order (letter case ignored):
// 0 when equal, 1 when the second comes first, -1 otherwise.  A key the
// order does not name takes the place of "OTHER"; without "OTHER" it comes
// before every named key.
int CompareFactOrder(const QString& keyA, const QString& keyB);

// The core's fact sorts use it from now on (CoreHooks.CompareFactOrder).
void InstallFactOrder();

}  // namespace wzk
