// The grids of the line charts on small families: the common ancestor with
// both lines, the relationship line, the male and female lines and the line
// to the oldest ancestor, with pedigree collapse and loops in the data.

#include "ChartFixture.h"
#include "charts/ChartOptions.h"
#include "charts/LineCharts.h"
#include "core/Person.h"

#include <gtest/gtest.h>

#include <map>

namespace wzk::test {
namespace {

// GF+GM: F, U; F+M: S1, S2; U+X: C; MGF+MGM: M; W+H1: A, W+H2: B.
class LineChartTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        for (const char* n : {"GF", "F", "U", "S1", "S2", "C", "MGF", "H1", "H2", "A", "B"})
            p[n] = Make(n, 1);
        for (const char* n : {"GM", "M", "X", "MGM", "W"})
            p[n] = Make(n, 2);
        SetParents(p["F"], p["GF"], p["GM"]);
        SetParents(p["U"], p["GF"], p["GM"]);
        SetParents(p["S1"], p["F"], p["M"]);
        SetParents(p["S2"], p["F"], p["M"]);
        SetParents(p["C"], p["U"], p["X"]);
        SetParents(p["M"], p["MGF"], p["MGM"]);
        SetParents(p["A"], p["H1"], p["W"]);
        SetParents(p["B"], p["H2"], p["W"]);
    }
    static QStringList Rows(const TZqArray& grid)
    {
        QStringList rows;
        for (int r = 1; r <= grid.RowCount(); ++r)
            rows << RowNames(grid, r).join(u' ');
        return rows;
    }
    static QStringList GivenNames(const QList<TPerson*>& persons)
    {
        QStringList out;
        for (TPerson* x : persons)
            out << x->GetGivenNames();
        return out;
    }
    TChartOptions options;
    std::map<QString, TPerson*> p;
};

TEST_F(LineChartTest, CommonAncestorGrids)
{
    struct Case {
        const char* a;
        const char* b;
        bool siblings, parents;
        QStringList rows;
        bool secondLeft;
    };
    const Case cases[] = {
        {"S1", "C", false, false, {"GF GM", "F U", "S1 C"}, false},
        {"C", "S1", false, false, {"GF GM", "F U", "S1 C"}, true},    // the second line stands left
        {"S1", "S2", false, false, {"F M", "S1 S2"}, false},          // full siblings: the father, the mother beside
        {"A", "B", false, false, {"W", "A B"}, false},                 // half-siblings: no partner
        {"S1", "GF", false, false, {"GF GM", "F", "S1"}, false},       // an ancestor of the first
        {"S1", "S1", true, false, {"S1"}, false},                      // the same person, no children
        {"F", "F", true, false, {"F", "S1 S2"}, false},                // the same person: its children below
        {"S1", "C", false, true, {"GF GM", "F M U X", "S1 C"}, false},  // all parents
        {"S1", "C", true, false, {"GF GM", "F U", "S1 S2 C"}, false},  // all siblings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        options.CommonAncestorAllSiblings = c.siblings;
        options.CommonAncestorAllParents = c.parents;
        bool secondLeft = true;
        const auto grid = BuildCommonAncestorGrid(p[c.a], p[c.b], options, secondLeft);
        ASSERT_TRUE(grid);
        EXPECT_EQ(Rows(*grid), c.rows);
        EXPECT_EQ(secondLeft, c.secondLeft);
    }
    Make("Z");
    bool left = false;
    EXPECT_FALSE(BuildCommonAncestorGrid(p["S1"], p["A"], options, left));
}

TEST_F(LineChartTest, RelationshipGrids)
{
    // a step relation: F's second wife Z with her son K by Y
    p["Z"] = Make("Z", 2);
    p["Y"] = Make("Y", 1);
    p["K"] = Make("K", 1);
    AllData->SetParents(p["F"], p["Z"], nullptr);
    SetParents(p["K"], p["Y"], p["Z"]);
    struct Case {
        const char* a;
        const char* b;
        QStringList rows;
    };
    const Case cases[] = {
        {"S1", "F", {"F", "S1"}},
        {"F", "S1", {"F", "S1"}},
        {"S1", "S2", {"F M", "S1 S2"}},  // the mother is as near as the father
        {"S1", "C", {"GF GM", "F U", "S1 C"}},
        {"F", "M", {"F M"}},             // partners only
        {"S1", "K", {"F Z", "S1 K"}},    // up to the father, over to his wife, down to her son
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        const auto grid = BuildRelationshipGrid(p[c.a], p[c.b], options);
        ASSERT_TRUE(grid);
        EXPECT_EQ(Rows(*grid), c.rows);
    }
    {
        // the father is no parent of the wife's son: each child hangs from its own parent only
        const auto step = BuildRelationshipGrid(p["S1"], p["K"], options);
        ASSERT_TRUE(step);
        const auto parentsOf = [&](int index) {
            QStringList names;
            for (TRahmenData* f : step->GetFrame(2, index)->Parents)
                names << f->Person->GetGivenNames();
            return names;
        };
        EXPECT_EQ(parentsOf(0), QStringList{"F"});
        EXPECT_EQ(parentsOf(1), QStringList{"Z"});
        EXPECT_TRUE(step->GetFrame(1, 0)->HasPartner(step->GetFrame(1, 1)));
    }
    EXPECT_FALSE(BuildRelationshipGrid(p["S1"], p["S1"], options));
    EXPECT_FALSE(BuildRelationshipGrid(p["S1"], p["A"], options));
}

