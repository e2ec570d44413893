// The partnership fact tabs of the partner page as the user sees them: the
// civil and religious boxes by the marriage's type, the unknown mark that
// follows typing, the witnesses' text and persons pages, the captions, the
// tab pictures and the "mehr"/"weniger" switch of the citation; driven on
// the sample family with clicks and keystrokes.

#include "PartnerPageFixture.h"
#include "Screenshots.h"

#include "core/PersonList.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/widgets/ExtendedListBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class PartnershipTabsTest : public PartnerPageTest {
protected:
    void TearDown() override
    {
        ClearPersonSelection();
        PartnerPageTest::TearDown();
    }
    static QTabWidget* Tabs(TEingabeForm& form) { return Find<QTabWidget>(form, "SpousePageControl"); }
    static QString TabIcon(TEingabeForm& form, const char* page)
    {
        return EditorTabIconName(Find<QWidget>(form, page));
    }
    static bool Shown(TEingabeForm& form, const char* name) { return !Find<QWidget>(form, name)->isHidden(); }
};

// The marriage's TYPE chooses the box: civil, religious (three spellings,
// any letter case), or, for any other type, the value box holds the type
// and both boxes go.  The religion shows only with a religious marriage.
TEST_F(PartnershipTabsTest, TheMarriagesTypeTicksItsBox)
{
    struct Case {
        const char* type;
        bool civil, religious, boxes;
        const char* value;  // the value box's text, null: hidden
    };
    const Case cases[] = {
        {"", false, false, true, nullptr},
        {"CIVIL", true, false, true, nullptr},
        {"civil", true, false, true, nullptr},
        {"RELI", false, true, true, nullptr},
        {"Religious", false, true, true, nullptr},
        {"religious MARRIAGE", false, true, true, nullptr},
        {"Kirche und Standesamt", false, false, false, "Kirche und Standesamt"},
    };
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    marr->SetValueByPath(u"RELI", QStringLiteral("ev.-luth."));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        marr->DeleteByPath(u"TYPE");
        if (*c.type)
            marr->SetValueByPath(u"TYPE", QString::fromUtf8(c.type));
        Editor e(Johann(), 1);
        e.Click(marr);
        ASSERT_EQ(e.form.State().SelectedSpouseFact, marr);
        auto* civil = Find<QCheckBox>(e.form, "SpouseCivilCheckBox");
        auto* religious = Find<QCheckBox>(e.form, "SpouseReliCheckBox");
        EXPECT_EQ(civil->isVisible(), c.boxes);
        EXPECT_EQ(religious->isVisible(), c.boxes);
        EXPECT_EQ(civil->isChecked(), c.civil);
        EXPECT_EQ(religious->isChecked(), c.religious);
        auto* value = Find<QLineEdit>(e.form, "_SpouseFaktValue");
        EXPECT_EQ(value->isVisible(), c.value != nullptr);
        if (c.value)
            EXPECT_EQ(value->text(), QString::fromUtf8(c.value));
        auto* religion = Find<QLineEdit>(e.form, "_SpouseFaktReli");
        EXPECT_EQ(religion->isVisible(), c.religious);
        EXPECT_EQ(Find<QLabel>(e.form, "SpouseReliLabel")->isVisible(), c.religious);
        EXPECT_EQ(religion->text(), c.religious ? QStringLiteral("ev.-luth.") : QString());
        e.form.accept();
        // Looked at only: the type and the religion stay as they were.
        EXPECT_EQ(marr->GetValueByPath(u"TYPE"), QString::fromUtf8(c.type));
        EXPECT_EQ(marr->GetValueByPath(u"RELI"), QStringLiteral("ev.-luth."));
    }
}

