#include "ui/widgets/FairTabWidget.h"

#include <QTabBar>

#include <algorithm>
#include <climits>

namespace wzk {

int FairTabWidthCap(QList<int> widths, int available)
{
    std::sort(widths.begin(), widths.end());
    qsizetype left = widths.size();
    int room = available;
    for (int w : widths) {
        // Every tab still counted may be as wide as the room shared out.
        if (qint64(w) * left > room)
            return std::max(0, room / int(left));
        room -= w;
        --left;
    }
    return INT_MAX;
}

namespace {

class TFairTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize minimumTabSizeHint(int index) const override
    {
        const QSize least = QTabBar::minimumTabSizeHint(index);
        QList<int> widths;
        for (int i = 0; i < count(); ++i)
            widths << (isTabVisible(i) ? tabSizeHint(i).width() : 0);
        const int full = tabSizeHint(index).width();
        const int cap = FairTabWidthCap(widths, width());
        return {std::clamp(cap, least.width(), std::max(least.width(), full)), least.height()};
    }
    // The window may still shrink down to Qt's own least widths (the bar
    // would else report the fair widths of the moment as its least).
    QSize minimumSizeHint() const override
    {
        const QSize s = QTabBar::minimumSizeHint();
        int w = 0;
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i))
                w += QTabBar::minimumTabSizeHint(i).width();
        return {w, s.height()};
    }
};

}  // namespace

TFairTabWidget::TFairTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    setTabBar(new TFairTabBar(this));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

}  // namespace wzk
