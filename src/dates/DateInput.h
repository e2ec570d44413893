#pragma once
// Typed dates (a compact run of eight digits, a GEDCOM date, a date with
// keywords of the interface language, or free text with month names) brought
// into the held form.

#include <QString>

namespace wzk {

// The held form of a typed date, or the input as given when it cannot be read.
QString NormalizeDateInput(const QString& input);
// Both inputs give the same held form.
bool IsSameDateInput(const QString& first, const QString& second);

}  // namespace wzk
