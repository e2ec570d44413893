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

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace wzk {

class TChartOptions;
class TPagePrinter;
class TPerson;

// The text lines of a segment from the chosen data items, in their order;
// at most maxLines (0 or less: no limit), the surplus cut from the end with
// *tooMany set; empty lines are left out.  Returns how many leading lines
// are bold: those up to the line of the last name item.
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

// The partner the fan shows: going through the root's families from the
// last, the first partner the family navigator shows; else the partner of
// the root's first family.
TPerson* GetFanPartner(TPerson* root);
// Whether the family navigator shows the person; set by the window that
// holds it (none: no person is shown).
std::function<bool(const TPerson*)>& FanNavigatorShows();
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
    int Persons = 0, Frames = 0;  // Frames as the status and the footer count them
    int Generations = 0;          // the rings that show a person
    std::vector<TPerson*> Shown;  // every person drawn (poster)
    bool TooManyLines = false;
    QString Title;
    // page mode: the start person of each page in page order, the page
    // whose outer ring sent each (-1 for the first) and the page painted
    QList<TPerson*> PageStarts;
    QList<qsizetype> PageSenders;
    qsizetype CurrentPage = 0;
    bool PageCapReached = false;
};

// Paints the whole fan chart for the root onto the painter, fitted into the
// geometry's area (Fit done by the caller); the ancestors of the outer ring
// that have parents are appended to pageStarts when it is given (page mode).
void PaintFanChart(QPainter& painter, const TFanGeometry& geometry, TPerson* root, const TChartOptions& options,
                   TFanChartRun& run, bool withBackground, bool pageMode, QList<TPerson*>* pageStarts);

// The frames a fan poster counts: the persons drawn when empty segments are
// left out, else every segment of its rings (2^generations - 1) and of the
// partners and children below the centre.
int FanChartFrames(const TFanChartRun& run, const TFanChartOptions& fan);
// Its generations: the rings, and the children's ring when it holds any.
int FanChartGenerations(const TFanChartRun& run, const TFanChartOptions& fan);
// The footer of a fan poster of the size (the chart footer options): the
// statistics line at the bottom left in a size that fits the poster.
void PaintFanChartInfo(QPainter& painter, QSize size, const TChartOptions& options, const TFanChartRun& run);

// The poster: its size from the ring width (or the size asked for), drawn
// into run.Page with the footer.  True.
bool CreateFanChart(TFanChartRun& run, const TChartOptions& options);

// One fan per page into the printer (BeginDoc .. EndDoc): page 1 the root,
// then one page for each outer-ring ancestor with parents, also for one met
// again on another page; an ancestor whose page sent this one (a loop in the
// data) is referred to that page.  At most kFanPageCap pages.  True.
bool CreateFanChartPages(TFanChartRun& run, const TChartOptions& options, TPagePrinter& printer);

}  // namespace wzk
