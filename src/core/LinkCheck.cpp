/*
 * Finds, deletes, redirects and renumbers the cross-references by which records name each other.
 * The functions for one tree walk it with a stack of their own, through DeleteDescendantsWhere or
 * VisitEveryNode; several TAllData methods run them over the record lists through WalkStore.
 * Whether a link is broken depends on the program-wide AllData, so its lists must hold the records
 * before links are checked. Renumbering goes type by type: CorrectLinks gives the records new ids,
 * ChangeLinks redirects links while the lists still know the old ids, and RenameRecordEntries then
 * moves the list entries.
 */
#include "core/LinkCheck.h"

#include "core/AllData.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Person.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QSet>

#include <vector>

namespace wzk {

using coretext::FoldedKey;
using coretext::IsXref;

// A CleanupAfterRead function set here replaces the built-in cleanup of a tree completely.
TLinkCheckHooks LinkCheckHooks;

namespace {

const QString kIndi = QStringLiteral("INDI");
using namespace familytags;
const QString kSubmTag = QStringLiteral("SUBM");

QString UpperXref(const QString& text) { return text.toUpper(); }

// Cuts blanks and control characters (codes up to 32) from both ends. For a text of nothing else
// the two positions meet and the result is empty.
QString TrimmedLink(const QString& value)
{
    qsizetype a = 0;
    qsizetype b = value.size();
    while (a < b && value[a].unicode() <= 32)
        ++a;
    while (b > a && value[b - 1].unicode() <= 32)
        --b;
    return value.mid(a, b - a);
}

QString BrokenLinkLine(const TMyData* node)
{
    return node->GetValue() + QStringLiteral(" [") + node->GetTag() + u']';
}

// Has to run before the node is deleted, because the message is built from its root, value and
// tag. A null report turns the message off.
void ReportDeletedLink(TMyData* node, QStringList* report)
{
    if (!report)
        return;
    const QString owner = node->GetRoot()->GetXrefId();
    report->append(TranslateKeyText3(QStringLiteral("BrokenLinkDeleted"), owner, node->GetValue(), node->GetTag()));
}

// Applies the deletion test to the descendants of node: a child for which
// doomed holds goes with its subtree (children from the last), every other
// child is examined the same way.  Returns how many went.
template <typename Doomed>
int DeleteDescendantsWhere(TMyData* node, Doomed doomed)
{
    if (!node)
        return 0;
    int count = 0;
    std::vector<TMyData*> stack{node};
    while (!stack.empty()) {
        TMyData* n = stack.back();
        stack.pop_back();
        // Counting down keeps the indexes of the children still to come valid when one is deleted.
        for (int i = n->ChildCount(); i-- > 0;) {
            TMyData* child = n->GetChild(i);
            if (!child)
                continue;
            // The test may also change the child and return false, as ReplaceLinkValue does; the
            // child then stays and its own children are examined later.
            if (doomed(child)) {
                delete child;
                ++count;
            } else {
                stack.push_back(child);
            }
        }
    }
    return count;
}

// Visits the node and every line below it, each line before its children.
template <typename Visit>
void VisitEveryNode(TMyData* node, Visit visit)
{
    if (!node)
        return;
    std::vector<TMyData*> stack{node};
    while (!stack.empty()) {
        TMyData* n = stack.back();
        stack.pop_back();
        visit(n);
        // Pushing the last child first makes the first child come off the stack next, so lines are
        // visited in the order of the tree. The children are read only after visit(n), so visit
        // may change the line but must not delete it.
        for (int i = n->ChildCount(); i-- > 0;)
            if (TMyData* child = n->GetChild(i))
                stack.push_back(child);
    }
}

// Only ids longer than MaxXrefIdLength are renumbered; a plain short value
// cannot name one even with its letter case folded.
bool ShorterThanRenumbered(const QString& value)
{
    if (value.size() > MaxXrefIdLength)
        return false;
    for (QChar c : value)
        if (c.unicode() > 0x7E)
            return false;
    return true;
}

// Renumbered links of one type in a tree, at any depth; only lines that
// point at that type are changed.
int RemapLinksOfType(TMyData* node, const QString& type, const TIdChanges& changes)
{
    int count = 0;
    VisitEveryNode(node, [&](TMyData* n) {
        const QString& value = n->GetValue();
        if (ShorterThanRenumbered(value) || !IsXref(value))
            return;
        // The hash lookup comes first because ResolveLinkType may have to ask every list. That
        // call finds the type only while the list still holds the old id, which is why ChangeLinks
        // runs before RenameRecordEntries.
        const QString newId = changes.NewIdFor(value);
        if (newId.isEmpty() || ResolveLinkType(n) != type)
            return;
        n->SetValueRaw(newId);
        ++count;
    });
    return count;
}

// Runs a deleting operation over the whole store and adds the numbers the callbacks return to
// total. It goes from the end because a record can vanish during its own visit. Persons are handed
// to onPerson without the test for being a broken link themselves.
bool WalkRecordsFromEnd(const std::function<int(TPerson*)>& onPerson,
                        const std::function<int(TMyData*)>& onRecord, QStringList* report, int& total)
{
    TStoreWalk how;
    how.FromEnd = true;
    how.Progress = true;
    return WalkStore(
        how, [&](TPerson* p) { total += onPerson(p); return true; },
        [&](TMyData* record, const QString&) {
            if (IsBrokenLink(record)) {
                // A record that is itself a broken link goes as a whole.
                ReportDeletedLink(record, report);
                delete record;
                ++total;
                // The record no longer exists here, so onRecord must not see it; it counts as one
                // however many lines it had.
                return true;
            }
            total += onRecord(record);
            return true;
        });
}

}  // namespace

// ---- what a link names --------------------------------------------------------------------

QString LinkTypeOfTag(const QString& tag)
{
    // The record type a tag is expected to point at: FAMC gives FAM and HUSB gives INDI. Branching
    // on the length first spares most tags a row of string comparisons, which matters as link
    // checks ask this for line after line.
    switch (tag.size()) {
    case 3:
        if (tag == u"FAM")
            return kFam;
        break;
    case 4:
        if (tag == u"FAMS" || tag == u"FAMC")
            return kFam;
        if (tag == u"HUSB" || tag == u"WIFE" || tag == u"CHIL" || tag == u"ASSO" || tag == u"_WTN" || tag == u"ALIA")
            return kIndi;
        if (tag == u"ANCI" || tag == u"DESI")
            return kSubmTag;
        break;
    case 5:
        if (tag == u"_ASSO" || tag == u"_SHAR")
            return kIndi;
        break;
    default:
        break;
    }
    // An unlisted tag stands for a record type of its own name, as with a SOUR line that points at
    // a SOUR record.
    return tag;
}

// Looks the id up under the type its tag suggests, then among the persons, then in every list in
// store order. If an id exists in several lists, this order decides which type is answered. The
// result is empty for a value that is no xref and for an xref no list holds.
QString ResolveLinkType(const TMyData* node)
{
    if (!node || !AllData)
        return QString();
    const QString& value = node->GetValue();
    if (!IsXref(value))
        return QString();
    const QString type = LinkTypeOfTag(node->GetTag());
    if (AllData->GetRecord(type, value))
        return RecordTypeOf(type);
    if (AllData->GetPerson(value))
        return kIndi;
    for (int t = 0; t < AllData->RecordTypeCount(); ++t)
        if (AllData->RecordListAt(t)->Contains(value))
            return AllData->RecordTypeAt(t);
    return QString();
}

bool IsBrokenLink(const TMyData* node)
{
    // ResolveLinkType names a type exactly when some list holds the value
    // (an xref needs no trimming): only that is asked, first of the list the
    // tag points at.  The checks after a read ask this of every line.
    if (!node)
        return false;
    const QString& value = node->GetValue();
    if (!IsXref(value))
        return false;
    // Without a store nothing can be found, so every xref counts as broken. A caller that deletes
    // on this answer needs the store in place.
    if (!AllData)
        return true;
    const TRecordList* first = AllData->GetRecordList(RecordTypeOf(LinkTypeOfTag(node->GetTag())));
    if (first && first->Contains(value))
        return false;
    // The list asked above is skipped, so no list is searched twice. A link whose tag suggests the
    // wrong type is still intact as long as some list holds its id.
    for (int t = 0; t < AllData->RecordTypeCount(); ++t)
        if (const TRecordList* list = AllData->RecordListAt(t); list != first && list->Contains(value))
            return false;
    return true;
}

bool IsPersonLinkLine(const TMyData* node)
{
    if (!node)
        return false;
    // The kind of the value settles it for most person links; the tags below are accepted whatever
    // kind their line has.
    if (node->ValueKind == vkPersonLink)
        return true;
    const QString& tag = node->GetTag();
    return tag == u"_ASSO" || tag == u"ALIA" || tag == u"_SHAR";
}

// ---- operations on one tree ----------------------------------------------------------------

int DeleteBrokenLinkNodes(TMyData* node, QStringList* report)
{
    // The given node stays even if its own value is a broken link; for whole records
    // WalkRecordsFromEnd makes that test. The report line is written inside the test, since the
    // child is deleted as soon as it returns true.
    return DeleteDescendantsWhere(node, [&](TMyData* child) {
        if (!IsBrokenLink(child))
            return false;
        ReportDeletedLink(child, report);
        return true;
    });
}

// Counts the node itself and also the lines below a broken link. The number can therefore exceed
// that of DeleteBrokenLinkNodes: a broken link line with another one beneath it counts 2 here, but
// goes as 1 there.
int ReportBrokenLinks(const TMyData* node, QStringList* report)
{
    int count = 0;
    // The cast only satisfies the shared walk, which takes a changeable node; the callback changes
    // nothing.
    VisitEveryNode(const_cast<TMyData*>(node), [&](TMyData* n) {
        if (!IsBrokenLink(n))
            return;
        ++count;
        if (report)
            report->append(BrokenLinkLine(n));
    });
    return count;
}

// Redirects the person links that name oldId, or deletes them with their subtrees when newId is
// empty. The node itself is never deleted, only redirected. The result counts redirected and
// deleted lines together, and ReplacePersonLinks uses it to see whether a family was touched.
int ReplaceLinkValue(TMyData* node, const QString& oldId, const QString& newId)
{
    if (!node || oldId.isEmpty())
        return 0;
    auto names = [&](const TMyData* n) {
        const QString& value = n->GetValue();
        // Comparing the sizes first is a cheap way to rule out most lines before the person-link
        // test and the comparison without letter case.
        return value.size() == oldId.size() && IsPersonLinkLine(n) &&
               QStringView(value).compare(oldId, Qt::CaseInsensitive) == 0;
    };
    int count = 0;
    if (names(node) && !newId.isEmpty()) {
        node->SetValueRaw(newId);
        ++count;
    }
    // The right side is evaluated completely before count is read for the addition. Redirections
    // counted inside the callback are thus kept: two redirected and one deleted line cannot occur
    // in one call, but two redirected lines give 2 + 0.
    count += DeleteDescendantsWhere(node, [&](TMyData* child) {
        if (!names(child))
            return false;
        if (newId.isEmpty())
            return true;
        child->SetValueRaw(newId);
        ++count;
        return false;
    });
    return count;
}

// Takes a running total and returns it increased, so callers assign the result instead of adding
// it.
int NormalizeXrefCase(TMyData* node, int count)
{
    VisitEveryNode(node, [&](TMyData* n) {
        const QString& value = n->GetValue();
        // Quick way out for ordinary text: only a value that starts with @, or with something
        // TrimmedLink would cut, can turn out to be an xref.
        if (!value.startsWith(u'@') && !(value.size() > 0 && value[0].unicode() <= 32))
            return;
        QString text = TrimmedLink(value);
        if (!IsXref(text))
            return;
        const QString upper = UpperXref(text);
        // If the upper-case text no longer passes as an xref, the trimmed text keeps its letter
        // case.
        if (IsXref(upper))
            text = upper;
        if (text != value) {
            n->SetValueRaw(text);
            ++count;
        }
    });
    return count;
}

// The ids must already have gone through FoldedKey, because only the value of the line is folded
// here. The node itself is kept.
int DeleteLinksToIds(TMyData* node, const QSet<QString>& foldedIds)
{
    if (foldedIds.isEmpty())
        return 0;
    return DeleteDescendantsWhere(node, [&](TMyData* child) {
        const QString& value = child->GetValue();
        return IsXref(value) && foldedIds.contains(FoldedKey(value));
    });
}

int CleanupAfterRead(TMyData* node, QStringList* log)
{
    if (LinkCheckHooks.CleanupAfterRead)
        return LinkCheckHooks.CleanupAfterRead(node, log);
    return DeleteDescendantsWhere(node, [&](TMyData* child) {
        // A line without a tag goes with everything below it and leaves no entry in the log; only
        // broken links are logged.
        if (child->GetTag().isEmpty())
            return true;
        if (!IsBrokenLink(child))
            return false;
        ReportDeletedLink(child, log);
        return true;
    });
}

// ---- renumbering -----------------------------------------------------------------------------

void TIdChanges::Add(const QString& oldId, const QString& newId)
{
    // The two lists keep the pairs in order for access by index, and the two hashes answer by
    // folded key. When the same old id is added twice, the lists hold both pairs while NewIdFor
    // answers with the later one.
    oldIds_.append(oldId);
    newIds_.append(newId);
    byOld_.insert(FoldedKey(oldId), newId);
    newKeys_.insert(FoldedKey(newId));
}

bool TIdChanges::HasNewId(const QString& id) const { return newKeys_.contains(FoldedKey(id)); }

// Gives an empty string for an id that was not renumbered, which RemapLinksOfType takes as the
// sign to leave the link alone.
QString TIdChanges::NewIdFor(const QString& oldId) const { return byOld_.value(FoldedKey(oldId)); }

void TIdChanges::Clear()
{
    oldIds_.clear();
    newIds_.clear();
    byOld_.clear();
    newKeys_.clear();
}

// ---- the shape of every store-wide walk ----------------------------------------------------------

bool WalkStore(const TStoreWalk& how, const std::function<bool(TPerson*)>& onPerson,
               const std::function<bool(TMyData*, const QString&)>& onRecord)
{
    // False means that a callback stopped the walk, so a missing store counts as a completed one.
    if (!AllData)
        return true;
    qint64 step = 0;
    if (how.Progress) {
        qint64 total = 0;
        for (int t = 0; t < AllData->RecordTypeCount(); ++t)
            total += AllData->RecordListAt(t)->Count();
        Ui().ProgressSetTotal(total);
    }
    // An operation may add record types (a new list at the end); they are
    // visited too.
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        const QString type = AllData->RecordTypeAt(t);
        const TRecordList* list = AllData->RecordListAt(t);
        const bool persons = type == kIndi;
        const bool fromEnd = how.FromEnd && !(persons && how.PersonsFromFirst);
        // The number is taken once: entries a callback appends to the same list are not visited,
        // unlike new lists, which the outer loop picks up.
        const int n = list->Count();
        for (int k = 0; k < n; ++k) {
            const int i = fromEnd ? n - 1 - k : k;
            if (i >= list->Count())
                continue;  // entries before it went with the one just visited
            if (persons) {
                // An empty callback skips its kind of entry without ending the walk.
                if (TPerson* p = list->PersonAt(i); p && onPerson && !onPerson(p))
                    return false;
            } else if (TMyData* record = list->RecordAt(i)) {
                // Records without an id are passed over unless the walk asks for them; persons are
                // visited with or without one.
                if ((how.WithoutId || !record->GetXrefId().isEmpty()) && onRecord && !onRecord(record, type))
                    return false;
            }
            if (how.Progress)
                Ui().ProgressSetPosition(++step);
        }
    }
    return true;
}

