/*
 * Computes the horizontal position of the frames in a filled chart grid and returns the width they
 * take up. Control runs once through fixed steps: ask about a very large chart, drop frames
 * without relations, give the rows a first placement outward from the widest row, straighten
 * descent lines, run the grid's compaction passes, measure, centre the proband and shift
 * everything into the final width. The steps share the grid and a few spacing values derived from
 * the request, and a later step relies on the positions left by the earlier ones. Marks on the
 * grid are scratch state, cleared before and after.
 */
#include "charts/ChartLayout.h"

#include "charts/ChartPersons.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/FileTypes.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace wzk {

namespace {

// Adds a half and cuts towards zero, so 2.5 becomes 3 and, below zero, -1.6 becomes -1. Positions
// depend on exactly this rule, so std::round, which gives -2 for the latter, is no substitute.
qint32 Rnd(double v)
{
    return qint32(std::trunc(v + 0.5));
}

qint32 Trunc(double v)
{
    return qint32(std::trunc(v));
}

// v, then step added times, truncating after each addition.
qint64 AddTruncated(qint64 v, double step, qint64 times)
{
    // Cutting towards zero equals rounding down only from zero upwards, so sums below zero are
    // stepped singly and the rest is one multiplication. With v = -5, step = 2.5 and times = 3 the
    // loop gives -2 and stops, as the next sum is 0.5; two more steps of 2 give 2.
    while (times > 0 && double(v) + step < 0) {
        v = qint64(std::trunc(double(v) + step));
        --times;
    }
    return v + times * qint64(std::floor(step));
}

// The main window's Save: the data go to their file in its own format.
void SaveLikeMainWindow()
{
    FileFormatCode = 1;
    // The caption and the recent files list are touched only after a successful save.
    if (!SaveDataFile(false))
        return;
    if (PersonListHooks.UpdateCaption)
        PersonListHooks.UpdateCaption();
    if (!CurrentFileName.isEmpty() && FileDispatchHooks.AddRecentFile)
        FileDispatchHooks.AddRecentFile(GetDataFilePath());
}

// False when the user declined to lay out a very large chart.
bool ConfirmLargeChart(int frames)
{
    // A chart of exactly kLayoutAskAboveFrames frames still goes through without a question.
    if (frames <= kLayoutAskAboveFrames)
        return true;
    // With unsaved changes the question offers saving as well, so three answers are needed: Cancel
    // stops the layout, while Yes and No both go on to it.
    if (DataModified) {
        const QString key = QStringLiteral("TafelVeryBigSaveNow");
        const int answer = ShowMessageBox(TranslateKeyCount2(key, kLayoutAskAboveFrames, frames),
                                          MB_YESNOCANCEL | MB_ICONQUESTION, key);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES)
            SaveLikeMainWindow();
        return true;
    }
    const QString key = QStringLiteral("TafelVeryBigContinue");
    return ShowMessageBox(TranslateKeyCount2(key, kLayoutAskAboveFrames, frames), MB_YESNO | MB_ICONQUESTION, key)
           == IDYES;
}

}  // namespace

int NominalChartWidth(const TZqArray& grid, double frameWidth, double scale)
{
    // n frames at a pitch of 1.1 widths need no gap after the last one, hence the 0.1 taken off.
    // Three frames of width 100 at scale 1 give 100 x 3.2 = 320.
    return Rnd(frameWidth * (grid.MaxRowSize() * 1.1 - 0.1) * scale);
}

// Holds the working state of a single layout. It keeps references to the grid, the request and the
// sizes, so all three must outlive it, and the spacing values are fixed in the constructor before
// any frame is removed.
class TChartLayout {
public:
    TChartLayout(TZqArray& grid, const TLayoutRequest& request, TChartSizes& sizes)
        : g(grid), req(request), sizes(sizes)
    {
        w = request.FrameWidth * request.Scale;
        // U is the pitch, one frame plus a tenth of a frame as gap, rounded to whole units; w
        // stays unrounded for the first placement.
        U = Rnd(request.FrameWidth * request.Scale * 1.1);
        a = request.NominalWidth > 0 ? request.NominalWidth
                                     : NominalChartWidth(grid, request.FrameWidth, request.Scale);
        // r counts pitches: the descent-line step tolerates a sideways offset of up to r x U
        // before it moves anything.
        r = Options().ChartLinesUserDefinedValue;
    }

