/*
 * Links the frames of a chart as parents, children, partners and siblings, and answers questions
 * about kinship, connectedness and where a couple's line to its children runs. The static Link
 * functions write both sides of a link or neither, while the Add, Remove and Replace methods
 * change one side. Siblings are held either in a frame's own list or in a group shared by frames
 * that list each other, in which one pending frame may still be reaching the rest; what does not
 * fit a group falls back to lists. LinkSiblings derives sibling links from the parents' children,
 * so parents have to be linked before it is called. Per-thread state ties this together: a map
 * from person to frames, and round numbers and stamps that make old notes on frames stale without
 * clearing them.
 */
#include "charts/ChartFrame.h"

#include "core/Person.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace wzk {

// Raised by the frame constructor and not lowered by the destructor here, so it counts frames made
// rather than frames alive.
qint32 ChartFrameCount = 0;

namespace {

// The share of a frame by which the ends of a children's block are pulled in
// for its line.
constexpr double kChildBlockNarrowing = 0.15;

// Null entries are skipped. A null person matches a frame that shows no person, so such a frame
// counts as already listed when another one is offered as parent or partner.
bool ListHasPerson(const TFrameList& list, const TPerson* person)
{
    for (const TRahmenData* f : list)
        if (f && f->Person == person)
            return true;
    return false;
}

TRahmenData* ListFindPerson(const TFrameList& list, const TPerson* person)
{
    for (TRahmenData* f : list)
        if (f && f->Person == person)
            return f;
    return nullptr;
}

bool ListHas(const TFrameList& list, const TRahmenData* frame)
{
    return std::find(list.begin(), list.end(), frame) != list.end();
}

// Takes out one occurrence and leaves the order of the others; a frame that is not in the list
// changes nothing.
void RemoveFirst(TFrameList& list, const TRahmenData* frame)
{
    auto it = std::find(list.begin(), list.end(), frame);
    if (it != list.end())
        list.erase(it);
}

void ReplaceAll(TFrameList& list, const TRahmenData* oldFrame, TRahmenData* newFrame)
{
    // std::replace compares and writes the element type, hence the cast; the old frame itself is
    // not modified.
    std::replace(list.begin(), list.end(), const_cast<TRahmenData*>(oldFrame), newFrame);
}

// The position of frame in the partner list of owner; -1 when absent.
int PartnerPosition(const TRahmenData* owner, const TRahmenData* frame)
{
    const auto& l = owner->Partners;
    auto it = std::find(l.begin(), l.end(), frame);
    return it == l.end() ? -1 : int(it - l.begin());
}

// b is the third or a later partner of a.
bool IsLatePartner(const TRahmenData* a, const TRahmenData* b)
{
    return PartnerPosition(a, b) >= 2;
}

// A frame without a person counts as not female.
bool IsFemale(const TRahmenData* f)
{
    return f->Person && f->Person->GetSex() == 2;
}

// The person's father, or the mother standing in when there is none.
bool HasBothParentFrames(const TRahmenData* sibling, TPerson* father, TPerson* mother)
{
    return sibling->HasParentPerson(father) && sibling->HasParentPerson(mother);
}

// The frames that show each person, so that a sibling link can be refused for
// a person already listed without walking the list: wide families put
// thousands of frames into one sibling group.
using TFramesOfPerson = std::unordered_map<const TPerson*, TFrameList>;
// The map belongs to the thread, and frames keep a pointer into it, so a frame has to be made,
// linked and destroyed on one thread.
TFramesOfPerson& FramesOfPerson()
{
    thread_local TFramesOfPerson frames;
    return frames;
}

// The round of the sibling linker below; frames carry the round in which
// they were found in a list.
thread_local quint32 SiblingLinkRound = 0;

// Counts the link changes that end the records of sibling walks: a walked
// child's parents changing, a child leaving a parent's list.
thread_local quint64 SiblingWalkStamp = 1;

// A children's list at least this long is asked through the frames of the
// person, not walked.
constexpr size_t kChildListScan = 16;

}  // namespace

void TRahmenData::ForgetSiblingWalks()
{
    // Sibling walk records hold the stamp of their time and JoinWalkedSiblings compares it, so one
    // increment voids the records of all parents on this thread without visiting them.
    ++SiblingWalkStamp;
}

// Links one frame with many as LinkSiblingPair does, each link in constant
// time: which frames the frame's list holds, and which lists hold a frame of
// its person, is stamped on the frames once.  Links are kept two-way, so a
// frame in the list also lists this one.  Any other case (a person with a
// second frame on either side) takes the plain way.
class TSiblingLinker {
public:
    // A new round makes the stamps of earlier linkers stale. Stamps live on the frames, so
    // creating a second linker for another frame ends the usefulness of the first one's: use one
    // at a time.
    explicit TSiblingLinker(TRahmenData* frame)
        : m_frame(frame)
        , m_round(++SiblingLinkRound)
    {
        for (TRahmenData* s : frame->Siblings)
            if (s)
                s->m_inList = s->m_holdsPerson = m_round;
        // A list refuses a second frame of the same person. Siblings of this person's other frames
        // therefore already hold the person, and get the stamp that sends them the plain way
        // although this frame is not in their lists.
        if (frame->Person && frame->m_samePerson)
            for (TRahmenData* other : *frame->m_samePerson)
                if (other != frame && other->Person == frame->Person)
                    for (TRahmenData* s : other->Siblings)
                        if (s)
                            s->m_holdsPerson = m_round;
    }
    // Children of the frame, stamped (the parent's list as it is now).
    void StampChildrenOf(const TRahmenData* parent)
    {
        for (TRahmenData* c : parent->Children)
            if (c)
                c->m_isChild = m_round;
    }
    bool IsStampedChild(const TRahmenData* c) const { return c->m_isChild == m_round; }
    bool IsListed(const TRahmenData* s) const { return s->m_inList == m_round; }

    void Link(TRahmenData* s)
    {
        TRahmenData* x = m_frame;
        if (!s || s == x || s->m_inList == m_round)
            return;
        // This asks in both directions: whether the other frame's list already holds this person,
        // and, in the loop below, whether this frame's list already holds the other person. Frames
        // without a person count as listed, because nothing can be looked up for them.
        bool personListed = !s->Person || !x->Person || s->m_holdsPerson == m_round;
        // only another frame of the person can be listed already
        if (!personListed && s->m_samePerson && s->m_samePerson->size() > 1)
            for (const TRahmenData* g : *s->m_samePerson)
                if (g->m_inList == m_round && g->Person == s->Person)
                    personListed = true;
        if (personListed) {
            TRahmenData::LinkSiblingPair(s, x);
            // The plain link can be refused, so the stamps are set from the outcome and not from
            // the attempt.
            if (x->HasSibling(s))
                s->m_inList = s->m_holdsPerson = m_round;
            return;
        }
        // When no group can take the pair, both frames must first be on plain lists, since a group
        // member's own list is empty and a push to it would lose its other siblings. The pushes
        // need no search because the stamps have ruled out duplicates.
        if (TRahmenData::LinkInGroup(x, s) == TRahmenData::TGroupLink::NoShortcut) {
            x->LeaveGroupForLists();
            s->LeaveGroupForLists();
            s->Siblings.m_list.push_back(x);
            x->Siblings.m_list.push_back(s);
        }
        s->m_inList = s->m_holdsPerson = m_round;
    }

private:
    TRahmenData* m_frame = nullptr;
    quint32 m_round = 0;
};

