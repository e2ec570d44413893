#include "core/ListedPersons.h"

#include "base/ParallelJobs.h"
#include "core/AllData.h"
#include "core/Person.h"
#include "core/PersonList.h"

namespace wzk {

std::atomic<quint64> PersonsFreed{0};

namespace {

std::vector<TPerson*> KeptOrder;
quint64 KeptFreed = 0;
bool HaveKeptOrder = false;

constexpr std::size_t kRun = 2048;

// The persons from the anchor back to the first, as walking the Prev links
// finds them, but walked in pieces at once: each piece starts at a person of
// the store (spread over the list) and ends before the next such person.
// False when there is no use in it or the links go round in a ring.  Links
// never lead to a freed person (persons leave the list when freed), so any
// stored person may start a piece.
bool WalkBackInPieces(std::vector<TPerson*>& out)
{
    const TRecordList* indi = AllData ? AllData->GetRecordList(QStringLiteral("INDI")) : nullptr;
    const std::size_t cores = std::size_t(CoreCount());
    if (!indi || indi->Count() < 16384 || cores < 2)
        return false;
    const std::size_t step = std::max<std::size_t>(256, std::size_t(indi->Count()) / (cores * 32));
    std::vector<TPerson*> starts{PersonListAnchor};
    std::size_t n = 0;
    indi->ForEachPersonUnordered([&](TPerson* p) {
        if (n++ % step == 0)
            starts.push_back(p);
    });
    const std::less<TPerson*> less;
    std::sort(starts.begin(), starts.end(), less);
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    auto indexOf = [&](TPerson* p) { return std::size_t(std::lower_bound(starts.begin(), starts.end(), p, less) - starts.begin()); };
    auto isStart = [&](TPerson* p) { return std::binary_search(starts.begin(), starts.end(), p, less); };

    std::vector<std::vector<TPerson*>> pieces(starts.size());
    std::vector<TPerson*> ends(starts.size());
    // No piece is longer than the list; a longer one runs round a ring.
    const std::size_t limit = std::size_t(indi->Count()) * 4 + 1000000;
    std::atomic<bool> ring{false};
    ForRanges(starts.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end && !ring.load(std::memory_order_relaxed); ++k) {
            std::vector<TPerson*>& piece = pieces[k];
            TPerson* p = starts[k];
            do {
                piece.push_back(p);
                p = p->Prev;
            } while (p && !isStart(p) && piece.size() < limit);
            if (piece.size() >= limit)
                ring.store(true, std::memory_order_relaxed);
            ends[k] = p;
        }
    }, 1);
    if (ring.load())
        return false;
    std::vector<bool> used(starts.size());
    for (TPerson* at = PersonListAnchor; at;) {
        const std::size_t k = indexOf(at);
        if (used[k])
            return false;
        used[k] = true;
        out.insert(out.end(), pieces[k].begin(), pieces[k].end());
        at = ends[k];
    }
    return true;
}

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
        if (!WalkBackInPieces(persons)) {
            persons.clear();
            for (TPerson* p = PersonListAnchor; p; p = p->Prev)
                add(p);
        }
        std::reverse(persons.begin(), persons.end());
        // The runs handed over are now at the end, the rest at the start.
        const std::size_t rest = persons.size() - handed;
        for (std::size_t i = 0; onRun && i < rest; i += kRun)
            onRun(persons.data() + i, std::min(kRun, rest - i));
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
        if (broken.load(std::memory_order_relaxed))
            return;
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
