#pragma once
// A poster (one large recorded drawing) printed over as many printer pages
// as it needs.  Neighbouring pages overlap by one centimetre; the glued
// poster is c pages wide minus (c - 1) overlaps and the chart sits in its
// middle.  Every tile but a lone one carries glue lines (solid, where the
// page before is glued on) and cut lines (dashed, where the next page goes)
// with their labels, drawn about 0.45 cm from the edge.

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace wzk {

class TRecordedPage;

struct TPosterTiling {
    int PageWidth = 1200, PageHeight = 1800;  // printer pixels
    int Overlap = 60;                          // the printer's dots per centimetre
    int ChartWidth = 0, ChartHeight = 0;       // the chart in printer pixels
    int Across = 1, Down = 1;                  // tiles across and down
    int OffsetX = 0, OffsetY = 0;              // the chart's corner on the glued poster

    int TileCount() const { return Across * Down; }
    // Tile n (from 1, row by row): its column and row, from 1.
    int Column(int n) const { return (n - 1) % Across + 1; }
    int Row(int n) const { return (n - 1) / Across + 1; }
    // Where the chart's corner lies on the page of tile n.
    QPoint ChartOrigin(int n) const;
};

// The tiling of a chart on pages of the size (1200 x 1800 and 60 without a
// printer).  The tile counts follow the printing walk: columns from 0 in
// steps of page width - overlap while below chart width - overlap.
TPosterTiling MakePosterTiling(int chartWidth, int chartHeight, int pageWidth, int pageHeight, int overlap);

// The tiles printed, in order: from..to of the tiles, copies times; collated
// repeats the whole range, else every tile copies times in a row.
QList<int> PosterTileSequence(int from, int to, int copies, bool collate);

// The marks' texts of one tile.
struct TTileLabels {
    QString ThisIsPage;  // "ThisIsPagex" of the tile
    QString GlueLeft, GlueTop, CutRight, CutBottom;  // "GluePagex" / "CutHere" of the neighbour
    QString Stamp;       // "  [date time]"
};
// Labels from the language file for tile n.
TTileLabels PosterTileLabels(const TPosterTiling& tiling, int n, const QString& stamp);

// Glue and cut lines with their labels on the page of tile n.
void DrawPosterTileMarks(QPainter& painter, const TPosterTiling& tiling, int n, const TTileLabels& labels);

// Prints the tiles of the sequence onto the device (its pages should have
// the tiling's page size at the chart's resolution); progress gets the
// running count and may return false to stop.  False when drawing failed
// or was stopped: the tile then gets no marks and no further tile is
// printed.
bool PrintPosterTiles(QPainter& painter, QPagedPaintDevice& device, const TRecordedPage& chart,
                      const TPosterTiling& tiling, const QList<int>& sequence, const QString& stamp,
                      const std::function<bool(int done)>& progress = {});

// The chart tiled into a PDF file written whole or not at all (QSaveFile);
// pages of the tiling's size at the chart's resolution.  "ProblemWhileSaving"
// on failure; a cancel (progress gave false) writes nothing and says nothing.
bool PrintPosterToPdf(const TRecordedPage& chart, const TPosterTiling& tiling, const QList<int>& sequence,
                      const QString& fileName, const QString& title,
                      const std::function<bool(int done)>& progress = {});

}  // namespace wzk