// Ticking one box unticks the other; the religion comes and goes with the
// religious box, and what the boxes say is stored when the fact is left.
TEST_F(PartnershipTabsTest, TheReligionFollowsTheReligiousBox)
{
    TMyData* f2 = Family("@F2@");
    TMyData* marr = f2->FindChild(u"MARR");
    {
        Editor e(Johann(), 1);
        e.Click(marr);
        auto* civil = Find<QCheckBox>(e.form, "SpouseCivilCheckBox");
        auto* religious = Find<QCheckBox>(e.form, "SpouseReliCheckBox");
        auto* religion = Find<QLineEdit>(e.form, "_SpouseFaktReli");
        EXPECT_FALSE(religion->isVisible());
        QTest::mouseClick(religious, Qt::LeftButton, {}, QPoint(4, religious->height() / 2));
        ASSERT_TRUE(religious->isChecked());
        EXPECT_TRUE(religion->isVisible());
        e.Type("_SpouseFaktReli", QStringLiteral("katholisch"));
        QTest::mouseClick(civil, Qt::LeftButton, {}, QPoint(4, civil->height() / 2));
        EXPECT_TRUE(civil->isChecked());
        EXPECT_FALSE(religious->isChecked());
        EXPECT_FALSE(religion->isVisible());
        QTest::mouseClick(religious, Qt::LeftButton, {}, QPoint(4, religious->height() / 2));
        e.Type("_SpouseFaktReli", QStringLiteral("katholisch"));
        e.Click(f2);
        e.form.accept();
    }
    EXPECT_EQ(marr->GetValueByPath(u"TYPE"), QStringLiteral("RELI"));
    EXPECT_EQ(marr->GetValueByPath(u"RELI"), QStringLiteral("katholisch"));
    ExpectSoundRoundTrip();
}

// "Datum und Ort unbekannt" of a marriage known only to have happened: it
// gives way while a date or place is typed and comes back when both are
// empty again; the typed date replaces the "Y".
TEST_F(PartnershipTabsTest, TypingADateClearsTheUnknownMark)
{
    TMyData* f2 = Family("@F2@");
    TMyData* marr = f2->FindChild(u"MARR");
    marr->DeleteByPath(u"DATE");
    marr->DeleteByPath(u"PLAC");
    marr->SetValue(QStringLiteral("Y"));
    {
        Editor e(Johann(), 1);
        e.Click(marr);
        auto* unknown = Find<QCheckBox>(e.form, "SpouseNoKnownData");
        ASSERT_TRUE(unknown->isVisible());
        EXPECT_TRUE(unknown->isEnabled());
        EXPECT_TRUE(unknown->isChecked());
        EXPECT_EQ(TabIcon(e.form, "SpouseFactTabSheet"), QStringLiteral("empty"));
        e.Type("_SpouseFaktDate", QStringLiteral("5.5.1842"));
        EXPECT_FALSE(unknown->isEnabled());
        EXPECT_FALSE(unknown->isChecked());
        EXPECT_EQ(TabIcon(e.form, "SpouseFactTabSheet"), QStringLiteral("calendar"));
        auto* date = Find<QLineEdit>(e.form, "_SpouseFaktDate");
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        EXPECT_TRUE(unknown->isEnabled());
        EXPECT_TRUE(unknown->isChecked());
        e.Type("_SpouseFaktPlace", QStringLiteral("Leipzig"));
        EXPECT_FALSE(unknown->isChecked());
        e.Type("_SpouseFaktDate", QStringLiteral("5.5.1842"));
        e.Click(f2);
        e.form.accept();
    }
    EXPECT_EQ(marr->GetValue(), QString());
    EXPECT_EQ(HeldDateToGedcom(marr->GetValueByPath(u"DATE")), QStringLiteral("5 MAY 1842"));
    EXPECT_EQ(marr->GetValueByPath(u"PLAC"), QStringLiteral("Leipzig"));
}

// A partnership opens on its marriage when no kind was shown before, not
// on the family's own entry that sorts first.
TEST_F(PartnershipTabsTest, APartnershipOpensOnItsMarriage)
{
    // An engagement before the marriage sorts before it.
    Family("@F1@")->AddChildByPath(u"ENGA", QString())->AddChildByPath(u"DATE", QStringLiteral("3 MAR 1830"));
    Editor e(Johann(), 0);
    EXPECT_EQ(e.form.State().SelectedSpouseFact, Family("@F1@")->FindChild(u"MARR"));
    e.ChoosePartner(1);
    EXPECT_EQ(e.form.State().SelectedSpouseFact, Family("@F2@")->FindChild(u"MARR"));
    e.form.accept();
}

