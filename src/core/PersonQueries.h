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
#include <QStringView>

namespace wzk {

class TMyData;
class TPerson;

// ---- lookups on the person's root --------------------------------------------------
// The n-th (0-based) top-level line with exactly the tag; the tag "INDI"
// gives the root itself whatever n is.
TMyData* FindFact(TPerson* person, QStringView tag, int n);
// True when the node is a top-level line of the person.
bool OwnsNode(TPerson* person, const TMyData* node);
// The number of top-level entries whose entry text is the tag.
int CountTagEntries(TPerson* person, QStringView tag);
// Moves the line with its sub-lines from its parent to the end of the
// person's lines; false for a null line.
bool AdoptFact(TPerson* person, TMyData* node);
// The first top-level line with the tag that has no content; null when none.
TMyData* FindEmptyFact(TPerson* person, QStringView tag);
// The first top-level line with the tag, an empty value and one sub-line
// only, a "TYPE" line with exactly the type.
TMyData* FindBareFactWithType(TPerson* person, QStringView tag, QStringView type);

// ---- tests and collections ------------------------------------------------------------
// Lines with the tag anywhere in the person's tree (root included) and in
// its own family records; links are not followed.
int CountTagDeep(TPerson* person, QStringView tag);
// A partner of an own family (last family first) has a father or a mother.
bool HasPartnerWithParents(TPerson* person);
// The i-th and j-th own (parent) families describe one partnership.
bool FamiliesLookAlike(TPerson* person, int i, int j);
bool ParentFamiliesLookAlike(TPerson* person, int i, int j);
// The person and the partner share a family as HUSB or WIFE; with a null
// partner: one of the person's families lacks a partner.
bool ShowsDescendantsWith(TPerson* person, TPerson* partner);
// Unless already in the list: the person at the front, then its father's
// ancestors, then its mother's, each person once (the list ends in the
// reverse of the visiting order, the person last).
void CollectAncestors(TPerson* person, QList<TPerson*>& list);

// Two family records describe the same partnership: their marriage dates
// and places agree (one family has neither, or each pair is equal ignoring
// case, one contains the other, or one side is empty), and they have the
// same husband and wife, or share one partner while the other is missing on
// one side and every child of the family with fewer children is a child of
// the other.  False when either is null.
bool IsSameFamily(const TMyData* a, const TMyData* b);

}  // namespace wzk
