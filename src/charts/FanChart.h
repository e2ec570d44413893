#pragma once
// The fan chart: a person's ancestors as rings of segments around the
// person's disc, optionally with partners and children below the centre.
// Painted with QPainter onto a recorded page (render/PageRecording.h), so
// the poster replays onto the preview, a printer, PDF, SVG or a picture
// like the box charts.  The page-based form prints one fan per page of the
// page printer and sends ancestors beyond the outer ring to later pages.

#include "charts/FanGeometry.h"
#include "render/PageRecording.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace wzk {

class TChartOptions;
class TPagePrinter;
class TPerson;

// The text lines of a segment from the chosen data items, in their order;
// at most maxLines (0 or less: no limit), the surplus cut from the end with
// *tooMany set.  Returns how many leading lines are bold (the position of
// the last name item).
int BuildFanSegmentTexts(const TChartOptions& options, QStringList& lines, TPerson* person, int maxLines,
                         bool* tooMany = nullptr);

// Font fitting of the text primitives: the point size (at least 3) at which
// the text fits width x height (a limit of 0 or less is no limit) on the
// painter's device.
int FitFanFontSize(QPainter& painter, const QString& text, bool bold, double width, double height);

// The text lines of a segment in the inner rings (and the rings below the
// centre), written along arcs: the radius of each line, outermost first
// (innermost first below the centre), and the height all of them take.
struct TFanArcLines {
    std::vector<double> Radii;
    double Height = 0;
};
TFanArcLines FanArcLines(double rin, double rout, int count, bool lowerRing);

// The partner the fan shows: the shown one of the navigator when it is a
// partner of the root, else the partner of the root's first family.
TPerson* GetFanPartner(TPerson* root);
// Slots of the children ring: per own family max(children, 1).
int CountChildSlots(TPerson* person);
TPerson* GetChildAtSlot(TPerson* person, int slot);

// Page-based fan charts stop after this many pages.
constexpr int kFanPageCap = 500;

struct TFanChartRun {
    TPerson* Root = nullptr;
    double Dpi = 300;              // of the reference device
    QSize Requested;              // a poster size asked for (pixels); empty: automatic
    // results
    std::shared_ptr<TRecordedPage> Page;  // the poster
    QSize PosterSize;
    int Persons = 0, Frames = 0, Generations = 0;
    std::vector<TPerson*> Shown;  // every person drawn (poster)
    bool TooManyLines = false;
    QString Title;
    // page mode: the start person of each page in page order
    QList<TPerson*> PageStarts;
    bool PageCapReached = false;
};

// Paints the whole fan chart for the root onto the painter, fitted into the
// geometry's area (Fit done by the caller); the ancestors of the outer ring
// that have parents are appended to pageStarts when it is given (page mode).
void PaintFanChart(QPainter& painter, const TFanGeometry& geometry, TPerson* root, const TChartOptions& options,
                   TFanChartRun& run, bool withBackground, bool pageMode, QList<TPerson*>* pageStarts);

// The footer of a fan poster of the size (the chart footer options): the
// statistics line at the bottom left in a size that fits the poster.
void PaintFanChartInfo(QPainter& painter, QSize size, const TChartOptions& options, const TFanChartRun& run);

// The poster: its size from the ring width (or the size asked for), drawn
// into run.Page with the footer.  True.
bool CreateFanChart(TFanChartRun& run, const TChartOptions& options);

// One fan per page into the printer (BeginDoc .. EndDoc): page 1 the root,
// then one page for each outer-ring ancestor with parents, each person's
// ancestors once, at most kFanPageCap pages.  True.
bool CreateFanChartPages(TFanChartRun& run, const TChartOptions& options, TPagePrinter& printer);

}  // namespace wzk
