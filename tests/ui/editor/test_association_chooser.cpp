// Adding an association fact in the person editor chooses its person at
// once in the person dialog: typed and clicked as a user does.

#include "../core/GedcomRoundTrip.h"
#include "ModalScript.h"
#include "PersonEditorFixture.h"
#include "Screenshots.h"

#include "core/MyData.h"
#include "core/Person.h"
#include "core/RelativeLinks.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/RelativeDialogs.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Drives the person editor with clicks and keys and checks the association facts that result.
// Dialogs opened on the way are answered by a ModalScript, whose steps name the dialog expected
// and what to do in it; it has to exist before the click that opens the dialog. The results are
// read from the ASSO lines of the persons' records, not only from the boxes. Both tests end by
// accepting the editor and sending the data through a GEDCOM round trip.
class AssociationChooserTest : public PersonEditorFormTest {
protected:
    void SetUp() override
    {
        PersonEditorFormTest::SetUp();
        // Installed after the base fixture is set up, and taken out in TearDown before the base is
        // torn down, so the dialogs never outlast what they work on.
        InstallRelativeDialogs();
    }
    void TearDown() override
    {
        SetRelativeDialogs(nullptr);
        PersonEditorFormTest::TearDown();
    }
    static TPerson* Johann() { return AllData->GetPerson(QStringLiteral("@I1@")); }
    // Collects the values of the ASSO lines directly below the person's record, in their order;
    // each value is the id of the person named. An ASSO line without a value would still add an
    // empty string, so an empty list proves that no line stayed.
    static QStringList AssoLines(const TPerson* p)
    {
        QStringList out;
        for (int i = 0; i < p->Data->ChildCount(); ++i)
            if (const TMyData* c = p->Data->GetChild(i); c->GetTag() == u"ASSO")
                out << c->GetValue();
        return out;
    }
    // In the person dialog: without proposals it offers a new person; turn
    // to the page of all persons, type into its search box, then press a
    // button.
    static ModalScript::Step Answer(const QString& typed, const char* button)
    {
        // The lambda runs later, when the dialog is open, so it copies its arguments. For button
        // only the pointer is copied, so pass a string literal or something that lives as long.
        return {QStringLiteral("PersonenAuswahlForm"), [typed, button](QWidget* dialog) {
                    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QWidget*>(QStringLiteral("NeuePerson")));
                    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
                    auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
                    // A failed ASSERT leaves only this lambda: nothing is typed and no button is
                    // pressed.
                    ASSERT_TRUE(search->isVisible());
                    QTest::keyClicks(search, typed);
                    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::fromLatin1(button)),
                                      Qt::LeftButton);
                }};
    }
};

