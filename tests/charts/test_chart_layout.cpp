// The horizontal layout: the question before very large charts, the first
// placement, the width and the margins.

#include "ChartFixture.h"
#include "ScriptedUi.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

class ChartLayoutTest : public ChartTest {
protected:
    // A row of frames of n persons, each linked to the next as sibling (so
    // the clean-up keeps them).
    void SiblingRow(TZqArray& grid, int n)
    {
        while (int(persons_.size()) < n)
            persons_.push_back(Make(QStringLiteral("S%1").arg(persons_.size())));
        std::vector<TRahmenData*> frames;
        for (int i = 0; i < n; ++i) {
            auto f = std::make_unique<TRahmenData>(persons_[size_t(i)]);
            frames.push_back(f.get());
            grid.Add(1, std::move(f));
            frames.back()->Row = 1;
        }
        for (int i = 1; i < n; ++i) {
            frames[size_t(i)]->AddSibling(frames[size_t(i - 1)]);
            frames[size_t(i - 1)]->AddSibling(frames[size_t(i)]);
        }
    }
    std::vector<TPerson*> persons_;
};

TEST_F(ChartLayoutTest, QuestionAboveOneThousandFrames)
{
    ActivateLanguageTexts();
    struct Case {
        int frames;
        bool modified;
        int answer;
        QStringList asked;
        bool laidOut;
    };
    const Case cases[] = {
        {1000, true, IDCANCEL, {}, true},
        {1001, false, IDYES, {"TafelVeryBigContinue"}, true},
        {1001, false, IDNO, {"TafelVeryBigContinue"}, false},
        {1001, true, IDNO, {"TafelVeryBigSaveNow"}, true},
        {1001, true, IDCANCEL, {"TafelVeryBigSaveNow"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 frames, modified %2, answer %3").arg(c.frames).arg(c.modified).arg(c.answer).toStdString());
        TestUi().Reset();
        TestUi().answers = {c.answer};
        TZqArray grid;
        SiblingRow(grid, c.frames);
        DataModified = c.modified;
        TChartSizes sizes = Sizes();
        const int width = Layout(grid, Request(), sizes);
        EXPECT_EQ(TestUi().Keys(), c.asked);
        EXPECT_EQ(width > 0, c.laidOut);
        if (!c.laidOut) {
            EXPECT_EQ(width, -1);
            EXPECT_FALSE(grid.GetFrame(1, 0)->Placed);
        }
        if (!c.asked.isEmpty()) {
            const UiMessage& m = TestUi().messages.front();
            EXPECT_TRUE(m.text.contains(QStringLiteral("1,000")) && m.text.contains(QStringLiteral("1,001")))
                << m.text.toStdString();
            EXPECT_EQ(m.flags & MB_BUTTONMASK, c.modified ? MB_YESNOCANCEL : MB_YESNO);
        }
    }
    DataModified = false;
}

// "Yes" to the save question writes the family file before the layout.
TEST_F(ChartLayoutTest, SavingFirstWritesTheFamilyFile)
{
    ActivateLanguageTexts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CurrentFileName = dir.filePath(QStringLiteral("big.wzk"));
    TestUi().Reset();
    TestUi().answers = {IDYES};
    TZqArray grid;
    SiblingRow(grid, 1001);
    DataModified = true;
    TChartSizes sizes = Sizes();
    EXPECT_GT(Layout(grid, Request(), sizes), 0);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("TafelVeryBigSaveNow")});
    EXPECT_TRUE(QFileInfo(CurrentFileName).size() > 0);
    EXPECT_FALSE(DataModified);
    CurrentFileName.clear();
    DataModified = false;
}

TEST_F(ChartLayoutTest, WidestRowAtTheSpacingUnitCentredInTheMargins)
{
    // 20 mm at 600 dpi: nearest(600 * 20 / 25.4) = 472.
    const int margin = 472;
    struct Case {
        int frames;
        int requested;
        std::vector<int> xs;
        int width;
        int requestedAfter;
    };
    const Case cases[] = {
        {1, 0, {margin}, 100, 0},
        {3, 0, {margin, margin + 110, margin + 220}, 320, 0},
        {3, 1000, {340, 450, 560}, 320, 1000},   // centred in the asked width
        {3, 300, {margin, margin + 110, margin + 220}, 320, 0},  // too small: margins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        TZqArray grid;
        SiblingRow(grid, c.frames);
        grid.Renumber();
        TChartSizes sizes = Sizes();
        sizes.RequestedWidth = c.requested;
        EXPECT_EQ(Layout(grid, Request(), sizes), c.width);
        EXPECT_EQ(RowX(grid, 1), c.xs);
        EXPECT_EQ(sizes.RequestedWidth, c.requestedAfter);
    }
}

TEST_F(ChartLayoutTest, ParentsStandAboveTheirChildAndLoneFramesGo)
{
    // Row 1 the proband, row 2 the parents, and an unlinked frame that the
    // clean-up removes.
    TPerson* father = Make("F", 1);
    TPerson* mother = Make("M", 2);
    TPerson* child = Make("C", 1);
    TPerson* stray = Make("S");
    SetParents(child, father, mother);
    TZqArray grid;
    TRahmenData* c = Put(grid, 1, child);
    Put(grid, 1, stray);
    TRahmenData* f = Put(grid, 2, father);
    TRahmenData* m = Put(grid, 2, mother);
    LinkParent(c, f);
    LinkParent(c, m);
    LinkPartners(f, m);
    grid.Renumber();
    TChartSizes sizes = Sizes();
    const int width = Layout(grid, Request(child), sizes);
    EXPECT_EQ(RowNames(grid, 1), QStringList{"C"});
    EXPECT_EQ(width, 210);
    EXPECT_EQ(m->X - f->X, 110);
    // The child's line starts midway between the parents: under the child.
    const int line = TRahmenData::GetDescentLineX(f, m);
    EXPECT_GE(line, c->X);
    EXPECT_LE(line, c->X + 100);
}

}  // namespace
}  // namespace wzk::test
