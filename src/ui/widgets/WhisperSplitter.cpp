/*
 * Paints splitter bars as a gradient with a row of dots and lights them up under the mouse.
 * QSplitter calls createHandle for its bars; each handle keeps its own lit state and reads
 * colours, dot and dot count from the owning splitter at every paint. A changed setting therefore
 * needs just a repaint, which the setters request. The drawing itself lies in PaintWhisperBar,
 * which knows nothing of widgets.
 */
#include "ui/widgets/WhisperSplitter.h"

#include "services/Gradient.h"

#include <QPainter>

namespace wzk {

QPixmap WhisperDot()
{
    QPixmap dot(4, 4);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(1, 1, 2, 2);
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawRect(2, 2, 1, 1);
    return dot;
}

void PaintWhisperBar(QPainter& painter, const QRect& rect, TBarAlign align, const QColor& start,
                     const QColor& shadow, const QPixmap& dot, int dots)
{
    const bool across = align == TBarAlign::Top || align == TBarAlign::Bottom;
    const bool along = align == TBarAlign::Left || align == TBarAlign::Right;
    if (!across && !along)
        return;
    // Right and bottom lie one past the last pixel, unlike QRect::right() and bottom(): a bar 8
    // wide starting at 0 gives 8, not 7.
    const TEdgeRect edges{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    DrawGradient(painter, edges, along, {start, shadow});
    const int right = edges.right, bottom = edges.bottom;
    if (across) {
        // Centring counts from 0, so rect has to start at 0,0 as a handle's rect() does. Ten dots
        // 4 wide on a bar 200 x 8 start at x = (200 - 40) / 2 = 80 and y = (8 - 4) / 2 = 2.
        const int x0 = (right - dot.width() * dots) / 2;
        const int y0 = (bottom - dot.height()) / 2;
        for (int i = 0; i < dots; ++i)
            painter.drawPixmap(x0 + i * dot.height(), y0, dot);
    } else {
        const int x0 = (right - dot.width()) / 2;
        const int y0 = (bottom - dot.height() * dots) / 2;
        for (int i = 0; i < dots; ++i)
            painter.drawPixmap(x0, y0 + i * dot.height(), dot);
    }
}

TWhisperSplitterHandle::TWhisperSplitterHandle(Qt::Orientation orientation, TWhisperSplitter* parent)
    : QSplitterHandle(orientation, parent), m_owner(parent)
{
    setAttribute(Qt::WA_Hover);
    // A bar between panes above each other moves up and down.
    setCursor(orientation == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor);
}

QColor TWhisperSplitterHandle::CurrentStart() const { return m_lit ? m_owner->HighlightColor() : m_owner->Color(); }

void TWhisperSplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintWhisperBar(p, rect(), m_owner->Align(), CurrentStart(), palette().color(QPalette::Dark), m_owner->Dot(),
                    m_owner->BitmapInterations());
    // The callback gets the splitter, not the bar, and runs once for each bar painted.
    if (m_owner->OnPaint)
        m_owner->OnPaint(m_owner);
}

void TWhisperSplitterHandle::enterEvent(QEnterEvent* event)
{
    m_lit = true;
    update();
    QSplitterHandle::enterEvent(event);
}

void TWhisperSplitterHandle::leaveEvent(QEvent* event)
{
    m_lit = false;
    update();
    QSplitterHandle::leaveEvent(event);
}

// Both colours are taken from the palette once, here; the shadow colour is read from it at every
// paint.
TWhisperSplitter::TWhisperSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), m_color(palette().color(QPalette::Button)),
      m_highlight(palette().color(QPalette::Light)), m_dot(WhisperDot())
{
    setHandleWidth(8);
}

void TWhisperSplitter::SetBitmapInterations(int dots)
{
    m_dots = dots;
    // Starts at 1 because QSplitter keeps the handle at index 0 hidden: three panes have visible
    // bars 1 and 2.
    for (int i = 1; i < count(); ++i)
        handle(i)->update();
}

void TWhisperSplitter::SetColor(const QColor& color)
{
    m_color = color;
    for (int i = 1; i < count(); ++i)
        handle(i)->update();
}

void TWhisperSplitter::SetHighlightColor(const QColor& color)
{
    m_highlight = color;
    for (int i = 1; i < count(); ++i)
        handle(i)->update();
}

TBarAlign TWhisperSplitter::Align() const
{
    // panes above each other: the bar lies across, like one docked to the top
    return orientation() == Qt::Vertical ? TBarAlign::Top : TBarAlign::Left;
}

QSplitterHandle* TWhisperSplitter::createHandle() { return new TWhisperSplitterHandle(orientation(), this); }

}  // namespace wzk
