#pragma once
// The horizontal layout of a filled chart grid: every frame gets its X so
// that rows keep their order, frames do not overlap, parents stand above the
// middle of their children, partners side by side, and descent lines run as
// straight as the space allows.  Vertical positions are the generator's.

#include "charts/ChartGrid.h"
#include "charts/ChartPages.h"

namespace wzk {

class TPerson;

// Above this many frames the layout asks before it starts.
constexpr int kLayoutAskAboveFrames = 1000;

struct TLayoutRequest {
    double FrameWidth = 0;     // W: the frame picture's width in drawing units
    double Scale = 1.0;        // s: applied to W
    bool ProbandAtTop = true;  // the proband's frame is in row 1 (false: in the last row)
    TPerson* Proband = nullptr;  // null: no centring of the proband
    // The width the generator expects: rnd(W x (MaxRowSize x 1.1 - 0.1) x s);
    // 0 or less: computed from the grid.
    int NominalWidth = 0;
};

// The nominal width of a grid for the request.
int NominalChartWidth(const TZqArray& grid, double frameWidth, double scale);

// Lays the grid out and returns the chart width, or -1 when the user
// declined at the question about a very large chart (the grid is then as it
// was).  Before: every frame in its row in the layout orientation, its Row
// right, the usage counters recounted (Renumber), no frame placed.  After:
// every frame placed, the leftmost first frame of the rows at (T - D) div 2
// with T the total width; sizes.RequestedWidth is 0 when it was too small.
int Layout(TZqArray& grid, const TLayoutRequest& request, TChartSizes& sizes);

}  // namespace wzk
