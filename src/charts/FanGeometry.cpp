/*
 * Turns the fan chart options and a pixel area into ring radii, angles and segment outlines. The
 * constructor adds up ring widths and gaps in ring units, Fit then sets the centre, the radius and
 * the pixels per unit, and Ring scales the stored sums with them, so Fit has to run before Ring.
 * FanSegmentPath draws one segment from a ring's values alone. PosterSize and RingWidthMm work
 * from the options without Fit, sharing its height helpers so that sizes agree.
 */
#include "charts/FanGeometry.h"

#include "settings/Optionen.h"

#include <QSize>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

constexpr double kFanPi = 3.14159265358979323846;

double FanRad(double degrees) { return degrees * kFanPi / 180.0; }

int Halve(int i) { return i / 2; }

}  // namespace

// Nearest integer for non-negative x; the cast cuts toward zero, so -2.7 gives -2.
int FanRound(double x)
{
    return int(x + 0.5);
}

// Fan angles start at the left and run clockwise on screen: 0 is left, 90 top, 180 right.
QPoint FanPolarPoint(double cx, double cy, double r, double a)
{
    return QPoint(FanRound(cx - r * std::cos(FanRad(a))), FanRound(cy - r * std::sin(FanRad(a))));
}

QPointF FanPolarPointF(double cx, double cy, double r, double a)
{
    return QPointF(cx - r * std::cos(FanRad(a)), cy - r * std::sin(FanRad(a)));
}

TFanGeometry::TFanGeometry(const TFanChartOptions& fan, bool withTitle, bool pageMode)
    : m_fan(fan), m_withTitle(withTitle), m_pageMode(pageMode)
{
    const double s = Spacing();
    double sum = 0;
    for (int i = 0; i < kFanMaxRings; ++i) {
        if (i == 7)
            m_a7 = sum;
        m_inner[i] = sum;
        sum += RingWidth(i);
        m_outer[i] = sum;
        // Each shown ring is followed by a gap, the outermost too, so outside page mode m_total
        // holds one gap more than TotalRingUnits.
        if (i < m_fan.Generations) {
            sum += s;
            m_total = sum;
        }
        if (i == 7)
            m_b7 = sum;
    }
}

double TFanGeometry::RingWidth(int i)
{
    if (i <= 3)
        return 0.5;
    return i == 7 ? 0.8 : 1.0;
}

double TFanGeometry::Spacing() const
{
    if (m_fan.Spacing)
        return kFanWideSpacing;
    // MiniSpacing counts only while Spacing is off.
    if (m_fan.MiniSpacing)
        return (m_fan.ThickerEdge || m_fan.ColourCoding) ? kFanNarrowSpacing * 1.6 : kFanNarrowSpacing;
    return 0;
}

double TFanGeometry::TotalRingUnits() const
{
    double total = 0;
    for (int i = 0; i < m_fan.Generations; ++i)
        total += RingWidth(i);
    const int gaps = std::max(0, m_fan.Generations - 1) + (m_pageMode ? 1 : 0);
    return total + gaps * Spacing();
}

int TFanGeometry::HalfWidth(int a, bool withTitle) const
{
    const int h = int(a / 2.0);
    // The title strip adds about a twentieth of the width: 3000 gives 1500 + 150 = 1650.
    if (withTitle && m_withTitle)
        return int(h + (a / 30) * 1.5);
    return h;
}

// Takes the deeper of two extents: the fan's ends, which sink below the centre when StartAngle is
// negative, and the centre disc with the rings under it. With 5 generations, no gaps, StartAngle
// 0, partner and children and not Half, a = 3000 makes u = 500: two rings take 500, the disc 250,
// together 750.
int TFanGeometry::BelowCentreHeight(int a) const
{
    const TFanChartOptions& f = m_fan;
    const int e = int(a / 2.0);
    const int below = FanRound(-e * std::sin(FanRad(f.StartAngle)));
    const double u = e / TotalRingUnits();
    int l = 0;
    if (f.Half && f.Partner) {
        if (f.Spacing)
            l = int(u * kFanWideSpacing);
        else if (f.MiniSpacing)
            l = int(u * kFanNarrowSpacing * ((f.ThickerEdge || f.ColourCoding) ? 0.7 : 0.4));
    }
    if ((f.Half && f.Partner && f.Children) || (!f.Half && f.Partner)) {
        const int o = (!f.Half && f.Partner && f.Children) ? 2 : 1;
        if (f.Spacing)
            l = int(o * (0.5 + kFanWideSpacing) * u + l);
        else if (f.MiniSpacing)
            l = int((kFanNarrowSpacing * (f.ThickerEdge ? 0.7 : 0.4) + 0.5) * o * u + l);
        else
            l = int(0.5 * o * u + l);
    }
    l = int(0.5 * u + l);
    return std::max(below, l);
}

