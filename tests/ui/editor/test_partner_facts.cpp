// The partner page's partnership fact list on the sample family: a partner
// chosen, a marriage edited with keystrokes and stored by leaving the row,
// choosing another partner, closing or unlinking; each step followed by the
// link check and a GEDCOM write and re-read.

#include "../core/GedcomRoundTrip.h"
#include "PartnerPageFixture.h"
#include "Screenshots.h"

#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonFactModel.h"
#include "core/NodeUtils.h"
#include "core/RelativeLinks.h"
#include "core/SpouseFactStore.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/RelativeLists.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <tuple>

namespace wzk::test {
namespace {

class PartnerFactsTest : public PartnerPageTest {
protected:
    // The next round starts from the file as read.
    static void ReadFamilyAgain()
    {
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), gimOpen, true));
        RunAfterReadSteps(gimOpen);
        DataModified = false;
        TestUi().Reset();
    }
};

TEST_F(PartnerFactsTest, OpeningAndClosingThePartnerPageChangesNothing)
{
    const QStringList before = DumpWithoutHeader();
    {
        Editor e(Johann(), 0);
        e.Click(Family("@F1@")->FindChild(u"MARR"));
        e.ChoosePartner(1);
        e.Click(Family("@F2@"));
        e.form.accept();
    }
    EXPECT_EQ(DumpWithoutHeader(), before);
    EXPECT_FALSE(Johann()->Modified);
    EXPECT_FALSE(DataModified);
}

TEST_F(PartnerFactsTest, TheChosenPartnershipsFactsAreListed)
{
    ShippedLanguage english{QStringLiteral("English")};
    Editor e(Johann(), 1);
    TMyData* f2 = Family("@F2@");
    TPersonFactModel* model = e.form.SpouseFactModel();
    // The family record first ("General"), then its marriage.
    ASSERT_GE(model->RowCount(), 2);
    EXPECT_GE(model->RowOf(f2), 0);
    const int marr = model->RowOf(f2->FindChild(u"MARR"));
    ASSERT_GE(marr, 0);
    EXPECT_EQ(HeldDateToGedcom(model->index(marr, fcDate).data().toString()), QStringLiteral("5 MAY 1842"));
    EXPECT_EQ(model->index(marr, fcSources).data().toString(), QStringLiteral("X"));
    // Another partner: the other family's rows.
    e.ChoosePartner(0);
    EXPECT_GE(model->RowOf(Family("@F1@")->FindChild(u"MARR")), 0);
    EXPECT_LT(model->RowOf(f2), 0);
    e.form.accept();
}

// Each way of leaving the marriage stores what was typed into it.
TEST_F(PartnerFactsTest, ATypedMarriageIsStoredWhenTheUserLeavesIt)
{
    enum Leave { Row, Partner, Close, Page };
    for (Leave leave : {Row, Partner, Close, Page}) {
        SCOPED_TRACE(int(leave));
        TMyData* f2 = Family("@F2@");
        TMyData* marr = f2->FindChild(u"MARR");
        Katharina()->Data->DeleteByPath(u"CHAN");
        {
            Editor e(Johann(), 1);
            e.Click(marr);
            ASSERT_EQ(e.form.State().SelectedSpouseFact, marr);
            e.Type("_SpouseFaktDate", QStringLiteral("6.5.1842"));
            e.Type("_SpouseFaktPlace", QStringLiteral("Leipzig, Saxony, Germany"));
            if (leave == Row)
                e.Click(f2);
            else if (leave == Partner)
                e.ChoosePartner(0);
            else if (leave == Page)
                e.form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(1);
            if (leave != Close) {
                EXPECT_EQ(HeldDateToGedcom(marr->GetValueByPath(u"DATE")), QStringLiteral("6 MAY 1842"));
            }
            e.form.accept();
        }
        EXPECT_EQ(Lines(f2), (QStringList{"1 HUSB @I1@", "1 WIFE @I3@", "1 CHIL @I6@", "1 MARR", "2 DATE 6 MAY 1842",
                                          "2 PLAC Leipzig, Saxony, Germany", "2 SOUR @S2@"}));
        // The other partner is stamped, the current person stored as changed.
        EXPECT_TRUE(Katharina()->Data->FindChild(u"CHAN"));
        EXPECT_TRUE(DataModified);
        ExpectSoundRoundTrip();
        ASSERT_NO_FATAL_FAILURE(ReadFamilyAgain());
    }
}

