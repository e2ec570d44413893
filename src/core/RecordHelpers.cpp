/*
 * Works over the global person list and the family records: counts and finds persons, chooses a
 * start person, colours lines, repairs records after loading, and builds display texts for
 * couples, addresses and life spans. The walks share PersonListAnchor and AllData, and they keep
 * results in each person's WorkNumber, Group and Index, so a walk that uses these fields
 * overwrites what an earlier one left there. The repair pass splits into a read-only check that
 * worker threads may run and changes made on the calling thread in list order. AllData may be
 * null; the functions then do without record lookups.
 */
#include "core/RecordHelpers.h"

#include "core/Ages.h"
#include "core/CallNames.h"
#include "base/Encoding.h"
#include "base/ParallelJobs.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "dates/LenientDates.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/KinshipWalks.h"
#include "core/ListedPersons.h"
#include "core/ListItems.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonFacts.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace wzk {

// Functions set from outside. MatchPersonPair may be unset, so it is tested before each call.
TRecordHelperHooks RecordHelperHooks;

// ---- ids and codes --------------------------------------------------------------------

QString PrefixXref(const QString& text, int padding)
{
    // The padding goes after the first character: "@I5@" with padding 2 becomes "@XXI5@". Text
    // that is not a cross-reference, or a padding of 0 or less, comes back unchanged.
    if (padding <= 0 || !coretext::IsXref(text))
        return text;
    return text.left(1) + QString(padding, u'X') + text.mid(1);
}

QString PrefixXref(const QString& text) { return PrefixXref(text, AllData ? AllData->IdPadding : 0); }

QString GetSexDisplayText(const QString& value)
{
    // Switches on the numeric code, so the spellings are judged in SexCodeFromGedcom alone. A code
    // other than 1 to 3 gives an empty text rather than "unknown".
    switch (SexCodeFromGedcom(value)) {
    case 1:
        return TranslateKey(QStringLiteral("Gedcom-SEX-M"));
    case 2:
        return TranslateKey(QStringLiteral("Gedcom-SEX-F"));
    case 3:
        return TranslateKey(QStringLiteral("Gedcom-SEX-U"));
    default:
        return QString();
    }
}

QString GetQualityDisplayText(const QString& value)
{
    // Just the single digits 0 to 3 have a translation: "2" looks up "Gedcom-QUAY-2". Everything
    // else, such as "4" or free text, is shown as it was recorded.
    if (value.size() == 1 && value[0] >= u'0' && value[0] <= u'3')
        return TranslateKey(QStringLiteral("Gedcom-QUAY-") + value);
    return value;
}

// No person counts as code 3, the same code that GetSexDisplayText shows as "U", so callers need
// no null test.
int GetSexCodeOf(const TPerson* person) { return person ? person->GetSex() : 3; }

// The order matters: 1 results if the first has code 2 and the second code 1. The swapped pair, a
// null or an unknown sex gives 0.
int IsFemaleMalePair(const TPerson* first, const TPerson* second)
{
    return first && second && first->GetSex() == 2 && second->GetSex() == 1 ? 1 : 0;
}

// Compares each space with the end of the output, not of the input, so a run of any length shrinks
// to one: "a   b" becomes "a b". A leading or trailing run also leaves one space, and tabs and
// no-break spaces are kept.
QString CollapseDoubleSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' || !out.endsWith(u' '))
            out += c;
    return out;
}

// ---- the person list ----------------------------------------------------------------------

namespace {

// Starts at the first person whichever list member the anchor is, and stops at the first visit
// that returns true. The counting functions return false from each visit to reach the whole list.
// GetNext is read after the visit, so a visitor must leave its person linked in the list.
template <typename Visit>
bool AnyPerson(TPerson* anchor, const Visit& visit)
{
    for (TPerson* p = FirstPerson(anchor); p; p = p->GetNext())
        if (visit(p))
            return true;
    return false;
}

}  // namespace

