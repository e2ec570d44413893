// Window and control helpers: centring over the main window, searches in
// record trees, the first edit field, tabs, monitors, fonts and the
// program's tab look.

#include "core/MyData.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

TEST(WindowHelpers, CentringOverTheMainWindowStaysOnTheDesktop)
{
    // Over a form the start is formStart + formSize / 2 - size / 2, then kept within the desktop.
    // First row: 100 + 500 - 200 = 400. Second: -500 + 500 - 200 = -200, raised to 0. Third: 1700
    // + 200 - 200 = 1700, lowered to 1920 - 400 = 1520. The last row ignores the form: (1920 -
    // 400) / 2 = 760.
    struct Case {
        int size, formStart, formSize;
        bool over;
        int expected;
    } cases[] = {
        {400, 100, 1000, true, 400},
        {400, -500, 1000, true, 0},     // the desktop's left edge bounds it
        {400, 1700, 400, true, 1520},   // and its right edge
        {400, 100, 1000, false, 760},   // not shown yet: centred in the work area
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenteredStart(c.size, c.formStart, c.formSize, c.over, 0, 1920, 0, 1920), c.expected) << c.formStart;
    // Has a geometry but is never shown, so its position must not count even though the call
    // passes true.
    QWidget hidden;
    hidden.setGeometry(100, 100, 1000, 600);
    // A form that is not visible counts as not shown.
    EXPECT_EQ(GetCenteredLeftOver(200, &hidden, true), GetCenteredLeftOver(200, nullptr, false));
}

TEST(WindowHelpers, TreeSearchesInTreeOrder)
{
    // The tree holds plain pointers to the records. They are declared before the model and so
    // outlive it.
    std::unique_ptr<TMyData> birth(new TMyData());
    birth->SetTag(QStringLiteral("BIRT"));
    std::unique_ptr<TMyData> death(new TMyData());
    death->SetTag(QStringLiteral("DEAT"));
    QStandardItemModel model;
    // This item carries a kind but no record, so the searches by tag and by record have to pass
    // over it and still go into its children.
    auto* top = new QStandardItem("person");
    top->setData(3, kKindRole);
    auto* child = new QStandardItem("birth");
    child->setData(RecordData(birth.get()), kRecordRole);
    child->setData(5, kKindRole);
    top->appendRow(child);
    auto* second = new QStandardItem("death");
    second->setData(RecordData(death.get()), kRecordRole);
    second->setData(5, kKindRole);
    model.appendRow(top);
    model.appendRow(second);
    // Written in small letters on purpose: the tag is found regardless of case.
    EXPECT_EQ(FindTreeNodeByTag(&model, "birt"), child->index());
    EXPECT_EQ(FindTreeNodeByData(&model, death.get()), second->index());
    EXPECT_EQ(FindTreeNodeByKind(&model, 5), child->index());  // the child comes before the next top item
    // A search without a hit gives an invalid index.
    EXPECT_FALSE(FindTreeNodeByTag(&model, "MARR").isValid());
    QStandardItemModel empty;
    EXPECT_FALSE(FindTreeNodeByTag(&empty, "BIRT").isValid());
}

