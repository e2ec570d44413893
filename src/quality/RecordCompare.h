#pragma once
// The tests that decide whether two tag nodes describe the same thing
// closely enough for the record merge to unite them, from the strictest to
// the loosest.  Only IsSameMediaAs changes data.
//
// Sub-lines are looked up on the other side by tag (the first child with
// the tag); texts compare exactly unless said otherwise.  For BIRT, CHR,
// DEAT and MARR the line's own value is not compared (its content lies in
// the sub-lines).  Links are resolved with the line's own tag as record
// type; a chain of links that leads back to itself ends as "different".

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringView>

namespace wzk {

class TMyData;

// The first child whose tag is exactly the given one (the merge's lookup of
// a counterpart line); null when none.
TMyData* FirstChildWithTag(const TMyData* node, QStringView tag);

// Same tag, same values (a link compared by the records it names, FILE by
// the media file) and the same sub-lines both ways, RIN, _UID and _ALTPATH
// aside; a sub-line without counterpart only counts when it has a value.
bool SameContentAs(const TMyData* a, const TMyData* b);
// Same tag and no conflicting value or sub-line; a sub-line without
// counterpart is no conflict.
bool IsCompatibleWith(const TMyData* a, const TMyData* b);
// The same with texts that overlap (one contains the other) agreeing.
bool IsLooselyCompatibleWith(const TMyData* a, const TMyData* b);
// An event whose date, place, TYPE, RELI, CAUS and ADDR agree where both
// have them, with at least one agreement.
bool MatchesEventDetails(const TMyData* a, const TMyData* b);
// The same media file (by path, by title and file name, or by size and
// time); the one side's FILE (and _ALTPATH) may be set to the other's.
bool IsSameMediaAs(TMyData* a, TMyData* b);
// Two lines that can be merged: the same tag and no contradiction.
bool IsMergeCompatible(const TMyData* a, const TMyData* b);

// What two lines of one tag must share for SameContentAs or
// IsMergeCompatible to pair them, so that a line need not be tried against
// every other.  Two lines pair only when
// - both have the same Value key and agree in the first value of every
//   sub-line tag that both have in Sub, or
// - both have the same Record key (links to records that may be alike)
//   and different Value keys;
// a line with Any set may pair with any line of its tag.
struct TMergePairing {
    bool Any = false;
    QString Record;
    QString Value;
    QMap<QString, QString> Sub;
};
// recordKeys keeps the keys of linked records between calls.
TMergePairing MergePairingOf(const TMyData* line, QHash<const TMyData*, QString>& recordKeys);

}  // namespace wzk
