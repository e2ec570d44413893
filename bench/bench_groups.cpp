// Groups of persons on the generated 200,000-person file: the islands of
// unconnected persons, each group criterion marked from a person in the
// middle of the list, and deleting the smallest islands; then the islands
// of a chain of 200,000 generations.
// Usage: bench_groups [--persons N] [--rounds R]

#include "BenchSupport.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/ImportWiring.h"
#include "quality/PersonGroups.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace wzk;

// Uses one loaded file for the timings up to the deletion, which changes it and so comes after
// them. The chain part then clears the data and builds its own persons.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    QTemporaryDir dir;
    int rounds = 1;
    if (!bench::OpenGeneratedForRounds(app.arguments(), dir, rounds))
        return 1;

    // Each round numbers the islands afresh and replaces the list, so the steps below work with
    // the result of the last round.
    std::vector<double> islandMs;
    QList<TIsland> islands;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        islands = NumberIslands();
        islandMs.push_back(t.nsecsElapsed() / 1e6);
    }
    // Largest island first: the line below reads the largest from the front, and the deletion
    // further down takes the smallest from the end.
    const QList<TIsland> sorted = IslandsBySize(islands);
    std::printf("%lld islands, the largest %d persons\n", static_cast<long long>(islands.size()),
                sorted.isEmpty() ? 0 : sorted.front().Count);
    bench::PrintMedianAndWorst("islands numbered", islandMs);

    TPerson* middle = nullptr;
    int n = 0;
    // The count goes up before the other tests, so persons who fail them are counted too. Of
    // 200,000 persons the 100,001st is the earliest that can be taken; the first from there on
    // with a father and children wins, which gives both ancestor and descendant searches something
    // to find.
    for (TPerson* p = FirstPerson(PersonListAnchor); p && !middle; p = p->Next)
        if (++n > AllData->PersonCount() / 2 && p->GetFather() && p->HasChildren())
            middle = p;
    const struct {
        const char* what;
        int flags;
        int depth;
    } criteria[] = {
        {"direct ancestors", glDirectAncestors | glKeep, 0},
        {"direct descendants", glDirectDescendants | glKeep, 0},
        {"complete ancestors", glCompleteAncestors | glKeep, 0},
        {"complete descendants", glCompleteDescendants | glKeep, 0},
        {"relatives within 4 steps", glRelatives | glKeep, 4},
        {"relatives without limit", glRelatives | glKeep, 999},
        {"presumed living, inverted", glLiving, 0},
    };
    for (const auto& c : criteria) {
        std::vector<double> ms;
        qsizetype chosen = 0;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer t;
            t.start();
            // The time covers building the whole group; only its size is kept, for the label.
            chosen = ChoosePersonGroup(c.flags, middle, c.depth).size();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        const QByteArray label = QByteArray("marked: ") + c.what + " (" + QByteArray::number(chosen) + " persons)";
        bench::PrintMedianAndWorst(label.constData(), ms);
    }

    // The smallest islands deleted at once: links removed in one pass.
    QList<TPerson*> doomed;
    // Index 0, the largest island, is never taken. Whole islands are added until 1000 persons are
    // reached, so the list can exceed that: 998 persons and an island of 5 give 1003.
    for (qsizetype i = sorted.size() - 1; i > 0 && doomed.size() < 1000; --i)
        doomed += IslandPersons(sorted[i].Number);
    QElapsedTimer t;
    t.start();
    DeletePersonGroup(doomed);
    std::printf("deleted %lld persons of the smallest islands: %.1f ms\n", static_cast<long long>(doomed.size()),
                t.nsecsElapsed() / 1e6);

    // A chain of 200,000 generations.
    ClearAllData();
    constexpr int kDepth = 200000;
    std::vector<TPerson*> line;
    line.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i) {
        auto* x = new TPerson(true);
        x->SetSex(1);
        line.push_back(x);
    }
    bench::LinkPersons(line);
    // 200,000 persons need 199,999 families. Each link is written in both directions: the family
    // names father and child, and each of them names the family. The first person therefore has
    // only FAMS and the last only FAMC.
    for (int i = 0; i + 1 < kDepth; ++i) {
        TMyData* fam = AllData->CreateRecord(QStringLiteral("FAM"));
        fam->AddChildByPath(u"HUSB", line[size_t(i)]->XrefId);
        line[size_t(i)]->AddChildByPath(u"FAMS", fam->GetXrefId());
        fam->AddChildByPath(u"CHIL", line[size_t(i) + 1]->XrefId);
        line[size_t(i) + 1]->AddChildByPath(u"FAMC", fam->GetXrefId());
    }
    t.restart();
    const QList<TIsland> chain = NumberIslands();
    std::printf("chain of %d generations: %lld island(s), %.1f ms\n", kDepth, static_cast<long long>(chain.size()),
                t.nsecsElapsed() / 1e6);
    t.restart();
    // The first person heads the chain, so the search has to go through all generations; a walk
    // calling itself once per generation would be 200,000 calls deep.
    const qsizetype below = ChoosePersonGroup(glCompleteDescendants | glKeep, line.front(), 0).size();
    std::printf("chain: complete descendants of the first (%lld persons): %.1f ms\n", static_cast<long long>(below),
                t.nsecsElapsed() / 1e6);
    return 0;
}