    int Run()
    {
        // The question comes before the first change, so that a refusal can leave the grid
        // untouched.
        if (!ConfirmLargeChart(g.FrameCount()))
            return -1;
        CleanUp();
        g.ClearMarks();
        FirstPlacement();
        if (!Options().ChartLinesCompact)
            AlignDescentLines();
        RunPasses();
        // Measuring also moves the leftmost frame to 0. The centring methods take 0 and D as the
        // chart's edges and therefore have to come after it.
        const qint32 D = Measure();
        const qint32 T = ChartSideFor(D, sizes.RequestedWidth, sizes.MmToPixelsX(Options().MindestRandAbstand));
        if (req.Proband && g.RowCount() > 1) {
            if (req.ProbandAtTop)
                CentreProbandAtTop(D);
            else
                CentreProbandAtBottom(D);
        }
        // Centring may have moved the frames of one row, so the left edge is read again instead of
        // being taken as 0.
        const qint32 xmin = FirstFramesMinX();
        // When the total width T is smaller than the content, the content starts at 0; otherwise
        // the spare space is halved. D = 320 and T = 400 put the leftmost frame at 40.
        const qint32 dx = T < D ? -xmin : (T - D) / 2 - xmin;
        for (TRahmenData* f : g.AllFrames())
            f->X += dx;
        g.ClearMarks();
        return D;
    }

private:
    TZqArray& g;
    const TLayoutRequest& req;
    TChartSizes& sizes;
    double w = 0;
    int U = 0;
    int a = 0;
    int r = 0;
    // Limits the corrections in the descent-line step. A child whose line has to be corrected
    // costs one, a child whose line already fits costs nothing, and at 0 the remaining lines stay
    // as they are.
    int budget = 99999;
    // The children's block of a couple as the descent-line step reads it,
    // for each child of the couple in turn: kept while no step has moved a
    // frame since, so a family of thousands is measured once, not once for
    // each of its children.
    struct TChildBlock {
        // k counts the couple's children and o is the lowest index among those found in the row,
        // -1 for none.
        int k = 0, o = -1;
        qint64 sum = 0;
        // The smallest and largest X among the children, meaningful only when k is above 0.
        qint32 v = 0, e = 0;
        int fits = -1;  // DescentLineFits, once asked
    };
    std::unordered_map<TPairKey, TChildBlock, TPairKeyHash> m_blocks;  // the couple and the children's row

    // The smallest X for frame i that leaves a pitch for each of the i frames before it.
    qint32 Left(int i) const { return Rnd(i * 1.1 * w); }
    // The largest X for frame i of n that still leaves room up to the right edge for it and those
    // after it. With a = 320, w = 100 and n = 3, frame 2 may go up to 220 and frame 0 has to stay
    // at 0.
    qint32 Right(int i, int n) const { return Rnd(a - w * ((n - i) * 1.1 - 0.1)); }

    // ---- step 2 ------------------------------------------------------------------
    void CleanUp()
    {
        g.MergeAdjacentDuplicates();
        // A chart of a single person has one frame without relations, which the sweep below would
        // throw out.
        if (g.RowCount() <= 1 && g.RowSize(1) < 2)
            return;
        for (int row = g.RowCount(); row >= 1; --row) {
            TZqArray::TRow& frames = g.m_rows[size_t(row - 1)];
            // One sweep per row: erasing one by one would cost the row's
            // length for every lone frame.
            TZqArray::TRow kept;
            kept.reserve(frames.size());
            std::vector<std::unique_ptr<TRahmenData>> lone;
            for (auto& f : frames) {
                if (f->Parents.empty() && f->Children.empty() && f->Partners.empty() && f->Siblings.empty())
                    lone.push_back(std::move(f));
                else
                    kept.push_back(std::move(f));
            }
            frames = std::move(kept);
            if (lone.empty())
                continue;
            // The sweep has closed up the row, so the indices stored in the kept frames are
            // renewed before later steps look frames up by them.
            g.Reindex(row, 0);
            for (auto it = lone.rbegin(); it != lone.rend(); ++it) {
                (*it)->m_gridRow = 0;
                (*it)->m_gridIndex = -1;
                it->reset();
            }
        }
    }

    // ---- step 3 ------------------------------------------------------------------
    void FirstPlacement()
    {
        // The widest row has the least freedom and is therefore laid out first, at an even pitch.
        // Rows after it take their positions from their children, rows before it from their
        // parents, so the row being read has already been placed.
        const int m = g.MaxRowSize();
        if (m == 0)
            return;
        int r0 = 1;
        // Ends without a bounds check because some row has the maximum size m.
        while (g.RowSize(r0) != m)
            ++r0;
        for (int row = r0; row <= g.RowCount(); ++row)
            PlaceFromChildren(row, m);
        for (int row = r0 - 1; row >= 1; --row)
            PlaceBelowParents(row);
    }

