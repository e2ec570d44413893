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
        QList<int> widths, leasts;
        int leastSum = 0;
        for (int i = 0; i < count(); ++i) {
            widths << (isTabVisible(i) ? tabSizeHint(i).width() : 0);
            leasts << (isTabVisible(i) ? QTabBar::minimumTabSizeHint(i).width() : 0);
            leastSum += leasts.last();
        }
        // A tab is cut to its least width, below it only when even the
        // least widths do not fit (the bar squeezed, as after a switch to
        // longer captions).
        const bool squeezed = leastSum > width();
        auto shown = [&](int i, int cap) {
            const int lower = squeezed ? std::min(leasts[i], std::max(cap, 1)) : leasts[i];
            return std::clamp(cap, lower, std::max(lower, widths[i]));
        };
        int cap = FairTabWidthCap(widths, width());
        // Tabs that keep their least width above the cap take room the cap
        // counted for the others: narrow the cap until all fit.
        auto total = [&](int c) {
            int sum = 0;
            for (int i = 0; i < count(); ++i)
                sum += isTabVisible(i) ? shown(i, c) : 0;
            return sum;
        };
        if (cap != INT_MAX)
            while (cap > 1 && total(cap) > width())
                --cap;
        return {shown(index, cap), least.height()};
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
