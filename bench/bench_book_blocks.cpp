// The blocks of the books for every person of the generated file: the
// sheets' blocks without number and the numbered blocks of the books with
// each person's families and children, and the family sections.  Prints
// the time of each kind, the rows written and the peak memory.
// Usage: bench_book_blocks [--persons N] [--rounds R]

#include "BenchSupport.h"
#include "bench_list_support.h"

#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "render/BookIndex.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QGuiApplication>

using namespace wzk;

namespace {

// Adds up the rows of the tables standing directly in the document; other items add nothing. The
// cast is valid only because IsTable is asked first.
qint64 CountRows(const TAXWLogDocEditor& doc)
{
    qint64 rows = 0;
    for (int i = 0; i < doc.Paras.Count(); ++i)
        if (TAXWLogItem* item = doc.Paras.ItemAt(i); item->IsTable())
            rows += static_cast<TAXWTable*>(item)->RowCount();
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::ListBenchSession session;
    if (!session.Open(app.arguments(), true))
        return 1;
    const int rounds = session.rounds;
    TOptions& o = Options();
    // Set once before the first block and kept for all rounds, so that every kind is measured
    // under the same options.
    o.ListNotes = o.ListSources = true;
    o.BookSourceIndex = true;
    o.BookNameIndex = 1;
    o.BookPlaceIndex2 = 2;
    o.BookFamilyTrees = true;
    // Collected once, so that each kind and round goes through the same persons in list order.
    std::vector<TPerson*> persons;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        persons.push_back(p);
    for (int round = 0; round < rounds; ++round) {
        const struct {
            const char* name;
            bool numbered;
        } kinds[] = {{"sheet blocks", false}, {"numbered blocks", true}};
        for (const auto& kind : kinds) {
            // A new document and source list for each kind keep its rows and sources apart from
            // those of the others.
            TDOCXReadWrite d;
            TBookSourceList sources;
            qint64 n = 0;
            // Numbers the persons from 1 upwards before the timer starts and before any block is
            // written; for the kind without numbers, the 0 clears what the round before left
            // behind.
            for (TPerson* p : persons)
                p->WorkNumber = kind.numbered ? ++n : 0;
            QElapsedTimer timer;
            timer.start();
            for (TPerson* p : persons)
                WritePersonFamilyBlock(&d.Editor, kind.numbered ? p->WorkNumber : 0, QString(), p, nullptr, true,
                                       false, true, true, &sources, -1, false);
            std::printf("%-20s %9.0f ms  %zu blocks  %lld rows  %d sources\n", kind.name,
                        double(timer.nsecsElapsed()) / 1e6, persons.size(), qlonglong(CountRows(d.Editor)),
                        sources.Count());
            std::fflush(stdout);
        }
        TDOCXReadWrite d;
        QElapsedTimer timer;
        timer.start();
        int sections = 0;
        for (TPerson* p : persons)
            for (int i = 0; i < p->FamilyCount(); ++i)
                if (TMyData* f = p->FindFamily(i); f && GetHusband(f) == p) {
                    // A couple's family turns up at both partners, so taking it only at the
                    // husband writes it once. The null test stands first in the condition, so
                    // GetHusband is not called without a family.
                    AddFamilySection(&d, f, false, nullptr, nullptr, nullptr, false, true, false);
                    ++sections;
                }
        std::printf("%-20s %9.0f ms  %d sections\n", "family sections", double(timer.nsecsElapsed()) / 1e6,
                    sections);
        std::fflush(stdout);
    }
    // The highest value over all kinds and rounds, not that of a single one.
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    // _Exit does not write out stdio buffers, so the last lines have to be flushed here.
    std::fflush(stdout);
    std::_Exit(0);
}