// A marriage date that is no date is kept as typed (a date phrase in files)
// and the user is told once; the move to the other partner goes on.
TEST_F(PartnerFactsTest, AnUnreadableMarriageDateIsKeptAndTold)
{
    TMyData* f1 = Family("@F1@");
    TMyData* marr = f1->FindChild(u"MARR");
    Editor e(Johann(), 0);
    e.Click(marr);
    e.Type("_SpouseFaktDate", QStringLiteral("31.31.1831"));
    e.ChoosePartner(1);
    EXPECT_EQ(e.partners->currentRow(), 1);
    EXPECT_EQ(HeldDateToGedcom(marr->GetValueByPath(u"DATE")), QStringLiteral("(31.31.1831)"));
    EXPECT_EQ(TestUi().Keys().count(QStringLiteral("DateKeptAsText")), 1);
    e.form.accept();
    EXPECT_EQ(TestUi().Keys().count(QStringLiteral("DateKeptAsText")), 1);
    ExpectSoundRoundTrip();
}

TEST_F(PartnerFactsTest, MarkingAPartnershipNotMarriedAsksAndEmptiesTheMarriage)
{
    TMyData* f1 = Family("@F1@");
    Editor e(Johann(), 0);
    e.Click(f1);
    e.form.findChild<QTabWidget*>(QStringLiteral("SpousePageControl"))
        ->setCurrentWidget(e.form.findChild<QWidget*>(QStringLiteral("SpouseMoreTabSheet")));
    auto* unmarried = e.form.findChild<QCheckBox*>(QStringLiteral("SpouseUnmarriedCheckBox"));
    ASSERT_TRUE(unmarried->isVisible());
    EXPECT_FALSE(unmarried->isChecked());
    unmarried->setFocus();
    QTest::keyClick(unmarried, Qt::Key_Space);
    ASSERT_TRUE(unmarried->isChecked());
    ASSERT_EQ(e.form.State().SelectedSpouseFact, f1);
    TestUi().answers = {IDYES};
    e.Click(f1->FindChild(u"MARR"));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("ClearMarriageWhenNotMarried")));
    e.form.accept();
    EXPECT_EQ(Lines(f1), (QStringList{"1 HUSB @I1@", "1 WIFE @I2@", "1 MARR", "1 CHIL @I4@", "1 CHIL @I5@",
                                      "1 _STAT NOT MARRIED", "1 _MARR N"}));
    ExpectSoundRoundTrip();
}

// Unticking "kinderlos" on the partner page takes the mark away also where
// it stands below another line of the family.
TEST_F(PartnerFactsTest, UntickingChildlessRemovesTheMarkWhereverItStands)
{
    // A partnership without children (with children the box is off).
    TMyData* f1 = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F99@"));
    f1->AddChildByPath(u"HUSB", QStringLiteral("@I1@"));
    f1->AddChildByPath(u"WIFE", QStringLiteral("@I13@"));
    Johann()->Data->AddChildByPath(u"FAMS", QStringLiteral("@F99@"));
    AllData->GetPerson(QStringLiteral("@I13@"))->Data->AddChildByPath(u"FAMS", QStringLiteral("@F99@"));
    f1->AddChildByPath(u"EVEN", QString())->AddChildByPath(u"NCHI", QStringLiteral("0"));
    Editor e(Johann(), 2);
    e.Click(f1);
    e.form.findChild<QTabWidget*>(QStringLiteral("SpousePageControl"))
        ->setCurrentWidget(e.form.findChild<QWidget*>(QStringLiteral("SpouseMoreTabSheet")));
    auto* childless = e.form.findChild<QCheckBox*>(QStringLiteral("SpouseNoChildrenCheckBox"));
    ASSERT_TRUE(childless->isVisible());
    ASSERT_TRUE(childless->isChecked());
    childless->setFocus();
    QTest::keyClick(childless, Qt::Key_Space);
    ASSERT_FALSE(childless->isChecked());
    e.form.accept();
    EXPECT_FALSE(f1->FindDescendantWithValue(u"NCHI", u"0"));
    EXPECT_FALSE(IsChildlessFamily(f1));
    EXPECT_TRUE(DataModified);
    ExpectSoundRoundTrip();
}

