#include "lists/DescendantList.h"

#include "base/StringList.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreMessages.h"
#include "core/FamilyIndexes.h"
#include "core/Family.h"
#include "core/ListLines.h"
#include "core/ListedPersons.h"
#include "core/Person.h"
#include "core/PersonFacts.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordRenderer.h"
#include "core/RecordHelpers.h"
#include "core/SortData.h"
#include "lists/AncestorList.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "lists/ListTextsAhead.h"
#include "base/ParallelJobs.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include <algorithm>

namespace wzk {

namespace {

// Married to the partner in a family that exists: what IsMarriedTo answers,
// without making the record a family line names but the file lacks.
bool MarriedInExistingFamily(const TPerson* person, const TPerson* partner)
{
    return FirstFamilyIndex(person, [&](int i) {
               TMyData* family = person->FindFamily(i);
               return family && GetOtherPartner(family, person) == partner && IsMarriedFamily(family);
           }) >= 0;
}

// With both parents known or only the mother: whether the child continues
// the mother's stem.  named(parent): whether the child's surname with prefix
// begins like the parent's; married: whether the parents are married, asked
// only when the names leave it open.
template <class Named, class Married>
bool MotherKeepsStemBy(TPerson* father, TPerson* mother, Named named, Married married)
{
    if (!father)
        return true;
    if (named(father))
        return false;
    if (named(mother))
        return true;
    return !married();
}

// The parent the climb to the top of a stem goes on with: the one whose
// surname the child bears, else the father, else the mother.
template <class Named>
TPerson* ClimbChoice(TPerson* father, TPerson* mother, Named named)
{
    if (father && named(father))
        return father;
    if (mother && named(mother))
        return mother;
    return father ? father : mother;
}

// named(parent) for a child, reading the surnames now.
auto NamedLike(const TPerson* child)
{
    return [own = child->GetSurnameWithPrefix()](const TPerson* parent) {
        return MatchesTextPrefix(parent->GetSurnameWithPrefix(), own);
    };
}

bool MotherKeepsStem(TPerson* child, TPerson* father, TPerson* mother)
{
    if (!father)
        return true;
    return MotherKeepsStemBy(father, mother, NamedLike(child), [&] { return mother->IsMarriedTo(father); });
}

// The person's children in the order the data sort would give them, with
// its options (families by date, each family's children by birth), without
// moving a line: printing a list leaves the file as it is.  Lines naming a
// missing record are passed over, each child comes once.  Any thread.
// known: the birth date keys the person sort read (may be null).
void ChildrenInSortedOrder(TPerson* person, std::vector<TPerson*>& children, const TPersonDateKeys* known = nullptr)
{
    children.clear();
    const TOptions& o = Options();
    const QString fam = QStringLiteral("FAM");
    std::vector<TMyData*> families;
    if (o.SortAllPartners)
        families = FamilyLinesInSortedOrder(person);
    else
        for (const auto& e : person->Data->Children())
            if (e.Node && e.Node->GetTag() == u"FAMS")
                families.push_back(e.Node.get());
    for (TMyData* line : families) {
        TMyData* family = AllData ? AllData->GetRecord(fam, line->GetValue()) : nullptr;
        if (!family)
            continue;
        std::vector<TMyData*> lines;
        if (o.SortAllChildren)
            lines = ChildLinesInSortedOrder(family, known);
        else
            for (const auto& e : family->Children())
                if (e.Node && e.Node->GetTag() == u"CHIL")
                    lines.push_back(e.Node.get());
        for (TMyData* l : lines)
            if (TPerson* child = GetLinkedPerson(l);
                child && std::find(children.begin(), children.end(), child) == children.end())
                children.push_back(child);
    }
}

// The partner in the person's i-th family; a line naming a missing family
// gives none (nothing is made).
TPerson* PartnerOfFamily(TPerson* person, int i) { return GetOtherPartner(person->FindFamily(i), person); }

}  // namespace

bool IsStemParentOfChild(TPerson* parent, TPerson* child)
{
    if (!parent || !child)
        return false;
    TPerson* father = child->GetFather();
    TPerson* mother = child->GetMother();
    if (parent == father)
        return !mother || !MotherKeepsStem(child, father, mother);
    if (parent == mother)
        return MotherKeepsStem(child, father, mother);
    return false;
}

namespace {

// What a child's parents mean for the stems: the parent whose stem the
// child continues (IsStemParentOfChild), or null, and, when asked, the
// parent of its climb to the top of a stem (ClimbChoice).
struct TStemParents {
    TPerson* Stem = nullptr;
    TPerson* Climb = nullptr;
};

// Made beforehand on the job threads for the family list by stems, per
// listed person: its stem parents, and its children that continue its stem,
// in the order of its families, once each.  A listed person's Index is its
// place in Persons plus one meanwhile (the family lists have no other use
// for it).
struct TStemChildren {
    const std::vector<TPerson*>* Persons = nullptr;
    std::vector<TStemParents> Parents;
    std::vector<std::vector<TPerson*>> Children;

