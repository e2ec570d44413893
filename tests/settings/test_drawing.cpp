// Drawing helpers: fitting and cropping pictures, colour arithmetic, grey
// and sepia, text shortening, angles, device units, and that the same calls
// draw on a picture, a PDF and a recorded drawing alike.

#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// The third and fourth arguments are the right and bottom edges, not a width and height. A 200 x
// 100 picture in the first square is halved to 100 x 50, and the spare 50 rows are split, so it
// starts at y 25. In the second, 100 x 200 becomes 50 x 100 and starts at x 10 + (100 - 50) / 2 =
// 35.
TEST(Drawing, FitAndCropPictures)
{
    EXPECT_EQ(FitGraphicInRect(0, 0, 100, 100, {200, 100}), QRect(0, 25, 100, 50));
    EXPECT_EQ(FitGraphicInRect(10, 0, 110, 100, {100, 200}), QRect(35, 0, 50, 100));

    // 200 x 100: left quarter blue, middle red, right quarter green.
    QImage source(200, 100, QImage::Format_RGB32);
    source.fill(Qt::red);
    {
        QPainter p(&source);
        p.fillRect(0, 0, 50, 100, Qt::blue);
        p.fillRect(150, 0, 50, 100, Qt::green);
    }
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        // The crop keeps source columns 50 to 149, which are all red. If the picture were squeezed
        // to fit instead, column 1 would be blue and column 98 green, so the two checks near the
        // edges tell the modes apart.
        DrawGraphicInRect(p, 0, 0, 100, 100, source, true, false, true);  // crop: the middle 100 x 100
    }
    EXPECT_EQ(target.pixelColor(1, 50), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(98, 50), QColor(Qt::red));
    target.fill(Qt::white);
    {
        QPainter p(&target);
        p.setPen(Qt::black);
        DrawGraphicInRect(p, 0, 0, 100, 100, source, true, true, false);  // fit, framed
    }
    // Fitted, the picture covers rows 25 to 74, so row 10 keeps the white fill. Column 5 shows
    // source column 10, inside the blue quarter, which proves that nothing was cropped.
    EXPECT_EQ(target.pixelColor(50, 10), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(50, 25), QColor(Qt::black));  // the frame's top line
    EXPECT_EQ(target.pixelColor(5, 50), QColor(Qt::blue));
}

TEST(Drawing, ColoursGreySepia)
{
    // Each channel is shifted by the same amount and held within 0 to 255: 250 + 16 stops at 255,
    // and in the next check 10 - 16 stops at 0.
    EXPECT_EQ(ChangeColorBrightness(QColor(250, 10, 128), 16), QColor(255, 26, 144));
    EXPECT_EQ(ChangeColorBrightness(QColor(250, 10, 128), -16), QColor(234, 0, 112));
    // Grey is the plain mean of the channels, 255 / 3 = 85, not a weighting by perceived
    // brightness.
    EXPECT_EQ(GrayOfColor(QColor(255, 0, 0)), QColor(85, 85, 85));
    const QColor white(255, 255, 255), black(0, 0, 0);
    for (const QColor& dark : {QColor(0, 0, 0), QColor(0, 0, 139), QColor(240, 240, 240).darker(200)})
        EXPECT_EQ(ContrastTextColor(dark), white) << dark.name().toStdString();
    for (const QColor& light : {QColor(255, 255, 255), QColor(255, 255, 0)})
        EXPECT_EQ(ContrastTextColor(light), black) << light.name().toStdString();
    // The number holds red in its lowest byte and blue in its third, the reverse of QRgb, so the
    // two cannot be exchanged without conversion.
    EXPECT_EQ(ColorFromValue(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ValueFromColor(QColor(0, 0, 255)), 0xFF0000);

    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 255, 255));
    img.setPixel(1, 0, qRgb(200, 200, 200));
    QImage grey = img;
    grey.setPixel(1, 0, qRgb(255, 0, 0));
    ConvertToGrayscale(grey);
    EXPECT_EQ(grey.pixelColor(1, 0), QColor(85, 85, 85));
    ConvertToSepia(img);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(1, 0), QColor(255, 234, 200));  // red, green, blue
}