TEST(WindowHelpers, FirstEditFieldTabsAndCounts)
{
    QWidget form;
    form.setObjectName("Form");
    auto* layout = new QVBoxLayout(&form);
    auto* unnamed = new QLineEdit("no name");
    auto* readOnly = new QLineEdit("fixed");
    readOnly->setObjectName("ReadOnlyEdit");
    readOnly->setReadOnly(true);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("Pages");
    auto* page1 = new QWidget;
    page1->setObjectName("Page1");
    // Created before the name field on the same page, which makes it the first candidate.
    auto* combo = new QComboBox(page1);
    combo->setObjectName("KindCombo");
    auto* name = new QLineEdit("Anna", page1);
    name->setObjectName("NameEdit");
    tabs->addTab(page1, "One");
    tabs->addTab(new QWidget, "Two");
    layout->addWidget(unnamed);
    layout->addWidget(readOnly);
    layout->addWidget(tabs);
    form.show();
    // Qt reports a focus widget for the active window, so the form has to be shown and activated
    // before the focus can be checked.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(FocusFirstEditControl(&form));
    // The unnamed and the read-only edit are passed over; on the page the
    // combo box comes first.
    EXPECT_EQ(QApplication::focusWidget(), combo);
    combo->setEnabled(false);
    ASSERT_TRUE(FocusFirstEditControl(&form));
    EXPECT_EQ(QApplication::focusWidget(), name);
    // The cursor goes to the end of the text, after the four letters of "Anna".
    EXPECT_EQ(name->cursorPosition(), 4);

    EXPECT_EQ(HideAllTabs(tabs), 2);
    EXPECT_FALSE(tabs->isTabVisible(0));
    // With the first tab still hidden, the search for a visible one has to arrive at index 1.
    tabs->setTabVisible(1, true);
    ShowFirstVisibleTab(tabs);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The count covers both tabs, although the second was visible already.
    EXPECT_EQ(ShowAllTabs(tabs), 2);

    QListWidget list;
    for (const char* text : {"a", "b", "c"}) {
        auto* item = new QListWidgetItem(text, &list);
        item->setCheckState(QString(text) == "b" ? Qt::Unchecked : Qt::Checked);
    }
    EXPECT_EQ(CountCheckedItems(&list), 2);
    QToolBar bar;
    bar.addAction("Open");
    bar.addSeparator();
    bar.addAction("Save");
    bar.addWidget(new QComboBox);
    // Neither the separator nor the embedded combo box counts as a button, which leaves Open and
    // Save.
    EXPECT_EQ(CountToolBarButtons(&bar), 2);
    QWidget box;
    box.setGeometry(10, 20, 30, 40);
    // The far edges belong to the control: 10 + 30 = 40 and 20 + 40 = 60 are inside, 41 is
    // outside. QRect::right() would already end at 39.
    EXPECT_TRUE(IsPointInControl(40, 60, &box));
    EXPECT_FALSE(IsPointInControl(41, 60, &box));
}

TEST(WindowHelpers, MonitorsFontsAndTheTabLook)
{
    const QList<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    EXPECT_EQ(MonitorIndexOf(QRect(1000, 100, 400, 300), monitors), 0);
    // The centre lies beyond every monitor, the corner area on the second.
    EXPECT_EQ(MonitorIndexOf(QRect(3180, 500, 2000, 300), monitors), 1);
    // Touches no monitor at all: the answer is -1, which callers must not use as an index.
    EXPECT_EQ(MonitorIndexOf(QRect(-3000, -3000, 100, 100), monitors), -1);

    // A font that is not installed is replaced by the family used for menus.
    EXPECT_EQ(GetInstalledFontName("No Such Font Anywhere"), QApplication::font("QMenu").family());

    QImage tab(80, 24, QImage::Format_RGB32);
    // Black occurs in none of the expected colours, so a pixel that was not painted makes a check
    // fail.
    tab.fill(Qt::black);
    {
        QPainter p(&tab);
        DrawPageTab(p, QRect(0, 0, 80, 24), "Tab", QPixmap(), true, 96);
    }
    EXPECT_EQ(tab.pixelColor(40, 21), QColor(70, 130, 180));  // a line 2 wide at y 22
    EXPECT_EQ(tab.pixelColor(40, 22), QColor(70, 130, 180));
    EXPECT_EQ(tab.pixelColor(40, 23), QColor(Qt::white));
    // At the left edge the row of the line is white: the line does not run the whole width of the
    // tab.
    EXPECT_EQ(tab.pixelColor(1, 22), QColor(Qt::white));

    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(12, 34, 56));
    panel.setPalette(pal);
    panel.resize(20, 20);
    // The panel is never shown, so its colour has to be found without a window on the screen.
    EXPECT_EQ(GetControlPixelColor(&panel), QColor(12, 34, 56));
}

}  // namespace
}  // namespace wzk::test
