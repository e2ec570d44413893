// The group windows from the main window's commands, in both languages:
// the group criteria and the delete confirmation, the islands window with
// an island deleted, and the common-ancestor choice and window; each with
// its texts readable.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "core/AllData.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/quality/GemVorfahrForm.h"
#include "ui/quality/GroupForms.h"
#include "ui/quality/GroupWiring.h"
#include "ui/quality/InselnForm.h"
#include "ui/quality/VerschmelzlisteForm.h"
#include "ui/widgets/FormSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace wzk::test {
namespace {

class GroupWindows : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallGroupWindows();
        InstallMainCommands();
        InstallOtherMainCommands();
        m_form->UpdateMenuStates();
        GLoeschenForm().AskStartPerson = [this](const QString&, const QString&, bool& confirmed) {
            confirmed = true;
            return Person(m_start);
        };
    }
    void TearDown() override
    {
        GLoeschenForm().AskStartPerson = nullptr;
        OtherCommandWindows().IslandsWindow = nullptr;
        MainFormHooks().Commands.remove(QStringLiteral("AnzeigenGemeinsamerVorfahr"));
        MainFormHooks().Commands.remove(QStringLiteral("InselnZeigen"));
        MainCommandsTest::TearDown();
    }
    static QString Shot(const char* language, const char* name)
    {
        return QStringLiteral("groups-%1-%2").arg(QString::fromLatin1(language), QString::fromLatin1(name));
    }
    const char* m_start = "@I1@";
};

