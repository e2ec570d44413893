// The main window's navigator commands: going to the start person, the
// colour coding from the main menu, the person text beside the navigator
// (short form, copy), the picture panel's commands, adding a partner and
// the status-bar message.

#include "QuietStart.h"
#include "NavigatorFamily.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/navigator/Navigator.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "ui/widgets/WidgetUi.h"
#include "settings/Optionen.h"

#include <QSlider>
#include <QComboBox>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

class NavigatorMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_globals.Begin();
        m_savedDialogs = NavigatorDialogs();
        MainCommandDialogs().OpenPersonEditor = nullptr;
        Options().Kopie = false;
        Options().OpenLastUsed = false;
        Options().ShowWelcomePage = false;
        Options().ShowGedcomReport = false;
        Options().NavigatorGenerations = 6;
        Options().NavigatorBild = true;
        Options().NavigatorTextKurz = false;
        // The options as the program loads them (the text modules' signs).
        m_savedOptions = Options();
        ResetOptionsToDefaults();
        SetQuietStartOptions();
        Options().NavigatorBild = true;
        Options().NavigatorTextKurz = false;
        InstallNavigatorHooks();
        m_nav = OpenNavigatorFamily(m_form, m_dir);
        ASSERT_NE(m_nav, nullptr);
        Show("Karl");
    }
    void TearDown() override
    {
        m_globals.End(m_form, [this] {
            NavigatorDialogs() = m_savedDialogs;
            Options() = m_savedOptions;
            ClearDataModified();
            StartPerson = nullptr;
            StartPersonKind = 1;
            ColorRootPerson = nullptr;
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
    QAction* Action(const char* name) const { return m_form->findChild<QAction*>(QString::fromLatin1(name)); }
    QPlainTextEdit* Info() const { return m_nav->findChild<QPlainTextEdit*>(QStringLiteral("PersonenInfo")); }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    TNavigator* m_nav = nullptr;
    NavigatorTestGlobals m_globals;
    TOptions m_savedOptions;
    TNavigatorDialogs m_savedDialogs;
};

TEST_F(NavigatorMenuTest, PersonTextShowsEventsInFullAndShortForm)
{
    // The full text carries the life events with the text modules' signs.
    EXPECT_TRUE(Info()->toPlainText().contains(QStringLiteral("* 1950"))) << Info()->toPlainText().toStdString();
    EXPECT_TRUE(Info()->toPlainText().contains(QStringLiteral("+ 2010")));
    const QString full = Info()->toPlainText();
    Action("PersonentextinKurzform1")->trigger();
    EXPECT_TRUE(Options().NavigatorTextKurz);
    EXPECT_TRUE(Action("PersonentextinKurzform1")->isChecked());
    EXPECT_NE(Info()->toPlainText(), full);
    EXPECT_TRUE(Info()->toPlainText().contains(QStringLiteral("1950")));
    // The popup's copy of the item toggles back.
    m_nav->PersonPopupMenu()->findChild<QAction*>(QStringLiteral("PersonentextinKurzform"))->trigger();
    EXPECT_FALSE(Options().NavigatorTextKurz);
    EXPECT_EQ(Info()->toPlainText(), full);

    // Copy: all of it without a selection, the selection otherwise.
    QApplication::clipboard()->clear();
    Action("Personentextkopieren")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              Info()->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTextCursor cursor = Info()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    Info()->setTextCursor(cursor);
    Action("Personentextkopieren")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Berger"));
}

TEST_F(NavigatorMenuTest, StartPersonAndColourCodingFromTheMainMenu)
{
    QAction* gotoStart = Action("zurStartpersongehen1");
    ASSERT_NE(gotoStart, nullptr);
    EXPECT_FALSE(gotoStart->isEnabled());
    EXPECT_FALSE(Action("RemoveAllColorCoding2")->isEnabled());
    EXPECT_FALSE(Action("GotoColorCodingPerson2")->isEnabled());
    ASSERT_TRUE(Action("SetNewColorCoding2")->isEnabled());

    // Karl becomes the fixed start person; from Johann the menu goes back to him.
    StartPersonKind = 2;
    StartPerson = Find("Karl");
    // The button as the user shows it (the stored choice may hide it, and a
    // hidden action is a disabled one).
    Action("TBStartperson")->setVisible(true);
    m_form->UpdateMenuStates();
    ASSERT_TRUE(gotoStart->isEnabled());
    EXPECT_TRUE(Action("TBStartperson")->isEnabled());
    Show("Johann");
    gotoStart->trigger();
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    EXPECT_EQ(CurrentPerson, Find("Karl"));

    // Colour coding from the current person, then go to it and remove it.
    Action("SetNewColorCoding2")->trigger();
    EXPECT_EQ(ColorRootPerson, Find("Karl"));
    EXPECT_TRUE(DataModified);
    EXPECT_TRUE(m_nav->SlotBox(2)->LineColor().isValid());
    ASSERT_TRUE(Action("GotoColorCodingPerson2")->isEnabled());
    Show("Johann");
    Action("GotoColorCodingPerson2")->trigger();
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    Action("RemoveAllColorCoding2")->trigger();
    EXPECT_EQ(ColorRootPerson, nullptr);
    EXPECT_FALSE(m_nav->SlotBox(2)->LineColor().isValid());
    EXPECT_FALSE(Action("RemoveAllColorCoding2")->isEnabled());
    EXPECT_FALSE(Action("GotoColorCodingPerson2")->isEnabled());
}

TEST_F(NavigatorMenuTest, PictureCommands)
{
    auto* panel = m_nav->findChild<QLabel*>(QStringLiteral("_BildPanel"));
    // Hiding the picture from the View menu and from the picture's popup.
    Action("Bildausblenden1")->trigger();
    EXPECT_FALSE(Options().NavigatorBild);
    EXPECT_TRUE(Action("Bildausblenden1")->isChecked());
    EXPECT_EQ(panel->text(), QStringLiteral("Picture switched off"));
    m_nav->BildPopupMenu()->findChild<QAction*>(QStringLiteral("Bildausblenden"))->trigger();
    EXPECT_TRUE(Options().NavigatorBild);
    EXPECT_FALSE(Action("Bildausblenden1")->isChecked());
    EXPECT_NE(panel->text(), QStringLiteral("Picture switched off"));

    // Showing a person with a given picture.
    m_nav->ShowPersonWithPicture(Find("Karl"), 1);
    EXPECT_EQ(m_nav->PictureNumber(), 1);

    // A click on the picture opens the editor on its media page and then
    // shows the person with the main picture.
    QList<std::pair<TPerson*, int>> opened;
    OtherCommandWindows().OpenEditorAtRecord = [&opened](TPerson* p, TMyData*, int page) { opened.append({p, page}); };
    QTest::mouseClick(panel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, Find("Karl"));
    EXPECT_EQ(opened[0].second, 8);
    EXPECT_EQ(m_nav->PictureNumber(), 0);
    // The popup's "Person aufrufen" does the same.
    m_nav->BildPopupMenu()->findChild<QAction*>(QStringLiteral("Personaufrufen"))->trigger();
    EXPECT_EQ(opened.size(), 2);

    // The picture overview: the chosen person and picture in the navigator,
    // then the editor on the media page.
    const auto savedViewer = OtherCommandWindows().PictureViewer;
    OtherCommandWindows().PictureViewer = [this](const QList<TPictureListEntry>& list, int& n) -> TPerson* {
        EXPECT_EQ(list.size(), 1);
        n = 1;
        return Find("Karl");
    };
    InstallOtherMainCommands();
    m_form->UpdateMenuStates();
    Show("Johann");
    Action("AlleProfilbilderzeigen")->trigger();
    EXPECT_EQ(m_nav->SlotPerson(1), Find("Karl"));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].second, 8);
    OtherCommandWindows().PictureViewer = savedViewer;
    OtherCommandWindows().OpenEditorAtRecord = nullptr;
}

