#pragma once
// Helpers on record ids shared by the readers.

#include <QString>

namespace wzk {

// When the text is an xref ("@I12@"), the same with a run of "X" as long as
// the padding inserted after its first "@" ("@XXI12@" for 2); any other text
// unchanged.  The readers apply it to every id of a file added to open data,
// so that its ids cannot meet the existing ones.
QString PrefixXref(const QString& text, int padding);
// The same with the open data's padding (TAllData::IdPadding).
QString PrefixXref(const QString& text);

}  // namespace wzk
