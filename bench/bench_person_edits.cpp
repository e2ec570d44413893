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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    int rounds = 20;
    QTemporaryDir dir;
    if (!bench::OpenGeneratedForRounds(app.arguments(), dir, rounds))
        return 1;

    // Persons with family links of every kind, spread over the list.
    const std::vector<TPerson*> victims =
        bench::SpreadPersons(rounds, [](TPerson* p) { return p->GetFather() && p->FamilyCount() > 0; });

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
    bench::PrintMedianAndWorst("insert one new person", inserting);
    bench::PrintMedianAndWorst("delete one person with links", deleting);
    std::printf("listed persons: %d\n", CountListedPersons(PersonListAnchor));
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
