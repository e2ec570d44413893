// The family navigator in the main window with a small family open: clicks on
// the boxes walk the family, the history goes back and forth, the partner
// button shows the other partnership, the child pages turn, and an empty
// parent slot offers to add the parent.  Screenshots at 5, 6 and 7
// generations, of a person without children and of a small window.

#include "ModalScript.h"
#include "QuietStart.h"
#include "NavigatorFamily.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "app/AppWiring.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "ui/navigator/Navigator.h"
#include "charts/ChartOptions.h"
#include "charts/FanChart.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/KinshipWalks.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/MediaAttach.h"
#include "core/RelativeLinks.h"
#include "render/PagePrinter.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/preview/PrinterProbe.h"
#include "fileio/FileTypes.h"
#include "fileio/SaveDispatcher.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "ui/preview/Printers.h"
#include "services/Language.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QAbstractButton>
#include <QLineEdit>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTest>
#include <QDeadlineTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

// Waits until the background loads have arrived, also those of the sizes
// the boxes took while the first ones were on their way.
void WaitForPictures(const TNavigator* nav)
{
    const QDeadlineTimer deadline(60000);
    QApplication::processEvents();
    while (nav->PicturesLoading() > 0 && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(nav->PicturesLoading(), 0);
}

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_globals.Begin();
        m_savedDialogs = NavigatorDialogs();
        MainCommandDialogs().OpenPersonEditor = nullptr;
        SetQuietStartOptions();
        Options().NavigatorGenerations = 6;
        Options().NaviYearOnly = true;
        Options().NaviShowMiniPics = true;
        InstallNavigatorHooks();
        m_nav = OpenNavigatorFamily(m_form, m_dir);
        ASSERT_NE(m_nav, nullptr);
        Show("Karl");
    }
    void TearDown() override
    {
        m_globals.End(m_form, [this] {
            NavigatorDialogs() = m_savedDialogs;
            Options().NavigatorBild = false;
            Options().NavigatorTextKurz = false;
            Options().VornamenZuerstImNavigator = false;
            Options().NaviShowMiniPics = true;
            StartPerson = nullptr;
            StartPersonKind = 1;
        });
    }
    static TPerson* Find(const char* given) { return FindFamilyPerson(given); }
    void Show(const char* given)
    {
        CurrentPerson = Find(given);
        ASSERT_NE(CurrentPerson, nullptr) << given;
        MainFormHooks().ShowPerson(CurrentPerson);
        QApplication::processEvents();
    }
    TNaviBox* Box(const QString& name) const { return m_nav->findChild<TNaviBox*>(name); }
    void Click(const QString& name)
    {
        QWidget* w = m_nav->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        ASSERT_TRUE(w->isVisible()) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    QString Centre() const { return GetPersonListName(m_nav->SlotPerson(1)); }

    QTemporaryDir m_dir;
    NavigatorTestGlobals m_globals;
    TNavigatorDialogs m_savedDialogs;
    std::unique_ptr<TMainForm> m_form;
    TNavigator* m_nav = nullptr;
};

TEST_F(NavigatorTest, OpeningTheFileShowsTheFamily)
{
    EXPECT_TRUE(m_form->NavigatorPanel()->isVisible());
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    EXPECT_EQ(m_nav->SlotPerson(0), Find("Anna"));  // the first partnership
    EXPECT_EQ(m_nav->SlotPerson(2), Find("Johann"));
    EXPECT_EQ(m_nav->SlotPerson(3), Find("Maria"));
    EXPECT_EQ(m_nav->SlotPerson(32), Find("Heinrich"));
    EXPECT_EQ(Box("_Person1")->NameText(), GetPersonListName(Find("Karl")));
    EXPECT_EQ(Box("_Person1")->DatesText(), QStringLiteral("1950 - 2010"));
    // Boxes are coloured by sex with the default colours (0x00BBGGRR).
    EXPECT_EQ(Box("_Person2")->Fill(), QColor(0x9B, 0xB4, 0xCE));
    EXPECT_EQ(Box("_Person3")->Fill(), QColor(0xF8, 0xB8, 0xA5));
    // Every box names its person and dates for screen readers.
    EXPECT_EQ(Box("_Person2")->accessibleName(), GetPersonListName(Find("Johann")) + QStringLiteral(" 1920 - 1990"));
    // Six generations: the persons of slots up to 31 are shown, 32 and
    // above are not; an empty slot only where a parent can be added.
    for (int slot = 1; slot <= 31; ++slot)
        EXPECT_EQ(Box(QStringLiteral("_Person%1").arg(slot))->isVisible(),
                  m_nav->SlotPerson(slot) != nullptr || m_nav->IsSlotFillable(slot)) << slot;
    EXPECT_FALSE(Box("_Person32")->isVisible());
}

// The portrait arrives from a worker thread and is kept by file and size:
// coming back to the person loads nothing again.
TEST_F(NavigatorTest, PortraitsLoadInTheBackgroundAndAreCached)
{
    WaitForPictures(m_nav);
    const int loaded = m_nav->CachedPortraits();
    ASSERT_GE(loaded, 1);
    EXPECT_TRUE(Box("_Person1")->HasPortrait());
    EXPECT_FALSE(Box("_Person1")->IsSilhouette());
    // Johann has no picture: the silhouette of a man.
    EXPECT_TRUE(Box("_Person2")->HasPortrait());
    EXPECT_TRUE(Box("_Person2")->IsSilhouette());
    Click("_Person2");
    EXPECT_TRUE(Box("_Kind0")->HasPortrait());  // Karl as Johann's child: the same size, from the cache
    Click("_Kind0");
    EXPECT_TRUE(Box("_Person1")->HasPortrait());
    EXPECT_EQ(m_nav->CachedPortraits(), loaded);
    // A picture whose file went away: the silhouette, at once.
    const QString gone = m_dir.filePath(QStringLiteral("gone.png"));
    ASSERT_TRUE(QFile::copy(m_dir.filePath(QStringLiteral("flower.png")), gone));
    ASSERT_TRUE(AddMediaFileTo(gone, nullptr, Find("Johann")));
    ASSERT_TRUE(QFile::remove(gone));
    Show("Karl");
    EXPECT_EQ(m_nav->PicturesLoading(), 0);
    EXPECT_TRUE(Box("_Person2")->HasPortrait());
    EXPECT_TRUE(Box("_Person2")->IsSilhouette());
}

