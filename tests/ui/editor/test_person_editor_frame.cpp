// The person editor's frame: it opens at the page and record asked for,
// keeps its size and place in 96-dpi units, asks for a missing sex, lets a
// plausibility check keep the user on the person, switches its options, and
// changes the input mode through its dialog without ever waiting for a store.

#include "PersonEditorFixture.h"
#include "Screenshots.h"

#include "core/PersonFactModel.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/InputmodeForm.h"
#include "ui/widgets/FormSupport.h"
#include "fileio/DataDump.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// The two hooks are static members of the form and outlive any single test. Tests put lambdas in
// them that hold references to their own local variables, so a hook left in place would be called
// later with variables that are gone. A new static hook replaced by a test belongs into this save
// and restore pair as well.
class PersonEditorFrameFormTest : public PersonEditorFormTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the hooks are saved as it leaves them; TearDown undoes the steps
        // in the opposite order.
        PersonEditorFormTest::SetUp();
        savedAsk_ = TEingabeForm::AskInputMode;
        savedCheck_ = TEingabeForm::CheckPersonWhileTyping;
    }
    void TearDown() override
    {
        TEingabeForm::AskInputMode = savedAsk_;
        TEingabeForm::CheckPersonWhileTyping = savedCheck_;
        PersonEditorFormTest::TearDown();
    }
    // Callers compare the object name of the page, not its index, so the tests do not depend on
    // the order of the pages.
    static QWidget* ActivePage(TEingabeForm& form)
    {
        return form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->currentWidget();
    }
    static QWidget* ActiveFactTab(TEingabeForm& form)
    {
        return form.findChild<QTabWidget*>(QStringLiteral("FactsPageControl"))->currentWidget();
    }

private:
    std::function<int(int, bool)> savedAsk_;
    std::function<bool(TPerson*)> savedCheck_;
};

TEST_F(PersonEditorFrameFormTest, OpensAtThePageAndRecordAskedFor)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    TMyData* birth = p->Data->FindChild(u"BIRT");
    TEingabeForm form;
    // A citation of the birth: the facts page, the birth, its sources tab.
    form.OpenAtPage = 1;
    // The record asked for is not a fact itself but a child of one. The editor has to find the
    // birth above it, select that, and then open the tab that belongs to the citation.
    form.OpenAtRecord = birth->FindChild(u"SOUR");
    form.ShowPerson(p);
    form.show();
    EXPECT_EQ(ActivePage(form)->objectName(), QStringLiteral("TSDaten"));
    EXPECT_EQ(form.State().SelectedFact, birth);
    EXPECT_EQ(ActiveFactTab(form)->objectName(), QStringLiteral("SourcesTabSheet"));
    auto* sources = form.findChild<QListWidget*>(QStringLiteral("FactSourceList"));
    ASSERT_EQ(sources->count(), 1);
    // A linked citation: its page is on the source tab.
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("QuelleSeiteEdit"))->text(), QStringLiteral("Page 13"));
    // The request counts for one opening only. If it stayed set, the next person shown would jump
    // to a page and a record nobody asked for.
    EXPECT_EQ(form.OpenAtPage, 0);
    EXPECT_EQ(form.OpenAtRecord, nullptr);
    form.accept();

    // The person's own note: the notes page; in simple mode the code of the
    // facts page opens the basics page.
    form.OpenAtPage = 6;
    // The record is still null from the first opening, so here the page code alone decides.
    form.ShowPerson(p);
    form.show();
    EXPECT_EQ(ActivePage(form)->objectName(), QStringLiteral("TSAnmerkungen"));
    form.accept();
    Options().InputMode = imSimple;
    form.OpenAtPage = 1;
    form.ShowPerson(p);
    form.show();
    EXPECT_EQ(ActivePage(form)->objectName(), QStringLiteral("TSBasics"));
    form.accept();
    EXPECT_FALSE(DataModified);
}

