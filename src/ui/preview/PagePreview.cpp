/*
 * Draws one recorded page as a white sheet at a chosen or fitted zoom, and supplies the zoom
 * helpers that preview tool bars share. Sizes come from the page printer's physical page,
 * converted by the ratio of printer to screen resolution. Each zoom change passes through
 * ApplyZoomPercent and UpdateScrollRange, and painting reads the scroll bar positions again each
 * time. A fitted zoom is worked out again in resizeEvent and reported through OnFittedZoom. The
 * page printer calls back through OnChanged, which the widget holds for its whole life.
 */
#include "ui/preview/PagePreview.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace wzk {

// Must stay in ascending order: both step searches stop at the first match. Their loop bounds are
// written out and have to change with the array's size.
const unsigned kPreviewZoomSteps[21] = {1,   6,   13,  25,  33,   50,   68,   77,   100,  125, 150,
                                        200, 300, 400, 600, 800, 1200, 1600, 2400, 3200, 6400};

// Finds the first step at or above the zoom and returns the one before it: 100 gives 77, and 110
// stops at 125 and gives 100. A zoom of 1 stays at 1.
unsigned SmallerZoomStep(unsigned zoom)
{
    for (int i = 1; i <= 20; ++i)
        if (kPreviewZoomSteps[i] >= zoom)
            return kPreviewZoomSteps[i - 1];
    return zoom;
}

// Searches downwards for the last step not above the zoom and returns the next one: 110 stops at
// 100 and gives 125. At 6400 the search stops at 3200 and gives 6400 again.
unsigned BiggerZoomStep(unsigned zoom)
{
    for (int i = 19; i >= 0; --i)
        if (kPreviewZoomSteps[i] <= zoom)
            return kPreviewZoomSteps[i + 1];
    return zoom;
}

TPagePreview::TPagePreview(TPagePrinter& printer, QWidget* parent)
    : QAbstractScrollArea(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("PagePrinter"));
    m_shadowColor = palette().color(QPalette::Dark);
    m_color = palette().color(QPalette::Window);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    // A change in the page printer can alter the page size, so the scroll range is computed again
    // before repainting.
    m_printer.OnChanged = [this] {
        UpdateScrollRange();
        Invalidate();
    };
    UpdateScrollRange();
}

TPagePreview::~TPagePreview()
{
    // The callback captures this widget, and the printer is only referenced here, so it may live
    // longer. Without the reset it would call into a destroyed object.
    m_printer.OnChanged = nullptr;
}

// Printer dots for one screen dot: 600 dpi against 96 dpi gives 6.25. If either resolution is not
// positive the ratio is 1, which keeps the callers from dividing by zero.
double TPagePreview::PrinterScreenRatio(Qt::Orientation direction) const
{
    const double screen = direction == Qt::Horizontal ? logicalDpiX() : logicalDpiY();
    const TPageDevice& device = m_printer.ReferenceDevice();
    const double printer = direction == Qt::Horizontal ? device.DpiX : device.DpiY;
    return screen > 0 && printer > 0 ? printer / screen : 1.0;
}

int TPagePreview::ZoomedPixels(Qt::Orientation direction, double m) const
{
    const double inches = m_printer.MeasureUnit() == muMillimeters ? m / 25.4 : m;
    const double screen = direction == Qt::Horizontal ? logicalDpiX() : logicalDpiY();
    // Rounded once at 100 percent and again after zooming: 20 mm at 96 dpi is 76 pixels, and 19 at
    // 25 percent. Units other than millimetres are taken as inches.
    return int(std::lround(std::lround(inches * screen) * double(m_zoomPercent) / 100.0));
}

int TPagePreview::PreviewPageWidth() const
{
    const double b = m_printer.MeasureUnitsToPixelsH(m_printer.PhysicalPageWidth());
    // A page 4961 printer pixels wide at 600 dpi is 198 pixels wide on a 96 dpi screen at 25
    // percent.
    return int(std::lround(b * m_zoomPercent / PrinterScreenRatio(Qt::Horizontal) / 100.0));
}