int PersonPairGrade(TPerson* a, TPerson* b)
{
    // Without the duplicate grade nothing counts as a duplicate.
    return RecordHelperHooks.MatchPersonPair ? RecordHelperHooks.MatchPersonPair(a, b) : 0;
}

// Any negative value counts everybody, which CountAllPersons relies on. Persons with a negative
// WorkNumber can therefore not be counted by their number here.
int CountPersons(qint64 value)
{
    int n = 0;
    AnyPerson(PersonListAnchor, [&](TPerson* p) {
        if (value < 0 || p->WorkNumber == value)
            ++n;
        return false;
    });
    return n;
}

int CountAllPersons() { return CountPersons(-1); }

// Marked means a WorkNumber other than 0, negative numbers included. The result holds just until
// another walk renumbers the persons.
int CountMarkedPersons()
{
    int n = 0;
    AnyPerson(PersonListAnchor, [&](TPerson* p) {
        if (p->WorkNumber != 0)
            ++n;
        return false;
    });
    return n;
}

// Compares addresses and never reads through the given pointer. The cost is a walk over the whole
// list for a person who is not in it.
bool IsPersonInData(const TPerson* person)
{
    return person && AnyPerson(PersonListAnchor, [&](TPerson* p) { return p == person; });
}

bool AnyPersonHasMedia(TPerson* anchor)
{
    return AnyPerson(anchor, [](TPerson* p) { return p->Data->FindChild(u"OBJE") != nullptr; });
}

bool HasAdjacentDuplicates()
{
    // Without the hook each grade would be 0, so the walk is spared.
    if (!RecordHelperHooks.MatchPersonPair)
        return false;
    const auto match = &PersonPairGrade;
    // Looks at list neighbours alone, so duplicates further apart are not found. Each pair is
    // graded in both orders, because a hook may grade (a, b) and (b, a) differently. Grade 1 alone
    // counts.
    return AnyPerson(PersonListAnchor, [&](TPerson* p) {
        return (p->GetNext() && match(p, p->GetNext()) == 1) || (p->GetPrev() && match(p, p->GetPrev()) == 1);
    });
}

bool DataNeedsUnicode()
{
    // A record linked from many persons is searched once.
    QSet<const TMyData*> seen;
    // An explicit stack in place of recursion, so deep or long chains of linked records do not use
    // up the call stack.
    std::vector<const TMyData*> stack;
    auto needsUnicode = [&](const TMyData* root) {
        stack.assign(1, root);
        while (!stack.empty()) {
            const TMyData* node = stack.back();
            stack.pop_back();
            const QString& value = node->GetValue();
            if (NeedsUnicode(value))
                return true;
            if (coretext::IsXref(value) && AllData)
                if (const TMyData* record = AllData->GetRecord(node->GetTag(), value))
                    if (!seen.contains(record)) {
                        // Marked before it is searched, which also ends the walk when records link
                        // to each other in a circle. The set is shared by all persons: the first
                        // hit ends everything, so a record already seen is one that needs no
                        // second look.
                        seen.insert(record);
                        stack.push_back(record);
                    }
            for (const auto& e : node->Children())
                if (e.Node)
                    stack.push_back(e.Node.get());
        }
        return false;
    };
    return AnyPerson(PersonListAnchor, [&](TPerson* p) { return needsUnicode(p->Data); });
}

// Goes by the Group that PickPartnerWithMoreAncestors leaves on the partner it returns. Without a
// family that yields a partner, the first person of the list is taken; an empty anchor gives null.
TPerson* FindStartPerson(TPerson* anchor)
{
    if (!anchor)
        return nullptr;
    TPerson* best = nullptr;
    const TRecordList* families = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr;
    for (int i = 0; families && i < families->Count(); ++i) {
        TPerson* partner = PickPartnerWithMoreAncestors(families->RecordAt(i));
        // Strictly greater, so of equal partners the one from the earlier family stays.
        if (partner && (!best || partner->Group > best->Group))
            best = partner;
        // A partner with a Group of 30 or more is good enough; the remaining families are not
        // examined.
        if (best && best->Group >= 30)
            break;
    }
    return best ? best : FirstPerson(anchor);
}

