// The further parent pairs on the parents page of the person editor, and
// the relatives overview beside the pages: pedigree boxes written when the
// person is stored, a pair deleted without touching its parents' other
// children, the parents of two pairs in the overview and its unlink menu.

#include "../core/GedcomRoundTrip.h"
#include "../core/ParentPairsFixture.h"
#include "PersonEditorFixture.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "core/Family.h"
#include "core/ParentRelations.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/ParentPairsPage.h"
#include "fileio/GedcomReader.h"
#include "services/Language.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class ParentPairsPageTest : public ParentPairsFixture {
protected:
    void SetUp() override
    {
        ParentPairsFixture::SetUp();
        Options().InputMode = imComplete;
    }
    template <typename W>
    static W* Find(QWidget& form, const char* name)
    {
        return form.findChild<W*>(QString::fromLatin1(name));
    }
};

TEST_F(ParentPairsPageTest, PedigreeBoxesAreWrittenWhenThePersonIsStored)
{
    TPerson* clara = P("@I3@");
    TEingabeForm form;
    form.ShowPerson(clara);
    form.show();
    auto* pages = Find<QTabWidget>(form, "PageControlMain");
    pages->setCurrentIndex(epParents);
    auto* list = Find<QListWidget>(form, "IndiParentsList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("Dieter")));
    EXPECT_TRUE(Find<QGroupBox>(form, "ParentsGroupBox")->isVisible());
    EXPECT_TRUE(Find<QLineEdit>(form, "MoreVater")->text().contains(QStringLiteral("Dieter")));
    // The further pair adopted, the birth mother marked as such, stored by the move.
    Find<QComboBox>(form, "MoreVaterStatus")->setCurrentIndex(prsAdopted);
    Find<QComboBox>(form, "MoreMutterStatus")->setCurrentIndex(prsAdopted);
    Find<QComboBox>(form, "VaterStatus")->setCurrentIndex(prsFoster);
    ASSERT_TRUE(form.StorePerson(true, true));
    EXPECT_EQ(clara->Data->FindChildN(u"FAMC", 1)->GetValueByPath(u"PEDI"), QStringLiteral("adopted"));
    EXPECT_EQ(GetPedigreeIndex(clara, 0, QStringLiteral("_FREL")), prsFoster);
    EXPECT_EQ(GetPedigreeIndex(clara, 0, QStringLiteral("_MREL")), prsBirth);
    // Shown again, the boxes read what was written.
    form.ShowPerson(clara);
    EXPECT_EQ(Find<QComboBox>(form, "MoreMutterStatus")->currentIndex(), int(prsAdopted));
    EXPECT_EQ(Find<QComboBox>(form, "VaterStatus")->currentIndex(), int(prsFoster));
    form.accept();
    ExpectGedcomRoundTrip([] { return LinkProblems(); });
}

TEST_F(ParentPairsPageTest, DeletingAPairKeepsTheAdoptiveParentsOtherChildren)
{
    TestUi().answersByKey.insert(QStringLiteral("RemoveLink2"), IDYES);
    TPerson* clara = P("@I3@");
    TEingabeForm form;
    form.ShowPerson(clara);
    form.show();
    Find<QTabWidget>(form, "PageControlMain")->setCurrentIndex(epParents);
    Find<QToolButton>(form, "ParentsDel")->click();
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("RemoveLink2")));
    EXPECT_EQ(Find<QListWidget>(form, "IndiParentsList")->count(), 0);
    EXPECT_EQ(clara->CountTag(u"FAMC"), 1);
    EXPECT_TRUE(DataModified);
    TMyData* f2 = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F2@"));
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(FamilyChildCount(f2), 1);
    EXPECT_EQ(P("@I6@")->GetFather(), P("@I4@"));
    EXPECT_EQ(P("@I6@")->GetMother(), P("@I5@"));
    form.accept();
    ExpectGedcomRoundTrip([] { return LinkProblems(); });
}

TEST_F(ParentPairsPageTest, ANewPairTakesItsParentsAndCanBecomePrimary)
{
    TPerson* clara = P("@I3@");
    TEingabeForm form;
    form.ShowPerson(clara);
    form.show();
    Find<QTabWidget>(form, "PageControlMain")->setCurrentIndex(epParents);
    auto* list = Find<QListWidget>(form, "IndiParentsList");
    Find<QToolButton>(form, "ParentsAdd")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(Find<QLineEdit>(form, "MoreVater")->text().isEmpty());
    // The pair becomes a link only with a parent; made primary, the FAMC lines swap.
    TMyData* made = SetParentOfPair(clara, nullptr, 2, P("@I5@"));
    ASSERT_NE(made, nullptr);
    form.ShowPerson(clara);
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    Find<QPushButton>(form, "SetPrimParents")->click();
    EXPECT_EQ(clara->Data->FindChildN(u"FAMC", 0)->GetValue(), made->GetXrefId());
    EXPECT_EQ(clara->GetMother(), P("@I5@"));
    form.accept();
    ExpectGedcomRoundTrip([] { return LinkProblems(); });
}

TEST_F(ParentPairsPageTest, TheOverviewShowsTheParentsOfEveryPair)
{
    TestUi().answersByKey.insert(QStringLiteral("RemoveLink2"), IDYES);
    TPerson* clara = P("@I3@");
    TEingabeForm form;
    form.ShowPerson(clara);
    form.show();
    QTreeWidget* tree = form.RelativesTree();
    ASSERT_GE(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0),
              CapitalizeFirst(TranslateKey(QStringLiteral("Fathers"))) + QStringLiteral(" ..."));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);
    // A click on a header row leads nowhere; on a father it goes there.
    form.RelativesTree()->itemClicked(tree->topLevelItem(0), 0);
    EXPECT_EQ(form.State().CurrentPerson, clara);
    // The unlink menu: the father of the further pair leaves it; Clara goes
    // to a family of Edith alone.
    QMenu* del = form.DelRelativeMenu();
    QAction* dieter = nullptr;
    for (QAction* a : del->actions())
        if (a->text().contains(QStringLiteral("Dieter")))
            dieter = a;
    ASSERT_NE(dieter, nullptr);
    dieter->trigger();
    EXPECT_EQ(GetHusband(clara->GetParentFamilyN(1)), nullptr);
    EXPECT_EQ(GetWife(clara->GetParentFamilyN(1)), P("@I5@"));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
    // A click on a relative goes there.
    QTreeWidgetItem* anton = tree->topLevelItem(0)->child(0);
    form.RelativesTree()->itemClicked(anton, 0);
    EXPECT_EQ(form.State().CurrentPerson, P("@I1@"));
    form.accept();
    ExpectGedcomRoundTrip([] { return LinkProblems(); });
}

}  // namespace
}  // namespace wzk::test
