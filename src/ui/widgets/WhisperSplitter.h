#pragma once
// A splitter whose bars are painted as a colour gradient with a short row of
// dots in their middle, and that light up while the mouse is over them.  The
// person editor and the record managers separate their panes with it.

#include <QColor>
#include <QPixmap>
#include <QSplitter>
#include <QSplitterHandle>

#include <functional>

namespace wzk {

// Where a bar is docked; a bar across the whole area is not painted.
enum class TBarAlign { Top, Bottom, Left, Right, Client };

// Paints one bar: the gradient from the start colour to the button shadow
// colour across the bar, then the dots centred in it.
void PaintWhisperBar(QPainter& painter, const QRect& rect, TBarAlign align, const QColor& start,
                     const QColor& shadow, const QPixmap& dot, int dots);
// The 4 x 4 dot, drawn on a transparent ground.
QPixmap WhisperDot();

class TWhisperSplitter;

class TWhisperSplitterHandle : public QSplitterHandle {
    Q_OBJECT
public:
    TWhisperSplitterHandle(Qt::Orientation orientation, TWhisperSplitter* parent);
    bool Lit() const { return m_lit; }
    QColor CurrentStart() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TWhisperSplitter* m_owner = nullptr;
    bool m_lit = false;
};

class TWhisperSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit TWhisperSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    int BitmapInterations() const { return m_dots; }
    void SetBitmapInterations(int dots);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QColor HighlightColor() const { return m_highlight; }
    void SetHighlightColor(const QColor& color);
    // The bars' docking as the orientation gives it.
    TBarAlign Align() const;
    const QPixmap& Dot() const { return m_dot; }

    std::function<void(TWhisperSplitter*)> OnPaint;  // after a bar was painted

protected:
    QSplitterHandle* createHandle() override;

private:
    int m_dots = 10;
    QColor m_color;
    QColor m_highlight;
    QPixmap m_dot;
};

}  // namespace wzk
