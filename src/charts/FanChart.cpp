/*
 * Paints an ancestor fan chart: the root person in the centre, the ancestors in rings around it,
 * and optionally partners and children below the centre. CreateFanChart records one poster, while
 * CreateFanChartPages records a series of pages whose list of heads grows during painting. Both go
 * through PaintFanChart, which builds the ancestor table and hands it to TFanRingPainter to paint
 * from the outermost ring inwards. Drawing a person raises that person's WorkNumber, so the
 * numbers have to be reset before a chart and read before they are reset again. TFanChartRun
 * carries the counts, the flags and the page list between painting and the code that reports them.
 */
#include "charts/FanChart.h"

#include "charts/AncestorPages.h"
#include "charts/ChartOptions.h"
#include "charts/ChartPicture.h"
#include "charts/FrameTexts.h"
#include "charts/FramePictures.h"
#include "core/KinshipWalks.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "render/PageBackground.h"
#include "render/PagePrinter.h"
#include "render/RecordingDevice.h"
#include "services/Language.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

// Angles here are in degrees, so this constant turns them into radians (angle * kFanTwoPi / 360)
// and lengths on a circle into degrees (length * 360 / (kFanTwoPi * r)). At radius 100 a length of
// 10 covers about 5.7 degrees.
constexpr double kFanTwoPi = 2 * 3.14159265358979323846;

// The text without the call-name marks.
QString FanCleanText(const QString& text)
{
    const int a = int(text.indexOf(u'_'));
    const int b = int(text.lastIndexOf(u'_'));
    // A single "_" gives a == b and is ordinary text, so it stays. With three or more, the outer
    // two count as marks and those between them stay.
    if (a < 0 || b <= a)
        return text;
    QString t = text;
    // The later mark goes first, because removing the earlier one would shift the index b.
    t.remove(b, 1);
    t.remove(a, 1);
    return t;
}

// Where the call name (between the first and the last "_") stands in the
// text without the marks: its first index and the index after it; -1 each
// without one.
std::pair<int, int> FanCallNameSpan(const QString& text)
{
    const int a = int(text.indexOf(u'_'));
    const int b = int(text.lastIndexOf(u'_'));
    if (a < 0 || b <= a)
        return {-1, -1};
    // Dropping the first mark moves the name one place to the left. "Anna _Maria_" has marks at 5
    // and 11, and in "Anna Maria" the name covers 5 up to, but not including, 10.
    return {a, b - 1};
}

// Keeps the family of the painter's current font and changes weight and size. Qt accepts positive
// point sizes only, hence the floor of 1.
QFont FanFont(const QPainter& painter, bool bold, int size)
{
    QFont f = painter.font();
    f.setBold(bold);
    f.setPointSize(std::max(1, size));
    return f;
}

// Writes text with its top-left corner at (x, y), turned clockwise by
// angle degrees on the screen (the platform's escapement is the negative).
void FanTextAt(QPainter& painter, double x, double y, double angle, const QString& text)
{
    // The metrics are taken for the painter's device, so that widths and heights are in the same
    // units as the drawing coordinates.
    const QFontMetricsF m(painter.font(), painter.device());
    painter.save();
    painter.translate(x, y);
    if (angle != 0)
        painter.rotate(angle);
    // drawText expects the baseline, so the text is lowered by the ascent. This happens in the
    // turned coordinate system, which keeps the corner at (x, y) for any angle.
    painter.drawText(QPointF(0, m.ascent()), text);
    painter.restore();
}

// The height is that of the font and does not depend on the letters, so lines of one size get
// equal boxes.
QSizeF FanTextSize(const QPainter& painter, const QFont& font, const QString& text)
{
    const QFontMetricsF m(font, painter.device());
    return QSizeF(m.horizontalAdvance(text), m.height());
}

// A text that is still wider than its room at the smallest size is cut
// to the room with "...", as a frame's line is: it never runs across the
// neighbouring segments.
QString FanCutToWidth(const QPainter& painter, const QString& text, double width)
{
    // Measures with the painter's current font, so callers must set the final font before they
    // call this.
    if (FanTextSize(painter, painter.font(), text).width() <= width)
        return text;
    return CutTextToWidth(painter.font(), painter.device(), text, std::max(0, int(width)));
}

void DrawTextFittedInRect(QPainter& painter, int left, int top, int right, int bottom, const QString& text)
{
    const int w = std::abs(right - left), h = std::abs(bottom - top);
    const QFont keep = painter.font();
    // The fitted size has a floor of 3, at which a long text can still be too wide; the cut below
    // deals with that.
    painter.setFont(FanFont(painter, keep.bold(), FitFanFontSize(painter, text, keep.bold(), w, h)));
    const QString shown = FanCutToWidth(painter, text, w);
    const QSizeF t = FanTextSize(painter, painter.font(), shown);
    FanTextAt(painter, left + (w - int(t.width())) / 2, top + (h - int(t.height())) / 2, 0, shown);
    painter.setFont(keep);
}

// One line inside the root disc (mode 0 full disc, 1 upper half, 2 lower half).
void DrawCircleLineText(QPainter& painter, double cx, double cy, double r, int mode, int line, int count, bool bold,
                        const QString& text)
{
    if (count <= 0 || r <= 0)
        return;
    // b is the height of one line and c its top edge, measured down from the top of the circle.
    // With r = 100 and four lines, the full disc gives b = 25 and tops at 40, 65, 90 and 115. The
    // upper half gives b = 20 and tops from 15 to 75, ending at 95, above the middle; the lower
    // half starts at 105.
    const int b = mode == 0 ? int(r / count) : int(0.8 * r / count);
    const int c = int(b * (line - 1) + (mode == 0 ? 0.4 : mode == 1 ? 0.15 : 1.05) * r);
    // Width of the circle at depth y below its top, less 5 percent as a margin: with r = 100 and y
    // = 40 it is 1.9 * 80 = 152. The inner max keeps the root real when y lies outside the circle.
    const auto chord = [&](double y) { return 2 * 0.95 * std::sqrt(std::max(0.0, 2 * r * y - y * y)); };
    // The line has to fit at its top and at its bottom edge, so the narrower of the two chords
    // counts.
    const double width = std::min(chord(c), chord(c + b));
    const QString clean = FanCleanText(text);
    const QFont keep = painter.font();
    // Measured once at 256 points and scaled down in proportion, which avoids trying size after
    // size.
    QFont font = FanFont(painter, bold, 256);
    const QSizeF big = FanTextSize(painter, font, clean);
    int size = big.width() > width ? int(256 * width / big.width()) : 256;
    // The text box may be a tenth taller than the line's share of the disc.
    if (1.1 * b < big.height())
        size = std::min(size, int(256 * 1.1 * b / big.height()));
    font.setPointSize(std::max(size, 3));
    painter.setFont(font);
    const QString shown = FanCutToWidth(painter, clean, width);
    const QSizeF t = FanTextSize(painter, font, shown);
    const double x = FanRound(cx - t.width() / 2);
    // cy - r + c is the top of the line on the device; the text is centred vertically in the
    // height b from there.
    const double y = FanRound((b - t.height()) / 2 + (cy - r + c));
    FanTextAt(painter, x, y, 0, shown);
    const auto [i1, i2] = FanCallNameSpan(text);
    // The indices belong to the uncut text, so a shortened name gets no underline.
    if (i1 >= 0 && i2 > i1 && shown == clean) {
        // the call name underlined
        const QFontMetricsF m(font, painter.device());
        // underlinePos is measured from the baseline, which lies one ascent below the top edge y.
        const double under = y + m.ascent() + m.underlinePos();
        painter.save();
        painter.setPen(QPen(painter.pen().color(), std::max(1.0, m.lineWidth())));
        painter.drawLine(QPointF(x + m.horizontalAdvance(clean.left(i1)), under),
                         QPointF(x + m.horizontalAdvance(clean.left(i2)), under));
        painter.restore();
    }
    painter.setFont(keep);
}

