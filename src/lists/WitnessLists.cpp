#include "lists/WitnessLists.h"

#include "base/Markup.h"
#include "base/ParallelJobs.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/ListedPersons.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordRenderer.h"
#include "dates/DateSortKey.h"
#include "lists/DataListSupport.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/TextLines.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace wzk {

namespace {

enum class Kind { Godparents, Witnesses };

// What the entries of an event show, read from the data once per event:
// with the list sorted by godparent an event has an entry per godparent,
// and reading its lines again for each leaps through the whole file.
struct EventFacts {
    TMyData* Record = nullptr;  // the family of a marriage
    TPerson* Owner = nullptr;   // the baptized person
    TPerson* Husband = nullptr;
    TPerson* Wife = nullptr;
    QString Text;  // EventText
    QString DateKey;
    QString Free;  // the free text of godparents or witnesses
    QVarLengthArray<TPerson*, 2> Linked;  // the linked persons there are, in line order
    // Made once the shown persons' names are ready:
    QString OwnerName, HusbandName, WifeName;
    QStringList LinkedNames;
};

// The heading part of an entry's key: up to its tab.
QStringView KeyHeading(const QString& key)
{
    const qsizetype tab = key.indexOf(u'\t');
    return tab < 0 ? QStringView(key) : QStringView(key).left(tab);
}

// The link lines among the node's direct sub-lines, in line order: the
// persons they name, and whether there was one at all.
bool AddLinkedPersons(Kind kind, const TMyData* node, QVarLengthArray<TPerson*, 2>& persons)
{
    bool any = false;
    for (int k = 0; k < node->ChildCount(); ++k) {
        TMyData* line = node->GetChild(k);
        if (!(kind == Kind::Godparents ? IsGodparentLink(line) : IsWitnessLink(line)))
            continue;
        any = true;
        if (TPerson* p = GetLinkedPerson(line))
            persons.push_back(p);
    }
    return any;
}

QString EventText(Kind kind, TMyData* event, const QString& date)
{
    QString text = JoinWithSpace(DotsIfEmpty(date), DotsIfEmpty(ListValueAt(event, u"PLAC")));
    if (kind == Kind::Witnesses) {
        const QString type = ListValueAt(event, u"TYPE");
        if (!type.isEmpty())
            text += QStringLiteral(" (") +
                    TranslateKey(QStringLiteral("GEDCOM.") + event->GetTag() + QStringLiteral(".TYPE.") + type) +
                    u')';
    }
    return text;
}

// Reads what an event's entries need of the data (any thread: the privacy
// levels are not taken from the run's memory).  A godparent event without
// godparent text or link gives nothing.
std::optional<EventFacts> ReadEventFacts(Kind kind, TMyData* event, bool dateKey)
{
    EventFacts f;
    bool showsDate = true;
    if (kind == Kind::Godparents) {
        const QString free = GetGodparentsText(event);
        if (!AddLinkedPersons(kind, event, f.Linked) && free.isEmpty())
            return std::nullopt;
        f.Free = RemoveInlineControls(free);
        f.Owner = event->GetOwnerPerson();
        showsDate = ListPrivacyLevelOnThread(f.Owner) >= 3;
    } else {
        AddLinkedPersons(kind, event, f.Linked);
        f.Record = event->GetRoot();
        if (event->GetParent())
            AddLinkedPersons(kind, f.Record, f.Linked);
        f.Free = RemoveInlineControls(GetWitnessesText(event));
        GetPartners(f.Record, f.Husband, f.Wife);
        showsDate = ListPrivacyLevelOnThread(f.Husband) >= 3 && ListPrivacyLevelOnThread(f.Wife) >= 3;
    }
    const QString date = showsDate ? ListValueAt(event, u"DATE") : QString();
    if (dateKey)
        f.DateKey = GetDateSortKey(date);
    f.Text = EventText(kind, event, date);
    return f;
}

QString PartnerText(TPerson* p)
{
    return p ? ListNameWithLifeSpanOnThread(p) : QStringLiteral("...");
}

// Whether a tag takes godparents, asked of the tag catalogue once per tag
// a thread meets: the lines share one copy of each tag text.
class GodparentTags {
public:
    bool Take(const QString& tag)
    {
        for (const auto& [known, takes] : m_known)
            if (known == &tag)
                return takes;
        const bool takes = TakesGodparentsTag(tag);
        m_known.emplace_back(&tag, takes);
        return takes;
    }

private:
    std::vector<std::pair<const QString*, bool>> m_known;
};

// The events of the persons in list order (a marriage once, when its
// first partner is met), read on the job threads and left in the blocks
// they were read in: moving them all into one would be work for this thread.
std::vector<std::vector<EventFacts>> CollectWitnessedEvents(Kind kind, bool dateKeys)
{
    const std::vector<TPerson*> persons = ListedPersons();
    struct NoState {};
    if (kind == Kind::Godparents)
        return CollectInBlocks<std::vector<EventFacts>, GodparentTags>(
            persons.size(),
            [&](size_t begin, size_t end, std::vector<std::vector<EventFacts>>& block, GodparentTags& tags) {
                std::vector<EventFacts>& out = block.emplace_back();
                out.reserve(end - begin);  // about one christening a person; growing moves them all
                for (size_t i = begin; i < end; ++i) {
                    TPerson* p = persons[i];
                    if (!p->Data || ListPrivacyLevelOnThread(p) < 2)
                        continue;
                    // The entry texts are the children's tags and lie side by
                    // side: only the events taking godparents are visited.
                    for (const TMyData::Entry& e : p->Data->Children()) {
                        TMyData* event = e.Node.get();
                        if (event && tags.Take(e.Tag))
                            if (std::optional<EventFacts> f = ReadEventFacts(kind, event, dateKeys))
                                out.push_back(std::move(*f));
                    }
                }
            });
    const std::vector<TMyData*> found = CollectInBlocks<TMyData*, NoState>(
        persons.size(), [&](size_t begin, size_t end, std::vector<TMyData*>& out, NoState&) {
            QList<TMyData*> marriages;
            for (size_t i = begin; i < end; ++i) {
                marriages.clear();
                persons[i]->CollectWitnessedMarriages(&marriages);
                for (TMyData* event : std::as_const(marriages)) {
                    TPerson* husband = nullptr;
                    TPerson* wife = nullptr;
                    GetPartners(event->GetRoot(), husband, wife);
                    if ((husband || wife) &&
                        std::min(ListPrivacyLevelOnThread(husband), ListPrivacyLevelOnThread(wife)) >= 2)
                        out.push_back(event);
                }
            }
        });
    std::vector<TMyData*> events;
    events.reserve(found.size());
    QSet<const TMyData*> seen;
    seen.reserve(qsizetype(found.size()));
    for (TMyData* event : found)
        if (!seen.contains(event)) {
            seen.insert(event);
            events.push_back(event);
        }
    std::vector<std::vector<EventFacts>> blocks(1);
    std::vector<EventFacts>& facts = blocks.front();
    facts.resize(events.size());
    ForRanges(
        events.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                facts[i] = *ReadEventFacts(kind, events[i], dateKeys);
        },
        1024);
    return blocks;
}