// Unlinking a partner stores the fact shown before the family changes.
TEST_F(PartnerFactsTest, UnlinkingAPartnerStoresTheShownFactFirst)
{
    TMyData* f2 = Family("@F2@");
    TMyData* marr = f2->FindChild(u"MARR");
    Editor e(Johann(), 1);
    e.Click(marr);
    e.Type("_SpouseFaktPlace", QStringLiteral("Dresden, Saxony, Germany"));
    TestUi().answers = {IDYES, IDNO};  // unlink; keep the family with its events
    QTest::mouseClick(e.form.findChild<QToolButton*>(QStringLiteral("SpouseDel")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Johann()->FamilyCount(), 2);
    EXPECT_EQ(f2->GetValueByPath(u"MARR.PLAC"), QStringLiteral("Dresden, Saxony, Germany"));
    EXPECT_FALSE(f2->FindChild(u"WIFE"));
    // The list shows the family as it is now.
    EXPECT_EQ(e.form.SpouseFactModel()->RowOf(marr) >= 0, e.partners->currentRow() == 1);
    e.form.accept();
    ExpectSoundRoundTrip();
}

// A new child for the partner page's commands: a new person, the
// parents as proposed.
class NewChildDialogs final : public IRelativeDialogs {
public:
    bool AskNewPerson(const TNewPersonQuestion&, int& sex) override
    {
        NewPersonSurname = QStringLiteral("Kornfeld");
        NewPersonGivenNames = QStringLiteral("Paul");
        sex = 1;
        return true;
    }
    int ChooseCandidate(const TCandidateChoice&, TPerson*&) override { return caNewPerson; }
    bool ChooseParents(TParentsChoice&) override { return true; }
    bool ChooseChildren(TChildrenChoice&) override { return true; }
};

// Every child and partner command stores the marriage typed into before it
// changes the family, and the marriage is shown again with what was typed.
TEST_F(PartnerFactsTest, TypedPartnershipEditsSurviveChildAndPartnerCommands)
{
    NewChildDialogs dialogs;
    SetRelativeDialogs(&dialogs);
    struct Row {
        const char* what;
        std::function<void(Editor&)> command;
        QList<int> answers;
        QStringList children;  // of the first marriage afterwards
    };
    auto click = [](const char* name) {
        return [name](Editor& e) {
            auto* b = e.form.findChild<QToolButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b && b->isEnabled()) << name;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    const Row rows[] = {
        {"child down", click("KinderChildDown"), {}, {"1 CHIL @I5@", "1 CHIL @I4@"}},
        {"child removed", click("ChildDel"), {IDYES}, {"1 CHIL @I5@"}},
        {"child added",
         [](Editor& e) { e.form.findChild<TPartnersPage*>(QStringLiteral("PartnersPanel"))->ChildAdd(1); },
         {IDNO},
         {"1 CHIL @I4@", "1 CHIL @I5@", "1 CHIL <new>"}},
        {"partner down", click("SpouseDown"), {}, {"1 CHIL @I4@", "1 CHIL @I5@"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TMyData* f1 = Family("@F1@");
        TMyData* marr = f1->FindChild(u"MARR");
        {
            Editor e(Johann(), 0);
            e.Click(marr);
            e.Type("_SpouseFaktPlace", QStringLiteral("Dresden, Saxony, Germany"));
            e.Type("_SpouseFaktDate", QStringLiteral("3.2.1831"));
            e.form.findChild<QListWidget*>(QStringLiteral("KinderChildList"))->setCurrentRow(0);
            TestUi().answers = row.answers;
            row.command(e);
            QApplication::processEvents();
            EXPECT_EQ(f1->GetValueByPath(u"MARR.PLAC"), QStringLiteral("Dresden, Saxony, Germany"));
            EXPECT_EQ(HeldDateToGedcom(f1->GetValueByPath(u"MARR.DATE")), QStringLiteral("3 FEB 1831"));
            // The same marriage is shown, with what was stored.
            EXPECT_EQ(e.form.State().SelectedSpouseFact, marr);
            EXPECT_EQ(e.form.findChild<QLineEdit*>(QStringLiteral("_SpouseFaktPlace"))->text(),
                      QStringLiteral("Dresden, Saxony, Germany"));
            e.form.accept();
        }
        QStringList children;
        for (const QString& line : Lines(f1))
            if (line.startsWith(u"1 CHIL"))
                children << (line == u"1 CHIL @I4@" || line == u"1 CHIL @I5@" ? line : QStringLiteral("1 CHIL <new>"));
        EXPECT_EQ(children, row.children);
        ExpectSoundRoundTrip();
        ASSERT_NO_FATAL_FAILURE(ReadFamilyAgain());
    }
    SetRelativeDialogs(nullptr);
}

// Partnership facts other than the marriage are added through the fact
// chooser and deleted after the question; an empty one of the kind is
// reused rather than doubled.
TEST_F(PartnerFactsTest, PartnershipFactsAreAddedAndDeleted)
{
    TMyData* f2 = Family("@F2@");
    {
        Editor e(Johann(), 1);
        e.form.ChooseFamilyFactKind = [](TPerson*, int s) {
            EXPECT_EQ(s, 1);
            return QStringLiteral("DIV");
        };
        auto* add = e.form.findChild<QToolButton*>(QStringLiteral("SpouseFactAdd"));
        auto* del = e.form.findChild<QToolButton*>(QStringLiteral("SpouseFactDel"));
        ASSERT_TRUE(add && del);
        QTest::mouseClick(add, Qt::LeftButton);
        TMyData* div = f2->FindChild(u"DIV");
        ASSERT_TRUE(div);
        EXPECT_EQ(e.form.State().SelectedSpouseFact, div);
        EXPECT_GE(e.form.SpouseFactModel()->RowOf(div), 0);
        e.Type("_SpouseFaktDate", QStringLiteral("1850"));
        // A second DIV asked for while one is typed into: stored, then a new line.
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(CountChildren(f2, u"DIV"), 2);
        EXPECT_EQ(HeldDateToGedcom(div->GetValueByPath(u"DATE")), QStringLiteral("1850"));
        TMyData* second = e.form.State().SelectedSpouseFact;
        ASSERT_NE(second, div);
        // An empty one is reused.
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(CountChildren(f2, u"DIV"), 2);
        EXPECT_EQ(e.form.State().SelectedSpouseFact, second);
        // Deleting asks; No keeps the line.
        TestUi().answers = {IDNO};
        QTest::mouseClick(del, Qt::LeftButton);
        EXPECT_EQ(CountChildren(f2, u"DIV"), 2);
        EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("DeleteThisFact")));
        TestUi().answers = {IDYES};
        QTest::mouseClick(del, Qt::LeftButton);
        EXPECT_EQ(CountChildren(f2, u"DIV"), 1);
        EXPECT_NE(e.form.State().SelectedSpouseFact, nullptr);
        // The family's own row cannot be deleted.
        e.Click(f2);
        EXPECT_FALSE(del->isEnabled());
        e.form.accept();
    }
    EXPECT_EQ(Lines(f2), (QStringList{"1 HUSB @I1@", "1 WIFE @I3@", "1 CHIL @I6@", "1 MARR", "2 DATE 5 MAY 1842",
                                      "2 PLAC Lindenau, Saxony, Germany", "2 SOUR @S2@", "1 DIV", "2 DATE 1850"}));
    EXPECT_TRUE(DataModified);
    ExpectSoundRoundTrip();
}

// The relatives panel's buttons: the unlink menu lists what may be
// unlinked, and an item unlinks through the same operation as the pages.
TEST_F(PartnerFactsTest, ThePanelUnlinksARelative)
{
    ShippedLanguage english{QStringLiteral("English")};
    Editor e(Johann(), 1);
    e.form.Retranslate();
    auto* add = e.form.findChild<QToolButton*>(QStringLiteral("BasicPersonsButton"));
    auto* del = e.form.findChild<QToolButton*>(QStringLiteral("BasicPersonsDelButton"));
    ASSERT_TRUE(add && del);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(del->isVisible());
    auto* menu = e.form.findChild<QMenu*>(QStringLiteral("PopupMenuDelVerwandte"));
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    // Two partners and three children; no parents, and siblings only without them.
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts[0], QStringLiteral("Which person to remove?"));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Partner: "))) << texts[2].toStdString();
    // The father's menu item is offered only to a person without a father.
    auto* addMenu = e.form.findChild<QMenu*>(QStringLiteral("PopupMenuVerwandte"));
    emit addMenu->aboutToShow();
    EXPECT_TRUE(addMenu->actions().at(0)->isVisible());
    EXPECT_EQ(addMenu->actions().at(0)->text(), QStringLiteral("Father"));
    // The partner item shows the person's own figure: a man's for Johann.
    const auto figure = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    auto* partner = addMenu->findChild<QAction*>(QStringLiteral("PMPartnerNeu"));
    ASSERT_NE(partner, nullptr);
    ASSERT_NE(figure(EditorTabIcon(QStringLiteral("user_female"))), figure(EditorTabIcon(QStringLiteral("user"))));
    EXPECT_EQ(figure(partner->icon()), figure(EditorTabIcon(QStringLiteral("user"))));
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    e.Click(marr);
    e.Type("_SpouseFaktPlace", QStringLiteral("Dresden, Saxony, Germany"));
    TestUi().answers = {IDYES, IDNO};
    menu->actions()[2]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Family("@F2@")->GetValueByPath(u"MARR.PLAC"), QStringLiteral("Dresden, Saxony, Germany"));
    EXPECT_FALSE(Family("@F2@")->FindChild(u"WIFE"));
    EXPECT_FALSE(Katharina()->Data->FindChild(u"FAMS"));
    // The panel follows: one partner less to unlink.
    EXPECT_EQ(menu->actions().size(), 5);
    e.form.accept();
    ExpectSoundRoundTrip();
}

