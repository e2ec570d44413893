// The complete kinship collector on small families built by hand: the
// refusal of a fifth frame, the ancestor numbers of the parents, the
// sibling generation limit, a sibling's two families, a loop in the data,
// the second frame of a person enclosed by another sibling group and where
// the parent frames go in the row above.

#include "ChartFixture.h"
#include "charts/ChartCollectors.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include <gtest/gtest.h>

#include <functional>

namespace wzk::test {
namespace {

// The collector works on its own grid and also counts frames in the persons. A test that collects
// several times therefore needs a new grid and, when it uses the same persons again, their
// WorkNumber set back.
class KinshipCollectorTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // The grid has to exist before Grid() is called, which dereferences the pointer without a
        // check.
        m_collector.AncestorGrid = std::make_unique<TZqArray>();
        m_collector.KinshipSideState = 0;
    }
    TZqArray& Grid() { return *m_collector.AncestorGrid; }
    // The start person's new frame collected from row 1.
    TRahmenData* CollectFrom(TPerson* proband, qint64 mark = 0, int limit = -1)
    {
        // The frame is handed over to the collector: once accepted it stands in the grid, whereas
        // a refused one is freed, as the first test shows. Callers must not delete the returned
        // pointer.
        auto* root = new TRahmenData(proband);
        // The number from which the ancestors' numbers are derived; the parents test starts with
        // 5.
        root->Mark = mark;
        // true announces a frame that is not in the grid yet. Tests that have put the frame into
        // its row themselves pass false. The last argument is the highest row to fill; with -1 the
        // climb goes on as far as the data allows.
        EXPECT_TRUE(m_collector.CollectKinship(root, 1, true, limit));
        return root;
    }
    TChartCollector m_collector;
};

TEST_F(KinshipCollectorTest, AFifthFrameOfAPersonIsRefusedAndFreed)
{
    TPerson* p = Make(QStringLiteral("P"), 1);
    // WorkNumber counts the frames a person already has. Four is the most allowed, so the next one
    // is the fifth.
    p->WorkNumber = 4;
    // Taken before the frame is created, so that the count can only match again afterwards if the
    // refused frame was really destroyed.
    const int framesBefore = ChartFrameCount;
    auto* frame = new TRahmenData(p);
    // After this call the frame pointer is no longer valid and must not be used again.
    EXPECT_FALSE(m_collector.CollectKinship(frame, 1, true, -1));
    EXPECT_EQ(Grid().FrameCount(), 0);
    EXPECT_EQ(ChartFrameCount, framesBefore);
    // A refusal must leave the counter alone, or it would claim a frame that does not exist.
    EXPECT_EQ(p->WorkNumber, 4);
}

TEST_F(KinshipCollectorTest, ParentsGetTheAncestorNumbersAndStandAsACouple)
{
    TPerson* c = Make(QStringLiteral("C"), 1);
    TPerson* f = Make(QStringLiteral("F"), 1);
    TPerson* m = Make(QStringLiteral("M"), 2);
    SetParents(c, f, m);
    TRahmenData* root = CollectFrom(c, 5);
    // An assertion and not an expectation, because the frames at index 0 and 1 are fetched and
    // dereferenced next.
    ASSERT_EQ(Grid().RowSize(2), 2);
    TRahmenData* ff = Grid().GetFrame(2, 0);
    TRahmenData* mf = Grid().GetFrame(2, 1);
    EXPECT_EQ(ff->Person, f);
    EXPECT_EQ(mf->Person, m);
    // The father's number is twice the child's, the mother's one more: from 5 come 2 * 5 = 10 and
    // 11.
    EXPECT_EQ(ff->Mark, 10);
    EXPECT_EQ(mf->Mark, 11);
    EXPECT_EQ(ff->Row, 2);
    EXPECT_EQ(mf->Row, 2);
    // Links are kept at both ends, so partner and parent links are checked from either side; a
    // link set at one end only would pass half of these checks.
    EXPECT_TRUE(ff->HasPartner(mf) && mf->HasPartner(ff));
    EXPECT_TRUE(root->HasParent(ff) && root->HasParent(mf));
    EXPECT_TRUE(ff->HasChild(root) && mf->HasChild(root));
}