    void PlaceFromChildren(int row, int m)
    {
        const int n = g.RowSize(row);
        // Runs from right to left, so that the right neighbour is final when a frame is held clear
        // of it.
        for (int i = n - 1; i >= 0; --i) {
            TRahmenData* f = g.GetFrame(row, i);
            if (n == m) {
                // Any row as long as the widest one gets the even pitch too, whatever its
                // children's positions.
                f->Place(Rnd(i * req.FrameWidth * req.Scale * 1.1));
            } else if (!f->Placed && !f->Children.empty()) {
                double sum = 0;
                int count = 0;
                for (const TRahmenData* c : f->Children)
                    if (c) {
                        sum += c->X;
                        ++count;
                    }
                const qint32 A = count ? Rnd(sum / count) : 0;
                const TRahmenData* c = f->Children.back();
                // The last child decides whether the frame is half of a couple. The partner met
                // first, which is the right one, goes 0.55 w right of the children's mean and the
                // other 0.55 w left of it. With w = 100 and a mean of 200 they land at 255 and
                // 145, one pitch apart.
                if (c && c->Parents.size() >= 2 && (c->Parents[0] == f || c->Parents[1] == f)) {
                    const TRahmenData* other = c->Parents[0] == f ? c->Parents[1] : c->Parents[0];
                    f->Place(other->Placed ? Rnd(A - 0.55 * w) : Rnd(A + 0.55 * w));
                } else {
                    f->Place(A);
                }
            }
            const qint32 Li = Left(i), Ri = Right(i, n);
            // A frame that got no position from children starts at its rightmost place and is then
            // pulled left by its neighbour.
            if (!f->Placed || f->X > Ri)
                f->Place(Ri);
            if (f->X < Li)
                f->X = Li;
            if (const TRahmenData* h = g.GetFrame(row, i + 1)) {
                // Li bounds the pull to the left, because going below it would leave too little
                // room for the frames still to come.
                const qint32 x = std::max(Trunc(h->X - 1.1 * w), Li);
                if (x < f->X)
                    f->X = x;
            }
        }
    }

    // The number of children of the frame's parents in the data that are on
    // the chart.
    int ChildrenOnChart(const TRahmenData* f) const
    {
        // The count comes from the family data, not from the grid; a positive WorkNumber is the
        // test for being on the chart.
        auto onChart = [](TPerson* p) { return p && p->WorkNumber > 0; };
        int t = 0;
        TPerson* first = f->Parents[0] ? f->Parents[0]->Person : nullptr;
        if (!first)
            return 0;
        if (f->Parents.size() == 1) {
            // A person with a single parent in the data is counted among that parent's children
            // without a second parent. If the data know another parent who has no frame here, all
            // children of the shown parent count.
            if (f->Person && f->Person->ParentCount() == 1) {
                for (TPerson* c : first->OwnChildrenWith(nullptr))
                    t += onChart(c);
            } else {
                for (TPerson* c : first->OwnChildren())
                    t += onChart(c);
            }
        } else {
            TPerson* second = f->Parents[1] ? f->Parents[1]->Person : nullptr;
            for (TPerson* c : first->OwnChildrenWith(second))
                t += onChart(c);
        }
        return t;
    }