TEST_F(PersonEditorFrameFormTest, SizeAndPlaceAreRememberedAt96Dpi)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    Options().InputFormWidth = 700;
    Options().InputFormHeight = 500;
    // The pair of -1 must survive a close without a move; a form that wrote its actual position
    // back would replace it.
    Options().InputFormLeft = -1;
    Options().InputFormTop = -1;
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    // At 96 dpi stored units and pixels are the same number. On a screen with 144 dpi the stored
    // 700 would stand for 1050 pixels.
    EXPECT_EQ(form.size(), QSize(700, 500));  // 96 dpi on the test screen
    form.accept();
    // Closing without moving keeps the stored place.
    EXPECT_EQ(Options().InputFormLeft, -1);
    form.ShowPerson(p);
    form.show();
    form.resize(760, 520);
    // The new size is in the options as soon as the window is resized, while the place is checked
    // only after the close.
    EXPECT_EQ(Options().InputFormWidth, 760);
    EXPECT_EQ(Options().InputFormHeight, 520);
    form.move(form.pos() + QPoint(30, 20));
    // The position is read back and not calculated, so the comparison uses the place the window
    // really got.
    const QPoint moved = form.pos();
    form.accept();
    EXPECT_EQ(Options().InputFormLeft, moved.x());  // no main window: the offset to the origin
    EXPECT_EQ(Options().InputFormTop, moved.y());
}

TEST_F(PersonEditorFrameFormTest, AMissingSexIsAskedForInCompleteModeOnly)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    // The record stays and only its value is emptied, so the SEX fact can still be found and
    // selected below.
    p->Data->FindChild(u"SEX")->SetValue(QString());
    // Taken after the sex was emptied, so the comparison at the end measures only what the editor
    // does.
    const QString before = DataDumpText(*AllData);
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    TestUi().answers = {IDYES};
    // Yes means the user wants to enter the sex now: the store gives up with false, and the editor
    // has moved to the SEX fact and its tab.
    EXPECT_FALSE(form.StorePerson(true, true));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("MissingGender")});
    EXPECT_EQ(ActivePage(form)->objectName(), QStringLiteral("TSDaten"));
    EXPECT_EQ(form.State().SelectedFact, p->Data->FindChild(u"SEX"));
    EXPECT_EQ(ActiveFactTab(form)->objectName(), QStringLiteral("SexTabSheet"));
    // No: the store goes on without a sex; without checks nobody is asked.
    TestUi().Reset();
    TestUi().answers = {IDNO};
    EXPECT_TRUE(form.StorePerson(true, true));
    EXPECT_TRUE(form.StorePerson(false, true));
    // Two stores ran but only one key was recorded, so the call with false as its first argument
    // asked nothing.
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("MissingGender")});
    // The sex is still missing, so closing in complete mode can bring the question again. No lets
    // the window close, which the next steps need because they show the same form again.
    TestUi().answers = {IDNO};
    form.accept();
    ASSERT_FALSE(form.isVisible());
    // The simple mode never asks.
    TestUi().Reset();
    Options().InputMode = imSimple;
    form.ShowPerson(p);
    form.show();
    // Checks are asked for here as in the first store, so only the mode can be the reason that no
    // question comes.
    EXPECT_TRUE(form.StorePerson(true, true));
    form.accept();
    EXPECT_EQ(TestUi().Keys(), QStringList());
    // Answering No must not write a sex or anything else into the person.
    EXPECT_EQ(DataDumpText(*AllData), before);
}

TEST_F(PersonEditorFrameFormTest, APlausibilityProblemKeepsTheUserOnThePerson)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    int checks = 0;
    bool goTo = true;
    // Returning true means that the user goes to the problem, and the close is then called off.
    // The lambda holds goTo by reference, so changing the variable later changes the answer
    // without setting the hook again.
    TEingabeForm::CheckPersonWhileTyping = [&](TPerson* checked) {
        EXPECT_EQ(checked, p);
        ++checks;
        return goTo;
    };
    Options().PlausiBeiEingabe = true;
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    form.accept();
    EXPECT_TRUE(form.isVisible());  // the user goes to the problem
    goTo = false;
    // The same window is closed a second time. The check runs again and is not skipped because it
    // was answered before, which makes two calls.
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(checks, 2);
    // Switched off, or in read-only mode, no check runs.
    Options().PlausiBeiEingabe = false;
    form.ShowPerson(p);
    form.show();
    form.accept();
    // The option is switched on again so that the read-only mode alone has to prevent the check.
    Options().PlausiBeiEingabe = true;
    Options().InputMode = imReadOnly;
    form.ShowPerson(p);
    form.show();
    form.accept();
    // The count is still 2 after two more closes, one with the option off and one in read-only
    // mode.
    EXPECT_EQ(checks, 2);
}

