// The passes that follow the first placement: they close gaps, pull couples
// and their children under one another and squeeze the chart together,
// always moving whole connected groups so that no row's order changes and no
// two neighbours come closer than one spacing unit.

#include "charts/ChartGrid.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wzk {

namespace {

// Checks both directions, because a partnership may be entered in just one of the two frames'
// partner lists.
bool ArePartners(const TRahmenData* a, const TRahmenData* b)
{
    return a->HasPartner(b) || b->HasPartner(a);
}

// No siblings, no parents, one partner and no child of its own alone.
bool IsLone(const TRahmenData* f)
{
    return f->Siblings.empty() && f->Parents.empty() && f->Partners.size() == 1 && f->CountChildrenWith(nullptr) == 0;
}

// Unlike IsLone this ignores siblings but rejects a frame with any child at all, also one shared
// with the partner. CloseGaps uses it for frames it may move by themselves, without their group.
bool IsBareOnePartner(const TRahmenData* f)
{
    return f->Partners.size() == 1 && f->Parents.empty() && f->Children.empty();
}

// The children of p that have q among their parent frames.
TFrameList CoupleChildren(const TRahmenData* p, const TRahmenData* q)
{
    TFrameList list;
    // The result keeps the order of p's child list and skips empty entries. It starts from p's
    // list and asks the child about q, so CoupleChildren(L, R) and CoupleChildren(R, L) can differ
    // when a link is entered on one side.
    for (TRahmenData* c : p->Children)
        if (c && c->HasParent(q))
            list.push_back(c);
    return list;
}

// The list must hold at least one frame, since front() of an empty list is undefined; the callers
// test for empty first. The same holds for MaxX.
qint32 MinX(const TFrameList& list)
{
    qint32 x = list.front()->X;
    for (const TRahmenData* f : list)
        x = std::min(x, f->X);
    return x;
}

qint32 MaxX(const TFrameList& list)
{
    qint32 x = list.front()->X;
    for (const TRahmenData* f : list)
        x = std::max(x, f->X);
    return x;
}

}  // namespace

// ---- CloseGaps -------------------------------------------------------------------------

