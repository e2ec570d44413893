// Walks over relatives: depths, common ancestors, connected groups, the
// ancestor table, placement tests, the relationship step and the lineage
// colours; and walks over a chain as deep as the data.

#include "KinshipTestSupport.h"

#include "core/KinshipWalks.h"

#include <map>
#include <vector>

namespace wzk::test {
namespace {

// Grandparents GF+GM with children F and U; F+M with S1 and S2; U+X with C;
// M's parents MGF+MGM; GM's father GMF; S1's child K and grandchild KK;
// Z unrelated; P1+P2 a childless couple.
class KinshipWalks : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        for (const char* n : {"GF", "F", "U", "S1", "S2", "C", "MGF", "GMF", "K", "Z", "P1"})
            p[n] = Make(n, 1);
        for (const char* n : {"GM", "M", "X", "MGM", "P2", "KW"})
            p[n] = Make(n, 2);
        p["KK"] = Make("KK");
        Family(p["GF"], p["GM"], {p["F"], p["U"]});
        Family(p["F"], p["M"], {p["S1"], p["S2"]});
        Family(p["U"], p["X"], {p["C"]});
        Family(p["MGF"], p["MGM"], {p["M"]});
        Family(p["GMF"], nullptr, {p["GM"]});
        Family(p["S1"], nullptr, {p["K"]});
        Family(p["K"], p["KW"], {p["KK"]});
        Family(p["P1"], p["P2"], {});
        ResetPersonWorkFields();
    }
    std::map<QString, TPerson*> p;
};

// The navigator's markers: generations known above and below a person,
// capped (cap + 1 means "more than cap").
TEST_F(KinshipWalks, CountedGenerationsForTheMarkers)
{
    struct Row { const char* who; int cap; int up; int down; };
    const Row rows[] = {
        {"Z", 10, 0, 0},   {"S1", 10, 3, 2},  {"GF", 10, 0, 4},  {"M", 10, 1, 3},
        {"S1", 2, 3, 2},   {"GF", 3, 0, 4},   {"KK", 10, 5, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CountAncestorGenerations(p[r.who], r.cap), r.up) << r.who << " cap " << r.cap;
        EXPECT_EQ(CountDescendantGenerations(p[r.who], r.cap), r.down) << r.who << " cap " << r.cap;
    }
    EXPECT_EQ(CountAncestorGenerations(nullptr, 10), 0);
}

TEST_F(KinshipWalks, GenerationDepths)
{
    EXPECT_EQ(AncestorDepth(nullptr, 1), 0);
    EXPECT_EQ(AncestorDepth(p["Z"], 1), 1);
    ResetPersonNumbers();
    EXPECT_EQ(AncestorDepth(p["M"], 1), 2);
    ResetPersonNumbers();
    // Father's line first: GF and GM are numbered through F.
    EXPECT_EQ(AncestorDepth(p["S1"], 1), 4);
    EXPECT_EQ(p["GF"]->WorkNumber, 3);
    EXPECT_EQ(p["GMF"]->WorkNumber, 4);
    EXPECT_EQ(p["MGM"]->WorkNumber, 3);
    // Reached before: the number it has.
    EXPECT_EQ(AncestorDepth(p["GF"], 7), 3);
    ResetPersonNumbers();
    EXPECT_EQ(DescendantDepth(p["GF"], 1), 5);  // GF F S1 K KK
    EXPECT_EQ(p["C"]->WorkNumber, 3);
    EXPECT_EQ(p["KK"]->WorkNumber, 5);
}

