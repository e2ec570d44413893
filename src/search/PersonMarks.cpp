#include "search/PersonMarks.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"

#include <QList>

#include <deque>
#include <vector>

namespace wzk {

namespace {

// The family records a person's lines of one tag name, in line order.
void CollectFamilies(const TPerson* person, QStringView tag, QList<TMyData*>& out)
{
    out.clear();
    if (!person->Data || !AllData)
        return;
    for (const auto& e : person->Data->Children()) {
        if (!e.Node || e.Node->GetTag() != tag)
            continue;
        if (TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), e.Node->GetValue()))
            out.append(family);
    }
}

// Parents of the first parent family: a walk over father and mother lines.
void MarkAncestorLine(TPerson* person, int generations)
{
    struct Frame {
        TPerson* person = nullptr;
        int generations;
    };
    std::vector<Frame> stack{{person, generations}};
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        if (f.generations == 0 || !f.person || f.person->WorkNumber == 1)
            continue;
        f.person->WorkNumber = 1;
        // Pushed in reverse: the father's line is walked first.
        stack.push_back({f.person->GetMother(), f.generations - 1});
        stack.push_back({f.person->GetFather(), f.generations - 1});
    }
}

}  // namespace

void MarkAncestors(TPerson* person, int generations) { MarkAncestorLine(person, generations); }

void MarkAllAncestors(TPerson* person) { MarkAncestors(person, -1); }

void MarkDescendants(TPerson* person)
{
    std::vector<TPerson*> stack{person};
    QList<TPerson*> children;
    while (!stack.empty()) {
        TPerson* p = stack.back();
        stack.pop_back();
        if (!p || p->WorkNumber == 1)
            continue;
        p->WorkNumber = 1;
        children.clear();
        p->CollectChildren(children);
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            stack.push_back(children[i]);
    }
}

void MarkRelativesEx(TPerson* person, qint32 value, bool counting, int steps, int generationsDown, int generationsUp)
{
    struct Frame {
        TPerson* person = nullptr;
        qint64 value;
        int steps;
        int down;
        int up;
    };
    // Counting without generation limits marks every person with the start
    // value plus its fewest links (within the steps): walked breadth first,
    // each person is walked once, where the depth-first walk would walk it
    // again for every shorter path it finds later.  With generation limits
    // the path taken decides what may follow, so the walk stays depth first.
    const bool breadthFirst = counting && generationsDown < 0 && generationsUp < 0;
    std::deque<Frame> stack{{person, qint64(value), steps, generationsDown, generationsUp}};
    // The calls of one visit, in the order the walk makes them; pushed in
    // reverse so that the first is walked first.
    std::vector<Frame> calls;
    QList<TMyData*> families;
    QList<TPerson*> relatives;
    while (!stack.empty()) {
        Frame f;
        if (breadthFirst) {
            f = stack.front();
            stack.pop_front();
        } else {
            f = stack.back();
            stack.pop_back();
        }
        TPerson* p = f.person;
        if (!p)
            continue;
        if (p->WorkNumber != 0 && (!counting || !(f.value < p->WorkNumber)))
            continue;
        p->WorkNumber = f.value;
        if (counting)
            ++f.value;
        if (f.steps == 0)
            continue;
        if (f.steps > 0)
            --f.steps;
        calls.clear();
        if (f.up != 0) {
            const int up = f.up > 0 ? f.up - 1 : f.up;
            const int down = f.down >= 0 ? f.down + 1 : f.down;
            CollectFamilies(p, u"FAMC", families);
            for (qsizetype i = families.size() - 1; i >= 0; --i) {
                calls.push_back({GetHusband(families[i]), f.value, f.steps, down, up});
                calls.push_back({GetWife(families[i]), f.value, f.steps, down, up});
            }
        }
        relatives.clear();
        p->CollectSiblings(relatives);
        for (qsizetype i = relatives.size() - 1; i >= 0; --i)
            calls.push_back({relatives[i], f.value, f.steps, f.down, f.up});
        if (f.down != 0) {
            const int down = f.down > 0 ? f.down - 1 : f.down;
            const int up = f.up >= 0 ? f.up + 1 : f.up;
            relatives.clear();
            p->CollectChildren(relatives);
            for (qsizetype i = relatives.size() - 1; i >= 0; --i)
                calls.push_back({relatives[i], f.value, f.steps, down, up});
        }
        CollectFamilies(p, u"FAMS", families);
        for (qsizetype i = families.size() - 1; i >= 0; --i)
            calls.push_back({GetOtherPartner(families[i], p), f.value, f.steps, f.down, f.up});
        if (breadthFirst)
            stack.insert(stack.end(), calls.begin(), calls.end());
        else
            stack.insert(stack.end(), calls.rbegin(), calls.rend());
    }
}

void MarkRelativesOf(TPerson* person, qint32 value, int steps) { MarkRelativesEx(person, value, false, steps, -1, -1); }

void MarkRelativesByDistance(TPerson* person, int steps) { MarkRelativesEx(person, 1, true, steps, -1, -1); }

void MarkRelativesCounting(TPerson* person, qint32 startValue, int steps, int generationsDown, int generationsUp)
{
    MarkRelativesEx(person, startValue, true, steps, generationsDown, generationsUp);
}

void MarkRelativesWithin(TPerson* person, int steps, int generationsDown, int generationsUp)
{
    MarkRelativesCounting(person, 1, steps, generationsDown, generationsUp);
}

void MarkLivingPersons()
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->IsPresumedLiving())
            p->WorkNumber = 1;
}

void MarkNotLivingPersons()
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (!p->IsPresumedLiving())
            p->WorkNumber = 1;
}

}  // namespace wzk
