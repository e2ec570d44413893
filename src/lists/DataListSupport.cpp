#include "lists/DataListSupport.h"

#include "base/TextCompare.h"
#include "base/Markup.h"
#include "core/Ages.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/ListedPersons.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/Privacy.h"
#include "dates/DateSortKey.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "render/PrintSetup.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <optional>
#include <atomic>

namespace wzk {

namespace {
const QString kNoPlace;
}  // namespace

void AppendFactsWithDate(const TMyData* record, const QString& tag, std::vector<TDatedFact>& out)
{
    if (!record)
        return;
    for (int i = record->ChildCount() - 1; i >= 0; --i) {
        TMyData* f = record->GetChild(i);
        if (!f)
            continue;
        // The cheap tests first: most lines of a record have no date.
        const QString& t = f->GetTag();
        if (t.startsWith(u'_') || t == u"CHAN" || (!tag.isEmpty() && t != tag))
            continue;
        const TMyData* date = f->FindChild(u"DATE");
        // A dated "DIV N" tells of no divorce.
        if (!date || f->IsSkippedTag(false) || (t == u"DIV" && !IsDivorceLine(f)))
            continue;
        const TMyData* place = f->FindChild(u"PLAC");
        out.push_back(
            {QString(), f, &date->GetValue(), place ? &place->GetValue() : &kNoPlace, -1, LabelByTagOnly(f), &t});
    }
}

void KeyDatedFacts(std::vector<std::vector<TDatedFact>>& parts)
{
    // Equal dates of the data are one string: each thread takes the strings
    // whose address falls to it and reads each of them once.
    std::size_t count = 0;
    for (const auto& part : parts)
        count += part.size();
    const int threads = ThreadsFor(count, 16384);
    RunOnThreads(threads, [&](int t) {
        TDateKeyCache keys;
        for (auto& part : parts)
            for (TDatedFact& f : part)
                if ((quintptr(f.Date) >> 3) % quintptr(threads) == quintptr(t))
                    f.Key = keys.KeyOf(*f.Date);
    });
}

void KeyDatedFacts(std::vector<TDatedFact>& facts)
{
    std::vector<std::vector<TDatedFact>> parts(1);
    parts[0] = std::move(facts);
    KeyDatedFacts(parts);
    facts = std::move(parts[0]);
    facts.erase(std::remove_if(facts.begin(), facts.end(), [](const TDatedFact& f) { return f.Key.isEmpty(); }),
                facts.end());
}

bool PackDateKey(const QString& key, TPackedDateKey& packed)
{
    if (key.size() > 24)
        return false;
    for (qsizetype i = 0; i < 24; ++i) {
        quint64 c = 0;
        if (i < key.size()) {
            c = key.at(i).unicode();
            if (c >= 'a' && c <= 'z')
                c -= 32;
            else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'))
                return false;
        }
        quint64& word = packed.Words[i / 8];
        word = (word << 8) | c;
    }
    return true;
}

std::vector<quint32> OrderByPackedDateKeys(std::vector<std::pair<TPackedDateKey, quint32>>& packed)
{
    // Equal keys keep their order: the position decides between them, so
    // no two items are equal and the pieces sorted at once merge into the
    // one order.
    ParallelSort(packed.begin(), packed.end(), [](const auto& a, const auto& b) {
        if (a.first < b.first)
            return true;
        if (b.first < a.first)
            return false;
        return a.second < b.second;
    });
    std::vector<quint32> order(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i)
        order[i] = packed[i].second;
    return order;
}

std::vector<quint32> OrderByDateKeys(std::size_t count, const std::function<const QString&(std::size_t)>& keyAt)
{
    // Each comparison of two texts would fetch both from the heap: the keys
    // are packed into numbers once, then sorted with their positions.
    std::vector<std::pair<TPackedDateKey, quint32>> packed(count);
    std::atomic<bool> plain = count < 0xFFFFFFFFu;
    if (plain)
        ForRanges(count, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end && plain.load(std::memory_order_relaxed); ++i) {
                if (!PackDateKey(keyAt(i), packed[i].first))
                    plain = false;
                packed[i].second = quint32(i);
            }
        });
    if (plain)
        return OrderByPackedDateKeys(packed);
    std::vector<quint32> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = quint32(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](quint32 a, quint32 b) { return CompareAsciiNoCase(keyAt(a), keyAt(b)) < 0; });
    return order;
}

