#include "lists/DataLists.h"

#include "dates/DateKeyMemo.h"

#include "base/Markup.h"
#include "base/TextCompare.h"
#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/FactLabels.h"
#include "core/FactTitles.h"
#include "core/ListedPersons.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonFacts.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "core/Places.h"
#include "core/Privacy.h"
#include "core/Family.h"
#include "core/PlaceTexts.h"
#include "core/RecordTexts.h"
#include "base/ParallelJobs.h"
#include "base/StringList.h"
#include "fileio/TinyTafel.h"
#include "lists/DataListSupport.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "render/PrintSetup.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <atomic>
#include <optional>

namespace wzk {

namespace {

constexpr int kDetailIndent = 4;  // blanks before detail lines on the printer

void SetPrinterIndent(int target, int blanks)
{
    if (target == ltPrinter && ListPagePrinter)
        ListPagePrinter->SetIndent(blanks ? ListPagePrinter->Canvas().TextWidth(QString(blanks, u' ')) : 0);
}

void PrinterHalfLine(int target)
{
    TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr;
    if (!pp)
        return;
    pp->SetLineSpacing(lsHalfSpace);
    pp->NewLine();
    pp->SetLineSpacing(lsSingleAndAnEights);
}

// The opening the names and places lists share; false when the run could
// not begin.
TListRun::Spec DataListSpec()
{
    TListRun::Spec spec;
    spec.TextByteOrderMark = true;
    spec.PrinterIndentSpaces = 0;
    return spec;
}

// "A - B", or A alone when both are the same; two blanks first in a file.
void WriteRangeLine(const QString& a, const QString& b, int target, TListFile* file)
{
    ListEngine().ContinuationLine = true;
    QString text = target == ltFile ? QStringLiteral("  ") : QString();
    text += a;
    if (a != b)
        text += QStringLiteral(" - ") + b;
    AppendListText(text, target, file);
    EndListLine(1, target, file);
}

struct NameGroup {
    QString Surname;
    int Count = 0;
    int Earliest = -1, Latest = -1;
    QString EarliestPlace, LatestPlace;
};

void CloseNameGroup(const NameGroup& g, const TOptions& o, int target, TListFile* file)
{
    if (g.Surname.isEmpty())
        return;
    ListEngine().ContinuationLine = false;
    // Every surname at the left edge, its years and places under it indented
    // (the line before leaves the cursor at its indent).
    if (target == ltPrinter && ListPagePrinter)
        ListPagePrinter->SetCurrentX(0);
    SetPrinterIndent(target, 0);
    const QString line = RemoveInlineControls(g.Surname) + QStringLiteral(" [") + QString::number(g.Count) + u']';
    if (o.NLYears || o.NLPlaces)
        WriteListHeading(line, target, file);
    else
        AppendListText(line, target, file);
    SetPrinterIndent(target, kDetailIndent);
    EndListLine(1, target, file);
    if (o.NLYears && (g.Earliest > 0 || g.Latest > 0)) {
        const QString a = g.Earliest < 1 ? QStringLiteral("...") : QString::number(g.Earliest);
        const QString b = g.Latest < 1 ? QStringLiteral("...") : QString::number(g.Latest);
        WriteRangeLine(a, b, target, file);
    }
    if (o.NLPlaces && (!g.EarliestPlace.isEmpty() || !g.LatestPlace.isEmpty()))
        WriteRangeLine(DotsIfEmpty(g.EarliestPlace), DotsIfEmpty(g.LatestPlace), target, file);
    if (o.NLYears || o.NLPlaces)
        PrinterHalfLine(target);
}

// One step of the earliest or latest year and its place.
void TakeYear(int& year, QString& place, int personYear, const QString& personPlace, bool earliest)
{
    year = earliest ? MinKnownYear(year, personYear) : MaxKnownYear(year, personYear);
    if (year == personYear)
        place = personPlace;
}

// The year of a date, -1 without one: the year ends a date, so "10 JAN"
// names a day and a month, not the year 10.
int YearOfListDate(const QString& date)
{
    const QString t = date.trimmed();
    const QStringView last = QStringView(t).mid(t.lastIndexOf(u' ') + 1);
    if (last.isEmpty() || !last.front().isDigit())
        return -1;
    return YearNumberOfDate(t);
}

// A person's birth (else christening) year and place as the names list
// takes them; read on the job threads.
struct PersonYears {
    QString Surname;
    bool Shown = false;  // the privacy options show the person's dates
    int Birth = -1, Christening = -1;
    QString BirthPlace, ChristeningPlace;
};

PersonYears ReadPersonYears(TPerson* p)
{
    PersonYears y;
    y.Surname = p->GetSurname();
    // A living person's birth year and place stay out unless the privacy
    // options show the person's dates (the count of the name is no fact).
    y.Shown = ListPrivacyLevelOnThread(p) >= 3;
    if (!y.Shown)
        return y;
    y.Birth = YearOfListDate(p->GetBirthDate());
    y.BirthPlace = RemoveInlineControls(p->GetBirthPlace());
    if (y.Birth == -1) {
        y.Christening = YearOfListDate(p->GetChristeningDate());
        y.ChristeningPlace = RemoveInlineControls(p->GetChristeningPlace());
    }
    return y;
}

void TakePersonYears(NameGroup& g, const PersonYears& y, bool earliest)
{
    if (!y.Shown)
        return;
    int& year = earliest ? g.Earliest : g.Latest;
    QString& place = earliest ? g.EarliestPlace : g.LatestPlace;
    TakeYear(year, place, y.Birth, y.BirthPlace, earliest);
    if (y.Birth == -1)
        TakeYear(year, place, y.Christening, y.ChristeningPlace, earliest);
}

}  // namespace

bool WriteNamesList(int target)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    const TOptions& o = Options();
    SetListTitleWithCreator(QStringLiteral("ListOfNames"));
    TListRun run(target, DataListSpec());
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    ClearPersonSelection();
    WriteListTitleHeading(run);
    ResetPersonNumbers();
    const TListPrivacyScope privacy;
    const std::vector<TPerson*> persons = ListedPersons();
    std::vector<PersonYears> years(persons.size());
    ForRanges(
        persons.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                years[i] = ReadPersonYears(persons[i]);
        },
        1024);
    NameGroup group;
    for (const PersonYears& y : years) {
        if (y.Surname != group.Surname) {
            CloseNameGroup(group, o, target, file);
            group = NameGroup{};
            group.Surname = y.Surname;
        }
        ++group.Count;
        TakePersonYears(group, y, true);
        TakePersonYears(group, y, false);
    }
    CloseNameGroup(group, o, target, file);
    ClearPersonSelection();
    return run.End();
}

