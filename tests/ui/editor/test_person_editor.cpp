// The person editor window: opened on every person of a family and closed
// without typing it leaves the records as read; a typed value is stored with
// today's change stamp; its pages and controls carry their names.

#include "PersonEditorFixture.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "core/PersonFactModel.h"
#include "ui/editor/EingabeForm.h"
#include "dates/DateKeywords.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// One form per mode serves all persons in turn, so the test also covers a form that is shown again
// after it was closed. The data is compared once, after the last mode: a failure there tells that
// something was written, but not for which person or mode.
TEST_F(PersonEditorFormTest, OpeningAndClosingWithoutTypingChangesNothing)
{
    const QString before = DataDumpText(*AllData);
    for (int mode : {imComplete, imSimple, imReadOnly}) {
        Options().InputMode = mode;
        TEingabeForm form;
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        auto* facts = form.findChild<QTreeView*>(QStringLiteral("IndiBasicDataTree"));
        for (TPerson* p : Persons()) {
            form.ShowPerson(p);
            form.show();
            // Every page and every fact visited, nothing typed.
            for (int i = 0; i < pages->count(); ++i)
                if (pages->isTabVisible(i))
                    pages->setCurrentIndex(i);
            if (mode == imComplete) {
                pages->setCurrentIndex(1);
                // With an empty list the loop below would pass without selecting a single fact. It
                // walks the top-level rows only, since the index is asked for without a parent.
                ASSERT_GT(facts->model()->rowCount(), 0);
                for (int i = 0; i < facts->model()->rowCount(); ++i)
                    facts->setCurrentIndex(facts->model()->index(i, 0));
            }
            form.accept();
            // A refused store leaves the window open, so the hidden window shows that the close
            // went through for this person before the next one is loaded.
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(CurrentPerson, p);
        }
    }
    // The text dump cannot show a change that was only marked, so the modified flag is checked as
    // well. The empty key list shows that no question came up on the way.
    EXPECT_EQ(DataDumpText(*AllData), before);
    EXPECT_FALSE(DataModified);
    EXPECT_EQ(TestUi().Keys(), QStringList());
}

TEST_F(PersonEditorFormTest, ATypedValueIsStoredWithTodaysChangeStamp)
{
    // The title is compared with English words below, so the language is fixed before the form is
    // built.
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    ASSERT_NE(p, nullptr);
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    auto* facts = form.findChild<QTreeView*>(QStringLiteral("IndiBasicDataTree"));
    pages->setCurrentIndex(1);
    // The pointer is taken before the edit and read again after the close, so the store has to
    // write into this very record and not put a new one in its place.
    const TMyData* occu = p->Data->FindChild(u"OCCU");
    facts->setCurrentIndex(form.FactModel()->IndexOf(occu));
    auto* value = form.findChild<QLineEdit*>(QStringLiteral("_FaktValue"));
    ASSERT_EQ(value->text(), QStringLiteral("Farmer"));
    // With 12 persons the title must contain " of 12)". The closing bracket is part of the
    // pattern, so a count of 1 cannot be matched by 12.
    EXPECT_TRUE(form.windowTitle().contains(QStringLiteral(" of %1)").arg(Persons().size())))
        << form.windowTitle().toStdString();
    value->setText(QStringLiteral("Miller"));
    // The order matters: setText clears the modified flag of a QLineEdit, so the flag that marks
    // the text as typed has to be set afterwards.
    value->setModified(true);
    auto* date = form.findChild<QLineEdit*>(QStringLiteral("_FaktDate"));
    date->setText(QStringLiteral("1.2.1850"));
    date->setModified(true);
    // No other fact is selected first, so closing alone has to store both fields.
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(TestUi().Keys(), QStringList());
    EXPECT_EQ(occu->GetValue(), QStringLiteral("Miller"));
    // The typed text is read as day, month, year: 1.2.1850 becomes the first of February and not
    // the second of January.
    EXPECT_EQ(HeldDateToGedcom(occu->GetValueByPath(u"DATE")), QStringLiteral("1 FEB 1850"));
    // The expected day is written out, so the check holds only while the clock behind the stamp
    // stands on that day.
    EXPECT_EQ(HeldDateToGedcom(p->Data->GetValueByPath(u"CHAN.DATE")), QStringLiteral("14 DEC 2026"));
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(LinkProblems(), QStringList());
}

