#pragma once
// Entry texts of a list made ahead on worker threads while the calling
// thread writes the list: a walk that writes nothing first lists the items
// in the order the writing will ask for them, the workers make the texts in
// that order as the items come in, a bounded stretch ahead of the writer,
// and the writer takes each one as it comes to it.  A text the workers have
// not reached yet is made by the writer itself, so nothing waits for a
// thread that could not be started.
//
// Workers render with a done-mark bit of their own (TMarkBitScope); a
// worker that finds none free does nothing.  make must therefore only read
// shared data, apart from the marks.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

namespace wzk {

// One entry made ahead: its text, and where the output takes them the bytes
// of its whole line (MakeReadyListLine) with the text that stands before
// the entry's own (its number) when they were made.
struct TReadyListEntry {
    QString Text;
    QString Prefix;
    QByteArray Ready;
};

class TListTextsAhead {
public:
    using Make = std::function<TReadyListEntry(std::size_t)>;
    // Called by the producer with the number of items listed so far.
    using Publish = std::function<void(std::size_t)>;

    // On the calling thread: produce(publish) lists the items (at most
    // capacity), tells now and then how many are listed and returns their
    // number; then write() takes them with Take(i) in order.  Meanwhile up
    // to workers threads make item i with make(i) once it is listed.
    // Returns write's result once every worker has stopped.
    // alongside: produce runs on a thread of its own while write already
    // takes the items as they are listed (Take waits for them); produce
    // then may only read what write and make leave alone.  Where no thread
    // can be started, produce runs first.
    static bool Run(std::size_t capacity, int workers, const Make& make,
                    const std::function<std::size_t(const Publish&)>& produce,
                    const std::function<bool(TListTextsAhead&)>& write, bool alongside = false);

    // Item i; items are taken in rising order, each once.  The reference
    // holds until the next item is taken.  An item not listed yet is waited
    // for; past the end of the final list it is empty.
    const TReadyListEntry& Take(std::size_t i);

private:
    struct State;
    explicit TListTextsAhead(State& state) : m_state(state) {}
    State& m_state;
};

}  // namespace wzk
