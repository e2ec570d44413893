#include "core/KinshipWalks.h"

#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Person.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <vector>

namespace wzk {

qint32 CommonAncestorGen1 = 0;
qint32 CommonAncestorGen2 = 0;

namespace {

using namespace familytags;

inline bool IsMarked(const TPerson* p) { return p->WorkNumber > 0; }

inline int SignOf(qint64 v) { return (v > 0) - (v < 0); }

TMyData* FamilyRecordOf(const TMyData* line)
{
    return (line && AllData) ? AllData->GetRecord(kFam, line->GetValue()) : nullptr;
}

// The child sequence in order: family by family of the FAMS lines, every CHIL
// line; a line naming nobody gives null when withMissing is set.  Lines
// naming a missing family are passed over without repairing anything: a walk
// must not change the data.
void ChildSequence(const TPerson* p, std::vector<TPerson*>& out, bool withMissing)
{
    for (const auto& e : p->Data->Children()) {
        if (!e.Node || e.Node->GetTag() != kFams)
            continue;
        const TMyData* family = FamilyRecordOf(e.Node.get());
        if (!family)
            continue;
        for (const auto& c : family->Children()) {
            if (!c.Node || c.Node->GetTag() != kChil)
                continue;
            TPerson* child = GetLinkedPerson(c.Node.get());
            if (child || withMissing)
                out.push_back(child);
        }
    }
}

// The partner of each own family in FAMS order (null where a family has
// none or its record is missing).
void PartnerSequence(TPerson* p, std::vector<TPerson*>& out)
{
    // One pass over the lines: found by index, each family would be
    // counted and searched for again.
    for (const auto& e : p->Data->Children())
        if (e.Node && e.Node->GetTag() == kFams)
            out.push_back(GetOtherPartner(FamilyRecordOf(e.Node.get()), p));
}

// The first HUSB or WIFE person of every parent family, in FAMC order.
void ParentSequence(const TPerson* p, const QString& role, std::vector<TPerson*>& out)
{
    for (const auto& e : p->Data->Children()) {
        if (!e.Node || e.Node->GetTag() != kFamc)
            continue;
        const TMyData* family = FamilyRecordOf(e.Node.get());
        if (TMyData* line = family ? family->FindChild(role) : nullptr)
            out.push_back(GetLinkedPerson(line));
    }
}

}  // namespace

// ---- generation depths ------------------------------------------------------------------

namespace {

// Marks every person reached with its depth (WorkNumber) and gives the
// greatest depth met.  Preorder with the visit test at the time a person is
// taken from the stack: pushRelatives puts a person's relatives on the stack,
// the one to visit first last, so that a line is followed to its end before
// the next, as a recursive walk does.  A missing relative counts as depth 0;
// a person marked before answers with its mark.
template <class PushRelatives>
int MarkDepths(TPerson* person, int depth, PushRelatives pushRelatives)
{
    if (!person)
        return 0;
    struct Item {
        TPerson* person = nullptr;
        int depth;
    };
    std::vector<Item> stack{{person, depth}};
    int best = INT_MIN;
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        if (!it.person) {
            best = std::max(best, 0);
            continue;
        }
        if (it.person->WorkNumber != 0) {
            best = std::max(best, qint32(it.person->WorkNumber));
            continue;
        }
        it.person->WorkNumber = it.depth;
        best = std::max(best, it.depth);
        pushRelatives(it.person, [&](TPerson* relative) { stack.push_back({relative, it.depth + 1}); });
    }
    return best;
}

}  // namespace

int AncestorDepth(TPerson* person, int depth)
{
    return MarkDepths(person, depth, [](TPerson* p, auto push) {
        TPerson* father = p->GetFather();
        TPerson* mother = p->GetMother();
        push(mother);
        push(father);
    });
}

namespace {

// Level by level, so that a pedigree collapse or a loop costs each person once.
template <typename Next>
int CountGenerations(TPerson* person, int cap, Next next)
{
    if (!person)
        return 0;
    QSet<TPerson*> seen{person};
    QList<TPerson*> level{person};
    QList<TPerson*> following;
    int generations = 0;
    while (true) {
        following.clear();
        for (TPerson* p : level) {
            next(p, [&](TPerson* q) {
                if (q && !seen.contains(q)) {
                    seen.insert(q);
                    following.append(q);
                }
            });
        }
        if (following.isEmpty())
            return generations;
        if (++generations > cap)
            return cap + 1;
        level.swap(following);
    }
}

}  // namespace