// Every parent's box is joined to its child's: the inner columns by a line
// 10 pixels left of the parent that drops onto the child's box, the outermost
// by a bracket half way across the gap; no line sticks out of a box.
TEST_F(NavigatorTest, ConnectorLinesJoinParentAndChild)
{
    const QColor line = ColorFromValue(Options().NavigatorLineColor);
    const QColor pale = ChangeColorBrightness(line, 64);
    for (int g : {5, 6, 7}) {
        m_nav->SetGenerations(g);
        QApplication::processEvents();
        const QImage shown = m_nav->grab().toImage();
        const auto lineAt = [&shown, &line, &pale](int x, int y) {
            const QRgb c = shown.pixel(x, y);
            return c == line.rgb() || c == pale.rgb();
        };
        int joined = 0;
        for (int t = 2; t <= NaviLastSlot(g); ++t) {
            const TNaviBox* box = m_nav->SlotBox(t);
            const TNaviBox* child = m_nav->SlotBox(t / 2);
            if (!box->isVisible() || !child->isVisible())
                continue;
            const QRect b = box->geometry(), c = child->geometry();
            const bool outermost = NaviSlotGeneration(t) == g - 1;
            const int x = outermost ? b.left() - (b.left() - c.right() - 1) / 2 : b.left() - 10;
            EXPECT_TRUE(lineAt(x, b.center().y())) << g << " generations, slot " << t;
            EXPECT_TRUE(lineAt(b.left() - 1, b.center().y())) << g << " generations, slot " << t;
            // Only a bracket leaves the child's box on its right.
            EXPECT_EQ(lineAt(c.right() + 1, c.center().y()), outermost) << g << " generations, slot " << t;
            ++joined;
        }
        EXPECT_GE(joined, 2) << g;
    }
}

// Colours as the settings keep them (0x00BBGGRR): black is a colour like any
// other, and older settings may name a colour of the desktop's scheme.
TEST_F(NavigatorTest, ColoursAsTheSettingsKeepThem)
{
    Find("Anna")->SetSex(0);
    const QPalette scheme = QGuiApplication::palette();
    const auto fill = [this](const char* box) { return [this, box] { return Box(QString::fromLatin1(box))->Fill(); }; };
    // The connector from the first child to the centre person's column.
    const auto childLine = [this] {
        const QRect child = Box("_Kind0")->geometry();
        const QImage shown = m_nav->grab().toImage();
        const QColor mid = shown.pixelColor(child.right() + 8, child.center().y());
        const QColor below = shown.pixelColor(child.right() + 8, child.center().y() + 1);
        return mid == shown.pixelColor(2, 2) ? below : mid;
    };
    struct ColourRow {
        const char* what;
        int TOptions::*option;
        int value;
        std::function<QColor()> shown;
        QColor expected;
    };
    const ColourRow rows[] = {
            {"father in black", &TOptions::NavigatorMaleColor, 0, fill("_Person2"), Qt::black},
            {"mother in red", &TOptions::NavigatorFemaleColor, 0x0000FF, fill("_Person3"), QColor(255, 0, 0)},
            {"missing mother in black", &TOptions::NavigatorFemaleColor, 0, fill("_Person5"), Qt::black},
            {"father in the button face", &TOptions::NavigatorMaleColor, int(0xFF00000Fu), fill("_Person2"),
             scheme.color(QPalette::Button)},
            {"unknown sex in the button face", &TOptions::NavigatorUnknownColor, int(0xFF00000Fu), fill("_Person0"),
             scheme.color(QPalette::Button)},
            {"unknown sex in black", &TOptions::NavigatorUnknownColor, 0, fill("_Person0"), Qt::black},
            {"black panel", &TOptions::NavigatorColor, 0, [this] { return m_nav->palette().color(QPalette::Window); },
             Qt::black},
            {"black lines", &TOptions::NavigatorLineColor, 0, childLine, Qt::black},
            {"lines in the window text", &TOptions::NavigatorLineColor, int(0xFF000008u), childLine,
             scheme.color(QPalette::Text)},
    };
    for (const ColourRow& r : rows) {
        const int kept = Options().*r.option;
        Options().*r.option = r.value;
        Show("Karl");
        EXPECT_EQ(r.shown().rgb(), r.expected.rgb()) << r.what;
        Options().*r.option = kept;
    }
}

TEST_F(NavigatorTest, ClickingAParentMakesItTheCentre)
{
    Click("_Person2");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    EXPECT_EQ(m_nav->SlotPerson(0), Find("Maria"));  // the other parent becomes the shown partner
    EXPECT_EQ(CurrentPerson, Find("Johann"));
    EXPECT_EQ(m_nav->ChildAt(0), Find("Karl"));
    Click("_Person3");  // Johann's mother is missing: the empty slot does not move
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    Click("_Person0");  // the partner becomes the centre, with the old centre as partner
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Maria"));
    EXPECT_EQ(m_nav->SlotPerson(0), Find("Johann"));
}

TEST_F(NavigatorTest, BackAndForwardWalkTheHistory)
{
    Click("_Person2");  // Johann
    Click("_Person2");  // Georg
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Georg"));
    auto* back = m_nav->findChild<QToolButton*>(QStringLiteral("Zurueck"));
    auto* forward = m_nav->findChild<QToolButton*>(QStringLiteral("Vor"));
    ASSERT_TRUE(back->isVisible());
    EXPECT_FALSE(forward->isVisible());
    Click("Zurueck");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    ASSERT_EQ(HistoryForward.size(), 1);
    EXPECT_EQ(HistoryForward[0].Person, Find("Georg"));
    EXPECT_TRUE(forward->isVisible());
    Click("Zurueck");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    EXPECT_FALSE(back->isVisible());
    Click("Vor");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    // The second entry of the forward list moves... there is only one left;
    // step to Georg, then choose the second back entry: two steps at once.
    Click("Vor");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Georg"));
    auto* backList = m_nav->findChild<QComboBox*>(QStringLiteral("PersonZurueck"));
    ASSERT_EQ(backList->count(), 2);
    backList->setCurrentIndex(1);
    Click("Zurueck");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    EXPECT_EQ(HistoryForward.size(), 2);
    // A new visit empties the forward list.
    Click("_Person3");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Maria"));
    EXPECT_TRUE(HistoryForward.isEmpty());
    EXPECT_FALSE(forward->isVisible());
}

