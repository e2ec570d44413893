// The editor's fact list on the sample family, used with mouse and keys: a
// fact added, stored and deleted, each step followed by the link check and a
// GEDCOM write and re-read; the header order; the list in both languages.

#include "../core/GedcomRoundTrip.h"
#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "core/PersonFactModel.h"
#include "dates/DateDisplay.h"
#include "ui/editor/EingabeForm.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class FactListTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        Options().InputMode = imComplete;
        Options().InputSortColumn = fcDate;
        Options().InputSortDirection = true;
        Options().InputShortenPlaces = true;
        Load();
    }
    void TearDown() override
    {
        ClearFixedNow();
        PersonTest::TearDown();
    }
    static void Load()
    {
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), gimOpen, true));
        RunAfterReadSteps(gimOpen);
        DataModified = false;
        TestUi().Reset();
    }
    // The core's link check finds nothing broken, then the round trip.
    static void ExpectSoundRoundTrip()
    {
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_EQ(broken, QStringList());
        ExpectGedcomRoundTrip(&LinkProblems);
    }
    static TPerson* Johann() { return AllData->GetPerson(QStringLiteral("@I1@")); }

    // The window on the person's facts page.
    struct Editor {
        explicit Editor(TPerson* p)
        {
            form.resize(900, 620);
            form.ShowPerson(p);
            form.show();
            form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(1);
            tree = form.findChild<QTreeView*>(QStringLiteral("IndiBasicDataTree"));
            tester = std::make_unique<QAbstractItemModelTester>(
                tree->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        }
        // A click on the row's description cell, as the user picks a fact.
        void Click(const TMyData* node)
        {
            const QModelIndex at = form.FactModel()->IndexOf(node).siblingAtColumn(fcDescription);
            ASSERT_TRUE(at.isValid());
            tree->scrollTo(at);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
        }
        void Type(const char* name, const QString& text)
        {
            auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(name));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        QString Cell(const TMyData* node, int column) const
        {
            const QModelIndex at = form.FactModel()->IndexOf(node);
            return at.isValid() ? at.siblingAtColumn(column).data().toString() : QStringLiteral("<no row>");
        }
        TEingabeForm form;
        QTreeView* tree = nullptr;
        std::unique_ptr<QAbstractItemModelTester> tester;
    };
};

TEST_F(FactListTest, AFactIsAddedStoredAndDeletedWithTheButtons)
{
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* p = Johann();
    ASSERT_NE(p, nullptr);
    auto occupations = [&] { return CountChildren(p->Data, u"OCCU"); };
    TMyData* added = nullptr;
    {
        Editor e(p);
        const int rows = e.form.FactModel()->RowCount();
        e.form.ChooseFactKind = [](TPerson*) { return QStringLiteral("OCCU"); };
        QTest::mouseClick(e.form.findChild<QToolButton*>(QStringLiteral("FactAdd")), Qt::LeftButton);
        // The farmer's occupation is filled: a second one is appended and shown.
        added = p->Data->GetChild(p->Data->ChildCount() - 1);
        ASSERT_EQ(added->GetTag(), QStringLiteral("OCCU"));
        EXPECT_EQ(e.form.State().SelectedFact, added);
        EXPECT_EQ(e.form.FactModel()->RowCount(), rows + 1);
        EXPECT_EQ(e.tree->currentIndex().row(), e.form.FactModel()->RowOf(added));
        EXPECT_EQ(e.Cell(added, fcDescription), QStringLiteral("(not entered)"));

        e.Type("_FaktValue", QStringLiteral("Miller"));
        e.Type("_FaktDate", QStringLiteral("1.2.1850"));
        e.Type("_FaktPlace", QStringLiteral("Lindenau, Saxony"));
        // Leaving the fact stores it; its row shows it at its dated place.
        e.Click(p->Data->FindChild(u"BIRT"));
        EXPECT_EQ(e.form.State().SelectedFact, p->Data->FindChild(u"BIRT"));
        EXPECT_EQ(added->GetValue(), QStringLiteral("Miller"));
        EXPECT_EQ(e.Cell(added, fcDescription), QStringLiteral("Miller; Lindenau"));
        EXPECT_EQ(e.Cell(added, fcAge), QStringLiteral("43"));
        const int row = e.form.FactModel()->RowOf(added);
        EXPECT_EQ(e.form.FactModel()->NodeAt(row + 1), p->Data->FindChild(u"DEAT"));
        e.form.accept();
    }
    EXPECT_EQ(TestUi().Keys(), QStringList());
    EXPECT_EQ(occupations(), 2);
    ExpectSoundRoundTrip();

    // Read again: the new occupation is deleted with the button after Yes.
    p = Johann();
    added = p->Data->FindChildWithValue(u"OCCU", u"Miller");
    ASSERT_NE(added, nullptr);
    {
        Editor e(p);
        e.Click(added);
        ASSERT_EQ(e.form.State().SelectedFact, added);
        const int row = e.form.FactModel()->RowOf(added);
        TMyData* next = e.form.FactModel()->NodeAt(row + 1);
        auto* del = e.form.findChild<QToolButton*>(QStringLiteral("FactDel"));
        // No keeps it.
        TestUi().answers = {IDNO};
        QTest::mouseClick(del, Qt::LeftButton);
        EXPECT_EQ(e.form.FactModel()->RowOf(added), row);
        TestUi().answers = {IDYES};
        QTest::mouseClick(del, Qt::LeftButton);
        EXPECT_EQ(p->Data->FindChildWithValue(u"OCCU", u"Miller"), nullptr);
        EXPECT_EQ(e.form.FactModel()->RowCount(), e.tree->model()->rowCount());
        // The row after it is shown next.
        EXPECT_EQ(e.form.State().SelectedFact, next);
        EXPECT_EQ(e.form.FactModel()->NodeAt(e.tree->currentIndex().row()), next);
        // The only name and the only sex stay.
        e.Click(p->Data->FindChild(u"SEX"));
        QTest::mouseClick(del, Qt::LeftButton);
        EXPECT_NE(p->Data->FindChild(u"SEX"), nullptr);
        e.form.accept();
    }
    EXPECT_EQ(TestUi().Keys(), (QStringList{"DeleteThisFact", "DeleteThisFact", "CannotDeleteThisFact"}));
    EXPECT_EQ(occupations(), 1);
    EXPECT_TRUE(DataModified);
    ExpectSoundRoundTrip();
}

