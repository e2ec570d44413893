#pragma once
// The sentence of one event or fact line of a person in the books: label,
// date, place and value, with its details (religion, address, cause,
// godparents, witnesses, notes, sources) in parentheses or as a remark.

#include <QString>

namespace wzk {

class TBookSourceList;
class TMyData;
class TPerson;

// The sentence of the line (of the person's record or of one of the
// person's families).  entryIndex is -1 in the ancestor and descendant
// books, the 0-based entry being written in the family book (its places,
// occupations, godparents and witnesses then go into the family book's
// index lists).  A line of the same kind as the one before gets no label.
QString GetBookEventText(TPerson* person, TMyData* line, bool noLabel, const QString& lifeDates,
                         TBookSourceList* sources, int entryIndex, bool inChildList, bool birthEventsOnly);

// The kind of the line written last; a fresh sequence of lines starts with
// ResetLastEventKey, so that its first line gets its label.
QString LastEventKey();
void ResetLastEventKey();

}  // namespace wzk