TEST_F(NavigatorTest, SwapShowsTheOtherPartnerAndItsChildren)
{
    EXPECT_TRUE(m_nav->findChild<QToolButton*>(QStringLiteral("Swap"))->isVisible());
    EXPECT_EQ(m_nav->ChildAt(0), Find("Anton"));
    Click("_Kind1");
    Click("Zurueck");  // back at Karl; nothing of the swap is in the history
    const qsizetype history = HistoryBack.size();
    Click("Swap");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    EXPECT_EQ(m_nav->SlotPerson(0), Find("Eva"));
    EXPECT_EQ(Box("_Person0")->NameText(), GetPersonListName(Find("Eva")));
    EXPECT_EQ(m_nav->ChildAt(0), Find("Paul"));
    EXPECT_FALSE(Box("_Kind1")->isVisible());
    EXPECT_EQ(HistoryBack.size(), history);
    Click("Swap");  // back to the first partnership
    EXPECT_EQ(m_nav->SlotPerson(0), Find("Anna"));
    EXPECT_EQ(m_nav->ChildAt(0), Find("Anton"));
}

// A fan chart whose root has several partners shows below the root the
// partner the navigator shows; a root the navigator does not show with a
// partner takes the partner of its first family.
TEST_F(NavigatorTest, TheFanChartShowsThePartnerTheNavigatorShows)
{
    TChartOptions options;
    options.LoadFromOptions();
    options.Fan.Half = options.Fan.Partner = true;
    options.Fan.Children = false;
    options.Fan.StartAngle = -10;
    options.Fan.Generations = 3;
    options.Fan.FrameWidth = 30;
    options.DataItemChecked.fill(false);
    for (size_t i = 0; i < DataItems().size(); ++i)
        options.DataItemChecked[i] = DataItems()[i].code == diGivenNames || DataItems()[i].code == diSurname;
    const auto partnerDrawn = [&](TPerson* root) {
        TFanChartRun run;
        run.Root = root;
        EXPECT_TRUE(CreateFanChart(run, options));
        const QString texts = run.Page ? run.Page->Texts().join(u' ') : QString();
        const bool anna = texts.contains(QStringLiteral("Anna")), eva = texts.contains(QStringLiteral("Eva"));
        if (anna == eva)
            return "neither or both in " + texts.toStdString();
        return std::string(anna ? "Anna" : "Eva");
    };
    EXPECT_EQ(partnerDrawn(Find("Karl")), "Anna");
    Click("Swap");
    ASSERT_EQ(m_nav->SlotPerson(0), Find("Eva"));
    EXPECT_EQ(partnerDrawn(Find("Karl")), "Eva");
    Show("Johann");  // Karl's wives are out of sight
    EXPECT_EQ(partnerDrawn(Find("Karl")), "Anna");
}

