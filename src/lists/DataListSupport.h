#pragma once
// Pieces the lists of events, names, places, tasks and sources share: the
// dated facts of a record collected without sorting, one stable sort of
// such entries, the title of the record a fact belongs to, and the opening
// and heading every one of these lists writes.

#include "base/ParallelJobs.h"
#include "dates/DateKeyMemo.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace wzk {

class TListFile;
class TListRun;
class TMyData;
class TPerson;

// A fact with the ten-character sort key of its date, and its DATE and
// PLAC values as they were collected (the record's own strings, valid
// while the data is not changed; null when not read).
struct TDatedFact {
    QString Key;
    TMyData* Fact = nullptr;
    const QString* Date = nullptr;
    const QString* Place = nullptr;
    int Record = -1;          // the collector's number of the fact's record
    bool LabelByTag = false;  // the label only the tag decides (TFactLabels)
    // The fact's tag text when the collector read it (the labels then do
    // not go back to the fact's line).
    const QString* Tag = nullptr;
};

// The sort keys of date texts made within one list run; unreadable dates
// get an empty key.
class TDateKeyCache : public TDateKeyMemo {
public:
    TDateKeyCache() : TDateKeyMemo([](const QString& date) { return BuildDateSortKey(date, QString()); }) {}
};

// Appends the record's facts with a DATE line (last line first, as the
// sorted collectors meet them), leaving out skipped lines, "CHAN" and tags
// beginning with "_"; only facts of the tag when it is not empty.  The keys
// are left empty: KeyDatedFacts gives them.  Reads the data only: threads
// may collect from different records at once.
void AppendFactsWithDate(const TMyData* record, const QString& tag, std::vector<TDatedFact>& out);
// Gives each fact of the parts the key of its date, an empty one when the
// date cannot be read.  The dates are shared out to the job threads by
// their string, so each is read once.
void KeyDatedFacts(std::vector<std::vector<TDatedFact>>& parts);
// The same for one vector, removing the facts whose date cannot be read
// (keeping the order of the others).
void KeyDatedFacts(std::vector<TDatedFact>& facts);
// Sorts once by key; equal keys keep their order.  The keys hold only
// ASCII letters, digits and "/", whose order by the user's locale with case
// ignored is their code order, so they are compared by code.
void SortDatedFacts(std::vector<TDatedFact>& facts);
// Moves the facts of the parts that keep(fact) takes into blocks of
// kSortedFactBlock facts (the last one shorter) in the order SortDatedFacts
// gives by sortKey(fact's key), equal keys in the order of the parts; pack(fact's key, code) packs that key as PackShortDateKey
// does, or returns false (the texts are then sorted).  records, when given,
// gets the numbers of the taken facts' records in the order of the parts,
// a record once for the facts it has in a row.  The keys are packed and
// sorted with the facts' places on the job threads, and the facts moved
// there into their places (each block fresh memory of the thread that
// fills it).
constexpr std::size_t kSortedFactBlock = 16384;
std::vector<std::vector<TDatedFact>> SortDatedFactParts(std::vector<std::vector<TDatedFact>>& parts,
                                                        const std::function<bool(const TDatedFact&)>& keep,
                                                        const std::function<bool(const QString&, quint64&)>& pack,
                                                        const std::function<QString(const QString&)>& sortKey,
                                                        std::vector<int>* records = nullptr);
// A key of up to ten ASCII letters, digits and "/" in one number, six bits
// a character (letters folded to upper case), the first highest: the
// numbers compare as the keys do by code with case ignored, a shorter key
// before a longer one it begins.  False for any other key.
bool PackShortDateKey(QStringView key, quint64& code);
// The same order for entries kept elsewhere: the positions [0, count) in
// the order of the keys keyAt gives.
std::vector<quint32> OrderByDateKeys(std::size_t count, const std::function<const QString&(std::size_t)>& keyAt);
// A sort key of up to 24 ASCII letters, digits and "/" folded to upper case
// in three numbers, first character highest: the numbers compare as the
// texts do (a shorter key, padded with zeros, before a longer one).
struct TPackedDateKey {
    quint64 Words[3] = {0, 0, 0};
    friend bool operator<(const TPackedDateKey& a, const TPackedDateKey& b)
    {
        for (int i = 0; i < 3; ++i)
            if (a.Words[i] != b.Words[i])
                return a.Words[i] < b.Words[i];
        return false;
    }
};
// False when the key holds other characters or is longer.
bool PackDateKey(const QString& key, TPackedDateKey& packed);
// The positions of packed keys (each paired with its position) in the order
// of the keys, equal keys in the order of their positions; the pairs are
// sorted on the way.
std::vector<quint32> OrderByPackedDateKeys(std::vector<std::pair<TPackedDateKey, quint32>>& packed);