TEST_F(GroupWindows, RelativesAtDepthZeroAreDeletedAfterTheConfirmation)
{
    const struct {
        const char* language;
        const char* start;
        const char* header;
    } cases[] = {{"English", "@I5@", "Delete all persons who"}, {"German", "@I6@", "Alle Personen löschen, die"}};
    int persons = CountAllPersons();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        TranslateForm(&GLoeschenForm());
        TranslateForm(&GruppenLoeschFrage());
        m_start = c.start;
        const QString name = GetPersonListName(Person(c.start));
        ModalScript script({
            {QStringLiteral("GLoeschenForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGLoeschenForm*>(w);
                 form->Criterion(glRelatives)->setChecked(true);
                 EXPECT_TRUE(form->Depth()->isEnabled());
                 form->Depth()->setValue(0);
                 form->Invert()->setChecked(false);
                 SaveScreenshot(form, Shot(c.language, "criteria"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
             }},
            {QStringLiteral("GruppenLoeschFrage"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGruppenLoeschFrage*>(w);
                 EXPECT_EQ(form->Header1()->text(), QString::fromUtf8(c.header));
                 EXPECT_EQ(form->Persons()->count(), 1);
                 EXPECT_TRUE(form->Persons()->item(0)->text().startsWith(name));
                 EXPECT_EQ(form->CountLabel()->text(), QStringLiteral("1"));
                 SaveScreenshot(form, Shot(c.language, "confirm"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 form->findChild<QPushButton*>(QStringLiteral("ButtonJa"))->click();
             }},
        });
        Trigger("BearbeitenGruppelschen");
        EXPECT_EQ(CountAllPersons(), --persons);
        EXPECT_EQ(Person(c.start), nullptr);
        EXPECT_EQ(PersonSelection, nullptr);
    }
}

TEST_F(GroupWindows, AChoiceByHandStartsUncheckedAndDeletesOnlyWhatIsChecked)
{
    const int persons = CountAllPersons();
    ModalScript script({
        {QStringLiteral("GLoeschenForm"),
         [](QWidget* w) {
             auto* form = static_cast<TGLoeschenForm*>(w);
             form->Criterion(glEverybody)->setChecked(true);
             EXPECT_FALSE(form->Invert()->isEnabled());
             form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
         }},
        {QStringLiteral("GruppenLoeschFrage"),
         [persons](QWidget* w) {
             auto* form = static_cast<TGruppenLoeschFrage*>(w);
             EXPECT_EQ(form->Persons()->count(), persons);
             EXPECT_EQ(form->CheckedCount, 0);
             form->findChild<QPushButton*>(QStringLiteral("MarkAlle"))->click();
             EXPECT_EQ(form->CheckedCount, persons);
             form->findChild<QPushButton*>(QStringLiteral("MarkKeine"))->click();
             form->Persons()->item(0)->setCheckState(Qt::Checked);
             form->Persons()->item(1)->setCheckState(Qt::Checked);
             EXPECT_EQ(form->CheckedCount, 2);
             form->findChild<QPushButton*>(QStringLiteral("ButtonJa"))->click();
         }},
    });
    Trigger("BearbeitenGruppelschen");
    EXPECT_EQ(CountAllPersons(), persons - 2);
    QStringList broken;
    AllData->ReportBrokenLinks(&broken);
    EXPECT_TRUE(broken.isEmpty());
}

TEST_F(GroupWindows, NoAtTheConfirmationDeletesNobody)
{
    const int persons = CountAllPersons();
    ModalScript script({
        {QStringLiteral("GLoeschenForm"),
         [](QWidget* w) {
             static_cast<TGLoeschenForm*>(w)->Criterion(glEverybody)->setChecked(true);
             w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
         }},
        {QStringLiteral("GruppenLoeschFrage"),
         [](QWidget* w) {
             static_cast<TGruppenLoeschFrage*>(w)->findChild<QPushButton*>(QStringLiteral("MarkAlle"))->click();
             w->findChild<QPushButton*>(QStringLiteral("ButtonNein"))->click();
         }},
    });
    Trigger("BearbeitenGruppelschen");
    EXPECT_EQ(CountAllPersons(), persons);
    EXPECT_EQ(PersonSelection, nullptr);
}

TEST_F(GroupWindows, IslandsAreListedAndOneIsDeleted)
{
    const struct {
        const char* language;
        const char* fourPersons;
    } cases[] = {{"English", "4 persons"}, {"German", "4 Personen"}};
    int persons = CountAllPersons();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        TranslateForm(&InselnForm());
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("DeleteThisIsle"), IDOK);
        ModalScript script({{QStringLiteral("InselnForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TInselnForm*>(w);
                                 const int islands = form->IslandList()->count();
                                 EXPECT_EQ(form->IsleCount()->text(), QString::number(islands));
                                 // The largest first: the family of four.
                                 EXPECT_EQ(form->IslandList()->item(0)->text(), QString::fromUtf8(c.fourPersons));
                                 EXPECT_EQ(form->PersonsTree()->topLevelItemCount(), 4);
                                 SaveScreenshot(form, Shot(c.language, "islands"));
                                 EXPECT_EQ(ClippedTexts(form), QStringList());
                                 // The last island (one person) goes; the one before is shown.
                                 form->IslandList()->setCurrentRow(islands - 1);
                                 EXPECT_EQ(form->PersonsTree()->topLevelItemCount(), 1);
                                 form->DelGroupClick();
                                 EXPECT_EQ(form->IslandList()->count(), islands - 1);
                                 EXPECT_EQ(form->IslandList()->currentRow(), islands - 2);
                                 EXPECT_EQ(form->PersonsTree()->topLevelItemCount(), 1);
                                 form->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                             }}});
        Trigger("InselnZeigen");
        EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("DeleteThisIsle")));
        EXPECT_EQ(CountAllPersons(), --persons);
    }
}

