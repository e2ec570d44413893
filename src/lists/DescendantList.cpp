#include "lists/DescendantList.h"

#include "base/StringList.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreMessages.h"
#include "core/ListLines.h"
#include "core/Person.h"
#include "core/PersonFacts.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "core/SortData.h"
#include "lists/AncestorList.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFileInfo>

#include <deque>

#include <algorithm>

namespace wzk {

bool IsStemParentOfChild(TPerson* parent, TPerson* child)
{
    if (!parent || !child)
        return false;
    TPerson* father = child->GetFather();
    TPerson* mother = child->GetMother();
    const auto motherKeeps = [&] {
        if (!father)
            return true;
        const QString own = child->GetSurnameWithPrefix();
        if (MatchesTextPrefix(father->GetSurnameWithPrefix(), own))
            return false;
        if (MatchesTextPrefix(mother->GetSurnameWithPrefix(), own))
            return true;
        return !mother->IsMarriedTo(father);
    };
    if (parent == father)
        return !mother || !motherKeeps();
    if (parent == mother)
        return motherKeeps();
    return false;
}

namespace {

// Per person during the run: WorkNumber the list number (0 not listed, -1
// climbed over or partner by marriage), Group how often the person was
// written or named as a partner, Index its generation, Visited while it
// waits in the queue.
struct DescendantRun {
    int Target = ltFile;
    TListFile* File = nullptr;
    int Variant = 1;
    int ChildRule = dcrAll;
    qint64 NextNumber = 1;
    int Heading = 1;
    int InLawPhase = -1;
    qint64 Entries = 0;
    std::deque<TPerson*> Queue;

    bool DescendantVariant() const { return Variant <= 3; }
    bool FamilyVariant() const { return Variant >= 4; }

    void Push(TPerson* p)
    {
        if (p && !p->Visited) {
            p->Visited = 1;
            Queue.push_back(p);
        }
    }
    void Pop()
    {
        Queue.front()->Visited = 0;
        Queue.pop_front();
    }

    void WriteHeading()
    {
        WriteListHeading(QString::number(Heading) + QStringLiteral(". ") + TranslateKey(QStringLiteral("Generation")),
                         Target, File);
        EndListLine(2, Target, File);
    }

    void WriteEntry(TPerson* p, int generation)
    {
        const TOptions& o = Options();
        p->WorkNumber = NextNumber++;
        ++p->Group;
        if (p->Index == 0)
            p->Index = generation;
        WriteListPersonEntry(0, p, o.ListNotes, o.ListSources, Variant == 2, Target, File);
        EndListLine(1, Target, File);
        if (Variant == 1 || Variant == 2) {
            const int n = p->FamilyCount();
            for (int i = 0; i < n; ++i)
                if (TPerson* partner = p->GetSpouse(i))
                    ++partner->Group;
        }
        ++Entries;
        if (FamilyVariant())
            Ui().ProgressSetPosition(Entries);
    }

    bool ChildAdmitted(TPerson* h, TPerson* child)
    {
        if (FamilyVariant())
            return IsStemParentOfChild(h, child);
        switch (ChildRule) {
        case dcrMaleLine: return child->GetFather() == h;
        case dcrSameName: return MatchesTextPrefix(child->GetSurnameWithPrefix(), h->GetSurnameWithPrefix());
        default: return true;
        }
    }

    void WriteChildren(TPerson* h)
    {
        std::vector<TPerson*> children;
        const int n = h->ChildCount();
        for (int i = 0; i < n; ++i) {
            TPerson* child = h->GetChild(i);
            if (child && child->WorkNumber <= 0 && ChildAdmitted(h, child) &&
                std::find(children.begin(), children.end(), child) == children.end())
                children.push_back(child);
        }
        if (!children.empty()) {
            if (DescendantVariant() && h->Index >= Heading) {
                ++Heading;
                WriteHeading();
            }
            const int count = int(children.size());
            AppendListText(TranslateKeyInt2(count == 1 ? QStringLiteral("XChildOfNoY") : QStringLiteral("XChildrenOfNoY"),
                                            count, qint32(h->WorkNumber)),
                           Target, File);
            EndListLine(2, Target, File);
            for (TPerson* child : children) {
                WriteEntry(child, h->Index + 1);
                Push(child);
            }
        }
        if (DescendantVariant()) {
            const int families = h->FamilyCount();
            for (int i = 0; i < families; ++i) {
                TPerson* partner = h->GetSpouse(i);
                if (partner && partner->WorkNumber == 0 && h->IsFamilyMarriage(i))
                    partner->WorkNumber = InLawPhase;
            }
        }
    }

