// The picture holder: forced sizes, kinds, centre colour and the square crop.

#include "platform/MyPicture.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace wzk {
namespace {

// Green in the part the square crop keeps, red outside it.
QImage Marked(int width, int height, QRect kept)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(kept, Qt::green);
    return image;
}

TEST(MyPicture, SquareKeepsUpToATenthMoreOfTheLongerSide)
{
    struct Case {
        int w, h;
        float factor;
        QRect kept;  // what must survive, in source pixels
        int side;
    } cases[] = {
        {300, 200, 1.0f, QRect(40, 0, 220, 200), 200},  // middle 220 x 200
        {200, 215, 1.0f, QRect(0, 0, 200, 215), 200},   // nothing cut, squeezed
        {100, 300, 1.0f, QRect(0, 95, 100, 110), 100},  // middle 100 x 110
        {210, 200, 0.5f, QRect(0, 0, 210, 200), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w * 1000 + c.h);
        TMyPicture picture;
        picture.Assign(Marked(c.w, c.h, c.kept), QStringLiteral("png"));
        picture.Square(c.factor);
        ASSERT_EQ(picture.Graphic().size(), QSize(c.side, c.side));
        // The corners come from the kept part (no red beyond smoothing).
        for (QPoint corner : {QPoint(1, 1), QPoint(c.side - 2, c.side - 2)})
            EXPECT_GT(picture.Graphic().pixelColor(corner).green(), 200);
        EXPECT_FALSE(picture.IsMetafile());
    }
    TMyPicture none;
    none.Square();
    EXPECT_FALSE(none.HasGraphic());
}

TEST(MyPicture, ForcedSizeKindsAndCentre)
{
    TMyPicture picture;
    EXPECT_TRUE(picture.Empty());
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixelColor(2, 1, Qt::blue);
    picture.Assign(image, QStringLiteral("png"));
    picture.SetWidth(0);
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 2);
    EXPECT_TRUE(picture.IsBitmap());
    EXPECT_EQ(picture.GetCenterColor(), QColor(Qt::blue));  // column 2, row 1
    picture.Resize(8, 6);
    EXPECT_EQ(picture.Graphic().size(), QSize(8, 6));
    EXPECT_EQ(picture.GetWidth(), 0);  // the forced size stays
    picture.Assign(image, QStringLiteral("jpeg"));
    EXPECT_FALSE(picture.IsBitmap());
    picture.Assign(image, QStringLiteral("svg"));
    EXPECT_TRUE(picture.IsMetafile());

    TMyPicture loaded;
    EXPECT_FALSE(loaded.LoadFromFile(QStringLiteral(WZK_FIXTURE_DIR "/media/empty.jpg")));
    EXPECT_TRUE(loaded.Empty());
    ASSERT_TRUE(loaded.LoadFromFile(QStringLiteral(WZK_FIXTURE_DIR "/media/flower.png")));
    EXPECT_FALSE(loaded.Empty());
    EXPECT_TRUE(loaded.IsBitmap());
}

}  // namespace
}  // namespace wzk
