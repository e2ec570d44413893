// The own family file against GEDCOM, side by side on the same data.
// Usage: bench_file_formats [--persons N] [--repeat R]
// Generates the synthetic GEDCOM file (about 25 lines per person), then runs
// each phase R times (default 3) in a process of its own, through the open
// and save dispatchers as the program does: GEDCOM import, ".wzk" load,
// ".wzk" save, GEDCOM save.  Prints the median wall time of each phase, its
// cost per person and the peak memory of its process, and whether the
// ".wzk" saved after a load equals the one saved after the import.
// Then the same two opens as the user waits for them: each a whole process
// from its start through the open to its end, which leaves the records to
// the end of the process as the program does; timed from the open command
// to the end, and as the whole process; and the first and second insertion of a new
// person into the sorted list right after the open.
// Internal: --phase import|load|savewzk|saveged|whole|insert IN [OUT] runs one phase.

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/FileTypes.h"
#include "fileio/ImportWiring.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "platform/PathsFolders.h"
#include "services/UiService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace wzk;

namespace {

// Peak resident memory of this process in MiB (VmHWM).
double PeakMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

bool Open(const QString& path)
{
    PendingFileName = QFileInfo(path).absoluteFilePath();
    return OpenDataFileEx(omOpenByName, QString());
}

bool Save(const QString& path, int code)
{
    FileFormatCode = code;
    DialogFileType = DialogTypeOfFormat(code);
    CurrentFileName = QFileInfo(path).absoluteFilePath();
    return SaveDataFileAs(false, true, false, true);
}

// One phase in this process; prints "ms peakMiB".
int RunPhase(const QString& phase, const QString& in, const QString& out)
{
    SilentUserInterface ui;
    SetUserInterface(&ui);
    InstallImportSteps();
    AllData = new TAllData();
    QElapsedTimer timer;
    timer.start();
    if (!Open(in))
        return 1;
    qint64 ms = timer.elapsed();
    if (phase == u"whole") {
        // The parent times the process; the program ends as its main window
        // does (the records are left to the end of the process).
        QElapsedTimer clear;
        clear.start();
        LeaveAllDataAtExit();
        if (qEnvironmentVariableIsSet("WZK_BENCH_DETAIL"))
            std::fprintf(stderr, "open %lld ms, end %lld ms\n", ms, clear.elapsed());
        std::printf("%lld %.0f\n", (long long)(ms + clear.elapsed()), PeakMiB());
        std::fflush(stdout);
        std::exit(0);
    }
    if (phase == u"insert") {
        // The first insertion after the open and the one after it, in ms.
        double first = 0;
        for (int k = 0; k < 2; ++k) {
            auto* person = new TPerson();
            person->SetGivenNames(QStringLiteral("Neu"));
            person->SetSurname(QStringLiteral("Person%1").arg(k));
            QElapsedTimer t;
            t.start();
            InsertPersonSorted(person);
            const double one = t.nsecsElapsed() / 1e6;
            if (k == 0)
                first = one;
            else
                std::printf("%.3f %.3f\n", first, one);
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (phase == u"savewzk" || phase == u"saveged") {
        timer.restart();
        if (!Save(out, phase == u"savewzk" ? int(dfNative) : int(dfGedcomUtf8)))
            return 1;
        ms = timer.elapsed();
    }
    std::printf("%lld %.0f\n", (long long)ms, PeakMiB());
    std::fflush(stdout);
    std::_Exit(0);
}

struct Figures {
    double ms = 0;
    double peak = 0;
    double own = 0;  // whole: from the open command to the end, as the child timed it
};

// whole: the figure is the wall time of the process from its start to its
// end, as the parent sees it; else the first number the phase prints.
Figures RunChild(const QString& phase, const QString& in, const QString& out, int repeat, bool whole = false)
{
    std::vector<double> times, peaks, owns;
    for (int i = 0; i < repeat; ++i) {
        QProcess p;
        QStringList args{QStringLiteral("--phase"), phase, in};
        if (!out.isEmpty())
            args << out;
        QElapsedTimer wall;
        wall.start();
        p.start(QCoreApplication::applicationFilePath(), args);
        p.waitForFinished(-1);
        const double wallMs = wall.nsecsElapsed() / 1e6;
        const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
        if (p.exitCode() != 0 || parts.size() != 2) {
            std::printf("%s failed\n", qUtf8Printable(phase));
            return {};
        }
        times.push_back(whole ? wallMs : parts[0].toDouble());
        owns.push_back(parts[0].toDouble());
        peaks.push_back(parts[1].toDouble());
    }
    std::sort(times.begin(), times.end());
    std::sort(owns.begin(), owns.end());
    return {times[times.size() / 2], *std::max_element(peaks.begin(), peaks.end()), owns[owns.size() / 2]};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == u"--phase")
        return RunPhase(args[2], args[3], args.value(4));

    bench::TGedcomGeneratorOptions options;
    int repeat = 3;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
        else if (args[i] == u"--repeat" && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
    }
    QTemporaryDir dir;
    const QString gedcom = dir.filePath(QStringLiteral("bench.ged"));
    const QString wzk = dir.filePath(QStringLiteral("bench.wzk"));
    const QString wzk2 = dir.filePath(QStringLiteral("again.wzk"));
    const QString ged2 = dir.filePath(QStringLiteral("again.ged"));
    if (!bench::WriteGeneratedGedcom(gedcom, options))
        return 1;
    // The ".wzk" file to load, saved once from the import.
    {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--phase"), QStringLiteral("savewzk"), gedcom, wzk});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            return 1;
    }
    const double persons = options.Persons;
    std::printf("%d persons, GEDCOM %lld bytes, .wzk %lld bytes; median of %d runs, each in its own process\n",
                options.Persons, (long long)QFileInfo(gedcom).size(), (long long)QFileInfo(wzk).size(), repeat);
    const Figures import = RunChild(QStringLiteral("import"), gedcom, QString(), repeat);
    const Figures load = RunChild(QStringLiteral("load"), wzk, QString(), repeat);
    const Figures saveWzk = RunChild(QStringLiteral("savewzk"), wzk, wzk2, repeat);
    const Figures saveGed = RunChild(QStringLiteral("saveged"), wzk, ged2, repeat);
    auto line = [&](const char* label, const Figures& f, const char* peakNote) {
        std::printf("  %-16s %9.0f ms  %7.2f us/person  peak %6.0f MiB%s\n", label, f.ms, f.ms * 1000.0 / persons, f.peak,
                    peakNote);
    };
    line("GEDCOM import", import, "");
    line(".wzk load", load, "");
    line(".wzk save", saveWzk, " (load included)");
    line("GEDCOM save", saveGed, " (load included)");
    if (import.ms > 0) {
        std::printf("  load / import: %.2f   .wzk save / import: %.2f   GEDCOM save / import: %.2f\n", load.ms / import.ms,
                    saveWzk.ms / import.ms, saveGed.ms / import.ms);
    }
    const Figures wholeImport = RunChild(QStringLiteral("whole"), gedcom, QString(), repeat, true);
    const Figures wholeLoad = RunChild(QStringLiteral("whole"), wzk, QString(), repeat, true);
    std::printf("  as the user waits, from the open command to the program's end:\n");
    std::printf("  %-16s %9.0f ms\n", "GEDCOM import", wholeImport.own);
    std::printf("  %-16s %9.0f ms\n", ".wzk load", wholeLoad.own);
    if (wholeImport.own > 0)
        std::printf("  load / import: %.2f\n", wholeLoad.own / wholeImport.own);
    std::printf("  the whole process (its start included):\n");
    line("GEDCOM import", wholeImport, "");
    line(".wzk load", wholeLoad, "");
    if (wholeImport.ms > 0)
        std::printf("  load / import: %.2f\n", wholeLoad.ms / wholeImport.ms);
    const Figures insertImport = RunChild(QStringLiteral("insert"), gedcom, QString(), repeat);
    const Figures insertLoad = RunChild(QStringLiteral("insert"), wzk, QString(), repeat);
    std::printf("  first insertion of a person after the GEDCOM import %.2f ms (the second %.2f ms),"
                " after the .wzk load %.2f ms (the second %.2f ms)\n",
                insertImport.ms, insertImport.peak, insertLoad.ms, insertLoad.peak);
    std::printf("  .wzk saved after a load equals the one saved after the import: %s\n",
                bench::ReadFileBytes(wzk) == bench::ReadFileBytes(wzk2) ? "yes" : "NO");
    std::fflush(stdout);
    return 0;
}
