#pragma once
// The facts of a record as entries of a pick list (one text line per fact,
// the fact line as object) and as top-level nodes of a fact tree, and the
// person's trees: its facts, a partnership's facts and the life course with
// the relatives' events and those at which it stood godparent or witness.
//
// An event-like fact is a direct line of a person's or family's root that
// the tag catalogue flags as an event of that record kind, at level 1 or
// less, of tag kind 1 or 5.  A dated event is one whose DATE holds a value.
//
// Like the family functions these take the node (or the person) first.

#include <QString>

#include <deque>

namespace wzk {

class TMyData;
class TPerson;
class TStringList;

// One top-level node of a fact tree: the line it shows and the spare byte,
// 1 for a line of another record that came in through the person's
// godparent or witness references.
struct TFactTreeNode {
    TMyData* Data = nullptr;
    quint8 Dummy = 0;
};

// The model of a fact tree view: every node is a top-level node.  Clearing
// and sorting are the caller's business; a view model wraps it.
class TFactTree {
public:
    // A new top-level node carrying the line (Dummy 0); the node stays where
    // it is while the tree lives.
    TFactTreeNode* AddChild(TMyData* data);
    int Count() const { return int(m_nodes.size()); }
    TFactTreeNode& Node(int i) { return m_nodes[size_t(i)]; }
    const TFactTreeNode& Node(int i) const { return m_nodes[size_t(i)]; }
    void Clear() { m_nodes.clear(); }

private:
    std::deque<TFactTreeNode> m_nodes;
};

// The life-course tree shows events at which the person stood godparent
// (witness); on at start, not stored.
extern bool CVGodparentData;
extern bool CVWitnessData;

// ---- fact lists ---------------------------------------------------------------------
bool IsEventLikeFact(const TMyData* line);
// The list line of a fact: label, " (" family label ")" when given, and
// ": " and its text (name text, or value, date and place) when that says
// more than "Y".  Empty for a fact without label.
QString GetFactListLine(const TMyData* fact, const QString& familyLabel);
// The direct children but the excluded one whose tag carries the property
// flag at the position (person table without label, family table with one).
void AddFactsToList(const TMyData* record, int position, TStringList& list, const TMyData* excluded);
void AddFactsToListEx(const TMyData* record, int position, TStringList& list, const TMyData* excluded,
                      const QString& label);
// One entry with the fact as object, for an event-like fact with a label.
void AddFactListEntry(const TMyData* fact, TStringList& list, const QString& label);
// The node (unless it is a record other than a person or family, or a
// marker is given) and its event-like facts as top-level nodes; returns the
// node's number of direct children.
int AddFactsToTree(TMyData* node, TFactTree& tree, TFactTreeNode* marker);

// ---- dated events -------------------------------------------------------------------
void AddDatedEventsToTree(TMyData* record, TFactTree& tree);
int CountDatedEvents(const TMyData* record);
// The n-th (0-based) dated event in child order; null when there is none.
TMyData* GetDatedEvent(const TMyData* record, int n);
int CountDatedEvents(const TPerson* person);
TMyData* GetDatedEvent(const TPerson* person, int n);

// ---- the person's trees and list ---------------------------------------------------
int AddFactsToTree(TPerson* person, TFactTree& tree);
// The facts of the i-th own family; 0 and the tree untouched without it.
int AddFamilyFactsToTree(TPerson* person, TFactTree& tree, int i);
// The life course: own and partnership dated events; with CVRelativesData
// the partners', children's and parents' events within the lifetime (and
// every child's birth or christening); the godparent and witness events.
void FillLifeEventsTree(TPerson* person, TFactTree& tree);
// The person's facts, then each own family's labelled by the partner's name
// (or "Partner" and the family's number).
void AddFactsToList(TPerson* person, int position, TStringList& list, const TMyData* excluded);

// ---- filters and tasks --------------------------------------------------------------
// A direct child whose tag is in the tag list and whose PLAC value is in the
// place list (an empty list passes everything); the lists' own case rules.
bool HasFactWithTagAndPlace(const TMyData* record, const TStringList& tags, const TStringList& places);
// The 0-based priority of a research task: "PRTY", else "_PRIORITY" - 1,
// else the default.
int GetTaskPriority(const TMyData* task, int defaultPriority);

}  // namespace wzk
