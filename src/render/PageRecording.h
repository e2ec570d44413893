#pragma once
// Recorded pages: a display list of our own (text runs, lines, rectangles,
// ellipses and pictures at their places in page pixels of the reference
// device), replayed onto any QPaintDevice at any scale.  Text runs keep their
// font size in reference pixels, so a replay on a device of another
// resolution draws the same glyph sizes as were measured when the page was
// written (a QPicture would not).

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace wzk {

struct TPageItem {
    enum Kind { Text, Line, Rectangle, Ellipse, Picture, Path };
    Kind kind = Text;
    QPointF p1;         // text: baseline start; line: start
    QPointF p2;         // line: end
    QRectF rect;        // rectangle, ellipse, picture
    QString text;
    QFont font;         // point size as measured on the reference device
    QColor color;       // text colour
    QPen pen;
    QBrush brush;
    QImage picture;
    QPainterPath path;  // polygons and curves, with pen and brush
    qreal angle = 0;    // text: turned by this many degrees (clockwise) about p1
    // text: the glyphs as shaped when recorded, positions from p1 in page
    // pixels; a PDF replays them without shaping the text again (empty: the
    // replay shapes the text)
    QList<QGlyphRun> glyphs;
};

class TRecordedPage {
public:
    TRecordedPage(QSize sizePx, double dpiX, double dpiY)
        : SizePx(sizePx), DpiX(dpiX), DpiY(dpiY) {}

    QSize SizePx;        // page in reference pixels, origin at the printable corner
    QSize PaperPx;       // the whole sheet in reference pixels
    QPoint OriginPx;     // the printable corner, from the sheet's top-left edge
    double DpiX, DpiY;   // resolution of the reference device
    std::deque<TPageItem> Items;  // grows without moving what is recorded

    // Draws the page with its origin at the painter's current origin and one
    // page pixel as one unit of the painter's current coordinates.
    void Replay(QPainter& painter) const;
    // The texts of the text runs in recording order.
    QStringList Texts() const;
};

using TPageList = std::vector<std::shared_ptr<TRecordedPage>>;

// Draws a page so that its origin lands on target.topLeft() and one page pixel
// becomes scaleX by scaleY device pixels.
void DrawRecordedPage(QPainter& painter, const TRecordedPage& page, QPointF origin, double scaleX,
                      double scaleY);

// The canvas a page is written on: it measures text at the reference
// resolution and appends what is drawn to the page it records into (none:
// measuring only).  Coordinates are page pixels.
class TPageCanvas {
public:
    TPageCanvas(double dpiX, double dpiY);
    // A new page (or none) at the given resolution: pen, brush and font colour
    // back to their defaults.
    void Reset(TRecordedPage* page, double dpiX, double dpiY);

    void SetPage(TRecordedPage* page) { m_page = page; }
    TRecordedPage* Page() const { return m_page; }
    double DpiX() const { return m_dpiX; }
    double DpiY() const { return m_dpiY; }

    const QFont& Font() const { return m_font; }
    void SetFont(const QFont& font);
    QColor FontColor = Qt::black;
    QPen Pen{Qt::black};
    QBrush Brush{Qt::NoBrush};
    bool RightToLeft = false;

    // Font height (em size) in reference pixels, rounded.
    int FontHeightPx() const;
    int ExternalLeading() const;
    int TextWidth(const QString& text) const;
    int TextHeight() const;  // ascent + descent

    // Text with its top-left corner at (x, y); leaves the pen position at its end.
    void TextOut(int x, int y, const QString& text);
    void MoveTo(int x, int y) { m_penPos = QPoint(x, y); }
    void LineTo(int x, int y);
    // Outlined and filled with the brush; right and bottom edges exclusive.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void StretchDraw(const QRect& rect, const QImage& picture);
    QPoint PenPos() const { return m_penPos; }

private:
    const QFontMetricsF& Metrics() const;

    double m_dpiX, m_dpiY;
    QImage m_measure;  // a device of the reference resolution for measuring
    QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    TRecordedPage* m_page = nullptr;
    QPoint m_penPos;
};

}  // namespace wzk