bool TZqArray::CloseGaps(int a)
{
    // Each pair of neighbours in a row is looked at once, rows from the highest number down. The
    // result tells whether a counted move took place; the group shifts of couples without common
    // children and those made ahead of a lone partner's own move do not set it by themselves.
    const int e = a / 10;
    bool counted = false;
    for (int row = RowCount(); row >= 1; --row) {
        for (int i = 1; i < RowSize(row); ++i) {
            TRahmenData* L = GetFrame(row, i - 1);
            TRahmenData* R = GetFrame(row, i);
            // One unit of tolerance, so that a distance rounded up by one is not treated as a gap.
            if (std::abs(qint64(R->X) - L->X) <= a + 1)
                continue;
            if (!ArePartners(L, R)) {
                // The neighbours are not partners, but R's single partner stands further left in
                // the row. R has neither parents nor children to stay near, so it closes up to L
                // by itself. The next branch is the mirror case for L.
                if (IsBareOnePartner(R) && IndexOf(row, R->Partners[0]) >= 0 && IndexOf(row, R->Partners[0]) < i) {
                    R->X = L->X + a;
                    counted = true;
                } else if (IsBareOnePartner(L) && IndexOf(row, L->Partners[0]) > i - 1) {
                    L->X = R->X - a;
                    counted = true;
                }
                continue;
            }
            const bool loneL = IsLone(L), loneR = IsLone(R);
            const TFrameList children = CoupleChildren(R, L);
            bool resolved = false;
            // Without common children there is no child to line up with: a lone partner simply
            // snaps to the distance a, and otherwise a whole group has to move, R's to the left
            // first and L's to the right only if that failed.
            if (R->CountChildrenWith(L) == 0) {
                if (loneR) {
                    R->X = L->X + a;
                    counted = true;
                    continue;
                }
                if (loneL) {
                    L->X = R->X - a;
                    counted = true;
                    continue;
                }
                bool moved = false;
                // The other partner is passed as a wall, so the couple's two sides count as
                // separate groups. A group that is not contiguous in its rows stays put, as
                // shifting it could change a row's order.
                if (const TGroupSummary& g = GroupOf(R, {L}); !g.HasParentInside(L) && g.contiguous) {
                    const qint32 space = FreeLeftOf(g, a);
                    if (space >= 1) {
                        ShiftGroup(g, -space);
                        moved = true;
                    }
                }
                if (!moved) {
                    if (const TGroupSummary& g = GroupOf(L, {R}); !g.HasParentInside(R) && g.contiguous) {
                        const qint32 space = FreeRightOf(g, a);
                        if (space > 0) {
                            ShiftGroup(g, space);
                            moved = true;
                        }
                    }
                }
                if (moved)
                    continue;
            } else if (!loneR && loneL && !children.empty()) {
                const int k = int(children.size());
                const qint32 t = MaxX(children);
                TRahmenData* c = children.back();
                // L is lone, so it is placed by the rightmost child. With a = 100, e = 10,
                // children at 300 and 500 and R at 600, u is min(500 - 10 - 10 + 25, 600) = 505
                // and L is aimed at 405.
                const qint32 u = std::min<qint32>(t - e * (k >= 2 ? 1 : 0) - e + a / 4, R->X);
                qint32 v = u - a;
                if (u < R->X) {
                    if (const TGroupSummary& g = GroupOf(c, {L, R}); g.contiguous) {
                        // The children may first follow towards R, by no more than R's distance
                        // from u. Continuing the numbers, a shift of 40 raises L's target from 405
                        // to 445; R->X - a - e = 490 is the upper bound that keeps L clear of R.
                        const qint32 space = std::min(FreeRightOf(g, a), R->X - u);
                        if (space > 0) {
                            ShiftGroup(g, space);
                            v = std::min(R->X - a - e, v + space);
                        }
                    }
                }
                if (v > L->X) {
                    L->X = v;
                    counted = resolved = true;
                }
            } else if (loneR && !loneL && !children.empty()) {
                const int k = int(children.size());
                const qint32 o = MinX(children) + (k >= 2 ? e : 0);
                TRahmenData* z = children.back();
                // Mirror case: R is lone and is placed half a unit right of the leftmost child,
                // but no nearer to L than a. With a = 100, L at 100 and one child at 400, v is
                // max(350, 100) + 100 = 450.
                qint32 v = std::max(o - a / 2, L->X) + a;
                if (v > L->X + a) {
                    if (const TGroupSummary& g = GroupOf(z, {L, R}); g.contiguous) {
                        const qint32 space = std::min(FreeLeftOf(g, a), z->X - L->X - (k == 1 ? a / 2 : a) - e);
                        if (space > 0) {
                            ShiftGroup(g, -space);
                            // The target is taken anew from z, because the shift has just moved
                            // it. If the child went from 400 to 160, v becomes max(200, 170) =
                            // 200.
                            v = std::max(L->X + a, z->X + e);
                        }
                    }
                }
                if (v < R->X) {
                    R->X = v;
                    counted = resolved = true;
                }
            } else if (loneR && loneL) {
                // Both are lone, so they meet in the middle of their gap. With a = 100, L at 100
                // and R at 500 they land on 250 and 350. Both stay inside the old gap, so no other
                // neighbour has to be checked.
                const qint32 o = (R->X + L->X - a) / 2;
                L->X = o;
                R->X = o + a;
                counted = resolved = true;
            }
            if (resolved || children.empty())
                continue;
            // Three attempts that each count when they move.
            const int k = int(children.size());
            {
                // First attempt: L's group moves right while the children and R stand still. It
                // goes at most to o, a little short of the rightmost child: with e = 10 and
                // children at 300 and 500, o is 480.
                TFrameList walls(children);
                walls.push_back(R);
                const qint32 o = MaxX(children) - e - (k >= 2 ? e : 0);
                if (const TGroupSummary& g = GroupOf(L, walls); g.contiguous && !g.HasParentInside(R)) {
                    const qint32 space = std::min(FreeRightOf(g, a), std::max(0, o - L->X));
                    if (space > 0) {
                        ShiftGroup(g, space);
                        counted = true;
                    }
                }
            }
            if (TFrameList mirror = CoupleChildren(L, R); !mirror.empty()) {
                // Second attempt, mirrored: R's group moves left towards the leftmost child. The
                // limit must be worked out before L is appended, because L joins the list as a
                // wall and would otherwise count as a child in both MinX and the size.
                const qint32 o = MinX(mirror) + e + (mirror.size() >= 2 ? e : 0);
                mirror.push_back(L);
                if (const TGroupSummary& g = GroupOf(R, mirror); g.contiguous && !g.HasParentInside(L)) {
                    const qint32 space = std::min(FreeLeftOf(g, a), std::max(0, R->X - o));
                    if (space > 0) {
                        ShiftGroup(g, -space);
                        counted = true;
                    }
                }
            }
            {
                const qint32 o = MaxX(children) - e - (k >= 2 ? e : 0);
                if (L->X < o) {
                    // Third attempt: the children are no longer walls here, so they can travel
                    // left together with R. The shift is limited by how far L lies short of o.
                    if (const TGroupSummary& g = GroupOf(R, {L}); g.contiguous) {
                        const qint32 space = std::min(FreeLeftOf(g, a), o - L->X);
                        if (space > 0) {
                            ShiftGroup(g, -space);
                            counted = true;
                        }
                    }
                }
            }
        }
    }
    return counted;
}

