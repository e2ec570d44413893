/*
 * Works out how large a chart is and how many printed pages it takes. A TChartDevice supplies
 * resolution and page size, from the printer, the screen or a named sheet; TChartSizes keeps the
 * chart's pixels beside such a device and converts with its resolution. The device therefore has
 * to be set, with resolutions above zero, before sizes or page counts are asked for.
 */
#include "charts/ChartPages.h"

#include <algorithm>

#include "render/PagePrinter.h"
#include "settings/Optionen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace wzk {

namespace {

constexpr double kMmPerInch = 25.4;
// The page when none is known (the printer cannot be asked, no sheet named).
constexpr int kFallbackPageWidth = 1200;
constexpr int kFallbackPageHeight = 1800;
// The overlap of neighbouring pages without a printer.
constexpr int kFallbackOverlap = 60;

int Nearest(double v)
{
    // Halves go up for values that are not negative: 2.5 becomes 3.
    return int(std::trunc(v + 0.5));
}

}  // namespace

int ChartSideFor(int content, int& fixed, int marginPx)
{
    // With a content of 1000 a fixed 1200 is returned as it is. A fixed 800 is too small: it
    // becomes 0 in the caller's variable, and with a margin of 50 the result is 1100. The caller
    // can tell from the zero that the size is automatic.
    if (fixed >= 1 && fixed >= content)
        return fixed;
    fixed = 0;
    return content + 2 * marginPx;
}

TChartDevice CurrentChartDevice()
{
    TChartDevice device;
    if (PagePrinterHooks.ReferenceDevice) {
        TPageDevice page;
        try {
            page = PagePrinterHooks.ReferenceDevice(poPortrait);
        } catch (...) {
            // A printer that cannot be asked counts as none; the code then goes on to the screen.
            page = TPageDevice();
        }
        if (page.IsPrinter) {
            device.HasPrinter = true;
            device.DpiX = page.DpiX > 0 ? page.DpiX : 300;
            device.DpiY = page.DpiY > 0 ? page.DpiY : 300;
            // The printable part: the sheet less its unprintable edges.
            if (page.PhysicalWidth > 0 && page.PhysicalHeight > 0) {
                // The offset is the unprintable edge at one side and is taken off for both: 4960
                // pixels with an offset of 100 leave 4760.
                device.PageWidth = page.PhysicalWidth - 2 * std::max(0, page.OffsetX);
                device.PageHeight = page.PhysicalHeight - 2 * std::max(0, page.OffsetY);
            }
            return device;
        }
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = app->primaryScreen()) {
            device.DpiX = screen->logicalDotsPerInchX();
            device.DpiY = screen->logicalDotsPerInchY();
        }
    return device;
}

TChartDevice ChartDeviceAt(double dpiX, double dpiY, QSizeF sheetMm)
{
    TChartDevice device = CurrentChartDevice();
    // The scaling needs the printer's own resolution, so it has to run before DpiX and DpiY are
    // overwritten below: 4760 pixels at 600 dpi become 2380 at 300.
    if (device.HasPrinter && device.PageWidth > 0 && device.PageHeight > 0) {
        // the printer's page measured in the chart's pixels
        device.PageWidth = Nearest(device.PageWidth * dpiX / device.DpiX);
        device.PageHeight = Nearest(device.PageHeight * dpiY / device.DpiY);
    } else if (!device.HasPrinter && sheetMm.width() > 0 && sheetMm.height() > 0) {
        device.PageWidth = Nearest(sheetMm.width() / kMmPerInch * dpiX);
        device.PageHeight = Nearest(sheetMm.height() / kMmPerInch * dpiY);
    }
    device.DpiX = dpiX;
    device.DpiY = dpiY;
    return device;
}

int TChartSizes::MmToPixelsX(int mm) const
{
    return Nearest(Device.DpiX * (mm / kMmPerInch));
}

int TChartSizes::MmToPixelsY(int mm) const
{
    return Nearest(Device.DpiY * (mm / kMmPerInch));
}

int TChartSizes::ChartWidthMm() const
{
    return Nearest(ChartWidth * kMmPerInch / Device.DpiX);
}

