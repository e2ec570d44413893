// The person list with 200,000 persons: making and linking them as a reader
// does, the full sort by name and date, single insertions into the sorted
// list, and closing the data.

#include "BenchSupport.h"
#include "core/PersonList.h"
#include "core/Person.h"
#include "render/PersonNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>

#include <cstdio>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    bench::Report(timer, QStringLiteral("insert %1 persons one by one").arg(inserts));
    std::printf("listed persons: %d\n", CountListedPersons(PersonListAnchor));

    ClearAllData();
    bench::Report(timer, QStringLiteral("free all data"));
    delete AllData;
    return 0;
}
