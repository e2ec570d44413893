#pragma once
// The person collectors of the box charts: which relatives of a start
// person get a frame, in which row and at which index, and how the frames
// are linked.  They compute no coordinates; the layout keeps the order they
// chose.  The descendant collectors grow a grid downward (children in the
// next row) through the grid's expansion; the kinship collector grows a grid
// upward (parents in the next row) breadth first with an explicit queue, so
// that a pedigree collapse or a person who is their own ancestor in a broken
// file ends instead of recursing.
//
// The person's WorkNumber is the usage counter while a chart is collected;
// the generator resets it before collecting.

#include "charts/ChartGrid.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace wzk {

class TPerson;

// Above this many frames the collectors stop adding (the generators then
// refuse the chart); a chart of exactly this many is accepted.
constexpr int kChartFrameLimit = 8000;
// Above this many frames the generators ask once whether to go on.
constexpr int kChartFrameQuestion = 2500;

// The first and second partner family of the person (indexes of its own
// families, -1 none): more common children first, then the partner with
// fewer families; with onlyShown, only families that ShowFamilyWith allows.
void ChoosePartnerFamilies(TPerson* person, bool onlyShown, int& first, int& second);
// The person's families in the order their partners are placed: the first,
// the second, then the others by index; first receives the first family.
std::vector<int> PartnerFamilyOrder(TPerson* person, int& first);
// Whether the first partner stands left of the person's frame.
bool FirstPartnerGoesLeft(TPerson* person);

class TChartCollector {
public:
    TChartCollector();
    ~TChartCollector();
    TChartCollector(const TChartCollector&) = delete;
    TChartCollector& operator=(const TChartCollector&) = delete;

    // The grids the collectors fill; the generator owns them through these.
    std::unique_ptr<TZqArray> AncestorGrid;
    std::unique_ptr<TZqArray> DescendantGrid;
    int DescendantGenerationLimit = -1;
    int ProbandRowOffset = 0;
    int KinshipSideState = -1;

    // ---- descendants (DescendantGrid, children in the next row)
    void PlacePartners(TRahmenData* frame, TPerson* person, int row);
    void CollectDescendantsEx(TRahmenData* frame, int row, bool add, int index, int limit);
    void CollectDescendants(TRahmenData* frame, int row, int limit) { CollectDescendantsEx(frame, row, true, -1, limit); }
    void CollectDescendantsAt(TRahmenData* frame, int row, int index, int limit)
    {
        CollectDescendantsEx(frame, row, true, index, limit);
    }
    void CollectDescendantsFlag(TRahmenData* frame, int row, bool add, int limit)
    {
        CollectDescendantsEx(frame, row, add, -1, limit);
    }
    void AddSiblings(TRahmenData* frame, int row, bool keepOrder, bool fullSiblingsOnly, int limit);
    static bool ShowsFamilyWith(TPerson* person, TPerson* partner);

    // ---- ancestors and kin (AncestorGrid, parents in the next row).  True
    // when the frame stays in the chart; a refused new frame is destroyed.
    bool CollectKinship(TRahmenData* frame, int row, bool add, int limit)
    {
        return CollectKinshipEx(frame, row, -1, add, limit);
    }
    bool CollectKinshipEx(TRahmenData* frame, int row, int index, bool add, int limit);
    // Persons whose parents were collected in this chart (a person's
    // ancestry is collected once, from its first frame).
    void ForgetVisits() { m_expanded.clear(); }

private:
    // One frame's turn: its siblings, then its parents; the new parent
    // frames are queued.
    void CollectAroundFrame(TRahmenData* frame, int row, int limit, std::vector<TRahmenData*>& queue);
    void PlaceSiblings(TRahmenData* frame, int row);
    void PlaceSiblingPartners(TRahmenData* sibling, int row, bool leftSide);
    // A sibling's partners beside it and, one row down, its children (and
    // theirs, down to the first row), as the options ask.
    void CollectKinPartnersAndChildren(TRahmenData* sibling, int row, bool leftSide);
    void PlaceChildrenBelow(TRahmenData* frame, int row);
    // The parent's partners other than the frame's other parent, at the
    // outer side of the parent (left for the father), with their common
    // children beside the frame's sibling block and their own partners.
    void PlaceStepPartners(TRahmenData* frame, TRahmenData* parentFrame, TPerson* otherParent, int row, bool leftSide,
                           std::vector<TRahmenData*>& queue);
    void PlaceHalfSiblings(TRahmenData* frame, TRahmenData* parentFrame, TRahmenData* stepFrame, int row,
                           bool leftSide);
    // The partner's other partners next to it (outside, away from the
    // frame); the outermost new frame, or null.
    TRahmenData* PlacePartnersOfPartner(TRahmenData* frame, TRahmenData* partner, int row, bool leftSide);
    // Where the parents of the frame go in the next row: -1 no room.
    int ParentSlot(int row, TRahmenData* frame) const;
    TRahmenData* NewFrame(TPerson* person);
    // A new frame of the person at index of the ancestor grid's row (-1
    // appends), its row set and the person's usage counter raised.
    TRahmenData* InsertNewFrame(TPerson* person, int row, int index);
    std::unordered_set<TPerson*> m_expanded;
};

// Whether ChartFrameCount allows one more frame.
inline bool ChartFrameRoom()
{
    return ChartFrameCount <= kChartFrameLimit;
}

}  // namespace wzk
