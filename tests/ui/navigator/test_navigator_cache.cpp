// The navigator's display cache with the small family open: boxes of persons
// seen before show their cached texts, and an edit followed by forgetting
// the person's texts shows the new ones.

#include "NavigatorFamily.h"
#include "QuietStart.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "ui/navigator/Navigator.h"
#include "core/AllData.h"
#include "core/InterfaceLanguage.h"
#include "core/LifeDates.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonEditorState.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "settings/OptionMap.h"
#include "settings/Optionen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

class NavigatorCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_globals.Begin();
        SetQuietStartOptions();
        Options().NavigatorGenerations = 6;
        InstallNavigatorHooks();
        m_nav = OpenNavigatorFamily(m_form, m_dir);
        ASSERT_NE(m_nav, nullptr);
        m_karl = Find("Karl");
        m_johann = Find("Johann");
        m_anna = Find("Anna");
        ASSERT_TRUE(m_karl && m_johann && m_anna);
    }
    void TearDown() override
    {
        m_globals.End(m_form);
    }
    static TPerson* Find(const char* given) { return FindFamilyPerson(given); }
    void Show(TPerson* p)
    {
        CurrentPerson = p;
        m_nav->ShowPerson(p);
        QApplication::processEvents();
    }
    // Karl is the centre after a walk to his partner and back: his father's
    // box was stored in the cache on the way.
    void WalkToPartnerAndBack()
    {
        Show(m_karl);
        Show(m_anna);
        Show(m_karl);
        const TNaviSave* cached = FindNaviCacheEntry(m_johann);
        ASSERT_NE(cached, nullptr);
        ASSERT_EQ(cached->NameText, GetPersonListName(m_johann));
    }
    static void Rename(TPerson* p) { p->SetGivenNames(QStringLiteral("Hans")); }
    TNaviBox* FatherBox() const { return m_nav->SlotBox(2); }

    QTemporaryDir m_dir;
    NavigatorTestGlobals m_globals;
    std::unique_ptr<TMainForm> m_form;
    TNavigator* m_nav = nullptr;
    TPerson* m_karl = nullptr;
    TPerson* m_johann = nullptr;
    TPerson* m_anna = nullptr;
};

TEST_F(NavigatorCacheTest, AnEditShowsAfterTheForgetCall)
{
    WalkToPartnerAndBack();
    const QString before = GetPersonListName(m_johann);
    EXPECT_EQ(FatherBox()->NameText(), before);
    Rename(m_johann);
    const QString after = GetPersonListName(m_johann);
    ASSERT_NE(after, before);
    // Not told: the box keeps its cached texts.
    Show(m_karl);
    EXPECT_EQ(FatherBox()->NameText(), before);
    // Told: the texts are built again, and the next walk caches the new ones.
    ForgetNaviTexts(m_johann);
    Show(m_karl);
    EXPECT_EQ(FatherBox()->NameText(), after);
    EXPECT_EQ(FatherBox()->accessibleName().left(after.size()), after);
    Show(m_anna);
    Show(m_karl);
    EXPECT_EQ(FindNaviCacheEntry(m_johann)->NameText, after);
}

// The person editor opened on the centre moves to the father, renames him
// and ends on the partner: its store forgets the father's texts, and the
// navigator does not take the father's old box back into the cache when the
// centre moves to the partner.
TEST_F(NavigatorCacheTest, TheEditorsStoreRefreshesTheBoxes)
{
    WalkToPartnerAndBack();
    MainCommandDialogs().OpenPersonEditor = [this](TPerson*, bool) {
        TPersonEditorState state;
        state.BeginShow(m_johann);
        Rename(m_johann);
        m_johann->SetModified(true);
        state.StorePerson(false, false);
        state.EndShow();
        CurrentPerson = m_anna;
    };
    QTest::mouseClick(m_nav->SlotBox(1), Qt::LeftButton);
    ASSERT_EQ(m_nav->SlotPerson(1), m_anna);
    const QString renamed = GetPersonListName(m_johann);
    ASSERT_TRUE(renamed.contains(QStringLiteral("Hans")));
    Show(m_karl);
    EXPECT_EQ(FatherBox()->NameText(), renamed);
    Show(m_anna);
    Show(m_karl);
    EXPECT_EQ(FatherBox()->NameText(), renamed);
    EXPECT_EQ(FindNaviCacheEntry(m_johann)->NameText, renamed);
}

