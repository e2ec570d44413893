#pragma once
// Summaries of the facts of one record (a person's INDI root or a family
// record) for lists, statistics and books: how many facts have a date or
// place and how many of those carry notes, sources or media; the places the
// facts name and how often; the dated facts in date order.
//
// A fact line is a direct line whose tag is not "CHAN" and does not begin
// with "_".  The lines are visited from the last to the first, so of two
// facts with equal dates the later one comes first.  The string lists are
// the caller's; their objects are the fact lines (not owned), or, in a place
// count list, the counts.

#include <QHash>
#include <QSet>
#include <QString>

namespace wzk {

class TDateKeyMemo;

class TMyData;
class TStringList;

// The fact lines with a DATE or PLAC line; the counters (never reset) grow
// by those of them with a NOTE, a SOUR or an OBJE line.
int CountEventsWithDetails(const TMyData* record, int& notes, int& sources, int& media);
// Adds 1 to the count of each fact's place (entries made as needed).
void CountEventPlaces(const TMyData* record, TStringList* list);
// Inserts the dated facts into a list kept in date-key order (at most
// maxCount entries when positive); returns how many facts have a DATE line,
// also those whose date is unreadable and was not inserted.
int CollectDatedEvents(const TMyData* record, TStringList* list, bool skipPrivate, const QString& tagFilter,
                       int maxCount, bool ascending);
int CollectEventsOfRecord(const TMyData* record, TStringList* list, int maxCount, bool ascending);
// Private facts left out while the print option NoPrintPrivacy is on.
int CollectEventsForPrint(const TMyData* record, TStringList* list, int maxCount, bool ascending);
int CollectEventsWithTag(const TMyData* record, TStringList* list, const QString& tag, int maxCount,
                         bool ascending);
// Adds each fact with a PLAC line (of the given place, when not empty) that
// the list does not hold yet, under its date key (the default key for no
// date).  Returns how many were added.  A caller filling one list over many
// records passes `listed` (the facts in the list) so the test costs no search,
// and may pass `dateKeys` (keys by date text) so each date is read once.
int CollectPlaceEvents(const TMyData* record, TStringList* list, const QString& place,
                       QSet<const TMyData*>* listed = nullptr, TDateKeyMemo* dateKeys = nullptr);

}  // namespace wzk