// ---- AlignChildrenWithCouples ------------------------------------------------------------

bool TZqArray::AlignChildrenWithCouples(int a)
{
    (void)a;
    // For a couple with common children the middle of the couple (b) is compared with the mean
    // position of the children (m). The children's group is moved first; the couple's group moves
    // only if the children could not. The result tells whether anything moved, so a caller can
    // repeat the pass.
    bool movedAny = false;
    for (int row = RowCount(); row >= 1; --row) {
        for (int i = 0; i + 1 < RowSize(row); ++i) {
            TRahmenData* f = GetFrame(row, i);
            if (f->Partners.empty() || f->Partners.size() > 2)
                continue;
            // The partner must stand to the right of f in the same row, so a couple is handled
            // from its left member. A partner with more than two partners of its own is accepted
            // only as the direct neighbour.
            auto usable = [&](TRahmenData* p) {
                const int pi = p ? IndexOf(row, p) : -1;
                return pi > i && (p->Partners.size() <= 2 || pi == i + 1);
            };
            TRahmenData* p = usable(f->Partners[0]) ? f->Partners[0]
                             : (f->Partners.size() > 1 && usable(f->Partners[1]) ? f->Partners[1] : nullptr);
            if (!p || TRahmenData::GetDescentLineOwner(p, f) || !p->HasPartner(f))
                continue;
            const TFrameList children = CoupleChildren(f, p);
            // The children must be linked from both partners: the list above starts from f's
            // children, this search from p's.
            bool pHasChildWithF = false;
            for (const TRahmenData* c : p->Children)
                if (c && c->HasParent(f)) {
                    pHasChildWithF = true;
                    break;
                }
            if (!pHasChildWithF || children.empty())
                continue;
            // With another partner between the two, the children are aligned under f itself.
            // Otherwise the middle is rounded to the nearest unit: f at 100 and p at 301 give
            // 200.5 and so 201.
            const qint32 b = PartnerBetween(f, p) ? f->X : qint32(std::trunc((f->X + p->X) / 2.0 + 0.5));
            const int k = int(children.size());
            qint64 sum = 0;
            for (const TRahmenData* c : children)
                sum += c->X;
            const qint32 m = k >= 2 ? qint32(std::trunc(double(sum) / k + 0.5)) : children.front()->X;
            if (m == b)
                continue;
            bool moved = false;
            if (const TGroupSummary& g = GroupOf(children.back(), {f, p});
                g.contiguous && !g.HasParentInside(f) && !g.HasParentInside(p)) {
                if (m < b) {
                    const qint32 space = FreeRightOf(g, a);
                    if (space >= 1) {
                        // Capping the shift at b - m keeps the children from overshooting the
                        // middle. With f at 100, p at 300 and children at 250 and 350, b is 200
                        // and m is 300, so the other branch moves them left by at most 100. A
                        // shorter shift also counts as moved.
                        ShiftGroup(g, std::min(space, b - m));
                        moved = true;
                    }
                } else {
                    const qint32 space = FreeLeftOf(g, a);
                    if (space >= 1) {
                        ShiftGroup(g, -std::min(space, m - b));
                        moved = true;
                    }
                }
            }
            if (moved) {
                movedAny = true;
                continue;
            }
            // The children are walls now, so the couple moves towards them and does not drag them
            // along, again by no more than the difference.
            if (const TGroupSummary& g = GroupOf(f, children); g.contiguous) {
                if (b < m) {
                    const qint32 d = std::min(FreeRightOf(g, a), m - b);
                    if (d > 0) {
                        ShiftGroup(g, d);
                        movedAny = true;
                    }
                } else {
                    const qint32 d = std::min(FreeLeftOf(g, a), b - m);
                    if (d > 0) {
                        ShiftGroup(g, -d);
                        movedAny = true;
                    }
                }
            }
        }
    }
    return movedAny;
}

