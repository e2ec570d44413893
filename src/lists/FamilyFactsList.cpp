/*
 * Sums up a family file in one short list: persons, partnerships, generations, islands, events,
 * places, surnames, sources and addresses, with shares on request. Persons and family records get
 * one common numbering, persons first, and are counted in blocks on several threads, each block
 * filling its own result and each thread its own place ranking. The calling thread then joins
 * these in list order, which the surname runs and the earliest events depend on, and adds the
 * totals taken from the lookup and record lists. Last, the lines are written one by one at a
 * common value column.
 */
#include "lists/FamilyFactsList.h"

#include "base/Numbers.h"
#include "base/Clock.h"
#include "base/FileNames.h"
#include "base/Markup.h"
#include "base/ParallelJobs.h"
#include "base/StringList.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/EventStats.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/KinshipWalks.h"
#include "core/ListedPersons.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonFacts.h"
#include "core/PersonList.h"
#include "core/PersonQueries.h"
#include "core/PlaceIndex.h"
#include "core/RecordTexts.h"
#include "dates/DateFormat.h"
#include "lists/DataListSupport.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <optional>

namespace wzk {

namespace {

// What the persons and family records add up to; blocks of them are
// counted on the job threads and added up in list order.
struct RecordCounts {
    // Persons and Living are also the bases of the shares, so a "With" field may grow at most once
    // per person counted in its base.
    int Persons = 0, PersonsWithPicture = 0, PersonsWithNote = 0, PersonsWithSource = 0;
    int Living = 0, LivingWithPicture = 0, LivingWithAddress = 0;
    int Residences = 0, Partnerships = 0;
    int Events = 0, EventsWithNote = 0, EventsWithSource = 0, EventsWithMedia = 0;

    // Block results reach the totals through this operator alone. A field added to the struct must
    // be added here too, or it stays 0 in the list.
    RecordCounts& operator+=(const RecordCounts& o)
    {
        Persons += o.Persons, PersonsWithPicture += o.PersonsWithPicture, PersonsWithNote += o.PersonsWithNote;
        PersonsWithSource += o.PersonsWithSource, Living += o.Living, LivingWithPicture += o.LivingWithPicture;
        LivingWithAddress += o.LivingWithAddress, Residences += o.Residences, Partnerships += o.Partnerships;
        Events += o.Events, EventsWithNote += o.EventsWithNote, EventsWithSource += o.EventsWithSource;
        EventsWithMedia += o.EventsWithMedia;
        return *this;
    }
};

// These totals are not counted in blocks: the island walk fills the two lists, and the rest is
// read once after the threads are done. Adding a block's counts leaves them untouched, since the
// operator belongs to the base.
struct FactCounts : RecordCounts {
    int Places = 0, PlaceRecords = 0, PlacesWithPicture = 0, PlacesWithCoord = 0;
    int Surnames = 0, Sources = 0, SourcesWithFile = 0;
    QList<int> Spans, Sizes;  // per island, ascending
};

// Places by use, letter case ignored; the first spelling met is shown.
// Each job thread keeps one, taking its records in list order; joined,
// every place keeps the spelling of its first use in the whole list.
class PlaceRanking {
public:
    // The places of a record's facts, the record being the number-th of
    // the list (reads only: any thread).
    void AddPlacesOf(const TMyData* record, size_t number)
    {
        if (!record)
            return;
        // Counts just the facts that have a place, so the position (number, k) rises with each
        // use. The children are taken from last to first: if one record spells a place in two
        // ways, the spelling nearer its end counts as the first.
        int k = 0;
        for (int i = record->ChildCount() - 1; i >= 0; --i) {
            const TMyData* f = record->GetChild(i);
            // Change notes and tags with a leading underscore do not count as uses of a place.
            if (!f || f->GetTag() == u"CHAN" || f->GetTag().startsWith(u'_'))
                continue;
            if (const QString& place = PlaceTextRef(f); !place.isEmpty())
                Add(place, {number, k++});
        }
    }
    // Adds the other ranking's counts and lets the smaller position decide the spelling. With
    // "Ulm" 3 times, first at (40, 0), here and "ULM" twice, first at (7, 1), there, the result is
    // "ULM" with 5. The order in which rankings are joined therefore makes no difference.
    void Join(const PlaceRanking& other)
    {
        for (const Entry& e : other.m_entries) {
            // A place not yet known here is created with count 0, so new and known places take the
            // same path and nothing is counted twice.
            Entry& mine = m_entries[EntryOf(e.Key, e.Shown, e.First)];
            mine.Count += e.Count;
            if (e.First < mine.First) {
                mine.First = e.First;
                mine.Shown = e.Shown;
            }
        }
    }
    // By falling count; equal counts keep the order they were met in.
    std::vector<std::pair<QString, int>> Top(int n)
    {
        // Joined entries do not stand in list order, so they are put into it first; the stable
        // sort by count then keeps that order among equals. Sorting moves the entries and the
        // indices held in the hashes no longer fit: nothing may be added or joined after this.
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.First < b.First; });
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.Count > b.Count; });
        std::vector<std::pair<QString, int>> top;
        // A negative n would turn into a huge number as size_t, so it is taken as 0.
        for (size_t i = 0; i < m_entries.size() && i < size_t(std::max(n, 0)); ++i)
            top.emplace_back(m_entries[i].Shown, m_entries[i].Count);
        return top;
    }

