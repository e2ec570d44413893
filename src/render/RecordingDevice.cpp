/*
 * Turns what a QPainter draws into items appended to a TRecordedPage. The engine keeps the
 * painter's current pen, brush and transform, and maps each shape to page pixels as it comes in,
 * so a recorded item needs no painter state later. Text has a second route: the device shapes it
 * once per font and text, TextAdvance reads the width from that result, and DrawTextAtBaseline
 * puts the same glyphs straight into the page without passing the engine. Both routes append to
 * the same item list, which therefore stays in drawing order.
 */
#include "render/RecordingDevice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <QTransform>

#include <climits>
#include <cmath>

namespace wzk {

// Claims all features, so QPainter hands over shapes untransformed and the transform as state; the
// draw methods have to apply it themselves.
class TRecordingEngine : public QPaintEngine {
public:
    explicit TRecordingEngine(TRecordedPage& page) : QPaintEngine(QPaintEngine::AllFeatures), m_page(page) {}

    bool begin(QPaintDevice*) override
    {
        // A new painter must not inherit pen, brush or transform from the one before it on the
        // same device.
        m_pen = QPen(Qt::black);
        m_brush = QBrush(Qt::NoBrush);
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged as changed are taken over; the others keep the value of an
        // earlier update.
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyFont)
            m_font = state.font();
        if (flags & DirtyTransform)
            m_transform = state.transform();
    }

    void drawLines(const QLineF* lines, int lineCount) override
    {
        for (int i = 0; i < lineCount; ++i) {
            TPageItem item;
            item.kind = TPageItem::Line;
            item.p1 = m_transform.map(lines[i].p1());
            item.p2 = m_transform.map(lines[i].p2());
            item.pen = Pen();
            m_page.Items.push_back(std::move(item));
        }
    }

    void drawRects(const QRectF* rects, int rectCount) override
    {
        for (int i = 0; i < rectCount; ++i) {
            // Under moving and scaling a rectangle stays upright. Turned or sheared it goes on as
            // a path, because mapRect would give only the bounding box: a 10 by 10 square turned
            // by 45 degrees would become an upright one about 14.1 wide.
            if (m_transform.type() > QTransform::TxScale) {
                QPainterPath path;
                path.addRect(rects[i]);
                drawPath(path);
                continue;
            }
            TPageItem item;
            item.kind = TPageItem::Rectangle;
            item.rect = m_transform.mapRect(rects[i]);
            item.pen = Pen();
            item.brush = m_brush;
            m_page.Items.push_back(std::move(item));
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        // The same limit as for rectangles: an ellipse item is held by an upright box and cannot
        // express a turn.
        if (m_transform.type() > QTransform::TxScale) {
            QPainterPath path;
            path.addEllipse(rect);
            drawPath(path);
            return;
        }
        TPageItem item;
        item.kind = TPageItem::Ellipse;
        item.rect = m_transform.mapRect(rect);
        item.pen = Pen();
        item.brush = m_brush;
        m_page.Items.push_back(std::move(item));
    }

    // Expects the path in the painter's coordinates and maps it here, so the methods that fall
    // back to it must not map theirs first.
    void drawPath(const QPainterPath& path) override
    {
        TPageItem item;
        item.kind = TPageItem::Path;
        item.path = m_transform.map(path);
        item.pen = Pen();
        item.brush = m_brush;
        m_page.Items.push_back(std::move(item));
    }

    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override
    {
        if (pointCount < 1)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < pointCount; ++i)
            path.lineTo(points[i]);
        // A polyline is open and has no filling. drawPath takes the brush from the member, so it
        // is blanked for the call and put back, or the shapes after it would lose their filling.
        if (mode == PolylineMode) {
            const QBrush brush = m_brush;
            m_brush = QBrush(Qt::NoBrush);
            drawPath(path);
            m_brush = brush;
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        drawPath(path);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        if (image.isNull())
            return;
        TPageItem item;
        item.kind = TPageItem::Picture;
        item.rect = m_transform.mapRect(rect);
        // A part of the image is cut out in whole pixels, rounded outwards: a source from x = 0.5
        // to 2.5 copies the columns 0 to 2.
        item.picture = source == QRectF(image.rect()) ? image : image.copy(source.toAlignedRect());
        m_page.Items.push_back(std::move(item));
    }

    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        if (textItem.text().isEmpty())
            return;
        TPageItem item;
        item.kind = TPageItem::Text;
        item.p1 = m_transform.map(p);
        item.text = textItem.text();
        item.font = textItem.font();
        // The square root of the determinant is the mean scale of both axes: scaled by 2 across
        // and 8 down, a 10 point font becomes 10 * sqrt(16) = 40 points. A pure turn has
        // determinant 1 and leaves the size.
        if (m_transform.isScaling() && item.font.pointSizeF() > 0)
            item.font.setPointSizeF(item.font.pointSizeF() * std::sqrt(std::abs(m_transform.determinant())));
        item.color = m_pen.color();
        // The angle is read from where the x axis ends up: m11 = 0 and m12 = 1 give 90 degrees,
        // clockwise on a page whose y runs downwards.
        if (m_transform.type() >= QTransform::TxRotate)
            item.angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;
        m_page.Items.push_back(std::move(item));
    }

private:
    // The pen with its width in page pixels.
    QPen Pen() const
    {
        QPen pen = m_pen;
        // Widths scale by the same mean factor as fonts. A cosmetic pen keeps its width, since by
        // definition no transform changes it.
        if (m_transform.isScaling() && !pen.isCosmetic())
            pen.setWidthF(pen.widthF() * std::sqrt(std::abs(m_transform.determinant())));
        return pen;
    }

