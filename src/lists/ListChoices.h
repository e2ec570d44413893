#pragma once
// The choices of the list dialog that live only for the program's run (not
// stored): the event list's mode and grouping, the task list's search and
// the family list's filter.  The filter texts are tab-separated lists and
// count as empty once the data was cleared after they were set.

#include <QString>
#include <QStringList>

namespace wzk {

struct TListRunChoices {
    // Event list.
    bool AllEvents = false;   // every dated fact instead of the anniversaries
    int EventGrouping = 1;    // 0 by years, 1 by months
    int PersonGroup = 0;      // 0 all, 1 presumed living, 2 presumed dead
    bool EventPlaces = true;
    bool ShortenPlaces = true;
    // Task list.
    bool TaskSearch = false;  // full-text search on (words not empty)
    bool SearchInPerson = true;
    QString TaskSearchText;
    // Family list: the filter group is checked.
    bool FamilyFilter = false;
};
TListRunChoices& ListRunChoices();

// The family-list filter: surnames, places and fact tags.
enum TListFilterPart { lfpSurnames, lfpPlaces, lfpEvents };
QString ListFilterText(TListFilterPart part);
void SetListFilterText(TListFilterPart part, const QString& text);
// The entries of the text, split at tabs only; empty entries left out.
QStringList ListFilterEntries(TListFilterPart part);

}  // namespace wzk