TEST_F(GroupWindows, CommonAncestorOfTwoSiblingsIsTheirFather)
{
    // The family's persons name it too, as the repair would leave them.
    Person("@I1@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I2@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I3@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    Person("@I4@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    const struct {
        const char* language;
        const char* chart;
    } cases[] = {{"English", "Chart..."}, {"German", "Tafel..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        TranslateForm(&GVAuswahlForm());
        TranslateForm(&GemVorfahrForm());
        ModalScript script({
            {QStringLiteral("GVAuswahlForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGVAuswahlForm*>(w);
                 // Typed in another letter case.
                 form->Person1()->setFocus();
                 form->Person1()->setText(GetPersonListName(Person("@I3@")).toUpper());
                 form->Person2()->setText(GetPersonListName(Person("@I4@")));
                 SaveScreenshot(form, Shot(c.language, "two-persons"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 form->OKClick();
             }},
            {QStringLiteral("GemVorfahrForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGemVorfahrForm*>(w);
                 EXPECT_EQ(form->AncestorBox()->text(), GetPersonListName(Person("@I2@")));
                 EXPECT_EQ(form->LineBoxPerson(0), Person("@I3@"));
                 EXPECT_EQ(form->LineBoxPerson(8), Person("@I4@"));
                 EXPECT_EQ(form->LineBoxPerson(1), nullptr);
                 EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Tafel"))->text(), QString::fromUtf8(c.chart));
                 SaveScreenshot(form, Shot(c.language, "common-ancestor"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 // A click on a box makes its person the current one.
                 form->LineBox(8)->click();
             }},
        });
        Trigger("AnzeigenGemeinsamerVorfahr");
        EXPECT_EQ(CurrentPerson, Person("@I4@"));
        EXPECT_EQ(RememberedPerson1(), Person("@I3@"));
        EXPECT_EQ(RememberedPerson2(), Person("@I4@"));
    }
}

// A line of eight persons fills its eight boxes; one of nine shows the
// three below the ancestor, one box for the two generations between, and
// the last four, the person it leads to at the bottom.
TEST_F(GroupWindows, ALongLineOfTheCommonAncestorShowsItsMiddleInOneBox)
{
    const ShippedLanguage german(QStringLiteral("German"));
    QList<TPerson*> nine;
    for (int i = 0; i < 9; ++i)
        nine << Person(qPrintable(QStringLiteral("@I%1@").arg(1 + i % 4)));
    TCommonAncestry ancestry;
    ancestry.Ancestor = Person("@I2@");
    ancestry.Line1 = nine.mid(0, 8);
    ancestry.Line2 = nine;
    TGemVorfahrForm& form = GemVorfahrForm();
    form.Fill(nine.front(), nine.back(), ancestry);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(form.LineBoxPerson(j), nine[j]) << j;
        EXPECT_FALSE(form.LineBox(j)->text().startsWith(u"...")) << j;
    }
    const int right[8] = {0, 1, 2, -1, 5, 6, 7, 8};
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(form.LineBoxPerson(8 + j), right[j] < 0 ? nullptr : nine[right[j]]) << j;
    EXPECT_EQ(form.LineBox(11)->text(), QStringLiteral("... (2 Generationen)"));
}

TEST_F(GroupWindows, UnknownNamesKeepTheChoiceOpenAndStrangersHaveNoAncestor)
{
    TestUi().Reset();
    ModalScript script({
        {QStringLiteral("GVAuswahlForm"),
         [this](QWidget* w) {
             auto* form = static_cast<TGVAuswahlForm*>(w);
             form->Person1()->setFocus();
             form->Person1()->setText(QStringLiteral("Nobody, Nemo"));
             form->OKClick();
             EXPECT_TRUE(form->isVisible());
             form->Person1()->setText(QString());
             form->OKClick();
             form->Person1()->setText(GetPersonListName(Person("@I3@")));
             form->Person2()->setText(GetPersonListName(Person("@I9@")));
             form->OKClick();
         }},
    });
    Trigger("AnzeigenGemeinsamerVorfahr");
    EXPECT_EQ(TestUi().Keys(),
              (QStringList{QStringLiteral("FirstPersonUnknown"), QStringLiteral("FirstPersonNotEntered"),
                           QStringLiteral("NoCommonAncestor")}));
}

// The two-person charts ask for both persons in the same choice; the
// first typed there is the chart's first person.
TEST_F(GroupWindows, TwoPersonChartsAskForBothPersons)
{
    Person("@I1@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I2@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I3@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    Person("@I4@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    for (int page : {int(cpCommonAncestor), int(cpRelationship)}) {
        SCOPED_TRACE(page);
        int asked = 0;
        ModalScript script({{QStringLiteral("GVAuswahlForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGVAuswahlForm*>(w);
                                 ++asked;
                                 form->Person1()->setText(GetPersonListName(Person("@I3@")));
                                 form->Person2()->setText(GetPersonListName(Person("@I4@")));
                                 form->OKClick();
                             }}});
        ASSERT_TRUE(ShowChart(page, Person("@I5@"), true));
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(LastChart());
    }
}

// Return in the choice of two persons presses OK wherever the keyboard is:
// in a box, on a "..." button, and in the list of names a box offers while
// typing (there it takes the name and goes on: to the other box while that
// is empty, else OK); for the common ancestor and the relationship line alike.
TEST_F(GroupWindows, ReturnPressesOkInTheChoiceOfTwoPersons)
{
    Person("@I1@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I2@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I3@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    Person("@I4@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    const QString second = GetPersonListName(Person("@I4@"));
    const struct {
        int page;
        const char* focus;  // where the keyboard is when Return comes
        bool typed;         // the second name typed, taken from the list
    } cases[] = {{cpCommonAncestor, "LEPerson2", false}, {cpRelationship, "LEPerson1", false},
                 {cpCommonAncestor, "Button1", false},   {cpRelationship, "Button2", false},
                 {cpCommonAncestor, "LEPerson2", true},  {cpRelationship, "LEPerson2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.typed ? " typed " : " ") + std::to_string(c.page));
        bool answered = false;
        ModalScript script({{QStringLiteral("GVAuswahlForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGVAuswahlForm*>(w);
                                 form->Person1()->setText(GetPersonListName(Person("@I3@")));
                                 form->Person2()->clear();
                                 QWidget* at = form->findChild<QWidget*>(QString::fromLatin1(c.focus));
                                 ASSERT_NE(at, nullptr);
                                 at->activateWindow();
                                 at->setFocus();
                                 if (c.typed) {
                                     const QString typed = second.left(second.size() - 2);
                                     QTest::keyClicks(form->Person2(), typed);
                                     // The list follows the keys through the event loop: take the
                                     // name's row only once the list is filtered for all of them.
                                     QAbstractItemView* names = form->Person2()->completer()->popup();
                                     int row = -1;
                                     ASSERT_TRUE(WaitFor([&] {
                                         row = -1;
                                         const QAbstractItemModel* m = names->model();
                                         for (int r = 0; r < m->rowCount(); ++r) {
                                             const QString name = m->index(r, 0).data().toString();
                                             if (!name.startsWith(typed, Qt::CaseInsensitive))
                                                 return false;
                                             if (name == second)
                                                 row = r;
                                         }
                                         return names->isVisible() && row >= 0;
                                     }));
                                     names->setCurrentIndex(names->model()->index(row, 0));
                                     QTest::keyClick(names, Qt::Key_Return);
                                 } else {
                                     form->Person2()->setText(second);
                                     QTest::keyClick(at, Qt::Key_Return);
                                 }
                                 answered = true;
                                 // A dialog Return failed to accept, or one it opened
                                 // instead, is closed by the script at its deadline.
                             }}});
        ShowChart(c.page, Person("@I5@"), true);
        EXPECT_TRUE(answered);
        EXPECT_EQ(GVAuswahlForm().result(), QDialog::Accepted);
        if (c.typed)
            EXPECT_EQ(GVAuswahlForm().Person2()->text(), second);
    }
}

// The merge list's pair by hand: the same choice, without proposals.
TEST_F(GroupWindows, TheMergeListAsksWithoutProposals)
{
    CurrentPerson = Person("@I5@");
    ModalScript script({{QStringLiteral("GVAuswahlForm"), [this](QWidget* w) {
                             auto* form = static_cast<TGVAuswahlForm*>(w);
                             EXPECT_TRUE(form->Person1()->text().isEmpty());
                             EXPECT_TRUE(form->Person2()->text().isEmpty());
                             form->Person1()->setText(GetPersonListName(Person("@I7@")));
                             form->Person2()->setText(GetPersonListName(Person("@I8@")));
                             form->OKClick();
                         }}});
    TPerson* first = nullptr;
    TPerson* second = nullptr;
    ASSERT_TRUE(TVerschmelzlisteForm::AskTwoPersons(QStringLiteral("pair"), first, second));
    EXPECT_EQ(first, Person("@I7@"));
    EXPECT_EQ(second, Person("@I8@"));
}

}  // namespace
}  // namespace wzk::test