private:
    using Position = std::pair<size_t, int>;  // record number, place of the record
    // Key is the case-folded text that decides which uses belong together; Shown is the spelling
    // that gets printed.
    struct Entry {
        QString Shown, Key;
        int Count = 0;
        // Compared by record number first, then by the place's number within the record.
        Position First;
    };
    // Looks the place up by address, then by spelling, then by folded key, and notes the result
    // for the quicker steps. "Ulm" and "ULM" get two entries by spelling, but both lead to the
    // same index. The position matters just for a new key, so records must come in rising order
    // for it to be the first use.
    void Add(const QString& place, Position at)
    {
        // The data keeps one text for many equal values: found by its
        // address, a text is read only once; a spelling met before is
        // folded only once.
        auto known = m_byAddress.constFind(&place);
        if (known == m_byAddress.cend()) {
            auto it = m_bySpelling.constFind(place);
            if (it == m_bySpelling.cend())
                it = m_bySpelling.insert(place, EntryOf(place.toCaseFolded(), place, at));
            known = m_byAddress.insert(&place, *it);
        }
        // The hashes hold indices, not pointers, because the vector may move its entries as it
        // grows.
        ++m_entries[*known].Count;
    }
    size_t EntryOf(const QString& key, const QString& shown, Position at)
    {
        auto it = m_byKey.constFind(key);
        if (it == m_byKey.cend()) {
            // The size before the push is the index the new entry is about to get, so these two
            // steps must keep their order.
            it = m_byKey.insert(key, m_entries.size());
            m_entries.push_back({shown, key, 0, at});
        }
        return *it;
    }
    // Holds addresses of texts inside the records: the data must not be changed or freed while
    // places are being added.
    QHash<const QString*, size_t> m_byAddress;
    QHash<QString, size_t> m_bySpelling, m_byKey;
    std::vector<Entry> m_entries;
};

// The five largest runs of one surname in the person list's order.
class SurnameRanking {
public:
    // Takes a run of count persons. Runs of the same name that follow each other are put together,
    // which mends a run cut by a block boundary: 3 at the end of one block and 4 at the start of
    // the next make 7. A name that returns after another one starts a new run, so the list order
    // must keep equal surnames together.
    void Add(const QString& surname, int count)
    {
        // m_started tells "no run yet" from a run of persons without a surname, as m_current is
        // empty in both cases.
        if (m_started && surname == m_current) {
            m_size += count;
            return;
        }
        Close();
        m_started = true;
        m_current = surname;
        m_size = count;
    }
    // Enters the current run into the ranking. Add does this when the name changes, so the last
    // run needs one call from outside; a second call would enter it again.
    void Close()
    {
        // Empty names and the placeholders are not ranked, though they still separate the runs
        // around them.
        if (!m_started || m_current.isEmpty() || m_current == u"..." || m_current == u"?")
            return;
        // Searches for the first strictly smaller run, so among equal sizes the one met earlier
        // stays ahead. With 9, 7, 7, 4, 2 ranked, a new 7 goes before the 4 and the 2 drops out.
        auto pos = std::find_if(m_ranked.begin(), m_ranked.end(), [&](const auto& e) { return e.second < m_size; });
        if (pos == m_ranked.end() && m_ranked.size() >= 5)
            return;
        m_ranked.insert(pos, {m_current, m_size});
        if (m_ranked.size() > 5)
            m_ranked.pop_back();
    }
    const std::vector<std::pair<QString, int>>& Ranked() const { return m_ranked; }

private:
    bool m_started = false;
    QString m_current;
    int m_size = 0;
    std::vector<std::pair<QString, int>> m_ranked;
};

