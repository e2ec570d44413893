// The horizontal layout of generated chart grids of about 8,000 frames: an
// ancestor chart (a pedigree of 13 generations with a few collapses) and a
// descendant chart (partners shown, grown by the descendant expansion).
// Only the layout is timed; the grid is built afresh for every run.
// Usage: bench_chart_layout [--frames N] [--runs N]

#include "BenchSupport.h"

#include "charts/ChartGrid.h"
#include "charts/ChartLayout.h"
#include "core/AllData.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace wzk;

namespace {

TPerson* NewPerson(int sex, std::vector<TPerson*>& all)
{
    auto* p = new TPerson();
    p->SetSex(sex);
    all.push_back(p);
    return p;
}

TRahmenData* Put(TZqArray& grid, int row, TPerson* person)
{
    auto f = std::make_unique<TRahmenData>(person);
    TRahmenData* raw = f.get();
    grid.Add(row, std::move(f));
    raw->Row = row;
    return raw;
}

void Link(TRahmenData* child, TRahmenData* parent)
{
    child->AddParent(parent);
    parent->AddChild(child);
}

// A pedigree in the data: parents for nearly everyone, breadth first, until
// the frame budget is spent; one in forty fathers is a man of the same
// generation met before.
TPerson* MakePedigree(int frames, std::vector<TPerson*>& all)
{
    QRandomGenerator rng(8000);
    TPerson* proband = NewPerson(1, all);
    std::vector<TPerson*> row{proband};
    int made = 1;
    while (!row.empty() && made < frames) {
        std::vector<TPerson*> next;
        for (TPerson* child : row) {
            if (made + 2 > frames || rng.bounded(50) == 0)
                continue;
            TPerson* father = nullptr;
            if (next.size() > 2 && rng.bounded(40) == 0)
                father = next[next.size() - 2];
            if (!father || father->GetSex() != 1) {
                father = NewPerson(1, all);
                next.push_back(father);
                ++made;
            }
            TPerson* mother = NewPerson(2, all);
            next.push_back(mother);
            ++made;
            AllData->SetParents(father, mother, child, false);
        }
        row = next;
    }
    return proband;
}

void FillAncestors(TZqArray& grid, TPerson* proband, int cap)
{
    std::vector<TRahmenData*> row{Put(grid, 1, proband)};
    for (int r = 1; !row.empty(); ++r) {
        std::vector<TRahmenData*> next;
        for (TRahmenData* child : row) {
            TPerson* f = child->Person->GetFather();
            TPerson* m = child->Person->GetMother();
            if (!f || !m || grid.FrameCount() + 2 > cap)
                continue;
            TRahmenData* ff = Put(grid, r + 1, f);
            TRahmenData* fm = Put(grid, r + 1, m);
            Link(child, ff);
            Link(child, fm);
            ff->AddPartner(fm);
            fm->AddPartner(ff);
            next.push_back(ff);
            next.push_back(fm);
        }
        row = next;
    }
}

// A descendant tree: one or two families per person, up to three children.
TPerson* MakeDescendants(int persons, std::vector<TPerson*>& all)
{
    QRandomGenerator rng(4711);
    TPerson* root = NewPerson(1, all);
    std::vector<TPerson*> queue{root};
    for (size_t i = 0; i < queue.size() && int(all.size()) < persons; ++i) {
        TPerson* p = queue[i];
        const int families = rng.bounded(8) == 0 ? 2 : 1;
        for (int fam = 0; fam < families; ++fam) {
            TPerson* partner = NewPerson(p->GetSex() == 1 ? 2 : 1, all);
            for (int c = 0, n = 1 + int(rng.bounded(3)); c < n && int(all.size()) < persons; ++c) {
                TPerson* child = NewPerson(1 + int(rng.bounded(2)), all);
                AllData->SetParents(p->GetSex() == 1 ? p : partner, p->GetSex() == 1 ? partner : p, child, false);
                queue.push_back(child);
            }
        }
    }
    for (TPerson* p : all)
        p->RebuildChildList();
    return root;
}

struct TFigures {
    int frames = 0;
    int width = 0;
    std::vector<qint64> ms;
};

template <class Build>
TFigures Time(int runs, const std::vector<TPerson*>& all, TPerson* proband, bool atTop, Build build)
{
    TFigures fig;
    for (int run = 0; run < runs; ++run) {
        for (TPerson* p : all)
            p->WorkNumber = 0;
        // The frame counter is global: a run left at the limit would make
        // the next grid refuse every frame.
        ChartFrameCount = 0;
        TZqArray grid;
        build(grid);
        grid.Renumber();
        TLayoutRequest request;
        request.FrameWidth = 400;
        request.Proband = proband;
        request.ProbandAtTop = atTop;
        TChartSizes sizes;
        sizes.Device.DpiX = sizes.Device.DpiY = 600;
        fig.frames = grid.FrameCount();
        QElapsedTimer timer;
        timer.start();
        fig.width = Layout(grid, request, sizes);
        fig.ms.push_back(timer.elapsed());
    }
    std::sort(fig.ms.begin(), fig.ms.end());
    return fig;
}

void Print(const char* what, const TFigures& fig)
{
    std::printf("%s: %d frames, width %d px, layout %lld ms (median of %zu, best %lld ms)\n", what, fig.frames,
                fig.width, static_cast<long long>(fig.ms[fig.ms.size() / 2]), fig.ms.size(),
                static_cast<long long>(fig.ms.front()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int frames = 8000;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--frames")
            frames = args[++i].toInt();
        else if (args[i] == u"--runs")
            runs = std::max(1, args[++i].toInt());
    }
    ResetOptionsToDefaults();
    AllData = new TAllData();

    std::vector<TPerson*> ancestors;
    TPerson* proband = MakePedigree(frames, ancestors);
    Print("ancestor chart", Time(runs, ancestors, proband, true,
                                 [&](TZqArray& grid) { FillAncestors(grid, proband, frames); }));

    Options().STPartner = true;
    std::vector<TPerson*> descendants;
    TPerson* root = MakeDescendants(frames, descendants);
    Print("descendant chart", Time(runs, descendants, root, false, [&](TZqArray& grid) {
              grid.ExpandDescendants(std::make_unique<TRahmenData>(root), 1, -1, -1);
              grid.Flip();
          }));
    return 0;
}
