#pragma once
// One box of a box chart: one appearance of one person.  Frames link to the
// frames of parents, children, partners and siblings on the same chart; the
// links are the chart's own graph, built from the family data but
// independent of it (a frame may lack a parent that the data has).
//
// Positions are integers in the chart's drawing units: pixels of the chart
// picture, in which a frame is the frame picture's width times the chart's
// scale wide (see README.md).  A new frame is unplaced (Placed false); the
// layout places it.

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

namespace wzk {

// Chart geometry rounds halves up and cuts towards zero.
inline int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }
inline int CutToInt(double v) { return int(v); }

class TMyData;
class TPerson;
class TZqArray;
using TFrameList = std::vector<class TRahmenData*>;

// The frames of one family's children on the chart, in the order they were
// linked.  Each of them lists all the others in this order, so a family of
// thousands keeps one list, not one per child.  One frame at a time may be
// half linked (the last one): only the frames it has reached list it.
struct TSiblingGroup {
    TFrameList Frames;
    int Members = 0;  // frames that still point here
    TRahmenData* Pending = nullptr;
    quint32 PendingRound = 0;  // a frame that lists Pending carries this
    int PendingLinks = 0;
    int PendingLastIndex = -1;  // Pending's list follows the group's order
    bool PendingInOrder = true;
    // The grid's marking walk: the frames before MarkHint are marked.
    quint64 MarkRound = 0;
    size_t MarkHint = 0;
    // Counts every change of the group's frames or of its pending frame.
    quint64 Version = 0;
};

// A frame's sibling frames (never the frame itself), read like a list.  In a
// group the frame's list is the group's minus itself; outside it, a list of
// its own.  Changed only through the frame's linking operations.
class TSiblingLinks {
public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = TRahmenData*;
        using difference_type = std::ptrdiff_t;
        using pointer = TRahmenData* const*;
        using reference = TRahmenData* const&;
        const_iterator() = default;
        const_iterator(TRahmenData* const* at, TRahmenData* const* first, TRahmenData* const* last,
                       const TRahmenData* skip, const TRahmenData* skip2)
            : m_at(at), m_first(first), m_last(last), m_skip(skip), m_skip2(skip2)
        {
            while (m_at != m_last && Skipped())
                ++m_at;
        }
        reference operator*() const { return *m_at; }
        const_iterator& operator++()
        {
            do
                ++m_at;
            while (m_at != m_last && Skipped());
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        const_iterator& operator--()
        {
            do
                --m_at;
            while (m_at != m_first && Skipped());
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }
        bool operator!=(const const_iterator& o) const { return m_at != o.m_at; }

    private:
        bool Skipped() const { return *m_at && (*m_at == m_skip || *m_at == m_skip2); }
        TRahmenData* const* m_at = nullptr;
        TRahmenData* const* m_first = nullptr;
        TRahmenData* const* m_last = nullptr;
        const TRahmenData* m_skip = nullptr;
        const TRahmenData* m_skip2 = nullptr;
    };
    using iterator = const_iterator;
    using value_type = TRahmenData*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    explicit TSiblingLinks(TRahmenData* owner) : m_owner(owner) {}
    TSiblingLinks(const TSiblingLinks&) = delete;
    TSiblingLinks& operator=(const TSiblingLinks&) = delete;

    const_iterator begin() const;
    const_iterator end() const;
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    size_t size() const;
    bool empty() const { return size() == 0; }
    TRahmenData* operator[](size_t i) const;
    TFrameList ToList() const { return TFrameList(begin(), end()); }
    explicit operator TFrameList() const { return ToList(); }
    bool operator==(const TFrameList& list) const { return std::equal(begin(), end(), list.begin(), list.end()); }
    // The group the frame belongs to; null for a list of its own.
    const TSiblingGroup* Group() const { return m_group; }

private:
    friend class TRahmenData;
    friend class TSiblingLinker;
    bool InGroupList() const { return m_group && m_group->Pending != m_owner; }
    // The pending frame of the group when this frame does not list it yet.
    const TRahmenData* UnseenPending() const
    {
        return m_group->Pending && m_group->Pending != m_owner && m_pendingRound != m_group->PendingRound
                   ? m_group->Pending
                   : nullptr;
    }
    TRahmenData* m_owner = nullptr;
    TSiblingGroup* m_group = nullptr;
    int m_index = -1;  // the owner's place in the group
    quint32 m_pendingRound = 0;
    TFrameList m_list;  // outside a group, and the pending frame's own
};