// One line of an outer-ring segment along its radius.
void DrawRadialText(QPainter& painter, double angle, bool leftHalf, double cx, double cy, double rin, double rout,
                    double lineHeight, bool bold, const QString& text)
{
    const QString clean = FanCleanText(text);
    const QFont keep = painter.font();
    // The room is a little less than the depth of the ring, so that the text keeps clear of its
    // edges.
    const int room = FanRound(rout - 1.05 * rin);
    QFont font = FanFont(painter, bold, FitFanFontSize(painter, clean, bold, room, lineHeight));
    painter.setFont(font);
    const QString shown = FanCutToWidth(painter, clean, room);
    const QSizeF t = FanTextSize(painter, font, shown);
    // Distance from the centre at which the text begins. In the left half it begins at the outer
    // end and reads inwards, in the right half at the inner end and reads outwards, so both read
    // from left to right. With a ring from 100 to 200 and a text 60 long, d is 180 on the left and
    // 120 on the right.
    const double d = leftHalf ? rout - (rout - rin - t.width()) / 2 : rin + (rout - rin - t.width()) / 2;
    // FanTextAt wants the top-left corner, so the start is moved off the radius by a good half of
    // the text height, expressed in degrees at distance d. The sign changes with the half because
    // the upper side of the text lies clockwise on the left and counterclockwise on the right.
    double delta = d > 0 ? (t.height() / 1.8) * 360 / (kFanTwoPi * d) : 0;
    if (leftHalf)
        delta = -delta;
    const double rad = (angle - delta) * kFanTwoPi / 360;
    // Fan angles start at the left (0), pass the top (90) and reach the right at 180, which is why
    // both cosine and sine are subtracted.
    const double x = FanRound(cx - std::cos(rad) * d), y = FanRound(cy - std::sin(rad) * d);
    FanTextAt(painter, x, y, leftHalf ? angle : angle - 180, shown);
    const auto [i1, i2] = FanCallNameSpan(text);
    if (i1 >= 0 && i2 > i1 && shown == clean) {
        // the call name underlined, beside the text on the other side of the radius
        const QFontMetricsF m(font, painter.device());
        QPointF ends[2];
        for (int e = 0; e < 2; ++e) {
            const double w = m.horizontalAdvance(clean.left(e == 0 ? i1 : i2));
            // Follows the reading direction of the text: towards the centre in the left half, away
            // from it in the right half.
            const double dd = leftHalf ? d - w : d + w;
            double shift = dd > 0 ? (0.32 * t.height()) * 360 / (kFanTwoPi * dd) : 0;
            if (leftHalf)
                shift = -shift;
            // The shift has the opposite sign to delta above, which puts the line below the
            // letters. It is computed for each end separately, since the same distance is a larger
            // angle nearer the centre.
            const double ar = (angle + shift) * kFanTwoPi / 360;
            ends[e] = QPointF(FanRound(cx - std::cos(ar) * dd), FanRound(cy - std::sin(ar) * dd));
        }
        painter.save();
        // The pen is a twelfth of the font size in device pixels: 12 points at 300 dpi are 50
        // pixels, so the line is about 4 wide.
        painter.setPen(QPen(Qt::black, std::max(1, FanRound(font.pointSizeF() * painter.device()->logicalDpiY() / 72.0 / 12))));
        painter.drawLine(ends[0], ends[1]);
        painter.restore();
    }
    painter.setFont(keep);
}

// One line along an arc, character by character; a1, a2 turned (90 minus
// the fan angle).  The width written, 0 when even the fallback would need
// a font below 3.
int DrawArcText(QPainter& painter, double a1, double a2, double cx, double cy, double r, double lineHeight, bool bold,
                bool upsideDown, const QString& text, const QString& fallback)
{
    if (r <= 0)
        return 0;
    const double span = std::abs(a1 - a2);
    // The room is 95 percent of the arc's length: 90 degrees at radius 200 are about 314, which
    // leaves about 298.
    const double limit = FanRound(span * kFanTwoPi * r / 360 * 0.95);
    // Unlike FitFanFontSize this has no lower limit, so a result below 3 tells the caller that the
    // text does not fit.
    auto sizeFor = [&](const QString& s) {
        const QSizeF big = FanTextSize(painter, FanFont(painter, bold, 256), s);
        const int w = big.width() > limit ? int(256 * limit / big.width()) : 256;
        const int h = big.height() > lineHeight ? int(256 * lineHeight / big.height()) : 256;
        return std::min(w, h);
    };
    QString clean = FanCleanText(text);
    int size = sizeFor(clean);
    bool cut = false;
    // The fallback decides what happens to a text that is too long. Marriage texts pass one and
    // may end up unwritten; Texts passes an empty one for the lines of a person, which leads to
    // the cut below.
    if (size < 3 && !fallback.isEmpty()) {
        // a marriage text gives way to its short form, or to nothing
        clean = FanCleanText(fallback);
        size = sizeFor(clean);
        // The callers read 0 as "no text" and close the gap they would otherwise leave in the
        // connecting line.
        if (size < 3)
            return 0;
    } else if (size < 3) {
        // a name is written at the smallest size, cut to its segment
        size = 3;
        cut = true;
    }
    const QFont keep = painter.font();
    const QFont font = FanFont(painter, bold, size);
    painter.setFont(font);
    // Cutting has to wait until the font of size 3 is set, because FanCutToWidth measures with the
    // painter's font.
    if (cut)
        clean = FanCutToWidth(painter, clean, limit);
    const QFontMetricsF m(font, painter.device());
    const double tw = m.horizontalAdvance(clean), th = m.height();
    // The width of the text as an angle at radius r; what remains of the span is split evenly
    // before and after it.
    const double s = tw * 360 / (kFanTwoPi * r);
    double p = upsideDown ? std::max(a1, a2) + (span - s) / 2 : std::max(a1, a2) - (span - s) / 2;
    // Turned angles grow counterclockwise, and below the centre that is from left to right. An
    // upside-down line therefore starts at the smaller angle and p grows, while an ordinary line
    // starts at the larger one and p falls.
    if (upsideDown)
        p = std::min(a1, a2) + (span - s) / 2;
    // Radius of the letters' top edge: outside r for an ordinary line, inside r for an upside-down
    // one, whose letters have their heads towards the centre.
    const double d = upsideDown ? int(r - int(th) / 2) : int(r + int(th) / 2);
    // The name's position holds only while the full text is shown; a fallback or a cut text gets
    // no underline.
    const auto [i1, i2] = clean == FanCleanText(text) ? FanCallNameSpan(text) : std::pair<int, int>{-1, -1};
    double u1 = 0, u2 = 0;
    for (int ci = 0; ci < clean.size(); ++ci) {
        const QChar ch = clean[ci];
        if (ci == i1)
            u1 = p;
        if (ci == i2)
            u2 = p;
        const double si = m.horizontalAdvance(ch) * 360 / (kFanTwoPi * r);
        // Each letter is turned to the tangent at its own middle, hence the half advance si / 2,
        // although it is placed by its leading corner.
        const double rotation = upsideDown ? p + 180 + si / 2 : p - si / 2;
        const double rad = p * kFanTwoPi / 360;
        FanTextAt(painter, FanRound(cx - std::sin(rad) * d), FanRound(cy - std::cos(rad) * d), -rotation, QString(ch));
        p += upsideDown ? si : -si;
    }
    // A name at the very end of the text has no letter at i2, so the loop cannot record its end.
    // "_Maria_" gives the span 0 to 5 in a text of five letters.
    if (i2 == clean.size())
        u2 = p;
    if (i1 >= 0 && i2 > i1) {
        // the call name underlined along the arc
        const double du = upsideDown ? int(r + 0.48 * th) : int(r - 0.48 * th);
        QPainterPath line;
        line.moveTo(cx - std::sin(u1 * kFanTwoPi / 360) * du, cy - std::cos(u1 * kFanTwoPi / 360) * du);
        // turned angles: Qt's angle of the point is 90 + p
        line.arcTo(QRectF(cx - du, cy - du, 2 * du, 2 * du), 90 + u1, u2 - u1);
        painter.save();
        painter.setPen(QPen(Qt::black, std::max(1, FanRound(font.pointSizeF() * painter.device()->logicalDpiY() / 72.0 / 16))));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.restore();
    }
    painter.setFont(keep);
    // The width lets the caller leave a gap of the right size in the line it draws along the same
    // arc.
    return int(tw);
}