TEST_F(LineChartTest, MaleAndFemaleLines)
{
    EXPECT_EQ(Rows(*BuildLineGrid(p["S1"], true, options)), (QStringList{"S1", "F", "GF"}));
    EXPECT_EQ(Rows(*BuildLineGrid(p["S1"], false, options)), (QStringList{"S1", "M", "MGM"}));
    EXPECT_EQ(Rows(*BuildLineGrid(p["GF"], true, options)), (QStringList{"GF"}));
    options.MaleLineAllParents = options.MaleLineAllSiblings = true;
    EXPECT_EQ(Rows(*BuildLineGrid(p["S2"], true, options)), (QStringList{"S1 S2", "F M U", "GF GM"}));
    // the female line puts the father left of the mother
    options.FemaleLineAllParents = true;
    EXPECT_EQ(Rows(*BuildLineGrid(p["S1"], false, options)), (QStringList{"S1", "F M", "MGF MGM"}));
    // siblings stand only under a line parent: none without a father
    EXPECT_EQ(Rows(*BuildLineGrid(p["GF"], true, options)), (QStringList{"GF"}));
    // all siblings without all parents: the line parent's children with
    // other partners too
    options.FemaleLineAllParents = false;
    options.FemaleLineAllSiblings = true;
    EXPECT_EQ(Rows(*BuildLineGrid(p["A"], false, options)), (QStringList{"A B", "W"}));
}

TEST_F(LineChartTest, OldestAncestorLine)
{
    int depth = 0;
    EXPECT_EQ(GivenNames(OldestAncestorCandidates(p["S1"], &depth)), (QStringList{"GF", "GM", "MGF", "MGM"}));
    EXPECT_EQ(depth, 3);
    // the last candidate in person-list order unless one is chosen
    EXPECT_EQ(Rows(*BuildOldestAncestorGrid(p["S1"], nullptr, options)), (QStringList{"S1", "M", "MGM"}));
    EXPECT_EQ(Rows(*BuildOldestAncestorGrid(p["S1"], p["GF"], options)), (QStringList{"S1", "F", "GF"}));
    options.OldestAncestorAllParents = true;
    EXPECT_EQ(Rows(*BuildOldestAncestorGrid(p["S1"], p["GF"], options)), (QStringList{"S1", "F M", "GF GM"}));
    options.OldestAncestorAllSiblings = true;
    EXPECT_EQ(Rows(*BuildOldestAncestorGrid(p["S1"], p["GF"], options)), (QStringList{"S1 S2", "F M U", "GF GM"}));
    // a person without parents is its own oldest ancestor
    EXPECT_EQ(Rows(*BuildOldestAncestorGrid(p["GF"], nullptr, options)), (QStringList{"GF"}));
}

// Pedigree collapse: T is a grandparent through the mother and a great-
// grandparent through the father; the oldest line counts the longer way.
TEST_F(LineChartTest, OldestAncestorUnderPedigreeCollapse)
{
    TPerson* a = Make("A2", 1);
    TPerson* fa = Make("FA", 1);
    TPerson* ma = Make("MA", 2);
    TPerson* ffa = Make("FFA", 1);
    TPerson* t = Make("T", 1);
    SetParents(a, fa, ma);
    SetParents(fa, ffa, nullptr);
    SetParents(ma, t, nullptr);
    SetParents(ffa, t, nullptr);
    int depth = 0;
    EXPECT_EQ(GivenNames(OldestAncestorCandidates(a, &depth)), QStringList{"T"});
    EXPECT_EQ(depth, 4);
    const auto grid = BuildOldestAncestorGrid(a, nullptr, options);
    EXPECT_EQ(Rows(*grid), (QStringList{"A2", "FA", "FFA", "T"}));
}

// A loop in the data (each the other's father) ends every line walk.
TEST_F(LineChartTest, LoopedDataEnds)
{
    TPerson* l0 = Make("L0", 1);
    TPerson* l1 = Make("L1", 1);
    TPerson* l2 = Make("L2", 1);
    SetParents(l0, l1, nullptr);
    SetParents(l1, l2, nullptr);
    SetParents(l2, l1, nullptr);
    EXPECT_EQ(Rows(*BuildLineGrid(l0, true, options)), (QStringList{"L0", "L1", "L2"}));
    EXPECT_EQ(Rows(*BuildOldestAncestorGrid(l0, nullptr, options)), QStringList{"L0"});
    bool left = false;
    const auto common = BuildCommonAncestorGrid(l0, l2, options, left);
    ASSERT_TRUE(common);
    EXPECT_EQ(Rows(*common), (QStringList{"L2", "L1", "L0"}));
    ASSERT_TRUE(BuildRelationshipGrid(l0, l2, options));
}

}  // namespace
}  // namespace wzk::test