int TPagePreview::PreviewPageHeight() const
{
    const double b = m_printer.MeasureUnitsToPixelsV(m_printer.PhysicalPageHeight());
    return int(std::lround(b * m_zoomPercent / PrinterScreenRatio(Qt::Vertical) / 100.0));
}

void TPagePreview::SetRanges()
{
    // The page gets a border of the shadow offset plus one pixel on both sides, so an offset of 5
    // adds 12 pixels. PaintPreview computes its surface with the same sum, and the two must agree.
    const int w = PreviewPageWidth() + 2 * (int(m_shadowOffset) + 1);
    const int h = PreviewPageHeight() + 2 * (int(m_shadowOffset) + 1);
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

// Sets the range first and then places the view, since a scroll bar limits its value to the
// current range. When the page is smaller than the view the centred value is negative and ends up
// as 0.
void TPagePreview::UpdateScrollRange()
{
    SetRanges();
    QScrollBar* hs = horizontalScrollBar();
    QScrollBar* vs = verticalScrollBar();
    const int w = PreviewPageWidth() + 2 * (int(m_shadowOffset) + 1);
    const int h = PreviewPageHeight() + 2 * (int(m_shadowOffset) + 1);
    switch (m_zoomLocation) {
    case zlTopLeft:
        hs->setValue(0);
        vs->setValue(0);
        break;
    case zlTopCenter:
        hs->setValue((w - viewport()->width()) / 2);
        vs->setValue(0);
        break;
    case zlCenter:
        hs->setValue((w - viewport()->width()) / 2);
        vs->setValue((h - viewport()->height()) / 2);
        break;
    case zlDefault:
        break;  // the scroll bars keep the view within the new range
    }
    Invalidate();
}

void TPagePreview::SetZoomPercent(unsigned percent)
{
    // A zoom chosen outright ends any fit; otherwise the next resize would replace it.
    m_fitting = TFitting::None;
    ApplyZoomPercent(percent);
}

void TPagePreview::ApplyZoomPercent(unsigned percent)
{
    m_zoomPercent = percent;
    UpdateScrollRange();
}

void TPagePreview::ZoomToWidth()
{
    // A hidden scroll bar may appear at the new zoom, so its width is kept free. A visible one has
    // already been taken off the viewport.
    const int sb = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double page = m_printer.MeasureUnitsToPixelsH(m_printer.PhysicalPageWidth());
    // The reverse of PreviewPageWidth: with 800 pixels left, a ratio of 6.25 and a page of 4961
    // pixels, the zoom is 100.79. It is cut to 100, so rounding cannot make the page wider than
    // the view.
    const double zoom = (viewport()->width() - sb - 2.0 * (m_shadowOffset + 1)) * 100.0
                        * PrinterScreenRatio(Qt::Horizontal) / page;
    // A view narrower than the border gives a negative zoom, which is replaced by 1.
    ApplyZoomPercent(zoom > 0 ? unsigned(zoom) : 1);
    m_fitting = TFitting::Width;
}

void TPagePreview::ZoomToHeight()
{
    const int sb = horizontalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double page = m_printer.MeasureUnitsToPixelsV(m_printer.PhysicalPageHeight());
    const double zoom = (viewport()->height() - sb - 2.0 * (m_shadowOffset + 1)) * 100.0
                        * PrinterScreenRatio(Qt::Vertical) / page;
    ApplyZoomPercent(zoom > 0 ? unsigned(zoom) : 1);
    m_fitting = TFitting::Height;
}

// Compares the proportions of page and view: a page relatively wider than the view is limited by
// its width, otherwise by its height. An upright page at 0.7 in a view at 1.33 is fitted by
// height.
void TPagePreview::ZoomToFit()
{
    const double page = double(PreviewPageWidth()) / std::max(1, PreviewPageHeight());
    const double view = double(viewport()->width()) / std::max(1, viewport()->height());
    if (page > view)
        ZoomToWidth();
    else
        ZoomToHeight();
    // Set last, because the call above has just stored Width or Height. Without it a later resize
    // would stay with that side even when the proportions change.
    m_fitting = TFitting::Page;
}

void TPagePreview::SetShadowOffset(unsigned offset)
{
    if (offset == m_shadowOffset)
        return;
    m_shadowOffset = offset;
    UpdateScrollRange();
}

void TPagePreview::SetShadowColor(const QColor& color)
{
    m_shadowColor = color;
    Invalidate();
}

void TPagePreview::SetShowMargins(bool on)
{
    m_showMargins = on;
    Invalidate();
}

void TPagePreview::SetGradientBackground(bool on)
{
    m_gradientBackground = on;
    Invalidate();
}

void TPagePreview::SetColor(const QColor& color)
{
    m_color = color;
    Invalidate();
}

// Pairs with BeginUpdate. Only the outermost call repaints, and a surplus call is ignored.
void TPagePreview::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0)
        Invalidate();
}

