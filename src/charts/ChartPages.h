#pragma once
// The size of a poster chart and the pages it needs: conversions between
// printer pixels and millimetres, and the count of printer pages across and
// down.  A chart is painted once, in pixels of the reference device (the
// printer, or the screen without one), and printed tiled over pages that
// overlap by one centimetre.

#include <QSizeF>

namespace wzk {

// What the page arithmetic measures against.
struct TChartDevice {
    bool HasPrinter = false;   // a printer is installed
    double DpiX = 96, DpiY = 96;
    // The page in pixels (portrait as set): the current printer's printable
    // page, or without a printer the sheet the pages go onto; 0 when
    // neither is known.
    int PageWidth = 0, PageHeight = 0;
};

// One side of a chart: the fixed size when it is set and holds the content;
// otherwise the content between two minimum margins, and the fixed size is
// cleared.
int ChartSideFor(int content, int& fixed, int marginPx);

// The current printer's, or the screen's resolution without one.
TChartDevice CurrentChartDevice();
// The device of a chart drawn at the resolution: the printer's page, or
// without a printer the sheet of the size (millimetres; empty: unknown),
// both in pixels of the chart.
TChartDevice ChartDeviceAt(double dpiX, double dpiY, QSizeF sheetMm);

// The sizes the chart generators set and the dialogs show, all in pixels of
// the reference device.
struct TChartSizes {
    int ContentWidth = 0, ContentHeight = 0;  // the laid-out chart
    int ChartWidth = 0, ChartHeight = 0;      // content plus margins, or the fixed size
    // The total size the output format dialog asked for; 0 or less means
    // automatic.  The layout sets RequestedWidth to 0 when it is too small.
    int RequestedWidth = 0, RequestedHeight = 0;
    TChartDevice Device;  // taken by the generator when it starts

    int MmToPixelsX(int mm) const;
    int MmToPixelsY(int mm) const;
    int ChartWidthMm() const;
    int ChartHeightMm() const;
    long double ChartWidthMmExact() const;
    long double ChartHeightMmExact() const;
    // Pages needed in one direction; asPrinted false swaps the page's sides.
    int PageCount(bool asPrinted, bool across, int marginMm, float scale) const;
    int PagesAcrossFor(bool asPrinted, int marginMm, float scale) const;
    int PagesDownFor(bool asPrinted, int marginMm, float scale) const;
    // As printed, with the minimum margin of the options, at scale 1.
    int PagesAcross() const;
    int PagesDown() const;
    // A PDF page is at most 5080 mm (200 inches) wide and high.
    bool FitsPdfPage() const;
    // The frame width (mm) with which a chart made at frameWidth comes
    // within a PDF page, the minimum margin (mm) kept: scaled by the side
    // that is over most, cut to whole millimetres, at least 1; frameWidth
    // when the chart fits.
    int FrameWidthForPdfPage(int frameWidth, int marginMm) const;
};

constexpr long double kMaxPdfPageMm = 5080;

}  // namespace wzk