namespace {

// The renderer marks the lines it has written; a place is rendered afresh.
void ClearListMarks(TMyData* root)
{
    std::vector<TMyData*> pending{root};
    while (!pending.empty()) {
        TMyData* n = pending.back();
        pending.pop_back();
        n->SetMarked(false);
        for (int i = 0; i < n->ChildCount(); ++i)
            if (TMyData* c = n->GetChild(i))
                pending.push_back(c);
    }
}

QString PersonNameWithLifeSpan(TPerson* p, const QString& name)
{
    if (!ListShowsDates(p))
        return name;
    const QString span = RemoveInlineControls(GetLifeSpanTextOpt(p, false, true));
    return span.isEmpty() ? name : name + QStringLiteral(" [") + span + u']';
}

const QString kNoValue;

// A person's facts with a place (own, then of the own families; each once),
// read once for all the places of the person.
struct TPlacedFact {
    // The date's key packed (when Plain), beside the fact's line: a place
    // sorts its facts without fetching the keys' texts.
    TPackedDateKey Packed;
    bool Plain = true;
    TDatedFact Fact;
    // The date's text (empty when none or hidden), kept from the reading so
    // that the fact's lines are not fetched again.
    QStringView Date;
    int Entry = -1;  // the place list's entry of that name
};

// The place list's entries with back lists by their names.  A name stands
// once in the list; should it stand twice, its facts go to every entry of
// the name (Next chains them).
struct TPlaceEntriesByName {
    QHash<QString, int> First;
    std::vector<int> Next;

    explicit TPlaceEntriesByName(const std::vector<int>& entries) : Next(size_t(PlaceLookupList.Count()), -1)
    {
        First.reserve(qsizetype(entries.size()));
        for (const int i : entries) {
            const auto it = First.constFind(PlaceLookupList.Get(i));
            if (it == First.cend())
                First.insert(PlaceLookupList.Get(i), i);
            else
                Next[size_t(i)] = std::exchange(Next[size_t(*it)], i);
        }
    }
};

// The place list's entry of a place value, remembered by the value's buffer
// (the record store keeps each value once) for one job thread.
class TPlaceEntryMemo {
public:
    explicit TPlaceEntryMemo(const TPlaceEntriesByName& entries) : m_entries(entries) {}
    int Of(const QString& place)
    {
        if (!place.data_ptr().isMutable())
            return m_entries.First.value(place, -1);
        const auto address = std::make_pair(place.constData(), place.size());
        auto it = m_byAddress.constFind(address);
        if (it == m_byAddress.cend())
            it = m_byAddress.insert(address, m_entries.First.value(place, -1));
        return *it;
    }

private:
    const TPlaceEntriesByName& m_entries;
    QHash<std::pair<const QChar*, qsizetype>, int> m_byAddress;
};

// The placed facts of one record (a person's own, or a family's for both
// partners) as CollectPlaceEvents finds them: fact lines with a place, last
// line first, their dates not yet keyed (KeyPlacedFacts).  The record's number is the person's
// position, or its family's position in the family records plus the number
// of persons.  A fact the privacy options hide (for a family: either
// partner's) is left out, a date they hide stays empty.
std::vector<TPlacedFact> ReadPlacedFacts(const TMyData* record, int number, int level, TPlaceEntryMemo& entries)
{
    std::vector<TPlacedFact> facts;
    if (level < 2 || !record)
        return facts;
    static const TTagMatch plac(u"PLAC");
    static const TTagMatch date(u"DATE");
    for (int i = record->ChildCount() - 1; i >= 0; --i) {
        TMyData* f = record->GetChild(i);
        if (!f || f->GetTag() == u"CHAN" || f->GetTag().startsWith(u'_'))
            continue;
        const TMyData* place = f->FindChild(plac);
        if (!place)
            continue;
        const TMyData* d = f->FindChild(date);
        const QString& dateText = d ? d->GetValue() : kNoValue;
        const bool dated = level >= 3 && d;
        facts.push_back({{},
                         true,
                         {QString(), f, dated ? &dateText : &kNoValue, nullptr, number, LabelByTagOnly(f),
                          &f->GetTag()},
                         dated ? QStringView(dateText) : QStringView(),
                         entries.Of(place->GetValue())});
    }
    return facts;
}

// What one place shows below its line, gathered on the job threads: the
// surnames with their counts (first spelling met), the persons, or the
// facts sorted by date.
struct TPlaceItems {
    QStringList Names;
    QList<int> Counts;
    std::vector<TPerson*> Persons;
    // The facts stay where they were read: a copy would count one more user
    // of their key texts, which the threads share.
    std::vector<const TPlacedFact*> Facts;
    // The facts' lines: the owner taken on the calling thread, the label
    // made and the line joined on the job threads.  The owner is the run's
    // own text: copying it would touch every title's memory on this thread.
    std::vector<const QString*> Owners;
    std::vector<QString> Lines;
    std::vector<QByteArray> Ready;  // the lines' HTML rows, for an HTML file
    // The place's heading and lines as one run of HTML rows, made on the job
    // threads when nothing else stands between them (then Lines stay empty).
    QByteArray Block;
};

// A fact in a place's bucket: the person it was found through (its position
// in the person list) and the fact itself (the record's facts stay where
// they are once read: a place reads its facts without going through the
// record's vector).
struct TPlacedFactRef {
    int Person = -1;
    const TPlacedFact* Fact = nullptr;
};

// The placed facts of the persons and of their families (each family read
// once for both partners), made on the job threads when the list shows
// events, and sorted into one bucket per place entry (persons in the
// person list's order, each with its own facts, then its families'), so
// that a place reads only the facts that name it.
struct TPlacedFactsOfPersons {
    std::vector<TPerson*> Persons;        // in the person list's order
    // The person the record lookup gives for each person's own id (another
    // one where two persons share an id), and the id's text: the places
    // find their persons' ids without fetching the persons.
    std::vector<TPerson*> OwnIdPersons;
    std::vector<QStringView> OwnIds;
    std::vector<const TMyData*> Records;  // the persons' roots, then the families
    std::vector<std::vector<TPlacedFact>> Facts;  // by record
    std::vector<size_t> BucketStart;              // per place entry, and the end
    std::vector<TPlacedFactRef> Buckets;
    // A person's records in the order of their facts (only kept when a
    // place without a name takes every fact of its persons).
    QHash<const TPerson*, std::vector<int>> RecordsOf;