// Frames made for the chart being built: the constructor counts up, the
// destructor leaves it; code that discards a frame it made counts down.
// The generators reset it before collecting and compare it with their limits.
extern qint32 ChartFrameCount;

class TRahmenData {
public:
    explicit TRahmenData(TPerson* person);
    // Links the frame's siblings to its parents, takes the frame out of every
    // list that names it and lowers the person's usage counter.  The frame
    // must no longer stand in a grid row.
    ~TRahmenData();
    TRahmenData(const TRahmenData&) = delete;
    TRahmenData& operator=(const TRahmenData&) = delete;

    qint32 X = 0;            // left edge; meaningful once Placed
    qint32 Y = 0;            // the row's vertical position, set by the generator
    qint32 Row = 0;          // 1-based grid row; 0 until set
    qint64 Mark = 0;         // group label of the layout passes, 0 unmarked
    bool Shifted = false;    // moved once in the current layout step
    bool LineAligned = false;  // the descent line was aligned with its children
    bool Placed = false;     // X has been given by the layout
    TPerson* Person = nullptr;  // not owned
    // None of the four lists owns its frames.  Parents and Children are
    // changed only through the linking operations below, which keep the
    // record of the last sibling walk true (LinkSiblings).
    TFrameList Parents;
    TFrameList Children;
    TFrameList Partners;     // the position matters (GetDescentLineOwner)
    TSiblingLinks Siblings{this};

    // Sets X and counts the frame as placed.
    void Place(qint32 x)
    {
        X = x;
        Placed = true;
    }

    // ---- linking: one direction; refused for null, this frame or a person
    // already in the list.  True when added.
    bool AddParent(TRahmenData* frame);
    bool AddChild(TRahmenData* frame);
    bool AddPartner(TRahmenData* frame);
    bool AddSibling(TRahmenData* frame);
    // Both directions or neither (a list refuses a second frame of the same
    // person): use these wherever two frames are linked, so that no frame
    // keeps naming one that was destroyed.  True when linked.
    static bool LinkParentChild(TRahmenData* parent, TRahmenData* child);
    static bool LinkPartnerPair(TRahmenData* a, TRahmenData* b);
    static bool LinkSiblingPair(TRahmenData* a, TRahmenData* b);
    // LinkSiblingPair of every two frames of the group, in the group's order.
    static void LinkSiblingGroup(const TFrameList& group);
    // The first occurrence; nothing when absent.
    void RemoveParent(TRahmenData* frame);
    void RemoveChild(TRahmenData* frame);
    void RemoveSibling(TRahmenData* frame);
    void RemovePartner(TRahmenData* frame);
    // Takes this frame out of every sibling's list and empties its own.
    void UnlinkSiblings();
    // Every occurrence.
    void RemoveSiblingEverywhere(TRahmenData* frame);
    // Forgets every sibling link at once, for frames that all go together.
    void DropSiblingLinks();
    // Every occurrence, in place.
    void ReplaceParent(TRahmenData* oldFrame, TRahmenData* newFrame);
    void ReplaceChild(TRahmenData* oldFrame, TRahmenData* newFrame);
    void ReplacePartner(TRahmenData* oldFrame, TRahmenData* newFrame);
    void ReplaceSibling(TRahmenData* oldFrame, TRahmenData* newFrame);