    // The person's place in the tables, or -1 for a person not listed.
    qsizetype At(const TPerson* p) const
    {
        const qsizetype i = qsizetype(p->Index) - 1;
        return i >= 0 && std::size_t(i) < Persons->size() && (*Persons)[std::size_t(i)] == p ? i : -1;
    }
};

// The names are read once, and nothing is made (not even the persons' parent
// caches are written): any thread.  family: the child's parent family;
// surnameOf: the surname with prefix of a person; marriedIn(family, mother,
// father): whether the family's parents are married in a family the file has.
template <class SurnameOf, class MarriedIn>
TStemParents StemParentsBy(TPerson* child, const TMyData* family, SurnameOf surnameOf, MarriedIn marriedIn,
                           bool climb)
{
    TStemParents result;
    if (!family)
        return result;
    TPerson* father = GetLinkedPerson(family->FindChild(u"HUSB"));
    TPerson* mother = GetLinkedPerson(family->FindChild(u"WIFE"));
    // Each parent's name is compared once for both answers.
    const QString own = surnameOf(child);
    int fatherNamed = -1, motherNamed = -1;
    const auto named = [&](const TPerson* parent) {
        int& known = parent == father ? fatherNamed : motherNamed;
        if (known < 0)
            known = MatchesTextPrefix(surnameOf(parent), own) ? 1 : 0;
        return known == 1;
    };
    if (climb)
        result.Climb = ClimbChoice(father, mother, named);
    if (!mother) {
        result.Stem = father;
        return result;
    }
    const bool keeps = MotherKeepsStemBy(father, mother, named, [&] { return marriedIn(family, mother, father); });
    if (father && !keeps)
        result.Stem = father;
    else if (keeps && mother != father)
        result.Stem = mother;
    return result;
}

bool MarriedInExistingFamilyOf(const TMyData*, const TPerson* mother, const TPerson* father)
{
    return MarriedInExistingFamily(mother, father);
}

QString SurnameWithPrefixOf(const TPerson* p) { return p->GetSurnameWithPrefix(); }

TPerson* StemParentOf(TPerson* child)
{
    return StemParentsBy(child, child->GetParentFamily(), SurnameWithPrefixOf, MarriedInExistingFamilyOf, false).Stem;
}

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
    bool PageLimit = false;

    // What the walk writes, in order.  Into a file it is noted and handed to
    // the writer in batches while the entries' texts are made on the job
    // threads (the walk needs none of them); a print is written as it goes,
    // as its page limit may end the walk.
    enum class OpKind : quint8 { Heading, ChildLine, Entry, EndLine, InLawHeading };
    struct Op {
        OpKind Kind;
        int Count;  // heading number, children, line ends
        qint64 Number;
        TPerson* Person = nullptr;
    };
    // The notes go to the writer in batches while the walk goes on: it
    // may write along, and the lock is taken once a batch.
    struct Handoff {
        static constexpr std::size_t kBatch = 4096;
        std::mutex Lock;
        std::condition_variable Changed;
        std::deque<std::vector<Op>> Batches;
        bool Done = false;
        std::vector<Op> Pending;  // the walk's batch under way

        void Add(const Op& op)
        {
            Pending.push_back(op);
            if (Pending.size() >= kBatch)
                Hand(false);
        }
        void Hand(bool done)
        {
            {
                const std::lock_guard<std::mutex> lock(Lock);
                if (!Pending.empty())
                    Batches.push_back(std::move(Pending));
                Done = done;
            }
            Changed.notify_one();
            Pending.clear();
            if (!done)
                Pending.reserve(kBatch);
        }
        void End() noexcept
        {
            {
                const std::lock_guard<std::mutex> lock(Lock);
                Done = true;
            }
            Changed.notify_one();
        }
        // The next batch, or false once the walk has ended and all are taken.
        bool Take(std::vector<Op>& batch)
        {
            std::unique_lock<std::mutex> lock(Lock);
            Changed.wait(lock, [&] { return Done || !Batches.empty(); });
            if (Batches.empty())
                return false;
            batch = std::move(Batches.front());
            Batches.pop_front();
            return true;
        }
    };
    Handoff* Notes = nullptr;
    std::vector<TPerson*>* Order = nullptr;  // the entries' persons
    const TListTextsAhead::Publish* Listed = nullptr;
    const TStemChildren* StemChildren = nullptr;

