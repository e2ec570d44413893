// The repair run on the generated 200,000-person file (--persons N): once on
// the file as generated, once after breaking links all over it (every 50th
// child loses its FAMC line, every 40th family lists a child twice, every
// 60th husband loses his FAMS line), and a last time on the repaired data,
// which must find nothing.  Prints the times, the changes and the passes.
// --out FILE: the protocols of the three runs are appended to FILE.
// --ged FILE repairs that file (opened as the program opens it) instead of a
// generated one, with no links broken; --save FILE writes the repaired data
// as GEDCOM after the last run, so that two builds' results can be compared.
// Usage: bench_repair [--persons N] [--out FILE] [--ged FILE] [--save FILE]

#include "BenchSupport.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "quality/RecordMerge.h"
#include "quality/RepairRun.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

namespace {

int BreakLinks()
{
    int broken = 0;
    const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"));
    for (int i = 0; families && i < families->Count(); ++i) {
        TMyData* f = families->RecordAt(i);
        TMyData* child = f ? f->FindChild(u"CHIL") : nullptr;
        if (!child)
            continue;
        TPerson* c = AllData->GetPerson(child->GetValue());
        if (i % 50 == 0 && c) {
            delete c->Data->FindChildWithValue(u"FAMC", f->GetXrefId());
            ++broken;
        }
        if (i % 40 == 1) {
            f->AddChildByPath(u"CHIL", child->GetValue());
            ++broken;
        }
        if (i % 60 == 2)
            if (TPerson* h = GetHusband(f)) {
                delete h->Data->FindChildWithValue(u"FAMS", f->GetXrefId());
                ++broken;
            }
    }
    return broken;
}

QString OutFile;

void RunOnce(const char* what)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = bench::CpuSeconds();
    QStringList protocol;
    TRepairRun run(protocol);
    const int total = run.Run();
    const double cpu = bench::CpuSeconds() - cpuBefore;
    std::printf("%s: %lld ms (%.1f s processor time), %d changes (%d before the passes, %d in %d passes, %d record check, %d after-read), "
                "%lld protocol lines\n",
                what, static_cast<long long>(timer.elapsed()), cpu, total, run.FirstPartCount, run.PassCount, run.PassesRun,
                run.RecordCheckCount, run.AfterReadCount, static_cast<long long>(protocol.size()));
    if (!OutFile.isEmpty() && !bench::AppendOutput(OutFile, QStringLiteral("== %1: %2\n").arg(QLatin1String(what)).arg(total) + protocol.join(u'\n') + u'\n'))
        std::printf("cannot write %s\n", qPrintable(OutFile));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SilentUserInterface ui;
    SetUserInterface(&ui);
    ResetOptionsToDefaults();
    InstallRecordMergeHooks();
    OutFile = bench::OutputPath(app.arguments());
    const QStringList args = app.arguments();
    auto option = [&](const QString& name) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const QString gedFile = option(QStringLiteral("--ged"));
    const QString saveFile = option(QStringLiteral("--save"));
    QTemporaryDir dir;
    int rounds = 1;
    if (!gedFile.isEmpty()) {
        // Not quiet: a quiet open refuses what a user would be asked about.
        AllData = new TAllData();
        if (!ImportGedcomFile(gedFile, gimOpenByName, false))
            return 1;
        RunAfterReadSteps(gimOpenByName);
        RunOnce("repair run on the file");
        RunOnce("second repair run");
    } else {
        if (!bench::OpenGeneratedForRounds(args, dir, rounds))
            return 1;
        RunOnce("repair run on the generated file");
        QElapsedTimer timer;
        timer.start();
        const int broken = BreakLinks();
        bench::Report(timer, QStringLiteral("%1 links broken").arg(broken));
        RunOnce("repair run on the broken file");
        RunOnce("second repair run");
    }
    if (!saveFile.isEmpty() && !WriteGedcomFile(saveFile, true, true))
        std::printf("cannot write %s\n", qPrintable(saveFile));
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
