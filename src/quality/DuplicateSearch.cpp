/*
 * Finds pairs of person records that describe one human being, merges the pairs that are checked,
 * and reports the result. A search sorts and numbers the persons, then gathers likely pairs by
 * name and event year, by shared relatives and by identifier, and puts them into a
 * TMergeCandidates. A merge run turns the checked lines into two parallel queues and works them
 * off while relatives met on the way join the end. WorkNumber is shared by both halves: a person's
 * list position during the search, the count of records merged into it after a run. The report
 * therefore belongs after a run and before the next search.
 */
#include "quality/DuplicateSearch.h"

#include "base/ParallelJobs.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/DeletePerson.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "dates/DateSortKey.h"
#include "quality/DuplicateGrade.h"
#include "search/Phonem.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QCollator>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace wzk {

// ---- the candidate list ------------------------------------------------------------------------

TMergeCandidates::TMergeCandidates()
{
    // The lists hold bare pointers to persons, so they must hear of each one that is removed or
    // replaced. The callbacks capture this; the destructor has to take the observer away again, or
    // a later notice would reach a dead object.
    TPersonObserver observer;
    observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson* replacement) { Replace(removed, replacement); };
    observer.DataCleared = [this] {
        // ClearPairs leaves the rejections standing, so they are emptied here as well: once the
        // data is gone their pointers name nothing.
        ClearPairs();
        Rejected1.clear();
        Rejected2.clear();
    };
    m_observer = AddPersonObserver(std::move(observer));
}

TMergeCandidates::~TMergeCandidates() { RemovePersonObserver(m_observer); }

TMergeCandidates::Key TMergeCandidates::PairKey(const TPerson* a, const TPerson* b)
{
    // The pair (a, b) and the pair (b, a) get the same key. std::less gives a total order even for
    // pointers into unrelated objects, which the plain < operator does not promise.
    return std::less<const TPerson*>()(a, b) ? Key(a, b) : Key(b, a);
}

void TMergeCandidates::SetChecked(int i, bool checked)
{
    if (i >= 0 && i < m_lines.size())
        m_lines[i].Checked = checked;
}

void TMergeCandidates::ClearPairs()
{
    m_lines.clear();
    m_keys.clear();
    KeepQueue.clear();
    MergeQueue.clear();
}

bool TMergeCandidates::ContainsPair(TPerson* a, TPerson* b) const { return m_keys.contains(PairKey(a, b)); }

bool TMergeCandidates::AddPair(TPerson* a, TPerson* b, bool checked)
{
    if (ContainsPair(a, b))
        return false;
    // The line is appended as checked and then set to the wanted state. The return value tells
    // whether the pair was new; a known pair keeps the check mark it has.
    AddPairByHand(a, b);
    m_lines.last().Checked = checked;
    return true;
}

void TMergeCandidates::AddPairByHand(TPerson* a, TPerson* b)
{
    // Appends without asking whether the pair is listed. The key set holds one key for a pair
    // however often it has a line, which is why RebuildKeys starts from the lines rather than
    // removing single keys.
    m_lines.append({{a, b}, true});
    m_keys.insert(PairKey(a, b));
}

void TMergeCandidates::RebuildKeys()
{
    m_keys.clear();
    for (const TMergeCandidate& line : std::as_const(m_lines))
        m_keys.insert(PairKey(line.Pair.First, line.Pair.Second));
}

// A person that leaves the data: its lines and queue entries follow the
// replacement, or go without one.
void TMergeCandidates::Replace(TPerson* removed, TPerson* replacement)
{
    if (!removed)
        return;
    bool changed = false;
    // Runs backwards so that removing line i does not shift those still to be visited. A line for
    // (a, b) becomes (a, a) when b is replaced by a; it stays in the list, and the merge run
    // passes over pairs whose two sides are equal.
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        TPersonsPair& pair = m_lines[i].Pair;
        if (pair.First != removed && pair.Second != removed)
            continue;
        changed = true;
        if (!replacement) {
            m_lines.removeAt(i);
            continue;
        }
        if (pair.First == removed)
            pair.First = replacement;
        if (pair.Second == removed)
            pair.Second = replacement;
    }
    // The keys are made from the pointers, so after a change the old ones would still match the
    // person that left and miss the new pairs.
    if (changed)
        RebuildKeys();
    auto follow = [removed](TPersonPairList& a, TPersonPairList& b, TPerson* replacement) {
        // Entry i of both lists is one pair, so entries are removed from both at the same index.
        // The shorter length bounds the walk, should the lists differ in size.
        for (qsizetype i = qMin(a.size(), b.size()) - 1; i >= 0; --i) {
            if (a[i] != removed && b[i] != removed)
                continue;
            if (!replacement) {
                a.removeAt(i);
                b.removeAt(i);
                continue;
            }
            if (a[i] == removed)
                a[i] = replacement;
            if (b[i] == removed)
                b[i] = replacement;
        }
    };
    follow(KeepQueue, MergeQueue, replacement);
    // A rejection was about the person that leaves, not its replacement.
    follow(Rejected1, Rejected2, nullptr);
}

TMergeCandidates& MergeCandidates()
{
    // Built on the first call, and only then is its observer registered. All callers share this
    // one list.
    static TMergeCandidates candidates;
    return candidates;
}

// ---- the search ------------------------------------------------------------------------------------