    void Write(const Op& op, TListTextsAhead* texts)
    {
        switch (op.Kind) {
        case OpKind::Heading:
            WriteListHeading(QString::number(op.Count) + QStringLiteral(". ") +
                                 TranslateKey(QStringLiteral("Generation")),
                             Target, File);
            EndListLine(2, Target, File);
            break;
        case OpKind::ChildLine:
            AppendListText(TranslateKeyInt2(op.Count == 1 ? QStringLiteral("XChildOfNoY")
                                                          : QStringLiteral("XChildrenOfNoY"),
                                            op.Count, qint32(op.Number)),
                           Target, File);
            EndListLine(2, Target, File);
            break;
        case OpKind::Entry: {
            const TOptions& o = Options();
            WriteListPersonEntry(0, op.Person, o.ListNotes, o.ListSources, Variant == 2, Target, File,
                                 texts ? &texts->Take(std::size_t(op.Number)) : nullptr);
            EndListLine(1, Target, File);
            if (FamilyVariant())
                Ui().ProgressSetPosition(op.Number + 1);
            break;
        }
        case OpKind::EndLine: EndListLine(op.Count, Target, File); break;
        case OpKind::InLawHeading:
            WriteListHeading(TranslateKey(QStringLiteral("RelatedByMarriage")) + u':', Target, File);
            break;
        }
    }

    void Emit(OpKind kind, int count, qint64 number = 0, TPerson* person = nullptr)
    {
        const Op op{kind, count, number, person};
        if (Notes)
            Notes->Add(op);
        else
            Write(op, nullptr);
    }

    void EndLine(int count) { Emit(OpKind::EndLine, count); }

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

    void WriteHeading() { Emit(OpKind::Heading, Heading); }

    void WriteEntry(TPerson* p, int generation)
    {
        p->WorkNumber = NextNumber++;
        ++p->Group;
        if (p->Index == 0)
            p->Index = generation;
        if (Order) {
            Order->push_back(p);
            (*Listed)(Order->size());
        }
        Emit(OpKind::Entry, 1, Entries, p);
        if (Variant == 1 || Variant == 2) {
            const int n = p->FamilyCount();
            for (int i = 0; i < n; ++i)
                if (TPerson* partner = PartnerOfFamily(p, i))
                    ++partner->Group;
        }
        ++Entries;
    }

    bool ChildAdmitted(TPerson* h, TPerson* child)
    {
        if (FamilyVariant()) {
            if (StemChildren)
                if (const qsizetype at = StemChildren->At(child); at >= 0)
                    return StemChildren->Parents[std::size_t(at)].Stem == h;
            return StemParentOf(child) == h;
        }
        switch (ChildRule) {
        case dcrMaleLine: return child->GetFather() == h;
        case dcrSameName: return MatchesTextPrefix(child->GetSurnameWithPrefix(), h->GetSurnameWithPrefix());
        default: return true;
        }
    }

    void WriteChildren(TPerson* h)
    {
        std::vector<TPerson*> children;
        const qsizetype known = StemChildren && !StemChildren->Children.empty() ? StemChildren->At(h) : -1;
        if (known >= 0) {
            for (TPerson* child : StemChildren->Children[std::size_t(known)])
                if (child->WorkNumber <= 0)
                    children.push_back(child);
        } else {
            ChildrenInSortedOrder(h, children);
            std::erase_if(children,
                          [&](TPerson* child) { return child->WorkNumber > 0 || !ChildAdmitted(h, child); });
        }
        if (!children.empty()) {
            if (DescendantVariant() && h->Index >= Heading) {
                ++Heading;
                WriteHeading();
            }
            Emit(OpKind::ChildLine, int(children.size()), h->WorkNumber);
            for (TPerson* child : children) {
                WriteEntry(child, h->Index + 1);
                Push(child);
            }
        }
        if (DescendantVariant()) {
            const int families = h->FamilyCount();
            for (int i = 0; i < families; ++i) {
                TPerson* partner = PartnerOfFamily(h, i);
                if (partner && partner->WorkNumber == 0 && h->IsFamilyRecordMarriage(h->FindFamily(i)))
                    partner->WorkNumber = InLawPhase;
            }
        }
    }

