#include "core/SortData.h"

#include "dates/DateKeyMemo.h"
#include "dates/DateSortKey.h"
#include "core/CoreMessages.h"
#include "base/ParallelJobs.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Person.h"
#include "core/ListedPersons.h"
#include "core/PersonList.h"
#include "core/PersonMaintenance.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <vector>

namespace wzk {

namespace {

using namespace familytags;

// The sort key of a date text; empty for an empty text (undated).
QString DateKeyOf(const QString& date) { return date.isEmpty() ? QString() : GetDateSortKey(date); }

// A key later than another, by the locale comparison ignoring case.
bool IsLater(const QString& a, const QString& b) { return coretext::CompareTextLocale(a, b) > 0; }

// The same comparison with the calling thread's collator taken once: taking
// it asks for the default locale, which costs more than most comparisons.
class TLaterKey {
public:
    bool operator()(const QString& a, const QString& b) const { return a != b && m_collator.compare(a, b) > 0; }

private:
    const QCollator& m_collator = LocaleCollator(Qt::CaseInsensitive);
};

// The lines with the tag among the node's children, in order.
void LinesWithTag(const TMyData* node, const QString& tag, std::vector<TMyData*>& lines)
{
    lines.clear();
    for (const auto& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag)
            lines.push_back(e.Node.get());
}

// The date keys of a family's CHIL lines: the children's birth (else
// christening) dates; empty for an undated child or a line naming nobody.
// Keys the person sort has just read (may be null) are taken from it.
void ChildKeys(const std::vector<TMyData*>& lines, const TPersonDateKeys* known, TDateKeyMemo& memo,
               std::vector<QString>& keys)
{
    keys.assign(lines.size(), QString());
    for (size_t i = 0; i < lines.size(); ++i) {
        TPerson* child = GetLinkedPerson(lines[i]);
        if (!child)
            continue;
        const QString* key = known ? known->Find(child) : nullptr;
        keys[i] = key ? *key : memo.KeyOf(child->BirthOrChristeningDateText());
    }
}

// The date keys of the person's partnerships, in the order of its FAMS lines.
void PartnershipKeys(TPerson* person, size_t count, TDateKeyMemo& memo, std::vector<QString>& keys)
{
    keys.assign(count, QString());
    for (size_t i = 0; i < count; ++i)
        keys[i] = memo.KeyOf(FamilySortDate(person->FindFamily(int(i))));
}

// True when a dated key is later than the next dated one.  The sorts below
// compare exactly these pairs on their first pass, so they move nothing
// unless this holds.
bool DatedKeysOutOfOrder(const std::vector<QString>& keys, const TLaterKey& isLater)
{
    const QString* previous = nullptr;
    for (const QString& key : keys) {
        if (key.isEmpty())
            continue;
        if (previous && isLater(*previous, key))
            return true;
        previous = &key;
    }
    return false;
}

// Puts the dated lines (non-empty keys) in the order of their keys among
// themselves, undated ones keeping their places: what exchanging each dated
// line with the next dated one while that is earlier gives, sorted at once
// instead of by exchanges (a family of 200,000 lines took minutes).  Equal
// keys keep their order.  With move the lines in the record move too.
bool SortDatedLines(std::vector<TMyData*>& lines, std::vector<QString>& keys, bool move)
{
    std::vector<size_t> dated;
    bool inOrder = true;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            continue;
        if (!dated.empty() && IsLater(keys[dated.back()], keys[i]))
            inOrder = false;
        dated.push_back(i);
    }
    if (inOrder)
        return false;
    std::vector<size_t> order = dated;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return IsLater(keys[b], keys[a]); });
    std::vector<TMyData*> sortedLines = lines;
    std::vector<QString> sortedKeys = keys;
    for (size_t k = 0; k < dated.size(); ++k) {
        sortedLines[dated[k]] = lines[order[k]];
        sortedKeys[dated[k]] = keys[order[k]];
    }
    if (move && !lines.empty()) {
        // The lines' places in their record, found in one pass (they are in
        // its order), and every line moved at once.
        TMyData* parent = lines.front()->GetParent();
        std::vector<int> place(lines.size(), -1);
        size_t next = 0;
        for (int i = 0; i < parent->ChildCount() && next < lines.size(); ++i)
            if (parent->GetChild(i) == lines[next])
                place[next++] = i;
        std::vector<int> places, from;
        for (size_t k = 0; k < dated.size(); ++k)
            if (order[k] != dated[k]) {
                places.push_back(place[dated[k]]);
                from.push_back(place[order[k]]);
            }
        if (next == lines.size())
            parent->MoveChildrenToPlaces(places, from);
    }
    const bool changed = sortedLines != lines;
    lines.swap(sortedLines);
    keys.swap(sortedKeys);
    return changed;
}

