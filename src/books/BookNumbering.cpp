#include "books/BookNumbering.h"

#include "core/Family.h"
#include "core/Person.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <limits>
#include <queue>
#include <vector>

namespace wzk {

QString FormatNumberRanges(QList<qint64> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QString out;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += QString::number(numbers[i]);
        if (j - i >= 2)
            out += QStringLiteral(" - ") + QString::number(numbers[j]);
        else if (j == i + 1)
            out += QStringLiteral(", ") + QString::number(numbers[j]);
        i = j + 1;
    }
    return out;
}

QString GetDescendantNumber(int system, const QString& t, int c, int p, int g)
{
    if (system != dnConsecutive && t.isEmpty() && g > 1)
        return QString();  // below a number that was too long
    QString s = t;
    switch (system) {
    case dnHenry:
        if (c > 0)
            s += c <= 9 ? QString::number(c) : c == 10 ? QStringLiteral("X") : QString(QChar(char16_t(c + 54)));
        break;
    case dnHenryModified:
        if (c > 0)
            s += c <= 9 ? QString::number(c) : Parenthesize(QString::number(c));
        break;
    case dnDecimal:
        if (c > 0) {
            if (!s.isEmpty())
                s += u'.';
            s += QString::number(c);
        }
        break;
    case dnDAboville:
        if (!s.isEmpty())
            s.remove(0, 1);
        s.prepend(QChar(char16_t(g + 64)));
        if (c > 0) {
            if (s.size() > 1)
                s += u'.';
            s += QString::number(c);
        }
        break;
    default:
        break;
    }
    if (p > 0)
        s += u'-' + QString::number(p);
    if (system != dnConsecutive && s.size() > kLongestDescendantNumber)
        return QString();
    return s;
}

namespace {

// Twice the number plus the bit, or -1 beyond the signed 64-bit range.
qint64 KekuleParentNumber(qint64 n, int bit)
{
    if (n < 0 || n > (std::numeric_limits<qint64>::max() - bit) / 2)
        return -1;
    return 2 * n + bit;
}

struct TKekuleCandidate {
    qint64 Number;
    int Generation;
    TPerson* Person = nullptr;
    bool operator>(const TKekuleCandidate& o) const { return Number > o.Number; }
};

}  // namespace

qint64 NumberAncestorsKekule(TPerson* proband, int limit)
{
    if (!proband)
        return 0;
    // Numbers are handed out smallest first, so the first number a person
    // gets is the smallest over all its lines and each person is taken once.
    // (Renumbering recursively, as a walk in candidate order would, never
    // ends on a circle once the numbers leave the 64-bit range.)
    std::priority_queue<TKekuleCandidate, std::vector<TKekuleCandidate>, std::greater<>> heap;
    std::vector<std::pair<TPerson*, int>> beyond;  // reached only past the range: -1
    QSet<TPerson*> done;
    qint64 count = 0;
    proband->WorkNumber = 1;
    proband->Index = 0;
    heap.push({1, 0, proband});
    auto offer = [&](TPerson* parent, qint64 number, int generation) {
        if (!parent || done.contains(parent))
            return;
        if (number < 0)
            beyond.emplace_back(parent, generation);
        else
            heap.push({number, generation, parent});
    };
    auto expand = [&](TPerson* p, qint64 number, int generation, auto&& add) {
        if (limit >= 0 && generation >= limit)
            return;
        add(p->GetFather(), KekuleParentNumber(number, 0), generation + 1);
        add(p->GetMother(), KekuleParentNumber(number, 1), generation + 1);
    };
    while (!heap.empty()) {
        const TKekuleCandidate c = heap.top();
        heap.pop();
        if (done.contains(c.Person))
            continue;
        done.insert(c.Person);
        if (c.Person != proband) {
            c.Person->WorkNumber = c.Number;
            c.Person->Index = c.Generation;
            ++count;
        }
        expand(c.Person, c.Number, c.Generation, offer);
    }
    // Breadth first, so that each gets the generation of its shortest line.
    for (size_t i = 0; i < beyond.size(); ++i) {
        auto [p, generation] = beyond[i];
        if (done.contains(p))
            continue;
        done.insert(p);
        p->WorkNumber = -1;
        p->Index = generation;
        ++count;
        expand(p, -1, generation, [&](TPerson* parent, qint64, int g) {
            if (parent && !done.contains(parent))
                beyond.emplace_back(parent, g);
        });
    }
    return count;
}

