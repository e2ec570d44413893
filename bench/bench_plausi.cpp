// The whole plausibility check of the generated 200,000-person file, with
// the option defaults and with every optional rule on (duplicates, call
// names, sex, persons without links, GEDCOM dates); the second round shows
// the run on data already in name order.  Prints the times and the number
// of findings.
// --out FILE: the protocols of the first and the last run are appended to
// FILE (to compare two builds).
// Prints the resident memory before the check and after each default run.
// Usage: bench_plausi [--persons N] [--out FILE]

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "fileio/ImportWiring.h"
#include "quality/PlausiCheck.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    ResetOptionsToDefaults();
    bench::TGedcomGeneratorOptions options;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
    QTemporaryDir dir;
    if (!bench::OpenGeneratedGedcom(dir, options))
        return 1;

    const QString out = bench::OutputPath(args);
    // Every field of every finding, then the protocol.
    auto writeProtocol = [&](const TPlausiFindings& findings) {
        if (out.isEmpty())
            return;
        QString text;
        for (int i = 0; i < findings.Count(); ++i) {
            const TPlausiFinding f = findings.At(i);
            text += f.RuleId + u' ' + f.PersonId + u' ' + f.Node.RecordType + u' ' + f.Node.RecordId;
            for (const TNodeStep& step : f.Node.Path)
                text += u' ' + step.Tag + u':' + QString::number(step.N);
            text += u' ' + QString::number(f.Page) + u'\n';
        }
        text += PlausiProtocolText(QStringLiteral("check"), FindingsHeader(findings.Count()), findings);
        if (!bench::AppendOutput(out, text))
            std::printf("cannot write %s\n", qPrintable(out));
    };
    // What the check adds to the open file shows against this.
    std::printf("memory before the check: %.0f MiB\n", bench::CurrentMiB());
    QElapsedTimer timer;
    TPlausiFindings findings;
    for (int round = 1; round <= 2; ++round) {
        timer.start();
        const double cpu = bench::CpuSeconds();
        const int n = CheckAllPersons(findings, TPlausiRun{});
        std::printf("findings with the default options: %d (processor time %.1f s)\n", n, bench::CpuSeconds() - cpu);
        bench::Report(timer, QStringLiteral("check of all persons, round %1").arg(round));
        std::printf("memory after the check: %.0f MiB\n", bench::CurrentMiB());
        if (round == 1)
            writeProtocol(findings);
    }
    TOptions& o = Options();
    o.PlausiRufnameInVornamen = o.PlausiUnbekanntesGeschlecht = o.PlausiKeineVerweise = o.PlausiGedcomDatum = true;
    timer.start();
    const int n = CheckAllPersons(findings, TPlausiRun{});
    std::printf("findings with every optional rule: %d\n", n);
    bench::Report(timer, QStringLiteral("check with every optional rule"));
    writeProtocol(findings);
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