    // Works in two sweeps from right to left. The first places frames with parents and leaves room
    // for the gaps between them, the second fits the frames without parents into those gaps.
    void PlaceBelowParents(int row)
    {
        const int n = g.RowSize(row);
        // Frames left of the one in hand are not touched before it, so the
        // nearest placed frame to the left is known in advance.
        std::vector<int> prevPlaced(size_t(n), -1);
        for (int i = 1; i < n; ++i)
            prevPlaced[size_t(i)] = g.GetFrame(row, i - 1)->Placed ? i - 1 : prevPlaced[size_t(i - 1)];
        int nextPlaced = -1;  // nearest placed frame right of the one in hand
        for (int i = n - 1; i >= 0; --i) {
            TRahmenData* f = g.GetFrame(row, i);
            if (!f->Parents.empty()) {
                const int k = int(f->Parents.size());
                qint64 sum = 0;
                for (const TRahmenData* p : f->Parents)
                    sum += p ? p->X : 0;
                const int t = ChildrenOnChart(f);
                // Aims at the place of the rightmost of t children centred on the parents. With w
                // = 100, a parents' mean of 300 and t = 3 that is 410; the siblings start from the
                // same value and the right limit pushes them to 300 and 190.
                f->Place(Rnd(1.1 * w * (t - 1) / 2 + double(sum / k)));
            }
            if (f->Placed) {
                const qint32 Li = Left(i), Ri = Right(i, n);
                if (f->X < Li)
                    f->X = Li;
                const qint32 leftLimit = LeftLimit(row, i, prevPlaced[size_t(i)]);
                if (f->X < leftLimit)
                    f->X = leftLimit;
                if (f->X > Ri)
                    f->X = Ri;
                // Applied last, so where the limits contradict each other, keeping clear of the
                // frame on the right wins.
                const qint32 rightLimit = RightLimit(row, i, nextPlaced, Trunc(w));
                if (f->X > rightLimit)
                    f->X = rightLimit;
                nextPlaced = i;
            }
        }
        // The frames without parents, from the last to the first; the one
        // right of the frame in hand is always placed by then, those left of
        // it are as the loop above left them.
        for (int i = 1; i < n; ++i)
            prevPlaced[size_t(i)] = g.GetFrame(row, i - 1)->Placed ? i - 1 : prevPlaced[size_t(i - 1)];
        for (int i = n - 1; i >= 0; --i) {
            TRahmenData* f = g.GetFrame(row, i);
            if (f->Placed)
                continue;
            // Without parents there is nothing to aim at, so the frame starts from the middle of
            // the chart.
            f->Place(std::max(Trunc(a * 0.5), Left(i)));
            const int h = prevPlaced[size_t(i)];
            const qint64 passed = i - 1 - h;
            // The nearest place on the left: a pitch for each unplaced frame passed over, counted
            // from the placed frame h or, if there is none, from the left edge.
            qint64 o = passed * Rnd(1.1 * w) + (h >= 0 ? Rnd(1.1 * w + g.GetFrame(row, h)->X) : 0);
            const TRahmenData* stopLeft = h >= 0 ? g.GetFrame(row, h) : (i > 0 ? g.GetFrame(row, 0) : nullptr);
            // A partner on the left draws the frame right up to that nearest place, even when it
            // could stand further right.
            if (f->X < o || (stopLeft && f->HasPartner(stopLeft)))
                f->X = qint32(o);
            f->X = std::min(f->X, Right(i, n));
            const int next = i + 1 < n ? i + 1 : -1;
            const qint32 limit = RightLimit(row, i, next, Rnd(w));
            const TRahmenData* stopRight = next >= 0 ? g.GetFrame(row, next) : nullptr;
            // Tested after the left side, so a partner on the right has the stronger pull.
            if (f->X > limit || (stopRight && f->HasPartner(stopRight)))
                f->X = limit;
        }
    }

    // The smallest X for frame i that leaves a pitch for each unplaced frame between it and the
    // placed frame h; h below 0 means counting from the left edge.
    qint32 LeftLimit(int row, int i, int h) const
    {
        const double step = 1.1 * w;
        if (h < 0)
            return qint32(AddTruncated(0, step, i));
        return qint32(AddTruncated(g.GetFrame(row, h)->X, step, i - h));
    }

    // k starts at k0 and grows by rnd(1.1 w) for every unplaced frame between.
    qint32 RightLimit(int row, int i, int h, qint32 k0) const
    {
        const int n = g.RowSize(row);
        const qint64 between = (h < 0 ? n : h) - i - 1;
        const double k = k0 + double(between) * Rnd(1.1 * w);
        // Without a placed frame on the right, the chart's edge is the stop. For a = 320, w = 100,
        // n = 3 and i = 0 two frames lie between, k is 100 + 220 and the limit is 0.
        if (h < 0)
            return qint32(a - k);
        return Rnd(g.GetFrame(row, h)->X - 0.1 * w - k);
    }

    // ---- step 4 ------------------------------------------------------------------
    void AlignDescentLines()
    {
        m_blocks.clear();
        for (int row = 1; row <= g.RowCount(); ++row)
            for (int i = 0; i < g.RowSize(row); ++i)
                if (TRahmenData* s = g.GetFrame(row, i); !s->Parents.empty())
                    AlignChild(s);
    }

