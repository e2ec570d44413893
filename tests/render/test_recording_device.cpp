// A QPainter on the recording device fills a recorded page with what it
// draws, measured and replayed at the page's resolution.
#include "render/PageRecording.h"
#include "render/RecordingDevice.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

TEST(RecordingDevice, RecordsWhatThePainterDraws)
{
    TRecordedPage page(QSize(1000, 500), 200, 200);
    TRecordingDevice device(page);
    EXPECT_EQ(device.width(), 1000);
    EXPECT_EQ(device.logicalDpiY(), 200);
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    // Hinting would fit the letters to the pixel grid, and the measured and the replayed width
    // could drift apart.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Measured for the device, so the 10 points are taken at its 200 dpi and not at the screen's
    // resolution.
    const int measured = QFontMetrics(font, &device).horizontalAdvance(QStringLiteral("Wurzelkorb"));
    {
        QPainter painter(&device);
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(10, 20, 110, 20);
        painter.setBrush(Qt::blue);
        painter.drawRect(QRect(5, 5, 50, 30));
        painter.translate(100, 0);
        painter.drawEllipse(QRectF(0, 0, 40, 20));
        painter.resetTransform();
        QPainterPath path;
        path.moveTo(0, 0);
        path.lineTo(10, 10);
        path.lineTo(0, 10);
        painter.drawPath(path);
        // The blue brush is still set here, so the check for NoBrush further down shows that the
        // recording drops it for an open line.
        painter.drawPolyline(QPolygon({QPoint(1, 1), QPoint(2, 2), QPoint(3, 1)}));
        painter.setFont(font);
        painter.setPen(Qt::darkGreen);
        painter.drawText(QPoint(300, 200), QStringLiteral("Wurzelkorb"));
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::yellow);
        painter.drawImage(QRect(400, 400, 40, 40), picture);
    }
    // One item for each draw call, in drawing order; changes of pen, brush, font or transform add
    // none.
    ASSERT_EQ(page.Items.size(), 7u);
    const TPageItem& line = page.Items[0];
    EXPECT_EQ(line.kind, TPageItem::Line);
    EXPECT_EQ(line.p1, QPointF(10, 20));
    EXPECT_EQ(line.p2, QPointF(110, 20));
    EXPECT_EQ(line.pen.color(), QColor(Qt::red));
    EXPECT_EQ(line.pen.width(), 3);
    EXPECT_EQ(page.Items[1].kind, TPageItem::Rectangle);
    EXPECT_EQ(page.Items[1].brush.color(), QColor(Qt::blue));
    EXPECT_EQ(page.Items[2].kind, TPageItem::Ellipse);
    EXPECT_EQ(page.Items[2].rect, QRectF(100, 0, 40, 20));  // the painter's transform applied
    EXPECT_EQ(page.Items[3].kind, TPageItem::Path);
    EXPECT_EQ(page.Items[4].kind, TPageItem::Path);
    EXPECT_EQ(page.Items[4].brush.style(), Qt::NoBrush);  // a polyline is not filled
    const TPageItem& text = page.Items[5];
    EXPECT_EQ(text.kind, TPageItem::Text);
    EXPECT_EQ(text.text, QStringLiteral("Wurzelkorb"));
    EXPECT_EQ(text.p1, QPointF(300, 200));
    EXPECT_EQ(text.color, QColor(Qt::darkGreen));
    EXPECT_EQ(page.Items[6].kind, TPageItem::Picture);
    EXPECT_EQ(page.Items[6].rect, QRectF(400, 400, 40, 40));

    // replayed at the page's own resolution, the text takes the width measured
    QImage replay(1000, 500, QImage::Format_RGB32);
    // 200 dpi in dots per metre, about 7874. The font size is in points, so an image of another
    // resolution would show the text in another width.
    replay.setDotsPerMeterX(qRound(200 / 0.0254));
    replay.setDotsPerMeterY(qRound(200 / 0.0254));
    replay.fill(Qt::white);
    {
        QPainter painter(&replay);
        page.Replay(painter);
    }
    // These starting values fail the check right > left when no pixel is inked, so an empty replay
    // cannot pass.
    int left = replay.width(), right = -1;
    // The window surrounds the baseline at y = 200 and leaves out the shapes at the top and the
    // picture at 400.
    for (int y = 150; y < 210; ++y)
        for (int x = 290; x < 1000; ++x)
            if (replay.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    // Ink is not quite the advance: the space beside the first and last letter has no pixels,
    // hence the tolerance of a tenth.
    EXPECT_NEAR(right - left, measured, measured / 10.0);
}

}  // namespace
}  // namespace wzk::test
