#pragma once
// Where the last long search by position stopped, so that the next position
// asked of the same lines starts there: code that asks a person for its
// families or children one index after the other (FamilyCount, GetSpouse(i),
// GetChild(i), ...) walks a person of 200,000 family lines once instead of
// once per index.
//
// A cursor is a few positions of this thread, never a pointer that is
// followed before the cursor is known to be valid.  It is valid while the
// data has not changed since it was made: every change of a child list, a
// value or the record store, and every node that dies, calls DataChanged(),
// which moves the generation on once a cursor may be in use (and costs one
// load of a flag otherwise).  Only long lists get cursors (kMinCursorLines),
// so ordinary data never sets the flag.

#include "core/MyData.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wzk::linecursor {

// Lists shorter than this are searched from their start as before.
constexpr std::size_t kMinCursorLines = 64;

extern std::atomic<bool> g_live;
extern std::atomic<std::uint64_t> g_generation;

// Called after every change of the data that a cursor could depend on.
inline void DataChanged()
{
    if (g_live.load(std::memory_order_relaxed)) [[unlikely]] {
        g_live.store(false, std::memory_order_relaxed);
        g_generation.fetch_add(1, std::memory_order_seq_cst);
    }
}

// What a search keeps: the list it searched (compared, never followed
// unless valid), which kind of search, the tag, and where it stopped.
struct TCursor {
    const void* list = nullptr;
    int kind = 0;
    QString tag;
    const void* extra = nullptr;  // a further key of the search (a partner)
    std::uint64_t generation = 0;
    int n = -1;               // the occurrence found last, -1 none
    std::ptrdiff_t pos = -1;  // its entry
    std::ptrdiff_t inner = -1;  // its entry in the inner list (two-level searches)
    const void* innerList = nullptr;
    int count = -1;           // all occurrences, -1 not counted yet
};

// The kinds of search.
enum : int {
    kEntryTagExact = 1,
    kNodeTagExact,
    kFamilyLines,
    kChildLines,
    kOwnChildLines,
    kChildLinesWith,
    kOwnChildLinesWith,
};

// This thread's cursor for the search, or null when there is none that is
// still valid.
TCursor* FindCursor(const void* list, int kind, QStringView tag = {}, const void* extra = nullptr);
// A cursor for the search, made valid for the data as it is now (an old
// one of this thread gives way).
TCursor& NewCursor(const void* list, int kind, QStringView tag = {}, const void* extra = nullptr);

// The entry of the n-th (from 0) of `size` entries for which match(entry)
// holds, the search going on from where the cursor stopped, forwards or
// backwards; -1 when there are fewer (the cursor then knows their number).
template <class Match>
std::ptrdiff_t NthEntry(TCursor& c, std::size_t size, int n, Match match)
{
    if (n < 0 || (c.count >= 0 && n >= c.count))
        return -1;
    std::ptrdiff_t pos = -1;
    int k = -1;
    if (c.n >= 0) {
        pos = c.pos;
        k = c.n;
    }
    if (n < k) {
        while (k > n) {
            --pos;
            if (match(std::size_t(pos)))
                --k;
        }
    } else {
        while (k < n) {
            if (++pos >= std::ptrdiff_t(size)) {
                c.count = k + 1;
                return -1;
            }
            if (match(std::size_t(pos)))
                ++k;
        }
    }
    c.n = n;
    c.pos = pos;
    return pos;
}

// The lines of a long list by tag, for code that looks one record up by
// tag again and again (a person's name for each of 40,000 family lines):
// where a walk over the list finds the first line of a tag, the index
// finds it among the list's few tags.  It is made only when a list that
// has not changed is asked a few times, so that code which changes the
// list between lookups never pays for it, and is valid as the cursors are.
struct TTagLines {
    struct Tag {
        TTagText Text;
        std::uint32_t Begin = 0, End = 0;  // its lines: Lines[Begin, End)
    };
    std::vector<Tag> Tags;              // in the order of their first lines
    std::vector<std::uint32_t> Lines;   // positions, ascending within a tag

    // visit(position) for the lines whose tag passes test(tag), in list
    // order, until visit returns false.
    template <class Test, class Visit>
    void ForLines(Test test, Visit visit) const
    {
        std::vector<const Tag*> passed;
        for (const Tag& tag : Tags)
            if (test(tag.Text))
                passed.push_back(&tag);
        if (passed.size() == 1) {
            for (std::uint32_t k = passed[0]->Begin; k < passed[0]->End; ++k)
                if (!visit(std::size_t(Lines[k])))
                    return;
            return;
        }
        std::vector<std::uint32_t> merged;
        for (const Tag* tag : passed)
            merged.insert(merged.end(), Lines.begin() + tag->Begin, Lines.begin() + tag->End);
        std::sort(merged.begin(), merged.end());
        for (std::uint32_t position : merged)
            if (!visit(std::size_t(position)))
                return;
    }
};

// Lists shorter than this are walked as before.
constexpr std::size_t kMinIndexedLines = 256;

// The index of the node's lines; null for a short list, and until the
// list has been asked for a few times unchanged.  Shared: a walk that
// looks up other lists on its way keeps it while those take its place.
std::shared_ptr<const TTagLines> TagLinesOf(const TMyData* node);

}  // namespace wzk::linecursor