bool PackShortDateKey(QStringView key, quint64& code)
{
    if (key.size() > 10)
        return false;
    code = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        quint64 v = 0;
        if (i < key.size()) {
            char16_t c = key[i].unicode();
            if (c >= u'a' && c <= u'z')
                c -= 32;
            if (c == u'/')
                v = 1;
            else if (c >= u'0' && c <= u'9')
                v = 2 + quint64(c - u'0');
            else if (c >= u'A' && c <= u'Z')
                v = 12 + quint64(c - u'A');
            else
                return false;
        }
        code = (code << 6) | v;
    }
    return true;
}

namespace {

// A fact's place in the parts it was collected in, with its packed key.
struct DatedFactAt {
    quint64 Code;
    quint32 Part, Pos;
};

}  // namespace

std::vector<std::vector<TDatedFact>> SortDatedFactParts(std::vector<std::vector<TDatedFact>>& parts,
                                                        const std::function<bool(const TDatedFact&)>& keep,
                                                        const std::function<bool(const QString&, quint64&)>& pack,
                                                        const std::function<QString(const QString&)>& sortKey,
                                                        std::vector<int>* records)
{
    // Each part's taken facts are counted first, so that every part packs
    // its keys into its own stretch of the order.
    std::vector<size_t> starts(parts.size() + 1);
    std::vector<std::vector<int>> partRecords(records ? parts.size() : 0);
    ForRanges(
        parts.size(),
        [&](size_t begin, size_t end) {
            for (size_t p = begin; p < end; ++p) {
                size_t taken = 0;
                for (const TDatedFact& f : parts[p]) {
                    if (!keep(f))
                        continue;
                    ++taken;
                    if (records && (partRecords[p].empty() || partRecords[p].back() != f.Record))
                        partRecords[p].push_back(f.Record);
                }
                starts[p + 1] = taken;
            }
        },
        1);
    for (size_t p = 0; p < parts.size(); ++p) {
        starts[p + 1] += starts[p];
        if (records)
            records->insert(records->end(), partRecords[p].begin(), partRecords[p].end());
    }
    std::vector<DatedFactAt> order(starts.back());
    std::atomic<bool> packed = order.size() < 0xFFFFFFFFu;
    ForRanges(
        parts.size(),
        [&](size_t begin, size_t end) {
            for (size_t p = begin; p < end && packed.load(std::memory_order_relaxed); ++p) {
                size_t k = starts[p];
                for (size_t i = 0; i < parts[p].size(); ++i) {
                    if (!keep(parts[p][i]))
                        continue;
                    DatedFactAt& at = order[k++];
                    if (!pack(parts[p][i].Key, at.Code))
                        packed = false;
                    at.Part = quint32(p);
                    at.Pos = quint32(i);
                }
            }
        },
        1);
    const size_t count = order.size();
    std::vector<std::vector<TDatedFact>> sorted((count + kSortedFactBlock - 1) / kSortedFactBlock);
    if (!packed) {
        std::vector<TDatedFact> facts;
        facts.reserve(count);
        for (auto& part : parts)
            for (TDatedFact& f : part)
                if (keep(f))
                    facts.push_back(std::move(f));
        std::vector<QString> keys(count);
        for (size_t i = 0; i < count; ++i)
            keys[i] = sortKey(facts[i].Key);
        const std::vector<quint32> byKey = OrderByDateKeys(count, [&](size_t i) -> const QString& { return keys[i]; });
        for (size_t i = 0; i < count; ++i)
            sorted[i / kSortedFactBlock].push_back(std::move(facts[byKey[i]]));
        return sorted;
    }
    // Equal keys keep their order: the place decides between them, so no
    // two items are equal and the pieces sorted at once merge into the one
    // order.
    ParallelSort(order.begin(), order.end(), [](const DatedFactAt& a, const DatedFactAt& b) {
        if (a.Code != b.Code)
            return a.Code < b.Code;
        return a.Part != b.Part ? a.Part < b.Part : a.Pos < b.Pos;
    });
    // Fresh memory is slow to touch the first time: each thread fills
    // blocks of its own.
    ForRanges(
        sorted.size(),
        [&](size_t begin, size_t end) {
            for (size_t b = begin; b < end; ++b) {
                const size_t last = std::min(count, (b + 1) * kSortedFactBlock);
                sorted[b].reserve(last - b * kSortedFactBlock);
                for (size_t i = b * kSortedFactBlock; i < last; ++i)
                    sorted[b].push_back(std::move(parts[order[i].Part][order[i].Pos]));
            }
        },
        1);
    return sorted;
}

