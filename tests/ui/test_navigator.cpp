// The family navigator in the main window with a small family open: clicks on
// the boxes walk the family, the history goes back and forth, the partner
// button shows the other partnership, the child pages turn, and an empty
// parent slot offers to add the parent.  Screenshots at 5, 6 and 7
// generations, of a person without children and of a small window.

#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "app/ui/MainForm.h"
#include "app/ui/Navigator.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "fileio/FileTypes.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedHooks = MainFormHooks();
        AllData = new TAllData();
        CurrentFileName.clear();
        Options().Kopie = false;
        Options().OpenLastUsed = false;
        Options().ShowWelcomePage = false;
        Options().ShowGedcomReport = false;
        Options().NavigatorGenerations = 6;
        Options().NaviYearOnly = true;
        Options().NaviShowMiniPics = true;
        WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), QStringLiteral("English"));
        InstallNavigatorHooks();
        m_form = std::make_unique<TMainForm>();
        m_form->resize(1200, 800);
        m_form->show();
        m_form->FormShow();
        m_form->TippTimerTimer();
        TestUi().Reset();
        const QString family = m_dir.filePath(QStringLiteral("navigator-family.ged"));
        // Karl's portrait beside the family file.
        const QString picture = m_dir.filePath(QStringLiteral("flower.png"));
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/media/flower.png"), picture));
        QByteArray text = ReadBytes(FixtureDir() + QStringLiteral("/gedcom/navigator-family.ged"));
        text.replace("1 NAME Karl /Berger/\r\n",
                     "1 NAME Karl /Berger/\r\n1 OBJE\r\n2 FILE " + picture.toUtf8() + "\r\n2 FORM png\r\n");
        WriteBytes(family, text);
        ASSERT_TRUE(m_form->OpenFileByName(family));
        m_nav = Navigator();
        ASSERT_NE(m_nav, nullptr);
        Show("Karl");
    }
    void TearDown() override
    {
        m_form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        MainFormHooks() = m_savedHooks;
        FreeLanguageLists();
        SetUiLangName(QString());
    }
    static TPerson* Find(const char* given)
    {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            if (GetPersonListName(p).contains(QString::fromLatin1(given)))
                return p;
        return nullptr;
    }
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
    TMainFormHooks m_savedHooks;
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
    // Six generations: slots up to 31 are shown, 32 and above are not.
    EXPECT_TRUE(Box("_Person31")->isVisible());
    EXPECT_FALSE(Box("_Person32")->isVisible());
}

// The portrait arrives from a worker thread and is kept by file and size:
// coming back to the person loads nothing again.
TEST_F(NavigatorTest, PortraitsLoadInTheBackgroundAndAreCached)
{
    for (int i = 0; i < 200 && m_nav->CachedPortraits() == 0; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    // Wait for the loads of every size the box had while the window settled.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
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
    // Above the missing mother nothing can be added.
    TNaviBox* above = Box("_Person10");
    ASSERT_TRUE(above->isVisible());
    EXPECT_TRUE(above->toolTip().isEmpty());
    EXPECT_FALSE(m_nav->IsSlotFillable(10));
    EXPECT_EQ(above->cursor().shape(), Qt::ArrowCursor);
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
    // The main window's keys: Ctrl+Up to the father, Ctrl+1 to the first child.
    QTest::keyClick(Box("_Person1"), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
    QTest::keyClick(Box("_Person1"), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    // Tab walks the boxes; Enter acts on the focused box.
    Box("_Person1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box("_Person0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box("_Person2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Johann"));
}

TEST_F(NavigatorTest, GenerationsAndScreenshots)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(language);
        m_form->resize(1200, 800);
        Show("Karl");
        for (int g : {5, 6, 7}) {
            m_nav->SetGenerations(g);
            QApplication::processEvents();
            const int last = (1 << (g - 1)) - 1;
            EXPECT_TRUE(Box(QStringLiteral("_Person%1").arg(last))->isVisible()) << g;
            if (g < 7) {
                EXPECT_FALSE(Box(QStringLiteral("_Person%1").arg(last + 1))->isVisible()) << g;
            }
            SaveScreenshot(m_form.get(), QStringLiteral("navigator-%1-generations").arg(g) + suffix);
        }
        EXPECT_EQ(Options().NavigatorGenerations, 7);
        m_nav->SetGenerations(6);
        Show("Paul");
        SaveScreenshot(m_form.get(), QStringLiteral("navigator-no-children") + suffix);
        Show("Karl");
        m_form->resize(640, 420);
        QApplication::processEvents();
        EXPECT_TRUE(Box("_Person1")->isVisible());
        SaveScreenshot(m_form.get(), QStringLiteral("navigator-small") + suffix);
    }
}

}  // namespace
