// The main window's wheel and keys over its previews: the poster preview
// scrolls five steps a turn (sideways with Shift) and zooms with Ctrl, the
// page preview scrolls one step and zooms with Ctrl, the document preview
// scrolls itself wherever the pointer is and its page status follows.

#include "MainCommandsFixture.h"

#include "books/BookDocument.h"
#include "books/BookDocumentSample.h"
#include "ui/books/DocumentPreview.h"
#include "ui/books/DocumentPreviewForm.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PosterPreviewForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

namespace wzk::test {
namespace {

class MainRouterTest : public WiredMainTest {
protected:
    void SetUp() override
    {
        WiredMainTest::SetUp();
        QApplication::setActiveWindow(m_form.get());
        ASSERT_EQ(QApplication::activeWindow(), m_form.get());
    }
    // One notch of the wheel over the middle of a widget.
    static void Turn(QWidget* over, int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF local(over->width() / 2, over->height() / 2);
        QWheelEvent wheel(local, over->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    }
    static void Press(QWidget* to, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(to, &press);
    }
    // A sample book of several pages in the document preview.
    TDocumentPreview* ShowSampleBook()
    {
        if (!BuildSampleBook(&MainDocumentWriter(), QStringLiteral("Sample"), 2))
            return nullptr;
        ShowMainDocumentPreview(QStringLiteral("Sample"));
        QWidget* panel = m_form->DocPreviewPanel();
        auto* document = panel->isVisible() ? panel->findChild<TDocumentPreview*>(QStringLiteral("DocumentPreview")) : nullptr;
        return document && document->PageCount() > 2 ? document : nullptr;
    }
    // Both scroll bars in the middle of their range.
    static void Centre(QAbstractScrollArea* area)
    {
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            ASSERT_TRUE(bar->isVisible());
            ASSERT_GT(bar->maximum(), 20 * bar->singleStep());
            bar->setValue(bar->maximum() / 2);
        }
    }
};

struct MainRouterTurn {
    const char* name;
    int delta;
    Qt::KeyboardModifiers modifiers;
    int down;     // steps the vertical bar moves
    int right;    // steps the horizontal bar moves
    int zoom;     // +1 bigger, -1 smaller, 0 kept
};

TEST_F(MainRouterTest, TheWheelScrollsAndZoomsThePosterPreview)
{
    ASSERT_TRUE(ShowChart(cpAncestor, Person("@I1@"), false));
    TPosterPreviewForm* poster = MainPosterPreview();
    ASSERT_NE(poster, nullptr);
    auto* scroll = poster->findChild<QScrollArea*>(QStringLiteral("PaintPreviewScrollBox"));
    ASSERT_NE(scroll, nullptr);
    // A zoom at which the poster is far larger than the window both ways.
    const auto large = [scroll] {
        for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
            if (!bar->isVisible() || bar->maximum() <= 20 * bar->singleStep())
                return false;
        return true;
    };
    float zoom = kPosterZoomSteps[8];
    for (poster->SetPosterZoom(zoom), QApplication::processEvents(); !large() && zoom < kPosterZoomSteps[19];
         poster->SetPosterZoom(zoom), QApplication::processEvents())
        zoom = BiggerPosterZoom(zoom);
    ASSERT_TRUE(large()) << zoom;
    const MainRouterTurn turns[] = {
        {"down", -120, Qt::NoModifier, 5, 0, 0},
        {"up", 120, Qt::NoModifier, -5, 0, 0},
        {"right", -120, Qt::ShiftModifier, 0, 5, 0},
        {"left", 120, Qt::ShiftModifier, 0, -5, 0},
        {"zoom out", -120, Qt::ControlModifier, 0, 0, -1},
        {"zoom in", 120, Qt::ControlModifier, 0, 0, 1},
    };
    for (const MainRouterTurn& t : turns) {
        SCOPED_TRACE(t.name);
        poster->SetPosterZoom(zoom);
        QApplication::processEvents();
        Centre(scroll);
        const int v = scroll->verticalScrollBar()->value(), h = scroll->horizontalScrollBar()->value();
        Turn(scroll->viewport(), t.delta, t.modifiers);
        if (t.zoom == 0) {
            EXPECT_EQ(scroll->verticalScrollBar()->value(), v + t.down * scroll->verticalScrollBar()->singleStep());
            EXPECT_EQ(scroll->horizontalScrollBar()->value(), h + t.right * scroll->horizontalScrollBar()->singleStep());
        }
        EXPECT_EQ(poster->PosterZoom(), t.zoom > 0 ? BiggerPosterZoom(zoom) : t.zoom < 0 ? SmallerPosterZoom(zoom) : zoom);
    }
    // Ctrl with plus or minus zooms the poster too.
    for (const auto& [key, bigger] : {std::pair{Qt::Key_Plus, true}, std::pair{Qt::Key_Minus, false}}) {
        SCOPED_TRACE(bigger);
        poster->SetPosterZoom(zoom);
        Press(scroll->viewport(), key, Qt::ControlModifier);
        EXPECT_EQ(poster->PosterZoom(), bigger ? BiggerPosterZoom(zoom) : SmallerPosterZoom(zoom));
    }
}

TEST_F(MainRouterTest, TheWheelAndKeysScrollAndZoomThePagePreview)
{
    Trigger("Navigatordrucken1");
    TPagePreviewForm* form = MainPagePreview();
    ASSERT_NE(form, nullptr);
    auto* pages = form->findChild<TPagePreview*>(QStringLiteral("PagePrinter"));
    ASSERT_NE(pages, nullptr);
    pages->SetZoomPercent(400);
    QApplication::processEvents();
    const MainRouterTurn turns[] = {
        {"down", -120, Qt::NoModifier, 1, 0, 0},
        {"up", 120, Qt::NoModifier, -1, 0, 0},
        {"right", -120, Qt::ShiftModifier, 0, 1, 0},
        {"zoom in", 120, Qt::ControlModifier, 0, 0, 1},
        {"zoom out", -120, Qt::ControlModifier, 0, 0, -1},
    };
    for (const MainRouterTurn& t : turns) {
        SCOPED_TRACE(t.name);
        pages->SetZoomPercent(400);
        QApplication::processEvents();
        Centre(pages);
        const int v = pages->verticalScrollBar()->value(), h = pages->horizontalScrollBar()->value();
        Turn(pages->viewport(), t.delta, t.modifiers);
        if (t.zoom == 0) {
            EXPECT_EQ(pages->verticalScrollBar()->value(), v + t.down * pages->verticalScrollBar()->singleStep());
            EXPECT_EQ(pages->horizontalScrollBar()->value(), h + t.right * pages->horizontalScrollBar()->singleStep());
        } else {
            EXPECT_EQ(pages->ZoomPercent() > 400, t.zoom > 0) << pages->ZoomPercent();
            EXPECT_NE(pages->ZoomPercent(), 400u);
        }
    }
    // Ctrl with the plus and minus keys: the main keyboard's plus shares its
    // key with "=" on some layouts; the number pad has its own.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool bigger;
    } keys[] = {
        {Qt::Key_Equal, Qt::ControlModifier, true},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_Minus, Qt::ControlModifier, false},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, false},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        pages->SetZoomPercent(400);
        Press(pages->viewport(), k.key, k.modifiers);
        EXPECT_EQ(pages->ZoomPercent() > 400, k.bigger) << pages->ZoomPercent();
        EXPECT_NE(pages->ZoomPercent(), 400u);
    }
}

