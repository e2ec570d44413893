// Page arithmetic of poster charts: millimetres and pixels, pages across
// and down.

#include "charts/ChartPages.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

TChartSizes AtDpi(double dpi, bool printer, int pageWidth, int pageHeight)
{
    TChartSizes s;
    s.Device.HasPrinter = printer;
    s.Device.DpiX = s.Device.DpiY = dpi;
    s.Device.PageWidth = pageWidth;
    s.Device.PageHeight = pageHeight;
    return s;
}

TEST(ChartPages, PagesAcrossAndDown)
{
    struct Case {
        const char* name;
        TChartSizes sizes;
        int content;
        bool asPrinted;
        bool across;
        int margin;
        int expected;
    };
    const Case cases[] = {
        // overlap 236, margins 2 x 472: (9944 - 236) / (4800 - 236) = 2 rest 580
        {"600 dpi printer", AtDpi(600, true, 4800, 7000), 9000, true, true, 20, 3},
        // one page while content + 0.5 fits; then the margins count too
        {"content fits the page", AtDpi(600, true, 4800, 7000), 4799, true, true, 20, 1},
        {"content as wide as the page", AtDpi(600, true, 4800, 7000), 4800, true, true, 20, 2},
        // no printer: 1200 x 1800, overlap 60, margins at the screen's 96 dpi
        {"no printer, across", AtDpi(96, false, 0, 0), 1199, true, true, 20, 1},
        {"no printer, wider", AtDpi(96, false, 0, 0), 1500, true, true, 20, 2},
        {"no printer, other orientation", AtDpi(96, false, 0, 0), 1500, false, true, 20, 1},
        {"no printer, down", AtDpi(96, false, 0, 0), 3000, true, false, 20, 2},
        // needed 2 x 76 + 3000 = 3152; (3152 - 60) / (1200 - 60) = 2 rest 812
        {"no printer, other orientation down", AtDpi(96, false, 0, 0), 3000, false, false, 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChartSizes s = c.sizes;
        s.ContentWidth = s.ContentHeight = c.content;
        EXPECT_EQ(s.PageCount(c.asPrinted, c.across, c.margin, 1.0f), c.expected);
    }
}

// Without a printer the pages are the sheet the preview names, counted at
// the chart's own resolution: 300 dpi on A4 (210 x 297 mm), 1 cm overlap,
// 20 mm margins.  By hand, a chart of W x H mm (margins included) needs
// (W - 10) / 200 pages across and (H - 10) / 287 down, rounded up, and one
// page where its content (less the margins) fits the sheet.
TEST(ChartPages, CountedOnTheSheetAtTheChartsResolution)
{
    const TChartDevice a4 = ChartDeviceAt(300, 300, QSizeF(210, 297));
    EXPECT_FALSE(a4.HasPrinter);
    EXPECT_EQ(a4.PageWidth, 2480);
    EXPECT_EQ(a4.PageHeight, 3508);
    EXPECT_EQ(a4.DpiX, 300);
    struct Case {
        int widthMm, heightMm;
        bool asPrinted;
        int across, down;
    };
    const Case cases[] = {
        {1234, 567, true, 7, 2},    // 14 pages (on a 1200 x 1800 stand-in: 13 x 4)
        {1234, 567, false, 5, 3},   // turned: (1234 - 10) / 287, (567 - 10) / 200
        {200, 280, true, 1, 1},     // the content fits the sheet
        {400, 297, true, 2, 1},
        {1000, 1000, true, 5, 4},
        {2000, 600, true, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthMm << " x " << c.heightMm << (c.asPrinted ? "" : " turned"));
        TChartSizes s;
        s.Device = a4;
        s.ChartWidth = s.MmToPixelsX(c.widthMm);
        s.ChartHeight = s.MmToPixelsY(c.heightMm);
        s.ContentWidth = s.ChartWidth - 2 * s.MmToPixelsX(20);
        s.ContentHeight = s.ChartHeight - 2 * s.MmToPixelsY(20);
        EXPECT_EQ(s.PagesAcrossFor(c.asPrinted, 20, 1.0f), c.across);
        EXPECT_EQ(s.PagesDownFor(c.asPrinted, 20, 1.0f), c.down);
    }
    // a chart drawn at 600 dpi counts the same sheet in its own pixels
    const TChartDevice fine = ChartDeviceAt(600, 600, QSizeF(210, 297));
    EXPECT_EQ(fine.PageWidth, 4961);
    EXPECT_EQ(fine.PageHeight, 7016);
    // no sheet named: the stand-in page of 1200 x 1800 with 60 overlap
    EXPECT_EQ(ChartDeviceAt(300, 300, QSizeF()).PageWidth, 0);
}

TEST(ChartPages, MillimetresAndPixels)
{
    TChartSizes s = AtDpi(600, true, 4800, 7000);
    s.ChartWidth = 4724;
    s.ChartHeight = 600;
    EXPECT_EQ(s.ChartWidthMm(), 200);
    EXPECT_EQ(s.ChartHeightMm(), 25);
    EXPECT_NEAR(double(s.ChartWidthMmExact()), 199.9826, 1e-4);
    EXPECT_EQ(s.MmToPixelsX(20), 472);
    EXPECT_EQ(s.MmToPixelsY(10), 236);
}

}  // namespace
}  // namespace wzk::test
