/*
 * Keeps an ordered list of texts, each with an object pointer, in chunks of bounded size, so that
 * an insertion or removal shifts entries near it and not the whole list. A list index becomes a
 * chunk and an offset through Locate, which searches a Fenwick tree of the chunk sizes;
 * InsertEntry and TakeEntry keep chunks, tree and count in step. Sorted lists are bisected with a
 * locale comparison, so their order must match the current case setting. Objects go to m_deleter,
 * when one is set, as their entry is deleted or the list is cleared.
 */
#include "base/StringList.h"

#include "base/TextCompare.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace wzk {
namespace {

// A chunk splits when it grows beyond this; sorts and bulk loads fill chunks
// to kFillChunk so that later inserts rarely split at once.
constexpr int kMaxChunk = 512;
constexpr int kFillChunk = 384;

[[noreturn]] void ListIndexError(int index)
{
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

[[noreturn]] void SortedListError()
{
    throw EListError("Operation not allowed on sorted list");
}

// The list comparison with the collator looked up once per operation.
struct ListComparer {
    const QCollator& collator;
    explicit ListComparer(bool caseSensitive)
        : collator(LocaleCollator(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
    {
    }
    int operator()(const QString& a, const QString& b) const
    {
        // Identical texts are settled without the collator. Different texts may still compare
        // equal below, for instance when only their case differs and case is ignored.
        if (a == b)
            return 0;
        const int c = collator.compare(a, b);
        // Reduces the collator's result to -1, 0 or 1.
        return (c > 0) - (c < 0);
    }
};

}  // namespace

TStringList::TStringList(bool sorted, TDuplicates duplicates, bool caseSensitive)
    : m_sorted(sorted), m_duplicates(duplicates), m_caseSensitive(caseSensitive)
{
}

// Clear also hands the objects to the deleter, which destroying the chunks alone would not do.
TStringList::~TStringList() { Clear(); }

// ---- chunk bookkeeping -------------------------------------------------------

void TStringList::RebuildIndex()
{
    // Builds the tree in one pass: slot i holds the total size of the i & -i chunks that end with
    // chunk i - 1, and passes its sum on to the next slot covering it. Chunk sizes 3, 5, 2, 4 give
    // slots 3, 8, 2, 14 from slot 1 on; slot 0 stays unused. Needed whenever the number of chunks
    // changes.
    const int n = int(m_chunks.size());
    m_fenwick.assign(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        m_fenwick[size_t(i)] += int(m_chunks[size_t(i - 1)].size());
        const int j = i + (i & -i);
        if (j <= n)
            m_fenwick[size_t(j)] += m_fenwick[size_t(i)];
    }
}

// Adjusts the tree after one chunk grew or shrank. It is valid only while the chunks themselves
// stay the same in number and order; otherwise RebuildIndex must run.
void TStringList::FenwickAdd(int chunk, int delta)
{
    const int n = int(m_chunks.size());
    for (int i = chunk + 1; i <= n; i += i & -i)
        m_fenwick[size_t(i)] += delta;
}

// Sums the sizes of the chunks before this one. With sizes 3, 5, 2, 4, chunk 3 adds slot 3 (2) and
// slot 2 (8) and so starts at index 10.
int TStringList::ChunkStart(int chunk) const
{
    int sum = 0;
    for (int i = chunk; i > 0; i -= i & -i)
        sum += m_fenwick[size_t(i)];
    return sum;
}

// Expects an index from 0 to m_count - 1, which callers check first. For m_count itself the search
// over several chunks would end one past the last chunk.
TStringList::Locus TStringList::Locate(int index) const
{
    const int n = int(m_chunks.size());
    if (n == 1)
        return {0, index};
    int pos = 0;
    int rest = index;
    // The descent starts with the largest power of two that is not above the number of chunks.
    int step = 1;
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2) {
        const int next = pos + step;
        // Skips a run of chunks that ends at or before the index. With sizes 3, 5, 2, 4 and index
        // 9, slot 4 (14) is too large, slot 2 (8) is skipped leaving 1, and slot 3 (2) is too
        // large: chunk 2, offset 1.
        if (next <= n && m_fenwick[size_t(next)] <= rest) {
            pos = next;
            rest -= m_fenwick[size_t(next)];
        }
    }
    return {pos, rest};
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= m_count)
        ListIndexError(index);
}

TStringList::Entry& TStringList::At(int index)
{
    const Locus l = Locate(index);
    return m_chunks[size_t(l.chunk)][size_t(l.offset)];
}

const TStringList::Entry& TStringList::At(int index) const
{
    const Locus l = Locate(index);
    return m_chunks[size_t(l.chunk)][size_t(l.offset)];
}

// Puts the entry before the given index, or at the end for m_count. It checks neither the range
// nor the sort order; both are the caller's part.
void TStringList::InsertEntry(int index, Entry&& entry)
{
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(16);
        m_chunks.back().push_back(std::move(entry));
        ++m_count;
        RebuildIndex();
        return;
    }
    // Appending is handled apart because Locate has no place for m_count. A full last chunk is
    // left full and a new one started, so a list filled in order gets chunks of 512 entries and
    // not half-empty ones.
    if (index == m_count) {
        if (int(m_chunks.back().size()) >= kMaxChunk) {
            m_chunks.emplace_back();
            m_chunks.back().reserve(kMaxChunk);
            m_chunks.back().push_back(std::move(entry));
            ++m_count;
            RebuildIndex();
        } else {
            m_chunks.back().push_back(std::move(entry));
            ++m_count;
            FenwickAdd(int(m_chunks.size()) - 1, 1);
        }
        return;
    }
    const Locus l = Locate(index);
    Chunk& chunk = m_chunks[size_t(l.chunk)];
    chunk.insert(chunk.begin() + l.offset, std::move(entry));
    ++m_count;
    if (int(chunk.size()) > kMaxChunk) {
        Chunk tail;
        tail.reserve(kMaxChunk);
        // A chunk of 513 entries keeps the first 256 and gives 257 to the new chunk behind it.
        const auto mid = chunk.begin() + chunk.size() / 2;
        std::move(mid, chunk.end(), std::back_inserter(tail));
        chunk.erase(mid, chunk.end());
        // Inserting into m_chunks may move the chunks in memory, so the reference chunk must not
        // be used after this.
        m_chunks.insert(m_chunks.begin() + l.chunk + 1, std::move(tail));
        RebuildIndex();
    } else {
        FenwickAdd(l.chunk, 1);
    }
}