// ---- the walks of the store ------------------------------------------------------------------------

bool TAllData::IsXrefIdFree(const QString& id, const TIdChanges& changes) const
{
    // Ids already handed out in this round must be asked for separately, because the lists learn
    // of them only in RenameRecordEntries. The lists of all types are searched, so an id used by
    // another type is not free either.
    if (changes.HasNewId(id))
        return false;
    for (const TypeEntry& t : types_)
        if (t.List->Contains(id))
            return false;
    return true;
}

// Decides which list ids are replaced. An id that does not start with @ is left alone, an empty
// one included; otherwise it is replaced when it is too long, is no valid xref, or contains a
// control character.
bool NeedsNewXrefId(const QString& id)
{
    if (!id.startsWith(u'@'))
        return false;
    if (id.size() > MaxXrefIdLength || !coretext::IsXref(id))
        return true;
    for (QChar c : id)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

QString TAllData::ShortenXrefId(const QString& type, const QString& id, const TIdChanges& changes)
{
    if (id.size() >= 5 && id[1].unicode() < 128) {
        const QChar c = id[1];
        int run = 0;
        while (1 + run < id.size() && id[1 + run] == c)
            ++run;
        if (run >= 3) {
            // Writes a run of the first character as that character and its length, so the id
            // stays recognisable: @, twenty zeros and 12@ become @02012@ (0, the run 20, the rest
            // 12@). Runs below 3 would gain nothing.
            const QString candidate = u'@' + QString(c) + QString::number(run) + id.mid(run + 1);
            if (candidate.size() <= MaxXrefIdLength && !NeedsNewXrefId(candidate) && IsXrefIdFree(candidate, changes))
                return candidate;
        }
    }
    // The type's next free id, counted on from its size and the changes so far.
    QChar letter = u'X';
    for (QChar ch : type)
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')) {
            letter = ch;
            break;
        }
    const TRecordList* list = findList(type);
    // With 40 entries and 2 changes so far, the first id tried is number 43. Adding the changes
    // skips numbers probably handed out already, and the loop moves on past any that are taken. A
    // type without a list starts from the changes alone.
    qint64 n = (list ? list->Count() : 0) + changes.Count();
    QString candidate;
    do {
        ++n;
        candidate = u'@' + QString(letter) + QString::number(n) + u'@';
    } while ((list && list->Contains(candidate)) || changes.HasNewId(candidate));
    return candidate;
}