// The captions of the partnership tabs, in the program's own words and in
// both shipped languages.
TEST_F(PartnershipTabsTest, TheBoxesAndTabsCarryTheirCaptions)
{
    struct Case {
        const char* language;  // null: the form's own texts
        const char *more, *childless, *civil, *religious, *cause;
    };
    const Case cases[] = {
        {nullptr, "Sonstiges", "kinderlos", "(standes)amtlich", "kirchlich/religiös", "Grund:"},
        {"German", "Sonstiges", "kinderlos", "(standes)amtlich", "kirchlich/religiös", "Grund:"},
        {"English", "Other", "childless", "civil", "religious", "Cause:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "form");
        std::unique_ptr<ShippedLanguage> language;
        if (c.language)
            language = std::make_unique<ShippedLanguage>(QString::fromLatin1(c.language));
        Editor e(Johann(), 0);
        e.form.Retranslate();
        QTabWidget* tabs = Tabs(e.form);
        EXPECT_EQ(tabs->tabText(tabs->indexOf(Find<QWidget>(e.form, "SpouseMoreTabSheet"))),
                  QString::fromUtf8(c.more));
        EXPECT_EQ(Find<QCheckBox>(e.form, "SpouseNoChildrenCheckBox")->text(), QString::fromUtf8(c.childless));
        EXPECT_EQ(Find<QCheckBox>(e.form, "SpouseCivilCheckBox")->text(), QString::fromUtf8(c.civil));
        EXPECT_EQ(Find<QCheckBox>(e.form, "SpouseReliCheckBox")->text(), QString::fromUtf8(c.religious));
        EXPECT_EQ(Find<QLabel>(e.form, "SpouseCauseLabel")->text(), QString::fromUtf8(c.cause));
        e.form.accept();
    }
}

// The witnesses: a text page with its caption and information button and a
// persons page; the tab opens on the persons when there are any, and the
// pictures tell which page holds something.
TEST_F(PartnershipTabsTest, TheWitnessesHaveATextAndAPersonsPage)
{
    TMyData* f2 = Family("@F2@");
    TMyData* marr = f2->FindChild(u"MARR");
    struct Case {
        const char* text;
        bool person;
        const char *page, *tabIcon, *textIcon, *personsIcon;
    };
    const Case cases[] = {
        {"", false, "TextZeugenTabSheet", "empty", "empty", "empty"},
        {"Carl Weber", false, "TextZeugenTabSheet", "users_men_women", "users_men_women", "empty"},
        {"Carl Weber", true, "PersonenZeugenTabSheet", "users_men_women", "users_men_women", "users_men_women"},
        {"", true, "PersonenZeugenTabSheet", "users_men_women", "empty", "users_men_women"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.person ? " + person" : ""));
        marr->DeleteByPath(u"_WITN");
        while (marr->FindChild(u"_ASSO"))
            marr->DeleteByPath(u"_ASSO");
        if (*c.text)
            marr->SetValueByPath(u"_WITN", QString::fromUtf8(c.text));
        if (c.person) {
            TMyData* link = marr->AddChildByPath(u"_ASSO", QStringLiteral("@I4@"));
            link->AddChildByPath(u"RELA", QStringLiteral("Witness_of_Marriage"));
        }
        Editor e(Johann(), 1);
        e.Click(marr);
        QTabWidget* tabs = Tabs(e.form);
        tabs->setCurrentWidget(Find<QWidget>(e.form, "SpouseWitnessesTabSheet"));
        auto* pages = Find<QTabWidget>(e.form, "SpouseWitnessesPageControl");
        ASSERT_TRUE(pages->isVisible());
        EXPECT_EQ(pages->currentWidget()->objectName(), QString::fromLatin1(c.page));
        EXPECT_EQ(TabIcon(e.form, "SpouseWitnessesTabSheet"), QString::fromLatin1(c.tabIcon));
        EXPECT_EQ(TabIcon(e.form, "TextZeugenTabSheet"), QString::fromLatin1(c.textIcon));
        EXPECT_EQ(TabIcon(e.form, "PersonenZeugenTabSheet"), QString::fromLatin1(c.personsIcon));
        pages->setCurrentWidget(Find<QWidget>(e.form, "TextZeugenTabSheet"));
        EXPECT_EQ(Find<QLabel>(e.form, "LabelZeugen")->text(), QStringLiteral("Trauzeugen:"));
        EXPECT_TRUE(Find<QToolButton>(e.form, "TzInfoButton")->isVisible());
        EXPECT_EQ(Find<QToolButton>(e.form, "TzInfoButton")->toolTip(),
                  QStringLiteral("Die Trauzeugen entweder\nals Text oder als\nPersonen eingeben."));
        EXPECT_EQ(Find<QPlainTextEdit>(e.form, "Trauzeugen")->toPlainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(Find<QListWidget>(e.form, "TrauzeugenList")->count(), c.person ? 1 : 0);
        e.form.accept();
    }
}

// The witnesses' jump buttons sit on the left of their entries; inside a
// person selection there are none, and no way to jump.
TEST_F(PartnershipTabsTest, NoJumpButtonsInsideAPersonSelection)
{
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    marr->AddChildByPath(u"_ASSO", QStringLiteral("@I4@"))->AddChildByPath(u"RELA", QStringLiteral("Witness_of_Marriage"));
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection);
        ClearPersonSelection();
        if (selection) {
            TSelectionNode* last = nullptr;
            for (TPerson* p : {Johann(), Katharina()})
                last = AppendToPersonSelection(last, p);
        }
        Editor e(Johann(), 1);
        e.Click(marr);
        auto* list = qobject_cast<TExtendedListBox*>(Find<QListWidget>(e.form, "TrauzeugenList"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ButtonOrientation(), selection ? TButtonOrientation::None : TButtonOrientation::Left);
        list->setCurrentRow(0);
        emit list->itemActivated(list->item(0));
        EXPECT_EQ(e.form.State().CurrentPerson, selection ? Johann() : AllData->GetPerson(QStringLiteral("@I4@")));
        e.form.accept();
    }
}