    // Up from the person to the oldest ancestor of its stem.
    TPerson* ClimbToStemTop(TPerson* p)
    {
        for (;;) {
            if (p->WorkNumber <= 0)
                p->WorkNumber = -1;
            TPerson* father = p->GetFather();
            TPerson* mother = p->GetMother();
            const QString own = p->GetSurnameWithPrefix();
            TPerson* next = nullptr;
            if (father && MatchesTextPrefix(father->GetSurnameWithPrefix(), own))
                next = father;
            else if (mother && MatchesTextPrefix(mother->GetSurnameWithPrefix(), own))
                next = mother;
            else
                next = father ? father : mother;
            if (!next || next->WorkNumber > 0)
                return p;
            const bool climbedBefore = next->WorkNumber == -1;
            p = next;
            if (climbedBefore)
                return p;
        }
    }
};

bool PassesFilter(TPerson* p, const QStringList& surnames, const TStringList& tags, const TStringList& places)
{
    if (!surnames.isEmpty()) {
        const QString s = p->GetSurname();
        bool found = false;
        for (const QString& name : surnames)
            if (SameLocaleNoCase(name, s)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    if (tags.IsEmpty() && places.IsEmpty())
        return true;
    return MatchesTagPlaceFilter(p, tags, places);
}

QString DescendantTitle(TPerson* start, int variant, int target)
{
    if (variant <= 3) {
        if (ReadIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2) == 2)
            return GetSiblingsText(TranslateKey(QStringLiteral("DescendantList")), start);
        return (TranslateKey(QStringLiteral("MainList")) + u' ' + GetPersonDisplayNameNoNumber(start)).trimmed();
    }
    if (target == ltPrinter)
        return TranslateKey(QStringLiteral("FamilyList"));
    if (ListEngine().OutputFormat == lfHtml) {
        QString title = TranslateKey(QStringLiteral("Family"));
        QString name = QFileInfo(CurrentFileName).completeBaseName();
        if (!name.isEmpty())
            title += u' ' + name.left(1).toUpper() + name.mid(1);
        return title;
    }
    return QString();
}

}  // namespace

bool WriteDescendantFamilyList(TPerson* start, int target, int variant, int /*unused*/, bool filter)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    if (variant < 1 || variant > 5 || (variant <= 3 && !start))
        return false;
    const TOptions& o = Options();
    TListEngineState& e = ListEngine();
    const QString title = DescendantTitle(start, variant, target);
    e.Title = target == ltPrinter ? JoinWithSpace(title, GetListCreatorLine()) : title;
    e.HtmlTitle = title;

    TListRun run(target, TListRun::Spec{});
    if (!run.Begin())
        return false;
    DescendantRun d;
    d.Target = target;
    d.File = run.File();
    d.Variant = variant;
    d.ChildRule = ReadIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2);
    d.InLawPhase = variant == 4 ? 0 : -1;

    if (d.FamilyVariant()) {
        Ui().ProgressBegin(TranslateKey(QStringLiteral("CreateFamilyList")));
        Ui().ProgressSetTotal(CountListedPersons(PersonListAnchor));
    }
    SortData(false, false);
    ClearPersonSelection();
    e.LineBuffer.clear();
    e.ContinuationLine = true;
    if (o.ListCreator && AllData && !AllData->GetSubmitterText().isEmpty())
        WriteListTextBlock(target, d.File);

