#pragma once
// Texts compared in their canonically composed form.

#include <QString>

namespace wzk {

// The canonically composed form (NFC) of a text.  Typed or imported texts
// may hold a letter and its combining mark apart ("u" followed by U+0308);
// searches and filters compare this form and leave the data as they are.
// A text without a character from U+0300 on comes back as it is, unchanged
// and uncopied, so the usual names cost one scan.
QString ComposedForm(const QString& text);

}  // namespace wzk
