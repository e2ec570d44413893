/*
 * Lays words out in centred lines over pages as high as the widget, paints the page shown and
 * turns the mouse position into hover, hint and click. Relayout builds m_placed from m_items in
 * the same order, so one index serves both lists, and m_pageStarts cuts them into pages. Functions
 * that look up or paint words first call EnsureLayout, which repeats the layout if the widget's
 * size has changed since the last one. AddItem only appends: SortItems or SetColours must follow
 * to place the new words at an unchanged size.
 */
#include "ui/research/TagCloud.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace wzk {

namespace {

// The smallest and the largest font size of a word.
constexpr int kSmallestSize = 8;
// Also gives the length of the per-size arrays in Relayout, which are indexed by the point size
// itself.
constexpr int kLargestSize = 17;
constexpr int kMargin = 6;

}  // namespace

TTagCloud::TTagCloud(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events would come only while a button is held, and hovering would
    // show nothing.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_colours = {Qt::black};
}

void TTagCloud::Clear()
{
    m_items.clear();
    m_page = 0;
    m_hover = -1;
    Relayout();
}

void TTagCloud::AddItem(const QString& caption, int value, const QString& hint)
{
    m_items.append({caption, value, hint});
}

void TTagCloud::SortItems()
{
    // Stable, so captions that differ only in case keep the order in which they were added.
    std::stable_sort(m_items.begin(), m_items.end(), [](const TItem& a, const TItem& b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    Relayout();
}

void TTagCloud::SetColours(const QList<QColor>& colours)
{
    // The list must never be empty, because Relayout reads at least entry 0 for each word.
    m_colours = colours.isEmpty() ? QList<QColor>{Qt::black} : colours;
    Relayout();
}

int TTagCloud::PageCount() const
{
    EnsureLayout();
    return m_pages;
}

void TTagCloud::EnsureLayout() const
{
    // A const reader such as PageCount can therefore change the page shown and emit PagesChanged.
    if (size() != m_laidOut)
        const_cast<TTagCloud*>(this)->Relayout();
}

void TTagCloud::SetPageIndex(int page)
{
    // There is at least one page even without words, so the upper bound never falls below 0.
    page = std::clamp(page, 0, m_pages - 1);
    if (page == m_page)
        return;
    m_page = page;
    SetHover(-1);
    update();
}

void TTagCloud::Relayout()
{
    // Noted before PagesChanged goes out at the end, so a slot that calls PageCount finds the
    // layout current and does not start it again.
    m_laidOut = size();
    m_placed.clear();
    m_placed.reserve(m_items.size());
    m_pageStarts = {0};
    std::vector<int> gaps;
    gaps.reserve(m_items.size());
    int lowest = 0, highest = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        // The first value sets both bounds; otherwise the initial 0 would count as a value of its
        // own.
        lowest = i == 0 ? m_items[i].value : std::min(lowest, m_items[i].value);
        highest = i == 0 ? m_items[i].value : std::max(highest, m_items[i].value);
    }
    // One font and its measures per size.
    std::array<QFont, kLargestSize + 1> fonts;
    // A null pointer marks a size not used yet. The objects live on the heap through owned, so
    // these pointers hold while that vector grows.
    std::array<QFontMetrics*, kLargestSize + 1> metrics{};
    std::vector<std::unique_ptr<QFontMetrics>> owned;
    const int width = std::max(1, this->width() - 2 * kMargin);
    const int height = std::max(1, this->height() - 2 * kMargin);
    int page = 0, top = kMargin;
    int lineStart = 0, lineWidth = 0, lineHeight = 0;
    // Places the words of the line from lineStart to end: centred, on one
    // base line, on the next page when the page is full.
    auto closeLine = [&](int end) {
        if (end <= lineStart)
            return;
        // A line higher than the whole page still goes at the top of one instead of opening page
        // after page. With a height of 100 and lines of 30, three fit (90) and the fourth (120)
        // starts a new page.
        if (top > kMargin && top - kMargin + lineHeight > height) {
            ++page;
            top = kMargin;
            m_pageStarts.append(lineStart);
        }
        int x = kMargin + std::max(0, (width - lineWidth) / 2);
        for (int i = lineStart; i < end; ++i) {
            TPlaced& p = m_placed[i];
            x += i > lineStart ? gaps[i] : 0;
            p.page = page;
            // Lower words are pushed down, so that the rectangles of a line share their bottom
            // edge.
            p.rect.moveTo(x, top + lineHeight - p.rect.height());
            x += p.rect.width();
        }
        top += lineHeight;
        lineStart = end;
        lineWidth = lineHeight = 0;
    };
    for (int i = 0; i < m_items.size(); ++i) {
        const TItem& item = m_items[i];
        // When all values are equal the share is 0, which avoids a division by zero and gives the
        // smallest size and the first colour.
        const double share = highest > lowest ? double(item.value - lowest) / (highest - lowest) : 0.0;
        // For values from 1 to 10, the value 4 has the share 3/9 and gets 8 + int(3.5) = 11
        // points.
        const int size = kSmallestSize + int(share * (kLargestSize - kSmallestSize) + 0.5);
        if (!metrics[size]) {
            fonts[size] = font();
            fonts[size].setPointSize(size);
            owned.push_back(std::make_unique<QFontMetrics>(fonts[size]));
            metrics[size] = owned.back().get();
        }
        const QFontMetrics& fm = *metrics[size];
        const int gap = fm.averageCharWidth() * 2;
        gaps.push_back(gap);
        // A word wider than the page is cut to its width here and elided in PaintPage.
        const int w = std::min(width, fm.horizontalAdvance(item.caption) + 1);
        // With four colours a share of 0.33 gives index 1; the share 1.0 would give 4 and is held
        // at 3.
        const int colour = std::min(int(m_colours.size()) - 1, int(share * m_colours.size()));
        m_placed.append({0, QRect(0, 0, w, fm.height()), fonts[size], m_colours[std::max(0, colour)]});
        // The line is closed before this word joins it. closeLine then moves lineStart to i, so
        // the word opens the next line without a gap. The first word of a line never triggers
        // this.
        if (i > lineStart && lineWidth + gap + w > width)
            closeLine(i);
        lineWidth += (i > lineStart ? gap : 0) + w;
        lineHeight = std::max(lineHeight, fm.height());
    }
    // The last line is still open after the loop.
    closeLine(int(m_items.size()));
    const int pages = page + 1;
    const bool changed = pages != m_pages;
    m_pages = pages;
    m_page = std::clamp(m_page, 0, m_pages - 1);
    m_hover = -1;
    update();
    // Comes last, when pages and positions agree, so a slot may query the layout or set the page.
    if (changed)
        emit PagesChanged(m_pages);
}

int TTagCloud::ItemAt(const QPoint& point) const
{
    EnsureLayout();
    const int end = m_page + 1 < m_pageStarts.size() ? m_pageStarts[m_page + 1] : int(m_placed.size());
    for (int i = m_pageStarts.value(m_page); i < end; ++i)
        if (m_placed[i].rect.contains(point))
            return i;
    return -1;
}

QRect TTagCloud::ItemRect(int item) const
{
    EnsureLayout();
    return item >= 0 && item < m_placed.size() ? m_placed[item].rect : QRect();
}

int TTagCloud::ItemPage(int item) const
{
    EnsureLayout();
    return item >= 0 && item < m_placed.size() ? m_placed[item].page : -1;
}

void TTagCloud::PaintPage(QPainter& painter, int page) const
{
    EnsureLayout();
    painter.save();
    painter.fillRect(QRect(QPoint(), size()), palette().color(QPalette::Window));
    // A page out of range leaves just the background.
    if (page < 0 || page >= m_pages) {
        painter.restore();
        return;
    }
    const int end = page + 1 < m_pageStarts.size() ? m_pageStarts[page + 1] : int(m_placed.size());
    for (int i = m_pageStarts.value(page); i < end; ++i) {
        const TPlaced& p = m_placed[i];
        QFont f = p.font;
        f.setUnderline(i == m_hover && page == m_page);
        painter.setFont(f);
        painter.setPen(p.colour);
        painter.drawText(p.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(f).elidedText(m_items[i].caption, Qt::ElideRight, p.rect.width()));
    }
    painter.restore();
}

bool TTagCloud::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = ItemAt(help->pos());
        if (i >= 0)
            QToolTip::showText(help->globalPos(), m_items[i].hint, this, m_placed[i].rect);
        else
            QToolTip::hideText();
        // Handled in either case, so the base class does not add a tip of its own.
        return true;
    }
    return QWidget::event(event);
}

void TTagCloud::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintPage(painter, m_page);
}

void TTagCloud::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    EnsureLayout();
}

void TTagCloud::SetHover(int item)
{
    if (item == m_hover)
        return;
    m_hover = item;
    setCursor(item >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TTagCloud::mouseMoveEvent(QMouseEvent* event)
{
    SetHover(ItemAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TTagCloud::leaveEvent(QEvent* event)
{
    SetHover(-1);
    QWidget::leaveEvent(event);
}

void TTagCloud::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int i = ItemAt(event->position().toPoint());
    if (i >= 0)
        emit TagClicked(m_items[i].caption);
}

}  // namespace wzk
