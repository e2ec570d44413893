#pragma once
// Person-level queries: lookups that take a person in place of its "INDI"
// root, and tests that combine several lookups (a partner with parents, two
// families that describe one partnership, the partnerships the descendant
// poster follows, the ancestors the background record search walks).
//
// Own families are the records named by the "FAMS" lines, looked up without
// repairing a line that names none; a missing record counts as absent.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// PersonQueries.h: the node operations of NodeUtils.h/NodeSearch.h and Media.h
// on a person's root (overloads taking TPerson*; the media entries themselves
// are TPerson members), the media operations of the file formats through
// RecordWalkOps and CheckMediaFile, the picture tests, CountTagDeep and
// HasTagDeep (stops at the first line) with the own families,
// FamiliesLookAlike (FamilyRecordsLookAlike of core/RecordHelpers.h),
// CollectAncestors (membership by a hash set).
//
// Node operations are free functions taking the node first (null allowed),
// named as node methods would be; person forms are TPerson members or the
// forwarders of PersonQueries.h.

namespace wzk {

class TMyData;
class TPerson;
class TStringList;

// ---- the node operations of NodeUtils.h and NodeSearch.h on the person's
// root (false, 0, null or an empty text without a person) ------------------------
// The n-th (0-based) top-level line with exactly the tag; the tag "INDI"
// gives the root itself whatever n is.
TMyData* FindFact(TPerson* person, QStringView tag, int n);
// True when the node is a top-level line of the person.
bool OwnsNode(TPerson* person, const TMyData* node);
int CountTagEntries(TPerson* person, QStringView tag);
// Moves the line with its sub-lines to the end of the person's lines.
bool AdoptFact(TPerson* person, TMyData* node);
int AppendCopy(TPerson* person, const TMyData* source);
TMyData* FindEmptyFact(TPerson* person, QStringView tag);
TMyData* FindBareFactWithType(TPerson* person, QStringView tag, const QString& type);
// The list is cleared first.
void CollectLinkedRecords(TPerson* person, const QString& tag, TStringList& list);
void CollectPlaces(TPerson* person, TStringList& list);
QString CollectTagText(TPerson* person, const QString& tag);
bool ContainsExactTagValue(TPerson* person, const QString& tag, const QString& value);
bool ContainsExactTagValueEx(TPerson* person, const QString& tag, const QString& value, bool follow);
bool ContainsEqualNode(TPerson* person, const TMyData* node);
bool DeleteTagValue(TPerson* person, const QString& tag, const QString& value);
// The mark byte 0 over the person's tree.
void ClearMarks(TPerson* person);

// ---- media of the person's root (the media entries are TPerson members) ----------
bool IsDocumentOrIgnoredAt(TPerson* person, int i);
bool HasMediaFile(TPerson* person, const QString& fileName);
// The media operations of the file formats (RecordWalkOps of RecordWalks.h
// and MediaFiles.h) on the person's tree; nothing while not installed.
void RelinkMediaToFolder(TPerson* person, const QString& folder, bool copyFiles, int& changed, int& toCopy);
int ResolveMediaFiles(TPerson* person, const QString& folder, bool flag);
int CleanupMediaNodes(TPerson* person, const QString& folder, bool download, QStringList* report);
// The report text of missing media files, naming the person (empty when all
// are found).
QString CheckMediaFiles(TPerson* person, bool report, int* problems);
// The main picture (the image marked "_PRIM", else the first image)
// resolves to a file.
bool HasMainPictureFile(TPerson* person);
// Some image entry (the last first) resolves to a file.
bool HasImageFile(TPerson* person);

// ---- tests and collections ------------------------------------------------------------
// Lines with the tag anywhere in the person's tree (root included) and in
// its own family records; links are not followed.
int CountTagDeep(TPerson* person, QStringView tag);
// CountTagDeep(person, tag) >= 1, stopping at the first line found.
bool HasTagDeep(TPerson* person, QStringView tag);
// A partner of an own family (last family first) has a father or a mother.
bool HasPartnerWithParents(TPerson* person);
// The i-th and j-th own (parent) families describe one partnership
// (FamilyRecordsLookAlike); a missing family gives false.
bool FamiliesLookAlike(TPerson* person, int i, int j);
bool ParentFamiliesLookAlike(TPerson* person, int i, int j);
// The person and the partner share a family as HUSB or WIFE; with a null
// partner: one of the person's families lacks a partner.
bool ShowsDescendantsWith(TPerson* person, TPerson* partner);
// Unless already in the list: the person at the front, then its father's
// ancestors, then its mother's, each person once (the list ends in the
// reverse of the visiting order, the person last).
void CollectAncestors(TPerson* person, QList<TPerson*>& list);

}  // namespace wzk