void SortDatedFacts(std::vector<TDatedFact>& facts)
{
    std::vector<std::vector<TDatedFact>> parts(1);
    parts[0] = std::move(facts);
    std::vector<std::vector<TDatedFact>> sorted = SortDatedFactParts(
        parts, [](const TDatedFact&) { return true; }, PackShortDateKey, [](const QString& key) { return key; });
    facts.clear();
    for (auto& block : sorted)
        std::move(block.begin(), block.end(), std::back_inserter(facts));
}

namespace {

// For each text the position of its first equal one, found on the job
// threads (each takes the texts whose hash falls to it).
std::vector<int> FirstEqualTexts(const QStringList& texts)
{
    const size_t n = size_t(texts.size());
    std::vector<size_t> hashes(n);
    ForRanges(n, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            hashes[i] = qHash(QStringView(texts[qsizetype(i)]));
    }, 8192);
    std::vector<int> first(n);
    const int threads = ThreadsFor(n, 8192);
    RunOnThreads(threads, [&](int t) {
        QHash<QStringView, int> seen;
        seen.reserve(qsizetype(n / size_t(threads)));
        for (size_t i = 0; i < n; ++i) {
            if (hashes[i] % size_t(threads) != size_t(t))
                continue;
            const QStringView text = texts[qsizetype(i)];
            const auto it = seen.constFind(text);
            first[i] = it == seen.cend() ? *seen.insert(text, int(i)) : *it;
        }
    });
    return first;
}

}  // namespace

std::vector<int> LocaleOrder(const QStringList& texts)
{
    // The keys are made on the job threads (each has its own collator),
    // one for equal texts (a list by godparents names the same free text
    // again and again); equal keys are ordered by position, so the pieces
    // sorted at once merge into the stable order.
    const size_t n = size_t(texts.size());
    const std::vector<int> first = FirstEqualTexts(texts);
    std::vector<std::optional<QCollatorSortKey>> keys(n);
    ForRanges(
        n,
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                if (first[i] == int(i))
                    keys[i].emplace(LocaleSortKey(texts[qsizetype(i)]));
        },
        2048);
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = int(i);
    ParallelSort(order.begin(), order.end(), [&](int a, int b) {
        const int ka = first[size_t(a)];
        const int kb = first[size_t(b)];
        const int c = ka == kb ? 0 : keys[size_t(ka)]->compare(*keys[size_t(kb)]);
        return c != 0 ? c < 0 : a < b;
    });
    return order;
}