// Runs collect(begin, end, out, state) over the items [0, count) in blocks
// on the job threads, each thread with a State of its own (by default a
// date key cache), and joins the blocks' entries in the order of the
// items.  collect may only read the data (no marks, no caches of the
// records).
template <typename Entry, typename State = TDateKeyCache, typename Collect>
std::vector<Entry> CollectInBlocks(std::size_t count, Collect collect);
// The same, each block's entries left in a part of their own (the parts in
// the order of the items).
template <typename Entry, typename State = TDateKeyCache, typename Collect>
std::vector<std::vector<Entry>> CollectInParts(std::size_t count, Collect collect);

// The positions of the texts in their order by the user's locale with
// letter case ignored (equal texts keep their order); one collation key per
// text, so long lists sort fast.
std::vector<int> LocaleOrder(const QStringList& texts);

// The person's display name (call name only when asked) for a person's
// fact, "husband / wife" for a family's fact ("..." for a missing partner).
QString FactOwnerTitle(const TMyData* fact, bool callNameOnly);

// FactOwnerTitle remembered per record for one list run: a person's facts
// are scattered over a list sorted by date, and each name is made once,
// also for the titles of the person's families.
class TFactOwnerTitles {
public:
    explicit TFactOwnerTitles(bool callNameOnly) : m_callNameOnly(callNameOnly) {}
    QString Get(const TMyData* fact);
    // The title of a person's or family's record (not remembered, but the
    // names in it are).
    QString OfRecord(const TMyData* record);

private:
    QString PersonName(TPerson* person);

    bool m_callNameOnly;
    QHash<const TMyData*, QString> m_byRecord;
    QHash<const TPerson*, QString> m_names;
};

// Positions given to persons, found by a table sorted by person: read by
// the job threads at once (a hash filled on one thread would keep them
// waiting).
class TPersonPositions {
public:
    void Add(const TPerson* person, std::size_t position) { m_entries.emplace_back(person, position); }
    // Sorts the table on the job threads; after that it is only read.
    void Sort();
    // The position given to the person, or -1.
    std::ptrdiff_t Find(const TPerson* person) const;

private:
    std::vector<std::pair<const TPerson*, std::size_t>> m_entries;
};

// The owner titles of the records a collector numbered (TDatedFact::Record
// is the position in the records), each made when first needed.
class TRecordTitles {
public:
    TRecordTitles(const std::vector<const TMyData*>& records, bool callNameOnly)
        : m_records(records), m_callNameOnly(callNameOnly), m_titles(records.size()), m_made(records.size()),
          m_persons(records.size()), m_owners(callNameOnly)
    {
    }
    // Makes the titles of the records by their numbers at once on the job
    // threads (names and partners read only the data and the options; out
    // of range numbers are left).  A family takes its partners' titles
    // when their records' titles are made.
    void MakeForRecords(const std::vector<int>& records);
    // Makes the title of the person's record (a number in range): job
    // threads may do so at once for different records, while nothing else
    // reads or makes titles.
    void MakePersonTitle(size_t record);
    QString Of(const TDatedFact& fact)
    {
        if (fact.Record < 0 || size_t(fact.Record) >= m_records.size())
            return m_owners.Get(fact.Fact);
        return Ref(fact);
    }
    // The same, valid while this lives.
    const QString& Ref(const TDatedFact& fact)
    {
        if (fact.Record < 0 || size_t(fact.Record) >= m_records.size()) {
            m_others.push_back(m_owners.Get(fact.Fact));
            return m_others.back();
        }
        const size_t i = size_t(fact.Record);
        if (!m_made[i]) {
            m_titles[i] = m_owners.OfRecord(m_records[i]);
            m_made[i] = true;
        }
        return m_titles[i];
    }
    // The title when made already, else null: reads only, so any thread.
    const QString* Made(const TDatedFact& fact) const
    {
        const size_t i = size_t(fact.Record);
        return fact.Record >= 0 && i < m_records.size() && m_made[i] ? &m_titles[i] : nullptr;
    }

private:
    const std::vector<const TMyData*>& m_records;
    bool m_callNameOnly;
    std::vector<QString> m_titles;
    std::vector<char> m_made;                 // a byte each: threads make titles at once
    std::vector<const TPerson*> m_persons;    // the person of a made person's title
    std::deque<QString> m_others;  // titles of facts outside the records
    TFactOwnerTitles m_owners;
};