    // The whole walk from the first current person; first is the head of
    // the person list.  The page limit of a print ends it.
    void Walk(TPerson* start, TPerson* first, TListRun& run)
    {
        TPerson* current = DescendantVariant() ? start : first;
        // Persons before the cursor are all listed: the next current person
        // is looked for from there on, so the walk over all persons stays
        // linear.
        TPerson* cursor = first;
        if (DescendantVariant())
            WriteHeading();
        if (FamilyVariant() && current && current->WorkNumber > 0) {
            while (cursor && cursor->WorkNumber > 0)
                cursor = cursor->Next;
            current = cursor;
        }
        while (current) {
            if (Variant == 5)
                current = ClimbToStemTop(current);
            Push(current);
            if (Variant == 5) {
                const int n = current->SiblingCount();
                for (int i = 0; i < n; ++i)
                    Push(current->GetSibling(i));
            }
            while (!Queue.empty()) {
                if (!Notes && run.PageLimitReached()) {
                    PageLimit = true;
                    break;
                }
                TPerson* h = Queue.front();
                if (h->WorkNumber <= 0) {
                    WriteEntry(h, Heading);
                    if (InLawPhase == 0)
                        Pop();
                    continue;
                }
                WriteChildren(h);
                Pop();
            }
            if (PageLimit) {
                while (!Queue.empty())
                    Pop();
                return;
            }
            current = nullptr;
            if (FamilyVariant()) {
                while (cursor && cursor->WorkNumber > 0)
                    cursor = cursor->Next;
                current = cursor;
                if (current && Variant == 5)
                    EndLine(1);
            } else if (Variant == 1) {
                while (cursor && cursor->WorkNumber >= 0)
                    cursor = cursor->Next;
                current = cursor;
                if (current && InLawPhase == -1) {
                    EndLine(1);
                    Emit(OpKind::InLawHeading, 0);
                    EndLine(2);
                    InLawPhase = 0;
                }
            }
        }
    }

    TPerson* ClimbFrom(TPerson* p) const
    {
        if (StemChildren)
            if (const qsizetype at = StemChildren->At(p); at >= 0)
                return StemChildren->Parents[std::size_t(at)].Climb;
        TPerson* father = p->GetFather();
        TPerson* mother = p->GetMother();
        return ClimbChoice(father, mother, NamedLike(p));
    }