namespace {

// The pedigree (or descendant) count with an explicit stack: a line of
// relatives may be as long as the data.  Index caches results; it is set
// before a relative is entered, so a person who is his own ancestor ends
// the walk.
template <typename Relatives>
int CountPositions(TPerson* person, const Relatives& relativesOf)
{
    if (!person)
        return 0;
    struct Frame {
        TPerson* person = nullptr;
        std::vector<TPerson*> relatives;
        size_t next = 0;
        int count = 0;
    };
    std::vector<Frame> stack;
    int result = 0;
    auto enter = [&](TPerson* p) {
        // A count above 0 is already worked out and is returned at once. A 0 is worked out again,
        // which costs little, as it normally stands for a person without relatives.
        if (p->Index > 0) {
            result = p->Index;
            return;
        }
        stack.push_back(Frame{p, relativesOf(p)});
    };
    enter(person);
    bool returning = false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        // The frame above has just been popped; its count in result is added to the frame that
        // asked for it.
        if (returning) {
            f.count += result;
            f.person->Index = f.count;
            returning = false;
        }
        if (f.next < f.relatives.size()) {
            TPerson* r = f.relatives[f.next++];
            f.count += 1;
            // Stored before the relative is looked at. If the walk comes back to this person, it
            // finds a value of 0 or more and adds the count so far instead of entering the person
            // again.
            f.person->Index = f.count;
            if (r->Index >= 0) {
                f.count += r->Index;
                f.person->Index = f.count;
            } else {
                const size_t depth = stack.size();
                enter(r);
                // Entering pushes a frame, which may move the stack's storage and leave f
                // dangling. The loop therefore starts over and takes its reference anew.
                if (stack.size() > depth)
                    continue;  // the relative is worked out first
                f.count += result;
                f.person->Index = f.count;
            }
            continue;
        }
        f.person->Index = f.count;
        result = f.count;
        stack.pop_back();
        // The outermost frame has nobody to hand its count to; its result is the return value.
        returning = !stack.empty();
    }
    return result;
}

}  // namespace

int CountAncestorPositions(TPerson* person)
{
    return CountPositions(person, [](TPerson* p) {
        std::vector<TPerson*> parents;
        if (TPerson* f = p->GetFather())
            parents.push_back(f);
        if (TPerson* m = p->GetMother())
            parents.push_back(m);
        return parents;
    });
}

// Children are gathered from last to first. The order does not change the count in a tree without
// circles; a null child is left out.
int CountDescendantPositions(TPerson* person)
{
    return CountPositions(person, [](TPerson* p) {
        std::vector<TPerson*> children;
        for (int i = p->ChildCount() - 1; i >= 0; --i)
            if (TPerson* c = p->GetChild(i))
                children.push_back(c);
        return children;
    });
}

