#pragma once
// Small containers shared by the readers, charts and lists: a list of 32-bit
// integers, the pairing of a record with name=value lines that the GEDCOM
// reader keeps per converted place, and two helpers for string lists whose
// objects need special care.

#include "base/StringList.h"

#include <QtGlobal>

#include <vector>

namespace wzk {

class TMyData;

// Orders two integers as unsigned 32-bit numbers: -1, 0 or 1.  Negative values
// therefore sort after all non-negative ones.
int CompareIntegerItems(qint32 a, qint32 b);

class TIntegerList {
public:
    qint32 Get(int index) const;        // EListError outside 0..Count-1
    void Put(int index, qint32 value);  // likewise
    int Add(qint32 value);              // returns the new item's index
    int IndexOf(qint32 value) const;    // first equal item, -1 when none
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    void Delete(int index);             // EListError outside 0..Count-1
    void Sort();                        // by CompareIntegerItems

private:
    void CheckIndex(int index) const;
    std::vector<qint32> m_items;
};

// A place record made from an imported place line, and the name=value lines
// to set below every place of that name.  The record belongs to the database.
class TDataVars {
public:
    explicit TDataVars(TMyData* record) : Record(record) {}

    TMyData* Record = nullptr;
    TStringList Texts;
};

// Frees the objects of every entry, first to last, as plain heap blocks
// (SafeMalloc's blocks), then the list itself.  The list must not be null.
void FreeObjectList(TStringList* list);

// Empties a list without freeing the objects of its entries, even when the
// list owns them.
void ClearListWithoutObjects(TStringList& list);

}  // namespace wzk
