#include "lists/ListTextsAhead.h"

#include "base/ParallelJobs.h"
#include "core/MyData.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace wzk {

namespace {

enum : quint8 { kNotMade = 0, kMade = 1, kFailed = 2 };

// Entries the workers may be ahead of the writer: they start while the
// items are still being listed, and the stretch bounds the memory.
constexpr std::size_t kEntriesAhead = 8192;

}  // namespace

struct TListTextsAhead::State {
    State(std::size_t n, int workers, const Make& m)
        : capacity(n),
          chunk(std::clamp<std::size_t>(n / (std::size_t(std::max(workers, 1)) * 16), 1, 128)),
          chunks((n + chunk - 1) / chunk),
          ahead(std::max<std::size_t>(kEntriesAhead / chunk, 4)),
          make(m),
          texts(n),
          ready(chunks)
    {
    }

    // The number of listed items, with the top bit set once it is final.
    static constexpr std::size_t kFinal = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);

    const std::size_t capacity;
    const std::size_t chunk;
    const std::size_t chunks;
    const std::size_t ahead;  // in chunks
    const Make& make;
    std::vector<TReadyListEntry> texts;
    std::vector<std::atomic<quint8>> ready;
    std::atomic<std::size_t> listed{0};
    std::atomic<std::size_t> next{0};      // the next chunk nobody has taken
    std::atomic<std::size_t> writerAt{0};  // the chunk the writer reads
    std::atomic<bool> stopped{false};
    const TReadyListEntry none;

    std::size_t Count() const { return listed.load() & ~kFinal; }

    void MakeChunk(std::size_t c, std::size_t count)
    {
        const std::size_t end = std::min(count, (c + 1) * chunk);
        for (std::size_t i = c * chunk; i < end; ++i)
            texts[i] = make(i);
    }

    // Each worker frees the chunks it made once the writer is past them:
    // the writer's thread is the one every line waits for, and memory goes
    // back fastest to the thread that took it.
    void FreeWritten(std::vector<std::size_t>& made)
    {
        const std::size_t done = writerAt.load();
        std::size_t kept = 0;
        for (const std::size_t c : made) {
            if (c >= done) {
                made[kept++] = c;
                continue;
            }
            const std::size_t end = std::min(capacity, (c + 1) * chunk);
            for (std::size_t i = c * chunk; i < end; ++i)
                texts[i] = TReadyListEntry();
        }
        made.resize(kept);
    }

    void Work()
    {
        const TMarkBitScope bit;
        if (!bit.Private())
            return;
        std::vector<std::size_t> made;
        MakeChunks(made);
        // What is left this thread frees once the writer is done with it.
        stopped.wait(false);
        FreeWritten(made);
    }

    void MakeChunks(std::vector<std::size_t>& made)
    {
        while (!stopped.load()) {
            const std::size_t c = next.fetch_add(1);
            if (c >= chunks)
                return;
            // The chunk's items listed, or the list final.
            std::size_t n = listed.load(std::memory_order_acquire);
            while (!stopped.load() && !(n & kFinal) && n < (c + 1) * chunk) {
                listed.wait(n, std::memory_order_acquire);
                n = listed.load(std::memory_order_acquire);
            }
            for (std::size_t at = writerAt.load(); !stopped.load() && c >= at + ahead; at = writerAt.load())
                writerAt.wait(at);
            const std::size_t count = n & ~kFinal;
            if (stopped.load() || c * chunk >= count)
                return;
            FreeWritten(made);
            quint8 outcome = kMade;
            try {
                MakeChunk(c, count);
            } catch (...) {
                // The writer makes the chunk itself and meets the failure there.
                outcome = kFailed;
            }
            ready[c].store(outcome, std::memory_order_release);
            ready[c].notify_all();
            made.push_back(c);
        }
    }

    // Workers are woken once per chunk, not per item.
    void Publish(std::size_t n, bool final)
    {
        n = std::min(n, capacity);
        if (!final && n / chunk == (listed.load(std::memory_order_relaxed) & ~kFinal) / chunk)
            return;
        listed.store(n | (final ? kFinal : 0), std::memory_order_release);
        listed.notify_all();
    }

    void Stop()
    {
        stopped.store(true);
        stopped.notify_all();
        // Wakes every wait: each waits for one of these to change.
        listed.fetch_or(kFinal);
        listed.notify_all();
        writerAt.store(std::numeric_limits<std::size_t>::max());
        writerAt.notify_all();
    }
};

