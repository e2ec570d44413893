// The person list with 200,000 persons: making and linking them as a reader
// does, the full sort by name and date, single insertions into the sorted
// list (also each after a deletion), and closing the data.
// bench_personlist --gedcom FILE [ROUNDS]: imports FILE, then sorts its
// persons ROUNDS times (3), each time from the order of their ids.

#include "BenchSupport.h"
#include "core/PersonList.h"
#include "core/Person.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "core/PersonNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wzk;

namespace {

// The imported persons in the order of their ids (the order of a generated
// file), so that each sort starts as the reader's does.
std::vector<TPerson*> PersonsByIds()
{
    std::vector<TPerson*> persons;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        persons.push_back(p);
    std::stable_sort(persons.begin(), persons.end(), [](const TPerson* a, const TPerson* b) {
        return a->XrefId.size() != b->XrefId.size() ? a->XrefId.size() < b->XrefId.size() : a->XrefId < b->XrefId;
    });
    return persons;
}

int SortImported(const QString& path, int rounds)
{
    InstallImportSteps();
    AllData = new TAllData();
    QElapsedTimer timer;
    timer.start();
    if (!ImportGedcomFile(path, gimOpenByName, true)) {
        std::fprintf(stderr, "cannot import %s\n", qPrintable(path));
        return 1;
    }
    bench::Report(timer, QStringLiteral("import"));
    std::printf("persons: %d\n", CountListedPersons(PersonListAnchor));
    const std::vector<TPerson*> persons = PersonsByIds();
    for (int i = 0; i < rounds; ++i) {
        bench::LinkPersons(persons);
        timer.restart();
        SortPersonListEx(false, 1);
        bench::Report(timer, QStringLiteral("sort the person list"));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--gedcom") == 0)
        return SortImported(QString::fromLocal8Bit(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Arguments: number of persons (200000), number of single insertions (100).
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int inserts = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100;
    AllData = new TAllData();

    static const char* const surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                                           "Wagner", "Becker", "Schulz", "Hoffmann", "Schäfer", "Koch",
                                           "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann",
                                           "Schwarz", "Zimmermann", "Braun", "Krüger", "Hofmann", "Hartmann"};
    static const char* const given[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Friedrich",
                                        "Wilhelm", "Katharina", "Heinrich", "Margarethe", "Georg", "Sophie"};
    QRandomGenerator rng(42);
    auto randomPerson = [&]() {
        auto* p = new TPerson();
        p->SetGivenNames(QString::fromUtf8(given[rng.bounded(12)]) + u' ' + QString::fromUtf8(given[rng.bounded(12)]));
        // Many distinct surnames: a common stem and a number.
        p->SetSurname(QString::fromUtf8(surnames[rng.bounded(24)]) + QString::number(rng.bounded(2000)));
        if (rng.bounded(10) < 8)
            p->SetBirthDate(QStringLiteral("%1.%2.%3")
                                .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                                .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                                .arg(1600 + rng.bounded(400)));
        return p;
    };

    std::printf("persons: %d\n", count);
    QElapsedTimer timer;
    timer.start();
    TPerson* last = nullptr;
    for (int i = 0; i < count; ++i) {
        TPerson* p = randomPerson();
        p->Prev = last;
        if (last)
            last->Next = p;
        last = p;
    }
    PersonListAnchor = last;
    bench::Report(timer, QStringLiteral("make and link persons"));

    SortPersonListSilently();
    bench::Report(timer, QStringLiteral("sort the person list"));

    // The order holds: every neighbour pair compares in order.
    int wrong = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p && p->Next; p = p->Next) {
        const QString a = BuildPersonListName(p, nullptr, false, true);
        const QString b = BuildPersonListName(p->Next, nullptr, false, true);
        if (ComparePersonsByNameAndDate(a, p, b, p->Next) > 0)
            ++wrong;
    }
    std::printf("pairs out of order: %d of %d\n", wrong, CountListedPersons(PersonListAnchor) - 1);
    timer.restart();

    SortPersonListSilently();
    bench::Report(timer, QStringLiteral("sort the sorted list again"));

    for (int i = 0; i < inserts; ++i)
        InsertPersonSorted(randomPerson());
    qint64 ms = timer.elapsed();
    bench::Report(timer, QStringLiteral("insert %1 persons one by one").arg(inserts));
    if (inserts > 0)
        std::printf("  one insertion: %.3f ms\n", double(ms) / inserts);
    // A deletion frees a person: the next insertion gathers the list order
    // anew (a walk on worker threads) before it halves.
    qint64 deleting = 0;
    for (int i = 0; i < inserts; ++i) {
        QElapsedTimer d;
        d.start();
        delete PersonListAnchor;
        deleting += d.nsecsElapsed();
        InsertPersonSorted(randomPerson());
    }
    std::printf("  of which deleting: %.3f ms each\n", deleting / 1e6 / inserts);
    ms = timer.elapsed();
    bench::Report(timer, QStringLiteral("delete one and insert one, %1 times").arg(inserts));
    if (inserts > 0)
        std::printf("  one deletion and insertion: %.3f ms\n", double(ms) / inserts);
    std::printf("listed persons: %d\n", CountListedPersons(PersonListAnchor));

    ClearAllData();
    bench::Report(timer, QStringLiteral("free all data"));
    delete AllData;
    return 0;
}