TEST_F(NavigatorTest, ChildPagesTurn)
{
    auto* up = m_nav->findChild<QToolButton*>(QStringLiteral("Up"));
    auto* down = m_nav->findChild<QToolButton*>(QStringLiteral("Down"));
    EXPECT_FALSE(up->isVisible());
    ASSERT_TRUE(down->isVisible());
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(Box(QStringLiteral("_Kind%1").arg(k))->isVisible()) << k;
    Click("Down");
    EXPECT_EQ(m_nav->ChildPageStart(), 10);
    EXPECT_EQ(Box("_Kind0")->NameText(), GetPersonListName(Find("Klara")));
    EXPECT_EQ(Box("_Kind1")->NameText(), GetPersonListName(Find("Ludwig")));
    EXPECT_FALSE(Box("_Kind2")->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_TRUE(up->isVisible());
    // The short page is centred on the centre person's row.
    EXPECT_EQ(Box("_Kind0")->y(), Box("_Person1")->y());
    Click("Up");
    EXPECT_EQ(m_nav->ChildPageStart(), 0);
    Click("Down");
    Click("_Kind1");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Ludwig"));
    EXPECT_EQ(m_nav->SlotPerson(2), Find("Karl"));
    EXPECT_EQ(m_nav->SlotPerson(3), Find("Anna"));
}

TEST_F(NavigatorTest, EmptyAncestorSlots)
{
    // Johann's mother is missing: her slot offers to add her.
    TNaviBox* mother = Box("_Person5");
    ASSERT_TRUE(mother->isVisible());
    EXPECT_EQ(mother->toolTip(), QStringLiteral("Add mother..."));
    EXPECT_EQ(mother->Fill(), QColor(0xF8, 0xB8, 0xA5));
    EXPECT_TRUE(m_nav->IsSlotFillable(5));
    // Above the missing mother nothing can be added, and no box stands there.
    EXPECT_FALSE(Box("_Person10")->isVisible());
    EXPECT_FALSE(m_nav->IsSlotFillable(10));
    // A person without ancestors shows the two boxes to add parents, not a
    // grid of empty boxes.
    Show("Anna");
    QStringList emptyShown;
    for (int slot = 1; slot < 64; ++slot)
        if (Box(QStringLiteral("_Person%1").arg(slot))->isVisible() && !m_nav->SlotPerson(slot))
            emptyShown << QString::number(slot);
    EXPECT_EQ(emptyShown, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(NavigatorTest, PersonWithoutChildren)
{
    Show("Paul");
    TNaviBox* first = Box("_Kind0");
    ASSERT_TRUE(first->isVisible());
    EXPECT_TRUE(first->NameText().isEmpty());
    EXPECT_EQ(first->toolTip(), QStringLiteral("Add child"));
    EXPECT_FALSE(Box("_Kind1")->isVisible());
    EXPECT_FALSE(Box("_Person0")->isVisible());  // no partnership of his own
    EXPECT_EQ(m_nav->SlotPerson(2), Find("Karl"));
    EXPECT_EQ(m_nav->SlotPerson(3), Find("Eva"));
    Click("_Kind0");  // an empty child box does not move
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Paul"));
}

TEST_F(NavigatorTest, KeyboardWalksTheFamily)
{
    // Keys reach the active window only (on a real X server too): activate
    // it; showing a person gives the centre box the focus.
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get(), 60000));
    Show("Karl");
    ASSERT_EQ(QApplication::focusWidget(), Box("_Person1"));
    // The main window's keys: Ctrl+Up to the father, Ctrl+1 to the first child.
    QTest::keyClick(Box("_Person1"), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    QTest::keyClick(Box("_Person1"), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    // Tab walks the boxes; Enter acts on the focused box.
    Box("_Person1")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Box("_Person1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Box("_Person0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Box("_Person2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
}

// The main window's partner key goes on only where there is a second
// partner; the digits of the main keyboard choose a child, those of the
// number pad do not; the mouse's back and forward buttons walk the history.
TEST_F(NavigatorTest, MainWindowKeysAndMouseButtonsWalkTheFamily)
{
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get(), 60000));
    const auto button = [this](Qt::MouseButton which) {
        QWidget* box = Box("_Person1");
        const QPointF at(box->width() / 2, box->height() / 2);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), which, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    };
    struct Step {
        const char* name;
        int key;  // or 0 for a mouse button
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton mouse;
        const char* centre;
        const char* partner;
    };
    const Step steps[] = {
        {"next partner", Qt::Key_Right, Qt::ControlModifier, Qt::NoButton, "Karl", "Eva"},
        {"and round again", Qt::Key_Right, Qt::ControlModifier, Qt::NoButton, "Karl", "Anna"},
        {"number pad 5", Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier, Qt::NoButton, "Karl", "Anna"},
        {"fifth child", Qt::Key_5, Qt::ControlModifier, Qt::NoButton, "Emil", nullptr},
        {"mouse back", 0, Qt::NoModifier, Qt::BackButton, "Karl", "Anna"},
        {"mouse forward", 0, Qt::NoModifier, Qt::ForwardButton, "Emil", nullptr},
        {"father", Qt::Key_Up, Qt::ControlModifier, Qt::NoButton, "Karl", "Anna"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.key)
            QTest::keyClick(Box("_Person1"), Qt::Key(s.key), s.modifiers);
        else
            button(s.mouse);
        EXPECT_EQ(m_nav->SlotPerson(1), Find(s.centre));
        if (s.partner)
            EXPECT_EQ(m_nav->SlotPerson(0), Find(s.partner));
    }
    // Anna has one partner: the key leaves her second page of children.
    Show("Anna");
    Click("Down");
    ASSERT_EQ(m_nav->ChildPageStart(), 10);
    QTest::keyClick(Box("_Person1"), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(m_nav->ChildPageStart(), 10);
    EXPECT_EQ(m_nav->SlotPerson(0), Find("Karl"));
}

TEST_F(NavigatorTest, GenerationsAndScreenshots)
{
    Options().NavigatorBild = true;
    for (const char* language : {"English", "German"}) {
        // Switched as the Language menu does: menus, buttons and messages.
        const QString name = QString::fromLatin1(language);
        QAction* item = nullptr;
        for (QAction* a : m_form->LanguageMenu()->actions())
            if (a->data().toString() == name)
                item = a;
        ASSERT_NE(item, nullptr) << language;
        item->trigger();
        EXPECT_EQ(UiLangName(), name);
        const QString suffix = QLatin1Char('-') + name;
        m_form->resize(1200, 800);
        Show("Karl");
        WaitForPictures(m_nav);
        for (int g : {5, 6, 7}) {
            m_nav->SetGenerations(g);
            QApplication::processEvents();
            const int last = (1 << (g - 1)) - 1;
            EXPECT_EQ(Box(QStringLiteral("_Person%1").arg(last))->isVisible(), m_nav->IsSlotFillable(last)) << g;
            if (g < 7) {
                EXPECT_FALSE(Box(QStringLiteral("_Person%1").arg(last + 1))->isVisible()) << g;
            }
            SaveScreenshot(m_form.get(), QStringLiteral("navigator-%1-generations").arg(g) + suffix);
        }
        EXPECT_EQ(Options().NavigatorGenerations, 7);
        // The "more" button stops at seven, the "fewer" button steps back.
        auto* fewer = m_nav->findChild<QToolButton*>(QStringLiteral("TrackBarLabelLeft"));
        EXPECT_FALSE(m_nav->findChild<QToolButton*>(QStringLiteral("TrackBarLabelRight"))->isEnabled());
        ASSERT_TRUE(fewer->isEnabled());
        Click("TrackBarLabelLeft");
        EXPECT_EQ(m_nav->Generations(), 6);
        EXPECT_FALSE(Box("_Person32")->isVisible());
        Show("Paul");
        SaveScreenshot(m_form.get(), QStringLiteral("navigator-no-children") + suffix);
        Show("Karl");
        m_form->resize(640, 420);
        QApplication::processEvents();
        EXPECT_TRUE(Box("_Person1")->isVisible());
        SaveScreenshot(m_form.get(), QStringLiteral("navigator-small") + suffix);
    }
    // The menus and the navigator speak German now.
    EXPECT_EQ(m_form->findChild<QAction*>(QStringLiteral("Navigatordrucken1"))->text(), QStringLiteral("&Navigator drucken..."));
    EXPECT_EQ(m_nav->findChild<QAction*>(QStringLiteral("SetNewColorCoding"))->text(), QStringLiteral("Farb&kodierung setzen"));
    EXPECT_EQ(m_nav->findChild<QToolButton*>(QStringLiteral("Swap"))->toolTip(), QStringLiteral("nächster Partner"));
    EXPECT_EQ(m_nav->findChild<QToolButton*>(QStringLiteral("Down"))->toolTip(), QStringLiteral("10 Kinder vor"));
}

// At 1600 x 1000 the centre box shows the whole name of the persons with the
// longest names of a real file, at every generation count and in both
// languages.
TEST_F(NavigatorTest, TheCentreNameShowsWholeInALargeWindow)
{
    Options().NavigatorBild = true;
    DataModified = false;
    // The family's recovery copy is written in the background first.
    const QDeadlineTimer deadline(60000);
    while (!CanSaveNow() && !deadline.hasExpired())
        QTest::qWait(10);
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("GedcomFileWithoutVersion"), IDYES);
    ASSERT_TRUE(m_form->OpenFileByName(QStringLiteral(WZK_FIXTURE_DIR "/real-gedcom/royal92.ged")))
        << TestUi().Keys().join(u' ').toStdString();
    TestUi().Reset();
    std::vector<TPerson*> persons;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        persons.push_back(p);
    ASSERT_GT(persons.size(), size_t(1000));
    std::stable_sort(persons.begin(), persons.end(), [](const TPerson* a, const TPerson* b) {
        return GetPersonListName(a).size() > GetPersonListName(b).size();
    });
    persons.resize(12);
    m_form->resize(1600, 1000);
    for (const char* language : {"English", "German"}) {
        for (QAction* a : m_form->LanguageMenu()->actions())
            if (a->data().toString() == QLatin1String(language))
                a->trigger();
        for (int g : {5, 6, 7}) {
            m_nav->SetGenerations(g);
            for (TPerson* p : persons) {
                CurrentPerson = p;
                MainFormHooks().ShowPerson(p);
                QApplication::processEvents();
                const TNaviBox* centre = Box(QStringLiteral("_Person1"));
                ASSERT_TRUE(centre->isVisible());
                // Too long for the box, the given names are shortened, the
                // surname stays whole and nothing is cut off.
                const QString shown = centre->ShownName();
                EXPECT_FALSE(shown.contains(QChar(0x2026)) || shown.contains(QStringLiteral("...")))
                    << shown.toStdString() << ": " << language << ", " << g << " generations";
                const QString surname = centre->NameText().section(QStringLiteral(", "), 0, 0);
                EXPECT_TRUE(shown.startsWith(surname)) << shown.toStdString();
            }
        }
        SaveScreenshot(m_form.get(), QStringLiteral("navigator-1600x1000-") + QLatin1String(language));
    }
}

TEST_F(NavigatorTest, PicturePanelStepsThroughTheImages)
{
    Options().NavigatorBild = true;
    Show("Karl");
    WaitForPictures(m_nav);
    auto* panel = m_nav->findChild<QLabel*>(QStringLiteral("_BildPanel"));
    auto* picture = m_nav->findChild<QLabel*>(QStringLiteral("Bild"));
    auto* last = m_nav->findChild<QToolButton*>(QStringLiteral("PicLastPic"));
    auto* next = m_nav->findChild<QToolButton*>(QStringLiteral("PicNextPic"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(m_nav->PictureNumber(), 0);
    EXPECT_EQ(panel->toolTip(), QStringLiteral("Flower"));
    EXPECT_FALSE(last->isVisible());
    ASSERT_TRUE(next->isVisible());
    // More pictures to step to: the frame stands 8 pixels out behind the panel.
    auto* frame = m_nav->findChild<QLabel*>(QStringLiteral("HinterBild"));
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), panel->geometry().adjusted(-8, -8, 8, 8));
    EXPECT_FALSE(frame->pixmap().isNull());
    EXPECT_EQ(frame->pixmap().size(), frame->size());
    Click("PicNextPic");
    WaitForPictures(m_nav);
    EXPECT_EQ(m_nav->PictureNumber(), 1);
    EXPECT_EQ(panel->toolTip(), QStringLiteral("Grandparents"));
    EXPECT_TRUE(last->isVisible());
    EXPECT_FALSE(next->isVisible());
    Click("PicLastPic");
    EXPECT_EQ(m_nav->PictureNumber(), 0);
    // Without pictures, and with the picture switched off.
    Show("Johann");
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(panel->text(), QStringLiteral("No picture"));
    Options().NavigatorBild = false;
    Show("Karl");
    EXPECT_EQ(panel->text(), QStringLiteral("Picture switched off"));
    EXPECT_FALSE(next->isVisible());
}

TEST(NavigatorPictureFrame, TiltedFrameBehindThePanel)
{
    // A 100x80 frame around a panel 8 pixels in: the corners of the tilted
    // shape lie on the four edges of the picture.
    const QColor edge(0, 0, 0), outside(0x20, 0x40, 0x60), inside(251, 251, 251);
    const QImage frame = DrawPictureFrame(QSize(100, 80), QPoint(8, 8), edge, 1, outside, inside);
    ASSERT_EQ(frame.size(), QSize(100, 80));
    for (const QPoint corner : {QPoint(0, 0), QPoint(99, 0), QPoint(99, 79), QPoint(0, 79)})
        EXPECT_EQ(frame.pixelColor(corner), outside) << corner.x() << "," << corner.y();
    EXPECT_EQ(frame.pixelColor(50, 40), inside);
    // The top edge (16, 0)-(99, 16) and the left edge (0, 63)-(16, 0) are
    // smooth lines in the edge colour: dark on the line, light beside it.
    EXPECT_LT(frame.pixelColor(57, 8).lightness(), 64);
    EXPECT_LT(frame.pixelColor(8, 32).lightness(), 64);
    EXPECT_EQ(frame.pixelColor(57, 12), inside);
    EXPECT_EQ(frame.pixelColor(57, 3), outside);
    // An empty picture draws nothing.
    EXPECT_TRUE(DrawPictureFrame(QSize(0, 0), QPoint(8, 8), edge, 1, outside, inside).isNull());
}

TEST_F(NavigatorTest, InfoTextAndGenerationMarkers)
{
    auto* info = m_nav->findChild<QPlainTextEdit*>(QStringLiteral("PersonenInfo"));
    ASSERT_TRUE(info->isVisible());
    EXPECT_TRUE(info->toPlainText().startsWith(GetPersonListName(Find("Karl")))) << info->toPlainText().toStdString();
    Options().NavigatorTextKurz = true;
    Show("Karl");
    EXPECT_TRUE(info->toPlainText().contains(QStringLiteral("1950")));
    // Friedrich, the outermost father's line at six generations, has a
    // father above him: the marker offers one generation more.
    auto* marker = m_nav->findChild<TNaviMarker*>(QStringLiteral("NochMehrNeu0"));
    ASSERT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->toolTip(), QStringLiteral("1 generation"));
    EXPECT_EQ(marker->Tag, 2);
    EXPECT_FALSE(m_nav->findChild<TNaviMarker*>(QStringLiteral("NochMehrNeu1"))->isVisible());
    EXPECT_FALSE(m_nav->findChild<TNaviMarker*>(QStringLiteral("NochMehrNeu16"))->isVisible());
    // Karl's children have no children; as Johann's child Karl has one generation below.
    EXPECT_FALSE(m_nav->findChild<TNaviMarker*>(QStringLiteral("MehrNeu0"))->isVisible());
    Click("NochMehrNeu0");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    auto* child = m_nav->findChild<TNaviMarker*>(QStringLiteral("MehrNeu0"));
    ASSERT_TRUE(child->isVisible());
    EXPECT_EQ(child->toolTip(), QStringLiteral("1 generation"));
    Click("MehrNeu0");
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
}

TEST_F(NavigatorTest, EditAndAddRelativesGoThroughTheirDialogs)
{
    // Without the dialogs the buttons are off and empty slots do nothing.
    EXPECT_FALSE(m_nav->findChild<QToolButton*>(QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(m_nav->findChild<QToolButton*>(QStringLiteral("AddEhe"))->isEnabled());
    QList<TPerson*> edited;
    MainCommandDialogs().OpenPersonEditor = [&edited](TPerson* p, bool) { edited << p; };
    QList<int> parentCalls;
    NavigatorDialogs().AddParent = [&](TPerson* child, const QString& name, bool ask, int sexTag) {
        EXPECT_EQ(child, Find("Johann"));
        EXPECT_TRUE(name.isEmpty());
        EXPECT_TRUE(ask);
        parentCalls << sexTag;
        return Find("Eva");  // chosen from the data
    };
    NavigatorDialogs().AddChild = [&](TPerson* centre, TPerson* other, int position) -> TPerson* {
        EXPECT_EQ(centre, Find("Paul"));
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(position, 0);
        return nullptr;  // cancelled
    };
    QList<QPair<TPerson*, int>> links;
    NavigatorDialogs().LinkPartnership = [&](TPerson* centre, int partnership) {
        links << qMakePair(centre, partnership);
        return Find("Rosa");
    };
    Show("Karl");
    EXPECT_TRUE(m_nav->findChild<QToolButton*>(QStringLiteral("Edit"))->isEnabled());
    Click("_Person1");  // the centre box opens the editor
    Click("Edit");
    ASSERT_EQ(edited.size(), 2);
    EXPECT_EQ(edited[1], Find("Karl"));
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    // Johann's missing mother: the parent dialog, the editor on the chosen
    // person, then back to Johann.
    Click("_Person2");
    edited.clear();
    Click("_Person3");
    ASSERT_EQ(parentCalls, QList<int>{78});
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0], Find("Eva"));
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    EXPECT_EQ(CurrentPerson, Find("Johann"));
    // The add-partner button starts Karl's third partnership; the editor
    // opens on the new partner, who then is the centre.
    Show("Karl");
    edited.clear();
    Click("AddEhe");
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0], qMakePair(Find("Karl"), 2));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0], Find("Rosa"));
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Rosa"));
    EXPECT_EQ(CurrentPerson, Find("Rosa"));
    // Georg's partnership has no wife: the empty partner box gives it one.
    Show("Georg");
    ASSERT_TRUE(Box("_Person0")->isVisible());
    Click("_Person0");
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[1], qMakePair(Find("Georg"), 0));
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Georg"));
    // A cancelled child dialog opens nothing.
    Show("Paul");
    edited.clear();
    Click("_Kind0");
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Paul"));
    // The editor deleting the person: the navigator falls back to what is left.
    MainCommandDialogs().OpenPersonEditor = [](TPerson*, bool) { CurrentPerson = nullptr; };
    Click("_Person1");
    EXPECT_EQ(CurrentPerson, nullptr);
    EXPECT_FALSE(m_form->NavigatorPanel()->isVisible());
}

