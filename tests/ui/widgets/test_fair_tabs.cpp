// Tabs on a narrow window: the longest captions are cut first, short ones
// stay whole, and every tab stays inside the bar.

#include "ui/widgets/FairTabWidget.h"

#include <QApplication>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>

namespace wzk::test {
namespace {

TEST(FairTabs, TheWidthCapCutsOnlyTheWidest)
{
    struct FairTabCase {
        QList<int> widths;
        int available;
        int cap;
    };
    const FairTabCase cases[] = {
        {{50, 120, 90}, 300, INT_MAX},  // all fit
        {{50, 120, 90}, 260, INT_MAX},  // exactly
        {{50, 120, 90}, 230, 90},       // the widest takes the cut
        {{50, 120, 90}, 200, 75},       // the two widest share it
        {{50, 120, 90}, 120, 40},       // everyone is cut
        {{}, 100, INT_MAX},
    };
    for (const FairTabCase& c : cases)
        EXPECT_EQ(FairTabWidthCap(c.widths, c.available), c.cap) << c.available;
}

TEST(FairTabs, ShortCaptionsStayWholeOnANarrowWindow)
{
    TFairTabWidget tabs;
    for (const char* caption : {"Data", "Parents/Siblings of the person", "Notes", "Life course and more"})
        tabs.addTab(new QWidget, QString::fromLatin1(caption));
    tabs.resize(tabs.sizeHint());
    tabs.show();
    QApplication::processEvents();
    const int whole = tabs.tabBar()->tabRect(0).width();
    const int notes = tabs.tabBar()->tabRect(2).width();
    tabs.resize(tabs.sizeHint().width() * 3 / 4, tabs.height());
    QApplication::processEvents();
    QTabBar* bar = tabs.tabBar();
    EXPECT_EQ(bar->tabRect(0).width(), whole);
    EXPECT_EQ(bar->tabRect(2).width(), notes);
    EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width());
    // The window can still be made narrower than that.
    EXPECT_LT(tabs.minimumSizeHint().width(), tabs.width());
}

}  // namespace
}  // namespace wzk::test
