// Random pedigrees and descendant trees of up to 2,000 frames, laid out:
// no two frames of a row overlap, every child stands under its parents'
// span, neighbouring frames of one person are merged, and the same grid
// always gives the same positions.

#include "ChartFixture.h"

#include <QRandomGenerator>

#include <map>

namespace wzk::test {
namespace {

class ChartPropertyTest : public ChartTest {
protected:
    // A pedigree of the proband in the data: every person gets parents with
    // some chance, up to generations rows; now and then a parent is a person
    // already in that generation (a pedigree collapse).
    TPerson* MakePedigree(QRandomGenerator& rng, int generations, int limit)
    {
        TPerson* proband = Make(QStringLiteral("P"), 1);
        std::vector<TPerson*> row{proband};
        int made = 1;
        for (int gen = 1; gen < generations && made < limit; ++gen) {
            std::vector<TPerson*> next;
            for (TPerson* child : row) {
                if (made >= limit || rng.bounded(20) == 0)
                    continue;
                TPerson* father = nullptr;
                TPerson* mother = nullptr;
                if (next.size() >= 2 && rng.bounded(12) == 0) {
                    father = next[size_t(rng.bounded(int(next.size())))];
                    if (father->GetSex() != 1)
                        father = nullptr;
                }
                if (!father) {
                    father = Make(QStringLiteral("F%1").arg(made++), 1);
                    next.push_back(father);
                }
                if (rng.bounded(10) < 9) {
                    mother = Make(QStringLiteral("M%1").arg(made++), 2);
                    next.push_back(mother);
                }
                SetParents(child, father, mother);
            }
            row = next;
        }
        // Siblings of the proband.
        if (TPerson* f = proband->GetFather())
            for (int i = 0, n = int(rng.bounded(4)); i < n; ++i)
                SetParents(Make(QStringLiteral("S%1").arg(i), 2), f, proband->GetMother());
        return proband;
    }

    // The ancestor grid of the proband: row 1 the proband and its siblings,
    // each next row the parents of the row before, father before mother; no
    // more than 2,000 frames (a collapse repeats a line of ancestors).
    static void FillAncestorGrid(TZqArray& grid, TPerson* proband)
    {
        const int cap = 2000;
        std::vector<TRahmenData*> row{Put(grid, 1, proband)};
        if (TPerson* father = proband->GetFather()) {
            for (int i = 0, n = father->OwnChildCountWith(proband->GetMother()); i < n; ++i)
                if (TPerson* s = father->GetOwnChildWith(i, proband->GetMother()); s && s != proband)
                    row.push_back(Put(grid, 1, s));
        }
        std::map<TPerson*, TRahmenData*> firstRow;
        int r = 1;
        while (!row.empty()) {
            std::vector<TRahmenData*> next;
            std::map<TPerson*, TRahmenData*> made;
            for (TRahmenData* child : row) {
                TPerson* f = child->Person->GetFather();
                TPerson* m = child->Person->GetMother();
                if (r == 1 && child != row.front())
                    continue;  // siblings hang on the proband's parents
                if (grid.FrameCount() + 2 > cap)
                    break;
                TRahmenData* ff = nullptr;
                TRahmenData* fm = nullptr;
                if (f) {
                    ff = Put(grid, r + 1, f);
                    next.push_back(ff);
                }
                if (m) {
                    fm = Put(grid, r + 1, m);
                    next.push_back(fm);
                }
                for (TRahmenData* p : {ff, fm})
                    if (p) {
                        LinkParent(child, p);
                        if (r == 1)
                            for (size_t k = 1; k < row.size(); ++k)
                                LinkParent(row[k], p);
                    }
                if (ff && fm)
                    LinkPartners(ff, fm);
            }
            for (size_t k = 1; r == 1 && k < row.size(); ++k)
                row[k]->LinkSiblings();
            row = next;
            ++r;
        }
    }

    // A descendant tree in the data: every person has up to three children
    // with a partner of their own.
    TPerson* MakeDescendants(QRandomGenerator& rng, int limit)
    {
        TPerson* root = Make(QStringLiteral("R"), 1);
        std::vector<TPerson*> queue{root};
        int made = 1;
        for (size_t i = 0; i < queue.size() && made < limit; ++i) {
            TPerson* p = queue[i];
            const int families = rng.bounded(10) == 0 ? 2 : 1;
            for (int fam = 0; fam < families; ++fam) {
                TPerson* partner = Make(QStringLiteral("N%1").arg(made++), p->GetSex() == 1 ? 2 : 1);
                const int children = int(rng.bounded(4));
                for (int c = 0; c < children && made < limit; ++c) {
                    TPerson* child = Make(QStringLiteral("C%1").arg(made++), 1 + int(rng.bounded(2)));
                    SetParents(child, p->GetSex() == 1 ? p : partner, p->GetSex() == 1 ? partner : p);
                    queue.push_back(child);
                }
            }
        }
        return root;
    }