TEST_F(KinshipCollectorTest, SiblingsStopAtTheSiblingGenerationLimit)
{
    // C's father F has a brother U, F's father G a brother V; a father's
    // siblings stand on the far side of his partners, here left of him
    TPerson* c = Make(QStringLiteral("C"), 1);
    TPerson* f = Make(QStringLiteral("F"), 1);
    TPerson* u = Make(QStringLiteral("U"), 1);
    TPerson* g = Make(QStringLiteral("G"), 1);
    TPerson* v = Make(QStringLiteral("V"), 1);
    // GG is needed only as the common father that makes V a brother of G. Nobody stands beside GG,
    // so the rows compared are just 2 and 3.
    TPerson* gg = Make(QStringLiteral("GG"), 1);
    SetParents(c, f, nullptr);
    SetParents(f, g, nullptr);
    SetParents(u, g, nullptr);
    SetParents(g, gg, nullptr);
    SetParents(v, gg, nullptr);
    TOptions& o = Options();
    o.ATGeschwister = true;
    // With the limit at 2, siblings are still added in row 2, where U stands beside F, but no
    // longer in row 3, where G is left without V. The direct ancestors are not affected by it.
    const struct {
        bool limited;
        const char* row2;
        const char* row3;
    } kinSiblingLimitCases[] = {
        {false, "U F", "V G"},
        {true, "U F", "G"},
    };
    for (const auto& t : kinSiblingLimitCases) {
        SCOPED_TRACE(t.limited);
        o.ATGwNichtAlleGen = t.limited;
        // Set in both passes, but it takes effect only when ATGwNichtAlleGen is on: the first pass
        // has the same 2 and still shows V.
        o.ATGwMaxAnzGen = 2;
        m_collector.AncestorGrid = std::make_unique<TZqArray>();
        // The persons outlive the grid and keep their counts from the previous pass, so these are
        // set back to match the new, empty grid.
        for (TPerson* p : {c, f, u, g, v, gg})
            p->WorkNumber = 0;
        CollectFrom(c);
        EXPECT_EQ(RowNames(Grid(), 2).join(u' '), QString::fromLatin1(t.row2));
        EXPECT_EQ(RowNames(Grid(), 3).join(u' '), QString::fromLatin1(t.row3));
    }
}