const TReadyListEntry& TListTextsAhead::Take(std::size_t i)
{
    State& s = m_state;
    const std::size_t c = i / s.chunk;
    // The item's whole chunk listed, or the list final: a chunk is made at
    // once, never in part.
    const std::size_t chunkEnd = std::min(s.capacity, (c + 1) * s.chunk);
    std::size_t n = s.listed.load(std::memory_order_acquire);
    while (!(n & State::kFinal) && n < chunkEnd) {
        s.listed.wait(n, std::memory_order_acquire);
        n = s.listed.load(std::memory_order_acquire);
    }
    const std::size_t count = n & ~State::kFinal;
    if (i >= count)
        return s.none;
    if (s.writerAt.load(std::memory_order_relaxed) != c) {
        s.writerAt.store(c);
        s.writerAt.notify_all();
    }
    for (;;) {
        const quint8 state = s.ready[c].load(std::memory_order_acquire);
        if (state == kMade)
            return s.texts[i];
        if (state == kFailed) {
            s.MakeChunk(c, count);
            s.ready[c].store(kMade, std::memory_order_release);
            continue;
        }
        std::size_t n = s.next.load();
        if (n <= c) {
            // No worker has come this far (or none could start): made here.
            if (s.next.compare_exchange_weak(n, n + 1)) {
                s.MakeChunk(n, count);
                s.ready[n].store(kMade, std::memory_order_release);
            }
            continue;
        }
        s.ready[c].wait(kNotMade, std::memory_order_acquire);
    }
}

bool TListTextsAhead::Run(std::size_t capacity, int workers, const Make& make,
                          const std::function<std::size_t(const Publish&)>& produce,
                          const std::function<bool(TListTextsAhead&)>& write, bool alongside)
{
    State state(capacity, workers, make);
    TListTextsAhead ahead(state);
    bool result = false;
    // A worker that could not be started runs after the writer and finds
    // the work stopped.
    RunOnThreads(1 + std::max(workers, 0), [&](int k) {
        if (k != 0) {
            state.Work();
            return;
        }
        struct StopAtEnd {
            State& s;
            ~StopAtEnd() { s.Stop(); }
        } stop{state};
        // What the producer told last: it may lie inside a chunk not yet
        // published.
        std::size_t told = 0;
        const Publish publish = [&](std::size_t n) {
            told = n;
            state.Publish(n, false);
        };
        if (!alongside) {
            state.Publish(produce(publish), true);
            result = write(ahead);
            return;
        }
        // A failed producer ends the list where it got to, so that the
        // writer stops waiting, and its failure is passed on.
        std::exception_ptr failure;
        const auto listAll = [&] {
            try {
                state.Publish(produce(publish), true);
            } catch (...) {
                failure = std::current_exception();
                state.Publish(told, true);
            }
        };
        std::thread producer;
        try {
            producer = std::thread(listAll);
        } catch (const std::system_error&) {
            listAll();
        }
        // The producer waits for nobody: joined before the workers are
        // stopped, whatever write does.
        struct JoinAtEnd {
            std::thread& t;
            ~JoinAtEnd()
            {
                if (t.joinable())
                    t.join();
            }
        } join{producer};
        result = write(ahead);
        if (producer.joinable())
            producer.join();
        if (failure)
            std::rethrow_exception(failure);
    });
    return result;
}

}  // namespace wzk
