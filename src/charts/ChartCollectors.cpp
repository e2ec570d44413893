#include "charts/ChartCollectors.h"

#include "charts/ChartPersons.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include <algorithm>

namespace wzk {

namespace {

// A person gets at most this many frames from the kinship collector.
constexpr qint64 kMaxKinshipFrames = 4;

void DiscardFrame(TRahmenData* frame)
{
    TZqArray::Discard(frame);
}

void LinkPartners(TRahmenData* a, TRahmenData* b)
{
    TRahmenData::LinkPartnerPair(a, b);
}

void LinkParent(TRahmenData* child, TRahmenData* parent)
{
    TRahmenData::LinkParentChild(parent, child);
}

// Puts the frame to the front of the other's partner list.
void PartnerFirst(TRahmenData* a, TRahmenData* b)
{
    a->RemovePartner(b);
    a->Partners.insert(a->Partners.begin(), b);
}

// The common children of the person's parents (of the one known parent).
QList<TPerson*> FullSiblingsOf(TPerson* person)
{
    QList<TPerson*> list;
    TPerson* father = person->GetFather();
    TPerson* mother = person->GetMother();
    if (!father && !mother)
        return list;
    TPerson* first = father ? father : mother;
    TPerson* second = father ? mother : nullptr;
    for (int i = 0, n = first->OwnChildCountWith(second); i < n; ++i)
        if (TPerson* c = first->GetOwnChildWith(i, second); c && !list.contains(c))
            list << c;
    return list;
}

}  // namespace

void ChoosePartnerFamilies(TPerson* P, bool onlyShown, int& first, int& second)
{
    first = second = -1;
    if (!P)
        return;
    const int families = P->FamilyCount();
    for (int m = 0; m < families; ++m) {
        TPerson* A = P->GetSpouse(m);
        if (!A || (onlyShown && !TChartCollector::ShowsFamilyWith(P, A)))
            continue;
        bool beats = first < 0;
        if (!beats) {
            TPerson* B = P->GetSpouse(first);
            const int ca = P->OwnChildCountWith(A), cb = P->OwnChildCountWith(B);
            beats = ca > cb || (ca == cb && A->FamilyCount() < B->FamilyCount());
        }
        if (beats) {
            second = first;
            first = m;
        }
    }
    if (families > 0 && P->GetSpouse(0)) {
        first = std::max(first, 0);
        second = std::max(second, 0);
    }
    if (first == second)
        second = -1;
    else if (second >= 0 && second < first)
        std::swap(first, second);
}

std::vector<int> PartnerFamilyOrder(TPerson* P, int& first)
{
    int second = -1;
    ChoosePartnerFamilies(P, false, first, second);
    std::vector<int> order;
    if (first >= 0)
        order.push_back(first);
    if (second >= 0)
        order.push_back(second);
    for (int m = 0; m < P->FamilyCount(); ++m)
        if (m != first && m != second)
            order.push_back(m);
    return order;
}

bool FirstPartnerGoesLeft(TPerson* person)
{
    return person && (person->FamilyCount() > 1 || person->GetSex() == 2);
}

TChartCollector::TChartCollector() = default;
TChartCollector::~TChartCollector() = default;

TRahmenData* TChartCollector::NewFrame(TPerson* person)
{
    return new TRahmenData(person);
}

TRahmenData* TChartCollector::InsertNewFrame(TPerson* person, int row, int index)
{
    TRahmenData* frame = NewFrame(person);
    AncestorGrid->Insert(row, index, std::unique_ptr<TRahmenData>(frame));
    frame->Row = row;
    ++person->WorkNumber;
    return frame;
}

bool TChartCollector::ShowsFamilyWith(TPerson* P, TPerson* Q)
{
    return ShowFamilyWith(P, Q);
}

// ---- partners in the ancestor grid -------------------------------------------

void TChartCollector::PlacePartners(TRahmenData* F, TPerson* P, int row)
{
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
        const int at = g.RowSize(row) / 2.0 > g.IndexOf(row, F) ? 0 : -1;
        TRahmenData* second = InsertNewFrame(P, row, at);
        if (!g.PartnerSpanCrossesFrame(row, second))
            PlacePartners(second, P, row);
        return;
    }
    int first = -1;
    const std::vector<int> order = PartnerFamilyOrder(P, first);
    int L = std::max(0, g.IndexOf(row, F));
    int R = L;
    const bool firstLeft = FirstPartnerGoesLeft(P);
    for (int m : order) {
        TPerson* Q = P->GetSpouse(m);
        if (!Q || F->HasPartnerPerson(Q))
            continue;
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
        if (o.ATPartnerPartner) {
            for (int k = 0; k < Q->FamilyCount(); ++k) {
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
        ++Q->WorkNumber;
        qf->Row = row;
    }
}

// ---- descendants ----------------------------------------------------------------

void TChartCollector::CollectDescendantsEx(TRahmenData* frame, int row, bool add, int index, int limit)
{
    if (!frame || !DescendantGrid)
        return;
    if (add)
        DescendantGrid->ExpandDescendants(std::unique_ptr<TRahmenData>(frame), row, index, limit);
    else
        DescendantGrid->ExpandDescendants(frame, row, limit);
}

void TChartCollector::AddSiblings(TRahmenData* frame, int row, bool keepOrder, bool fullSiblingsOnly, int limit)
{
    if (!frame || !DescendantGrid)
        return;
    DescendantGrid->ExpandWithSiblings(std::unique_ptr<TRahmenData>(frame), row, keepOrder, fullSiblingsOnly,
                                       limit);
}

// ---- kinship --------------------------------------------------------------------

bool TChartCollector::CollectKinshipEx(TRahmenData* F, int r, int index, bool add, int limit)
{
    if (!F || !AncestorGrid)
        return false;
    TZqArray& g = *AncestorGrid;
    TPerson* P = F->Person;
    if (index >= g.RowSize(r))
        index = -1;
    if ((limit != -1 && r > limit) || !P || P->WorkNumber >= kMaxKinshipFrames) {
        if (add)
            DiscardFrame(F);
        return false;
    }
    if (add) {
        g.Insert(r, index, std::unique_ptr<TRahmenData>(F));
        ++P->WorkNumber;
    }
    if (F->Row == 0)
        F->Row = r;
    // Breadth first: every frame of a row has its turn before the row above
    // is touched, so parents are appended in the order of their children.
    std::vector<TRahmenData*> queue{F};
    for (size_t next = 0; next < queue.size(); ++next) {
        TRahmenData* f = queue[next];
        if (g.IndexOf(f->Row, f) < 0)
            continue;
        CollectAroundFrame(f, f->Row, limit, queue);
    }
    return true;
}

void TChartCollector::CollectAroundFrame(TRahmenData* F, int r, int limit, std::vector<TRahmenData*>& queue)
{
    TZqArray& g = *AncestorGrid;
    TPerson* P = F->Person;
    if (!P || !ChartFrameRoom())
        return;
    const TOptions& o = Options();
    // A person's relatives are collected from one frame only; that ends a
    // pedigree collapse and a loop of a person's own ancestry.
    if (!m_expanded.insert(P).second)
        return;
    const bool startGeneration = r <= ProbandRowOffset + 1;
    const bool siblingsHere = o.ATGeschwister && (limit == -1 || r <= limit)
                              && (!o.ATGwNichtAlleGen || o.ATGwMaxAnzGen + ProbandRowOffset >= r);
    if (siblingsHere && !startGeneration && !g.IsInsideSiblingGroup(r, F))
        PlaceSiblings(F, r);
    if (limit != -1 && r >= limit)
        return;
    TPerson* father = P->GetFather();
    TPerson* mother = P->GetMother();
    if (!father && !mother)
        return;
    if (!F->Parents.empty())
        return;
    const int slot = ParentSlot(r, F);
    if (slot < 0)
        return;
    const int up = r + 1;
    // The parents' frames: the last couple of the row above is reused when
    // it is these parents (full siblings side by side); otherwise new frames.
    TRahmenData* ff = nullptr;
    TRahmenData* mf = nullptr;
    bool newF = false, newM = false;
    auto reusable = [&](TPerson* parent, int at) -> TRahmenData* {
        TRahmenData* x = g.GetFrame(up, at);
        return x && x->Person == parent ? x : nullptr;
    };
    if (father) {
        ff = reusable(father, slot - 1);
        if (!ff)
            ff = reusable(father, slot - 2);
    }
    if (mother) {
        mf = reusable(mother, slot - 1);
        if (ff && mf && !ff->HasPartner(mf))
            mf = nullptr;
    }
    int at = slot;
    if (father && !ff && father->WorkNumber < kMaxKinshipFrames && ChartFrameRoom()) {
        newF = true;
        ff = InsertNewFrame(father, up, at++);
    }
    if (mother && !mf && mother->WorkNumber < kMaxKinshipFrames && ChartFrameRoom()) {
        newM = true;
        const int mAt = ff ? g.IndexOf(up, ff) + 1 : at;
        mf = InsertNewFrame(mother, up, mAt);
    }
    if (ff && mf && !ff->HasPartner(mf)) {
        LinkPartners(ff, mf);
        PartnerFirst(ff, mf);
        PartnerFirst(mf, ff);
    }
    // The frame and its full-sibling frames hang under the parents.
    TFrameList children{F};
    for (TRahmenData* s : F->Siblings)
        if (s && s->Parents.empty() && s->Person && s->Person->GetFather() == father
            && s->Person->GetMother() == mother)
            children.push_back(s);
    for (TRahmenData* c : children) {
        if (ff)
            LinkParent(c, ff);
        if (mf)
            LinkParent(c, mf);
    }
    if (F->Mark > 0) {
        if (ff && newF)
            ff->Mark = 2 * F->Mark;
        if (mf && newM)
            mf->Mark = 2 * F->Mark + 1;
    }
    if (ff && newF)
        queue.push_back(ff);
    if (mf && newM)
        queue.push_back(mf);
    // The parents' other partners and their children with them: step-mothers
    // left of the father, step-fathers right of the mother, so that no child
    // line crosses another.
    if (o.ATStiefeltern) {
        if (ff && newF)
            PlaceStepPartners(F, ff, mother, r, true, queue);
        if (mf && newM)
            PlaceStepPartners(F, mf, father, r, false, queue);
    }
}

namespace {

// Whether the frame is a partner of a frame of the run [lo, hi] of the row.
bool PartnerOfRun(const TZqArray& g, int row, const TRahmenData* frame, int lo, int hi)
{
    for (int i = lo; i <= hi; ++i)
        if (frame->HasPartner(g.GetFrame(row, i)))
            return true;
    return false;
}

// The run of the row around index that holds partners without parents of
// each other: a couple block with the partners of partners at its ends.
void PartnerRun(const TZqArray& g, int row, int index, int& lo, int& hi)
{
    lo = hi = index;
    while (lo > 0 && g.GetFrame(row, lo - 1)->Parents.empty() && PartnerOfRun(g, row, g.GetFrame(row, lo - 1), lo, hi))
        --lo;
    while (hi + 1 < g.RowSize(row) && g.GetFrame(row, hi + 1)->Parents.empty()
           && PartnerOfRun(g, row, g.GetFrame(row, hi + 1), lo, hi))
        ++hi;
}

// The sibling's family members who are alike: with a person's parents only.
bool HasFullSiblings(TPerson* person)
{
    return FullSiblingsOf(person).size() > 1;
}

}  // namespace

void TChartCollector::PlaceStepPartners(TRahmenData* F, TRahmenData* parentFrame, TPerson* otherParent, int r,
                                        bool leftSide, std::vector<TRahmenData*>& queue)
{
    TZqArray& g = *AncestorGrid;
    const int up = r + 1;
    TPerson* parent = parentFrame->Person;
    TRahmenData* edge = parentFrame;  // the outermost frame of the parent's block
    for (int k = 0; k < parent->FamilyCount(); ++k) {
        TPerson* S = parent->GetSpouse(k);
        if (!S || S == otherParent || S == F->Person || parentFrame->HasPartnerPerson(S))
            continue;
        if (const TRahmenData* there = g.FindPersonInRow(up, S); there && there->HasPartnerPerson(parent))
            continue;
        if (S->WorkNumber >= kMaxKinshipFrames || !ChartFrameRoom())
            continue;
        const int at = g.IndexOf(up, edge) + (leftSide ? 0 : 1);
        TRahmenData* sf = InsertNewFrame(S, up, at);
        LinkPartners(parentFrame, sf);
        if (Options().ATStiefgeschwister)
            PlaceHalfSiblings(F, parentFrame, sf, r, leftSide);
        TRahmenData* outer = PlacePartnersOfPartner(parentFrame, sf, up, leftSide);
        edge = outer ? outer : sf;
        // A step-parent's own ancestry is collected when the parent has no
        // siblings whose frames would stand in its way.
        if (!HasFullSiblings(parent))
            queue.push_back(sf);
    }
}

void TChartCollector::PlaceHalfSiblings(TRahmenData* F, TRahmenData* parentFrame, TRahmenData* stepFrame, int r,
                                        bool leftSide)
{
    TZqArray& g = *AncestorGrid;
    TPerson* a = parentFrame->Person;
    TPerson* b = stepFrame->Person;
    QList<TPerson*> kids;
    for (int i = 0, n = a->OwnChildCountWith(b); i < n; ++i)
        if (TPerson* c = a->GetOwnChildWith(i, b); c && c->WorkNumber == 0 && !kids.contains(c))
            kids << c;
    if (kids.isEmpty())
        return;
    // The block of the parent's children already in the row, with the
    // partners standing at its ends.
    int lo = -1, hi = -1;
    for (const TRahmenData* c : parentFrame->Children) {
        const int i = g.IndexOf(r, c);
        if (i < 0)
            continue;
        lo = lo < 0 ? i : std::min(lo, i);
        hi = std::max(hi, i);
    }
    if (lo < 0)
        lo = hi = std::max(0, g.IndexOf(r, F));
    int runLo = 0, runHi = 0;
    PartnerRun(g, r, leftSide ? lo : hi, runLo, runHi);
    int at = leftSide ? runLo : std::max(hi, runHi) + 1;
    TFrameList placed;
    for (TPerson* c : kids) {
        if (!ChartFrameRoom())
            break;
        TRahmenData* cf = InsertNewFrame(c, r, at++);
        LinkParent(cf, parentFrame);
        LinkParent(cf, stepFrame);
        placed.push_back(cf);
    }
    for (TRahmenData* cf : placed)
        cf->LinkSiblings();
}

TRahmenData* TChartCollector::PlacePartnersOfPartner(TRahmenData* F, TRahmenData* Q, int r, bool leftSide)
{
    if (!Options().ATPartnerPartner || !F || !Q || !Q->Person)
        return nullptr;
    TZqArray& g = *AncestorGrid;
    TPerson* q = Q->Person;
    TRahmenData* outer = nullptr;
    for (int k = 0; k < q->FamilyCount(); ++k) {
        TPerson* S = q->GetSpouse(k);
        if (!S || S == F->Person || Q->HasPartnerPerson(S))
            continue;
        TRahmenData* sf = g.FindPersonInRow(r, S);
        const int qi = g.IndexOf(r, Q);
        if (sf && std::abs(g.IndexOf(r, sf) - qi) > 1)
            sf = nullptr;
        if (!sf) {
            if (S->WorkNumber >= kMaxKinshipFrames || !ChartFrameRoom())
                continue;
            sf = NewFrame(S);
            const int at = leftSide ? g.IndexOf(r, outer ? outer : Q) : g.IndexOf(r, outer ? outer : Q) + 1;
            g.Insert(r, at, std::unique_ptr<TRahmenData>(sf));
            outer = sf;
        }
        LinkPartners(sf, Q);
        ++S->WorkNumber;
        sf->Row = r;
    }
    return outer;
}

void TChartCollector::PlaceChildrenBelow(TRahmenData* S, int r)
{
    if (r < 2 || !S || !S->Person || !Options().ATGeschwisterKinder)
        return;
    TZqArray& g = *AncestorGrid;
    const int below = r - 1;
    TPerson* P = S->Person;
    // The couples of S in the row, left to right: each couple's children in
    // the order of the families, those without a partner frame with S.
    int runLo = 0, runHi = 0;
    PartnerRun(g, r, g.IndexOf(r, S), runLo, runHi);
    std::vector<std::pair<TRahmenData*, TPerson*>> couples;  // partner frame (or none), partner
    for (int i = runLo; i <= runHi; ++i) {
        TRahmenData* x = g.GetFrame(r, i);
        if (x == S)
            couples.emplace_back(nullptr, nullptr);
        else if (S->HasPartner(x))
            couples.emplace_back(x, x->Person);
    }
    // After the children of every frame left of the run, and after the
    // partners without parents standing right of them.
    int at = 0;
    for (int k = 0; k < runLo; ++k)
        for (const TRahmenData* c : g.GetFrame(r, k)->Children)
            if (const int i = g.IndexOf(below, c); i >= 0)
                at = std::max(at, i + 1);
    while (at > 0 && at < g.RowSize(below) && g.GetFrame(below, at)->Parents.empty()
           && PartnerOfRun(g, below, g.GetFrame(below, at), at - 1, at - 1))
        ++at;
    TFrameList placed;
    for (const auto& [partnerFrame, partner] : couples) {
        QList<TPerson*> kids;
        if (partner) {
            for (int i = 0, n = P->OwnChildCountWith(partner); i < n; ++i)
                if (TPerson* c = P->GetOwnChildWith(i, partner); c && !kids.contains(c))
                    kids << c;
        } else {
            // children whose other parent has no frame beside S
            for (int i = 0, n = P->OwnChildCount(); i < n; ++i) {
                TPerson* c = P->GetOwnChild(i);
                if (!c || kids.contains(c))
                    continue;
                TPerson* other = c->GetFather() == P ? c->GetMother() : c->GetFather();
                bool beside = false;
                for (const auto& cp : couples)
                    beside = beside || (other && cp.second == other);
                if (!beside)
                    kids << c;
            }
        }
        for (TPerson* c : kids) {
            if (c->WorkNumber != 0 || !ChartFrameRoom())
                continue;
            TRahmenData* cf = InsertNewFrame(c, below, at++);
            LinkParent(cf, S);
            if (partnerFrame)
                LinkParent(cf, partnerFrame);
            placed.push_back(cf);
        }
    }
    for (TRahmenData* cf : placed)
        cf->LinkSiblings();
    // Their own partners and children, one generation further down.
    for (TRahmenData* cf : placed)
        CollectKinPartnersAndChildren(cf, below, cf->Person->GetSex() == 2);
}

void TChartCollector::CollectKinPartnersAndChildren(TRahmenData* S, int r, bool leftSide)
{
    if (Options().ATGeschwisterPartner && r >= 2)
        PlaceSiblingPartners(S, r, leftSide);
    PlaceChildrenBelow(S, r);
}

int TChartCollector::ParentSlot(int r, TRahmenData* F) const
{
    const TZqArray& g = *AncestorGrid;
    const int i = g.IndexOf(r, F);
    if (i < 0)
        return -1;
    // Left: after the parents of the frames left of F and the frames that
    // stand with them (their siblings and partners without children here).
    int lb = i > 0 ? g.MaxParentIndexUpTo(r, i - 1) : -1;
    const int above = g.RowSize(r + 1);
    if (lb >= 0) {
        while (lb + 1 < above) {
            const TRahmenData* x = g.GetFrame(r + 1, lb + 1);
            const TRahmenData* y = g.GetFrame(r + 1, lb);
            bool childRight = false;
            for (const TRahmenData* c : x->Children)
                if (g.IndexOf(r, c) >= i)
                    childRight = true;
            if (childRight)
                break;
            if (!x->Children.empty() || x->HasSibling(y) || x->HasPartner(y) || y->HasSibling(x)) {
                ++lb;
                continue;
            }
            break;
        }
    }
    // Right: before the parents of the frames right of F.
    const int rb = i + 1 < g.RowSize(r) ? g.MinParentIndexFrom(r, i + 1) : above;
    const int at = lb + 1;
    if (at > rb)
        return -1;
    return at;
}

void TChartCollector::PlaceSiblings(TRahmenData* F, int r)
{
    TZqArray& g = *AncestorGrid;
    TPerson* P = F->Person;
    const QList<TPerson*> siblings = FullSiblingsOf(P);
    const int own = siblings.indexOf(P);
    if (siblings.size() <= 1)
        return;
    const int fi = g.IndexOf(r, F);
    // A father's siblings go to the far side of his partners: the side the
    // first partner frame is not on.
    int partnerSide = 0;  // -1 left, 1 right, 0 none
    if (!F->Partners.empty()) {
        const int pi = g.IndexOf(r, F->Partners.front());
        if (pi >= 0)
            partnerSide = pi < fi ? -1 : 1;
    }
    std::vector<TPerson*> left, right;
    for (int k = 0; k < siblings.size(); ++k) {
        TPerson* s = siblings[k];
        // a sibling who is also a partner (a broken file) stands as partner
        if (s == P || F->HasSiblingPerson(s) || P->IsPartnerOf(s))
            continue;
        const bool before = partnerSide == 1 || (partnerSide == 0 && (own < 0 || k < own));
        (before ? left : right).push_back(s);
    }
    // Left: in order, each inserted just left of the frame and of the
    // partners (and their partners) standing left of it.
    TFrameList placedLeft;
    for (TPerson* s : left) {
        if (s->WorkNumber >= kMaxKinshipFrames || !ChartFrameRoom())
            continue;
        int lo = 0, hi = 0;
        PartnerRun(g, r, g.IndexOf(r, F), lo, hi);
        TRahmenData* sf = InsertNewFrame(s, r, lo);
        TRahmenData::LinkSiblingPair(sf, F);
        F->JoinSiblings(sf);
        placedLeft.push_back(sf);
    }
    // Their families after all of them stand: a sibling's partners go left
    // of it, its children below.
    for (TRahmenData* sf : placedLeft)
        CollectKinPartnersAndChildren(sf, r, true);
    // Right: after the frame and its partners, in order.
    int at = g.IndexOf(r, F) + 1;
    while (at < g.RowSize(r) && F->HasPartner(g.GetFrame(r, at)))
        ++at;
    for (TPerson* s : right) {
        if (s->WorkNumber >= kMaxKinshipFrames || !ChartFrameRoom())
            continue;
        TRahmenData* sf = InsertNewFrame(s, r, at);
        TRahmenData::LinkSiblingPair(sf, F);
        F->JoinSiblings(sf);
        CollectKinPartnersAndChildren(sf, r, false);
        at = g.IndexOf(r, sf) + 1;
        while (at < g.RowSize(r) && sf->HasPartner(g.GetFrame(r, at)))
            ++at;
    }
}

void TChartCollector::PlaceSiblingPartners(TRahmenData* S, int r, bool leftSide)
{
    TZqArray& g = *AncestorGrid;
    TPerson* P = S->Person;
    int first = -1;
    const std::vector<int> order = PartnerFamilyOrder(P, first);
    const QList<TPerson*> siblings = FullSiblingsOf(P);
    for (int m : order) {
        TPerson* Q = P->GetSpouse(m);
        if (!Q || S->HasPartnerPerson(Q) || Q->WorkNumber >= kMaxKinshipFrames || !ChartFrameRoom()
            || siblings.contains(Q))
            continue;
        int at = g.IndexOf(r, S);
        if (!leftSide) {
            ++at;
            while (at < g.RowSize(r) && S->HasPartner(g.GetFrame(r, at)))
                ++at;
        }
        TRahmenData* qf = InsertNewFrame(Q, r, at);
        LinkPartners(S, qf);
        PlacePartnersOfPartner(S, qf, r, leftSide);
    }
}

}  // namespace wzk
