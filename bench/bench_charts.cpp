// The largest ancestor charts of the generated 200,000-person file, each
// collected, laid out, painted and written as a PDF file: the youngest
// person's plain ancestor chart (the file's couples are mostly cousins, so
// it stays small), and the same person's ancestor chart with siblings,
// partners and the growth of more ancestors and descendants, with as many
// generations as stay within the 8,000 frames a chart may have; then the
// fan chart of eight generations of the youngest person as a poster with
// its PDF, and the common ancestor and relationship line of the youngest
// and the oldest person.  First, since the generated file's pedigrees are
// shallow, a pedigree of its own (persons 1 to 8,000 in Sosa numbers: 12
// full generations and most of the 13th, each person shown once, as many
// frames as a chart may have) as an ancestor chart: collected, laid out,
// painted and written as a PDF, the goal is under one second.
// Before all that, wide families: one couple (and a lone father) with 1,000,
// 5,000 and 20,000 children (real files have catch-all families of hundreds), the
// descendant chart of the father, the hourglass, the ancestor chart with
// siblings and the kinship chart of a child: collected, laid out and painted, or refused at once above the
// 8,000 frames a chart may have; the goal is under one second each.
// Usage: bench_charts [--persons N] [--runs N] [--pedigree PERSONS] [--pedigree-only] [--wide-only]
//        [--wide N,N,...] [--keep-pdf FILE]
// (--keep-pdf: a copy of the pedigree's PDF, to look at)

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "charts/ChartCollectors.h"
#include "charts/ChartGenerators.h"
#include "charts/ChartOptions.h"
#include "charts/FanChart.h"
#include "charts/FrameDesigns.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace wzk;

namespace {

class BenchUi final : public SilentUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override
    {
        if (msg.key == u"TafelTooBigContinue" || msg.key == u"TafelVeryBigContinue")
            return IDYES;
        if (msg.key == u"TafelVeryBigSaveNow")
            return IDNO;
        last = msg.key;
        return SilentUserInterface::ShowMessage(msg, dontShowAgain);
    }
    void SetStatusText(const QString&) override {}
    QString last;
};

// The person with most generations of ancestors: the youngest of the
// generated file (its persons are numbered from the oldest couple on).
TPerson* LastPerson()
{
    TPerson* last = nullptr;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetFather() && (!last || p->GetXrefId().mid(2).chopped(1).toInt() > last->GetXrefId().mid(2).chopped(1).toInt()))
            last = p;
    return last;
}

// A pedigree in Sosa numbers: person k has the father 2k and the mother
// 2k + 1 as far as they are within the count; @I1@ is the proband.
bool WritePedigreeGedcom(const QString& path, int persons)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int parents = persons / 2;  // persons with a parent
    QByteArray out = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    for (int k = 1; k <= persons; ++k) {
        const int generation = 31 - __builtin_clz(unsigned(k));
        out += "0 @I" + QByteArray::number(k) + "@ INDI\n1 NAME Given" + QByteArray::number(k) + " /Line"
               + QByteArray::number(k % 97) + "/\n1 SEX " + (k == 1 || k % 2 == 0 ? "M" : "F") + "\n1 BIRT\n2 DATE "
               + QByteArray::number(1 + k % 28) + " MAR " + QByteArray::number(2000 - 30 * generation)
               + "\n2 PLAC Köln\n";
        if (k <= parents)
            out += "1 FAMC @F" + QByteArray::number(k) + "@\n";
        if (k > 1)
            out += "1 FAMS @F" + QByteArray::number(k / 2) + "@\n";
    }
    for (int k = 1; k <= parents; ++k)
        out += "0 @F" + QByteArray::number(k) + "@ FAM\n1 HUSB @I" + QByteArray::number(2 * k) + "@\n"
               + (2 * k + 1 <= persons ? "1 WIFE @I" + QByteArray::number(2 * k + 1) + "@\n" : QByteArray())
               + "1 CHIL @I" + QByteArray::number(k) + "@\n";
    out += "0 TRLR\n";
    return file.write(out) == out.size();
}

