#pragma once
// The grid every box chart is laid out on: rows numbered from 1 (one per
// generation), each an ordered list of frames from left to right (indexes
// from 0).  The grid owns its frames: a frame enters a row as a
// std::unique_ptr and leaves it the same way (Delete), or is destroyed by the
// grid after it was taken out of its row (Destroy).  Destroying the grid
// frees every frame still in it.
//
// During the layout a frame's parents stand in the next row and its children
// in the previous one (row 1 the youngest generation); the descendant
// expansion works the other way round and the generators turn the grid over
// with Flip around it.

#include "charts/ChartFrame.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace wzk {

struct TChartSizes;

class TZqArray {
public:
    using TRow = std::vector<std::unique_ptr<TRahmenData>>;

    TZqArray() = default;
    ~TZqArray();
    TZqArray(const TZqArray&) = delete;
    TZqArray& operator=(const TZqArray&) = delete;

    // ---- storage (a frame's Row field is the caller's business)
    // Appends the frame to row (1 or more; empty rows are made up to it);
    // returns its index.
    int Add(int row, std::unique_ptr<TRahmenData> frame);
    // A row below 1 counts as 1; a negative or too large index appends.
    void Insert(int row, int index, std::unique_ptr<TRahmenData> frame);
    // Takes the frame out of the row and hands it back (null when there is
    // none); with unlink, every frame of the grid first forgets it.
    std::unique_ptr<TRahmenData> Delete(int row, int index, bool unlink = false);
    // Takes the frame out of its row and destroys it.
    void Destroy(int row, int index);
    // Moves the frame at from to stand at index to of the same row (to
    // counted before the removal).
    void Move(int row, int from, int to);

    int RowCount() const { return int(m_rows.size()); }
    int RowSize(int row) const
    {
        const TRow* r = RowAt(row);
        return r ? int(r->size()) : 0;
    }
    int MaxRowSize() const;
    int FrameCount() const;
    // The layout passes ask these millions of times: inline.
    TRahmenData* GetFrame(int row, int index) const
    {
        const TRow* r = RowAt(row);
        return r && index >= 0 && index < int(r->size()) ? (*r)[size_t(index)].get() : nullptr;
    }
    TPerson* GetPerson(int row, int index) const;
    int IndexOf(int row, const TRahmenData* frame) const
    {
        return frame && frame->m_gridRow == row && RowAt(row) ? frame->m_gridIndex : -1;
    }
    int IndexOfPerson(int row, const TPerson* person) const;
    TRahmenData* FindPerson(const TPerson* person) const;
    TRahmenData* FindPersonInRow(int row, const TPerson* person) const;
    TRahmenData* FindOtherFrameOfPerson(const TRahmenData* frame) const;
    bool Contains(const TRahmenData* frame) const;
    static int IndexOfPersonInList(const TFrameList* list, const TPerson* person)
    {
        return wzk::IndexOfPersonInList(list, person);
    }
    // Every frame, rows from the first, each row left to right.
    TFrameList AllFrames() const;

    // ---- whole-grid maintenance
    void Renumber();
    void Flip();
    void ClearMarks();
    void ClearFlags();
    int ShiftMarked(int dx, qint64 label = 1);
    void ShiftRow(int row, int from, int dx);
    void RemoveRedundantFrames() {}
    void LinkLoneSiblings();
    void MoveLonePartners();

    // ---- geometry of the layout passes
    qint32 MaxRightX() const;
    qint32 MinLeftX() const;
    qint32 GapToLeft(const TRahmenData* frame, int unit) const;
    bool IsMarkContiguous(qint64 label);
    qint32 FreeSpaceRight(int unit, qint64 label = 1);
    qint32 FreeSpaceLeft(int unit, qint64 label = 1);

    // ---- completeness
    bool SiblingsComplete(TPerson* person) const;
    bool ParentsComplete(TPerson* person) const;