// A click in a marker column of the partnership's list opens that tab; the
// sources open on the source of a linked citation.
TEST_F(PartnershipTabsTest, AClickInAMarkerColumnOpensItsTab)
{
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    Editor e(Johann(), 1);
    e.Click(marr);
    QTabWidget* tabs = Tabs(e.form);
    tabs->setCurrentWidget(Find<QWidget>(e.form, "SpouseFactTabSheet"));
    auto click = [&](int column) {
        const QModelIndex at = e.form.SpouseFactModel()->IndexOf(marr).siblingAtColumn(column);
        QTest::mouseClick(e.tree->viewport(), Qt::LeftButton, {}, e.tree->visualRect(at).center());
    };
    click(fcSources);
    EXPECT_EQ(tabs->currentWidget(), Find<QWidget>(e.form, "SpouseSourcesTabSheet"));
    EXPECT_EQ(Find<QTabWidget>(e.form, "SpouseSourcePageControl")->currentWidget(),
              Find<QWidget>(e.form, "SpouseSourcesSourceTabSheet"));
    click(fcNotes);
    EXPECT_EQ(tabs->currentWidget(), Find<QWidget>(e.form, "SpouseNotesTabSheet"));
    // A column without a tab for it leaves the tab as it is.
    click(fcDate);
    EXPECT_EQ(tabs->currentWidget(), Find<QWidget>(e.form, "SpouseNotesTabSheet"));
    e.form.accept();
}