// ---- sibling groups --------------------------------------------------------------

TSiblingLinks::const_iterator TSiblingLinks::begin() const
{
    // While reading through the group, the iterator is given the owner and a pending frame the
    // owner is not linked with, so that it can pass over both. The pending frame itself reads its
    // own list.
    if (InGroupList()) {
        const TFrameList& f = m_group->Frames;
        return const_iterator(f.data(), f.data(), f.data() + f.size(), m_owner, UnseenPending());
    }
    return const_iterator(m_list.data(), m_list.data(), m_list.data() + m_list.size(), nullptr, nullptr);
}

TSiblingLinks::const_iterator TSiblingLinks::end() const
{
    const TFrameList& f = InGroupList() ? m_group->Frames : m_list;
    return const_iterator(f.data() + f.size(), f.data(), f.data() + f.size(), nullptr, nullptr);
}

size_t TSiblingLinks::size() const
{
    if (!InGroupList())
        return m_list.size();
    // The group's frames less the owner, and less a pending frame that has not reached the owner.
    // In a group of five the size is 4, or 3 while the last frame is pending and unseen.
    return m_group->Frames.size() - 1 - (UnseenPending() ? 1 : 0);
}

TRahmenData* TSiblingLinks::operator[](size_t i) const
{
    if (!InGroupList())
        return m_list[i];
    // the frame itself is left out; a pending frame not seen yet is the last
    return m_group->Frames[i < size_t(m_index) ? i : i + 1];
}

bool TRahmenData::CanEnterGroup(const TSiblingGroup* group) const
{
    // Siblings in a group are looked up through the person map, whose key is the person shown at
    // construction. A frame whose Person has changed since, or which has none, would not be found
    // there and has to use lists.
    if (!Person || Person != m_shownPerson || !m_samePerson)
        return false;
    if (group)
        for (const TRahmenData* f : *m_samePerson)
            if (f != this && f->Siblings.m_group == group)
                return false;
    return true;
}

// Appends the frame, so its index is the old size. The version change tells walk records that the
// group is no longer as they left it. Members counts the frames that point to the group and
// decides when it is deleted; it can be lower than the number of slots, because DropSiblingLinks
// leaves an empty one.
void TRahmenData::JoinGroupAsMember(TSiblingGroup* group)
{
    ++group->Version;
    Siblings.m_group = group;
    Siblings.m_index = int(group->Frames.size());
    Siblings.m_pendingRound = 0;
    TFrameList().swap(Siblings.m_list);
    group->Frames.push_back(this);
    ++group->Members;
}

// The frame takes the last slot but is linked with nobody yet. Raising the round makes marks left
// by an earlier pending frame invalid, so no member seems reached already.
void TRahmenData::JoinGroupAsPending(TSiblingGroup* group, TRahmenData* frame)
{
    frame->JoinGroupAsMember(group);
    group->Pending = frame;
    ++group->PendingRound;
    group->PendingLinks = 0;
    group->PendingLastIndex = -1;
    group->PendingInOrder = true;
}

// Called on the pending frame for a member it has just reached. The mark on the member and the
// entry in the pending frame's own list are the two sides of the link. Indexes must keep rising
// for the list to read in the group's order; one step back clears PendingInOrder.
void TRahmenData::NotePendingLink(TRahmenData* member)
{
    TSiblingGroup* g = Siblings.m_group;
    ++g->Version;
    member->Siblings.m_pendingRound = g->PendingRound;
    Siblings.m_list.push_back(member);
    if (member->Siblings.m_index < g->PendingLastIndex)
        g->PendingInOrder = false;
    g->PendingLastIndex = member->Siblings.m_index;
    // With three settled frames and one pending, the group has four, so the third link completes
    // it; before that the frame stays pending.
    if (++g->PendingLinks < int(g->Frames.size()) - 1)
        return;
    // every other frame lists this one now
    if (!g->PendingInOrder && g->Frames.size() == 3) {
        // two frames that list only each other read alike in either order
        std::swap(g->Frames[0], g->Frames[1]);
        g->Frames[0]->Siblings.m_index = 0;
        g->Frames[1]->Siblings.m_index = 1;
        g->PendingInOrder = true;
    }
    // A list in group order is redundant and freed, and the frame becomes an ordinary member.
    // Otherwise the group cannot express this frame's order, so all its frames return to lists
    // that keep the order each one has.
    if (g->PendingInOrder) {
        g->Pending = nullptr;
        TFrameList().swap(Siblings.m_list);
    } else {
        LeaveGroupForLists();
    }
}

// Tries to store the link in a group. It covers a pending frame reaching another member, two
// frames without siblings founding a group, and a frame without siblings entering a settled group.
// NoShortcut is returned before anything is changed, so the caller can go on with lists.
TRahmenData::TGroupLink TRahmenData::LinkInGroup(TRahmenData* a, TRahmenData* b)
{
    if (!a || !b || a == b)
        return TGroupLink::NoShortcut;
    TSiblingGroup* ga = a->Siblings.m_group;
    TSiblingGroup* gb = b->Siblings.m_group;
    if (ga && ga == gb) {
        if (a->HasSibling(b))
            return TGroupLink::AlreadyLinked;
        // one of them is the pending frame, the other not reached yet
        TRahmenData* pending = ga->Pending == a ? a : (ga->Pending == b ? b : nullptr);
        if (!pending)
            return TGroupLink::NoShortcut;
        pending->NotePendingLink(pending == a ? b : a);
        return TGroupLink::Linked;
    }
    const bool loneA = a->IsLoneForGroups(), loneB = b->IsLoneForGroups();
    if (loneA && loneB) {
        if (!a->CanEnterGroup(nullptr) || !b->CanEnterGroup(nullptr) || a->Person == b->Person)
            return TGroupLink::NoShortcut;
        auto* g = new TSiblingGroup;
        a->JoinGroupAsMember(g);
        b->JoinGroupAsMember(g);
        return TGroupLink::Linked;
    }
    // a frame without siblings and one of a settled group: the new one is
    // appended and lists the group's frames as it reaches them
    TRahmenData* lone = loneA ? a : (loneB ? b : nullptr);
    TRahmenData* member = lone == a ? b : a;
    TSiblingGroup* g = member->Siblings.m_group;
    // A group has room for one pending frame at a time, since the pending fields describe a single
    // frame; a second newcomer is turned away until the first has settled.
    if (!lone || !g || g->Pending || !lone->CanEnterGroup(g))
        return TGroupLink::NoShortcut;
    JoinGroupAsPending(g, lone);
    lone->NotePendingLink(member);
    return TGroupLink::Linked;
}

