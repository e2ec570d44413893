#pragma once
// The widths of the editor's trees: the picture columns (those whose header
// shows a mark instead of a caption: the fact lists' age and markers, the
// task list's priority, the life course's age) follow their width tag, and
// the sort column is wider by its glyph.

#include <QList>

class QTreeView;

namespace wzk {

// A picture column and its own width (at 96 dpi) beyond the common width.
struct TTreeColumnTag {
    int column = 0;
    int tag = 0;
};

// Every picture column gets its tag, scaled to the screen, plus extra; the
// sort column 20 pixels more.  extra -1: the smallest width plus scaled tag
// over the tree's shown columns.  The other columns keep their widths.
void SetTreeColumnWidths(QTreeView* tree, const QList<TTreeColumnTag>& pictureColumns, int extra);
// SetTreeColumnWidths with -1: the picture columns keep their present
// common width.
void AutoSizeTreeColumns(QTreeView* tree, const QList<TTreeColumnTag>& pictureColumns);
// The picture columns of both fact lists: the age (12 wider) and the marks.
const QList<TTreeColumnTag>& FactListPictureColumns();

}  // namespace wzk