TEST_F(AssociationChooserTest, AnAddedAssociationNamesThePersonChosenOrGoesAgain)
{
    TEingabeForm form;
    // Answers the question for the kind of fact, so the person dialog is the only one left to
    // script.
    form.ChooseFactKind = [](TPerson*) { return QStringLiteral("ASSO"); };
    form.ShowPerson(Johann());
    form.show();
    // The cases run on the same form and person, one after the other. The first two must leave no
    // line, otherwise it would turn up beside @I2@ in the third.
    const struct {
        const char* name;
        const char* typed;
        const char* button;
        QStringList lines;
        QStringList messages;
    } cases[] = {
        {"cancelled: no line stays", "Wies", "ButtonNein", {}, {}},
        {"the person itself: refused, no line", "Kornfeld, Johann", "ButtonOK", {}, {"PersonSelfNotChoosable"}},
        {"another person: named", "Wies", "ButtonOK", {"@I2@"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the messages of the case before, so Keys() holds only those of this one.
        TestUi().Reset();
        {
            ModalScript script({Answer(QString::fromUtf8(c.typed), c.button)});
            form.FactAddClick();
        }
        EXPECT_EQ(AssoLines(Johann()), c.lines);
        EXPECT_EQ(TestUi().Keys(), c.messages);
    }
    // The line shown names the person; its box shows the name.
    ASSERT_NE(form.State().SelectedFact, nullptr);
    EXPECT_EQ(form.State().SelectedFact->GetTag(), QStringLiteral("ASSO"));
    auto* box = form.findChild<QLineEdit*>(QStringLiteral("FactAssoPersonEdit"));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Wiesner")));
    EXPECT_TRUE(Johann()->Modified);
    // With its relation typed, a click into the box goes to that person.
    auto* relation = form.findChild<QLineEdit*>(QStringLiteral("FactAssoRelaEdit"));
    relation->setFocus();
    QTest::keyClicks(relation, QStringLiteral("Trauzeuge"));
    // The relation is still being typed when the click moves the editor to the other person, so it
    // must reach Johann's record before the move. The check of ASSO.RELA below would find it
    // missing otherwise.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(form.State().CurrentPerson, AllData->GetPerson(QStringLiteral("@I2@")));
    EXPECT_EQ(Johann()->GetValueByPath(u"ASSO.RELA"), QStringLiteral("Trauzeuge"));
    form.accept();
    ExpectGedcomRoundTrip(&LinkProblems);
}

// The association entered the other way round at the person named, with the
// relation typed into the question; cancelling enters nothing.
TEST_F(AssociationChooserTest, TheReverseAssociationIsEnteredAtTheOtherPerson)
{
    // The association is put into the record directly, so this test does not depend on the person
    // dialog.
    TMyData* asso = Johann()->Data->AddChildByPath(u"ASSO", QStringLiteral("@I2@"));
    asso->AddChildByPath(u"RELA", QStringLiteral("Trauzeuge"));
    TPerson* anna = AllData->GetPerson(QStringLiteral("@I2@"));
    TEingabeForm form;
    // Record and page are set before ShowPerson, so that the editor opens with this fact selected;
    // the button below works on the selected fact.
    form.OpenAtRecord = asso;
    form.OpenAtPage = 1;
    form.ShowPerson(Johann());
    form.show();
    ASSERT_EQ(form.State().SelectedFact, asso);
    auto* add = form.findChild<QAbstractButton*>(QStringLiteral("FactPersonAddAsso"));
    ASSERT_TRUE(add->isEnabled());
    SaveScreenshot(&form, QStringLiteral("association-tab"));
    // The arguments are in the opposite order to Answer above: first the button, then the text.
    auto answer = [](const char* button, const char* typed) {
        return ModalScript::Step{QStringLiteral("InputForm"), [button, typed](QWidget* dialog) {
                                     auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("_Text"));
                                     EXPECT_EQ(text->text(), QStringLiteral("Trauzeuge"));
                                     // The question comes filled with the relation of the existing
                                     // association. Without selecting it first, the typing could
                                     // add to it and give "TrauzeugeBrautvater".
                                     text->selectAll();
                                     QTest::keyClicks(text, QString::fromUtf8(typed));
                                     QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::fromLatin1(button)),
                                                       Qt::LeftButton);
                                 }};
    };
    {
        // Cancelling is tried first, because the button is disabled once the reverse association
        // exists. The typed x makes sure there is changed text to discard.
        ModalScript script({answer("Abbruch", "x")});
        QTest::mouseClick(add, Qt::LeftButton);
    }
    EXPECT_EQ(AssoLines(anna), QStringList());
    {
        ModalScript script({answer("OK", "Brautvater")});
        QTest::mouseClick(add, Qt::LeftButton);
    }
    // The new line stands at Anna's record and names Johann, with the relation typed and not the
    // one proposed.
    EXPECT_EQ(AssoLines(anna), QStringList{QStringLiteral("@I1@")});
    EXPECT_EQ(anna->GetValueByPath(u"ASSO.RELA"), QStringLiteral("Brautvater"));
    EXPECT_FALSE(add->isEnabled());
    form.accept();
    ExpectGedcomRoundTrip(&LinkProblems);
}

}  // namespace
}  // namespace wzk::test