// One couple, @I1@ and @I2@ (or the father @I1@ alone), with the given
// number of children.
bool WriteWideFamilyGedcom(const QString& path, int children, bool withMother)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                     "0 @I1@ INDI\n1 NAME Father /Wide/\n1 SEX M\n1 FAMS @F1@\n";
    if (withMother)
        out += "0 @I2@ INDI\n1 NAME Mother /Wide/\n1 SEX F\n1 FAMS @F1@\n";
    for (int k = 0; k < children; ++k)
        out += "0 @I" + QByteArray::number(k + 3) + "@ INDI\n1 NAME Child" + QByteArray::number(k + 1)
               + " /Wide/\n1 SEX " + (k % 2 ? "F" : "M") + "\n1 BIRT\n2 DATE " + QByteArray::number(1 + k % 28)
               + " MAR " + QByteArray::number(1900 + k % 50) + "\n1 FAMC @F1@\n";
    out += withMother ? "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n" : "0 @F1@ FAM\n1 HUSB @I1@\n";
    for (int k = 0; k < children; ++k)
        out += "1 CHIL @I" + QByteArray::number(k + 3) + "@\n";
    out += "0 TRLR\n";
    return file.write(out) == out.size();
}

double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Collect, lay out, paint and write a PDF: the figures of each run and the
// median.
bool MeasureChart(const QTemporaryDir& dir, const TFrameDesign& design, TPerson* proband, TChartKind kind, int runs,
                  const char* what, const QString& keep = QString())
{
    std::vector<qint64> times, cpuTimes;
    int frames = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const double cpuStart = ProcessCpuMs();
        TChartRun run;
        run.Proband = proband;
        run.Kind = kind;
        if (!CreateChart(run, ChartOptions(), design))
            return false;
        const qint64 drawn = t.elapsed();
        const qint64 drawnCpu = qint64(ProcessCpuMs() - cpuStart);
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        if (!SaveChartFile(*run.Page, pdf))
            return false;
        const qint64 total = t.elapsed();
        const qint64 cpu = qint64(ProcessCpuMs() - cpuStart);
        frames = run.Frames;
        std::printf("  run %d: %d frames, %d persons, %d generations: collected, laid out and painted %lld ms "
                    "(%lld ms of processor time), with the PDF %lld ms (%lld ms of processor time, %lld KiB)\n",
                    r + 1, run.Frames, run.Persons, run.Generations, static_cast<long long>(drawn),
                    static_cast<long long>(drawnCpu),
                    static_cast<long long>(total), static_cast<long long>(cpu),
                    static_cast<long long>(QFileInfo(pdf).size() / 1024));
        times.push_back(total);
        cpuTimes.push_back(cpu);
    }
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(dir.filePath(QStringLiteral("chart.pdf")), keep);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    // the processor time shows the work when other programs share the cores
    std::printf("%s, %d frames, to PDF: median %lld ms (processor time %lld ms)\n", what, frames,
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(cpuTimes[cpuTimes.size() / 2]));
    std::fflush(stdout);
    return true;
}

TPerson* PersonByXref(const QString& xref)
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == xref)
            return p;
    return nullptr;
}

