/*
 * Draws pictures, text and numbered markers with a QPainter and does the arithmetic for colours,
 * sizes and angles behind them. Rectangles come in as left, top, right and bottom, with right and
 * bottom just outside the area, and LTRB turns them into a QRect. Pictures are either fitted into
 * the target or cut to its shape before they are drawn. Functions that change the painter's
 * settings restore them, so the caller's pen and font hold afterwards.
 */
#include "settings/Drawing.h"

#include "settings/Optionen.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

const QString kEllipsis = QStringLiteral("...");

QRect LTRB(int left, int top, int right, int bottom)
{
    // QRect::right() and bottom() lie one less than the values given here, which is why the
    // outlines below are computed from left() + width() and top() + height().
    return QRect(left, top, right - left, bottom - top);
}

void Outline(QPainter& p, int left, int top, int right, int bottom)
{
    // The first corner is repeated to close the outline. A polyline is never filled, so the
    // painter's brush does not cover the picture inside.
    const QPoint pts[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    p.drawPolyline(pts, 5);
}

// The centre part of a w x h source with the target's aspect.
QRect CropSource(int w, int h, int W, int H)
{
    // The larger ratio makes the source cover the whole target. For 400 x 300 into 100 x 100 it is
    // 1/3: the part is 300 x 300 and starts at x 50, so 50 columns are lost on each side.
    const float r = std::max(float(W) / w, float(H) / h);
    const int cw = int(W / r + 0.5f), ch = int(H / r + 0.5f);
    const int cx = int((w - cw) / 2.0f + 0.5f), cy = int((h - ch) / 2.0f + 0.5f);
    return QRect(cx, cy, cw, ch);
}

void ForEachPixel(QImage& image, int (*grey)(int g, int channel))
{
    if (image.isNull())
        return;
    // The loop reads each line as QRgb values, which needs 32 bits a pixel. Premultiplied images
    // are converted as well, so the mean is taken from the real colour values.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int g = (qRed(c) + qGreen(c) + qBlue(c)) / 3;
            line[x] = qRgba(grey(g, 0), grey(g, 1), grey(g, 2), qAlpha(c));
        }
    }
}

}  // namespace