bool HasFamilyResidence(TPerson* p)
{
    for (int i = 0; i < p->FamilyCount(); ++i)
        if (TMyData* fam = p->GetFamily(i); fam && fam->HasChild(u"RESI"))
            return true;
    return false;
}

// The key of the record's earliest dated event, when it has one (reads
// only: any thread).
std::optional<QString> EarliestEventKey(const TMyData* record)
{
    // The list is local, so threads calling this at the same time share nothing that is written.
    TStringList own;
    if (!record || CollectEventsForPrint(record, &own, 1, true) == 0 || own.Count() == 0)
        return std::nullopt;
    return own.Get(0);
}

// The five earliest dated events the privacy options let the list show;
// the privacy of a person or couple is asked only when one of its events
// would get in.
bool MayEnterEarliest(const TStringList& earliest, const QString& firstKey)
{
    // Index 4 is the fifth and latest entry, given that the list is kept in ascending order. A
    // record's first key is its earliest, so if that one fails, its later events would fail too.
    // On a tie the event already listed stays.
    return earliest.Count() < 5 || CompareAsciiNoCase(firstKey, earliest.Get(4)) < 0;
}

// One block of the persons and family records (in that order), counted on
// a job thread: its sums, its surname runs in the order met, and the
// records with a dated event, which enter the earliest events in list
// order afterwards.
struct BlockFacts {
    RecordCounts Counts;
    // Neighbouring persons with the same surname are kept as one pair of name and length, which
    // spares a copy of the text per person.
    std::vector<std::pair<QString, int>> SurnameRuns;
    std::vector<std::pair<size_t, QString>> EarliestKeys;  // record number, key
};

void AddEvents(RecordCounts& c, const TMyData* record)
{
    int notes = 0, sources = 0, media = 0;
    c.Events += CountEventsWithDetails(record, notes, sources, media);
    c.EventsWithNote += notes;
    c.EventsWithSource += sources;
    c.EventsWithMedia += media;
}

void AddEarliestKey(BlockFacts& b, size_t number, const TMyData* record)
{
    if (std::optional<QString> key = EarliestEventKey(record))
        b.EarliestKeys.emplace_back(number, std::move(*key));
}

// The person's surname as GetSurname reads it, where the data holds it
// (the job threads share the texts of common surnames).
const QString& SurnameOf(const TPerson* p)
{
    // Gives the returned reference something that outlives the call when a person has no surname.
    // Copying a QString instead would change the reference count of a text other threads use as
    // well.
    static const QString none;
    const TMyData* name = p->Data ? p->Data->FindChild(u"NAME") : nullptr;
    const TMyData* surname = name ? name->FindChild(u"SURN") : nullptr;
    return surname ? surname->GetValue() : none;
}

// Writes to nothing but the block's result and the thread's own ranking, so no lock is needed. The
// number is the person's position in the common numbering.
void CountPerson(BlockFacts& b, PlaceRanking& places, size_t number, TPerson* p)
{
    RecordCounts& c = b.Counts;
    ++c.Persons;
    const bool picture = p->CountImageMedia() >= 1;
    const int residences = p->CountTag(u"RESI");
    c.PersonsWithPicture += picture ? 1 : 0;
    c.Residences += residences;
    if (p->IsPresumedLiving()) {
        ++c.Living;
        c.LivingWithPicture += picture ? 1 : 0;
        // An address on a family record counts for each living partner here, but it adds to
        // Residences just once, in CountFamily. A couple with one shared address gives two persons
        // with address and one address.
        c.LivingWithAddress += residences > 0 || HasFamilyResidence(p) ? 1 : 0;
    }
    AddEvents(c, p->Data);
    c.PersonsWithSource += HasTagDeep(p, u"SOUR") ? 1 : 0;
    c.PersonsWithNote += HasTagDeep(p, u"NOTE") ? 1 : 0;
    places.AddPlacesOf(p->Data, number);
    if (p->Data)
        AddEarliestKey(b, number, p->Data);
    // Lengthens the last run or begins a new one: Braun, Braun, Meyer becomes (Braun, 2), (Meyer,
    // 1).
    if (const QString& surname = SurnameOf(p); !b.SurnameRuns.empty() && b.SurnameRuns.back().first == surname)
        ++b.SurnameRuns.back().second;
    else
        b.SurnameRuns.emplace_back(surname, 1);
}

