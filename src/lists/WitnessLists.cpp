#include "lists/WitnessLists.h"

#include "base/Markup.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "dates/DateSortKey.h"
#include "lists/DataListSupport.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/TextLines.h"

#include <QSet>

#include <algorithm>

namespace wzk {

namespace {

enum class Kind { Godparents, Witnesses };

struct WitnessEntry {
    QString Key;
    TMyData* Event = nullptr;
};

// What a list of the kind shows of an event.
struct EventView {
    TMyData* Event = nullptr;
    TPerson* Owner = nullptr;  // the baptized person
    TPerson* Husband = nullptr;
    TPerson* Wife = nullptr;
    bool ShowsDate = true;

    EventView(Kind kind, TMyData* event) : Event(event)
    {
        if (kind == Kind::Godparents) {
            Owner = event->GetOwnerPerson();
            ShowsDate = ListShowsDates(Owner);
        } else {
            GetPartners(event->GetRoot(), Husband, Wife);
            ShowsDate = ListShowsDates(Husband) && ListShowsDates(Wife);
        }
    }
    QString Date() const { return ShowsDate ? ListValueAt(Event, u"DATE") : QString(); }
    QString DateKey() const { return GetDateSortKey(Date()); }
};

QString FreeText(Kind kind, const TMyData* event)
{
    return RemoveInlineControls(kind == Kind::Godparents ? GetGodparentsText(event) : GetWitnessesText(event));
}

int LinkCount(Kind kind, const TMyData* event)
{
    return kind == Kind::Godparents ? CountGodparents(event) : CountMarriageWitnesses(event);
}

TPerson* LinkedPerson(Kind kind, const TMyData* event, int i)
{
    return kind == Kind::Godparents ? GetGodparent(event, i) : GetMarriageWitness(event, i);
}

QString EventText(Kind kind, const EventView& v)
{
    QString text = JoinWithSpace(DotsIfEmpty(v.Date()), DotsIfEmpty(ListValueAt(v.Event, u"PLAC")));
    if (kind == Kind::Witnesses) {
        const QString type = ListValueAt(v.Event, u"TYPE");
        if (!type.isEmpty())
            text += QStringLiteral(" (") +
                    TranslateKey(QStringLiteral("GEDCOM.") + v.Event->GetTag() + QStringLiteral(".TYPE.") + type) +
                    u')';
    }
    return text;
}

QString PartnerText(TPerson* p)
{
    return p ? ListNameWithLifeSpan(p) : QStringLiteral("...");
}

std::vector<TMyData*> CollectWitnessedEvents(Kind kind)
{
    std::vector<TMyData*> events;
    QSet<const TMyData*> seen;
    QList<TMyData*> marriages;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        if (kind == Kind::Godparents) {
            if (!p->Data || !ListShowsFacts(p))
                continue;
            for (int i = 0; i < p->Data->ChildCount(); ++i) {
                TMyData* event = p->Data->GetChild(i);
                if (event && TakesGodparentsTag(event->GetTag()) &&
                    (!GetGodparentsText(event).isEmpty() || CountGodparents(event) >= 1))
                    events.push_back(event);
            }
            continue;
        }
        marriages.clear();
        p->CollectWitnessedMarriages(&marriages);
        for (TMyData* event : std::as_const(marriages)) {
            if (seen.contains(event))
                continue;
            seen.insert(event);
            TPerson* husband = nullptr;
            TPerson* wife = nullptr;
            GetPartners(event->GetRoot(), husband, wife);
            if ((husband || wife) && ListFamilyPrivacyLevel(event->GetRoot()) >= 2)
                events.push_back(event);
        }
    }
    return events;
}

std::vector<WitnessEntry> BuildEntries(Kind kind, int sort, const std::vector<TMyData*>& events)
{
    const int byLink = kind == Kind::Godparents ? 2 : 3;
    std::vector<WitnessEntry> entries;
    entries.reserve(events.size());
    for (TMyData* event : events) {
        const EventView v(kind, event);
        if (sort == 0) {
            entries.push_back({v.DateKey(), event});
        } else if (sort == byLink) {
            const QString free = FreeText(kind, event);
            if (!free.isEmpty())
                entries.push_back({free, event});
            for (int i = 0; i < LinkCount(kind, event); ++i)
                if (TPerson* linked = LinkedPerson(kind, event, i))
                    entries.push_back({ListNameWithLifeSpan(linked) + u'\t' + v.DateKey(), event});
        } else if (kind == Kind::Godparents) {
            entries.push_back({GetPersonListNameForPrint(v.Owner, false), event});
        } else {
            const QString groom = v.Husband ? GetPersonListNameForPrint(v.Husband, false) : QString();
            const QString bride = v.Wife ? GetPersonListNameForPrint(v.Wife, false) : QString();
            entries.push_back({sort == 1 ? JoinNonEmpty(groom, bride, QStringLiteral(" / "))
                                         : JoinNonEmpty(bride, groom, QStringLiteral(" / ")),
                               event});
        }
    }
    QStringList keys;
    keys.reserve(qsizetype(entries.size()));
    for (const WitnessEntry& en : entries)
        keys << en.Key;
    std::vector<WitnessEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : LocaleOrder(keys))
        sorted.push_back(std::move(entries[size_t(i)]));
    return sorted;
}

