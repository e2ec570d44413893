// A name changed in the details dialog of the person editor moves only that
// person to its place in the name-ordered list; the list is not sorted
// again.  On the generated file of N persons (200,000) each round changes
// the surname of a person spread over the list, to a name at the far end
// of the alphabet or the near one, through the store of the name tab, and
// prints the time; then the worst and the median (the aim: under 20 ms).
// Usage: bench_name_resort [--persons N] [--rounds R]

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonEditorState.h"
#include "core/PersonList.h"
#include "fileio/ImportWiring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    int rounds = 20;
    QTemporaryDir dir;
    if (!bench::OpenGeneratedForRounds(app.arguments(), dir, rounds))
        return 1;

    const std::vector<TPerson*> persons =
        bench::SpreadPersons(rounds, [](TPerson* p) { return p->Data->FindChild(u"NAME") != nullptr; });
    std::vector<double> ms;
    for (size_t r = 0; r < persons.size(); ++r) {
        TPerson* p = persons[r];
        TMyData* name = p->Data->FindChild(u"NAME");
        TFactInput in;
        in.nameTab = true;
        // Far to the end and far to the front in turn.
        in.surname = TEditField{r % 2 ? QStringLiteral("Aaberg") : QStringLiteral("Zywiec"), true, true};
        in.givenNames = TEditField{p->GetGivenNames(), true, false};
        QElapsedTimer t;
        t.start();
        const TFactStoreResult stored = StoreFactInput(p, name, in);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        std::printf("round %2zu: %s  %7.3f ms\n", r + 1, stored.nameChanged ? "moved" : "kept ", ms.back());
    }
    bench::PrintMedianAndWorst("store a changed surname", ms);
    // The list is still in order.
    int unordered = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p && p->Next; p = p->Next)
        unordered += p->GetSurname().compare(p->Next->GetSurname(), Qt::CaseInsensitive) > 0 ? 1 : 0;
    std::printf("neighbours out of surname order: %d\n", unordered);
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
