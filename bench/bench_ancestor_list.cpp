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
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace wzk;

namespace {

// Generations of ancestors of every person, walked without recursion; a
// person still being walked (a cyclic file) counts as having none.
TPerson* DeepestPerson(int* depthOut)
{
    QHash<TPerson*, int> depth;  // -1 while being walked
    TPerson* best = nullptr;
    int bestDepth = -1;
    for (TPerson* start = FirstPerson(PersonListAnchor); start; start = start->Next) {
        std::vector<TPerson*> stack{start};
        while (!stack.empty()) {
            TPerson* p = stack.back();
            const int known = depth.value(p, -2);
            if (known >= 0) {
                stack.pop_back();
                continue;
            }
            TPerson* parents[] = {p->GetFather(), p->GetMother()};
            if (known == -2) {
                depth.insert(p, -1);
                for (TPerson* parent : parents)
                    if (parent && !depth.contains(parent))
                        stack.push_back(parent);
                continue;
            }
            int d = 0;
            for (TPerson* parent : parents)
                if (parent)
                    d = std::max(d, std::max(depth.value(parent, 0), 0) + 1);
            depth.insert(p, d);
            stack.pop_back();
        }
        if (depth.value(start) > bestDepth) {
            bestDepth = depth.value(start);
            best = start;
        }
    }
    *depthOut = bestDepth;
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::ListBenchUi ui;
    SetUserInterface(&ui);
    ResetOptionsToDefaults();
    QTemporaryDir dir;
    int rounds = 1;
    if (!bench::OpenGeneratedForRounds(app.arguments(), dir, rounds))
        return 1;
    QElapsedTimer timer;
    timer.start();
    int generations = 0;
    TPerson* proband = DeepestPerson(&generations);
    bench::Report(timer, QStringLiteral("deepest person found (%1 generations of ancestors)").arg(generations));

    ui.path = dir.filePath(QStringLiteral("ancestors.htm"));
    ListEngine().OutputFormat = lfHtml;
    if (!WriteAncestorList(proband, ltFile, 1))
        return 1;
    bench::Report(timer, QStringLiteral("ancestor list as HTML (%1, %2 KiB)")
                             .arg(ui.status)
                             .arg(QFileInfo(ui.path).size() / 1024));
    TPagePrinter printer;
    ListPagePrinter = &printer;
    if (!WriteAncestorList(proband, ltPrinter, 1))
        return 1;
    bench::Report(timer, QStringLiteral("ancestor list onto the preview (%1 pages)").arg(printer.PageCount()));
    ListPagePrinter = nullptr;
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    std::_Exit(0);
}