// The persons drawn at least once (the painter counts in the work numbers).
int CountDrawnPersons()
{
    // An ancestor reached by several lines has a WorkNumber above 1 but counts once here, in
    // contrast to Frames, which counts the segments drawn.
    int persons = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->WorkNumber > 0)
            ++persons;
    return persons;
}

QBrush FanBrush(int value)
{
    return QBrush(ColorFromValue(value));
}

// Brightens step by step, each time from the previous result. With times 0, as for the first ring,
// the colour is returned unchanged.
QColor Lighter(int value, int amount, int times)
{
    QColor c = ColorFromValue(value);
    for (int i = 0; i < times; ++i)
        c = ChangeColorBrightness(c, amount);
    return c;
}

// Returns the long text for the line between two partners and sets *fallback to the short one in
// every branch. Null partners are allowed and count as not married, which the brackets beside an
// empty mother segment rely on.
QString MarriageTextOf(TPerson* a, TPerson* b, const TChartOptions& options, QString* fallback)
{
    const TOptions& o = Options();
    if (!a || !b || !a->IsMarriedTo(b)) {
        *fallback = o.unverheiratet;
        return o.unverheiratet;
    }
    const int i = a->IndexOfSpouse(b);
    QString main = FormatMarriageText(a->GetMarriageDate(i), a->GetMarriagePlace(i), true, options);
    *fallback = o.geheiratet;
    if (a->IsDivorcedFrom(b)) {
        main = JoinWithSpace(main, QStringLiteral("(") + o.geschieden + QStringLiteral(")"));
        *fallback = o.geschieden;
    }
    return main;
}

// The painter of one chart: the rings from the outside in, the root last.
class TFanRingPainter {
public:
    // Holds references to the painter, geometry, options and run, so all of them must outlive this
    // object. PaintFanChart creates one per chart or page and uses it at once.
    TFanRingPainter(QPainter& p, const TFanGeometry& g, const TChartOptions& o, TFanChartRun& run, bool pageMode,
                    QList<TPerson*>* pageStarts)
        : m_p(p), m_g(g), m_o(o), m_f(g.Options()), m_run(run), m_pageMode(pageMode), m_pages(pageStarts)
    {
    }

    void Paint(const std::vector<std::vector<TPerson*>>& table);

private:
    void Ring(const std::vector<std::vector<TPerson*>>& table, int n);
    void Root(TPerson* root);
    void Texts(TPerson* person, const TFanRing& r, double a, int k);
    void LowerRingLines(const TFanRing& r, double a, int k, TPerson* person, TPerson* root);
    // An arc on the circle of radius rm from fan angle a1 to a2 (clockwise
    // on the screen when a2 > a1).
    static void ArcTo(QPainterPath& path, const TFanRing& r, double rm, double a1, double a2)
    {
        // Qt measures counterclockwise from the right, fan angles clockwise from the left. From 0
        // to 90 becomes a start at 180 with a sweep of -90, that is from the left over to the top.
        path.arcTo(QRectF(r.cx - rm, r.cy - rm, 2 * rm, 2 * rm), 180 - a1, -(a2 - a1));
    }
    int PenWidth() const
    {
        // The border grows with the chart: at a scale length of 3000 it is 3 pixels, or 10 with
        // ThickerEdge, and it is at least 1.
        return std::max(1, FanRound(m_g.ScaleLength() / (m_f.ThickerEdge ? 300.0 : 1000.0)));
    }
    QPen LinePen() const
    {
        const TOptions& o = Options();
        return QPen(ColorFromValue(o.LineColorLikeHeader ? m_o.HeaderColor : o.LineColor),
                    std::max(1, PointsToDeviceX(o.LinienDicke, m_p.device())));
    }
    void Count(TPerson* p)
    {
        // WorkNumber counts how often this person was drawn, Frames how many segments were filled
        // with a person in total.
        ++p->WorkNumber;
        ++m_run.Frames;
    }

    QPainter& m_p;
    const TFanGeometry& m_g;
    const TChartOptions& m_o;
    // Taken from the geometry and not from m_o, so that painting follows the very options the
    // layout was computed with.
    const TFanChartOptions& m_f;
    TFanChartRun& m_run;
    // Leaves out the title, the rings below the centre and the partner's half.
    bool m_pageMode;
    // Null for the poster. When set, people in the outermost ring who have a parent are added to
    // it as heads of further pages.
    QList<TPerson*>* m_pages;
};

