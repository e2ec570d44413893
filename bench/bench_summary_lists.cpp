// The family facts list, the godparent and witness lists, the ancestor
// completeness and descendant summary tables, the address, change history,
// causes-of-death and religions lists on the generated 200,000-person file,
// each written as an HTML file.  Every third person gets a residence, a
// religion and a cause of death, every christening a linked godparent and
// a free-text one, every marriage a witness.  The completeness table starts
// at the last person of the file (some 30 generations of heavy pedigree
// collapse: far more lines than persons), the descendant summary at the
// person without parents with the most children.
// Usage: bench_summary_lists [--persons N] [--only TEXT] [--keep DIR]

#include "BenchSupport.h"
#include "bench_list_support.h"

#include "core/AllData.h"
#include "core/Godparents.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "lists/FamilyFactsList.h"
#include "lists/GenerationTables.h"
#include "lists/ListEngine.h"
#include "lists/RecordLists.h"
#include "lists/WitnessLists.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

using namespace wzk;

namespace {

const char* const kReligions[] = {"katholisch", "evangelisch", "lutherisch", "reformiert", "mennonitisch"};
const char* const kCauses[] = {"Typhus", "Cholera", "Alter", "Schwindsucht", "Unfall", "Fieber", "Pocken"};

void AddFacts()
{
    int n = 0;
    TPerson* previous = nullptr;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next, ++n) {
        if (n % 3 == 0) {
            TMyData* resi = p->Data->AddChildByPath(u"RESI", QString());
            TMyData* addr = resi->AddChildByPath(u"ADDR", QStringLiteral("Hauptstraße %1").arg(n % 97 + 1));
            addr->AddChildByPath(u"CITY", QStringLiteral("Ort %1").arg(n % 311));
            resi->AddChildByPath(u"DATE", QString::number(1700 + n % 250));
            p->Data->AddChildByPath(u"RELI", QString::fromLatin1(kReligions[n % 5]));
            if (TMyData* death = p->Data->FindChild(u"DEAT"))
                death->AddChildByPath(u"CAUS", QString::fromLatin1(kCauses[n % 7]));
        }
        if (TMyData* chr = p->Data->FindChild(u"CHR")) {
            chr->AddChildByPath(u"_GODP", QStringLiteral("Pate %1").arg(n % 1000));
            if (previous) {
                TMyData* asso = chr->AddChildByPath(u"ASSO", previous->GetXrefId());
                asso->AddChildByPath(u"RELA", QStringLiteral("Godparent"));
            }
        }
        previous = p;
    }
    if (TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM")))
        for (int i = 0; i < families->Count(); ++i)
            if (TMyData* marr = families->RecordAt(i)->FindChild(u"MARR"))
                marr->AddChildByPath(u"_WITN", QStringLiteral("Zeuge %1").arg(i % 500));
    RegisterAllGodparentAndWitnessRefs();
}

TPerson* LastGeneratedPerson()
{
    TPerson* best = nullptr;
    int highest = -1;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (const int id = p->GetXrefId().mid(2).chopped(1).toInt(); id > highest) {
            highest = id;
            best = p;
        }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The tag catalogue says which facts take godparents.
    bench::ListBenchSession session;
    if (!session.Open(app.arguments(), true))
        return 1;
    bench::ListBenchUi& ui = session.ui;
    QTemporaryDir& dir = session.dir;
    QElapsedTimer timer;
    timer.start();
    AddFacts();
    bench::Report(timer, QStringLiteral("residences, religions, causes, godparents and witnesses added"));
    TPerson* youngest = LastGeneratedPerson();
    TPerson* founder = bench::PersonWithMostChildren();
    const QList<TCompletenessRow> rows = CompletenessRows(youngest, 199, false);
    qint64 lines = 0;
    for (const TCompletenessRow& r : rows)
        lines += r.Existing;
    std::printf("completeness walk: %lld generations, %lld lines to ancestors\n", qlonglong(rows.size()),
                qlonglong(lines));

    TOptions& o = Options();
    const std::vector<bench::BenchList> lists = {
        {"family facts, with shares", [] {}, [] { return WriteFamilyFactsList(ltFile, 2, false); }},
        {"godparents by date", [] {}, [] { return WriteGodparentList(ltFile, 0); }},
        {"godparents by godparent", [] {}, [] { return WriteGodparentList(ltFile, 2); }},
        {"witnesses by groom", [] {}, [] { return WriteWitnessList(ltFile, 1); }},
        {"witnesses by witness", [] {}, [] { return WriteWitnessList(ltFile, 3); }},
        {"ancestor completeness, coloured", [] {},
         [youngest] { return CreateCompletenessList(youngest, ltFile, true, false, 1); }},
        {"descendant summary", [] {}, [founder] { return CreateDescendantSummaryList(founder, ltFile, true, true); }},
        {"addresses by persons", [] {}, [] { return CreateAddressList(ltFile, 0); }},
        {"addresses by addresses", [] {}, [] { return CreateAddressList(ltFile, 1); }},
        {"addresses, last per person", [&o] { o.AdrLastAddresses = true; }, [] { return CreateAddressList(ltFile, 0); }},
        {"change history, all by moment", [&o] { o.MaxHistorie = 4; }, [] { return CreateChangeHistoryList(ltFile, 0); }},
        {"change history, all by persons", [] {}, [] { return CreateChangeHistoryList(ltFile, 1); }},
        {"causes of death by date", [] {}, [] { return WriteCausesOfDeathList(ltFile, 0); }},
        {"causes of death by frequency", [] {}, [] { return WriteCausesOfDeathList(ltFile, 3); }},
        {"religions by frequency", [] {}, [] { return WriteReligionsList(ltFile, 1); }},
    };
    bench::RunListsAsHtml(ui, dir, lists);
    bench::KeepListFiles(dir);
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
