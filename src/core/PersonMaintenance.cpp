/*
 * Changes and checks one person's data in place: the record tree at person->Data and, for the
 * empty-line and date functions, the records that FindFamily returns. TMyData and its helpers work
 * on the single lines; the code here adds the walk over the records, the upkeep of the store's id
 * mapping, and the log or list headings. A null person is accepted throughout and changes nothing.
 * The store, the hooks and the search options are global, and the comma removal switches those
 * options over while it runs.
 */
#include "core/PersonMaintenance.h"

#include "base/StringList.h"
#include "core/CoreGlobals.h"
#include "dates/DateKeyMemo.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonSearch.h"
#include "core/RecordRepairs.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "settings/Optionen.h"

namespace wzk {

void ChangeXrefId(TPerson* person, const QString& id)
{
    if (!person)
        return;
    // Read before anything changes, because SetXrefId overwrites the id that the rest of the
    // function compares against.
    const QString oldId = person->Data->GetXrefId();
    const QString newId = coretext::TrimControl(id);
    if (AllData) {
        // The store finds the person at once under the id it still carries.
        if (!AllData->ChangePersonId(person, newId))
            AllData->AddPerson(newId, person);
    }
    person->SetXrefId(newId);
    if (!AllData || oldId.isEmpty())
        return;
    // Another person may share the old id; the store keeps it mapped to the
    // first such person.  When the store still holds the old id, that is
    // already so.
    if (AllData->GetPerson(oldId) && !AllData->GetRecordList(QStringLiteral("INDI"))->AcceptsDuplicates())
        return;
    // Two persons carry @I5@ and this one becomes @I9@: the walk meets the other one and maps @I5@
    // to it. The first match in list order wins.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->XrefId == oldId) {
            AllData->AddPerson(oldId, p);
            break;
        }
}

int RemoveEmptyLinesEx(TPerson* person, TMyData** held1, TMyData** held2, bool withFamilies)
{
    if (!person || !person->Data)
        return 0;
    // Both held pointers go along to every record, since the caller does not say in which tree
    // they point.
    int removed = RemoveEmptyLines(person->Data, held1, held2);
    if (withFamilies) {
        const int families = person->FamilyCount();
        for (int i = 0; i < families; ++i)
            if (TMyData* family = person->FindFamily(i))
                removed += RemoveEmptyLines(family, held1, held2);
    }
    return removed;
}

int RemoveEmptyLines(TPerson* person, TMyData** held1, TMyData** held2)
{
    return RemoveEmptyLinesEx(person, held1, held2, true);
}

QString TrackTextChange(TPerson* person, const QString& oldText, const QString& newText)
{
    // Equal texts leave an earlier mark standing. QString treats null and empty as equal, so a
    // step between those two is no change.
    if (person && oldText != newText)
        person->SetModified(true);
    return newText;
}

bool SortFactsByDate(TPerson* person)
{
    if (!person || !person->Data)
        return false;
    bool moved = person->Data->SortChildrenByDate();
    const int families = person->FamilyCount();
    // The sort call stands left of the ||, so it runs for each family even when an earlier record
    // has already moved.
    for (int i = 0; i < families; ++i)
        if (TMyData* family = person->FindFamily(i))
            moved = family->SortChildrenByDate() || moved;
    return moved;
}

QString FactDateSortKey(const QString& date) { return CoreHooks.DateSortKey ? CoreHooks.DateSortKey(date) : date; }

bool FactsOutOfDateOrder(TPerson* person, TDateKeyMemo& memo)
{
    if (!person || !person->Data)
        return false;
    // The sort compares lines as TMyData::CompareByDate does: undated lines
    // first, dated ones by their keys.  That order leaves no two lines
    // unordered, so the sort moves a line exactly when some line comes
    // after the next one.
    auto outOfOrder = [&](const TMyData* node) {
        bool previousDated = false;
        QString previousKey;
        for (const auto& e : node->Children()) {
            const TMyData* line = e.Node.get();
            if (!line)
                continue;
            const QString date = line->GetValueByPath(u"DATE");
            // Undated lines are fine until a dated one has been seen: undated, 1900 passes, while
            // 1900, undated is out of order.
            if (date.isEmpty()) {
                if (previousDated)
                    return true;
                continue;
            }
            QString key = memo.KeyOf(date);
            // Strictly greater, so two lines with the same key count as ordered.
            if (previousDated && coretext::CompareTextLocale(previousKey, key) > 0)
                return true;
            previousDated = true;
            previousKey = std::move(key);
        }
        return false;
    };
    if (outOfOrder(person->Data))
        return true;
    const int families = person->FamilyCount();
    for (int i = 0; i < families; ++i)
        if (const TMyData* family = person->FindFamily(i); family && outOfOrder(family))
            return true;
    return false;
}

bool RemoveCommasFromNames(TPerson* person, QStringList* log)
{
    if (!person || !person->Data)
        return false;
    // The heading is written last, once it is known that something changed; this index puts it
    // above the entries added meanwhile.
    const qsizetype start = log ? log->size() : 0;
    int total = 0;
    const int names = person->CountTag(u"NAME");
    for (int i = 0; i < names; ++i) {
        TMyData* line = person->Data->FindChildN(u"NAME", i);
        if (!line)
            continue;
        // Only the name fields take part in the replacement.
        TOptions& o = Options();
        // The replacement takes its scope from these global options, so they are put back at the
        // end of each turn. A return or continue added in between would leave the search settings
        // changed.
        const bool saved[4] = {o.SearchName, o.SearchSources, o.SearchNotes, o.AllFields};
        o.SearchName = true;
        o.SearchSources = false;
        o.SearchNotes = false;
        o.AllFields = false;
        const QString before = log ? GetPersonDisplayName(person) : QString();
        int n = 0;
        if (WordSearchHooks.ReplaceSearchText) {
            // Comma with blank goes first: "Otto, Karl" becomes "Otto Karl", while replacing the
            // bare comma first would leave two blanks.
            n += WordSearchHooks.ReplaceSearchText(line, QStringLiteral(", "), QStringLiteral(" "));
            n += WordSearchHooks.ReplaceSearchText(line, QStringLiteral(","), QStringLiteral(" "));
        }
        if (n > 0 && log)
            log->append(QStringLiteral("  > ") + before + QStringLiteral(" => ") + GetPersonDisplayName(person));
        total += n;
        o.SearchName = saved[0];
        o.SearchSources = saved[1];
        o.SearchNotes = saved[2];
        o.AllFields = saved[3];
    }
    if (total > 0 && log)
        log->insert(start, QStringLiteral("- ") + TranslateKey(QStringLiteral("RemovedCommas")));
    return total > 0;
}

int CollectTextMatches(TPerson* person, const QString& text, TStringList* list, int depth)
{
    if (!list || !person || !person->Data)
        return 0;
    const int start = list->Count();
    const int found = CountTextMatches(person->Data, text, list, depth);
    if (found > 0) {
        const QString heading = GetPersonListName(person);
        // A sorted list picks the position itself; otherwise the heading goes to the index where
        // this person's entries begin.
        if (list->Sorted())
            list->Add(heading);
        else
            list->Insert(start, heading);
    }
    return found;
}

}  // namespace wzk
