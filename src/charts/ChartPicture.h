#pragma once
// A chart picture: every frame of a laid-out grid painted, row by row and
// right to left within a row, into a recorded page of the chart's size at
// the reference device's resolution.  The page replays onto the preview, a
// printer, a PDF (SaveChartPdf) or an SVG file.

#include "charts/ConnectorLines.h"
#include "render/PageRecording.h"

#include <QRect>
#include <QString>

class QPaintDevice;
class QPainter;

#include <memory>

namespace wzk {

class TFramePainter;
class TPerson;
class TZqArray;

struct TChartSizes;

// Where a poster's bands and first row came to stand, in chart pixels.
struct TPosterGeometry {
    int titlePointSize = 0;  // 0 without a title
    int titleBand = 0, siblingBand = 0, partnerBand = 0, statisticsBand = 0;
    int firstRowY = 0;       // the top of the frames of the top row
    TLayoutFactors factors;  // the line factors as the bands left them
};

struct TChartPaintRequest {
    double dpi = 300;          // of the reference device
    int frameWidthMm = 40;     // AhnenPoster/RahmenBreite
    bool parentsBelow = false; // the grid's parents stand in the row below
    bool photos = false;       // rows reserve room for photos
    QString title;             // drawn above the frames when not empty
    int persons = -1;          // of the grid, for the statistics line; -1: counted here
    // The content width the layout returned, its frames already placed in
    // the chart width; 0: the frames are centred between the margins here.
    int contentWidth = 0;
    // Fixed chart size in, every size of the chart out; may be null.
    TChartSizes* sizes = nullptr;
    // 0: the generator's row 1 is painted at the top, 1: at the bottom.
    int startPosition = 0;
    // The sibling band is measured in the generator's row 1 and the partner
    // band in its last row (descendant chart); false the other way round.
    bool descendantBands = false;
    TPosterGeometry* geometry = nullptr;  // filled when given
};

class TChartOptions;

// The statistics line under a poster, as the chart footer options ask:
// date, time, persons (frames when they differ), generations, the
// submitter, the family file and the program, joined by " / ".  Empty when
// the footer is off.
QString ChartStatisticsText(int persons, int generations, int frames);
// Its band under the content: twice the text height of the frame font at
// the point size; 0 when the footer is off.
int ChartStatisticsBand(const TChartOptions& options, int pointSize, QPaintDevice* device);
// Draws the line at the content's left edge under it (never below the
// chart), shrunk to the content's width, with a halo as the contrast option
// says.
void DrawChartStatisticsLine(QPainter& painter, const TChartOptions& options, const QRect& content, int chartHeight,
                             int pointSize, int persons, int generations, int frames);

// Paints the grid (its X positions set) with the painter's design, font and
// options; fits the frame font to the persons of the grid first.
std::shared_ptr<TRecordedPage> PaintChart(TZqArray& grid, TFramePainter& painter, const TChartPaintRequest& request);

// A fixed chart of two generations: the person's parents side by side over
// the person and the full siblings (the person alone when none is known).
// The chart dialog shows it until the chart generators replace it.
void BuildTwoGenerationGrid(TZqArray& grid, TPerson* person, int spacing);

// The fixed two-generation chart of the person with the chart options and
// frame design given, at the resolution of the reference device.
class TChartOptions;
struct TFrameDesign;
std::shared_ptr<TRecordedPage> PaintTwoGenerationChart(TPerson* person, const TChartOptions& options,
                                                       const TFrameDesign& design, double dpi);

// The whole chart on one PDF page of its size, the chart's title, "Sheet"
// as subject and the submitter as author in its document information;
// false, after telling the user, when the file cannot be written.
bool SaveChartPdf(const TRecordedPage& page, const QString& fileName, const QString& title = QString());

}  // namespace wzk