namespace {

constexpr int kEventKinds = 5;

// The sort key of a date as the duplicate grade reads it, held without an
// allocation of its own; all zero for a missing or unreadable date.
struct TEventKey {
    // Ten UTF-16 units without a terminating null, so the length has to be given explicitly
    // wherever the key is read.
    char16_t Key[10] = {};
    bool IsSet() const { return Key[0] != 0; }
    QStringView View() const { return IsSet() ? QStringView(Key, 10) : QStringView(); }
    // Era and four digits of the year.
    int Year() const
    {
        // Units 2 to 5 are the year and a '1' in unit 1 makes it negative: '1' followed by "0044"
        // gives -44. Years before and after the era's start thus never fall into one run.
        const int year = QStringView(Key + 2, 4).toInt();
        return Key[1] == u'1' ? -year : year;
    }
};

TEventKey EventKeyOf(const QString& date)
{
    TEventKey key;
    if (date.isEmpty())
        return key;
    const QString text = BuildDateSortKey(date, QString());
    // A shorter text leaves the key all zero, which counts as a missing date here just as it does
    // in CompareDateKeysForMatch.
    if (text.size() >= 10)
        std::copy_n(text.utf16(), 10, key.Key);
    return key;
}

// One entry of a block: a person under one event year.
struct TBlockEntry {
    int Surname = 0;  // number of the surname's phonetic key
    int Given = 0;    // number of the given names' phonetic key
    int Kind = 0;
    int Year = 0;
    int Person = 0;  // position in the list
    bool operator<(const TBlockEntry& o) const
    {
        // Surname, Kind, Year and Given come first so that equal ones stand side by side and form
        // the runs ByEventYears pairs up. Person comes last, which makes the order complete and
        // lets a run list its persons by rising position.
        return std::tie(Surname, Kind, Year, Given, Person) < std::tie(o.Surname, o.Kind, o.Year, o.Given, o.Person);
    }
};

// Work on every person in blocks: read(i, k) for the block's persons on the
// job threads (k: the place in the block), then use(i, k) for each in list
// order; false as soon as use gives false.
template <typename Read, typename Use>
bool InBlocksInOrder(size_t count, size_t block, size_t minPerThread, Read&& read, Use&& use)
{
    // With count 20000 and block 16384 the first round covers persons 0 to 16383, the second 16384
    // to 19999, and k starts at 0 again. Buffers indexed by k need only one block's size. read may
    // write just the slots of its own i and k, since others run beside it; use runs on the calling
    // thread and may touch shared state and the progress display.
    for (size_t start = 0; start < count; start += block) {
        const size_t end = std::min(count, start + block);
        ForRanges(
            end - start,
            [&](size_t from, size_t to) {
                for (size_t k = from; k < to; ++k)
                    read(int(start + k), k);
            },
            minPerThread);
        for (size_t i = start; i < end; ++i)
            if (!use(int(i), i - start))
                return false;
    }
    return true;
}

// Holds what one search needs. The order of the passes matters: ByEventYears fills the name
// numbers and event keys that BySharedRelatives and Propose read, and ByUid comes last so that it
// adds only pairs the others did not list.
class TCandidateSearch {
public:
    explicit TCandidateSearch(TMergeCandidates& c) : m_candidates(c) {}
    bool Run();

private:
    int KeyNumber(const QString& text)
    {
        const QString key = PhoneticNameKeys().KeyOf(text);
        const auto it = m_keyNumbers.constFind(key);
        if (it != m_keyNumbers.constEnd())
            return *it;
        // Numbers start at 1, which leaves 0 to mean that the person has no such name. Surnames
        // and given names draw from the same table; that does no harm, as they are compared only
        // with their own kind.
        const int n = int(m_keyNumbers.size()) + 1;
        m_keyNumbers.insert(key, n);
        return n;
    }
    void Propose(int i, int j)
    {
        if (i == j)
            return;
        // The grade's results 1 and -1 can depend on the order of the two persons, so the one
        // earlier in the list is always asked about first. It also gives the pair one key: 3 and 7
        // become 3 * 2^32 + 7 = 12884901895, whichever came first.
        if (i > j)
            std::swap(i, j);
        const quint64 key = (quint64(quint32(i)) << 32) | quint32(j);
        if (m_tested.contains(key))
            return;
        // Remembered before the test, so a pair that fails is not graded again when another event
        // or relative leads to it. m_candidates alone could not tell, as it holds only the pairs
        // that passed.
        m_tested.insert(key);
        // The dates alone rule most namesakes out: one event with dates
        // that cannot be the same grades the pair 0, in either order.
        for (int kind = 0; kind < kEventKinds; ++kind)
            if (CompareDateKeysForMatch(EventKey(i, kind).View(), EventKey(j, kind).View()) == 0)
                return;
        TPerson* a = m_persons[i];
        TPerson* b = m_persons[j];
        // A grade of -1, possibly the same, is not enough for the list here. The merge run is less
        // strict with relatives and accepts any grade but 0.
        if (MatchPersonPair(a, b) == 1)
            m_candidates.AddPair(a, b, true);
    }
    // Person 2, kind 3 is found at 2 * 5 + 3 = 13.
    const TEventKey& EventKey(int person, int kind) const { return m_eventKeys[size_t(person) * kEventKinds + kind]; }
    bool ByEventYears();
    bool BySharedRelatives();
    bool ByUid();