// A child box and an ancestor box hint at different things (an ancestor's
// hint names the partnership with the box beside it): a person cached from
// one kind of box gets the other kind's hint built, the same as without cache.
TEST_F(NavigatorCacheTest, EachKindOfBoxKeepsItsOwnHint)
{
    TPerson* anton = Find("Anton");
    ASSERT_NE(anton, nullptr);
    const auto hints = [&] {
        Show(m_johann);
        const QString child = m_nav->ChildBox(0)->toolTip();
        EXPECT_EQ(m_nav->ChildAt(0), m_karl);
        Show(anton);
        EXPECT_EQ(m_nav->SlotPerson(2), m_karl);
        return QStringList{child, FatherBox()->toolTip()};
    };
    ClearNaviCache();
    const QStringList fresh = hints();
    ASSERT_NE(fresh[0], fresh[1]);
    EXPECT_TRUE(fresh[1].contains(QStringLiteral("Anna Klein"))) << fresh[1].toStdString();
    // Karl cached from the child box first, then from the ancestor box.
    ClearNaviCache();
    Show(m_johann);
    Show(m_karl);
    ASSERT_NE(FindNaviCacheEntry(m_karl), nullptr);
    EXPECT_TRUE(FindNaviCacheEntry(m_karl)->Hint.isEmpty());
    EXPECT_EQ(hints(), fresh);
    Show(m_johann);
    EXPECT_EQ(hints(), fresh);
}

// The display options change the texts of persons seen before too.
TEST_F(NavigatorCacheTest, DisplayOptionsBuildTheTextsAgain)
{
    Options().NaviYearOnly = true;
    Options().VornamenZuerstImNavigator = false;
    m_johann->SetValueByPath(QStringLiteral("BIRT.DATE"), QStringLiteral("12 MAR 1920"));
    ForgetNaviTexts(m_johann);
    WalkToPartnerAndBack();
    const QString years = FatherBox()->DatesText();
    m_nav->ToggleYearOnly();
    EXPECT_NE(FatherBox()->DatesText(), years);
    EXPECT_EQ(FatherBox()->DatesText(), GetLifeDatesTextForNavigator(m_johann, false));
    m_nav->ToggleYearOnly();
    EXPECT_EQ(FatherBox()->DatesText(), years);
    m_nav->ToggleGivenNamesFirst();
    EXPECT_EQ(FatherBox()->NameText(), GetPersonDisplayName(m_johann));
    m_nav->ToggleGivenNamesFirst();
    EXPECT_EQ(FatherBox()->NameText(), GetPersonListName(m_johann));
}

// The options dialog's OK empties the cache; a navigator colour alone does not.
TEST_F(NavigatorCacheTest, TheOptionsDialogsOkEmptiesTheCache)
{
    WalkToPartnerAndBack();
    TOptionsApplied colours;
    colours.navigatorColours = true;
    NotifyOptionsApplied(colours);
    EXPECT_NE(FindNaviCacheEntry(m_johann), nullptr);
    NotifyOptionsApplied(TOptionsApplied{});
    EXPECT_EQ(NaviCache().Size(), 0);
    EXPECT_EQ(m_nav->SlotPerson(1), m_karl);
}

// Dates and hints are translated texts: a language switch forgets them.
TEST_F(NavigatorCacheTest, ALanguageSwitchForgetsTheTexts)
{
    WalkToPartnerAndBack();
    ActivateInterfaceLanguage();
    const TNaviSave* cached = FindNaviCacheEntry(m_johann);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->NameText.isEmpty() && cached->DatesText.isEmpty() && cached->Hint.isEmpty());
}

// A new file starts with an empty cache.
TEST_F(NavigatorCacheTest, ClosingTheDataEmptiesTheCache)
{
    WalkToPartnerAndBack();
    EXPECT_GT(NaviCache().Size(), 0);
    ClearAllData();
    EXPECT_EQ(NaviCache().Size(), 0);
}

}  // namespace