TEST_F(PersonEditorFrameFormTest, TheOptionsMenuSwitchesTheEditorOptions)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    // One menu entry stands for two options. With false and true it must show as checked, and
    // switching it off has to clear both, or the entry would come up checked again.
    Options().RufnameOnly = false;
    Options().NoSurname3 = true;
    Options().InternetPersonButton = 1;
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    QMenu* menu = form.OptionsMenu();
    ASSERT_NE(menu, nullptr);
    auto* shortNames = menu->findChild<QAction*>(QStringLiteral("RelativesShortName"));
    auto* internet = menu->findChild<QAction*>(QStringLiteral("ShowInternetIcon"));
    auto* copyQuestion = menu->findChild<QAction*>(QStringLiteral("QuestionCopyToMediaDir"));
    ASSERT_TRUE(shortNames && internet && copyQuestion);
    EXPECT_TRUE(shortNames->isChecked());  // either name option counts
    shortNames->trigger();
    EXPECT_FALSE(Options().RufnameOnly);
    EXPECT_FALSE(Options().NoSurname3);
    EXPECT_FALSE(internet->isChecked());
    internet->trigger();
    // This option is a number, not a yes or no: with 1 the entry is unchecked, and switching it on
    // stores 2.
    EXPECT_EQ(Options().InternetPersonButton, 2);
    // Switching the copy question off asks for the standard answer; Cancel
    // leaves the question on.
    Options().AskCopyToMediaDir = true;
    // The option was changed behind the menu's back. The check mark has to follow first, because a
    // trigger flips the mark it finds.
    form.UpdateOptionsMenu();
    TestUi().answers = {IDCANCEL};
    copyQuestion->trigger();
    EXPECT_TRUE(Options().AskCopyToMediaDir);
    // Triggering a checkable action flips its mark before the question is answered, so Cancel has
    // to put the mark back as well as leave the option alone.
    EXPECT_TRUE(copyQuestion->isChecked());
    TestUi().answers = {IDNO};
    copyQuestion->trigger();
    EXPECT_FALSE(Options().AskCopyToMediaDir);
    // The answer No is kept as the standard answer: from now on files are not copied, and nobody
    // is asked.
    EXPECT_FALSE(Options().CopyToMediaDir);
    // Both triggers asked, the cancelled one too.
    EXPECT_EQ(TestUi().Keys(),
              (QStringList{QStringLiteral("CopyMediaStandardQuestion"), QStringLiteral("CopyMediaStandardQuestion")}));
    form.accept();
    EXPECT_FALSE(DataModified);
}

TEST_F(PersonEditorFrameFormTest, AModeChangeAskedDuringAStoreWaitsWithoutBlocking)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    int asked = 0;
    // The hook stands in for the mode dialog, so no modal window opens. It is given the current
    // mode and whether a choice is forced, and returns the chosen mode as a number.
    TEingabeForm::AskInputMode = [&](int current, bool forced) {
        EXPECT_EQ(current, int(imComplete));
        EXPECT_FALSE(forced);
        ++asked;
        return int(imSimple);
    };
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    // A move runs: the change is put off, not waited for.
    form.State().Navigating = true;
    // The flag is cleared only after this call returns. A key handler that waited for the move to
    // end would therefore hang the test right here.
    QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(asked, 0);
    form.State().Navigating = false;
    // The request put off earlier has to come back by itself; no second key press is sent.
    EXPECT_TRUE(WaitFor([&] { return asked != 0; }));
    // Exactly one question: trying again while the move runs must not pile up several requests.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Options().InputMode, int(imSimple));
    EXPECT_EQ(ActivePage(form)->objectName(), QStringLiteral("TSBasics"));
    form.accept();
    EXPECT_FALSE(DataModified);
}

TEST_F(PersonEditorFrameFormTest, TheForcedModeChoiceOffersSimpleAndCompleteOnly)
{
    TInputmodeForm dialog;
    // Set before Prepare, so the dialog already knows about the forced choice when it sets up its
    // buttons.
    dialog.ForcedChoice = true;
    dialog.Prepare(imReadOnly);
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OK"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("Abbruch"));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("rb_readonly"))->isHidden());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    // The current mode is read-only, which is not on offer here, so nothing is preselected and -1
    // stands for no choice yet.
    EXPECT_EQ(dialog.ChosenMode(), -1);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());  // no way out without a choice
    // close and reject are separate ways out: reject is what Escape calls in a dialog, close is
    // the window's own button. Both have to be refused.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QRadioButton*>(QStringLiteral("rb_simple"))->click();
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ChosenMode(), int(imSimple));
    // The forced state ends with the choice. The flag is cleared and the read-only button is back,
    // so the same dialog can serve an ordinary change next.
    EXPECT_FALSE(dialog.ForcedChoice);
    EXPECT_FALSE(dialog.findChild<QRadioButton*>(QStringLiteral("rb_readonly"))->isHidden());
}