// A fact that cannot be stored keeps its row selected; the clicked row is
// not taken.
TEST_F(FactListTest, AFactThatRefusesToBeStoredKeepsItsRow)
{
    TPerson* p = Johann();
    TMyData* fact = p->Data->AddChildByPath(u"FACT", QStringLiteral("tall"));
    fact->AddChildByPath(u"TYPE", QStringLiteral("Height"));
    Editor e(p);
    e.Click(fact);
    e.Type("_FaktValue", QStringLiteral("very tall"));
    auto* type = e.form.findChild<QLineEdit*>(QStringLiteral("_FaktType"));
    type->setText(QString());  // a fact's value needs its type
    type->setModified(true);
    e.Click(p->Data->FindChild(u"DEAT"));
    EXPECT_EQ(e.form.State().SelectedFact, fact);
    EXPECT_EQ(e.form.FactModel()->NodeAt(e.tree->currentIndex().row()), fact);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("FieldMustBeFilled")});
    e.Type("_FaktType", QStringLiteral("Height"));
    e.form.accept();
}

// Another page stores the fact shown; back on the list its row shows it at
// its place.
TEST_F(FactListTest, RowsShowAFactStoredByLeavingThePage)
{
    TPerson* p = Johann();
    Editor e(p);
    TMyData* occu = p->Data->FindChild(u"OCCU");
    e.Click(occu);
    e.Type("_FaktDate", QStringLiteral("1.2.1850"));
    auto* pages = e.form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    pages->setCurrentIndex(2);
    pages->setCurrentIndex(1);
    EXPECT_EQ(e.Cell(occu, fcDate), QStringLiteral("01.02.1850"));
    EXPECT_EQ(e.form.FactModel()->NodeAt(e.form.FactModel()->RowOf(occu) + 1), p->Data->FindChild(u"DEAT"));
    EXPECT_EQ(e.form.FactModel()->NodeAt(e.tree->currentIndex().row()), occu);
    e.form.accept();
}

// A click that stores a changed date re-sorts the rows before it is done:
// the one highlighted row is the fact the details show, not the row that
// moved under the mouse.  Also when the fact left refuses to be stored.
TEST_F(FactListTest, TheHighlightedRowIsTheFactShownAfterAResort)
{
    struct Case {
        const char* name;
        bool refuse;  // the fact left cannot be stored
    };
    for (const Case c : {Case{"stored", false}, Case{"refused", true}}) {
        SCOPED_TRACE(c.name);
        Load();
        TPerson* p = Johann();
        TMyData* left = p->Data->FindChild(u"OCCU");
        if (c.refuse) {
            left = p->Data->AddChildByPath(u"FACT", QStringLiteral("tall"));
            left->AddChildByPath(u"TYPE", QStringLiteral("Height"));
        }
        TMyData* birth = p->Data->FindChild(u"BIRT");
        Editor e(p);
        e.Click(left);
        // Undated, the fact comes before the birth; dated 1850 after it.
        ASSERT_LT(e.form.FactModel()->RowOf(left), e.form.FactModel()->RowOf(birth));
        e.Type("_FaktDate", QStringLiteral("1.2.1850"));
        if (c.refuse) {
            auto* type = e.form.findChild<QLineEdit*>(QStringLiteral("_FaktType"));
            type->setText(QString());  // a fact's value needs its type
            type->setModified(true);
        }
        e.Click(birth);
        TMyData* shown = e.form.State().SelectedFact;
        EXPECT_EQ(shown, c.refuse ? left : birth);
        if (!c.refuse) {
            EXPECT_GT(e.form.FactModel()->RowOf(left), e.form.FactModel()->RowOf(birth));
        }
        const QModelIndexList selected = e.tree->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(e.form.FactModel()->NodeAt(selected.first().row()), shown);
        EXPECT_EQ(e.form.FactModel()->NodeAt(e.tree->currentIndex().row()), shown);
        if (c.refuse) {
            e.Type("_FaktType", QStringLiteral("Height"));
            TestUi().Reset();
        }
        e.form.reject();
    }
}