    // ---- neighbourhood queries
    bool ChildLineBetween(const TRahmenData* a, const TRahmenData* b) const;
    bool PartnerBetween(const TRahmenData* a, const TRahmenData* b) const;
    bool PartnerBetweenIndices(int row, int i, int j) const;
    bool ForeignFrameBetween(const TRahmenData* a, const TRahmenData* b) const;
    bool SiblingSpanReaches(int row, int index, bool inclusive) const;
    bool PartnerSpanReaches(int row, int index, bool inclusive) const;
    bool PartnerSpanCrossesFrame(int row, const TRahmenData* frame) const;
    bool IsInsideSiblingGroup(int row, const TRahmenData* frame) const;
    int FindInsertIndex(int row, int from, bool inclusive, int to) const;
    int FindInsertIndexByPartners(int row, int from, bool inclusive, int to) const;
    int CoupleLeftIndex(int row, int index) const;
    int CoupleRightIndex(const TRahmenData* frame) const;
    int MinParentIndex(int row, const TRahmenData* frame) const;
    int MaxParentIndex(int row, const TRahmenData* frame) const;
    int MinParentIndexFrom(int row, int index) const;
    int MaxParentIndexUpTo(int row, int index) const;
    int MaxParentPersonIndex(int row, TPerson* person) const;
    bool FatherFrameHasChild(int row, TPerson* person) const;
    bool MotherFrameHasChild(int row, TPerson* person) const;
    bool ParentFrameHasChild(int row, TPerson* person) const;
    bool FrameHasSiblingPerson(int row, const TPerson* person, const TPerson* sibling) const;
    int MaxChildIndex(const TRahmenData* frame) const;
    int MinSingleParentChildIndex(const TRahmenData* frame) const;
    int MaxChildIndexAt(int row, int index) const;
    int LastChildIndexLeftOf(int row, int index) const;
    int FirstChildIndexRightOf(int row, int index) const;
    int InsertIndexBeforeNextChildren(int row, int index) const;
    int InsertIndexAfterPreviousChildren(int row, int index) const;
    int MinChildIndexWith(int row, const TRahmenData* frame, const TRahmenData* partner) const;
    bool NoChildrenFrom(int row, int index) const;
    bool FirstPartnerIsLeft(int row, const TRahmenData* frame) const;
    bool NeighbourHasSameParents(int row, const TRahmenData* frame, const TRahmenData* parentA,
                                 const TRahmenData* parentB) const;
    bool ChildLinesCross(int row, const TRahmenData* frame, const TRahmenData* parentA,
                         const TRahmenData* parentB) const;
    bool ChildLinesCrossFrames(const TRahmenData* frame, const TRahmenData* parentA,
                               const TRahmenData* parentB) const;
    TRahmenData* GetDescentLineOwnerOrNarrower(TRahmenData* a, TRahmenData* b) const;

    // ---- layout passes (the unit is the spacing unit of the layout)
    bool CloseGaps(int a);
    bool AlignChildrenWithCouples(int a);
    void CloseSiblingGaps(int a);
    void CompactGroups(int a);
    void CompactGroupsRight(int a);
    void CloseColumnGaps(int a);
    void PushChildrenRight(bool downward, int row, int factor, int a, int dx, int index);
    void PushParentsRight(bool upward, int row, int a, int dx, int index);

    // The passes find a group by what lies beyond its walls when the chart is
    // one connected piece (the smaller side is walked); off, every group is
    // walked itself.  Both give the same groups; tests compare them.
    static bool GroupShortcut;

    // ---- descendant expansion and merging (the expansion's orientation)
    // Puts a new frame into row (at index, or appended for -1) and grows the
    // chart below it; lastRow -1 sets no limit.  A frame that may not be
    // placed is destroyed (and the frame counter lowered).
    void ExpandDescendants(std::unique_ptr<TRahmenData> frame, int row, int index, int lastRow);
    // The same for a frame already standing in row; a given index (its own)
    // steers where its new children go.
    void ExpandDescendants(TRahmenData* frame, int row, int lastRow);
    void ExpandDescendants(TRahmenData* frame, int row, int index, int lastRow);
    // Expands a new frame together with frames for its siblings; the grid
    // takes the frame over.
    void ExpandWithSiblings(std::unique_ptr<TRahmenData> frame, int row, bool keepOrder, bool fullSiblingsOnly,
                            int lastRow);
    void MergeAdjacentDuplicates();
    // Destroys a frame a collector made that stands in no row: its person's
    // usage counter stays, the frame counter is lowered.
    static void Discard(TRahmenData* frame);

private:
    friend class TChartLayout;
    TRow* RowAt(int row) { return row >= 1 && row <= RowCount() ? &m_rows[size_t(row - 1)] : nullptr; }
    const TRow* RowAt(int row) const { return row >= 1 && row <= RowCount() ? &m_rows[size_t(row - 1)] : nullptr; }
    void EnsureRows(int row);
    void Reindex(int row, int from);
    // The frame at (row, index) adjacent in its row; null at the ends.
    TRahmenData* LeftNeighbour(const TRahmenData* f) const;
    TRahmenData* RightNeighbour(const TRahmenData* f) const;
    // An index in the adjacent row (row - 1 first, then row + 1), -1.
    int IndexInAdjacentRows(int row, const TRahmenData* f) const;

