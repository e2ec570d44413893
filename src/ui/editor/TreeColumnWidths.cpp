/*
 * Sizes the picture columns of a tree header as scaled tag plus a shared extra width, which is
 * either given or measured from the header's present sections.
 */
#include "ui/editor/TreeColumnWidths.h"

#include "core/PersonFactModel.h"
#include "ui/widgets/WindowHelpers.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <climits>

namespace wzk {

namespace {

// Adding 0.5 before the cut rounds to the nearest pixel: tag 12 at 120 dpi gives 15, at 100 dpi
// 12.5 becomes 13.
int ScaledTag(int tag, int dpi) { return int(tag * dpi / 96.0 + 0.5); }

int TagOf(const QList<TTreeColumnTag>& columns, int column)
{
    for (const TTreeColumnTag& c : columns)
        if (c.column == column)
            return c.tag;
    return 0;
}

}  // namespace

void SetTreeColumnWidths(QTreeView* tree, const QList<TTreeColumnTag>& pictureColumns, int extra)
{
    QHeaderView* header = tree ? tree->header() : nullptr;
    if (!header)
        return;
    const int dpi = GetScreenDpi();
    if (extra == -1) {
        extra = INT_MAX;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                extra = std::min(extra, header->sectionSize(i) + ScaledTag(TagOf(pictureColumns, i), dpi));
        // INT_MAX still standing means no column is shown, so there is nothing to measure, and
        // adding a tag to it below would overflow.
        if (extra == INT_MAX)
            return;
    }
    // Without a sort indicator, -1 matches no picture column and the 20 pixels are left out.
    const int sorted = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
    for (const TTreeColumnTag& c : pictureColumns)
        header->resizeSection(c.column, ScaledTag(c.tag, dpi) + extra + (c.column == sorted ? 20 : 0));
}

void AutoSizeTreeColumns(QTreeView* tree, const QList<TTreeColumnTag>& pictureColumns)
{
    SetTreeColumnWidths(tree, pictureColumns, -1);
}

const QList<TTreeColumnTag>& FactListPictureColumns()
{
    static const QList<TTreeColumnTag> columns{
        {fcAge, 12}, {fcAddress, 0}, {fcNotes, 0}, {fcSources, 0}, {fcMedia, 0}, {fcPrivacy, 0}};
    return columns;
}

}  // namespace wzk
