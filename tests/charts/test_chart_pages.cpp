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
