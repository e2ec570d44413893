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
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Argument: number of persons (200000).
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    std::printf("persons: %d\n", count);
    QElapsedTimer timer;
    timer.start();
    bench::MakePersonsAndFamilies(count);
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