// A record in which neither partner is found is not a partnership, but its events, addresses and
// places are counted all the same.
void CountFamily(BlockFacts& b, PlaceRanking& places, size_t number, const TMyData* fam)
{
    RecordCounts& c = b.Counts;
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    GetPartners(fam, husband, wife);
    c.Partnerships += husband || wife ? 1 : 0;
    AddEvents(c, fam);
    c.Residences += CountChildren(fam, u"RESI");
    places.AddPlacesOf(fam, number);
    AddEarliestKey(b, number, fam);
}

// Every person gets its island number and generation; the islands' spans
// and sizes, ascending.  The walk reads the kinship lines only and writes
// only the persons' work fields, so it runs beside the counting.
int MarkIslands(const std::vector<TPerson*>& persons, FactCounts& c)
{
    // A person whose Group is still 0 has not been reached by an earlier walk and so opens a new
    // island. This needs the work fields to be reset beforehand.
    int islands = 0;
    for (TPerson* p : persons)
        if (p->Group == 0)
            MarkConnectedGroup(p, ++islands);
    // Islands are numbered from 1, so slot 0 stays unused. The limits start at 0, which means
    // generation 0 is part of each span.
    std::vector<int> low(size_t(islands) + 1, 0), high(size_t(islands) + 1, 0), size(size_t(islands) + 1, 0);
    for (TPerson* p : persons) {
        const size_t g = size_t(p->Group);
        // A group number outside 1 to islands would index past the vectors.
        if (g < 1 || g > size_t(islands))
            continue;
        // Read as a signed number, since generations may lie on both sides of 0.
        const int gen = qint32(p->WorkNumber);
        low[g] = std::min(low[g], gen);
        high[g] = std::max(high[g], gen);
        ++size[g];
    }
    for (int i = 1; i <= islands; ++i) {
        // Both ends count: generations -2 to 3 span 3 - (-2) + 1 = 6.
        c.Spans << high[size_t(i)] - low[size_t(i)] + 1;
        c.Sizes << size[size_t(i)];
    }
    // The two lists are sorted separately, so the same index in both need not mean the same
    // island.
    std::sort(c.Spans.begin(), c.Spans.end());
    std::sort(c.Sizes.begin(), c.Sizes.end());
    return islands;
}

