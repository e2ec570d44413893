#pragma once
// The generators of the poster charts: the ancestor chart, the hourglass
// chart, the descendant chart and the complete kinship chart.  Each runs the
// same road: collect the persons into a grid, grow it in rounds, check its
// size (a question above 2,500 frames, a refusal above 8,000), lay it out
// and paint it into a recorded page of the chart's size, which replays onto
// the preview, a printer, a PDF, an SVG or a picture file.

#include "charts/ChartPages.h"
#include "render/PageRecording.h"

#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace wzk {

class TChartOptions;
class TPerson;
class TZqArray;
struct TFrameDesign;

enum TChartKind : int {
    ckAncestor = 0,
    ckHourglass = 1,
    ckDescendant = 2,
    ckKinship = 3,  // the complete kinship chart
    ckCommonAncestor = 4,  // needs Person2
    ckRelationship = 5,    // needs Person2
    ckMaleLine = 6,
    ckFemaleLine = 7,
    ckOldestAncestor = 9,
};

// One run of a generator: what it is asked, and what it gives back.
struct TChartRun {
    TChartKind Kind = ckAncestor;
    TPerson* Proband = nullptr;
    TPerson* Person2 = nullptr;  // the second person of the common-ancestor and relationship charts
    TPerson* Chosen = nullptr;   // the oldest ancestor chosen among several (null: the last in name order)
    int StartPos = 0;     // 0 the proband's (youngest) row at the top, 1 at the bottom
    bool Notify = true;   // the user asked for it (not a redraw)
    double Dpi = 300;     // of the reference device
    bool KeepGridText = false;  // fill GridText (tests and the driver)

    std::shared_ptr<TRecordedPage> Page;
    TChartSizes Sizes;
    QString Title;
    QString GridText;  // every frame by row and position, after the layout
    QString FailureKey;  // "NoCommonAncestor" or "NoRelationship" when there was nothing to draw
    int Persons = 0, Frames = 0, Generations = 0;
    std::vector<TPerson*> Shown;  // every person with a frame, in no order
};

// The frame-count check of one run while the chart grows: above 8,000
// frames "TafelTooBigStop" and the run stops; nothing is checked once
// stopped.  Whether to go on with a large chart is asked once, by the
// layout with the final frame count: a question while the chart still
// grows named a count the chart then outgrew.
struct TChartSizeCheck {
    bool Stopped = false;
    // False when the run must stop.
    bool Check(int frames);
};

// Runs the generator of the kind; false when the user stopped at a size
// question or the layout was cancelled (nothing is drawn then), and for the
// two-person charts when the two are not related (FailureKey; told to the
// user when Notify is set).  The line charts take their start position from
// the options.  The
// complete kinship chart forces its options for the run and restores them.
bool CreateChart(TChartRun& run, const TChartOptions& options, const TFrameDesign& design);

// The grid as text: one line per frame, "row index xref x=X name".
QString ChartGridText(const TZqArray& grid);

// "XPersonsInBoard" (or "XPersonInBoard") with the frames suffix when
// frames and persons differ.
QString ChartPersonsText(int persons, int frames);
// The status after a poster chart: the pages it takes ("Pages: 6 [3x2]"),
// its persons (ChartPersonsText) and its size ("1,234 mm x 567 mm").
QString ChartStatusText(const TChartSizes& sizes, int persons, int frames);

// ---- output of a finished chart
// Pictures above this many pixels, or with a side above kMaxPictureSide,
// are refused before anything is allocated.
constexpr qint64 kMaxPicturePixels = qint64(400) * 1000 * 1000;
constexpr int kMaxPictureSide = 32767;
// The largest picture that stays within 64,000,000 bytes at 24 bits per
// pixel, in the chart's proportions, and within the picture limits above
// (a long, narrow chart is scaled down further).
QSize RecommendedPictureSize(QSize chart);
// The chart as an SVG file; false, after telling the user, on failure.
bool SaveChartSvg(const TRecordedPage& page, const QString& fileName);
// The chart as a Windows metafile (EMF, or WMF by the extension) of its own
// size; false, after telling the user, on failure.
bool SaveChartMetafile(const TRecordedPage& page, const QString& fileName);
// The chart drawn into a picture of the size (PNG, JPEG, BMP, TIFF, GIF by
// the file's extension); a picture too large to hold is refused with "PictureTooLarge"
// before it is allocated, and a failed write is reported, never taken for
// success.
bool SaveChartPicture(const TRecordedPage& page, const QString& fileName, QSize size);
// Whether a chart file of the suffix is a raster picture (its size is asked).
bool IsChartPictureSuffix(const QString& suffix);
// By the extension: ".pdf" (with the title), ".svg" (each picture defined
// once), ".emf", ".wmf", ".png", ".jpg"/".jpeg" (quality 95), ".bmp",
// ".tif"/".tiff" (LZW), ".gif" (256 colours);
// a picture of the given size, the recommended one when empty.
bool SaveChartFile(const TRecordedPage& page, const QString& fileName, QSize pictureSize = QSize(),
                   const QString& title = QString());

}  // namespace wzk