// Every person the list names, for the names made ahead.
std::vector<TPerson*> ShownPersons(const std::vector<EventFacts*>& facts)
{
    std::vector<TPerson*> persons;
    persons.reserve(facts.size() * 3);
    for (const EventFacts* f : facts) {
        for (TPerson* p : {f->Owner, f->Husband, f->Wife})
            if (p)
                persons.push_back(p);
        persons.insert(persons.end(), f->Linked.begin(), f->Linked.end());
    }
    return persons;
}

// The entries: a key and its event each, as the events were read, and
// their sorted order.
struct Entries {
    QStringList Keys;
    std::vector<const EventFacts*> Facts;
    std::vector<int> Order;
    size_t Count() const { return Order.size(); }
    const QString& Key(size_t i) const { return Keys[Order[i]]; }
    const EventFacts& Fact(size_t i) const { return *Facts[size_t(Order[i])]; }
};

// The names of the events' persons and the entries (on the job threads;
// the names made ahead).
Entries BuildEntries(Kind kind, int sort, const std::vector<EventFacts*>& facts)
{
    const bool byLink = sort == (kind == Kind::Godparents ? 2 : 3);
    // Where each event's entries start.
    std::vector<size_t> starts(facts.size() + 1);
    for (size_t i = 0; i < facts.size(); ++i)
        starts[i + 1] = starts[i] + (byLink ? size_t(!facts[i]->Free.isEmpty()) + size_t(facts[i]->Linked.size()) : 1);
    Entries entries;
    entries.Keys.resize(qsizetype(starts.back()));
    entries.Facts.resize(starts.back());
    QString* const keys = entries.Keys.data();
    ForRanges(
        facts.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                EventFacts& f = *facts[i];
                if (kind == Kind::Godparents) {
                    f.OwnerName = ListNameWithLifeSpanOnThread(f.Owner);
                } else {
                    f.HusbandName = PartnerText(f.Husband);
                    f.WifeName = PartnerText(f.Wife);
                }
                f.LinkedNames.reserve(f.Linked.size());
                for (TPerson* p : f.Linked)
                    f.LinkedNames << ListNameWithLifeSpanOnThread(p);
                size_t at = starts[i];
                const auto add = [&](QString key) {
                    keys[at] = std::move(key);
                    entries.Facts[at++] = &f;
                };
                if (sort == 0) {
                    add(f.DateKey);
                } else if (byLink) {
                    if (!f.Free.isEmpty())
                        add(f.Free);
                    for (const QString& name : std::as_const(f.LinkedNames))
                        add(name + u'\t' + f.DateKey);
                } else if (kind == Kind::Godparents) {
                    add(GetPersonListNameForPrint(f.Owner, false));
                } else {
                    const QString groom = f.Husband ? GetPersonListNameForPrint(f.Husband, false) : QString();
                    const QString bride = f.Wife ? GetPersonListNameForPrint(f.Wife, false) : QString();
                    add(sort == 1 ? JoinNonEmpty(groom, bride, QStringLiteral(" / "))
                                  : JoinNonEmpty(bride, groom, QStringLiteral(" / ")));
                }
            }
        },
        1024);
    entries.Order = LocaleOrder(entries.Keys);
    return entries;
}

