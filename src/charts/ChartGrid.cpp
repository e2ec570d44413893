/*
 * Keeps the frames of a chart in rows numbered from 1, owns them, and answers the layout's
 * questions about who stands where. Every frame also stores its own row and index; adding,
 * removing and flipping go through Reindex, which renews those two values and drops the remembered
 * groups, since lookups and groups both rest on them. For moving connected frames, GroupOf takes a
 * start frame and a set of walls, finds what hangs together with the start, and gives it back as
 * one run of indices per row; FreeSpaceOf then measures how far that group can go and ShiftGroup
 * moves it. The marking methods share one log of marked frames, so clearing marks costs only as
 * much as was marked. The queries in the second half read positions and links and change nothing.
 */
#include "charts/ChartGrid.h"

#include "charts/ChartPersons.h"
#include "core/Person.h"

#include <algorithm>
#include <limits>

namespace wzk {

TZqArray::~TZqArray()
{
    // All frames go together: their links point only at one another, so the
    // destructors' relinking would be wasted work.
    TRahmenData::ForgetSiblingWalks();
    // The rows are members and are freed only after this body has ended, so all links are gone
    // before the first frame is destroyed.
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
        for (auto& f : *row) {
            f->Parents.clear();
            f->Children.clear();
            f->Partners.clear();
            f->DropSiblingLinks();
        }
}

// ---- storage -------------------------------------------------------------------------

void TZqArray::EnsureRows(int row)
{
    // Row N lives at m_rows[N - 1], and the list of rows only grows here. Growing may move the
    // rows in memory, so Add and Insert call this before they take a reference to a row; the
    // frames themselves stay at their addresses.
    if (row > RowCount())
        m_rows.resize(size_t(row));
}

// Gives the frames from the index to the end of the row their new places; those before it have not
// moved. The row must exist. The remembered groups are dropped even when no frame follows, as
// after removing the last one, because their runs are rows and indices that may no longer fit.
void TZqArray::Reindex(int row, int from)
{
    if (!m_groups.empty())
        m_groups.clear();
    TRow& r = m_rows[size_t(row - 1)];
    for (int i = std::max(0, from); i < int(r.size()); ++i) {
        r[size_t(i)]->m_gridRow = row;
        r[size_t(i)]->m_gridIndex = i;
    }
}

// Appends the frame and returns its index. A row below 1 is taken as row 1, and missing rows are
// created.
int TZqArray::Add(int row, std::unique_ptr<TRahmenData> frame)
{
    row = std::max(1, row);
    EnsureRows(row);
    TRow& r = m_rows[size_t(row - 1)];
    r.push_back(std::move(frame));
    Reindex(row, int(r.size()) - 1);
    return int(r.size()) - 1;
}

// An index outside 0 to the row's size, a negative one included, appends the frame at the end.
void TZqArray::Insert(int row, int index, std::unique_ptr<TRahmenData> frame)
{
    row = std::max(1, row);
    EnsureRows(row);
    TRow& r = m_rows[size_t(row - 1)];
    if (index < 0 || index > int(r.size()))
        index = int(r.size());
    r.insert(r.begin() + index, std::move(frame));
    Reindex(row, index);
}

// Takes the frame out and hands its ownership to the caller; null when there is no such place.
// With unlink, every frame of the grid drops its links to this one, while the lists of the taken
// frame are left for the caller.
std::unique_ptr<TRahmenData> TZqArray::Delete(int row, int index, bool unlink)
{
    TRow* r = RowAt(row);
    if (!r || index < 0 || index >= int(r->size()))
        return nullptr;
    TRahmenData* frame = (*r)[size_t(index)].get();
    if (unlink) {
        for (auto rr = m_rows.rbegin(); rr != m_rows.rend(); ++rr)
            for (auto it = rr->rbegin(); it != rr->rend(); ++it) {
                TRahmenData* f = it->get();
                f->RemoveParent(frame);
                f->RemoveChild(frame);
                f->RemovePartner(frame);
                f->RemoveSibling(frame);
            }
    }
    // Ownership is moved out first, so that erase closes up an empty slot instead of destroying
    // the frame.
    std::unique_ptr<TRahmenData> taken = std::move((*r)[size_t(index)]);
    r->erase(r->begin() + index);
    Reindex(row, index);
    // Row 0 and index -1 are a place no frame in the grid has, so the frame no longer claims the
    // one it left.
    taken->m_gridRow = 0;
    taken->m_gridIndex = -1;
    return taken;
}

void TZqArray::Destroy(int row, int index)
{
    Delete(row, index).reset();
}

// The target index counts in the row as it was before the removal. In A B C D E, moving from 1 to
// 4 takes B out, which shifts E to 3, and inserts at 3: A C D B E, with B directly before E.
// Moving to the left needs no correction.
void TZqArray::Move(int row, int from, int to)
{
    std::unique_ptr<TRahmenData> f = Delete(row, from);
    if (!f)
        return;
    Insert(row, to > from ? to - 1 : to, std::move(f));
}

int TZqArray::MaxRowSize() const
{
    size_t m = 0;
    for (const TRow& r : m_rows)
        m = std::max(m, r.size());
    return int(m);
}

int TZqArray::FrameCount() const
{
    size_t n = 0;
    for (const TRow& r : m_rows)
        n += r.size();
    return int(n);
}

TPerson* TZqArray::GetPerson(int row, int index) const
{
    TRahmenData* f = GetFrame(row, index);
    return f ? f->Person : nullptr;
}

// Searches from the left, so of several frames of one person the leftmost is found.
// FindPersonInRow searches from the right and may give another frame.
int TZqArray::IndexOfPerson(int row, const TPerson* person) const
{
    const TRow* r = RowAt(row);
    if (!r)
        return -1;
    for (size_t i = 0; i < r->size(); ++i)
        if ((*r)[i]->Person == person)
            return int(i);
    return -1;
}

// A person can have several frames. The search runs from the last row and its right end backwards,
// so the frame in the highest-numbered row, and there the rightmost, is the one returned.
TRahmenData* TZqArray::FindPerson(const TPerson* person) const
{
    for (auto r = m_rows.rbegin(); r != m_rows.rend(); ++r)
        for (auto it = r->rbegin(); it != r->rend(); ++it)
            if ((*it)->Person == person)
                return it->get();
    return nullptr;
}

TRahmenData* TZqArray::FindPersonInRow(int row, const TPerson* person) const
{
    const TRow* r = RowAt(row);
    if (!r)
        return nullptr;
    for (auto it = r->rbegin(); it != r->rend(); ++it)
        if ((*it)->Person == person)
            return it->get();
    return nullptr;
}

TRahmenData* TZqArray::FindOtherFrameOfPerson(const TRahmenData* frame) const
{
    if (!frame)
        return nullptr;
    for (auto r = m_rows.rbegin(); r != m_rows.rend(); ++r)
        for (auto it = r->rbegin(); it != r->rend(); ++it)
            if (it->get() != frame && (*it)->Person == frame->Person)
                return it->get();
    return nullptr;
}

// Compares the frame with whatever stands at its stored place, so no search is needed. It reads
// the frame, which must therefore still exist.
bool TZqArray::Contains(const TRahmenData* frame) const
{
    return frame && GetFrame(frame->m_gridRow, frame->m_gridIndex) == frame;
}

TFrameList TZqArray::AllFrames() const
{
    TFrameList all;
    all.reserve(size_t(FrameCount()));
    for (const TRow& r : m_rows)
        for (const auto& f : r)
            all.push_back(f.get());
    return all;
}

TRahmenData* TZqArray::LeftNeighbour(const TRahmenData* f) const
{
    return GetFrame(f->m_gridRow, f->m_gridIndex - 1);
}

TRahmenData* TZqArray::RightNeighbour(const TRahmenData* f) const
{
    return GetFrame(f->m_gridRow, f->m_gridIndex + 1);
}

// Accepts a frame in the row above or below, so the caller need not know which way the chart runs.
// A frame in the row itself, or outside the grid, gives -1.
int TZqArray::IndexInAdjacentRows(int row, const TRahmenData* f) const
{
    if (!f || !Contains(f))
        return -1;
    return f->m_gridRow == row - 1 || f->m_gridRow == row + 1 ? f->m_gridIndex : -1;
}

// ---- whole-grid maintenance ---------------------------------------------------

void TZqArray::Renumber()
{
    // The counts are set to zero in a pass of their own, because a person may stand in several
    // rows. Afterwards WorkNumber is the number of frames of the person: three frames give 3.
    for (const TRow& r : m_rows)
        for (const auto& f : r)
            if (f->Person)
                f->Person->WorkNumber = 0;
    for (int row = 1; row <= RowCount(); ++row) {
        TRow& r = m_rows[size_t(row - 1)];
        for (auto it = r.rbegin(); it != r.rend(); ++it) {
            if ((*it)->Person)
                ++(*it)->Person->WorkNumber;
            (*it)->Row = row;
        }
    }
}

// Reverses the rows and mirrors each frame's Row along with them: of 5 rows, 2 becomes 5 - 2 + 1 =
// 4. All stored places are stale after the reversal, so each row is reindexed from 0.
void TZqArray::Flip()
{
    std::reverse(m_rows.begin(), m_rows.end());
    const int n = RowCount();
    for (int row = 1; row <= n; ++row) {
        for (auto& f : m_rows[size_t(row - 1)])
            f->Row = n - f->Row + 1;
        Reindex(row, 0);
    }
}

void TZqArray::ClearMarks()
{
    // Sweeps every frame, whether or not its mark was logged. From then on the log is known to be
    // complete, and ResetMarks can go by the log alone.
    for (const TRow& r : m_rows)
        for (const auto& f : r)
            f->Mark = 0;
    m_marked.clear();
    ++m_markEpoch;
    m_marksTracked = true;
}

void TZqArray::ClearFlags()
{
    for (const TRow& r : m_rows)
        for (const auto& f : r) {
            f->Shifted = false;
            f->LineAligned = false;
        }
}

// Moves every frame with the label, in all rows. The return value is the number of rows, not of
// the frames moved.
int TZqArray::ShiftMarked(int dx, qint64 label)
{
    for (const TRow& r : m_rows)
        for (const auto& f : r)
            if (f->Mark == label)
                f->X += dx;
    return RowCount();
}

// Moves the frame at the index and all to its right, which keeps their distances to one another. A
// negative index or a missing row moves nothing.
void TZqArray::ShiftRow(int row, int from, int dx)
{
    TRow* r = RowAt(row);
    if (!r || from < 0)
        return;
    for (size_t i = size_t(from); i < r->size(); ++i)
        (*r)[i]->X += dx;
}

// Calls LinkSiblings for frames that have no sibling links although their first parent frame has
// more than one child. Only the first parent is looked at.
void TZqArray::LinkLoneSiblings()
{
    for (auto r = m_rows.rbegin(); r != m_rows.rend(); ++r)
        for (auto it = r->rbegin(); it != r->rend(); ++it) {
            TRahmenData* f = it->get();
            if (f->Siblings.empty() && !f->Parents.empty() && f->Parents[0] && f->Parents[0]->Children.size() > 1)
                f->LinkSiblings();
        }
}

// Brings a frame that is in the row only as a partner, with no parents, no siblings and exactly
// one partner, next to that partner on the side it already stands on. Nothing moves when the
// partner is in another row or already adjacent, when a frame between them has children, or when
// the partner has more than two partners.
void TZqArray::MoveLonePartners()
{
    for (int row = RowCount(); row >= 1; --row) {
        for (int i = RowSize(row) - 1; i >= 0; --i) {
            if (i >= RowSize(row))
                continue;
            TRahmenData* f = GetFrame(row, i);
            if (!f->Parents.empty() || !f->Siblings.empty() || f->Partners.size() != 1)
                continue;
            TRahmenData* p = f->Partners[0];
            const int pi = IndexOf(row, p);
            if (pi < 0 || std::abs(pi - i) <= 1)
                continue;
            if (ChildLineBetween(f, p) || p->Partners.size() > 2)
                continue;
            // From 1 to a partner at 4, the frame lands at 3 and the partner stays at 4. From 5 to
            // a partner at 2, the target is 3, directly after it.
            if (i < pi)
                Move(row, i, pi);      // directly before p
            else
                Move(row, i, pi + 1);  // directly after p
        }
    }
}

// ---- geometry -------------------------------------------------------------------------

qint32 TZqArray::MaxRightX() const
{
    // Only the last frame of each row is read, which counts on X rising along a row. The result is
    // the X of that frame, not its right edge, and is at least 0.
    bool any = false;
    qint32 x = 0;
    for (const TRow& r : m_rows)
        if (!r.empty()) {
            x = any ? std::max(x, r.back()->X) : r.back()->X;
            any = true;
        }
    return any && x > 0 ? x : 0;
}

// The mirror of MaxRightX, reading the first frame of each row. Here a negative X is returned as
// it is; a grid without frames gives 0.
qint32 TZqArray::MinLeftX() const
{
    bool any = false;
    qint32 x = 0;
    for (const TRow& r : m_rows)
        if (!r.empty()) {
            x = any ? std::min(x, r.front()->X) : r.front()->X;
            any = true;
        }
    return x;
}

// The unit is the step from one frame to the next: at X 500, with a neighbour at 300 and a unit of
// 150, the gap is 50. The first frame of a row is measured from X 0 instead. The result is
// negative when the two stand closer than a unit.
qint32 TZqArray::GapToLeft(const TRahmenData* frame, int unit) const
{
    const TRahmenData* l = LeftNeighbour(frame);
    return l ? frame->X - l->X - unit : frame->X;
}

// Whether the frames of the label form one unbroken run in each row. Indices 2, 3 and 5 span 5 - 2
// + 1 = 4 places but count 3, so they do not. A frame listed twice would be counted twice, so the
// list must hold each one once.
bool TZqArray::ContiguousIn(const TFrameList& frames, qint64 label)
{
    // Per row: the smallest and largest index and the count of marked frames.
    const size_t rows = size_t(RowCount()) + 1;
    if (m_rowScratch.size() < rows * 3)
        m_rowScratch.resize(rows * 3);
    std::vector<int>& touched = m_touchedRows;
    touched.clear();
    for (const TRahmenData* f : frames) {
        if (f->Mark != label || f->m_gridRow < 1)
            continue;
        int* s = &m_rowScratch[size_t(f->m_gridRow) * 3];
        if (s[2] == 0) {
            touched.push_back(f->m_gridRow);
            s[0] = s[1] = f->m_gridIndex;
        }
        s[0] = std::min(s[0], f->m_gridIndex);
        s[1] = std::max(s[1], f->m_gridIndex);
        ++s[2];
    }
    bool ok = true;
    for (int row : touched) {
        int* s = &m_rowScratch[size_t(row) * 3];
        if (s[1] - s[0] + 1 != s[2])
            ok = false;
        // The scratch must be all zero for the next call, since a count of 0 is what tells that a
        // row is met for the first time. Clearing just the touched rows avoids a sweep of the
        // whole array.
        s[0] = s[1] = s[2] = 0;
    }
    return ok;
}

// Moving right, a frame at X 100 with its neighbour at 400 and a unit of 180 may go 120; the
// smallest such value over all rows wins. Frames that already overlap give 0 rather than a
// negative space, and so does a list without the label.
qint32 TZqArray::FreeSpaceIn(const TFrameList& frames, int unit, qint64 label, bool right) const
{
    // The smallest gap, less a unit, between a marked frame and its unmarked
    // neighbour on that side; a frame at the row's end may go as far as the
    // outermost frame of all rows.
    bool any = false;
    qint64 best = 0;
    qint32 edge = 0;
    bool edgeKnown = false;
    for (const TRahmenData* f : frames) {
        if (f->Mark != label)
            continue;
        const TRahmenData* n = right ? RightNeighbour(f) : LeftNeighbour(f);
        qint64 term;
        if (n) {
            // The neighbour moves along with the group, so it sets no limit.
            if (n->Mark == label)
                continue;
            term = (right ? qint64(n->X) - f->X : qint64(f->X) - n->X) - unit;
        } else {
            if (!edgeKnown) {
                edge = right ? MaxRightX() : MinLeftX();
                edgeKnown = true;
            }
            term = right ? qint64(edge) - f->X : qint64(f->X) - edge;
        }
        term = std::max<qint64>(0, term);
        best = any ? std::min(best, term) : term;
        any = true;
    }
    return qint32(best);
}

void TZqArray::ShiftIn(const TFrameList& frames, int dx, qint64 label)
{
    for (TRahmenData* f : frames)
        if (f->Mark == label)
            f->X += dx;
}

bool TZqArray::IsMarkContiguous(qint64 label)
{
    return ContiguousIn(AllFrames(), label);
}

qint32 TZqArray::FreeSpaceRight(int unit, qint64 label)
{
    return FreeSpaceIn(AllFrames(), unit, label, true);
}

qint32 TZqArray::FreeSpaceLeft(int unit, qint64 label)
{
    return FreeSpaceIn(AllFrames(), unit, label, false);
}

// ---- marking of the passes --------------------------------------------------------

void TZqArray::ResetMarks()
{
    // Without a complete log some mark could be left standing, so the whole grid is swept.
    // Otherwise only the logged frames are cleared.
    if (!m_marksTracked) {
        ClearMarks();
        return;
    }
    for (TRahmenData* f : m_marked)
        f->Mark = 0;
    m_marked.clear();
    // The new epoch makes the number stored in each frame out of date, so that SetMark logs a
    // frame again the next time it is marked.
    ++m_markEpoch;
}

// The epoch stored in the frame tells whether it is already in the log. A frame relabelled between
// two resets is therefore logged once, and users of the log must check its current mark.
void TZqArray::SetMark(TRahmenData* f, qint64 label)
{
    if (!f)
        return;
    f->Mark = label;
    if (f->m_markEpoch != m_markEpoch) {
        f->m_markEpoch = m_markEpoch;
        m_marked.push_back(f);
    }
}

void TZqArray::MarkFrom(TRahmenData* f, qint64 label)
{
    // The walk of TRahmenData::MarkConnected, logging every frame once, in
    // its order (depth first, each frame's lists in turn).  A frame waits on
    // the stack with the place it has reached in its lists, so a family
    // whose frames all list each other is walked once, not once per frame.
    if (!f || f->Mark != 0)
        return;
    // The lists are numbered 0 siblings, 1 partners, 2 children, 3 parents, and "at" is the next
    // entry to look at in the current one. When a frame comes back to the top of the stack, its
    // scan resumes there.
    struct TCursor {
        TRahmenData* frame;
        int list;
        size_t at;
    };
    // Kept between calls so that its memory is reused; it is emptied at the start of each walk.
    thread_local std::vector<TCursor> stack;
    stack.clear();
    const quint64 walk = NewMarkWalk();
    SetMark(f, label);
    stack.push_back({f, 0, 0});
    while (!stack.empty()) {
        // This reference points into the stack and is void once push_back has moved its storage,
        // so it must not be used after the push at the end of the loop.
        TCursor& c = stack.back();
        TRahmenData* next = nullptr;
        while (!next && c.list < 4) {
            auto scan = [&](const auto& list) {
                while (c.at < list.size() && !next) {
                    TRahmenData* y = list[c.at++];
                    if (y && y->Mark == 0)
                        next = y;
                }
            };
            if (c.list == 0)
                next = NextUnmarkedSibling(c.frame, c.at, walk);
            else
                scan(c.list == 1 ? c.frame->Partners : c.list == 2 ? c.frame->Children : c.frame->Parents);
            if (!next) {
                ++c.list;
                c.at = 0;
            }
        }
        // All four lists are used up; the frame that led here is on top again and goes on from
        // where it stopped.
        if (!next) {
            stack.pop_back();
            continue;
        }
        SetMark(next, label);
        stack.push_back({next, 0, 0});
    }
}

// ---- groups of the passes --------------------------------------------------------

bool TZqArray::TGroupSummary::HasParentInside(const TRahmenData* wall) const
{
    return std::find(wallsWithParentInside.begin(), wallsWithParentInside.end(), wall)
           != wallsWithParentInside.end();
}

// The hash depends on the order of the frames, as does the comparison of two keys. GroupOf
// therefore sorts the walls before it looks a key up.
size_t TZqArray::TGroupKeyHash::operator()(const std::vector<const TRahmenData*>& key) const
{
    size_t h = key.size();
    for (const TRahmenData* f : key)
        h = h * 1000003u ^ std::hash<const void*>()(f);
    return h;
}

// When false, GroupOf finds its groups by the plain walk from the start, even while groups are
// kept.
bool TZqArray::GroupShortcut = true;

// Switches the remembering of groups on or off and empties the store either way. The groups and
// the one-piece test describe the links as they are now, so a pass that alters links has to call
// this again. Changing X is harmless, because a group holds rows and indices only.
void TZqArray::KeepGroups(bool keep)
{
    m_keepGroups = keep;
    m_groups.clear();
    m_oneComponent = false;
    if (keep && FrameCount() > 0) {
        // Whether the chart is one connected piece: then a group is also
        // known by what lies beyond its walls.
        ResetMarks();
        // Everything reachable from one frame is marked. When that number equals the number of
        // frames, no second, separate piece exists.
        MarkFrom(GetFrame(FirstFilledRow(), 0), 1);
        m_oneComponent = int(m_marked.size()) == FrameCount();
        ResetMarks();
    }
}

int TZqArray::FirstFilledRow() const
{
    for (int row = 1; row <= RowCount(); ++row)
        if (RowSize(row) > 0)
            return row;
    return 0;
}

bool TZqArray::GroupByPieces(TRahmenData* start, const std::vector<TRahmenData*>& walls, TGroupSummary& group)
{
    // The frames beyond the walls fall into pieces; one of them holds the
    // start and is the group.  The pieces are walked side by side, one frame
    // each in turn, until the start's piece or all the others are done: the
    // cost is that of the smaller side, not of the whole chart.
    ResetMarks();
    // Marks in this method are 0 for not reached, 1 for a wall, and k + 2 for piece k, so piece 0,
    // the start's, carries mark 2.
    constexpr qint64 kWall = 1;
    for (TRahmenData* w : walls)
        SetMark(w, kWall);
    if (!start || start->Mark != 0) {
        ResetMarks();
        return true;  // the start is a wall: an empty group
    }
    std::vector<int>& parent = m_pieceParent;  // union-find over piece numbers
    std::vector<std::vector<TRahmenData*>>& queue = m_pieceQueue;
    parent.clear();
    size_t pieces = 0;
    // Follows the chain to the piece that has absorbed this one and halves the chain on the way,
    // which keeps later lookups short. Frames thus keep the number they were first given and need
    // no relabelling when pieces join.
    auto root = [&](int k) {
        while (parent[size_t(k)] != k)
            k = parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
        return k;
    };
    auto open = [&](TRahmenData* f) {
        const int k = int(parent.size());
        parent.push_back(k);
        // The queues are kept from call to call for their memory. An old one may still hold frames
        // of the last run, hence the clear.
        if (queue.size() <= pieces)
            queue.emplace_back();
        queue[pieces].clear();
        queue[pieces].push_back(f);
        ++pieces;
        SetMark(f, k + 2);
    };
    open(start);  // piece 0: the group
    // Each neighbour of a wall that is still unmarked starts as a piece of its own, although
    // several may belong together; they are united when their walks meet.
    for (TRahmenData* w : walls)
        ForEachLinkedFrame(w, [&](TRahmenData* n) {
            if (n && n->Mark == 0)
                open(n);
        });
    auto unite = [&](int a, int b) {
        a = root(a);
        b = root(b);
        if (a == b)
            return;
        // The start's piece always survives a union, so its root remains 0. Between two others,
        // the one with the longer queue survives and fewer frames are copied.
        if (b == root(0) || (a != root(0) && queue[size_t(a)].size() < queue[size_t(b)].size()))
            std::swap(a, b);
        parent[size_t(b)] = a;
        auto& qa = queue[size_t(a)];
        auto& qb = queue[size_t(b)];
        qa.insert(qa.end(), qb.begin(), qb.end());
        qb.clear();
    };
    bool groupDone = false;
    for (;;) {
        bool othersLeft = false;
        for (int k = 0; k < int(parent.size()); ++k) {
            // Passes over pieces absorbed by another and pieces with nothing left to expand.
            if (root(k) != k || queue[size_t(k)].empty())
                continue;
            TRahmenData* f = queue[size_t(k)].back();
            queue[size_t(k)].pop_back();
            ForEachLinkedFrame(f, [&](TRahmenData* n) {
                if (!n || n->Mark == kWall)
                    return;
                if (n->Mark == 0) {
                    const int r = root(k);  // k may have joined another piece
                    SetMark(n, r + 2);
                    queue[size_t(r)].push_back(n);
                } else {
                    // The neighbour already carries a piece number, so the two walks have met and
                    // belong to one piece. Within the same piece this does nothing.
                    unite(k, int(n->Mark - 2));
                }
            });
        }
        const int g = root(0);
        // Nothing is left to expand in the start's piece, so all its frames are marked and the
        // others need not be finished.
        if (queue[size_t(g)].empty()) {
            groupDone = true;
            break;
        }
        for (int k = 0; k < int(parent.size()); ++k)
            if (root(k) == k && k != g && !queue[size_t(k)].empty())
                othersLeft = true;
        // All other pieces are fully marked, so what is still unmarked belongs to the group. This
        // holds only for a chart in one piece: there, every piece touches a wall and was opened
        // above, while a separate piece would never be reached and would be taken for part of the
        // group.
        if (!othersLeft)
            break;
    }
    const int g = root(0);
    // An unmarked frame is outside when the group was walked to its end, and inside when the
    // others were.
    auto inGroup = [&](const TRahmenData* f) {
        if (f->Mark == kWall)
            return false;
        if (f->Mark == 0)
            return !groupDone;  // beyond every other piece
        return root(int(f->Mark - 2)) == g;
    };
    for (const TRahmenData* w : walls) {
        if (!w)
            continue;
        for (const TRahmenData* q : w->Parents)
            if (q && inGroup(q)) {
                group.wallsWithParentInside.push_back(w);
                break;
            }
    }
    // Per row: the group's members as one run, or not.
    const int rows = RowCount();
    std::vector<int>& lo = m_rowScratch;
    lo.assign(size_t(rows + 1) * 3, 0);  // lo, hi, count of the group (or of the rest)
    std::vector<int>& touched = m_touchedRows;
    touched.clear();
    auto count = [&](const TRahmenData* f) {
        int* s = &lo[size_t(f->m_gridRow) * 3];
        if (s[2] == 0) {
            touched.push_back(f->m_gridRow);
            s[0] = s[1] = f->m_gridIndex;
        }
        s[0] = std::min(s[0], f->m_gridIndex);
        s[1] = std::max(s[1], f->m_gridIndex);
        ++s[2];
    };
    group.contiguous = true;
    // The group is fully marked, so its runs are counted from the log directly, with the same
    // span-against-count test as in ContiguousIn.
    if (groupDone) {
        for (const TRahmenData* f : m_marked)
            if (f->Mark != kWall && f->Mark != 0 && root(int(f->Mark - 2)) == g)
                count(f);
        for (int row : touched) {
            const int* s = &lo[size_t(row) * 3];
            if (s[1] - s[0] + 1 != s[2])
                group.contiguous = false;
            group.runs.push_back({row, s[0], s[1]});
        }
    } else {
        // The rest of a row is its walls and the other pieces: the group's
        // part is one run when the rest is a prefix and a suffix.
        std::vector<std::pair<int, int>>& rest = m_restScratch;  // (row, index)
        rest.clear();
        for (const TRahmenData* f : m_marked)
            if (f->Mark == kWall || (f->Mark != 0 && root(int(f->Mark - 2)) != g))
                rest.emplace_back(f->m_gridRow, f->m_gridIndex);
        std::sort(rest.begin(), rest.end());
        rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
        size_t k = 0;
        for (int row = 1; row <= rows && group.contiguous; ++row) {
            const int n = RowSize(row);
            size_t end = k;
            while (end < rest.size() && rest[end].first == row)
                ++end;
            // In a row of 7 with the rest at 0, 1, 5 and 6, the prefix takes two, so the group
            // begins at 2; two remain, so it ends at 7 - 1 - 2 = 4, and 5 and 6 fit behind it.
            // With the rest at 0, 3 and 6, the group would be 1 to 4, but 3 is not 5, so it is
            // broken.
            size_t a = k;
            while (a < end && rest[a].second == int(a - k))
                ++a;
            const int first = int(a - k);  // first index of the group
            const int last = n - 1 - int(end - a);
            for (size_t m = a; m < end; ++m)
                if (rest[m].second != last + 1 + int(m - a))
                    group.contiguous = false;
            // When the rest fills the whole row, first is greater than last and the row gets no
            // run. A row without any rest belongs to the group entirely.
            if (first <= last)
                group.runs.push_back({row, first, last});
            k = end;
        }
    }
    // A broken group has no runs, so FreeSpaceOf gives 0 for it and ShiftGroup moves nothing.
    if (!group.contiguous)
        group.runs.clear();
    // ContiguousIn uses the same scratch and expects zeros in it.
    for (int row : touched)
        lo[size_t(row) * 3] = lo[size_t(row) * 3 + 1] = lo[size_t(row) * 3 + 2] = 0;
    touched.clear();
    ResetMarks();
    return true;
}

// Returns what is connected with the start without passing through a wall. A remembered result
// stays valid until Reindex or KeepGroups empties the store; when groups are not kept, it lies in
// m_lastGroup and the next call overwrites it.
const TZqArray::TGroupSummary& TZqArray::GroupOf(TRahmenData* start, std::vector<TRahmenData*> walls)
{
    std::vector<const TRahmenData*> key;
    if (m_keepGroups) {
        key.reserve(walls.size() + 1);
        key.push_back(start);
        key.insert(key.end(), walls.begin(), walls.end());
        // The start stays first and the walls are sorted behind it, so the same walls given in
        // another order find the same group.
        std::sort(key.begin() + 1, key.end());
        if (auto it = m_groups.find(key); it != m_groups.end())
            return it->second;
    }
    TGroupSummary group;
    if (m_keepGroups && m_oneComponent && GroupShortcut && GroupByPieces(start, walls, group)) {
        return m_groups.emplace(std::move(key), std::move(group)).first->second;
    }
    ResetMarks();
    // The walk enters only unmarked frames, so marking the walls first stops it there. When the
    // start is itself a wall, the walk ends at once and the group is empty.
    for (TRahmenData* w : walls)
        SetMark(w, 1);
    MarkFrom(start, 1);
    // The walls are no members, so their marks go before anything is counted; otherwise a wall
    // that is the parent of another wall would pass for a parent inside the group. They stay in
    // the log with mark 0, which is why the loops below check the mark.
    for (TRahmenData* w : walls)
        if (w)
            w->Mark = 0;
    for (const TRahmenData* w : walls)
        if (w && w->CountMarkedParents() > 0)
            group.wallsWithParentInside.push_back(w);
    group.contiguous = ContiguousIn(m_marked, 1);
    if (group.contiguous) {
        // Borrows the shared list to find the run of a row without searching. As the group is
        // contiguous, the smallest and largest index of a row hold exactly its members.
        std::vector<int>& at = m_touchedRows;  // row -> position in runs, -1
        at.assign(size_t(RowCount()) + 1, -1);
        for (const TRahmenData* f : m_marked) {
            if (f->Mark != 1 || f->m_gridRow < 1)
                continue;
            int& k = at[size_t(f->m_gridRow)];
            if (k < 0) {
                k = int(group.runs.size());
                group.runs.push_back({f->m_gridRow, f->m_gridIndex, f->m_gridIndex});
            }
            TGroupRun& r = group.runs[size_t(k)];
            r.lo = std::min(r.lo, f->m_gridIndex);
            r.hi = std::max(r.hi, f->m_gridIndex);
        }
        at.clear();
    }
    ResetMarks();
    if (!m_keepGroups) {
        m_lastGroup = std::move(group);
        return m_lastGroup;
    }
    return m_groups.emplace(std::move(key), std::move(group)).first->second;
}

// The same measure as FreeSpaceIn, taken only at the end of each run, since inside a run the
// neighbours move along. Moving left, an end at X 900 with a neighbour at 600 and a unit of 250
// gives 50; a second run with 20 limits the whole group to 20.
qint32 TZqArray::FreeSpaceOf(const TGroupSummary& group, int unit, bool right) const
{
    bool any = false;
    qint64 best = 0;
    const qint32 edge = group.runs.empty() ? 0 : (right ? MaxRightX() : MinLeftX());
    for (const TGroupRun& r : group.runs) {
        const TRahmenData* end = GetFrame(r.row, right ? r.hi : r.lo);
        const TRahmenData* next = GetFrame(r.row, right ? r.hi + 1 : r.lo - 1);
        qint64 term;
        if (next)
            term = (right ? qint64(next->X) - end->X : qint64(end->X) - next->X) - unit;
        else
            term = right ? qint64(edge) - end->X : qint64(end->X) - edge;
        term = std::max<qint64>(0, term);
        best = any ? std::min(best, term) : term;
        any = true;
    }
    return qint32(best);
}

// Only X changes, so stored places and remembered groups stay valid. The caller must keep the
// distance within FreeSpaceOf, or the order of X along a row is lost.
void TZqArray::ShiftGroup(const TGroupSummary& group, int dx)
{
    for (const TGroupRun& r : group.runs)
        for (int i = r.lo; i <= r.hi; ++i)
            GetFrame(r.row, i)->X += dx;
}

// ---- completeness --------------------------------------------------------------------

bool TZqArray::SiblingsComplete(TPerson* person) const
{
    // A person without siblings gives false, not true: there is nothing to complete. Otherwise one
    // frame must hold all the sibling links by itself; links spread over several frames of the
    // person are not added up.
    if (!person || person->SiblingCount() == 0)
        return false;
    const int brothersAndSisters = FullSiblingCount(person);
    for (const TRow& r : m_rows)
        for (const auto& f : r)
            if (f->Person == person && int(f->Siblings.size()) == brothersAndSisters)
                return true;
    return false;
}

bool TZqArray::ParentsComplete(TPerson* person) const
{
    // As with siblings, false when the person has no parents at all, and one single frame must
    // have them all.
    if (!person || person->ParentCount() == 0)
        return false;
    const int parents = person->ParentCount();
    for (const TRow& r : m_rows)
        for (const auto& f : r)
            if (f->Person == person && int(f->Parents.size()) == parents)
                return true;
    return false;
}

// ---- neighbourhood queries ----------------------------------------------------------

namespace {

// Tests the frames between two others of one row, the two themselves excluded and in either order:
// for indices 2 and 5, the frames 3 and 4. Frames in different rows, or next to each other, give
// false.
template <class Test>
bool AnyStrictlyBetween(const TZqArray& grid, const TRahmenData* a, const TRahmenData* b, Test test)
{
    if (!a || !b)
        return false;
    const int row = a->GridRow();
    const int i = grid.IndexOf(row, a), j = grid.IndexOf(row, b);
    if (i < 0 || j < 0)
        return false;
    for (int k = std::min(i, j) + 1; k < std::max(i, j); ++k)
        if (test(grid.GetFrame(row, k)))
            return true;
    return false;
}

}  // namespace

bool TZqArray::ChildLineBetween(const TRahmenData* a, const TRahmenData* b) const
{
    return AnyStrictlyBetween(*this, a, b, [](const TRahmenData* f) { return !f->Children.empty(); });
}

bool TZqArray::PartnerBetween(const TRahmenData* a, const TRahmenData* b) const
{
    return AnyStrictlyBetween(*this, a, b, [](const TRahmenData* f) { return !f->Partners.empty(); });
}

bool TZqArray::PartnerBetweenIndices(int row, int i, int j) const
{
    if (i < 0 || j < 0 || !RowAt(row))
        return false;
    for (int k = std::min(i, j) + 1; k < std::max(i, j); ++k)
        if (const TRahmenData* f = GetFrame(row, k); f && !f->Partners.empty())
            return true;
    return false;
}

bool TZqArray::ForeignFrameBetween(const TRahmenData* a, const TRahmenData* b) const
{
    return AnyStrictlyBetween(*this, a, b, [a, b](const TRahmenData* f) {
        // Sibling links are checked from both ends, so one that is listed on one side only still
        // counts. A frame without parents is not foreign.
        return !f->Parents.empty() && !a->HasSibling(f) && !b->HasSibling(f) && !f->HasSibling(a) && !f->HasSibling(b);
    });
}

namespace {

// For every index i of the row: the largest index in the row that a frame
// left of i links to through the list (-1 when none).
template <class List>
std::vector<int> SpanReach(const TZqArray& grid, int row, List TRahmenData::*list)
{
    // There is one entry more than frames, for the place after the last one. In a row of 4 where
    // frame 0 links to frame 2, the result is -1, 2, 2, 2, 2. Linked frames outside the row have
    // index -1 and do not change the maximum.
    const int n = grid.RowSize(row);
    std::vector<int> reach(size_t(n) + 1, -1);
    int best = -1;
    for (int i = 0; i < n; ++i) {
        reach[size_t(i)] = best;
        const TRahmenData* f = grid.GetFrame(row, i);
        for (const TRahmenData* s : f->*list) {
            const int k = grid.IndexOf(row, s);
            best = std::max(best, k);
        }
    }
    reach[size_t(n)] = best;
    return reach;
}

// With a link from 0 to 2, a new frame at index 2 would come between the two, so the inclusive
// test is true there; the frame now at 2 is not crossed, so the exclusive one is false. An index
// beyond the row uses the last entry but is compared unchanged.
bool Reaches(const std::vector<int>& reach, int index, bool inclusive)
{
    if (index < 0)
        return false;
    const int r = reach[size_t(std::min<int>(index, int(reach.size()) - 1))];
    return inclusive ? r >= index : r > index;
}

}  // namespace

bool TZqArray::SiblingSpanReaches(int row, int index, bool inclusive) const
{
    if (!RowAt(row) || index < 0)
        return false;
    return Reaches(SpanReach(*this, row, &TRahmenData::Siblings), index, inclusive);
}

bool TZqArray::PartnerSpanReaches(int row, int index, bool inclusive) const
{
    if (!RowAt(row) || index < 0)
        return false;
    return Reaches(SpanReach(*this, row, &TRahmenData::Partners), index, inclusive);
}

bool TZqArray::PartnerSpanCrossesFrame(int row, const TRahmenData* frame) const
{
    return PartnerSpanReaches(row, IndexOf(row, frame), false);
}

// Looks left for the nearest frame with a sibling on the far side of this one. That pair alone
// decides: true when the frame is a sibling of neither, so it stands within a group it does not
// belong to.
bool TZqArray::IsInsideSiblingGroup(int row, const TRahmenData* frame) const
{
    const int i = IndexOf(row, frame);
    if (i < 0)
        return false;
    for (int k = i - 1; k >= 0; --k) {
        const TRahmenData* f = GetFrame(row, k);
        for (const TRahmenData* s : f->Siblings) {
            if (IndexOf(row, s) > i)
                return !(frame->HasSibling(f) || frame->HasSibling(s) || f->HasSibling(frame)
                         || s->HasSibling(frame));
        }
    }
    return false;
}

// Looks for a place after "from" and up to "to", the rightmost first, that separates neither
// siblings nor partners. Swapped bounds are accepted only when they are neighbours; wider ones,
// both not negative, give -1.
int TZqArray::FindInsertIndex(int row, int from, bool inclusive, int to) const
{
    if (to < from && to >= 0 && from >= 0) {
        if (from - to != 1)
            return -1;
        std::swap(from, to);
    }
    if (!RowAt(row))
        return from + 1;
    const std::vector<int> siblings = SpanReach(*this, row, &TRahmenData::Siblings);
    const std::vector<int> partners = SpanReach(*this, row, &TRahmenData::Partners);
    const int n = RowSize(row);
    auto sib = [&](int i) { return i <= n && Reaches(siblings, i, inclusive); };
    auto par = [&](int i) { return i <= n && Reaches(partners, i, inclusive); };
    for (int i = to; i > from; --i)
        if (!sib(i) && !par(i))
            return i;
    // No place meets both conditions, so partners may now be separated but siblings still not. If
    // that fails too, the place directly after "from" is used: with siblings at 0 and 2, from 0,
    // to 2 and the inclusive test, both 2 and 1 are refused and the result is 1.
    for (int i = to; i > from; --i)
        if (!sib(i))
            return i;
    return from + 1;
}

int TZqArray::FindInsertIndexByPartners(int row, int from, bool inclusive, int to) const
{
    if (from >= to)
        return -1;
    // With a single candidate there is no choice, so it is returned without testing the partners.
    if (to == from + 1)
        return to;
    if (!RowAt(row))
        return from + 1;
    const std::vector<int> partners = SpanReach(*this, row, &TRahmenData::Partners);
    const int n = RowSize(row);
    for (int i = to; i > from; --i)
        if (!(i <= n && Reaches(partners, i, inclusive)))
            return i;
    return from + 1;
}

int TZqArray::CoupleLeftIndex(int row, int index) const
{
    const TRahmenData* f = GetFrame(row, index);
    if (!f)
        return index;
    int best = index;
    for (const TRahmenData* p : f->Partners)
        if (p && p->Parents.empty()) {
            // Only partners without parent frames widen the couple to the left; one with parents
            // has its own place in the row. CoupleRightIndex makes no such distinction.
            const int k = IndexOf(row, p);
            if (k >= 0)
                best = std::min(best, k);
        }
    return best;
}

int TZqArray::CoupleRightIndex(const TRahmenData* frame) const
{
    if (!frame)
        return -1;
    const int row = frame->GridRow();
    int best = IndexOf(row, frame);
    for (const TRahmenData* p : frame->Partners)
        best = std::max(best, IndexOf(row, p));
    return best;
}

int TZqArray::MinParentIndex(int row, const TRahmenData* frame) const
{
    if (!frame || !RowAt(row))
        return -1;
    int best = -1;
    for (const TRahmenData* p : frame->Parents) {
        const int k = IndexOf(row, p);
        // Index 0 is a real place and -1 means none yet, so the minimum needs the extra test.
        // MaxParentIndex can take the plain maximum.
        if (k >= 0 && (best < 0 || k < best))
            best = k;
    }
    return best;
}

int TZqArray::MaxParentIndex(int row, const TRahmenData* frame) const
{
    if (!frame || !RowAt(row))
        return -1;
    int best = -1;
    for (const TRahmenData* p : frame->Parents)
        best = std::max(best, IndexOf(row, p));
    return best;
}

int TZqArray::MinParentIndexFrom(int row, int index) const
{
    // Here the parents stand in the row below, as in a chart with the youngest at the top. Without
    // any parent found, the result is the size of that row, one past its last frame, so it sets no
    // limit to a minimum.
    int best = RowSize(row + 1);
    for (int i = std::max(0, index); i < RowSize(row); ++i) {
        const int k = MinParentIndex(row + 1, GetFrame(row, i));
        if (k >= 0)
            best = std::min(best, k);
    }
    return best;
}

int TZqArray::MaxParentIndexUpTo(int row, int index) const
{
    int best = -1;
    for (int i = std::min(index, RowSize(row) - 1); i >= 0; --i)
        best = std::max(best, MaxParentIndex(row + 1, GetFrame(row, i)));
    return best;
}

// Goes by the persons' family data, not by the links of frames, so it also works before the frames
// are linked.
int TZqArray::MaxParentPersonIndex(int row, TPerson* person) const
{
    if (!person)
        return -1;
    return std::max(IndexOfPerson(row, person->GetFather()), IndexOfPerson(row, person->GetMother()));
}

bool TZqArray::FatherFrameHasChild(int row, TPerson* person) const
{
    // Only the rightmost frame of the father in the row is asked; another frame of his that holds
    // the child is not looked at.
    const TRahmenData* f = person && person->GetFather() ? FindPersonInRow(row, person->GetFather()) : nullptr;
    return f && f->HasChildPerson(person);
}

bool TZqArray::MotherFrameHasChild(int row, TPerson* person) const
{
    const TRahmenData* f = person && person->GetMother() ? FindPersonInRow(row, person->GetMother()) : nullptr;
    return f && f->HasChildPerson(person);
}

bool TZqArray::ParentFrameHasChild(int row, TPerson* person) const
{
    return FatherFrameHasChild(row, person) || MotherFrameHasChild(row, person);
}

bool TZqArray::FrameHasSiblingPerson(int row, const TPerson* person, const TPerson* sibling) const
{
    const TRahmenData* f = FindPersonInRow(row, person);
    return f && f->HasSiblingPerson(sibling);
}

int TZqArray::MaxChildIndex(const TRahmenData* frame) const
{
    int best = -1;
    if (frame)
        for (const TRahmenData* c : frame->Children)
            if (c && Contains(c))
                best = std::max(best, c->GridIndex());
    return best;
}

int TZqArray::MinSingleParentChildIndex(const TRahmenData* frame) const
{
    // No row is given, so children are counted in whatever row they stand. Those with two parent
    // frames are left out.
    int best = -1;
    if (frame)
        for (const TRahmenData* c : frame->Children)
            if (c && c->Parents.size() < 2 && Contains(c) && (best < 0 || c->GridIndex() < best))
                best = c->GridIndex();
    return best;
}

int TZqArray::MaxChildIndexAt(int row, int index) const
{
    const TRahmenData* f = GetFrame(row, index);
    int best = -1;
    if (f)
        for (const TRahmenData* c : f->Children)
            best = std::max(best, IndexOf(row + 1, c));
    return best;
}

// Walks left from the place before the index to the first frame with a child in a neighbouring
// row, and returns the rightmost of its children.
int TZqArray::LastChildIndexLeftOf(int row, int index) const
{
    for (int k = std::min(index, RowSize(row)) - 1; k >= 0; --k) {
        int best = -1;
        for (const TRahmenData* c : GetFrame(row, k)->Children)
            best = std::max(best, IndexInAdjacentRows(row, c));
        if (best >= 0)
            return best;
    }
    return -1;
}

int TZqArray::FirstChildIndexRightOf(int row, int index) const
{
    for (int k = std::max(-1, index) + 1; k < RowSize(row); ++k) {
        const TRahmenData* f = GetFrame(row, k);
        int best = -1;
        for (const TRahmenData* c : f->Children) {
            // A child with both parents shown is passed over when this frame has three or more
            // partners; children with one parent frame still count.
            if (!c || (c->Parents.size() >= 2 && f->Partners.size() >= 3))
                continue;
            const int i = IndexInAdjacentRows(row, c);
            if (i >= 0 && (best < 0 || i < best))
                best = i;
        }
        if (best >= 0)
            return best;
    }
    return -1;
}

namespace {

// A child whose line starts at its other parent is that parent's business.
bool QualifiesForLine(TRahmenData* frame, TRahmenData* child)
{
    TRahmenData* other = child->OtherParent(frame);
    // When the line owner is undecided, the child qualifies for both parents.
    return !other || TRahmenData::GetDescentLineOwner(other, frame) != other;
}

}  // namespace

int TZqArray::InsertIndexBeforeNextChildren(int row, int index) const
{
    for (int k = std::max(-1, index) + 1; k < RowSize(row); ++k) {
        TRahmenData* f = GetFrame(row, k);
        int best = -1;
        TRahmenData* taken = nullptr;
        for (TRahmenData* c : f->Children) {
            if (!c || !QualifiesForLine(f, c))
                continue;
            const int i = IndexOf(row + 1, c);
            if (i >= 0 && (best < 0 || i < best)) {
                best = i;
                taken = c;
            }
        }
        if (best < 0)
            continue;
        // The child's partners without parents of their own, standing directly left of it, belong
        // to its couple, so the place moves in front of them: a child at 5 with such a partner at
        // 4 gives 4.
        while (best > 0) {
            const TRahmenData* l = GetFrame(row + 1, best - 1);
            if (!l->Parents.empty() || !l->HasPartner(taken))
                break;
            --best;
        }
        return best;
    }
    return -1;
}

// The mirror of InsertIndexBeforeNextChildren, except that it returns the index of the last frame
// of the family itself; the free place is one further.
int TZqArray::InsertIndexAfterPreviousChildren(int row, int index) const
{
    for (int k = std::min(index, RowSize(row)) - 1; k >= 0; --k) {
        TRahmenData* f = GetFrame(row, k);
        int best = -1;
        TRahmenData* taken = nullptr;
        for (TRahmenData* c : f->Children) {
            if (!c || !QualifiesForLine(f, c))
                continue;
            const int i = IndexOf(row + 1, c);
            if (i > best) {
                best = i;
                taken = c;
            }
        }
        if (best < 0)
            continue;
        while (best + 1 < RowSize(row + 1)) {
            const TRahmenData* r = GetFrame(row + 1, best + 1);
            if (!r->Parents.empty() || !r->HasPartner(taken))
                break;
            ++best;
        }
        return best;
    }
    return -1;
}

int TZqArray::MinChildIndexWith(int row, const TRahmenData* frame, const TRahmenData* partner) const
{
    if (!frame) {
        frame = partner;
        partner = nullptr;
    }
    if (!frame)
        return -1;
    int best = -1;
    for (const TRahmenData* c : frame->Children) {
        if (!c)
            continue;
        // With both parents given, the child must have the partner as a parent too. With one, only
        // children with a single parent frame count, so those of a couple are left out.
        const bool ofCouple = partner ? c->HasParent(partner) : c->Parents.size() == 1;
        const int i = ofCouple ? IndexOf(row, c) : -1;
        if (i >= 0 && (best < 0 || i < best))
            best = i;
    }
    return best;
}

bool TZqArray::NoChildrenFrom(int row, int index) const
{
    if (!RowAt(row) || index < 0)
        return true;
    for (int k = index; k < RowSize(row); ++k)
        if (!GetFrame(row, k)->Children.empty())
            return false;
    return true;
}

bool TZqArray::FirstPartnerIsLeft(int row, const TRahmenData* frame) const
{
    const int i = IndexOf(row, frame);
    if (i < 0 || frame->Partners.empty())
        return false;
    const int k = IndexOf(row, frame->Partners[0]);
    return k >= 0 && k < i;
}

bool TZqArray::NeighbourHasSameParents(int row, const TRahmenData* frame, const TRahmenData* parentA,
                                       const TRahmenData* parentB) const
{
    if (!frame)
        return false;
    const int i = IndexOf(row, frame);
    if (i < 0)
        return false;
    if (!parentB) {
        parentB = parentA;
        parentA = nullptr;
    }
    // With parent frames given, the nearest frame on each side that has parents decides; frames
    // without parents in between, such as partners, are passed over. A mismatch on the left still
    // leaves the right side to be tried.
    if (parentB) {
        auto matches = [&](const TRahmenData* f) {
            if (!f->HasParent(parentB))
                return false;
            return parentA ? f->HasParent(parentA) : f->Parents.size() == 1;
        };
        for (int k = i - 1; k >= 0; --k)
            if (const TRahmenData* f = GetFrame(row, k); !f->Parents.empty()) {
                if (matches(f))
                    return true;
                break;
            }
        for (int m = i + 1; m < RowSize(row); ++m)
            if (const TRahmenData* g = GetFrame(row, m); !g->Parents.empty())
                return matches(g);
        return false;
    }
    TPerson* p = frame->Person;
    if (!p)
        return false;
    auto sameParents = [&](const TRahmenData* f) {
        return f->Person && f->Person->GetFather() == p->GetFather() && f->Person->GetMother() == p->GetMother();
    };
    // Without parent frames, the family data of the persons is compared, and only among frames
    // that have no parent links. The first frame with parents ends the search on that side.
    for (int k = i - 1; k >= 0; --k) {
        const TRahmenData* f = GetFrame(row, k);
        if (!f->Parents.empty())
            break;
        if (sameParents(f))
            return true;
    }
    for (int m = i + 1; m < RowSize(row); ++m) {
        const TRahmenData* f = GetFrame(row, m);
        if (!f->Parents.empty())
            break;
        if (sameParents(f))
            return true;
    }
    return false;
}

// Whether the line from the parents in the row before down to this frame would cross the line of
// another family. With parents at 2 and 4, frames 0, 1 and those from 5 on are tested, not frame 3
// between them. A single parent stands for both ends; if any of the three is not in its row, the
// answer is false.
bool TZqArray::ChildLinesCross(int row, const TRahmenData* frame, const TRahmenData* parentA,
                               const TRahmenData* parentB) const
{
    const int b = IndexOf(row, frame);
    if (!parentA)
        parentA = parentB;
    if (!parentB)
        parentB = parentA;
    const int e = IndexOf(row - 1, parentA), f = IndexOf(row - 1, parentB);
    if (b < 0 || e < 0 || f < 0)
        return false;
    const int lo = std::min(e, f), hi = std::max(e, f);
    // A parent to the left crosses when one of its children stands to the right of the frame.
    for (int k = 0; k < lo; ++k)
        for (const TRahmenData* c : GetFrame(row - 1, k)->Children)
            if (IndexOf(row, c) > b)
                return true;
    for (int k = hi + 1; k < RowSize(row - 1); ++k)
        for (const TRahmenData* c : GetFrame(row - 1, k)->Children) {
            const int ci = IndexOf(row, c);
            // A child that is not in the row counts as crossing here; on the left side it does
            // not.
            if (ci < 0 || ci < b)
                return true;
        }
    return false;
}

bool TZqArray::ChildLinesCrossFrames(const TRahmenData* frame, const TRahmenData* parentA,
                                     const TRahmenData* parentB) const
{
    return frame && ChildLinesCross(frame->Row, frame, parentA, parentB);
}

TRahmenData* TZqArray::GetDescentLineOwnerOrNarrower(TRahmenData* a, TRahmenData* b) const
{
    TRahmenData* owner = TRahmenData::GetDescentLineOwner(a, b);
    if (owner || !a || !b || (!ChildLineBetween(a, b) && !PartnerBetween(a, b)))
        return owner;
    // The owner was undecided and something with children or partners stands between the two, so
    // the frame with fewer partners takes the line, and the first one when equal. With nothing
    // between them the answer stays null.
    return a->Partners.size() <= b->Partners.size() ? a : b;
}

}  // namespace wzk