// Puts one family's CHIL lines in date order: a dated child moves before
// the nearest dated child above it whose date is later; undated ones stay.
// With move the lines in the record move too.  True when the order changed.
bool OrderFamilyChildren(TMyData* family, const TPersonDateKeys* known, TDateKeyMemo& memo,
                         std::vector<TMyData*>& lines, bool move)
{
    LinesWithTag(family, kChil, lines);
    const int count = int(lines.size());
    if (count < 2)
        return false;
    // The keys travel with their lines.
    std::vector<QString> keys;
    ChildKeys(lines, known, memo, keys);
    return SortDatedLines(lines, keys, move);
}

bool SortFamilyChildren(TMyData* family, const TPersonDateKeys* known, TDateKeyMemo& memo)
{
    std::vector<TMyData*> lines;
    return OrderFamilyChildren(family, known, memo, lines, true);
}

// The person's FAMS lines in the order of their families' dates (undated
// ones keep their places); with move the lines in the record move too.
bool OrderPartnerships(TPerson* person, std::vector<TMyData*>& lines, bool move)
{
    LinesWithTag(person->Data, kFams, lines);
    const int count = int(lines.size());
    if (count < 2)
        return false;
    std::vector<QString> keys;
    TDateKeyMemo memo(DateKeyOf);
    PartnershipKeys(person, lines.size(), memo, keys);
    // The dated families in date order; undated ones keep their places.
    return SortDatedLines(lines, keys, move);
}

// What a thread's checks keep between items.
struct TCheckScratch {
    TDateKeyMemo Memo{DateKeyOf};
    TDateKeyMemo FactMemo{FactDateSortKey};
    TLaterKey IsLater;
    std::vector<TMyData*> Lines;
    std::vector<QString> Keys;
};

// Checks every item of a large data for work to do, read-only on threads
// (each with its own scratch: the memos are caches that are not shared), in
// the visit order if one is given; the answers come in the items' order.
// Sorting data that is in order already, as every list does, then touches
// nothing.
template <typename Check>
std::vector<char> CheckOnThreads(size_t count, const Check& check, const std::vector<quint32>* visitOrder = nullptr)
{
    constexpr size_t kBlock = 256;
    std::vector<char> answers(count);
    std::atomic<size_t> next{0};
    RunOnThreads(ThreadsFor(count, 2048), [&](int) {
        TCheckScratch scratch;
        for (size_t b; (b = next.fetch_add(kBlock, std::memory_order_relaxed)) < count;)
            for (size_t v = b, end = std::min(count, b + kBlock); v < end; ++v) {
                const size_t k = visitOrder ? (*visitOrder)[v] : v;
                answers[k] = check(k, scratch);
            }
    });
    return answers;
}

// SortChildren, with the date keys the person sort has just read (may be
// null).
bool SortChildrenWith(TAllData* store, int pass, int passes, const TPersonDateKeys* known)
{
    const TRecordList* list = store ? store->GetRecordList(kFam) : nullptr;
    if (!list)
        return false;
    const int total = list->Count();
    if (pass > 0) {
        Ui().ProgressSetTotal(total);
        Ui().ProgressSetPass(pass, passes);
    }
    // The record list settles its order when first read: gathered here, the
    // families are then only read on the threads.
    std::vector<TMyData*> families(static_cast<size_t>(total));
    for (int k = 0; k < total; ++k)
        families[size_t(k)] = list->RecordAt(k);
    const std::vector<char> outOfOrder =
        CheckOnThreads(families.size(), [&](size_t k, TCheckScratch& scratch) -> char {
            if (!families[k])
                return false;
            LinesWithTag(families[k], kChil, scratch.Lines);
            if (scratch.Lines.size() < 2)
                return false;
            ChildKeys(scratch.Lines, known, scratch.Memo, scratch.Keys);
            return DatedKeysOutOfOrder(scratch.Keys, scratch.IsLater);
        });
    // A family's order depends on its own lines and children alone, so the
    // answers hold while other families are sorted.
    bool changed = false;
    TDateKeyMemo memo(DateKeyOf);
    for (int k = 0; k < total; ++k) {
        if (outOfOrder[size_t(k)] && SortFamilyChildren(families[size_t(k)], known, memo)) {
            SetDataModified(true);
            changed = true;
        }
        if (pass > 0)
            Ui().ProgressSetPosition(k + 1);
    }
    return changed;
}

// What the persons' check found out of order (bits).
constexpr char kPartnershipsOutOfOrder = 1, kFactsOutOfOrder = 2;

// For each of the persons what is out of order, of what is asked for.
std::vector<char> PersonsOutOfOrder(const std::vector<TPerson*>& persons, bool partnerships, bool facts)
{
    const std::vector<quint32> visitOrder = PersonsInAddressOrder(persons);
    return CheckOnThreads(
        persons.size(),
        [&](size_t k, TCheckScratch& scratch) {
            TPerson* const person = persons[k];
            char found = 0;
            if (partnerships) {
                LinesWithTag(person->Data, kFams, scratch.Lines);
                if (scratch.Lines.size() >= 2) {
                    PartnershipKeys(person, scratch.Lines.size(), scratch.Memo, scratch.Keys);
                    if (DatedKeysOutOfOrder(scratch.Keys, scratch.IsLater))
                        found |= kPartnershipsOutOfOrder;
                }
            }
            if (facts && FactsOutOfDateOrder(person, scratch.FactMemo))
                found |= kFactsOutOfOrder;
            return found;
        },
        &visitOrder);
}

