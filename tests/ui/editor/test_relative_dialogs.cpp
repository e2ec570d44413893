// Linking relatives through the person editor's pages and dialogs, typed
// and clicked as a user does: an existing father found by typing part of
// his name, a new daughter made from the child list's sex menu.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "ModalScript.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/CoreGlobals.h"
#include "core/Ages.h"
#include "core/CallNames.h"
#include "core/Family.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "services/Language.h"
#include "ui/widgets/LookupEdit.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/RelativeDialogs.h"
#include "fileio/GedcomReader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace wzk::test {
namespace {

// Looks a widget up by object name at any depth below w. A wrong name is recorded as a failure but
// does not stop the test: null comes back, so a caller that dereferences the result at once
// crashes right after the message.
template <typename T>
T* Child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Searching for QAbstractButton lets one helper serve push buttons and tool buttons alike. The
// click is delivered synchronously, so when a button runs a modal dialog the call returns only
// after that dialog has closed.
void ClickNamed(QWidget* w, const char* name)
{
    if (auto* b = Child<QAbstractButton>(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces the text by real key events, so the field reacts as it does to a user's typing, which
// setText would not guarantee. An empty text sends no keys and just leaves the field cleared.
void Type(QWidget* w, const char* name, const QString& text)
{
    if (auto* e = Child<QLineEdit>(w, name)) {
        e->clear();
        QTest::keyClicks(e, text);
    }
}

// Shared ground for the tests: fixed clock, set options, installed dialogs and a family loaded on
// demand. Most tests queue a ModalScript, whose steps pair a dialog's name with what to do in it,
// and then make the one click that opens the first dialog. That click blocks until the last dialog
// is closed, so the data is checked after it.
class RelativeDialogsTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        // With a fixed clock, whatever depends on today's date comes out the same on whichever day
        // the tests run.
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        Options().InputMode = imComplete;
        Options().AskNewPersonChange = true;
        InstallRelativeDialogs();
    }
    // The dialogs and the clock are global, so both are taken back here, before the base fixture
    // tears down; otherwise they would leak into tests of other fixtures in the same program.
    void TearDown() override
    {
        SetRelativeDialogs(nullptr);
        ClearFixedNow();
        PersonTest::TearDown();
    }
    // Reads the sample family afresh. Tests that loop call it once a round, so links and persons
    // made in one round do not reach the next. Person pointers from before the call must be looked
    // up again. A failed ASSERT leaves only this method and the caller runs on, which is why
    // callers check the persons they look up.
    void Load()
    {
        ClearAllData();
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), gimOpen, true));
        RunAfterReadSteps(gimOpen);
        // Drops what the import asked and any answer it did not use, so Keys() afterwards lists
        // only questions raised by the test itself.
        TestUi().Reset();
        TestUi().answersByKey["OpenNewPerson"] = IDNO;
    }
    // Both names must match completely, so "Johann Friedrich" is not found as "Johann". The first
    // match in list order wins; null means there is none.
    static TPerson* Named(const QString& given, const QString& surname)
    {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            if (p->GetGivenNames() == given && p->GetSurname() == surname)
                return p;
        return nullptr;
    }
    // Builds the picture's name from language and subject: "English" and "new-person" give
    // "relatives-English-new-person". The language in the name keeps the second round from
    // overwriting the first one's pictures.
    static QString Shot(const char* lang, const char* what)
    {
        return QStringLiteral("relatives-%1-%2").arg(QString::fromLatin1(lang), QString::fromLatin1(what));
    }
};