    // ---- membership and lookup
    bool HasParentPerson(const TPerson* person) const;
    bool HasParent(const TRahmenData* frame) const;
    bool HasChildPerson(const TPerson* person) const;
    int HasChild(const TRahmenData* frame) const;  // 1 or 0
    bool HasPartnerPerson(const TPerson* person) const;
    bool HasPartner(const TRahmenData* frame) const;
    bool HasSiblingPerson(const TPerson* person) const;
    bool HasSibling(const TRahmenData* frame) const;
    TRahmenData* FindParent(const TPerson* person) const;
    TRahmenData* FindChild(const TPerson* person) const;
    TRahmenData* FindPartner(const TPerson* person) const;
    TRahmenData* FindSibling(const TPerson* person) const;
    // The first parent frame that is not the given one.
    TRahmenData* OtherParent(const TRahmenData* frame) const;
    TRahmenData* LeftmostSibling();
    TRahmenData* RightmostSibling();
    qint32 SiblingsLeftX(int inset) const;
    qint32 SiblingsRightX(int inset) const;
    qint32 RightmostPartnerX() const;
    int CountMarkedParents() const;

    // ---- family queries
    int CountChildrenWith(const TRahmenData* partner) const;
    int ChildIndexWith(const TRahmenData* child, const TRahmenData* partner) const;
    bool HasChildWithout(const TRahmenData* partner) const;
    bool HasSingleParentChild() const;
    bool HasDescentLine();
    bool IsFatherOfFirstChild() const;
    bool SiblingsShareParent(const TRahmenData* frame) const;
    bool AllLinkedPersonsRepeated() const;

    // ---- couple geometry
    // The frame below which the couple's descent line starts; null when it
    // starts between the two.
    static TRahmenData* GetDescentLineOwner(TRahmenData* a, TRahmenData* b);
    static qint32 GetDescentLineX(TRahmenData* a, TRahmenData* b);
    bool DescentLineFits(TRahmenData* partner, int unit, int factor);
    int DescentLineOffset(TRahmenData* partner, int unit, TRahmenData* owner, int factor);
    int DescentLineOffset(TRahmenData* partner, int unit, int factor)
    {
        return DescentLineOffset(partner, unit, nullptr, factor);
    }

    // ---- marking: the unmarked connected part of the chart graph, bounded
    // by frames that already carry a mark.  The log (when given) receives
    // every frame marked here.
    void MarkConnected(qint64 label, TFrameList* log = nullptr);
    void MarkCouple(TFrameList* log = nullptr);

    // ---- sibling linking
    // Links the frame with the children of its first parent frame that are
    // its siblings (see the parts below).  A child appended to a family whose
    // children the last walk found in one group joins it without the walk.
    void LinkSiblings();
    void JoinSiblings(TRahmenData* other);
    void AdoptChildrenOfSiblings();

    // The couple's children (with partner among their parent frames; with
    // none, those with exactly one parent frame): their number and the
    // smallest and largest X among them.  False when there are none.
    bool CoupleChildSpan(const TRahmenData* partner, int& count, qint32& lo, qint32& hi) const;

    // Where the grid keeps this frame (0 / -1 outside a grid).
    int GridRow() const { return m_gridRow; }
    int GridIndex() const { return m_gridIndex; }