// Kind 1 looks for the deepest line of ancestors, kind 2 of descendants. With a start person and
// useGroup, the search first stays among the persons connected with start and compares generation
// numbers; if that finds nobody, the whole list is compared by position counts. Another kind
// leaves every value at -1 in that second search, so it finds no one. The call overwrites the work
// fields of all persons.
TPerson* FindPersonWithMostGenerations(TPerson* start, int kind, bool useGroup)
{
    BusyScope busy;
    ResetPersonWorkFields();
    PersonListAnchor = FirstPerson(PersonListAnchor);
    const int total = NumberPersons(PersonListAnchor);
    TPerson* best = nullptr;

    if (start && useGroup) {
        MarkConnectedGroup(start, 1);
        const QString surname = start->GetSurname();
        qint64 b = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            if (p->Group <= 0)
                continue;
            const qint64 generation = p->WorkNumber;
            // Generations are signed: ancestors lie below 0 and descendants above. For kind 1, -4
            // beats -3; for kind 2, 4 beats 3.
            if ((kind == 1 && generation < b) || (kind == 2 && generation > b)) {
                best = p;
                b = generation;
            } else if (generation == b && SameLocaleNoCase(p->GetSurname(), surname)) {
                // Within the same generation a person with the surname of start takes the place
                // when there is no choice yet, when he has more families, or when the present
                // choice has another surname or is not of sex code 1.
                if (!best || p->FamilyCount() > best->FamilyCount() ||
                    !SameLocaleNoCase(best->GetSurname(), p->GetSurname()) || best->GetSex() != 1)
                    best = p;
            }
        }
    }

    if (!best) {
        Ui().ProgressBegin(TranslateKey(QStringLiteral("Searching")));
        Ui().ProgressSetTotal(total);
        // Clears the cache that CountPositions reads. It must be done for the whole list before
        // the first count, since one count enters many other persons.
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            p->Index = -1;
        int bestValue = -1;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            Ui().ProgressSetPosition(p->WorkNumber);
            const int value = kind == 1 ? CountAncestorPositions(p) : kind == 2 ? CountDescendantPositions(p) : -1;
            // For descendants a couple often has equal counts; a choice of sex code 2 then gives
            // way to the next person with the same count.
            if (value > bestValue || (kind == 2 && value == bestValue && best && best->GetSex() == 2)) {
                best = p;
                bestValue = value;
            }
        }
        Ui().ProgressEnd();
    }
    return best;
}

void ClearLineColors()
{
    // Order does not matter here, so the persons are shared out among
    // threads; most have no colour, and a line only read need not be
    // written back.
    const std::vector<TPerson*> persons = ListedPersons();
    ForRanges(persons.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            if (TPerson* p = persons[k]; p->Color != -1 || p->ColorDepth != 0) {
                p->Color = -1;
                p->ColorDepth = 0;
            }
    });
    ColorRootPerson = nullptr;
}

void ColorLinesFromPerson(TPerson* person)
{
    ClearLineColors();
    // Set after ClearLineColors, which resets it to null. A null person therefore just removes the
    // colours.
    ColorRootPerson = person;
    if (!person)
        return;
    person->Color = kReferenceColor;
    person->ColorDepth = 0;
    ColorDescendants(person);
    ColorAncestors(person);
}

// ---- records ----------------------------------------------------------------------------------

namespace {

// An empty text agrees with everything, and a text agrees with one that contains it: "1850" and
// "12 MAR 1850" agree. Equality ignores case, containment does not.
bool TextsAgree(const QString& a, const QString& b)
{
    return a.isEmpty() || b.isEmpty() || a.compare(b, Qt::CaseInsensitive) == 0 || a.contains(b) || b.contains(a);
}

// Child lines that lead to no person are skipped, so they do not keep two families apart.
bool AllChildrenIn(const TMyData* fewer, const TMyData* more)
{
    for (int i = 0; i < FamilyChildCount(fewer); ++i)
        if (TPerson* child = GetFamilyChild(fewer, i))
            if (!HasChildPerson(more, child))
                return false;
    return true;
}

}  // namespace

