// The checks and repairs after a file was read, on data as a reader leaves
// it: persons in families, notes and sources, every tenth id too long,
// some links in lower case, some pointing nowhere, godparents and
// witnesses.  Each step runs at half and at full size, so that the times
// show whether it grows linearly.
// With --ged FILE: the file is imported and each step that runs after a
// successful read is timed on its own.

#include "BenchSupport.h"
#include "core/Godparents.h"
#include "core/LinkCheck.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace wzk;

namespace {

QString PersonId(int i)
{
    // Every tenth id grew by the "X" prefixes of added files.
    return i % 10 == 0 ? QStringLiteral("@XXXXXXXXXXXXXXXXXXI%1@").arg(i) : QStringLiteral("@I%1@").arg(i);
}

void Build(int count)
{
    QRandomGenerator rng(7);
    std::vector<TPerson*> persons;
    persons.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        auto* p = new TPerson(PersonId(i));
        p->Data->NewChild(u"NAME")->NewChild(u"GIVN")->SetValueRaw(QStringLiteral("Given %1").arg(i));
        persons.push_back(p);
    }
    bench::LinkPersons(persons);
    const int notes = count / 10;
    for (int i = 1; i <= notes; ++i)
        AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N%1@").arg(i))->NewChild(u"CONC")->SetValueRaw(
            QStringLiteral("note %1").arg(i));
    AllData->NewRecord(QStringLiteral("SUBM"), QStringLiteral("@U1@"))->NewChild(u"NAME")->SetValueRaw(QStringLiteral("me"));
    // Couples of neighbours with the next two persons as children.
    int families = 0;
    for (int i = 0; i + 3 < count; i += 4) {
        const QString fid = QStringLiteral("@F%1@").arg(++families);
        TMyData* fam = AllData->NewRecord(QStringLiteral("FAM"), fid);
        auto link = [&](TMyData* node, const char16_t* tag, const QString& value) {
            // One link in twenty is written in lower case.
            node->NewChild(tag)->SetValueRaw(rng.bounded(20) == 0 ? value.toLower() : value);
        };
        link(fam, u"HUSB", persons[size_t(i)]->XrefId);
        link(fam, u"WIFE", persons[size_t(i + 1)]->XrefId);
        link(fam, u"CHIL", persons[size_t(i + 2)]->XrefId);
        link(fam, u"CHIL", persons[size_t(i + 3)]->XrefId);
        TMyData* marr = fam->NewChild(u"MARR");
        marr->NewChild(u"DATE")->SetValueRaw(QStringLiteral("1900"));
        if (rng.bounded(10) == 0) {
            TMyData* w = marr->NewChild(u"_ASSO");
            w->SetValueRaw(persons[size_t(rng.bounded(count))]->XrefId);
            w->NewChild(u"RELA")->SetValueRaw(QStringLiteral("Witness_of_Marriage"));
        }
        link(persons[size_t(i)]->Data, u"FAMS", fid);
        link(persons[size_t(i + 1)]->Data, u"FAMS", fid);
        link(persons[size_t(i + 2)]->Data, u"FAMC", fid);
        link(persons[size_t(i + 3)]->Data, u"FAMC", fid);
    }
    for (int i = 0; i < count; ++i) {
        TMyData* root = persons[size_t(i)]->Data;
        TMyData* birt = root->NewChild(u"BIRT");
        birt->NewChild(u"DATE")->SetValueRaw(QStringLiteral("1880"));
        birt->NewChild(u"SOUR")->SetValueRaw(rng.bounded(100) == 0 ? QStringLiteral("@S404@")  // points nowhere
                                                                   : QStringLiteral("@N%1@").arg(1 + rng.bounded(notes)));
        if (rng.bounded(10) == 0) {
            TMyData* chr = root->NewChild(u"CHR");
            TMyData* g = chr->NewChild(u"_ASSO");
            g->SetValueRaw(persons[size_t(rng.bounded(count))]->XrefId);
            g->NewChild(u"RELA")->SetValueRaw(QStringLiteral("Godparent"));
        }
        if (i == 0) {
            root->NewChild(u"ANCI")->SetValueRaw(QStringLiteral("@U1@"));
        }
    }
}