// Removes the entry and returns it with its object, which is not freed: Delete frees it, while
// Move and SetValue put it back into the list.
TStringList::Entry TStringList::TakeEntry(int index)
{
    const Locus l = Locate(index);
    Chunk& chunk = m_chunks[size_t(l.chunk)];
    Entry e = std::move(chunk[size_t(l.offset)]);
    chunk.erase(chunk.begin() + l.offset);
    --m_count;
    // An empty chunk must not stay: Bound reads the last entry of the chunks it visits.
    if (chunk.empty()) {
        m_chunks.erase(m_chunks.begin() + l.chunk);
        RebuildIndex();
        return e;
    }
    // Keep deletions from leaving a trail of tiny chunks.
    if (int(chunk.size()) < kMaxChunk / 4 && m_chunks.size() > 1) {
        // Takes the following chunk as partner, or the preceding one for the last chunk. Merging
        // always goes into the lower of the two, which keeps the entries in order.
        const int other = l.chunk + 1 < int(m_chunks.size()) ? l.chunk + 1 : l.chunk - 1;
        const int first = std::min(l.chunk, other);
        Chunk& a = m_chunks[size_t(first)];
        Chunk& b = m_chunks[size_t(first + 1)];
        // Merged chunks hold at most 256 entries, half of what makes a chunk split, so that
        // alternating insertions and deletions do not split and merge the same chunk over and
        // over.
        if (int(a.size() + b.size()) <= kMaxChunk / 2) {
            std::move(b.begin(), b.end(), std::back_inserter(a));
            m_chunks.erase(m_chunks.begin() + first + 1);
            RebuildIndex();
            return e;
        }
    }
    FenwickAdd(l.chunk, -1);
    return e;
}