// Runs the form alone, without the editor. NewPersonSurname and NewPersonGivenNames are globals
// that work both ways: Setup takes the proposal from them and an accepted OK writes the entered
// names back.
TEST_F(RelativeDialogsTest, TheNewPersonDialogProposesChecksAndTrimsTheNames)
{
    TPersSuche1Form form;
    NewPersonSurname = QStringLiteral("Kornfeld");
    NewPersonGivenNames = QStringLiteral("Lotte");
    TNewPersonQuestion father;
    father.Mode = npmFather;
    father.SexPreset = 1;
    form.Setup(father);
    QString caption = TranslateKey(QStringLiteral("Father"));
    // The translated word may begin with a small letter, while the window title begins with a
    // capital. The index needs a non-empty translation.
    caption[0] = caption[0].toUpper();
    {
        // The step runs inside form.exec() below, while the dialog is open. It has to end with an
        // accepted OK, or exec() would not return Accepted.
        ModalScript script({{"PersSuche1Form", [&](QWidget* d) {
                                 EXPECT_EQ(d->windowTitle(), caption);
                                 EXPECT_EQ(Child<QLineEdit>(d, "EditNachnamen")->text(), "Kornfeld");
                                 // With a birth name the caret waits after the given names.
                                 auto* given = Child<QLineEdit>(d, "EditVornamen");
                                 EXPECT_EQ(d->focusWidget(), given);
                                 // The caret stands behind the last letter: "Lotte" has 5 letters,
                                 // so position 5.
                                 EXPECT_EQ(given->cursorPosition(), 5);
                                 auto* sex = Child<QComboBox>(d, "GeschlechtCB");
                                 // The box counts from 0 and the sex codes from 1: preset 1 shows
                                 // as index 0, and index 1, chosen further down, is read back as
                                 // Sex() 2.
                                 EXPECT_EQ(sex->currentIndex(), 0);
                                 // The options button drops its menu just below itself.
                                 auto* button = Child<QAbstractButton>(d, "OptionenButton");
                                 ClickNamed(d, "OptionenButton");
                                 EXPECT_TRUE(form.OptionsMenu()->isVisible());
                                 EXPECT_EQ(form.OptionsMenu()->pos(), button->mapToGlobal(QPoint(0, button->height() + 3)));
                                 form.OptionsMenu()->close();
                                 Type(d, "EditNachnamen", QString());
                                 // Two blanks count as no name. With the surname empty too, OK is
                                 // refused, the dialog stays open and the focus goes to the
                                 // surname.
                                 Type(d, "EditVornamen", QStringLiteral("  "));
                                 ClickNamed(d, "OK");
                                 EXPECT_TRUE(d->isVisible());
                                 EXPECT_EQ(d->focusWidget(), Child<QLineEdit>(d, "EditNachnamen"));
                                 // Set directly because a typed tab could move the focus instead
                                 // of landing in the text. The blank in front and the tab behind
                                 // must both be gone from the accepted name.
                                 Child<QLineEdit>(d, "EditNachnamen")->setText(QStringLiteral(" Zander\t"));
                                 // The name is valid by now, so taking the sex away leaves it as
                                 // the only reason for the second refusal.
                                 sex->setCurrentIndex(-1);
                                 ClickNamed(d, "OK");
                                 EXPECT_TRUE(d->isVisible());
                                 EXPECT_EQ(d->focusWidget(), sex);
                                 sex->setCurrentIndex(1);
                                 ClickNamed(d, "OK");
                             }}});
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    // The whole list is compared: one message for each of the two refused clicks, in that order,
    // and none for the third, which is accepted.
    EXPECT_EQ(TestUi().Keys(), (QStringList{"NoNameEntered", "SelectGender"}));
    EXPECT_EQ(NewPersonSurname, QStringLiteral("Zander"));
    EXPECT_EQ(NewPersonGivenNames, QString());
    EXPECT_EQ(form.Sex(), 2);

    // Switched off, the proposal empties the boxes at once and stays off.
    NewPersonGivenNames = QStringLiteral("Otto");
    SurnameLookupList.Add(QStringLiteral("Haberland"));
    TNewPersonQuestion plain;
    form.Setup(plain);
    // "Zander" comes from the global that the accepted dialog wrote. A question without a preset
    // also clears the sex left from the first run, so Sex() is -1 and no longer 2.
    EXPECT_EQ(form.SurnameEdit()->text(), QStringLiteral("Zander"));
    EXPECT_EQ(form.Sex(), -1);
    auto* propose = form.OptionsMenu()->findChild<QAction*>(QStringLiteral("AutoGebNameOption"));
    ASSERT_NE(propose, nullptr);
    ASSERT_TRUE(propose->isChecked());
    // Triggering the checked action switches it off. The next Setup must not fill the boxes again,
    // and triggering it once more brings "Otto" back without another Setup.
    propose->trigger();
    EXPECT_TRUE(form.SurnameEdit()->text().isEmpty());
    EXPECT_TRUE(form.GivenEdit()->text().isEmpty());
    form.Setup(plain);
    EXPECT_TRUE(form.SurnameEdit()->text().isEmpty());
    propose->trigger();
    EXPECT_EQ(form.GivenEdit()->text(), QStringLiteral("Otto"));
    // The birth name completes from the family's surnames.
    EXPECT_EQ(form.SurnameEdit()->CompletionOf(QStringLiteral("Habe")), QStringLiteral("rland"));
    // The lookup list is global; the surname added for the completion check must not turn up in
    // later tests.
    SurnameLookupList.Clear();
}

// Follows the whole path for a person who already exists: a click into the empty father box, part
// of the name, the list of candidates, the parents dialog, and then the link in the data and the
// text on the page.
TEST_F(RelativeDialogsTest, AnExistingFatherIsFoundByTypingPartOfHisName)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        // Declared before the form, so it outlives it: the form is built, shown and destroyed
        // under the same language.
        ShippedLanguage language{QString::fromLatin1(lang)};
        Load();
        TPerson* margarethe = Named("Margarethe", "Haberland");
        TPerson* christian = Named("Christian", "Kornfeld");
        ASSERT_TRUE(margarethe && christian);
        TEingabeForm form;
        form.Retranslate();
        form.ShowPerson(margarethe);
        form.resize(900, 620);
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TSEltern")));
        // Filled inside the script and checked after it, because the candidate dialog and its list
        // are gone by then.
        QStringList proposals;
        {
            // The steps stand in the order in which the dialogs appear. The script must exist
            // before the click, since the click does not return until all three dialogs are done.
            ModalScript script({
                {"PersSuche1Form",
                 [&](QWidget* d) {
                     // The child's surname is proposed: she has no mother.
                     EXPECT_EQ(Child<QLineEdit>(d, "EditNachnamen")->text(), "Haberland");
                     EXPECT_EQ(Child<QComboBox>(d, "GeschlechtCB")->currentIndex(), 0);  // male
                     // Small letters and mere beginnings are enough: "korn" with "Chr" has to lead
                     // to Kornfeld, Christian and to nobody else, so exactly one proposal is
                     // expected below.
                     Type(d, "EditNachnamen", "korn");
                     Type(d, "EditVornamen", "Chr");
                     SaveScreenshot(d, Shot(lang, "new-person"));
                     EXPECT_EQ(ClippedTexts(d), QStringList());
                     ClickNamed(d, "OK");
                 }},
                {"PersonenAuswahlForm",
                 [&](QWidget* d) {
                     auto* list = Child<QListWidget>(d, "PersonenListe");
                     for (int i = 0; i < list->count(); ++i)
                         proposals << list->item(i)->text();
                     SaveScreenshot(d, Shot(lang, "candidates"));
                     EXPECT_EQ(ClippedTexts(d), QStringList());
                     ClickNamed(d, "ButtonOK");
                 }},
                {"ElternForm",
                 [&](QWidget* d) {
                     // The father's box offers just the person chosen in the step before.
                     EXPECT_EQ(Child<QComboBox>(d, "CBVater")->count(), 1);
                     SaveScreenshot(d, Shot(lang, "parents"));
                     EXPECT_EQ(ClippedTexts(d), QStringList());
                     ClickNamed(d, "OKButton");
                 }},
            });
            // A click into the empty father box, as a user does.
            QTest::mouseClick(Child<QLineEdit>(&form, "Vater"), Qt::LeftButton);
        }
        // Fatal on purpose, as the next line reads proposals[0].
        ASSERT_EQ(proposals.size(), 1);
        EXPECT_TRUE(proposals[0].startsWith(QStringLiteral("Kornfeld"))) << proposals[0].toStdString();
        // Comparing pointers proves that the existing person was linked, not a new one with the
        // same name.
        EXPECT_EQ(margarethe->GetFather(), christian);
        // The father in the navigator's name form, as the further pairs name theirs.
        EXPECT_EQ(Child<QLineEdit>(&form, "Vater")->text(),
                  GetPersonNameText(christian, Options().VornamenZuerstImNavigator, Options().RufnameOnly));
        // The question comes up for an existing father too; the IDNO set in Load answers it.
        EXPECT_TRUE(TestUi().Keys().contains("OpenNewPerson"));
        EXPECT_EQ(LinkProblems(), QStringList());
        SaveScreenshot(&form, Shot(lang, "parents-page"));
        EXPECT_EQ(ClippedTexts(&form), QStringList());
        form.hide();
    }
}