    // Straightens the line from a child's parents to the children's block. It compares the line's
    // start B with the children's mean G: if B is further right, parents move left and the
    // children take up the rest; otherwise the child moves left or the parents are pushed right.
    void AlignChild(TRahmenData* s)
    {
        TRahmenData* E = s->Parents[0];
        TRahmenData* D = s->Parents.size() > 1 ? s->Parents[1] : nullptr;
        if (!E)
            return;
        // From here on E is the left parent. The swap also gives children who list the same
        // parents in a different order the same cache key.
        if (D && D->X < E->X)
            std::swap(E, D);
        const int prow = E->GridRow();
        int F = E->GridIndex();
        qint32 B;
        TRahmenData* C = nullptr;
        if (D) {
            B = TRahmenData::GetDescentLineX(E, D);
            C = g.GetDescentLineOwnerOrNarrower(E, D);
            if (C) {
                F = C->GridIndex();
                B = C->X;
            } else {
                F = std::min(F, D->GridIndex());
            }
        } else {
            B = E->X;
        }
        const int srow = s->GridRow();
        auto [known, added] = m_blocks.try_emplace(TPairKey{E, D, srow});
        TChildBlock& block = known->second;
        if (added)
            for (TRahmenData* c : E->Children) {
                // Half-siblings hang on another line: with two parents a child must have both,
                // with one parent it must have no other.
                if (!c || !(D ? c->HasParent(D) : c->Parents.size() == 1))
                    continue;
                const int ci = g.IndexOf(srow, c);
                if (block.k == 0)
                    block.v = block.e = c->X;
                block.v = std::min(block.v, c->X);
                block.e = std::max(block.e, c->X);
                if (ci >= 0 && (block.o < 0 || ci < block.o))
                    block.o = ci;
                block.sum += c->X;
                ++block.k;
            }
        const int k = block.k, o = block.o;
        const qint64 sum = block.sum;
        qint32 v = block.v, e = block.e;
        if (k >= 2) {
            // The ends are drawn in by a tenth of a pitch, so that a line meeting the block there
            // does not land on its very edge.
            v += U / 10;
            e -= U / 10;
        }
        auto fits = [&] {
            // The answer is kept with the block, so the siblings share it until a correction
            // clears the cache.
            if (block.fits < 0)
                block.fits = E->DescentLineFits(D, U, r) ? 1 : 0;
            return block.fits == 1;
        };
        // The test for k = 0 also protects the division by k below.
        if (k == 0 || (!C && fits())) {
            TRahmenData* owner = TRahmenData::GetDescentLineOwner(E, D);
            (owner ? owner : E)->LineAligned = true;
            return;
        }
        const qint32 G = qint32(sum / k);
        if (budget <= 0)
            return;
        --budget;
        // This destroys the entry that block refers to, which is why its numbers were copied into
        // locals above and fits must not be called after this point.
        m_blocks.clear();  // frames move from here on
        if (B > G) {
            TRahmenData* other = C == E ? D : E;
            int u = C ? C->DescentLineOffset(other, U, C, r) : E->DescentLineOffset(D, U, r);
            TRahmenData* mover = C ? C : E;
            const qint32 H = g.GapToLeft(mover, U);
            if (H > 0) {
                qint32 b;
                if (C) {
                    // The distance to the children's mean, capped by the free gap H. For C at 500
                    // and G = 420 a gap of 50 gives 50, a gap of 100 gives 80.
                    b = G < C->X - H ? H : C->X - G;
                } else {
                    const qint32 M = D ? (E->X + D->X) / 2 : E->X;
                    b = G < M - H ? H : M - G;
                }
                const qint32 step = std::min({b, H, qint32(u)});
                g.ShiftRow(prow, mover->GridIndex(), -step);
                // u is the part of the offset still to be removed; the stages below use it up in
                // turn.
                u = std::max(0, u - step);
            }
            if (F >= 0) {
                TRahmenData* P = g.GetFrame(prow, F);
                const TRahmenData* pl = P ? g.LeftNeighbour(P) : nullptr;
                const qint32 c = pl ? pl->X : 0;
                if (P && P->Partners.size() <= 1 && P->X - c > U) {
                    // Too little room takes what there is and leaves the rest in u. With U = 110,
                    // P at 400, its neighbour at 250 and u = 60, the step is 40 and 20 remain.
                    if (P->X - c - U < u) {
                        const qint32 step = P->X - c - U;
                        g.ShiftRow(prow, F, -step);
                        u -= step;
                    } else {
                        g.ShiftRow(prow, F, -u);
                        u = 0;
                    }
                } else if (P && P->Partners.size() >= 2 && D && std::abs(E->X - D->X) >= U) {
                    if (const TRahmenData* dl = g.LeftNeighbour(D)) {
                        const qint32 gap = std::abs(D->X - dl->X) - U;
                        // Doubled because moving D alone shifts the middle of the couple by only
                        // half as much.
                        const qint64 need = (qint64(std::abs(B - G)) - qint64(U) * r) * 2;
                        if (need <= std::abs(E->X - D->X) - U) {
                            g.ShiftRow(prow, D->GridIndex(), -qint32(std::min<qint64>(gap, need)));
                            u = 0;
                        } else {
                            g.ShiftRow(prow, D->GridIndex(), -gap);
                        }
                    }
                }
            }
            if (u > 0 && o >= 0) {
                int idx = o;
                // Frames already used as the start of such a push are passed over, so the same
                // frame does not start a second one.
                while (idx < g.RowSize(srow) && g.GetFrame(srow, idx)->Shifted)
                    ++idx;
                if (TRahmenData* first = g.GetFrame(srow, idx))
                    first->Shifted = true;
                g.PushChildrenRight(true, srow, r, U, u, idx);
            }
            return;
        }
        // The children's mean lies at or right of the line's start.
        int op;
        if (C)
            op = C->GridIndex();
        else if (D)
            op = E->HasChildWithout(D) ? D->GridIndex() : std::min(E->GridIndex(), D->GridIndex());
        else
            op = E->GridIndex();
        const TRahmenData* l = g.LeftNeighbour(s);
        // Pulling the child left is tried first, provided the excess over r pitches is smaller
        // than the free gap to its left neighbour. With U = 110, r = 1, B = 300 and G = 450 the
        // excess is 40, and neighbours 200 apart leave a gap of 90.
        if (l && qint64(std::abs(B - G)) - qint64(U) * r < s->X - l->X - U && g.NoChildrenFrom(srow, s->GridIndex())) {
            if (TRahmenData* at = g.GetFrame(prow, op))
                at->LineAligned = true;
            const int u = E->DescentLineOffset(D, U, r);
            g.ShiftRow(srow, s->GridIndex(), -u);
            return;
        }
        // Without C, parents whose lines were already settled are skipped, so the push starts to
        // the right of them.
        if (g.GetFrame(prow, op) != C)
            while (op < g.RowSize(prow) && g.GetFrame(prow, op)->LineAligned)
                ++op;
        if (TRahmenData* at = g.GetFrame(prow, op))
            at->LineAligned = true;
        qint64 u;
        if (C) {
            const qint64 right = qint64(r) * U + e - C->X;
            if (right < 0)
                u = right;
            else if (C->X < v - qint64(r) * U)
                u = v - qint64(r) * U - C->X;
            else
                u = 0;
        } else {
            u = E->DescentLineOffset(D, U, r);
        }
        g.PushParentsRight(true, prow, U, int(u), op);
    }