int CountAncestorGenerations(TPerson* person, int cap)
{
    return CountGenerations(person, cap, [](TPerson* p, auto push) {
        push(p->GetFather());
        push(p->GetMother());
    });
}

int CountDescendantGenerations(TPerson* person, int cap)
{
    QList<TPerson*> children;
    return CountGenerations(person, cap, [&children](TPerson* p, auto push) {
        children.clear();
        p->CollectChildren(children);
        for (TPerson* child : children)
            push(child);
    });
}

int DescendantDepth(TPerson* person, int depth)
{
    std::vector<TPerson*> children;
    return MarkDepths(person, depth, [&](TPerson* p, auto push) {
        // The last child is visited first: it goes on the stack last.
        children.clear();
        ChildSequence(p, children, true);
        for (TPerson* c : children)
            push(c);
    });
}

// ---- common ancestor ----------------------------------------------------------------------

TPerson* FindCommonAncestor(TPerson* person, int generation)
{
    // The walk combines the answers of both parents after both are known, so
    // it keeps one frame per open person, as a call stack would.
    struct Frame {
        TPerson* person = nullptr;
        int generation;
        int next;       // generation of the parents
        int stage;      // 0 entered, 1 father answered, 2 mother answered
        TPerson* fromFather = nullptr;
    };
    std::vector<Frame> frames;
    TPerson* answer = nullptr;

    auto enter = [&](TPerson* p, int g) {
        if (!p) {
            answer = nullptr;
            return;
        }
        frames.push_back({p, g, 0, 0, nullptr});
    };

    enter(person, generation);
    while (!frames.empty()) {
        const size_t top = frames.size() - 1;
        Frame& f = frames[top];
        TPerson* p = f.person;
        switch (f.stage) {
        case 0: {
            const qint64 w = p->WorkNumber;
            if (w == 0) {
                p->WorkNumber = f.generation;
                f.next = f.generation > 0 ? f.generation + 1 : f.generation - 1;
                f.stage = 1;
                enter(p->GetFather(), f.next);  // may reallocate: f is not used after
            } else if (SignOf(w) == SignOf(f.generation)) {
                answer = nullptr;  // reached before from the same side
                frames.pop_back();
            } else {
                if (CommonAncestorGen1 == 0 || qAbs(qint64(CommonAncestorGen1)) > qAbs(w))
                    CommonAncestorGen1 = qint32(w);
                if (CommonAncestorGen2 == 0 || qAbs(CommonAncestorGen2) > qAbs(f.generation))
                    CommonAncestorGen2 = f.generation;
                p->Index = f.generation;
                answer = p;
                frames.pop_back();
            }
            break;
        }
        case 1: {
            f.fromFather = answer;
            f.stage = 2;
            const int next = f.next;
            enter(p->GetMother(), next);
            break;
        }
        default: {
            TPerson* a = f.fromFather;
            TPerson* b = answer;
            frames.pop_back();
            if (!a)
                answer = b;
            else if (!b)
                answer = a;
            else {
                const qint64 sa = qAbs(a->WorkNumber) + qAbs(qint64(a->Index));
                const qint64 sb = qAbs(b->WorkNumber) + qAbs(qint64(b->Index));
                answer = sb < sa ? b : a;
            }
            break;
        }
        }
    }
    return answer;
}

// ---- connected groups ------------------------------------------------------------------------

void MarkConnectedGroup(TPerson* person, int group) { MarkConnectedGroupFrom(person, group, 0); }

