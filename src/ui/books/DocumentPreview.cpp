/*
 * Paints a paginated document as one vertical strip of pages in a scroll area. SetDocument builds
 * the layout; page sizes and positions are derived afresh from its page size in points, the zoom
 * and the screen's dots per inch. UpdateScrollRange must run after a change of document, zoom or
 * size and before a scroll position is set, because the bars clamp to their range. PageTop turns a
 * page index into a position; PageNumber goes the other way.
 */
#include "ui/books/DocumentPreview.h"

#include "services/UiService.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {
constexpr int kGap = 16;  // pixels around and between the pages
}

TDocumentPreview::TDocumentPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("DocumentPreview"));
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
}

TDocumentPreview::~TDocumentPreview() = default;

void TDocumentPreview::SetDocument(const TAXWLogDocEditor* document)
{
    m_layout.reset();
    if (document) {
        BusyScope busy;
        m_layout = std::make_unique<TBookDocumentLayout>(*document);
        m_layout->Run();
    }
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

double TDocumentPreview::PixelsPerPoint() const
{
    // At zoom 100 and 96 dots per inch a point is 96 / 72 = 1.33 pixels, so a page 600 points wide
    // takes 800.
    return m_zoom / 100.0 * logicalDpiX() / 72.0;
}

int TDocumentPreview::PageWidthPx() const
{
    return m_layout ? int(std::lround(m_layout->PageSizePoints().width() * PixelsPerPoint())) : 0;
}

int TDocumentPreview::PageHeightPx() const
{
    return m_layout ? int(std::lround(m_layout->PageSizePoints().height() * PixelsPerPoint())) : 0;
}

int TDocumentPreview::PageTop(int index) const
{
    // Index 0 is the first page. With pages 1000 pixels high they start at 16, 1032, 2048; for
    // index PageCount() the result is the height of the whole strip, closing gap included.
    return kGap + index * (PageHeightPx() + kGap);
}

void TDocumentPreview::UpdateScrollRange()
{
    const int height = PageCount() ? PageTop(PageCount()) : 0;
    const int width = PageWidthPx() + 2 * kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

int TDocumentPreview::PageNumber() const
{
    if (!PageCount())
        return 0;
    const int step = PageHeightPx() + kGap;
    // The page that counts is the one a third down the view: with a 600 pixel view and 1000 pixel
    // pages, page 2 takes over at scroll 816. A tall view can reach below the last page there,
    // hence the clamp.
    const int top = verticalScrollBar()->value() + viewport()->height() / 3;
    return std::clamp(step > 0 ? top / step + 1 : 1, 1, PageCount());
}

void TDocumentPreview::SetPageNumber(int page)
{
    if (!PageCount())
        return;
    page = std::clamp(page, 1, PageCount());
    verticalScrollBar()->setValue(PageTop(page - 1) - kGap);
    // Emitted even when the bar did not move, in which case scrollContentsBy stays silent.
    emit Scrolled();
}

void TDocumentPreview::SetZoomPercent(int percent)
{
    // Read before the zoom changes, since PageNumber measures in pixels of the current zoom; 0
    // means no document.
    const int page = PageNumber();
    m_zoom = std::max(1, percent);
    UpdateScrollRange();
    if (page)
        SetPageNumber(page);
    viewport()->update();
}

void TDocumentPreview::ZoomToFit()
{
    if (!m_layout)
        return;
    const QSizeF page = m_layout->PageSizePoints();
    const double dpi = logicalDpiX() / 72.0;
    // A view of 832 by 850 pixels and a page of 800 by 1067 at full size give 1.0 and 0.767; the
    // smaller one, rounded down, makes 76 percent.
    const double zx = (viewport()->width() - 2 * kGap) / (page.width() * dpi);
    const double zy = (viewport()->height() - 2 * kGap) / (page.height() * dpi);
    SetZoomPercent(std::max(1, int(std::floor(std::min(zx, zy) * 100))));
}

void TDocumentPreview::ZoomToWidth()
{
    if (!m_layout)
        return;
    const double dpi = logicalDpiX() / 72.0;
    SetZoomPercent(std::max(1, int(std::floor((viewport()->width() - 2 * kGap - verticalScrollBar()->width()) /
                                               (m_layout->PageSizePoints().width() * dpi) * 100))));
}

void TDocumentPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void TDocumentPreview::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    viewport()->update();
    emit Scrolled();
}

void TDocumentPreview::SetShowMargins(bool on)
{
    m_showMargins = on;
    viewport()->update();
}

void TDocumentPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    if (!m_layout)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = PageWidthPx(), h = PageHeightPx();
    const int left = std::max(kGap, (viewport()->width() - w) / 2) - horizontalScrollBar()->value();
    const int scroll = verticalScrollBar()->value();
    const int step = h + kGap;
    // Starts at the first page still in view: at scroll 2000 with 1000 pixel pages that is index
    // 1, which ends at 2032.
    const int first = std::max(0, (scroll - kGap) / std::max(1, step));
    for (int i = first; i < PageCount(); ++i) {
        const int top = PageTop(i) - scroll;
        if (top > viewport()->height())
            break;
        const QRect page(left, top, w, h);
        painter.fillRect(page.translated(4, 4), QColor(0x40, 0x40, 0x40));
        painter.fillRect(page, Qt::white);
        painter.save();
        painter.setClipRect(page);
        // PaintPage draws in points from the page's corner; the clip keeps it on its sheet.
        painter.translate(page.topLeft());
        painter.scale(PixelsPerPoint(), PixelsPerPoint());
        m_layout->PaintPage(painter, i);
        painter.restore();
        if (m_showMargins) {
            // as the page preview draws them: whole pixels, no smoothing
            const QMarginsF m = m_layout->PageMarginsPoints() * PixelsPerPoint();
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen pen(QColor(192, 192, 192));
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(QPoint(page.left() + int(std::lround(m.left())), page.top() + int(std::lround(m.top()))),
                                   QPoint(page.right() - int(std::lround(m.right())),
                                          page.bottom() - int(std::lround(m.bottom())))));
            painter.restore();
        }
    }
}

}  // namespace wzk