    void Read(const std::vector<int>& places)
    {
        // The persons' roots are taken on the job threads, where the
        // persons are read anyway.
        Persons = ListedPersons();
        const std::vector<TPerson*>& persons = Persons;
        Records.resize(persons.size());
        QHash<const TMyData*, int> families;
        if (TRecordList* list = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr) {
            families.reserve(list->Count());
            Records.reserve(Records.size() + size_t(list->Count()));
            for (int i = 0; i < list->Count(); ++i)
                if (const TMyData* family = list->RecordAt(i)) {
                    families.insert(family, int(Records.size()));
                    Records.push_back(family);
                }
        }
        const TPlaceEntriesByName entries(places);
        Facts.resize(Records.size());
        // Each person's records: its own, then its families' (a family not
        // among the family records gets a number past them).
        std::vector<std::vector<int>> recordsOf(persons.size());
        std::vector<std::vector<const TMyData*>> strays(persons.size());
        OwnIdPersons.resize(persons.size());
        OwnIds.resize(persons.size());
        std::atomic<size_t> next{0};
        constexpr size_t kBlock = 1024;
        RunOnThreads(ThreadsFor(Records.size(), 4 * kBlock), [&](int) {
            TPlaceEntryMemo entryOf(entries);
            for (size_t b; (b = next.fetch_add(kBlock)) < Records.size();)
                for (size_t i = b; i < std::min(Records.size(), b + kBlock); ++i) {
                    if (i >= persons.size()) {
                        Facts[i] =
                            ReadPlacedFacts(Records[i], int(i), ListFamilyPrivacyLevelOnThread(Records[i]), entryOf);
                        continue;
                    }
                    TPerson* p = persons[i];
                    Records[i] = p->Data;
                    OwnIdPersons[i] = AllData ? AllData->GetPerson(p->XrefId) : nullptr;
                    OwnIds[i] = p->XrefId;
                    Facts[i] = ReadPlacedFacts(p->Data, int(i), ListPrivacyLevelOnThread(p), entryOf);
                    recordsOf[i].push_back(int(i));
                    for (int k = 0; k < p->FamilyCount(); ++k)
                        if (const TMyData* family = p->FindFamily(k)) {
                            const int number = families.value(family, -1);
                            if (number >= 0)
                                recordsOf[i].push_back(number);
                            else
                                strays[i].push_back(family);
                        }
                }
        });
        // The few families outside the family records keep the number -1
        // in their facts, as the owner titles expect.
        for (size_t i = 0; i < persons.size(); ++i)
            for (const TMyData* family : strays[i]) {
                TPlaceEntryMemo entryOf(entries);
                recordsOf[i].push_back(int(Facts.size()));
                Facts.push_back(ReadPlacedFacts(family, -1, ListFamilyPrivacyLevelOnThread(family), entryOf));
            }
        KeyPlacedFacts();
        // One counting pass and one filling pass over ranges of persons on
        // the job threads: in every bucket a range's facts come after those
        // of the ranges before it, so each bucket is in the persons' order.
        const auto forEachEntry = [&](size_t begin, size_t end, const auto& take) {
            for (size_t i = begin; i < end; ++i)
                for (const int r : recordsOf[i])
                    for (size_t k = 0; k < Facts[size_t(r)].size(); ++k)
                        for (int e = Facts[size_t(r)][k].Entry; e >= 0; e = entries.Next[size_t(e)])
                            take(size_t(e), TPlacedFactRef{int(i), &Facts[size_t(r)][k]});
        };
        const size_t entryCount = size_t(PlaceLookupList.Count());
        const size_t ranges = size_t(ThreadsFor(persons.size(), 16384));
        std::vector<std::vector<size_t>> fill(ranges);  // per range: counts, then where its facts go
        const auto range = [&](size_t k) {
            return std::make_pair(persons.size() * k / ranges, persons.size() * (k + 1) / ranges);
        };
        RunOnThreads(int(ranges), [&](int k) {
            std::vector<size_t>& counts = fill[size_t(k)];
            counts.assign(entryCount, 0);
            const auto [begin, end] = range(size_t(k));
            forEachEntry(begin, end, [&](size_t e, TPlacedFactRef) { ++counts[e]; });
        });
        BucketStart.assign(entryCount + 1, 0);
        for (size_t e = 0; e < entryCount; ++e) {
            size_t at = BucketStart[e];
            for (std::vector<size_t>& counts : fill)
                at += std::exchange(counts[e], at);
            BucketStart[e + 1] = at;
        }
        Buckets.resize(BucketStart.back());
        RunOnThreads(int(ranges), [&](int k) {
            std::vector<size_t>& next = fill[size_t(k)];
            const auto [begin, end] = range(size_t(k));
            forEachEntry(begin, end, [&](size_t e, TPlacedFactRef ref) { Buckets[next[e]++] = ref; });
        });
        if (entries.First.contains(QString()))
            for (size_t i = 0; i < persons.size(); ++i)
                RecordsOf.insert(persons[i], std::move(recordsOf[i]));
    }
    // Equal dates of the data share one buffer: each thread keys the dates
    // whose buffer falls to it, so each date text is read once in the run.
    void KeyPlacedFacts()
    {
        const int threads = ThreadsFor(Facts.size(), 4096);
        RunOnThreads(threads, [&](int t) {
            TDateKeyMemo keys;
            for (std::vector<TPlacedFact>& facts : Facts)
                for (TPlacedFact& f : facts)
                    if (f.Fact.Date != &kNoValue &&
                        (quintptr(f.Date.data()) >> 4) % quintptr(threads) == quintptr(t)) {
                        f.Fact.Key = keys.KeyOf(*f.Fact.Date);
                        f.Plain = PackDateKey(f.Fact.Key, f.Packed);
                    }
        });
    }
    // The bucket of a place entry: filled in the persons' order, so sorted
    // by person (each person's facts kept in their order).
    std::pair<const TPlacedFactRef*, const TPlacedFactRef*> Bucket(int entry) const
    {
        if (entry < 0 || size_t(entry) + 1 >= BucketStart.size())
            return {nullptr, nullptr};
        return {Buckets.data() + BucketStart[size_t(entry)], Buckets.data() + BucketStart[size_t(entry) + 1]};
    }
    // Every placed fact of a person, whatever its place.
    template <typename Take>
    void ForEachOf(const TPerson* p, const Take& take) const
    {
        const auto it = RecordsOf.constFind(p);
        if (it != RecordsOf.cend())
            for (const int r : *it)
                std::for_each(Facts[size_t(r)].begin(), Facts[size_t(r)].end(), take);
    }
};

// The persons of a place's bucket by their own ids' texts: a back list
// holds the persons' own ids, sharing their buffers, so most ids are found
// by address, and the record lookup answers only for the others.
class TBucketPersons {
public:
    TBucketPersons(const TPlacedFactsOfPersons& placed, const TPlacedFactRef* from, const TPlacedFactRef* to)
        : m_placed(placed)
    {
        for (const TPlacedFactRef* r = from; r != to; ++r)
            if (r == from || r[-1].Person != r->Person) {
                const QStringView id = placed.OwnIds[size_t(r->Person)];
                m_byId.push_back({id.data(), id.size(), r->Person});
            }
        std::sort(m_byId.begin(), m_byId.end(), IdLess);
    }
    // The person of the bucket the record lookup gives for the id; -1 when
    // it gives none or one without facts of the place.
    int Of(const QString& id) const
    {
        const TById key{id.constData(), id.size(), -1};
        const auto it = std::lower_bound(m_byId.begin(), m_byId.end(), key, IdLess);
        const TPerson* p = nullptr;
        if (it != m_byId.end() && it->Data == key.Data && it->Size == key.Size) {
            p = m_placed.OwnIdPersons[size_t(it->Person)];
            if (p == m_placed.Persons[size_t(it->Person)])
                return it->Person;
        } else {
            p = AllData ? AllData->GetPerson(id) : nullptr;
        }
        if (!p)
            return -1;
        // Sorted by person on the first miss: a town whose ids are all
        // separate copies must not walk its bucket once per id.
        if (m_byPerson.empty()) {
            m_byPerson.reserve(m_byId.size());
            for (const TById& b : m_byId)
                m_byPerson.emplace_back(m_placed.Persons[size_t(b.Person)], b.Person);
            std::sort(m_byPerson.begin(), m_byPerson.end());
        }
        const auto at = std::lower_bound(m_byPerson.begin(), m_byPerson.end(), std::make_pair(p, INT_MIN));
        return at != m_byPerson.end() && at->first == p ? at->second : -1;
    }

private:
    struct TById {
        const QChar* Data = nullptr;
        qsizetype Size = 0;
        int Person = -1;
    };
    static bool IdLess(const TById& a, const TById& b)
    {
        return std::less<const QChar*>()(a.Data, b.Data) || (a.Data == b.Data && a.Size < b.Size);
    }
    const TPlacedFactsOfPersons& m_placed;
    std::vector<TById> m_byId;
    mutable std::vector<std::pair<const TPerson*, int>> m_byPerson;
};

// A place's facts as the persons of its back list add them: each once
// (partners share their family's events), then sorted by date.
class TPlaceFactsTaken {
public:
    explicit TPlaceFactsTaken(std::vector<const TPlacedFact*>& facts) : m_facts(facts) {}
    void Take(const TPlacedFact& f)
    {
        if (!m_listed.contains(f.Fact.Fact)) {
            m_listed.insert(f.Fact.Fact);
            m_facts.push_back(&f);
        }
    }
    void Sort()
    {
        std::vector<quint32> order;
        if (std::all_of(m_facts.begin(), m_facts.end(), [](const TPlacedFact* f) { return f->Plain; })) {
            std::vector<std::pair<TPackedDateKey, quint32>> packed;
            packed.reserve(m_facts.size());
            for (const TPlacedFact* f : m_facts)
                packed.emplace_back(f->Packed, quint32(packed.size()));
            order = OrderByPackedDateKeys(packed);
        } else {
            const auto keyAt = [&](std::size_t i) -> const QString& { return m_facts[i]->Fact.Key; };
            order = OrderByDateKeys(m_facts.size(), keyAt);
        }
        std::vector<const TPlacedFact*> sorted(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            sorted[i] = m_facts[order[i]];
        m_facts = std::move(sorted);
    }

private:
    std::vector<const TPlacedFact*>& m_facts;
    QSet<const TMyData*> m_listed;
};

// The facts a place shows: those of the persons its back list names, in
// the list's order.
void GatherPlaceFacts(int entry, const TOrteBackList& back, const TPlacedFactsOfPersons& placed,
                      std::vector<const TPlacedFact*>& facts)
{
    const auto [from, to] = placed.Bucket(entry);
    // No fact names the place: no person of the back list adds one.
    if (from == to)
        return;
    const TBucketPersons persons(placed, from, to);
    TPlaceFactsTaken taken(facts);
    const auto personLess = [](const TPlacedFactRef& a, const TPlacedFactRef& b) { return a.Person < b.Person; };
    for (const QString& id : back)
        if (const int p = persons.Of(id); p >= 0) {
            const auto [first, last] = std::equal_range(from, to, TPlacedFactRef{p}, personLess);
            for (auto r = first; r != last; ++r)
                taken.Take(*r->Fact);
        }
    taken.Sort();
}

// Reads only: runs on the job threads.
// Whether a person may be named under a place: the privacy options show the
// person's facts, and the place is not given only by the facts of families
// whose stricter level (the other partner's) hides them.
bool NamedAtPlace(TPerson* p, const QString& name)
{
    if (ListPrivacyLevelOnThread(p) < 2)
        return false;
    bool hiddenFamily = false;
    for (int k = 0; k < p->FamilyCount() && !hiddenFamily; ++k)
        if (const TMyData* family = p->FindFamily(k))
            hiddenFamily = ListFamilyPrivacyLevelOnThread(family) < 2;
    if (!hiddenFamily || TreeUsesPlace(p->Data, name))
        return true;
    for (int k = 0; k < p->FamilyCount(); ++k)
        if (const TMyData* family = p->FindFamily(k);
            family && ListFamilyPrivacyLevelOnThread(family) >= 2 && TreeUsesPlace(family, name))
            return true;
    return false;
}

void GatherPlaceItems(int entry, const QString& name, const TOrteBackList& back, const TOptions& o,
                      const TPlacedFactsOfPersons& placed, TPlaceItems& items)
{
    if (o.OLOption == 3 && !name.isEmpty()) {
        GatherPlaceFacts(entry, back, placed, items.Facts);
        return;
    }
    if (o.OLOption < 1 || o.OLOption > 3)
        return;
    QHash<QString, int> seen;  // folded surname -> entry
    TPlaceFactsTaken taken(items.Facts);
    for (const QString& id : back) {
        TPerson* p = AllData ? AllData->GetPerson(id) : nullptr;
        if (!p)
            continue;
        // A person's places are facts of the person: a living person is
        // tied to a place only where the privacy options show facts.
        if (o.OLOption != 3 && !NamedAtPlace(p, name))
            continue;
        if (o.OLOption == 1) {
            const QString s = RemoveInlineControls(p->GetSurname());
            if (s.isEmpty())
                continue;  // a person without surname names no family here
            const QString folded = LocaleLowerCase(s);
            const auto it = seen.constFind(folded);
            if (it == seen.constEnd()) {
                seen.insert(folded, int(items.Names.size()));
                items.Names << s;
                items.Counts << 1;
            } else {
                ++items.Counts[*it];
            }
        } else if (o.OLOption == 2) {
            items.Persons.push_back(p);
        } else {
            // An empty name (no bucket of its own) takes every placed fact.
            placed.ForEachOf(p, [&](const TPlacedFact& f) { taken.Take(f); });
        }
    }
    if (o.OLOption == 3)
        taken.Sort();
}

// The owners of a place's facts (on the calling thread: the owners' names
// are made once for the run).
// The same on a job thread when every owner is made: false (nothing
// taken) otherwise.
bool TakeMadeOwners(TPlaceItems& items, const TRecordTitles& owners)
{
    items.Owners.reserve(items.Facts.size());
    for (const TPlacedFact* f : items.Facts) {
        const QString* owner = owners.Made(f->Fact);
        if (!owner) {
            items.Owners.clear();
            return false;
        }
        items.Owners.push_back(owner);
    }
    return true;
}

void TakeOwners(TPlaceItems& items, TRecordTitles& owners)
{
    items.Owners.reserve(items.Facts.size());
    for (const TPlacedFact* f : items.Facts)
        items.Owners.push_back(&owners.Ref(f->Fact));
}

// The lines of a place's facts (with their HTML rows when ready lines are
// taken): runs on the job threads, each place with labels of its own (the
// labels read only the data and the language).
void JoinFactLines(const QString& name, bool ready, TPlaceItems& items, const QString& blockHeading = QString())
{
    TFactLabels labels;
    // All lines share the place: it is cleaned once.
    const QString place = CleanPlaceParts(name);
    const bool block = !blockHeading.isEmpty();
    // The block's rows are joined as text and made into bytes once.
    QString html;
    if (block)
        AppendReadyListLine(html, QString(markup::BoldOn) + blockHeading + markup::BoldOff, false, false);
    else
        items.Lines.reserve(items.Facts.size());
    QString line;
    for (size_t i = 0; i < items.Facts.size(); ++i) {
        const TPlacedFact& f = *items.Facts[i];
        const QString label = labels.Of(f.Fact) + u':';
        // The date's buffer is read, not shared: equal dates are one buffer,
        // whose count of users every thread would write.
        const QString date = QString::fromRawData(f.Date.data(), f.Date.size());
        const QString said = AppendCleanDatePlace(QString(), label, place, date);
        const QString& owner = *items.Owners[i];
        // One block for the line (kept for the next line of a block).
        line.resize(0);
        line.reserve(owner.size() + said.size() + 3);
        line.append(owner).append(u" [").append(said).append(u']');
        if (block)
            AppendReadyListLine(html, line, true, false);
        else
            items.Lines.push_back(std::exchange(line, QString()));
    }
    if (block)
        items.Block = html.toUtf8();
    if (ready && !block) {
        items.Ready.reserve(items.Lines.size());
        for (const QString& l : items.Lines)
            items.Ready.push_back(MakeReadyListLine(l, true, false));
    }
}

// The place as lists show places: without empty parts (",,,England").
QString PlaceHeading(const QString& name, const TOrteBackList& back)
{
    return CleanPlaceParts(RemoveInlineControls(name)) + QStringLiteral(" [") + QString::number(back.Count()) + u']';
}

// A place's rows as one block: only for the facts of an HTML file, and not
// where the place's record details stand between heading and lines.
bool PlaceTakesBlock(const TOrteBackList& back, const TOptions& o, bool ready)
{
    return ready && o.OLOption == 3 && !(o.OLOrtsDetails && !back.LocId.isEmpty());
}

// Writes the block made on the job threads when the engine is where the
// heading starts; leaves the engine as the line by line way does.
bool WritePlaceBlock(const TPlaceItems& items, int target, TListFile* file)
{
    TListEngineState& e = ListEngine();
    if (items.Block.isEmpty() || !ListTakesReadyLines(target, file) || !e.LineBuffer.isEmpty())
        return false;
    file->Write(items.Block);
    e.ContinuationLine = items.Facts.empty() || !e.FlatEntries;
    return true;
}

void WritePlace(const QString& name, const TOrteBackList& back, const TOptions& o, TPlaceItems& items,
                int target, TListFile* file)
{
    if (WritePlaceBlock(items, target, file))
        return;
    TListEngineState& e = ListEngine();
    TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr;
    e.ContinuationLine = false;
    if (pp) {
        pp->SetCurrentX(0);
        pp->SetIndent(0);
    }
    const QString line = PlaceHeading(name, back);
    if (o.OLOption != 0 || o.OLOrtsDetails)
        WriteListHeading(line, target, file);
    else
        AppendListText(line, target, file);
    SetPrinterIndent(target, kDetailIndent);
    EndListLine(1, target, file);

    bool separated = false;
    if (o.OLOrtsDetails && !back.LocId.isEmpty() && AllData) {
        if (TMyData* loc = AllData->GetRecord(QStringLiteral("_LOC"), back.LocId)) {
            ClearListMarks(loc);
            const bool codes = target == ltPrinter || e.OutputFormat != lfText;
            const QString details = GetPlaceRecordText(loc, codes, false);
            if (!details.isEmpty()) {
                if (pp) {
                    PrintListText(details);
                    pp->NewLine();
                } else {
                    AppendListText(details, target, file);
                    EndListLine(1, target, file);
                }
            }
            if (pp) {
                PrinterHalfLine(target);
                separated = true;
            }
        }
    }

    e.ContinuationLine = true;
    bool wrote = false;
    if (o.OLOption == 1 || o.OLOption == 2) {
        QStringList& names = items.Names;
        const QList<int>& counts = items.Counts;
        if (o.OLOption == 2) {
            for (TPerson* p : items.Persons) {
                QString n = GetPersonNameSurnameFirstEx(p, true);
                n.remove(markup::BoldOn);
                n.remove(markup::BoldOff);
                n.remove(markup::RawOpen);
                n.remove(markup::RawClose);
                names << PersonNameWithLifeSpan(p, n);
            }
        }
        const std::vector<int> order = LocaleOrder(names);
        for (size_t k = 0; k < order.size(); ++k) {
            const int i = order[k];
            if (o.OLOption == 1) {
                QString item = names[i] + QStringLiteral(" [") + QString::number(counts[i]) + u']';
                if (k + 1 < order.size())
                    item += QStringLiteral(", ");
                AppendListText(item, target, file);
            } else {
                AppendListText(names[i], target, file);
                EndListLine(1, target, file);
            }
            wrote = true;
        }
        if (o.OLOption == 1 && wrote)
            EndListLine(1, target, file);
    } else if (o.OLOption == 3) {
        for (size_t i = 0; i < items.Lines.size(); ++i) {
            WriteReadyListLine(items.Lines[i], i < items.Ready.size() ? items.Ready[i] : QByteArray(), true, false,
                               target, file);
            wrote = true;
        }
    }
    if ((o.OLOrtsDetails || o.OLOption != 0) && (wrote || !separated))
        PrinterHalfLine(target);
}

}  // namespace

bool WritePlacesList(int target)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    const TOptions& o = Options();
    SetListTitleWithCreator(QStringLiteral("ListOfPlaces"));
    TListRun run(target, DataListSpec());
    if (!run.Begin())
        return false;
    ClearPersonSelection();
    WriteListTitleHeading(run);
    std::vector<int> places;
    for (int i = 0; i < PlaceLookupList.Count(); ++i)
        if (const TOrteBackList* back = PlaceEntryAt(i); back && !back->IsEmpty())
            places.push_back(i);
    // In the order of the names as the headings show them: ",,,England"
    // stands where "England" does.  Clean names keep their order.
    {
        std::vector<QString> shown(size_t(PlaceLookupList.Count()));
        bool anyUnclean = false;
        for (int i : places) {
            const QString& name = PlaceLookupList.Get(i);
            if (!IsCleanPlace(name)) {
                shown[size_t(i)] = CleanPlaceParts(name);
                anyUnclean = true;
            }
        }
        if (anyUnclean) {
            const auto nameOf = [&](int i) -> const QString& {
                return shown[size_t(i)].isNull() ? PlaceLookupList.Get(i) : shown[size_t(i)];
            };
            std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
                return PlaceLookupList.CompareStrings(nameOf(a), nameOf(b)) < 0;
            });
        }
    }
    // Each person's privacy level once, on the job threads: a family's
    // facts ask for both partners' levels.
    const TListPrivacyScope privacy;
    TPlacedFactsOfPersons placed;
    if (o.OLOption != 0)
        PrepareListPrivacyLevels();
    if (o.OLOption == 3)
        placed.Read(places);
    TRecordTitles owners(placed.Records, false);
    if (o.OLOption == 3) {
        // The facts of a record carry its number (the strays past the
        // records carry none): one number per record with facts.
        std::vector<int> records;
        for (size_t r = 0; r < placed.Records.size(); ++r)
            if (!placed.Facts[r].empty())
                records.push_back(int(r));
        owners.MakeForRecords(records);
    }
    // The places in windows: what each shows is gathered on the job
    // threads, then the window is written in order.
    constexpr size_t kWindow = 256;
    std::vector<TPlaceItems> items;
    for (size_t w = 0; w < places.size(); w += kWindow) {
        const size_t n = std::min(kWindow, places.size() - w);
        // The last window's items are freed on the job threads too.
        items.resize(n);
        const bool ready = ListTakesReadyLines(target, run.File());
        const auto join = [&](size_t k) {
            const int i = places[w + k];
            const TOrteBackList& back = *PlaceEntryAt(i);
            const QString& name = PlaceLookupList.Get(i);
            JoinFactLines(RemoveInlineControls(name), ready, items[k],
                          PlaceTakesBlock(back, o, ready) ? PlaceHeading(name, back) : QString());
        };
        // A place whose owners are all made is joined on its thread; the
        // others here, where the missing titles are made.
        std::vector<char> joined(n);
        RunJobs(int(n), [&](int k) {
            const int i = places[w + size_t(k)];
            items[size_t(k)] = TPlaceItems{};
            GatherPlaceItems(i, PlaceLookupList.Get(i), *PlaceEntryAt(i), o, placed, items[size_t(k)]);
            if (o.OLOption == 3 && TakeMadeOwners(items[size_t(k)], owners)) {
                join(size_t(k));
                joined[size_t(k)] = 1;
            }
        });
        if (o.OLOption == 3)
            for (size_t k = 0; k < n; ++k)
                if (!joined[k]) {
                    TakeOwners(items[k], owners);
                    join(k);
                }
        for (size_t k = 0; k < n; ++k) {
            const int i = places[w + k];
            WritePlace(PlaceLookupList.Get(i), *PlaceEntryAt(i), o, items[k], target, run.File());
        }
    }
    ClearPersonSelection();
    return run.End();
}