TEST_F(KinshipWalks, CommonAncestor)
{
    struct Case {
        const char* a;
        const char* b;
        const char* expected;  // nullptr: none
        int gen1;
        int gen2;
    };
    const Case cases[] = {
        {"S1", "S2", "F", 2, -2},   // both parents meet; equal sums: the father
        {"S1", "GF", "GF", 3, -1},  // a grandfather of the first
        {"S1", "C", "GF", 3, -3},   // cousins
        {"S1", "S1", "S1", 1, -1},
        {"S1", "Z", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        ResetPersonNumbers();
        CommonAncestorGen1 = CommonAncestorGen2 = 0;
        EXPECT_EQ(FindCommonAncestor(p[c.a], 1), nullptr);
        TPerson* found = FindCommonAncestor(p[c.b], -1);
        EXPECT_EQ(Name(found), c.expected ? QString(c.expected) : QStringLiteral("-"));
        EXPECT_EQ(CommonAncestorGen1, c.gen1);
        EXPECT_EQ(CommonAncestorGen2, c.gen2);
        if (found) {
            EXPECT_EQ(found->WorkNumber, c.gen1);
            EXPECT_EQ(found->Index, c.gen2);
        }
    }
    EXPECT_EQ(FindCommonAncestor(nullptr, 1), nullptr);
}

// The nearest common ancestor by the smallest sum of shortest distances,
// with both lines down from it; no work field is used.
TEST_F(KinshipWalks, NearestCommonAncestorWithLines)
{
    struct Case {
        const char* a;
        const char* b;
        const char* expected;  // nullptr: none
        int d1, d2;
        QStringList line1, line2;
    };
    const Case cases[] = {
        {"S1", "S2", "F", 1, 1, {"S1"}, {"S2"}},  // equal sums: the father
        {"S1", "GF", "GF", 2, 0, {"F", "S1"}, {}},
        {"S1", "C", "GF", 2, 2, {"F", "S1"}, {"U", "C"}},
        {"KK", "C", "GF", 4, 2, {"F", "S1", "K", "KK"}, {"U", "C"}},
        {"S1", "S1", "S1", 0, 0, {}, {}},
        {"S1", "Z", nullptr, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        p["S1"]->WorkNumber = 77;
        const TCommonAncestry found = FindNearestCommonAncestor(p[c.a], p[c.b]);
        EXPECT_EQ(Name(found.Ancestor), c.expected ? QString(c.expected) : QStringLiteral("-"));
        EXPECT_EQ(found.Distance1, c.d1);
        EXPECT_EQ(found.Distance2, c.d2);
        EXPECT_EQ(Names(found.Line1), c.line1);
        EXPECT_EQ(Names(found.Line2), c.line2);
        EXPECT_EQ(p["S1"]->WorkNumber, 77);
    }
    EXPECT_EQ(FindNearestCommonAncestor(nullptr, p["S1"]).Ancestor, nullptr);
}

// Pedigree collapse: the walk that numbers on the first visit finds the
// common ancestor through the father's long line; the nearest one lies on
// the mother's short line.
TEST_F(KinshipWalks, NearestCommonAncestorUnderPedigreeCollapse)
{
    // A's father line: A <- FA <- FFA <- T; A's mother MA is T's daughter too.
    // B is another child of MA's brother: B <- MB <- T.
    TPerson* a = Make("A", 1);
    TPerson* fa = Make("FA", 1);
    TPerson* ffa = Make("FFA", 1);
    TPerson* ma = Make("MA", 2);
    TPerson* t = Make("T", 1);
    TPerson* mb = Make("MB", 1);
    TPerson* b = Make("B", 1);
    TPerson* q = Make("Q", 2);  // MA's and MB's mother, FFA's mother too
    Family(fa, ma, {a});
    Family(ffa, nullptr, {fa});
    Family(t, q, {ffa, ma, mb});
    Family(mb, nullptr, {b});
    const TCommonAncestry found = FindNearestCommonAncestor(a, b);
    EXPECT_EQ(Name(found.Ancestor), "T");
    EXPECT_EQ(found.Distance1, 2);  // through MA, not 3 through FA and FFA
    EXPECT_EQ(found.Distance2, 2);
    EXPECT_EQ(Names(found.Line1), (QStringList{"MA", "A"}));
    EXPECT_EQ(Names(found.Line2), (QStringList{"MB", "B"}));
}

// Generation numbers by the longest line, and the end on looped data.
TEST_F(KinshipWalks, AncestorGenerationsByTheLongestLine)
{
    TAncestorGenerations g = NumberAncestorGenerations(p["S1"]);
    EXPECT_EQ(g.Deepest, 4);
    EXPECT_EQ(g.Number.value(p["GMF"]), 4);
    EXPECT_EQ(g.Number.value(p["MGF"]), 3);
    EXPECT_EQ(g.Down.value(p["GMF"]), p["GM"]);
    EXPECT_EQ(NumberAncestorGenerations(p["Z"]).Deepest, 1);

    // collapse: T is A's grandfather through the mother and great-grandfather
    // through the father; it counts by the longer line
    TPerson* a = Make("A", 1);
    TPerson* fa = Make("FA", 1);
    TPerson* ffa = Make("FFA", 1);
    TPerson* ma = Make("MA", 2);
    TPerson* t = Make("T", 1);
    TPerson* tf = Make("TF", 1);
    Family(fa, ma, {a});
    Family(ffa, nullptr, {fa});
    Family(t, nullptr, {ma, ffa});
    Family(tf, nullptr, {t});
    g = NumberAncestorGenerations(a);
    EXPECT_EQ(g.Number.value(t), 4);
    EXPECT_EQ(g.Number.value(tf), 5);
    EXPECT_EQ(g.Deepest, 5);
    EXPECT_EQ(g.Down.value(t), ffa);

    // a loop: L1 is the father of L2, L2 the father of L1; the walk ends
    TPerson* l0 = Make("L0", 1);
    TPerson* l1 = Make("L1", 1);
    TPerson* l2 = Make("L2", 1);
    Family(l1, nullptr, {l0});
    Family(l2, nullptr, {l1});
    Family(l1, nullptr, {l2});
    g = NumberAncestorGenerations(l0);
    EXPECT_EQ(g.Number.value(l0), 1);
    EXPECT_FALSE(g.Number.contains(l1));
    EXPECT_EQ(g.Deepest, 1);
}

// One shortest chain of steps, from the first person to the second.
TEST_F(KinshipWalks, KinChain)
{
    struct Case {
        const char* a;
        const char* b;
        QStringList persons;
        QString steps;  // u up, d down, p partner
    };
    const Case cases[] = {
        {"S1", "F", {"S1", "F"}, "u"},
        {"F", "S1", {"F", "S1"}, "d"},
        {"S1", "S2", {"S1", "F", "S2"}, "ud"},
        {"P1", "P2", {"P1", "P2"}, "p"},
        {"S1", "C", {"S1", "F", "GF", "U", "C"}, "uudd"},
        {"S1", "S1", {}, ""},
        {"S1", "Z", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        const TKinChain chain = FindKinChain(p[c.a], p[c.b]);
        EXPECT_EQ(Names(chain.Persons), c.persons);
        QString steps;
        for (TKinStep s : chain.Steps)
            steps += s == TKinStep::Up ? u'u' : s == TKinStep::Down ? u'd' : u'p';
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(KinshipWalks, ConnectedGroups)
{
    MarkConnectedGroup(p["S1"], 1);
    struct Case {
        const char* name;
        int generation;
    };
    for (const Case& c : {Case{"S1", 0}, Case{"S2", 0}, Case{"F", 1}, Case{"M", 1}, Case{"GF", 2},
                          Case{"GMF", 3}, Case{"U", 1}, Case{"X", 1}, Case{"C", 0}, Case{"KK", -2},
                          Case{"KW", -1}, Case{"MGM", 2}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p[c.name]->Group, 1);
        EXPECT_EQ(p[c.name]->WorkNumber, c.generation);
    }
    EXPECT_EQ(p["Z"]->Group, 0);

    // Islands: one call per person still without a group.
    ResetPersonWorkFields();
    int groups = 0;
    for (TPerson* x = FirstPerson(PersonListAnchor); x; x = x->GetNext())
        if (x->Group == 0)
            MarkConnectedGroup(x, ++groups);
    EXPECT_EQ(groups, 3);
    EXPECT_NE(p["Z"]->Group, p["P1"]->Group);
    EXPECT_EQ(p["P1"]->Group, p["P2"]->Group);
    EXPECT_EQ(p["Z"]->WorkNumber, 0);
}

TEST_F(KinshipWalks, AncestorTable)
{
    QList<TPerson*> table(8, nullptr);
    FillAncestorTable(p["S1"], table);
    EXPECT_EQ(Names(table), QStringList({"-", "S1", "F", "M", "GF", "GM", "MGF", "MGM"}));
    QList<TPerson*> small(3, nullptr);
    FillAncestorTable(p["S1"], small);
    EXPECT_EQ(Names(small), QStringList({"-", "S1", "F"}));
}

TEST_F(KinshipWalks, PlacementTests)
{
    EXPECT_TRUE(ParentsMarked(p["Z"]));
    p["F"]->WorkNumber = 1;
    EXPECT_FALSE(ParentsMarked(p["S1"]));
    p["M"]->WorkNumber = 2;
    EXPECT_TRUE(ParentsMarked(p["S1"]));

    EXPECT_TRUE(PartnersMarked(p["F"], false));
    EXPECT_FALSE(PartnersMarked(p["F"], true));
    p["S1"]->WorkNumber = 5;
    p["S2"]->WorkNumber = 5;
    EXPECT_TRUE(PartnersMarked(p["F"], true));
    EXPECT_FALSE(PartnersMarked(p["U"], false));

    EXPECT_TRUE(AllSiblingsMarked(p["C"]));  // an only child
    EXPECT_TRUE(AllSiblingsMarked(p["S1"]));
    EXPECT_FALSE(AllSiblingsMarked(p["F"]));
    EXPECT_EQ(ParentFamilySiblingCount(p["S1"]), 1);
    EXPECT_EQ(ParentFamilySiblingCount(p["Z"]), 0);

    EXPECT_EQ(FindChildWithNumber(p["F"], 5), p["S2"]);  // searched from the last
    EXPECT_EQ(FindChildWithNumber(p["F"], 6), nullptr);

    EXPECT_EQ(OtherParent(p["S1"], p["F"]), p["M"]);
    EXPECT_EQ(OtherParent(p["S1"], p["M"]), p["F"]);
    EXPECT_EQ(OtherParent(p["S1"], p["GF"]), nullptr);
}

TEST_F(KinshipWalks, RelationshipSearchStepByStep)
{
    // Breadth first from S1 to C: S1 F GF U C.
    p["S1"]->WorkNumber = 1;
    QList<TPerson*> queue{p["S1"]};
    bool reached = false;
    while (!queue.isEmpty() && !reached)
        reached = ExpandRelatives(queue.takeFirst(), p["C"], queue);
    EXPECT_TRUE(reached);
    EXPECT_EQ(p["C"]->WorkNumber, 5);
    EXPECT_EQ(p["U"]->WorkNumber, 4);
    EXPECT_FALSE(ExpandRelatives(p["S1"], nullptr, queue));
}

TEST_F(KinshipWalks, LineageColours)
{
    for (TPerson* x = FirstPerson(PersonListAnchor); x; x = x->GetNext()) {
        x->Color = -1;
        x->ColorDepth = 0;
    }
    p["S1"]->Color = kReferenceColor;
    ColorDescendants(p["S1"]);
    ColorAncestors(p["S1"]);
    struct Case {
        const char* name;
        qint32 color;
        int depth;
    };
    for (const Case& c : {Case{"F", kFatherLineColor, 1}, Case{"GF", kFatherLineColor, 2},
                          Case{"GM", kFathersMotherLineColor, 2}, Case{"GMF", kFathersMotherLineColor, 3},
                          Case{"M", kMotherLineColor, 1}, Case{"MGF", kMotherLineColor, 2},
                          Case{"MGM", kMothersMotherLineColor, 2}, Case{"K", kDescendantColor, -1},
                          Case{"KK", kDescendantColor, -1}, Case{"S2", -1, 0}, Case{"U", -1, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p[c.name]->Color, c.color);
        EXPECT_EQ(p[c.name]->ColorDepth, c.depth);
    }
    EXPECT_EQ(FirstColoredChild(p["F"]), p["S1"]);
    EXPECT_EQ(FirstColoredChild(p["S1"]), nullptr);  // K is below the reference
}

// A chain of 200,000 generations (and a short second line from its top):
// every walk keeps its own work list and so reaches the end.
TEST_F(FamilyTest, WalksFollowAChainAsDeepAsTheData)
{
    constexpr int kGenerations = 200000;
    std::vector<TPerson*> chain;  // chain[0] the youngest, back() the top
    chain.reserve(kGenerations);
    for (int i = 0; i < kGenerations; ++i)
        chain.push_back(new TPerson(true));
    for (int i = 0; i + 1 < kGenerations; ++i)
        Family(chain[size_t(i + 1)], nullptr, {chain[size_t(i)]});
    TPerson* top = chain.back();
    auto* side = new TPerson(true);
    Family(top, nullptr, {side});
    auto reset = [&] {
        for (TPerson* x : chain)
            x->WorkNumber = x->Index = x->Group = 0;
        side->WorkNumber = side->Index = side->Group = 0;
    };

    reset();
    EXPECT_EQ(AncestorDepth(chain[0], 1), kGenerations);
    reset();
    EXPECT_EQ(DescendantDepth(top, 1), kGenerations);

    for (bool deepFirst : {true, false}) {
        reset();
        CommonAncestorGen1 = CommonAncestorGen2 = 0;
        FindCommonAncestor(deepFirst ? chain[0] : side, 1);
        EXPECT_EQ(FindCommonAncestor(deepFirst ? side : chain[0], -1), top);
    }
    EXPECT_EQ(CommonAncestorGen2, -kGenerations);

    reset();
    MarkConnectedGroup(chain[0], 1);
    EXPECT_EQ(top->Group, 1);
    EXPECT_EQ(top->WorkNumber, kGenerations - 1);
    EXPECT_EQ(side->WorkNumber, kGenerations - 2);

    top->Color = kReferenceColor;
    ColorDescendants(top);
    EXPECT_EQ(chain[0]->Color, kDescendantColor);
    chain[0]->Color = kReferenceColor;
    chain[0]->ColorDepth = 0;
    for (size_t i = 1; i < chain.size(); ++i)
        chain[i]->Color = -1;
    ColorAncestors(chain[0]);
    EXPECT_EQ(top->Color, kFatherLineColor);
    EXPECT_EQ(top->ColorDepth, kGenerations - 1);
}

}  // namespace
}  // namespace wzk::test
