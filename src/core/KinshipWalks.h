#pragma once
// Walks over the relatives of a person that number or mark the persons they
// reach: generation depths, the common ancestor of two persons, connected
// groups ("islands"), the navigator's ancestor table, the placement tests of
// the charts, one step of the relationship search and the lineage colours.
//
// They use the per-computation fields of TPerson: WorkNumber as visit mark
// and number (0: not reached), Index, Group, Color and ColorDepth.  The
// caller resets them first (ResetPersonNumbers or ResetPersonWorkFields).
// A chain of relatives can be as deep as the data, so every walk that
// follows relatives keeps its own work list instead of recursing.
//
// A person argument may be null wherever a walk starts at a relative that
// may be missing.

#include <QHash>
#include <QList>

// Person-level operations of these files are free functions taking the person
// first (AncestorDepth(p, 1), SortFactsByDate(p), ...), named as the matching
// TPerson methods; a null person is allowed where it means "nobody".
//
// KinshipWalks.h: generation depths, FindCommonAncestor (program-wide
// CommonAncestorGen1/2), FindNearestCommonAncestor (breadth first with
// shortest distances and both lines down; for the common-ancestor chart and
// the common-ancestor window), NumberAncestorGenerations (generation numbers
// by the longest line, loops left out), FindKinChain (one shortest chain of
// parent, child and partner steps) (these three use no work field),
// MarkConnectedGroup, FillAncestorTable, the placement tests, ExpandRelatives,
// the lineage colours (kReferenceColor ...). Every walk keeps its own work
// list (no recursion; a chain of 200,000 generations is a test) and visits and
// numbers persons in the order a recursive walk would (MarkConnectedGroup
// marks each person when it first reaches it). Walks look families up
// without repairing a "FAMS" line that names none (no GetFamily/GetSpouse
// inside a walk).

namespace wzk {

class TPerson;

// Generations seen at the meeting points of the common-ancestor search, on
// the first and on the second person's side (smallest absolute values).
extern qint32 CommonAncestorGen1;
extern qint32 CommonAncestorGen2;

// Lineage colours (0x00BBGGRR).
constexpr qint32 kReferenceColor = 0x7C5C45;
constexpr qint32 kDescendantColor = 0xFFD9FF;
constexpr qint32 kFatherLineColor = 0xC8AD93;
constexpr qint32 kFathersMotherLineColor = 0x8FC49C;
constexpr qint32 kMotherLineColor = 0x231DC0;
constexpr qint32 kMothersMotherLineColor = 0x71CEE3;

// Numbers every ancestor not yet reached with its depth (the person with
// depth, its parents depth + 1, ...), father's line first; returns the
// greatest depth reached.  A person reached before answers with the number
// it has.  0 for a null person.
int AncestorDepth(TPerson* person, int depth);
// The same over the descendants (children of the child sequence, last first).
int DescendantDepth(TPerson* person, int depth);

// The known generations above the person (0 without parents) or below it
// through the children of its own families, counted level by level, each
// person once; cap + 1 as soon as more than cap are found.  Uses no work
// fields.
int CountAncestorGenerations(TPerson* person, int cap);
int CountDescendantGenerations(TPerson* person, int cap);

// One side of the common-ancestor search: generation 1 numbers the first
// person's ancestors 1, 2, 3 ...; generation -1 numbers the second person's
// -1, -2 ... and stops at every person numbered from the other side.
// Returns the meeting point with the smallest sum of both generations along
// the paths found first (the father's side on a tie); null when none.
// Caller: ResetPersonNumbers; both generations 0; FindCommonAncestor(a, 1);
// result = FindCommonAncestor(b, -1).
TPerson* FindCommonAncestor(TPerson* person, int generation);

// Gives every person connected to the person the group number and a
// generation relative to it (parents +1, partners and siblings 0, children
// -1), that of the first way that reaches it: each person is taken once, so
// a family of thousands of children costs each child once.  A start person
// already in a group only takes the generation.
void MarkConnectedGroup(TPerson* person, int group);
void MarkConnectedGroupFrom(TPerson* person, int group, int generation);

// Ancestor numbering into a list the caller has sized: position 1 the
// person, 2i the father and 2i + 1 the mother of position i; positions at
// or past the list's size are left out.
void FillAncestorTable(TPerson* person, QList<TPerson*>& table);
void FillAncestorTableFrom(TPerson* person, QList<TPerson*>& table, qint64 position);

// Placement tests of the charts (a person is marked when WorkNumber > 0).
bool ParentsMarked(TPerson* person);
bool PartnersMarked(TPerson* person, bool withChildren);
// A sibling counts as marked with a group number above 0 or a work number.
bool AllSiblingsMarked(TPerson* person);
int ParentFamilySiblingCount(TPerson* person);
// The child, searched from the last to the first, whose WorkNumber is n.
TPerson* FindChildWithNumber(TPerson* person, int n);

// One breadth-first step of the relationship search: parents, partners and
// children of the person not yet reached get its WorkNumber + 1 and join the
// queue; true as soon as the target is reached.
bool ExpandRelatives(TPerson* person, TPerson* target, QList<TPerson*>& queue);

// The child's mother when the person is its father, its father when the
// person is its mother, otherwise null.
TPerson* OtherParent(TPerson* child, TPerson* person);

// Lineage colouring below and above an already coloured person.
void ColorDescendants(TPerson* person);
void ColorAncestors(TPerson* person);
// Searching the children from the last: the first one coloured at depth 0
// or above; null when none.
TPerson* FirstColoredChild(TPerson* person);

// ---- kinship lines that hold under pedigree collapse and loops in the data
// None of these uses the persons' work fields.

// The nearest common ancestor of two persons: of all persons who are
// ancestors of both (a person counts as its own ancestor), the one with the
// smallest sum of the two shortest generation distances; on equal sums the
// one the second person's breadth-first walk (father before mother) meets
// first.  The lines run from the ancestor's child down to each person along
// shortest paths (empty where the person is the ancestor).
struct TCommonAncestry {
    TPerson* Ancestor = nullptr;
    int Distance1 = 0;  // generations between the ancestor and the first person
    int Distance2 = 0;  // ... and the second person
    QList<TPerson*> Line1;
    QList<TPerson*> Line2;
};
TCommonAncestry FindNearestCommonAncestor(TPerson* first, TPerson* second);

// Every ancestor of the person with its generation number: the person 1, and
// each ancestor 1 + the longest chain of generations down to the person (so
// an ancestor reached on paths of different length counts by the longest,
// and each ancestor of number k > 1 has a child of number k - 1 on the way
// down).  Ancestors that sit on a loop in the data and those above them
// only through it get no number.  Down holds, for each numbered ancestor,
// the child of number k - 1 through which it was numbered.
struct TAncestorGenerations {
    QHash<TPerson*, int> Number;
    QHash<TPerson*, TPerson*> Down;
    int Deepest = 0;  // the greatest number (1 for a person without parents)
};
TAncestorGenerations NumberAncestorGenerations(TPerson* person);

// One shortest chain of parent, child and partner steps from the first person
// to the second, breadth first from the second (father, mother, then each own
// family from the last: its partner and its children from the last).  The
// chain holds both ends; empty when the two are not connected or the same.
enum class TKinStep { Up, Down, Partner };
struct TKinChain {
    QList<TPerson*> Persons;
    QList<TKinStep> Steps;  // Steps[i] leads from Persons[i] to Persons[i + 1]
};
TKinChain FindKinChain(TPerson* first, TPerson* second);

}  // namespace wzk
