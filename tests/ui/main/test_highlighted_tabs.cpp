// "Reiter in allen Dialogen stärker hervorheben": every window with page
// tabs draws them in the program's look (the steel-blue line under the
// active tab) while the option is on, and in the desktop's look again once
// it is off, each time it is shown.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"

#include "core/EditorTasks.h"
#include "charts/ChartPages.h"
#include "core/MyData.h"
#include "ui/charts/FormatForm.h"
#include "ui/editor/DetailsForm.h"
#include "ui/editor/EingabeForm.h"
#include "ui/files/ImportReportForm.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/managers/AdressenForm.h"
#include "ui/managers/QuellenverwaltungForm.h"
#include "ui/places/OrtsverwaltungForm.h"
#include "ui/research/StatistikForm.h"
#include "ui/research/TasksForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/SearchForm.h"

#include <QImage>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace wzk::test {
namespace {

// The shown tab bars of the window and how many of them carry the
// program's line under their active tab.
struct HighlightedTabsLook {
    // A bar is counted in bars before its pixels are looked at, so drawn never exceeds bars.
    int bars = 0, drawn = 0;
};

// Works only on a window that is on screen: hidden bars are skipped, so a closed window gives 0
// and 0.
HighlightedTabsLook HighlightedTabsOf(QWidget* window)
{
    HighlightedTabsLook look;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // findChildren also returns tab widgets nested in pages. One on a page that is not in
        // front is not visible and would show nothing to measure.
        if (!tabs->isVisible() || !tabs->tabBar()->isVisible())
            continue;
        ++look.bars;
        const QImage bar = tabs->tabBar()->grab().toImage();
        int line = 0;
        // Each pixel of exactly this colour adds 1 to line; a blended shade adds nothing.
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                line += bar.pixelColor(x, y) == QColor(70, 130, 180);
        // A few pixels of that colour do not pass for the line: 10 leave the bar uncounted, 11
        // count it as drawn.
        look.drawn += line > 10 ? 1 : 0;
    }
    return look;
}

// The name selects the window in the script and also labels the trace and the screenshot. The call
// in open has to block until the window is closed, because the result is read right after it.
struct HighlightedTabsWindow {
    const char* name;
    std::function<void()> open;
};

class HighlightedTabsTest : public MainCommandsTest {
protected:
    // Options outlive a single test, so the switch is turned on again here, whichever pass the
    // test ended in.
    void TearDown() override
    {
        Options().OwnerDrawnTabs = true;
        MainCommandsTest::TearDown();
    }
};

TEST_F(HighlightedTabsTest, EveryWindowWithTabsFollowsTheOptionEachTimeItIsShown)
{
    TPerson* person = Person("@I1@");
    ASSERT_NE(person, nullptr);
    // What the address book and the task manager need to open at all.
    TMyData* residence = person->Data->AddChildByPath(u"RESI", QString());
    residence->AddChildByPath(u"ADDR", QStringLiteral("Hauptstr. 1"))->AddChildByPath(u"CITY", QStringLiteral("Leipzig"));
    AddTask(person, QStringLiteral("Kirchenbuch"), QString(), 0);
    CurrentPerson = person;
    const HighlightedTabsWindow windows[] = {
        {"GedcomFehlerForm", [] { ImportReportForm().ShowReport(); }},
        {"EigenschaftenForm", [] { EigenschaftenForm().exec(); }},
        {"EingabeForm",
         [person] {
             EingabeForm().ShowPerson(person);
             EingabeForm().exec();
         }},
        {"DetailsForm",
         [person] {
             DetailsForm().Person = person;
             DetailsForm().OpenFact(QString(), QStringLiteral("BIRT"));
             DetailsForm().exec();
         }},
        {"FactSelectForm", [person] { ChooseFactKindFromList(nullptr, false, QString(), person->Data); }},
        {"OrtsverwaltungForm", [] { OrtsverwaltungForm().exec(); }},
        {"QuellenverwaltungForm", [] { QuellenverwaltungForm().exec(); }},
        {"AdressenForm", [] { AdressenForm().Execute(); }},
        {"SuchNachForm", [] { SuchNachForm().exec(); }},
        {"PersSuche3Form", [] { PersSuche3Form().exec(); }},
        {"StatistikForm", [] { RunStatisticCommand(1); }},
        {"TasksForm", [] { TasksForm().ShowTasks(); }},
        {"FormatForm",
         [] {
             FormatForm().Sizes.Device = ChartDeviceAt(300, 300, QSizeF(210, 297));
             FormatForm().exec();
         }},
    };
    // The off pass shows whether a window keeps the line from its earlier showing, the last pass
    // whether the line comes back. With 13 windows this makes 39 showings.
    for (const bool on : {true, false, true}) {
        // Set before the window opens and announced to nobody here, so each window has to pick the
        // value up while it is being shown.
        Options().OwnerDrawnTabs = on;
        for (const HighlightedTabsWindow& w : windows) {
            SCOPED_TRACE(std::string(w.name) + (on ? " on" : " off"));
            HighlightedTabsLook look;
            {
                // The lambda runs inside w.open(), while the dialog's own event loop holds that
                // call. The references to look and w stay valid because both outlive the script's
                // block.
                ModalScript script({{QString::fromLatin1(w.name), [&look, &w, on](QWidget* window) {
                                         SaveScreenshot(window, QStringLiteral("tabs-%1-%2").arg(QString::fromLatin1(w.name), on ? u"on" : u"off"));
                                         // Measured before reject(), since a closed window has no
                                         // visible bars left.
                                         look = HighlightedTabsOf(window);
                                         // The cast is unchecked, so every entry in the table must
                                         // open a QDialog. Without the reject, exec() would not
                                         // return and the test would hang.
                                         static_cast<QDialog*>(window)->reject();
                                     }}});
                w.open();
            }
            // Guards the next check: with no bar found, or the script never run, 0 would equal 0
            // and the window would pass untested.
            EXPECT_GT(look.bars, 0);
            // A window with two visible bars must give 2 while the option is on and 0 while it is
            // off; one bar out of step fails.
            EXPECT_EQ(look.drawn, on ? look.bars : 0);
        }
    }
}

}  // namespace
}  // namespace wzk::test
