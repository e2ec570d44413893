#include "lists/FamilyFactsList.h"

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
#include <optional>

namespace wzk {

namespace {

struct FactCounts {
    int Persons = 0, PersonsWithPicture = 0, PersonsWithNote = 0, PersonsWithSource = 0;
    int Living = 0, LivingWithPicture = 0, LivingWithAddress = 0;
    int Residences = 0, Partnerships = 0;
    int Events = 0, EventsWithNote = 0, EventsWithSource = 0, EventsWithMedia = 0;
    int Places = 0, PlaceRecords = 0, PlacesWithPicture = 0, PlacesWithCoord = 0;
    int Surnames = 0, Sources = 0, SourcesWithFile = 0;
    QList<int> Spans, Sizes;  // per island, ascending
};

// Places by use, letter case ignored; the first spelling met is shown.
class PlaceRanking {
public:
    // The places of a record's facts as Add takes them, each with its
    // folded form (reads only: any thread).
    static void PlacesOf(const TMyData* record, std::vector<std::pair<QString, QString>>& out)
    {
        if (!record)
            return;
        for (int i = record->ChildCount() - 1; i >= 0; --i) {
            const TMyData* f = record->GetChild(i);
            if (!f || f->GetTag() == u"CHAN" || f->GetTag().startsWith(u'_'))
                continue;
            QString place = GetPlaceText(f);
            if (place.isEmpty())
                continue;
            QString key = place.toCaseFolded();
            out.emplace_back(std::move(place), std::move(key));
        }
    }
    void Add(const std::pair<QString, QString>& place)
    {
        auto it = m_index.constFind(place.second);
        if (it == m_index.cend())
            it = m_index.insert(place.second, int(m_entries.size())), m_entries.push_back({place.first, 0});
        ++m_entries[size_t(*it)].second;
    }
    // By falling count; equal counts keep the order they were met in.
    std::vector<std::pair<QString, int>> Top(int n)
    {
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        return {m_entries.begin(), m_entries.begin() + std::min<ptrdiff_t>(n, ptrdiff_t(m_entries.size()))};
    }

private:
    QHash<QString, int> m_index;
    std::vector<std::pair<QString, int>> m_entries;
};

// The five largest runs of one surname in the person list's order.
class SurnameRanking {
public:
    void Add(const QString& surname)
    {
        if (m_started && surname == m_current) {
            ++m_size;
            return;
        }
        Close();
        m_started = true;
        m_current = surname;
        m_size = 1;
    }
    void Close()
    {
        if (!m_started || m_current.isEmpty() || m_current == u"..." || m_current == u"?")
            return;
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
    TStringList own;
    if (!record || CollectEventsForPrint(record, &own, 1, true) == 0 || own.Count() == 0)
        return std::nullopt;
    return own.Get(0);
}

// The five earliest dated events the privacy options let the list show;
// the privacy of a person or couple is asked only when one of its events
// would get in.
bool MayEnterEarliest(const TStringList& earliest, const std::optional<QString>& firstKey)
{
    return firstKey && (earliest.Count() < 5 || CompareAsciiNoCase(*firstKey, earliest.Get(4)) < 0);
}

// What the list counts of one person or family record, read on the job
// threads; the sums, rankings and islands are then made in list order.
struct RecordFacts {
    bool Picture = false, Living = false, LivingWithAddress = false, WithSource = false, WithNote = false;
    bool Partnership = false;
    int Residences = 0, Events = 0, EventsWithNote = 0, EventsWithSource = 0, EventsWithMedia = 0;
    std::vector<std::pair<QString, QString>> Places;
    std::optional<QString> EarliestKey;
};

RecordFacts ReadPersonFacts(TPerson* p)
{
    RecordFacts f;
    f.Picture = p->CountImageMedia() >= 1;
    f.Residences = p->CountTag(u"RESI");
    if (p->IsPresumedLiving()) {
        f.Living = true;
        f.LivingWithAddress = f.Residences > 0 || HasFamilyResidence(p);
    }
    f.Events = CountEventsWithDetails(p, f.EventsWithNote, f.EventsWithSource, f.EventsWithMedia);
    f.WithSource = HasTagDeep(p, u"SOUR");
    f.WithNote = HasTagDeep(p, u"NOTE");
    PlaceRanking::PlacesOf(p->Data, f.Places);
    if (p->Data)
        f.EarliestKey = EarliestEventKey(p->Data);
    return f;
}

RecordFacts ReadFamilyFacts(TMyData* fam)
{
    RecordFacts f;
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    GetPartners(fam, husband, wife);
    f.Partnership = husband || wife;
    f.Events = CountEventsWithDetails(fam, f.EventsWithNote, f.EventsWithSource, f.EventsWithMedia);
    f.Residences = CountChildren(fam, u"RESI");
    PlaceRanking::PlacesOf(fam, f.Places);
    f.EarliestKey = EarliestEventKey(fam);
    return f;
}

template <typename Item, typename Read>
std::vector<RecordFacts> ReadAllFacts(const std::vector<Item>& items, Read read)
{
    std::vector<RecordFacts> facts(items.size());
    ForRanges(
        items.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                facts[i] = read(items[i]);
        },
        1024);
    return facts;
}

void AddEvents(FactCounts& c, const RecordFacts& f)
{
    c.Events += f.Events;
    c.EventsWithNote += f.EventsWithNote;
    c.EventsWithSource += f.EventsWithSource;
    c.EventsWithMedia += f.EventsWithMedia;
}

QString FooterText()
{
    const QString name = QFileInfo(Options().LastFileName).fileName();
    const QDateTime now = Now();
    QString text = name.isEmpty() ? QString() : name + QStringLiteral(" / ");
    return text + now.date().toString(ShortDateFormat()) + QStringLiteral(" / ") +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString Share(int part, int base, int details)
{
    if (details < 2 || base < 1)
        return QString();
    const double percent = std::min(100.0, double(part) / double(base) * 100.0);
    return QStringLiteral(" / ") + QLocale().toString(percent, 'f', 1) + QStringLiteral(" %");
}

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
    void Labelled(const char* key, int number, const QString& share = QString(), int ends = 1)
    {
        Line(TranslateKey(QString::fromLatin1(key)) + QStringLiteral(": "), FormatIntGrouped(number) + share, ends);
    }
    void Sub(const char* key, int number, const QString& share)
    {
        Line(QStringLiteral("    ") + TranslateKey(QString::fromLatin1(key)) + QStringLiteral(": "),
             FormatIntGrouped(number) + share);
    }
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

int LabelColumnWidth(int target)
{
    int width = 0;
    for (const char* key : {"Persons", "LivingPersons", "Partnerships", "Generations", "Islands", "Events", "places",
                            "Surnames", "Sources", "Addresses"})
        width = std::max(width, ListTextWidth(target, TranslateKey(QString::fromLatin1(key)) + QStringLiteral(": ")));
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
    const int shown = n > 10 ? 9 : n;
    for (int i = 0; i < shown; ++i)
        parts << QString::number(ascending[n - 1 - i]);
    if (n > 10)
        parts << QStringLiteral("...");
    return parts.join(separator);
}

}  // namespace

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
    PlaceRanking places;
    SurnameRanking surnames;
    TStringList earliest;
    int islands = 0;
    ResetPersonWorkFields();
    const std::vector<TPerson*> persons = ListedPersons();
    const std::vector<RecordFacts> personFacts = ReadAllFacts(persons, ReadPersonFacts);
    for (size_t i = 0; i < persons.size(); ++i) {
        TPerson* p = persons[i];
        const RecordFacts& f = personFacts[i];
        ++c.Persons;
        c.Residences += f.Residences;
        c.PersonsWithPicture += f.Picture ? 1 : 0;
        if (f.Living) {
            ++c.Living;
            c.LivingWithPicture += f.Picture ? 1 : 0;
            c.LivingWithAddress += f.LivingWithAddress ? 1 : 0;
        }
        AddEvents(c, f);
        c.PersonsWithSource += f.WithSource ? 1 : 0;
        c.PersonsWithNote += f.WithNote ? 1 : 0;
        if (p->Group == 0)
            MarkConnectedGroup(p, ++islands);
        for (const auto& place : f.Places)
            places.Add(place);
        if (MayEnterEarliest(earliest, f.EarliestKey) && ListShowsDates(p))
            CollectEventsForPrint(p->Data, &earliest, 5, true);
        surnames.Add(p->GetSurname());
    }
    surnames.Close();