// One line of an entry: a text alone, a label with its value, a further
// value beneath the label, or a label without values.
struct EntryLine {
    enum Form { Plain, Labelled, Further, LabelOnly } Shape = Plain;
    QString Label, Value;
};

// What an entry writes, made on the job threads: the lines, and whether a
// new owner or heading starts with it.
struct EntryLines {
    bool OwnerChanged = false;
    bool NewHeading = false;
    std::vector<EntryLine> Lines;
    // The HTML rows of all its lines, when the file takes them: the first
    // one continues the entry after a heading block (as HTML sets it), the
    // others follow a line of a flat entry.  One piece for this thread to
    // write instead of a row per line.
    QByteArray Ready;
    bool FirstContinues = false;
};

class EntryWriter {
public:
    EntryWriter(int target, TListFile* file, const QString& label1, const QString& label2) : m_target(target), m_file(file)
    {
        const int wide = std::max(ListTextWidth(target, label1), ListTextWidth(target, label2));
        m_valueColumn = wide + ListTextWidth(target, QStringLiteral("    : "));
        m_labelColumn = m_valueColumn - ListTextWidth(target, QStringLiteral(": ")) - wide;
    }
    // The entry's rows as made, when the engine is in the state they were
    // made for.
    bool WriteReady(const EntryLines& entry)
    {
        return ListEngine().FlatEntries && WriteReadyListLineIfFit(entry.Ready, entry.FirstContinues, m_target, m_file);
    }
    void Write(const EntryLine& l)
    {
        switch (l.Shape) {
        case EntryLine::Plain:
            Line(l.Value);
            break;
        case EntryLine::Labelled:
            Label(l.Label);
            Line(l.Value);
            break;
        case EntryLine::Further:
            SetListPrinterColumn(m_target, m_valueColumn);
            Line(l.Value);
            break;
        case EntryLine::LabelOnly:
            Label(l.Label);
            FlushListLine(1, m_target, m_file, true);
            break;
        }
    }
    void HeadingBlock()
    {
        SetListPrinterColumn(m_target, 0);
        if (m_target == ltFile) {
            TListEngineState& e = ListEngine();
            e.ContinuationLine = e.OutputFormat == lfHtml;
            e.FlatEntries = true;
        }
    }

private:
    void Line(const QString& text)
    {
        AppendListText(text, m_target, m_file);
        FlushListLine(1, m_target, m_file, true);
    }
    void Label(const QString& label)
    {
        if (TPagePrinter* pp = m_target == ltPrinter ? ListPagePrinter : nullptr)
            pp->SetCurrentX(m_labelColumn);
        AppendListText(label + QStringLiteral(": "), m_target, m_file);
        SetListPrinterColumn(m_target, m_valueColumn);
    }

    int m_target;
    TListFile* m_file = nullptr;
    int m_valueColumn = 0, m_labelColumn = 0;
};

