// A screen picture on one printed page: orientation, whole-number
// enlargement, centring, and pictures larger than the page.

#include "render/PagePrinter.h"
#include "render/PictureOnPage.h"

#include <gtest/gtest.h>

using namespace wzk;

namespace {

TEST(PictureOnPage, PlacementTable)
{
    struct Row { QSize picture, page; QRect expected; };
    const Row rows[] = {
        // 900 x 560 on a landscape A4 page at 300 dpi: 3 times (4 would fit in height only).
        {{900, 560}, {3508, 2480}, QRect(404, 400, 2700, 1680)},
        {{900, 560}, {2480, 3508}, QRect(340, 1194, 1800, 1120)},
        {{100, 100}, {250, 400}, QRect(25, 100, 200, 200)},
        {{100, 100}, {100, 100}, QRect(0, 0, 100, 100)},
        // Larger than the page: shrunk to fit, not drawn at scale 0.
        {{2000, 1000}, {1000, 1000}, QRect(0, 250, 1000, 500)},
        {{0, 10}, {100, 100}, QRect()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PicturePlacement(r.picture, r.page), r.expected) << r.picture.width() << "x" << r.picture.height();
    EXPECT_TRUE(PictureWantsLandscape({900, 560}));
    EXPECT_TRUE(PictureWantsLandscape({500, 500}));
    EXPECT_FALSE(PictureWantsLandscape({400, 560}));
}

TEST(PictureOnPage, RecordsOnePageInThePicturesOrientation)
{
    TPagePrinter printer;
    printer.SetOrientation(poPortrait);
    QImage picture(900, 560, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(RecordPictureOnPage(printer, picture));
    EXPECT_EQ(printer.Orientation(), poLandscape);
    ASSERT_EQ(printer.PageCount(), 1u);
    const TRecordedPage& page = printer.GetPages(1);
    EXPECT_GT(page.SizePx.width(), page.SizePx.height());
    ASSERT_EQ(page.Items.size(), 1u);
    EXPECT_EQ(page.Items[0].kind, TPageItem::Picture);
    EXPECT_EQ(page.Items[0].rect.toRect(), PicturePlacement(picture.size(), page.SizePx));
    EXPECT_FALSE(RecordPictureOnPage(printer, QImage()));
}

// A picture page printed after a list or a chart: the title, page number
// and rules that document set on the printer are not on the picture's page.
TEST(PictureOnPage, LeavesNothingOfTheDocumentBefore)
{
    QImage picture(90, 56, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    TRecordedPage drawing(QSize(600, 400), 300, 300);
    TPageItem item;
    item.kind = TPageItem::Picture;
    item.rect = QRectF(0, 0, 600, 400);
    item.picture = picture;
    drawing.Items.push_back(item);
    for (const bool asDrawing : {false, true}) {
        SCOPED_TRACE(asDrawing ? "drawing" : "picture");
        TPagePrinter printer;
        printer.SetHeaderFormat(QStringLiteral("^100"));
        printer.SetHeader(QStringLiteral("Ancestor list of Margaret Windsor"));
        printer.SetFooterFormat(QStringLiteral("^100"));
        printer.SetFooter(QStringLiteral("- {$PAGE} -"));
        printer.SetPageBorders(pbTop | pbBottom);
        printer.BeginDoc();
        printer.EndDoc();
        ASSERT_FALSE(printer.GetPages(1).Texts().isEmpty());  // the list's page has its title
        ASSERT_TRUE(asDrawing ? RecordDrawingOnPage(printer, drawing) : RecordPictureOnPage(printer, picture));
        ASSERT_EQ(printer.PageCount(), 1u);
        const TRecordedPage& page = printer.GetPages(1);
        EXPECT_TRUE(page.Texts().isEmpty()) << page.Texts().join(u'|').toStdString();
        ASSERT_FALSE(page.Items.empty());
        for (const TPageItem& shown : page.Items)
            EXPECT_EQ(shown.kind, TPageItem::Picture);
    }
}

}  // namespace