// After a click on the picture the main picture shows: the first picture,
// also when a document comes before it among the media.
TEST_F(NavigatorMenuTest, ThePictureClickShowsTheMainPictureBesideADocument)
{
    TPerson* karl = Find("Karl");
    TMyData* document = karl->Data->NewChild(QStringLiteral("OBJE"));
    document->NewChild(QStringLiteral("FILE"))->SetValue(m_dir.filePath(QStringLiteral("letter.pdf")));
    document->NewChild(QStringLiteral("FORM"))->SetValue(QStringLiteral("pdf"));
    document->NewChild(QStringLiteral("TITL"))->SetValue(QStringLiteral("Letter"));
    karl->Data->FindChild(u"OBJE")->SwapPositionWith(document);  // the letter, the grandparents, the flower
    ASSERT_EQ(karl->CountImageMedia(), 2);
    Show("Karl");
    m_nav->ShowPersonWithPicture(karl, 1);
    auto* panel = m_nav->findChild<QLabel*>(QStringLiteral("_BildPanel"));
    EXPECT_EQ(panel->toolTip(), QStringLiteral("Flower"));
    OtherCommandWindows().OpenEditorAtRecord = [](TPerson*, TMyData*, int) {};
    QTest::mouseClick(panel, Qt::LeftButton);
    OtherCommandWindows().OpenEditorAtRecord = nullptr;
    EXPECT_EQ(m_nav->PictureNumber(), 0);
    EXPECT_EQ(panel->toolTip(), QStringLiteral("Grandparents"));
}

