/*
 * Turns the direct lines of one record into counts and lists, each time by one walk in which a
 * lambda filters a line before it counts. The three short dated collectors are calls into
 * CollectDatedEvents that differ in the privacy and tag filters they pass. Nothing is kept between
 * calls: results gather in the caller's lists and counters, so several records can be added up by
 * calling again with the same ones.
 */
#include "core/EventStats.h"

#include "dates/DateKeyMemo.h"
#include "dates/DateSortKey.h"
#include "base/StringList.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "settings/Optionen.h"

namespace wzk {

namespace {

bool IsFactLine(const TMyData* line)
{
    return line && line->GetTag() != u"CHAN" && !line->GetTag().startsWith(u'_');
}

// The record's lines from the last to the first.
template <typename Visit>
void ForEachLineBackwards(const TMyData* record, const Visit& visit)
{
    if (!record)
        return;
    // Null children are handed on as they are, so each visitor has to test its line first.
    for (int i = record->ChildCount() - 1; i >= 0; --i)
        visit(record->GetChild(i));
}

}  // namespace

int CountEventsWithDetails(const TMyData* record, int& notes, int& sources, int& media)
{
    int count = 0;
    ForEachLineBackwards(record, [&](const TMyData* f) {
        // Either line is enough, but a fact with neither is left out even when it has notes. A
        // fact with a DATE and two NOTE lines adds 1 to the count and 1 to notes, since presence
        // is tested, not number.
        if (!IsFactLine(f) || !(f->HasPath(u"DATE") || f->HasPath(u"PLAC")))
            return;
        ++count;
        if (f->HasPath(u"NOTE"))
            ++notes;
        if (f->HasPath(u"SOUR"))
            ++sources;
        if (f->HasPath(u"OBJE"))
            ++media;
    });
    return count;
}

void CountEventPlaces(const TMyData* record, TStringList* list)
{
    if (!list)
        return;
    ForEachLineBackwards(record, [&](const TMyData* f) {
        if (!IsFactLine(f))
            return;
        const QString place = GetPlaceText(f);
        if (place.isEmpty())
            return;
        int i = list->IndexOf(place);
        if (i < 0) {
            list->AddObject(place, nullptr);
            // The position is looked up again because the list decides where a new entry goes. The
            // first fact of a place thus raises its count from 0 to 1, the second to 2.
            i = list->IndexOf(place);
        }
        if (i >= 0)
            list->PutObjectInt(i, list->ObjectInt(i) + 1);
    });
}

int CollectDatedEvents(const TMyData* record, TStringList* list, bool skipPrivate, const QString& tagFilter,
                       int maxCount, bool ascending)
{
    if (!list)
        return 0;
    int count = 0;
    ForEachLineBackwards(record, [&](const TMyData* f) {
        if (!f || f->IsSkippedTag(false))
            return;
        if (!tagFilter.isEmpty() && f->GetTag() != tagFilter)
            return;
        if (!IsFactLine(f) || (skipPrivate && IsPrivate(f)))
            return;
        // The date where the data holds it: the job threads share many
        // date texts, and a copy of each costs them a shared counter.
        const TMyData* date = f->FindChild(u"DATE");
        if (!date)
            return;
        InsertByDateKey(*list, maxCount, date->GetValue(), const_cast<TMyData*>(f), ascending);
        // Counts whether or not the list kept the entry: with maxCount 5 and 8 dated facts the
        // result is 8.
        ++count;
    });
    return count;
}

int CollectEventsOfRecord(const TMyData* record, TStringList* list, int maxCount, bool ascending)
{
    return CollectDatedEvents(record, list, false, QString(), maxCount, ascending);
}

int CollectEventsForPrint(const TMyData* record, TStringList* list, int maxCount, bool ascending)
{
    return CollectDatedEvents(record, list, Options().NoPrintPrivacy, QString(), maxCount, ascending);
}

int CollectEventsWithTag(const TMyData* record, TStringList* list, const QString& tag, int maxCount,
                         bool ascending)
{
    // An empty tag switches the filter off, which gives the same result as CollectEventsOfRecord.
    return CollectDatedEvents(record, list, false, tag, maxCount, ascending);
}

int CollectPlaceEvents(const TMyData* record, TStringList* list, const QString& place,
                       QSet<const TMyData*>* listed, TDateKeyMemo* dateKeys)
{
    if (!list)
        return 0;
    int count = 0;
    ForEachLineBackwards(record, [&](const TMyData* f) {
        if (!IsFactLine(f) || !f->HasChild(u"PLAC"))
            return;
        if (!place.isEmpty() && f->GetValueByPath(u"PLAC") != place)
            return;
        // With a set given, the list itself is not searched, so a fact that is in the list but not
        // in the set would be added a second time.
        if (listed ? listed->contains(f) : list->IndexOfObject(f) >= 0)
            return;
        if (listed)
            listed->insert(f);
        const QString date = f->GetValueByPath(u"DATE");
        list->AddObject(dateKeys ? dateKeys->KeyOf(date) : GetDateSortKey(date), const_cast<TMyData*>(f));
        ++count;
    });
    return count;
}

}  // namespace wzk
