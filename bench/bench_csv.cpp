// Writing 200,000 persons (with families and notes) as a CSV person table
// in UTF-16 and in the ANSI code page, and reading each table back.
// Arguments: [--persons N] [--keep FOLDER] (keeps the written tables).

#include "BenchSupport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "fileio/CsvReader.h"
#include "fileio/CsvWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

namespace {

// Takes the resident memory from the VmRSS line of the status file, which Linux gives in kB. For
// "VmRSS:  204800 kB", mid(6) cuts off the six characters of the key, trimming and splitting leave
// 204800, and dividing by 1024 gives 200 MiB. The result is 0 where the file cannot be opened or
// has no such line.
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
    // Pins the default locale, so that code asking for it behaves alike on machines with other
    // regional settings.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    int count = 200000;
    QString keep;
    const QStringList args = app.arguments();
    // Stops one before the last argument, so args[i + 1] exists in the body; an option at the very
    // end without a value is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--persons")
            count = args[i + 1].toInt();
        else if (args[i] == u"--keep")
            keep = args[i + 1];
    }
    std::printf("persons: %d\n", count);
    QElapsedTimer timer;
    timer.start();
    bench::MakePersonsAndFamilies(count);
    bench::Report(timer, QStringLiteral("make persons and families"));
    std::printf("  memory: %.0f MiB in use, peak %.0f MiB\n", CurrentMiB(), bench::PeakMemoryMiB());

    // The temporary folder is deleted with its contents when main returns, so tables survive only
    // when --keep names another folder. That folder must already exist: filePath below only joins
    // names.
    QTemporaryDir dir;
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    QStringList paths;
    // Both tables are written before the first import, so each holds the generated persons and not
    // data that was read back.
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
        // Restarted for each file, so that the memory lookup and printing of the round before are
        // not counted.
        timer.restart();
        // As the open dispatcher reads: the place index is rebuilt afterwards.
        PlaceSyncSuspended = true;
        const int ok = ImportCsvFile(path, true);
        // Cleared straight after the import, before anything is reported, so the suspension covers
        // just this one call.
        PlaceSyncSuspended = false;
        bench::Report(timer, QStringLiteral("read ") + QFileInfo(path).fileName());
        std::printf("  read: %s, %d persons; memory %.0f MiB in use, peak %.0f MiB\n", ok ? "yes" : "NO",
                    AllData->PersonCount(), CurrentMiB(), bench::PeakMemoryMiB());
    }
    return 0;
}
