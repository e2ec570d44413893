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
    bench::TGedcomGeneratorOptions options;
    int rounds = 20;
    bench::ReadPersonsAndRounds(app.arguments(), options.Persons, rounds);
    QTemporaryDir dir;
    if (!bench::OpenGeneratedGedcom(dir, options))
        return 1;
    std::printf("listed persons: %d\n", CountListedPersons(PersonListAnchor));

    std::vector<TPerson*> persons;
    {
        const int step = std::max(1, AllData->PersonCount() / (rounds + 1));
        int i = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p && int(persons.size()) < rounds; p = p->Next, ++i)
            if (i % step == step / 2 && p->Data->FindChild(u"NAME"))
                persons.push_back(p);
    }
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
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        std::printf("%-34s median %7.3f ms  worst %7.3f ms  (%zu rounds)\n", "store a changed surname", ms[ms.size() / 2],
                    ms.back(), ms.size());
    // The list is still in order.
    int unordered = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p && p->Next; p = p->Next)
        unordered += p->GetSurname().compare(p->Next->GetSurname(), Qt::CaseInsensitive) > 0 ? 1 : 0;
    std::printf("neighbours out of surname order: %d\n", unordered);
    std::fflush(stdout);
    std::_Exit(0);
}
