/*
 * Turns drawing calls on the canvas into items appended to a page, and later turns those items
 * back into painter calls in the same order. The canvas measures text against a 1 x 1 image that
 * carries the reference resolution, so widths come out in page pixels whatever the output device
 * is. Without a page it still measures and moves the pen but records nothing. A replay works in
 * page pixels, so the caller first puts origin and scale on the painter, as DrawRecordedPage does.
 */
#include "render/PageRecording.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

namespace wzk {

namespace {

// The font for a device of another resolution: the same size in page pixels.
QFont FontForDevice(const QFont& font, double pageDpiY, const QPaintDevice* device)
{
    // A 12 point font on a 300 dpi page is 50 pixels high; for a 96 dpi device it becomes 12 * 300
    // / 96 = 37.5 points, which is 50 pixels there too. A font set by pixel size reports no point
    // size and stays as it is.
    QFont f = font;
    // Without a device, or with one that reports no resolution, the factor becomes 1.
    const double deviceDpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : pageDpiY;
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * pageDpiY / deviceDpi);
    return f;
}

}  // namespace

void TRecordedPage::Replay(QPainter& painter) const
{
    painter.save();
    // Texts in a row mostly share their font: it is looked up once for them.
    const QFont* lastFont = nullptr;
    // A PDF writes glyphs: the glyphs recorded with a text are written as
    // they are, without shaping the text again.  Other devices (an SVG file
    // keeps text as text) draw the text.
    const bool glyphsAsRecorded = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    for (const TPageItem& item : Items) {
        switch (item.kind) {
        case TPageItem::Text:
            // Turned text takes the other branch even when it has glyphs. This branch leaves the
            // painter's font alone, so lastFont still tells the truth for the next text.
            if (glyphsAsRecorded && !item.glyphs.isEmpty() && item.angle == 0) {
                painter.setPen(item.color);
                for (const QGlyphRun& run : item.glyphs)
                    painter.drawGlyphRun(item.p1, run);
                break;
            }
            // The pointer refers into Items, which a replay does not change. The font is set
            // before the inner save below, so it outlasts the matching restore.
            if (!lastFont || !(item.font == *lastFont)) {
                painter.setFont(FontForDevice(item.font, DpiY, painter.device()));
                lastFont = &item.font;
            }
            painter.setPen(item.color);
            if (item.angle != 0) {
                painter.save();
                // Moving to p1 before rotating makes the baseline start the pivot; the text is
                // then drawn at (0, 0).
                painter.translate(item.p1);
                painter.rotate(item.angle);
                painter.drawText(QPointF(0, 0), item.text);
                painter.restore();
            } else {
                painter.drawText(item.p1, item.text);
            }
            break;
        case TPageItem::Line:
            painter.setPen(item.pen);
            painter.drawLine(item.p1, item.p2);
            break;
        case TPageItem::Rectangle:
            painter.setPen(item.pen);
            painter.setBrush(item.brush);
            painter.drawRect(item.rect);
            break;
        case TPageItem::Ellipse:
            painter.setPen(item.pen);
            painter.setBrush(item.brush);
            painter.drawEllipse(item.rect);
            break;
        case TPageItem::Picture:
            painter.drawImage(item.rect, item.picture);
            break;
        case TPageItem::Path:
            painter.setPen(item.pen);
            painter.setBrush(item.brush);
            painter.drawPath(item.path);
            break;
        }
    }
    painter.restore();
}

QStringList TRecordedPage::Texts() const
{
    QStringList texts;
    for (const TPageItem& item : Items)
        if (item.kind == TPageItem::Text)
            texts << item.text;
    return texts;
}

void DrawRecordedPage(QPainter& painter, const TRecordedPage& page, QPointF origin, double scaleX,
                      double scaleY)
{
    painter.save();
    // Translated before scaling, so the origin counts in the painter's own units: with origin
    // (100, 50) and scale 2, page pixel (10, 10) lands on (120, 70).
    painter.translate(origin);
    painter.scale(scaleX, scaleY);
    page.Replay(painter);
    painter.restore();
}

TPageCanvas::TPageCanvas(double dpiX, double dpiY)
    : m_dpiX(dpiX > 0 ? dpiX : 300), m_dpiY(dpiY > 0 ? dpiY : 300), m_measure(1, 1, QImage::Format_RGB32)
{
    // An inch is 0.0254 m, so 300 dpi gives 11811 dots per metre, which the image reports back as
    // 300 dpi.
    m_measure.setDotsPerMeterX(qRound(m_dpiX / 0.0254));
    m_measure.setDotsPerMeterY(qRound(m_dpiY / 0.0254));
}