QString FactOwnerTitle(const TMyData* fact, bool callNameOnly)
{
    if (!fact)
        return QStringLiteral("...");
    TMyData* root = const_cast<TMyData*>(fact)->GetRoot();
    const auto name = [callNameOnly](const TPerson* p) {
        return p ? GetPersonDisplayNameVariant(p, true, callNameOnly) : QStringLiteral("...");
    };
    if (root->GetTag() == u"INDI")
        return name(root->GetOwnerPerson());
    if (root->GetTag() == u"FAM")
        return name(GetHusband(root)) + QStringLiteral(" / ") + name(GetWife(root));
    return QStringLiteral("...");
}

QString TFactOwnerTitles::PersonName(TPerson* person)
{
    auto it = m_names.constFind(person);
    if (it == m_names.cend())
        it = m_names.insert(person, person ? GetPersonDisplayNameVariant(person, true, m_callNameOnly)
                                           : QStringLiteral("..."));
    return *it;
}

QString TFactOwnerTitles::OfRecord(const TMyData* record)
{
    if (record->GetTag() == u"INDI")
        return PersonName(const_cast<TMyData*>(record)->GetOwnerPerson());
    if (record->GetTag() == u"FAM")
        return PersonName(GetHusband(record)) + QStringLiteral(" / ") + PersonName(GetWife(record));
    return QStringLiteral("...");
}

void TPersonPositions::Sort()
{
    ParallelSort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::ptrdiff_t TPersonPositions::Find(const TPerson* person) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), person,
                                     [](const auto& entry, const TPerson* p) { return entry.first < p; });
    return it != m_entries.end() && it->first == person ? std::ptrdiff_t(it->second) : -1;
}

void TRecordTitles::MakePersonTitle(size_t record)
{
    const TPerson* person = const_cast<TMyData*>(m_records[record])->GetOwnerPerson();
    m_titles[record] = person ? GetPersonDisplayNameVariant(person, true, m_callNameOnly) : QStringLiteral("...");
    m_persons[record] = person;
    m_made[record] = 1;
}

void TRecordTitles::MakeForRecords(const std::vector<int>& records)
{
    std::vector<size_t> wanted;
    std::vector<char> seen(m_records.size());
    for (const int r : records)
        if (r >= 0 && size_t(r) < m_records.size() && !m_made[size_t(r)] && !seen[size_t(r)]) {
            seen[size_t(r)] = 1;
            wanted.push_back(size_t(r));
        }
    // The persons' titles first; a family then takes its partners' titles
    // from them, found in a table sorted by person (a shared table of names
    // filled on this thread would keep the job threads waiting).
    std::vector<char> family(wanted.size());
    ForRanges(
        wanted.size(),
        [&](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k) {
                if (m_records[wanted[k]]->GetTag() == u"INDI")
                    MakePersonTitle(wanted[k]);
                else
                    family[k] = 1;
            }
        },
        512);
    TPersonPositions persons;
    for (size_t i = 0; i < m_persons.size(); ++i)
        if (m_persons[i])
            persons.Add(m_persons[i], i);
    persons.Sort();
    const auto partner = [&](const TPerson* p) {
        const std::ptrdiff_t i = persons.Find(p);
        if (i >= 0)
            return m_titles[size_t(i)];
        return p ? GetPersonDisplayNameVariant(p, true, m_callNameOnly) : QStringLiteral("...");
    };
    ForRanges(
        wanted.size(),
        [&](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k) {
                if (!family[k])
                    continue;
                const TMyData* record = m_records[wanted[k]];
                m_titles[wanted[k]] = record->GetTag() == u"FAM"
                                          ? partner(GetHusband(record)) + QStringLiteral(" / ") + partner(GetWife(record))
                                          : QStringLiteral("...");
                m_made[wanted[k]] = 1;
            }
        },
        512);
}

QString TFactOwnerTitles::Get(const TMyData* fact)
{
    if (!fact)
        return FactOwnerTitle(fact, m_callNameOnly);
    const TMyData* root = const_cast<TMyData*>(fact)->GetRoot();
    auto it = m_byRecord.constFind(root);
    if (it == m_byRecord.constEnd())
        it = m_byRecord.insert(root, OfRecord(root));
    return *it;
}