    TRecordedPage& m_page;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
};

TRecordingDevice::TRecordingDevice(TRecordedPage& page)
    : m_page(page), m_engine(std::make_unique<TRecordingEngine>(page))
{
}

// Defined here, where the engine is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TRecordingDevice::~TRecordingDevice() = default;

QPaintEngine* TRecordingDevice::paintEngine() const { return m_engine.get(); }

TRecordingDevice::TFontShapes& TRecordingDevice::ShapesOf(const QFont& font)
{
    // Runs of texts in one font skip the hash lookup. The pointer stays valid as the map grows,
    // because each entry is allocated on its own and none is removed while the device lives.
    if (m_lastFont && m_lastFont->font == font)
        return *m_lastFont;
    std::unique_ptr<TFontShapes>& shapes = m_fonts[font];
    if (!shapes) {
        shapes = std::make_unique<TFontShapes>();
        shapes->font = font;
    }
    m_lastFont = shapes.get();
    return *shapes;
}

const QFontMetrics& TRecordingDevice::Metrics(const QFont& font)
{
    TFontShapes& shapes = ShapesOf(font);
    if (!shapes.metrics)
        shapes.metrics = std::make_unique<QFontMetrics>(font, this);
    return *shapes.metrics;
}

namespace {

// Texts QTextLayout would break or QFontMetrics cut short: measured and drawn
// the plain way.
bool ShapesAsOneLine(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x9c || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

}  // namespace

// Use the returned reference before shaping another text in the same font: an insertion may move
// the values of the hash. An empty text is kept too, with width 0 and no glyphs.
const TShapedText& TRecordingDevice::Shape(const QFont& font, const QString& text)
{
    TFontShapes& shapes = ShapesOf(font);
    const auto known = shapes.texts.constFind(text);
    if (known != shapes.texts.cend())
        return *known;
    TShapedText shaped;
    if (!text.isEmpty() && ShapesAsOneLine(text)) {
        // the shaping QPainter::drawText and QFontMetrics do, kept
        QTextLayout layout(text, font, this);
        layout.setCacheEnabled(true);  // else the glyph runs shape the text anew
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        shaped.width = qRound(line.horizontalAdvance());
        shaped.glyphs = layout.glyphRuns();
        // The layout counts glyph positions from its top left corner. Taking the baseline's start
        // off makes them independent of the layout: with an ascent of 12, a glyph at (7, 12)
        // becomes (7, 0).
        const QPointF baseline(line.x(), line.y() + line.ascent());
        for (QGlyphRun& run : shaped.glyphs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p -= baseline;
            run.setPositions(positions);
        }
    } else if (!text.isEmpty()) {
        // Only the width is filled in; the empty glyph list tells DrawTextAtBaseline to leave the
        // text to the painter.
        shaped.width = Metrics(font).horizontalAdvance(text);
    }
    return *shapes.texts.emplace(text, std::move(shaped));
}

QFontMetrics DeviceFontMetrics(const QFont& font, QPaintDevice* device)
{
    if (auto* recording = dynamic_cast<TRecordingDevice*>(device))
        return recording->Metrics(font);
    return QFontMetrics(font, device);
}

int TextAdvance(const QFont& font, QPaintDevice* device, const QString& text)
{
    // Measuring already shapes and keeps the text, so drawing it later in the same font finds the
    // glyphs ready.
    if (auto* recording = dynamic_cast<TRecordingDevice*>(device))
        return recording->Shape(font, text).width;
    return QFontMetrics(font, device).horizontalAdvance(text);
}

void DrawTextAtBaseline(QPainter& painter, QPointF baseline, const QString& text)
{
    auto* recording = dynamic_cast<TRecordingDevice*>(painter.device());
    const QFont& font = painter.font();
    // decorations, clips, turned or scaled text, a direction set on the
    // painter (shaping finds the direction in the text): the painter's own way
    if (!recording || text.isEmpty() || painter.pen().style() == Qt::NoPen || font.underline() || font.overline() ||
        font.strikeOut() || painter.hasClipping() || painter.combinedTransform().type() > QTransform::TxTranslate ||
        painter.layoutDirection() != Qt::LayoutDirectionAuto) {
        painter.drawText(baseline, text);
        return;
    }
    const TShapedText& shaped = recording->Shape(font, text);
    if (shaped.glyphs.isEmpty()) {
        painter.drawText(baseline, text);
        return;
    }
    TPageItem item;
    item.kind = TPageItem::Text;
    // Only a shift can be in the transform at this point, so font size and angle need none of the
    // adjustments drawTextItem makes.
    item.p1 = painter.combinedTransform().map(baseline);
    item.text = text;
    item.font = font;
    item.color = painter.pen().color();
    item.glyphs = shaped.glyphs;
    recording->Page().Items.push_back(std::move(item));
}

int TRecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_page.SizePx.width();
    case PdmHeight:
        return m_page.SizePx.height();
    case PdmWidthMM:
        // Millimetres follow from pixels and resolution: 2480 pixels at 300 dpi are 2480 * 25.4 /
        // 300 = 209.97, rounded to 210.
        return int(std::lround(m_page.SizePx.width() * 25.4 / m_page.DpiX));
    case PdmHeightMM:
        return int(std::lround(m_page.SizePx.height() * 25.4 / m_page.DpiY));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return int(std::lround(m_page.DpiX));
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return int(std::lround(m_page.DpiY));
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt asks for this ratio as a fixed-point number; the scale factor itself stands for 1.0.
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

}  // namespace wzk