    // Lists were changed past the linking operations (the grid's end):
    // no record of a sibling walk holds after it.
    static void ForgetSiblingWalks();

private:
    friend class TZqArray;
    friend class TChartLayout;
    friend class TSiblingLinker;
    bool AddTo(TFrameList& list, TRahmenData* frame, bool samePersonThere);
    // ---- sibling groups
    enum class TGroupLink { Linked, AlreadyLinked, NoShortcut };
    // Links the two both ways when a group can say it; else nothing.
    static TGroupLink LinkInGroup(TRahmenData* a, TRahmenData* b);
    // Gives every frame of the frame's group a list of its own.
    void LeaveGroupForLists();
    // Takes the frame out of its group, as if every frame dropped it.
    void LeaveGroup();
    static void JoinGroupAsPending(TSiblingGroup* group, TRahmenData* frame);
    void JoinGroupAsMember(TSiblingGroup* group);
    void NotePendingLink(TRahmenData* member);
    // The frame has a person that the group (when given) does not hold.
    bool CanEnterGroup(const TSiblingGroup* group) const;
    bool IsLoneForGroups() const { return !Siblings.m_group && Siblings.m_list.empty(); }
    // Marks the unmarked frames reached through the links (all four lists,
    // or partners and siblings only).
    void MarkWalk(qint64 label, bool allLinks, TFrameList* log);
    int m_gridRow = 0;
    int m_gridIndex = -1;
    quint32 m_markEpoch = 0;  // the grid's marking round that logged this frame
    // The sibling linker's round in which this frame was found in the
    // linked frame's list, in a list holding that frame's person, among the
    // second parent's children.
    quint32 m_inList = 0;
    quint32 m_holdsPerson = 0;
    quint32 m_isChild = 0;
    TPerson* m_shownPerson = nullptr;  // the person the frame was made for
    TFrameList* m_samePerson = nullptr;  // every frame of that person
    // The person's parents in the data, read once: sibling linking asks for
    // them for every pair of a family.
    int ParentCountOfPerson();
    TMyData* ParentFamilyOfPerson();
    void ReadParentsOfPerson();
    bool m_parentsRead = false;
    int m_parentCount = 0;
    TMyData* m_parentFamily = nullptr;
    // The last complete sibling walk over this frame's children, made by
    // the child appended last, for the child appended next: while no link of
    // a walked child changed (the thread's link stamp) and the group is as it
    // was, the children that are siblings of the next one are exactly the
    // group's frames, so the next child joins the group without walking the
    // family again.  It holds for children with the same other parent frame,
    // parent family, parent count and number of parent frames.
    struct TChildWalk {
        quint64 stamp = 0;  // 0: none
        size_t walked = 0;
        TRahmenData* last = nullptr;  // the child that walked last, in group
        TSiblingGroup* group = nullptr;
        quint64 groupVersion = 0;
        TRahmenData* second = nullptr;
        TMyData* family = nullptr;
        int parentCount = 0;
        size_t parentFrames = 0;
    };
    TChildWalk m_childWalk;
    // A walk counted this frame among the children: a change of its
    // parents ends the walks' records.
    bool m_walked = false;
    bool JoinWalkedSiblings(TRahmenData* p1, TRahmenData* p2);
    void RecordChildWalk(TRahmenData* p1, TRahmenData* p2, const TFrameList& siblings);
};

// Two objects and a number: the key of the charts' caches.
struct TPairKey {
    const void* a = nullptr;
    const void* b = nullptr;
    int n = 0;
    bool operator==(const TPairKey&) const = default;
};
struct TPairKeyHash {
    size_t operator()(const TPairKey& k) const
    {
        return std::hash<const void*>()(k.a) * 31 ^ std::hash<const void*>()(k.b) * 7 ^ size_t(k.n);
    }
};

// A marking walk's number: within one walk, marks are only added.
quint64 NewMarkWalk();
// The first unmarked frame of the frame's sibling list from place at on
// (null when none); at moves past it.  Within one walk a group skips the
// frames it has seen marked, so a family whose frames all list each other
// is scanned once, not once per frame.
TRahmenData* NextUnmarkedSibling(const TRahmenData* frame, size_t& at, quint64 walk);

// Every frame the frame links to, list by list: siblings, partners,
// children, parents.
template <class Fn>
void ForEachLinkedFrame(const TRahmenData* f, Fn&& fn)
{
    for (TRahmenData* x : f->Siblings)
        fn(x);
    for (const TFrameList* list : {&f->Partners, &f->Children, &f->Parents})
        for (TRahmenData* x : *list)
            fn(x);
}

// The first index in the list whose frame shows the person; -1.
int IndexOfPersonInList(const TFrameList* list, const TPerson* person);

}  // namespace wzk
