#pragma once
// The polar model of the fan chart: ring widths and spacings in ring units,
// the fitting of the fan into a drawing area, segment angles, gaps and
// rounded corners, and the outline of one segment.  Every length is in
// pixels of the device drawn on; angles are degrees, 0 pointing left of the
// centre, 90 up, growing clockwise on the screen.

#include "charts/ChartOptions.h"

#include <QPainterPath>
#include <QPoint>

namespace wzk {

// Adds 0.5 and cuts toward zero (-1.7 gives -1).
int FanRound(double x);
// The point at radius r and fan angle a around (cx, cy).
QPoint FanPolarPoint(double cx, double cy, double r, double a);
QPointF FanPolarPointF(double cx, double cy, double r, double a);

// Spacing between rings: wide (room for marriage data) and narrow.
constexpr double kFanWideSpacing = 0.15;
constexpr double kFanNarrowSpacing = 0.03;
// The painter walks at most this many rings.
constexpr int kFanMaxRings = 10;

// One ring as the painter draws it.
struct TFanRing {
    int n = 0;             // 0 the root disc, >0 ancestors, -1/-2 the lower rings
    double cx = 0, cy = 0;  // centre (moved down for a half disc's lower rings)
    int rin = 0, rout = 0;
    double a0 = 0, span = 0;  // start angle and span
    int segments = 1;
    double g = 0;             // angle of one segment
    double gIn = 0, gOut = 0;  // gaps at the inner and outer edge
    double corner = 0, cornerAngle = 0;  // rounded corners: radius and its angle at rout
};

class TFanGeometry {
public:
    // withTitle: the chart title is on; pageMode: the page-based fan chart.
    TFanGeometry(const TFanChartOptions& fan, bool withTitle, bool pageMode);

    static double RingWidth(int i);
    double Spacing() const;
    double TotalRingUnits() const;
    int HalfWidth(int a, bool withTitle) const;
    int BelowCentreHeight(int a) const;

    // The painting totals: inner and outer edge of ring i in ring units, the
    // total with a spacing after every ring, and the reference sums of ring 7.
    double Inner(int i) const { return m_inner[i]; }
    double Outer(int i) const { return m_outer[i]; }
    double PaintTotal() const { return m_total; }

    // Fits the fan into the area (Wd, Hd at L, T; negative values: the
    // drawing W x H less the margin m, centred).
    void Fit(int W, int H, int margin, int Wd = -1, int Hd = -1, int L = -1, int T = -1);

    // After Fit.
    double CentreX() const { return m_cx; }
    double CentreY() const { return m_cy; }
    int Radius() const { return m_R; }
    int ScaleLength() const { return m_S; }
    int TitleTop() const { return m_titleTop; }
    double PixelsPerUnit() const { return m_pu; }
    int DrawingWidth() const { return m_W; }

    // Ring n with the given number of segments (the ancestor rings and the
    // root ignore it: 2^n and 1).
    TFanRing Ring(int n, int segments = 0) const;

    // The poster for a ring unit of p pixels and the margin m: W x H.
    QSize PosterSize(int unitPixels, int margin) const;
    // The ring unit in millimetres of a fan fitted into a x b pixels at the
    // resolution.
    int RingWidthMm(int a, int b, double dpi) const;

    const TFanChartOptions& Options() const { return m_fan; }

private:
    TFanChartOptions m_fan;
    bool m_withTitle;
    bool m_pageMode;
    double m_inner[kFanMaxRings] = {};
    double m_outer[kFanMaxRings] = {};
    double m_total = 0, m_a7 = 0, m_b7 = 0;
    double m_cx = 0, m_cy = 0, m_pu = 0;
    int m_R = 0, m_S = 0, m_titleTop = 0, m_W = 0;
};

// The centre circle's diameter (one ring unit, millimetres) of the fan
// poster that fills an area of width x height pixels at the resolution,
// the chart title as the options have it: the output format dialog's
// frame width of a fan chart.
int FanCircleDiameterFor(const TFanChartOptions& fan, int width, int height, double dpi);

// The outline of a segment from angle a to a + g of the ring.
QPainterPath FanSegmentPath(const TFanRing& ring, double a);

}  // namespace wzk
