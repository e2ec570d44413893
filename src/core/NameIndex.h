#pragma once
// Name texts of books: the entry of a person in a book's name index ("main
// entry:sub-entry") and the surname a family book sorts a person by.
//
// Index kinds: 0 none, 1 surnames only (initial letter:surname), 2 complete
// names (surname:given names, prefix and suffix, optionally life dates).

#include <QString>

namespace wzk {

class TPerson;

QString GetPersonIndexTextEx(TPerson* person, bool withLifeDates, int indexKind);
// With the kind of the option BookNameIndex.
QString GetPersonIndexText(TPerson* person, bool withLifeDates);
// The SURN of the first NAME line (or line beneath it) of TYPE "unified",
// else "sort" (exact), else "_OFB.SORT", else the default.
QString GetSortSurname(const TPerson* person, const QString& defaultText);
QString GetSortSurnameOrEmpty(const TPerson* person);

}  // namespace wzk
