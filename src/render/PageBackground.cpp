/*
 * Paints the background of chart pages and posters from the shared options: a picture when one is
 * switched on, else a colour, never both. PlacePictureInRect turns a rectangle, a picture size and
 * two flags into a target and a source part; the poster painter uses them directly, the page
 * painter by way of DrawPictureInRect. Both take their colours from BackgroundColourBrush.
 */
#include "render/PageBackground.h"

#include "render/PagePrinter.h"
#include "settings/Optionen.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace wzk {

namespace {

// Red sits in the low byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor FromColorValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int Cut(double v)
{
    return int(std::trunc(v));
}

// A picture into a rectangle of the page canvas.
void DrawPictureInRect(TPageCanvas& canvas, const QRect& rect, const QImage& picture, bool keepAspect, bool crop)
{
    QRect target, source;
    PlacePictureInRect(rect, picture.size(), keepAspect, crop, target, source);
    // An unreadable picture has no size and so an empty target: nothing is drawn.
    if (target.isEmpty())
        return;
    canvas.StretchDraw(target, source == picture.rect() ? picture : picture.copy(source));
}

}  // namespace

void PlacePictureInRect(const QRect& rect, QSize picture, bool keepAspect, bool crop, QRect& target, QRect& source)
{
    target = source = QRect();
    const int w = rect.width(), h = rect.height();
    const int gw = picture.width(), gh = picture.height();
    if (gw <= 0 || gh <= 0 || w <= 0 || h <= 0)
        return;
    source = QRect(QPoint(0, 0), picture);
    target = rect;
    if (!keepAspect)
        return;
    if (!crop) {
        const float r = std::min(float(w) / gw, float(h) / gh);
        // Centres the picture by moving both edges in equally. A 100 x 100 picture in a 200 x 100
        // rectangle has r = 1, dx = 50 and dy = 0, so the target is 100 x 100.
        const int dx = Cut((w - gw * r) / 2 + 0.5), dy = Cut((h - gh * r) / 2 + 0.5);
        target = QRect(QPoint(rect.left() + dx, rect.top() + dy), QPoint(rect.right() - dx, rect.bottom() - dy));
        return;
    }
    const double r = std::max(double(w) / gw, double(h) / gh);
    // The larger scale covers the rectangle, and the source shrinks to what then shows: for 200 x
    // 100 and a 100 x 100 picture r is 2 and the source is the band 100 x 50 that starts at row
    // 25. At least one pixel is kept.
    const int cw = std::max(1, Cut(w / r + 0.5)), ch = std::max(1, Cut(h / r + 0.5));
    const int cx = Cut((gw - cw) / 2.0 + 0.5), cy = Cut((gh - ch) / 2.0 + 0.5);
    source = QRect(cx, cy, cw, ch);
}

namespace {

// The background colour of the options over the span from top to bottom:
// a vertical gradient from the first colour to the second, or the first.
QBrush BackgroundColourBrush(int top, int bottom)
{
    const TOptions& o = Options();
    if (!o.BackgroundColorGradient)
        return QBrush(FromColorValue(o.BackgroundColor1));
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, FromColorValue(o.BackgroundColor1));
    gradient.setColorAt(1, FromColorValue(o.BackgroundColor2));
    return QBrush(gradient);
}

}  // namespace

void PaintPosterBackground(QPainter& painter, const QRect& whole, const QRect& behind)
{
    const TOptions& o = Options();
    // White shows through wherever a fitted picture leaves strips free.
    painter.fillRect(whole, Qt::white);
    if (o.UseBackgroundPicture) {
        const QImage picture(o.BackgroundPictureName);
        QRect target, source;
        PlacePictureInRect(o.BackgroundPictureBehindChart ? behind : whole, picture.size(),
                           o.BackgroundPictureProportional, o.BackgroundPictureCutOff, target, source);
        if (!target.isEmpty())
            painter.drawImage(target, picture, source);
        return;
    }
    if (o.UseBackgroundColor)
        painter.fillRect(whole, BackgroundColourBrush(whole.top(), whole.bottom()));
}

void PaintPageBackground(TPagePrinter& pp)
{
    if (pp.Tag != 1)
        return;
    const TOptions& o = Options();
    TPageCanvas& canvas = pp.Canvas();
    if (o.UseBackgroundPicture) {
        const QImage picture(o.BackgroundPictureName);
        if (picture.isNull())
            return;  // a missing or unreadable picture draws nothing
        // Measured from the printable corner, where the canvas has its zero point, so the paper's
        // edge lies at minus the gutter.
        double l, t, r, b;
        if (o.BackgroundPictureBehindChart) {
            l = pp.MarginLeft() - pp.GutterLeft();
            t = pp.MarginTop() - pp.GutterTop();
            r = pp.PhysicalPageWidth() - pp.MarginRight() - pp.GutterRight();
            b = pp.PhysicalPageHeight() - pp.MarginBottom() - pp.GutterBottom();
        } else {
            l = -pp.GutterLeft();
            t = -pp.GutterTop();
            r = pp.PhysicalPageWidth() - pp.GutterRight();
            b = pp.PhysicalPageHeight() - pp.GutterTop();
        }
        // The unit conversions give 0 for a negative measure, so the sign is taken off before and
        // put back after.
        auto h = [&](double m) { return m < 0 ? -int(pp.MeasureUnitsToPixelsH(-m)) : int(pp.MeasureUnitsToPixelsH(m)); };
        auto v = [&](double m) { return m < 0 ? -int(pp.MeasureUnitsToPixelsV(-m)) : int(pp.MeasureUnitsToPixelsV(m)); };
        // The second point of a QRect belongs to it, hence the 1 taken off.
        DrawPictureInRect(canvas, QRect(QPoint(h(l), v(t)), QPoint(h(r) - 1, v(b) - 1)), picture,
                          o.BackgroundPictureProportional, o.BackgroundPictureCutOff);
        return;
    }
    if (!o.UseBackgroundColor)
        return;
    const int left = -int(pp.MeasureUnitsToPixelsH(pp.GutterLeft()));
    const int top = -int(pp.MeasureUnitsToPixelsV(pp.GutterTop()));
    const int right = int(pp.MeasureUnitsToPixelsH(pp.PhysicalPageWidth())) - int(pp.MeasureUnitsToPixelsH(pp.GutterRight()));
    const int bottom = int(pp.MeasureUnitsToPixelsV(pp.PhysicalPageHeight())) - int(pp.MeasureUnitsToPixelsV(pp.GutterTop()));
    // Pen and brush stay with the canvas after this call, so the chart drawn next must find them
    // as they were.
    const QPen savedPen = canvas.Pen;
    const QBrush savedBrush = canvas.Brush;
    canvas.Brush = BackgroundColourBrush(top, bottom);
    if (o.BackgroundColorGradient) {
        canvas.Pen = QPen(Qt::NoPen);
    } else {
        canvas.Pen = QPen(FromColorValue(o.BackgroundColor1));
    }
    canvas.Rectangle(left, top, right, bottom);
    canvas.Pen = savedPen;
    canvas.Brush = savedBrush;
}

}  // namespace wzk
