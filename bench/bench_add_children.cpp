// Children added one by one to one family, as the person editor adds them:
// each a new person put into the sorted person list and made the child of
// a couple (and, in a second run, of a lone father) with SetParents, which
// keeps the parents' cached children.  Prints the time of every thousand
// children (a family that grows in linear time keeps them level), the total
// and its processor time, and checks that the family and the child lists
// hold every child once, in order.
// Usage: bench_add_children [--children N]   (default 20,000)

#include "BenchSupport.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace wzk;

namespace {

TPerson* NewPerson(const QString& given, int sex)
{
    auto* p = new TPerson(true);
    p->SetGivenNames(given);
    p->SetSurname(QStringLiteral("Breit"));
    p->SetSex(sex);
    InsertPersonSorted(p);
    return p;
}

// One family grown to the count; false when the result is not what the
// children were given.
bool AddChildren(int count, bool withMother)
{
    ClearAllData();
    TPerson* father = NewPerson(QStringLiteral("Vater"), 1);
    TPerson* mother = withMother ? NewPerson(QStringLiteral("Mutter"), 2) : nullptr;
    std::vector<TPerson*> children;
    children.reserve(size_t(count));
    QElapsedTimer total, block;
    total.start();
    block.start();
    const double cpuStart = bench::CpuSeconds();
    std::vector<double> blocks;
    for (int i = 0; i < count; ++i) {
        TPerson* child = NewPerson(QStringLiteral("Kind %1").arg(i + 1), 1 + i % 2);
        AllData->SetParents(father, mother, child);
        children.push_back(child);
        if ((i + 1) % 1000 == 0) {
            blocks.push_back(double(block.nsecsElapsed()) / 1e6);
            block.restart();
        }
    }
    const double ms = double(total.nsecsElapsed()) / 1e6;
    const double cpu = (bench::CpuSeconds() - cpuStart) * 1000;
    std::printf("%d children of %s, one by one: %.0f ms (%.0f ms of processor time)\n", count,
                withMother ? "a couple" : "a lone father", ms, cpu);
    if (!blocks.empty())
        std::printf("  the first thousand %.1f ms, the last thousand %.1f ms\n", blocks.front(), blocks.back());
    // every child once, in the order added, in the family and the lists
    const QList<TPerson*> listed = father->ChildList;
    bool sound = listed.size() == count && (!mother || mother->ChildList == listed)
                 && father->FamilyChildCount(0) == count;
    for (int i = 0; sound && i < count; ++i)
        sound = listed[i] == children[size_t(i)] && children[size_t(i)]->GetFather() == father
                && children[size_t(i)]->GetMother() == mother;
    if (!sound)
        std::printf("  the family is not what was added\n");
    std::fflush(stdout);
    return sound;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int count = 20000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == u"--children")
            count = std::max(1, args[i + 1].toInt());
    AllData = new TAllData();
    bool ok = true;
    for (const bool withMother : {true, false})
        ok = AddChildren(count, withMother) && ok;
    return ok ? 0 : 1;
}