// Marriage details can only rule a match out, and only if both families have some. After that the
// same two known partners are enough. With one partner shared and the other missing on one side,
// the children decide: H with child c1 matches H and W with children c1 and c2, since all children
// of the smaller family are in the larger.
bool FamilyRecordsLookAlike(const TMyData* a, const TMyData* b)
{
    if (!a || !b)
        return false;
    const QString dateA = a->GetValueByPath(u"MARR.DATE"), placeA = a->GetValueByPath(u"MARR.PLAC");
    const QString dateB = b->GetValueByPath(u"MARR.DATE"), placeB = b->GetValueByPath(u"MARR.PLAC");
    const bool noneA = dateA.isEmpty() && placeA.isEmpty();
    const bool noneB = dateB.isEmpty() && placeB.isEmpty();
    if (!noneA && !noneB && !(TextsAgree(dateA, dateB) && TextsAgree(placeA, placeB)))
        return false;
    TPerson *husbandA, *wifeA, *husbandB, *wifeB;
    GetPartners(a, husbandA, wifeA);
    GetPartners(b, husbandB, wifeB);
    if (husbandA && husbandA == husbandB && wifeA && wifeA == wifeB)
        return true;
    const bool oneShared =
        (husbandA == husbandB && (!wifeA || !wifeB)) || (wifeA == wifeB && (!husbandA || !husbandB));
    if (!oneShared)
        return false;
    const int countA = FamilyChildCount(a);
    const int countB = FamilyChildCount(b);
    // With just one shared partner and no children to compare there is too little to go on, so the
    // families stay distinct.
    if (countA == 0 || countB == 0)
        return false;
    return countA <= countB ? AllChildrenIn(a, b) : AllChildrenIn(b, a);
}

// A missing partner, or a null family, shows as the translated "unknown" in brackets, so the text
// always has two sides around the slash.
QString GetCoupleNamesText(const TMyData* family)
{
    const bool naturalOrder = Options().VornamenZuerstImNavigator;
    const bool formatted = Options().RufnameOnly;
    auto name = [&](const TPerson* p) {
        return p ? GetPersonNameText(p, naturalOrder, formatted)
                 : u'[' + TranslateKey(QStringLiteral("unknown")) + u']';
    };
    return name(family ? GetHusband(family) : nullptr) + QStringLiteral(" / ") +
           name(family ? GetWife(family) : nullptr);
}

QString GetFactAddressText(const TMyData* fact)
{
    if (!fact)
        return QString();
    QString text = GetAddress(fact);
    const TMyData* addr = fact->FindChild(u"ADDR");
    // The town, state and country lines belong below ADDR, but some records write them beside it.
    // An ADDR without lines of its own makes the fact itself the source.
    const TMyData* from = addr && addr->ChildCount() > 0 ? addr : fact;
    const QString crlf = QStringLiteral("\r\n");
    text = JoinNonEmpty(text, JoinWithSpace(from->GetValueByPath(u"POST"), from->GetValueByPath(u"CITY")), crlf);
    text = JoinNonEmpty(text, from->GetValueByPath(u"STAE"), crlf);
    text = JoinNonEmpty(text, from->GetValueByPath(u"CTRY"), crlf);
    if (text.isEmpty())
        text = fact->GetValueByPath(u"PLAC");
    // "Y" merely states that an event took place and is no address, so it is not shown.
    if (text.isEmpty() && fact->GetValue() != u"Y")
        text = fact->GetValue();
    return text;
}

