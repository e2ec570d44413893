#pragma once
// The label of a fact line ("Occupation", the name of a user-defined fact
// type, "*" for a birth with signs).
//
// For now the small form: the signs of the main events, the display names
// of user-defined EVEN/FACT types, association relations, the contact label
// of a residence that holds only contact lines, and the language text of
// the tag with the TYPE text in parentheses.

#include <QString>

namespace wzk {

class TMyData;

QString GetFactLabel(const TMyData* node, bool withSigns);

}  // namespace wzk