// Draws the lines in the gap between a lower ring and what lies inside it. It is called once per
// drawn segment, but the arc shared by several children must appear once, so one child of the
// group draws it for the others.
void TFanRingPainter::LowerRingLines(const TFanRing& r, double a, int k, TPerson* person, TPerson* root)
{
    const double g = r.g;
    // r1 is the outer edge of the next inner part and r2 the inner edge of this ring; rm halves
    // the gap and carries the text and the cross lines.
    const double r1 = m_g.PixelsPerUnit() * (m_g.Inner(std::abs(r.n)) - kFanWideSpacing), r2 = r.rin;
    const double rm = (r1 + r2) / 2;
    const QPen pen = LinePen();
    const auto P = [&](double radius, double angle) { return FanPolarPointF(r.cx, r.cy, radius, angle); };
    QPainterPath lines;
    if (r.n == -1 && !m_f.Half) {
        // the marriage band between the root and this partner, upside down
        QString fallback;
        const QString text = MarriageTextOf(root, person, m_o, &fallback);
        m_p.setPen(ColorFromValue(m_o.FrameFontColor));
        const int tw = DrawArcText(m_p, 90 - (a + 0.15 * g), 90 - (a + 0.85 * g), r.cx, r.cy, rm,
                                   int(FanRound(r2 - r1) * 0.8), false, true, text, fallback);
        const double b1 = a + 0.1 * g, b2 = a + 0.9 * g;
        // h is the angle of the arm on either side of the text. Without a text the two arms meet
        // in the middle; otherwise the text and four pen widths are kept free. A text that fills
        // the band makes h zero or negative, and the arms are then skipped.
        const double h = tw == 0 ? (b2 - b1) / 2
                                 : ((b2 - b1) - (4 * pen.widthF() + tw) * 360 / (kFanTwoPi * rm)) / 2;
        // The line leaves the partner's segment at b1 and arrives at the root's side at b2, with
        // the text between the two arms.
        lines.moveTo(P(r2, b1));
        lines.lineTo(P(rm, b1));
        if (h > 0)
            ArcTo(lines, r, rm, b1, b1 + h);
        lines.moveTo(P(rm, b2 - h));
        if (h > 0)
            ArcTo(lines, r, rm, b2 - h, b2);
        lines.lineTo(P(r1, b2));
    } else if (r.n == -1) {
        // children of the half disc's partner: down from the partner half
        lines.moveTo(P(r2, a + g / 2));
        lines.lineTo(P(rm, a + g / 2));
        // The first segment draws for all the children: the arc from the middle of the first to
        // the middle of the last, and the stem in the middle of the span. Three children of 60
        // degrees give an arc from a + 30 to a + 150 and a stem at a + 90.
        if (k == 0) {
            if (r.segments > 1) {
                lines.moveTo(P(rm, a + g / 2));
                ArcTo(lines, r, rm, a + g / 2, a + r.span - g / 2);
            }
            lines.moveTo(P(r1, a + r.span / 2));
            lines.lineTo(P(rm, a + r.span / 2));
        }
    } else if (person) {
        // a child: down from its parents' partner segment
        lines.moveTo(P(r2, a + g / 2));
        lines.lineTo(P(rm, a + g / 2));
        TPerson* other = OtherParent(person, root);
        const int c = root->ChildCountWith(other);
        // Ring places the children in reverse order, so the first child of a couple comes last and
        // its siblings lie at smaller angles. With c = 3 the arc runs back from a + 0.5g to a -
        // 1.5g, and the stem stands at a - 0.5g, the middle of the three.
        if (c > 0 && root->GetChildWith(0, other) == person) {
            if (c > 1) {
                lines.moveTo(P(rm, a + g / 2));
                ArcTo(lines, r, rm, a + g / 2, a + (1.5 - c) * g);
            }
            lines.moveTo(P(r1, a + (2 - c) / 2.0 * g));
            lines.lineTo(P(rm, a + (2 - c) / 2.0 * g));
        }
    }
    m_p.setPen(pen);
    m_p.setBrush(Qt::NoBrush);
    m_p.drawPath(lines);
}

// Writes a person's lines into a segment, along the arc in the three rings nearest the centre and
// along the radius farther out, where the segments are too narrow for lines across them.
void TFanRingPainter::Texts(TPerson* person, const TFanRing& r, double a, int k)
{
    QStringList lines;
    bool tooMany = false;
    const int bold = BuildFanSegmentTexts(m_o, lines, person, 4, &tooMany);
    m_run.TooManyLines = m_run.TooManyLines || tooMany;
    const int c = int(lines.size());
    if (c == 0)
        return;
    const int n = r.n;
    if (std::abs(n) <= 3) {
        const TFanArcLines arc = FanArcLines(r.rin, r.rout, c, n < 0);
        for (int i = 0; i < c; ++i)
            DrawArcText(m_p, 90 - (a + r.gOut), 90 - (a + r.g - r.gOut), r.cx, r.cy, arc.Radii[size_t(i)], arc.Height,
                        i < bold, n < 0, lines[i], QString());
        return;
    }
    // The font height comes from the segment's width at its inner edge, where it is narrowest.
    const double lh = FanRound(kFanTwoPi * r.rin * std::abs(r.g - 2 * r.gOut) / 360 / 3.4);
    const double w = (r.g - 2 * r.gOut) / (c + 0.3);
    const bool left = k < r.segments / 2;
    for (int i = 0; i < c; ++i) {
        // Both halves put the first line uppermost. Going up means a larger angle on the left and
        // a smaller one on the right, so the left half counts backwards: with four lines the first
        // stands at 3.6w on the left and at 0.7w on the right.
        const double angle = left ? a + r.gOut + w * ((c - i) - 0.4) : a + r.gOut + (i + 0.7) * w;
        DrawRadialText(m_p, angle, left, r.cx, r.cy, r.rin, r.rout, lh, i < bold, lines[i]);
    }
}