namespace {

// Of several top-level lines with the tag only the first (or the last) stays.
bool KeepOneLine(TMyData* root, QStringView tag, bool keepLast)
{
    int kept = -1;
    bool deleted = false;
    if (keepLast) {
        for (int i = root->ChildCount() - 1; i >= 0; --i)
            if (const TMyData* line = root->GetChild(i); line && line->GetTag() == tag) {
                if (kept < 0) {
                    kept = i;
                } else {
                    root->DeleteChildAt(i);
                    deleted = true;
                }
            }
        return deleted;
    }
    for (int i = 0; i < root->ChildCount(); ++i)
        if (const TMyData* line = root->GetChild(i); line && line->GetTag() == tag) {
            kept = i;
            break;
        }
    // If no line has the tag, kept is still -1 and nothing is deleted.
    for (int i = root->ChildCount() - 1; i > kept && kept >= 0; --i)
        if (const TMyData* line = root->GetChild(i); line && line->GetTag() == tag) {
            root->DeleteChildAt(i);
            deleted = true;
        }
    return deleted;
}

// The repairs of one person, in this order; true when anything changed.
bool RepairPerson(TPerson* p)
{
    bool changed = false;
    int rins = 0;
    int chans = 0;
    bool addresses = false;
    for (int i = 0, n = p->Data->ChildCount(); i < n; ++i)
        if (const TMyData* line = p->Data->GetChild(i)) {
            const QString& tag = line->GetTag();
            if (tag == u"RIN")
                ++rins;
            else if (tag == u"CHAN")
                ++chans;
            else if (tag == u"ADDR")
                addresses = true;
        }
    if (rins > 1 && KeepOneLine(p->Data, u"RIN", false))
        changed = true;
    if (chans > 1 && KeepOneLine(p->Data, u"CHAN", true))
        changed = true;
    if (addresses && MoveAddressesIntoResidence(p))
        changed = true;
    // Registering links is not a change to the data, so it leaves the result as it is.
    p->RegisterGodparentRefs();
    if (p->XrefId.isEmpty() && AllData) {
        const QString id = AllData->NewFreeRecordId(QStringLiteral("INDI"));
        p->SetXrefId(id);
        // The id is registered right away, so that the next person without one does not get the
        // same.
        AllData->AddPerson(id, p);
        changed = true;
    }
    return changed;
}

// Whether RepairPerson has anything to do for the person.  Only reads, so
// that worker threads can ask it of all persons at once: the repairs of one
// person change no other person's lines.
class TRepairCheck {
public:
    // Must answer true for whatever RepairPerson would act on, or that repair is silently left
    // out; a new repair there needs its test here. Answering true too often is harmless: an ADDR
    // line or a godparent tag just sends the person to RepairPerson, which looks properly.
    bool Needed(const TPerson* p)
    {
        if (p->XrefId.isEmpty() && AllData)
            return true;
        int rins = 0;
        int chans = 0;
        for (const TMyData::Entry& e : p->Data->Children()) {
            const TMyData* line = e.Node.get();
            if (!line)
                continue;
            const QString& tag = line->GetTag();
            if (tag == QStringView(u"RIN"))
                ++rins;
            else if (tag == QStringView(u"CHAN"))
                ++chans;
            else if (tag == QStringView(u"ADDR"))
                return true;
            if (rins > 1 || chans > 1 || TakesGodparents(tag))
                return true;
        }
        return false;
    }

private:
    // By the address of the tag's text: nothing is freed while the persons
    // are checked, so an address keeps its text.
    bool TakesGodparents(const QString& tag)
    {
        if (!TagInfo)
            return false;
        const auto it = m_takes.find(tag.constData());
        // The length is compared as well, as a text of another length could begin at the same
        // address.
        if (it != m_takes.end() && it->second.first == tag.size())
            return it->second.second;
        const bool takes = TakesGodparentsTag(tag);
        m_takes[tag.constData()] = {tag.size(), takes};
        return takes;
    }
    // Belongs to one checker, and each worker has its own, so it needs no lock.
    std::unordered_map<const QChar*, std::pair<qsizetype, bool>> m_takes;
};

// Runs of persons to check, handed over while the list is walked, and
// those found to need repairs.  Without workers a run is checked at once.
class TRepairQueue {
public:
    explicit TRepairQueue(bool queued) : m_queued(queued) {}

    void Add(TPerson* const* persons, std::size_t count)
    {
        if (!m_queued) {
            Check(m_check, persons, count, m_found);
            return;
        }
        {
            const std::lock_guard lock(m_mutex);
            // Copies the run, so the caller may go on growing or moving the array it came from.
            m_runs.emplace_back(persons, persons + count);
        }
        m_ready.notify_one();
    }

    // No more runs come.
    void Close()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        // Wakes every worker, since each one has to see the end. Without this call they would wait
        // for ever once the runs are used up.
        m_ready.notify_all();
    }

