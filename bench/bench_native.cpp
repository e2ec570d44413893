// Saves and loads a native family file of a large database.
// Usage: bench_native [--persons N] [--keep FILE]
//        bench_native --load FILE
// The database comes from the synthetic GEDCOM file of the GEDCOM benchmark
// (about 25 lines per person, families, sources and notes), imported once.
// Then: save as ".wzk", free, load the file, save it again (the two files
// must be equal); the time and peak memory of each phase are printed.
// --keep leaves the first ".wzk" file at FILE; --load only loads a file, so
// that the peak memory is that of the load alone.

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "fileio/NativeReader.h"
#include "fileio/NativeWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace wzk;

namespace {

double CurrentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

void Memory(const char* phase)
{
    std::printf("  memory after %s: %.0f MiB in use, peak %.0f MiB\n", phase, CurrentMiB(), bench::PeakMemoryMiB());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    const QStringList args = app.arguments();
    bench::TGedcomGeneratorOptions options;
    QString keep, loadOnly;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
        else if (args[i] == u"--keep" && i + 1 < args.size())
            keep = args[++i];
        else if (args[i] == u"--load" && i + 1 < args.size())
            loadOnly = args[++i];
    }
    if (!loadOnly.isEmpty()) {
        AllData = new TAllData();
        QElapsedTimer timer;
        timer.start();
        if (!LoadNativeFile(loadOnly, 2, true))
            return 1;
        bench::Report(timer, QStringLiteral("load .wzk"));
        std::printf("  persons loaded: %d\n", AllData->PersonCount());
        Memory("load");
        std::fflush(stdout);
        std::_Exit(0);
    }

    QTemporaryDir dir;
    const QString gedcom = dir.filePath(QStringLiteral("bench.ged"));
    const QString first = keep.isEmpty() ? dir.filePath(QStringLiteral("bench.wzk")) : keep;
    const QString second = dir.filePath(QStringLiteral("bench2.wzk"));
    if (!bench::WriteGeneratedGedcom(gedcom, options))
        return 1;
    if (!bench::ImportGeneratedGedcom(gedcom))
        return 1;
    QElapsedTimer timer;
    timer.start();
    Memory("setup");

    if (!SaveWzkFile(first, false, false))
        return 1;
    bench::Report(timer, QStringLiteral("save .wzk"));
    std::printf("  file size: %lld bytes\n", (long long)QFileInfo(first).size());
    Memory("save");

    ClearAllData();
    bench::Report(timer, QStringLiteral("free"));

    if (!LoadNativeFile(first, 2, true))
        return 1;
    bench::Report(timer, QStringLiteral("load .wzk"));
    std::printf("  persons loaded: %d\n", AllData->PersonCount());
    Memory("load");

    if (!SaveWzkFile(second, false, false))
        return 1;
    bench::Report(timer, QStringLiteral("save again"));
    Memory("all");
    std::printf("  second file equal to the first: %s\n", bench::ReadFileBytes(first) == bench::ReadFileBytes(second) ? "yes" : "NO");

    // An export of every other person with the records their lines reach.
    int marked = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        p->WorkNumber = (++marked % 2) ? marked : 0;
    timer.restart();
    if (!SaveWzkFile(dir.filePath(QStringLiteral("marked.wzk")), false, true))
        return 1;
    bench::Report(timer, QStringLiteral("export of marked persons (half)"));
    std::printf("  file size: %lld bytes\n", (long long)QFileInfo(dir.filePath(QStringLiteral("marked.wzk"))).size());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