TEST_F(KinshipCollectorTest, ASiblingsTwoSpousesAndTheirChildren)
{
    // C's mother M has a sister S, married first to A (children A1, A2),
    // then to B (child B1)
    TPerson* c = Make(QStringLiteral("C"), 1);
    TPerson* m = Make(QStringLiteral("M"), 2);
    TPerson* s = Make(QStringLiteral("S"), 2);
    TPerson* gm = Make(QStringLiteral("Gm"), 2);
    TPerson* a = Make(QStringLiteral("A"), 1);
    TPerson* b = Make(QStringLiteral("B"), 1);
    TPerson* a1 = Make(QStringLiteral("A1"), 1);
    TPerson* a2 = Make(QStringLiteral("A2"), 2);
    TPerson* b1 = Make(QStringLiteral("B1"), 1);
    // Only mothers are linked here, so the sibling relation of M and S rests on Gm alone.
    SetParents(c, nullptr, m);
    SetParents(m, nullptr, gm);
    SetParents(s, nullptr, gm);
    SetParents(a1, a, s);
    SetParents(a2, a, s);
    SetParents(b1, b, s);
    // Brings the child lists of S and her husbands up to date once the parent links are set, so
    // that the families can be walked downwards as well.
    for (TPerson* p : {s, a, b})
        p->RebuildChildList();
    TOptions& o = Options();
    o.ATGeschwister = o.ATGeschwisterPartner = true;
    for (bool children : {false, true}) {
        SCOPED_TRACE(children);
        o.ATGeschwisterKinder = children;
        m_collector.AncestorGrid = std::make_unique<TZqArray>();
        for (TPerson* p : {c, m, s, gm, a, b, a1, a2, b1})
            p->WorkNumber = 0;
        CollectFrom(c);
        const QStringList row2 = RowNames(Grid(), 2);
        // Without S in the row, indexOf would give -1 and the lookups below would use a wrong
        // index.
        ASSERT_TRUE(row2.contains(QStringLiteral("S")));
        const int si = int(row2.indexOf(QStringLiteral("S")));
        // both husbands stand right beside her
        QStringList beside;
        // Looks two places to either side of S, clipped to the row. Two are needed because both
        // husbands may stand on the same side. With S at index 1 in a row of four, the loop runs
        // from 0 to 3.
        for (int i = std::max(0, si - 2); i <= std::min(int(row2.size()) - 1, si + 2); ++i)
            beside << row2[i];
        EXPECT_TRUE(beside.contains(QStringLiteral("A"))) << row2.join(u' ').toStdString();
        EXPECT_TRUE(beside.contains(QStringLiteral("B"))) << row2.join(u' ').toStdString();
        const TRahmenData* sf = Grid().GetFrame(2, si);
        // One frame of S serves both marriages: the same frame must be linked to A and to B.
        EXPECT_TRUE(sf->HasPartnerPerson(a) && sf->HasPartnerPerson(b));
        const QStringList row1 = RowNames(Grid(), 1);
        if (!children) {
            // Compares the whole row, so a child of S that slipped in without the option would be
            // noticed.
            EXPECT_EQ(row1, QStringList{QStringLiteral("C")});
            continue;
        }
        // each couple's children in the order of their family
        const int i1 = int(row1.indexOf(QStringLiteral("A1"))), i2 = int(row1.indexOf(QStringLiteral("A2")));
        // Guards the comparison below: were A1 missing and A2 at index 0, then 0 == -1 + 1 would
        // hold and the test would pass wrongly.
        ASSERT_GE(i1, 0);
        EXPECT_EQ(i2, i1 + 1) << row1.join(u' ').toStdString();
        EXPECT_TRUE(row1.contains(QStringLiteral("B1")));
        for (const char* kid : {"A1", "A2", "B1"}) {
            const TRahmenData* kf = Grid().GetFrame(1, int(row1.indexOf(QString::fromLatin1(kid))));
            // The children must hang under the very frame of S examined above, not merely under
            // some frame of hers.
            EXPECT_TRUE(kf->HasParent(sf)) << kid;
        }
    }
}

TEST_F(KinshipCollectorTest, APersonWhoIsTheirOwnGrandfatherIsNotExpanded)
{
    // G is C's grandfather and, in the broken file, also G's own grandfather
    TPerson* c = Make(QStringLiteral("C"), 1);
    TPerson* f = Make(QStringLiteral("F"), 1);
    TPerson* g = Make(QStringLiteral("G"), 1);
    TPerson* h = Make(QStringLiteral("H"), 1);
    SetParents(c, f, nullptr);
    SetParents(f, g, nullptr);
    SetParents(g, h, nullptr);
    // Closes the loop: H is the father of G and G the father of H. Following the fathers blindly
    // from C would go on without end.
    SetParents(h, g, nullptr);
    CollectFrom(c);
    EXPECT_EQ(RowNames(Grid(), 3), QStringList{QStringLiteral("G")});
    // G does get a frame, as C's grandfather, but the climb stops there. H gets none, although he
    // is recorded as G's father.
    EXPECT_TRUE(Grid().GetFrame(3, 0)->Parents.empty());
    // No fourth row may have been started, not even an empty one.
    EXPECT_EQ(Grid().RowCount(), 3);
}