    // ---- step 5 ------------------------------------------------------------------
    void RunPasses()
    {
        // A pass reports whether it should run again. The cap of ten ends the loop even if passes
        // keep undoing each other's moves.
        auto repeat = [](auto pass) {
            for (int i = 0; i < 10 && pass(); ++i) {
            }
        };
        g.KeepGroups(true);
        repeat([&] { return g.CloseGaps(U); });
        g.CloseSiblingGaps(U);
        repeat([&] { return g.AlignChildrenWithCouples(U); });
        g.CloseSiblingGaps(U);
        g.CompactGroupsRight(U);
        repeat([&] { return g.CloseGaps(U); });
        g.CloseColumnGaps(U);
        g.CompactGroups(U);
        g.CloseColumnGaps(U);
        g.KeepGroups(false);
    }

    // ---- step 6 ------------------------------------------------------------------
    qint32 FirstFramesMinX() const
    {
        qint32 x = g.RowSize(1) > 0 ? g.GetFrame(1, 0)->X : 0;
        for (int row = 1; row <= g.RowCount(); ++row)
            if (g.RowSize(row) > 0)
                x = std::min(x, g.GetFrame(row, 0)->X);
        return x;
    }

    qint32 Measure()
    {
        const qint32 xmin = FirstFramesMinX();
        qint32 xmax = g.RowSize(1) > 0 ? g.GetFrame(1, g.RowSize(1) - 1)->X : 0;
        for (int row = 1; row <= g.RowCount(); ++row)
            if (const int n = g.RowSize(row); n > 0)
                xmax = std::max(xmax, g.GetFrame(row, n - 1)->X);
        // X is a left edge, so the last frame's own width is added: 40 to 260 with w = 100 gives
        // 320.
        const qint32 D = xmax + Rnd(w) - xmin;
        if (xmin != 0)
            for (TRahmenData* f : g.AllFrames())
                f->X -= xmin;
        return D;
    }

    // ---- step 8 ------------------------------------------------------------------
    // The proband, its partners and siblings, recursively, get mark 1.
    void MarkCoupleOf(TRahmenData* s)
    {
        g.ResetMarks();
        TFrameList reached;
        s->MarkCouple(&reached);
        for (TRahmenData* f : reached)
            g.SetMark(f, 1);
    }