    TMergeCandidates& m_candidates;
    std::vector<TPerson*> m_persons;
    std::vector<int> m_surnameKey;
    std::vector<int> m_givenKey;
    std::vector<TEventKey> m_eventKeys;  // five a person, in the grade's order of events
    QHash<QString, int> m_keyNumbers;
    QSet<quint64> m_tested;
};

bool TCandidateSearch::Run()
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        m_persons.push_back(p);
    const qint64 total = qint64(m_persons.size());
    Ui().ProgressSetTotal(total);
    Ui().ProgressSetPass(1, 2);
    // False means that the search was cancelled; pairs found up to then stay in the candidate
    // list.
    if (!ByEventYears() || !BySharedRelatives())
        return false;
    Ui().ProgressSetPass(2, 2);
    Ui().ProgressSetPosition(0);
    return ByUid();
}

// Persons of alike names with an event in the same year: the grade calls
// two persons the same by their dates only when one event of both falls in
// one year (its sort key's year), so the blocks miss none of those.
bool TCandidateSearch::ByEventYears()
{
    std::vector<TBlockEntry> entries;
    entries.reserve(m_persons.size() * 2);
    const size_t count = m_persons.size();
    m_surnameKey.resize(count);
    m_givenKey.resize(count);
    // Sized in full before the threads start. Each person writes only its own five slots, so no
    // lock is needed, but the vector must not grow meanwhile.
    m_eventKeys.assign(count * kEventKinds, TEventKey());
    // The names and dates are read on the job threads a block at a time;
    // the keys are numbered in list order, as they were met one by one.
    constexpr size_t kBlock = 16384;
    std::vector<QString> surnames(std::min(count, kBlock));
    std::vector<QString> givens(surnames.size());
    const bool completed = InBlocksInOrder(
        count, kBlock, 512,
        [&](int i, size_t k) {
            const TPerson* p = m_persons[size_t(i)];
            surnames[k] = p->GetSurname();
            givens[k] = p->GetGivenNames();
            // A person lacking either name keeps unset event keys. That is enough, because neither
            // the runs below nor BySharedRelatives propose such a person.
            if (!surnames[k].isEmpty() && !givens[k].isEmpty())
                for (int kind = 0; kind < kEventKinds; ++kind)
                    m_eventKeys[size_t(i) * kEventKinds + kind] = EventKeyOf(GradeEventDate(p, kind));
        },
        [&](int i, size_t k) {
            // KeyNumber changes the shared table, so it is called in this second step on the
            // calling thread and not while the names are read.
            m_surnameKey[i] = surnames[k].isEmpty() ? 0 : KeyNumber(surnames[k]);
            m_givenKey[i] = givens[k].isEmpty() ? 0 : KeyNumber(givens[k]);
            if (m_surnameKey[i] != 0 && m_givenKey[i] != 0)
                for (int kind = 0; kind < kEventKinds; ++kind)
                    if (const TEventKey& key = EventKey(i, kind); key.IsSet())
                        entries.push_back({m_surnameKey[i], m_givenKey[i], kind, key.Year(), i});
            if ((i & 1023) == 0) {
                // The bar's first half belongs to this loop, hence i / 2; progress and cancelling
                // are looked at once in 1024 persons.
                Ui().ProgressSetPosition(i / 2);
                if (Ui().ProgressCancelled())
                    return false;
            }
            return true;
        });
    if (!completed)
        return false;
    // No two entries are equal: the order is the plain sort's.
    ParallelSort(entries.begin(), entries.end(), std::less<TBlockEntry>());
    // A run: one surname key, event kind, year and given-name key.
    size_t done = 0;
    for (size_t s = 0; s < entries.size();) {
        size_t e = s + 1;
        while (e < entries.size() && entries[e].Surname == entries[s].Surname && entries[e].Kind == entries[s].Kind &&
               entries[e].Year == entries[s].Year && entries[e].Given == entries[s].Given)
            ++e;
        // Every two persons of a run are proposed, so 4 persons give 6 pairs. A person has at most
        // one entry for an event kind and so cannot meet itself within a run.
        for (size_t x = s; x < e; ++x)
            for (size_t y = x + 1; y < e; ++y)
                Propose(entries[x].Person, entries[y].Person);
        s = e;
        if (s - done > 4096) {
            done = s;
            // Fills the second half of the bar. With 10000 persons and 20000 entries, s = 5000
            // shows 5000 + 5000 * 5000 / 20000 = 6250.
            Ui().ProgressSetPosition(qint64(m_persons.size() / 2 + (m_persons.size() / 2) * s / entries.size()));
            if (Ui().ProgressCancelled())
                return false;
        }
    }
    return true;
}

// The existing families of a person's lines of the tag, in line order (what
// FindFamily or GetParentFamilyN give for every index), read in one walk.
std::vector<const TMyData*> LinkedFamilies(const TPerson* p, QStringView tag)
{
    // A line whose family record does not exist is skipped, so an index into the result need not
    // be the index of the line.
    std::vector<const TMyData*> families;
    for (const auto& e : p->Data->Children())
        if (e.Node && e.Node->GetTag() == tag)
            if (const TMyData* f = AllData ? AllData->GetRecord(QStringLiteral("FAM"), e.Node->GetValue()) : nullptr)
                families.push_back(f);
    return families;
}