TEST_F(NavigatorTest, TheAddButtonPutsTheNewChildLastAndOpensTheEditorOnIt)
{
    QList<TPerson*> edited;
    MainCommandDialogs().OpenPersonEditor = [&edited](TPerson* p, bool) { edited << p; };
    struct Call {
        TPerson *centre = nullptr, *other = nullptr;
        int position = -2;
    } call;
    TPerson* answer = nullptr;
    NavigatorDialogs().AddChild = [&](TPerson* centre, TPerson* other, int position) -> TPerson* {
        call = {centre, other, position};
        return answer;
    };
    const struct {
        const char* centre;
        const char* shownPartner;  // null: none shown
    } cases[] = {{"Karl", "Anna"}, {"Paul", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        Show(c.centre);
        TPerson* centre = Find(c.centre);
        ASSERT_EQ(m_nav->SlotPerson(0), c.shownPartner ? Find(c.shownPartner) : nullptr);
        // Cancelled: the editor stays shut and the navigator as it was.
        answer = centre;
        edited.clear();
        Click("Add");
        EXPECT_EQ(call.centre, centre);
        EXPECT_EQ(call.other, c.shownPartner ? Find(c.shownPartner) : nullptr);
        // Fewer than eight children: after the last one.
        EXPECT_EQ(call.position, centre->ChildCount());
        EXPECT_TRUE(edited.isEmpty());
        EXPECT_EQ(m_nav->SlotPerson(1), centre);
        // A new child: the editor opens on it and the navigator shows it.
        answer = Find("Rosa");
        Click("Add");
        EXPECT_EQ(edited, QList<TPerson*>{Find("Rosa")});
        EXPECT_EQ(m_nav->SlotPerson(1), Find("Rosa"));
        EXPECT_EQ(CurrentPerson, Find("Rosa"));
    }
}

// The add button through the program's own linking and dialogs: the new
// child stands where the button puts it, before the eighth child without
// another parent, and has the sex chosen in the dialog.
TEST_F(NavigatorTest, TheAddButtonLinksTheChildAtItsPlaceThroughTheProgramsDialogs)
{
    InstallNavigatorRelativeLinks();
    QList<TPerson*> edited;
    MainCommandDialogs().OpenPersonEditor = [&edited](TPerson* p, bool) { edited << p; };
    TPerson* paul = Find("Paul");
    ASSERT_NE(paul, nullptr);
    for (int i = 1; i <= 9; ++i) {
        auto* c = new TPerson();
        c->SetSurname(paul->GetSurname());
        c->SetGivenNames(QStringLiteral("Kind%1").arg(i));
        InsertPersonSorted(c);
        if (paul->GetSex() == 2)
            AllData->SetParents(nullptr, paul, c);
        else
            AllData->SetParents(paul, nullptr, c);
    }
    Show("Paul");
    ASSERT_EQ(m_nav->SlotPerson(0), nullptr);
    const int expected = paul->ChildIndexOfNthWith(7, nullptr);
    ASSERT_GE(expected, 0);
    ASSERT_LT(expected, paul->ChildCount() - 1);
    TestUi().Reset();
    TestUi().answers = {IDYES};  // no partner first: the child all the same
    {
        ModalScript script({{QStringLiteral("PersSuche1Form"), [](QWidget* d) {
                                 auto* given = d->findChild<QLineEdit*>(QStringLiteral("EditVornamen"));
                                 given->clear();
                                 QTest::keyClicks(given, QStringLiteral("Zacharias"));
                                 d->findChild<QComboBox*>(QStringLiteral("GeschlechtCB"))->setCurrentIndex(1);
                                 QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OK")), Qt::LeftButton);
                             }},
                            {QStringLiteral("ElternForm"), [](QWidget* d) {
                                 QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
                             }}});
        Click("Add");
    }
    EXPECT_EQ(TestUi().Keys(), QStringList{"AddPartnerBefore"});
    ASSERT_EQ(edited.size(), 1);
    TPerson* child = edited[0];
    EXPECT_EQ(child->GetGivenNames(), QStringLiteral("Zacharias"));
    EXPECT_EQ(child->GetSex(), 2);
    EXPECT_EQ(paul->GetChild(expected), child);
    EXPECT_EQ(paul->ChildIndexOfNthWith(7, nullptr), expected);
    EXPECT_EQ(m_nav->SlotPerson(1), child);
    SetRelativeDialogs(nullptr);
}

// "Hide picture" is checked exactly while the picture is hidden, also when
// the option changed elsewhere (the options dialog) since the menu last opened.
TEST_F(NavigatorTest, HidePictureCheckFollowsThePicture)
{
    QAction* hide = m_form->findChild<QAction*>(QStringLiteral("Bildausblenden1"));
    ASSERT_NE(hide, nullptr);
    QMenu* view = nullptr;
    for (QMenu* menu : m_form->findChildren<QMenu*>())
        if (menu->actions().contains(hide))
            view = menu;
    ASSERT_NE(view, nullptr);
    for (const bool shown : {true, false, true}) {
        Options().NavigatorBild = shown;
        emit view->aboutToShow();
        EXPECT_EQ(hide->isChecked(), !shown) << shown;
    }
    hide->trigger();
    EXPECT_FALSE(Options().NavigatorBild);
    EXPECT_TRUE(hide->isChecked());
}

TEST_F(NavigatorTest, MenuCommandsChangeTheDisplay)
{
    const auto run = [this](const char* name) {
        QAction* action = m_form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    };
    run("Vornamenzuerstanzeigen1");
    EXPECT_TRUE(Options().VornamenZuerstImNavigator);
    EXPECT_EQ(Box("_Person1")->NameText(), GetPersonDisplayName(Find("Karl")));
    EXPECT_TRUE(m_form->findChild<QAction*>(QStringLiteral("Vornamenzuerstanzeigen1"))->isChecked());
    run("Vornamenzuerstanzeigen1");
    EXPECT_EQ(Box("_Person1")->NameText(), GetPersonListName(Find("Karl")));
    run("ShowMiniPics2");
    EXPECT_FALSE(Options().NaviShowMiniPics);
    EXPECT_FALSE(Box("_Person2")->HasPortrait());
    run("ShowMiniPics2");
    EXPECT_TRUE(Box("_Person2")->HasPortrait());
    // The navigator colour through the colour dialog; Cancel keeps it.
    NavigatorDialogs().ChooseColor = [](QColor& c) {
        c = QColor(0x10, 0x20, 0x30);
        return true;
    };
    run("NavigatorfarbeFestlegen1");
    EXPECT_EQ(Options().NavigatorColor, 0x302010);
    EXPECT_EQ(m_nav->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    NavigatorDialogs().ChooseColor = [](QColor& c) {
        c = Qt::red;
        return false;
    };
    run("NavigatorfarbeFestlegen1");
    EXPECT_EQ(Options().NavigatorColor, 0x302010);
    Options().NavigatorColor = 0xDAF5FE;
}

// A box with room for its dates line puts the name at the top, dates or
// not, so that the names of a column stand in one row; the colour-coding
// strip runs the box's height along its right edge.
TEST(NavigatorBox, NameAtTheTopAndTheColourStripAlongTheEdge)
{
    const QColor fill(0xFE, 0xF5, 0xDA), strip(0x45, 0x5C, 0x7C);
    // The first row (from the top) that holds a dark text pixel.
    auto firstTextRow = [&](const QImage& shown) {
        for (int y = 3; y < shown.height() - 3; ++y)
            for (int x = 3; x < shown.width() / 2; ++x)
                if (qGray(shown.pixel(x, y)) < 100)
                    return y;
        return -1;
    };
    struct Case {
        const char* dates;
        bool datesVisible;
        bool atTop;
    } cases[] = {{"1850 - 1920", true, true}, {"", true, true}, {"", false, false}};
    for (const Case& c : cases) {
        TNaviBox box(2, false, nullptr);
        box.resize(180, 60);
        box.SetFonts(10, 8, c.datesVisible);
        box.SetContent(QStringLiteral("Johann Meyer"), QString::fromLatin1(c.dates), fill, false);
        box.SetLineColor(strip, 10);
        const QImage shown = box.grab().toImage();
        const int row = firstTextRow(shown);
        ASSERT_GE(row, 0) << c.dates;
        EXPECT_EQ(row < shown.height() / 4, c.atTop) << c.dates << " visible " << c.datesVisible << " row " << row;
        for (int y : {4, shown.height() / 2, shown.height() - 5})
            EXPECT_EQ(QColor(shown.pixel(shown.width() - 7, y)), strip) << y;
        EXPECT_EQ(QColor(shown.pixel(shown.width() - 14, 4)), fill);
    }
}

TEST_F(NavigatorTest, StartPersonAndColourCoding)
{
    // The popup on Johann's box sets him as the start person.
    Box("_Person2")->ContextMenu(Box("_Person2"), Box("_Person2")->mapToGlobal(QPoint(5, 5)));
    QMenu* popup = m_nav->PersonPopupMenu();
    EXPECT_EQ(m_nav->ContextPerson(), Find("Johann"));
    popup->hide();
    ClearDataModified();
    m_nav->StartPersonClick();
    EXPECT_EQ(StartPerson, Find("Johann"));
    EXPECT_EQ(StartPersonKind, 2);
    EXPECT_TRUE(DataModified);
    ClearDataModified();
    m_nav->StartPersonClick();  // the same again: nothing changed
    EXPECT_FALSE(DataModified);
    m_form->findChild<QAction*>(QStringLiteral("TBStartperson"))->trigger();
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));

    // Colour coding from Johann: his box and his father's show the square.
    QAction* set = m_nav->ColorCodingPopupMenu()->findChild<QAction*>(QStringLiteral("SetNewColorCoding"));
    set->trigger();
    EXPECT_EQ(ColorRootPerson, Find("Johann"));
    EXPECT_TRUE(Box("_Person1")->LineColor().isValid());
    EXPECT_TRUE(Box("_Person2")->LineColor().isValid());
    EXPECT_EQ(Box("_Person1")->LineColor(), QColor(0x45, 0x5C, 0x7C));  // the reference colour
    Show("Karl");
    m_nav->GotoColorCodingPersonClick();
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    m_nav->ColorizeClick();
    EXPECT_TRUE(m_nav->ColorCodingPopupMenu()->isVisible());
    EXPECT_TRUE(m_nav->ColorCodingPopupMenu()->findChild<QAction*>(QStringLiteral("RemoveAllColorCoding"))->isEnabled());
    m_nav->ColorCodingPopupMenu()->hide();
    m_nav->RemoveAllColorCodingClick();
    EXPECT_EQ(ColorRootPerson, nullptr);
    EXPECT_FALSE(Box("_Person1")->LineColor().isValid());
}

