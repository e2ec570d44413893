// Import, save and load of large generated families, side by side, with the
// per-person cost at each size.
// Usage: bench_scale [--sizes 200000,1000000] [--repeat N]
//        bench_scale --persons N [--repeat N] [--only wzk|gedcom] [--keep DIR]
//        bench_scale --resave FILE.wzk OUT   (OUT.wzk and OUT.ged written)
// With --sizes every size runs in a process of its own (so that each peak
// memory is its own), and the table of per-person costs closes the output.
// One size: the synthetic GEDCOM file of the GEDCOM benchmark is imported
// (the reader, then the after-read steps), saved as ".wzk" and as GEDCOM
// (UTF-8) N times each (the median counts); then the ".wzk" file is loaded
// and the GEDCOM file imported again in turns, N loads in all, each with the
// steps the open dispatcher runs after every read; the medians count.
// Figures are wall times; peak memory is the process's so far.
// For profiling, WZK_PERF_CONTROL names the control fifo of
// `perf record --control=fifo:FIFO -D -1`: only the saves are recorded
// (--only picks one kind), or only the load with WZK_PERF_PHASE=load.
// --keep DIR leaves the written files in DIR.

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "fileio/ImportWiring.h"
#include "fileio/NativeReader.h"
#include "fileio/NativeWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>
#include <sys/resource.h>

using namespace wzk;