// A partnership fact given another kind opens on the first page of its
// tabs and of its citation's pages.
TEST_F(PartnershipTabsTest, AReplacedFactOpensOnTheFirstPages)
{
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    TestUi().answersByKey[QStringLiteral("ChangeEventNow")] = IDYES;
    TestUi().answersByKey[QStringLiteral("ReplaceThisFact")] = IDYES;
    Editor e(Johann(), 1);
    e.form.ChooseFamilyFactKind = [](TPerson*, int) { return QStringLiteral("ENGA"); };
    e.Click(marr);
    QTabWidget* tabs = Tabs(e.form);
    auto* pages = Find<QTabWidget>(e.form, "SpouseSourcePageControl");
    tabs->setCurrentWidget(Find<QWidget>(e.form, "SpouseSourcesTabSheet"));
    pages->setCurrentWidget(Find<QWidget>(e.form, "SpouseSourcesQualityTabSheet"));
    QTest::mouseClick(Find<QToolButton>(e.form, "SpouseFactReplace"), Qt::LeftButton);
    ASSERT_EQ(marr->GetTag(), QStringLiteral("ENGA"));
    for (QTabWidget* t : {tabs, pages}) {
        SCOPED_TRACE(t->objectName().toStdString());
        int first = 0;
        while (first < t->count() && !t->isTabVisible(first))
            ++first;
        EXPECT_EQ(t->currentIndex(), first);
    }
    e.form.accept();
}

// The family's own entry: its marks on "Sonstiges" with its picture; a
// family with children has "kinderlos" off.
TEST_F(PartnershipTabsTest, TheFamilysMarksShowWithTheirPicture)
{
    TMyData* f2 = Family("@F2@");
    f2->SetValueByPath(u"_TYPE", QStringLiteral("same-sex"));
    f2->SetValueByPath(u"NCHI", QStringLiteral("0"));
    {
        Editor e(Johann(), 1);
        e.Click(f2);
        QTabWidget* tabs = Tabs(e.form);
        tabs->setCurrentWidget(Find<QWidget>(e.form, "SpouseMoreTabSheet"));
        EXPECT_TRUE(Find<QCheckBox>(e.form, "SpouseSameSexCheckBox")->isChecked());
        auto* childless = Find<QCheckBox>(e.form, "SpouseNoChildrenCheckBox");
        EXPECT_FALSE(childless->isChecked());
        EXPECT_FALSE(childless->isEnabled());
        EXPECT_EQ(TabIcon(e.form, "SpouseMoreTabSheet"), QStringLiteral("information"));
        // The marriage: its date and place make the calendar, its source the book.
        e.Click(f2->FindChild(u"MARR"));
        EXPECT_EQ(TabIcon(e.form, "SpouseFactTabSheet"), QStringLiteral("calendar"));
        EXPECT_EQ(TabIcon(e.form, "SpouseSourcesTabSheet"), QStringLiteral("book"));
        EXPECT_EQ(TabIcon(e.form, "SpouseNotesTabSheet"), QStringLiteral("empty"));
        EXPECT_EQ(Find<QLabel>(e.form, "_SpouseFaktLabel")->text(), TranslateKey(QStringLiteral("MARR")) + u':');
        e.form.accept();
    }
    // Seen only: the mark that contradicts the children stays.
    EXPECT_EQ(f2->GetValueByPath(u"NCHI"), QStringLiteral("0"));
}

// "mehr" on the citation page makes room for the internet address and
// offers "weniger"; "weniger" gives the room back and offers the "mehr"
// that tells whether an address hides there.
TEST_F(PartnershipTabsTest, MoreAndLessOpenTheCitationsPage)
{
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    Editor e(Johann(), 1);
    e.form.resize(1000, 1000);
    e.Click(marr);
    QTabWidget* tabs = Tabs(e.form);
    tabs->setCurrentWidget(Find<QWidget>(e.form, "SpouseSourcesTabSheet"));
    auto* split = qobject_cast<QSplitter*>(tabs->parentWidget());
    ASSERT_NE(split, nullptr);
    auto* more = Find<QToolButton>(e.form, "SpouseMoreSourceInfos");
    auto* morePlus = Find<QToolButton>(e.form, "SpouseMoreSourceInfosPlus");
    auto* less = Find<QToolButton>(e.form, "SpouseLessSourceInfos");
    // Down to the least room first.
    QTest::mouseClick(less, Qt::LeftButton);
    const int least = tabs->height();
    EXPECT_TRUE(more->isVisible());
    EXPECT_FALSE(morePlus->isVisible());
    EXPECT_FALSE(less->isVisible());
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_GE(tabs->height(), least + 48);
    EXPECT_FALSE(more->isVisible());
    EXPECT_TRUE(less->isVisible());
    // An internet address: back at the least room the marked "mehr" shows.
    Find<QLineEdit>(e.form, "SpouseQuelleInternetEdit")->setText(QStringLiteral("https://example.org"));
    QTest::mouseClick(less, Qt::LeftButton);
    EXPECT_LT(tabs->height(), least + 48);
    EXPECT_FALSE(more->isVisible());
    EXPECT_TRUE(morePlus->isVisible());
    // Pulled up by the user far enough, "weniger" is offered.
    split->setSizes({split->sizes().value(0) - 80, least + 80});
    EXPECT_TRUE(less->isVisible());
    EXPECT_FALSE(morePlus->isVisible());
    e.form.accept();
}

