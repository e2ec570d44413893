/*
 * Draws list rows with an optional push button and tracks which row and which part of it the mouse
 * is over. The button is no widget: the delegate paints it, and MouseMovedTo tests the mouse
 * position against the same RowGeometry, so drawing and hit testing have to share that
 * calculation. Mouse moves and presses both go through MouseMovedTo, which updates m_onButton,
 * m_hintRow, the hint window and the cursor. Painting then reads the first two to show the button
 * under the mouse as hovered.
 */
#include "ui/widgets/ExtendedListBox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <cmath>

namespace wzk {

// Paints the rows of one list and reads that list's private fields as its friend. The list is its
// parent and so deletes it.
class TExtendedListDelegate : public QStyledItemDelegate {
public:
    explicit TExtendedListDelegate(TExtendedListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        Q_UNUSED(option);
        Q_UNUSED(index);
        return QSize(0, 38);  // a row is as wide as the list
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TExtendedListBox& l = *m_list;
        const int row = index.row();
        const bool selected = option.state & QStyle::State_Selected;
        QColor back = l.palette().color(QPalette::Base);
        // The selection colour wins over the alternating one. With the selection hidden, a
        // selected row is coloured like any other row in its place.
        if (selected && !l.m_hideSelection)
            back = l.m_highlightColor;
        else if (l.m_alternating && row % 2 == 1)
            back = l.m_alternatingColor;
        p->fillRect(option.rect, back);

        // Stretched to the viewport's width whatever width the view gave the item, as RowRect does
        // for the mouse; if the two differed, clicks would miss the painted button.
        const QRect rowRect(option.rect.left(), option.rect.top(), l.viewport()->width(), option.rect.height());
        p->fillRect(rowRect, back);
        const TExtendedListBox::TRowGeometry g = l.RowGeometry(rowRect);
        QColor text = l.palette().color(QPalette::Text);
        if (l.m_hideSelection)
            text = l.palette().color(QPalette::ButtonText);
        else if (selected)
            text = l.palette().color(QPalette::HighlightedText);
        p->setPen(text);
        p->setFont(l.font());
        const QString shown = p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, g.text.width());
        p->drawText(g.text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);

        if (g.button.isEmpty())
            return;
        QStyleOptionButton b;
        b.rect = g.button;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        // m_hintRow serves as the hovered row here: MouseMovedTo sets it even when the row has no
        // hint text.
        if (l.m_onButton && l.m_hintRow == row)
            b.state |= QStyle::State_MouseOver;
        if (l.m_image.isNull())
            b.text = l.m_buttonText;
        else {
            b.icon = l.m_image;
            b.iconSize = QSize(16, 16);
        }
        b.palette = l.palette();
        l.style()->drawControl(QStyle::CE_PushButton, &b, p, &l);
    }

private:
    TExtendedListBox* m_list = nullptr;
};

TExtendedListBox::TExtendedListBox(QWidget* parent)
    : QListWidget(parent)
{
    const QColor base = palette().color(QPalette::Base);
    // the odd rows a shade darker: each channel times 0.94, halves to even
    auto shade = [](int v) { return int(std::nearbyint(v * 0.94)); };
    // Taken from the palette once, at construction. A white base of 255 gives 239.7, rounded to
    // 240.
    m_alternatingColor = QColor(shade(base.red()), shade(base.green()), shade(base.blue()));
    m_highlightColor = palette().color(QPalette::Highlight);
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    setItemDelegate(new TExtendedListDelegate(this));
    setUniformItemSizes(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport receives the mouse events of a scroll area; without tracking on it, moves would
    // arrive only while a button is held down.
    viewport()->setMouseTracking(true);
    // The ToolTip flag makes the label a window of its own that may reach beyond the list, while
    // the list as its parent still deletes it.
    m_hint = new QLabel(this, Qt::ToolTip);
    m_hint->setObjectName(QStringLiteral("_HintWindow"));
    m_hint->setAutoFillBackground(true);
    QPalette hp = m_hint->palette();
    hp.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    hp.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    m_hint->setPalette(hp);
    m_hint->hide();
}

TExtendedListBox::~TExtendedListBox() = default;

// Splits a row into button and text. A row 200 by 38 at (0, 0) with button width 60 and both
// margins 5 has, on the left, a button at (5, 5) of 60 by 28 and text from 75 to 195; on the
// right, a button at x = 135 and text from 5 to 125.
TExtendedListBox::TRowGeometry TExtendedListBox::RowGeometry(const QRect& row, TButtonOrientation orientation,
                                                              int buttonWidth, int buttonMargin, int textMargin)
{
    // The right and bottom edges are computed as start plus size, because QRect::right() and
    // bottom() give one less.
    const int left = row.left(), top = row.top(), right = row.left() + row.width(), bottom = row.top() + row.height();
    TRowGeometry g;
    int textLeft = left + textMargin, textRight = right - textMargin;
    const int side = buttonWidth + 2 * buttonMargin;
    if (orientation == TButtonOrientation::Left) {
        g.button = QRect(left + buttonMargin, top + buttonMargin, buttonWidth, bottom - top - 2 * buttonMargin);
        textLeft += side;
    } else if (orientation == TButtonOrientation::Right) {
        g.button = QRect(right - buttonMargin - buttonWidth, top + buttonMargin, buttonWidth,
                         bottom - top - 2 * buttonMargin);
        textRight -= side;
    }
    // A row too narrow for button and margins gets a text of width 0, not a negative one.
    g.text = QRect(textLeft, top, qMax(0, textRight - textLeft), bottom - top);
    return g;
}

TExtendedListBox::TRowGeometry TExtendedListBox::RowGeometry(const QRect& row) const
{
    return RowGeometry(row, m_orientation, m_buttonWidth, m_buttonMargin, m_textMargin);
}

QRect TExtendedListBox::RowRect(int row) const
{
    QRect r = visualRect(model()->index(row, 0));
    // setLeft keeps the right edge and so changes the width; setWidth has to follow it.
    r.setLeft(0);
    r.setWidth(viewport()->width());
    return r;
}

void TExtendedListBox::SetButtonOrientation(TButtonOrientation o)
{
    if (o == TButtonOrientation::None) {
        viewport()->setCursor(ListCursor);
        // Cleared here because MouseMovedTo recomputes the flag only while there are buttons; left
        // true, it would make each later left press send ButtonClicked.
        m_onButton = false;
    }
    Set(m_orientation, o);
}

QSize TExtendedListBox::HintSize(const QString& text, const QFontMetrics& metrics)
{
    // The text "a", CR LF, "b" makes three pieces; at a line height of 15 the hint is 3 * 15 + 2 =
    // 47 high.
    int width = 0, height = 0;
    // every CR and every LF ends a piece, so CR LF leaves an empty one
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        width = qMax(width, metrics.horizontalAdvance(piece));
        height += metrics.height();
    }
    return QSize(width + 7, height + 2);
}