// Paints one ring segment by segment. A positive n is a generation of ancestors from the table; -1
// holds the partners, or the children in a half disc, and -2 the children in a full disc.
void TFanRingPainter::Ring(const std::vector<std::vector<TPerson*>>& table, int n)
{
    if (n >= m_f.Generations)
        return;
    TPerson* root = table[0][0];
    int segments = 0;
    // The lower rings take their number of segments from the family; for ancestors 0 is passed on
    // to the geometry.
    if (n == -1)
        segments = m_f.Half ? (GetFanPartner(root) ? root->ChildCountWith(GetFanPartner(root)) : 0) : root->FamilyCount();
    else if (n == -2)
        segments = CountChildSlots(root);
    if (n < 0 && segments <= 0)
        return;
    // The children's ring adds one generation. This works because Paint does the ancestor rings
    // first: they set Generations by maximum, which would swallow an increment made earlier.
    if ((n == -1 && m_f.Half) || n == -2)
        ++m_run.Generations;
    const TFanRing r = m_g.Ring(n, segments);
    const int abs = std::abs(n);
    QColor bgM = ColorFromValue(m_f.MaleColour1), bgF = ColorFromValue(m_f.FemaleColour1);
    // Each ring beyond the first is one step brighter than the one before it, so ring 3 gets two
    // steps.
    if (m_f.Brighter)
        for (int s = 2; s <= abs; ++s) {
            bgM = ChangeColorBrightness(bgM, 8);
            bgF = ChangeColorBrightness(bgF, 8);
        }
    if (n == -1 && !m_f.Half && m_f.Partner)
        bgM = bgF;
    const int families = root->FamilyCount();
    const int slotCount = CountChildSlots(root);
    double a = r.a0;
    for (int k = 0; k < r.segments; ++k) {
        TPerson* person = nullptr;
        double g = r.g;
        if (n >= 1) {
            person = table[size_t(n)][size_t(k)];
            if (person)
                m_run.Generations = std::max(m_run.Generations, n + 1);
        } else if (n == -1 && !m_f.Half) {
            // Angles grow clockwise, which is from right to left below the centre. Taking the last
            // partner first puts the first one on the left.
            person = root->GetSpouse(families - 1 - k);
            if (m_f.Children && slotCount > 0)
                g = std::max(root->ChildCountWith(person), 1) * r.span / slotCount;
        } else if (n == -1) {
            TPerson* partner = GetFanPartner(root);
            person = root->GetChildWith(segments - 1 - k, partner);
        } else {
            person = GetChildAtSlot(root, segments - 1 - k);
        }
        // A skipped segment still uses up its angle, otherwise the following ones would slide out
        // of line with the other rings. In ring -2 an empty slot stands for a partner without
        // children and is not drawn.
        if (!person && (n == -2 || m_f.NoEmpty)) {
            a += g;
            continue;
        }
        // A copy with this segment's own width, since partners differ in width and the path and
        // the texts read g from the ring.
        TFanRing seg = r;
        seg.g = g;
        if (m_f.Spacing && n < 0)
            LowerRingLines(seg, a, k, person, root);
        // fill and border
        const int sex = person ? person->GetSex() : 0;
        // In the table fathers have even and mothers odd positions, so the parity of k stands in
        // for the sex of an empty segment.
        QColor fill = (sex == 2 || (!person && k % 2 == 1)) ? bgF : bgM;
        if (m_f.ColourCoding && n >= 1) {
            // From ring 2 on, a quarter of the ring descends from one grandparent and shares a
            // colour; with 8 segments q is 2. Ring 1 has no quarters and takes one colour for each
            // parent.
            const int q = std::max(1, r.segments / 4);
            const int code = n == 1 ? (k == 0 ? 0xFFF7EA : 0xE4EDFB)
                                    : k < q ? 0xFFF7EA : k < 2 * q ? 0xECFAF8 : k < 3 * q ? 0xE4EDFB : 0xE6F9FF;
            fill = m_f.Brighter ? Lighter(code, 2, n - 1) : ColorFromValue(code);
        }
        const int border = (sex == 1 || (!person && k % 2 == 0)) ? m_f.MaleColour2 : m_f.FemaleColour2;
        m_p.setPen(QPen(ColorFromValue(border), PenWidth()));
        m_p.setBrush(fill);
        m_p.drawPath(FanSegmentPath(seg, a));
        if (m_f.ColourCoding && n >= 1) {
            const int q = std::max(1, r.segments / 4);
            const int code = n == 1 ? (k == 0 ? 0xF5C64C : 0x6473FB)
                                    : k < q ? 0xF5C64C : k < 2 * q ? 0x78C69D : k < 3 * q ? 0x6473FB : 0x4EDEFF;
            const int width = std::max(1, FanRound(m_g.ScaleLength() / 200.0));
            // About a third of the pen width as an angle. It shortens the rim at both ends, so
            // that the thick line stays within the rounded corners.
            const double pAngle = seg.rout > 0 ? width * 0.3 * 360 / (kFanTwoPi * seg.rout) : 0;
            m_p.setPen(QPen(m_f.Brighter ? Lighter(code, 8, n - 1) : ColorFromValue(code), width));
            m_p.setBrush(Qt::NoBrush);
            QPainterPath rim;
            const double from = a + g - seg.gOut - seg.cornerAngle - pAngle;
            const double to = a + seg.gOut + seg.cornerAngle + pAngle;
            rim.moveTo(FanPolarPointF(seg.cx, seg.cy, seg.rout, from));
            // Drawn from the larger fan angle back to the smaller, so the sweep from - to is
            // positive, which is counterclockwise in Qt.
            rim.arcTo(QRectF(seg.cx - seg.rout, seg.cy - seg.rout, 2 * seg.rout, 2 * seg.rout), 180 - from, from - to);
            m_p.drawPath(rim);
        }
        // marriage brackets between the parents in the wide spacing
        if (m_f.Spacing && n >= 1 && k % 2 == 0 && person
            && (size_t(k + 1) < table[size_t(n)].size() && (table[size_t(n)][size_t(k + 1)] || !m_f.NoEmpty))) {
            TPerson* mother = table[size_t(n)][size_t(k + 1)];
            const double r1 = m_g.PixelsPerUnit() * (m_g.Inner(n) - kFanWideSpacing), r2 = seg.rin;
            const double rm = (r1 + r2) / 2;
            const double lh = int(FanRound(r2 - r1) * 0.8);
            QString fallback;
            const QString text = MarriageTextOf(person, mother, m_o, &fallback);
            // In units of g from the start of the father's segment, so 1 is the border between the
            // parents. The narrow rings beyond the third give the text more of the width: 1.4g
            // instead of 0.8g.
            const double t1 = n <= 3 ? 0.6 : 0.3, t2 = n <= 3 ? 1.4 : 1.7;
            m_p.setPen(QColor(ColorFromValue(m_o.FrameFontColor)));
            const int tw = DrawArcText(m_p, 90 - (a + t1 * g), 90 - (a + t2 * g), seg.cx, seg.cy, rm, lh, false,
                                       false, text, fallback);
            const double b1 = a + (n <= 3 ? 0.4 : 0.2) * g, b2 = a + (n <= 3 ? 1.6 : 1.8) * g;
            const QPen pen = LinePen();
            // As in LowerRingLines, h is the arm on either side of the text, and both arms meet in
            // the middle if no text was written.
            const double h = tw == 0 ? (b2 - b1) / 2
                                     : ((b2 - b1) - (4 * pen.widthF() + tw) * 360 / (kFanTwoPi * rm)) / 2;
            m_p.setPen(pen);
            m_p.setBrush(Qt::NoBrush);
            QPainterPath bracket;
            const QRectF circle(seg.cx - rm, seg.cy - rm, 2 * rm, 2 * rm);
            bracket.moveTo(FanPolarPointF(seg.cx, seg.cy, r2, b1));
            bracket.lineTo(FanPolarPointF(seg.cx, seg.cy, rm, b1));
            if (h > 0)
                bracket.arcTo(circle, 180 - b1, -h);
            bracket.moveTo(FanPolarPointF(seg.cx, seg.cy, rm, b2 - h));
            if (h > 0)
                bracket.arcTo(circle, 180 - (b2 - h), -h);
            bracket.lineTo(FanPolarPointF(seg.cx, seg.cy, r2, b2));
            m_p.drawPath(bracket);
        }
        if (person) {
            Count(person);
            m_p.setPen(ColorFromValue(m_o.FrameFontColor));
            Texts(person, seg, a, k);
            // where this person's ancestors go on
            if (m_pages && n == m_f.Generations - 1 && (person->GetFather() || person->GetMother())) {
                // each meeting heads a page of its own, unless the person
                // heads a page that led to this one: a loop, whose page the
                // reference names
                qsizetype page = -1;
                // Walks from the current page to the page that led to it and on to the root's
                // page, whose sender is -1. If page 5 came from 2 and 2 from 0, the heads of 5, 2
                // and 0 are compared.
                for (qsizetype s = m_run.CurrentPage; s >= 0 && s < m_pages->size() && page < 0;
                     s = s < m_run.PageSenders.size() ? m_run.PageSenders[s] : -1)
                    if ((*m_pages)[s] == person)
                        page = s;
                // At the cap page stays -1, so no reference is written that would lead nowhere;
                // the flag reports it to the caller.
                if (page < 0 && m_pages->size() >= kFanPageCap) {
                    m_run.PageCapReached = true;
                } else if (page < 0) {
                    m_pages->append(person);
                    // PageSenders must grow in step with the page list, since both are read with
                    // the same index.
                    m_run.PageSenders.append(m_run.CurrentPage);
                    page = m_pages->size() - 1;
                }
                if (page >= 0) {
                // The reference stands in a narrow strip outside the ring. Indices start at 0 and
                // the printed number at 1.
                const double r1 = seg.rout, r2 = m_g.PixelsPerUnit() * (m_g.Outer(n) + kFanWideSpacing * 0.8);
                const double lh = int(FanRound(r2 - r1) * 0.8);
                DrawArcText(m_p, 90 - (a + 0.1 * g), 90 - (a + 0.9 * g), seg.cx, seg.cy, (r1 + r2) / 2, lh, false,
                            false, QStringLiteral("- %1 -").arg(page + 1), QString());
                }
            }
        }
        a += g;
    }
}