int TChartSizes::ChartHeightMm() const
{
    return Nearest(ChartHeight * kMmPerInch / Device.DpiY);
}

bool TChartSizes::FitsPdfPage() const
{
    // Compares unrounded lengths, because 5080.4 mm would round to 5080 and pass.
    return ChartWidthMmExact() <= kMaxPdfPageMm && ChartHeightMmExact() <= kMaxPdfPageMm;
}

int TChartSizes::FrameWidthForPdfPage(int frameWidth, int marginMm) const
{
    if (FitsPdfPage())
        return frameWidth;
    const double dotsPerCm = Device.DpiX > 0 ? Device.DpiX * 10 / 25.4 : 60;
    const double limitCm = double(kMaxPdfPageMm) / 10.0 - marginMm / 10.0;
    // Each factor shrinks its side to the limit. A chart 10160 mm wide at 300 dpi has 120000
    // pixels; with a margin of 10 mm the limit is 507 cm or about 59882 pixels, the factor 0.499,
    // and a frame of 40 mm becomes 19.
    const double fy = ChartHeightMmExact() > kMaxPdfPageMm ? limitCm * dotsPerCm / std::max(1, ChartHeight) : 1;
    const double fx = ChartWidthMmExact() > kMaxPdfPageMm ? limitCm * dotsPerCm / std::max(1, ChartWidth) : 1;
    return std::max(1, int(frameWidth * std::min(fx, fy)));
}

long double TChartSizes::ChartWidthMmExact() const
{
    return (long double)ChartWidth * 25.4L / (long double)Device.DpiX;
}

long double TChartSizes::ChartHeightMmExact() const
{
    return (long double)ChartHeight * 25.4L / (long double)Device.DpiY;
}

int TChartSizes::PageCount(bool asPrinted, bool across, int marginMm, float scale) const
{
    int pageWidth = kFallbackPageWidth, pageHeight = kFallbackPageHeight;
    const bool pageKnown = Device.PageWidth > 0 && Device.PageHeight > 0;
    if (pageKnown) {
        pageWidth = Device.PageWidth;
        pageHeight = Device.PageHeight;
    }
    if (!asPrinted)
        std::swap(pageWidth, pageHeight);
    const double content = double(across ? ContentWidth : ContentHeight) * scale;
    const int page = across ? pageWidth : pageHeight;
    // Content that fits the bare page needs no second one just for its margins.
    if (page >= content + 0.5)
        return 1;
    // one centimetre of the page; the stand-in page keeps its own overlap
    const int overlap = Device.HasPrinter || pageKnown
                            ? Nearest((across ? Device.DpiX : Device.DpiY) * 10 / kMmPerInch)
                            : kFallbackOverlap;
    // The content is scaled once: a second factor would count pages for a
    // chart of another size than the one printed.
    const int margin = across ? MmToPixelsX(marginMm) : MmToPixelsY(marginMm);
    const qint64 needed = 2 * qint64(margin) + Nearest(content);
    const qint64 step = qint64(page) - overlap;
    // A page no larger than its overlap makes no headway; leaving here also keeps a zero or
    // negative divisor out of the division below.
    if (step <= 0)
        return 1;
    // The first page covers one overlap more than each further step, hence the subtraction.
    // Content 5000, margins and overlap of 118 and a page of 2380 need 5236 pixels: 5118 / 2262 is
    // 2 with a rest, so 3 pages.
    const qint64 rest = needed - overlap;
    qint64 pages = rest / step;
    if (rest % step > 0)
        ++pages;
    return int(std::max<qint64>(1, pages));
}

int TChartSizes::PagesAcrossFor(bool asPrinted, int marginMm, float scale) const
{
    return PageCount(asPrinted, true, marginMm, scale);
}

int TChartSizes::PagesDownFor(bool asPrinted, int marginMm, float scale) const
{
    return PageCount(asPrinted, false, marginMm, scale);
}

int TChartSizes::PagesAcross() const
{
    return PagesAcrossFor(true, Options().MindestRandAbstand, 1.0f);
}

int TChartSizes::PagesDown() const
{
    return PagesDownFor(true, Options().MindestRandAbstand, 1.0f);
}

}  // namespace wzk