// Basic lines show their label, not their tag, in both fact lists.
TEST_F(PartnerFactsTest, BasicLinesShowTheirLabels)
{
    for (const auto& [language, sex, engagement] :
         {std::tuple{"English", "Sex", "Engagement"}, std::tuple{"German", "Geschlecht", "Verlobung"}}) {
        ShippedLanguage lang{QString::fromLatin1(language)};
        TMyData* enga = Family("@F1@")->AddChildByPath(u"ENGA", QString());
        Editor e(Johann(), 0);
        TPersonFactModel* facts = e.form.FactModel();
        e.form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(1);
        EXPECT_EQ(facts->index(facts->RowOf(Johann()->Data->FindChild(u"SEX")), fcFact).data().toString(),
                  QString::fromUtf8(sex));
        e.form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(3);
        TPersonFactModel* spouse = e.form.SpouseFactModel();
        EXPECT_EQ(spouse->index(spouse->RowOf(enga), fcFact).data().toString(), QString::fromUtf8(engagement));
        e.form.accept();
        delete Family("@F1@")->FindChild(u"ENGA");
    }
}

// The address and contact tabs are the person page's, stored into the
// family's line as the family table allows them: a marriage has an address,
// a residence also a phone.  Sources and media are listed.
TEST_F(PartnerFactsTest, AnAddressAndAPhoneAreStoredOnThePartnershipFacts)
{
    TMyData* f1 = Family("@F1@");
    TMyData* marr = f1->FindChild(u"MARR");
    TMyData* resi = f1->AddChildByPath(u"RESI", QString());
    {
        Editor e(Johann(), 0);
        auto* tabs = e.form.findChild<QTabWidget*>(QStringLiteral("SpousePageControl"));
        auto shown = [&](const char* sheet) {
            QWidget* w = e.form.findChild<QWidget*>(QString::fromLatin1(sheet));
            return w && tabs->isTabVisible(tabs->indexOf(w));
        };
        auto open = [&](const char* sheet) {
            ASSERT_TRUE(shown(sheet)) << sheet;
            tabs->setCurrentWidget(e.form.findChild<QWidget*>(QString::fromLatin1(sheet)));
        };
        e.Click(marr);
        EXPECT_FALSE(shown("SpouseContactTabSheet"));
        open("SpouseAddressTabSheet");
        e.Type("_SpouseAddrPlaceEdit", QStringLiteral("Leipzig"));
        e.Click(resi);
        EXPECT_EQ(marr->GetValueByPath(u"ADDR.CITY"), QStringLiteral("Leipzig"));
        EXPECT_EQ(e.form.findChild<QLineEdit*>(QStringLiteral("_SpouseAddrPlaceEdit"))->text(), QString());
        open("SpouseContactTabSheet");
        e.Type("_SpouseTelefonEdit", QStringLiteral("0341 1234"));
        // Back on the marriage the tabs show what is stored.
        e.Click(marr);
        EXPECT_EQ(resi->GetValueByPath(u"PHON"), QStringLiteral("0341 1234"));
        open("SpouseAddressTabSheet");
        EXPECT_EQ(e.form.findChild<QLineEdit*>(QStringLiteral("_SpouseAddrPlaceEdit"))->text(), QStringLiteral("Leipzig"));
        // The second marriage's citation is listed on its sources tab.
        e.ChoosePartner(1);
        e.Click(Family("@F2@")->FindChild(u"MARR"));
        open("SpouseSourcesTabSheet");
        EXPECT_EQ(e.form.findChild<QListWidget*>(QStringLiteral("SpouseSourceList"))->count(), 1);
        EXPECT_TRUE(shown("SpousePicTabSheet"));
        e.form.accept();
    }
    // Closing sorts the family's facts by date, the undated residence first.
    EXPECT_EQ(Lines(f1), (QStringList{"1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I4@", "1 CHIL @I5@", "1 RESI",
                                      "2 PHON 0341 1234", "1 MARR", "2 DATE 16 JAN 1831",
                                      "2 PLAC Lindenau, Saxony, Germany", "2 ADDR", "3 CITY Leipzig"}));
    EXPECT_TRUE(DataModified);
    ExpectSoundRoundTrip();
}

