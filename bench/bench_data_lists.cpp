// The lists of events, descendants and families, names, places, tasks and
// sources on the generated 200,000-person file, each written as an HTML
// file (the descendant list of the person with most descendants); every
// tenth person gets a task first.
// Usage: bench_data_lists [--persons N] [--rounds R] [--only TEXT] [--keep DIR]
// "--keep DIR" copies the written lists into DIR (to compare two builds).

#include "BenchSupport.h"
#include "bench_list_support.h"
#include "GedcomGenerator.h"

#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "lists/DataLists.h"
#include "lists/DescendantList.h"
#include "lists/EventList.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "lists/TaskList.h"
#include "platform/SettingsFile.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

using namespace wzk;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::ListBenchSession session;
    if (!session.Open(app.arguments(), false))
        return 1;
    bench::ListBenchUi& ui = session.ui;
    QTemporaryDir& dir = session.dir;
    QElapsedTimer timer;
    timer.start();
    int n = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next, ++n) {
        if (n % 10)
            continue;
        TMyData* task = p->Data->AddChildByPath(u"_TODO", QString());
        task->AddChildByPath(u"DESC", QStringLiteral("Kirchenbuch lesen"));
        task->AddChildByPath(u"STAT", n % 20 ? QStringLiteral("open") : QStringLiteral("pending"));
        task->AddChildByPath(u"PRTY", QString::number(n % 9 + 1));
    }
    bench::Report(timer, QStringLiteral("tasks added"));
    FillLookupLists(true);  // as the program does after reading a file
    bench::Report(timer, QStringLiteral("place index"));
    TPerson* start = bench::PersonWithMostChildren();
    WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2);

    TOptions& o = Options();
    const std::vector<bench::BenchList> lists = {
        {"event list, every fact by years", [] { ListRunChoices().AllEvents = true; ListRunChoices().EventGrouping = 0; },
         [] { return WriteEventList(ltFile); }},
        {"event list, anniversaries by months",
         [&o] { ListRunChoices().AllEvents = false; ListRunChoices().EventGrouping = 1; o.GlGeburtstage = o.GlHochzeitstage = o.GlTodestage = true; },
         [] { return WriteEventList(ltFile); }},
        {"descendant list, partners as appendix", [] {}, [start] { return WriteDescendantListEntry(start, ltFile, 1, 0); }},
        {"family list, alphabetical", [] {}, [] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, false); }},
        {"family list, stems", [] {}, [] { return WriteDescendantFamilyList(nullptr, ltFile, 5, 0, false); }},
        {"names list", [&o] { o.NLYears = o.NLPlaces = true; }, [] { return WriteNamesList(ltFile); }},
        {"places list with surnames", [&o] { o.OLOrtsDetails = true; o.OLOption = 1; }, [] { return WritePlacesList(ltFile); }},
        {"places list with events", [&o] { o.OLOption = 3; }, [] { return WritePlacesList(ltFile); }},
        {"task list", [&o] { o.TLStatus = 7; o.TLSort = 2; }, [] { return WriteTaskList(ltFile); }},
        {"sources list by persons", [] {}, [] { return WriteSourcesList(ltFile, 0); }},
        {"sources list by sources", [] {}, [] { return WriteSourcesList(ltFile, 1); }},
    };
    bench::RunListsAsHtml(ui, dir, lists, session.rounds);
    bench::KeepListFiles(dir);
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