    // Moves the marked group in row 1 as one block, so that the proband, with a single partner or
    // the siblings if the options ask for it, stands in the middle. The move is limited by free
    // space beside the group and by the lines to the parents.
    void CentreProbandAtTop(qint32 D)
    {
        TRahmenData* s = g.FindPersonInRow(1, req.Proband);
        if (!s || s->Parents.size() < 2)
            return;
        MarkCoupleOf(s);
        bool p = false;
        bool hasL = false, hasR = false;
        qint64 uL = 0, uR = 0;
        const int n = g.RowSize(1);
        for (int i = 0; i < n; ++i) {
            TRahmenData* f = g.GetFrame(1, i);
            if (f == s)
                p = true;
            if (f->Mark == 0)
                continue;
            const TRahmenData* l = g.GetFrame(1, i - 1);
            const TRahmenData* rn = g.GetFrame(1, i + 1);
            if (!l || l->Mark == 0) {
                // Free space beyond the normal pitch, or up to 0 when nothing stands on the left.
                // The smallest value counts, since the marked frames move together.
                const qint64 v = l ? qint64(f->X) - l->X - U : f->X;
                uL = hasL ? std::min(uL, v) : v;
                hasL = true;
            }
            if (!rn) {
                const qint64 v = qint64(D) - f->X - U;
                uR = hasR ? std::min(uR, v) : v;
                hasR = true;
            } else if (rn->Mark == 0) {
                if (!p) {
                    hasL = hasR = false;
                    uL = uR = 0;
                } else {
                    const qint64 v = qint64(rn->X) - f->X - U;
                    uR = hasR ? std::min(uR, v) : v;
                    hasR = true;
                }
            }
        }
        if (!hasL)
            uL = 0;
        if (!hasR)
            uR = 0;
        qint32 v = s->X, e = s->X;
        TRahmenData* gl = s;
        bool joined = false;
        auto join = [&](TRahmenData* f) {
            if (!f)
                return;
            v = std::min(v, f->X);
            e = std::max(e, f->X);
            if (f->X < gl->X)
                gl = f;
            joined = true;
        };
        const TOptions& opt = Options();
        if (opt.ATPartner && opt.ATProbandPartnerVorfahren && !s->Partners.empty()) {
            // Several partners are not joined; the proband is then centred alone.
            if (s->Partners.size() == 1)
                join(s->Partners[0]);
        } else if (opt.ATGeschwister && !(opt.ATGwNichtAlleGen && opt.ATGwMaxAnzGen < 1)) {
            for (TRahmenData* sib : s->Siblings)
                join(sib);
        }
        if (joined) {
            v += U / 10;
            e -= U / 10;
        }
        // The left X that centres the span: D = 1000, U = 110 and a span of 88 give 401.
        const qint32 target = Trunc((D - (e - v) - U) * 0.5);
        qint64 z;
        if (target < gl->X) {
            z = std::min<qint64>(uL, gl->X - target);
            for (int i = 0; i < n; ++i) {
                const TRahmenData* f = g.GetFrame(1, i);
                if (f->Mark == 0 || f->Parents.empty())
                    continue;
                const TRahmenData* pp = LeftOfFirstTwo(f);
                // Keeps the siblings' right end from passing the left end of their parents' line,
                // where the connection would be lost.
                const qint64 limit = f->SiblingsRightX(U / 10) - (f->Parents.size() >= 2 ? pp->X + U / 10 : pp->X);
                z = std::min(z, limit);
            }
            // A negative limit means the siblings are already past that point, so the group goes
            // right instead, by at most the free space uR.
            if (z < 0)
                z = std::max(z, -uR);
            z = -z;
        } else {
            z = std::min<qint64>(uR, target - gl->X);
            for (int i = 0; i < n; ++i) {
                const TRahmenData* f = g.GetFrame(1, i);
                if (f->Mark == 0 || f->Parents.empty())
                    continue;
                const TRahmenData* pp = RightOfFirstTwo(f);
                const qint64 limit = (f->Parents.size() >= 2 ? pp->X - U / 10 : pp->X) - f->SiblingsLeftX(U / 10);
                z = std::min(z, limit);
            }
        }
        for (int i = 0; i < n; ++i)
            if (TRahmenData* f = g.GetFrame(1, i); f->Mark != 0)
                f->X += qint32(z);
        g.ResetMarks();
    }