// Here the person is new. The surname proposed from the father is kept and only the given name is
// typed. No step for the candidate dialog is queued: the path goes from the name dialog straight
// to the parents dialog.
TEST_F(RelativeDialogsTest, ANewDaughterIsMadeFromTheChildListsSexMenu)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        ShippedLanguage language{QString::fromLatin1(lang)};
        Load();
        TPerson* georg = Named("Georg", "Kornfeld");
        ASSERT_NE(georg, nullptr);
        const int before = AllData->PersonCount();
        TEingabeForm form;
        form.Retranslate();
        form.ShowPerson(georg);
        form.resize(900, 620);
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TSPartner")));
        auto* children = Child<QListWidget>(&form, "KinderChildList");
        const int childrenBefore = children->count();
        // The family needs at least one child already, so that the new one is seen to be added to
        // a filled list.
        ASSERT_GT(childrenBefore, 0);
        SaveScreenshot(&form, Shot(lang, "partners-page"));
        EXPECT_EQ(ClippedTexts(&form), QStringList());
        {
            ModalScript script({
                {"PersSuche1Form",
                 [&](QWidget* d) {
                     EXPECT_EQ(Child<QLineEdit>(d, "EditNachnamen")->text(), "Kornfeld");
                     // The menu entry alone decides the sex: the dialog opens with index 1, which
                     // becomes sex 2 in the new person.
                     EXPECT_EQ(Child<QComboBox>(d, "GeschlechtCB")->currentIndex(), 1);  // female
                     Type(d, "EditVornamen", "Lotte");
                     ClickNamed(d, "OK");
                 }},
                {"ElternForm",
                 [&](QWidget* d) {
                     auto* father = Child<QComboBox>(d, "CBVater");
                     auto* mother = Child<QComboBox>(d, "CBMutter");
                     EXPECT_EQ(father->currentText(), GetPersonDisplayNameOpt(georg, false));
                     EXPECT_EQ(mother->currentText(),
                               GetPersonDisplayNameOpt(Named("Margarethe", "Haberland"), false));
                     // The same person twice is refused; the dialog stays.
                     const int chosen = mother->currentIndex();
                     // The father stands among the mother's entries as well, at index 0, so this
                     // picks him for both boxes. The earlier index is kept, since the second OK
                     // needs the real mother back.
                     mother->setCurrentIndex(0);
                     ClickNamed(d, "OKButton");
                     EXPECT_TRUE(d->isVisible());
                     EXPECT_TRUE(TestUi().Keys().contains("ParentsMustDiffer"));
                     mother->setCurrentIndex(chosen);
                     ClickNamed(d, "OKButton");
                 }},
            });
            auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenuGeschlecht"), Qt::FindChildrenRecursively);
            ASSERT_NE(menu, nullptr);
            QAction* female = nullptr;
            // Several actions in the form carry this name, so findChild could return one from
            // another menu. The right one is known by its menu's parent, the PartnersPanel; the
            // parent checks keep actions without such a chain from being dereferenced.
            for (QAction* a : form.findChildren<QAction*>(QStringLiteral("GeschlechtWeiblich")))
                if (a->parent() && a->parent()->parent() &&
                    a->parent()->parent()->objectName() == QStringLiteral("PartnersPanel"))
                    female = a;
            ASSERT_NE(female, nullptr);
            // Triggered directly, without popping the menu up, which could block the test. The
            // dialogs run within this call, so the counts can be read right after the block.
            female->trigger();
        }
        EXPECT_EQ(AllData->PersonCount(), before + 1);
        ASSERT_EQ(children->count(), childrenBefore + 1);
        TPerson* lotte = Named("Lotte", "Kornfeld");
        ASSERT_NE(lotte, nullptr);
        EXPECT_EQ(lotte->GetFather(), georg);
        EXPECT_EQ(lotte->GetSex(), 2);
        // The new child is not just appended: the list also makes it the current entry.
        EXPECT_EQ(children->currentItem()->text().contains(QStringLiteral("Lotte")), true);
        EXPECT_EQ(LinkProblems(), QStringList());
        form.hide();
    }
}