void MarkConnectedGroupFrom(TPerson* person, int group, int generation)
{
    if (!person)
        return;
    if (person->Group != 0) {
        // Already in a group: it only takes the generation of this way.
        person->WorkNumber = generation;
        return;
    }
    // Every person is marked when first reached, with the generation of that
    // way, and put on the work list once: a family of thousands of children
    // gives each child's siblings once instead of once per child.
    struct Item {
        TPerson* person = nullptr;
        int generation;
    };
    std::vector<Item> stack;
    const auto reach = [&](TPerson* x, int g) {
        if (!x || x->Group != 0)
            return;
        x->Group = group;
        x->WorkNumber = g;
        stack.push_back({x, g});
    };
    // The parent families whose children were reached as siblings: every
    // further child of one has the same siblings (and the first one).
    QSet<const TMyData*> siblingsReached;
    std::vector<TPerson*> list;
    QList<TPerson*> siblings;
    reach(person, generation);
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        TPerson* p = it.person;
        const int g = it.generation;
        // Fathers, mothers, partners, children, siblings.
        list.clear();
        ParentSequence(p, kHusb, list);
        for (TPerson* x : list)
            reach(x, g + 1);
        list.clear();
        ParentSequence(p, kWife, list);
        for (TPerson* x : list)
            reach(x, g + 1);
        list.clear();
        PartnerSequence(p, list);
        for (TPerson* x : list)
            reach(x, g);
        list.clear();
        ChildSequence(p, list, false);
        for (TPerson* x : list)
            reach(x, g - 1);
        const TMyData* parents = FamilyRecordOf(p->Data->FindChild(kFamc));
        if (parents && !siblingsReached.contains(parents)) {
            siblingsReached.insert(parents);
            siblings.clear();
            p->CollectSiblings(siblings);
            for (TPerson* x : siblings)
                reach(x, g);
        }
    }
}

// ---- ancestor table ---------------------------------------------------------------------------

void FillAncestorTable(TPerson* person, QList<TPerson*>& table) { FillAncestorTableFrom(person, table, 1); }

void FillAncestorTableFrom(TPerson* person, QList<TPerson*>& table, qint64 position)
{
    struct Item {
        TPerson* person = nullptr;
        qint64 position;
    };
    std::vector<Item> stack{{person, position}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        if (it.position < 0 || it.position >= table.size())
            continue;
        table[it.position] = it.person;
        if (!it.person)
            continue;
        if (TPerson* mother = it.person->GetMother())
            stack.push_back({mother, 2 * it.position + 1});
        if (TPerson* father = it.person->GetFather())
            stack.push_back({father, 2 * it.position});
    }
}

// ---- placement tests ---------------------------------------------------------------------------

bool ParentsMarked(TPerson* person)
{
    if (!person)
        return true;
    TPerson* father = person->GetFather();
    TPerson* mother = person->GetMother();
    return (!father || IsMarked(father)) && (!mother || IsMarked(mother));
}

bool PartnersMarked(TPerson* person, bool withChildren)
{
    if (!person)
        return true;
    std::vector<TPerson*> list;
    PartnerSequence(person, list);
    for (TPerson* partner : list)
        if (partner && !IsMarked(partner))
            return false;
    if (withChildren) {
        list.clear();
        ChildSequence(person, list, false);
        for (TPerson* child : list)
            if (!IsMarked(child))
                return false;
    }
    return true;
}

bool AllSiblingsMarked(TPerson* person)
{
    const TMyData* family = person ? person->GetParentFamily() : nullptr;
    if (!family)
        return true;
    for (const auto& c : family->Children()) {
        if (!c.Node || c.Node->GetTag() != kChil)
            continue;
        TPerson* child = GetLinkedPerson(c.Node.get());
        // a sibling on the direct line counts as placed
        if (child && child != person && child->Group <= 0 && child->WorkNumber == 0)
            return false;
    }
    return true;
}

int ParentFamilySiblingCount(TPerson* person)
{
    const TMyData* family = person ? person->GetParentFamily() : nullptr;
    return family ? FamilyChildCount(family) - 1 : 0;
}

TPerson* FindChildWithNumber(TPerson* person, int n)
{
    if (!person)
        return nullptr;
    std::vector<TPerson*> children;
    ChildSequence(person, children, false);
    for (auto r = children.rbegin(); r != children.rend(); ++r)
        if ((*r)->WorkNumber == qint64(n))
            return *r;
    return nullptr;
}

// ---- relationship search ------------------------------------------------------------------------

namespace {

// The relatives of the person in the order of the relationship search, each
// with the step that leads to it.
template <class Visit>
bool VisitRelatives(TPerson* person, Visit visit)
{
    if (const TMyData* parents = person->GetParentFamily()) {
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        GetPartners(parents, husband, wife);
        if (visit(husband, TKinStep::Up) || visit(wife, TKinStep::Up))
            return true;
    }
    const auto& lines = person->Data->Children();
    for (auto r = lines.rbegin(); r != lines.rend(); ++r) {
        if (!r->Node || r->Node->GetTag() != kFams)
            continue;
        const TMyData* family = FamilyRecordOf(r->Node.get());
        if (!family)
            continue;
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        GetPartners(family, husband, wife);
        if (husband != person && visit(husband, TKinStep::Partner))
            return true;
        if (wife != person && visit(wife, TKinStep::Partner))
            return true;
        const auto& members = family->Children();
        for (auto c = members.rbegin(); c != members.rend(); ++c)
            if (c->Node && c->Node->GetTag() == kChil && visit(GetLinkedPerson(c->Node.get()), TKinStep::Down))
                return true;
    }
    return false;
}

}  // namespace