// Dissolves the group for all its frames, not just for this one: each gets a list of the siblings
// it had, in the same order. Pointers to the group are invalid afterwards, and the cost grows with
// the square of the group's size.
void TRahmenData::LeaveGroupForLists()
{
    TSiblingGroup* g = Siblings.m_group;
    if (!g)
        return;
    ++g->Version;
    std::vector<TFrameList> lists;
    // All lists are copied before any frame is detached, because reading one needs the intact
    // group and the owner's index. The pending frame already has its own list, so its place is
    // left empty here and that list is kept below.
    lists.reserve(g->Frames.size());
    for (TRahmenData* f : g->Frames)
        lists.push_back(f && f->Siblings.InGroupList() ? f->Siblings.ToList() : TFrameList());
    for (size_t i = 0; i < g->Frames.size(); ++i) {
        TRahmenData* f = g->Frames[i];
        if (!f || f->Siblings.m_group != g)
            continue;
        if (f->Siblings.InGroupList())
            f->Siblings.m_list = std::move(lists[i]);
        f->Siblings.m_group = nullptr;
        f->Siblings.m_index = -1;
        --g->Members;
    }
    if (g->Members == 0)
        delete g;
}

// Takes this one frame out and keeps the group for the rest, which drops the links in both
// directions at once. The caller must make sure that no other frame is pending, since removing a
// slot would upset its count and last index.
void TRahmenData::LeaveGroup()
{
    TSiblingGroup* g = Siblings.m_group;
    if (!g)
        return;
    ++g->Version;
    const size_t at = size_t(Siblings.m_index);
    if (g->Pending == this) {
        // the frames it reached forget it; it is the group's last frame
        g->Pending = nullptr;
        ++g->PendingRound;
    }
    g->Frames.erase(g->Frames.begin() + std::ptrdiff_t(at));
    // Each later frame moves up one slot, and its stored index has to follow, because size and
    // position lookups leave out the owner by that index.
    for (size_t i = at; i < g->Frames.size(); ++i)
        if (TRahmenData* f = g->Frames[i])
            f->Siblings.m_index = int(i);
    Siblings.m_group = nullptr;
    Siblings.m_index = -1;
    TFrameList().swap(Siblings.m_list);
    --g->Members;
    // One remaining frame has no siblings, so it is released from the group and counts as a frame
    // without siblings again. The group is then deleted through the member count.
    if (g->Frames.size() <= 1 && !g->Pending) {
        for (TRahmenData* f : g->Frames)
            if (f && f->Siblings.m_group == g) {
                f->Siblings.m_group = nullptr;
                f->Siblings.m_index = -1;
                --g->Members;
            }
        g->Frames.clear();
    }
    if (g->Members == 0)
        delete g;
}

// Returns the first match; a null list gives -1, as does a person that is not found.
int IndexOfPersonInList(const TFrameList* list, const TPerson* person)
{
    if (!list)
        return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] && (*list)[i]->Person == person)
            return int(i);
    return -1;
}

TRahmenData::TRahmenData(TPerson* person)
    : Person(person)
    , m_shownPerson(person)
{
    ++ChartFrameCount;
    if (person) {
        // the map's values stay where they are while the map grows
        m_samePerson = &FramesOfPerson()[person];
        m_samePerson->push_back(this);
    }
}