// Persons of the same name that share a partner or a child, whatever
// their dates.
bool TCandidateSearch::BySharedRelatives()
{
    // The persons are numbered in list order (FindDuplicateCandidates).
    auto numberOf = [&](TPerson* q) {
        // The number is believed only when that place in m_persons really holds q. A person
        // outside the list, or one with a stale number, gives -1 instead of somebody else's
        // position.
        return q && q->WorkNumber >= 0 && q->WorkNumber < qint64(m_persons.size()) &&
                       m_persons[size_t(q->WorkNumber)] == q
                   ? int(q->WorkNumber)
                   : -1;
    };
    // The number of q when q is another person of i's name keys; else -1.
    auto sameName = [&](int i, TPerson* q) {
        if (!q || q == m_persons[i])
            return -1;
        // Two persons without given names would compare equal here with 0 and 0. Both callers
        // leave out persons i whose given-name number is 0 before they get this far.
        const int j = numberOf(q);
        return j >= 0 && m_surnameKey[i] != 0 && m_surnameKey[i] == m_surnameKey[j] && m_givenKey[i] == m_givenKey[j]
                   ? j
                   : -1;
    };
    auto consider = [&](int i, TPerson* q) {
        if (const int j = sameName(i, q); j >= 0)
            Propose(i, j);
    };
    // Each person's families and parent families, read once on the job
    // threads: a person's are asked for by its partners and parents too.
    const size_t count = m_persons.size();
    enum TFamilyKind { Own, Parents };
    std::vector<std::vector<const TMyData*>> families[2];
    families[Own].resize(count);
    families[Parents].resize(count);
    ForRanges(
        count,
        [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                families[Own][k] = LinkedFamilies(m_persons[k], u"FAMS");
                families[Parents][k] = LinkedFamilies(m_persons[k], u"FAMC");
            }
        },
        1024);
    // A person outside the list (spare holds its families then).
    auto familiesOf = [&](TPerson* q, TFamilyKind kind,
                          std::vector<const TMyData*>& spare) -> const std::vector<const TMyData*>& {
        // The reference points either into the shared table or at the caller's spare vector, which
        // the next call with the same spare overwrites. Nested loops must therefore each use a
        // spare of their own.
        if (const int j = numberOf(q); j >= 0)
            return families[kind][size_t(j)];
        spare = LinkedFamilies(q, kind == Own ? u"FAMS" : u"FAMC");
        return spare;
    };
    // The partners of a partner's families in their order (each family's
    // husband, then its wife), found by name for a partner with many
    // families, whose other partners would else be looked at by each of
    // them in turn.
    struct TPartnerOfPartner {
        const TMyData* Family = nullptr;
        TPerson* Person = nullptr;
    };
    using TNameKey = QPair<int, int>;
    QHash<const TPerson*, QHash<TNameKey, QList<TPartnerOfPartner>>> byName;
    constexpr size_t kManyFamilies = 32;
    // The relatives of person i that may be the same person, in the order
    // they are proposed.  Without byName (on a job thread) false is returned
    // for a person with a partner of many families, who is left to the
    // calling thread.
    auto relatives = [&](int i, auto&& take, bool withByName) {
        TPerson* p = m_persons[i];
        // Other partners of p's partners, other parents of p's children.
        std::vector<const TMyData*> spare[3];
        // Goes two ways from each family of p: through the partner to that partner's other
        // families, and through the children to their other parent families. Null husbands and
        // wives are handed on as they are; sameName turns them away.
        for (const TMyData* family : familiesOf(p, Own, spare[0])) {
            TPerson* partner = GetHusband(family) == p ? GetWife(family) : GetHusband(family);
            if (partner) {
                const std::vector<const TMyData*>& others = familiesOf(partner, Own, spare[1]);
                if (others.size() < kManyFamilies) {
                    for (const TMyData* other : others)
                        if (other != family) {
                            take(i, GetHusband(other));
                            take(i, GetWife(other));
                        }
                } else if (!withByName) {
                    // byName is filled on demand and has no lock, so a job thread must not touch
                    // it. The caller discards what was gathered so far and has the whole person
                    // done again on the calling thread.
                    return false;
                } else {
                    // The index is built once for a partner and then serves each of that partner's
                    // partners. It leaves out persons outside the list and those without a
                    // surname, whom sameName would refuse anyway, so the proposals are those a
                    // full walk would give. Each entry keeps its family because the one p came
                    // through has to be left out.
                    auto index = byName.find(partner);
                    if (index == byName.end()) {
                        index = byName.insert(partner, {});
                        for (const TMyData* other : others)
                            for (TPerson* q : {GetHusband(other), GetWife(other)})
                                if (const int j = numberOf(q); j >= 0 && m_surnameKey[j] != 0)
                                    (*index)[TNameKey(m_surnameKey[j], m_givenKey[j])].append({other, q});
                    }
                    for (const TPartnerOfPartner& o : index->value(TNameKey(m_surnameKey[i], m_givenKey[i])))
                        if (o.Family != family)
                            take(i, o.Person);
                }
            }
            QList<TPerson*> children;
            CollectFamilyChildren(family, children, nullptr);
            for (TPerson* child : std::as_const(children))
                for (const TMyData* parents : familiesOf(child, Parents, spare[2]))
                    if (parents != family) {
                        take(i, GetHusband(parents));
                        take(i, GetWife(parents));
                    }
        }
        return true;
    };
    // The relatives are gathered on the job threads a block at a time and
    // proposed in list order.
    constexpr size_t kBlock = 8192;
    constexpr int kOnCallingThread = -1;
    // One result list for each place in a block, reused by the next block. A list holding the
    // single value -1 marks a person left to the calling thread; it cannot be mistaken for a
    // result, as only positions from 0 upwards are noted.
    std::vector<std::vector<int>> found(std::min(count, kBlock));
    return InBlocksInOrder(
        count, kBlock, 256,
        [&](int i, size_t k) {
            std::vector<int>& out = found[k];
            out.clear();
            if (m_surnameKey[i] == 0 || m_givenKey[i] == 0)
                return;
            auto note = [&](int, TPerson* q) {
                if (const int j = sameName(i, q); j >= 0)
                    out.push_back(j);
            };
            // assign replaces relatives already noted before the busy partner was met; the second
            // walk finds them again.
            if (!relatives(i, note, false))
                out.assign(1, kOnCallingThread);
        },
        [&](int i, size_t k) {
            if (m_surnameKey[i] == 0 || m_givenKey[i] == 0)
                return true;
            // Propose changes the tested set and the candidate list, so it is called only here, in
            // list order. That keeps the resulting list the same however the threads were
            // scheduled.
            const std::vector<int>& js = found[k];
            if (js.size() == 1 && js.front() == kOnCallingThread)
                relatives(i, consider, true);
            else
                for (const int j : js)
                    Propose(i, j);
            return (i & 1023) != 0 || !Ui().ProgressCancelled();
        });
}