// Paints the centre: a whole disc for the root, or two half discs with the root above and the
// partner below.
void TFanRingPainter::Root(TPerson* root)
{
    const TFanRing r = m_g.Ring(0);
    const double pu = m_g.PixelsPerUnit();
    const bool male = root->GetSex() == 1;
    m_p.setPen(QPen(ColorFromValue(male ? m_f.MaleColour2 : m_f.FemaleColour2), PenWidth()));
    m_p.setBrush(FanBrush(male ? m_f.MaleColour1 : m_f.FemaleColour1));
    Count(root);
    QStringList lines;
    bool tooMany = false;
    const int bold = BuildFanSegmentTexts(m_o, lines, root, 4, &tooMany);
    m_run.TooManyLines = m_run.TooManyLines || tooMany;
    const double radius = pu / 2;
    if (!m_f.Half) {
        m_p.drawEllipse(QRectF(r.cx - radius, r.cy - radius, 2 * radius, 2 * radius));
        m_p.setPen(ColorFromValue(m_o.FrameFontColor));
        for (int i = 0; i < lines.size(); ++i)
            DrawCircleLineText(m_p, r.cx, r.cy, radius, 0, i + 1, int(lines.size()), i < bold, lines[i]);
        return;
    }
    const QRectF circle(r.cx - r.rout, r.cy - r.rout, 2 * r.rout, 2 * r.rout);
    QPainterPath upper;
    upper.moveTo(FanPolarPointF(r.cx, r.cy, r.rout, 180 - r.gOut));
    // Runs from just above the right end over the top to just above the left end; closing the path
    // adds the straight lower edge.
    upper.arcTo(circle, r.gOut, 180 - 2 * r.gOut);
    upper.closeSubpath();
    m_p.drawPath(upper);
    m_p.setPen(ColorFromValue(m_o.FrameFontColor));
    for (int i = 0; i < lines.size(); ++i)
        DrawCircleLineText(m_p, r.cx, r.cy, radius, 1, i + 1, int(lines.size()), i < bold, lines[i]);
    TPerson* partner = GetFanPartner(root);
    // Without a known partner the lower half is still drawn, but empty, as long as the root has a
    // family.
    if (!m_f.Partner || m_pageMode || (!partner && root->FamilyCount() == 0))
        return;
    const TFanRing lower = m_g.Ring(-1, 1);
    // An unknown partner gets the colours of the sex opposite to the root's.
    const bool maleColours = partner ? partner->GetSex() == 1 : root->GetSex() == 2;
    m_p.setPen(QPen(ColorFromValue(maleColours ? m_f.MaleColour2 : m_f.FemaleColour2), PenWidth()));
    m_p.setBrush(FanBrush(maleColours ? m_f.MaleColour1 : m_f.FemaleColour1));
    const QRectF lowerCircle(lower.cx - r.rout, lower.cy - r.rout, 2 * r.rout, 2 * r.rout);
    QPainterPath half;
    half.moveTo(FanPolarPointF(lower.cx, lower.cy, r.rout, 180 + r.gOut));
    half.arcTo(lowerCircle, -r.gOut, -(180 - 2 * r.gOut));
    half.closeSubpath();
    m_p.drawPath(half);
    m_p.setPen(ColorFromValue(m_o.FrameFontColor));
    // The two halves have centres of different height, and the marriage text is fitted to 80
    // percent of the space between them.
    if (m_f.Spacing) {
        QString fallback;
        const QString text = MarriageTextOf(root, partner, m_o, &fallback);
        const double x1 = lower.cx - r.rout, x2 = lower.cx + r.rout;
        const int w = FitFanFontSize(m_p, text, false, FanRound(0.8 * (x2 - x1)), FanRound(0.8 * (lower.cy - r.cy)));
        const QFont keep = m_p.font();
        m_p.setFont(FanFont(m_p, false, w));
        const QSizeF t = FanTextSize(m_p, m_p.font(), text);
        FanTextAt(m_p, FanRound(x1 + (x2 - x1 - t.width()) / 2), FanRound(r.cy + (lower.cy - r.cy - t.height()) / 2),
                  0, text);
        m_p.setFont(keep);
    }
    if (partner) {
        Count(partner);
        QStringList plines;
        const int pbold = BuildFanSegmentTexts(m_o, plines, partner, 4, &tooMany);
        for (int i = 0; i < plines.size(); ++i)
            DrawCircleLineText(m_p, lower.cx, lower.cy, radius, 2, i + 1, int(plines.size()), i < pbold, plines[i]);
    }
}

void TFanRingPainter::Paint(const std::vector<std::vector<TPerson*>>& table)
{
    TPerson* root = table[0][0];
    const TOptions& o = Options();
    // The root alone makes one generation; the rings raise the number from here. In page mode it
    // starts afresh on each page.
    m_run.Generations = 1;
    // the title over the fan
    if (!m_pageMode && o.TafelUeberschrift) {
        const QString title = o.TafelUeberschriftEigene
                                  ? o.TafelUeberschriftText
                                  : BuildChartTitle(root, TranslateKey(QStringLiteral("Ancestors")), false, false,
                                                    m_o.NurErsterVorname)
                                        .trimmed();
        m_run.Title = title;
        const QFont keep = m_p.font();
        QFont font(m_o.HeaderFont);
        // This size is a mere start, since DrawTextFittedInRect chooses its own. The same goes for
        // the frame font below, whose family is what the segment texts take over.
        font.setPointSize(12);
        m_p.setFont(font);
        m_p.setPen(ColorFromValue(m_o.HeaderColor));
        const int W = m_g.DrawingWidth();
        DrawTextFittedInRect(m_p, 0, m_g.TitleTop(), W, m_g.TitleTop() + W / 30, title);
        m_p.setFont(keep);
    }
    QFont frameFont(m_o.FrameFont);
    frameFont.setPointSize(10);
    m_p.setFont(frameFont);
    for (int n = m_f.Generations - 1; n >= 1; --n)
        Ring(table, n);
    // A full disc needs Partner for ring -1, because that ring holds the partners. In a half disc
    // ring -1 holds the children, so Children is needed as well.
    const bool lower = !m_pageMode && m_f.StartAngle > -90
                       && ((m_f.Half && m_f.Partner && m_f.Children) || (!m_f.Half && m_f.Partner));
    if (lower) {
        // The children lie outside the partners and are painted first, keeping the order from the
        // outside in.
        if (!m_f.Half && m_f.Partner && m_f.Children)
            Ring(table, -2);
        Ring(table, -1);
    }
    Root(root);
}

}  // namespace

// Largest size up to 256 at which the text fits, found by scaling one measurement. A text 1000 by
// 300 in a room of 250 by 60 gives 64 by width and 51 by height, so 51. A width or height of 0 or
// less sets no limit, and the floor of 3 means the text can still be too wide.
int FitFanFontSize(QPainter& painter, const QString& text, bool bold, double width, double height)
{
    const QSizeF big = FanTextSize(painter, FanFont(painter, bold, 256), text);
    int w = 256, h = 256;
    if (width > 0 && big.width() > width)
        w = int(256 * width / big.width());
    if (height > 0 && big.height() > height)
        h = int(256 * height / big.height());
    return std::max(std::min(w, h), 3);
}