    // Up from the person to the oldest ancestor of its stem.
    TPerson* ClimbToStemTop(TPerson* p)
    {
        for (;;) {
            if (p->WorkNumber <= 0)
                p->WorkNumber = -1;
            TPerson* next = ClimbFrom(p);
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

// In one pass over all persons on the job threads: whether no text of any
// person changes the data (then the persons' texts may be made on several
// threads at once) and, when asked, every person's stem parents (nothing is
// written but the persons' Index); then, in a second, each person's children
// that continue its stem.  dateKeys: the birth date keys the person sort
// read, for the children's order.
bool TextsMayBeMadeOnThreads(const std::vector<TPerson*>& persons, TStemChildren* stemChildren,
                             const TPersonDateKeys* dateKeys)
{
    std::atomic<bool> writes{false};
    std::vector<TStemParents> stems(stemChildren ? persons.size() : 0);
    // Only a person some child names as its stem parent has children to
    // look up: the sorted children of everyone else would all be dropped.
    std::vector<std::atomic<bool>> stemParent(stems.size());
    // Every person's surname is read once: the stem test reads those of the
    // child and both parents, so each parent would be read once per child.
    // The parent family is found while the person's lines are at hand.
    std::vector<QString> surnames;
    std::vector<const TMyData*> parentFamilies;
    // The persons are visited in the order of their addresses, about the
    // order their records lie in: the list's order leaps all over the memory.
    std::vector<quint32> visit;
    if (stemChildren) {
        stemChildren->Persons = &persons;
        surnames.resize(persons.size());
        parentFamilies.resize(persons.size());
        visit = PersonsInAddressOrder(persons);
        ForRanges(persons.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                const std::size_t i = visit[k];
                persons[i]->Index = qint32(i + 1);
                surnames[i] = persons[i]->GetSurnameWithPrefix();
                parentFamilies[i] = persons[i]->GetParentFamily();
            }
        });
    }
    // By reference: a copy would count the shared text up and down on
    // every thread that reads it.  Another person's name lasts until the
    // thread's next one.
    const auto surnameOf = [&](const TPerson* p) -> const QString& {
        if (const qsizetype at = stemChildren->At(p); at >= 0)
            return surnames[std::size_t(at)];
        thread_local QString other;
        other = p->GetSurnameWithPrefix();
        return other;
    };
    // The families are read once each, after the persons.
    std::vector<const TMyData*> families;
    if (TRecordList* list = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr)
        list->ForEachRecordUnordered([&](const TMyData* family) {
            if (family)
                families.push_back(family);
        });
    // Whether a family's parents are married is worked out once, by the
    // first thread that asks for one of its children (0 not yet, 1 no, 2
    // yes): the test reads all the mother's families.
    QHash<const TMyData*, quint32> familyAt;
    std::vector<std::atomic<quint8>> married(stemChildren ? families.size() : 0);
    if (stemChildren) {
        familyAt.reserve(qsizetype(families.size()));
        for (std::size_t i = 0; i < families.size(); ++i)
            familyAt.insert(families[i], quint32(i));
    }
    const auto marriedIn = [&](const TMyData* family, const TPerson* mother, const TPerson* father) {
        const auto at = familyAt.constFind(family);
        if (at == familyAt.cend())
            return MarriedInExistingFamily(mother, father);
        std::atomic<quint8>& known = married[*at];
        quint8 state = known.load(std::memory_order_relaxed);
        if (state == 0) {
            state = MarriedInExistingFamily(mother, father) ? 2 : 1;
            known.store(state, std::memory_order_relaxed);
        }
        return state == 2;
    };
    ForRanges(persons.size() + families.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            if (k >= persons.size()) {
                if (!writes.load(std::memory_order_relaxed) && RecordTextMayChangeData(families[k - persons.size()]))
                    writes.store(true, std::memory_order_relaxed);
                continue;
            }
            const std::size_t i = visit.empty() ? k : visit[k];
            if (!writes.load(std::memory_order_relaxed) && RenderingMayChangeData(persons[i], false))
                writes.store(true, std::memory_order_relaxed);
            if (stemChildren) {
                stems[i] = StemParentsBy(persons[i], parentFamilies[i], surnameOf, marriedIn, true);
                if (const TPerson* parent = stems[i].Stem)
                    if (const qsizetype at = stemChildren->At(parent); at >= 0)
                        stemParent[std::size_t(at)].store(true, std::memory_order_relaxed);
            }
        }
    });
    if (writes.load())
        return false;
    if (!stemChildren)
        return true;
    stemChildren->Parents = std::move(stems);
    const std::vector<TStemParents>& parents = stemChildren->Parents;
    stemChildren->Children.resize(persons.size());
    // The sort's keys are found by the persons' WorkNumbers as it numbered
    // them: lent for the lookups and given back.
    std::vector<qint64> workNumbers(dateKeys ? dateKeys->Persons.size() : 0);
    const auto lendWorkNumbers = [&](bool lend) {
        ForRanges(workNumbers.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                if (lend) {
                    workNumbers[i] = dateKeys->Persons[i]->WorkNumber;
                    dateKeys->Persons[i]->WorkNumber = qint64(i);
                } else {
                    dateKeys->Persons[i]->WorkNumber = workNumbers[i];
                }
        });
    };
    lendWorkNumbers(true);
    ForRanges(persons.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t i = visit[k];
            if (!stemParent[i].load(std::memory_order_relaxed))
                continue;
            TPerson* h = persons[i];
            std::vector<TPerson*>& children = stemChildren->Children[i];
            ChildrenInSortedOrder(h, children, dateKeys);
            std::erase_if(children, [&](TPerson* child) {
                const qsizetype at = stemChildren->At(child);
                return at < 0 || parents[std::size_t(at)].Stem != h;
            });
        }
    });
    lendWorkNumbers(false);
    return true;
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

    if (d.FamilyVariant())
        Ui().ProgressBegin(TranslateKey(QStringLiteral("CreateFamilyList")));
    // The list shows the sorted order: the person list is sorted (its order
    // is no part of the file), families and children are taken in sorted
    // order without moving their lines.  The list by stems orders children
    // by the birth date keys the sort reads.
    const bool stems = variant == 5 && target != ltPrinter;
    TPersonDateKeys dateKeys;
    SortPersonListEx(false, 1, stems ? &dateKeys : nullptr);
    ClearPersonSelection();
    e.LineBuffer.clear();
    e.ContinuationLine = true;
    if (o.ListCreator && AllData && !AllData->GetSubmitterText().isEmpty())
        WriteListTextBlock(target, d.File);

    // The persons in list order (the sort keeps it), and every pass over all
    // of them on the job threads: the list's links lead all over the memory.
    const std::vector<TPerson*> persons = ListedPersons();
    TPerson* const first = persons.empty() ? nullptr : persons.front();
    if (d.FamilyVariant())
        Ui().ProgressSetTotal(qint64(persons.size()));
    ResetWorkFields(persons);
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
        for (TPerson* p : persons)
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

    if (target == ltPrinter) {
        d.Walk(start, first, run);
    } else {
        // The walk notes what it writes; the entries' texts are made on the
        // job threads as the walk lists them, and while the notes are
        // written.  Each person is an entry once at most.
        // The list by stems looks up children; the alphabetical one lists
        // each person on its own and never does.
        TStemChildren stemChildren;
        const bool threads = TextsMayBeMadeOnThreads(persons, stems ? &stemChildren : nullptr, &dateKeys);
        if (threads && stems)
            d.StemChildren = &stemChildren;
        DescendantRun::Handoff notes;
        std::vector<TPerson*> order;
        order.reserve(persons.size());
        // The workers read the entries through this while the walk appends.
        TPerson* const* const entries = order.data();
        const bool textFile = target == ltFile && e.OutputFormat == lfText;
        const bool partners = variant == 2;
        const bool readyLines = ListTakesReadyLines(target, d.File);
        // Set before the workers start and kept until they have ended.
        const TListNumbersScope numbers;
        const TRenderLabelScope labels;
        // As many makers as cores: the writer waits for the texts most of
        // the time and would leave its core idle.
        TListTextsAhead::Run(
            persons.size(), threads ? JobThreadCount() : 0,
            [&](std::size_t i) {
                // Entries are numbered from 1 in the order of the walk.
                return MakeReadyListPersonEntry(entries[i], qint64(i) + 1, !textFile, o.ListNotes, o.ListSources,
                                                partners, readyLines);
            },
            [&](const TListTextsAhead::Publish& listed) {
                // The order never grows beyond its reserve: the workers read
                // it meanwhile.
                d.Notes = &notes;
                d.Order = &order;
                d.Listed = &listed;
                // Also when the walk fails: the writer waits for the end.
                struct EndAtExit {
                    DescendantRun::Handoff& notes;
                    ~EndAtExit() { notes.End(); }
                } end{notes};
                d.Walk(start, first, run);
                notes.Hand(true);
                return order.size();
            },
            [&](TListTextsAhead& texts) {
                std::vector<DescendantRun::Op> batch;
                while (notes.Take(batch))
                    for (const DescendantRun::Op& op : batch)
                        d.Write(op, &texts);
                return true;
            },
            // The family lists' walk reads only the tables made beforehand
            // and the links: it goes on beside the writing.
            threads && d.FamilyVariant());
    }
    const bool pageLimit = d.PageLimit;
    if (pageLimit) {
        Ui().SetBusy(false);
        ShowMessageBox(TranslateKeyCount(QStringLiteral("TooManyPrintPages"), TListRun::kMaxPrintPages),
                       MB_OK | MB_ICONWARNING, QStringLiteral("TooManyPrintPages"));
    }

    const bool ok = run.End();
    std::atomic<int> marked{0};
    ForRanges(persons.size(), [&](std::size_t begin, std::size_t end) {
        int n = 0;
        for (std::size_t i = begin; i < end; ++i) {
            TPerson* p = persons[i];
            p->WorkNumber = p->Group > 0 ? 1 : 0;
            n += p->Group > 0 ? 1 : 0;
        }
        marked += n;
    });
    if (d.FamilyVariant())
        Ui().ProgressEnd();
    if (!ok)
        return false;
    KeepMarkedListPersons();
    Ui().SetStatusText(TranslateKeyCount(marked == 1 ? QStringLiteral("XPersonInList") : QStringLiteral("XPersonsInList"),
                                       marked.load()));
    if (d.FamilyVariant())
        e.Title.clear();
    return true;
}

bool WriteDescendantListEntry(TPerson* start, int target, int variant, int unused)
{
    return WriteDescendantFamilyList(start, target, variant, unused, false);
}

}  // namespace wzk