    // The marking of the layout passes: every frame given a mark since the
    // last ResetMarks is logged once, so clearing, testing and moving a group
    // cost its size, not the grid's.
    void ResetMarks();
    void SetMark(TRahmenData* f, qint64 label);
    void MarkFrom(TRahmenData* f, qint64 label);
    bool ContiguousIn(const TFrameList& frames, qint64 label);
    qint32 FreeSpaceIn(const TFrameList& frames, int unit, qint64 label, bool right) const;
    qint32 FreeRightIn(const TFrameList& frames, int unit, qint64 label) const
    {
        return FreeSpaceIn(frames, unit, label, true);
    }
    qint32 FreeLeftIn(const TFrameList& frames, int unit, qint64 label) const
    {
        return FreeSpaceIn(frames, unit, label, false);
    }
    void ShiftIn(const TFrameList& frames, int dx, qint64 label);

    // A group of the passes: the frames reachable from a start frame without
    // passing the walls.  While the passes run the graph does not change,
    // so what a group is (contiguous or not, its run of indexes in each row,
    // which walls have a parent in it) is kept for the next time the same
    // group is asked for; only its positions are read afresh.
    struct TGroupRun {
        int row, lo, hi;
    };
    struct TGroupSummary {
        bool contiguous = true;
        std::vector<TGroupRun> runs;
        std::vector<const TRahmenData*> wallsWithParentInside;
        bool HasParentInside(const TRahmenData* wall) const;
    };
    struct TGroupKeyHash {
        size_t operator()(const std::vector<const TRahmenData*>& key) const;
    };
    const TGroupSummary& GroupOf(TRahmenData* start, std::vector<TRahmenData*> walls);
    qint32 FreeSpaceOf(const TGroupSummary& group, int unit, bool right) const;
    qint32 FreeRightOf(const TGroupSummary& group, int unit) const { return FreeSpaceOf(group, unit, true); }
    qint32 FreeLeftOf(const TGroupSummary& group, int unit) const { return FreeSpaceOf(group, unit, false); }
    void ShiftGroup(const TGroupSummary& group, int dx);
    // Moves the group of d's first parent beside a sibling group by at most
    // want; returns how far it moved.
    qint32 MoveParentsBeside(const TGroupSummary& group, TRahmenData* s, TRahmenData* d, int a, qint32 want,
                             bool right);
    // Groups are kept between calls only while the passes of one layout run.
    void KeepGroups(bool keep);
    bool GroupByPieces(TRahmenData* start, const std::vector<TRahmenData*>& walls, TGroupSummary& group);
    int FirstFilledRow() const;

    // The connected groups of the whole grid labelled 1, 2, ... (rows from
    // the first, each from its last frame); one frame list per label.
    std::vector<TFrameList> LabelGroups();
    // Moves every contiguous group as far as it can to one side, in label
    // order (upward) or the reverse; true when one moved.
    bool SweepGroups(const std::vector<TFrameList>& groups, int a, bool right, bool upward);

    // Where a new child goes in its row between the children of the frames
    // before (after) and after (before) its parents: -1 appended (nothing
    // after), 0 (nothing before), else FindInsertIndex; kNoSlot when that
    // finds no place.
    static constexpr int kNoSlot = -2;
    int ChildSlot(int childRow, int after, int before) const;

    // Expansion: with add set the grid owns the frame from the call on.
    void Expand(TRahmenData* frame, int a, bool add, int b, int c);
    void ExpandFamilies(TRahmenData* frame, int a, int b, int c);
    void ExpandWithoutPartners(TRahmenData* frame, int a, int c);

    std::vector<TRow> m_rows;
    TFrameList m_marked;
    quint32 m_markEpoch = 1;
    bool m_marksTracked = false;
    std::vector<int> m_rowScratch;
    std::vector<int> m_touchedRows;
    std::vector<std::pair<int, int>> m_restScratch;
    std::vector<int> m_pieceParent;
    std::vector<std::vector<TRahmenData*>> m_pieceQueue;
    bool m_keepGroups = false;
    bool m_oneComponent = false;
    std::unordered_map<std::vector<const TRahmenData*>, TGroupSummary, TGroupKeyHash> m_groups;
    TGroupSummary m_lastGroup;
};

}  // namespace wzk