QColor ColorFromValue(int value)
{
    // Older settings name a colour of the desktop's scheme (its number in the
    // lowest byte, 0xFF on top) instead of red, green and blue.
    const unsigned raw = unsigned(value);
    // The upper bound keeps the index within the 31 roles. A higher number is read as a plain
    // colour instead: 0xFF00001F gives red 31.
    if ((raw & 0xFFFFFF00u) == 0xFF000000u && (raw & 0xFFu) <= 30) {
        static constexpr QPalette::ColorRole kRoles[31] = {
                QPalette::Button,      QPalette::Dark,        QPalette::Highlight,  QPalette::Mid,
                QPalette::Window,      QPalette::Base,        QPalette::Shadow,     QPalette::WindowText,
                QPalette::Text,        QPalette::HighlightedText, QPalette::Button, QPalette::Button,
                QPalette::Mid,         QPalette::Highlight,   QPalette::HighlightedText, QPalette::Button,
                QPalette::Dark,        QPalette::PlaceholderText, QPalette::ButtonText, QPalette::WindowText,
                QPalette::Light,       QPalette::Shadow,      QPalette::Midlight,   QPalette::ToolTipText,
                QPalette::ToolTipBase, QPalette::Button,      QPalette::Link,       QPalette::Highlight,
                QPalette::Mid,         QPalette::Highlight,   QPalette::Window};
        // The desktop's palette needs a GUI application; without one, a palette derived from light
        // grey takes its place.
        const QPalette scheme = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette()
                                                                                                : QPalette(QColor(0xF0, 0xF0, 0xF0));
        return scheme.color(QPalette::Active, kRoles[raw & 0xFFu]);
    }
    // Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ValueFromColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QRect FitGraphicInRect(int left, int top, int right, int bottom, QSize graphic)
{
    // Also keeps the divisions below from a width or height of zero.
    if (graphic.isEmpty())
        return LTRB(left, top, right, bottom);
    const int W = right - left, H = bottom - top;
    // The smaller ratio keeps the whole graphic visible. 100 x 100 in a target of 200 x 100 gives
    // r = 1, dx = 50 and dy = 0, so it is centred from x 50 to 150.
    const float r = std::min(float(W) / graphic.width(), float(H) / graphic.height());
    const int dx = int((W - graphic.width() * r) / 2 + 0.5f);
    const int dy = int((H - graphic.height() * r) / 2 + 0.5f);
    return LTRB(left + dx, top + dy, right - dx, bottom - dy);
}

void DrawGraphicInRect(QPainter& painter, int left, int top, int right, int bottom, const QImage& graphic,
                       bool keepAspect, bool frame, bool crop)
{
    if (graphic.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect target = LTRB(left, top, right, bottom);
    // The cut picture fills the target completely, and this branch draws no outline. Without
    // keepAspect, crop has no effect and the picture is stretched.
    if (keepAspect && crop) {
        painter.drawImage(target, graphic,
                          CropSource(graphic.width(), graphic.height(), target.width(), target.height()));
        painter.restore();
        return;
    }
    if (keepAspect)
        target = FitGraphicInRect(left, top, right, bottom, graphic.size());
    painter.drawImage(target, graphic);
    painter.restore();
    // Drawn after restore, so with the caller's own pen, and around the fitted picture rather than
    // the given rectangle.
    if (frame)
        Outline(painter, target.left(), target.top(), target.left() + target.width(), target.top() + target.height());
}

void DrawGraphicInRect(QPainter& painter, int left, int top, int right, int bottom, const QPicture& graphic,
                       bool keepAspect, bool frame, bool crop)
{
    const QRect bounds = graphic.boundingRect();
    if (bounds.isEmpty())
        return;
    if (crop && keepAspect) {
        // Rendered at its own size first, then cut like a picture.
        QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn on
        // it.
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.translate(-bounds.topLeft());
            p.drawPicture(0, 0, graphic);
        }
        DrawGraphicInRect(painter, left, top, right, bottom, image, true, false, true);
        return;
    }
    const QRect target = keepAspect ? FitGraphicInRect(left, top, right, bottom, bounds.size())
                                    : LTRB(left, top, right, bottom);
    painter.save();
    // The steps act on the picture in reverse order: its corner moves to the origin, it is scaled,
    // then moved to the target. With bounds of 50 x 50 at (10, 10) and a target of 200 x 200 at
    // (100, 0), the point (60, 60) becomes (50, 50), then (200, 200), then (300, 200).
    painter.translate(target.topLeft());
    painter.scale(qreal(target.width()) / bounds.width(), qreal(target.height()) / bounds.height());
    painter.translate(-bounds.topLeft());
    painter.drawPicture(0, 0, graphic);
    painter.restore();
    if (frame)
        Outline(painter, target.left(), target.top(), target.left() + target.width(), target.top() + target.height());
}

void DrawGraphicScaled(QPainter& painter, int left, int top, int right, int bottom, const QImage& graphic,
                       bool keepAspect, bool frame)
{
    DrawGraphicInRect(painter, left, top, right, bottom, graphic, keepAspect, frame, false);
}

void ConvertToGrayscale(QImage& image)
{
    ForEachPixel(image, [](int g, int) { return g; });
}

// A grey of 100 becomes red 168, green 134, blue 100; the caps matter for light greys, and white
// stays white.
void ConvertToSepia(QImage& image)
{
    // Channels in the order red, green, blue.
    ForEachPixel(image, [](int g, int channel) { return channel == 0 ? std::min(g + 68, 255) : channel == 1 ? std::min(g + 34, 255) : g; });
}

QColor ChangeColorBrightness(const QColor& color, int amount)
{
    const QColor c = color.toRgb();
    return QColor(std::clamp(c.red() + amount, 0, 255), std::clamp(c.green() + amount, 0, 255),
                  std::clamp(c.blue() + amount, 0, 255));
}

QColor GrayOfColor(const QColor& color)
{
    const QColor c = color.toRgb();
    const int g = (c.red() + c.green() + c.blue()) / 3;
    return QColor(g, g, g);
}

QColor ContrastTextColor(const QColor& background)
{
    const QColor c = background.toRgb();
    // 384 is three times 128, so a background whose mean is below 128 gets white text and any
    // other black.
    return c.red() + c.green() + c.blue() < 384 ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

int HaloWidth(qreal pointSize)
{
    // 12 points give int(5.7) = 5; from about 45 points on, the limit of 20 holds.
    return std::min(20, int(pointSize / 2.3 + 0.5));
}

void DrawTextWithHalo(QPainter& painter, int x, int y, const QString& text, bool halo)
{
    const QColor fontColor = painter.pen().color();
    bool draw = false;
    if (halo) {
        const TOptions& o = Options();
        if (o.UseBackgroundPicture)
            draw = true;
        else if (!o.UseBackgroundColor)
            draw = false;
        else if (o.BackgroundColorGradient)
            draw = true;
        else
            draw = ContrastTextColor(fontColor) == ColorFromValue(o.BackgroundColor1);
    }
    const QFontMetrics fm = painter.fontMetrics();
    // y is the top of the text, while drawText expects the baseline.
    const int baseline = y + fm.ascent();
    if (draw) {
        qreal points = painter.font().pointSizeF();
        // A font set in pixels reports a point size of -1, so its size is converted: 16 pixels at
        // 96 dpi are 12 points.
        if (points <= 0)
            points = painter.font().pixelSize() * 72.0 / std::max(1, painter.device() ? painter.device()->logicalDpiY() : 96);
        const int w = HaloWidth(points);
        painter.save();
        painter.setPen(ContrastTextColor(fontColor));
        QFont font = painter.font();
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        // Paints the text repeatedly, shifted in steps of two pixels around its place. A width of
        // 5 gives the shifts -2, 0 and 2 in both directions, nine copies in all.
        for (int i = 0; i < w; i += 2)
            for (int j = 0; j < w; j += 2)
                painter.drawText(x - w / 2 + i, baseline - w / 2 + j, text);
        painter.restore();
    }
    // Comes last, so that the text itself lies on top of its halo.
    painter.drawText(x, baseline, text);
}

void DrawTextPlain(QPainter& painter, int x, int y, const QString& text)
{
    DrawTextWithHalo(painter, x, y, text, false);
}

int GetTextHeight(const QPainter& painter, const QString& text)
{
    (void)text;
    return painter.fontMetrics().height();
}

int GetTextWidth(const QPainter& painter, const QString& text)
{
    return painter.fontMetrics().horizontalAdvance(text);
}

QString FitTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width)
{
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width)
        return text;
    QString s = text;
    // Measures the shortened text together with the ellipsis. If not even the ellipsis fits, it is
    // returned alone and is then wider than width.
    while (!s.isEmpty()) {
        s.chop(1);
        if (metrics.horizontalAdvance(s + kEllipsis) <= width)
            break;
    }
    return s + kEllipsis;
}