// Redirects links to records of this type in all persons and records, not just in those of the
// type, and returns how many lines changed.
int TAllData::ChangeLinks(const QString& type, const TIdChanges& changes)
{
    if (changes.IsEmpty())
        return 0;
    int total = 0;
    TStoreWalk how;
    how.FromEnd = true;
    how.PersonsFromFirst = true;
    WalkStore(
        how, [&](TPerson* p) { total += RemapLinksOfType(p->Data, type, changes); return true; },
        [&](TMyData* record, const QString&) { total += RemapLinksOfType(record, type, changes); return true; });
    return total;
}

// Moves the entries of renumbered records to their new ids, in the index and in the entry list.
// The records must carry their new ids already, since that is how the right one of several equal
// old ids is recognised; a change whose record is not found is skipped.
void TAllData::RenameRecordEntries(const QString& type, const TIdChanges& changes)
{
    TRecordList* list = findList(RecordTypeOf(type));
    if (!list || changes.IsEmpty())
        return;
    QHash<quint64, QString> newIds;  // entry number -> new id
    for (int c = 0; c < changes.Count(); ++c) {
        const QString& oldId = changes.OldIdAt(c);
        const QString& newId = changes.NewIdAt(c);
        // Of several entries under the old id, the one whose record already
        // carries the new id.
        auto range = list->index_.equal_range(TRecordList::Key{oldId});
        auto found = range.second;
        for (auto it = range.first; it != range.second; ++it) {
            const TRecordList::Slot& s = it.value();
            const QString& current = s.Person ? s.Person->XrefId : s.Record ? s.Record->GetXrefId() : QString();
            if (current == newId) {
                found = it;
                break;
            }
        }
        if (found == range.second)
            continue;
        // The slot is copied first because erasing it ends the life of the iterator. Its Seq stays
        // the same and links it to its place in entries_.
        TRecordList::Slot slot = found.value();
        list->index_.erase(found);
        slot.Id = newId;
        newIds.insert(slot.Seq, newId);
        list->index_.insert(TRecordList::Key{newId}, slot);
    }
    if (newIds.isEmpty())
        return;
    for (TRecordList::Entry& e : list->entries_)
        if (e.Live)
            if (auto it = newIds.constFind(e.Seq); it != newIds.constEnd())
                e.Id = it.value();
    // The order was built with the old ids, so it no longer counts as settled and is worked out
    // again.
    list->natural_ = false;
    list->sortedCount_ = 0;
}