    // Every island measured in one pass: generation span and size.
    {
        std::vector<int> low(size_t(islands) + 1, 0), high(size_t(islands) + 1, 0), size(size_t(islands) + 1, 0);
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
            const size_t g = size_t(p->Group);
            if (g < 1 || g > size_t(islands))
                continue;
            const int gen = qint32(p->WorkNumber);
            low[g] = std::min(low[g], gen);
            high[g] = std::max(high[g], gen);
            ++size[g];
        }
        for (int i = 1; i <= islands; ++i) {
            c.Spans << high[size_t(i)] - low[size_t(i)] + 1;
            c.Sizes << size[size_t(i)];
        }
        std::sort(c.Spans.begin(), c.Spans.end());
        std::sort(c.Sizes.begin(), c.Sizes.end());
    }

    if (TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"))) {
        std::vector<TMyData*> records;
        for (int i = 0; i < families->Count(); ++i)
            if (TMyData* fam = families->RecordAt(i))
                records.push_back(fam);
        const std::vector<RecordFacts> familyFacts = ReadAllFacts(records, ReadFamilyFacts);
        for (size_t i = 0; i < records.size(); ++i) {
            const RecordFacts& f = familyFacts[i];
            c.Partnerships += f.Partnership ? 1 : 0;
            AddEvents(c, f);
            c.Residences += f.Residences;
            for (const auto& place : f.Places)
                places.Add(place);
            if (MayEnterEarliest(earliest, f.EarliestKey) && ListFamilyPrivacyLevel(records[i]) >= 3)
                CollectEventsForPrint(records[i], &earliest, 5, true);
        }
    }
    c.Places = PlaceLookupList.Count();
    c.Surnames = SurnameLookupList.Count();
    if (TRecordList* locs = AllData->GetRecordList(QStringLiteral("_LOC"))) {
        for (int i = 0; i < locs->Count(); ++i) {
            const TMyData* loc = locs->RecordAt(i);
            if (!loc)
                continue;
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
    w.Line(TranslateKey(QStringLiteral("Generations")) + QStringLiteral(": "), JoinLargestFirst(c.Spans, QStringLiteral(" / ")),
           2);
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
        w.Sub("WithPhoto", c.PlacesWithPicture, Share(c.PlacesWithPicture, base, details));
        w.Sub("WithCoord", c.PlacesWithCoord, Share(c.PlacesWithCoord, base, details));
    }
    const auto topPlaces = places.Top(5);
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
        w.Labelled("Addresses", c.Residences);
    }
    if (target == ltFile) {
        w.Empty();
        AppendListText(FooterText(), target, file);
        FlushListLine(1, target, file, true);
    }
    e.FlatEntries = false;
    return run.End();
}

}  // namespace wzk