    // Copes with a null in either of the two places, but needs a non-empty parent list.
    static const TRahmenData* LeftOfFirstTwo(const TRahmenData* f)
    {
        const TRahmenData* p = f->Parents[0];
        if (f->Parents.size() > 1 && f->Parents[1] && (!p || f->Parents[1]->X < p->X))
            p = f->Parents[1];
        return p;
    }

    static const TRahmenData* RightOfFirstTwo(const TRahmenData* f)
    {
        const TRahmenData* p = f->Parents[0];
        if (f->Parents.size() > 1 && f->Parents[1] && (!p || f->Parents[1]->X > p->X))
            p = f->Parents[1];
        return p;
    }

    // The counterpart for the last row, where the lines lead to children instead of parents. It
    // centres the middle between the outermost joined frames and moves the marked group by one
    // common distance.
    void CentreProbandAtBottom(qint32 D)
    {
        const int last = g.RowCount();
        TRahmenData* s = g.FindPersonInRow(last, req.Proband);
        if (!s || s->Children.size() < 2)
            return;
        MarkCoupleOf(s);
        const int n = g.RowSize(last);
        bool hasL = false, hasR = false;
        qint64 uL = 0, uR = 0;
        for (int i = 0; i < n; ++i) {
            TRahmenData* f = g.GetFrame(last, i);
            if (f->Mark == 0)
                continue;
            const TRahmenData* l = g.GetFrame(last, i - 1);
            const TRahmenData* rn = g.GetFrame(last, i + 1);
            if (!l) {
                uL = f->X;
                hasL = true;
            } else if (l->Mark == 0) {
                uL = qint64(f->X) - l->X - U;
                hasL = true;
            }
            if (!rn) {
                const qint64 v = qint64(D) - f->X - U;
                uR = hasR ? std::min(uR, v) : v;
                hasR = true;
            } else if (rn->Mark == 0) {
                for (int k = 0; k <= i; ++k)
                    g.GetFrame(last, k)->Mark = 0;
                hasL = hasR = false;
                uL = uR = 0;
            }
        }
        if (!hasL)
            uL = 0;
        if (!hasR)
            uR = 0;
        TRahmenData* lf = s;
        TRahmenData* rf = s;
        const TOptions& opt = Options();
        if (!opt.STAllePersonen) {
            auto join = [&](TRahmenData* f) {
                if (!f)
                    return;
                if (f->X < lf->X)
                    lf = f;
                if (f->X > rf->X)
                    rf = f;
            };
            if (opt.STPartner)
                std::for_each(s->Partners.begin(), s->Partners.end(), join);
            else if (opt.STProbandenGeschwister)
                std::for_each(s->Siblings.begin(), s->Siblings.end(), join);
        }
        // A left X again, so half a pitch is taken off the centre. D = 1000 and U = 110 give 445;
        // outer frames at 300 and 520 have their middle at 410 and want to go 35 to the right.
        const qint32 target = Trunc((D - U) * 0.5);
        const qint32 M = (lf->X + rf->X) / 2;
        const bool right = M < target;
        qint64 z = std::min<qint64>(right ? uR : uL, std::abs(target - M));
        for (int i = 0; i < n; ++i) {
            TRahmenData* f = g.GetFrame(last, i);
            if (f->Mark == 0)
                continue;
            auto limit = [&](TRahmenData* partner) {
                int k;
                qint32 cv = 0, ce = 0;
                if (!f->CoupleChildSpan(partner, k, cv, ce))
                    return;
                if (k >= 2) {
                    cv += U / 10;
                    ce -= U / 10;
                }
                qint32 pv = f->X, pe = f->X;
                if (partner) {
                    pv = std::min(f->X, partner->X) + U / 10;
                    pe = std::max(f->X, partner->X) - U / 10;
                }
                // The couple's line may slide only until it reaches the far end of its children's
                // block. The floor of 0 turns a limit already exceeded into no move, not a move
                // backwards.
                z = right ? std::min<qint64>(z, std::max(0, ce - pv)) : std::min<qint64>(z, std::max(0, pe - cv));
            };
            // Children without a second parent hang on the frame itself and limit the move as
            // well.
            limit(nullptr);
            for (TRahmenData* p : f->Partners)
                if (p)
                    limit(p);
        }
        for (int i = 0; i < n; ++i)
            if (TRahmenData* f = g.GetFrame(last, i); f->Mark != 0)
                f->X += qint32(right ? z : -z);
        g.ResetMarks();
    }
};

int Layout(TZqArray& grid, const TLayoutRequest& request, TChartSizes& sizes)
{
    // A new object per call, because the spacing values and the correction budget belong to one
    // run.
    return TChartLayout(grid, request, sizes).Run();
}

}  // namespace wzk