QString FooterText()
{
    const QString name = QFileInfo(Options().LastFileName).fileName();
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = Now();
    QString text = name.isEmpty() ? QString() : name + QStringLiteral(" / ");
    return text + now.date().toString(ShortDateFormat()) + QStringLiteral(" / ") +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

// Gives the text after a count, empty below detail level 2 or when there is nothing to divide by.
// 1 of 8 gives " / 12.5 %", with the decimal sign of the locale.
QString Share(int part, int base, int details)
{
    if (details < 2 || base < 1)
        return QString();
    const double percent = std::min(100.0, double(part) / double(base) * 100.0);
    return QStringLiteral(" / ") + QLocale().toString(percent, 'f', 1) + QStringLiteral(" %");
}

// Writes single lines of label and value. On the printer the value starts at the fixed column; for
// other targets it directly follows the label, which is why the labels bring their own ": ".
class FactsWriter {
public:
    FactsWriter(int target, TListFile* file, int valueColumn)
        : m_target(target), m_file(file), m_column(valueColumn) {}

    void Line(const QString& label, const QString& value, int ends = 1)
    {
        TPagePrinter* pp = m_target == ltPrinter ? ListPagePrinter : nullptr;
        if (pp)
            pp->SetCurrentX(0);
        AppendListText(label, m_target, m_file);
        if (pp)
            pp->SetCurrentX(m_column);
        AppendListText(value, m_target, m_file);
        FlushListLine(ends, m_target, m_file, true);
    }
    // A label starts with a capital also where the language's word is the
    // one for running text ("partnerships").
    void Labelled(const char* key, int number, const QString& share = QString(), int ends = 1)
    {
        Line(CapitalizeFirst(TranslateKey(QString::fromLatin1(key))) + QStringLiteral(": "), FormatIntGrouped(number) + share,
             ends);
    }
    void Sub(const char* key, int number, const QString& share)
    {
        Line(QStringLiteral("    ") + TranslateKey(QString::fromLatin1(key)) + QStringLiteral(": "),
             FormatIntGrouped(number) + share);
    }
    // Writes an entry without a label; on the printer it starts at the value column, below the
    // numbers.
    void Ranked(const QString& text)
    {
        TPagePrinter* pp = m_target == ltPrinter ? ListPagePrinter : nullptr;
        if (pp)
            pp->SetCurrentX(m_column);
        AppendListText(text, m_target, m_file);
        FlushListLine(1, m_target, m_file, true);
    }
    void Empty() { FlushListLine(1, m_target, m_file, true); }

private:
    int m_target;
    TListFile* m_file = nullptr;
    int m_column;
};

// Measures the labels with the same capitals, indent and colon they are written with. A new label
// has to be added to these keys too, or a long one may run into the values on the printer.
int LabelColumnWidth(int target)
{
    int width = 0;
    for (const char* key : {"Persons", "LivingPersons", "Partnerships", "Generations", "Islands", "Events", "places",
                            "Surnames", "Sources", "Addresses"})
        width = std::max(width, ListTextWidth(target, CapitalizeFirst(TranslateKey(QString::fromLatin1(key))) +
                                                          QStringLiteral(": ")));
    for (const char* key : {"WithPhoto", "WithNote", "WithSource", "WithAddress", "WithCoord", "WithFile"})
        width = std::max(width, ListTextWidth(target, QStringLiteral("    ") + TranslateKey(QString::fromLatin1(key)) +
                                                          QStringLiteral(": ")));
    return width;
}

// "a / b / c" from the largest down; nine and "..." beyond ten.
QString JoinLargestFirst(const QList<int>& ascending, const QString& separator)
{
    QStringList parts;
    const int n = int(ascending.size());
    // The dots never stand for a single value: ten values are written in full, while eleven give
    // nine and leave out two.
    const int shown = n > 10 ? 9 : n;
    for (int i = 0; i < shown; ++i)
        parts << FormatIntGrouped(ascending[n - 1 - i]);
    if (n > 10)
        parts << QStringLiteral("...");
    return parts.join(separator);
}

}  // namespace

