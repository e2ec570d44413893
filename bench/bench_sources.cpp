// The source manager's and the address book's whole-data work on a
// generated family file (200,000 persons and 2,000 sources by default,
// "--persons N"): the citation index behind the source list, the unused
// sources, deleting cited sources with every citation, merging two sources,
// and the address book's rows.  Each is one walk over the data, so the
// figures grow with the persons, not with persons x sources.

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/MyData.h"
#include "core/PersonList.h"
#include "core/Person.h"
#include "managers/AddressBook.h"
#include "managers/SourceRecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    int rounds = 1;
    if (!bench::OpenGeneratedForRounds(app.arguments(), dir, rounds))
        return 1;
    QElapsedTimer timer;
    timer.start();
    TSourceCitations citations;
    for (int r = 0; r < rounds; ++r)
        citations.Build();
    bench::Report(timer, QStringLiteral("citation index (%1 rounds)").arg(rounds));
    QList<TMyData*> sources = AllSources();
    int cited = 0;
    for (TMyData* s : sources)
        cited += citations.PersonCount(s->GetXrefId());
    std::printf("%lld sources, %d citing persons in all\n", static_cast<long long>(sources.size()), cited);
    const QList<TMyData*> unused = UnusedSources(sources, citations);
    bench::Report(timer, QStringLiteral("unused sources (%1)").arg(unused.size()));
    const QList<TAddressRow> rows = CollectAddressRows();
    bench::Report(timer, QStringLiteral("address rows (%1)").arg(rows.size()));
    for (int i = 0; i < 5 && i < sources.size(); ++i)
        PersonsCitingSource(sources[i]->GetXrefId());
    bench::Report(timer, QStringLiteral("citing persons of five sources, one walk each"));
    for (int i = 0; i < 5 && i < sources.size(); ++i)
        DeleteSourceWithCitations(sources[i]);
    bench::Report(timer, QStringLiteral("five cited sources deleted with their citations"));
    sources = AllSources();
    if (sources.size() >= 2)
        MergeSources(sources[0], sources[1]);
    bench::Report(timer, QStringLiteral("two sources merged"));
    std::printf("peak memory %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
