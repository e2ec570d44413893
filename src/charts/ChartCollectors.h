#pragma once
// The person collectors of the box charts: which relatives of a start
// person get a frame, in which row and at which index, and how the frames
// are linked.  They compute no coordinates; the layout keeps the order they
// chose.  The descendant collectors grow a grid downward (children in the
// next row) through the grid's expansion; the kinship collector grows a grid
// upward (parents in the next row), one generation per call.  Its brakes: a
// person gets at most four frames from it, a person in a loop of its own near
// ancestry is not expanded, persons whose relatives are complete already are
// skipped, the nesting is bounded and no frame is made above the frame limit.
//
// The person's WorkNumber is the usage counter while a chart is collected;
// the generator resets it before collecting.

#include "charts/ChartGrid.h"

#include <QList>

#include <memory>
#include <vector>

namespace wzk {

class TPerson;

// Above this many frames the collectors stop adding (the generators then
// refuse the chart); a chart of exactly this many is accepted.
constexpr int kChartFrameLimit = 8000;
// The kinship collector's nesting ends here (about as many generations).
constexpr int kMaxKinshipDepth = 2000;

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
    // The nesting stopped at kMaxKinshipDepth: the chart lacks generations
    // the data has.
    bool DepthLimitReached = false;
    // A sibling's partners beside it and, with children, their common
    // children one row down (and theirs, down to the first row).
    void CollectKinPartnersAndChildren(TRahmenData* frame, int row, int index, bool withChildren,
                                       bool firstPartnerLeft, int limit);
    // The partner's other partners next to the partner's frame.
    void PlacePartnersOfPartner(TRahmenData* frame, TRahmenData* partner, int row, int index);

private:
    struct TKinStep;
    // The steps of one CollectKinshipEx call after the frame stands.
    bool KinSiblings(TKinStep& k);
    void KinSiblingsOfFather(TKinStep& k, const QList<TPerson*>& siblings);
    void KinSiblingsOfMother(TKinStep& k, const QList<TPerson*>& siblings);
    void KinSiblingFamilies(TKinStep& k, TRahmenData* S, int K);
    void KinSiblingChildrenWith(TKinStep& k, TRahmenData* S, TRahmenData* partnerFrame, TPerson* partner,
                                bool partnerLeft);
    bool KinParents(TKinStep& k);
    bool KinFather(TKinStep& k);
    int KinFatherIndex(TKinStep& k, bool& refused);
    void KinStepMothers(TKinStep& k);
    bool KinMother(TKinStep& k);
    int KinMotherIndex(TKinStep& k, bool& refused);
    void KinStepFathers(TKinStep& k);
    // Hangs the frames of the parent's children in row r under the parent
    // frame (F, F's sibling frames, or any frame of the child in the row).
    void HangSiblingsUnder(TKinStep& k, TRahmenData* parentFrame, const QList<TPerson*>& children, bool father);
    // A new frame of the step-parent as the parent frame's partner; placed
    // by PlaceStepFrame: collected like a parent, or only inserted.
    TRahmenData* NewStepFrame(TRahmenData* parentFrame, TPerson* stepParent);
    bool PlaceStepFrame(TRahmenData* frame, int row, int index, bool collect, int limit);
    void PlaceHalfSiblings(TRahmenData* parentFrame, TRahmenData* stepFrame, int childRow, int lo, int hi);
    // A second frame of the frame's person, at the front or the end of the
    // row, collected like the first.
    void DuplicatePlacement(TRahmenData* frame, int row, int limit);
    int DuplicateIndex(const TRahmenData* frame, int row) const;
    // A new frame; null once the chart holds more frames than it may.
    TRahmenData* NewFrame(TPerson* person);
    // A new frame of the person at index of the ancestor grid's row (-1
    // appends), its row set and the person's usage counter raised.
    TRahmenData* InsertNewFrame(TPerson* person, int row, int index);
    int m_depth = 0;
};

// Whether ChartFrameCount allows one more frame.
inline bool ChartFrameRoom()
{
    return ChartFrameCount <= kChartFrameLimit;
}

// A family too large for any chart: its frames are counted, not made (nor
// linked, each sibling with every other), so the generator refuses the
// chart at once.  True when that is so.
inline bool CountFramesBeyondLimit(qsizetype frames)
{
    if (ChartFrameCount + frames <= kChartFrameLimit + 1)
        return false;
    ChartFrameCount += int(frames);
    return true;
}

}  // namespace wzk