// ---- CloseSiblingGaps -------------------------------------------------------------------

qint32 TZqArray::MoveParentsBeside(const TGroupSummary& group, TRahmenData* s, TRahmenData* d, int a, qint32 want,
                                   bool right)
{
    // The group is 1, s and its siblings outside it 2: the group of d's first
    // parent beyond both (3) moves along when it can.
    ResetMarks();
    // Returns how far the parents really moved, from 0 to want, so the caller can correct its own
    // limit. d must have a parent, as front() is used below. The group is passed as runs of row
    // indexes, which is why its marks can be set again here after the reset.
    for (const TGroupRun& r : group.runs)
        for (int i = r.lo; i <= r.hi; ++i)
            SetMark(GetFrame(r.row, i), 1);
    for (TRahmenData* sib : s->Siblings)
        if (sib && sib->Mark == 0)
            SetMark(sib, 2);
    // Moving right, the group is s's own, so s already carries mark 1; moving left it is d's, and
    // s has to be marked as a barrier separately.
    if (!right && s->Mark == 0)
        SetMark(s, 2);
    MarkFrom(d->Parents.front(), 3);
    qint32 moved = 0;
    if (ContiguousIn(m_marked, 3)) {
        const qint32 o = std::min(FreeSpaceIn(m_marked, a, 3, right), want);
        if (o > 0) {
            ShiftIn(m_marked, right ? o : -o, 3);
            moved = o;
        }
    }
    ResetMarks();
    return moved;
}

