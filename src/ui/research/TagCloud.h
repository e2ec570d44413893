#pragma once
// A word cloud in pages: each word sized and coloured by its value, laid out
// in centred lines; what does not fit the widget's height goes on further
// pages, of which one is shown.  A word under the mouse is underlined and
// shows its hint; a click on it tells its caption.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace wzk {

class TTagCloud : public QWidget {
    Q_OBJECT
public:
    explicit TTagCloud(QWidget* parent = nullptr);

    struct TItem {
        QString caption;
        int value = 0;
        QString hint;
    };

    void Clear();
    void AddItem(const QString& caption, int value, const QString& hint);
    // By caption, ignoring the case.
    void SortItems();
    const QList<TItem>& Items() const { return m_items; }
    // Colours from the smallest values to the largest.
    void SetColours(const QList<QColor>& colours);

    int PageCount() const;
    int PageIndex() const { return m_page; }
    void SetPageIndex(int page);
    // The item under the point of the page shown; -1 for none.
    int ItemAt(const QPoint& point) const;
    // Where the item stands on its page, and which page that is.
    QRect ItemRect(int item) const;
    int ItemPage(int item) const;
    // Draws the page at the painter's origin in the widget's size.
    void PaintPage(QPainter& painter, int page) const;

signals:
    void TagClicked(const QString& caption);
    // The number of pages changed (new items, another size).
    void PagesChanged(int count);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct TPlaced {
        int page = 0;
        QRect rect;
        QFont font;
        QColor colour;
    };
    void Relayout();
    // Lays the words out again when the size changed since (also while
    // hidden, where no resize event comes).
    void EnsureLayout() const;
    void SetHover(int item);

    QList<TItem> m_items;
    QList<TPlaced> m_placed;
    // The first item of each page.
    QList<int> m_pageStarts{0};
    QList<QColor> m_colours;
    QSize m_laidOut;
    int m_pages = 1;
    int m_page = 0;
    int m_hover = -1;
};

}  // namespace wzk
