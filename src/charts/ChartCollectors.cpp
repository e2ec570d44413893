/*
 * Fills the rows of a chart grid with frames around a start person, where row r + 1 holds the
 * parents of row r and row r - 1 its children. CollectKinshipEx places one frame, adds the full
 * siblings and then the parents, and the parent steps call it again, so the walk climbs by
 * recursion. One TKinStep per call carries what the sibling step and the father step found on to
 * the mother step, so their order matters. Calls share the grid, the WorkNumber of the persons,
 * which limits repeats, and the depth count. Places are plain row indices that shift with each
 * insertion, so they are looked up again or kept as frame pointers.
 */
#include "charts/ChartCollectors.h"
#include "core/Family.h"

#include "charts/ChartPersons.h"
#include "core/KinshipWalks.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include <algorithm>

namespace wzk {

namespace {

// GetChildWith(i, nullptr) for every i: the children of the person's
// families without a partner.
QList<TPerson*> ChildrenWithout(TPerson* person)
{
    QList<TPerson*> list;
    for (int i = 0, n = person->ChildCountWith(nullptr); i < n; ++i)
        list << person->GetChildWith(i, nullptr);
    return list;
}


// A person gets at most this many frames from the kinship collector.
constexpr qint64 kMaxKinshipFrames = 4;

void LinkPartners(TRahmenData* a, TRahmenData* b)
{
    TRahmenData::LinkPartnerPair(a, b);
}

// Takes the child first, while LinkParentChild takes the parent first; mixing up the two orders
// would turn the family line upside down without a compile error.
void LinkParent(TRahmenData* child, TRahmenData* parent)
{
    TRahmenData::LinkParentChild(parent, child);
}

// Puts the frame to the front of the other's partner list.
void PartnerFirst(TRahmenData* a, TRahmenData* b)
{
    // Removed before the insertion, so that b moves to the front instead of standing in the list
    // twice.
    a->RemovePartner(b);
    a->Partners.insert(a->Partners.begin(), b);
}

}  // namespace

// Picks up to two families whose partners come first, by index, with -1 for none. One pass keeps
// the best family in first and hands the former leader to second. With 1, 3 and 2 children in
// families 0, 1 and 2, family 1 beats 0, family 2 beats nothing, and the result is 0 and 1.
void ChoosePartnerFamilies(TPerson* P, bool onlyShown, int& first, int& second)
{
    first = second = -1;
    if (!P)
        return;
    const QList<int> lines = FirstFamilyLines(P);
    for (const int m : lines) {
        TPerson* A = P->GetSpouse(m);
        if (!A || (onlyShown && !TChartCollector::ShowsFamilyWith(P, A)))
            continue;
        bool beats = first < 0;
        if (!beats) {
            TPerson* B = P->GetSpouse(first);
            // More own children with the person win; on a tie the spouse with fewer families does.
            // Both tests are strict, so a full tie keeps the earlier family.
            const int ca = P->OwnChildCountWith(A), cb = P->OwnChildCountWith(B);
            beats = ca > cb || (ca == cb && A->FamilyCount() < B->FamilyCount());
        }
        if (beats) {
            second = first;
            first = m;
        }
    }
    // With a spouse in family 0 a missing result becomes 0, even when onlyShown had skipped that
    // family. First 2 and second -1 become 2 and 0 here, and 0 and 2 after the swap below.
    if (!lines.isEmpty() && P->GetSpouse(0)) {
        first = std::max(first, 0);
        second = std::max(second, 0);
    }
    // The two results leave in ascending order and are never the same family; the raising to 0
    // above can make them equal, and then second is dropped.
    if (first == second)
        second = -1;
    else if (second >= 0 && second < first)
        std::swap(first, second);
}

// Chosen families first, then the others in line order: with 1, 2, 0 and 3 children in families 0
// to 3 the choice is 1 and 3, and the order 1, 3, 0, 2. The rest may include families without a
// spouse, so callers must test GetSpouse for null.
std::vector<int> PartnerFamilyOrder(TPerson* P, int& first)
{
    int second = -1;
    ChoosePartnerFamilies(P, false, first, second);
    std::vector<int> order;
    if (first >= 0)
        order.push_back(first);
    if (second >= 0)
        order.push_back(second);
    for (const int m : FirstFamilyLines(P))
        if (m != first && m != second)
            order.push_back(m);
    return order;
}

// A person with more than one family, or with sex value 2, has the first partner on the left; null
// gives false.
bool FirstPartnerGoesLeft(TPerson* person)
{
    return person && (FirstFamilyLines(person).size() > 1 || person->GetSex() == 2);
}

TChartCollector::TChartCollector() = default;
TChartCollector::~TChartCollector() = default;

bool TChartCollector::ShowsFamilyWith(TPerson* P, TPerson* Q)
{
    return ShowFamilyWith(P, Q);
}

// ---- partners in the ancestor grid -------------------------------------------

void TChartCollector::PlacePartners(TRahmenData* F, TPerson* P, int row)
{
    // Without a grid or a family there is nothing to place. F may be null; the frame of P in the
    // row is then looked up.
    if (!P || P->FamilyCount() == 0 || !AncestorGrid)
        return;
    TZqArray& g = *AncestorGrid;
    if (!F)
        F = g.FindPersonInRow(row, P);
    if (!F)
        return;
    const TOptions& o = Options();
    if (g.PartnerSpanCrossesFrame(row, F)) {
        // Enclosed by another couple: a second frame at the nearer end.
        if (!o.STAllePersonen || P->WorkNumber >= kMaxKinshipFrames || !ChartFrameRoom())
            return;
        // Index 0 is the left end and -1 appends at the right. In a row of 7 a frame at 2 gives 0,
        // as 3.5 > 2, and one at 4 gives -1.
        const int at = g.RowSize(row) / 2.0 > g.IndexOf(row, F) ? 0 : -1;
        TRahmenData* second = InsertNewFrame(P, row, at);
        // Goes on only when the new frame is itself not enclosed, so the nested call cannot come
        // back into this branch with it.
        if (second && !g.PartnerSpanCrossesFrame(row, second))
            PlacePartners(second, P, row);
        return;
    }
    int first = -1;
    const std::vector<int> order = PartnerFamilyOrder(P, first);
    // L and R bound the group of F. With F at 3, a partner inserted on the left at 3 pushes F to
    // 4, so R becomes 4 and the next partner on the right goes to 5. Every insertion at L or after
    // R must raise R, or later frames land inside the group.
    int L = std::max(0, g.IndexOf(row, F));
    int R = L;
    const bool firstLeft = FirstPartnerGoesLeft(P);
    for (int m : order) {
        TPerson* Q = P->GetSpouse(m);
        if (!Q || F->HasPartnerPerson(Q))
            continue;
        // WorkNumber 0 means that Q has not been counted as placed, so the search in the row is
        // spared.
        TRahmenData* qf = Q->WorkNumber == 0 ? nullptr : g.FindPersonInRow(row, Q);
        const bool isNew = !qf;
        if (isNew) {
            if (!ChartFrameRoom())
                return;
            qf = NewFrame(Q);
        }
        LinkPartners(F, qf);
        bool qLeft = false;
        if (isNew) {
            // Children of F that have only one parent frame so far are hung under the new partner
            // frame too, if Q is their father or mother. Children of another partner stay as they
            // are.
            for (TRahmenData* child : F->Children)
                if (child->Parents.size() == 1 && child->Person
                    && (child->Person->GetFather() == Q || child->Person->GetMother() == Q))
                    LinkParent(child, qf);
            if (m == first && firstLeft) {
                g.Insert(row, L, std::unique_ptr<TRahmenData>(qf));
                ++R;
                qLeft = true;
            } else {
                g.Insert(row, R + 1, std::unique_ptr<TRahmenData>(qf));
                ++R;
            }
        } else {
            qLeft = g.IndexOf(row, qf) < g.IndexOf(row, F);
        }
        // Further spouses of Q go to the outer side of a newly placed Q, away from F, at L or
        // after R. One that already stands in the row is only linked.
        if (o.ATPartnerPartner) {
            for (const int k : FirstFamilyLines(Q)) {
                TPerson* S = Q->GetSpouse(k);
                if (!S || S == P || qf->HasPartnerPerson(S))
                    continue;
                TRahmenData* sf = g.FindPersonInRow(row, S);
                if (!sf) {
                    if (!ChartFrameRoom() || S->WorkNumber >= kMaxKinshipFrames)
                        continue;
                    sf = NewFrame(S);
                    if (qLeft) {
                        g.Insert(row, L, std::unique_ptr<TRahmenData>(sf));
                        ++R;
                    } else {
                        g.Insert(row, R + 1, std::unique_ptr<TRahmenData>(sf));
                        ++R;
                    }
                }
                LinkPartners(sf, qf);
                ++S->WorkNumber;
                sf->Row = row;
            }
        }
        // Raised for a frame that was found as well as for a new one, so WorkNumber can exceed the
        // number of frames of the person.
        ++Q->WorkNumber;
        qf->Row = row;
    }
}

// ---- descendants ----------------------------------------------------------------

void TChartCollector::CollectDescendantsEx(TRahmenData* frame, int row, bool add, int index, int limit)
{
    if (!frame || !DescendantGrid)
        return;
    // With add the grid takes over the frame and places it at index. Otherwise the frame is passed
    // on as a plain pointer and index plays no part.
    if (add)
        DescendantGrid->ExpandDescendants(std::unique_ptr<TRahmenData>(frame), row, index, limit);
    else
        DescendantGrid->ExpandDescendants(frame, row, limit);
}

// Once the grid is there the frame passes into its ownership, so the caller must not delete it
// afterwards.
void TChartCollector::AddSiblings(TRahmenData* frame, int row, bool keepOrder, bool fullSiblingsOnly, int limit)
{
    if (!frame || !DescendantGrid)
        return;
    DescendantGrid->ExpandWithSiblings(std::unique_ptr<TRahmenData>(frame), row, keepOrder, fullSiblingsOnly,
                                       limit);
}

// ---- kinship --------------------------------------------------------------------

namespace {

// Calls nest one generation (or one further frame of a person) deeper each;
// beyond this many a call is refused like one beyond the generation limit,
// so that a long loop in broken data cannot exhaust the stack.

// The person's brothers and sisters with the same father and mother, in the
// order of the sibling list.
QList<TPerson*> FullSiblingsInOrder(TPerson* P)
{
    QList<TPerson*> all;
    P->CollectSiblings(all);
    QList<TPerson*> list;
    // Half-siblings, nulls and repeats are dropped here, so callers can place one frame per entry
    // without testing again.
    for (TPerson* s : all)
        if (s && P->IsFullSiblingOf(s) && !list.contains(s))
            list << s;
    return list;
}

// The smallest index in row + 1 of a parent frame of a frame at or right of
// index in row; -1 when none.
int FirstParentIndexOrNone(const TZqArray& g, int row, int index)
{
    // All frames from index on are looked at, not just the first with parents, because a frame
    // further right may have the parent that stands further left.
    int best = -1;
    for (int i = std::max(0, index); i < g.RowSize(row); ++i) {
        const int k = g.MinParentIndex(row + 1, g.GetFrame(row, i));
        if (k >= 0 && (best < 0 || k < best))
            best = k;
    }
    return best;
}

// Whether the child lines of the parent frames would cross the frame's:
// a frame left of both parents has a child right of the frame, or one right
// of both has a child left of it (or outside the frame's row).  The rows
// are those the frames stand in.
bool ChildLinesCrossAt(const TZqArray& g, const TRahmenData* frame, const TRahmenData* parentA,
                       const TRahmenData* parentB = nullptr)
{
    // A missing parent is replaced by the other one, so that lo and hi below are the same place
    // for a single parent.
    if (!parentA)
        parentA = parentB;
    if (!parentB)
        parentB = parentA;
    if (!frame || !parentA)
        return false;
    const int row = frame->GridRow();
    const int up = parentA->GridRow();
    const int b = g.IndexOf(row, frame);
    const int e = g.IndexOf(up, parentA), f = g.IndexOf(up, parentB);
    // A frame or parent that does not stand in its row yet has no place to compare, and counts as
    // not crossing.
    if (b < 0 || e < 0 || f < 0)
        return false;
    // With the frame at 2 and its parents at 3 and 4, a frame at 1 in the upper row with a child
    // at 5 crosses; a child at 0 does not.
    const int lo = std::min(e, f), hi = std::max(e, f);
    for (int k = 0; k < lo; ++k)
        for (const TRahmenData* c : g.GetFrame(up, k)->Children)
            if (g.IndexOf(row, c) > b)
                return true;
    for (int k = hi + 1; k < g.RowSize(up); ++k)
        for (const TRahmenData* c : g.GetFrame(up, k)->Children) {
            const int ci = g.IndexOf(row, c);
            if (ci < b)
                return true;
        }
    return false;
}

bool IsLastOfRow(const TZqArray& g, const TRahmenData* frame)
{
    const int row = frame->GridRow();
    return g.IndexOf(row, frame) == g.RowSize(row) - 1;
}

// A frame a collector made and did not place.
void FreeNewFrame(TRahmenData* frame)
{
    TZqArray::Discard(frame);
}

}  // namespace

// What one CollectKinshipEx call works with.
struct TChartCollector::TKinStep {
    TRahmenData* F = nullptr;
    TPerson* P = nullptr;
    int r = 0;
    // The place asked for in row r. -1 stands for the end of the row, and above the start
    // generation also for a frame already placed that is the last one.
    int index = -1;
    // The highest row that may be filled; -1 sets no limit.
    int limit = -1;
    // Kept as pointers, since the indices shift as soon as siblings are inserted; null where F
    // stood at an end of the row.
    TRahmenData* leftNb = nullptr;  // F's neighbours before its siblings came
    TRahmenData* rightNb = nullptr;
    bool siblingsHere = false;      // siblings are shown in row r
    TPerson* father = nullptr;
    TPerson* mother = nullptr;
    TRahmenData* FF = nullptr;      // the father frame
    // While this is set and the frame is not yet in the grid, the step owns it and has to free it
    // when no place is found. An existing frame belongs to the grid and must not be freed.
    bool newFF = false;
    bool fatherDone = false;        // the father's part ended in its first two cases
    TRahmenData* MF = nullptr;      // the mother frame
    bool newMF = false;
    TRahmenData* remembered = nullptr;  // where the father frame went (for the mother)
    TRahmenData* motherFound = nullptr; // the mother's frame the father's part found
};

// Returns null when the chart has no room for another frame. The caller owns the result until it
// is inserted or discarded, and has to raise WorkNumber itself.
TRahmenData* TChartCollector::NewFrame(TPerson* person)
{
    if (!ChartFrameRoom())
        return nullptr;
    return new TRahmenData(person);
}

// Makes a frame and does the whole bookkeeping of a placement: insertion, Row and WorkNumber. On
// null nothing has changed. The grid owns the frame afterwards, and the returned pointer serves
// for linking only.
TRahmenData* TChartCollector::InsertNewFrame(TPerson* person, int row, int index)
{
    TRahmenData* frame = NewFrame(person);
    if (!frame)
        return nullptr;
    AncestorGrid->Insert(row, index, std::unique_ptr<TRahmenData>(frame));
    frame->Row = row;
    ++person->WorkNumber;
    return frame;
}

// Chooses the end of the row for a second frame: the left while KinshipSideState is 0, the right
// when it is 1, else the nearer one. In a row of 6, a frame at 2 gives 0, as 3.0 > 2, and one at 3
// gives -1.
int TChartCollector::DuplicateIndex(const TRahmenData* F, int r) const
{
    if (KinshipSideState == 0)
        return 0;
    if (KinshipSideState == 1)
        return -1;
    return AncestorGrid->RowSize(r) / 2.0 > AncestorGrid->IndexOf(r, F) ? 0 : -1;
}

// Gives the person of F another frame at an end of the row and collects its relatives from there.
// CollectKinshipEx takes the frame over and frees it when it refuses, so nothing is left to clean
// up here.
void TChartCollector::DuplicatePlacement(TRahmenData* F, int r, int limit)
{
    if (TRahmenData* second = NewFrame(F->Person))
        CollectKinshipEx(second, r, DuplicateIndex(F, r), true, limit);
}

// Places F in row r when add is set, then adds siblings and parents as the options allow. False
// from the limits below means refusal, and with add F has been freed by then, so callers must drop
// their pointer. True says nothing about whether relatives were found or placed.
bool TChartCollector::CollectKinshipEx(TRahmenData* F, int r, int index, bool add, int limit)
{
    if (!F || !AncestorGrid)
        return false;
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    TPerson* P = F->Person;
    // An index at or past the end becomes -1, which appends; this also covers an empty row.
    if (index >= g.RowSize(r))
        index = -1;
    // The test on WorkNumber lets a person with 3 placements in once more and refuses one with 4.
    // It holds for frames already placed too, which are then not expanded again.
    if ((limit != -1 && r > limit) || !P || P->WorkNumber > kMaxKinshipFrames - 1 || m_depth >= kMaxKinshipDepth) {
        if (P && m_depth >= kMaxKinshipDepth)
            DepthLimitReached = true;
        if (add)
            FreeNewFrame(F);
        return false;
    }
    // Counts the nesting for as long as this call lasts. The destructor lowers it on each of the
    // many returns below, which a plain decrement would miss.
    struct TDepth {
        int& d;
        explicit TDepth(int& depth) : d(depth) { ++d; }
        ~TDepth() { --d; }
    } depth(m_depth);

    // A frame enclosed by another sibling group gets nothing; the person may
    // get a second frame at an end of the row.
    if (!add && g.IsInsideSiblingGroup(r, F)) {
        // A second frame is worth making only if it can show something new: parents not yet
        // marked, or for a person without parents, siblings not yet marked. In the limit row
        // nothing could go above it.
        if (o.ATAllePersonen && r != limit
            && (!ParentsMarked(P) || (P->ParentCount() == 0 && !AllSiblingsMarked(P))))
            DuplicatePlacement(F, r, limit);
        return true;
    }

    TKinStep k;
    k.P = P;
    k.r = r;
    k.limit = limit;
    const int off = ProbandRowOffset;
    // In the rows up to ProbandRowOffset + 1, once row 1 has frames, the sibling step is skipped
    // and the call goes straight on to the parents.
    const bool startGeneration = r <= off + 1 && g.RowCount() >= 1 && g.RowSize(1) > 0;
    if (startGeneration) {
        // Unless persons may be repeated, a frame already in the start row takes the place of the
        // new one and inherits its Mark. The Contains test keeps a frame that the grid owns from
        // being freed.
        if (!o.ATAllePersonen && add && !g.Contains(F)) {
            if (TRahmenData* there = g.FindPersonInRow(off + 1, P)) {
                there->Mark = F->Mark;
                FreeNewFrame(F);
                F = there;
                add = false;
            }
        }
        if (add) {
            g.Insert(r, index, std::unique_ptr<TRahmenData>(F));
            ++P->WorkNumber;
        }
        // Row 0 means not set yet; a row that was set earlier stays.
        if (F->Row == 0)
            F->Row = r;
        k.F = F;
        k.index = index;
        const int fi = g.IndexOf(F->GridRow(), F);
        k.leftNb = g.GetFrame(F->GridRow(), fi - 1);
        k.rightNb = g.GetFrame(F->GridRow(), fi + 1);
        // F may stand in another row than the one asked for. The row it really stands in counts
        // from here on.
        k.r = F->GridRow() > 0 ? F->GridRow() : r;
        KinParents(k);
        return true;
    }

    if (add) {
        g.Insert(r, index, std::unique_ptr<TRahmenData>(F));
        ++P->WorkNumber;
    } else if (index == -1) {
        // A frame already placed gets its own index, or -1 when it is last, so that the later
        // steps can tell an end position from one inside the row.
        index = IsLastOfRow(g, F) ? -1 : g.IndexOf(r, F);
    }
    if (F->Row == 0)
        F->Row = r;
    // A person who turns up among the own ancestors keeps the frame, but nothing is collected from
    // it; the data would lead round in a circle.
    if (P->IsOwnNearAncestor())
        return true;
    k.F = F;
    k.index = index;
    const int fi = g.IndexOf(r, F);
    k.leftNb = g.GetFrame(r, fi - 1);
    k.rightNb = g.GetFrame(r, fi + 1);
    // Complete already: a person without parents shown again with all its
    // siblings.
    if (P->WorkNumber > 1 && P->ParentCount() == 0 && AllSiblingsMarked(P)
        && int(F->Siblings.size()) == P->SiblingCount())
        return true;
    // Caps the rows that get siblings. With ATGwMaxAnzGen 3 and a row offset of 1, rows up to 4
    // have them; -1 sets no cap.
    const int siblingLimit = o.ATGwNichtAlleGen ? o.ATGwMaxAnzGen : -1;
    k.siblingsHere = o.ATGeschwister && (limit == -1 || r <= limit) && (siblingLimit == -1 || siblingLimit + off >= r);
    // Skipped for a person shown again whose siblings are all marked and complete. When
    // KinSiblings ends the call the result is still true, because F itself stands.
    if (k.siblingsHere && !(P->WorkNumber > 1 && AllSiblingsMarked(P) && g.SiblingsComplete(P)))
        if (!KinSiblings(k))
            return true;
    KinParents(k);
    return true;
}

// The full siblings beside F.  False when the call ends here.
bool TChartCollector::KinSiblings(TKinStep& k)
{
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    if (g.IsInsideSiblingGroup(k.r, k.F)) {
        // The second frame repeats the whole step at an end of the row, so this call has to stop,
        // or siblings and parents would be added around the enclosed frame as well.
        if (k.r != k.limit && (o.ATAllePersonen || k.P->Group != 0) && !ParentsMarked(k.P))
            DuplicatePlacement(k.F, k.r, k.limit);
        return false;
    }
    const QList<TPerson*> siblings = FullSiblingsInOrder(k.P);
    if (siblings.isEmpty())
        return true;
    if (k.F->IsFatherOfFirstChild())
        KinSiblingsOfFather(k, siblings);
    else
        KinSiblingsOfMother(k, siblings);
    return true;
}

// Siblings of a father go to the far side of his partners, in their order.
void TChartCollector::KinSiblingsOfFather(TKinStep& k, const QList<TPerson*>& siblings)
{
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    TRahmenData* F = k.F;
    const int r = k.r;
    const int fi = g.IndexOf(r, F);
    // Decides the side: with the first partner on the left the siblings go right of F, otherwise
    // left of F.
    const bool partnerLeft = g.FirstPartnerIsLeft(r, F);
    // A partner frame is outermost when none of its sibling frames stands
    // further out.
    auto outermost = [&](const TRahmenData* p, bool right) {
        const int pi = g.IndexOf(r, p);
        for (const TRahmenData* s : p->Siblings) {
            const int si = g.IndexOf(r, s);
            if (si >= 0 && (right ? si > pi : si < pi))
                return false;
        }
        return true;
    };
    // K is the one index at which new siblings are inserted. With F at 2 and an outermost partner
    // at 4, siblings on the right start at 5, and without such a partner at 3. On the left, a
    // partner at 1 gives 1, and none gives 2, which pushes F itself to the right.
    int K = fi;
    if (partnerLeft) {
        int best = -1;
        for (const TRahmenData* p : F->Partners)
            if (const int pi = g.IndexOf(r, p); pi > fi && outermost(p, true))
                best = std::max(best, pi);
        K = best >= 0 ? best + 1 : fi + 1;
    } else {
        int best = -1;
        for (const TRahmenData* p : F->Partners)
            if (const int pi = g.IndexOf(r, p); pi >= 0 && pi < fi && outermost(p, false))
                best = best < 0 ? pi : std::min(best, pi);
        if (best >= 0)
            K = best;
    }
    // Runs from the last sibling to the first because new ones go in at the same K: c, then b,
    // then a inserted there stand as a, b, c.
    for (int i = int(siblings.size()) - 1; i >= 0; --i) {
        TPerson* s = siblings[i];
        if (F->HasSiblingPerson(s))
            continue;
        TRahmenData* S = g.FindPersonInRow(r, s);
        // A frame already in the row serves as the sibling's only when it is next to F or no
        // foreign frame stands between; otherwise the sibling gets a new one.
        if (S && !(std::abs(g.IndexOf(r, S) - g.IndexOf(r, F)) < 2 || !g.ForeignFrameBetween(F, S)))
            S = nullptr;
        const bool isNew = !S;
        if (isNew) {
            S = NewFrame(s);
            if (!S)
                return;
            g.Insert(r, K, std::unique_ptr<TRahmenData>(S));
            ++s->WorkNumber;
        }
        S->Row = r;
        TRahmenData::LinkSiblingPair(F, S);
        F->JoinSiblings(S);
        // A sibling whose place lies within reach of a partner line stays without partners and
        // children, which would have to be squeezed in under that line.
        if (g.PartnerSpanReaches(r, K, isNew))
            continue;
        if (o.ATGeschwisterPartner) {
            CollectKinPartnersAndChildren(S, r, K, true, !partnerLeft, k.limit);
        } else if (o.ATGeschwisterKinder && r > 1) {
            // The children go before the first child of the frames further right, or to the end
            // when there is none (-1). Raising a non-negative index keeps them in order, and the
            // test of WorkNumber leaves out children shown elsewhere.
            const int first = g.FirstChildIndexRightOf(r, g.IndexOf(r, S));
            int at = first;
            for (TPerson* child : s->OwnChildren()) {
                if (!child || child->WorkNumber != 0)
                    continue;
                TRahmenData* cf = InsertNewFrame(child, r - 1, at);
                if (!cf)
                    return;
                TRahmenData::LinkParentChild(S, cf);
                if (at >= 0)
                    ++at;
            }
        }
    }
}

// Siblings of a mother (or of a person without children) stand left of her
// and her partners without parents, or after her at the end of the row.
void TChartCollector::KinSiblingsOfMother(TKinStep& k, const QList<TPerson*>& siblings)
{
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    TRahmenData* F = k.F;
    const int r = k.r;
    auto loosePartner = [&](const TRahmenData* x) { return x && x->Parents.empty() && F->HasPartner(x); };
    // Steps left over the partners without parents, so that siblings do not come between them and
    // F. With F at 4 and such a partner at 3, K becomes 3 and the anchor is F itself; without one
    // the anchor is the frame right of F.
    int K = g.IndexOf(r, F);
    while (K > 0 && loosePartner(g.GetFrame(r, K - 1)))
        --K;
    TRahmenData* anchor = g.GetFrame(r, K + 1);
    F->LinkSiblings();
    const bool partnerLeft = g.FirstPartnerIsLeft(r, F);
    for (TPerson* s : siblings) {
        // Worked out anew from the anchor frame in each round. With F at 4 and the anchor at 5,
        // the first sibling goes to 4 and pushes both on, so the second gets 5 and stands between
        // the first one and F.
        K = (anchor ? g.IndexOf(r, anchor) : -1) - 1;
        if (F->HasSiblingPerson(s) || g.FrameHasSiblingPerson(r, s, k.P))
            continue;
        TRahmenData* S = g.FindPersonInRow(r, s);
        if (S && (g.IsInsideSiblingGroup(r, S) || g.ForeignFrameBetween(S, F)))
            S = nullptr;
        const bool isNew = !S;
        if (isNew) {
            S = NewFrame(s);
            if (!S)
                return;
            // Three places are possible: left of F by default, after the run of F and its loose
            // partners when the first partner is on the left, and the end of the row when F was
            // asked for there or no anchor exists in the second case.
            int at = K;
            if (partnerLeft && k.index != -1 && anchor) {
                // after the run of F and its partners without parents
                at = g.IndexOf(r, anchor);
                while (at < g.RowSize(r) && (g.GetFrame(r, at) == F || loosePartner(g.GetFrame(r, at))))
                    ++at;
            } else if (k.index == -1 || partnerLeft) {
                at = -1;
            }
            g.Insert(r, at, std::unique_ptr<TRahmenData>(S));
            ++s->WorkNumber;
        }
        S->Row = r;
        TRahmenData::LinkSiblingPair(F, S);
        F->JoinSiblings(S);
        if (g.PartnerSpanCrossesFrame(r, S))
            continue;
        if (o.ATGeschwisterPartner)
            KinSiblingFamilies(k, S, K);
        else if (o.ATGeschwisterKinder && r > 1) {
            // The children follow the last child of the frames left of S, each one index further:
            // a last child at 3 gives 4, 5 and so on.
            const int left = g.LastChildIndexLeftOf(r, g.IndexOf(r, S));
            int at = std::max(left, 0) + 1;
            for (TPerson* child : s->OwnChildren()) {
                if (!child || child->WorkNumber != 0)
                    continue;
                TRahmenData* cf = InsertNewFrame(child, r - 1, at++);
                if (!cf)
                    return;
                TRahmenData::LinkParentChild(S, cf);
            }
        }
    }
}

// The sibling's partners family by family, each with their children below.
void TChartCollector::KinSiblingFamilies(TKinStep& k, TRahmenData* S, int K)
{
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    const int r = k.r;
    TPerson* s = S->Person;
    bool partnerLeft = g.FirstPartnerIsLeft(r, S);
    const QList<int> lines = FirstFamilyLines(s);
    const int families = int(lines.size());
    for (const int m : lines) {
        TPerson* O = s->GetSpouse(m);
        TRahmenData* Of = nullptr;
        if (O) {
            const int ref = g.IndexOf(r, S);
            Of = g.FindPersonInRow(r, O);
            // A partner frame already linked to the sibling needs no second pass, unless it has no
            // child frames yet although the couple has children.
            if (Of && Of->HasPartnerPerson(s) && !(Of->Children.empty() && s->ChildCountWith(O) > 0))
                continue;
            // A frame up to 4 places away is used, provided that no partner frame stands between;
            // at 5 places a new one is made beside S.
            if (Of && (std::abs(g.IndexOf(r, Of) - ref) > 4 || g.PartnerBetweenIndices(r, g.IndexOf(r, Of), ref)))
                Of = nullptr;
            if (Of) {
                if (!S->HasPartner(Of))
                    TRahmenData::LinkPartnerPair(S, Of);
                partnerLeft = g.IndexOf(r, Of) < ref;
            } else {
                Of = NewFrame(O);
                if (!Of)
                    return;
                // True for later families and for an only one; false just for the first of
                // several, which therefore goes to the other side of S than the rest.
                const bool laterOrSingle = m > 0 || families < 2;
                int at;
                if (!partnerLeft)
                    at = laterOrSingle ? ref : ref + 1;
                else {
                    // ref + 1 puts the partner right of S, ref left of S. Sex value 1 with a later
                    // or only family goes right, and so does sex value 2 with the first of
                    // several; the remaining cases go left.
                    const int sex = s->GetSex();
                    at = (sex == 1 && laterOrSingle) || (sex == 2 && !laterOrSingle) ? ref + 1 : ref;
                }
                g.Insert(r, at, std::unique_ptr<TRahmenData>(Of));
                TRahmenData::LinkPartnerPair(S, Of);
                ++O->WorkNumber;
                Of->Row = r;
                if (at <= ref)
                    ++K;
            }
        }
        if (o.ATGeschwisterKinder && r > 1)
            KinSiblingChildrenWith(k, S, Of, O, partnerLeft);
    }
}

// Adds the children that the sibling has with O one row below, or those without a partner when O
// is null. Of is null in that case too. Only children with WorkNumber 0 are taken, so none gets a
// second frame here.
void TChartCollector::KinSiblingChildrenWith(TKinStep& k, TRahmenData* S, TRahmenData* Of, TPerson* O,
                                             bool partnerLeft)
{
    TZqArray& g = *AncestorGrid;
    const int r = k.r;
    TPerson* s = S->Person;
    QList<TPerson*> kids;
    const QList<TPerson*> candidates = O ? s->OwnChildrenWith(O) : ChildrenWithout(s);
    for (TPerson* c : candidates) {
        if (c && c->WorkNumber == 0 && !kids.contains(c))
            kids << c;
    }
    if (kids.isEmpty())
        return;
    int at = -1;
    if (Of && partnerLeft) {
        // From the third partner on, the place is measured from the partner linked just before, so
        // that these children follow those of the earlier families.
        const TRahmenData* ref = Of;
        const auto pos = std::find(S->Partners.begin(), S->Partners.end(), Of);
        if (pos != S->Partners.end() && pos - S->Partners.begin() >= 2)
            ref = *(pos - 1);
        // No child further left gives -1, hence 0, the front of the row.
        at = std::max(0, g.LastChildIndexLeftOf(r, g.IndexOf(r, ref)) + 1);
    } else if (Of) {
        // The children go before the first child right of the couple, and before that child's
        // partner frames, so that no couple is split. If this leads to 0 although children stand
        // further left, the child's own index is used. With no child on the right they are
        // appended.
        const int leftIndex = std::min(g.IndexOf(r, S), g.IndexOf(r, Of));
        const int child = g.FirstChildIndexRightOf(r, leftIndex);
        if (child >= 0) {
            at = g.CoupleLeftIndex(r - 1, child);
            if (at == 0 && g.LastChildIndexLeftOf(r, leftIndex) >= 0)
                at = child;
        }
    } else {
        // Without a partner frame, no child on the left means the front, children on both sides a
        // place between them, and children only on the left the end of the row.
        const int si = g.IndexOf(r, S);
        const int left = g.LastChildIndexLeftOf(r, si);
        const int right = g.FirstChildIndexRightOf(r, si);
        if (left < 0)
            at = 0;
        else if (right >= 0)
            at = g.FindInsertIndex(r - 1, left, true, right);
    }
    // from the last to the first at one index, so that they stand in order
    // (appended from the first)
    TFrameList placed;
    for (int i = 0; i < kids.size(); ++i) {
        // With three children and at = 2 the list is read at 2, 1, 0; with at = -1 at 0, 1, 2.
        TRahmenData* cf = InsertNewFrame(kids[at < 0 ? i : int(kids.size()) - 1 - i], r - 1, at);
        if (!cf)
            break;
        TRahmenData::LinkParentChild(S, cf);
        if (Of)
            TRahmenData::LinkParentChild(Of, cf);
        // Each new child is tied to those placed before it, which makes the new frames one sibling
        // group without touching other children of S.
        for (TRahmenData* before : placed) {
            TRahmenData::LinkSiblingPair(cf, before);
            cf->JoinSiblings(before);
        }
        placed.push_back(cf);
    }
}

// The parents one row up, step-parents and half-siblings.
bool TChartCollector::KinParents(TKinStep& k)
{
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    TRahmenData* F = k.F;
    TPerson* P = k.P;
    const int r = k.r;
    // In the limit row the parents would stand one row too high.
    if (k.limit != -1 && r >= k.limit)
        return true;
    if (g.IsInsideSiblingGroup(r, F)) {
        if (r != k.limit && o.ATAllePersonen && !ParentsMarked(P))
            DuplicatePlacement(F, r, k.limit);
        return true;
    }
    // A person shown again gets parents only if parents or siblings are still unmarked, or if this
    // frame lacks the siblings the person has.
    const bool wanted = P->WorkNumber <= 1 || !ParentsMarked(P) || !AllSiblingsMarked(P)
                        || (P->SiblingCount() > 0 && F->Siblings.empty());
    if (!wanted || g.ParentsComplete(P))
        return true;
    const int siblingLimit = o.ATGwNichtAlleGen ? o.ATGwMaxAnzGen : -1;
    k.siblingsHere = o.ATGeschwister && (siblingLimit == -1 || siblingLimit + ProbandRowOffset >= r);
    k.father = P->GetFather();
    k.mother = P->GetMother();
    // The father must come first: KinMother places her frame by his and reads k.FF and
    // k.remembered. When his step ends the call, the mother is not placed either.
    if (k.father && !KinFather(k))
        return true;
    if (k.mother && !KinMother(k))
        return true;
    // Without a parent frame no later step would bring in the siblings, so those not shown
    // anywhere are put beside F here.
    if (!k.FF && !k.MF && o.ATAllePersonen && !AllSiblingsMarked(P)) {
        for (TPerson* s : FullSiblingsInOrder(P)) {
            if (s->WorkNumber != 0)
                continue;
            TRahmenData* S = InsertNewFrame(s, r, k.index);
            if (!S)
                break;
            S->Row = F->Row;
            TRahmenData::LinkSiblingPair(F, S);
        }
    }
    return true;
}

// The father's frame, his children in the row and his step-partners.  False when
// the call ends here.
bool TChartCollector::KinFather(TKinStep& k)
{
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    TRahmenData* F = k.F;
    TPerson* P = k.P;
    const int r = k.r;
    const int up = r + 1;
    // The frame is linked already, for instance because a sibling's step hung F under it; only
    // k.FF has to be set for the mother.
    if (TRahmenData* there = F->FindParent(k.father)) {
        k.FF = there;
        return true;
    }
    TRahmenData* existing = g.FindPersonInRow(up, k.father);
    if (existing && existing->HasChildPerson(P)) {
        // Linked only when the new line crosses no other. The father's own relatives are collected
        // in either case.
        if (!g.IsInsideSiblingGroup(r, F) && !ChildLinesCrossAt(g, F, existing))
            TRahmenData::LinkParentChild(existing, F);
        // If he is refused, FF is null, and the mother is placed as if there were no father frame.
        k.FF = CollectKinship(existing, up, false, k.limit) ? existing : nullptr;
        return true;
    }
    // Reuse the father's frame of the row above unless a second frame of
    // him serves this child better.
    TRahmenData* FF = existing;
    if (FF) {
        const int size = g.RowSize(up);
        TPerson* lastUp = g.GetPerson(up, size - 1);
        TPerson* beforeLast = g.GetPerson(up, size - 2);
        // The upper row ends with the father, or with the father and then the mother, so a child
        // at the end of its row can hang under him without a detour.
        const bool endsWithFather = lastUp == k.father || (lastUp == k.mother && beforeLast == k.father);
        TPerson* lastHere = g.GetPerson(r, g.RowSize(r) - 1);
        // The frame is given up only when all of this holds: no sibling of F shares it, it is not
        // the last of its row, the end position does not fit, P is shown for the first time, and
        // the last person of this row is no full sibling.
        if (!F->SiblingsShareParent(FF) && !IsLastOfRow(g, FF) && (k.index != -1 || !endsWithFather)
            && P->WorkNumber <= 1 && (!lastHere || !lastHere->IsFullSiblingOf(P)))
            FF = nullptr;
    }
    bool newFF = !FF;
    TRahmenData* MF = nullptr;
    if (FF)
        MF = k.mother ? FF->FindPartner(k.mother) : nullptr;
    // Failing a partner frame of the father, one elsewhere in the row will do if it causes no
    // crossing, is not enclosed, and does not have its first partner on the left.
    if (!MF && k.mother) {
        TRahmenData* m = g.FindPersonInRow(up, k.mother);
        if (m && !ChildLinesCrossAt(g, F, m) && !g.PartnerSpanCrossesFrame(up, m) && !g.FirstPartnerIsLeft(up, m))
            MF = m;
    }
    // A father frame that is reused and not linked to this mother frame must not lead to it; the
    // mother step looks for her again.
    if (FF && !newFF && MF && !FF->HasPartner(MF))
        MF = nullptr;
    // The reused frame would cross other child lines, so the link to F is undone on both sides and
    // a new frame is made. Undoing one side only would leave a parent without its child.
    if (FF && !newFF && FF->Row != 0 && ChildLinesCrossAt(g, F, FF, MF)) {
        FF->RemoveChild(F);
        F->RemoveParent(FF);
        F->LinkSiblings();
        FF = nullptr;
        newFF = true;
    }
    if (newFF) {
        FF = NewFrame(k.father);
        if (!FF)
            return false;
        if (MF)
            TRahmenData::LinkPartnerPair(FF, MF);
    }
    // The marks follow ancestor numbering, in which the father has twice the child's number: 5
    // gives 10 here and 11 for the mother. Frames without a mark pass none on.
    if (F->Mark > 0)
        FF->Mark = 2 * F->Mark;
    k.motherFound = MF;
    k.FF = FF;
    k.newFF = newFF;
    // The children of the father standing in row r
    if (!k.siblingsHere) {
        TRahmenData::LinkParentChild(FF, F);
        if (!newFF)
            F->LinkSiblings();
    } else {
        QList<TPerson*> children;
        for (TPerson* c : k.father->OwnChildren())
            if (c && !children.contains(c))
                children << c;
        // All his children are offered, but only those who share the mother of P and have a usable
        // frame in row r are hung under him.
        HangSiblingsUnder(k, FF, children, true);
    }
    // Where the father frame goes
    bool refused = false;
    const int at = KinFatherIndex(k, refused);
    if (refused || (at >= 0 && g.PartnerSpanReaches(up, at, newFF))) {
        // Only a new frame is freed, as the grid does not own it yet. If he stands nowhere and
        // repeats are allowed, F first gets a second frame at an end of the row, where his place
        // may be free.
        if (newFF) {
            if (o.ATAllePersonen && k.father->WorkNumber == 0)
                DuplicatePlacement(F, r, k.limit);
            if (!FF->Children.empty())
                FF->Children.front()->LinkSiblings();
            FreeNewFrame(FF);
            k.FF = nullptr;
        }
        return false;
    }
    // The frame that stood where the father now goes. After the insertion it is his right
    // neighbour, so its index is the place right after him, which KinMotherIndex uses.
    k.remembered = at >= 0 ? g.GetFrame(up, at) : nullptr;
    // His own relatives
    if (!CollectKinshipEx(FF, up, at, newFF, k.limit) && newFF) {
        // CollectKinshipEx has already freed the refused frame, so the pointer must go. The result
        // is true, and the mother still gets her turn.
        k.FF = nullptr;
        return true;
    }
    if (o.ATStiefeltern)
        KinStepMothers(k);
    return true;
}

// Links the children standing in row r to a parent frame. It makes no frames: a child counts as
// present through F itself, a sibling frame of F in the row, or a frame there that is neither
// enclosed nor cut off from F.
void TChartCollector::HangSiblingsUnder(TKinStep& k, TRahmenData* parentFrame, const QList<TPerson*>& children,
                                        bool father)
{
    TZqArray& g = *AncestorGrid;
    TRahmenData* F = k.F;
    const int r = k.r;
    TPerson* ownMother = k.P->GetMother();
    for (TPerson* c : children) {
        TRahmenData* cf = nullptr;
        if (c == k.P)
            cf = F;
        else if (TRahmenData* s = F->FindSibling(c); s && g.IndexOf(r, s) >= 0)
            cf = s;
        else if (TRahmenData* x = g.FindPersonInRow(r, c);
                 x && !g.IsInsideSiblingGroup(r, x) && !g.ForeignFrameBetween(F, x))
            cf = x;
        // A frame has at most two parents, so one that has both already is left alone.
        if (!cf || cf->Parents.size() >= 2)
            continue;
        if (!father) {
            if (!parentFrame->HasChild(cf))
                TRahmenData::LinkParentChild(parentFrame, cf);
        } else if (c->GetMother() == ownMother) {
            TRahmenData::LinkParentChild(parentFrame, cf);
        } else {
            // A half-sibling on the father's side is not linked. With the count back at 0,
            // PlaceHalfSiblings will accept the person and set a frame under the right couple.
            c->WorkNumber = 0;
        }
    }
}

// Finds the father's index in the upper row: beside the mother if she was found, else between the
// parents of the neighbours of F. -1 appends, and refused is set when the two bounds leave no gap.
int TChartCollector::KinFatherIndex(TKinStep& k, bool& refused)
{
    TZqArray& g = *AncestorGrid;
    TRahmenData* F = k.F;
    const int r = k.r;
    const int up = r + 1;
    const int fi = g.IndexOf(r, F);
    // beside the mother's frame when the frames around allow it
    if (TRahmenData* MF = k.motherFound) {
        const int m = g.IndexOf(up, MF);
        // If the parents of the frames left of F end before the mother, he takes her index and
        // stands directly left of her: with left = 2 and m = 4 he gets 4 and she moves to 5.
        const int left = fi > 0 ? g.MaxParentIndexUpTo(r, fi - 1) : -1;
        if (left >= 0) {
            if (left < m)
                return m;
        } else {
            const bool last = fi == g.RowSize(r) - 1;
            const int right = last ? g.RowSize(r) : FirstParentIndexOrNone(g, r, fi + 1);
            if (right < 0 || right > m)
                return MF->Partners.empty() ? m + 1 : m;
        }
    }
    // The neighbours from before the siblings came are used, because the new siblings have no
    // parent frames that could serve as bounds. O becomes the last parent on the left, Pn the
    // first on the right.
    const int li = k.leftNb ? g.IndexOf(r, k.leftNb) : -1;
    const int ri = k.rightNb ? g.IndexOf(r, k.rightNb) : -1;
    int O = li >= 0 ? g.MaxParentIndexUpTo(r, li) : -1;
    int Pn = ri >= 0 ? FirstParentIndexOrNone(g, r, ri) : -1;
    if (O >= 0) {
        const TRahmenData* x = g.GetFrame(up, O);
        // Moves the left bound past the siblings of that parent, so that the father does not split
        // their group, but never up to Pn. The right bound is treated the same way below.
        if (x && !x->Parents.empty() && !g.SiblingSpanReaches(up, O, false)) {
            const int cand = g.LastChildIndexLeftOf(up + 1, g.MaxParentIndex(up + 1, x));
            if (Pn < 0 || cand < Pn)
                O = std::max(O, cand);
        }
    }
    if (Pn >= 0) {
        const TRahmenData* y = g.GetFrame(up, Pn);
        if (y && !y->Parents.empty() && !g.SiblingSpanReaches(up, Pn, false)) {
            const int cand = g.FirstChildIndexRightOf(up + 1, g.MaxParentIndex(up + 1, y));
            if (cand > O)
                Pn = std::min(Pn, cand);
        }
    }
    if (O >= 0 && Pn >= 0) {
        const int at = g.FindInsertIndexByPartners(up, O, k.newFF, Pn);
        // With parents on both sides, a negative answer means that any place would cut through a
        // couple; the caller then gives the father up.
        refused = at < 0;
        return at;
    }
    // No parent stands on the left, so the front of the row is free of crossings.
    if (O < 0)
        return 0;
    // O but no P: the first frame right of F's right neighbour that has a
    // parent frame (none: nothing there has one, the father is appended)
    for (int i = std::max(ri, fi) + 1; i < g.RowSize(r); ++i) {
        const TRahmenData* z = g.GetFrame(r, i);
        const int pi = g.MinParentIndex(up, z);
        if (pi < 0)
            continue;
        const TRahmenData* pf = g.GetFrame(up, pi);
        // If this parent hangs under a frame at 1 or beyond, the father goes before the first
        // child of the frames right of that grandparent; otherwise he takes the place of the
        // parent frame itself.
        const int grand = g.MaxParentIndex(up + 1, pf);
        if (grand >= 1) {
            const int after = g.FirstChildIndexRightOf(up + 1, grand);
            if (after >= 0)
                return after;
        }
        return pi;
    }
    return -1;
}

namespace {

// Whether a frame of the person in the row is already a partner of a frame
// of the other person.
bool PartneredInRow(const TZqArray& g, int row, const TPerson* person, const TPerson* other)
{
    for (int i = 0; i < g.RowSize(row); ++i)
        if (const TRahmenData* x = g.GetFrame(row, i); x->Person == person && x->HasPartnerPerson(other))
            return true;
    return false;
}

// The index for a partner's other partners: right of the step-parent's
// frame when its partner frames all stand left of it, else the leftmost of
// the frame and its partner frames.
int PartnersOfPartnerIndex(const TZqArray& g, int row, const TRahmenData* stepFrame)
{
    // With the step-parent at 5 and a partner at 3 the result is 6; with partners at 3 and 6 it is
    // 3. Partners outside the row do not count.
    const int si = g.IndexOf(row, stepFrame);
    bool allLeft = true;
    int leftmost = si;
    for (const TRahmenData* p : stepFrame->Partners) {
        const int pi = g.IndexOf(row, p);
        if (pi < 0)
            continue;
        if (pi > si)
            allLeft = false;
        leftmost = std::min(leftmost, pi);
    }
    return allLeft ? si + 1 : leftmost;
}

// The parent's partners other than the child's other parent (and the child)
// who are neither beside the parent frame nor partnered with the parent
// elsewhere in its row.
QList<TPerson*> StepPartnersOf(const TZqArray& g, int row, const TRahmenData* parentFrame, const TPerson* otherParent,
                               const TPerson* child)
{
    QList<TPerson*> list;
    TPerson* parent = parentFrame->Person;
    for (const int m : FirstFamilyLines(parent)) {
        TPerson* S = parent->GetSpouse(m);
        if (S && S != otherParent && S != child && !parentFrame->HasPartnerPerson(S) && !list.contains(S)
            && !PartneredInRow(g, row, S, parent))
            list << S;
    }
    return list;
}

}  // namespace

// Makes a frame linked to the parent frame but not yet placed. Resetting the count matters because
// CollectKinshipEx would refuse a person with 4 placements. Null means that there is no room.
TRahmenData* TChartCollector::NewStepFrame(TRahmenData* parentFrame, TPerson* S)
{
    // frames elsewhere do not keep the step-parent from standing here
    if (S->WorkNumber > 0)
        S->WorkNumber = 0;
    TRahmenData* SF = NewFrame(S);
    if (SF)
        TRahmenData::LinkPartnerPair(parentFrame, SF);
    return SF;
}

// With collect the step-parent's own relatives come along through CollectKinshipEx; without it
// only the frame is inserted and counted. On false the frame has been freed.
bool TChartCollector::PlaceStepFrame(TRahmenData* SF, int row, int index, bool collect, int limit)
{
    if (collect)
        return CollectKinshipEx(SF, row, index, true, limit);
    AncestorGrid->Insert(row, index, std::unique_ptr<TRahmenData>(SF));
    ++SF->Person->WorkNumber;
    SF->Row = row;
    return true;
}

// Puts the father's other partners into his row, with their half-siblings and further partners.
// Must run after the father frame has been placed, as the positions are taken from it.
void TChartCollector::KinStepMothers(TKinStep& k)
{
    TZqArray& g = *AncestorGrid;
    const int up = k.r + 1;
    TRahmenData* FF = k.FF;
    if (!FF || g.IndexOf(up, FF) < 0)
        return;
    // The step-parent's own ancestors are collected only when the father has no siblings, who
    // share the row with him.
    const bool fatherHasSiblings = k.father->SiblingCount() > 0;
    bool first = true;
    int lastIndex = -1;
    for (TPerson* S : StepPartnersOf(g, up, FF, k.mother, k.P)) {
        TRahmenData* SF = NewStepFrame(FF, S);
        if (!SF)
            return;
        // The first one takes the father's index and so stands left of him. Later ones go to
        // lastIndex, which is set by then. A refused frame is gone already, so the loop simply
        // goes on.
        if (!PlaceStepFrame(SF, up, first ? g.IndexOf(up, FF) : lastIndex, !fatherHasSiblings, k.limit))
            continue;
        first = false;
        if (Options().ATStiefgeschwister) {
            const int a = g.IndexOf(up, FF), b = g.IndexOf(up, SF);
            PlaceHalfSiblings(FF, SF, k.r, std::min(a, b), std::max(a, b));
        }
        lastIndex = PartnersOfPartnerIndex(g, up, SF);
        PlacePartnersOfPartner(FF, SF, up, lastIndex);
    }
}

// Adds the common children of both frames to childRow, as far as their WorkNumber is 0. lo and hi
// are places in the parent row; the children go between the last child left of lo and the first
// child right of hi.
void TChartCollector::PlaceHalfSiblings(TRahmenData* parentFrame, TRahmenData* stepFrame, int childRow, int lo, int hi)
{
    TZqArray& g = *AncestorGrid;
    TPerson* a = parentFrame->Person;
    TPerson* b = stepFrame->Person;
    QList<TPerson*> kids;
    for (TPerson* c : a->OwnChildrenWith(b))
        if (c && c->WorkNumber == 0 && !kids.contains(c))
            kids << c;
    if (kids.isEmpty())
        return;
    const int up = childRow + 1;
    const int at = g.FindInsertIndex(childRow, g.LastChildIndexLeftOf(up, lo), true, g.FirstChildIndexRightOf(up, hi));
    // in order: appended from the first, else inserted at one index from the
    // last
    TFrameList placed;
    for (int i = 0; i < kids.size(); ++i) {
        TPerson* c = kids[at < 0 ? i : int(kids.size()) - 1 - i];
        TRahmenData* cf = InsertNewFrame(c, childRow, at);
        if (!cf)
            break;
        TRahmenData::LinkParentChild(parentFrame, cf);
        TRahmenData::LinkParentChild(stepFrame, cf);
        placed.push_back(cf);
    }
    // Done once all of them stand and have both parents, so that each finds the whole group.
    for (TRahmenData* cf : placed)
        cf->LinkSiblings();
}

// The mother's frame and her step-partners.  False when the call ends here.
bool TChartCollector::KinMother(TKinStep& k)
{
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    TRahmenData* F = k.F;
    TPerson* P = k.P;
    TRahmenData* FF = k.FF;
    const int r = k.r;
    const int up = r + 1;
    // From the mother of a person in row 1 on, second frames go to the right end of their row; see
    // DuplicateIndex.
    if (F->GridRow() == 1)
        KinshipSideState = 1;
    // Links the parents and puts each at the head of the other's partner list. If they are not
    // partners even after the attempt, the order stays as it is.
    auto partnersFirst = [&](TRahmenData* mf) {
        if (!FF || !mf || (!TRahmenData::LinkPartnerPair(FF, mf) && !FF->HasPartner(mf)))
            return;
        PartnerFirst(FF, mf);
        PartnerFirst(mf, FF);
    };
    if (TRahmenData* there = F->FindParent(k.mother)) {
        if (FF && !FF->HasPartner(there))
            partnersFirst(there);
        k.MF = there;
        return true;
    }
    if (TRahmenData* there = g.FindPersonInRow(up, k.mother); there && there->HasChildPerson(P)) {
        if (!g.IsInsideSiblingGroup(r, F) && !ChildLinesCrossAt(g, F, there))
            TRahmenData::LinkParentChild(there, F);
        k.MF = CollectKinship(there, up, false, k.limit) ? there : nullptr;
        if (k.MF && FF && !FF->HasPartner(k.MF))
            partnersFirst(k.MF);
        return true;
    }
    // a frame of her beside the father frame, else a new one
    TRahmenData* C = FF ? FF->FindPartner(k.mother) : nullptr;
    if (!C)
        if (TRahmenData* y = g.FindPersonInRow(up, k.mother); y && (!FF || !g.PartnerBetween(y, FF)))
            C = y;
    if (C && C->HasChildPerson(P))
        C = nullptr;
    // A frame of hers found inside the row is kept for a first showing of P only if she stands, or
    // can be brought, next to the father.
    if (C && !IsLastOfRow(g, C) && !F->HasParent(C) && P->WorkNumber <= 1) {
        const int ci = g.IndexOf(up, C);
        const int fi = FF ? g.IndexOf(up, FF) : -1;
        if (!FF || fi < 0) {
            C = nullptr;
        } else if (std::abs(ci - fi) > 1) {
            const TRahmenData* side = g.GetFrame(up, fi < ci ? ci - 1 : ci + 1);
            // She may be moved when all her parents are shown and the frame on her side facing the
            // father is a sibling. With the father at 2 and her at 5, the frame at 4 is tested and
            // she goes to 3. Otherwise the frame is dropped.
            if (int(C->Parents.size()) == k.mother->ParentCount() && side && C->HasSibling(side))
                g.Move(up, ci, fi < ci ? fi + 1 : fi);
            else
                C = nullptr;
        }
    }
    // If one of her partners is a sibling of the father and her parents are still to be shown
    // above, the frame is bound to that other couple, and another one is used for this child.
    if (C && !C->Partners.empty() && k.mother->ParentCount() > 0 && (k.limit == -1 || up < k.limit) && FF)
        for (const TRahmenData* p : C->Partners)
            if (p->Person && FF->HasSiblingPerson(p->Person)) {
                C = nullptr;
                break;
            }
    TRahmenData* MF = C;
    bool newMF = false;
    auto freshMother = [&]() -> bool {
        MF = NewFrame(k.mother);
        if (!MF)
            return false;
        newMF = true;
        TRahmenData::LinkParentChild(MF, F);
        F->LinkSiblings();
        return true;
    };
    if (!MF) {
        // C may have been dropped although she is linked to the father; his partner frame is then
        // taken after all, before a new one is made.
        if (TRahmenData* z = FF ? FF->FindPartner(k.mother) : nullptr) {
            MF = z;
            TRahmenData::LinkParentChild(MF, F);
        } else if (!freshMother()) {
            return false;
        }
    } else {
        TRahmenData::LinkParentChild(MF, F);
    }
    if (!newMF && MF->Row != 0 && ChildLinesCrossAt(g, F, MF)) {
        // Linked to the father, she is moved to his place to end the crossing. Otherwise the link
        // to F is undone on both sides and she gets a new frame.
        if (FF && FF->HasPartner(MF) && g.IndexOf(up, FF) >= 0) {
            g.Move(up, g.IndexOf(up, MF), g.IndexOf(up, FF));
        } else {
            MF->RemoveChild(F);
            F->RemoveParent(MF);
            if (!freshMother())
                return false;
        }
    }
    partnersFirst(MF);
    // Twice the child's number plus one: 5 gives 11.
    if (F->Mark > 0)
        MF->Mark = 2 * F->Mark + 1;
    if (k.siblingsHere) {
        QList<TPerson*> kids;
        // Only children of both parents are taken, and those already under her are left out.
        for (TPerson* c : k.mother->OwnChildrenWith(k.father))
            if (c && !kids.contains(c) && !MF->HasChildPerson(c))
                kids << c;
        HangSiblingsUnder(k, MF, kids, false);
    }
    k.MF = MF;
    k.newMF = newMF;
    bool refused = false;
    const int at = KinMotherIndex(k, refused);
    if (refused) {
        // Only a new frame is freed; one found in the row belongs to the grid.
        if (newMF)
            FreeNewFrame(MF);
        k.MF = nullptr;
        return false;
    }
    if (!CollectKinshipEx(MF, up, at, newMF, k.limit) && newMF) {
        k.MF = nullptr;
        return true;
    }
    if (o.ATStiefeltern)
        KinStepFathers(k);
    return true;
}

// The cases are tried in order and the first that fits decides, so moving one changes the layout.
// -1 at the end appends her to the row.
int TChartCollector::KinMotherIndex(TKinStep& k, bool& refused)
{
    TZqArray& g = *AncestorGrid;
    TRahmenData* F = k.F;
    // A father frame that does not stand in the upper row counts as none; its index of -1 would
    // otherwise lead to false places.
    TRahmenData* FF = k.FF && g.IndexOf(k.r + 1, k.FF) >= 0 ? k.FF : nullptr;
    TRahmenData* MF = k.MF;
    const int r = k.r;
    const int up = r + 1;
    const int fi = g.IndexOf(r, F);
    const int ffi = FF ? g.IndexOf(up, FF) : -1;
    // 1. beside a father without parents, or for a mother without parents
    if (FF && (FF->Parents.empty() || k.mother->ParentCount() == 0))
        return FF->Children.size() == MF->Children.size() || g.MaxChildIndex(MF) >= g.MaxChildIndex(FF) ? ffi + 1
                                                                                                       : ffi;
    // 2. on the side of her parents
    if (k.newMF && FF) {
        const int hers = g.MaxParentPersonIndex(up + 1, k.mother);
        const int his = g.MaxParentPersonIndex(up + 1, k.father);
        // His parents left of hers put her right of him at ffi + 1, the reverse order left of him
        // at ffi, so the lines to both pairs of parents do not cross.
        if (hers >= 0 && his >= 0 && !g.ParentFrameHasChild(up + 1, k.mother))
            return ffi + (his < hers ? 1 : 0);
    }
    // 3. right after the father frame
    if (k.newMF && k.remembered) {
        // This frame was pushed one place right when the father went in, so inserting at its index
        // puts her directly after him.
        if (const int i = g.IndexOf(up, k.remembered); i >= 0)
            return i;
    }
    // 4. before the parents of the next frame right of F and its siblings
    if (k.newMF && k.index != -1) {
        // Siblings of F belong to the same parents, so the search for the next family starts
        // beyond the last of them.
        int rightmost = fi;
        for (const TRahmenData* s : F->Siblings)
            rightmost = std::max(rightmost, g.IndexOf(r, s));
        for (int i = rightmost + 1; i < g.RowSize(r); ++i)
            if (const int pi = g.MinParentIndex(up, g.GetFrame(r, i)); pi >= 0)
                return pi;
    }
    // 5. an existing frame: after the parents of the next frame right of F
    if (!k.newMF && k.index != -1) {
        for (int i = fi + 1; i < g.RowSize(r); ++i) {
            int v = g.MaxParentIndex(up, g.GetFrame(r, i));
            if (v < 0)
                continue;
            const TRahmenData* pf = g.GetFrame(up, v);
            if (const int grand = g.MinParentIndex(up + 1, pf); grand >= 0)
                v = g.LastChildIndexLeftOf(up + 1, grand);
            return v + 1;
        }
    }
    // 6. without a father frame: between the parents left and right of F
    if (!FF) {
        const int left = fi > 0 ? g.MaxParentIndexUpTo(r, fi - 1) : -1;
        if (left < 0)
            return 0;
        const int right = FirstParentIndexOrNone(g, r, fi + 1);
        if (right >= 0) {
            // A negative answer means that no place between the bounds avoids splitting a couple.
            // A new frame is then refused, or, if persons may be repeated, goes to an end of the
            // row. An existing one falls through to the append below.
            const int at = g.FindInsertIndexByPartners(up, left, k.newMF, right);
            if (at >= 0)
                return at;
            if (k.newMF) {
                if (!Options().ATAllePersonen) {
                    refused = true;
                    return -1;
                }
                return DuplicateIndex(F, r);
            }
        }
    }
    // 7. with a father frame
    if (FF) {
        // The first of the father's children who hang under him alone. If all of hers stand left
        // of it, she goes left of him, so that her lines do not cross theirs.
        const int single = g.MinSingleParentChildIndex(FF);
        if (!MF->Children.empty() && single >= 0 && g.MaxChildIndex(MF) < single)
            return ffi;
        // With the father at 3 in a row of 10, six frames follow and she goes to 4. In a row of 9
        // only five do, and she is appended.
        if (g.RowSize(up) - ffi - 1 > 5)
            return ffi + 1;
    }
    return -1;
}

// Puts the mother's other partners into her row. Unlike the step for the father, it first looks
// for a frame already there and links it, unless a child line or a partner stands between.
void TChartCollector::KinStepFathers(TKinStep& k)
{
    TZqArray& g = *AncestorGrid;
    const int up = k.r + 1;
    TRahmenData* MF = k.MF;
    if (!MF || g.IndexOf(up, MF) < 0)
        return;
    const bool motherHasSiblings = k.mother->SiblingCount() > 0;
    bool first = true;
    for (TPerson* S : StepPartnersOf(g, up, MF, k.father, k.P)) {
        TRahmenData* SF = g.FindPersonInRow(up, S);
        if (SF && (g.ChildLineBetween(SF, MF) || g.PartnerBetween(SF, MF)))
            SF = nullptr;
        if (SF) {
            TRahmenData::LinkPartnerPair(MF, SF);
        } else {
            if (!(SF = NewStepFrame(MF, S)))
                return;
            // Only the first step-father without a father frame takes her own index and stands
            // left of her; the others go after the right end of her couple.
            const int at = !first || k.FF ? g.CoupleRightIndex(MF) + 1 : g.IndexOf(up, MF);
            if (!PlaceStepFrame(SF, up, at, !motherHasSiblings, k.limit))
                continue;
        }
        first = false;
        if (Options().ATStiefgeschwister) {
            int lo, hi;
            // If one of the two frames owns the line of descent, the half-siblings are placed
            // around it alone; otherwise around the span from the left to the right one of the
            // couple.
            if (const TRahmenData* owner = TRahmenData::GetDescentLineOwner(MF, SF)) {
                lo = hi = g.IndexOf(up, owner);
            } else {
                lo = std::min(g.IndexOf(up, MF), g.IndexOf(up, SF));
                hi = std::max(g.IndexOf(up, MF), g.IndexOf(up, SF));
            }
            if (const TRahmenData* x = g.GetFrame(up, lo); x && x->HasSingleParentChild())
                --lo;
            if (const TRahmenData* x = g.GetFrame(up, hi); x && x->HasSingleParentChild())
                ++hi;
            PlaceHalfSiblings(MF, SF, k.r, lo, hi);
        }
        PlacePartnersOfPartner(MF, SF, up, g.IndexOf(up, SF));
    }
}

// Adds the partners of F in turns and, with withChildren, their children one row down, calling
// itself for a child that has a family. Each nested call works in the row below, and no children
// are placed from row 1, so the descent ends.
void TChartCollector::CollectKinPartnersAndChildren(TRahmenData* F, int r, int /*index*/, bool withChildren,
                                                    bool firstPartnerLeft, int limit)
{
    if (!F || !F->Person || !AncestorGrid)
        return;
    TZqArray& g = *AncestorGrid;
    const TOptions& o = Options();
    TPerson* P = F->Person;
    if ((o.ATGeschwisterPartner && r < 2) || g.PartnerSpanCrossesFrame(r, F))
        return;
    // nothing when everyone of the families stands already
    bool everyone = P->WorkNumber > 0;
    // A person met again is left at once if P, the spouses and the children without a partner all
    // have a WorkNumber above 0. A single one at 0 is enough to go through all turns.
    if (everyone)
        for (const int m : FirstFamilyLines(P))
            if (TPerson* Q = P->GetSpouse(m); Q && Q->WorkNumber <= 0)
                everyone = false;
    for (int i = 0, n = P->ChildCountWith(nullptr); everyone && i < n; ++i)
        if (TPerson* c = P->GetChildWith(i, nullptr); c && c->WorkNumber <= 0)
            everyone = false;
    if (everyone)
        return;
    // the turns: first partner, without partner, second partner, the others
    int first = -1, second = -1;
    ChoosePartnerFamilies(P, false, first, second);
    // A null entry stands for the turn without a partner, since both chosen families have a
    // spouse. With families 0 to 2, first 0 and second 1, the turns are spouse 0, null, spouse 1,
    // spouse 2. A spouse with several families gets one turn.
    std::vector<TPerson*> turns;
    if (first >= 0)
        turns.push_back(P->GetSpouse(first));
    turns.push_back(nullptr);
    if (second >= 0)
        turns.push_back(P->GetSpouse(second));
    for (const int m : FirstFamilyLines(P))
        if (m != first && m != second)
            if (TPerson* Q = P->GetSpouse(m); Q && std::find(turns.begin(), turns.end(), Q) == turns.end())
                turns.push_back(Q);
    // Kept as a frame and not as an index, because insertions on the left shift everything after
    // them.
    TRahmenData* rightmost = F;  // the last frame placed right of F
    for (size_t t = 0; t < turns.size(); ++t) {
        TPerson* Q = turns[t];
        const bool firstTurn = first >= 0 && t == 0;
        // For a person with 10 placements or more only the first partner and the turn without a
        // partner are left.
        if (Q && !firstTurn && P->WorkNumber >= 10)
            continue;
        TRahmenData* Qf = nullptr;
        if (Q) {
            TRahmenData* there = g.FindPersonInRow(r, Q);
            // A frame in the row is used if no partner stands between and it is either the last
            // one or linked to F already.
            if (there && !g.PartnerBetween(there, F) && (IsLastOfRow(g, there) || F->HasPartner(there))) {
                Qf = there;
            } else if (firstTurn && (firstPartnerLeft || FirstFamilyLines(P).size() > 1)) {
                const int fi = g.IndexOf(r, F);
                // The frame directly beside F may show the same person without being linked; it is
                // taken instead of making a double.
                if (TRahmenData* left = g.GetFrame(r, fi - 1); left && left->Person == Q) {
                    Qf = left;
                } else {
                    if (!(Qf = NewFrame(Q)))
                        return;
                    g.Insert(r, fi, std::unique_ptr<TRahmenData>(Qf));
                }
            } else {
                const int at = g.IndexOf(r, rightmost) + 1;
                if (TRahmenData* next = g.GetFrame(r, at); next && next->Person == Q) {
                    Qf = next;
                } else {
                    if (!(Qf = NewFrame(Q)))
                        return;
                    g.Insert(r, at, std::unique_ptr<TRahmenData>(Qf));
                }
                rightmost = Qf;
            }
            TRahmenData::LinkPartnerPair(F, Qf);
            if (o.ATPartnerPartner) {
                // The side decides where further spouses of Q go: before Qf when it is left of F,
                // else after the rightmost frame so far, which then becomes the new rightmost.
                const bool qLeft = g.IndexOf(r, Qf) < g.IndexOf(r, F);
                for (const int m : FirstFamilyLines(Q)) {
                    TPerson* S = Q->GetSpouse(m);
                    if (!S || S == P || S->WorkNumber != 0)
                        continue;
                    TRahmenData* Sf = NewFrame(S);
                    if (!Sf)
                        return;
                    if (qLeft) {
                        g.Insert(r, g.IndexOf(r, Qf), std::unique_ptr<TRahmenData>(Sf));
                    } else {
                        g.Insert(r, g.IndexOf(r, rightmost) + 1, std::unique_ptr<TRahmenData>(Sf));
                        rightmost = Sf;
                    }
                    TRahmenData::LinkPartnerPair(Qf, Sf);
                    ++S->WorkNumber;
                    Sf->Row = r;
                }
            }
            ++Q->WorkNumber;
            Qf->Row = r;
        }
        if (!withChildren || !o.ATGeschwisterKinder || r <= 1 || (Q && !Qf)
            || (!Q && g.PartnerSpanCrossesFrame(r, F)))
            continue;
        QList<TPerson*> kids;
        for (TPerson* c : Q ? P->OwnChildrenWith(Q) : ChildrenWithout(P))
            if (c && !kids.contains(c))
                kids << c;
        bool slotKnown = false;
        int at = -1;
        for (TPerson* c : kids) {
            if (Qf) {
                // A child already hung under one of the couple is linked to both and gets no
                // second frame.
                TRahmenData* shown = F->FindChild(c);
                if (!shown)
                    shown = Qf->FindChild(c);
                if (shown) {
                    TRahmenData::LinkParentChild(F, shown);
                    TRahmenData::LinkParentChild(Qf, shown);
                    continue;
                }
            }
            if (c->WorkNumber >= kMaxKinshipFrames)
                continue;
            // The place is worked out once per turn, at the first child that needs a frame. The
            // flag is needed because -1 is a valid result, meaning append.
            if (!slotKnown) {
                slotKnown = true;
                const int ref = g.IndexOf(r, Qf ? Qf : F);
                const int left = g.LastChildIndexLeftOf(r, ref);
                const int right = g.FirstChildIndexRightOf(r, ref);
                if (left < 0)
                    at = 0;
                else if (right < 0)
                    at = -1;
                else
                    at = g.FindInsertIndex(r - 1, left, true, right);
                // Moves the place before the partners of the frame found there, so that the new
                // child does not split that couple.
                if (at >= 0)
                    at = g.CoupleLeftIndex(r - 1, at);
            }
            TRahmenData* cf = InsertNewFrame(c, r - 1, at);
            if (!cf)
                return;
            TRahmenData::LinkParentChild(F, cf);
            if (Qf)
                TRahmenData::LinkParentChild(Qf, cf);
            cf->LinkSiblings();
            if (c->FamilyCount() > 0 || c->OwnChildCount() > 0)
                CollectKinPartnersAndChildren(cf, r - 1, g.IndexOf(r - 1, cf), true, c->GetSex() == 2, limit);
            // The nested call may have set partners right of the child, so the next one goes after
            // the whole couple and not just one index further.
            if (at >= 0)
                at = g.CoupleRightIndex(cf) + 1;
        }
    }
}

// Adds the spouses of Qf other than the person of F. Where Qf is left of F they go in at index,
// otherwise after it, so index has to be given for the side on which Qf stands.
void TChartCollector::PlacePartnersOfPartner(TRahmenData* F, TRahmenData* Qf, int r, int index)
{
    if (!Options().ATPartnerPartner || !F || !Qf || !Qf->Person || !AncestorGrid)
        return;
    TZqArray& g = *AncestorGrid;
    TPerson* Q = Qf->Person;
    int added = 0;
    for (const int m : FirstFamilyLines(Q)) {
        TPerson* S = Q->GetSpouse(m);
        if (!S || S == F->Person)
            continue;
        const int qi = g.IndexOf(r, Qf);
        TRahmenData* Sf = g.FindPersonInRow(r, S);
        // A frame more than one place from Qf is not used unless F and Qf are linked as partners.
        if (Sf && std::abs(g.IndexOf(r, Sf) - qi) > 1 && !F->HasPartner(Qf))
            Sf = nullptr;
        if (!Sf) {
            if (S->WorkNumber >= kMaxKinshipFrames || !(Sf = NewFrame(S)))
                continue;
            const bool left = qi < g.IndexOf(r, F);
            // On the right, added moves the place on: with index 4 the first goes to 5 and the
            // second to 6. On the left it is not touched, and new frames go in at the same index.
            g.Insert(r, left ? index : index + 1 + added++, std::unique_ptr<TRahmenData>(Sf));
        }
        TRahmenData::LinkPartnerPair(Sf, Qf);
        // Counted even when the frame was already there, so each such link brings S nearer to the
        // limit of frames.
        ++S->WorkNumber;
        Sf->Row = r;
    }
}

}  // namespace wzk