// Moves the entries out in list order and leaves the list empty without calling the deleter. The
// caller holds the objects until it passes the entries to PutAll.
std::vector<TStringList::Entry> TStringList::TakeAll()
{
    std::vector<Entry> all;
    all.reserve(size_t(m_count));
    for (Chunk& c : m_chunks)
        std::move(c.begin(), c.end(), std::back_inserter(all));
    m_chunks.clear();
    m_fenwick.clear();
    m_count = 0;
    return all;
}

// Replaces the chunks without freeing objects, so the list is expected to have been emptied by
// TakeAll.
void TStringList::PutAll(std::vector<Entry>&& entries)
{
    m_chunks.clear();
    const size_t n = entries.size();
    // 1000 entries become chunks of 384, 384 and 232.
    for (size_t i = 0; i < n; i += kFillChunk) {
        Chunk c;
        const size_t end = std::min(n, i + kFillChunk);
        c.reserve(std::min<size_t>(kMaxChunk, end - i + 16));
        std::move(entries.begin() + ptrdiff_t(i), entries.begin() + ptrdiff_t(end), std::back_inserter(c));
        m_chunks.push_back(std::move(c));
    }
    m_count = int(n);
    RebuildIndex();
}

void TStringList::FreeObject(void* object) const
{
    if (m_deleter && object)
        m_deleter(object);
}

// ---- access ---------------------------------------------------------------

const QString& TStringList::Get(int index) const
{
    CheckIndex(index);
    return At(index).text;
}

void TStringList::Put(int index, const QString& text)
{
    // A new text could break the order that Bound relies on.
    if (m_sorted)
        SortedListError();
    CheckIndex(index);
    At(index).text = text;
}

void* TStringList::Objects(int index) const
{
    CheckIndex(index);
    return At(index).object;
}

// Permitted on a sorted list too, since the order depends on the texts alone. The previous object
// is not freed, which ClearListWithoutObjects relies on.
void TStringList::PutObject(int index, void* object)
{
    CheckIndex(index);
    At(index).object = object;
}

int TStringList::CompareStrings(const QString& a, const QString& b) const
{
    return ListComparer(m_caseSensitive)(a, b);
}

// Gives the index of the first entry not before the text, m_count if there is none. In a, b, b, c
// the lower bound of b is 1 and the upper bound 3. The list must be in the order of the comparer,
// or the result means nothing.
int TStringList::Bound(const QString& text, bool upper) const
{
    const ListComparer cmp(m_caseSensitive);
    // Entries before the bound: smaller than the text (and equal, for the upper one).
    const auto before = [&](const QString& entry) {
        const int c = cmp(entry, text);
        return upper ? c <= 0 : c < 0;
    };
    int lo = 0;
    int hi = int(m_chunks.size());
    // Looks first for the chunk, by last entries only: the first chunk whose last entry is not
    // before the bound must contain it.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (before(m_chunks[size_t(mid)].back().text))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == int(m_chunks.size()))
        return m_count;
    const Chunk& c = m_chunks[size_t(lo)];
    const auto it = std::partition_point(c.begin(), c.end(), [&](const Entry& e) { return before(e.text); });
    return ChunkStart(lo) + int(it - c.begin());
}

int TStringList::LowerBound(const QString& text) const { return Bound(text, false); }
int TStringList::UpperBound(const QString& text) const { return Bound(text, true); }

// ---- changing -------------------------------------------------------------

int TStringList::Add(const QString& text) { return AddObject(text, nullptr); }