TEST_F(PersonEditorFrameFormTest, TheFactTabsFollowTheKindAndStoreAddressAndPrivacy)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    // The empty residence is added before the form loads the person, so it is in the fact list
    // from the start.
    TMyData* resi = p->Data->AddChildByPath(u"RESI", QString());
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    auto* facts = form.findChild<QTreeView*>(QStringLiteral("IndiBasicDataTree"));
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("FactsPageControl"));
    pages->setCurrentIndex(1);
    // Selecting a fact also stores the one left behind, which the checks below rely on. A failed
    // ASSERT in a lambda leaves only the lambda, so the test itself would go on.
    auto select = [&](const TMyData* node) {
        facts->setCurrentIndex(form.FactModel()->IndexOf(node));
        ASSERT_EQ(form.State().SelectedFact, node);
    };
    // The tab is found through its page widget, since the index of a tab says nothing about its
    // kind.
    auto shown = [&](const char* sheet) {
        return tabs->isTabVisible(tabs->indexOf(form.findChild<QWidget*>(QString::fromLatin1(sheet))));
    };
    const TMyData* death = p->Data->FindChild(u"DEAT");
    select(death);
    EXPECT_TRUE(shown("FactTabSheet") && shown("AddressTabSheet") && shown("SourcesTabSheet") &&
                shown("PrivacyTabSheet"));
    EXPECT_FALSE(shown("NameTabSheet") || shown("GodParentsTabSheet"));
    // isHidden is asked and not isVisible, because a control on a tab that is not in front is
    // never visible even if it was not hidden itself.
    EXPECT_FALSE(form.findChild<QCheckBox*>(QStringLiteral("cbStillborn"))->isHidden());
    select(resi);
    tabs->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("AddressTabSheet")));
    // Key clicks mark the field as edited, as real typing does; setText would leave it looking
    // untouched.
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("_AddrPlaceEdit")), QStringLiteral("Lindenau"));
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("_TelefonEdit")), QStringLiteral("0341 1234"));
    form.findChild<QCheckBox*>(QStringLiteral("PrivacyCheckBox"))->setChecked(true);
    // Nothing is saved by hand: moving on to the death is what writes the address, the phone
    // number and the privacy mark into the residence.
    select(death);
    EXPECT_EQ(resi->GetValueByPath(u"ADDR.CITY"), QStringLiteral("Lindenau"));
    EXPECT_EQ(resi->GetValueByPath(u"PLAC"), QStringLiteral("Lindenau"));  // the empty place takes the city
    EXPECT_EQ(resi->GetValueByPath(u"PHON"), QStringLiteral("0341 1234"));
    EXPECT_EQ(resi->GetValueByPath(u"RESN"), QStringLiteral("confidential"));
    // A burial known without details: typing a place takes the mark away.
    TMyData* burial = p->Data->FindChild(u"BURI");
    ASSERT_NE(burial, nullptr);
    // The value is set before the burial is selected, so that the check box is filled from it.
    burial->SetValue(QStringLiteral("Y"));
    select(burial);
    auto* unknown = form.findChild<QCheckBox*>(QStringLiteral("NoKnownData"));
    EXPECT_TRUE(!unknown->isHidden() && unknown->isEnabled() && unknown->isChecked());
    tabs->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("FactTabSheet")));
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("_FaktPlace")), QStringLiteral("Lindenau"));
    // The box reacts to the typing at once, before anything is stored. It is also disabled, as a
    // fact with a place cannot be without details.
    EXPECT_FALSE(unknown->isEnabled() || unknown->isChecked());
    select(death);
    // The mark goes from the record only when the fact is left; its value is then empty, and the
    // place tells that the burial is known.
    EXPECT_EQ(burial->GetValue(), QString());
    EXPECT_EQ(burial->GetValueByPath(u"PLAC"), QStringLiteral("Lindenau"));
    form.accept();
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(LinkProblems(), QStringList());
}

