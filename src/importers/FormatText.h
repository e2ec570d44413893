#pragma once
// Small text functions of the file formats: GEDCOM event tags, the element
// names and text escaping of the XML writers, the numbering of persons in
// list order, and the call-name markers of other programs.

#include <QString>

namespace wzk {

class TPerson;

// True for the GEDCOM event and attribute tags (exact comparison: BIRT,
// CHR, ..., OCCU, RELI, TITL, MARR, ...); false for "" and "birt".
bool IsEventTag(const QString& tag);

// The GEDCOM-XML element name of a lookup key: a tag ("DATE"), a tag path
// ("INDI.NAME"), "@" and a record type ("@INDI"), "T-" or "VT-" and an
// event tag.  Exact comparison, first match in table order; "" for an
// empty or unknown key.  Some names hold two words ("PlaceName Place"):
// the second is the outer element.
QString GetXmlElementName(const QString& key);

// The text made safe for XML character data and attribute values: "&",
// "<", ">", double quote and apostrophe become entities (in this order, so
// no "&" is escaped twice), and characters that XML 1.0 cannot carry at all
// (control characters other than tab, LF and CR, unpaired surrogates,
// U+FFFE, U+FFFF) are left out.
QString EscapeXmlText(const QString& text);

// Gives every person of the list, from its first person on, its position
// (0, 1, 2, ...) in TPerson::Index, the number under which the native
// family file refers to persons.  Returns the number of persons; 0 for null.
int NumberPersonsInListOrder(TPerson* anyPerson);

// Another program's marks of the call name inside given names ("Riro
// °Maria° Luise", ">Maria<", "*Maria*", "Maria Luise 'Maria'", ...) turned
// into the program's own underscores ("Riro _Maria_ Luise").  The first
// rule that applies gives the result; the text comes back unchanged when
// none applies.  The caller trims the result.
QString ConvertCallNameMarkers(const QString& givenNames);

}  // namespace wzk