int TStringList::AddObject(const QString& text, void* object)
{
    int index = m_count;
    if (m_sorted) {
        index = LowerBound(text);
        // The lower bound is the first entry that could equal the text, so checking this one is
        // enough to detect a duplicate.
        if (index < m_count && CompareStrings(At(index).text, text) == 0) {
            switch (m_duplicates) {
            // The existing entry stays as it is; the object passed in is neither stored nor freed.
            case dupIgnore: return index;
            case dupError: throw EListError("String list does not allow duplicates");
            // Goes behind the equal entries, so that they keep the order in which they were added.
            case dupAccept: index = UpperBound(text); break;
            }
        }
    }
    InsertEntry(index, Entry{text, object});
    return index;
}

void TStringList::Insert(int index, const QString& text) { InsertObject(index, text, nullptr); }

void TStringList::InsertObject(int index, const QString& text, void* object)
{
    if (m_sorted)
        SortedListError();
    // Here m_count is a valid index and means appending, unlike in CheckIndex.
    if (index < 0 || index > m_count)
        ListIndexError(index);
    InsertEntry(index, Entry{text, object});
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    // The entry leaves the list before its object is freed, so the list is already consistent when
    // the deleter runs.
    Entry e = TakeEntry(index);
    FreeObject(e.object);
}

void TStringList::Clear()
{
    if (m_deleter) {
        for (Chunk& c : m_chunks)
            for (Entry& e : c)
                FreeObject(std::exchange(e.object, nullptr));
    }
    m_chunks.clear();
    m_fenwick.clear();
    m_count = 0;
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    if (index1 == index2)
        return;
    Entry& a = At(index1);
    Entry& b = At(index2);
    std::swap(a.text, b.text);
    std::swap(a.object, b.object);
}

void TStringList::Move(int curIndex, int newIndex)
{
    if (m_sorted)
        SortedListError();
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    if (curIndex == newIndex)
        return;
    // The new index counts in the list without the entry, which makes it the final position:
    // moving 1 to 3 in A, B, C, D gives A, C, D, B.
    Entry e = TakeEntry(curIndex);
    InsertEntry(newIndex, std::move(e));
}

// ---- searching ------------------------------------------------------------

bool TStringList::Find(const QString& text, int& index) const
{
    // When the text is missing, index is set to the place where it would be inserted; an unsorted
    // list gives m_count.
    if (m_sorted) {
        index = LowerBound(text);
        return index < m_count && CompareStrings(At(index).text, text) == 0;
    }
    const ListComparer cmp(m_caseSensitive);
    int i = 0;
    for (const Chunk& c : m_chunks) {
        for (const Entry& e : c) {
            if (cmp(e.text, text) == 0) {
                index = i;
                return true;
            }
            ++i;
        }
    }
    index = m_count;
    return false;
}

int TStringList::IndexOf(const QString& text) const
{
    int index = -1;
    return Find(text, index) ? index : -1;
}

int TStringList::IndexOfObject(const void* object) const
{
    int i = 0;
    for (const Chunk& c : m_chunks) {
        for (const Entry& e : c) {
            if (e.object == object)
                return i;
            ++i;
        }
    }
    return -1;
}

// ---- sorting --------------------------------------------------------------

void TStringList::SortBy(const std::function<bool(const Entry&, const Entry&)>& less)
{
    std::vector<Entry> all = TakeAll();
    std::stable_sort(all.begin(), all.end(), less);
    PutAll(std::move(all));
}

void TStringList::Sort()
{
    if (m_count < 2)
        return;
    const ListComparer cmp(m_caseSensitive);
    SortBy([&](const Entry& a, const Entry& b) { return cmp(a.text, b.text) < 0; });
}