    // Checks runs until all are checked and the queue is closed.
    void Work()
    {
        if (!m_queued)
            return;
        TRepairCheck check;
        std::vector<TPerson*> found;
        for (;;) {
            std::vector<TPerson*> run;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] { return !m_runs.empty() || m_done; });
                // Woken with nothing left means the queue is closed. Runs still waiting at that
                // time are taken first, so none is lost.
                if (m_runs.empty())
                    break;
                run = std::move(m_runs.front());
                m_runs.pop_front();
            }
            Check(check, run.data(), run.size(), found);
        }
        // Each worker gathers its finds privately and takes the lock once to add them, rather than
        // for every person.
        const std::lock_guard lock(m_mutex);
        m_found.insert(m_found.end(), found.begin(), found.end());
    }

    // Those that need repairs, in no particular order; once all have worked.
    std::vector<TPerson*> TakeFound() { return std::move(m_found); }

private:
    // The look-ahead distances build on each other: the person's fields at 12, the child list at
    // 8, its entries at 5 and their tags at 2, so that each read finds its pointer already
    // fetched. The fetches are hints and do not alter the result, but the steps do follow Data, so
    // every listed person must have one.
    static void Check(TRepairCheck& check, TPerson* const* persons, std::size_t count, std::vector<TPerson*>& found)
    {
        // The persons and their lines lie anywhere in memory: what each
        // check reads is asked for a little ahead of its turn, a step
        // further each time, so that the checks do not wait for every read
        // in turn.
        auto ask = [](const auto& field) {  // both ends: it may lie across two cache lines
            __builtin_prefetch(&field);
            __builtin_prefetch(reinterpret_cast<const char*>(&field) + sizeof(field) - 1);
        };
        for (std::size_t k = 0; k < count; ++k) {
            if (k + 12 < count) {
                ask(persons[k + 12]->Data);
                ask(persons[k + 12]->XrefId);
            }
            if (k + 8 < count)
                ask(persons[k + 8]->Data->Children());
            if (k + 5 < count) {
                const TMyData::ChildList& lines = persons[k + 5]->Data->Children();
                for (std::size_t i = 0; i < lines.size(); i += 2)
                    ask(lines[i]);
            }
            if (k + 2 < count)
                for (const TMyData::Entry& e : persons[k + 2]->Data->Children())
                    if (e.Node)
                        ask(e.Node->GetTag());
            if (check.Needed(persons[k]))
                found.push_back(persons[k]);
        }
    }

    const bool m_queued;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::vector<TPerson*>> m_runs;
    bool m_done = false;
    TRepairCheck m_check;
    std::vector<TPerson*> m_found;
};

// Whether a record or one of its lines has a line with a tag that person
// links are written with: a superset of the records whose events link
// witnesses.  Compares tags only, so that workers may ask it at once.
bool MayHoldPersonLinks(const TMyData* record)
{
    auto linkTag = [](const TMyData* line) { return line && IsPersonLinkFormTag(line->GetTag()); };
    if (!record)
        return false;
    for (const TMyData::Entry& e : record->Children()) {
        const TMyData* line = e.Node.get();
        if (!line)
            continue;
        if (linkTag(line))
            return true;
        for (const TMyData::Entry& sub : line->Children())
            if (linkTag(sub.Node.get()))
                return true;
    }
    return false;
}

}  // namespace

