#pragma once
// Small tree services for callers that rewrite record trees: link values
// renamed after records got new ids, a node moved with its subtree under
// another parent, and a child line moved to the front.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace wzk {

class TMyData;

// A renumbering of one record type: the old ids in the store's order (with
// their "@" delimiters), and per record that got a new id, that id with the
// index of its old id.  The lookups are built once, so one renumbering can
// be applied to every record of the store in linear time.
class TLinkRemapping {
public:
    TLinkRemapping(const QStringList& oldIds, const QList<QPair<QString, int>>& newIds);
    // Replaces link values (exact text) in the node's subtree down to 20
    // levels below it; the number replaced.  Only the stored text changes.
    int Remap(TMyData* node) const { return RemapAtDepth(node, 0); }

private:
    int RemapAtDepth(TMyData* node, int depth) const;
    QHash<QString, QString> m_newIdOf;
};

int RemapLinks(TMyData* node, const QStringList& oldIds, const QList<QPair<QString, int>>& newIds);

// Moves the node with its subtree to the end of the new parent's lines
// under the tag, levels renumbered; a node already there moves to the end
// (never twice in one list).  False for a record root held by the store and
// for a move under the node itself or below it.
bool MoveNodeUnder(TMyData* newParent, const QString& tag, TMyData* node);
void SetNodeLevels(TMyData* node, int level);
// The first child with the tag goes to the front of the node's lines.
void MoveChildToFront(TMyData* node, QStringView tag);

}  // namespace wzk