TEST(Drawing, TextShorteningAnglesAndUnits)
{
    const QFontMetrics fm(QFont("DejaVu Sans", 10));
    const QString abc = "WWW";
    EXPECT_EQ(FitTextWithEllipsis(fm, abc, 1000), abc);
    // One pixel less than "W..." needs leaves the dots alone, while the truncating variant below
    // keeps the first letter even at width 1.
    EXPECT_EQ(FitTextWithEllipsis(fm, abc, fm.horizontalAdvance("W...") - 1), "...");
    EXPECT_EQ(TruncateTextWithEllipsis(fm, abc, 1), "W...");
    EXPECT_EQ(TruncateTextWithEllipsis(fm, abc, 1000), abc);
    const QString longText = "Genealogy of the family";
    const QString fitted = FitTextWithEllipsis(fm, longText, 60);
    EXPECT_TRUE(fitted.endsWith("..."));
    EXPECT_LE(fm.horizontalAdvance(fitted), 60);

    // With y growing downwards, 90 points down the page and 270 up. Results are whole degrees from
    // 0 to 359: (10, -1) lies at about 354.3 and gives 354. Two equal points have no direction and
    // give -1.
    struct Angle {
        int x2, y2, expected;
    } angles[] = {{10, 10, 45}, {-10, 0, 180}, {0, -5, 270}, {10, -1, 354}, {0, 0, -1}, {0, 7, 90}, {-3, -3, 225}};
    for (const Angle& a : angles)
        EXPECT_EQ(GetLineAngle(0, 0, a.x2, a.y2), a.expected) << a.x2 << "," << a.y2;
    EXPECT_EQ(GetLineAngle(3, 3, 3, 3), -1);

    // The size is in tenths of a point: 100 is 10 points, and 10 * 96 / 72 = 13.3 gives 13. The
    // third case, 5.4 * 100 / 72 = 7.5, gives 8, so the result is rounded, not cut off.
    EXPECT_EQ(PointsToDeviceX(100, 96), 13);
    EXPECT_EQ(PointsToDeviceX(100, 600), 83);
    EXPECT_EQ(PointsToDeviceX(54, 100), 8);
    EXPECT_EQ(HaloWidth(10), 4);
    EXPECT_EQ(HaloWidth(200), 20);
}

TEST(Drawing, SameCallsOnAPictureAPdfAndARecordedDrawing)
{
    // The options are shared by the whole test program. The checks below are EXPECT, which carry
    // on after a failure, so the restore in the last line is still reached.
    const TOptions saved = Options();
    Options().UseBackgroundPicture = true;
    Options().LinienDicke = 8;
    auto draw = [](QPainter& p) {
        p.setPen(Qt::black);
        DrawTextWithHalo(p, 10, 10, "Anna", true);
        DrawReferenceMarker(p, 60, 60, 12, 45, 3);
        DrawReferenceMarker(p, 100, 60, 12, -1, 12);
        DrawRotatedText(p, 20, 150, 90, 12, "Title");
    };
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        draw(p);
    }
    // The marker's fill is light yellow; the halo around black text is white.
    EXPECT_EQ(img.pixelColor(60 - 9, 60), QColor(0xFF, 0xFF, 0xAA));
    EXPECT_EQ(img.pixelColor(100 + 6, 60 + 6), QColor(0xFF, 0xFF, 0xAA));

    QBuffer pdfBytes;
    // The buffer has to be open before the writer uses it. Leaving the block ends the painter
    // before the writer, and only then are the bytes examined.
    pdfBytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pdfBytes);
        QPainter p(&pdf);
        draw(p);
    }
    EXPECT_TRUE(pdfBytes.data().startsWith("%PDF"));
    QPicture recorded;
    {
        QPainter p(&recorded);
        draw(p);
    }
    EXPECT_FALSE(recorded.boundingRect().isEmpty());
    // A recorded drawing is placed like a picture.
    QImage placed(100, 100, QImage::Format_RGB32);
    placed.fill(Qt::white);
    {
        QPainter p(&placed);
        DrawGraphicInRect(p, 0, 0, 100, 100, recorded, true, false, true);
    }
    bool drawn = false;
    for (int y = 0; y < 100 && !drawn; ++y)
        for (int x = 0; x < 100 && !drawn; ++x)
            drawn = placed.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    Options() = saved;
}

}  // namespace
}  // namespace wzk::test
