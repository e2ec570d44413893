// One new person and one deletion on a large family file, as the editor
// does them: the generated file of N persons (200,000) opened, then in
// turn a new person made, named and put into the sorted person list, and a
// person with parents, partner and children deleted with its links.  Prints
// each time and the worst and median of the rounds (the aim: under 20 ms
// each).
// Usage: bench_person_edits [--persons N] [--rounds R]

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/AllData.h"
#include "core/DeletePerson.h"
#include "core/Person.h"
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

namespace {

void Summary(const char* what, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.3f ms  worst %7.3f ms  (%zu rounds)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

}  // namespace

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

    // Persons with family links of every kind, spread over the list.
    std::vector<TPerson*> victims;
    {
        const int step = std::max(1, AllData->PersonCount() / (rounds + 1));
        int i = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p && int(victims.size()) < rounds; p = p->Next, ++i)
            if (i % step == step / 2 && p->GetFather() && p->FamilyCount() > 0)
                victims.push_back(p);
            else if (i % step == step / 2)
                --i;  // the next person with parents and a family
    }

    std::vector<double> inserting, deleting;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        auto* p = new TPerson();
        p->SetSurname(QStringLiteral("Neumann"));
        p->SetGivenNames(QStringLiteral("Anna Maria %1").arg(r));
        p->SetSex(2);
        InsertPersonSorted(p);
        inserting.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r < int(victims.size())) {
            t.restart();
            DeletePerson(victims[size_t(r)]);
            deleting.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("round %2d: insert %7.3f ms", r + 1, inserting.back());
        if (r < int(victims.size()))
            std::printf("  delete %7.3f ms", deleting.back());
        std::printf("\n");
    }
    Summary("insert one new person", inserting);
    Summary("delete one person with links", deleting);
    std::printf("listed persons: %d\n", CountListedPersons(PersonListAnchor));
    std::fflush(stdout);
    std::_Exit(0);
}