void TPagePreview::Invalidate()
{
    if (m_updateCount == 0)
        viewport()->update();
}

void TPagePreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A fitted zoom follows the window: the first fit may come before the
    // preview has its size.
    const unsigned before = m_zoomPercent;
    // The fits change the scroll range themselves and can move the view to ZoomLocation.
    switch (m_fitting) {
    case TFitting::Page: ZoomToFit(); break;
    case TFitting::Width: ZoomToWidth(); break;
    case TFitting::Height: ZoomToHeight(); break;
    case TFitting::None: break;
    }
    // Only the ranges are renewed here, so without a fit a resize keeps the scroll position as far
    // as the new range allows.
    SetRanges();
    if (m_zoomPercent != before && OnFittedZoom)
        OnFittedZoom();
}

void TPagePreview::scrollContentsBy(int, int)
{
    // PaintPreview shifts the whole drawing by the scroll bar values, so every scroll needs a
    // repaint, even between BeginUpdate and EndUpdate.
    viewport()->update();
}

void TPagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    PaintPreview(painter);
}

void TPagePreview::PaintPreview(QPainter& painter)
{
    // The surface is the scroll area's content: the view, or the range where larger.
    const int surfaceW = std::max(viewport()->width(), PreviewPageWidth() + 2 * (int(m_shadowOffset) + 1));
    const int surfaceH = std::max(viewport()->height(), PreviewPageHeight() + 2 * (int(m_shadowOffset) + 1));
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect surface(0, 0, surfaceW, surfaceH);
    if (m_gradientBackground) {
        QLinearGradient gradient(0, 0, 0, surfaceH);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, m_color);
        painter.fillRect(surface, gradient);
    } else {
        painter.fillRect(surface, m_color);
    }
    const int w = PreviewPageWidth(), h = PreviewPageHeight();
    const int l = (surfaceW - w) / 2, t = (surfaceH - h) / 2;
    // The right and bottom edges lie one pixel past the sheet. A QRect made from two points
    // includes both, hence the subtracted ones below.
    const int r = l + w, b = t + h;
    const int so = int(m_shadowOffset);
    if (so > 0) {
        // The right strip takes the lower corner and the bottom strip stops at the sheet's right
        // edge, so the two do not overlap.
        painter.fillRect(QRect(QPoint(r, t + so), QPoint(r + so - 1, b + so - 1)), m_shadowColor);
        painter.fillRect(QRect(QPoint(l + so, b), QPoint(r - 1, b + so - 1)), m_shadowColor);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // An outline one pixel wide is drawn one pixel beyond the rectangle's size, so one is taken
    // off to cover exactly w by h.
    painter.drawRect(QRect(l, t, w - 1, h - 1));
    const unsigned number = m_printer.PageNumber();
    // A screen reader reads the texts of the page shown.
    QString described;
    if (number >= 1 && number <= m_printer.PageCount())
        described = m_printer.GetPages(number).Texts().join(u'\n');
    // Compared first so that repainting the same page does not announce a changed description each
    // time. Without a valid page the description becomes empty.
    if (described != accessibleDescription())
        setAccessibleDescription(described);
    if (number >= 1 && number <= m_printer.PageCount()) {
        const TRecordedPage& page = m_printer.GetPages(number);
        // The scale comes from the page's own recorded paper size, so the recording fills the
        // sheet whatever its resolution.
        const double sx = double(w) / std::max(1, page.PaperPx.width());
        const double sy = double(h) / std::max(1, page.PaperPx.height());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Keeps recorded drawing that runs over the paper's edge off the shadow and background;
        // restore lifts the clip before the margins are drawn.
        painter.setClipRect(QRect(l, t, w, h));
        DrawRecordedPage(painter, page, QPointF(l + page.OriginPx.x() * sx, t + page.OriginPx.y() * sy), sx, sy);
        painter.restore();
    }
    if (m_showMargins) {
        QPen pen(QColor(192, 192, 192));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPoint topLeft(l + ZoomedPixels(Qt::Horizontal, m_printer.MarginLeft()),
                             t + ZoomedPixels(Qt::Vertical, m_printer.MarginTop()));
        const QPoint bottomRight(r - ZoomedPixels(Qt::Horizontal, m_printer.MarginRight()) - 1,
                                 b - ZoomedPixels(Qt::Vertical, m_printer.MarginBottom()) - 1);
        painter.drawRect(QRect(topLeft, bottomRight));
    }
}