// Turns the chosen data items into the lines of one segment, in the order of the items, and
// returns how many lines from the top are bold. *tooMany is set to true on a cut but not cleared
// otherwise, so callers initialise it.
int BuildFanSegmentTexts(const TChartOptions& options, QStringList& lines, TPerson* person, int maxLines,
                         bool* tooMany)
{
    lines.clear();
    if (!person)
        return 0;
    const QList<int> codes = options.DataItemCodes();
    const bool birthDate = codes.contains(diBirthDate), deathDate = codes.contains(diDeathDate);
    // a place alone with the sign of its event; the church event's place
    // stands in for an empty one when asked
    const auto placeLine = [&](const TEventTexts& e, bool death) {
        const bool alt = options.AlternativKirchdatum && e.place.isEmpty() && !e.altPlace.isEmpty();
        QString place = TidyPlace(alt ? e.altPlace : e.place, options).trimmed();
        if (!death)
            return JoinWithSpace(alt ? e.altSign : e.sign, place);
        // A dead person without a known place gets "..." if the option asks for it; for a living
        // one the line is dropped.
        if (place.isEmpty() && !person->IsLivingCached() && options.UnbekanntesDatum)
            place = QStringLiteral("...");
        return place.isEmpty() ? QString() : JoinWithSpace(alt ? e.altSign : e.sign, place);
    };
    // the line of the last name item: the lines up to it are bold
    int boldLines = 0;
    for (int i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        QString line;
        bool name = false;
        switch (code) {
        case diSurname:
            line = FamilyNameWithNumber(person);
            name = true;
            break;
        case diGivenNames:
            line = GivenNamesWithTitle(person, options, true);
            name = true;
            break;
        case diShortName:
            line = FrameItemText(person, code, options);
            // The control characters 5 and 6 become "_", the form in which FanCleanText and
            // FanCallNameSpan look for the call name.
            line.replace(QChar(5), u'_').replace(QChar(6), u'_');
            name = true;
            break;
        case diBirthDate:
        case diDeathDate: {
            line = FrameItemText(person, code, options);
            const int placeCode = code == diBirthDate ? diBirthPlace : diDeathPlace;
            // If date and place are both chosen, the place joins the date's line, and the separate
            // place item further down then adds nothing.
            if (codes.contains(placeCode)) {
                const TEventTexts e = code == diBirthDate ? BirthTexts(person) : DeathTexts(person);
                // Here the empty date decides, not the empty place, so that the place belongs to
                // the same event as the date shown.
                const bool alt = options.AlternativKirchdatum && e.date.isEmpty() && !e.altDate.isEmpty();
                line = JoinWithSpace(line, TidyPlace(alt ? e.altPlace : e.place, options).trimmed());
            }
            break;
        }
        case diBirthPlace:
            if (!birthDate)
                line = placeLine(BirthTexts(person), false);
            break;
        case diDeathPlace:
            if (!deathDate)
                line = placeLine(DeathTexts(person), true);
            break;
        case diOccupation:
        case diReligion:
        case diLifeDates:
            line = FrameItemText(person, code, options).trimmed();
            break;
        default:
            // Skips the rest of the loop, so an item without a case leaves no line and does not
            // affect the bold count.
            continue;
        }
        line = line.trimmed();
        // an empty line is dropped, so the bold ones are counted among the kept
        if (!line.isEmpty())
            lines.append(line);
        // Taken after appending, so lines before the name are included: a birth date followed by
        // the surname gives 2.
        if (name)
            boldLines = int(lines.size());
    }
    if (maxLines > 0 && lines.size() > maxLines) {
        if (tooMany)
            *tooMany = true;
        // The bold count is not lowered with the list and may exceed its length. Callers use it as
        // i < bold within the list, where that makes no difference.
        lines.resize(maxLines);
    }
    return boldLines;
}

std::function<bool(const TPerson*)>& FanNavigatorShows()
{
    // One predicate for the whole program, returned by reference so that other code can assign it.
    // Until then it is empty, which GetFanPartner tests before calling it.
    static std::function<bool(const TPerson*)> shows;
    return shows;
}

TPerson* GetFanPartner(TPerson* root)
{
    if (!root || root->FamilyCount() == 0)
        return nullptr;
    // With a predicate set, the partner with the highest index that it accepts wins; if it accepts
    // none, the first partner is taken as without it.
    if (const auto& shows = FanNavigatorShows())
        for (int i = root->FamilyCount() - 1; i >= 0; --i)
            if (TPerson* partner = root->GetSpouse(i); partner && shows(partner))
                return partner;
    return root->GetSpouse(0);
}

// A family without children still takes one slot, which keeps room for its partner: families with
// 2, 0 and 3 children make 6 slots.
int CountChildSlots(TPerson* person)
{
    if (!person)
        return 0;
    int slotCount = 0;
    for (int i = 0, n = person->FamilyCount(); i < n; ++i)
        slotCount += std::max(person->FamilyChildCount(i), 1);
    return slotCount;
}

// The inverse of the count above. With families of 2, 0 and 3 children, slot 2 belongs to the
// childless family and gives null, while slot 4 leads to child 3. It relies on GetChild numbering
// the children family by family.
TPerson* GetChildAtSlot(TPerson* person, int slot)
{
    if (!person || slot < 0)
        return nullptr;
    int child = 0;
    for (int i = 0, n = person->FamilyCount(); i < n; ++i) {
        const int c = person->FamilyChildCount(i);
        if (slot < std::max(c, 1))
            return slot < c ? person->GetChild(child + slot) : nullptr;
        slot -= std::max(c, 1);
        child += c;
    }
    return nullptr;
}

void PaintFanChart(QPainter& painter, const TFanGeometry& geometry, TPerson* root, const TChartOptions& options,
                   TFanChartRun& run, bool withBackground, bool pageMode, QList<TPerson*>* pageStarts)
{
    if (!root)
        return;
    const TOptions& o = Options();
    const QRect all(0, 0, geometry.DrawingWidth(), painter.device()->height());
    if (withBackground) {
        // The margin is given in millimetres, and 25.4 of them make an inch: 10 mm at 300 dpi are
        // about 118 pixels.
        const int m = FanRound(painter.device()->logicalDpiX() * o.MindestRandAbstand / 25.4);
        PaintPosterBackground(painter, all, all.adjusted(m, m, -m, -m));
    }
    // the ancestor table in Kekule order, generation by generation
    const int gens = std::clamp(geometry.Options().Generations, 1, kFanMaxRings);
    std::vector<std::vector<TPerson*>> table;
    table.resize(size_t(gens));
    table[0].push_back(root);
    for (int g = 1; g < gens; ++g) {
        table[size_t(g)].reserve(table[size_t(g - 1)].size() * 2);
        // Unknown people stay in the table as null and get two null parents. That keeps generation
        // g at 2^g entries, with the parents of entry k at 2k and 2k + 1.
        for (TPerson* p : table[size_t(g - 1)]) {
            table[size_t(g)].push_back(p ? p->GetFather() : nullptr);
            table[size_t(g)].push_back(p ? p->GetMother() : nullptr);
        }
    }
    TFanRingPainter rings(painter, geometry, options, run, pageMode, pageStarts);
    rings.Paint(table);
}

int FanChartFrames(const TFanChartRun& run, const TFanChartOptions& fan)
{
    // with the empty segments left out, the persons drawn; else every
    // segment of the rings and below the centre
    if (fan.NoEmpty || !run.Root)
        return run.Frames;
    const int gens = std::clamp(fan.Generations, 1, kFanMaxRings);
    // The sum of the full rings 1 + 2 + 4 and so on: four generations make 15. In a half disc the
    // partner's half adds one, which gives 1 << gens.
    int frames = (1 << gens) - 1;
    if (fan.Partner) {
        if (fan.Half) {
            frames = 1 << gens;
            if (TPerson* partner = GetFanPartner(run.Root); partner && fan.Children)
                frames += run.Root->ChildCountWith(partner);
        } else {
            // A full disc shows every family and the children of all of them, a half disc just the
            // one partner and the children with that partner.
            frames += run.Root->FamilyCount();
            if (fan.Children)
                frames += run.Root->ChildCount();
        }
    }
    return frames;
}