// The candidates for a relative carry check marks that act as radio
// buttons: a single proposal is the choice at once, among several nobody is
// taken for the user, and OK takes the check of the page shown.  Driven
// through the editor's father box as a user does.
TEST_F(RelativeDialogsTest, TheCandidatesAreChosenByTheirCheckMarks)
{
    // Compares beginnings because an entry goes on after the name. A missing entry is reported
    // here and null returned, so callers test for null but need no message of their own.
    auto itemStarting = [](QListWidget* list, const char* text) -> QListWidgetItem* {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QString::fromUtf8(text)))
                return list->item(i);
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    };
    // The middle of the row lies on the text, away from the check box, so this covers choosing by
    // the name. Item views take mouse events on their viewport, not on the list widget itself.
    auto clickEntry = [&](QWidget* d, const char* text) {
        auto* list = Child<QListWidget>(d, "PersonenListe");
        if (QListWidgetItem* item = itemStarting(list, text))
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    };
    // Asks the style where it draws the check box, since the place differs between styles. The
    // option needs the row's rectangle and the check and text features; without them the computed
    // box would be off and the click would miss it.
    auto clickCheckBox = [&](QWidget* d, const char* text) {
        auto* list = Child<QListWidget>(d, "PersonenListe");
        QListWidgetItem* item = itemStarting(list, text);
        if (!item)
            return;
        QStyleOptionViewItem opt;
        opt.initFrom(list);
        opt.rect = list->visualItemRect(item);
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    };
    auto clickAllPersonsRow = [](QWidget* d, const char* text) {
        auto* list = Child<QListView>(d, "AlleListe");
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString().startsWith(QString::fromUtf8(text))) {
                // Scrolling comes first because visualRect is relative to the viewport: a
                // rectangle taken before it would point to the old place, or outside the visible
                // part.
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no person " << text;
    };
    // Page 0 holds the proposals, page 1 all persons. Clicking the tab goes the user's way instead
    // of setting the index.
    auto turnTo = [](QWidget* d, int page) {
        auto* tabs = Child<QTabWidget>(d, "PageControl");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
    };
    // Returns the names of all checked entries, so a second check left standing would show up as a
    // longer list. What follows "[" is cut off and the blank before it trimmed, leaving for
    // example "Kornfeld, Karl".
    auto checked = [](QWidget* d) {
        QStringList out;
        auto* list = Child<QListWidget>(d, "PersonenListe");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                out << list->item(i)->text().section(u'[', 0, 0).trimmed();
        return out;
    };
    // The reset makes the message list hold this click alone; an earlier refusal could otherwise
    // pass for this one.
    auto okRefused = [](QWidget* d) {
        TestUi().Reset();
        ClickNamed(d, "ButtonOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(TestUi().Keys(), QStringList{"NoPersonChoosen"});
    };
    // One row is one way through the dialogs. A null act means the candidate dialog is not
    // expected, and then proposals and checkedAtOpen are not looked at. The father's three states
    // decide below which outcome is checked.
    const struct {
        const char* name;
        const char* surname;
        const char* given;
        int proposals;
        QStringList checkedAtOpen;
        std::function<void(QWidget*)> act;
        bool parentsDialog;
        const char* father;  // given names; "" a new person; null none
    } cases[] = {
        {"one proposal: checked at once", "korn", "Chr", 1, {"Kornfeld, Christian"},
         [](QWidget* d) { ClickNamed(d, "ButtonOK"); }, true, "Christian"},
        {"several: nobody taken for the user; the last click holds", "Kornfeld", "", 5, {},
         [&](QWidget* d) {
             // Nothing is checked at opening, so OK must be refused before the first click on an
             // entry.
             okRefused(d);
             clickEntry(d, "Kornfeld, Karl");
             EXPECT_EQ(checked(d), QStringList{"Kornfeld, Karl"});
             clickCheckBox(d, "Kornfeld, Johann Friedrich");
             EXPECT_EQ(checked(d), QStringList{"Kornfeld, Johann Friedrich"});
             // A click on the box of the checked entry keeps it checked.
             clickCheckBox(d, "Kornfeld, Johann Friedrich");
             EXPECT_EQ(checked(d), QStringList{"Kornfeld, Johann Friedrich"});
             ClickNamed(d, "ButtonOK");
         },
         true, "Johann Friedrich"},
        {"several: OK on the page of all persons takes its check only", "Kornfeld", "", 5, {},
         [&](QWidget* d) {
             // Karl stays checked on the first page, yet OK on the second is refused because
             // nobody is checked there. After Jakob is clicked, he becomes the father and Karl's
             // check plays no part.
             clickEntry(d, "Kornfeld, Karl");
             turnTo(d, 1);
             okRefused(d);
             clickAllPersonsRow(d, "Oberholz, Jakob");
             ClickNamed(d, "ButtonOK");
         },
         true, "Jakob"},
        {"several: a new person", "Kornfeld", "Gustav", 0, {}, nullptr, false, ""},
        {"several: the new-person button", "Kornfeld", "", 5, {},
         [&](QWidget* d) {
             // The checked entry must not win over the button: a new person is made although Karl
             // was chosen.
             clickEntry(d, "Kornfeld, Karl");
             ClickNamed(d, "NeuePerson");
         },
         false, ""},
        {"several: cancelled", "Kornfeld", "", 5, {},
         [&](QWidget* d) {
             clickEntry(d, "Kornfeld, Karl");
             ClickNamed(d, "ButtonNein");
         },
         false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        TPerson* margarethe = Named("Margarethe", "Haberland");
        ASSERT_NE(margarethe, nullptr);
        const int before = AllData->PersonCount();
        TEingabeForm form;
        form.ShowPerson(margarethe);
        form.resize(900, 620);
        form.show();
        Child<QTabWidget>(&form, "PageControlMain")->setCurrentWidget(Child<QWidget>(&form, "TSEltern"));
        // The steps capture the row and the helpers by reference. That holds because the script
        // lives in an inner block and ends before any of them does.
        QList<ModalScript::Step> steps{{"PersSuche1Form", [&](QWidget* d) {
                                            Type(d, "EditNachnamen", QString::fromUtf8(c.surname));
                                            Type(d, "EditVornamen", QString::fromUtf8(c.given));
                                            ClickNamed(d, "OK");
                                        }}};
        // Only rows that reach the candidate dialog queue this step. It checks the state at
        // opening, the same for each of them: first page shown and focus on OK, even when nobody
        // is checked yet. Then the row's own clicks follow.
        if (c.act)
            steps << ModalScript::Step{"PersonenAuswahlForm", [&](QWidget* d) {
                                           EXPECT_EQ(Child<QListWidget>(d, "PersonenListe")->count(), c.proposals);
                                           EXPECT_EQ(checked(d), c.checkedAtOpen);
                                           EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentIndex(), 0);
                                           EXPECT_EQ(d->focusWidget(), Child<QWidget>(d, "ButtonOK"));
                                           c.act(d);
                                       }};
        // In this table only a father who already exists passes through the parents dialog; a new
        // one is linked without it.
        if (c.parentsDialog)
            steps << ModalScript::Step{"ElternForm", [](QWidget* d) { ClickNamed(d, "OKButton"); }};
        {
            ModalScript script(steps);
            QTest::mouseClick(Child<QLineEdit>(&form, "Vater"), Qt::LeftButton);
        }
        TPerson* father = margarethe->GetFather();
        // Null has to be tested before the empty string, since the next branch reads the first
        // character. Null expects no father and an unchanged count, "" one person more, and a name
        // an existing person with the count unchanged.
        if (!c.father) {
            EXPECT_EQ(father, nullptr);
            EXPECT_EQ(AllData->PersonCount(), before);
        } else if (!*c.father) {
            ASSERT_NE(father, nullptr);
            EXPECT_EQ(AllData->PersonCount(), before + 1);
            EXPECT_EQ(father->GetSurname(), QStringLiteral("Kornfeld"));
        } else {
            ASSERT_NE(father, nullptr);
            EXPECT_EQ(father->GetGivenNames(), QString::fromUtf8(c.father));
            EXPECT_EQ(AllData->PersonCount(), before);
        }
        EXPECT_EQ(LinkProblems(), QStringList());
        form.hide();
    }
}

