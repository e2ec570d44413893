// Growing a chart grid downward from a frame (children in the next row), and
// joining neighbouring frames of one person before the layout.

#include "charts/ChartCollectors.h"
#include "charts/ChartGrid.h"
#include "core/Family.h"
#include "charts/ChartPersons.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include <algorithm>
#include <unordered_set>

namespace wzk {

namespace {

// A person is shown in at most this many frames by the expansion.
constexpr qint64 kMaxFramesPerPerson = 6;

// The new frame belongs to nobody yet: the caller has to pass it to Insert, to Expand with add
// set, or to Discard, or it leaks.
TRahmenData* NewFrame(TPerson* person)
{
    return new TRahmenData(person);
}

// Both directions of the child's links to its parent frames (the second may
// be null), then its siblings.
void LinkToParents(TRahmenData* child, TRahmenData* first, TRahmenData* second)
{
    for (TRahmenData* parent : {first, second})
        if (parent) {
            TRahmenData::LinkParentChild(parent, child);
        }
    child->LinkSiblings();
}

bool SurnameShared(TPerson* person)
{
    const QString own = person->GetSurnameWithPrefix();
    // A person without a surname shares it with nobody; without this test, two empty names would
    // count as a match.
    if (own.isEmpty())
        return false;
    for (int i = 0, n = person->OwnChildCount(); i < n; ++i)
        if (TPerson* c = person->GetOwnChild(i); c && c->GetSurnameWithPrefix() == own)
            return true;
    return false;
}

}  // namespace

// Turns two neighbouring child positions into an insert position for childRow. The -1 returned
// here means append at the end, so a failed search, which FindInsertIndex also reports as -1, is
// translated to kNoSlot to keep the two apart. A negative before is tested first, so with neither
// neighbour known the child is appended rather than put in front.
int TZqArray::ChildSlot(int childRow, int after, int before) const
{
    if (before < 0)
        return -1;
    if (after < 0)
        return 0;
    const int at = FindInsertIndex(childRow, after, true, before);
    return at == -1 ? kNoSlot : at;
}

void TZqArray::Discard(TRahmenData* frame)
{
    // The frame never stood in a row, so it was never counted for its
    // person: the destructor's lowering of the counter is undone, or a
    // person refused for having six frames would pass at the next try.
    TPerson* person = frame->Person;
    // Read before the delete, because the destructor changes the counter that is written back
    // afterwards.
    const qint64 shown = person ? person->WorkNumber : 0;
    delete frame;
    if (person)
        person->WorkNumber = shown;
    // Expand compares this count with the frame limit, so a frame that was turned away must not
    // stay in it.
    --ChartFrameCount;
}

void TZqArray::ExpandDescendants(std::unique_ptr<TRahmenData> frame, int row, int index, int lastRow)
{
    // Ownership ends here: with add set, Expand either inserts the frame in the row or discards
    // it, so the caller must not rely on the frame afterwards.
    Expand(frame.release(), row, true, index, lastRow);
}

void TZqArray::ExpandDescendants(TRahmenData* frame, int row, int lastRow)
{
    Expand(frame, row, false, -1, lastRow);
}

void TZqArray::ExpandDescendants(TRahmenData* frame, int row, int index, int lastRow)
{
    // The frame already stands in the row, so the index inserts nothing; it is handed on as b,
    // which decides how the places of the children are chosen.
    Expand(frame, row, false, index, lastRow);
}

// Shared core of the overloads and the recursion: a is the row, b the position (-1 for the end)
// and c the last row (-1 for no last row). The two functions called at the end come back here for
// each child frame they place, so the chart grows depth first until the last row, the limit per
// person or the frame limit stops it.
void TZqArray::Expand(TRahmenData* frame, int a, bool add, int b, int c)
{
    if (!frame)
        return;
    // One frame beyond the limit is kept, so that the generator sees the
    // chart is too large; the rest are not made.
    const bool full = add && ChartFrameCount > kChartFrameLimit + 1;
    // With c = 3, a frame for row 4 is refused, and so is a seventh frame of one person. A refused
    // frame that already stands in its row is left there and merely not expanded.
    if (full || (c != -1 && c < a) || (frame->Person && frame->Person->WorkNumber >= kMaxFramesPerPerson)) {
        if (add)
            Discard(frame);
        return;
    }
    TPerson* person = frame->Person;
    // The counter goes up only once the frame stands in the row; a frame that was in the row
    // before is not counted a second time.
    if (add) {
        Insert(a, b, std::unique_ptr<TRahmenData>(frame));
        if (person)
            ++person->WorkNumber;
    }
    frame->Row = a;
    if (!person)
        return;
    const TOptions& opt = Options();
    bool showPartners = true;
    // Partners are shown for everybody unless this option is on. Then value 0 keeps them for
    // persons whose sex is 1, value 1 for persons with a child of the same surname, and value 2
    // for all.
    if (opt.STPartnerNFL)
        showPartners = (opt.ZuDruckendeNF == 0 && person->GetSex() == 1)
                       || (opt.ZuDruckendeNF == 1 && SurnameShared(person)) || opt.ZuDruckendeNF == 2;
    // Lines down from a frame that lies under other frames' partner line would cross that line, so
    // such a frame without children is not expanded where it stands.
    if (PartnerSpanCrossesFrame(a, frame) && frame->Children.empty()) {
        if (!opt.STAllePersonen)
            return;
        if (AllPartnersShown(person, c == -1 || a < c))
            return;
        // The person gets another frame at the nearer end of the row: in a row of 7, index 2 is
        // below 7 / 2 = 3 and goes to the front, index 3 goes to the end. The limit per person
        // also bounds this recursion.
        const int at = IndexOf(a, frame) < RowSize(a) / 2 ? 0 : -1;
        Expand(NewFrame(person), a, true, at, c);
        return;
    }
    if (opt.STPartner && showPartners && person->FamilyCount() >= 1)
        ExpandFamilies(frame, a, b, c);
    else
        ExpandWithoutPartners(frame, a, c);
}

// Visits the person's families one by one: finds or makes the partner frame, places it, then
// places and expands the children in the row below. Indices are looked up again after insertions,
// because each insertion or nested expansion can shift the rows.
void TZqArray::ExpandFamilies(TRahmenData* frame, int a, int b, int c)
{
    TPerson* P = frame->Person;
    const TOptions& opt = Options();
    // each family once, however often the person links it
    const QList<int> lines = FirstFamilyLines(P);
    const int families = int(lines.size());

    // 1. The best and second best family: more children together, then a
    // partner with fewer families.
    int l = -1, h = -1;
    // Three children beat two; at two against two, a partner with one family beats a partner with
    // two. A complete tie answers false, so the family found earlier keeps its rank.
    auto better = [&](int m, int than) {
        if (than < 0)
            return true;
        TPerson* A = P->GetSpouse(m);
        TPerson* B = P->GetSpouse(than);
        const int ca = P->OwnChildCountWith(A), cb = P->OwnChildCountWith(B);
        return ca != cb ? ca > cb : A->FamilyCount() < B->FamilyCount();
    };
    for (const int m : lines) {
        TPerson* A = P->GetSpouse(m);
        if (!A || !ShowFamilyWith(P, A))
            continue;
        // One pass keeps the best two: a new best pushes the old best down to second, and a family
        // that loses to the best may still replace the second.
        if (better(m, l)) {
            h = l;
            l = m;
        } else if (better(m, h)) {
            h = m;
        }
    }
    // If the first line has a spouse, unset ranks fall back to it. With only family 0, both become
    // 0 and h is cleared below; with l = 2 and h unset, h becomes 0 and the swap makes that l = 0,
    // h = 2. Whether family 0 may be shown is tested again at its visit.
    if (P->GetSpouse(0)) {
        l = std::max(l, 0);
        h = std::max(h, 0);
    }
    if (l == h)
        h = -1;
    // From here on l and h no longer mean best and second best: l is the lower line of the two.
    if (h >= 0 && h < l)
        std::swap(l, h);

    // 2. A partner frame the frame already has leads.
    int existingPartner = -1;
    if (!frame->Partners.empty() && frame->Partners.front()) {
        TRahmenData* ep = frame->Partners.front();
        const int u = P->IndexOfSpouse(ep->Person);
        // The partner already shown takes the lead and the former leader becomes second. A second
        // family displaced by this is still visited, among the remaining lines.
        if (u >= 0 && u != l) {
            h = l;
            l = u;
        }
        existingPartner = u;
        // A partner to the left of the frame leaves the right side free for further partners,
        // which -1 stands for in the placing below.
        const int epi = IndexOf(a, ep);
        if (epi >= 0 && epi < IndexOf(a, frame))
            existingPartner = -1;
    }

    // 3.
    int f = InsertIndexBeforeNextChildren(a, IndexOf(a, frame));
    // Both are taken before any child goes in. Later children are placed relative to this frame,
    // wherever it has moved by then.
    TRahmenData* first = GetFrame(a + 1, 0);
    const bool childRowWasEmpty = RowSize(a + 1) == 0;

    // 4. The order of visits; -1 stands for the family without partner.
    std::vector<int> order;
    // With families 0, 1 and 2, l = 0 and h = 2, the visits run 0, -1, 2, 1.
    if (l >= 0)
        order.push_back(l);
    order.push_back(-1);
    if (h >= 0 && h != l)
        order.push_back(h);
    for (const int m : lines)
        if (m != l && m != h)
            order.push_back(m);

    for (size_t visit = 0; visit < order.size(); ++visit) {
        const int m = order[visit];
        TPerson* A = m >= 0 ? P->GetSpouse(m) : nullptr;
        if (m >= 0 && !A)
            continue;
        if (!ShowFamilyWith(P, A))
            continue;
        // 5. The partner frame.
        TRahmenData* p = nullptr;
        bool isNew = false;
        if (A) {
            // Without a frame of the partner in this row a new one is made. If the frame found
            // there is already paired with another frame of P, p stays null and the children hang
            // on this frame alone.
            TRahmenData* Af = FindPersonInRow(a, A);
            if (!Af) {
                p = NewFrame(A);
                isNew = true;
            } else if (TRahmenData* known = frame->FindPartner(A)) {
                p = known;
            } else if (!Af->HasPartnerPerson(P)) {
                const int s = IndexOf(a, Af);
                // A frame of the partner is joined only within two places of where this one was
                // put: with five frames in the row and b = -1, index 3 is joined (5 - 3 = 2) but
                // index 2 is too far. A distant partner gets a second frame only while P has fewer
                // than two frames or A has none.
                const int at = b == -1 ? RowSize(a) : b;
                if (std::abs(s - at) > 2) {
                    if (P->WorkNumber < 2 || A->WorkNumber == 0) {
                        p = NewFrame(A);
                        isNew = true;
                    }
                } else {
                    p = Af;
                }
            }
        }
        // 6. Placing it.
        if (p) {
            TRahmenData::LinkPartnerPair(frame, p);
            if (isNew) {
                const int fi = IndexOf(a, frame);
                int at;
                // For a frame at index 4, a partner put at 4 lands on its left and pushes it to 5.
                // Otherwise, with the right side free, the partner goes behind the rightmost frame
                // of the couple group, or directly behind the frame if there is none.
                if (m == l && (families >= 2 || P->GetSex() == 2))
                    at = fi;
                else if (existingPartner == -1) {
                    const int right = CoupleRightIndex(frame);
                    at = (right >= 0 ? right : fi) + 1;
                } else
                    at = fi;
                Insert(a, at, std::unique_ptr<TRahmenData>(p));
                // Partners do not pass through Expand, so the counter and the row have to be set
                // here.
                ++A->WorkNumber;
                p->Row = a;
            }
        }
        // 7. Whether the children follow.
        if (c != -1 && a >= c)
            continue;
        // A family's children follow when one of the partners is shown for the first time. If both
        // are shown more often, they follow only if a qualifying child has no frame yet, which
        // keeps repeated couples from repeating whole branches.
        bool expand = P->WorkNumber <= 1 || (A && A->WorkNumber <= 1);
        const QList<TPerson*> children = WithoutRepeats(P->OwnChildrenWith(A));
        for (TPerson* child : children)
            if (!expand && child && ChildQualifies(P, child) && child->WorkNumber == 0)
                expand = true;
        if (expand && CountFramesBeyondLimit(children.size()))
            return;
        if (expand) {
            // 8. The children of the family.
            frame->AdoptChildrenOfSiblings();
            if (p)
                p->AdoptChildrenOfSiblings();
            const int childCount = int(children.size());
            // beyond the limit no frame is made: the chart is refused
            for (int ci = 0; ci < childCount && ChartFrameRoom(); ++ci) {
                TPerson* child = children[ci];
                // A child already linked to either partner is passed over, so expanding the same
                // frame again does not double it.
                if (!child || !ChildQualifies(P, child) || frame->HasChildPerson(child)
                    || (p && p->HasChildPerson(child)))
                    continue;
                // A frame of the child that already stands in the row below is shared if its lines
                // can reach it in order; otherwise the child gets another frame.
                TRahmenData* g = FindPersonInRow(a + 1, child);
                bool reuse = false;
                if (g) {
                    if (frame->HasChild(g) || g->HasParent(frame)) {
                        reuse = true;
                    } else if (ChildLinesCross(a + 1, g, p, frame)) {
                        TRahmenData* j = g->Partners.size() == 1 ? g->Partners.front() : nullptr;
                        // Crossing lines can be cured when the child has no parents here and a
                        // single partner whose place is free of crossings: the child hops to that
                        // partner's other side. From index 2 with the partner at 5 the target is
                        // 6, from 5 with the partner at 2 it is 2.
                        if (g->Parents.empty() && j && IndexOf(a + 1, j) >= 0 && !ChildLinesCross(a + 1, j, p, frame)) {
                            reuse = true;
                            const int gi = IndexOf(a + 1, g), ji = IndexOf(a + 1, j);
                            Move(a + 1, gi, gi < ji ? ji + 1 : ji);
                        }
                    } else if (b == -1) {
                        // While the row is being filled at its end, an old frame is usable if a
                        // neighbour has the same parents or if it is the last one, where nothing
                        // stands to its right.
                        reuse = NeighbourHasSameParents(a + 1, g, p, frame) || IndexOf(a + 1, g) == RowSize(a + 1) - 1;
                    } else {
                        const int next = InsertIndexBeforeNextChildren(a, b);
                        const int gi = IndexOf(a + 1, g);
                        const bool lastChild = ci == childCount - 1;
                        // A new frame is made instead when the place for these children lies left
                        // of the old frame (next = 3, gi = 5), when the parent stands first and
                        // the old frame is beyond index 1, or when more children follow and the
                        // old frame's first partner has parents of its own.
                        reuse = !((next > 0 && next < gi) || (b == 0 && gi > 1)
                                  || (!lastChild && !g->Partners.empty() && g->Partners.front()
                                      && !g->Partners.front()->Parents.empty()));
                    }
                }
                const bool newChild = !reuse;
                TRahmenData* cf = reuse ? g : NewFrame(child);
                LinkToParents(cf, frame, p);
                const int fi = IndexOf(a, frame);
                int at;
                if (b != 0) {
                    if (!newChild) {
                        at = IndexOf(a + 1, cf);
                    } else {
                        // The place for a new child is searched between the children of the frames
                        // left of the couple and those of the frames right of it. From the third
                        // partner on, the couple is measured from the partner before it instead of
                        // from the frame.
                        TRahmenData* q = frame;
                        int I, g0;
                        if (p) {
                            const int k = int(std::find(frame->Partners.begin(), frame->Partners.end(), p)
                                              - frame->Partners.begin());
                            if (k >= 2)
                                q = frame->Partners[size_t(k - 1)];
                            const int qi = IndexOf(a, q), pi = IndexOf(a, p);
                            int i = std::min(qi, pi);
                            I = std::max(qi, pi);
                            // Descent lines shift the borders. With p at 3 and the frame at 4, the
                            // borders 3 and 4 become 4 and 5 if p has one; with the frame at 3 and
                            // p at 4 they become 4 and 3.
                            if (p->HasDescentLine() || q->HasDescentLine())
                                ++i;
                            g0 = InsertIndexAfterPreviousChildren(a, i);
                            if (p->HasDescentLine())
                                I += pi < fi ? 1 : -1;
                        } else {
                            I = fi;
                            g0 = InsertIndexAfterPreviousChildren(a, I);
                        }
                        const int n = InsertIndexBeforeNextChildren(a, I);
                        at = ChildSlot(a + 1, g0, n);
                        if (at == kNoSlot) {
                            at = -1;  // appended
                            // The right border lies before the left one, so no position is free of
                            // crossings. Links made above are taken back before the frame is
                            // discarded, since the parents would otherwise keep pointers to a
                            // deleted frame. Discarding is possible because this branch is reached
                            // for new frames alone.
                            if (n < g0) {
                                // No place without crossing lines: the child
                                // stays off this branch.
                                if (p) {
                                    cf->RemoveParent(p);
                                    p->RemoveChild(cf);
                                }
                                if (q != frame) {
                                    cf->RemoveParent(q);
                                    q->RemoveChild(cf);
                                }
                                if (!opt.STAllePersonen) {
                                    cf->RemoveParent(frame);
                                    frame->RemoveChild(cf);
                                    cf->UnlinkSiblings();
                                    Discard(cf);
                                    return;
                                }
                                cf->UnlinkSiblings();
                                // The child goes to the nearer end of the row, still linked to the
                                // frame itself: n = 2 and g0 = 5 give 7, which means the end in a
                                // row of 6 and the front in a row of 8.
                                at = n + g0 >= RowSize(a + 1) ? -1 : 0;
                            }
                        }
                    }
                    // A new frame may be gone when this returns, so cf is not touched afterwards.
                    // The position becomes b one row further down and selects the branches there.
                    Expand(cf, frame->Row + 1, newChild, at, c);
                    continue;
                }
                // The frame stands first in its row.
                if (p && IndexOf(a, p) >= 0 && IndexOf(a, p) < fi) {
                    if (newChild)
                        at = InsertIndexAfterPreviousChildren(a, fi) + 1;
                    else
                        at = IndexOf(a + 1, cf);
                    // Keeps a sibling and its partner together: if a sibling stands at 2 and its
                    // partner, a person without parents, at 3, a child meant for 3 goes to 4.
                    if (!cf->Siblings.empty() && at > 0) {
                        const TRahmenData* before = GetFrame(a + 1, at - 1);
                        const TRahmenData* there = GetFrame(a + 1, at);
                        if (before && there && there->Person && there->Person->ParentCount() == 0
                            && before->HasSibling(cf) && before->HasPartner(there))
                            ++at;
                    }
                } else if (childRowWasEmpty) {
                    at = -1;
                } else if (visit < 3 && IndexOf(a + 1, first) >= 0) {
                    // Each child goes in front of the frame that was first before this expansion
                    // and pushes it to the right, so the next child lands behind the one before.
                    at = IndexOf(a + 1, first);
                } else {
                    const int most = MaxChildIndexAt(a, fi);
                    at = most >= 0 ? most + 1 : InsertIndexBeforeNextChildren(a, fi);
                }
                Expand(cf, a + 1, newChild, at, c);
                // A child put at or before f moves that place one to the right; an appended child
                // (-1) does not.
                if (f >= at && at >= 0)
                    ++f;
            }
        }
        // 9. The partner's other partners.
        if (p && opt.STPartnerPartner && IndexOf(a, p) >= 0) {
            // New partners of the partner go on the side away from the frame: before p if p stands
            // left of it, else behind p, with this index moving on so that several keep their
            // order.
            int after = IndexOf(a, p) + 1;
            for (const int em : FirstFamilyLines(A)) {
                TPerson* E = A->GetSpouse(em);
                if (E == P)
                    continue;
                TRahmenData* ef = nullptr;
                if (E && E->WorkNumber == 0) {
                    ef = NewFrame(E);
                    const int pi = IndexOf(a, p);
                    if (pi < IndexOf(a, frame)) {
                        Insert(a, pi, std::unique_ptr<TRahmenData>(ef));
                    } else {
                        Insert(a, after, std::unique_ptr<TRahmenData>(ef));
                        after = IndexOf(a, ef) + 1;
                    }
                    TRahmenData::LinkPartnerPair(p, ef);
                    ef->Row = a;
                    ++E->WorkNumber;
                }
                if (opt.ZuDruckendeNF != 2 || !(A->WorkNumber < 2 || !E || E->WorkNumber < 2))
                    continue;
                // A partner who is shown elsewhere got no frame here, so there is nothing to hang
                // the common children on. Children without a second parent pass, as E is null for
                // them.
                if (E && !ef)
                    continue;
                const QList<TPerson*> common = A->OwnChildrenWith(E);
                // Backwards, because children put at one fixed position push each other to the
                // right: of three, the last goes in first and the first ends up leftmost.
                for (int ci = int(common.size()) - 1; ci >= 0 && ChartFrameRoom(); --ci) {
                    TPerson* child = common[ci];
                    if (!child || p->HasChildPerson(child))
                        continue;
                    TRahmenData* cf = NewFrame(child);
                    LinkToParents(cf, p, ef);
                    const int pi = IndexOf(a, p);
                    const bool pLeft = pi < IndexOf(a, frame);
                    int at;
                    if (b >= 1) {
                        int k = InsertIndexBeforeNextChildren(a, ef ? IndexOf(a, ef) : pi);
                        // Steps left over frames that have partners but no parents here, stopping
                        // at the first frame with parents or without a partner. The child is then
                        // put before the frames stepped over.
                        while (k > 0) {
                            const TRahmenData* left = GetFrame(a + 1, k - 1);
                            if (!left->Parents.empty() || left->Partners.empty())
                                break;
                            --k;
                        }
                        at = k < 0 ? RowSize(a + 1) : k;
                    } else if (b == -1 && pLeft) {
                        const int g0 = InsertIndexAfterPreviousChildren(a, ef ? IndexOf(a, ef) : pi);
                        const bool late = ef && (p->Partners.size() > 2 || ef->Partners.size() > 2);
                        const int n = InsertIndexBeforeNextChildren(a, late && ef ? IndexOf(a, ef) : pi);
                        at = ChildSlot(a + 1, g0, n);
                        // Unlike the first family's children, a child without a place is dropped
                        // here whatever the options say, and the remaining families of the frame
                        // are not visited.
                        if (at == kNoSlot) {
                            cf->RemoveParent(p);
                            p->RemoveChild(cf);
                            if (ef) {
                                cf->RemoveParent(ef);
                                ef->RemoveChild(cf);
                            }
                            cf->UnlinkSiblings();
                            Discard(cf);
                            return;
                        }
                    } else if (b == -1) {
                        at = -1;
                    } else {
                        // A child put at the front shifts every later place by one, so f moves
                        // along with it.
                        at = pLeft ? 0 : f;
                        if (pLeft)
                            ++f;
                    }
                    Expand(cf, a + 1, true, at, c);
                }
            }
        }
        // 10.
        if (p)
            p->Row = a;
    }
}

// Places the children under the frame alone. A partner is used if the frame already has one, but
// none is created here.
void TZqArray::ExpandWithoutPartners(TRahmenData* frame, int a, int c)
{
    TPerson* P = frame->Person;
    if (c != -1 && a >= c)
        return;
    const QList<TPerson*> children = WithoutRepeats(P->OwnChildren());
    if (CountFramesBeyondLimit(children.size()))
        return;
    for (TPerson* child : children) {
        if (!ChartFrameRoom())
            break;
        // Only a person with exactly one frame passes its children on. The test stands inside the
        // loop because expanding one child can add another frame of this person.
        if (!child || !ChildQualifies(P, child) || P->WorkNumber != 1 || frame->HasChildPerson(child))
            continue;
        TRahmenData* cf = NewFrame(child);
        TPerson* other = child->GetFather() == P ? child->GetMother()
                                                 : (child->GetMother() == P ? child->GetFather() : nullptr);
        TRahmenData* partner = other ? frame->FindPartner(other) : nullptr;
        LinkToParents(cf, frame, partner);
        // The children are placed relative to the partner, or to the frame itself if the partner
        // does not stand in this row.
        int i0 = IndexOf(a, partner ? partner : frame);
        if (i0 < 0)
            i0 = IndexOf(a, frame);
        const int d = FirstChildIndexRightOf(a, i0);
        const int g0 = LastChildIndexLeftOf(a, i0);
        const int slot = ChildSlot(a + 1, g0, d);
        // If no place fits between the neighbours' children, the child is appended rather than
        // left out.
        const int at = slot == kNoSlot ? -1 : slot;
        Expand(cf, a + 1, true, at, c);
    }
}

void TZqArray::ExpandWithSiblings(std::unique_ptr<TRahmenData> owned, int row, bool keepOrder,
                                  bool fullSiblingsOnly, int lastRow)
{
    TRahmenData* frame = owned.release();
    if (!frame)
        return;
    std::vector<TRahmenData*> list{frame};
    TPerson* P = frame->Person;
    // Holds the person from the start, so a sibling list that names the person again, or names
    // someone twice, adds no second frame.
    std::unordered_set<const TPerson*> listed{P};
    // beyond the limit no frame is made: the chart is refused
    auto addSibling = [&](TPerson* s) {
        if (!s || !ChartFrameRoom() || !listed.insert(s).second)
            return;
        list.push_back(NewFrame(s));
    };
    if (P) {
        TPerson* father = P->GetFather();
        TPerson* mother = P->GetMother();
        // With both parents known, these are their common children; with one known, that parent's
        // children without a partner. If neither is known, the general sibling search below is
        // used even though full siblings were asked for.
        if (fullSiblingsOnly && (father || mother)) {
            TPerson* parent = father ? father : mother;
            TPerson* with = father ? mother : nullptr;
            for (TPerson* s : parent->OwnChildrenWith(with))
                addSibling(s);
        } else {
            QList<TPerson*> siblings;
            P->CollectSiblings(siblings);
            for (TPerson* s : siblings)
                addSibling(s);
        }
    }
    if (list.size() > 1 && !keepOrder)
        std::stable_sort(list.begin(), list.end(), [](const TRahmenData* x, const TRahmenData* y) {
            return CompareFramesByNumberAndBirth(x, y) < 0;
        });
    if (!ChartFrameRoom()) {
        // too many for a chart: the frame count tells the generator, and the
        // siblings are neither linked nor collected
        for (TRahmenData* f : list)
            if (f != frame)
                delete f;
        list.assign(1, frame);
    }
    // The group is linked before any of its frames is expanded, so placing the first one already
    // sees its siblings.
    TRahmenData::LinkSiblingGroup(list);
    for (TRahmenData* f : list) {
        // Reset so that Expand counts from zero and does not refuse a person because of earlier
        // counts.
        if (f->Person)
            f->Person->WorkNumber = 0;
        f->Mark = 0;
        // Tested just before each insertion, because expanding an earlier sibling can already have
        // put this person in the row.
        if (!FindPersonInRow(row, f->Person))
            Expand(f, row, true, -1, lastRow);
        else if (f != frame)
            Discard(f);
        else
            delete f;  // the grid was handed the frame and has no place for it
    }
}

void TZqArray::MergeAdjacentDuplicates()
{
    for (int row = 1; row <= RowCount(); ++row) {
        // Runs from the right, merging each frame into its left neighbour. Three equal frames at
        // 0, 1 and 2 become two when 2 goes into 1, and one when 1 goes into 0.
        for (int i = RowSize(row) - 1; i >= 1; --i) {
            if (i >= RowSize(row))
                continue;
            TRahmenData* d = GetFrame(row, i);
            TRahmenData* k = GetFrame(row, i - 1);
            if (d->Person != k->Person)
                continue;
            // Every link to d goes to k: the other frame's list names k and
            // k's own list gains the other frame.
            // Where k already holds a frame of the other's person, the
            // other only forgets d: a link k does not know would outlive k.
            auto move = [&](TFrameList& theirs, TFrameList TRahmenData::*back,
                            bool (TRahmenData::*add)(TRahmenData*)) {
                // Walks a copy, so that rewriting links cannot disturb the loop. The back list is
                // the one in which the other frame names d: Parents for children, Children for
                // parents, Partners for partners.
                for (TRahmenData* o : TFrameList(theirs)) {
                    if (!o || o == k)
                        continue;
                    TFrameList& list = o->*back;
                    if ((k->*add)(o))
                        std::replace(list.begin(), list.end(), d, k);
                    else
                        list.erase(std::remove(list.begin(), list.end(), d), list.end());
                }
            };
            move(d->Children, &TRahmenData::Parents, &TRahmenData::AddChild);
            // Siblings need a loop of their own, as they are not held in a plain frame list like
            // the other relations; the rule for links k already has is the same.
            for (TRahmenData* o : d->Siblings.ToList()) {
                if (!o || o == k)
                    continue;
                if (k->AddSibling(o))
                    o->ReplaceSibling(d, k);
                else
                    o->RemoveSiblingEverywhere(d);
            }
            move(d->Partners, &TRahmenData::Partners, &TRahmenData::AddPartner);
            move(d->Parents, &TRahmenData::Children, &TRahmenData::AddParent);
            // Out of the row first, then destroyed: the frame counter stays.
            Destroy(row, i);
        }
    }
}

}  // namespace wzk