QString TruncateTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width)
{
    // Reserves room for the ellipsis beforehand, unlike FitTextWithEllipsis: with a width of 100
    // and an ellipsis of 10, a text 95 wide is already cut. At least one character is kept, even
    // when it is too wide.
    const int limit = width - metrics.horizontalAdvance(kEllipsis);
    QString s = text;
    bool cut = false;
    while (s.size() > 1 && metrics.horizontalAdvance(s) > limit) {
        s.chop(1);
        cut = true;
    }
    return cut ? s + kEllipsis : text;
}

void DrawRotatedText(QPainter& painter, int x, int y, qreal angle, int fontHeight, const QString& text)
{
    painter.save();
    QFont font(QStringLiteral("Arial"));
    // Only the magnitude of the height counts, and it is at least 1, as Qt rejects a pixel size of
    // zero.
    font.setPixelSize(std::max(1, std::abs(fontHeight)));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.translate(x, y);
    painter.rotate(-angle);  // the angle turns counter-clockwise
    // The ascent puts the top-left corner of the text on the origin, so the text turns around that
    // corner.
    painter.drawText(0, QFontMetrics(font, painter.device()).ascent(), text);
    painter.restore();
}

int PointsToDeviceX(int tenths, int dpi)
{
    // An inch has 72 points and so 720 tenths: 120 tenths at 96 dpi are 16 pixels.
    return int(std::lround(double(tenths) * dpi / 720.0));
}