    ResetPersonWorkFields();
    // The anchor may sit anywhere in the list (the sort leaves it on the
    // last person): the way back to the first is walked once.
    TPerson* const first = FirstPerson(PersonListAnchor);
    const bool filtered = filter && d.FamilyVariant();
    if (filtered) {
        SetPersonNumbers(1);
        const QStringList surnames = ListFilterEntries(lfpSurnames);
        TStringList tags, places;
        for (const QString& t : ListFilterEntries(lfpEvents))
            tags.Add(t);
        for (const QString& p : ListFilterEntries(lfpPlaces))
            places.Add(p);
        int passed = 0;
        for (TPerson* p = first; p; p = p->Next)
            if (PassesFilter(p, surnames, tags, places)) {
                p->WorkNumber = 0;
                ++passed;
            }
        if (passed == 0) {
            Ui().SetBusy(false);
            ShowMessageBox(TranslateKey(QStringLiteral("NoPersonFound")), MB_OK, QStringLiteral("NoPersonFound"));
            Ui().ProgressEnd();
            ResetPersonNumbers();
            run.End();
            return false;
        }
    }

    TPerson* current = d.DescendantVariant() ? start : first;
    // Persons before the cursor are all listed: the next current person is
    // looked for from there on, so the walk over all persons stays linear.
    TPerson* cursor = first;
    if (d.DescendantVariant())
        d.WriteHeading();
    if (d.FamilyVariant() && current && current->WorkNumber > 0) {
        while (cursor && cursor->WorkNumber > 0)
            cursor = cursor->Next;
        current = cursor;
    }
    bool pageLimit = false;
    while (current) {
        if (variant == 5)
            current = d.ClimbToStemTop(current);
        d.Push(current);
        if (variant == 5) {
            const int n = current->SiblingCount();
            for (int i = 0; i < n; ++i)
                d.Push(current->GetSibling(i));
        }
        while (!d.Queue.empty()) {
            if (run.PageLimitReached()) {
                pageLimit = true;
                break;
            }
            TPerson* h = d.Queue.front();
            if (h->WorkNumber <= 0) {
                d.WriteEntry(h, d.Heading);
                if (d.InLawPhase == 0)
                    d.Pop();
                continue;
            }
            d.WriteChildren(h);
            d.Pop();
        }
        if (pageLimit) {
            while (!d.Queue.empty())
                d.Pop();
            break;
        }
        current = nullptr;
        if (d.FamilyVariant()) {
            while (cursor && cursor->WorkNumber > 0)
                cursor = cursor->Next;
            current = cursor;
            if (current && variant == 5)
                EndListLine(1, target, d.File);
        } else if (variant == 1) {
            while (cursor && cursor->WorkNumber >= 0)
                cursor = cursor->Next;
            current = cursor;
            if (current && d.InLawPhase == -1) {
                EndListLine(1, target, d.File);
                WriteListHeading(TranslateKey(QStringLiteral("RelatedByMarriage")) + u':', target, d.File);
                EndListLine(2, target, d.File);
                d.InLawPhase = 0;
            }
        }
    }
    if (pageLimit) {
        Ui().SetBusy(false);
        ShowMessageBox(TranslateKeyCount(QStringLiteral("TooManyPrintPages"), TListRun::kMaxPrintPages),
                       MB_OK | MB_ICONWARNING, QStringLiteral("TooManyPrintPages"));
    }

    const bool ok = run.End();
    for (TPerson* p = first; p; p = p->Next)
        p->WorkNumber = p->Group > 0 ? 1 : 0;
    if (d.FamilyVariant())
        Ui().ProgressEnd();
    if (!ok)
        return false;
    const int marked = CountMarkedPersons();
    Ui().SetStatusText(TranslateKeyInt(marked == 1 ? QStringLiteral("XPersonInList") : QStringLiteral("XPersonsInList"),
                                       marked));
    if (d.FamilyVariant())
        e.Title.clear();
    return true;
}

bool WriteDescendantListEntry(TPerson* start, int target, int variant, int unused)
{
    return WriteDescendantFamilyList(start, target, variant, unused, false);
}

}  // namespace wzk