// Returns the number of redirected links, not of renumbered records. The progress runs over the
// entries of all lists.
int TAllData::CorrectLinks()
{
    qint64 total = 0;
    for (const TypeEntry& t : types_)
        total += t.List->Count();
    Ui().ProgressBegin(TranslateKey(QStringLiteral("CorrectingLinks")));
    Ui().ProgressSetTotal(total);
    qint64 step = 0;
    int changed = 0;
    TIdChanges changes;
    auto hasIdToRenumber = [](const TRecordList& list) {
        // The loop over the entries cannot be left early, but once one is found the test of the
        // remaining ids is skipped.
        bool found = false;
        list.forEachLive([&](const TRecordList::Entry& e) { found = found || NeedsNewXrefId(e.Id); });
        return found;
    };
    for (int t = 0; t < RecordTypeCount(); ++t) {
        const QString type = RecordTypeAt(t);
        TRecordList* list = RecordListAt(t);
        const bool persons = type == kIndi;
        // Ids are taken in list order, which costs a sort of the list; most
        // lists have no id to renumber, and one look at the entries shows it.
        // (A list that holds equal ids is sorted all the same: its order
        // among them is what a later natural sort keeps.)
        if (!list->acceptsDuplicates_ && !hasIdToRenumber(*list)) {
            // The skipped entries still count as done, so the progress keeps in step with the
            // total set above.
            step += list->Count();
            Ui().ProgressSetPosition(step);
            continue;
        }
        // Changes are collected for one type at a time. Those of earlier types are already in
        // their lists by now, where IsXrefIdFree finds them.
        changes.Clear();
        for (int j = 0; j < list->Count(); ++j) {
            Ui().ProgressSetPosition(step++);
            const QString id = list->IdAt(j);
            if (!NeedsNewXrefId(id))
                continue;
            const QString newId = ShortenXrefId(type, id, changes);
            changes.Add(id, newId);
            // The record carries its new id at once; its list entry keeps the
            // old one until every link to it has been redirected.
            if (persons) {
                if (TPerson* p = list->PersonAt(j))
                    p->SetXrefId(newId);
            } else if (TMyData* record = list->RecordAt(j)) {
                record->SetXrefId(newId);
            }
        }
        if (changes.IsEmpty())
            continue;
        // This order is required: the links are recognised by looking up their old ids in the
        // list, which the next call replaces.
        changed += ChangeLinks(type, changes);
        RenameRecordEntries(type, changes);
    }
    Ui().ProgressEnd();
    return changed;
}