namespace {

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Turns perf's recording on or off when a control fifo is given and the
// phase is the one to record ("save" unless WZK_PERF_PHASE says "load").
void PerfControl(const char* command, const char* phase = "save")
{
    static const QByteArray fifo = qgetenv("WZK_PERF_CONTROL");
    static const QByteArray recorded = qEnvironmentVariableIsSet("WZK_PERF_PHASE") ? qgetenv("WZK_PERF_PHASE") : "save";
    if (fifo.isEmpty() || recorded != phase)
        return;
    if (FILE* f = std::fopen(fifo.constData(), "w")) {
        std::fprintf(f, "%s\n", command);
        std::fclose(f);
    }
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Processor time of the process (all threads) in ms: on a busy machine it
// tells more than the wall time.
double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void Line(const char* label, double ms, double cpu)
{
    std::printf("%-30s %10.1f ms  cpu %9.1f ms   peak %8.1f MiB\n", label, ms, cpu, bench::PeakMemoryMiB());
    std::fflush(stdout);
}

// A read and the steps the open dispatcher runs after it, each timed; the
// wall time of both, or -1 when the read failed.  perfPhase is the phase
// name WZK_PERF_PHASE picks for recording.
double TimedRead(const QString& label, const std::function<bool()>& read, const char* perfPhase = "read")
{
    QElapsedTimer t;
    t.start();
    double cpu = CpuMs();
    PerfControl("enable", perfPhase);
    if (!read())
        return -1;
    const double readMs = Ms(t);
    const double readCpu = CpuMs() - cpu;
    Line(qPrintable(label + QStringLiteral(": reader")), readMs, readCpu);
    t.restart();
    cpu = CpuMs();
    RunAfterReadSteps(gimOpenByName);
    PerfControl("disable", perfPhase);
    const double stepsMs = Ms(t);
    const double stepsCpu = CpuMs() - cpu;
    Line(qPrintable(label + QStringLiteral(": after-read steps")), stepsMs, stepsCpu);
    Line(qPrintable(label + QStringLiteral(": total")), readMs + stepsMs, readCpu + stepsCpu);
    return readMs + stepsMs;
}

int RunOneSize(int persons, int repeat, const QString& only, const QString& keep)
{
    InstallImportSteps();
    bench::TGedcomGeneratorOptions options;
    options.Persons = persons;
    QTemporaryDir dir;
    const QString gedcom = dir.filePath(QStringLiteral("bench.ged"));
    const QString wzk = QDir(keep.isEmpty() ? dir.path() : keep).filePath(QStringLiteral("bench.wzk"));
    const QString written = QDir(keep.isEmpty() ? dir.path() : keep).filePath(QStringLiteral("written.ged"));
    if (!bench::WriteGeneratedGedcom(gedcom, options))
        return 1;
    std::printf("persons: %d, GEDCOM file %.1f MiB\n", persons, QFileInfo(gedcom).size() / 1048576.0);

    AllData = new TAllData();
    QElapsedTimer t;
    double cpu = 0;
    auto import = [&] { return TimedRead("import", [&] { return ImportGedcomFile(gedcom, gimOpenByName, true); }); };
    std::vector<double> imports{import()};
    if (imports.back() < 0)
        return 1;
    const double importPeak = bench::PeakMemoryMiB();

    std::vector<double> wzkTimes, gedTimes, wzkCpu, gedCpu;
    // One timed save; false when it failed.
    auto timedSave = [&](const auto& save, std::vector<double>& times, std::vector<double>& cpuTimes) {
        t.restart();
        cpu = CpuMs();
        PerfControl("enable");
        const bool ok = save();
        PerfControl("disable");
        times.push_back(Ms(t));
        cpuTimes.push_back(CpuMs() - cpu);
        return ok;
    };
    for (int r = 0; r < repeat; ++r) {
        if ((only.isEmpty() || only == u"wzk") &&
            !timedSave([&] { return SaveWzkFile(wzk, false, false); }, wzkTimes, wzkCpu))
            return 1;
        if ((only.isEmpty() || only == u"gedcom") &&
            !timedSave([&] { return WriteGedcomFile(written, true, true); }, gedTimes, gedCpu))
            return 1;
    }
    if (!wzkTimes.empty())
        Line("save .wzk (median)", Median(wzkTimes), Median(wzkCpu));
    if (!gedTimes.empty())
        Line("save GEDCOM UTF-8 (median)", Median(gedTimes), Median(gedCpu));
    std::printf("  files: .wzk %.1f MiB, GEDCOM %.1f MiB\n", QFileInfo(wzk).size() / 1048576.0,
                QFileInfo(written).size() / 1048576.0);

    // Load and import in turns, so that each pair shares the machine's load.
    std::vector<double> loads, ratios;
    for (int r = 0; r < repeat && !wzkTimes.empty(); ++r) {
        if (r > 0) {
            ClearAllData();
            imports.push_back(import());
            if (imports.back() < 0)
                return 1;
        }
        ClearAllData();
        loads.push_back(TimedRead("load .wzk", [&] { return LoadNativeFile(wzk, 2, true); }, "load"));
        if (loads.back() < 0)
            return 1;
        ratios.push_back(loads.back() / imports.back());
        std::printf("  load / import: %.2f\n", ratios.back());
    }
    const double load = Median(loads);
    if (!ratios.empty())
        std::printf("load / import (median of %d pairs): %.2f\n", int(ratios.size()), Median(ratios));
    // One line the size table reads: persons, import, load, save .wzk, save
    // GEDCOM (ms), peak memory after the import and at the end (MiB).
    std::printf("RESULT %d %.1f %.1f %.1f %.1f %.1f %.1f\n", persons, Median(imports), load, Median(wzkTimes),
                Median(gedTimes), importPeak, bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> sizes{200000, 1000000};
    int persons = 0;
    int repeat = 3;
    QString only, keep;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--persons" && i + 1 < args.size()) {
            persons = args[++i].toInt();
        } else if (args[i] == u"--repeat" && i + 1 < args.size()) {
            repeat = std::max(1, args[++i].toInt());
        } else if (args[i] == u"--keep" && i + 1 < args.size()) {
            keep = args[++i];
        } else if (args[i] == u"--only" && i + 1 < args.size()) {
            only = args[++i];
        } else if (args[i] == u"--sizes" && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& s : args[++i].split(u','))
                sizes << s.toInt();
        }
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--resave")); at > 0 && at + 2 < args.size()) {
        // The same file through the writers of two builds must give the same bytes.
        AllData = new TAllData();
        if (!LoadNativeFile(args[at + 1], 2, true))
            return 1;
        QElapsedTimer t;
        t.start();
        double cpu = CpuMs();
        PerfControl("enable");
        const bool wzkOk = SaveWzkFile(args[at + 2] + QStringLiteral(".wzk"), false, false);
        PerfControl("disable");
        Line("save .wzk", Ms(t), CpuMs() - cpu);
        t.restart();
        cpu = CpuMs();
        PerfControl("enable");
        const bool gedOk = WriteGedcomFile(args[at + 2] + QStringLiteral(".ged"), true, true);
        PerfControl("disable");
        Line("save GEDCOM UTF-8", Ms(t), CpuMs() - cpu);
        std::fflush(stdout);
        std::_Exit(wzkOk && gedOk ? 0 : 1);
    }
    if (persons > 0)
        return RunOneSize(persons, repeat, only, keep);

    struct Row {
        int Persons;
        double Import, Load, SaveWzk, SaveGedcom, ImportPeak, Peak;
    };
    std::vector<Row> rows;
    for (const int size : sizes) {
        const QStringList f = bench::RunSelfForResult({QStringLiteral("--persons"), QString::number(size),
                                                       QStringLiteral("--repeat"), QString::number(repeat)});
        if (f.size() < 7) {
            std::printf("size %d failed\n", size);
            return 1;
        }
        rows.push_back({f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
                        f[5].toDouble(), f[6].toDouble()});
    }
    std::printf("\nper person (microseconds; memory in KiB)\n%10s %9s %9s %9s %9s %12s %10s\n", "persons", "import",
                "load", "save wzk", "save ged", "import peak", "peak");
    for (const Row& r : rows)
        std::printf("%10d %9.2f %9.2f %9.2f %9.2f %12.2f %10.2f\n", r.Persons, r.Import * 1000 / r.Persons,
                    r.Load * 1000 / r.Persons, r.SaveWzk * 1000 / r.Persons, r.SaveGedcom * 1000 / r.Persons,
                    r.ImportPeak * 1024 / r.Persons, r.Peak * 1024 / r.Persons);
    return 0;
}
