#include "services/Gradient.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace wzk {

void DrawGradient(QPainter& canvas, const TEdgeRect& rect, bool horizontal, const QList<QColor>& colours)
{
    if (colours.size() < 2)
        throw EMathError("Es müssen mindestens zwei Farben angegeben werden.");
    const int extent = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    const int n = int(colours.size()) - 1;
    // The lines spread evenly over the colours from the first line (offset 0,
    // the first colour) to the last (extent - 1, the last colour): each line
    // lies at a place u between colour j and j + 1.  Every line is inside
    // the rectangle; a one-line rectangle shows the last colour.
    const int last = extent - 1;
    canvas.save();
    for (int position = 0; position <= last; ++position) {
        const double u = last == 0 ? n : double(position) * n / last;
        const int j = std::min(int(u), n - 1);
        const double t = u - j;
        const QColor& a = colours[j];
        const QColor& b = colours[j + 1];
        const QColor c(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                       int(a.blue() + (b.blue() - a.blue()) * t));
        // one line of one pixel, the end point excluded
        if (horizontal)
            canvas.fillRect(QRect(rect.left + position, rect.top, 1, rect.bottom - rect.top), c);
        else
            canvas.fillRect(QRect(rect.left, rect.top + position, rect.right - rect.left, 1), c);
    }
    canvas.restore();
}

QImage CanvasToPixmap(const QPixmap& bitmap) { return bitmap.toImage().convertToFormat(QImage::Format_RGB32); }

void PixmapToCanvas(const QImage& pixmap, QPixmap& bitmap)
{
    QPainter p(&bitmap);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, pixmap);
}

namespace {

double Round(double v) { return std::nearbyint(v); }  // halves to even
double Frac(double v) { return v - std::trunc(v); }

}  // namespace

void DrawAntialiasedLine(QImage& pixmap, double x1, double y1, double x2, double y2, const QColor& colour)
{
    if (x1 == x2 && y1 == y2)
        return;
    if (pixmap.format() != QImage::Format_RGB32 && pixmap.format() != QImage::Format_ARGB32)
        pixmap = pixmap.convertToFormat(QImage::Format_RGB32);
    const bool xMain = std::abs(x2 - x1) > std::abs(y2 - y1);
    double m1 = xMain ? x1 : y1, c1 = xMain ? y1 : x1;
    double m2 = xMain ? x2 : y2, c2 = xMain ? y2 : x2;
    if (m1 > m2) {
        std::swap(m1, m2);
        std::swap(c1, c2);
    }
    const double gradient = (c2 - c1) / (m2 - m1);
    const int width = pixmap.width();
    const int height = pixmap.height();
    auto plot = [&](double m, double c, double b) {
        const double column = xMain ? m : c;
        const double row = xMain ? c : m;
        if (column < 0 || row < 0 || column >= width || row >= height)
            return;
        QRgb* line = reinterpret_cast<QRgb*>(pixmap.scanLine(int(Round(row))));
        QRgb& px = line[int(Round(column))];
        // a negative fraction (left of a pixel row 0) must not push a channel out of range
        auto mix = [b](int old, int with) { return qBound(0, int(Round(old * (1 - b) + with * b)), 255); };
        px = (px & 0xFF000000u) | (uint(mix(qRed(px), colour.red())) << 16) | (uint(mix(qGreen(px), colour.green())) << 8)
             | uint(mix(qBlue(px), colour.blue()));
    };

    double me = Round(m1);
    double ce = c1 + gradient * (me - m1);
    double gap = 1 - Frac(m1 + 0.5);
    plot(me, std::floor(ce), (1 - Frac(ce)) * gap);
    plot(me, std::floor(ce) + 1, Frac(ce) * gap);
    double inter = ce + gradient;
    const int mstart = int(me);

    me = Round(m2);
    ce = c2 + gradient * (me - m2);
    gap = Frac(m2 + 0.5);
    plot(me, std::floor(ce), (1 - Frac(ce)) * gap);
    plot(me, std::floor(ce) + 1, Frac(ce) * gap);
    const int mend = int(me);

    for (int m = mstart + 1; m <= mend - 1; ++m) {
        plot(m, std::floor(inter), 1 - Frac(inter));
        plot(m, std::floor(inter) + 1, Frac(inter));
        inter += gradient;
    }
}

}  // namespace wzk
