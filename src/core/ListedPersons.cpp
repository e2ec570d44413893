#include "core/ListedPersons.h"

#include "core/Person.h"
#include "core/PersonList.h"

namespace wzk {

std::atomic<quint64> PersonsFreed{0};

namespace {

std::vector<TPerson*> KeptOrder;
quint64 KeptFreed = 0;
bool HaveKeptOrder = false;

constexpr std::size_t kRun = 2048;

std::vector<TPerson*> WalkList(const std::function<void(TPerson* const*, std::size_t)>& onRun)
{
    // Both ways from the anchor: one walk over the list instead of two.
    std::vector<TPerson*> persons;
    persons.reserve(KeptOrder.size());
    std::size_t handed = 0;
    auto add = [&](TPerson* p) {
        persons.push_back(p);
        if (onRun && persons.size() - handed == kRun) {
            onRun(persons.data() + handed, kRun);
            handed = persons.size();
        }
    };
    if (PersonListAnchor) {
        for (TPerson* p = PersonListAnchor; p; p = p->Prev)
            add(p);
        std::reverse(persons.begin(), persons.end());
        // The runs handed over are now at the end, the rest at the start.
        if (const std::size_t rest = persons.size() - handed; onRun && rest > 0)
            onRun(persons.data(), rest);
        handed = persons.size();
        for (TPerson* p = PersonListAnchor->Next; p; p = p->Next)
            add(p);
    }
    if (onRun && handed < persons.size())
        onRun(persons.data() + handed, persons.size() - handed);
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

std::vector<TPerson*> ListedPersons() { return ListedPersons(nullptr); }

std::vector<TPerson*> ListedPersons(const std::function<void(TPerson* const*, std::size_t)>& onRun)
{
    const quint64 freed = PersonsFreed.load();
    if (!HaveKeptOrder || KeptFreed != freed || !IsTheList(KeptOrder)) {
        KeptOrder = WalkList(onRun);
        KeptFreed = freed;
        HaveKeptOrder = true;
        return KeptOrder;
    }
    if (onRun)
        for (std::size_t i = 0; i < KeptOrder.size(); i += kRun)
            onRun(KeptOrder.data() + i, std::min(kRun, KeptOrder.size() - i));
    return KeptOrder;
}

void KeepListedOrder(std::vector<TPerson*> persons)
{
    KeptOrder = std::move(persons);
    KeptFreed = PersonsFreed.load();
    HaveKeptOrder = true;
}

}  // namespace wzk