TEST_F(KinshipCollectorTest, AFrameEnclosedByAnotherSiblingGroupGetsASecondFrameWithAllPersons)
{
    // Row 2 holds X1 X2 siblings with P standing between them; P's father Q
    TPerson* x1 = Make(QStringLiteral("X1"), 1);
    TPerson* x2 = Make(QStringLiteral("X2"), 1);
    TPerson* p = Make(QStringLiteral("P"), 1);
    TPerson* q = Make(QStringLiteral("Q"), 1);
    SetParents(p, q, nullptr);
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        Options().ATAllePersonen = all;
        m_collector.AncestorGrid = std::make_unique<TZqArray>();
        m_collector.KinshipSideState = -1;
        for (TPerson* x : {x1, x2, p, q})
            x->WorkNumber = 0;
        Put(Grid(), 1, Make(QStringLiteral("Kid"), 1));
        // Frames are appended in the order of these calls, so the row reads X1 P X2 Y Z. The order
        // matters, since P must stand between the two siblings.
        TRahmenData* a = Put(Grid(), 2, x1);
        TRahmenData* enclosed = Put(Grid(), 2, p);
        TRahmenData* b = Put(Grid(), 2, x2);
        // Y and Z lengthen the row to five, which puts P at index 1 clearly in the left half. The
        // check for the front place below depends on this.
        Put(Grid(), 2, Make(QStringLiteral("Y"), 1));
        Put(Grid(), 2, Make(QStringLiteral("Z"), 1));
        // Only X1 and X2 are linked. The link spans the place of P, and that is what makes his
        // frame an enclosed one.
        LinkSiblings(a, b);
        // States that P has the one frame placed by hand above.
        p->WorkNumber = 1;
        // true does not mean that parents were added: the call succeeds in both passes although
        // the enclosed frame stays without any.
        EXPECT_TRUE(m_collector.CollectKinship(enclosed, 2, false, -1));
        EXPECT_TRUE(enclosed->Parents.empty());
        const QStringList row = RowNames(Grid(), 2);
        // Only with ATAllePersonen does P get a second frame; otherwise the row keeps his single
        // one and Q is not reached through it.
        EXPECT_EQ(row.count(QStringLiteral("P")), all ? 2 : 1) << row.join(u' ').toStdString();
        if (all) {
            // the enclosed frame stands in the left half: the second at the front
            EXPECT_EQ(row.front(), QStringLiteral("P"));
            // The link to the father Q, which the enclosed frame must not have, sits on the second
            // frame instead.
            EXPECT_EQ(Grid().GetFrame(2, 0)->Parents.size(), 1u);
        }
    }
}