// The document scrolls also under the pointer on its tool bar, and the page
// status follows; with Ctrl one notch zooms one step and nothing scrolls.
TEST_F(MainRouterTest, TheWheelScrollsTheDocumentWhereverThePointerIs)
{
    TDocumentPreview* document = ShowSampleBook();
    ASSERT_NE(document, nullptr);
    auto* form = m_form->DocPreviewPanel()->findChild<TDocumentPreviewForm*>();
    ASSERT_NE(form, nullptr);
    QWidget* toolBar = form->findChild<QToolBar*>(QStringLiteral("PageToolBar"));
    ASSERT_NE(toolBar, nullptr);
    QScrollBar* bar = document->verticalScrollBar();

    const int zoom = document->ZoomPercent();
    const int top = bar->value();
    Turn(document->viewport(), -120, Qt::ControlModifier);
    EXPECT_EQ(document->ZoomPercent(), zoom - 10);
    EXPECT_EQ(bar->value(), top);
    Turn(document->viewport(), 120, Qt::ControlModifier);
    EXPECT_EQ(document->ZoomPercent(), zoom);

    for (QWidget* over : {static_cast<QWidget*>(toolBar), document->viewport()}) {
        SCOPED_TRACE(over->objectName().toStdString());
        bar->setValue(0);
        ASSERT_EQ(document->PageNumber(), 1);
        for (int turns = 0; document->PageNumber() == 1 && bar->value() < bar->maximum() && turns < 1000; ++turns) {
            const int before = bar->value();
            Turn(over, -120, Qt::NoModifier);
            ASSERT_GT(bar->value(), before);
        }
        EXPECT_EQ(document->PageNumber(), 2);
        EXPECT_EQ(form->StatusPanel(1)->text(), QStringLiteral("Page 2 of %1").arg(document->PageCount()));
    }
    MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
}

// The page keys of the previews: Page Up and Down without Ctrl, Home and
// End only with it.
TEST_F(MainRouterTest, PageKeysTurnTheDocumentsPages)
{
    TDocumentPreview* document = ShowSampleBook();
    ASSERT_NE(document, nullptr);
    const int last = document->PageCount();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } keys[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_PageDown, Qt::NoModifier, 3}, {Qt::Key_PageUp, Qt::NoModifier, 2},
        {Qt::Key_End, Qt::NoModifier, 2},      {Qt::Key_End, Qt::ControlModifier, last}, {Qt::Key_Home, Qt::NoModifier, last},
        {Qt::Key_Home, Qt::ControlModifier, 1},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        Press(document->viewport(), k.key, k.modifiers);
        EXPECT_EQ(document->PageNumber(), k.page);
    }
    MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
}

}  // namespace
}  // namespace wzk::test