void TFanGeometry::Fit(int W, int H, int m, int Wd, int Hd, int L, int T)
{
    m_W = W;
    if (Wd < 0 || Hd < 0) {
        Wd = W - 2 * m;
        Hd = H - 2 * m;
    }
    if (L < 0 || T < 0) {
        L = Halve(W - Wd);
        T = Halve(H - Hd);
    }
    const int Rt = HalfWidth(W - 2 * m, true);
    const int B = BelowCentreHeight(W - 2 * m);
    const int h0 = HalfWidth(W - 2 * m, false);
    const int need = Rt + B;
    m_cx = L + Wd / 2.0;
    m_cy = T + (Hd - Rt - B) / 2.0 + Rt;
    m_titleTop = int(m_cy - Rt);
    // The first placing assumed the full width; a changed radius changes the heights above and
    // below, so the centre and the title top are worked out again.
    const auto placeFor = [&](int R) {
        const int top = HalfWidth(2 * R, true);
        m_cy = T + (Hd - top - BelowCentreHeight(2 * R)) / 2.0 + top;
        m_titleTop = int(m_cy - top);
    };
    if (need > 0 && Hd < need) {
        m_S = Hd;
        // Multiplied in 64 bits, as the product of two pixel sizes can overflow an int.
        m_R = int((qint64(h0) * Hd) / need);
        placeFor(m_R);
    } else {
        m_S = Wd;
        if (m_fan.StartAngle > 0 && need > 0) {
            m_R = int((qint64(h0) * Hd) / need);
            // With a positive StartAngle the fan reaches only R * cos(StartAngle) sideways, so R
            // may exceed half the width. At 30 degrees and W = Wd = 1000, R = 700 reaches 606, too
            // wide, and is cut to 577, which reaches 500.
            const int c = FanRound(m_R * std::cos(FanRad(m_fan.StartAngle)));
            if (2 * c > W && c > 0)
                m_R = Halve(int((qint64(Wd) * m_R) / c));
            placeFor(m_R);
        } else {
            m_R = Halve(Wd);
        }
    }
    m_pu = m_total > 0 ? m_R / m_total : 0;
}

TFanRing TFanGeometry::Ring(int n, int segments) const
{
    const TFanChartOptions& f = m_fan;
    TFanRing r;
    r.n = n;
    r.cx = m_cx;
    r.cy = m_cy;
    // Rings below the centre have negative n and share the radii of the ring with the same
    // distance above.
    const int k = std::min(std::abs(n), kFanMaxRings - 1);
    r.rin = n == 0 ? 0 : int(m_pu * m_inner[k]);
    r.rout = int(m_pu * m_outer[k]);
    if (n >= 0) {
        r.a0 = f.StartAngle;
        r.span = 180 - 2.0 * f.StartAngle;
        // Ring n holds 2^n ancestors, ring 3 eight; the limit of 30 keeps the shift inside an int.
        // The segments argument counts only for negative n.
        r.segments = 1 << std::min(n, 30);
    } else {
        r.a0 = 180 - f.StartAngle;
        // The lower rings fill what the upper ones leave of the circle: StartAngle -30 gives 240
        // degrees above and 120 below.
        r.span = 180 + 2.0 * f.StartAngle;
        r.segments = std::max(segments, 0);
        if (f.Half) {
            if (f.Spacing)
                r.cy += int(m_pu * kFanWideSpacing);
            else if (f.MiniSpacing)
                r.cy += int(m_pu * kFanNarrowSpacing * ((f.ThickerEdge || f.ColourCoding) ? 0.7 : 0.4));
        }
    }
    r.g = r.segments > 0 ? r.span / r.segments : 0;
    const double r7 = m_b7 > 0 ? m_R * m_a7 / m_b7 : 0;
    if (f.Spacing || f.MiniSpacing) {
        const double len = m_S / (f.ThickerEdge ? 400.0 : 600.0);
        // The same length becomes a larger angle at the smaller radius, which keeps the gap
        // equally wide along the segment's sides.
        r.gIn = r.rin > 0 ? len / (2 * kFanPi * r.rin) * 360 : 0;
        r.gOut = r.rout > 0 ? len / (2 * kFanPi * r.rout) * 360 : 0;
    }
    const double gRef = f.Spacing && r7 > 0 ? (m_S / 600.0) / (2 * kFanPi * r7) * 360 : 0;
    if (f.Rounded) {
        // A quarter of a segment's arc length at radius r7. Counting at least 64 segments gives
        // the wide inner segments the same small corners.
        r.corner = (kFanPi / 180) * (r.span / std::max(r.segments, 64) - 2 * gRef) * r7 / 4;
        r.cornerAngle = r.rout > 0 ? r.corner / (2 * kFanPi * r.rout) * 360 : 0;
    }
    return r;
}