// A label made from the tag alone: a plain upper-case tag without the
// lines and values that add to it.
bool LabelByTagOnly(const TMyData* fact)
{
    if (!fact)
        return false;
    const QString& tag = fact->GetTag();
    if (tag.isEmpty())
        return false;
    for (QChar c : tag)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    for (QStringView own : {u"EVEN", u"FACT", u"ASSO", u"_ASSO", u"TYPE", u"RESI"})
        if (tag == own)
            return false;
    const QString& value = fact->GetValue();
    if (!value.isEmpty() && value.compare(u"Y", Qt::CaseInsensitive) != 0)
        return false;
    return !fact->FindChild(u"TYPE") && !fact->FindChild(u"RELI");
}

QString TFactLabels::ByTag(const TMyData* fact, const QString* tag)
{
    if (!tag)
        tag = &fact->GetTag();
    auto it = m_byTag.constFind(tag);
    if (it == m_byTag.cend())
        it = m_byTag.insert(tag, GetFactLabelEx(fact, false, true));
    return *it;
}

QString TFactLabels::Of(const TMyData* fact)
{
    return LabelByTagOnly(fact) ? ByTag(fact, nullptr) : GetFactLabelEx(fact, false, true);
}

QString TFactLabels::Of(const TDatedFact& fact)
{
    return fact.LabelByTag ? ByTag(fact.Fact, fact.Tag) : GetFactLabelEx(fact.Fact, false, true);
}

void SetListTitleWithCreator(const QString& key)
{
    TListEngineState& e = ListEngine();
    e.Title = JoinWithSpace(TranslateKey(key), GetListCreatorLine());
    e.HtmlTitle = e.Title;
}

void WriteListTitleHeading(const TListRun& run)
{
    const TListEngineState& e = ListEngine();
    if (run.Target() != ltFile || e.OutputFormat == lfBirthdays)
        return;
    WriteListHeading(e.OutputFormat == lfHtml ? e.HtmlTitleText : e.Title, run.Target(), run.File());
    EndListLine(2, run.Target(), run.File());
}