// On a narrow window every page tab stays in sight (no scroll arrows hide
// the last pages), a caption cut short is given in full as the tab's hint,
// and the input mode in the status line is readable, also after the
// language changed while the editor was open.
TEST_F(PersonEditorFrameFormTest, PageTabsAndTheModeStayReadableOnANarrowWindow)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    // Gathers every finding into one text joined by a bar. Comparing it with the empty text makes
    // a failure print what is cut off, not just that something is.
    auto readable = [](TEingabeForm& form) {
        auto* bar = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabBar();
        QStringList cut;
        // The whole form is searched for clipped texts, but only the input mode counts here;
        // clipped texts elsewhere are passed over.
        for (const QString& finding : ClippedTexts(&form))
            if (finding.startsWith(QStringLiteral("_StatusMode:")))
                cut << finding;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect r = bar->tabRect(i);
            // With a bar 1000 pixels wide, a tab reaching from 950 to 1020 is reported, even
            // though its left part can still be seen.
            if (r.left() < 0 || r.right() > bar->width())
                cut << bar->tabText(i) + QStringLiteral(" out of sight");
            // tabText gives the full caption even when the bar draws it shortened, so the hint has
            // to equal it.
            if (bar->tabToolTip(i) != bar->tabText(i))
                cut << bar->tabText(i) + QStringLiteral(" without its hint");
        }
        return cut.join(u'|').toStdString();
    };
    for (int mode : {imComplete, imSimple}) {
        for (const char* language : {"English", "German"}) {
            // Names the mode and the language in a failure message, since the same checks run for
            // all four combinations.
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(mode).arg(QString::fromLatin1(language)).toStdString());
            ShippedLanguage lang{QString::fromLatin1(language)};
            Options().InputMode = mode;
            Options().InputFormWidth = 1000;
            Options().InputFormHeight = 680;
            Options().InputFormSplitterPos = 220;
            TEingabeForm form;
            form.Retranslate();
            form.ShowPerson(p);
            form.resize(1000, 680);
            form.show();
            QApplication::processEvents();
            EXPECT_EQ(readable(form), "");
            SaveScreenshot(&form, QStringLiteral("editor-narrow-%1-%2").arg(mode).arg(QString::fromLatin1(language)));
            {
                // The other language while the window is open.
                ShippedLanguage other{QString::fromLatin1(language == QByteArray("English") ? "German" : "English")};
                TranslateForm(&form);
                // The event is sent after the controls got their new texts. It lets the form
                // rebuild what it puts together itself, such as the age in the hint line.
                // sendEvent returns only when the event was handled.
                QEvent change(QEvent::LanguageChange);
                QApplication::sendEvent(&form, &change);
                QApplication::processEvents();
                EXPECT_EQ(readable(form), "");
                // The person's age is told in the new language too.
                EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("_Hint"))
                                ->text()
                                .contains(language == QByteArray("English") ? u"Jahre" : u"Years"));
                SaveScreenshot(&form, QStringLiteral("editor-narrow-switched-%1-%2")
                                          .arg(mode)
                                          .arg(QString::fromLatin1(language)));
            }
            form.accept();
        }
    }
    // The loop ends in simple mode, so the complete mode is put back.
    Options().InputMode = imComplete;
}

// Look at the window: the fact tabs of a christening and of a residence,
// in English and German.
TEST_F(PersonEditorFrameFormTest, ScreenshotsOfTheFactTabs)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang{QString::fromLatin1(language)};
        Options().InputFormWidth = 960;
        Options().InputFormHeight = 680;
        Options().InputFormSplitterPos = 220;
        TEingabeForm form;
        form.Retranslate();
        form.OpenAtPage = 1;
        // Opening at the citation selects the birth, so the loop below walks the tabs that this
        // kind of fact shows.
        form.OpenAtRecord = p->Data->FindChild(u"BIRT")->FindChild(u"SOUR");
        form.ShowPerson(p);
        form.show();
        QApplication::processEvents();
        auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("FactsPageControl"));
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            // The picture is named after the tab's object name, so it keeps its name when tabs are
            // hidden or change places.
            SaveScreenshot(&form, QStringLiteral("person-editor-birth-%1-%2")
                                      .arg(QString::fromLatin1(language), tabs->widget(i)->objectName()));
        }
        form.accept();
    }
    // Walking through the tabs and closing in both languages must not count as a change.
    EXPECT_FALSE(DataModified);
}

}  // namespace
}  // namespace wzk::test
