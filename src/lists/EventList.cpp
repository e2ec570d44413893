#include "lists/EventList.h"

#include "core/AllData.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/FactLabels.h"
#include "core/FactTitles.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "lists/DataListSupport.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QHash>

#include <algorithm>

namespace wzk {

namespace {

bool PersonInGroup(TPerson* p, int group)
{
    return group == 0 || (group == 1) == p->IsPresumedLiving();
}

// A family is left out when an existing partner falls outside the group.
bool FamilyInGroup(const TMyData* family, int group)
{
    if (group == 0)
        return true;
    for (TPerson* p : {GetHusband(family), GetWife(family)})
        if (p && !PersonInGroup(p, group))
            return false;
    return true;
}

std::vector<TDatedFact> CollectEvents(const TListRunChoices& c, const TOptions& o)
{
    std::vector<TDatedFact> facts;
    facts.reserve(size_t(AllData ? AllData->PersonCount() : 0) * (c.AllEvents ? 4 : 2));
    TDateKeyCache keys;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        if (!PersonInGroup(p, c.PersonGroup))
            continue;
        if (c.AllEvents) {
            AppendDatedFacts(p->Data, QString(), facts, &keys);
        } else {
            if (o.GlGeburtstage)
                AppendDatedFacts(p->Data, QStringLiteral("BIRT"), facts, &keys);
            if (o.GlTodestage)
                AppendDatedFacts(p->Data, QStringLiteral("DEAT"), facts, &keys);
        }
    }
    if (c.AllEvents || o.GlHochzeitstage) {
        if (TRecordList* families = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr) {
            for (int i = 0; i < families->Count(); ++i) {
                const TMyData* family = families->RecordAt(i);
                if (family && FamilyInGroup(family, c.PersonGroup))
                    AppendDatedFacts(family, c.AllEvents ? QString() : QStringLiteral("MARR"), facts, &keys);
            }
        }
    }
    SortDatedFacts(facts);
    return facts;
}

QString EventListTitle(const TListRunChoices& c, const TOptions& o)
{
    QString title;
    if (c.AllEvents) {
        title = TranslateKey(QStringLiteral("EventList"));
    } else {
        if (o.GlGeburtstage)
            title = TranslateKey(QStringLiteral("Birthdays"));
        if (o.GlHochzeitstage)
            title = JoinNonEmpty(title, TranslateKey(QStringLiteral("Weddingdays")), QStringLiteral(" / "));
        if (o.GlTodestage)
            title = JoinNonEmpty(title, TranslateKey(QStringLiteral("Deathdays")), QStringLiteral(" / "));
    }
    return JoinWithSpace(title, GetListCreatorLine());
}

// The place of a fact as the list shows it; the short forms are made once
// per place text for the run.
class TFactPlaces {
public:
    explicit TFactPlaces(const TListRunChoices& c) : m_show(c.EventPlaces), m_shorten(c.ShortenPlaces) {}
    QString Of(const TMyData* fact)
    {
        if (!m_show)
            return QString();
        const QString place = fact->GetValueByPath(u"PLAC");
        if (!m_shorten || place.isEmpty())
            return place;
        auto it = m_short.constFind(place);
        if (it == m_short.cend())
            it = m_short.insert(place, GetShortPlaceName(place));
        return *it;
    }

private:
    bool m_show, m_shorten;
    QHash<QString, QString> m_short;
};

// A year or month heading; on the printer at the left edge.
void WriteGroupHeading(const QString& text, int target, TListFile* file)
{
    TListEngineState& e = ListEngine();
    TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr;
    e.ContinuationLine = false;
    if (pp)
        pp->SetIndent(0);
    WriteListHeading(text, target, file);
    if (pp)
        pp->SetIndent(pp->Canvas().TextWidth(QStringLiteral("    ")));
    EndListLine(1, target, file);
    e.ContinuationLine = true;
}

int MonthOfKeyChar(QChar c)
{
    if (c >= u'1' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'C')
        return 10 + c.unicode() - u'A';
    return 0;
}

void WriteByYears(const std::vector<TDatedFact>& facts, const TListRunChoices& c, bool shortNames, TListRun& run)
{
    const int target = run.Target();
    TListFile* file = run.File();
    TFactOwnerTitles owners(shortNames);
    TFactPlaces places(c);
    TFactLabels labels;
    QString year;
    bool first = true;
    for (const TDatedFact& f : facts) {
        if (run.PageLimitReached())
            return;
        const QStringView y = QStringView(f.Key).mid(2, 4);
        if (first || y != year) {
            if (target == ltPrinter && !first && ListPagePrinter) {
                ListPagePrinter->SetLineSpacing(lsHalfSpace);
                EndListLine(1, target, file);
                ListPagePrinter->SetLineSpacing(lsSingleAndAnEights);
            }
            year = y.toString();
            WriteGroupHeading(year, target, file);
            first = false;
        }
        const QString text = labels.Of(f.Fact) + QStringLiteral(": ") +
                             AppendDatePlace(owners.Get(f.Fact), QString(), places.Of(f.Fact),
                                             f.Fact->GetValueByPath(u"DATE"));
        AppendListText(text, target, file);
        FlushListLine(1, target, file, true);
    }
}

void WriteByMonths(std::vector<TDatedFact>& facts, const TListRunChoices& c, bool shortNames, TListRun& run)
{
    // Only whole plain dates; the key becomes month, day, year.
    std::vector<TDatedFact> days;
    days.reserve(facts.size());
    for (TDatedFact& f : facts) {
        const QString& k = f.Key;
        if (k.size() < 10 || k.at(6) == u'0' || k.mid(7, 2) == u"00" || k.at(9) != u'3')
            continue;
        days.push_back({k.mid(6, 3) + k.mid(2, 4), f.Fact});
    }
    SortDatedFacts(days);
    const int target = run.Target();
    TListFile* file = run.File();
    TFactOwnerTitles owners(shortNames);
    TFactPlaces places(c);
    TFactLabels labels;
    int month = 0;
    for (const TDatedFact& f : days) {
        if (run.PageLimitReached())
            return;
        const int m = MonthOfKeyChar(f.Key.at(0));
        if (m != month) {
            if (month != 0)
                EndListLine(1, target, file);
            static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};
            WriteGroupHeading(m >= 1 && m <= 12 ? TranslateKey(QString::fromLatin1(kMonths[m - 1])) : QString(), target,
                              file);
            month = m;
        }
        QString label = c.AllEvents ? labels.Of(f.Fact) : GetFactLabelEx(f.Fact, true, true);
        if (c.AllEvents)
            label += u':';
        const QString text = f.Key.mid(1, 2) + QStringLiteral(". ") + owners.Get(f.Fact) +
                             QStringLiteral(" [") +
                             AppendDatePlace(QString(), label, places.Of(f.Fact), f.Key.mid(3, 4)) +
                             QStringLiteral("]");
        AppendListText(text, target, file);
        EndListLine(1, target, file);
    }
}

}  // namespace

bool WriteEventList(int target)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    TOptions& o = Options();
    const TListRunChoices& c = ListRunChoices();
    TListEngineState& e = ListEngine();
    e.Title = EventListTitle(c, o);
    e.HtmlTitle = e.Title;

    std::vector<TDatedFact> facts = CollectEvents(c, o);

    TListRun::Spec spec;
    spec.TextByteOrderMark = true;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    ClearPersonSelection();
    WriteListTitleHeading(run);
    if (!facts.empty()) {
        // Record numbers behind names only when the outputs are to show them.
        const int numbers = o.NoAfterName2;
        if (!o.NumInOutputs)
            o.NoAfterName2 = 0;
        if (c.EventGrouping == 0)
            WriteByYears(facts, c, o.GLKurznamen, run);
        else
            WriteByMonths(facts, c, o.GLKurznamen, run);
        o.NoAfterName2 = numbers;
    }
    ClearPersonSelection();
    return run.End();
}

}  // namespace wzk
