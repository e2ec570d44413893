// Writing 200,000 persons (with families and notes) as a CSV person table
// in UTF-16 and in the ANSI code page, and reading each table back.
// Arguments: [--persons N] [--keep FOLDER] (keeps the written tables).

#include "BenchSupport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "common/PlaceIndex.h"
#include "fileio/CsvReader.h"
#include "fileio/CsvWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

namespace {

double CurrentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    int count = 200000;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--persons")
            count = args[i + 1].toInt();
        else if (args[i] == u"--keep")
            keep = args[i + 1];
    }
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
    std::printf("  memory: %.0f MiB in use, peak %.0f MiB\n", CurrentMiB(), bench::PeakMemoryMiB());

    QTemporaryDir dir;
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    QStringList paths;
    for (const bool unicode : {true, false}) {
        const QString path = QDir(folder).filePath(unicode ? QStringLiteral("utf16.csv") : QStringLiteral("ansi.csv"));
        timer.restart();
        const int ok = WriteCsvFile(path, unicode);
        bench::Report(timer, unicode ? QStringLiteral("write CSV (UTF-16, TAB)") : QStringLiteral("write CSV (ANSI)"));
        std::printf("  written: %s, %.1f MiB\n", ok ? "yes" : "NO", double(QFileInfo(path).size()) / (1024.0 * 1024.0));
        paths << path;
    }
    std::printf("  memory after writing: %.0f MiB in use, peak %.0f MiB\n", CurrentMiB(), bench::PeakMemoryMiB());
    for (const QString& path : paths) {
        timer.restart();
        // As the open dispatcher reads: the place index is rebuilt afterwards.
        PlaceSyncSuspended = true;
        const int ok = ImportCsvFile(path, true);
        PlaceSyncSuspended = false;
        bench::Report(timer, QStringLiteral("read ") + QFileInfo(path).fileName());
        std::printf("  read: %s, %d persons; memory %.0f MiB in use, peak %.0f MiB\n", ok ? "yes" : "NO",
                    AllData->PersonCount(), CurrentMiB(), bench::PeakMemoryMiB());
    }
    return 0;
}