namespace {

// For a frame of a sibling group: the sibling with the largest X left of
// it, the first in the group's order among equals, as a walk over the
// frame's siblings finds it.  The group's X, sorted, are kept until a
// frame moves (Clear).
class TNearestLeftSibling {
public:
    // Callers must call Clear after any shift, or the answer comes from outdated positions. A
    // frame without a group, or whose group is still pending, is answered by a direct walk and
    // nothing is kept.
    TRahmenData* Find(TRahmenData* d)
    {
        const TSiblingGroup* group = d->Siblings.Group();
        if (!group || group->Pending) {
            TRahmenData* s = nullptr;
            for (TRahmenData* sib : d->Siblings)
                if (sib && sib->X < d->X && (!s || sib->X > s->X))
                    s = sib;
            return s;
        }
        auto [it, added] = m_sorted.try_emplace(group);
        std::vector<std::pair<qint32, int>>& xs = it->second;
        if (added) {
            for (int k = 0; k < int(group->Frames.size()); ++k)
                if (const TRahmenData* f = group->Frames[size_t(k)])
                    xs.push_back({f->X, k});
            std::sort(xs.begin(), xs.end());
        }
        // the last X below d's, and the first frame that has it
        auto at = std::lower_bound(xs.begin(), xs.end(), std::pair<qint32, int>(d->X, -1));
        if (at == xs.begin())
            return nullptr;
        const qint32 x = std::prev(at)->first;
        return group->Frames[size_t(std::lower_bound(xs.begin(), at, std::pair<qint32, int>(x, -1))->second)];
    }
    void Clear() { m_sorted.clear(); }

private:
    std::unordered_map<const TSiblingGroup*, std::vector<std::pair<qint32, int>>> m_sorted;
};

}  // namespace

void TZqArray::CloseSiblingGaps(int a)
{
    // For a frame d and its nearest sibling s on the left, up to three moves are tried: d's group
    // left, s's group right with its parents fixed, and s's group right with the parents free to
    // come along. Positions change in between, so each move reads them again.
    const int e = a / 10;
    const qint32 tenth = qint32(std::trunc(a * 0.1));
    ClearFlags();
    ResetMarks();
    TNearestLeftSibling nearest;
    for (int row = RowCount(); row >= 1; --row) {
        // A move may open room for another in the same row, hence the repetition; the limit of
        // nine ends it even if moves keep turning up.
        for (int pass = 0; pass < 9; ++pass) {
            bool moved = false;
            for (int i = 1; i < RowSize(row); ++i) {
                TRahmenData* d = GetFrame(row, i);
                TRahmenData* s = nearest.Find(d);
                if (!s)
                    continue;
                const int j = IndexOf(row, s);
                // Skips a sibling in another row and pairs already tight for the frames between
                // them. With a = 100 and one frame in between, i - j is 2 and a distance up to 202
                // is left alone.
                if (j < 0 || qint64(i - j) * (a + 1) >= qint64(d->X) - s->X)
                    continue;
                // d's side: its group moves left.
                {
                    // f becomes the leftmost parent and h the rightmost sibling, each drawn
                    // inwards by e when there are several. Their difference h - f is how far the
                    // siblings may go left before they would no longer reach under the parents.
                    qint32 f = 0;
                    TFrameList walls;
                    for (TRahmenData* p : d->Parents)
                        if (p) {
                            walls.push_back(p);
                            f = p == d->Parents.front() ? p->X : std::min(f, p->X);
                        }
                    if (d->Parents.size() >= 2)
                        f += e;
                    qint32 h = d->X;
                    for (TRahmenData* sib : d->Siblings)
                        if (sib) {
                            h = std::max(h, sib->X);
                            if (IndexOf(row, sib) >= 0 && IndexOf(row, sib) < i)
                                walls.push_back(sib);
                        }
                    if (d->Siblings.size() >= 2)
                        h -= e;
                    if (d->Parents.empty() || h > f) {
                        const TGroupSummary& group = GroupOf(d, walls);
                        qint32 g;
                        if (group.contiguous && (g = FreeLeftOf(group, a)) > 0) {
                            if (!d->Parents.empty() && h - f < g) {
                                // The free space exceeds what the parents allow, so they are asked
                                // to move left by the shortfall. With f = 300, h = 400 and g = 250
                                // the wish is 150; if they manage 80, f is 220 and g becomes
                                // min(250, 180 - 10) = 170.
                                f -= MoveParentsBeside(group, s, d, a, g - (h - f), false);
                                nearest.Clear();
                                g = std::min(g, h - f - tenth);
                            }
                            if (g > 0) {
                                ShiftGroup(group, -g);
                                nearest.Clear();
                                d->Shifted = true;
                                moved = true;
                            }
                        }
                    }
                }
                // s's side: its group moves right.
                if (!s->Shifted) {
                    qint32 l = 0;
                    TFrameList walls;
                    for (TRahmenData* p : s->Parents)
                        if (p) {
                            walls.push_back(p);
                            l = p == s->Parents.front() ? p->X : std::max(l, p->X);
                        }
                    if (s->Parents.size() >= 2)
                        l -= e;
                    qint32 t = s->X;
                    for (TRahmenData* sib : s->Siblings)
                        if (sib) {
                            t = std::min(t, sib->X);
                            if (IndexOf(row, sib) > j)
                                walls.push_back(sib);
                        }
                    if (s->Siblings.size() >= 2)
                        t += e;
                    if (s->Parents.empty() || t < l) {
                        const TGroupSummary& group = GroupOf(s, walls);
                        qint32 g;
                        if (group.contiguous && (g = FreeRightOf(group, a)) > 0) {
                            if (!d->Parents.empty() && l - t < g) {
                                // The parents move right here, which would raise l; lowering t by
                                // the same distance gives the same l - t. The test for d's parents
                                // guards the front() inside the call.
                                t -= MoveParentsBeside(group, s, d, a, g - (l - t), true);
                                nearest.Clear();
                                g = std::min(g, l - t - tenth);
                            }
                            if (g > 0) {
                                ShiftGroup(group, g);
                                nearest.Clear();
                                d->Shifted = true;
                                moved = true;
                            }
                        }
                    }
                }
                if (!s->Shifted) {
                    // The last try leaves the parents out of the walls, so they can move with s.
                    // Here m is the leftmost parent and o the rightmost sibling; o - m limits the
                    // move so that the parents do not run past the siblings.
                    qint32 m = -1;
                    for (TRahmenData* p : s->Parents)
                        if (p)
                            m = m < 0 && p == s->Parents.front() ? p->X : std::min(m, p->X);
                    if (s->Parents.size() >= 2)
                        m += e;
                    qint32 o = s->X;
                    for (TRahmenData* sib : s->Siblings)
                        if (sib)
                            o = std::max(o, sib->X);
                    o -= e;
                    if (s->Parents.empty() || o > m) {
                        TFrameList rightSiblings;
                        for (TRahmenData* sib : s->Siblings)
                            if (sib && IndexOf(row, sib) > j)
                                rightSiblings.push_back(sib);
                        if (const TGroupSummary& group = GroupOf(s, rightSiblings); group.contiguous) {
                            const qint32 space = std::min<qint64>(FreeRightOf(group, a), qint64(o) - m);
                            if (space > 0) {
                                ShiftGroup(group, space);
                                nearest.Clear();
                                d->Shifted = true;
                                moved = true;
                            }
                        }
                    }
                }
            }
            if (!moved)
                break;
        }
    }
}