bool RepairFamily()
{
    // Most persons need nothing.  All are checked on worker threads while
    // the list is still walked; the few that need repairs get them in list
    // order, as new ids and godparent lists depend on it.
    const TRecordList* indi = AllData ? AllData->GetRecordList(QStringLiteral("INDI")) : nullptr;
    // The walking thread is one of them and helps once the walk is over.
    const int threads = indi && indi->Count() >= 16384 ? CoreCount() : 1;
    TRepairQueue queue(threads > 1);
    std::vector<TPerson*> persons;
    RunOnThreads(threads, [&](int k) {
        if (k == 0) {
            persons = ListedPersons([&](TPerson* const* run, std::size_t count) { queue.Add(run, count); });
            // Comes before this thread's own Work call, which would otherwise wait for an end that
            // only it can announce.
            queue.Close();
        }
        queue.Work();
    });
    std::vector<TPerson*> needed = queue.TakeFound();
    // Sorted by address for the binary search below, which lets the repairs follow the list order
    // whatever order the workers found the persons in. std::less gives a total order even for
    // unrelated pointers.
    std::sort(needed.begin(), needed.end(), std::less<TPerson*>());
    bool changed = false;
    if (!needed.empty())
        for (TPerson* p : persons)
            if (std::binary_search(needed.begin(), needed.end(), p, std::less<TPerson*>()) && RepairPerson(p))
                changed = true;
    // Witness links are rare: the families that may hold one are found on
    // worker threads, and only those register, in list order.  Without the
    // tag catalogue no event takes witnesses.
    const TRecordList* families = AllData && TagInfo ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr;
    // The list sorts itself on first use: its records are taken on this thread.
    std::vector<TMyData*> records(families ? std::size_t(families->Count()) : 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = families->RecordAt(int(i));
    // Chars rather than bools: std::vector<bool> packs bits, and threads writing neighbouring
    // flags would disturb each other.
    std::vector<char> mayLink(records.size(), 0);
    ForRanges(records.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            mayLink[i] = MayHoldPersonLinks(records[i]);
    });
    for (std::size_t i = 0; i < records.size(); ++i)
        if (mayLink[i])
            RegisterWitnessRefs(records[i]);
    return changed;
}

// Orders by WorkNumber, and persons with the same number by date of birth, or of christening where
// no birth is recorded. A null person goes after a real one, an undated person after a dated one,
// and two undated persons rank equal.
int CompareChartPersonsByNumber(TPerson* a, TPerson* b)
{
    if (!a)
        return 1;
    if (!b)
        return -1;
    if (a->WorkNumber == b->WorkNumber && a != b) {
        auto dateOf = [](TPerson* p) {
            const QString birth = p->GetBirthDate();
            return birth.isEmpty() ? p->GetChristeningDate() : birth;
        };
        const QString da = dateOf(a), db = dateOf(b);
        if (da.isEmpty() && db.isEmpty())
            return 0;
        if (da.isEmpty())
            return 1;
        if (db.isEmpty())
            return -1;
        const int na = DateSortNumber(da), nb = DateSortNumber(db);
        return na > nb ? 1 : (na < nb ? -1 : 0);
    }
    // The sign of the difference: a plain 32-bit subtraction overflows.
    const qint64 d = qint64(qint32(quint32(quint64(a->WorkNumber)))) - qint64(qint32(quint32(quint64(b->WorkNumber))));
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

// ---- name and life span --------------------------------------------------------------------

QString BuildPersonNameAndLifeSpan(TPerson* person, bool nameAsRecorded, TMyData* family)
{
    if (!person)
        return QString();
    const QString name = nameAsRecorded ? GetPersonNameByRecord(person) : GetPersonNameSurnameFirst(person);
    QString text = JoinNonEmpty(name, GetLifeSpanTextWithFamily(person, family), QStringLiteral("\n"));
    // No-break spaces keep the name and the life span each on one line in a display that wraps
    // text; the line break between them remains the only place to break at a space.
    text.replace(u' ', QChar(0x00A0));
    return text;
}

QString GetPersonNameAndLifeSpan(TPerson* person) { return BuildPersonNameAndLifeSpan(person, true, nullptr); }

QString GetPersonNameAndLifeSpanEx(TPerson* person, bool nameAsRecorded)
{
    return BuildPersonNameAndLifeSpan(person, nameAsRecorded, nullptr);
}

}  // namespace wzk