// Two persons with one identifier are always proposed, checked when they
// share a strong trait.
bool TCandidateSearch::ByUid()
{
    QHash<QString, TPerson*> index;
    for (int i = 0; i < int(m_persons.size()); ++i) {
        TPerson* p = m_persons[i];
        for (int n = p->Data->ChildCount() - 1; n >= 0; --n) {
            const TMyData* line = p->Data->GetChild(n);
            if (!line || line->GetTag() != u"_UID")
                continue;
            // Only the first 32 characters count, in any letter case; longer values that differ
            // after that are taken as one identifier.
            const QString key = line->GetValue().left(32).toCaseFolded();
            if (key.isEmpty())
                continue;
            const auto it = index.constFind(key);
            // The index keeps the first holder of an identifier. If persons 1, 2 and 3 share one,
            // the pairs are (2, 1) and (3, 1), not (3, 2); merging both still brings all three
            // together.
            if (it == index.constEnd()) {
                index.insert(key, p);
                continue;
            }
            TPerson* q = *it;
            if (q != p && !m_candidates.ContainsPair(p, q))
                m_candidates.AddPair(p, q, !PairLacksStrongLikeness(p, q));
        }
        if ((i & 1023) == 0) {
            Ui().ProgressSetPosition(i);
            if (Ui().ProgressCancelled())
                return false;
        }
    }
    return true;
}

}  // namespace

bool FindDuplicateCandidates(TMergeCandidates& candidates)
{
    candidates.ClearPairs();
    // Sorting has to come before numbering, and numbering before the search: the search reads the
    // list in this order and takes WorkNumber for the position in it.
    SortPersonListSilently();
    NumberPersons(PersonListAnchor);
    TCandidateSearch search(candidates);
    return search.Run();
}

// ---- the merge run -----------------------------------------------------------------------------------

namespace {

bool HasLine(const TMyData* node, QStringView tag, const QString& value)
{
    return node && node->FindChildWithValue(tag, value) != nullptr;
}

void ForgetParents(TPerson* p)
{
    // Called when a person's parent links have changed; the cached pointers could otherwise still
    // name the former parents.
    p->FatherCache = nullptr;
    p->MotherCache = nullptr;
}

void RebuildPartnersOf(const TMyData* family)
{
    if (!family)
        return;
    if (TPerson* h = GetHusband(family))
        h->RebuildChildList();
    if (TPerson* w = GetWife(family))
        w->RebuildChildList();
}

// In the family, the child line of the merged person names the kept one,
// or goes when the kept one is listed already.
void ChildLineToKept(TMyData* family, TPerson* kept, TPerson* merged)
{
    // With I1 kept and I2 merged: if both are listed, the line of I2 goes; if only I2 is, its line
    // now says I1 and keeps its place among the children; if neither is, a line for I1 is added at
    // the family.
    if (HasLine(family, u"CHIL", kept->XrefId)) {
        family->DeleteByPathAndValue(u"CHIL", merged->XrefId);
    } else if (TMyData* line = family->FindChildWithValue(u"CHIL", merged->XrefId)) {
        line->SetValue(kept->XrefId);
    } else {
        family->NewChild(u"CHIL")->SetValue(kept->XrefId);
    }
}

// Works through the pairs of the candidate list. The queues live there and not here, so the list's
// observer keeps them right when a person leaves the data in mid-run. Entries are always appended
// to both queues together, since equal positions make up a pair.
class TMergeRun {
public:
    explicit TMergeRun(TMergeCandidates& c) : m_c(c) {}
    TMergeRunResult Run();

private:
    void MergePair(TPerson* a, TPerson* b);
    void ParentFamilies(TPerson* a, TPerson* b);
    void OwnFamilies(TPerson* a, TPerson* b);
    void MoveRemainingFamilies(TPerson* a, TPerson* b);
    void MoveRemainingParentFamilies(TPerson* a, TPerson* b);
    bool TidyUp(TPerson* k);
    void Queue(TPerson* a, TPerson* b)
    {
        m_c.KeepQueue.append(a);
        m_c.MergeQueue.append(b);
    }

