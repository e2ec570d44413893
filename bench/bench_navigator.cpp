// Walking the family navigator through the generated 200,000-person file:
// each step clicks a parent, the partner or a child of the centre person (a
// fixed pseudo-random walk) and lets the window repaint.  The walk runs
// twice; the second run is the warm figure.
// Usage: bench_navigator [--persons N] [--steps N]

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "ui/navigator/Navigator.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace wzk;

namespace {

struct Figures {
    double average = 0, median = 0, p95 = 0, max = 0;
    int steps = 0;
};

Figures Walk(TNavigator& nav, TPerson* start, int steps)
{
    QRandomGenerator rng(11);
    CurrentPerson = start;
    nav.ShowPerson(start);
    QApplication::processEvents();
    std::vector<double> times;
    times.reserve(steps);
    QElapsedTimer t;
    for (int i = 0; i < steps; ++i) {
        // The clickable boxes that hold a person.
        std::vector<int> boxes, children;
        for (int s : {0, 2, 3})
            if (nav.SlotPerson(s))
                boxes.push_back(s);
        for (int k = 0; k < 10; ++k)
            if (nav.ChildAt(k))
                children.push_back(k);
        const int choices = int(boxes.size() + children.size());
        if (choices == 0)
            break;
        const int pick = int(rng.bounded(quint32(choices)));
        t.start();
        if (pick < int(boxes.size()))
            nav.PersonClick(boxes[pick]);
        else
            nav.KindClick(children[pick - boxes.size()]);
        QApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures f;
    f.steps = int(times.size());
    if (times.empty())
        return f;
    for (double x : times)
        f.average += x;
    f.average /= double(times.size());
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.p95 = times[times.size() * 95 / 100];
    f.max = times.back();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallImportSteps();
    bench::TGedcomGeneratorOptions options;
    int steps = 2000;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
        else if (args[i] == u"--steps" && i + 1 < args.size())
            steps = args[++i].toInt();
    }
    QTemporaryDir dir;
    if (!bench::OpenGeneratedGedcom(dir, options))
        return 1;

    TNavigator nav(nullptr);
    nav.resize(1600, 1000);
    nav.show();
    QApplication::processEvents();
    // Start in the middle of the list, where persons have parents and children.
    TPerson* start = nullptr;
    int n = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p && !start; p = p->Next)
        if (++n > AllData->PersonCount() / 2 && p->GetFather() && p->HasChildren())
            start = p;
    if (!start)
        return 1;
    for (int round = 0; round < 2; ++round) {
        const Figures f = Walk(nav, start, steps);
        std::printf("%s walk, %d steps taken: per step average %.2f ms, median %.2f ms, 95%% %.2f ms, max %.2f ms\n",
                    round == 0 ? "cold" : "warm", f.steps, f.average, f.median, f.p95, f.max);
    }
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