// The wide families: each chart collected, laid out and painted (or
// refused), its time and outcome.
bool MeasureWideFamilies(const QTemporaryDir& dir, BenchUi& ui, const std::vector<int>& sizes)
{
    for (int children : sizes)
    for (const bool withMother : {true, false}) {
        ResetOptionsToDefaults();
        ChartOptions().LoadFromOptions();
        const QString path = dir.filePath(QStringLiteral("wide.ged"));
        if (!WriteWideFamilyGedcom(path, children, withMother) || !bench::ImportGeneratedGedcom(path))
            return false;
        const TFrameDesign design = FindFrameDesign(ChartOptions().FrameDesign, 1033);
        const struct {
            TChartKind kind;
            const char* xref;
            const char* what;
            bool siblings;  // the ancestor chart's siblings option
        } charts[] = {{ckDescendant, "@I1@", "descendant chart of the father", false},
                      {ckHourglass, "@I3@", "hourglass of a child", false},
                      {ckAncestor, "@I3@", "ancestor chart with siblings of a child", true},
                      {ckKinship, "@I3@", "kinship chart of a child", false}};
        for (const auto& c : charts) {
            TPerson* proband = PersonByXref(QString::fromLatin1(c.xref));
            if (!proband)
                return false;
            Options().ATGeschwister = c.siblings;
            ui.last.clear();
            QElapsedTimer t;
            t.start();
            const double cpuStart = ProcessCpuMs();
            TChartRun run;
            run.Proband = proband;
            run.Kind = c.kind;
            const bool drawn = CreateChart(run, ChartOptions(), design);
            std::printf("wide family of %d children%s, %s: %s, %d frames, %lld ms (%lld ms of processor time)\n",
                        children, withMother ? "" : " of a lone father", c.what,
                        drawn ? "painted" : (ui.last.isEmpty() ? "not drawn" : qUtf8Printable(ui.last)), run.Frames,
                        static_cast<long long>(t.elapsed()),
                        static_cast<long long>(ProcessCpuMs() - cpuStart));
            std::fflush(stdout);
        }
        ClearAllData();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::TGedcomGeneratorOptions options;
    int runs = 3;
    int pedigree = kChartFrameLimit;
    bool pedigreeOnly = false;
    bool wideOnly = false;
    std::vector<int> wideSizes{1000, 5000, 20000};
    QString keepPdf;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--pedigree-only")
            pedigreeOnly = true;
        else if (args[i] == u"--wide-only")
            wideOnly = true;
        else if (i + 1 >= args.size())
            break;
        else if (args[i] == u"--persons")
            options.Persons = args[++i].toInt();
        else if (args[i] == u"--runs")
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == u"--keep-pdf")
            keepPdf = args[++i];
        else if (args[i] == u"--wide") {
            wideSizes.clear();
            for (const QString& n : args[++i].split(u','))
                wideSizes.push_back(std::max(1, n.toInt()));
        } else if (args[i] == u"--pedigree")
            pedigree = std::clamp(args[++i].toInt(), 3, 1 << 16);
    }
    BenchUi ui;
    SetUserInterface(&ui);
    ResetOptionsToDefaults();
    ChartOptions().LoadFromOptions();
    QTemporaryDir dir;
    if (!MeasureWideFamilies(dir, ui, wideSizes))
        return 1;
    if (wideOnly) {
        std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
        std::fflush(stdout);
        bench::ExitRemoving(dir);
    }
    {
        const TFrameDesign design = FindFrameDesign(ChartOptions().FrameDesign, 1033);
        const QString path = dir.filePath(QStringLiteral("pedigree.ged"));
        if (!WritePedigreeGedcom(path, pedigree) || !bench::ImportGeneratedGedcom(path))
            return 1;
        TPerson* root = nullptr;
        for (TPerson* p = FirstPerson(PersonListAnchor); p && !root; p = p->Next)
            if (p->GetXrefId() == u"@I1@")
                root = p;
        const QByteArray what = "pedigree of " + QByteArray::number(pedigree) + " persons, ancestor chart";
        if (!root || !MeasureChart(dir, design, root, ckAncestor, runs, what.constData(), keepPdf))
            return 1;
        ClearAllData();
        if (pedigreeOnly) {
            std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
            std::fflush(stdout);
            bench::ExitRemoving(dir);
        }
    }
    if (!bench::OpenGeneratedGedcom(dir, options))
        return 1;
    QElapsedTimer timer;
    timer.start();
    TPerson* proband = LastPerson();
    bench::Report(timer, QStringLiteral("proband %1").arg(proband ? proband->GetXrefId() : QString()));
    if (!proband)
        return 1;
    const TFrameDesign design = FindFrameDesign(ChartOptions().FrameDesign, 1033);
    TOptions& o = Options();
    TChartKind kind = ckAncestor;
    const auto measure = [&](const char* what) { return MeasureChart(dir, design, proband, kind, runs, what); };
    if (!measure("plain ancestor chart"))
        return 1;
    const QByteArray grow = qgetenv("WZK_GROW");
    o.ATGeschwister = grow.contains('s');
    o.ATGeschwisterPartner = o.ATPartner = o.ATProbandPartnerVorfahren = grow.contains('p');
    o.ATMehrVorfahren = grow.contains('a');
    o.ATMehrNachkommen = o.STPartner = grow.contains('d');
    o.ATNichtAlleGen = true;
    // the most generations whose chart stays within the limit
    int generations = 1;
    for (int g = 2; g <= 40; ++g) {
        o.ATMaxAnzGen = g;
        TChartRun probe;
        probe.Proband = proband;
        probe.Kind = ckAncestor;
        ui.last.clear();
        if (!CreateChart(probe, ChartOptions(), design) || probe.Frames > kChartFrameLimit)
            break;
        generations = g;
        if (probe.Frames == 0)
            break;
    }
    o.ATMaxAnzGen = generations;
    bench::Report(timer, QStringLiteral("grown ancestor chart within the limit: %1 generations").arg(generations));
    if (!measure("grown ancestor chart"))
        return 1;
    // a descendant chart of the oldest couple's man, as many generations
    // as stay within the limit: the size the ancestor charts of this file
    // cannot reach
    ResetOptionsToDefaults();
    Options().STNichtAlleGen = true;
    kind = ckDescendant;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == u"@I1@")
            proband = p;
    generations = 1;
    for (int g = 2; g <= 40; ++g) {
        Options().STMaxAnzGen = g;
        TChartRun probe;
        probe.Proband = proband;
        probe.Kind = kind;
        if (!CreateChart(probe, ChartOptions(), design) || probe.Frames > kChartFrameLimit)
            break;
        generations = g;
    }
    Options().STMaxAnzGen = generations;
    bench::Report(timer, QStringLiteral("descendant chart of @I1@ within the limit: %1 generations").arg(generations));
    if (!measure("descendant chart"))
        return 1;
    // the fan chart and the two-person line charts
    ResetOptionsToDefaults();
    ChartOptions().LoadFromOptions();
    TPerson* youngest = LastPerson();
    {
        TChartOptions fanOptions = ChartOptions();
        fanOptions.Fan.Generations = 8;
        QElapsedTimer t;
        t.start();
        TFanChartRun fan;
        fan.Root = youngest;
        CreateFanChart(fan, fanOptions);
        const qint64 drawn = t.elapsed();
        const QString pdf = dir.filePath(QStringLiteral("fan.pdf"));
        if (!SaveChartFile(*fan.Page, pdf))
            return 1;
        std::printf("fan chart, 8 generations: %d frames, %d persons: painted %lld ms, with the PDF %lld ms\n",
                    fan.Frames, fan.Persons, static_cast<long long>(drawn), static_cast<long long>(t.elapsed()));
    }
    for (TChartKind two : {ckCommonAncestor, ckRelationship}) {
        QElapsedTimer t;
        t.start();
        TChartRun run;
        run.Kind = two;
        run.Proband = youngest;
        run.Person2 = proband;  // @I1@, the oldest man
        run.Notify = false;
        const bool made = CreateChart(run, ChartOptions(), design);
        std::printf("%s of %s and %s: %s, %d frames, %lld ms\n",
                    two == ckCommonAncestor ? "common ancestor" : "relationship line",
                    qUtf8Printable(youngest->GetXrefId()), qUtf8Printable(proband->GetXrefId()),
                    made ? "drawn" : qUtf8Printable(run.FailureKey), run.Frames, static_cast<long long>(t.elapsed()));
    }
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