    TMergeCandidates& m_c;
    QList<TPerson*> m_kept;
};

TMergeRunResult TMergeRun::Run()
{
    TMergeRunResult result;
    // Rejections hold for one run only. Within it they spare the repeated grading of relatives who
    // turn up again through other families.
    m_c.Rejected1.clear();
    m_c.Rejected2.clear();
    m_c.KeepQueue.clear();
    m_c.MergeQueue.clear();
    for (const TMergeCandidate& line : m_c.Lines())
        if (line.Checked && line.Pair.First && line.Pair.Second)
            Queue(line.Pair.First, line.Pair.Second);
    const bool progress = !m_c.KeepQueue.isEmpty();
    if (progress) {
        Ui().ProgressBegin(TranslateKey(QStringLiteral("MeltTogether")) + QStringLiteral("..."));
        Ui().ProgressSetPass(1, 1);
    }
    // From here on WorkNumber counts merged records, so the list positions a search left there
    // must go first.
    ResetPersonNumbers();
    int steps = 0;
    while (!m_c.KeepQueue.isEmpty() && !m_c.MergeQueue.isEmpty()) {
        // The queue grows while it is worked off, so the total is taken anew each time. Starting
        // with 3 pairs, a first merge that queues 2 more leaves 4 waiting, and 4 + 1 step done
        // makes 5.
        Ui().ProgressSetTotal(m_c.KeepQueue.size() + steps);
        Ui().ProgressSetPosition(steps);
        ++steps;
        TPerson* a = m_c.KeepQueue.first();
        TPerson* b = m_c.MergeQueue.first();
        // Earlier merges redirect queue entries to the kept person, so both sides may have become
        // the same one. Such a pair is done already and is neither merged nor counted in Pairs,
        // though it counts as a step.
        if (a && b && a != b) {
            MergePair(a, b);
            ++result.Pairs;
        }
        // The pair stays at the front during its merge. The queues are asked again because the
        // observer can drop entries meanwhile.
        if (!m_c.KeepQueue.isEmpty())
            m_c.KeepQueue.removeFirst();
        if (!m_c.MergeQueue.isEmpty())
            m_c.MergeQueue.removeFirst();
    }
    if (progress)
        Ui().ProgressEnd();
    result.Steps = steps;
    // The families of the kept persons, until a sweep finds nothing.
    for (bool changed = true; changed;) {
        changed = false;
        // TidyUp stands left of the || so that it runs for each kept person even after a change
        // was found. Merging two families for one person can make families of another alike, hence
        // the repeated sweeps.
        for (TPerson* k : std::as_const(m_kept))
            changed = TidyUp(k) || changed;
    }
    m_kept.clear();
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        p->MergeDuplicateFactsOfTag(nullptr, QStringLiteral("ASSO"));
    SortPersonListSilently();
    return result;
}

void TMergeRun::MergePair(TPerson* a, TPerson* b)
{
    // The families are settled while both records are still whole, since the steps look up links
    // by b's XrefId. Only then are the persons' own data merged and b replaced by a.
    ParentFamilies(a, b);
    OwnFamilies(a, b);
    MoveRemainingFamilies(a, b);
    // The merge of the trees drops link lines: what is left of b's parent
    // families moves over first, so that no link is lost.
    MoveRemainingParentFamilies(a, b);
    a->MergeWith(b, &m_c.Rejected1, &m_c.Rejected2);
    // The count carries over: if a has absorbed 1 record and b 2, a now stands for 1 + 2 + 1 = 4
    // others.
    a->WorkNumber += b->WorkNumber + 1;
    for (TPerson*& p : m_c.KeepQueue)
        if (p == b)
            p = a;
    for (TPerson*& p : m_c.MergeQueue)
        if (p == b)
            p = a;
    if (!m_kept.contains(a))
        m_kept.append(a);
    // The observer does not know m_kept, so b has to be taken out by hand; the closing sweeps
    // would otherwise use a person that has left the data.
    m_kept.removeAll(b);
    ReplacePerson(b, a);
    ForgetParents(a);
    a->RebuildChildList();
    SetDataModified(true);
}

void TMergeRun::ParentFamilies(TPerson* a, TPerson* b)
{
    TMyData* famA = a->GetParentFamily();
    TMyData* famB = b->GetParentFamily();
    if (famA == famB)
        return;
    TPerson* fA = famA ? GetHusband(famA) : nullptr;
    TPerson* mA = famA ? GetWife(famA) : nullptr;
    TPerson* fB = famB ? GetHusband(famB) : nullptr;
    TPerson* mB = famB ? GetWife(famB) : nullptr;
    // Two missing fathers agree. One missing father does not, but the conflict test below asks for
    // both to be present, so a gap on one side does not keep the families apart.
    bool fathersAgree = fA == fB;
    if (fA && fB && fA != fB && MatchPersons(fA, fB, &m_c.Rejected1, &m_c.Rejected2) != 0) {
        // Only queued here and merged later by the loop in Run. Any grade but 0 will do, since the
        // children being merged already speak for the parents.
        Queue(fA, fB);
        fathersAgree = true;
    }
    bool mothersAgree = mA == mB;
    if (mA && mB && mA != mB && MatchPersons(mA, mB, &m_c.Rejected1, &m_c.Rejected2) != 0) {
        Queue(mA, mB);
        mothersAgree = true;
    }
    const QString idB = famB ? famB->GetXrefId() : QString();
    if (famB && !famA) {
        // The existing line is moved rather than written anew, so that what stands beneath it
        // comes along.
        if (TMyData* line = b->Data->FindChildWithValue(u"FAMC", idB))
            AdoptChild(a->Data, line);
        else
            a->Data->NewChild(u"FAMC")->SetValue(idB);
        ChildLineToKept(famB, a, b);
        ForgetParents(a);
        ForgetParents(b);
        RebuildPartnersOf(famB);
        return;
    }
    if (!famA || !famB)
        return;
    // If a belongs to F1, b to F2 and the two fathers are graded 0, a ends with a FAMC line for
    // each family, and F2 lists a among its children. One conflicting parent is enough for this.
    if ((fA && fB && !fathersAgree) || (mA && mB && !mothersAgree)) {
        // Parents in conflict: a is a child of both families.
        if (!HasLine(a->Data, u"FAMC", idB)) {
            if (TMyData* line = b->Data->FindChildWithValue(u"FAMC", idB)) {
                AdoptChild(a->Data, line);
                famB->DeleteByPathAndValue(u"CHIL", b->XrefId);
            } else {
                a->Data->NewChild(u"FAMC")->SetValue(idB);
            }
        }
        if (!HasLine(famB, u"CHIL", a->XrefId))
            famB->NewChild(u"CHIL")->SetValue(a->XrefId);
        ForgetParents(b);
        RebuildPartnersOf(famB);
        return;
    }
    if (MergeData(famA, famB, &m_c.KeepQueue, &m_c.MergeQueue, &m_c.Rejected1, &m_c.Rejected2))
        DeleteFamilyRecord(famB);
    ForgetParents(a);
    ForgetParents(b);
    RebuildPartnersOf(famA);
}

void TMergeRun::OwnFamilies(TPerson* a, TPerson* b)
{
    auto partnerIn = [](const TMyData* family, const TPerson* p) -> TPerson* {
        TPerson* h = GetHusband(family);
        return h == p ? GetWife(family) : h;
    };
    // For each family of a, the last matching family of b is merged into it. They match when the
    // partners are not graded 0, when neither has a partner, or when MarriagesMatchForMerge says
    // so; the last can queue partners whom the grade alone would keep apart.
    for (int n = a->FamilyCount() - 1; n >= 0; --n) {
        TMyData* fa = a->FindFamily(n);
        if (!fa)
            continue;
        TPerson* pa = partnerIn(fa, a);
        TMyData* fb = nullptr;
        TPerson* pb = nullptr;
        for (int m = b->FamilyCount() - 1; m >= 0 && !fb; --m) {
            TMyData* candidate = b->FindFamily(m);
            if (!candidate)
                continue;
            TPerson* partner = partnerIn(candidate, b);
            if (MatchPersons(pa, partner, &m_c.Rejected1, &m_c.Rejected2) != 0 || (!pa && !partner) ||
                MarriagesMatchForMerge(fa, candidate)) {
                fb = candidate;
                pb = partner;
            }
        }
        if (!fb)
            continue;
        if (pa && pb && pa != pb)
            Queue(pa, pb);
        // A family of a can name b as the other partner. That line is turned to a before the
        // merge, while b's XrefId still identifies it.
        for (const char16_t* role : {u"HUSB", u"WIFE"})
            if (TMyData* line = fa->FindChildWithValue(role, b->XrefId))
                line->SetValue(a->XrefId);
        if (fa != fb && MergeData(fa, fb, &m_c.KeepQueue, &m_c.MergeQueue, &m_c.Rejected1, &m_c.Rejected2))
            DeleteFamilyRecord(fb);
        RebuildPartnersOf(fa);
        // The loop's index may have shifted with the merge.
        n = qMin(n, a->FamilyCount());
    }
}

void TMergeRun::MoveRemainingFamilies(TPerson* a, TPerson* b)
{
    // n moves on only past lines that stay. A handled line is deleted, the next one slides into
    // its place, and the same index is looked at again. FAMS lines without a family record remain
    // with b.
    for (int n = 0; n < b->Data->ChildCount();) {
        TMyData* line = b->Data->GetChild(n);
        TMyData* family = line && line->GetTag() == u"FAMS" && AllData
                              ? AllData->GetRecord(QStringLiteral("FAM"), line->GetValue())
                              : nullptr;
        if (!family) {
            ++n;
            continue;
        }
        for (const char16_t* role : {u"HUSB", u"WIFE"})
            if (TMyData* partner = family->FindChildWithValue(role, b->XrefId))
                partner->SetValue(a->XrefId);
        if (!HasLine(a->Data, u"FAMS", family->GetXrefId()))
            a->Data->NewChild(u"FAMS")->SetValue(family->GetXrefId());
        delete line;
        RebuildPartnersOf(family);
    }
}

void TMergeRun::MoveRemainingParentFamilies(TPerson* a, TPerson* b)
{
    for (int n = 0; n < b->Data->ChildCount();) {
        TMyData* line = b->Data->GetChild(n);
        TMyData* family = line && line->GetTag() == u"FAMC" && AllData
                              ? AllData->GetRecord(QStringLiteral("FAM"), line->GetValue())
                              : nullptr;
        if (!family) {
            ++n;
            continue;
        }
        // The family's side is changed first, while b's XrefId can still be found there.
        // Afterwards b's line leaves b in either case, dropped as a duplicate or moved to a, so
        // the loop comes to an end.
        ChildLineToKept(family, a, b);
        if (HasLine(a->Data, u"FAMC", family->GetXrefId()))
            delete line;
        else
            AdoptChild(a->Data, line);
        RebuildPartnersOf(family);
    }
    ForgetParents(a);
    ForgetParents(b);
}

// Two lines of one family, or two look-alike families, of the kept person
// become one.
bool TMergeRun::TidyUp(TPerson* k)
{
    bool changed = false;
    auto sweep = [&](QStringView tag, bool (*lookAlike)(TPerson*, int, int)) {
        auto lineAt = [&](int i) { return k->Data->FindChildN(tag, i); };
        // Lines are fetched anew by index at each step, as a merge may delete some and shift the
        // rest. For FAMS values F1, F2, F1 the third equals the first and goes; m stays put after
        // a removal to look at the line that moved up.
        for (int j = 0; lineAt(j); ++j) {
            for (int m = j + 1; lineAt(m);) {
                TMyData* lj = lineAt(j);
                TMyData* lm = lineAt(m);
                if (lj->GetValue() == lm->GetValue()) {
                    delete lm;
                    changed = true;
                    continue;
                }
                if (lookAlike(k, j, m)) {
                    TMyData* fj = AllData->GetRecord(QStringLiteral("FAM"), lj->GetValue());
                    TMyData* fm = AllData->GetRecord(QStringLiteral("FAM"), lm->GetValue());
                    // No queues are passed here: the loop that works them off has ended, and pairs
                    // added now would never be merged.
                    if (fj && fm && fj != fm && MergeData(fj, fm)) {
                        DeleteFamilyRecord(fm);
                        RebuildPartnersOf(fj);
                        changed = true;
                        continue;
                    }
                }
                ++m;
            }
        }
    };
    sweep(u"FAMS", &FamiliesLookAlike);
    sweep(u"FAMC", &ParentFamiliesLookAlike);
    if (changed)
        ForgetParents(k);
    return changed;
}

}  // namespace