int FanChartGenerations(const TFanChartRun& run, const TFanChartOptions& fan)
{
    // Starts from the chosen number of generations, not from those that turned out to have people,
    // and adds one if a ring of children exists.
    int generations = fan.Generations;
    if (fan.Partner && fan.Children && run.Root) {
        TPerson* partner = fan.Half ? GetFanPartner(run.Root) : nullptr;
        if (fan.Half ? partner && run.Root->ChildCountWith(partner) > 0 : run.Root->ChildCount() > 0)
            ++generations;
    }
    return generations;
}

void PaintFanChartInfo(QPainter& painter, QSize size, const TChartOptions& options, const TFanChartRun& run)
{
    if (!Options().Footer)
        return;
    // the footer's size: a fortieth of the width shared by its lines, never
    // above 100 points
    QFont probe(options.FrameFont);
    probe.setPointSize(100);
    const int th = QFontMetrics(probe, painter.device()).boundingRect(QStringLiteral("pXq")).height();
    // For a width of 4000 this is 100 * 1.5 / 4, cut to 37. If 100 points are 200 pixels high, the
    // size becomes 18.
    const int e = int(std::trunc(std::trunc(size.width() / 40.0) * 1.5 / 4));
    int pointSize = 100;
    if (th > 0 && e < th)
        pointSize = std::max(1, int(std::trunc(100.0 * e / th)));
    DrawChartStatisticsLine(painter, options, QRect(QPoint(0, 0), size), size.height(), pointSize, run.Persons,
                            FanChartGenerations(run, options.Fan), run.Frames);
}

bool CreateFanChart(TFanChartRun& run, const TChartOptions& options)
{
    const TOptions& o = Options();
    run.TooManyLines = false;
    run.Frames = 0;
    const TFanChartOptions& fan = options.Fan;
    TFanGeometry geometry(fan, o.TafelUeberschrift, false);
    const int margin = FanRound(run.Dpi * o.MindestRandAbstand / 25.4);
    // A requested size without a positive width and height means that the size follows from the
    // frame width, which is given in millimetres.
    QSize size = run.Requested;
    if (size.width() <= 0 || size.height() <= 0)
        size = geometry.PosterSize(FanRound(run.Dpi * fan.FrameWidth / 25.4), margin);
    run.PosterSize = size;
    geometry.Fit(size.width(), size.height(), margin);
    run.Page = std::make_shared<TRecordedPage>(size, run.Dpi, run.Dpi);
    run.Page->PaperPx = size;
    // Numbers left over from another chart would be taken for people drawn here.
    ResetPersonNumbers();
    {
        // The block ends the painter and then the device before the function goes on; the painter
        // is declared second so that it is destroyed first.
        TRecordingDevice device(*run.Page);
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintFanChart(painter, geometry, run.Root, options, run, true, false, nullptr);
        run.Shown.clear();
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            if (p->WorkNumber > 0)
                run.Shown.push_back(p);
        run.Persons = int(run.Shown.size());
        // Replaces the number counted while painting, which leaves out the empty segments. It has
        // to stand before the footer, which prints Persons and Frames.
        run.Frames = FanChartFrames(run, fan);
        PaintFanChartInfo(painter, size, options, run);
    }
    ResetPersonNumbers();
    return true;
}

bool CreateFanChartPages(TFanChartRun& run, const TChartOptions& options, TPagePrinter& printer)
{
    // Not const, because the title option is switched off in the program-wide options while the
    // pages are made. It is restored after EndDoc, so a return added in between would have to
    // restore it too.
    TOptions& o = Options();
    // the title goes into the page header; partners and children stay off
    const bool title = o.TafelUeberschrift;
    TChartOptions pageOptions = options;
    pageOptions.Fan.Partner = pageOptions.Fan.Children = false;
    o.TafelUeberschrift = false;
    const QString header = o.TafelUeberschriftEigene
                               ? o.TafelUeberschriftText
                               : BuildChartTitle(run.Root, TranslateKey(QStringLiteral("Ancestors")), false, false,
                                                 options.NurErsterVorname)
                                     .trimmed();
    run.Title = header;
    SetUpChartPages(printer, header);
    printer.BeginDoc();
    ResetPersonNumbers();
    // The root heads the first page, and -1 marks that no page led to it, which ends the walk in
    // Ring.
    run.PageStarts = {run.Root};
    run.PageSenders = {-1};
    run.PageCapReached = false;
    run.Frames = 0;
    // the list grows while the pages are painted: each outer-ring ancestor
    // with parents heads a later page
    for (qsizetype i = 0; i < run.PageStarts.size(); ++i) {
        // Must be set before painting, since Ring records it as the sender of new pages and starts
        // its search for loops there.
        run.CurrentPage = i;
        if (i > 0)
            printer.NewPage();
        TRecordedPage& page = *printer.Canvas().Page();
        const double dx = page.DpiX, dy = page.DpiY;
        TFanGeometry geometry(pageOptions.Fan, false, true);
        const int W = page.SizePx.width(), H = page.SizePx.height();
        // The paper without its margins, in pixels; Fit gets it capped to the size of the page
        // canvas.
        const int Wd = int((printer.PhysicalPageWidth() - printer.MarginLeft() - printer.MarginRight()) * dx);
        const int Hd = int((printer.PhysicalPageHeight() - printer.MarginTop() - printer.MarginBottom()) * dy);
        // The canvas starts at the gutter and not at the paper's edge, so the gutter is taken off
        // the margin. A margin smaller than the gutter gives a negative value, which becomes 0
        // below.
        const int L = int((printer.MarginLeft() - printer.GutterLeft()) * dx);
        const int T = int((printer.MarginTop() - printer.GutterTop()) * dy);
        geometry.Fit(W, H, 0, std::min(Wd, W), std::min(Hd, H), std::max(0, L), std::max(0, T));
        TRecordingDevice device(page);
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing);
        // The head is passed as a pointer by value, so it stays valid while Ring appends to the
        // same list.
        PaintFanChart(painter, geometry, run.PageStarts[i], pageOptions, run, false, true, &run.PageStarts);
    }
    printer.EndDoc();
    o.TafelUeberschrift = title;
    // The numbers have added up over all the pages, so a person shown on several of them counts
    // once. This must come before the reset.
    run.Persons = CountDrawnPersons();
    ResetPersonNumbers();
    return true;
}

TFanArcLines FanArcLines(double rin, double rout, int count, bool lowerRing)
{
    TFanArcLines lines;
    const double band = rout - rin;
    // A ring from 100 to 200 with four lines has a step of about 23.3 and radii of about 184, 160,
    // 137 and 114. In a lower ring the order is reversed, because there the inner lines are the
    // upper ones. The usual height of 29 exceeds the step and becomes 23.
    const double step = band / (count + 0.3);
    for (int i = 0; i < count; ++i)
        lines.Radii.push_back(lowerRing ? rout - step * ((count - i) - 0.3) : rout - (i + 0.7) * step);
    // A line is never taller than the distance to the next: four lines at
    // the ring's usual height overlap.
    const double usual = FanRound(band / 3.4);
    lines.Height = usual > step ? std::floor(step) : usual;
    return lines;
}

}  // namespace wzk