namespace {
QHash<TPerson*, int>* g_privacyLevels = nullptr;

// The names with life span made within the scope: the lists sorted by date
// or by godparent name the same persons again and again, and each name
// walks the person's families for its dates.  Made anew when the record
// number option changes, which shapes the name.
struct ListNameCache {
    QHash<TPerson*, QString> ByPerson;
    int RecordNumbers = 0;
};
ListNameCache* g_listNames = nullptr;

// A table by person in parts chosen by the person's address: the job
// threads fill it at once, each thread its own parts; one table filled on
// this thread would keep the others waiting.
template <typename Value>
class PersonTable {
public:
    PersonTable() = default;
    PersonTable(const PersonTable&) = delete;
    PersonTable& operator=(const PersonTable&) = delete;
    const Value* Find(const TPerson* person) const
    {
        const QHash<const TPerson*, Value>& part = m_parts[PartOf(person)];
        const auto it = part.constFind(person);
        return it == part.cend() ? nullptr : &*it;
    }
    // Adds make(person) for each person not in yet, on the job threads,
    // filled in by parts.
    template <typename Make>
    void AddOnThreads(const std::vector<TPerson*>& persons, const Make& make)
    {
        const size_t n = persons.size();
        std::vector<char> fresh(n);
        const auto byParts = [&](const auto& visit) {
            const int threads = ThreadsFor(n, 4096);
            RunOnThreads(threads, [&](int t) {
                for (size_t i = 0; i < n; ++i)
                    if (TPerson* p = persons[i]; p && PartOf(p) % size_t(threads) == size_t(t))
                        visit(i, m_parts[PartOf(p)]);
            });
        };
        byParts([&](size_t i, QHash<const TPerson*, Value>& part) {
            if (part.isEmpty())
                part.reserve(qsizetype(n / kParts + 16));
            if (!part.contains(persons[i])) {
                part.insert(persons[i], Value());
                fresh[i] = 1;
            }
        });
        // Made in the order of the persons' addresses: each person's lines
        // lie near it, and neighbours in memory share pages.
        std::vector<size_t> order;
        order.reserve(n);
        for (size_t i = 0; i < n; ++i)
            if (fresh[i])
                order.push_back(i);
        ParallelSort(order.begin(), order.end(), [&](size_t a, size_t b) { return persons[a] < persons[b]; });
        std::vector<Value> made(n);
        ForRanges(order.size(), [&](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k)
                made[order[k]] = make(persons[order[k]]);
        }, 1024);
        byParts([&](size_t i, QHash<const TPerson*, Value>& part) {
            if (fresh[i])
                part[persons[i]] = std::move(made[i]);
        });
    }

private:
    static constexpr size_t kParts = 64;
    static size_t PartOf(const TPerson* person)
    {
        return size_t((quint64(quintptr(person)) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
    }
    QHash<const TPerson*, Value> m_parts[kParts];
};

// Every listed person's level, worked out at once for the job threads
// (PrepareListPrivacyLevels); only read while they run.
PersonTable<int>* g_threadLevels = nullptr;
// The names with life span made ahead for the job threads (PrepareListNames,
// PrepareListNamesOf); likewise.
struct PreparedNames {
    PersonTable<QString> ByPerson;
    int RecordNumbers = 0;
};
PreparedNames* g_threadNames = nullptr;
}  // namespace

TListPrivacyScope::TListPrivacyScope() : m_outermost(!g_privacyLevels)
{
    if (m_outermost) {
        g_privacyLevels = new QHash<TPerson*, int>;
        g_listNames = new ListNameCache;
        g_listNames->RecordNumbers = Options().NoAfterName2;
    }
}

TListPrivacyScope::~TListPrivacyScope()
{
    if (m_outermost) {
        delete g_privacyLevels;
        g_privacyLevels = nullptr;
        delete g_listNames;
        g_listNames = nullptr;
        delete g_threadLevels;
        g_threadLevels = nullptr;
        delete g_threadNames;
        g_threadNames = nullptr;
    }
}

void PrepareListPrivacyLevels()
{
    if (!g_privacyLevels || g_threadLevels || Options().DSLRB >= 3)
        return;
    // The living test reads the person's relatives and the clock: the
    // costly part of most lines, worked out once per person.
    auto* prepared = new PersonTable<int>;
    prepared->AddOnThreads(ListedPersons(), [](TPerson* p) { return GetPrivacyMask(p) & 3; });
    g_threadLevels = prepared;
}

int ListPrivacyLevel(TPerson* person)
{
    // The mask is 31 or the base level plus flags: with the base level at
    // "all fields" every person's level is 3, and nobody need be tested.
    if (!person || Options().DSLRB >= 3)
        return 3;
    if (!g_privacyLevels)
        return GetPrivacyMask(person) & 3;
    // The prepared table answers for the listed persons; the calling
    // thread's own table only for the others it meets.
    if (g_threadLevels)
        if (const int* level = g_threadLevels->Find(person))
            return *level;
    auto it = g_privacyLevels->constFind(person);
    if (it == g_privacyLevels->cend())
        it = g_privacyLevels->insert(person, GetPrivacyMask(person) & 3);
    return *it;
}

namespace {

template <typename Level>
int FamilyLevelBy(const TMyData* family, const Level& level)
{
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    if (family)
        GetPartners(family, husband, wife);
    return std::min(level(husband), level(wife));
}

}  // namespace

int ListFamilyPrivacyLevel(const TMyData* family) { return FamilyLevelBy(family, ListPrivacyLevel); }

int ListFamilyPrivacyLevelOnThread(const TMyData* family)
{
    return FamilyLevelBy(family, ListPrivacyLevelOnThread);
}

namespace {

QString MakeListNameWithLifeSpan(TPerson* person, int privacyLevel)
{
    const QString name = RemoveInlineControls(GetPersonListNameForPrint(person, false));
    if (privacyLevel < 3)
        return name;
    const QString span = RemoveInlineControls(GetLifeSpanTextAge(person, false));
    return span.isEmpty() ? name : JoinWithSpace(name, u'[' + span + u']');
}

}  // namespace

int ListPrivacyLevelOnThread(TPerson* person)
{
    if (!person || Options().DSLRB >= 3)
        return 3;
    if (g_threadLevels)
        if (const int* level = g_threadLevels->Find(person))
            return *level;
    return GetPrivacyMask(person) & 3;
}

QString ListNameWithLifeSpanOnThread(TPerson* person)
{
    if (g_threadNames && person && g_threadNames->RecordNumbers == Options().NoAfterName2)
        if (const QString* name = g_threadNames->ByPerson.Find(person))
            return *name;
    return MakeListNameWithLifeSpan(person, ListPrivacyLevelOnThread(person));
}

namespace {

// Makes the names of persons the table does not hold yet on the job
// threads; each name walks the person's families for its dates.
void AddListNamesOnThreads(const std::vector<TPerson*>& persons)
{
    const int numbers = Options().NoAfterName2;
    if (!g_threadNames) {
        g_threadNames = new PreparedNames;
        g_threadNames->RecordNumbers = numbers;
    } else if (g_threadNames->RecordNumbers != numbers) {
        return;
    }
    g_threadNames->ByPerson.AddOnThreads(
        persons, [](TPerson* p) { return MakeListNameWithLifeSpan(p, ListPrivacyLevelOnThread(p)); });
}

}  // namespace

void PrepareListNames()
{
    if (!g_listNames || g_threadNames)
        return;
    PrepareListPrivacyLevels();
    AddListNamesOnThreads(ListedPersons());
}

void PrepareListNamesOf(const std::vector<TPerson*>& persons)
{
    if (g_listNames)
        AddListNamesOnThreads(persons);
}

QString ListNameWithLifeSpan(TPerson* person)
{
    if (!g_listNames || !person)
        return MakeListNameWithLifeSpan(person, ListPrivacyLevel(person));
    const int numbers = Options().NoAfterName2;
    // Made beforehand on the job threads (PrepareListNames).
    if (g_threadNames && g_threadNames->RecordNumbers == numbers)
        if (const QString* name = g_threadNames->ByPerson.Find(person))
            return *name;
    if (numbers != g_listNames->RecordNumbers) {
        g_listNames->ByPerson.clear();
        g_listNames->RecordNumbers = numbers;
    }
    auto it = g_listNames->ByPerson.constFind(person);
    if (it == g_listNames->ByPerson.cend())
        it = g_listNames->ByPerson.insert(person, MakeListNameWithLifeSpan(person, ListPrivacyLevel(person)));
    return *it;
}

QString ListValueAt(const TMyData* node, QStringView path)
{
    return node ? RemoveInlineControls(node->GetValueByPath(path)) : QString();
}

void SetListPrinterColumn(int target, int x)
{
    if (target != ltPrinter || !ListPagePrinter)
        return;
    ListPagePrinter->SetCurrentX(x);
    ListPagePrinter->SetIndent(x);
}

int ListTextWidth(int target, const QString& text)
{
    return target == ltPrinter && ListPagePrinter ? ListPagePrinter->Canvas().TextWidth(text) : 0;
}

void ResetListLayout()
{
    TListEngineState& e = ListEngine();
    e.FlatEntries = false;
    e.IndentWidth = 2;
    SetListPageBorders(ListPagePrinter, false);
}

}  // namespace wzk