void TStringList::CustomSort(const CompareFn& compare)
{
    // A sorted list keeps the order its lookups depend on.
    if (m_sorted || m_count < 2)
        return;
    // The comparison gets the list and two indexes, so the entries must stay in place while it
    // runs. Only index numbers are sorted, and the entries are moved afterwards.
    std::vector<int> order(static_cast<size_t>(m_count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Entry> all = TakeAll();
    std::vector<Entry> sorted;
    sorted.reserve(all.size());
    for (int i : order)
        sorted.push_back(std::move(all[size_t(i)]));
    PutAll(std::move(sorted));
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    // Sorting keeps equal entries whatever m_duplicates says; that rule is applied when entries
    // are added.
    if (sorted)
        Sort();
    m_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    // Bisection uses the new comparison from now on, so the entries must be put into its order.
    if (m_sorted)
        Sort();
}

// ---- name=value -------------------------------------------------------------

QString TStringList::Names(int index) const
{
    const QString& s = Get(index);
    // The first separator counts: a=b=c has the name a and the value b=c. A line without one has
    // neither.
    const qsizetype p = s.indexOf(m_nameValueSeparator);
    return p < 0 ? QString() : s.left(p);
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString& s = Get(index);
    const qsizetype p = s.indexOf(m_nameValueSeparator);
    return p < 0 ? QString() : s.mid(p + 1);
}

int TStringList::IndexOfName(const QString& name) const
{
    // Searched from the front even in a sorted list, whose order is that of the whole lines and
    // not of the names alone.
    const ListComparer cmp(m_caseSensitive);
    int i = 0;
    for (const Chunk& c : m_chunks) {
        for (const Entry& e : c) {
            const qsizetype p = e.text.indexOf(m_nameValueSeparator);
            if (p >= 0 && cmp(e.text.left(p), name) == 0)
                return i;
            ++i;
        }
    }
    return -1;
}

QString TStringList::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void TStringList::SetValue(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    // An empty value removes the line, and Delete frees its object. No line with an empty value is
    // written here.
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString line = name + m_nameValueSeparator + value;
    if (i < 0) {
        Add(line);
    } else if (!m_sorted) {
        Put(i, line);
    } else {
        // Put refuses a sorted list, so the entry is taken out and the new line added, with the
        // same object, where the order wants it. TakeEntry is used because Delete would free the
        // object.
        Entry e = TakeEntry(i);
        AddObject(line, e.object);
    }
}

// ---- whole-list texts -------------------------------------------------------

QString TStringList::Text() const
{
    // The last line gets a line break as well; SetText does not read that as a further empty line.
    QString out;
    for (const Chunk& c : m_chunks)
        for (const Entry& e : c)
            out += e.text + m_lineBreak;
    return out;
}

void TStringList::SetText(const QString& text)
{
    Clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && text.at(j) != u'\n' && text.at(j) != u'\r')
            ++j;
        Add(text.mid(i, j - i));
        // Takes CR, LF or CR LF as one break. Two breaks in a row give an empty entry between
        // them.
        if (j < n && text.at(j) == u'\r')
            ++j;
        if (j < n && text.at(j) == u'\n')
            ++j;
        i = j;
    }
}

QString TStringList::DelimitedText() const { return JoinDelimited(m_delimiter, m_quoteChar, m_strictDelimiter); }

void TStringList::SetDelimitedText(const QString& text)
{
    SplitDelimited(text, m_delimiter, m_quoteChar, m_strictDelimiter);
}

QString TStringList::CommaText() const { return JoinDelimited(u',', u'"', false); }

void TStringList::SetCommaText(const QString& text) { SplitDelimited(text, u',', u'"', false); }

QString TStringList::JoinDelimited(QChar delimiter, QChar quoteChar, bool strict) const
{
    const bool quoting = !quoteChar.isNull();
    // A single empty text would join to nothing, just like an empty list. Written as two quote
    // characters, it is read back by SplitDelimited as one empty entry.
    if (m_count == 1 && Get(0).isEmpty())
        return quoting ? QString(2, quoteChar) : QString();
    QString out;
    bool first = true;
    for (const Chunk& c : m_chunks) {
        for (const Entry& e : c) {
            if (!first)
                out += delimiter;
            first = false;
            bool needsQuotes = false;
            for (QChar ch : e.text) {
                // Outside strict mode blanks separate items when the text is split, so a text
                // containing one needs quotes to stay whole.
                if (ch.isNull() || (quoting && ch == quoteChar) || ch == delimiter
                    || (!strict && ch.unicode() <= 0x20)) {
                    needsQuotes = true;
                    break;
                }
            }
            if (needsQuotes && quoting) {
                QString q = e.text;
                // Quote characters inside the text are doubled, so that the reader can tell them
                // from the closing one: c"d becomes "c""d".
                q.replace(quoteChar, QString(2, quoteChar));
                out += quoteChar + q + quoteChar;
            } else {
                out += e.text;
            }
        }
    }
    return out;
}

