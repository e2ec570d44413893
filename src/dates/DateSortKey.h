#pragma once
// Ten-character sort keys of date texts (held or GEDCOM form), compared as
// texts:
//   1     calendar  "/" Gregorian, "A" Julian, "F" French, "H" Hebrew, "R" Roman, "U" Unknown
//   2     era       "1" B.C., else "2"
//   3-6   year      four digits
//   7     month     "0" unknown, 1-9, "A".."D" for 10-13, U+009A for 99
//   8-9   day       "00" unknown
//   10    qualifier "1" BEF, "2" TO, "3" none, "4" ABT, "5" CAL/EST, "7" INT, "9" FROM, "A" BET, "B" AFT

#include <QString>

namespace wzk {

class TStringList;

inline constexpr const char16_t* kDefaultDateSortKey = u"/200000003";

QString GetDateSortKey(const QString& date);
QString BuildDateSortKey(const QString& date, const QString& defaultKey);

// Inserts the date's key with the item into a list kept in key order (equal
// keys in order of arrival); undatable dates are not inserted.  A positive
// maxCount caps the list.
void InsertByDateKey(TStringList& list, int maxCount, const QString& date, void* item, bool ascending);

}  // namespace wzk
