#pragma once
// Recursive questions and changes across a record: does a line with a tag
// and value exist, delete every such line, collect the linked records and
// the places, the output text of all lines of a tag, the mark byte with
// which renderers remember the lines they wrote, privacy and contact tests.
//
// A person's own families count as part of the person: a walk that meets a
// "FAMS" line goes on into the family record it names.  No other link is
// followed.  Families hold no FAMS lines; should a broken file give one
// anyway, a walk never follows a second FAMS link inside a family.

#include <QString>
#include <QStringView>

#include <initializer_list>

// core/NodeSearch.h: tag/value searches, DeleteTagValue, collectors,
// CollectTagText, SetMark/SetMarkByTag, privacy and contact tests. A walk that
// meets a FAMS line goes into the family, never into a second family from
// inside one. NodeSearchHooks.SameContentAs is the record merge's comparison
// once the quality tools install it (a plain content comparison until then).
// The other partner of a family is GetOtherPartner of Family.h.
//
// The record merge that NodeSearchHooks.SameContentAs,
// PlaceIndexHooks.MergeRecords and RepairServices receive is src/quality/ (see
// its README).

namespace wzk {

class TMyData;
class TStringList;

// True when the node or a line below it has exactly the tag and value.
// follow decides only whether the node itself, as a FAMS line, leads into
// its family; below the node families are always followed.
bool ContainsExactTagValueEx(const TMyData* node, const QString& tag, const QString& value, bool follow);
bool ContainsExactTagValue(const TMyData* node, const QString& tag, const QString& value);
// The same with the value compared ignoring letter case (user's locale).
bool ContainsTagValue(const TMyData* node, const QString& tag, const QString& value);
// A line of the tree holding the same content as the other node.
bool ContainsEqualNode(const TMyData* node, const TMyData* other);
// Deletes every line below the node with exactly the tag and value (the
// node itself stays).  True when anything was deleted.
bool DeleteTagValue(TMyData* node, const QString& tag, const QString& value);

// Adds the xref of every line with the tag that names an existing record,
// with the record's root as object (duplicates as the list allows).
void CollectLinkedRecords(const TMyData* node, const QString& tag, TStringList& list);
// Adds the place of each direct line (first PLAC, else the address town).
void CollectPlaces(const TMyData* node, TStringList& list);
// The output text of the node when it has the tag, else (on a record root
// or a top-level line) of its direct lines with the tag, joined by CR LF or,
// for notes and sources with ReplaceNewlines, by "; ".
QString CollectTagText(const TMyData* node, const QString& tag);

// The mark byte of the node and everything below it.
void SetMark(TMyData* node, quint8 mark);
// The same without going on into the families of FAMS lines.
void SetMarkWithinRecord(TMyData* node, quint8 mark);
// SetMark on the first lines with the tag on every branch.
void SetMarkByTag(TMyData* node, QStringView tag, quint8 mark);
// SetMarkByTag for each of the tags, in one walk.
void SetMarkByTags(TMyData* node, std::initializer_list<QStringView> tags, quint8 mark);

// RESN "privacy"/"confidential" or _PRIV "y" (letter case ignored).
bool IsPrivate(const TMyData* node);
// RESN "confidential" to make private, no RESN to make public; drops _PRIV.
// False when the state already was the asked one.
bool SetPrivate(TMyData* node, bool on);
// Only contact lines (PHON, EMAIL, FAX, WWW) and citations, at least one
// contact line.
bool IsContactOnly(const TMyData* node);

// The node comparison of the record merge, when installed; without it a
// plain comparison of tags, values and children (dates and places for the
// main events, the file lines for media) is used.
struct TNodeSearchHooks {
    bool (*SameContentAs)(const TMyData* a, const TMyData* b) = nullptr;
};
extern TNodeSearchHooks NodeSearchHooks;

}  // namespace wzk