int TAllData::CheckRecords(QStringList* report)
{
    int total = 0;
    WalkRecordsFromEnd([&](TPerson* p) { return p->DeleteBrokenLinks(report); },
                       [&](TMyData* record) { return DeleteBrokenLinkNodes(record, report); }, report, total);
    return total;
}

int TAllData::CleanupAllRecords(QStringList* report)
{
    int total = 0;
    // Unlike CheckRecords, this also removes lines without a tag from the records and respects the
    // hook.
    WalkRecordsFromEnd([&](TPerson* p) { return p->CleanupAfterRead(report); },
                       [&](TMyData* record) { return CleanupAfterRead(record, report); }, report, total);
    return total;
}

int TAllData::NormalizeAllXrefCase()
{
    int total = 0;
    TStoreWalk how;
    how.Progress = true;
    // Both calls take the total so far and return the new one, hence the plain assignment.
    WalkStore(
        how, [&](TPerson* p) { total = p->NormalizeXrefCase(total); return true; },
        [&](TMyData* record, const QString&) { total = NormalizeXrefCase(record, total); return true; });
    return total;
}

void TAllData::ReportBrokenLinks(QStringList* report)
{
    // The wzk:: is needed because this method has the same name as the free function and would
    // hide it.
    WalkStore(
        TStoreWalk{}, [&](TPerson* p) { p->ReportBrokenLinks(report); return true; },
        [&](TMyData* record, const QString&) { wzk::ReportBrokenLinks(record, report); return true; });
}