int PointsToDeviceX(int tenths, const QPaintDevice* device)
{
    return PointsToDeviceX(tenths, device ? device->logicalDpiX() : 96);
}

int GetLineAngle(int x1, int y1, int x2, int y2)
{
    const int dx = x2 - x1, dy = y2 - y1;
    // A vertical line is handled apart, as the slope would divide by zero; two equal points have
    // no direction and give -1.
    if (dx == 0)
        return dy < 0 ? 270 : dy > 0 ? 90 : -1;
    constexpr float pi = 3.1415927f;
    // The arctangent covers only the right half, so lines to the left are shifted by half a turn.
    // As y grows downward, angles run clockwise on the screen: from (0, 0) to (-10, 10) it gives
    // -45 degrees, plus 180 makes 135. The result is cut to whole degrees.
    const float t = std::atan(float(dy) / float(dx));
    float a;
    if (dx > 0)
        a = t / pi * 180;
    else if (dy < 0)
        a = (t - pi) / pi * 180;
    else
        a = (t + pi) / pi * 180;
    if (a < 0)
        a += 360;
    return int(a);
}

void DrawReferenceMarker(QPainter& painter, int x, int y, int radius, double direction, int number)
{
    painter.save();
    QPen pen(Qt::black);
    // The option is taken as tenths of a point, and the line is at least one device pixel wide.
    pen.setWidth(std::max(1, PointsToDeviceX(Options().LinienDicke, painter.device())));
    const QBrush fill(QColor(0xFF, 0xFF, 0xAA));
    painter.setBrush(fill);
    const QRect circle(x - radius, y - radius, 2 * radius, 2 * radius);
    // A negative direction, such as the -1 of GetLineAngle, gives a closed circle without a
    // pointer.
    if (direction >= 0) {
        constexpr double pi = 3.14159265;
        auto at = [&](double deg, double r) {
            const double a = deg * pi / 180;
            return QPoint(int(x + r * std::cos(a)), int(y + r * std::sin(a)));
        };
        // The pointer's base lies on the circle, 45 degrees to either side, and its tip outside.
        // Around (0, 0) with radius 10 and direction 0, the points are (7, -7), (7, 7) and (13,
        // 0).
        const QPoint p1 = at(direction - 45, radius), p2 = at(direction + 45, radius);
        const QPoint p3 = at(direction, 1.3 * radius);
        // Circle and pointer are filled without an outline first; otherwise a line would separate
        // the two. Arc and pointer sides are then drawn on top.
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(circle);
        const QPoint tri[] = {p1, p2, p3};
        painter.drawPolygon(tri, 3);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The arc leaves out the quarter toward the pointer; angles of Qt
        // run counter-clockwise from 3 o'clock in 1/16 degree, y upward.
        painter.drawArc(circle, int(-(direction + 45) * 16), int(-270 * 16));
        painter.drawLine(p1, p3);
        painter.drawLine(p2, p3);
    } else {
        painter.setPen(pen);
        painter.drawEllipse(circle);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    const QString n = QString::number(number);
    // DrawTextPlain takes the top-left corner, so half the width and height are subtracted to
    // centre the number.
    DrawTextPlain(painter, x - GetTextWidth(painter, n) / 2, y - GetTextHeight(painter, n) / 2, n);
    painter.restore();
}

}  // namespace wzk