class EntryWriter {
public:
    EntryWriter(int target, TListFile* file, const QString& label1, const QString& label2) : m_target(target), m_file(file)
    {
        const int wide = std::max(ListTextWidth(target, label1), ListTextWidth(target, label2));
        m_valueColumn = wide + ListTextWidth(target, QStringLiteral("    : "));
        m_labelColumn = m_valueColumn - ListTextWidth(target, QStringLiteral(": ")) - wide;
    }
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
    void LabelLine(const QString& label, const QString& value)
    {
        Label(label);
        Line(value);
    }
    // The label with its first value, further values beneath it.
    void LabelLines(const QString& label, const QStringList& values)
    {
        Label(label);
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                SetListPrinterColumn(m_target, m_valueColumn);
            Line(values[i]);
        }
        if (values.isEmpty())
            FlushListLine(1, m_target, m_file, true);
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
    int m_target;
    TListFile* m_file = nullptr;
    int m_valueColumn = 0, m_labelColumn = 0;
};

QStringList LinkValues(Kind kind, const TMyData* event)
{
    QStringList values;
    const QString free = FreeText(kind, event);
    if (!free.isEmpty())
        values << free;
    for (int i = 0; i < LinkCount(kind, event); ++i)
        if (TPerson* p = LinkedPerson(kind, event, i))
            values << ListNameWithLifeSpan(p);
    return values;
}

bool WriteWitnessKindList(Kind kind, int target, int sort)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    const bool godparents = kind == Kind::Godparents;
    std::vector<WitnessEntry> entries;
    {
        BusyScope busy;
        if (sort == 1)
            SortPersonListSilently();
        ResetPersonNumbers();
        const std::vector<TMyData*> events = CollectWitnessedEvents(kind);
        if (events.empty()) {
            const QString key = godparents ? QStringLiteral("NoGodparentsFound") : QStringLiteral("NoWitnessesFound");
            ShowMessageBox(TranslateKey(key), MB_OK, key);
            return false;
        }
        entries = BuildEntries(kind, sort, events);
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

    const QString christening = TranslateKey(QStringLiteral("Christening"));
    const QString baptized = TranslateKey(QStringLiteral("Baptized"));
    const QString godparentsLabel = TranslateKey(QStringLiteral("GodParents"));
    const QString marriage = TranslateKey(QStringLiteral("MARR"));
    const QString couple = TranslateKey(QStringLiteral("Couple"));
    const QString witnesses = TranslateKey(QStringLiteral("WitnessesOfMarriage"));
    QString label1, label2;
    if (godparents) {
        label1 = sort == 0 ? baptized : christening;
        label2 = sort == 2 ? baptized : godparentsLabel;
    } else {
        label1 = sort == 0 ? couple : marriage;
        label2 = sort == 3 ? couple : witnesses;
    }
    EntryWriter w(target, file, label1, label2);

    const void* previousOwner = nullptr;
    TMyData* previousFamily = nullptr;
    bool first = true;
    QString heading;
    for (const WitnessEntry& en : entries) {
        const EventView v(kind, en.Event);
        TMyData* family = godparents ? nullptr : en.Event->GetRoot();
        const bool ownerChanged = godparents ? (first || v.Owner != previousOwner)
                                             : (first || family != previousFamily || sort == 0 || sort == 3);
        if (ownerChanged)
            w.HeadingBlock();
        const bool byLink = sort == (godparents ? 2 : 3);
        if (byLink) {
            const QString text = en.Key.section(u'\t', 0, 0);
            if (first || text != heading) {
                w.HeadingBlock();
                heading = text;
                w.Line(text);
            }
        }
        const QString husband = PartnerText(v.Husband);
        const QString wife = PartnerText(v.Wife);
        if (godparents) {
            switch (sort) {
            case 0:
                w.Line(EventText(kind, v));
                w.LabelLine(baptized, ListNameWithLifeSpan(v.Owner));
                w.LabelLines(godparentsLabel, LinkValues(kind, en.Event));
                break;
            case 1:
                if (ownerChanged)
                    w.Line(ListNameWithLifeSpan(v.Owner));
                w.LabelLine(christening, EventText(kind, v));
                w.LabelLines(godparentsLabel, LinkValues(kind, en.Event));
                break;
            default:
                w.LabelLine(christening, EventText(kind, v));
                w.LabelLine(baptized, ListNameWithLifeSpan(v.Owner));
                break;
            }
        } else {
            switch (sort) {
            case 0:
                w.Line(EventText(kind, v));
                w.LabelLines(couple, {husband, wife});
                w.LabelLines(witnesses, LinkValues(kind, en.Event));
                break;
            case 1:
            case 2:
                if (ownerChanged) {
                    w.Line(sort == 1 ? husband : wife);
                    w.Line(sort == 1 ? wife : husband);
                }
                w.LabelLine(marriage, EventText(kind, v));
                w.LabelLines(witnesses, LinkValues(kind, en.Event));
                break;
            default:
                w.LabelLine(marriage, EventText(kind, v));
                w.LabelLines(couple, {husband, wife});
                break;
            }
        }
        FlushListLine(1, target, file, true);
        previousOwner = v.Owner;
        previousFamily = family;
        first = false;
    }
    const bool made = run.End();
    ResetListLayout();
    return made;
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