bool ExpandRelatives(TPerson* person, TPerson* target, QList<TPerson*>& queue)
{
    if (!target || !person)
        return false;
    const qint64 number = person->WorkNumber + 1;
    // True when the relative is the target; others join the queue.
    return VisitRelatives(person, [&](TPerson* x, TKinStep) {
        if (!x || x->WorkNumber != 0)
            return false;
        x->WorkNumber = number;
        if (x == target)
            return true;
        queue.append(x);
        return false;
    });
}

TPerson* OtherParent(TPerson* child, TPerson* person)
{
    if (!child || !person)
        return nullptr;
    if (child->GetFather() == person)
        return child->GetMother();
    if (child->GetMother() == person)
        return child->GetFather();
    return nullptr;
}

// ---- lineage colours -----------------------------------------------------------------------------

void ColorDescendants(TPerson* person)
{
    if (!person)
        return;
    // A child is tested when its turn comes, after its elder siblings' lines
    // have been coloured, as the recursive walk does.
    std::vector<TPerson*> stack;
    std::vector<TPerson*> children;
    ChildSequence(person, children, false);
    stack.assign(children.begin(), children.end());
    while (!stack.empty()) {
        TPerson* c = stack.back();
        stack.pop_back();
        if (c->Color != -1)
            continue;
        c->Color = kDescendantColor;
        c->ColorDepth = -1;
        children.clear();
        ChildSequence(c, children, false);
        stack.insert(stack.end(), children.begin(), children.end());
    }
}

void ColorAncestors(TPerson* person)
{
    if (!person)
        return;
    // One entry per parent still to be looked at: the child and which parent.
    struct Item {
        TPerson* child = nullptr;
        bool father;
    };
    std::vector<Item> stack{{person, false}, {person, true}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        TPerson* child = it.child;
        TPerson* parent = it.father ? child->GetFather() : child->GetMother();
        if (!parent || parent->Color != -1)
            continue;
        const int depth = child->ColorDepth;
        if (it.father) {
            parent->Color = depth == 0 ? kFatherLineColor : child->Color;
        } else if (depth == 0) {
            parent->Color = kMotherLineColor;
        } else if (depth == 1) {
            parent->Color = child->GetSex() == 1 ? kFathersMotherLineColor : kMothersMotherLineColor;
        } else {
            parent->Color = child->Color;
        }
        parent->ColorDepth = depth + 1;
        stack.push_back({parent, false});
        stack.push_back({parent, true});
    }
}

TPerson* FirstColoredChild(TPerson* person)
{
    if (!person)
        return nullptr;
    std::vector<TPerson*> children;
    ChildSequence(person, children, false);
    for (auto r = children.rbegin(); r != children.rend(); ++r)
        if ((*r)->Color != -1 && (*r)->ColorDepth >= 0)
            return *r;
    return nullptr;
}

// ---- lines that hold under pedigree collapse and loops --------------------------------

namespace {

// Shortest generation distance of every ancestor (the person 0), breadth
// first, father before mother; Down names the child through which each
// ancestor was reached first.
void ShortestAncestorDistances(TPerson* person, QHash<TPerson*, int>& distance, QHash<TPerson*, TPerson*>& down,
                               QList<TPerson*>* order)
{
    if (!person)
        return;
    QList<TPerson*> queue{person};
    distance.insert(person, 0);
    for (qsizetype head = 0; head < queue.size(); ++head) {
        TPerson* x = queue[head];
        if (order)
            order->append(x);
        const int d = distance.value(x);
        for (TPerson* parent : {x->GetFather(), x->GetMother()})
            if (parent && !distance.contains(parent)) {
                distance.insert(parent, d + 1);
                down.insert(parent, x);
                queue.append(parent);
            }
    }
}

// The line from the ancestor's child down to the person.
QList<TPerson*> LineDown(TPerson* ancestor, const QHash<TPerson*, TPerson*>& down)
{
    QList<TPerson*> line;
    for (TPerson* x = down.value(ancestor); x; x = down.value(x))
        line.append(x);
    return line;
}

}  // namespace