    // The generators start every chart with all usage counters at 0.
    static void ResetUsage()
    {
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (int i = 0; persons && i < persons->Count(); ++i)
            persons->PersonAt(i)->WorkNumber = 0;
    }

    struct TOutcome {
        std::vector<std::vector<int>> xs;
        int width = 0;
        int frames = 0;
    };

    // Checks the laid-out grid and returns its positions.
    static TOutcome Check(const TZqArray& grid, int width, const char* what)
    {
        SCOPED_TRACE(what);
        TOutcome out;
        out.width = width;
        out.frames = grid.FrameCount();
        const int w = 100;
        for (int row = 1; row <= grid.RowCount(); ++row) {
            out.xs.push_back(RowX(grid, row));
            for (int i = 0; i < grid.RowSize(row); ++i) {
                const TRahmenData* f = grid.GetFrame(row, i);
                EXPECT_TRUE(f->Placed);
                EXPECT_GE(f->X, 0);
                EXPECT_LE(f->X + w, width + 2 * 472) << "row " << row;
                if (const TRahmenData* l = grid.GetFrame(row, i - 1)) {
                    EXPECT_GE(f->X - l->X, w) << "overlap in row " << row << " at " << i;
                    EXPECT_NE(f->Person, l->Person) << "unmerged neighbours in row " << row;
                }
                // Under the parents' span: the block of the child and its
                // siblings meets the block of its parent frames, or stands at
                // most one gap between neighbours (a tenth frame) apart.
                if (!f->Parents.empty()) {
                    int lo = f->Parents.front()->X, hi = lo;
                    for (const TRahmenData* p : f->Parents) {
                        lo = std::min(lo, p->X);
                        hi = std::max(hi, p->X);
                    }
                    const TRahmenData* sl = f;
                    const TRahmenData* sr = f;
                    for (const TRahmenData* s : f->Siblings) {
                        if (s->X < sl->X)
                            sl = s;
                        if (s->X > sr->X)
                            sr = s;
                    }
                    const int gap = 10;
                    EXPECT_TRUE(sl->X <= hi + w + gap && sr->X + w + gap >= lo)
                        << "row " << row << " index " << i << ": children " << sl->X << ".." << sr->X
                        << ", parents " << lo << ".." << hi;
                }
            }
        }
        return out;
    }
};

TEST_F(ChartPropertyTest, RandomPedigrees)
{
    int largest = 0;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator rng{quint32(seed)};
        const int limit = seed % 3 == 0 ? 1900 : 40 + 60 * seed;
        TPerson* proband = MakePedigree(rng, 14, limit);
        TOutcome first;
        for (int run = 0; run < 2; ++run) {
            TZqArray grid;
            FillAncestorGrid(grid, proband);
            grid.Renumber();
            ASSERT_LE(grid.FrameCount(), 2000);
            TChartSizes sizes = Sizes();
            const int width = Layout(grid, Request(proband, true), sizes);
            ASSERT_GT(width, 0);
            TOutcome out = Check(grid, width, "pedigree");
            largest = std::max(largest, out.frames);
            if (run == 0)
                first = out;
            else
                EXPECT_EQ(out.xs, first.xs);  // deterministic, with groups found either way
            TZqArray::GroupShortcut = run == 0 ? false : true;
        }
        ClearAllData();
    }
    EXPECT_GT(largest, 1500);
}

TEST_F(ChartPropertyTest, RandomDescendantTrees)
{
    struct Variant {
        bool partners;
        bool partnersPartners;
        int daughters;
    };
    const Variant variants[] = {{false, false, 2}, {true, false, 2}, {true, true, 2}, {true, false, 0}};
    int largest = 0;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const Variant& o = variants[seed % 4];
        Options().STPartner = o.partners;
        Options().STPartnerPartner = o.partnersPartners;
        Options().ZuDruckendeNF = o.daughters;
        QRandomGenerator rng{quint32(seed * 7)};
        TPerson* root = MakeDescendants(rng, seed % 3 == 0 ? 1950 : 30 + 50 * seed);
        TOutcome first;
        for (int run = 0; run < 2; ++run) {
            TZqArray grid;
            ResetUsage();
            ChartFrameCount = 0;
            grid.ExpandDescendants(std::make_unique<TRahmenData>(root), 1, -1, -1);
            ASSERT_LE(grid.FrameCount(), 2000);
            grid.Flip();
            grid.Renumber();
            TChartSizes sizes = Sizes();
            const int width = Layout(grid, Request(root, false), sizes);
            ASSERT_GT(width, 0);
            TOutcome out = Check(grid, width, "descendants");
            largest = std::max(largest, out.frames);
            if (run == 0)
                first = out;
            else
                EXPECT_EQ(out.xs, first.xs);
            TZqArray::GroupShortcut = run == 0 ? false : true;
        }
        ClearAllData();
    }
    EXPECT_GT(largest, 1500);
}

}  // namespace
}  // namespace wzk::test