TMergeRunResult RunMerge(TMergeCandidates& candidates)
{
    TMergeRun run(candidates);
    return run.Run();
}

// ---- the report ------------------------------------------------------------------------------------

QStringList CollectLinesContaining(TPerson* person, const QString& text)
{
    QStringList lines;
    if (!person || !person->Data)
        return lines;
    // A record cited by several lines of the person is searched and reported once, under the first
    // line that leads to it.
    QSet<const TMyData*> seen;
    // Does the record (followed once) hold the text?
    std::function<bool(const TMyData*)> holds = [&](const TMyData* node) {
        if (node->GetValue().contains(text))
            return true;
        for (int i = 0; i < node->ChildCount(); ++i)
            if (const TMyData* c = node->GetChild(i); c && holds(c))
                return true;
        return false;
    };
    std::vector<const TMyData*> stack;
    // Children are pushed last to first, so that the stack gives them back in the record's own
    // order.
    for (int i = person->Data->ChildCount() - 1; i >= 0; --i)
        if (const TMyData* c = person->Data->GetChild(i))
            stack.push_back(c);
    while (!stack.empty()) {
        const TMyData* node = stack.back();
        stack.pop_back();
        const TMyData* fact = node;
        // Climbs to the line directly under the person, whose label names the hit: a match in a
        // place beneath a birth is shown with the birth's label.
        while (fact->GetParent() && fact->GetParent() != person->Data)
            fact = fact->GetParent();
        const QString& value = node->GetValue();
        // A reference never matches by its own text. For the three tags below the record it names
        // is searched in full, though references inside that record are not followed, and a hit
        // shows the reference itself.
        if (coretext::IsXref(value)) {
            const QString& tag = node->GetTag();
            if ((tag == u"SOUR" || tag == u"NOTE" || tag == u"OBJE") && AllData) {
                const TMyData* record = AllData->GetRecord(tag, value);
                if (record && !seen.contains(record)) {
                    seen.insert(record);
                    if (holds(record))
                        lines << QStringLiteral(" - ") + GetFactLabel(fact, false) + QStringLiteral(": ") + value;
                }
            }
        } else if (value.contains(text)) {
            lines << QStringLiteral(" - ") + GetFactLabel(fact, false) + QStringLiteral(": ") + value;
        }
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            if (const TMyData* c = node->GetChild(i))
                stack.push_back(c);
    }
    return lines;
}