void TStringList::SplitDelimited(const QString& text, QChar delimiter, QChar quoteChar, bool strict)
{
    Clear();
    const qsizetype n = text.size();
    // Reading past the end gives a null character. That never equals the quote character while
    // quoting is on, so looking one ahead needs no check of its own.
    auto at = [&](qsizetype i) { return i < n ? text.at(i) : QChar(0); };
    auto isSpace = [&](qsizetype i) { return i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= 0x20; };
    const bool quoting = !quoteChar.isNull();
    qsizetype p = 0;
    if (!strict)
        while (isSpace(p))
            ++p;
    while (p < n) {
        QString item;
        if (quoting && at(p) == quoteChar) {
            ++p;
            while (p < n) {
                if (text.at(p) == quoteChar) {
                    // A doubled quote stands for one in the item; a single one closes it.
                    if (at(p + 1) == quoteChar) {
                        item += quoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const qsizetype start = p;
            // Outside strict mode a blank ends an item just as the delimiter does: a b,c gives
            // three entries.
            while (p < n && at(p) != delimiter && (strict || at(p).unicode() > 0x20))
                ++p;
            item = text.mid(start, p - start);
        }
        // Goes through Add, so a sorted list orders the items and applies its duplicates rule.
        Add(item);
        if (!strict)
            while (isSpace(p))
                ++p;
        if (p < n && at(p) == delimiter) {
            // A delimiter at the very end announces one more, empty item: a,b, gives three
            // entries.
            if (p + 1 >= n)
                Add(QString());
            ++p;
            if (!strict)
                while (isSpace(p))
                    ++p;
        }
    }
}

// ---- bulk -------------------------------------------------------------------

void TStringList::AddStrings(const TStringList& other)
{
    // Adding a list to itself would change the chunks while they are being walked.
    if (&other == this)
        return;
    for (const Chunk& c : other.m_chunks)
        for (const Entry& e : c)
            AddObject(e.text, e.object);
}

void TStringList::AddStrings(const QStringList& texts)
{
    for (const QString& s : texts)
        Add(s);
}

void TStringList::Assign(const TStringList& other)
{
    if (&other == this)
        return;
    // Frees this list's own objects first. Its settings, such as sorting and deleter, stay; the
    // other list's are not taken over.
    Clear();
    AddStrings(other);
}

QStringList TStringList::ToStringList() const
{
    QStringList out;
    out.reserve(m_count);
    for (const Chunk& c : m_chunks)
        for (const Entry& e : c)
            out.append(e.text);
    return out;
}


void TStringList::Swap(TStringList& other) noexcept
{
    std::swap(m_chunks, other.m_chunks);
    std::swap(m_fenwick, other.m_fenwick);
    std::swap(m_count, other.m_count);
    std::swap(m_sorted, other.m_sorted);
    std::swap(m_duplicates, other.m_duplicates);
    std::swap(m_caseSensitive, other.m_caseSensitive);
    // The deleter and the sort settings change sides with the entries, so objects remain with the
    // deleter meant for them and sorted entries with their comparison.
    std::swap(m_deleter, other.m_deleter);
    std::swap(m_nameValueSeparator, other.m_nameValueSeparator);
    std::swap(m_delimiter, other.m_delimiter);
    std::swap(m_quoteChar, other.m_quoteChar);
    std::swap(m_strictDelimiter, other.m_strictDelimiter);
    std::swap(m_lineBreak, other.m_lineBreak);
}

}  // namespace wzk