TEST_F(PartnerFactsTest, LookingAtTheAddressAndSourceTabsChangesNothing)
{
    const QStringList before = DumpWithoutHeader();
    {
        Editor e(Johann(), 1);
        e.Click(Family("@F2@")->FindChild(u"MARR"));
        auto* tabs = e.form.findChild<QTabWidget*>(QStringLiteral("SpousePageControl"));
        for (const char* sheet : {"SpouseAddressTabSheet", "SpouseContactTabSheet", "SpouseSourcesTabSheet",
                                  "SpousePicTabSheet"})
            tabs->setCurrentWidget(e.form.findChild<QWidget*>(QString::fromLatin1(sheet)));
        e.Click(Family("@F2@"));
        e.form.accept();
    }
    EXPECT_EQ(DumpWithoutHeader(), before);
    EXPECT_FALSE(Johann()->Modified);
    EXPECT_FALSE(DataModified);
}

// Look at the page: the farmer's second marriage in English and German.
TEST_F(PartnerFactsTest, Screenshots)
{
    Options().InputFormSplitterPos = 220;  // the relatives panel beside the pages
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang{QString::fromLatin1(language)};
        Editor e(Johann(), 1);
        e.form.Retranslate();
        e.Click(Family("@F2@")->FindChild(u"MARR"));
        QApplication::processEvents();
        SaveScreenshot(&e.form, QStringLiteral("partner-facts-%1").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(e.form.findChild<QWidget*>(QStringLiteral("SpousePageControl"))), QStringList());
        e.form.findChild<QTabWidget*>(QStringLiteral("SpousePageControl"))
            ->setCurrentWidget(e.form.findChild<QWidget*>(QStringLiteral("SpouseAddressTabSheet")));
        QApplication::processEvents();
        SaveScreenshot(&e.form, QStringLiteral("partner-address-%1").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(e.form.findChild<QWidget*>(QStringLiteral("SpousePageControl"))), QStringList());
        e.form.accept();
    }
}

}  // namespace
}  // namespace wzk::test