// Without proposals the dialog stays on its first page and offers a new
// person; OK without a check is refused there too.  Pictured with several
// proposals and with none, in both languages.
TEST_F(RelativeDialogsTest, TheCandidateDialogWithoutProposalsOffersANewPerson)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        ShippedLanguage language{QString::fromLatin1(lang)};
        Load();
        TCandidateChoice several;
        several.Label = QStringLiteral("Kornfeld, ...");
        // Both flags of each entry are true, yet with three proposals none may be taken by itself:
        // the first OK below is still refused.
        for (const char* given : {"Georg", "Christian", "Johann Friedrich"})
            several.Proposals << TPersonEntry{GetNameWithLifeSpan(Named(QString::fromLatin1(given), "Kornfeld")),
                                              Named(QString::fromLatin1(given), "Kornfeld"), true, true};
        TCandidateChoice none;
        none.Label = QStringLiteral("Zander, Otto");
        const struct {
            const char* shot;
            const TCandidateChoice* choice;
            const char* focus;
            const char* button;
            int result;
        } cases[] = {
            {"candidates-several", &several, "ButtonOK", "ButtonNein", caCancel},
            {"candidates-none", &none, "NeuePerson", "NeuePerson", caNewPerson},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shot);
            // A marker that is neither null nor a person and is never dereferenced. Finding null
            // afterwards proves that ChooseCandidate cleared it, both on cancelling and on asking
            // for a new person.
            TPerson* chosen = reinterpret_cast<TPerson*>(1);
            int result = -1;
            {
                ModalScript script({{"PersonenAuswahlForm", [&](QWidget* d) {
                                         EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentIndex(), 0);
                                         // With proposals the focus starts on OK; without any it
                                         // starts on the button for a new person.
                                         EXPECT_EQ(d->focusWidget(), Child<QWidget>(d, c.focus));
                                         EXPECT_EQ(Child<QLabel>(d, "LabelPerson")->text(), c.choice->Label);
                                         SaveScreenshot(d, Shot(lang, c.shot));
                                         EXPECT_EQ(ClippedTexts(d), QStringList());
                                         // Needed in each round, or the refusal from the round
                                         // before would still be in the list and the comparison
                                         // with a single key would fail.
                                         TestUi().Reset();
                                         ClickNamed(d, "ButtonOK");
                                         EXPECT_TRUE(d->isVisible());
                                         EXPECT_EQ(TestUi().Keys(), QStringList{"NoPersonChoosen"});
                                         // The page of all persons, nobody checked there.
                                         auto* tabs = Child<QTabWidget>(d, "PageControl");
                                         QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                                           tabs->tabBar()->tabRect(1).center());
                                         // The second page is not narrowed by the name asked for:
                                         // it has one row for each person in the data, with or
                                         // without proposals.
                                         EXPECT_EQ(Child<QListView>(d, "AlleListe")->model()->rowCount(),
                                                   AllData->PersonCount());
                                         SaveScreenshot(d, Shot(lang, c.shot) + QStringLiteral("-all"));
                                         EXPECT_EQ(ClippedTexts(d), QStringList());
                                         ClickNamed(d, c.button);
                                     }}});
                // Called directly, not through the editor, so the return code and the chosen
                // person can be checked on their own.
                result = RelativeDialogs().ChooseCandidate(*c.choice, chosen);
            }
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(chosen, nullptr);
        }
    }
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