// ---- sources --------------------------------------------------------------------------------

QList<TMyData*> CollectCitedSources(TPerson* person, bool privacyOn)
{
    QList<TMyData*> sources;
    if (!person || !AllData)
        return sources;
    const QString sour = QStringLiteral("SOUR");
    std::vector<const TMyData*> stack{person->Data};
    for (const TMyData::Entry& e : person->Data->Children())
        if (e.Node && e.Node->GetTag() == u"FAMS")
            if (const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), e.Node->GetValue()))
                stack.push_back(family);
    // The masks are read only for a tree that cites something: most cite
    // nothing, and a mask estimates ages.
    std::optional<int> mask;
    const auto shown = [&](const TMyData* root) {
        if (!privacyOn)
            return true;
        if (!mask)
            mask = GetPrivacyMask(person);
        return ((root == person->Data ? *mask : FamilyPrivacyMask(root, person, *mask)) & 8) != 0;
    };
    // Each tree walked depth first in line order, with an explicit stack.
    for (const TMyData* root : stack) {
        const qsizetype before = sources.size();
        std::vector<const TMyData*> pending{root};
        while (!pending.empty()) {
            const TMyData* n = pending.back();
            pending.pop_back();
            if (n != root && n->GetTag() == sour && coretext::IsXref(n->GetValue()))
                if (TMyData* s = AllData->GetRecord(sour, n->GetValue()))
                    sources << s;
            for (int i = n->ChildCount() - 1; i >= 0; --i)
                if (const TMyData* c = n->GetChild(i))
                    pending.push_back(c);
        }
        if (sources.size() > before && !shown(root))
            sources.resize(before);
    }
    return sources;
}

