#pragma once
// Language texts that dates and ages are shown with.

#include <QString>

namespace wzk {

// The translated text of a language key (the key itself without translation).
QString DateText(const QString& key);

// The shown text of an ordinance status word stored as a date ("CANCELLED"
// gives the text of "Cancelled"); empty for any other text.
QString DisplayStatusWord(const QString& stored);
// The stored status word of a shown one (either form, letter case ignored);
// empty when the text is none.
QString StatusWordFromDisplay(const QString& shown);

}  // namespace wzk
