// Rebuilding the place index and lookup lists after a load: persons with
// birth, christening and death places, families with marriage places, place
// records for a quarter of the names and coordinates on some place lines.
// The rebuild is timed at growing sizes to show that it stays linear; then
// single place edits and person deletions on the largest data.

#include "BenchSupport.h"
#include "core/PlaceIndex.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Places.h"
#include "managers/PlaceEditor.h"
#include "managers/PlaceRecords.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <ctime>
#include <vector>

using namespace wzk;

namespace {

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::vector<TPerson*> BuildData(int persons, int places, QRandomGenerator& rng)
{
    static const char* const stems[] = {"Berg", "Dorf", "Feld", "Hausen", "Heim", "Ingen", "Stadt", "Bach",
                                        "Brück", "Au", "Münster", "Rode"};
    auto placeName = [&](int k) {
        return QString::fromUtf8(stems[k % 12]) + QString::number(k) + QStringLiteral(", Kreis ")
               + QString::number(k % 300);
    };
    PlaceSyncSuspended = true;  // as while a file is read
    for (int k = 0; k < places; k += 4) {
        TMyData* r = AllData->NewRecord(QStringLiteral("_LOC"), QStringLiteral("@L%1@").arg(k + 1));
        r->AddChildByPath(u"NAME", placeName(k));
        r->AddChildByPath(u"MAP.LATI", QStringLiteral("N50.%1").arg(k));
        r->AddChildByPath(u"MAP.LONG", QStringLiteral("E8.%1").arg(k));
    }
    std::vector<TPerson*> all;
    all.reserve(size_t(persons));
    auto addPlace = [&](TMyData* event) {
        TMyData* plac = event->AddChildByPath(u"PLAC", placeName(int(rng.bounded(places))));
        if (rng.bounded(10) == 0) {
            plac->AddChildByPath(u"MAP.LATI", QStringLiteral("N51.%1").arg(rng.bounded(1000)));
            plac->AddChildByPath(u"MAP.LONG", QStringLiteral("E9.%1").arg(rng.bounded(1000)));
        }
    };
    for (int i = 0; i < persons; ++i) {
        auto* p = new TPerson(true);
        TMyData* name = p->Data->AddChildByPath(u"NAME", QString());
        name->AddChildByPath(u"GIVN", QStringLiteral("Anna"));
        name->AddChildByPath(u"SURN", QStringLiteral("Name%1").arg(rng.bounded(5000)));
        TMyData* birth = p->Data->AddChildByPath(u"BIRT", QString());
        birth->AddChildByPath(u"DATE", QStringLiteral("%1").arg(1600 + rng.bounded(400)));
        addPlace(birth);
        if (rng.bounded(10) < 3)
            addPlace(p->Data->AddChildByPath(u"CHR", QString()));
        if (rng.bounded(10) < 7)
            addPlace(p->Data->AddChildByPath(u"DEAT", QString()));
        p->Data->AddChildByPath(u"OCCU", QStringLiteral("Beruf%1").arg(rng.bounded(200)));
        p->Data->AddChildByPath(u"RELI", QStringLiteral("R%1").arg(rng.bounded(5)));
        all.push_back(p);
    }
    for (int i = 0; i + 1 < persons; i += 5) {
        const QString id = QStringLiteral("@F%1@").arg(i / 5 + 1);
        TMyData* fam = AllData->NewRecord(QStringLiteral("FAM"), id);
        fam->AddChildByPath(u"HUSB", all[size_t(i)]->XrefId);
        fam->AddChildByPath(u"WIFE", all[size_t(i + 1)]->XrefId);
        all[size_t(i)]->Data->AddChildByPath(u"FAMS", id);
        all[size_t(i + 1)]->Data->AddChildByPath(u"FAMS", id);
        if (rng.bounded(10) < 6)
            addPlace(fam->AddChildByPath(u"MARR", QString()));
    }
    return all;
}

void FreeData()
{
    FreeingAll = true;
    delete AllData;
    AllData = nullptr;
    FreeingAll = false;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Arguments: persons (200000), places (20000); "--one" measures only the
    // rebuild of that size.
    const int persons = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int places = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    InstallPlaceHooks();
    QElapsedTimer timer;

    // Growing sizes, places in proportion, each in a fresh process so that
    // one size does not inherit the heap of another: the time per person
    // stays flat.
    if (argc <= 3) {
        for (int part : {4, 2}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::number(persons / part), QString::number(places / part), QStringLiteral("--one")});
            child.waitForFinished(-1);
        }
    }
    QRandomGenerator buildRng(42);
    AllData = new TAllData();
    BuildData(persons, places, buildRng);
    timer.start();
    const double cpu = CpuMs();
    FillLookupLists(true);
    const qint64 ms = timer.elapsed();
    const double cpuMs = CpuMs() - cpu;
    std::printf("rebuild %d persons, %d places: %lld ms, cpu %.0f ms (%.2f us cpu per person), %d index entries\n",
                persons, places, static_cast<long long>(ms), cpuMs, 1000.0 * cpuMs / persons,
                PlaceLookupList.Count());
    std::fflush(stdout);
    if (argc > 3)
        return 0;

    timer.start();
    const double cpuAgain = CpuMs();
    FillLookupLists(true);
    std::printf("rebuild again, every line already tied: cpu %.0f ms\n", CpuMs() - cpuAgain);
    bench::Report(timer, QStringLiteral("rebuild again"));

    // Editing places on the loaded data: each edit keeps the index in step.
    QRandomGenerator rng(7);
    TRecordList* indi = AllData->GetRecordList(QStringLiteral("INDI"));
    const int edits = 2000;
    timer.restart();
    for (int i = 0; i < edits; ++i) {
        TPerson* p = indi->PersonAt(int(rng.bounded(indi->Count())));
        p->Data->FindChild(u"BIRT")->FindChild(u"PLAC")->SetValue(QStringLiteral("Edited %1").arg(i % 50));
    }
    bench::Report(timer, QStringLiteral("%1 place edits").arg(edits));

    // The place manager renames the most used place: every fact of its
    // persons and their families follows, the index moves them to the new
    // name and the record's id and coordinates reach each fact again.
    InstallPlaceManagerHooks();
    Options().ChangePlaceQuestion = false;
    QString busiest;
    int users = -1;
    for (int i = 0; i < PlaceLookupList.Count(); ++i)
        if (const TOrteBackList* e = PlaceEntryAt(i); e && int(e->Ids().size()) > users) {
            users = int(e->Ids().size());
            busiest = PlaceLookupList.Get(i);
        }
    for (int round = 0; round < 3; ++round) {
        TPlaceEditor editor;
        TPlaceFields fields = editor.ShowPlace(busiest);
        const QString renamed = busiest + QStringLiteral(" (umbenannt)");
        fields.Name.SetModified(renamed);
        timer.restart();
        editor.StorePlace(fields, true);
        bench::Report(timer, QStringLiteral("renaming a place of %1 persons").arg(users));
        busiest = renamed;
    }

    // Deleting persons one by one: their ids leave the index.
    const int deletions = 10000;
    std::vector<TPerson*> victims;
    for (int i = 0; i < deletions; ++i)
        victims.push_back(indi->PersonAt(i * (indi->Count() / deletions)));
    timer.restart();
    for (TPerson* p : victims)
        delete p;
    bench::Report(timer, QStringLiteral("%1 persons deleted").arg(deletions));
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());

    ClearAllData();
    FreeData();
    return 0;
}
