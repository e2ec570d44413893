#pragma once
// The variants of the ancestor and descendant charts: presets of the
// options that the options dialog edits one by one.  -1 is the user's own
// choice, which leaves every option as it is.

#include <QStringList>

namespace wzk {

constexpr int kAncestorVariantCount = 9;
constexpr int kDescendantVariantCount = 6;
// The German captions the language file translates.
QStringList AncestorVariantCaptions();
QStringList DescendantVariantCaptions();

// Sets the options of the preset (an index out of range changes nothing)
// and the sibling generation limit.
void ApplyAncestorVariant(int index);
void ApplyDescendantVariant(int index);

}  // namespace wzk