TMergeReport BuildMergeReport()
{
    TMergeReport report;
    const QString separator = QStringLiteral(" ; ");
    // A person with lines to check stands in ToCheck, its name first and its lines after it, and
    // also in one of the other two lists. ToCheck is left unsorted below, as sorting would tear
    // the lines from their names.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        const QStringList lines = CollectLinesContaining(p, separator);
        if (!lines.isEmpty()) {
            ++report.PersonsToCheck;
            report.ToCheck.append({GetPersonListName(p), p});
            for (const QString& line : lines)
                report.ToCheck.append({line, p});
        }
        // A person that took in two records appears as its name followed by " [2]".
        if (p->WorkNumber > 0)
            report.Merged.append({GetPersonListName(p) + QStringLiteral(" [") + QString::number(p->WorkNumber) + u']', p});
        else
            report.NotMerged.append({GetPersonListName(p), p});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto byText = [&](const TMergeReport::Line& x, const TMergeReport::Line& y) {
        return collator.compare(x.Text, y.Text) < 0;
    };
    std::stable_sort(report.Merged.begin(), report.Merged.end(), byText);
    std::stable_sort(report.NotMerged.begin(), report.NotMerged.end(), byText);
    return report;
}

bool WriteTextLinesFile(const QString& path, const QStringList& lines)
{
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit, so a
    // failed write leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The UTF-8 byte order mark. An empty list still produces a file, made up of these three
    // bytes.
    QByteArray bytes = "\xEF\xBB\xBF";
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace wzk