// ---- CompactGroupsRight and CompactGroups --------------------------------------------------

std::vector<TFrameList> TZqArray::LabelGroups()
{
    // Every frame ends up in exactly one group, and the group at position k carries the mark k +
    // 1. The marks are left set on purpose: SweepGroups depends on them, so callers must not reset
    // them until their sweeps are done.
    ResetMarks();
    std::vector<TFrameList> groups;
    for (int row = 1; row <= RowCount(); ++row)
        for (int i = RowSize(row) - 1; i >= 0; --i)
            if (TRahmenData* f = GetFrame(row, i); f->Mark == 0) {
                const qint64 label = qint64(groups.size()) + 1;
                const size_t before = m_marked.size();
                MarkFrom(f, label);
                // MarkFrom appends the frames it reaches to m_marked, so the part added since
                // before is this group.
                groups.emplace_back(m_marked.begin() + qint64(before), m_marked.end());
            }
    return groups;
}

bool TZqArray::SweepGroups(const std::vector<TFrameList>& groups, int a, bool right, bool upward)
{
    // Shifting one group can free space for one already passed in the same sweep. The callers
    // therefore repeat the sweep until it reports no move.
    bool moved = false;
    const int n = int(groups.size());
    for (int k = 0; k < n; ++k) {
        const int idx = upward ? k : n - 1 - k;
        const qint64 label = idx + 1;
        const TFrameList& group = groups[size_t(idx)];
        if (!ContiguousIn(group, label))
            continue;
        const qint32 space = FreeSpaceIn(group, a, label, right);
        if (space > 0) {
            ShiftIn(group, right ? space : -space, label);
            moved = true;
        }
    }
    return moved;
}

