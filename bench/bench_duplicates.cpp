// The duplicate search on a generated family file of 200,000 persons
// (--persons N, --rounds R) with planted duplicates: one person in a
// hundred is written twice, half of them with the same birth date, half
// with the birth year only and a place that contains the other's.  Prints
// the time of the search (median and worst of the rounds), the recall
// (planted pairs found) and the false hits (pairs proposed that were not
// planted), and how soon a cancel ends the search.  Then the same on the
// benchmarks' common generated file (20 given names and 20 surnames, so
// many namesakes), with the number of pairs it proposes there.
// --out FILE: both candidate lists (ids and the checked mark) are appended
// to FILE.

#include "BenchSupport.h"
#include "GedcomGenerator.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "fileio/ImportWiring.h"
#include "quality/DuplicateSearch.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace wzk;

namespace {

const char* const kGiven[] = {"Anna",    "Maria",    "Johann",  "Karl",   "Elisabeth", "Friedrich", "Wilhelm",
                              "Kathrin", "Heinrich", "Margret", "Georg",  "Sophie",    "Peter",     "Luise",
                              "Jakob",   "Dorothea", "Michael", "Christa", "Josef",    "Barbara"};
const char* const kStart[] = {"Ber", "Hal", "Kor", "Lin", "Mar", "Ost", "Ret", "Sal", "Tam", "Wes",
                              "Dor", "Fel", "Gun", "Hei", "Jor", "Kal", "Lau", "Nor", "Pet", "Rud"};
const char* const kEnd[] = {"mann", "berg", "er", "ke", "horst", "feld", "ing", "au", "stein", "mayer",
                            "bach", "hof", "ner", "witz", "dorf"};
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A family file: couples with children, every person with name, sex and a
// dated birth with a place; the planted pairs are returned.
QByteArray Generate(int persons, QList<QPair<QString, QString>>& planted)
{
    QRandomGenerator rng(63);
    QByteArray out = "0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    int next = 0;
    QByteArray families;
    int familyCount = 0;
    while (next < persons) {
        const QByteArray surname = QByteArray(kStart[rng.bounded(20)]) + kEnd[rng.bounded(15)];
        const int year = 1700 + rng.bounded(250);
        const QByteArray fam = "@F" + QByteArray::number(++familyCount) + '@';
        QByteArray members;
        const int children = 1 + rng.bounded(4);
        for (int k = 0; k < children + 2 && next < persons; ++k) {
            const int sex = k == 0 ? 1 : k == 1 ? 2 : 1 + rng.bounded(2);
            const int born = k < 2 ? year : year + 20 + k;
            const QByteArray date = QByteArray::number(1 + rng.bounded(28)) + ' ' + kMonths[rng.bounded(12)] + ' ' +
                                    QByteArray::number(born);
            const QByteArray given = kGiven[rng.bounded(20)];
            const QByteArray name = given + " /" + (k == 1 ? QByteArray(kStart[rng.bounded(20)]) + "a" : surname) + '/';
            const QByteArray place = "Stadt" + QByteArray::number(rng.bounded(500));
            const QByteArray link = k < 2 ? "1 FAMS " + fam + '\n' : "1 FAMC " + fam + '\n';
            auto write = [&](const QByteArray& id, const QByteArray& birth, const QByteArray& plac) {
                out += "0 " + id + " INDI\n1 NAME " + name + "\n1 SEX " + (sex == 1 ? "M" : "F") + "\n1 BIRT\n2 DATE " +
                       birth + "\n2 PLAC " + plac + '\n' + link;
                members += (k == 0 ? "1 HUSB " : k == 1 ? "1 WIFE " : "1 CHIL ") + id + '\n';
            };
            const QByteArray id = "@I" + QByteArray::number(++next) + '@';
            write(id, date, place);
            if (next % 100 == 0 && next < persons && k >= 2) {
                const QByteArray twin = "@I" + QByteArray::number(++next) + '@';
                const bool exact = (next / 100) % 2 == 0;
                write(twin, exact ? date : QByteArray::number(born), exact ? place : place + " am See");
                planted.append({QString::fromLatin1(id), QString::fromLatin1(twin)});
            }
        }
        families += "0 " + fam + " FAM\n" + members;
    }
    out += families + "0 TRLR\n";
    return out;
}

// Cancels at the n-th question.
class CancellingUi final : public SilentUserInterface {
public:
    int After = -1;
    int Asked = 0;
    bool ProgressCancelled() override { return After >= 0 && ++Asked > After; }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int persons = 200000;
    int rounds = 1;
    bench::ReadPersonsAndRounds(app.arguments(), persons, rounds);
    QList<QPair<QString, QString>> planted;
    QElapsedTimer timer;
    timer.start();
    const QByteArray file = Generate(persons, planted);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("duplicates.ged"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return 1;
    f.close();
    bench::Report(timer, QStringLiteral("generating %1 persons, %2 planted pairs").arg(persons).arg(planted.size()));
    InstallImportSteps();
    if (!bench::ImportGeneratedGedcom(path))
        return 1;
    timer.restart();

    CancellingUi ui;
    SetUserInterface(&ui);
    std::printf("planted file: %lld bytes, %d persons\n", static_cast<long long>(file.size()), CountAllPersons());
    const QString out = bench::OutputPath(app.arguments());
    // The search in every round, and apart from it the sort it starts with.
    auto timeSearch = [&](const char* what, const char* sortWhat) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            timer.restart();
            FindDuplicateCandidates(MergeCandidates());
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        bench::PrintMedianAndWorst(what, times);
        times.clear();
        for (int round = 0; round < rounds; ++round) {
            timer.restart();
            SortPersonListSilently();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        bench::PrintMedianAndWorst(sortWhat, times);
        if (!out.isEmpty()) {
            QString text = QStringLiteral("== %1\n").arg(QLatin1String(what));
            for (const TMergeCandidate& line : MergeCandidates().Lines())
                text += line.Pair.First->XrefId + u' ' + line.Pair.Second->XrefId + QLatin1String(line.Checked ? " 1\n" : " 0\n");
            if (!bench::AppendOutput(out, text))
                std::printf("cannot write %s\n", qPrintable(out));
        }
    };
    timeSearch("duplicate search, planted file", "  of it the person sort");
    int found = 0;
    QSet<QPair<const TPerson*, const TPerson*>> plantedPairs;
    for (const auto& [a, b] : planted) {
        TPerson* x = AllData->GetPerson(a);
        TPerson* y = AllData->GetPerson(b);
        plantedPairs.insert({x, y});
        plantedPairs.insert({y, x});
        found += MergeCandidates().ContainsPair(x, y) ? 1 : 0;
    }
    int falseHits = 0;
    for (const TMergeCandidate& line : MergeCandidates().Lines())
        if (!plantedPairs.contains(QPair<const TPerson*, const TPerson*>(line.Pair.First, line.Pair.Second)))
            ++falseHits;
    std::printf("recall: %d of %d planted pairs found (%.1f %%); false hits: %d of %d proposed pairs\n", found,
                int(planted.size()), planted.isEmpty() ? 100.0 : 100.0 * found / planted.size(), falseHits,
                MergeCandidates().Count());

    // A cancel at the 50th look at the button ends the search soon.
    ui.After = 50;
    timer.restart();
    const bool completed = FindDuplicateCandidates(MergeCandidates());
    bench::Report(timer, QStringLiteral("search cancelled (%1)").arg(completed ? "not cancelled" : "cancelled"));
    ui.After = -1;

    // The common generated file: every proposed pair is a namesake of the
    // same sex born on the same day (or sharing a partner or child).
    MergeCandidates().ClearPairs();
    ClearAllData();
    bench::TGedcomGeneratorOptions options;
    options.Persons = persons;
    QTemporaryDir common;
    if (!bench::OpenGeneratedGedcom(common, options))
        return 1;
    std::printf("common file: %lld bytes, %d persons\n",
                static_cast<long long>(QFileInfo(common.filePath(QStringLiteral("bench.ged"))).size()),
                CountAllPersons());
    timeSearch("duplicate search, common file", "  of it the person sort");
    int checked = 0;
    for (const TMergeCandidate& line : MergeCandidates().Lines())
        checked += line.Checked ? 1 : 0;
    std::printf("common file: %d pairs proposed, %d checked\n", MergeCandidates().Count(), checked);
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    MergeCandidates().ClearPairs();
    SetUserInterface(nullptr);
    return 0;
}