// A header click reverses the order of the sort column, another column keeps
// the direction; the editor hands the order back to the options.
TEST_F(FactListTest, HeaderClicksSortAndTheOrderIsKept)
{
    TPerson* p = Johann();
    Editor e(p);
    TPersonFactModel* m = e.form.FactModel();
    QHeaderView* header = e.tree->header();
    auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    EXPECT_EQ(m->SortColumn(), int(fcDate));
    const QString lastDate = m->NodeAt(m->RowCount() - 1)->GetValueByPath(u"DATE");
    clickHeader(fcDate);
    EXPECT_EQ(m->SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(m->NodeAt(0)->GetValueByPath(u"DATE"), lastDate);
    clickHeader(fcFact);
    EXPECT_EQ(m->SortColumn(), int(fcFact));
    EXPECT_EQ(m->SortOrder(), Qt::DescendingOrder);
    e.form.accept();
    EXPECT_EQ(Options().InputSortColumn, int(fcFact));
    EXPECT_FALSE(Options().InputSortDirection);
}

// Look at the list: the sample family's farmer in English and German.
TEST_F(FactListTest, TheReplaceButtonGivesAFactAnotherKindWithItsLines)
{
    TPerson* p = Johann();
    TMyData* birt = p->Data->FindChild(u"BIRT");
    ASSERT_NE(birt, nullptr);
    const QStringList before = [&] {
        QStringList lines;
        for (int i = 0; i < birt->ChildCount(); ++i)
            lines << birt->ChildTag(i);
        return lines;
    }();
    {
        Editor e(p);
        e.Click(birt);
        auto* replace = e.form.findChild<QToolButton*>(QStringLiteral("FactReplace"));
        ASSERT_TRUE(replace && replace->isEnabled());
        int asked = 0;
        e.form.ChooseFactKind = [&](TPerson*) {
            ++asked;
            return QStringLiteral("CHR");
        };
        TestUi().answers = {IDNO};  // declined: nothing chosen, nothing changed
        QTest::mouseClick(replace, Qt::LeftButton);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(birt->GetTag(), QStringLiteral("BIRT"));
        TestUi().Reset();
        TestUi().answers = {IDYES, IDYES};
        QTest::mouseClick(replace, Qt::LeftButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(birt->GetTag(), QStringLiteral("CHR"));
        EXPECT_FALSE(e.Cell(birt, fcDescription).isEmpty());
        EXPECT_EQ(e.form.State().SelectedFact, birt);
        e.form.accept();
    }
    QStringList after;
    for (int i = 0; i < birt->ChildCount(); ++i)
        after << birt->ChildTag(i);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(DataModified);
    ExpectSoundRoundTrip();
}

// A Julian date shows the calendar's name in the fact list and the life
// course, never its stored escape, in both languages.
TEST_F(FactListTest, CalendarDatesShowTheirCalendarsName)
{
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ShippedLanguage lang{QString::fromLatin1(language)};
        Editor e(Johann());
        e.form.Retranslate();
        const TMyData* birth = Johann()->Data->FindChild(u"BIRT");
        const QString held = birth->GetValueByPath(u"DATE");
        ASSERT_TRUE(held.contains(u"@#DJULIAN@"));
        const QString shown = e.Cell(birth, fcDate);
        EXPECT_EQ(shown, ShownDateText(held));
        EXPECT_FALSE(shown.contains(u'@'));
        EXPECT_TRUE(shown.contains(u"1806"));
        auto* course = e.form.findChild<QTreeWidget*>(QStringLiteral("CVDataTree"));
        QStringList dates;
        for (int i = 0; i < course->topLevelItemCount(); ++i)
            dates << course->topLevelItem(i)->text(1);
        EXPECT_TRUE(dates.contains(shown)) << dates.join(u'|').toStdString();
        EXPECT_FALSE(dates.join(u'|').contains(u'@'));
        e.form.accept();
    }
}

TEST_F(FactListTest, Screenshots)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang{QString::fromLatin1(language)};
        Editor e(Johann());
        e.form.Retranslate();
        e.Click(Johann()->Data->FindChild(u"BIRT"));
        QApplication::processEvents();
        EXPECT_EQ(e.tree->model()->headerData(fcNotes, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  QString::fromLatin1(language) == u"German" ? QStringLiteral("Notizen") : QStringLiteral("Notes"));
        SaveScreenshot(&e.form, QStringLiteral("fact-list-%1").arg(QString::fromLatin1(language)));
        e.form.accept();
    }
}

}  // namespace
}  // namespace wzk::test