// The person popup offers what the place it opens on holds: a person's
// commands on a box with a person, the family sheet only where a
// partnership is shown or has children, and on an empty box or beside the
// boxes only what concerns the whole navigator.
TEST_F(NavigatorTest, ThePopupOffersWhatItOpensOn)
{
    TPrinterConnectThread printers;  // one printer, found at once
    printers.PrinterNames = {QStringLiteral("Stand-in")};
    printers.Done = true;
    struct Restore {
        TPrinterConnectThread* before = PrinterConnectThread;
        ~Restore() { PrinterConnectThread = before; }
    } restore;
    PrinterConnectThread = &printers;
    const QStringList navigatorWide = {"nurRufnamenanzeigen", "Vornamenzuerstanzeigen", "miNaviYearOnly2", "ShowMiniPics",
                                       "PersonentextinKurzform", "Navigatordrucken", "NavigatorfarbeFestlegen"};
    const QStringList forPerson = QStringList{"Personaufrufen1", "ZurMerklisteHinzufuegen", "Personenblattdrucken"};
    const QStringList withFamily = forPerson + QStringList{"Familienblattdrucken"};
    const QStringList personEnd = {"alsStartpersonfestlegen", "LoeschePerson"};
    struct Row {
        const char* centre;
        const char* where;  // a box, or empty: beside the boxes
        const char* person;
        QStringList items;
    };
    const Row rows[] = {
        {"Karl", "_Person1", "Karl", withFamily + personEnd + navigatorWide},
        {"Karl", "_Person0", "Anna", withFamily + personEnd + navigatorWide},
        {"Karl", "_Person2", "Johann", withFamily + personEnd + navigatorWide},
        {"Karl", "_Kind0", "Anton", forPerson + personEnd + navigatorWide},
        {"Karl", "", nullptr, navigatorWide},
        {"Paul", "_Person1", "Paul", forPerson + personEnd + navigatorWide},  // no partner, no children
        {"Paul", "_Kind0", nullptr, navigatorWide},
    };
    QMenu* popup = m_nav->PersonPopupMenu();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.centre) + " " + r.where);
        Show(r.centre);
        QWidget* target = *r.where ? static_cast<QWidget*>(Box(QString::fromLatin1(r.where))) : m_nav;
        ASSERT_TRUE(target && target->isVisible());
        const QPoint at(2, 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &click);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(m_nav->ContextPerson(), r.person ? Find(r.person) : nullptr);
        QStringList shown;
        for (QAction* a : popup->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->objectName();
        QStringList expected = r.items;
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        if (!*r.where)
            SaveScreenshot(popup, QStringLiteral("navigator-popup-beside-the-boxes"));
        popup->hide();
    }
}

