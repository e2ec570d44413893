#pragma once
// Small operations on any node of a record tree: counting lines by tag,
// finding an empty line or a bare typed fact, moving and copying subtrees,
// the key of a fact kind, bulk value changes over a whole tree (place
// details, renamed places), trimming every value, counting the values that
// hold a search text, and two media lookups.
//
// Tags are compared exactly unless said otherwise.

#include <QList>
#include <QString>
#include <QStringView>

// core/NodeUtils.h: counts, AdoptChild (refuses loops and registered roots),
// AppendCopy, bulk value changes, TrimValues (also TPerson::TrimValues with
// its log heading), CountTextMatches, HasMediaFile, CountImageMedia.
// core/EventStats.h: fact counts and the date-ordered collectors of one
// record.
//
// Subtree walks over nodes use explicit stacks (a hostile file may nest lines
// deeply); CountTextMatches stops at depth 20.

namespace wzk {

class TMyData;
class TStringList;

// ---- counting and finding ---------------------------------------------------------
int CountChildren(const TMyData* node, QStringView tag);
// The children with the tag, in order, read in one walk (asking by index
// would walk the lines again for each).
QList<TMyData*> ChildLinesWithTag(const TMyData* node, QStringView tag);
// Children with the tag whose TYPE display text equals the text exactly.
int CountChildrenOfKind(const TMyData* node, QStringView tag, const QString& text);
// Entries of the child list whose entry text equals the tag.
int CountTagEntries(const TMyData* node, QStringView tag);
// The lines with the node's tag under its parent (the node included); 1
// for a node without parent.
int CountSameTagSiblings(const TMyData* node);
// Nodes of the subtree, the node included, with the tag.
int CountTagDeep(const TMyData* node, QStringView tag);
// Some node of the subtree, the node included, has the tag.
bool HasTagDeep(const TMyData* node, QStringView tag);
TMyData* FindEmptyChild(const TMyData* node, QStringView tag);
// The first child with the tag, no value and exactly one line: a TYPE of
// the given value.
TMyData* FindBareFactWithType(const TMyData* node, QStringView tag, const QString& type);

// ---- moving and copying --------------------------------------------------------------
// Moves the child with its subtree to the end of the node's lines (levels
// renewed, links and registration untouched).  False for a null child, a
// record root still held by the store, and for the node itself or one of
// its ancestors (which would make a loop).
bool AdoptChild(TMyData* node, TMyData* child);
// Appends a deep copy of the source; "CONC" and "CONT" lines continue the
// value as the readers do.  0 for a null source, else 1.
int AppendCopy(TMyData* node, const TMyData* source);

// The tag, "." and the TYPE value (both trimmed); the tag alone without type.
QString GetTagWithType(const TMyData* node);

// ---- bulk changes ------------------------------------------------------------------------
// In the subtree, on every node with exactly the tag and value: each
// name=value line of the settings sets the path to the value, an empty value
// deletes the path.
void ApplyValuesWhere(TMyData* node, QStringView tag, const QString& value, const TStringList& settings);
// The same with the settings the table holds (as the object of the entry
// named by the node's value) for each node with the tag.
void ApplyValuesFromTable(TMyData* node, QStringView tag, const TStringList& table);
// Every node with the tag and the old value gets the new one; place values
// keep the place index in step.
void ReplaceValueWhere(TMyData* node, QStringView tag, const QString& oldValue, const QString& newValue);
// Trims control characters and blanks at both ends of every value; each
// change marks the data modified and adds a line to the log when given.
bool TrimValues(TMyData* node, TStringList* log);
// The values containing the text (exact) in the subtree; matches in linked
// sources, notes and media count through the linking line; a family is
// searched through its FAMS line; ends 20 levels deep.
int CountTextMatches(const TMyData* node, const QString& text, TStringList* list, int depth);

// ---- media ----------------------------------------------------------------------------------
// A media entry of the node stores the file name (ASCII case ignored).
bool HasMediaFile(const TMyData* node, const QString& fileName);
// The node's OBJE and FILE lines (links followed to their record) that
// store a picture file.
int CountImageMedia(const TMyData* node);

}  // namespace wzk