void TExtendedListBox::HideHint()
{
    m_hint->hide();
    // With no row remembered, coming back to the same row brings its hint up again.
    m_hintRow = -1;
}

void TExtendedListBox::MouseMovedTo(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        HideHint();
        m_onButton = false;
        viewport()->setCursor(ListCursor);
        return;
    }
    const int row = index.row();
    const QRect rowRect = RowRect(row);
    const bool wasOn = m_onButton;
    const bool buttons = m_orientation != TButtonOrientation::None;
    if (buttons)
        m_onButton = RowGeometry(rowRect).button.contains(pos);
    const bool changed = wasOn != m_onButton;
    // The hint is renewed only when the mouse enters another row or crosses the button's edge, so
    // within one part of a row it stays where it first appeared.
    if (row != m_hintRow || (buttons && changed)) {
        const QVariant object = item(row)->data(Qt::UserRole);
        QString text;
        if (m_onButton)
            text = OnButtonGetHintText ? OnButtonGetHintText(this, row, object) : ButtonHint;
        else
            text = OnListGetHintText ? OnListGetHintText(this, row, object) : ListHint;
        if (text.isEmpty()) {
            m_hint->hide();
        } else {
            m_hint->setText(text);
            m_hint->resize(HintSize(text, m_hint->fontMetrics()));
            // Three pixels above the row's lower edge, so that the hint overlaps the row a little,
            // but no lower than the list's height: a row at 76 of height 38 gives 111.
            const int y = qMin(rowRect.top() + rowRect.height() - 3, height());
            m_hint->move(viewport()->mapToGlobal(QPoint(pos.x(), y)));
            m_hint->show();
        }
        // Remembered even without a text, so that the hint functions are not asked again at every
        // move within the row.
        m_hintRow = row;
    }
    viewport()->setCursor(m_onButton ? ButtonCursor : ListCursor);
    if (changed)
        viewport()->update();
}

void TExtendedListBox::mouseMoveEvent(QMouseEvent* event)
{
    MouseMovedTo(event->position().toPoint());
    QListWidget::mouseMoveEvent(event);
}

void TExtendedListBox::mousePressEvent(QMouseEvent* event)
{
    viewport()->update();
    // Runs before the base class handles the press, so that slots called from there already get
    // the right answer from IsOnButton.
    MouseMovedTo(event->position().toPoint());
    QListWidget::mousePressEvent(event);
    if (m_onButton && event->button() == Qt::LeftButton)
        emit ButtonClicked(indexAt(event->position().toPoint()).row());
}

void TExtendedListBox::keyPressEvent(QKeyEvent* event)
{
    viewport()->update();
    QListWidget::keyPressEvent(event);
}

void TExtendedListBox::leaveEvent(QEvent* event)
{
    HideHint();
    QListWidget::leaveEvent(event);
}

void TExtendedListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    viewport()->update();
}

}  // namespace wzk
