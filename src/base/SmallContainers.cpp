/*
 * Implements a bounds-checked list of 32-bit integers and two ways to dispose of a string list
 * whose objects must bypass the list's own deleter.
 */
#include "base/SmallContainers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace wzk {

int CompareIntegerItems(qint32 a, qint32 b)
{
    const quint32 ua = quint32(a);
    const quint32 ub = quint32(b);
    // Compared, not subtracted, as a difference could overflow: -1 counts as 4294967295 and sorts
    // after 5.
    return ua == ub ? 0 : (ua > ub ? 1 : -1);
}

void TIntegerList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

qint32 TIntegerList::Get(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)];
}

void TIntegerList::Put(int index, qint32 value)
{
    CheckIndex(index);
    m_items[size_t(index)] = value;
}

int TIntegerList::Add(qint32 value)
{
    m_items.push_back(value);
    return Count() - 1;
}

int TIntegerList::IndexOf(qint32 value) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), value);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void TIntegerList::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
}

void TIntegerList::Sort()
{
    std::sort(m_items.begin(), m_items.end(), [](qint32 a, qint32 b) { return CompareIntegerItems(a, b) < 0; });
}

void FreeObjectList(TStringList* list)
{
    for (int i = 0; i < list->Count(); ++i)
        std::free(list->Objects(i));
    // Nulls the freed pointers, so that the destructor run by delete finds no object left to free.
    ClearListWithoutObjects(*list);
    delete list;
}

void ClearListWithoutObjects(TStringList& list)
{
    // Clear would pass remaining objects to the list's deleter, so they are detached first.
    for (int i = list.Count() - 1; i >= 0; --i)
        list.PutObject(i, nullptr);
    list.Clear();
}

}  // namespace wzk
