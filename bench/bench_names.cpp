// Name texts, record searches and person helpers over a large family file:
// every person's NAME value in GEDCOM form and with mark-up, the text
// search of every person, the Unicode test of the save, the start person,
// the person with the most generations and the duplicate-neighbour test.
// Run with two sizes to see that the times grow linearly.

#include "BenchSupport.h"
#include "core/RecordHelpers.h"
#include "core/EventStats.h"
#include "core/Family.h"
#include "core/Names.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "base/StringList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>

#include <cstdio>

using namespace wzk;

// Builds one synthetic data set in the global AllData, then runs each measured operation over all
// of it, with a report on the one shared timer after every step. Persons are made first, then
// linked into the list, then joined into families. The searches need that order, since some go
// through the vector and others start from PersonListAnchor. Results are added up and printed
// last.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A fixed locale keeps the run independent of the language set on the machine.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    AllData = new TAllData();
    InstallFamilyHooks();

    static const char* const given[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Friedrich"};
    // The constant seed gives the same names on every run, so times and check figures can be
    // compared.
    QRandomGenerator rng(7);
    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    source->SetValueByPath(u"TITL", QStringLiteral("Kirchenbuch Ulm"));

    QElapsedTimer timer;
    timer.start();
    std::vector<TPerson*> persons;
    persons.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto* p = new TPerson(true);
        const QString first = QString::fromUtf8(given[rng.bounded(6)]);
        p->SetGivenNames(first + u' ' + QString::fromUtf8(given[rng.bounded(6)]));
        p->SetValueByPath(QStringLiteral("NAME._RUFNAME"), first);
        p->SetSurname(QStringLiteral("Berg%1").arg(rng.bounded(5000)));
        p->SetSex(1 + i % 2);
        // Days stay within 1 to 28 and years within 1600 to 1999: person 30 gets 3.03.1630.
        p->Data->AddChildByPath(u"BIRT.DATE", QStringLiteral("%1.03.%2").arg(1 + i % 28).arg(1600 + i % 400));
        p->Data->AddChildByPath(u"BIRT.PLAC", QStringLiteral("Ort%1").arg(i % 20000));
        p->Data->AddChildByPath(u"BIRT.SOUR", QStringLiteral("@S1@"));
        persons.push_back(p);
    }
    bench::LinkPersons(persons);
    // Couples with a child each: chains of generations through the data.
    for (int i = 0; i + 2 < count; i += 3)
        AllData->SetParents(persons[size_t(i)], persons[size_t(i + 1)], persons[size_t(i + 2)]);
    // Ties neighbouring triples together: i = 2 joins persons 2, 3 and 5, where 2 belongs to the
    // triple 0, 1, 2 and the others to 3, 4, 5. The bound keeps i + 3 inside the vector.
    for (int i = 2; i + 3 < count; i += 3)
        AllData->SetParents(persons[size_t(i)], persons[size_t(i + 1)], persons[size_t(i + 3)]);
    std::printf("persons: %d\n", count);
    bench::Report(timer, QStringLiteral("make persons and families"));

    qsizetype length = 0;
    for (TPerson* p : persons)
        length += GetNameTextGedcom(p->Data->FindChild(u"NAME")).size();
    bench::Report(timer, QStringLiteral("GEDCOM name values"));
    for (TPerson* p : persons)
        length += GetNameTextMarked(p->Data->FindChild(u"NAME"), true, true).size();
    bench::Report(timer, QStringLiteral("name texts with mark-up"));
    for (TPerson* p : persons)
        length += GetNameTextSurnameFirst(p->Data->FindChild(u"NAME"), false).size();
    bench::Report(timer, QStringLiteral("surname-first name texts"));

    int matches = 0;
    // No name or place made above contains "Ulm", only the title of the source @S1@, so a match
    // can come only through the citation.
    for (TPerson* p : persons)
        matches += CountTextMatches(p->Data, QStringLiteral("Ulm"), nullptr, 0);
    bench::Report(timer, QStringLiteral("text search of every person"));
    // The texts set above are plain ASCII, so none of them can end this test early.
    const bool unicode = DataNeedsUnicode();
    bench::Report(timer, QStringLiteral("Unicode test of all data"));
    TPerson* start = FindStartPerson(PersonListAnchor);
    bench::Report(timer, QStringLiteral("start person"));
    TPerson* most = FindPersonWithMostGenerations(nullptr, 1, false);
    bench::Report(timer, QStringLiteral("most generations (pedigree positions)"));
    const bool duplicates = HasAdjacentDuplicates();
    bench::Report(timer, QStringLiteral("duplicate neighbours"));
    int dated = 0;
    TStringList events;
    for (TPerson* p : persons) {
        // The list is reused, so it must be emptied to hold one person's events at a time.
        events.Clear();
        dated += CollectEventsOfRecord(p->Data, &events, -1, true);
    }
    bench::Report(timer, QStringLiteral("dated facts of every person"));

    // Printing the results keeps the measured calls from counting as unused work.
    std::printf("(checks: %lld %d %d %p %p %d %d)\n", static_cast<long long>(length), matches, int(unicode),
                static_cast<void*>(start), static_cast<void*>(most), int(duplicates), dated);
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
