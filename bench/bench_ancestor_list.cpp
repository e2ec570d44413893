// The ancestor list of the generated 200,000-person file's deepest person
// (the one with most generations of ancestors), written as an HTML file and
// onto the preview's page printer.
// Usage: bench_ancestor_list [--persons N]

#include "BenchSupport.h"
#include "bench_list_support.h"
#include "GedcomGenerator.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "lists/AncestorList.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace wzk;

int main(int argc, char** argv)
{
    // Has to be set before QGuiApplication is constructed, which chooses its platform then;
    // offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::ListBenchSession session;
    if (!session.Open(app.arguments(), false))
        return 1;
    bench::ListBenchUi& ui = session.ui;
    QTemporaryDir& dir = session.dir;
    QElapsedTimer timer;
    timer.start();
    int generations = 0;
    TPerson* proband = bench::DeepestPerson(&generations);
    bench::Report(timer, QStringLiteral("deepest person found (%1 generations of ancestors)").arg(generations));

    ui.path = dir.filePath(QStringLiteral("ancestors.htm"));
    // The format has to be chosen before the list is written, as the call below does not pass it.
    ListEngine().OutputFormat = lfHtml;
    if (!WriteAncestorList(proband, ltFile, 1))
        return 1;
    bench::Report(timer, QStringLiteral("ancestor list as HTML (%1, %2 KiB)")
                             .arg(ui.status)
                             .arg(QFileInfo(ui.path).size() / 1024));
    TPagePrinter printer;
    // The global pointer refers to a local object here, so it is set back to null once the list is
    // done.
    ListPagePrinter = &printer;
    if (!WriteAncestorList(proband, ltPrinter, 1))
        return 1;
    bench::Report(timer, QStringLiteral("ancestor list onto the preview (%1 pages)").arg(printer.PageCount()));
    ListPagePrinter = nullptr;
    // Covers both outputs together, as the peak does not fall between them.
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    // ExitRemoving leaves stdio unflushed, so the output has to go out here. It never returns, so
    // main needs no return after it.
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