// GetFactLabelEx without signs, with the fact's own value, remembered per
// tag for the facts whose label only their tag decides (no TYPE, RELI or
// own value; none of the tags with labels of their own).
class TFactLabels {
public:
    QString Of(const TMyData* fact);
    // The same for a collected fact (its label test made when collected).
    QString Of(const TDatedFact& fact);

private:
    QString ByTag(const TMyData* fact, const QString* tag);

    QHash<const QString*, QString> m_byTag;  // by the shared tag text
};
// True when the fact's label is the one its tag alone gives (reads only).
bool LabelByTagOnly(const TMyData* fact);

// The list's title: the translated key with the creator line, also
// offered as the HTML title.
void SetListTitleWithCreator(const QString& key);

// The title heading of a file list (not on the printer, not in the birthday
// calendar): the HTML title for HTML, else the title, and two line ends.
void WriteListTitleHeading(const TListRun& run);

// --- privacy of living persons ----------------------------------------------
// What a list may show of a person: the level of the user's privacy mask
// (GetPrivacyMask): 3 every field, 2 everything but dates, 1 name,
// occupation and religion, 0 the name only.  3 for no person.
int ListPrivacyLevel(TPerson* person);
// While one lives, each person's level is worked out once (the living test
// reads the clock); a list holds one for its run.
class TListPrivacyScope {
public:
    TListPrivacyScope();
    ~TListPrivacyScope();
    TListPrivacyScope(const TListPrivacyScope&) = delete;
    TListPrivacyScope& operator=(const TListPrivacyScope&) = delete;

private:
    bool m_outermost;
};
// Within a TListPrivacyScope, before the job threads start: the levels of
// all persons at once on the job threads, for both the calling thread and
// the job threads.
void PrepareListPrivacyLevels();
// The same for the names with life span (and the levels), for the job
// threads' ListNameWithLifeSpanOnThread.
void PrepareListNames();
// The same for these persons only (the lists that name a part of the
// persons), after the levels; their names are then found by both.
void PrepareListNamesOf(const std::vector<TPerson*>& persons);
inline bool ListShowsDates(TPerson* person) { return ListPrivacyLevel(person) >= 3; }
inline bool ListShowsFacts(TPerson* person) { return ListPrivacyLevel(person) >= 2; }
// The lower level of a family's partners (a missing partner hides nothing).
int ListFamilyPrivacyLevel(const TMyData* family);

// The person's list name (record number as the list options say), with
// " [life span]" when there is one and the dates may be shown; made once
// per person within a TListPrivacyScope.
QString ListNameWithLifeSpan(TPerson* person);
// The same two for the job threads: the level from what
// PrepareListPrivacyLevels worked out (else made anew), the name made anew
// (the run's memories belong to the calling thread).
int ListPrivacyLevelOnThread(TPerson* person);
int ListFamilyPrivacyLevelOnThread(const TMyData* family);
QString ListNameWithLifeSpanOnThread(TPerson* person);
// A value of the data at the path, stripped of inline codes.
QString ListValueAt(const TMyData* node, QStringView path);

// The page printer's current position and indent (printer target only).
void SetListPrinterColumn(int target, int x);
int ListTextWidth(int target, const QString& text);

// The end every list with its own entry indent leaves: flat entries off,
// continuation indent 2, the page borders off.
void ResetListLayout();

template <typename Entry, typename State, typename Collect>
std::vector<std::vector<Entry>> CollectInParts(std::size_t count, Collect collect)
{
    constexpr std::size_t kBlock = 2048;
    const std::size_t blocks = (count + kBlock - 1) / kBlock;
    std::vector<std::vector<Entry>> parts(blocks);
    std::atomic<std::size_t> next{0};
    const int threads = ThreadsFor(count, 4 * kBlock);
    RunOnThreads(std::min(threads, JobThreadCount()), [&](int) {
        State state;
        for (std::size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks;) {
            parts[b].reserve(4 * kBlock);  // a person has a few facts; growing copies them all
            collect(b * kBlock, std::min(count, (b + 1) * kBlock), parts[b], state);
        }
    });
    return parts;
}

template <typename Entry, typename State, typename Collect>
std::vector<Entry> CollectInBlocks(std::size_t count, Collect collect)
{
    std::vector<std::vector<Entry>> parts = CollectInParts<Entry, State>(count, collect);
    std::size_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    std::vector<Entry> joined;
    joined.reserve(total);
    for (auto& part : parts)
        std::move(part.begin(), part.end(), std::back_inserter(joined));
    return joined;
}

}  // namespace wzk