void TZqArray::CompactGroupsRight(int a)
{
    const std::vector<TFrameList> groups = LabelGroups();
    // The loop ends only when a whole sweep finds no space, so FreeSpaceIn must not keep reporting
    // room for a group with nothing beside it.
    while (SweepGroups(groups, a, true, true)) {
    }
    while (SweepGroups(groups, a, true, false)) {
    }
    ResetMarks();
}

void TZqArray::CompactGroups(int a)
{
    const std::vector<TFrameList> groups = LabelGroups();
    while (SweepGroups(groups, a, true, true)) {
    }
    while (SweepGroups(groups, a, false, true)) {
    }
    ResetMarks();
    // Group by group from the right: each new group with all before it
    // moves left as far as it can.
    std::vector<int> cursor(size_t(RowCount()) + 1);
    // The cursors point at the rightmost unmarked frame of each row. Shifts keep the row order and
    // marks are not cleared inside the loop, so a cursor only ever moves down.
    for (int row = 1; row <= RowCount(); ++row)
        cursor[size_t(row)] = RowSize(row) - 1;
    for (;;) {
        TRahmenData* best = nullptr;
        for (int row = 1; row <= RowCount(); ++row) {
            int& c = cursor[size_t(row)];
            while (c >= 0 && GetFrame(row, c)->Mark != 0)
                --c;
            if (c >= 0 && (!best || GetFrame(row, c)->X > best->X))
                best = GetFrame(row, c);
        }
        if (!best)
            break;
        // The mark is the same for all groups taken so far, so the new group joins them and they
        // move as one block. If the block is not contiguous, this round moves nothing but the
        // group stays in it.
        MarkFrom(best, 1);
        if (ContiguousIn(m_marked, 1)) {
            const qint32 space = FreeLeftIn(m_marked, a, 1);
            if (space > 0)
                ShiftIn(m_marked, -space, 1);
        }
    }
    ResetMarks();
}

// ---- CloseColumnGaps ------------------------------------------------------------------

void TZqArray::CloseColumnGaps(int a)
{
    // Looks for empty vertical strips across all rows and pulls everything right of one to the
    // left as a block. It repeats with fresh positions, because a shift changes the columns.
    const int e = a / 10;
    for (;;) {
        std::vector<qint32> xs;
        xs.reserve(size_t(FrameCount()));
        for (const TRow& r : m_rows)
            for (const auto& f : r)
                xs.push_back(f->X);
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        qint32 strip = 0;
        bool found = false;
        // Searches from the right for the first pair of columns more than a apart. With a = 100
        // and columns 0, 100, 400, 500, strip is 400 and the frames at 400 and 500 form the block.
        for (size_t k = xs.size(); k-- > 1;)
            if (qint64(xs[k]) - xs[k - 1] > a) {
                strip = xs[k];
                found = true;
                break;
            }
        if (!found)
            return;
        ResetMarks();
        for (const TRow& r : m_rows)
            for (const auto& f : r)
                if (f->X >= strip)
                    SetMark(f.get(), 1);
        qint64 b = -1;
        for (const TRahmenData* p : m_marked) {
            for (size_t q = 0; q < 2 && q < p->Parents.size(); ++q) {
                const TRahmenData* parent = p->Parents[q];
                if (!parent || parent->Mark != 0)
                    continue;
                // A frame of the block must stay at least e to the right of a parent left behind.
                // With e = 10, a parent at 100 and the frame at 400 allow 290. While b is -1 no
                // such limit has been found.
                const qint64 v = qint64(p->X) - e - parent->X;
                b = b == -1 ? v : std::min(b, v);
            }
            bool has = false;
            qint32 c = 0;
            for (const TRahmenData* child : p->Children)
                if (child && child->Mark == 0) {
                    c = has ? std::min(c, child->X) : child->X;
                    has = true;
                }
            if (has)
                b = std::min<qint64>(b, qint64(p->X) - (p->Children.size() >= 2 ? c + e : c));
        }
        qint64 z = FreeLeftIn(m_marked, a, 1);
        if (b != -1)
            z = std::min(z, b);
        // The pass ends here altogether: once the rightmost wide gap cannot be narrowed, gaps
        // further left are not tried.
        if (z <= 0) {
            ResetMarks();
            return;
        }
        ShiftIn(m_marked, -qint32(z), 1);
        ResetMarks();
    }
}

