// Growing a grid downward: which children and partners appear, where the
// partner's frame goes, and the limits on rows and repetitions.

#include "ChartFixture.h"

namespace wzk::test {
namespace {

class ExpansionTest : public ChartTest {
protected:
    // Husband and wife with two children; the son keeps the surname, the
    // daughter carries another.
    void MakeFamily()
    {
        husband = Make("Hans", 1, "Berg");
        wife = Make("Grete", 2, "Tal");
        son = Make("Karl", 1, "Berg");
        daughter = Make("Lina", 2, "Stein");
        SetParents(son, husband, wife);
        SetParents(daughter, husband, wife);
    }
    TZqArray grid;
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    TPerson* son = nullptr;
    TPerson* daughter = nullptr;
};

TEST_F(ExpansionTest, WhichChildrenAppear)
{
    MakeFamily();
    struct Case {
        const char* name;
        bool woman;  // expand the mother instead of the father
        int mode;    // ZuDruckendeNF
        QStringList children;
    };
    const Case cases[] = {
        {"fathered children only, from the father", false, 0, {"Karl", "Lina"}},
        {"fathered children only, from the mother", true, 0, {}},
        {"same surname only", false, 1, {"Karl"}},
        {"all children", true, 2, {"Karl", "Lina"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options().ZuDruckendeNF = c.mode;
        for (TPerson* p : {husband, wife, son, daughter})
            p->WorkNumber = 0;
        TZqArray g;
        g.ExpandDescendants(std::make_unique<TRahmenData>(c.woman ? wife : husband), 1, -1, -1);
        EXPECT_EQ(RowNames(g, 1), QStringList{c.woman ? "Grete" : "Hans"});
        EXPECT_EQ(RowNames(g, 2), c.children);
        for (int i = 0; i < g.RowSize(2); ++i) {
            EXPECT_EQ(g.GetFrame(2, i)->Row, 2);
            EXPECT_EQ(g.GetFrame(2, i)->Parents, TFrameList{g.GetFrame(1, 0)});
        }
        if (g.RowSize(2) == 2) {
            EXPECT_TRUE(g.GetFrame(2, 0)->HasSibling(g.GetFrame(2, 1)));
        }
    }
}

TEST_F(ExpansionTest, PartnersStandBesideAsTheSexSays)
{
    MakeFamily();
    Options().STPartner = true;
    struct Case {
        TPerson* start;
        QStringList row;
    };
    const Case cases[] = {
        {wife, {"Hans", "Grete"}},     // a woman's husband before her
        {husband, {"Hans", "Grete"}},  // a man's wife after him
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start->GetGivenNames().toStdString());
        ASSERT_EQ(c.start->FamilyCount(), 1);

        for (TPerson* p : {husband, wife, son, daughter})
            p->WorkNumber = 0;
        TZqArray g;
        g.ExpandDescendants(std::make_unique<TRahmenData>(c.start), 1, -1, -1);
        EXPECT_EQ(RowNames(g, 1), c.row);
        EXPECT_EQ(RowNames(g, 2), (QStringList{"Karl", "Lina"}));
        const TRahmenData* child = g.GetFrame(2, 0);
        EXPECT_EQ(child->Parents.size(), 2u);
        EXPECT_TRUE(g.GetFrame(1, 0)->HasPartner(g.GetFrame(1, 1)));
        EXPECT_EQ(husband->WorkNumber, 1);
        EXPECT_EQ(wife->WorkNumber, 1);
    }
}

TEST_F(ExpansionTest, LimitsOfRowsAndRepetitions)
{
    MakeFamily();
    // The last row allowed is the frame's own: the frame, no children.
    grid.ExpandDescendants(std::make_unique<TRahmenData>(husband), 1, -1, 1);
    EXPECT_EQ(grid.RowSize(1), 1);
    EXPECT_EQ(grid.RowSize(2), 0);

    // Beyond the last row, or a person already in six frames: the new frame
    // is destroyed and the frame counter goes back.
    struct Case {
        const char* name;
        qint64 shown;
        int row;
        int lastRow;
    };
    const Case cases[] = {{"beyond the last row", 0, 3, 2}, {"six frames already", 6, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        son->WorkNumber = c.shown;
        const int before = ChartFrameCount;
        TZqArray g;
        g.ExpandDescendants(std::make_unique<TRahmenData>(son), c.row, -1, c.lastRow);
        EXPECT_EQ(g.FrameCount(), 0);
        EXPECT_EQ(ChartFrameCount, before);
        EXPECT_EQ(son->WorkNumber, c.shown);
    }

    // Without partners, children follow only while the person has one frame.
    for (TPerson* p : {husband, wife, son, daughter})
        p->WorkNumber = 0;
    TZqArray twice;
    twice.ExpandDescendants(std::make_unique<TRahmenData>(husband), 1, -1, -1);
    twice.ExpandDescendants(std::make_unique<TRahmenData>(husband), 1, -1, -1);
    EXPECT_EQ(RowNames(twice, 1), (QStringList{"Hans", "Hans"}));
    EXPECT_EQ(twice.RowSize(2), 2);
    EXPECT_EQ(husband->WorkNumber, 2);
}

}  // namespace
}  // namespace wzk::test