// Makes the links to the person name the replacement, or removes them when the replacement is
// null. All records are collected before the first is changed, because the collection follows the
// very links that the changes rewrite.
void TAllData::ReplacePersonLinks(TPerson* person, TPerson* replacement)
{
    if (!person)
        return;
    const QString oldId = person->XrefId;
    const QString newId = replacement ? replacement->XrefId : QString();
    // Only the records that can name the person are visited, each once: its
    // own, the families of its FAMS and FAMC lines with their members, the
    // records of the events it stands godparent or witness at, and those
    // holding a free person link (ASSO, ALIA, ...) with its id.  A walk over
    // every record would take a quarter of a second in a large file.
    std::vector<TMyData*> records;
    QSet<TMyData*> seen;
    auto visit = [&](TMyData* record) {
        if (record && !seen.contains(record)) {
            seen.insert(record);
            records.push_back(record);
        }
    };
    visit(person->Data);
    // The replacement's own halves of the family links it takes over.
    std::vector<std::pair<QString, QString>> takenOver;
    for (const auto& e : person->Data->Children()) {
        if (!e.Node || (e.Node->GetTag() != kFams && e.Node->GetTag() != kFamc))
            continue;
        TMyData* family = GetRecord(kFam, e.Node->GetValue());
        if (!family)
            continue;
        // Tag and id are noted instead of a pointer, since the family may be deleted before the
        // list is used. Without another person as replacement the list stays empty.
        if (replacement && replacement != person)
            takenOver.emplace_back(e.Node->GetTag(), family->GetXrefId());
        visit(family);
        for (const auto& m : family->Children()) {
            if (!m.Node)
                continue;
            const QString& role = m.Node->GetTag();
            if (role == kHusb || role == kWife || role == kChil)
                if (TPerson* member = GetPerson(m.Node->GetValue()))
                    visit(member->Data);
        }
    }
    for (TMyData* event : QList<TMyData*>(person->GodparentRefs))
        if (event)
            visit(event->GetRoot());
    for (TMyData* event : QList<TMyData*>(person->WitnessRefs))
        if (event)
            visit(event->GetRoot());
    // The lines found are compared again the way ReplaceLinkValue compares them, so only records
    // it can change are added.
    for (TMyData* line : FreePersonLinkLinesNaming(oldId)) {
        const QString& value = line->GetValue();
        if (value.size() == oldId.size() && QStringView(value).compare(oldId, Qt::CaseInsensitive) == 0)
            visit(line->GetRoot());
    }
    for (TMyData* record : records) {
        // Lines of trees outside the store (copies, an editor's scratch) stay.
        if (TPerson* owner = record->GetOwner()) {
            // Only the person the store returns for this id is changed; a copy with the same id is
            // a different object and is passed over.
            if (GetPerson(owner->XrefId) == owner)
                owner->ReplacePersonLinks(person, replacement);
            continue;
        }
        if (!record->Registered)
            continue;
        // Only a family that this change left empty goes.
        if (ReplaceLinkValue(record, oldId, newId) > 0 && record->GetTag() == kFam && IsEmptyFamily(record))
            DeleteFamilyRecord(record);
    }
    // A family that has gone by now is skipped, and the search for an existing line keeps the
    // replacement from getting a second one for a family it already belonged to.
    for (const auto& [tag, familyId] : takenOver)
        if (GetRecord(kFam, familyId) && !replacement->FindChildWithValue(tag, familyId))
            replacement->AddChildByPath(tag, familyId);
}