// Uses the form without exec(), and so without a script: it is filled by Setup, changed through
// its list and read back into the same choice.
TEST_F(RelativeDialogsTest, TheChildChoiceReadsBackWhatIsTicked)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        ShippedLanguage language{QString::fromLatin1(lang)};
        Load();
        TChildrenChoice choice;
        choice.CommonChildrenMode = true;
        choice.LabelFather = QStringLiteral("Kornfeld, Georg");
        choice.LabelMother = QStringLiteral("Haberland, Margarethe");
        for (const char* given : {"Heinrich", "Sophie", "Wilhelm"})
            choice.Children << TPersonEntry{QString::fromLatin1(given), Named(QString::fromLatin1(given), "Kornfeld")};
        // Wilhelm is the third entry and starts both disabled and unticked; the other two keep the
        // defaults of their flags.
        choice.Children[2].Enabled = choice.Children[2].Checked = false;
        TKinderForm form;
        form.Setup(choice);
        form.show();
        // The common-children mode swaps the two panels. The form has to be shown first, because
        // isVisible() is false for children of a hidden window.
        EXPECT_TRUE(Child<QWidget>(&form, "GemeinsameKinder")->isVisible());
        EXPECT_FALSE(Child<QWidget>(&form, "Kinder")->isVisible());
        auto* list = Child<QListWidget>(&form, "KinderListe");
        EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEnabled);
        list->item(0)->setCheckState(Qt::Unchecked);  // as a click on its box does
        SaveScreenshot(&form, Shot(lang, "children"));
        EXPECT_EQ(ClippedTexts(&form), QStringList());
        // Read overwrites the flags in the choice from the list. Heinrich, unticked above, turns
        // false; Sophie, never touched, stays true; Wilhelm stays false as he was set up.
        form.Read(choice);
        EXPECT_FALSE(choice.Children[0].Checked);
        EXPECT_TRUE(choice.Children[1].Checked);
        EXPECT_FALSE(choice.Children[2].Checked);
    }
}

}  // namespace
}  // namespace wzk::test