// Another file opened after the editor was closed: its lists of partners,
// children, siblings and partnership facts keep no rows of the old data.
TEST_F(PartnershipTabsTest, AnotherFileLeavesNoRowsOfTheOldData)
{
    Editor e(Johann(), 1);
    e.form.accept();
    const char* lists[] = {"IndiSpouseList", "KinderChildList"};
    for (const char* name : lists)
        ASSERT_GT(Find<QListWidget>(e.form, name)->count(), 0) << name;
    TestUi().answers = {IDYES, IDYES};
    ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), gimOpen, true));
    RunAfterReadSteps(gimOpen);
    for (const char* name : lists)
        EXPECT_EQ(Find<QListWidget>(e.form, name)->count(), 0) << name;
    EXPECT_EQ(e.form.SpouseFactModel()->RowCount(), 0);
}

// Pictures of the partnership tabs and the fact notes in both languages;
// no text of them is cut.
TEST_F(PartnershipTabsTest, ScreenshotsOfThePartnershipTabs)
{
    TMyData* f2 = Family("@F2@");
    TMyData* marr = f2->FindChild(u"MARR");
    marr->SetValueByPath(u"TYPE", QStringLiteral("RELI"));
    marr->SetValueByPath(u"RELI", QStringLiteral("ev.-luth."));
    marr->SetValueByPath(u"_WITN", QStringLiteral("Carl Weber, Anna Brandt"));
    marr->AddChildByPath(u"_ASSO", QStringLiteral("@I4@"))->AddChildByPath(u"RELA", QStringLiteral("Witness_of_Marriage"));
    marr->AddChildByPath(u"NOTE", QStringLiteral("Aufgeboten am 1. Mai\nin Lindenau"));
    marr->AddChildByPath(u"NOTE", QStringLiteral("Trauung durch Pfarrer Roth"));
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ShippedLanguage lang{QString::fromLatin1(language)};
        const QString l = QString::fromLatin1(language);
        Editor e(Johann(), 1);
        e.form.Retranslate();
        e.form.resize(1000, 760);
        e.Click(marr);
        QTabWidget* tabs = Tabs(e.form);
        const struct {
            const char *tab, *page, *shot;
        } shots[] = {{"SpouseFactTabSheet", nullptr, "data"},
                     {"SpouseWitnessesTabSheet", "TextZeugenTabSheet", "witnesses-text"},
                     {"SpouseWitnessesTabSheet", "PersonenZeugenTabSheet", "witnesses-persons"},
                     {"SpouseNotesTabSheet", nullptr, "notes"},
                     {"SpouseSourcesTabSheet", nullptr, "sources"}};
        for (const auto& s : shots) {
            tabs->setCurrentWidget(Find<QWidget>(e.form, s.tab));
            if (s.page)
                Find<QTabWidget>(e.form, "SpouseWitnessesPageControl")->setCurrentWidget(Find<QWidget>(e.form, s.page));
            SaveScreenshot(&e.form, QStringLiteral("partnership-%1-%2").arg(QString::fromLatin1(s.shot), l));
            EXPECT_EQ(ClippedTexts(&e.form), QStringList()) << s.shot;
        }
        e.Click(f2);
        tabs->setCurrentWidget(Find<QWidget>(e.form, "SpouseMoreTabSheet"));
        SaveScreenshot(&e.form, QStringLiteral("partnership-other-%1").arg(l));
        EXPECT_EQ(ClippedTexts(&e.form), QStringList());
        e.form.accept();
    }
}

}  // namespace
}  // namespace wzk::test
