// Chart pages get the background picture or colour of the chart options on
// every page; lists get none.

#include "render/PageBackground.h"
#include "render/PagePrinter.h"
#include "settings/Optionen.h"

#include <QImage>
#include <QLinearGradient>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// Options() hands out one set of options shared by the whole process, so the fixture copies it
// before each test and puts it back in TearDown, which also runs after a failed assertion.
struct BackgroundTest : ::testing::Test {
    TOptions saved = Options();
    void TearDown() override { Options() = saved; }

    // The first item of every page, for a job of two pages.
    std::vector<const TPageItem*> FirstItems(TPagePrinter& pp)
    {
        // The hook must be in place before BeginDoc, which opens page one and already calls it.
        pp.OnNewPage = PaintPageBackground;
        pp.BeginDoc();
        pp.WriteLine(QStringLiteral("page one"));
        pp.NewPage();
        pp.WriteLine(QStringLiteral("page two"));
        pp.EndDoc();
        std::vector<const TPageItem*> items;
        // Pages count from 1. The pointers lead into the printer's own recorded pages, so use them
        // before the next job replaces those; the line written on each page keeps front() valid.
        for (unsigned i = 1; i <= pp.PageCount(); ++i)
            items.push_back(&pp.GetPages(i).Items.front());
        return items;
    }
};

TEST_F(BackgroundTest, ColourGradientOnEveryChartPageAndNothingOnLists)
{
    Options().UseBackgroundPicture = false;
    Options().UseBackgroundColor = true;
    Options().BackgroundColorGradient = true;
    // The lowest byte is red and the third one blue, the reverse of QRgb.
    Options().BackgroundColor1 = 0x0000FF;  // red
    Options().BackgroundColor2 = 0xFF0000;  // blue
    TPagePrinter pp;
    // The tag tells the hook what is being printed: 1 gets a background, 0 gets none.
    pp.Tag = 1;
    for (const TPageItem* item : FirstItems(pp)) {
        ASSERT_EQ(item->kind, TPageItem::Rectangle);
        // Positions count from the printable area, which starts 0.25 in inside the paper: 0.25 *
        // 300 dpi = 75 pixels.
        EXPECT_EQ(item->rect.topLeft(), QPointF(-75, -75));  // the paper's corner
        ASSERT_EQ(item->brush.style(), Qt::LinearGradientPattern);
        const QGradientStops stops = item->brush.gradient()->stops();
        EXPECT_EQ(stops.front().second, QColor(Qt::red));
        EXPECT_EQ(stops.back().second, QColor(Qt::blue));
    }
    // The options stay as they are; only the tag differs, and the text is now the first item.
    pp.Tag = 0;
    for (const TPageItem* item : FirstItems(pp))
        EXPECT_EQ(item->kind, TPageItem::Text);
}

TEST_F(BackgroundTest, PictureWinsOverColourAndAMissingPictureDrawsNothing)
{
    QTemporaryDir dir;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = dir.filePath(QStringLiteral("paper.png"));
    ASSERT_TRUE(picture.save(path));
    Options().UseBackgroundPicture = true;
    Options().UseBackgroundColor = true;
    Options().BackgroundPictureName = path;
    Options().BackgroundPictureBehindChart = true;
    Options().BackgroundPictureProportional = true;
    Options().BackgroundPictureCutOff = true;
    TPagePrinter pp;
    pp.Tag = 1;
    // A margin of 1.0 in less the gutter of 0.25 in leaves 0.75 in, at 300 dpi the 225 pixels
    // expected below.
    pp.SetMarginLeft(1.0);
    pp.SetMarginTop(1.0);
    for (const TPageItem* item : FirstItems(pp)) {
        ASSERT_EQ(item->kind, TPageItem::Picture);
        EXPECT_EQ(item->rect.topLeft(), QPointF(225, 225));  // inside the margins
        // Cropped to the rectangle's aspect: the middle of the picture.
        EXPECT_NEAR(double(item->picture.width()) / item->picture.height(), item->rect.width() / item->rect.height(), 0.02);
    }
    // The colour is still switched on, yet a picture that cannot be loaded does not fall back to
    // it.
    Options().BackgroundPictureName = dir.filePath(QStringLiteral("missing.png"));
    for (const TPageItem* item : FirstItems(pp))
        EXPECT_EQ(item->kind, TPageItem::Text);
}

TEST(PictureInRect, StretchedFittedOrCropped)
{
    const QRect rect(0, 0, 100, 50);
    // The picture is 10 by 10. Fitted, it grows fivefold to 50 by 50 and is centred at (100 - 50)
    // / 2 = 25. Cropped, it grows tenfold to fill the width, so only 50 / 10 = 5 of its rows show,
    // starting at 2.5, rounded to 3.
    const struct {
        bool keepAspect, crop;
        QRect target, source;
    } cases[] = {
        {false, false, QRect(0, 0, 100, 50), QRect(0, 0, 10, 10)},
        {true, false, QRect(25, 0, 50, 50), QRect(0, 0, 10, 10)},
        {true, true, QRect(0, 0, 100, 50), QRect(0, 3, 10, 5)},
    };
    for (const auto& c : cases) {
        QRect target, source;
        PlacePictureInRect(rect, QSize(10, 10), c.keepAspect, c.crop, target, source);
        EXPECT_EQ(target, c.target) << c.keepAspect << c.crop;
        EXPECT_EQ(source, c.source) << c.keepAspect << c.crop;
    }
    // QSize() is invalid, with -1 for both sides; no scale can be taken from it, and the target
    // has to come back empty.
    QRect target, source;
    PlacePictureInRect(rect, QSize(), true, false, target, source);
    EXPECT_TRUE(target.isEmpty());
}

}  // namespace