// With details at 0 the main counts are written, from 1 on also the "With" lines, the living
// persons, sources and addresses, and from 2 on the percentages. The result is false when no data
// is loaded or the run does not begin.
bool WriteFamilyFactsList(int target, int details, bool /*graphic*/)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor || !AllData) {
        ShowNoFamilyAvailable();
        return false;
    }
    TListEngineState& e = ListEngine();
    e.Title = JoinWithSpace(TranslateKey(QStringLiteral("FamilyFacts")), GetListCreatorLine());
    e.HtmlTitle = e.Title;
    TListRun::Spec spec;
    spec.PrinterIndentSpaces = 0;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr;
    if (pp) {
        // The footer names the file and the moment of the summary.
        pp->SetAutoFooterFont(false);
        pp->SetFooterFont(pp->Font());
        pp->SetFooterFormat(u'^' + QString::number(pp->PrintableWidth()));
        pp->SetFooter(FooterText());
    }
    const int column = LabelColumnWidth(target);

    FactCounts c;
    // Must come before MarkIslands, which takes a Group other than 0 as already visited; values
    // left from another walk would hide islands.
    ResetPersonWorkFields();
    const std::vector<TPerson*> persons = ListedPersons();
    std::vector<TMyData*> families;
    // Empty slots are left out here, so the families can be used by index later without a test for
    // null.
    if (TRecordList* list = AllData->GetRecordList(QStringLiteral("FAM")))
        for (int i = 0; i < list->Count(); ++i)
            if (TMyData* fam = list->RecordAt(i))
                families.push_back(fam);

    // The calling thread walks the islands first, the others count the
    // records in blocks meanwhile; then it counts with them.
    const size_t records = persons.size() + families.size();
    const int threads = ThreadsFor(records, 1024);
    // Aims at about eight blocks per thread, so a slow block does not hold up the end. 100,000
    // records on 8 threads give 100,000 / 64 = 1562 per block and, rounded up, 65 blocks, the last
    // with 32 records. An empty list gives no blocks.
    const size_t blockSize = std::clamp<size_t>(records / (size_t(threads) * 8), 512, 4096);
    std::vector<BlockFacts> blocks((records + blockSize - 1) / blockSize);
    // One ranking per thread, not per block: a thread meets many places again and finds them
    // faster the longer it runs.
    std::vector<PlaceRanking> placesOf(static_cast<size_t>(threads));
    std::atomic<size_t> nextBlock{0};
    int islands = 0;
    RunOnThreads(threads, [&](int k) {
        // Just this one thread writes islands and c while the jobs run; the others keep to their
        // blocks and rankings, and c is not read until they are done.
        if (k == 0)
            islands = MarkIslands(persons, c);
        // A thread's blocks come in list order.
        PlaceRanking& places = placesOf[size_t(k)];
        // Hands out each block number once, and rising for each thread, as the place ranking
        // needs. Relaxed order is enough because the counter guards no other data; a number past
        // the end stops the thread.
        for (size_t b; (b = nextBlock.fetch_add(1, std::memory_order_relaxed)) < blocks.size();) {
            for (size_t i = b * blockSize, end = std::min(records, i + blockSize); i < end; ++i) {
                if (i < persons.size())
                    CountPerson(blocks[b], places, i, persons[i]);
                else
                    CountFamily(blocks[b], places, i, families[i - persons.size()]);
            }
        }
    });

    PlaceRanking places;
    for (const PlaceRanking& p : placesOf)
        places.Join(p);
    SurnameRanking surnames;
    TStringList earliest;
    // The blocks are taken in list order whichever thread counted them. Surname runs could not be
    // joined across block boundaries otherwise, and ties among the earliest events would depend on
    // the timing.
    for (const BlockFacts& b : blocks) {
        c += b.Counts;
        for (const auto& [surname, count] : b.SurnameRuns)
            surnames.Add(surname, count);
        for (const auto& [number, key] : b.EarliestKeys) {
            if (!MayEnterEarliest(earliest, key))
                continue;
            // Numbers below persons.size() are persons, the others families, shifted by that size.
            // The whole record is passed on, not just its key, because it may bring in more than
            // one of the five events.
            if (number < persons.size()) {
                if (ListShowsDates(persons[number]))
                    CollectEventsForPrint(persons[number]->Data, &earliest, 5, true);
            } else if (TMyData* fam = families[number - persons.size()]; ListFamilyPrivacyLevel(fam) >= 3) {
                CollectEventsForPrint(fam, &earliest, 5, true);
            }
        }
    }
    surnames.Close();
    // The number of places comes from the lookup list; the ranking built above serves just for the
    // most used ones.
    c.Places = PlaceLookupList.Count();
    c.Surnames = SurnameLookupList.Count();
    if (TRecordList* locs = AllData->GetRecordList(QStringLiteral("_LOC"))) {
        for (int i = 0; i < locs->Count(); ++i) {
            const TMyData* loc = locs->RecordAt(i);
            if (!loc)
                continue;
            // Counts place records, not place names, and so do the two fields below.
            ++c.PlaceRecords;
            c.PlacesWithPicture += CountImageMedia(loc) >= 1 ? 1 : 0;
            c.PlacesWithCoord += loc->HasChild(u"MAP") ? 1 : 0;
        }
    }
    if (TRecordList* sources = AllData->GetRecordList(QStringLiteral("SOUR"))) {
        for (int i = 0; i < sources->Count(); ++i) {
            const TMyData* s = sources->RecordAt(i);
            if (!s)
                continue;
            ++c.Sources;
            c.SourcesWithFile += s->HasChild(u"OBJE") ? 1 : 0;
        }
    }

    // This is state of the shared list engine and is switched off again before the run ends. A
    // return added in between would have to do that too.
    e.FlatEntries = true;
    WriteListTitleHeading(run);
    FactsWriter w(target, file, column);
    w.Labelled("Persons", c.Persons);
    if (details >= 1) {
        w.Sub("WithPhoto", c.PersonsWithPicture, Share(c.PersonsWithPicture, c.Persons, details));
        w.Sub("WithNote", c.PersonsWithNote, Share(c.PersonsWithNote, c.Persons, details));
        w.Sub("WithSource", c.PersonsWithSource, Share(c.PersonsWithSource, c.Persons, details));
        w.Empty();
        w.Labelled("LivingPersons", c.Living);
        w.Sub("WithPhoto", c.LivingWithPicture, Share(c.LivingWithPicture, c.Living, details));
        w.Sub("WithAddress", c.LivingWithAddress, Share(c.LivingWithAddress, c.Living, details));
    }
    w.Empty();
    w.Labelled("Partnerships", c.Partnerships, QString(), 2);
    // One number per island, the largest first: spans of 1, 4 and 12 generations read "12 / 4 /
    // 1".
    w.Line(TranslateKey(QStringLiteral("Generations")) + QStringLiteral(": "), JoinLargestFirst(c.Spans, QStringLiteral(" / ")),
           2);
    // With a single island the line would just repeat the number of persons. Three islands read "3
    // (120/15/2)".
    if (islands >= 2)
        w.Line(TranslateKey(QStringLiteral("Islands")) + QStringLiteral(": "),
               FormatIntGrouped(islands) + QStringLiteral(" (") + JoinLargestFirst(c.Sizes, QStringLiteral("/")) +
                   u')',
               2);
    w.Labelled("Events", c.Events);
    if (details >= 1) {
        w.Sub("WithPhoto", c.EventsWithMedia, Share(c.EventsWithMedia, c.Events, details));
        w.Sub("WithNote", c.EventsWithNote, Share(c.EventsWithNote, c.Events, details));
        w.Sub("WithSource", c.EventsWithSource, Share(c.EventsWithSource, c.Events, details));
    }
    if (earliest.Count() > 0) {
        w.Empty();
        const TListNumbersScope numbers;
        for (int i = 0; i < earliest.Count(); ++i) {
            // Each entry carries its fact record next to the sort key; label, owner and date are
            // read from that record.
            const TMyData* fact = earliest.ObjectAs<TMyData>(i);
            w.Ranked(RemoveInlineControls(GetFactLabelEx(fact, false, true)) + u' ' +
                     RemoveInlineControls(GetOwnerDisplayName(fact)) + QStringLiteral(": ") +
                     ListValueAt(fact, u"DATE"));
        }
    }
    w.Empty();
    w.Labelled("places", c.Places);
    if (details >= 1) {
        // Place records may outnumber the place names in use.
        const int base = std::max(c.Places, c.PlaceRecords);
        // Pictures and coordinates are counted on place records. With 40 names and 50 records, 10
        // of them with a picture, the base is 50 and the share 20.0 %.
        w.Sub("WithPhoto", c.PlacesWithPicture, Share(c.PlacesWithPicture, base, details));
        w.Sub("WithCoord", c.PlacesWithCoord, Share(c.PlacesWithCoord, base, details));
    }
    const auto topPlaces = places.Top(5);
    // The blank line belongs to the block below it, so it is left out when there are no places to
    // rank.
    if (!topPlaces.empty()) {
        w.Empty();
        for (const auto& [name, count] : topPlaces)
            w.Ranked(RemoveInlineControls(name) + QStringLiteral(" (") + FormatIntGrouped(count) + u')');
    }
    w.Empty();
    w.Labelled("Surnames", c.Surnames);
    if (!surnames.Ranked().empty()) {
        w.Empty();
        for (const auto& [name, count] : surnames.Ranked())
            w.Ranked(RemoveInlineControls(name) + QStringLiteral(" (") + FormatIntGrouped(count) + u')');
    }
    w.Empty();
    if (details >= 1) {
        w.Labelled("Sources", c.Sources);
        w.Sub("WithFile", c.SourcesWithFile, Share(c.SourcesWithFile, c.Sources, details));
        w.Empty();
        // This is the number of address facts of persons and families together, not the number of
        // persons who have one.
        w.Labelled("Addresses", c.Residences);
    }
    // A file has no page footer, so the same text closes the list as its last line.
    if (target == ltFile) {
        w.Empty();
        AppendListText(FooterText(), target, file);
        FlushListLine(1, target, file, true);
    }
    e.FlatEntries = false;
    return run.End();
}

}  // namespace wzk