namespace {

struct Citation {
    TPerson* Person = nullptr;
    TMyData* Source = nullptr;
    int Number;  // the person's position in the person list
};

// A person cites many sources and a source has many citing persons: each
// person's texts are made once per list (found by the person's number),
// the name also once for both.
class CitingPersonTexts {
public:
    explicit CitingPersonTexts(size_t persons) : m_lines(persons), m_names(persons) {}
    // Makes the names (or the lines) of every citing person at once on the
    // job threads (names and life spans read only the data, the options and
    // the language table).
    void MakeFor(const std::vector<Citation>& citations, bool lines)
    {
        std::vector<char> cites(m_lines.size());
        std::vector<const Citation*> first;
        for (const Citation& c : citations)
            if (!cites[size_t(c.Number)]) {
                cites[size_t(c.Number)] = 1;
                first.push_back(&c);
            }
        ForRanges(
            first.size(),
            [&](size_t begin, size_t end) {
                for (size_t k = begin; k < end; ++k)
                    lines ? (void)Line(*first[k]) : (void)Name(*first[k]);
            },
            256);
    }
    const QString& Line(const Citation& c)
    {
        std::optional<QString>& line = m_lines[size_t(c.Number)];
        if (!line) {
            const QString name = Name(c);
            // A living person's dates stay out as the privacy options say.
            const QString span =
                ListPrivacyLevelOnThread(c.Person) >= 3 ? RemoveInlineControls(GetLifeSpanTextAge(c.Person, false)) : QString();
            line = span.isEmpty() ? name : JoinWithSpace(name, u'[' + span + u']');
        }
        return *line;
    }
    const QString& Name(const Citation& c)
    {
        std::optional<QString>& name = m_names[size_t(c.Number)];
        if (!name)
            name = RemoveInlineControls(GetPersonListNameForPrint(c.Person, false));
        return *name;
    }

private:
    std::vector<std::optional<QString>> m_lines, m_names;
};

}  // namespace