// True when the person has a family of the set (the families FindFamily
// gives, which the sorts of partnerships and facts read).
bool HasFamilyOf(const TPerson* person, const QSet<const TMyData*>& families)
{
    const int count = person->FamilyCount();
    for (int i = 0; i < count; ++i)
        if (families.contains(person->FindFamily(i)))
            return true;
    return false;
}

}  // namespace

bool SortChildren(TAllData* store, int pass, int passes) { return SortChildrenWith(store, pass, passes, nullptr); }

bool SortPartnerships(TPerson* person)
{
    std::vector<TMyData*> lines;
    return person && OrderPartnerships(person, lines, true);
}

std::vector<TMyData*> ChildLinesInSortedOrder(TMyData* family, const TPersonDateKeys* known)
{
    std::vector<TMyData*> lines;
    if (!family)
        return lines;
    TDateKeyMemo memo(DateKeyOf);
    OrderFamilyChildren(family, known, memo, lines, false);
    return lines;
}

std::vector<TMyData*> FamilyLinesInSortedOrder(TPerson* person)
{
    std::vector<TMyData*> lines;
    if (person)
        OrderPartnerships(person, lines, false);
    return lines;
}

void SortData(bool personsOnly, bool showInfo)
{
    if (!PersonListAnchor) {
        if (showInfo)
            ShowNoFamilyAvailable();
        return;
    }
    {
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("SortData")));
        Ui().ProgressSetTotal(NumberPersons(PersonListAnchor));
        const TOptions& o = Options();
        int passes = 2;
        if (!personsOnly) {
            if (o.SortAllChildren)
                passes = 3;
            if (o.SortAllPartners || o.SortAllEvents)
                ++passes;
        }
        Ui().ProgressSetPass(1, passes);
        Ui().ProgressSetPosition(0);

        // The order of the list alone never counts as a change.  The
        // children's date keys are read there already.
        TPersonDateKeys dateKeys;
        const bool children = !personsOnly && o.SortAllChildren;
        SetDataModified(SortPersonListEx(true, passes, children ? &dateKeys : nullptr));

        if (!personsOnly) {
            if (children)
                SetDataModified(SortChildrenWith(AllData, 3, passes, &dateKeys));
            if (o.SortAllPartners || o.SortAllEvents) {
                // The sort leaves the anchor on the last person: the way
                // back to the first is walked once.
                TPerson* const first = FirstPerson(PersonListAnchor);
                Ui().ProgressSetTotal(NumberPersons(first));
                Ui().ProgressSetPass(passes, passes);
                const std::vector<TPerson*> persons = ListedPersons();
                const std::vector<char> outOfOrder = PersonsOutOfOrder(persons, o.SortAllPartners, o.SortAllEvents);
                // Sorting a person's partnerships moves lines of that person
                // alone.  Sorting its facts moves lines of its families too,
                // which its partners' answers read: they are sorted without
                // asking the answers; and when that changes its birth date,
                // which its parents' partnerships are sorted by, so is
                // everyone after it.
                QSet<const TMyData*> moved;
                bool allStale = false;
                for (size_t i = 0; i < persons.size(); ++i) {
                    TPerson* const p = persons[i];
                    Ui().ProgressSetPosition(p->WorkNumber);
                    const bool stale = allStale || (!moved.isEmpty() && HasFamilyOf(p, moved));
                    bool partnersMoved = false;
                    if (o.SortAllPartners && (stale || (outOfOrder[i] & kPartnershipsOutOfOrder)))
                        partnersMoved = SetDataModified(SortPartnerships(p));
                    if (!o.SortAllEvents || !(stale || partnersMoved || (outOfOrder[i] & kFactsOutOfOrder)))
                        continue;
                    const QString birth = p->GetBirthDate();
                    if (SetDataModified(SortFactsByDate(p))) {
                        for (int f = 0, n = p->FamilyCount(); f < n; ++f)
                            moved.insert(p->FindFamily(f));
                        allStale = allStale || p->GetBirthDate() != birth;
                    }
                }
            }
        }
        Ui().ProgressEnd();
    }
    if (showInfo) {
        UiMessage msg;
        msg.key = QStringLiteral("SortFinished");
        msg.text = TranslateKey(msg.key);
        msg.flags = MB_OK | MB_ICONINFORMATION;
        msg.dontShowAgainKey = QStringLiteral("EndOfSortInfo");
        bool dontShowAgain = !Options().EndOfSortInfo;
        Ui().ShowMessage(msg, &dontShowAgain);
        Options().EndOfSortInfo = !dontShowAgain;
        WriteOptionNow(&TOptions::EndOfSortInfo);
    }
}

}  // namespace wzk