// ---- row pushes of the alignment ---------------------------------------------------------

void TZqArray::PushChildrenRight(bool downward, int row, int factor, int a, int dx, int index)
{
    // Works row by row with the same dx: shifts the row from index on, then continues at the
    // leftmost child whose descent line no longer fits. It ends when the lines fit or there is no
    // further row.
    for (;;) {
        if (!RowAt(row) || index < 0)
            return;
        if (index > 0) {
            const TRahmenData* at = GetFrame(row, index);
            const TRahmenData* before = GetFrame(row, index - 1);
            // A partner directly before the start frame with no other relations is taken along,
            // since otherwise the shift would pull the couple apart.
            if (at && before && before->HasPartner(at) && before->Children.empty() && before->Siblings.empty()
                && before->Parents.empty() && before->Partners.size() == 1)
                --index;
        }
        ShiftRow(row, index, dx);
        const int childRow = downward ? row - 1 : row + 1;
        int g = -1;
        for (int i = index; i < RowSize(row); ++i) {
            TRahmenData* f = GetFrame(row, i);
            if (f->Children.empty())
                continue;
            auto consider = [&](TRahmenData* partner) {
                if (f->DescentLineFits(partner, a, factor))
                    return;
                const int c = MinChildIndexWith(childRow, f, partner);
                if (c >= 0 && (g < 0 || c < g))
                    g = c;
            };
            // The null partner stands for children without a second parent in the chart; after
            // that at most two partners are considered.
            consider(nullptr);
            for (size_t p = 0; p < 2 && p < f->Partners.size(); ++p)
                if (f->Partners[p])
                    consider(f->Partners[p]);
        }
        if (g < 0)
            return;
        row = childRow;
        index = g;
    }
}

void TZqArray::PushParentsRight(bool upward, int row, int a, int dx, int index)
{
    for (;;) {
        if (!RowAt(row) || index < 0 || index >= RowSize(row))
            return;
        // Read before the shift, since it marks the original reach of the start frame's partners.
        // Frames up to there get the full dx, so the couples keep their distances.
        const qint32 e = GetFrame(row, index)->RightmostPartnerX();
        const int parentRow = upward ? row + 1 : row - 1;
        int f = -1;
        int d0 = dx;
        for (int i = index; i < RowSize(row); ++i) {
            TRahmenData* moved = GetFrame(row, i);
            moved->X += dx;
            for (const TRahmenData* p : moved->Parents) {
                const int pi = IndexOf(parentRow, p);
                // d0 keeps the distance in force at the first frame with a parent in the next row.
                // It is stored because dx may shrink further along this row.
                if (f < 0) {
                    f = pi;
                    d0 = dx;
                } else if (pi >= 0) {
                    f = std::min(f, pi);
                }
            }
            if (const TRahmenData* next = GetFrame(row, i + 1); next && next->X > e)
                dx = std::min<qint64>(dx, std::max<qint64>(0, qint64(moved->X) + a - next->X));
        }
        if (f < 0)
            return;
        row = parentRow;
        index = f;
        dx = d0;
    }
}

}  // namespace wzk
