#include "charts/LineCharts.h"

#include "charts/ChartGrid.h"
#include "charts/ChartOptions.h"
#include "core/KinshipWalks.h"
#include "core/Person.h"
#include "core/PersonList.h"

#include <QSet>

namespace wzk {

namespace {

TRahmenData* LinePutFrame(TZqArray& g, int row, int index, TPerson* person)
{
    auto frame = std::make_unique<TRahmenData>(person);
    TRahmenData* f = frame.get();
    if (index < 0)
        g.Add(row, std::move(frame));
    else
        g.Insert(row, index, std::move(frame));
    f->Row = row;
    return f;
}

// A child named again right after itself (a family line repeated) is
// taken once: its frames would stand side by side and be merged into one,
// each merge a walk over all the others.
void AppendChild(QList<TPerson*>& out, TPerson* c)
{
    if (c && (out.isEmpty() || out.back() != c))
        out.append(c);
}

QList<TPerson*> LineChildren(TPerson* h)
{
    QList<TPerson*> out;
    for (int i = 0, n = h->ChildCount(); i < n; ++i)
        AppendChild(out, h->GetChild(i));
    return out;
}

// The couple's children; with no partner the children of families without
// a second partner.
QList<TPerson*> LineChildrenWith(TPerson* h, TPerson* q)
{
    QList<TPerson*> out;
    for (int i = 0, n = h->ChildCountWith(q); i < n; ++i)
        AppendChild(out, h->GetChildWith(i, q));
    return out;
}

bool PartnerGoesRight(TPerson* partner, TPerson* person)
{
    return partner->GetSex() == 2 || person->GetSex() == 1;
}

// One generation below a line person H (frame F): the other parent Q of
// the next line person beside F ("all parents"), and the children that are
// shown (all with "all siblings", else the next line person) in the row
// below, appended or, with atStart, inserted from the row's start.  The
// next line person always gets a frame, also where broken data leave it out
// of H's children.  Returns the next line person's frame.
TRahmenData* LineGeneration(TZqArray& g, TRahmenData* F, TPerson* next, bool allSiblings, bool allParents,
                            bool atStart)
{
    TPerson* H = F->Person;
    TRahmenData* qFrame = nullptr;
    TPerson* Q = nullptr;
    if (allParents) {
        Q = OtherParent(next, H);
        if (Q) {
            const int fi = g.IndexOf(F->Row, F);
            qFrame = LinePutFrame(g, F->Row, PartnerGoesRight(Q, H) ? fi + 1 : fi, Q);
            TRahmenData::LinkPartnerPair(F, qFrame);
        }
    }
    QList<TPerson*> children = allParents ? LineChildrenWith(H, Q) : LineChildren(H);
    if (!children.contains(next))
        children.append(next);
    const int row = F->Row + 1;
    int at = 0;
    TRahmenData* nextFrame = nullptr;
    for (TPerson* c : children) {
        if (!allSiblings && c != next)
            continue;
        TRahmenData* cf = LinePutFrame(g, row, atStart ? at++ : -1, c);
        TRahmenData::LinkParentChild(F, cf);
        TRahmenData::LinkParentChild(qFrame, cf);
        cf->LinkSiblings();
        if (c == next)
            nextFrame = cf;
    }
    return nextFrame;
}

}  // namespace

std::unique_ptr<TZqArray> BuildCommonAncestorGrid(TPerson* first, TPerson* second, const TChartOptions& options,
                                                  bool& secondLeft)
{
    secondLeft = false;
    const TCommonAncestry found = FindNearestCommonAncestor(first, second);
    TPerson* A = found.Ancestor;
    if (!A)
        return nullptr;
    const bool allSiblings = options.CommonAncestorAllSiblings;
    const bool allParents = options.CommonAncestorAllParents;
    TPerson* k1 = found.Line1.isEmpty() ? nullptr : found.Line1.first();
    TPerson* k2 = found.Line2.isEmpty() ? nullptr : found.Line2.first();
    const QList<TPerson*> all = LineChildren(A);
    if (k2)
        secondLeft = !k1 || (all.indexOf(k2) >= 0 && (all.indexOf(k1) < 0 || all.indexOf(k2) < all.indexOf(k1)));
    // the partner through whom both lines run
    TPerson* P = k1 ? OtherParent(k1, A) : k2 ? OtherParent(k2, A) : nullptr;
    if (k1 && k2 && OtherParent(k1, A) != OtherParent(k2, A))
        P = nullptr;
    auto g = std::make_unique<TZqArray>();
    TRahmenData* af = LinePutFrame(*g, 1, -1, A);
    TRahmenData* pf = nullptr;
    if (P) {
        pf = LinePutFrame(*g, 1, PartnerGoesRight(P, A) ? -1 : 0, P);
        TRahmenData::LinkPartnerPair(af, pf);
    }
    QList<TPerson*> children = P ? LineChildrenWith(A, P) : all;
    // in child order, so the line that comes first stands left
    for (TPerson* k : {k1, k2})
        if (k && !children.contains(k))
            children.append(k);
    TRahmenData* f1 = nullptr;
    TRahmenData* f2 = nullptr;
    for (TPerson* c : children) {
        if (!allSiblings && c != k1 && c != k2)
            continue;
        TRahmenData* cf = LinePutFrame(*g, 2, -1, c);
        TRahmenData::LinkParentChild(af, cf);
        TRahmenData::LinkParentChild(pf, cf);
        cf->LinkSiblings();
        if (c == k1)
            f1 = cf;
        if (c == k2)
            f2 = cf;
    }
    for (qsizetype i = 1; f1 && i < found.Line1.size(); ++i)
        f1 = LineGeneration(*g, f1, found.Line1[i], allSiblings, allParents, false);
    for (qsizetype i = 1; f2 && i < found.Line2.size(); ++i)
        f2 = LineGeneration(*g, f2, found.Line2[i], allSiblings, allParents, secondLeft);
    return g;
}

std::unique_ptr<TZqArray> BuildRelationshipGrid(TPerson* first, TPerson* second, const TChartOptions& options)
{
    const TKinChain chain = FindKinChain(first, second);
    if (chain.Persons.size() < 2)
        return nullptr;
    // the highest point of the chain is row 1
    int offset = 1, lowest = 1;
    for (TKinStep s : chain.Steps) {
        offset += s == TKinStep::Up ? -1 : s == TKinStep::Down ? 1 : 0;
        lowest = std::min(lowest, offset);
    }
    const bool allParents = options.RelationshipAllParents;
    auto g = std::make_unique<TZqArray>();
    TRahmenData* C = LinePutFrame(*g, 2 - lowest, -1, first);
    for (qsizetype i = 0; i < chain.Steps.size(); ++i) {
        TPerson* H = C->Person;
        TPerson* next = chain.Persons[i + 1];
        TRahmenData* nf = nullptr;
        switch (chain.Steps[i]) {
        case TKinStep::Up: {
            const int row = C->Row - 1;
            TPerson* father = H->GetFather();
            TPerson* mother = H->GetMother();
            // the other parent of the parents' family, when asked for
            TPerson* other = next == father ? mother : next == mother ? father : OtherParent(H, next);
            // beside the parent: with "all parents", or where the chain
            // goes on to the other parent or down to one of the couple's
            // children (the other parent is as near as this one then)
            TPerson* after = i + 2 < chain.Persons.size() ? chain.Persons[i + 2] : nullptr;
            const bool withOther = other && other != next
                                   && (allParents || after == other
                                       || (after && chain.Steps[i + 1] == TKinStep::Down && other->IsParentOf(after)));
            nf = LinePutFrame(*g, row, -1, next);
            TRahmenData::LinkParentChild(nf, C);
            if (withOther) {
                const bool otherLeft = other == father || (other->GetSex() == 1 && next->GetSex() != 1);
                const int at = g->IndexOf(row, nf);
                TRahmenData* of = LinePutFrame(*g, row, otherLeft ? at : at + 1, other);
                TRahmenData::LinkParentChild(of, C);
                TRahmenData::LinkPartnerPair(nf, of);
                // the chain goes on through the other parent as a partner step
                if (i + 2 < chain.Persons.size() && chain.Persons[i + 2] == other) {
                    C->LinkSiblings();
                    C = of;
                    ++i;
                    continue;
                }
            }
            C->LinkSiblings();
            break;
        }
        case TKinStep::Down: {
            nf = LinePutFrame(*g, C->Row + 1, -1, next);
            TRahmenData::LinkParentChild(C, nf);
            TRahmenData* partner = C->Partners.empty() ? nullptr : C->Partners.front();
            if (partner && partner->Person && partner->Person->IsParentOf(next)) {
                TRahmenData::LinkParentChild(partner, nf);
            } else if (!partner && allParents) {
                if (TPerson* U = OtherParent(next, H)) {
                    const int at = g->IndexOf(C->Row, C);
                    TRahmenData* uf = LinePutFrame(*g, C->Row, next->GetFather() == U ? at : at + 1, U);
                    TRahmenData::LinkPartnerPair(C, uf);
                    TRahmenData::LinkParentChild(uf, nf);
                }
            }
            nf->LinkSiblings();
            break;
        }
        case TKinStep::Partner:
            nf = LinePutFrame(*g, C->Row, -1, next);
            TRahmenData::LinkPartnerPair(C, nf);
            break;
        }
        C = nf;
    }
    return g;
}

std::unique_ptr<TZqArray> BuildLineGrid(TPerson* person, bool male, const TChartOptions& options)
{
    const bool allSiblings = male ? options.MaleLineAllSiblings : options.FemaleLineAllSiblings;
    const bool allParents = male ? options.MaleLineAllParents : options.FemaleLineAllParents;
    auto g = std::make_unique<TZqArray>();
    if (!person)
        return g;
    TRahmenData* C = LinePutFrame(*g, 1, -1, person);
    // a person who is its own line ancestor ends the walk
    QSet<TPerson*> onLine{person};
    for (TPerson* H = person;;) {
        TPerson* L = male ? H->GetFather() : H->GetMother();
        if (!L || onLine.contains(L))
            break;
        onLine.insert(L);
        const int row = C->Row + 1;
        TRahmenData* lf = LinePutFrame(*g, row, -1, L);
        TRahmenData::LinkParentChild(lf, C);
        TRahmenData* of = nullptr;
        TPerson* O = nullptr;
        if (allParents) {
            O = OtherParent(H, L);
            if (O) {
                of = LinePutFrame(*g, row, PartnerGoesRight(O, L) ? -1 : 0, O);
                TRahmenData::LinkPartnerPair(lf, of);
                TRahmenData::LinkParentChild(of, C);
            }
        }
        if (allSiblings) {
            const QList<TPerson*> children = O ? LineChildrenWith(L, O) : LineChildren(L);
            const qsizetype self = children.indexOf(H);
            for (qsizetype i = 0; i < children.size(); ++i) {
                TPerson* s = children[i];
                if (s == H)
                    continue;
                TRahmenData* sf = LinePutFrame(*g, C->Row, self >= 0 && i < self ? int(i) : -1, s);
                TRahmenData::LinkParentChild(lf, sf);
                TRahmenData::LinkParentChild(of, sf);
                sf->LinkSiblings();
            }
        }
        H = L;
        C = lf;
    }
    return g;
}

QList<TPerson*> OldestAncestorCandidates(TPerson* person, int* depth)
{
    QList<TPerson*> out;
    const TAncestorGenerations gens = NumberAncestorGenerations(person);
    if (depth)
        *depth = gens.Deepest;
    if (!person)
        return out;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (gens.Number.value(p) == gens.Deepest)
            out.append(p);
    return out;
}

std::unique_ptr<TZqArray> BuildOldestAncestorGrid(TPerson* person, TPerson* chosen, const TChartOptions& options)
{
    auto g = std::make_unique<TZqArray>();
    if (!person)
        return g;
    const TAncestorGenerations gens = NumberAncestorGenerations(person);
    TPerson* X = chosen;
    if (!X || gens.Number.value(X) != gens.Deepest) {
        X = person;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            if (gens.Number.value(p) == gens.Deepest)
                X = p;
    }
    const bool allSiblings = options.OldestAncestorAllSiblings;
    const bool allParents = options.OldestAncestorAllParents;
    int c = gens.Number.value(X, 1);
    TRahmenData* F = LinePutFrame(*g, c, -1, X);
    while (c >= 2 && F) {
        const int e = c - 1;
        TPerson* H = F->Person;
        // the last child carrying the next number; broken child lists fall
        // back to the child through which the number came
        TPerson* next = nullptr;
        for (TPerson* k : LineChildren(H))
            if (gens.Number.value(k) == e)
                next = k;
        if (!next)
            next = gens.Down.value(H);
        if (!next)
            break;
        TRahmenData* qFrame = nullptr;
        TPerson* Q = nullptr;
        if (allParents) {
            Q = OtherParent(next, H);
            if (Q) {
                const int fi = g->IndexOf(c, F);
                qFrame = LinePutFrame(*g, c, Q == next->GetFather() ? fi : fi + 1, Q);
                TRahmenData::LinkPartnerPair(F, qFrame);
            }
        }
        QList<TPerson*> children = allParents ? LineChildrenWith(H, Q) : LineChildren(H);
        if (!children.contains(next))
            children.append(next);
        TRahmenData* last = nullptr;
        TRahmenData* nextFrame = nullptr;
        for (TPerson* k : children) {
            if (k != next && !allSiblings && gens.Number.value(k) != e)
                continue;
            last = LinePutFrame(*g, e, -1, k);
            TRahmenData::LinkParentChild(F, last);
            TRahmenData::LinkParentChild(qFrame, last);
            if (k == next)
                nextFrame = last;
        }
        if (last)
            last->LinkSiblings();
        F = nextFrame;
        c = e;
    }
    return g;
}

}  // namespace wzk