void TAllData::RemoveLinksToIds(const QStringList& ids)
{
    QSet<QString> folded;
    for (const QString& id : ids)
        folded.insert(FoldedKey(id));
    if (folded.isEmpty())
        return;
    // Families can be deleted during their visit, so records are taken from the end. Persons only
    // lose lines and can be visited from the first.
    TStoreWalk how;
    how.FromEnd = true;
    how.PersonsFromFirst = true;
    WalkStore(
        how, [&](TPerson* p) { DeleteLinksToIds(p->Data, folded); return true; },
        [&](TMyData* record, const QString& type) {
            // Only a family that lost a line just now is tested, so one that was empty before
            // stays.
            if (DeleteLinksToIds(record, folded) > 0 && type == kFam && IsEmptyFamily(record))
                DeleteFamilyRecord(record);
            return true;
        });
}

// ---- renumbered repeated records -------------------------------------------------------------

namespace {

bool SameIdNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool IsFamilyLinkTag(const QString& tag) { return tag == u"FAMS" || tag == u"FAMC"; }
bool IsMemberLinkTag(const QString& tag) { return tag == u"HUSB" || tag == u"WIFE" || tag == u"CHIL"; }

// Whether a level-1 line of the record that passes the test names the id.
bool LinksTo(const TMyData* record, bool (*isLink)(const QString&), const QString& id)
{
    // The loop condition also covers a null record, which links to nothing.
    for (int i = 0; record && i < record->ChildCount(); ++i) {
        const TMyData* line = record->GetChild(i);
        if (line && isLink(line->GetTag()) && SameIdNoCase(line->GetValue(), id))
            return true;
    }
    return false;
}

void RedirectLinks(TMyData* record, bool (*isLink)(const QString&), const QString& oldId, const QString& newId)
{
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* line = record->GetChild(i);
        if (line && isLink(line->GetTag()) && SameIdNoCase(line->GetValue(), oldId))
            line->SetValue(newId);
    }
}

}  // namespace

