#pragma once
// One font size for all frames of a chart: every text line the chart will
// show is measured, and the size is chosen at which nearly all of them fit
// the frame's inner width; the few widest lines are shrunk when painted.

#include "charts/ChartOptions.h"

#include <QString>

class QPaintDevice;

namespace wzk {

class TPerson;

// The line of a data item as it is measured (empty for items without a
// line); dates and places follow the dialog's options.
QString FittingLineText(TPerson* person, int code, const TChartOptions& options);

struct TFrameFont {
    int pointSize = 5;
    int lineHeight = 0;  // of "pXq" at that size on the device
};

// Measures the lines of every person whose work number is not 0 against
// the device's resolution (the screen when null).  The inner width is in
// the device's pixels.
TFrameFont FitFrameFont(int innerWidth, const TChartOptions& options, const QPaintDevice* device);

}  // namespace wzk
