#include "core/ListedPersons.h"

#include "core/Person.h"
#include "core/PersonList.h"

namespace wzk {

std::atomic<quint64> PersonsFreed{0};

namespace {

std::vector<TPerson*> KeptOrder;
quint64 KeptFreed = 0;
bool HaveKeptOrder = false;

std::vector<TPerson*> WalkList()
{
    // Both ways from the anchor: one walk over the list instead of two.
    std::vector<TPerson*> persons;
    persons.reserve(KeptOrder.size());
    if (PersonListAnchor) {
        for (TPerson* p = PersonListAnchor; p; p = p->Prev)
            persons.push_back(p);
        std::reverse(persons.begin(), persons.end());
        for (TPerson* p = PersonListAnchor->Next; p; p = p->Next)
            persons.push_back(p);
    }
    return persons;
}

// True when the list the anchor is in holds exactly these persons in this
// order.  Every person must still exist.
bool IsTheList(const std::vector<TPerson*>& persons)
{
    if (persons.empty())
        return !PersonListAnchor;
    if (persons.front()->Prev || persons.back()->Next)
        return false;
    std::atomic<bool> broken{false};
    const std::size_t n = persons.size();
    ForRanges(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const TPerson* p = persons[i];
            if ((i > 0 && p->Prev != persons[i - 1]) || (i + 1 < n && p->Next != persons[i + 1])) {
                broken.store(true, std::memory_order_relaxed);
                return;
            }
        }
    });
    return !broken.load() && std::find(persons.begin(), persons.end(), PersonListAnchor) != persons.end();
}

}  // namespace

std::vector<TPerson*> ListedPersons()
{
    const quint64 freed = PersonsFreed.load();
    if (HaveKeptOrder && KeptFreed == freed && IsTheList(KeptOrder))
        return KeptOrder;
    KeptOrder = WalkList();
    KeptFreed = freed;
    HaveKeptOrder = true;
    return KeptOrder;
}

}  // namespace wzk