// Sorts out links after a repeated family record got a new id while another family kept oldId. The
// family must already carry its new id. If @F1@ names @I1@ and its double, now @F9@, names @I2@,
// the @F1@ line of @I2@ is changed to @F9@.
void SettleRenumberedFamilyLinks(TMyData* family, const QString& oldId)
{
    if (!family || !AllData)
        return;
    const TMyData* first = AllData->GetRecord(QStringLiteral("FAM"), oldId);
    for (int i = 0; i < family->ChildCount(); ++i) {
        const TMyData* line = family->GetChild(i);
        TPerson* member = line && IsMemberLinkTag(line->GetTag()) ? AllData->GetPerson(line->GetValue()) : nullptr;
        // A member named by both families keeps its line with the old id, as nothing here tells
        // which one is meant. If no family holds the old id, LinksTo gets null and the links of
        // all members found are redirected.
        if (member && !LinksTo(first, IsMemberLinkTag, member->XrefId))
            RedirectLinks(member->Data, IsFamilyLinkTag, oldId, family->GetXrefId());
    }
}

// The same for a renumbered person, seen from the other side: the families it names have their
// HUSB, WIFE and CHIL lines changed from oldId to its new id.
void SettleRenumberedPersonLinks(TPerson* person, const QString& oldId)
{
    if (!person || !AllData)
        return;
    const TPerson* first = AllData->GetPerson(oldId);
    for (int i = 0; i < person->Data->ChildCount(); ++i) {
        const TMyData* line = person->Data->GetChild(i);
        TMyData* fam = line && IsFamilyLinkTag(line->GetTag())
                           ? AllData->GetRecord(QStringLiteral("FAM"), line->GetValue())
                           : nullptr;
        // A family that the holder of the old id also names is left as it is. The test of first
        // protects the access to its Data when nobody holds that id.
        if (fam && !(first && LinksTo(first->Data, IsFamilyLinkTag, fam->GetXrefId())))
            RedirectLinks(fam, IsMemberLinkTag, oldId, person->XrefId);
    }
}

}  // namespace wzk