void TPageCanvas::Reset(TRecordedPage* page, double dpiX, double dpiY)
{
    // The canvas keeps a plain pointer and does not own the page, so the page must live as long as
    // it is recorded into. Font and RightToLeft carry over from the page before.
    m_page = page;
    dpiX = dpiX > 0 ? dpiX : 300;
    dpiY = dpiY > 0 ? dpiY : 300;
    // The metrics depend on the measuring image's resolution; they are kept while it stays the
    // same.
    if (dpiX != m_dpiX || dpiY != m_dpiY) {
        m_dpiX = dpiX;
        m_dpiY = dpiY;
        m_measure.setDotsPerMeterX(qRound(m_dpiX / 0.0254));
        m_measure.setDotsPerMeterY(qRound(m_dpiY / 0.0254));
        m_metrics.reset();
    }
    FontColor = Qt::black;
    Pen = QPen(Qt::black);
    Brush = QBrush(Qt::NoBrush);
    m_penPos = QPoint();
}

void TPageCanvas::SetFont(const QFont& font)
{
    m_font = font;
    // The same advances on every device: no hinting to the measuring device.
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_metrics.reset();
}

const QFontMetricsF& TPageCanvas::Metrics() const
{
    // Built on the first measurement after a change. The reference handed out ends with the next
    // SetFont, or with a Reset to another resolution.
    if (!m_metrics)
        m_metrics.emplace(m_font, &m_measure);
    return *m_metrics;
}

int TPageCanvas::FontHeightPx() const
{
    if (m_font.pointSizeF() > 0)
        return qRound(m_font.pointSizeF() * m_dpiY / 72.0);
    return m_font.pixelSize();
}

int TPageCanvas::ExternalLeading() const
{
    return qRound(Metrics().leading());
}

int TPageCanvas::TextWidth(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    return qRound(Metrics().horizontalAdvance(text));
}

int TPageCanvas::TextHeight() const
{
    // Rounded once, after adding: 10.4 + 3.4 gives 14, where rounding both parts first would give
    // 13.
    return qRound(Metrics().ascent() + Metrics().descent());
}

void TPageCanvas::TextOut(int x, int y, const QString& text)
{
    const int w = TextWidth(text);
    // From right to left, x is the right edge: at x = 500 a text 120 wide starts at 379.
    if (RightToLeft)
        x -= w + 1;
    if (m_page && !text.isEmpty()) {
        TPageItem item;
        item.kind = TPageItem::Text;
        // The painter expects the baseline, while y is the top of the text.
        item.p1 = QPointF(x, y + Metrics().ascent());
        item.text = text;
        item.font = m_font;
        item.color = FontColor;
        m_page->Items.push_back(std::move(item));
    }
    // The pen keeps the top y, not the baseline, and moves even when nothing is recorded.
    m_penPos = QPoint(x + w, y);
}

void TPageCanvas::LineTo(int x, int y)
{
    if (m_page) {
        TPageItem item;
        item.kind = TPageItem::Line;
        item.p1 = m_penPos;
        item.p2 = QPointF(x, y);
        item.pen = Pen;
        m_page->Items.push_back(std::move(item));
    }
    // Moved without a page as well, so the next line starts from the right place.
    m_penPos = QPoint(x, y);
}

void TPageCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!m_page)
        return;
    TPageItem item;
    item.kind = TPageItem::Rectangle;
    // A one-pixel outline reaches one pixel past the rectangle's width and height: corners 0 and
    // 10 give a width of 9, drawn over pixels 0 to 9.
    item.rect = QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    item.pen = Pen;
    item.brush = Brush;
    m_page->Items.push_back(std::move(item));
}

void TPageCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!m_page)
        return;
    TPageItem item;
    item.kind = TPageItem::Ellipse;
    item.rect = QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    item.pen = Pen;
    item.brush = Brush;
    m_page->Items.push_back(std::move(item));
}

void TPageCanvas::StretchDraw(const QRect& rect, const QImage& picture)
{
    if (!m_page || picture.isNull())
        return;
    TPageItem item;
    item.kind = TPageItem::Picture;
    item.rect = rect;
    // QImage shares its data, so recording a picture copies no pixels until one side changes them.
    item.picture = picture;
    m_page->Items.push_back(std::move(item));
}

}  // namespace wzk
