#pragma once
// The family book's own index lists and its cross-references from a person
// to the entry of the parents and to the entries of the person's families.
// The entry texts themselves are built in render/BookIndex.h
// (BuildIndexEntryText, GetIndexEntryText, AddIndexListEntry).

#include "render/BookIndex.h"

#include <QString>
#include <QStringList>

namespace wzk {

class TPerson;

// The family book's name list (places and occupations: render/BookIndex.h);
// null while no family book is built.
extern TBookIndexList* BookNameIndexList;

// The name index texts of a person, with life dates: one, and with the
// family name mode 2 and a married name a second one in the birth name
// form, so that the person is found under both names.
QStringList PersonNameIndexTexts(TPerson* person);
// Files them on the paragraph's "names" index.
void AddPersonNameIndexEntries(TParaIndexReferences* paragraph, TPerson* person);

// A key with one more reference; nothing without a list.
void AddFamilyBookIndexEntry(TBookIndexList* list, const QString& key, const TFamId& reference);
// AddIndexListEntry for a place, except the place the family book is
// about (the place filter): a village is not listed in its own index.
QString AddFamilyBookPlaceIndexText(TBookIndexList* list, const QString& text, int form, TPerson* person,
                                    const QString& lifeDates, const TFamId& reference);

// The entry of the person's parents ("12", "12.3" or "12.II.3" with the
// child's place) and, unless excluded is below -1, the person's own entry
// numbers after it, leaving out the number excluded.
QString BuildEntryRefText(TPerson* person, bool skipParents, int excluded);
// The same in "<" ">", the own entries alone in "[" "]"; empty instead of
// empty brackets.
QString GetEntryRefText(TPerson* person, bool skipParents, int excluded);
QString GetOwnEntriesRefText(TPerson* person, int excluded);
QString GetParentEntryRef(TPerson* person);
// The parents' entry, else the person's own entries.
QString GetPersonEntryRefText(TPerson* person);

}  // namespace wzk