TRahmenData::~TRahmenData()
{
    // Runs while the parents are still linked, because it can hand them on to siblings that have
    // fewer parent frames. After the loops below that knowledge would be gone.
    LinkSiblings();
    // The neighbours change their own lists and not the one walked here, so the iterators stay
    // valid. Their Remove calls also void walk records that might name this frame.
    for (auto it = Children.rbegin(); it != Children.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemoveParent(this);
    for (auto it = Parents.rbegin(); it != Parents.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemoveChild(this);
    for (auto it = Partners.rbegin(); it != Partners.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemovePartner(this);
    UnlinkSiblings();
    // Gives back this frame's use of the person; the test keeps the counter from going below zero
    // when it was reset in between.
    if (Person && Person->WorkNumber > 0)
        --Person->WorkNumber;
    if (m_samePerson) {
        RemoveFirst(*m_samePerson, this);
        // The entry is erased by the person shown at construction, which is its key, even if
        // Person was changed later.
        if (m_samePerson->empty())
            FramesOfPerson().erase(m_shownPerson);
    }
}

// ---- linking ---------------------------------------------------------------

bool TRahmenData::AddTo(TFrameList& list, TRahmenData* frame, bool samePersonThere)
{
    // The caller has already looked for the person in the list. Refusing a second frame of the
    // same person keeps each person once per list.
    if (!frame || frame == this || samePersonThere)
        return false;
    list.push_back(frame);
    return true;
}

bool TRahmenData::AddParent(TRahmenData* frame)
{
    const bool added = AddTo(Parents, frame, frame && HasParentPerson(frame->Person));
    // Parents gained by a child that a walk has already judged could change the outcome of that
    // walk, so its record must not be used again. Children not walked yet cost nothing here.
    if (added && m_walked)
        ForgetSiblingWalks();
    return added;
}

bool TRahmenData::AddChild(TRahmenData* frame)
{
    const bool added = AddTo(Children, frame, frame && HasChildPerson(frame->Person));
    if (added && frame->m_walked)
        ForgetSiblingWalks();
    return added;
}

bool TRahmenData::AddPartner(TRahmenData* frame)
{
    return AddTo(Partners, frame, frame && HasPartnerPerson(frame->Person));
}

bool TRahmenData::AddSibling(TRahmenData* frame)
{
    if (!frame || frame == this || HasSiblingPerson(frame->Person))
        return false;
    // In a group the link would be mutual and the own list is not read, so a one-sided entry needs
    // plain lists first.
    LeaveGroupForLists();
    Siblings.m_list.push_back(frame);
    return true;
}

namespace {

// Links a and b in their two lists, or neither: a list refuses a frame whose
// person it already holds, and a link only one side knows would outlive the
// frame it names.  A one-sided link found here is completed or dropped.
bool LinkTwoWays(TRahmenData* a, TFrameList& aList, bool (TRahmenData::*addToA)(TRahmenData*), TRahmenData* b,
                 TFrameList& bList, bool (TRahmenData::*addToB)(TRahmenData*))
{
    if (!a || !b || a == b)
        return false;
    // Both sides are looked at before either is changed, so an existing link is not mistaken for a
    // refusal by the Add method, which also returns false when the frame is already there.
    const bool aHas = std::find(aList.begin(), aList.end(), b) != aList.end();
    const bool bHas = std::find(bList.begin(), bList.end(), a) != bList.end();
    const bool aOk = aHas || (a->*addToA)(b);
    const bool bOk = bHas || (b->*addToB)(a);
    if (aOk && bOk)
        return true;
    // One side refused. If b already lists another frame of a's person, b is taken out of a's list
    // again, even when it stood there before the call. As this can remove a parent or child link,
    // walk records are voided.
    TRahmenData::ForgetSiblingWalks();
    if (aOk)
        aList.erase(std::remove(aList.begin(), aList.end(), b), aList.end());
    if (bOk)
        bList.erase(std::remove(bList.begin(), bList.end(), a), bList.end());
    return false;
}

}  // namespace

bool TRahmenData::LinkParentChild(TRahmenData* parent, TRahmenData* child)
{
    // Null has to be caught here, because the member lists are taken from both frames before
    // LinkTwoWays can test them. The result is true for an existing link as well.
    if (!parent || !child)
        return false;
    return LinkTwoWays(parent, parent->Children, &TRahmenData::AddChild, child, child->Parents,
                       &TRahmenData::AddParent);
}

bool TRahmenData::LinkPartnerPair(TRahmenData* a, TRahmenData* b)
{
    if (!a || !b)
        return false;
    return LinkTwoWays(a, a->Partners, &TRahmenData::AddPartner, b, b->Partners, &TRahmenData::AddPartner);
}

bool TRahmenData::LinkSiblingPair(TRahmenData* a, TRahmenData* b)
{
    if (!a || !b)
        return false;
    switch (LinkInGroup(a, b)) {
    case TGroupLink::Linked:
    case TGroupLink::AlreadyLinked:
        return true;
    case TGroupLink::NoShortcut:
        break;
    }
    if (a == b)
        return false;
    // Both must have left their groups before the references to their lists are passed on;
    // otherwise LinkTwoWays would search empty lists and miss existing links.
    a->LeaveGroupForLists();
    b->LeaveGroupForLists();
    return LinkTwoWays(a, a->Siblings.m_list, &TRahmenData::AddSibling, b, b->Siblings.m_list,
                       &TRahmenData::AddSibling);
}

void TRahmenData::LinkSiblingGroup(const TFrameList& group)
{
    // Frames without siblings yet, each of another person, become one group
    // at once: every one lists the others in the given order.
    TFrameList frames;
    // One set holds both frames and persons, so the same frame given twice and two frames of one
    // person are both noticed.
    std::unordered_set<const void*> seen;
    bool oneGroup = true;
    for (TRahmenData* x : group) {
        if (!x)
            continue;
        if (!x->IsLoneForGroups() || !x->CanEnterGroup(nullptr) || !seen.insert(x).second
            || !seen.insert(x->Person).second) {
            oneGroup = false;
            break;
        }
        frames.push_back(x);
    }
    if (oneGroup) {
        // A single frame has nobody to link with and stays without a group.
        if (frames.size() >= 2) {
            auto* g = new TSiblingGroup;
            for (TRahmenData* x : frames)
                x->JoinGroupAsMember(g);
        }
        return;
    }
    for (TRahmenData* x : group) {
        if (!x)
            continue;
        // A fresh linker per frame, because its stamps describe one frame's list, and the rounds
        // before have already added links to that list.
        TSiblingLinker linker(x);
        for (TRahmenData* y : group)
            linker.Link(y);
    }
}

// Clears this frame's side only; the parent still lists the child until its own RemoveChild is
// called.
void TRahmenData::RemoveParent(TRahmenData* frame)
{
    ForgetSiblingWalks();
    RemoveFirst(Parents, frame);
}

void TRahmenData::RemoveChild(TRahmenData* frame)
{
    ForgetSiblingWalks();
    RemoveFirst(Children, frame);
}
void TRahmenData::RemoveSibling(TRahmenData* frame)
{
    if (!Siblings.m_group) {
        RemoveFirst(Siblings.m_list, frame);
    } else if (frame && HasSibling(frame)) {
        LeaveGroupForLists();
        RemoveFirst(Siblings.m_list, frame);
    }
}

void TRahmenData::RemoveSiblingEverywhere(TRahmenData* frame)
{
    if (Siblings.m_group && frame && HasSibling(frame))
        LeaveGroupForLists();
    if (!Siblings.m_group)
        Siblings.m_list.erase(std::remove(Siblings.m_list.begin(), Siblings.m_list.end(), frame),
                              Siblings.m_list.end());
}
void TRahmenData::RemovePartner(TRahmenData* frame) { RemoveFirst(Partners, frame); }

void TRahmenData::UnlinkSiblings()
{
    // A settled group, or one in which this frame is the pending one, can be left in one step.
    // While another frame is pending, the group is turned into lists and the links are removed one
    // by one.
    if (const TSiblingGroup* g = Siblings.m_group; g && (!g->Pending || g->Pending == this)) {
        LeaveGroup();
        return;
    }
    LeaveGroupForLists();
    TFrameList& list = Siblings.m_list;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemoveSibling(this);
    list.clear();
}

// Forgets the siblings without telling them. The slot in the group is emptied and not erased, so
// the other frames keep their indexes; code that walks a group's frames therefore has to expect
// null entries.
void TRahmenData::DropSiblingLinks()
{
    if (TSiblingGroup* g = Siblings.m_group) {
        ++g->Version;
        if (Siblings.m_index >= 0 && size_t(Siblings.m_index) < g->Frames.size()
            && g->Frames[size_t(Siblings.m_index)] == this)
            g->Frames[size_t(Siblings.m_index)] = nullptr;
        Siblings.m_group = nullptr;
        Siblings.m_index = -1;
        if (--g->Members == 0)
            delete g;
    }
    Siblings.m_list.clear();
}

void TRahmenData::ReplaceParent(TRahmenData* o, TRahmenData* n)
{
    ForgetSiblingWalks();
    ReplaceAll(Parents, o, n);
}

void TRahmenData::ReplaceChild(TRahmenData* o, TRahmenData* n)
{
    ForgetSiblingWalks();
    ReplaceAll(Children, o, n);
}
void TRahmenData::ReplacePartner(TRahmenData* o, TRahmenData* n) { ReplaceAll(Partners, o, n); }
// The new frame is to appear in this frame's list alone, which a shared group cannot show, so the
// group is dissolved if the old frame is a sibling. The other frames' lists are not touched.
void TRahmenData::ReplaceSibling(TRahmenData* o, TRahmenData* n)
{
    if (Siblings.m_group && o && HasSibling(o))
        LeaveGroupForLists();
    if (!Siblings.m_group)
        ReplaceAll(Siblings.m_list, o, n);
}

// ---- membership and lookup ------------------------------------------------------

bool TRahmenData::HasParentPerson(const TPerson* person) const { return ListHasPerson(Parents, person); }
bool TRahmenData::HasParent(const TRahmenData* frame) const { return ListHas(Parents, frame); }
bool TRahmenData::HasChildPerson(const TPerson* person) const
{
    // Frames without a person are not limited to one among the children, unlike among parents and
    // partners.
    if (!person)
        return false;
    if (Children.size() < kChildListScan)
        return ListHasPerson(Children, person);
    // a family of thousands: links are two-way, so a child frame of the
    // person lists this frame among its few parents
    auto it = FramesOfPerson().find(person);
    if (it == FramesOfPerson().end())
        return false;
    // Person is compared again because a frame stays under its original key when its Person
    // changes.
    for (const TRahmenData* f : it->second)
        if (f->Person == person && ListHas(f->Parents, this))
            return true;
    return false;
}
int TRahmenData::HasChild(const TRahmenData* frame) const { return ListHas(Children, frame) ? 1 : 0; }
bool TRahmenData::HasPartnerPerson(const TPerson* person) const { return ListHasPerson(Partners, person); }
bool TRahmenData::HasPartner(const TRahmenData* frame) const { return ListHas(Partners, frame); }
bool TRahmenData::HasSiblingPerson(const TPerson* person) const { return FindSibling(person) != nullptr; }

bool TRahmenData::HasSibling(const TRahmenData* frame) const
{
    const TSiblingGroup* g = Siblings.m_group;
    if (!g)
        return ListHas(Siblings.m_list, frame);
    // Two members of one group are siblings unless a pending frame is involved. The pending frame
    // knows the members it has reached by their round mark, and a member knows a pending frame it
    // has not met.
    if (!frame || frame == this || frame->Siblings.m_group != g)
        return false;
    if (g->Pending == this)
        return frame->Siblings.m_pendingRound == g->PendingRound;
    return frame != Siblings.UnseenPending();
}
TRahmenData* TRahmenData::FindParent(const TPerson* p) const { return ListFindPerson(Parents, p); }
TRahmenData* TRahmenData::FindChild(const TPerson* p) const { return ListFindPerson(Children, p); }
TRahmenData* TRahmenData::FindPartner(const TPerson* p) const { return ListFindPerson(Partners, p); }
TRahmenData* TRahmenData::FindSibling(const TPerson* p) const
{
    if (!Siblings.InGroupList())
        return ListFindPerson(Siblings.m_list, p);
    // a group holds no frame without a person, and each person once
    if (!p)
        return nullptr;
    auto it = FramesOfPerson().find(p);
    if (it == FramesOfPerson().end())
        return nullptr;
    for (TRahmenData* f : it->second)
        if (f->Person == p && HasSibling(f))
            return f;
    return nullptr;
}

// The first parent frame other than the given one; with null, simply the first parent.
TRahmenData* TRahmenData::OtherParent(const TRahmenData* frame) const
{
    for (TRahmenData* p : Parents)
        if (p && p != frame)
            return p;
    return nullptr;
}

// This frame wins ties, and is the result when it has no siblings.
TRahmenData* TRahmenData::LeftmostSibling()
{
    TRahmenData* best = this;
    for (TRahmenData* s : Siblings)
        if (s && s->X < best->X)
            best = s;
    return best;
}

TRahmenData* TRahmenData::RightmostSibling()
{
    TRahmenData* best = this;
    for (TRahmenData* s : Siblings)
        if (s && s->X > best->X)
            best = s;
    return best;
}

// The inset moves the edge inward and applies only when there are siblings. With X at 100,
// siblings at 40 and 180 and an inset of 5, the left edge is 45 and the right edge 175.
qint32 TRahmenData::SiblingsLeftX(int inset) const
{
    qint32 x = X;
    for (const TRahmenData* s : Siblings)
        if (s)
            x = std::min(x, s->X);
    return Siblings.empty() ? x : x + inset;
}

qint32 TRahmenData::SiblingsRightX(int inset) const
{
    qint32 x = X;
    for (const TRahmenData* s : Siblings)
        if (s)
            x = std::max(x, s->X);
    return Siblings.empty() ? x : x - inset;
}

// Starts from the own X, so the result is never left of this frame.
qint32 TRahmenData::RightmostPartnerX() const
{
    qint32 x = X;
    for (const TRahmenData* p : Partners)
        if (p)
            x = std::max(x, p->X);
    return x;
}

int TRahmenData::CountMarkedParents() const
{
    int n = 0;
    for (const TRahmenData* p : Parents)
        if (p && p->Mark != 0)
            ++n;
    return n;
}

// ---- family queries -------------------------------------------------------------

int TRahmenData::CountChildrenWith(const TRahmenData* partner) const
{
    int n = 0;
    for (const TRahmenData* c : Children) {
        if (!c)
            continue;
        if (!partner) {
            if (c->Parents.size() < 2)
                ++n;
        } else if ((c->Parents.size() > 0 && c->Parents[0] == partner)
                   || (c->Parents.size() > 1 && c->Parents[1] == partner)) {
            ++n;
        }
    }
    return n;
}

// Counts the couple's children that stand before the given one. With children A and C of partner P
// and B of another, in the order A, B, C, the index of C with P is 1. A child that is not listed
// or not of this couple gives -1.
int TRahmenData::ChildIndexWith(const TRahmenData* child, const TRahmenData* partner) const
{
    int count = 0;
    for (const TRahmenData* c : Children) {
        if (!c)
            continue;
        if (c == child) {
            if (c->Parents.empty() || (partner && c->HasParent(partner)) || (!partner && c->Parents.size() <= 1))
                return count;
        }
        if (c->HasParent(this) && ((partner && c->HasParent(partner)) || (!partner && c->Parents.size() == 1)))
            ++count;
    }
    return -1;
}

bool TRahmenData::HasChildWithout(const TRahmenData* partner) const
{
    for (const TRahmenData* c : Children)
        if (c && !c->HasParent(partner))
            return true;
    return false;
}

bool TRahmenData::HasSingleParentChild() const
{
    for (const TRahmenData* c : Children)
        if (c && c->Parents.size() < 2)
            return true;
    return false;
}

// True when a line to children starts at this frame itself: for a child with a single parent
// frame, or for a couple whose line this frame owns. A line that starts midway between the
// partners does not count.
bool TRahmenData::HasDescentLine()
{
    if (HasSingleParentChild())
        return true;
    for (TRahmenData* p : Partners)
        if (p && CountChildrenWith(p) > 0 && GetDescentLineOwner(this, p) == this)
            return true;
    return false;
}

// The first child frame with a person decides. Without one the person's own children are asked, so
// the answer does not depend on children being in the chart.
bool TRahmenData::IsFatherOfFirstChild() const
{
    for (const TRahmenData* c : Children)
        if (c && c->Person)
            return c->Person->GetFather() == Person;
    if (!Person)
        return false;
    const int n = Person->OwnChildCount();
    for (int i = 0; i < n; ++i)
        if (TPerson* child = Person->GetOwnChild(i))
            return child->GetFather() == Person;
    return false;
}

bool TRahmenData::SiblingsShareParent(const TRahmenData* frame) const
{
    if (!Person || !frame)
        return false;
    TPerson* father = Person->GetFather();
    TPerson* mother = Person->GetMother();
    // With one known parent this variable holds that parent, whichever it is, which the
    // single-parent case below relies on.
    if (!father)
        father = mother;
    const int parents = Person->ParentCount();
    for (const TRahmenData* s : Siblings) {
        if (!s)
            continue;
        // A sibling counts when it hangs under as many parents as this person has: under both
        // frames when there are two, or under the one frame when there is one. A sibling with just
        // one of two parents says nothing.
        if (parents >= 2 && s->Parents.size() >= 2 && HasBothParentFrames(s, father, mother)) {
            if (frame->Person == father || frame->Person == mother)
                return true;
        } else if (parents == 1 && s->Parents.size() == 1 && s->Parents[0] && s->Parents[0]->Person == father) {
            if (frame->Person == father)
                return true;
        }
    }
    return false;
}

bool TRahmenData::AllLinkedPersonsRepeated() const
{
    // Null entries count as repeated, a frame without a person does not. A frame with no links at
    // all therefore gives true.
    auto repeated = [](const TRahmenData* f) { return !f || (f->Person && f->Person->WorkNumber > 1); };
    for (const TFrameList* list : {&Parents, &Children, &Partners})
        if (!std::all_of(list->begin(), list->end(), repeated))
            return false;
    return std::all_of(Siblings.begin(), Siblings.end(), repeated);
}

// ---- couple geometry ------------------------------------------------------------

TRahmenData* TRahmenData::GetDescentLineOwner(TRahmenData* a, TRahmenData* b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    if (IsLatePartner(a, b)) {
        if (IsLatePartner(b, a))
            return IsFemale(a) ? a : b;
        return b;
    }
    if (IsLatePartner(b, a))
        return a;
    // The positions matter from here on, so the frame with several partners must have been placed.
    // If a has several, only a's partners are examined.
    TRahmenData* c = a->Partners.size() > 1 ? a : (b->Partners.size() > 1 ? b : nullptr);
    if (!c || !c->Placed)
        return nullptr;
    const qint32 lo = std::min(a->X, b->X), hi = std::max(a->X, b->X);
    for (auto it = c->Partners.rbegin(); it != c->Partners.rend(); ++it) {
        TRahmenData* p = *it;
        if (!p || p == a || p == b)
            continue;
        // Another partner stands between the two, so a line from their middle would come out at
        // that one. The partner with fewer partners gets the line, and a on a tie. With a at 0, b
        // at 300 and another partner at 150, the line moves to a or b.
        if (p->X > lo && p->X < hi)
            return a->Partners.size() <= b->Partners.size() ? a : b;
    }
    return nullptr;
}

// The owner's X where the late-partner rule names one, otherwise the middle: partners at 100 and
// 300 give 200. Partners standing in between are not considered here. One missing frame gives the
// other's X, and two give 0.
qint32 TRahmenData::GetDescentLineX(TRahmenData* a, TRahmenData* b)
{
    if (!a && !b)
        return 0;
    if (!a)
        return b->X;
    if (!b)
        return a->X;
    if (IsLatePartner(a, b))
        return IsLatePartner(b, a) && IsFemale(a) ? a->X : b->X;
    if (IsLatePartner(b, a))
        return a->X;
    return (a->X + b->X) / 2;
}

// Finds the leftmost and rightmost X of the couple's children; a null partner means the children
// with exactly one parent frame. Without any child lo and hi stay untouched, so callers set them
// beforehand.
bool TRahmenData::CoupleChildSpan(const TRahmenData* partner, int& count, qint32& lo, qint32& hi) const
{
    count = 0;
    for (const TRahmenData* c : Children) {
        if (!c)
            continue;
        const bool ofCouple = partner ? c->HasParent(partner) : c->Parents.size() == 1;
        if (!ofCouple)
            continue;
        if (count == 0)
            lo = hi = c->X;
        lo = std::min(lo, c->X);
        hi = std::max(hi, c->X);
        ++count;
    }
    return count > 0;
}

bool TRahmenData::DescentLineFits(TRahmenData* partner, int unit, int factor)
{
    int k;
    qint32 c = 0, e = 0;
    if (!CoupleChildSpan(partner, k, c, e))
        return true;
    const double tolerance = double(unit) * factor;
    TRahmenData* owner = partner ? GetDescentLineOwner(partner, this) : this;
    // The line has a fixed X. It fits when it falls inside the children's span or misses it by no
    // more than the tolerance: with unit 100, factor 1 and children from 200 to 400, an owner at
    // 120 is 80 away and fits.
    if (owner) {
        const qint32 g = owner->X;
        if (g >= c && g <= e)
            return true;
        if (g < c)
            return c - g <= tolerance;
        return g - e <= tolerance;
    }
    // Reached only with a partner, as a single parent owns its line. The line may start anywhere
    // between the two, pulled in at both ends. For unit 100 and a couple at 0 and 300 that is 8 to
    // 292; children from 350 to 500 leave a gap of 58, which a tolerance of 100 accepts.
    const qint32 lo = std::min(X, partner->X), hi = std::max(X, partner->X);
    const double d = unit * kChildBlockNarrowing / 2 + 0.5;
    const qint32 o = std::max(c, qint32(std::trunc(lo + d)));
    const qint32 r = std::min(e, qint32(std::trunc(hi - d)));
    return r > o || o - r <= tolerance;
}

// How far the line misses the children beyond the tolerance, as a distance without a direction; 0
// when it fits or there are no such children. A given owner replaces the computed one, except
// without a partner, where this frame is the owner.
int TRahmenData::DescentLineOffset(TRahmenData* partner, int unit, TRahmenData* owner, int factor)
{
    int k;
    qint32 c = 0, e = 0;
    if (!CoupleChildSpan(partner, k, c, e))
        return 0;
    // One child has equal ends, and pulling them in would put the left end right of the other, so
    // only wider blocks are narrowed. With unit 100, children at 200 and 400 become 208 to 392; an
    // owner at 100 is 108 away, which leaves 8 after a tolerance of 100.
    if (k >= 2) {
        const double g = unit * kChildBlockNarrowing / 2 + 0.5;
        c = qint32(std::trunc(c + g));
        e = qint32(std::trunc(e - g));
    }
    const qint64 tolerance = qint64(unit) * factor;
    if (!partner)
        owner = this;
    else if (!owner)
        owner = GetDescentLineOwner(partner, this);
    if (owner) {
        const qint32 x = owner->X;
        if (x >= c && x <= e)
            return 0;
        const qint64 distance = x < c ? c - x : x - e;
        return int(std::max<qint64>(0, distance - tolerance));
    }
    // No owner, so the range between the partners is compared, pulled in by a sixth of the unit.
    // With unit 100, partners at 0 and 200 and one child at 350, the range ends at 184; the gap of
    // 166 less a tolerance of 100 gives 66.
    const qint32 lo = std::min(X, partner->X), hi = std::max(X, partner->X);
    const qint32 o = std::max(c, lo + unit / 6);
    const qint32 r = std::min(e, hi - unit / 6);
    if (r > o)
        return 0;
    return int(std::max<qint64>(0, qint64(o) - r - tolerance));
}

// ---- marking ------------------------------------------------------------------------

namespace {
thread_local quint64 MarkWalkCount = 0;
}  // namespace

quint64 NewMarkWalk()
{
    return ++MarkWalkCount;
}

// Resumes at the given place and moves it on, so a caller that keeps it visits each entry once.
// The place counts list entries for plain lists and group slots for a settled group, so the
// sibling links must not change during a walk.
TRahmenData* NextUnmarkedSibling(const TRahmenData* frame, size_t& at, quint64 walk)
{
    const TSiblingLinks& list = frame->Siblings;
    TSiblingGroup* g = const_cast<TSiblingGroup*>(list.Group());
    if (!g || g->Pending) {
        while (at < list.size()) {
            TRahmenData* y = list[at++];
            if (y && y->Mark == 0)
                return y;
        }
        return nullptr;
    }
    // at counts the group's frames, the frame itself among them
    if (g->MarkRound != walk) {
        g->MarkRound = walk;
        g->MarkHint = 0;
    }
    const TFrameList& frames = g->Frames;
    while (g->MarkHint < frames.size() && (!frames[g->MarkHint] || frames[g->MarkHint]->Mark != 0))
        ++g->MarkHint;
    at = std::max(at, g->MarkHint);
    while (at < frames.size()) {
        TRahmenData* y = frames[at++];
        if (y && y != frame && y->Mark == 0)
            return y;
    }
    return nullptr;
}

// The label must not be 0: that value means unmarked, and visited frames would be entered again
// without end.
void TRahmenData::MarkWalk(qint64 label, bool allLinks, TFrameList* log)
{
    // Depth first, each frame's parents, children, partners and siblings in
    // turn; a frame waits with the place it has reached in its lists.  An
    // explicit stack: a chart's graph can be deeper than the call stack.
    if (Mark != 0)
        return;
    struct TCursor {
        TRahmenData* frame;
        int list;
        size_t at;
    };
    const quint64 walk = NewMarkWalk();
    // Lists 0 to 3 are parents, children, partners and siblings; starting at 2 leaves out the
    // first two and keeps the walk among partners and siblings.
    const int firstList = allLinks ? 0 : 2;
    std::vector<TCursor> stack;
    auto visit = [&](TRahmenData* f) {
        // Marked on entering the stack, not on leaving it, so a frame reached by several paths
        // stands there once. The log therefore has the frames in the order they were reached.
        f->Mark = label;
        if (log)
            log->push_back(f);
        stack.push_back({f, firstList, 0});
    };
    visit(this);
    while (!stack.empty()) {
        TCursor& c = stack.back();
        TRahmenData* next = nullptr;
        while (!next && c.list < 4) {
            if (c.list == 3) {
                next = NextUnmarkedSibling(c.frame, c.at, walk);
            } else {
                const TFrameList& list = c.list == 0 ? c.frame->Parents
                                         : c.list == 1 ? c.frame->Children
                                                       : c.frame->Partners;
                while (c.at < list.size() && !next) {
                    TRahmenData* y = list[c.at++];
                    if (y && y->Mark == 0)
                        next = y;
                }
            }
            if (!next) {
                ++c.list;
                c.at = 0;
            }
        }
        // Visiting pushes onto the stack and can move its storage, so the cursor reference taken
        // above must not be used after this call.
        if (next)
            visit(next);
        else
            stack.pop_back();
    }
}

void TRahmenData::MarkConnected(qint64 label, TFrameList* log)
{
    MarkWalk(label, true, log);
}

// Spreads through partners and siblings as far as they lead, so partners of siblings are marked as
// well, while parents and children are not entered.
void TRahmenData::MarkCouple(TFrameList* log)
{
    MarkWalk(1, false, log);
}

// ---- sibling linking --------------------------------------------------------------

int TRahmenData::ParentCountOfPerson()
{
    if (!m_parentsRead)
        ReadParentsOfPerson();
    return m_parentCount;
}

TMyData* TRahmenData::ParentFamilyOfPerson()
{
    if (!m_parentsRead)
        ReadParentsOfPerson();
    return m_parentFamily;
}

// Reads the count and the family once, as sibling linking asks for them again for each candidate.
// Changes to the person's parents after the first question are not noticed while m_parentsRead
// stays set.
void TRahmenData::ReadParentsOfPerson()
{
    m_parentsRead = true;
    m_parentCount = Person ? Person->ParentCount() : 0;
    m_parentFamily = Person ? Person->GetParentFamily() : nullptr;
}

// Spares a new child the walk over all its siblings: when nothing has changed since the previous
// child's walk, it joins that child's group directly. If the record covers three children and this
// is the fourth and last in the list, the first three are not looked at. False means that nothing
// was done and the full walk is needed.
bool TRahmenData::JoinWalkedSiblings(TRahmenData* p1, TRahmenData* p2)
{
    const TChildWalk& w = p1->m_childWalk;
    // The stamp is tested first, because it also vouches for the frame pointers in the record. A
    // person with a second frame takes the full walk, where duplicates are handled.
    if (w.stamp != SiblingWalkStamp || !IsLoneForGroups() || !Person || !m_samePerson || m_samePerson->size() != 1)
        return false;
    // appended right after the walk, to both parents
    if (p1->Children.size() != w.walked + 1 || p1->Children.back() != this || p2 != w.second
        || (p2 && p2->Children.back() != this))
        return false;
    if (Parents.size() != w.parentFrames || ParentFamilyOfPerson() != w.family
        || ParentCountOfPerson() != w.parentCount)
        return false;
    // the group as the walk left it (its last frame still in it keeps it alive)
    TSiblingGroup* g = w.group;
    // The group may have been deleted since. Its fields are read only after the last joined frame
    // has confirmed that it still belongs to it.
    if (!w.last || w.last->Siblings.m_group != g || g->Version != w.groupVersion || g->Pending
        || !CanEnterGroup(g))
        return false;
    JoinGroupAsMember(g);
    // From now on a new parent for this frame must void the record, as for the children that were
    // walked. The record is moved on to include this child, so the next one can join the same way.
    m_walked = true;
    TChildWalk& next = p1->m_childWalk;
    next.walked = p1->Children.size();
    next.last = this;
    next.groupVersion = g->Version;
    return true;
}

void TRahmenData::RecordChildWalk(TRahmenData* p1, TRahmenData* p2, const TFrameList& siblings)
{
    // The old record is dropped first, so each early return below leaves the parent without one. A
    // first child ends here too, since it has no group yet; recording can start with the second.
    p1->m_childWalk = TChildWalk();
    // a new child of both parents, now in a settled group of exactly the
    // siblings the walk found, in the family's order, none of them given
    // parents by a later child
    const TSiblingGroup* g = Siblings.m_group;
    if (!g || g->Pending || !Person || !m_samePerson || m_samePerson->size() != 1 || p1->Children.back() != this
        || (p2 && p2->Children.back() != this) || g->Frames.size() != siblings.size() + 1 || g->Frames.back() != this
        || !std::equal(siblings.begin(), siblings.end(), g->Frames.begin()))
        return;
    // A sibling with fewer parent frames could still receive some, which would change what a later
    // walk finds.
    for (const TRahmenData* c : siblings)
        if (c->Parents.size() < Parents.size())
            return;
    // All children are flagged, not just the siblings found, because new parents could also turn a
    // child that was passed over into a sibling.
    for (TRahmenData* c : p1->Children)
        if (c)
            c->m_walked = true;
    TChildWalk& w = p1->m_childWalk;
    w.stamp = SiblingWalkStamp;
    w.walked = p1->Children.size();
    w.last = this;
    w.group = Siblings.m_group;
    w.groupVersion = g->Version;
    w.second = p2;
    w.family = ParentFamilyOfPerson();
    w.parentCount = ParentCountOfPerson();
    w.parentFrames = Parents.size();
}

// Links this frame with those children of its first parent that are its siblings; with two parent
// frames they must be children of both. Without parent frames nothing happens. Calling it again
// adds what has become possible in the meantime.
void TRahmenData::LinkSiblings()
{
    if (Parents.empty())
        return;
    TRahmenData* p1 = Parents[0];
    TRahmenData* p2 = Parents.size() > 1 ? Parents[1] : nullptr;
    if (!p1)
        return;
    if (JoinWalkedSiblings(p1, p2))
        return;
    // a walk of a frame without siblings may be kept for the next child
    const bool lone = IsLoneForGroups();
    TFrameList found;
    TSiblingLinker linker(this);
    if (p2)
        linker.StampChildrenOf(p2);
    // Walked by index, not copied (a copy per child of a wide family adds up
    // to the square of its size): linking adds no child to p1, each
    // candidate stands in its list already.
    const TFrameList& candidates = p1->Children;
    for (size_t i = 0; i < candidates.size(); ++i) {
        TRahmenData* c = candidates[i];
        if (!c || c == this)
            continue;
        // a sibling already linked needs no more when it has as many parents
        if (linker.IsListed(c) && Parents.size() <= c->Parents.size())
            continue;
        bool candidate;
        if (!p2)
            candidate = c->Parents.size() <= 1 && c->Person && Person && c->ParentCountOfPerson() == ParentCountOfPerson();
        else
            candidate = linker.IsStampedChild(c);
        if (!candidate)
            continue;
        // Sharing parent frames is not enough by itself: the two must come from the same parent
        // family, or both hang under the same single frame.
        const bool sameFamily = c->Person && Person && c->ParentFamilyOfPerson()
                                && c->ParentFamilyOfPerson() == ParentFamilyOfPerson();
        const bool sameSingleParent = c->Parents.size() == 1 && Parents.size() == 1 && c->Parents[0] == Parents[0];
        if (!sameFamily && !sameSingleParent)
            continue;
        linker.Link(c);
        if (lone)
            found.push_back(c);
        // A sibling with fewer parent frames is hung under this frame's parents, so that both end
        // up under the same ones.
        if (Parents.size() > c->Parents.size()) {
            TRahmenData::LinkParentChild(p1, c);
            if (p2) {
                TRahmenData::LinkParentChild(p2, c);
            }
        }
    }
    if (lone)
        RecordChildWalk(p1, p2, found);
}

void TRahmenData::JoinSiblings(TRahmenData* other)
{
    // First completes this frame's siblings, so that the other one is joined with all of them and
    // not just with those linked so far.
    LinkSiblings();
    if (other && other != this) {
        TRahmenData::LinkSiblingPair(other, this);
        // A sibling without parent frames takes over this frame's, at most two. This has to come
        // before its own LinkSiblings, which does nothing without parents.
        if (other->Parents.empty() && !Parents.empty()) {
            for (size_t i = 0; i < 2 && i < Parents.size(); ++i)
                TRahmenData::LinkParentChild(Parents[i], other);
        }
        other->LinkSiblings();
        // every sibling of one joins the other (links are two-way, so each
        // already lists the one it came from)
        // (by index: linking changes the lists of the two and of s, not the
        // one walked)
        // Two settled frames of one group list each other's siblings
        // already; a frame still being linked into this one's group, that
        // has reached its first frames in order, reaches the rest in order.
        auto settledTogether = [&] {
            const TSiblingGroup* g = Siblings.m_group;
            return g && g == other->Siblings.m_group && !g->Pending;
        };
        // The other frame has reached the group's first frames without a gap: in a group of five,
        // three links with the last at index 2. The remaining links would follow in order, so it
        // is settled at once, with the result that linking them singly would give.
        if (TSiblingGroup* g = Siblings.m_group; g && g->Pending == other && Siblings.InGroupList()
                                                  && HasSibling(other) && g->PendingInOrder
                                                  && g->PendingLinks == g->PendingLastIndex + 1) {
            g->Pending = nullptr;
            ++g->Version;
            TFrameList().swap(other->Siblings.m_list);
        } else if (!settledTogether()) {
            TSiblingLinker toOther(other);
            for (size_t i = 0; i < Siblings.size(); ++i)
                toOther.Link(Siblings[i]);
        }
        // Asked again, because linking into the other frame may have settled the group or
        // dissolved it.
        if (!settledTogether()) {
            TSiblingLinker toThis(this);
            for (size_t i = 0; i < other->Siblings.size(); ++i)
                toThis.Link(other->Siblings[i]);
        }
        other->LinkSiblings();
    }
    LinkSiblings();
}

// Goes through the siblings of the children and hangs those under this frame that are children of
// its person according to the data. Half-siblings by another parent fail that test and stay where
// they are.
void TRahmenData::AdoptChildrenOfSiblings()
{
    if (!Person)
        return;
    // Runs from the end, so children appended by the linking are not visited themselves; their
    // places lie behind the index. The bound is tested again because a refused link can also
    // shorten the list.
    for (int i = int(Children.size()) - 1; i >= 0; --i) {
        if (i >= int(Children.size()) || !Children[i])
            continue;
        const TFrameList siblings = Children[i]->Siblings.ToList();
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
            TRahmenData* s = *it;
            if (s && s->Person && Person->IsParentOf(s->Person)) {
                TRahmenData::LinkParentChild(this, s);
            }
        }
    }
}

}  // namespace wzk