QSize TFanGeometry::PosterSize(int unitPixels, int margin) const
{
    const int Rp = FanRound(unitPixels * TotalRingUnits());
    const int Wd = 2 * Rp;
    const int Hd = HalfWidth(2 * Rp, true) + BelowCentreHeight(2 * Rp);
    return QSize(Wd + 2 * margin, Hd + 2 * margin);
}

int TFanGeometry::RingWidthMm(int a, int b, double dpi) const
{
    const int need = HalfWidth(a, true) + BelowCentreHeight(a);
    int R;
    if (need > 0 && b < need) {
        R = int((qint64(int(a / 2.0)) * b) / need);
    } else if (m_fan.StartAngle > 0 && need > 0) {
        // the area's own height, not the dialog's last fitted one
        R = int((qint64(int(a / 2.0)) * b) / need);
        const int c = FanRound(R * std::cos(FanRad(m_fan.StartAngle)));
        if (a < 2 * c)
            R = Halve(int((qint64(a) * R) / c));
    } else {
        R = Halve(a);
    }
    // 500 pixels per unit at 300 dpi are 42.3 mm, returned as 42.
    return dpi > 0 ? int(R / TotalRingUnits() * 25.4 / dpi) : 0;
}

// Returns the width in whole millimetres of a ring one unit wide, not a diameter.
int FanCircleDiameterFor(const TFanChartOptions& fan, int width, int height, double dpi)
{
    const TFanGeometry geometry(fan, Options().TafelUeberschrift, false);
    return geometry.RingWidthMm(width, height, dpi);
}

QPainterPath FanSegmentPath(const TFanRing& ring, double a)
{
    // Qt's arcs count counterclockwise from three o'clock: fan angle x is
    // Qt angle 180 - x
    const double cx = ring.cx, cy = ring.cy, g = ring.g;
    const double rin = ring.rin, rout = ring.rout;
    const QRectF outer(cx - rout, cy - rout, 2 * rout, 2 * rout);
    const QRectF inner(cx - rin, cy - rin, 2 * rin, 2 * rin);
    const auto P = [&](double r, double x) { return FanPolarPointF(cx, cy, r, x); };
    QPainterPath path;
    const double c = ring.corner, cA = ring.cornerAngle;
    const double gIn = ring.gIn, gOut = ring.gOut;
    if (c <= 0) {
        path.moveTo(P(rout, a + g - gOut));
        // A positive sweep in Qt runs toward smaller fan angles, so the outer edge goes from a + g
        // back to a, and the inner edge returns with a negative sweep.
        path.arcTo(outer, 180 - (a + g - gOut), g - 2 * gOut);
        path.lineTo(P(rin, a + gIn));
        if (rin > 0)
            path.arcTo(inner, 180 - (a + gIn), -(g - 2 * gIn));
        path.closeSubpath();
        return path;
    }
    path.moveTo(P(rout - c, a + g - gOut));
    // The sharp corner point is the second control point, so the curve bends toward it without
    // reaching it.
    path.cubicTo(path.currentPosition(), P(rout, a + g - gOut), P(rout, a + g - gOut - cA));
    path.arcTo(outer, 180 - (a + g - gOut - cA), g - 2 * gOut - 2 * cA);
    path.cubicTo(path.currentPosition(), P(rout, a + gOut), P(rout - c, a + gOut));
    path.lineTo(P(rin + c, a + gIn));
    path.cubicTo(path.currentPosition(), P(rin, a + gIn), P(rin, a + gIn + cA));
    if (rin > 0)
        path.arcTo(inner, 180 - (a + gIn + cA), -(g - 2 * gIn - 2 * cA));
    path.cubicTo(path.currentPosition(), P(rin, a + g - gIn), P(rin + c, a + g - gIn));
    path.closeSubpath();
    return path;
}

}  // namespace wzk