QStringList LinkValues(const EventFacts& f)
{
    return f.Free.isEmpty() ? f.LinkedNames : QStringList{f.Free} + f.LinkedNames;
}

// The labels of a run, and whether its lines are made as HTML rows too.
struct EntryLabels {
    QString Christening, Baptized, Godparents, Marriage, Couple, Witnesses;
    bool Ready = false;
};

// The HTML rows of an entry's lines as the writer would make them; none
// when a line would be an empty one.
void MakeReadyEntry(EntryLines& made)
{
    qsizetype size = 0;
    for (const EntryLine& l : made.Lines)
        size += l.Label.size() + l.Value.size() + 96;
    QString html;
    html.reserve(size + size / 8);
    QString whole;
    bool first = true;
    for (const EntryLine& l : made.Lines) {
        QStringView text = l.Value;
        if (l.Shape == EntryLine::Labelled || l.Shape == EntryLine::LabelOnly) {
            whole.resize(0);
            whole += l.Label;
            whole += QLatin1StringView(": ");
            whole += l.Value;
            text = whole;
        }
        const qsizetype before = html.size();
        AppendReadyListLine(html, text, first && made.FirstContinues, true);
        if (html.size() == before)
            return;
        first = false;
    }
    made.Ready = html.toUtf8();
}

// The lines of entry i (reads only: any thread).
EntryLines MakeEntryLines(Kind kind, int sort, const Entries& entries, size_t i, const EntryLabels& labels)
{
    const bool godparents = kind == Kind::Godparents;
    const QString& key = entries.Key(i);
    const EventFacts& v = entries.Fact(i);
    EntryLines made;
    if (i == 0) {
        made.OwnerChanged = made.NewHeading = true;
    } else {
        const EventFacts& previous = entries.Fact(i - 1);
        if (godparents)
            made.OwnerChanged = previous.Owner != v.Owner;
        else
            made.OwnerChanged = previous.Record != v.Record || sort == 0 || sort == 3;
        made.NewHeading = KeyHeading(key) != KeyHeading(entries.Key(i - 1));
    }
    const bool byLink = sort == (godparents ? 2 : 3);
    made.NewHeading = made.NewHeading && byLink;
    // The heading block makes an HTML file's next line a continued one.
    made.FirstContinues = made.OwnerChanged || made.NewHeading;
    std::vector<EntryLine>& lines = made.Lines;
    const auto text = [&](const QString& value) { lines.push_back({EntryLine::Plain, QString(), value}); };
    const auto labelled = [&](const QString& label, const QString& value) {
        lines.push_back({EntryLine::Labelled, label, value});
    };
    const auto labelledValues = [&](const QString& label, const QStringList& values) {
        if (values.isEmpty()) {
            lines.push_back({EntryLine::LabelOnly, label, QString()});
            return;
        }
        labelled(label, values.front());
        for (qsizetype k = 1; k < values.size(); ++k)
            lines.push_back({EntryLine::Further, QString(), values[k]});
    };
    if (made.NewHeading)
        text(KeyHeading(key).toString());
    if (godparents) {
        switch (sort) {
        case 0:
            text(v.Text);
            labelled(labels.Baptized, v.OwnerName);
            labelledValues(labels.Godparents, LinkValues(v));
            break;
        case 1:
            if (made.OwnerChanged)
                text(v.OwnerName);
            labelled(labels.Christening, v.Text);
            labelledValues(labels.Godparents, LinkValues(v));
            break;
        default:
            labelled(labels.Christening, v.Text);
            labelled(labels.Baptized, v.OwnerName);
            break;
        }
    } else {
        const QString& husband = v.HusbandName;
        const QString& wife = v.WifeName;
        switch (sort) {
        case 0:
            text(v.Text);
            labelledValues(labels.Couple, {husband, wife});
            labelledValues(labels.Witnesses, LinkValues(v));
            break;
        case 1:
        case 2:
            if (made.OwnerChanged) {
                text(sort == 1 ? husband : wife);
                text(sort == 1 ? wife : husband);
            }
            labelled(labels.Marriage, v.Text);
            labelledValues(labels.Witnesses, LinkValues(v));
            break;
        default:
            labelled(labels.Marriage, v.Text);
            labelledValues(labels.Couple, {husband, wife});
            break;
        }
    }
    if (labels.Ready)
        MakeReadyEntry(made);
    return made;
}