TEST_F(NavigatorTest, PrintingTheNavigator)
{
    const TPrinterSystem saved = PrinterSystem();
    PrinterSystem().InstalledPrinters = [] { return QStringList(); };
    PrinterSystem().DefaultPrinter = [] { return QString(); };
    m_form->resize(1200, 700);
    QApplication::processEvents();
    TestUi().Reset();
    QSize page;
    TPageItem item;
    NavigatorDialogs().PrintPages = [&](TPagePrinter& pages) {
        EXPECT_EQ(pages.PageCount(), 1u);
        page = pages.GetPages(1).SizePx;
        item = pages.GetPages(1).Items.front();
        return true;
    };
    m_form->findChild<QAction*>(QStringLiteral("Navigatordrucken1"))->trigger();
    // A wide panel goes onto a landscape page, enlarged by a whole number.
    EXPECT_GT(page.width(), page.height());
    EXPECT_EQ(item.kind, TPageItem::Picture);
    EXPECT_EQ(item.picture.size(), m_nav->size() * m_nav->devicePixelRatio());
    const double scale = item.rect.width() / m_nav->width();
    EXPECT_DOUBLE_EQ(scale, std::floor(scale));
    EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("ErrorPrintingNavigator")));
    // A failed transfer says so.
    NavigatorDialogs().PrintPages = [](TPagePrinter&) { return false; };
    m_form->findChild<QAction*>(QStringLiteral("Navigatordrucken1"))->trigger();
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("ErrorPrintingNavigator")));
    // Built in, without a printer installed: the page goes into a PDF file.
    NavigatorDialogs().PrintPages = nullptr;
    InstallNavigatorHooks();
    if (!GetPrinter()) {
        const QString pdf = m_dir.filePath(QStringLiteral("navigator.pdf"));
        FileDialogAnswer answer;
        answer.path = pdf;
        TestUi().fileAnswers << answer;
        m_form->findChild<QAction*>(QStringLiteral("Navigatordrucken1"))->trigger();
        ASSERT_EQ(TestUi().fileRequests.size(), 1);
        EXPECT_TRUE(TestUi().fileRequests[0].save);
        EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF"));
    }
    PrinterSystem() = saved;
}

}  // namespace