void ShowPreviewButtonPictures(const QList<QToolButton*>& buttons)
{
    static const struct {
        const char* suffix;  // the end of the button's name
        const char* icon;
        QStyle::StandardPixmap fallback;
    } kPictures[] = {{"PPTLeft", "go-first", QStyle::SP_MediaSkipBackward},
                     {"PPLeft", "go-previous", QStyle::SP_ArrowBack},
                     {"PPRight", "go-next", QStyle::SP_ArrowForward},
                     {"PPTRight", "go-last", QStyle::SP_MediaSkipForward},
                     {"Smaller", "zoom-out", QStyle::SP_ArrowDown},
                     {"Smaller2", "zoom-out", QStyle::SP_ArrowDown},
                     {"Bigger", "zoom-in", QStyle::SP_ArrowUp},
                     {"Bigger2", "zoom-in", QStyle::SP_ArrowUp}};
    for (QToolButton* b : buttons) {
        for (const auto& p : kPictures) {
            // No listed ending is the ending of another, so a name matches one entry at most. A
            // button without a match keeps its text.
            if (!b->objectName().endsWith(QLatin1String(p.suffix)))
                continue;
            // The plain line drawing where the theme has one: it reads
            // better than a coloured picture at tool bar size.
            const QString name = QString::fromLatin1(p.icon);
            QIcon icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
            if (icon.isNull())
                icon = QIcon::fromTheme(name);
            b->setIcon(icon.isNull() ? b->style()->standardIcon(p.fallback) : icon);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}

QComboBox* AddZoomList(QToolBar* toolBar, QObject* keyFilter)
{
    auto* box = new QComboBox(toolBar);
    box->setObjectName(QStringLiteral("_TBZoomList"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({"200%", "150%", "125%", "100%", "75%", "50%", "35%", "25%", "10%", "5%"});
    box->setMinimumContentsLength(6);
    toolBar->addWidget(box);
    // Only now: adding the box sends events that the filter would see
    // before the caller has stored the box.
    box->lineEdit()->installEventFilter(keyFilter);
    return box;
}

// Digits are read only from the start, after blanks: "12.5%" gives 12. A number too large for
// unsigned also gives 0.
unsigned LeadingZoomNumber(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(text);
    return m.hasMatch() ? m.captured(1).toUInt() : 0;
}

bool IsEnterInZoomBox(const QComboBox* box, const QObject* watched, const QEvent* event)
{
    // The box may still be null, as a filter can see events before its owner has stored the box.
    if (box == nullptr || watched != box->lineEdit() || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// "150%" is cut to "150", read, and shown as "150%" again. "12.5" is not a whole number and gives
// nothing, and "abc%" is left as "abc". A minus sign is accepted, so the caller must deal with
// negative numbers.
std::optional<int> TakeZoomBoxText(QComboBox* box)
{
    QString text = box->currentText();
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
        box->setEditText(text);
    }
    bool ok = false;
    const int zoom = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (!box->currentText().contains(QLatin1Char('%')))
        box->setEditText(box->currentText() + QStringLiteral("%"));
    return zoom;
}

}  // namespace wzk
