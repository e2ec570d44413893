// Writing 200,000 persons (with families and notes) as a GEDCOM file, in
// UTF-8 and in the ANSI code page, through the program's GEDCOM writer.

#include "BenchSupport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Argument: number of persons (200000).
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    AllData = new TAllData();

    static const char* const surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                                           "Wagner", "Becker", "Schulz", "Hoffmann", "Schäfer", "Koch"};
    static const char* const given[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Friedrich",
                                        "Wilhelm", "Katharina", "Heinrich", "Margarethe", "Georg", "Sophie"};
    static const char* const places[] = {"Köln", "Düsseldorf", "München", "Hamburg", "Berlin", "Leipzig"};
    QRandomGenerator rng(42);
    auto date = [&]() {
        return QStringLiteral("%1.%2.%3")
            .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
            .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
            .arg(1600 + rng.bounded(400));
    };

    std::printf("persons: %d\n", count);
    QElapsedTimer timer;
    timer.start();
    TPerson* last = nullptr;
    std::vector<TPerson*> persons;
    persons.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto* p = new TPerson();
        p->SetGivenNames(QString::fromUtf8(given[rng.bounded(12)]) + u' ' + QString::fromUtf8(given[rng.bounded(12)]));
        p->SetSurname(QString::fromUtf8(surnames[rng.bounded(12)]) + QString::number(rng.bounded(2000)));
        p->SetSex(1 + i % 2);
        p->SetBirthDate(date());
        p->SetBirthPlace(QString::fromUtf8(places[rng.bounded(6)]));
        if (rng.bounded(2) == 0) {
            p->SetDeathDate(date());
            p->SetDeathPlace(QString::fromUtf8(places[rng.bounded(6)]));
        }
        p->SetOccupation(QStringLiteral("Bauer"));
        if (rng.bounded(10) == 0)
            p->SetNoteText(QStringLiteral("Eine längere Notiz über diese Person mit mehreren Sätzen. ").repeated(8) +
                           QStringLiteral("\nZweite Zeile der Notiz."));
        p->Prev = last;
        if (last)
            last->Next = p;
        last = p;
        persons.push_back(p);
    }
    PersonListAnchor = last;
    // A family for every pair, with the next person as child.
    for (int i = 0; i + 2 < count; i += 3) {
        TMyData* fam = AllData->CreateRecord(QStringLiteral("FAM"));
        const QString famId = fam->GetXrefId();
        fam->NewChild(QStringLiteral("HUSB"))->SetValueRaw(persons[size_t(i)]->GetXrefId());
        fam->NewChild(QStringLiteral("WIFE"))->SetValueRaw(persons[size_t(i) + 1]->GetXrefId());
        fam->NewChild(QStringLiteral("CHIL"))->SetValueRaw(persons[size_t(i) + 2]->GetXrefId());
        TMyData* marr = fam->NewChild(QStringLiteral("MARR"));
        marr->NewChild(QStringLiteral("DATE"))->SetValueRaw(date());
        persons[size_t(i)]->Data->NewChild(QStringLiteral("FAMS"))->SetValueRaw(famId);
        persons[size_t(i) + 1]->Data->NewChild(QStringLiteral("FAMS"))->SetValueRaw(famId);
        persons[size_t(i) + 2]->Data->NewChild(QStringLiteral("FAMC"))->SetValueRaw(famId);
    }
    CurrentPerson = persons.front();
    bench::Report(timer, QStringLiteral("make persons and families"));

    QTemporaryDir dir;
    for (const bool utf8 : {true, false}) {
        const QString path = dir.filePath(utf8 ? QStringLiteral("utf8.ged") : QStringLiteral("ansi.ged"));
        timer.restart();
        const bool ok = WriteGedcomFile(path, true, utf8);
        bench::Report(timer, utf8 ? QStringLiteral("write GEDCOM (UTF-8)") : QStringLiteral("write GEDCOM (ANSI)"));
        std::printf("  written: %s, %.1f MiB\n", ok ? "yes" : "NO", double(QFileInfo(path).size()) / (1024.0 * 1024.0));
    }
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