TEST_F(KinshipCollectorTest, WhereTheParentFramesGoInTheRowAbove)
{
    // Each case builds the rows around the collected frame C (C's father Fa,
    // mother Mo) and names the row of the parents afterwards.  Frames X, Y
    // and Z hang under Xp, Yp and Zp; G is Fa's father, H Mo's.
    struct Built {
        // The frame to collect, the row it stands in and the highest row to fill. With the
        // defaults 1 and 2 only the parents' row is filled, so grandparents in the data get no
        // frames of their own.
        TRahmenData* F = nullptr;
        int row = 1;
        int limit = 2;
    };
    // Shared by the helpers below and filled anew by family(), which a case must therefore call
    // before it uses any of them.
    TPerson* c = nullptr;
    TPerson* fa = nullptr;
    TPerson* mo = nullptr;
    auto person = [&](const char* name) { return Make(QString::fromLatin1(name), 1); };
    // A frame whose parent frame stands in the row above.
    auto under = [&](int row, const char* name, TRahmenData* parent) {
        TRahmenData* f = Put(Grid(), row, person(name));
        LinkParent(f, parent);
        return f;
    };
    // Row 1: X under the left frame, C, Y under the right frame (either
    // may be null).
    auto row1 = [&](TRahmenData* left, TRahmenData* right) {
        // X, C and Y are appended in this order, so X is the neighbour on the left of C and Y the
        // one on the right. Their parent frames are the bounds between which the parents of C are
        // placed.
        if (left)
            under(1, "X", left);
        TRahmenData* F = Put(Grid(), 1, c);
        if (right)
            under(1, "Y", right);
        return Built{F};
    };
    auto family = [&](bool father, bool mother, bool fathersParent, bool mothersParent) {
        c = person("C");
        fa = father ? person("Fa") : nullptr;
        mo = mother ? Make(QStringLiteral("Mo"), 2) : nullptr;
        SetParents(c, fa, mo);
        // Needs a father: this flag may be set only together with the first one, as the next needs
        // the second.
        if (fathersParent)
            SetParents(fa, person("G"), nullptr);
        if (mothersParent)
            SetParents(mo, person("H"), nullptr);
    };
    // Fa's frame in the row, under G's frame in the row above.
    auto fatherUnderG = [&](int row) {
        // Requires that family() gave Fa a father. The result is not linked to C, which is left to
        // the case.
        TRahmenData* gf = Put(Grid(), row + 1, fa->GetFather());
        TRahmenData* ff = Put(Grid(), row, fa);
        LinkParent(ff, gf);
        return ff;
    };
    // parentRow lists the names in the row above the collected frame, from left to right, after
    // collecting.
    const struct {
        const char* rule;
        // The builders capture the helpers by reference and write into the current grid, so they
        // run one at a time in the loop and not while the table is being set up.
        std::function<Built()> build;
        const char* parentRow;
    } kinParentIndexCases[] = {
        // father: beside a mother frame found in the row when the parents
        // left of C stand left of her
        {"father at the mother's index, parents left of C before her",
         [&] {
             family(true, true, false, false);
             // Xp gets index 0 and Mo index 1. The father takes index 1 and pushes Mo one place to
             // the right.
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             Put(Grid(), 2, mo);
             return row1(xp, nullptr);
         },
         "Xp Fa Mo"},
        {"father at the mother's index, the parents right of C beyond her",
         [&] {
             family(true, true, false, false);
             Put(Grid(), 2, mo);
             TRahmenData* yp = Put(Grid(), 2, person("Yp"));
             return row1(nullptr, yp);
         },
         "Fa Mo Yp"},
        {"the mother gives no index when the parents right of C do not stand beyond her",
         [&] {
             family(true, true, false, false);
             Put(Grid(), 2, person("Z"));
             // Here the parent frame right of C is the mother's own, so it cannot lie beyond her.
             // The father is then placed as if she were not in the row: nothing stands left of C,
             // so he goes to the front, before Z.
             TRahmenData* mf = Put(Grid(), 2, mo);
             return row1(nullptr, mf);
         },
         "Fa Z Mo"},
        // father without a mother frame: between the parents left and right
        {"no parents left of C: the front",
         [&] {
             family(true, false, false, false);
             TRahmenData* yp = Put(Grid(), 2, person("Yp"));
             return row1(nullptr, yp);
         },
         "Fa Yp"},
        {"parents left and right of C: the free place between them",
         [&] {
             family(true, false, false, false);
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             TRahmenData* yp = Put(Grid(), 2, person("Yp"));
             return row1(xp, yp);
         },
         "Xp Fa Yp"},
        {"the right bound moves left before the children of the grandparents right of it",
         [&] {
             family(true, false, false, false);
             // G1 stands left of G2. Yp, the right bound at index 2, hangs under G1, while Zp at
             // index 1 hangs under G2. The bound therefore moves to Zp, and the father goes
             // between Xp and Zp.
             TRahmenData* g1 = Put(Grid(), 3, person("G1"));
             TRahmenData* g2 = Put(Grid(), 3, person("G2"));
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             under(2, "Zp", g2);
             TRahmenData* yp = under(2, "Yp", g1);
             return row1(xp, yp);
         },
         "Xp Fa Zp Yp"},
        {"parents left of C only: appended",
         [&] {
             family(true, false, false, false);
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             return row1(xp, nullptr);
         },
         "Xp Fa"},
        {"a partner link over the place: no father frame",
         [&] {
             family(true, false, false, false);
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             TRahmenData* yp = Put(Grid(), 2, person("Yp"));
             // The only free place lies between Xp and Yp, and their partner link would run across
             // it. The father gets no frame, and collecting still returns true.
             LinkPartners(xp, yp);
             return row1(xp, yp);
         },
         "Xp Yp"},
        // mother, the first rule that yields an index
        {"1: right after a father without parents",
         [&] {
             family(true, true, false, false);
             return Built{Put(Grid(), 1, c)};
         },
         "Fa Mo"},
        {"1: left of a father without parents whose children reach further right",
         [&] {
             family(true, true, false, false);
             // Fa's frame is already there with a child D at index 1 of row 1, while C stands at
             // index 0. As his children reach beyond C, the mother goes to his left.
             TRahmenData* ff = Put(Grid(), 2, fa);
             TRahmenData* F = Put(Grid(), 1, c);
             under(1, "D", ff);
             return Built{F};
         },
         "Mo Fa"},
        {"2: beside the father, his parents left of hers",
         [&] {
             family(true, true, true, true);
             // In row 3 Fa's father comes first and Mo's second. The couple below takes the same
             // order, so that the lines upwards do not cross; the next case swaps the two.
             TRahmenData* gf = Put(Grid(), 3, fa->GetFather());
             Put(Grid(), 3, mo->GetFather());
             LinkParent(Put(Grid(), 2, fa), gf);
             return Built{Put(Grid(), 1, c)};
         },
         "Fa Mo"},
        {"2: beside the father, his parents right of hers",
         [&] {
             family(true, true, true, true);
             Put(Grid(), 3, mo->GetFather());
             TRahmenData* gf = Put(Grid(), 3, fa->GetFather());
             LinkParent(Put(Grid(), 2, fa), gf);
             return Built{Put(Grid(), 1, c)};
         },
         "Mo Fa"},
        {"3: at the frame that stood where the father went",
         [&] {
             family(true, true, true, true);
             // Yp is alone in the row at index 0. The father goes to the front and moves it to
             // index 1, which is the place the mother then takes.
             Built b = row1(nullptr, Put(Grid(), 2, person("Yp")));
             b.limit = 3;
             return b;
         },
         "Fa Mo Yp"},
        {"4: before the parents of the next frame right of C",
         [&] {
             family(true, true, true, true);
             // This case is built one row higher: C stands in row 2, so its parents are in row 3
             // and that is the row compared. The father is already linked; Yp follows him at index
             // 1, and the mother goes before it.
             TRahmenData* ff = fatherUnderG(3);
             TRahmenData* yp = Put(Grid(), 3, person("Yp"));
             TRahmenData* F = Put(Grid(), 2, c);
             LinkParent(F, ff);
             under(2, "Y", yp);
             Put(Grid(), 1, person("K"));
             return Built{F, 2, 3};
         },
         "Fa Mo Yp"},
        {"6: no father, no parents left of C: the front",
         [&] {
             family(false, true, false, false);
             TRahmenData* yp = Put(Grid(), 2, person("Yp"));
             return row1(nullptr, yp);
         },
         "Mo Yp"},
        {"6: no father: the free place between the parents left and right",
         [&] {
             family(false, true, false, false);
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             TRahmenData* yp = Put(Grid(), 2, person("Yp"));
             return row1(xp, yp);
         },
         "Xp Mo Yp"},
        {"6: no father and no free place: no mother frame",
         [&] {
             family(false, true, false, false);
             // Yp is put in first, so the parents right of C stand left of those left of C. The
             // bounds are crossed and leave no place between them.
             TRahmenData* yp = Put(Grid(), 2, person("Yp"));
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             return row1(xp, yp);
         },
         "Yp Xp"},
        {"6: no father, parents left of C only: appended",
         [&] {
             family(false, true, false, false);
             TRahmenData* xp = Put(Grid(), 2, person("Xp"));
             return row1(xp, nullptr);
         },
         "Xp Mo"},
        {"7: right after a father followed by more than five frames",
         [&] {
             family(true, true, true, true);
             TRahmenData* ff = fatherUnderG(2);
             // Six frames after the father are more than five, so the mother is put directly
             // beside him instead of at the far end. The next case has a single one after him, and
             // there she is appended.
             for (const char* n : {"A1", "A2", "A3", "A4", "A5", "A6"})
                 Put(Grid(), 2, person(n));
             TRahmenData* F = Put(Grid(), 1, c);
             LinkParent(F, ff);
             return Built{F};
         },
         "Fa Mo A1 A2 A3 A4 A5 A6"},
        {"8: otherwise appended",
         [&] {
             family(true, true, true, true);
             TRahmenData* ff = fatherUnderG(2);
             Put(Grid(), 2, person("A1"));
             TRahmenData* F = Put(Grid(), 1, c);
             LinkParent(F, ff);
             return Built{F};
         },
         "Fa A1 Mo"},
    };
    for (const auto& t : kinParentIndexCases) {
        SCOPED_TRACE(t.rule);
        // Replaced before build() runs, because the builders put their frames into it. Work
        // numbers need no resetting here, since the cases create new persons.
        m_collector.AncestorGrid = std::make_unique<TZqArray>();
        const Built b = t.build();
        // The frame is already in its row, hence false. The result is true in all cases, including
        // those in which no parent frame is added.
        EXPECT_TRUE(m_collector.CollectKinship(b.F, b.row, false, b.limit));
        EXPECT_EQ(RowNames(Grid(), b.row + 1).join(u' '), QString::fromLatin1(t.parentRow));
    }
}

}  // namespace
}  // namespace wzk::test
