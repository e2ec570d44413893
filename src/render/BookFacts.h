#pragma once
// The running text of a person's or a partnership's facts that a book
// writes besides the dated life events it writes itself.

#include <QString>

namespace wzk {

class TParaIndexReferences;
class TBookSourceList;
class TMyData;
class TPerson;

// A person's INDI record (first person given) or a partnership's FAM record
// (husband and wife given): further names, religion, notes and sources,
// occupations and the undated facts.  Index references go into the
// paragraph, without one into the book's place and occupation lists under
// each person's book number.  Clears the record's marks and marks the lines
// it took.
QString BuildPersonBookFacts(TMyData* record, TParaIndexReferences* paragraph, TBookSourceList* sources,
                             const QString& datesText, TPerson* first, TPerson* second, bool withNotes);

// A partnership's undated facts, then its dated events in date order; lines
// already marked (the MARR line the caller wrote) are left out.
QString BuildFamilyBookFacts(TMyData* family, TParaIndexReferences* paragraph, TBookSourceList* sources, bool withNotes);
// A fact line with the value "N": the record says that it did not happen
// ("1 DIV N"); books show neither the line nor its sign.  A "DIV" line is
// denied when it is no divorce line (IsDivorceLine).
bool IsDeniedFact(const TMyData* line);

}  // namespace wzk
