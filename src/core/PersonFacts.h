#pragma once
// Operations on the top-level fact lines of one person: old-style address
// lines moved into residences, the person-level forms of the fact counters
// and collectors of EventStats.h (the person's own lines, with its families
// where said), the fact filter and the causes of death.
//
// The duplicate-fact merge is TPerson::MergeDuplicateFacts (Person.h).

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// core/PersonFacts.h: the person-level fact counters and collectors,
// MoveAddressesIntoResidence, the fact filter, causes of death.
// core/FactTree.h: fact list lines and the fact trees (TFactTree, a list of
// top-level nodes each with its line and the Dummy byte, for a view model to
// wrap), the life course (FillLifeEventsTree), task priority.
// core/ListLines.h: siblings texts and surname lines of the ancestor and
// descendant lists. core/ResearchTasks.h: automatic research-task lines.
// Person-level operations are free functions taking the person first.

namespace wzk {

class TDateKeyMemo;

class TMyData;
class TPerson;
class TStringList;

// While the person has a top-level ADDR line, a new RESI line at the end
// takes it and the first remaining top-level DATE and PLAC lines.  True when
// a line moved.
bool MoveAddressesIntoResidence(TPerson* person);

// The EventStats.h operations on the person's own lines (0 without a person).
int CountEventsWithDetails(const TPerson* person, int& notes, int& sources, int& media);
void CountEventPlaces(const TPerson* person, TStringList* list);
int CollectPersonEventsEx(const TPerson* person, TStringList* list, bool skipPrivate, const QString& tagFilter,
                          int maxCount, bool ascending);
int CollectPersonEvents(const TPerson* person, TStringList* list, int maxCount, bool ascending);
// Private facts left out while the print option NoPrintPrivacy is on.
int CollectPersonEventsForPrint(const TPerson* person, TStringList* list, int maxCount, bool ascending);
int CollectPersonEventsWithTag(const TPerson* person, TStringList* list, const QString& tag, int maxCount,
                               bool ascending);
// The person's facts at the place (any place when empty), then those of its
// own families; returns how many were added.
int CollectPlaceEvents(const TPerson* person, TStringList* list, const QString& place,
                       QSet<const TMyData*>* listed = nullptr, TDateKeyMemo* dateKeys = nullptr);

// HasFactWithTagAndPlace (FactTree.h) for the person's root or one of the
// families its FAMS lines name.
bool MatchesTagPlaceFilter(const TPerson* person, const TStringList& tags, const TStringList& places);
// Appends the top-level DEAT lines (letter case ignored) with a CAUS value;
// returns how many.
int CollectDeathCauses(const TPerson* person, QList<TMyData*>* list);

}  // namespace wzk