// Complete to simple ends on the basics page with the fact list empty; back
// to complete selects the kind of fact shown before.
TEST_F(PersonEditorFormTest, InputModeChangeStoresAndShowsAgain)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    const QString before = DataDumpText(*AllData);
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    auto* facts = form.findChild<QTreeView*>(QStringLiteral("IndiBasicDataTree"));
    pages->setCurrentIndex(1);
    const TMyData* death = p->Data->FindChild(u"DEAT");
    facts->setCurrentIndex(form.FactModel()->IndexOf(death));
    ASSERT_EQ(form.State().SelectedFact, death);
    ASSERT_TRUE(form.ChangeInputMode(imSimple));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TSBasics"));
    EXPECT_EQ(facts->model()->rowCount(), 0);
    // The mode is kept in the global options, not just in the form, so the next editor opens in it
    // too.
    EXPECT_EQ(Options().InputMode, int(imSimple));
    ASSERT_TRUE(form.ChangeInputMode(imComplete));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TSDaten"));
    // The list was emptied in between, so the selection has to be found again from what the form
    // remembered.
    EXPECT_EQ(form.State().SelectedFact, death);
    // A change asked for while a move runs is refused, never waited for.
    form.State().Navigating = true;
    EXPECT_FALSE(form.ChangeInputMode(imSimple));
    // No real move is running that would clear the flag, so the test has to do it before closing.
    form.State().Navigating = false;
    form.accept();
    EXPECT_FALSE(DataModified);
    EXPECT_EQ(DataDumpText(*AllData), before);
}

// The other tests look controls up by these names, and findChild gives null for an unknown one.
// EXPECT is used so that one run reports every missing name.
TEST_F(PersonEditorFormTest, PagesAndControlsCarryTheirNames)
{
    TEingabeForm form;
    for (const char* name :
         {"PageControlMain", "TSBasics", "TSDaten", "TSEltern", "TSPartner", "TSAnmerkungen", "TSQuellen", "TSBilder",
          "TSTasks", "TSLebenslauf", "IndiBasicDataTree", "FactsPageControl", "FactTabSheet", "NameTabSheet",
          "SexTabSheet", "AssoTabSheet", "NotesTabSheet", "_FaktValue", "_FaktDate", "_FaktPlace", "_FaktType",
          "EditVornamen", "EditRufname", "EditGeburtsname", "NameTypeComboBox", "MaleButton", "FemaleButton",
          "UnknownButton", "FactAssoRelaEdit", "FactAssoPersonEdit", "Vater", "Mutter", "IndiSpouseList",
          "KinderChildList", "NoteMemo", "PicView", "CVDataTree", "SBtnOK", "SBtnDelete", "SBtnOptions", "SBtnVor",
          "_Fullname", "_Hint", "ColorCoding"})
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// Look at the window: a person of the sample family on each page, in
// English and in German.
TEST_F(PersonEditorFormTest, Screenshots)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    ASSERT_NE(p, nullptr);
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang{QString::fromLatin1(language)};
        Options().InputFormWidth = 960;
        Options().InputFormHeight = 680;
        Options().InputFormSplitterPos = 220;
        TEingabeForm form;
        form.Retranslate();
        form.resize(900, 600);
        form.ShowPerson(p);
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        for (int i = 0; i < pages->count(); ++i) {
            // Hidden pages are skipped but still counted, so the numbers in the picture names can
            // have gaps.
            if (!pages->isTabVisible(i))
                continue;
            pages->setCurrentIndex(i);
            // Pending layout and paint events have to run first, or the picture could show the
            // page half built.
            QApplication::processEvents();
            SaveScreenshot(&form, QStringLiteral("person-editor-%1-%2").arg(QString::fromLatin1(language)).arg(i));
        }
        form.accept();
    }
    EXPECT_FALSE(DataModified);
}

}  // namespace
}  // namespace wzk::test