// The printed navigator holds the persons and their lines, not the
// controls around them, which stay on screen.
TEST_F(NavigatorMenuTest, ThePrintedPictureLeavesOutTheControls)
{
    m_nav->resize(900, 620);
    QApplication::processEvents();
    const QImage screen = m_nav->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage printed = m_nav->PanelPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(printed.size(), screen.size());
    int controls = 0, boxes = 0;
    for (QWidget* w : m_nav->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->width() < 4 || w->height() < 4)
            continue;
        const QRect r = w->geometry().intersected(QRect(QPoint(0, 0), screen.size()));
        if (r.isEmpty())
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSlider*>(w);
        const bool same = screen.copy(r) == printed.copy(r);
        if (control) {
            ++controls;
            EXPECT_FALSE(same) << w->objectName().toStdString();
        } else if (w->inherits("wzk::TNaviBox")) {
            ++boxes;
            EXPECT_TRUE(same) << w->objectName().toStdString();
        }
        EXPECT_TRUE(w->isVisible());  // back on screen
    }
    EXPECT_GT(controls, 3);
    EXPECT_GT(boxes, 3);
}

TEST_F(NavigatorMenuTest, MenusInBothLanguages)
{
    StartPersonKind = 2;
    StartPerson = Find("Karl");
    for (const char* language : {"English", "German"}) {
        const QString name = QString::fromLatin1(language);
        QAction* item = nullptr;
        for (QAction* a : m_form->LanguageMenu()->actions())
            if (a->data().toString() == name)
                item = a;
        ASSERT_NE(item, nullptr) << language;
        item->trigger();
        Show("Karl");
        m_form->UpdateMenuStates();
        QApplication::processEvents();
        SaveScreenshot(m_form.get(), QStringLiteral("navigator-menu-window-") + name);
        auto* view = m_form->findChild<QMenu*>(QStringLiteral("Ansicht"));
        ASSERT_NE(view, nullptr);
        view->popup(m_form->mapToGlobal(QPoint(40, 30)));
        QApplication::processEvents();
        SaveScreenshot(view, QStringLiteral("navigator-menu-view-") + name);
        view->hide();
        m_nav->OpenBildPopup(m_form->mapToGlobal(QPoint(300, 300)));
        QApplication::processEvents();
        SaveScreenshot(m_nav->BildPopupMenu(), QStringLiteral("navigator-menu-picture-popup-") + name);
        m_nav->BildPopupMenu()->hide();
    }
    // The new items speak German.
    EXPECT_EQ(Action("zurStartpersongehen1")->text(), QStringLiteral("zur &Startperson gehen"));
    EXPECT_EQ(Action("RemoveAllColorCoding2")->text(), QStringLiteral("Farbkodierung &entfernen"));
    EXPECT_EQ(m_nav->BildPopupMenu()->findChild<QAction*>(QStringLiteral("Personaufrufen"))->text(),
              QStringLiteral("Person &aufrufen"));
}

TEST_F(NavigatorMenuTest, ReassigningPicturesToANewFolder)
{
    // The flower lies in the new folder too; the grandparents only in the old one.
    const QString moved = m_dir.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(moved));
    ASSERT_TRUE(QFile::copy(m_dir.filePath(QStringLiteral("flower.png")), moved + QStringLiteral("/flower.png")));
    QStringList titles;
    const auto savedFolder = OtherCommandWindows().ChooseFolder;
    QString answer;
    OtherCommandWindows().ChooseFolder = [&](const QString& title) {
        titles << title;
        return answer;
    };
    ASSERT_TRUE(Action("Bildersuchen1")->isEnabled());
    TestUi().Reset();
    // A cancelled folder choice ends the command.
    Action("Bildersuchen1")->trigger();
    EXPECT_EQ(titles, QStringList{TranslateKey(QStringLiteral("SelectNewPicFolder"))});
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    ClearDataModified();

    answer = moved;
    TestUi().answersByKey.insert(QStringLiteral("XPicsCanBeCopied"), IDYES);
    Action("Bildersuchen1")->trigger();
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("XPicsFound"), QStringLiteral("XPicsCanBeCopied")}));
    EXPECT_TRUE(DataModified);
    EXPECT_TRUE(QFile::exists(moved + QStringLiteral("/grandparents.jpg")));
    TPerson* karl = Find("Karl");
    for (int i = 0; i < karl->CountImageMedia(); ++i)
        EXPECT_TRUE(karl->GetMediaPath(karl->MediaIndexOfImage(i)).startsWith(moved)) << i;

    // A folder without any of the family's files.
    TestUi().Reset();
    answer = m_dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(answer));
    Action("Bildersuchen1")->trigger();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoPicsFound")});
    OtherCommandWindows().ChooseFolder = savedFolder;
    TestUi().answersByKey.remove(QStringLiteral("XPicsCanBeCopied"));
}

TEST_F(NavigatorMenuTest, StatusMessageGoesToItsPanelAndClears)
{
    // The user-interface service's status text (the watch list's report) lands there.
    WidgetUserInterface().SetStatusText(QStringLiteral("Added to the watch list"));
    EXPECT_EQ(m_form->StatusPanel(4)->text(), QStringLiteral("Added to the watch list"));
    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("StatusBarTimer"));
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 20000);
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_TRUE(m_form->StatusPanel(4)->text().isEmpty());
}

}  // namespace