qint64 NumberAncestorsConsecutive(TPerson* proband, bool allGens, int maxGens)
{
    if (!proband)
        return 0;
    // A person enters the walk at most five times; counting the entries when
    // they are made (not when walked) keeps a collapsed pedigree from
    // doubling the walk with every generation.
    std::vector<TPerson*> walk{proband};
    proband->Visited = 1;
    proband->Index = 0;
    for (size_t pos = 0; pos < walk.size(); ++pos) {
        TPerson* p = walk[pos];
        if (allGens || maxGens <= 0 || p->Index < maxGens - 1) {
            for (TPerson* parent : {p->GetFather(), p->GetMother()}) {
                if (!parent || parent->Visited >= 5)
                    continue;
                ++parent->Visited;
                walk.push_back(parent);
                if (parent->Index == 0 && parent != proband)
                    parent->Index = p->Index + 1;
            }
        }
        if (p->WorkNumber == 0)
            p->WorkNumber = qint64(pos) + 1;
    }
    for (TPerson* p : walk)
        p->Visited = 0;
    return qint64(walk.size());
}

int PartnersOfFirstFamilyLines(TPerson* person)
{
    int n = 0;
    for (const int i : FirstFamilyLines(person))
        n += person->GetSpouse(i) ? 1 : 0;
    return n;
}

namespace {

// Every child of the person's own families in order, with its position
// counted over all of them (a child line without a person counts too).
template <typename F>
void ForEachChildPosition(TPerson* p, F&& f)
{
    int position = 0;
    for (const int i : FirstFamilyLines(p)) {
        TMyData* family = p->GetFamily(i);
        if (!family)
            continue;
        for (int j = 0, m = FamilyChildCount(family); j < m; ++j)
            f(GetFamilyChild(family, j), ++position);
    }
}

}  // namespace

qint64 NumberDescendants(TPerson* proband, const TDescendantNumberingOptions& o)
{
    if (!proband)
        return 0;
    std::deque<std::pair<QString, TPerson*>> list;
    list.emplace_back(GetDescendantNumber(o.System, QString(), 1, 0, 1), proband);
    proband->Index = 0;
    qint64 n = 1;
    qint64 count = 0;
    while (!list.empty()) {
        auto [text, x] = list.front();
        list.pop_front();
        if (x->WorkNumber != 0)
            continue;  // reached before: keeps its first number
        x->WorkNumber = n++;
        if (o.System > 0)
            x->WorkText = text;
        ++count;
        if (o.Partners) {
            for (const int i : FirstFamilyLines(x)) {
                TPerson* partner = x->GetSpouse(i);
                if (!partner)
                    continue;
                if (partner->WorkNumber == 0) {
                    partner->WorkNumber = n;
                    partner->Index = x->Index;
                }
                ++n;
                if (o.System > 0)
                    partner->WorkText = GetDescendantNumber(o.System, text, 0, i + 1, partner->Index + 1);
                ++count;
            }
        }
        if (!o.AllGens && x->Index >= o.MaxGens - 1)
            continue;
        ForEachChildPosition(x, [&](TPerson* child, int position) {
            if (!child)
                return;
            if (child->Index == 0 && child != proband)
                child->Index = x->Index + 1;
            list.emplace_back(GetDescendantNumber(o.System, text, position, 0, child->Index + 1), child);
        });
    }
    return count;
}

}  // namespace wzk