void Run(int count)
{
    AllData = new TAllData();
    std::printf("\npersons: %d\n", count);
    QElapsedTimer timer;
    timer.start();
    Build(count);
    bench::Report(timer, QStringLiteral("build the data"));

    const int changed = AllData->CorrectLinks();
    bench::Report(timer, QStringLiteral("CorrectLinks (%1 link values changed)").arg(changed));
    QStringList report;
    const int deleted = AllData->CheckRecords(&report);
    bench::Report(timer, QStringLiteral("CheckRecords (%1 deleted, %2 report lines)").arg(deleted).arg(report.size()));
    const int cleaned = AllData->CleanupAllRecords(&report);
    bench::Report(timer, QStringLiteral("CleanupAllRecords (%1 changes)").arg(cleaned));
    const int normalised = AllData->NormalizeAllXrefCase();
    bench::Report(timer, QStringLiteral("NormalizeAllXrefCase (%1 values)").arg(normalised));
    QStringList broken;
    AllData->ReportBrokenLinks(&broken);
    bench::Report(timer, QStringLiteral("ReportBrokenLinks (%1 lines)").arg(broken.size()));
    RegisterAllGodparentAndWitnessRefs();
    bench::Report(timer, QStringLiteral("godparent and witness back-references"));

    // Removing the links to a tenth of the persons in one walk, as deleting
    // a group does.
    QStringList ids;
    for (int i = 1; i <= count; i += 10)
        ids << QStringLiteral("@I%1@").arg(i + 1);
    AllData->RemoveLinksToIds(ids);
    bench::Report(timer, QStringLiteral("RemoveLinksToIds (%1 ids)").arg(ids.size()));
    TPerson* someone = AllData->GetPerson(QStringLiteral("@I3@"));
    AllData->ReplacePersonLinks(someone, nullptr);
    bench::Report(timer, QStringLiteral("ReplacePersonLinks (one person, every record)"));

    ClearAllData();
    delete AllData;
    AllData = nullptr;
    bench::Report(timer, QStringLiteral("free all data"));
}

// The steps of RunAfterReadSteps, one at a time.
int RunAfterRead(const QString& file)
{
    AllData = new TAllData();
    QElapsedTimer timer;
    timer.start();
    const bool ok = ImportGedcomFile(file, gimOpenByName, true);
    bench::Report(timer, QStringLiteral("import (%1 persons)").arg(AllData->PersonCount()));
    const int corrected = ImportHooks.CorrectLinks();
    bench::Report(timer, QStringLiteral("CorrectLinks (%1)").arg(corrected));
    const bool repaired = ImportHooks.RepairFamilies();
    bench::Report(timer, QStringLiteral("RepairFamily (%1)").arg(repaired ? 1 : 0));
    ImportHooks.FillLookupLists(false);
    bench::Report(timer, QStringLiteral("FillLookupLists"));
    ImportHooks.ColorLinesFromPerson(ColorRootPerson);
    bench::Report(timer, QStringLiteral("ColorLinesFromPerson"));
    const int deleted = ImportHooks.CheckRecords(nullptr);
    bench::Report(timer, QStringLiteral("CheckRecords (%1)").arg(deleted));
    QStringList report;
    const int cleaned = AllData->CleanupAllRecords(&report);
    bench::Report(timer, QStringLiteral("CleanupAllRecords (%1)").arg(cleaned));
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Argument: number of persons (200000).
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    auto tags = std::make_unique<TGedcomTagInfo>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
    TagInfo = tags.get();
    InstallGodparentHooks();
    InstallImportSteps();
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == u"--ged")
        return RunAfterRead(QString::fromLocal8Bit(argv[2]));
    Run(count / 2);
    Run(count);
    TagInfo = nullptr;
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