TCommonAncestry FindNearestCommonAncestor(TPerson* first, TPerson* second)
{
    TCommonAncestry result;
    if (!first || !second)
        return result;
    QHash<TPerson*, int> d1, d2;
    QHash<TPerson*, TPerson*> down1, down2;
    QList<TPerson*> order2;
    ShortestAncestorDistances(first, d1, down1, nullptr);
    ShortestAncestorDistances(second, d2, down2, &order2);
    // every common ancestor is looked at: the first met on a path need not
    // be the nearest when the data repeat ancestors
    int best = INT_MAX;
    for (TPerson* x : order2) {
        const auto it = d1.constFind(x);
        if (it == d1.constEnd())
            continue;
        const int sum = it.value() + d2.value(x);
        if (sum < best) {
            best = sum;
            result.Ancestor = x;
        }
    }
    if (!result.Ancestor)
        return result;
    result.Distance1 = d1.value(result.Ancestor);
    result.Distance2 = d2.value(result.Ancestor);
    result.Line1 = LineDown(result.Ancestor, down1);
    result.Line2 = LineDown(result.Ancestor, down2);
    return result;
}

TAncestorGenerations NumberAncestorGenerations(TPerson* person)
{
    TAncestorGenerations result;
    if (!person)
        return result;
    // the ancestors and, for each, how many of its children lie among them
    QHash<TPerson*, int> waiting;
    QList<TPerson*> all{person};
    waiting.insert(person, 0);
    for (qsizetype head = 0; head < all.size(); ++head) {
        TPerson* x = all[head];
        TPerson* father = x->GetFather();
        TPerson* mother = x->GetMother();
        for (TPerson* parent : {father, mother == father ? nullptr : mother}) {
            if (!parent)
                continue;
            auto it = waiting.find(parent);
            if (it == waiting.end()) {
                waiting.insert(parent, 1);
                all.append(parent);
            } else {
                ++it.value();
            }
        }
    }
    // longest paths, upward in topological order: an ancestor is numbered
    // once every child of it among the ancestors is; a loop never is
    QList<TPerson*> ready{person};
    result.Number.insert(person, 1);
    result.Deepest = 1;
    for (qsizetype head = 0; head < ready.size(); ++head) {
        TPerson* x = ready[head];
        const int n = result.Number.value(x);
        TPerson* father = x->GetFather();
        TPerson* mother = x->GetMother();
        for (TPerson* parent : {father, mother == father ? nullptr : mother}) {
            if (!parent || parent == person)
                continue;
            auto number = result.Number.find(parent);
            if (number == result.Number.end() || number.value() < n + 1) {
                result.Number.insert(parent, n + 1);
                result.Down.insert(parent, x);
            }
            if (--waiting[parent] == 0) {
                ready.append(parent);
                result.Deepest = std::max(result.Deepest, result.Number.value(parent));
            }
        }
    }
    // persons never made ready sit on or above a loop: no number
    for (auto it = result.Number.begin(); it != result.Number.end();) {
        if (it.key() != person && waiting.value(it.key()) != 0) {
            result.Down.remove(it.key());
            it = result.Number.erase(it);
        } else {
            ++it;
        }
    }
    return result;
}

TKinChain FindKinChain(TPerson* first, TPerson* second)
{
    TKinChain chain;
    if (!first || !second || first == second)
        return chain;
    struct Reached {
        TPerson* from = nullptr;
        TKinStep step;  // from "from" to this person
    };
    QHash<TPerson*, Reached> reached;
    reached.insert(second, {nullptr, TKinStep::Partner});
    QList<TPerson*> queue{second};
    bool found = false;
    // the chain of the first person is fixed when it is reached: the search
    // stops there
    for (qsizetype head = 0; head < queue.size() && !found; ++head) {
        TPerson* x = queue[head];
        found = VisitRelatives(x, [&](TPerson* r, TKinStep step) {
            if (!r || reached.contains(r))
                return false;
            reached.insert(r, {x, step});
            queue.append(r);
            return r == first;
        });
    }
    if (!found)
        return chain;
    for (TPerson* x = first; x;) {
        chain.Persons.append(x);
        const Reached r = reached.value(x);
        if (!r.from)
            break;
        chain.Steps.append(r.step == TKinStep::Up ? TKinStep::Down
                           : r.step == TKinStep::Down ? TKinStep::Up
                                                      : TKinStep::Partner);
        x = r.from;
    }
    return chain;
}

}  // namespace wzk