bool WriteSourcesList(int target, int sorting)
{
    if (!PersonListAnchor || !AllData) {
        ShowNoFamilyAvailable();
        return false;
    }
    TRecordList* records = AllData->GetRecordList(QStringLiteral("SOUR"));
    if (!records || records->Count() == 0) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoSourcesInFamily")), MB_OK, QStringLiteral("NoSourcesInFamily"));
        return false;
    }
    // Collection: the persons' trees are read on the job threads.
    std::vector<TPerson*> persons;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        persons.push_back(p);
    struct NoState {};
    const std::vector<Citation> citations = CollectInBlocks<Citation, NoState>(
        persons.size(), [&](size_t begin, size_t end, std::vector<Citation>& out, NoState&) {
            for (size_t i = begin; i < end; ++i) {
                // A living person's sources, and those of a family with a
                // living partner, are shown only as the privacy options allow.
                for (TMyData* s : CollectCitedSources(persons[i], true))
                    out.push_back({persons[i], s, int(i)});
            }
        });
    QList<TMyData*> sources;
    QStringList sourceTexts;
    for (int i = 0; i < records->Count(); ++i)
        if (TMyData* s = records->RecordAt(i)) {
            sources << s;
            sourceTexts << RemoveInlineControls(GetSourceShortTitle(s));
        }
    {
        const std::vector<int> order = LocaleOrder(sourceTexts);
        QList<TMyData*> sorted;
        for (int i : order)
            sorted << sources[i];
        sources = sorted;
    }
    CitingPersonTexts personTexts(persons.size());
    std::vector<Citation> byPerson;
    if (sorting == 0) {
        personTexts.MakeFor(citations, false);
        QStringList texts;
        texts.reserve(qsizetype(citations.size()));
        for (const Citation& c : citations)
            texts << personTexts.Name(c) + u'\t' + ListValueAt(c.Source, u"TITL");
        for (int i : LocaleOrder(texts))
            byPerson.push_back(citations[size_t(i)]);
    }

    TListEngineState& e = ListEngine();
    SetListTitleWithCreator(QStringLiteral("Sources"));
    TListRun::Spec spec;
    spec.IndentWidth = 5;
    spec.PrinterIndentSpaces = 0;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    // The life spans as the run's choices (made when it began) show them.
    personTexts.MakeFor(citations, true);
    WriteListTitleHeading(run);
    TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr;
    const bool html = target == ltFile && e.OutputFormat == lfHtml;
    static const char* const kFields[] = {"AUTH", "PUBL", "TEXT", "NOTE"};
    int b = 0, l = 0;
    if (pp) {
        b = pp->Canvas().TextWidth(QStringLiteral("    "));
        for (const char* f : kFields)
            l = std::max(l, pp->Canvas().TextWidth(TranslateKey(QString::fromLatin1(f))));
        l += pp->Canvas().TextWidth(QStringLiteral(": ")) + b + (sorting == 1 ? b : 0);
    }
    const auto at = [pp](int x) {
        if (pp) {
            pp->SetIndent(x);
            pp->SetCurrentX(x);
        }
    };
    // A bold line at the left edge; in files the first line of an entry.
    const auto boldLine = [&](const QString& text) {
        at(0);
        if (target == ltFile) {
            e.ContinuationLine = html;
            e.FlatEntries = true;
        }
        AppendListText(QString(markup::BoldOn) + text + markup::BoldOff, target, file);
        FlushListLine(2, target, file, true);
    };
    const auto plainLine = [&](const QString& text) {
        at(b);
        e.ContinuationLine = true;
        e.FlatEntries = false;
        AppendListText(text, target, file);
        FlushListLine(1, target, file, true);
    };

    QHash<TMyData*, int> numbers;
    if (sorting == 0) {
        QList<TMyData*> detailed;
        for (TMyData* s : sources)
            if (s->HasChild(u"AUTH") || s->HasChild(u"PUBL") || s->HasChild(u"TEXT") || s->HasChild(u"NOTE")) {
                detailed << s;
                numbers.insert(s, int(detailed.size()));
            }
        sources = detailed;
        TPerson* previous = nullptr;
        for (const Citation& c : byPerson) {
            if (c.Person != previous) {
                if (previous)
                    FlushListLine(1, target, file, true);
                boldLine(personTexts.Line(c));
                previous = c.Person;
            }
            QString line = ListValueAt(c.Source, u"TITL");
            if (const int n = numbers.value(c.Source))
                line += QStringLiteral(" [") + QString::number(n) + u']';
            plainLine(line);
        }
        if (previous && !sources.isEmpty())
            WriteListPageBreak(target, file);
    }

    QHash<TMyData*, QList<const Citation*>> citing;
    if (sorting == 1)
        for (const Citation& c : citations)
            citing[c.Source] << &c;
    int number = 0;
    for (TMyData* s : sources) {
        ++number;
        const QString shortTitle = RemoveInlineControls(GetSourceShortTitle(s));
        boldLine(sorting == 0 ? u'[' + QString::number(number) + QStringLiteral("] ") + shortTitle : shortTitle);
        e.ContinuationLine = true;
        e.FlatEntries = false;
        bool fieldWritten = false;
        for (const char* tag : {"TITL", "AUTH", "PUBL", "TEXT", "NOTE"}) {
            const QString key = QString::fromLatin1(tag);
            const QString value = ListValueAt(s, key);
            if (value.isEmpty() || (key == u"TITL" && value == shortTitle))
                continue;
            at(b);
            AppendListText(TranslateKey(key) + QStringLiteral(": "), target, file);
            at(b + l);
            AppendListText(value, target, file);
            FlushListLine(1, target, file, true);
            fieldWritten = true;
        }
        if (fieldWritten)
            FlushListLine(1, target, file, true);
        if (sorting == 1) {
            const QList<const Citation*> cited = citing.value(s);
            for (const Citation* c : cited)
                plainLine(personTexts.Line(*c));
            if (!cited.isEmpty())
                FlushListLine(1, target, file, true);
        }
    }
    const bool ok = run.End();
    e.FlatEntries = false;
    e.IndentWidth = 2;
    SetListPageBorders(ListPagePrinter, false);
    return ok;
}

}  // namespace wzk
