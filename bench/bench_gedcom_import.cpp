// Generates a synthetic GEDCOM file and imports it.
// Usage: bench_gedcom_import [--persons N] [--write FILE] [--repeat N]
//   --write FILE  only writes the generated file (for wzk-dump measurements:
//                 /usr/bin/time -v wzk-dump --quiet FILE)
// Without --write the file goes to a temporary folder and is imported here,
// with the time and peak memory of each phase.  --repeat N imports it N
// times in one process (memory must not grow from one import to the next).

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "importers/Normalizers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    const QStringList args = app.arguments();
    bench::TGedcomGeneratorOptions options;
    QString writeTo;
    int repeat = 1;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
        else if (args[i] == u"--write" && i + 1 < args.size())
            writeTo = args[++i];
        else if (args[i] == u"--repeat" && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
    }

    QElapsedTimer timer;
    timer.start();
    QTemporaryDir dir;
    const QString path = writeTo.isEmpty() ? dir.filePath(QStringLiteral("bench.ged")) : writeTo;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !bench::TGedcomGenerator(options).Write(f)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("generated %d persons, %lld bytes\n", options.Persons, (long long)f.size());
    }
    bench::Report(timer, QStringLiteral("generate"));
    if (!writeTo.isEmpty())
        return 0;

    AllData = new TAllData();
    bool ok = true;
    for (int round = 1; round <= repeat; ++round) {
        if (repeat > 1)
            std::printf("round %d, memory in use now %.1f MiB\n", round, bench::CurrentMiB());
        timer.restart();
        ok = ImportGedcomFile(path, gimOpenByName, true) && ok;
        bench::Report(timer, QStringLiteral("import"));
        RunAfterReadSteps(gimOpenByName);
        bench::Report(timer, QStringLiteral("after-read steps"));
        std::printf("ok=%d persons=%d changes=%d\n", ok ? 1 : 0, AllData->PersonCount(), int(ImportChangeCount));
        ClearAllData();
        bench::Report(timer, QStringLiteral("free"));
        std::fflush(stdout);
    }
    bench::ExitRemoving(dir, ok ? 0 : 1);
}
