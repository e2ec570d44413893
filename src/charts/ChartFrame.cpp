#include "charts/ChartFrame.h"

#include "core/Person.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace wzk {

qint32 ChartFrameCount = 0;

namespace {

// The share of a frame by which the ends of a children's block are pulled in
// for its line.
constexpr double kChildBlockNarrowing = 0.15;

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

void RemoveFirst(TFrameList& list, const TRahmenData* frame)
{
    auto it = std::find(list.begin(), list.end(), frame);
    if (it != list.end())
        list.erase(it);
}

void ReplaceAll(TFrameList& list, const TRahmenData* oldFrame, TRahmenData* newFrame)
{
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
TFramesOfPerson& FramesOfPerson()
{
    thread_local TFramesOfPerson frames;
    return frames;
}

// The round of the sibling linker below; frames carry the round in which
// they were found in a list.
thread_local quint32 SiblingLinkRound = 0;

}  // namespace

// Links one frame with many as LinkSiblingPair does, each link in constant
// time: which frames the frame's list holds, and which lists hold a frame of
// its person, is stamped on the frames once.  Links are kept two-way, so a
// frame in the list also lists this one.  Any other case (a person with a
// second frame on either side) takes the plain way.
class TSiblingLinker {
public:
    explicit TSiblingLinker(TRahmenData* frame)
        : m_frame(frame)
        , m_round(++SiblingLinkRound)
    {
        for (TRahmenData* s : frame->Siblings)
            if (s)
                s->m_inList = s->m_holdsPerson = m_round;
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
        bool personListed = !s->Person || !x->Person || s->m_holdsPerson == m_round;
        // only another frame of the person can be listed already
        if (!personListed && s->m_samePerson && s->m_samePerson->size() > 1)
            for (const TRahmenData* g : *s->m_samePerson)
                if (g->m_inList == m_round && g->Person == s->Person)
                    personListed = true;
        if (personListed) {
            TRahmenData::LinkSiblingPair(s, x);
            if (x->HasSibling(s))
                s->m_inList = s->m_holdsPerson = m_round;
            return;
        }
        s->Siblings.push_back(x);
        x->Siblings.push_back(s);
        s->m_inList = s->m_holdsPerson = m_round;
    }

private:
    TRahmenData* m_frame = nullptr;
    quint32 m_round = 0;
};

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
    LinkSiblings();
    for (auto it = Children.rbegin(); it != Children.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemoveParent(this);
    for (auto it = Parents.rbegin(); it != Parents.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemoveChild(this);
    for (auto it = Partners.rbegin(); it != Partners.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemovePartner(this);
    for (auto it = Siblings.rbegin(); it != Siblings.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemoveSibling(this);
    if (Person && Person->WorkNumber > 0)
        --Person->WorkNumber;
    if (m_samePerson) {
        RemoveFirst(*m_samePerson, this);
        if (m_samePerson->empty())
            FramesOfPerson().erase(m_shownPerson);
    }
}

// ---- linking ---------------------------------------------------------------

bool TRahmenData::AddTo(TFrameList& list, TRahmenData* frame, bool samePersonThere)
{
    if (!frame || frame == this || samePersonThere)
        return false;
    list.push_back(frame);
    return true;
}

bool TRahmenData::AddParent(TRahmenData* frame)
{
    return AddTo(Parents, frame, frame && HasParentPerson(frame->Person));
}

bool TRahmenData::AddChild(TRahmenData* frame)
{
    return AddTo(Children, frame, frame && HasChildPerson(frame->Person));
}

bool TRahmenData::AddPartner(TRahmenData* frame)
{
    return AddTo(Partners, frame, frame && HasPartnerPerson(frame->Person));
}

bool TRahmenData::AddSibling(TRahmenData* frame)
{
    return AddTo(Siblings, frame, frame && HasSiblingPerson(frame->Person));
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
    const bool aHas = std::find(aList.begin(), aList.end(), b) != aList.end();
    const bool bHas = std::find(bList.begin(), bList.end(), a) != bList.end();
    const bool aOk = aHas || (a->*addToA)(b);
    const bool bOk = bHas || (b->*addToB)(a);
    if (aOk && bOk)
        return true;
    if (aOk)
        aList.erase(std::remove(aList.begin(), aList.end(), b), aList.end());
    if (bOk)
        bList.erase(std::remove(bList.begin(), bList.end(), a), bList.end());
    return false;
}

}  // namespace

bool TRahmenData::LinkParentChild(TRahmenData* parent, TRahmenData* child)
{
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
    return LinkTwoWays(a, a->Siblings, &TRahmenData::AddSibling, b, b->Siblings, &TRahmenData::AddSibling);
}

void TRahmenData::LinkSiblingGroup(const TFrameList& group)
{
    for (TRahmenData* x : group) {
        if (!x)
            continue;
        TSiblingLinker linker(x);
        for (TRahmenData* y : group)
            linker.Link(y);
    }
}

void TRahmenData::RemoveParent(TRahmenData* frame) { RemoveFirst(Parents, frame); }
void TRahmenData::RemoveChild(TRahmenData* frame) { RemoveFirst(Children, frame); }
void TRahmenData::RemoveSibling(TRahmenData* frame) { RemoveFirst(Siblings, frame); }
void TRahmenData::RemovePartner(TRahmenData* frame) { RemoveFirst(Partners, frame); }

void TRahmenData::UnlinkSiblings()
{
    for (auto it = Siblings.rbegin(); it != Siblings.rend(); ++it)
        if (*it && *it != this)
            (*it)->RemoveSibling(this);
    Siblings.clear();
}

void TRahmenData::ReplaceParent(TRahmenData* o, TRahmenData* n) { ReplaceAll(Parents, o, n); }
void TRahmenData::ReplaceChild(TRahmenData* o, TRahmenData* n) { ReplaceAll(Children, o, n); }
void TRahmenData::ReplacePartner(TRahmenData* o, TRahmenData* n) { ReplaceAll(Partners, o, n); }
void TRahmenData::ReplaceSibling(TRahmenData* o, TRahmenData* n) { ReplaceAll(Siblings, o, n); }

// ---- membership and lookup ------------------------------------------------------

bool TRahmenData::HasParentPerson(const TPerson* person) const { return ListHasPerson(Parents, person); }
bool TRahmenData::HasParent(const TRahmenData* frame) const { return ListHas(Parents, frame); }
bool TRahmenData::HasChildPerson(const TPerson* person) const
{
    return person && ListHasPerson(Children, person);
}
int TRahmenData::HasChild(const TRahmenData* frame) const { return ListHas(Children, frame) ? 1 : 0; }
bool TRahmenData::HasPartnerPerson(const TPerson* person) const { return ListHasPerson(Partners, person); }
bool TRahmenData::HasPartner(const TRahmenData* frame) const { return ListHas(Partners, frame); }
bool TRahmenData::HasSiblingPerson(const TPerson* person) const { return ListHasPerson(Siblings, person); }
bool TRahmenData::HasSibling(const TRahmenData* frame) const { return ListHas(Siblings, frame); }
TRahmenData* TRahmenData::FindParent(const TPerson* p) const { return ListFindPerson(Parents, p); }
TRahmenData* TRahmenData::FindChild(const TPerson* p) const { return ListFindPerson(Children, p); }
TRahmenData* TRahmenData::FindPartner(const TPerson* p) const { return ListFindPerson(Partners, p); }
TRahmenData* TRahmenData::FindSibling(const TPerson* p) const { return ListFindPerson(Siblings, p); }

TRahmenData* TRahmenData::OtherParent(const TRahmenData* frame) const
{
    for (TRahmenData* p : Parents)
        if (p && p != frame)
            return p;
    return nullptr;
}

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

bool TRahmenData::HasDescentLine()
{
    if (HasSingleParentChild())
        return true;
    for (TRahmenData* p : Partners)
        if (p && CountChildrenWith(p) > 0 && GetDescentLineOwner(this, p) == this)
            return true;
    return false;
}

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
    if (!father)
        father = mother;
    const int parents = Person->ParentCount();
    for (const TRahmenData* s : Siblings) {
        if (!s)
            continue;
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
    for (const TFrameList* list : {&Parents, &Children, &Partners, &Siblings})
        for (const TRahmenData* f : *list)
            if (f && (!f->Person || f->Person->WorkNumber <= 1))
                return false;
    return true;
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
    TRahmenData* c = a->Partners.size() > 1 ? a : (b->Partners.size() > 1 ? b : nullptr);
    if (!c || !c->Placed)
        return nullptr;
    const qint32 lo = std::min(a->X, b->X), hi = std::max(a->X, b->X);
    for (auto it = c->Partners.rbegin(); it != c->Partners.rend(); ++it) {
        TRahmenData* p = *it;
        if (!p || p == a || p == b)
            continue;
        if (p->X > lo && p->X < hi)
            return a->Partners.size() <= b->Partners.size() ? a : b;
    }
    return nullptr;
}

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
    if (owner) {
        const qint32 g = owner->X;
        if (g >= c && g <= e)
            return true;
        if (g < c)
            return c - g <= tolerance;
        return g - e <= tolerance;
    }
    const qint32 lo = std::min(X, partner->X), hi = std::max(X, partner->X);
    const double d = unit * kChildBlockNarrowing / 2 + 0.5;
    const qint32 o = std::max(c, qint32(std::trunc(lo + d)));
    const qint32 r = std::min(e, qint32(std::trunc(hi - d)));
    return r > o || o - r <= tolerance;
}

int TRahmenData::DescentLineOffset(TRahmenData* partner, int unit, TRahmenData* owner, int factor)
{
    int k;
    qint32 c = 0, e = 0;
    if (!CoupleChildSpan(partner, k, c, e))
        return 0;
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
    const qint32 lo = std::min(X, partner->X), hi = std::max(X, partner->X);
    const qint32 o = std::max(c, lo + unit / 6);
    const qint32 r = std::min(e, hi - unit / 6);
    if (r > o)
        return 0;
    return int(std::max<qint64>(0, qint64(o) - r - tolerance));
}

// ---- marking ------------------------------------------------------------------------

void TRahmenData::MarkWalk(qint64 label, bool allLinks, TFrameList* log)
{
    if (Mark != 0)
        return;
    // An explicit stack: a chart's graph can be deeper than the call stack.
    std::vector<TRahmenData*> stack{this};
    while (!stack.empty()) {
        TRahmenData* f = stack.back();
        stack.pop_back();
        if (f->Mark != 0)
            continue;
        f->Mark = label;
        if (log)
            log->push_back(f);
        for (const TFrameList* list : {&f->Siblings, &f->Partners, &f->Children, &f->Parents}) {
            if (!allLinks && (list == &f->Children || list == &f->Parents))
                continue;
            for (auto it = list->rbegin(); it != list->rend(); ++it)
                if (*it && (*it)->Mark == 0)
                    stack.push_back(*it);
        }
    }
}

void TRahmenData::MarkConnected(qint64 label, TFrameList* log)
{
    MarkWalk(label, true, log);
}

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

void TRahmenData::ReadParentsOfPerson()
{
    m_parentsRead = true;
    m_parentCount = Person ? Person->ParentCount() : 0;
    m_parentFamily = Person ? Person->GetParentFamily() : nullptr;
}

void TRahmenData::LinkSiblings()
{
    if (Parents.empty())
        return;
    TRahmenData* p1 = Parents[0];
    TRahmenData* p2 = Parents.size() > 1 ? Parents[1] : nullptr;
    if (!p1)
        return;
    TSiblingLinker linker(this);
    if (p2)
        linker.StampChildrenOf(p2);
    // Walked by index, not copied (a copy per child of a wide family adds up
    // to the square of its size): linking adds no child to p1, each
    // candidate stands in its list already.
    const TFrameList& candidates = p1->Children;
    // (a new frame's list is made to size once; a grown list keeps growing
    // by doubling, or each call would copy it)
    if (Siblings.empty())
        Siblings.reserve(candidates.size());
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
        const bool sameFamily = c->Person && Person && c->ParentFamilyOfPerson()
                                && c->ParentFamilyOfPerson() == ParentFamilyOfPerson();
        const bool sameSingleParent = c->Parents.size() == 1 && Parents.size() == 1 && c->Parents[0] == Parents[0];
        if (!sameFamily && !sameSingleParent)
            continue;
        linker.Link(c);
        if (Parents.size() > c->Parents.size()) {
            TRahmenData::LinkParentChild(p1, c);
            if (p2) {
                TRahmenData::LinkParentChild(p2, c);
            }
        }
    }
}

void TRahmenData::JoinSiblings(TRahmenData* other)
{
    LinkSiblings();
    if (other && other != this) {
        TRahmenData::LinkSiblingPair(other, this);
        if (other->Parents.empty() && !Parents.empty()) {
            for (size_t i = 0; i < 2 && i < Parents.size(); ++i)
                TRahmenData::LinkParentChild(Parents[i], other);
        }
        other->LinkSiblings();
        // every sibling of one joins the other (links are two-way, so each
        // already lists the one it came from)
        // (by index: linking changes the lists of the two and of s, not the
        // one walked)
        {
            TSiblingLinker toOther(other);
            for (size_t i = 0; i < Siblings.size(); ++i)
                toOther.Link(Siblings[i]);
        }
        {
            TSiblingLinker toThis(this);
            for (size_t i = 0; i < other->Siblings.size(); ++i)
                toThis.Link(other->Siblings[i]);
        }
        other->LinkSiblings();
    }
    LinkSiblings();
}

void TRahmenData::AdoptChildrenOfSiblings()
{
    if (!Person)
        return;
    for (int i = int(Children.size()) - 1; i >= 0; --i) {
        if (i >= int(Children.size()) || !Children[i])
            continue;
        const TFrameList siblings = Children[i]->Siblings;
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
            TRahmenData* s = *it;
            if (s && s->Person && Person->IsParentOf(s->Person)) {
                TRahmenData::LinkParentChild(this, s);
            }
        }
    }
}

}  // namespace wzk