bool WriteWitnessKindList(Kind kind, int target, int sort)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    PrepareListPrivacyLevels();
    const bool godparents = kind == Kind::Godparents;
    std::vector<std::vector<EventFacts>> blocks;
    std::vector<EventFacts*> facts;
    Entries entries;
    {
        // The events are read on the job threads: nothing may be made.
        const TReadOnlyDataScope readOnly;
        BusyScope busy;
        if (sort == 1)
            SortPersonListSilently();
        ResetPersonNumbers();
        blocks = CollectWitnessedEvents(kind, sort == 0 || sort == (godparents ? 2 : 3));
        for (std::vector<EventFacts>& block : blocks)
            for (EventFacts& f : block)
                facts.push_back(&f);
        if (facts.empty()) {
            const QString key = godparents ? QStringLiteral("NoGodparentsFound") : QStringLiteral("NoWitnessesFound");
            ShowMessageBox(TranslateKey(key), MB_OK, key);
            return false;
        }
        PrepareListNamesOf(ShownPersons(facts));
        entries = BuildEntries(kind, sort, facts);
    }
    SetListTitleWithCreator(godparents ? QStringLiteral("ChristList") : QStringLiteral("WitnessList"));
    TListRun::Spec spec;
    spec.IndentWidth = 5;
    spec.PrinterIndentSpaces = 0;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    TListEngineState& e = ListEngine();
    e.ContinuationLine = true;
    e.FlatEntries = false;
    WriteListTitleHeading(run);

    EntryLabels labels;
    labels.Christening = TranslateKey(QStringLiteral("Christening"));
    labels.Baptized = TranslateKey(QStringLiteral("Baptized"));
    labels.Godparents = TranslateKey(QStringLiteral("GodParents"));
    labels.Marriage = TranslateKey(QStringLiteral("MARR"));
    labels.Couple = TranslateKey(QStringLiteral("Couple"));
    labels.Witnesses = TranslateKey(QStringLiteral("WitnessesOfMarriage"));
    labels.Ready = ListTakesReadyLines(target, file);
    QString label1, label2;
    if (godparents) {
        label1 = sort == 0 ? labels.Baptized : labels.Christening;
        label2 = sort == 2 ? labels.Baptized : labels.Godparents;
    } else {
        label1 = sort == 0 ? labels.Couple : labels.Marriage;
        label2 = sort == 3 ? labels.Couple : labels.Witnesses;
    }
    EntryWriter w(target, file, label1, label2);

    // The entries' lines are made in blocks on the job threads; while this
    // thread writes one block in order, the next one is made, and this
    // thread joins in once it has written.
    constexpr size_t kBlock = 8192;
    constexpr size_t kPiece = 256;
    const auto makeBlock = [&](std::vector<EntryLines>& made, size_t first, std::atomic<size_t>& taken) {
        for (size_t b; (b = taken.fetch_add(kPiece, std::memory_order_relaxed)) < made.size();)
            for (size_t i = b; i < std::min(made.size(), b + kPiece); ++i)
                made[i] = MakeEntryLines(kind, sort, entries, first + i, labels);
    };
    const auto writeBlock = [&](const std::vector<EntryLines>& made) {
        for (const EntryLines& lines : made) {
            if (lines.OwnerChanged || lines.NewHeading)
                w.HeadingBlock();
            if (!w.WriteReady(lines))
                for (const EntryLine& l : lines.Lines)
                    w.Write(l);
            FlushListLine(1, target, file, true);
        }
    };
    std::vector<EntryLines> current(std::min(kBlock, entries.Count())), next;
    {
        std::atomic<size_t> taken{0};
        RunOnThreads(ThreadsFor(current.size(), kPiece), [&](int) { makeBlock(current, 0, taken); });
    }
    for (size_t first = 0; first < entries.Count(); first += kBlock) {
        const size_t following = first + kBlock;
        next.resize(following < entries.Count() ? std::min(kBlock, entries.Count() - following) : 0);
        std::atomic<size_t> taken{0};
        RunOnThreads(next.empty() ? 1 : ThreadsFor(next.size(), kPiece), [&](int k) {
            if (k == 0)
                writeBlock(current);
            makeBlock(next, following, taken);
        });
        std::swap(current, next);
    }
    const bool ended = run.End();
    ResetListLayout();
    return ended;
}

}  // namespace

bool WriteGodparentList(int target, int sort)
{
    return WriteWitnessKindList(Kind::Godparents, target, sort);
}

bool WriteWitnessList(int target, int sort)
{
    return WriteWitnessKindList(Kind::Witnesses, target, sort);
}

}  // namespace wzk
