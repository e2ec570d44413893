// Person texts over the generated family file: life dates in all four forms,
// the person summary and the whole record text of every person.
// Usage: bench_record_texts [--persons N]

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/LifeDates.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonSummary.h"
#include "core/RecordRenderer.h"
#include "core/TagInfo.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace wzk;

// Writes a generated GEDCOM file into a temporary directory, imports it and times seven ways of
// turning persons into text. Language texts, options and the tag table are set up before the
// import. Each pass then walks the same vector of persons and adds the sizes of its results to one
// running total. A failed write or import ends the run with exit code 1 before any timing starts.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    const QStringList args = app.arguments();
    bench::TGedcomGeneratorOptions options;
    // The value is consumed together with its switch, so "--persons 500" advances i by two. A
    // trailing "--persons" without a value leaves the default count.
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ged"));
    if (!bench::WriteGeneratedGedcom(path, options))
        return 1;
    CreateLanguageLists();
    SetUiLangName(QStringLiteral("English"));
    LoadLanguageTexts(QStringLiteral("English"));
    ResetOptionsToDefaults();
    // TagInfo keeps a pointer to this local object, so it has to stay alive until the last text is
    // built.
    TGedcomTagInfo tags(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")),
                        QString(), 1033);
    TagInfo = &tags;
    AllData = new TAllData();
    if (!ImportGedcomFile(path, gimOpenByName, true))
        return 1;
    RunAfterReadSteps(gimOpenByName);
    // Collecting the pointers first keeps the walk along the linked list out of the timed loops.
    // No person may be deleted while the vector is in use.
    std::vector<TPerson*> persons;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        persons.push_back(p);
    std::printf("persons: %zu\n", persons.size());
    // Index 7 needs at least eight persons; with fewer, --show prints nothing. The sample is built
    // before the timer starts.
    if (args.contains(QStringLiteral("--show")) && persons.size() > 7)
        std::printf("%s\n---\n%s\n", qPrintable(GetPersonSummary(persons[7]->Data, false, true, true, true)),
                    qPrintable(BuildPersonShortText(persons[7])));

    QElapsedTimer timer;
    timer.start();
    // Summing the sizes makes use of every result, and the printed total shows whether two runs
    // built equally long texts.
    qsizetype length = 0;
    for (TPerson* p : persons)
        length += GetLifeDatesText(p, false).size();
    bench::Report(timer, QStringLiteral("life dates, list form"));
    for (TPerson* p : persons)
        length += GetChartFrameText(p, true).size();
    bench::Report(timer, QStringLiteral("life dates, chart form, years only"));
    for (TPerson* p : persons)
        length += GetLifeDatesTextChecked(p, false).size();
    bench::Report(timer, QStringLiteral("life dates, checked form"));
    for (TPerson* p : persons)
        length += GetPersonSummary(p->Data, true, true, true, false).size();
    bench::Report(timer, QStringLiteral("person summaries"));
    // Differs from the pass before only in the last argument, so the two figures show what the
    // partners cost.
    for (TPerson* p : persons)
        length += GetPersonSummary(p->Data, true, true, true, true).size();
    bench::Report(timer, QStringLiteral("person summaries with partners"));
    for (TPerson* p : persons) {
        // The mark is reset for each person inside the loop, so its cost is part of this figure.
        SetMark(p->Data, 0);
        length += RenderSubtreeText(p->Data, nullptr, QString(), QString(), false, true, true, false, false, 31).size();
    }
    bench::Report(timer, QStringLiteral("whole record texts"));
    for (TPerson* p : persons)
        length += BuildPersonShortText(p).size();
    bench::Report(timer, QStringLiteral("navigator short texts"));
    std::printf("characters: %lld, peak memory %.1f MiB\n", (long long)length, bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
