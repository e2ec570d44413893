/*
 * Supplies the benchmark programs with test data, with time and memory figures and with common
 * ways to start and end. Data comes by one of two paths: a GEDCOM file is generated, imported and
 * taken through the steps after reading, or persons and families are built directly in memory.
 * Both put a new store into the global AllData. The helpers that pick persons walk the list at
 * PersonListAnchor, so one of the paths has to run first. Report restarts the timer it is given,
 * so successive calls time successive stages.
 */
#include "BenchSupport.h"

#include <QDir>
#include <cstdlib>
#include "GedcomGenerator.h"

#include <QFile>
#include <QHash>

#include "core/AllData.h"
#include "fileio/GedcomReader.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace wzk::bench {

bool WriteGeneratedGedcom(const QString& path, const TGedcomGeneratorOptions& options)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && TGedcomGenerator(options).Write(f);
}

bool ImportGeneratedGedcom(const QString& path)
{
    AllData = new TAllData();
    QElapsedTimer timer;
    timer.start();
    if (!ImportGedcomFile(path, gimOpenByName, true))
        return false;
    std::printf("database: %d persons\n", AllData->PersonCount());
    Report(timer, QStringLiteral("GEDCOM import (setup)"));
    return true;
}

bool OpenGeneratedGedcom(const QTemporaryDir& dir, const TGedcomGeneratorOptions& options)
{
    QElapsedTimer timer;
    timer.start();
    const QString path = dir.filePath(QStringLiteral("bench.ged"));
    if (!WriteGeneratedGedcom(path, options) || !ImportGeneratedGedcom(path))
        return false;
    RunAfterReadSteps(gimOpenByName);
    Report(timer, QStringLiteral("generate and import"));
    return true;
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double CurrentMiB()
{
    // The second field of statm is the resident size in pages. With pages of 4096 bytes, 51200 of
    // them give 51200 * 4 / 1024 = 200 MiB; a file that cannot be opened or parsed gives 0.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long size = 0;
        if (std::fscanf(f, "%ld %ld", &size, &pages) != 2)
            pages = 0;
        std::fclose(f);
    }
    return pages * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
}

// Overwrites both links of each person, so a person may occur only once in the vector, or the
// links would form a ring. An empty vector sets the anchor to null.
void LinkPersons(const std::vector<TPerson*>& persons)
{
    TPerson* last = nullptr;
    for (TPerson* p : persons) {
        p->Prev = last;
        p->Next = nullptr;
        if (last)
            last->Next = p;
        last = p;
    }
    PersonListAnchor = last;
}

void Report(QElapsedTimer& timer, const QString& label)
{
    std::printf("%-40s %10.1f ms   peak %8.1f MiB\n", qPrintable(label), timer.nsecsElapsed() / 1e6, PeakMemoryMiB());
    std::fflush(stdout);
    timer.restart();
}

// A fresh store of `count` persons (names, birth, some deaths, occupation,
// every tenth with a long note) in one list, and a family with marriage
// date for every three of them; the same data on every run.
void MakePersonsAndFamilies(int count)
{
    AllData = new TAllData();
    static const char* const surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                                           "Wagner", "Becker", "Schulz", "Hoffmann", "Schäfer", "Koch"};
    static const char* const given[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Friedrich",
                                        "Wilhelm", "Katharina", "Heinrich", "Margarethe", "Georg", "Sophie"};
    static const char* const places[] = {"Köln", "Düsseldorf", "München", "Hamburg", "Berlin", "Leipzig"};
    // The fixed seed makes the draws repeat; a draw added, dropped or moved shifts the values
    // after it.
    QRandomGenerator rng(42);
    // Days stop at 28, which exists in every month, and years run from 1600 to 1999: the draws 4,
    // 10 and 85 give 05.11.1685.
    auto date = [&]() {
        return QStringLiteral("%1.%2.%3")
            .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
            .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
            .arg(1600 + rng.bounded(400));
    };

    std::vector<TPerson*> persons;
    persons.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto* p = new TPerson();
        p->SetGivenNames(QString::fromUtf8(given[rng.bounded(12)]) + u' ' + QString::fromUtf8(given[rng.bounded(12)]));
        p->SetSurname(QString::fromUtf8(surnames[rng.bounded(12)]) + QString::number(rng.bounded(2000)));
        p->SetSex(1 + i % 2);
        p->SetBirthDate(date());
        p->SetBirthPlace(QString::fromUtf8(places[rng.bounded(6)]));
        if (rng.bounded(2) == 0) {
            p->SetDeathDate(date());
            p->SetDeathPlace(QString::fromUtf8(places[rng.bounded(6)]));
        }
        p->SetOccupation(QStringLiteral("Bauer"));
        if (rng.bounded(10) == 0)
            p->SetNoteText(QStringLiteral("Eine längere Notiz über diese Person mit mehreren Sätzen. ").repeated(8) +
                           QStringLiteral("\nZweite Zeile der Notiz."));
        persons.push_back(p);
    }
    LinkPersons(persons);
    // A family for every pair, with the next person as child.
    for (int i = 0; i + 2 < count; i += 3) {
        // Persons are taken in threes and a rest stays without a family: of 8 persons, 0 to 2 and
        // 3 to 5 form families, 6 and 7 do not.
        TMyData* fam = AllData->CreateRecord(QStringLiteral("FAM"));
        const QString famId = fam->GetXrefId();
        fam->NewChild(QStringLiteral("HUSB"))->SetValueRaw(persons[size_t(i)]->GetXrefId());
        fam->NewChild(QStringLiteral("WIFE"))->SetValueRaw(persons[size_t(i) + 1]->GetXrefId());
        fam->NewChild(QStringLiteral("CHIL"))->SetValueRaw(persons[size_t(i) + 2]->GetXrefId());
        TMyData* marr = fam->NewChild(QStringLiteral("MARR"));
        marr->NewChild(QStringLiteral("DATE"))->SetValueRaw(date());
        persons[size_t(i)]->Data->NewChild(QStringLiteral("FAMS"))->SetValueRaw(famId);
        persons[size_t(i) + 1]->Data->NewChild(QStringLiteral("FAMS"))->SetValueRaw(famId);
        persons[size_t(i) + 2]->Data->NewChild(QStringLiteral("FAMC"))->SetValueRaw(famId);
    }
    CurrentPerson = persons.front();
}

void ReadPersonsAndRounds(const QStringList& args, int& persons, int& rounds)
{
    // The bound guarantees that a value follows the option, and ++i steps over it so that it is
    // not read as an option itself. An option not given leaves the caller's number unchanged; a
    // value that is no number counts as 0, which becomes 1 for the rounds.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--persons")
            persons = args[++i].toInt();
        else if (args[i] == u"--rounds")
            rounds = std::max(1, args[++i].toInt());
    }
}

QStringList RunSelfForResult(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without limit; the default would give up after 30 seconds.
    child.waitForFinished(-1);
    const QByteArray out = child.readAllStandardOutput();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    // The dot stops at the line end, so only the first such line is taken: "RESULT 20000 12.5"
    // gives "20000" and "12.5". A child that did not start leaves no output and so an empty list.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("RESULT (.*)")).match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).split(u' ') : QStringList();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString OutputPath(const QStringList& args)
{
    const qsizetype i = args.indexOf(QStringLiteral("--out"));
    return i > 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

bool AppendOutput(const QString& path, const QString& text)
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

void ExitRemoving(const QTemporaryDir& dir, int code)
{
    // An invalid QTemporaryDir has an empty path, which QDir takes as the working directory;
    // without this test that directory would be removed.
    if (dir.isValid())
        QDir(dir.path()).removeRecursively();
    // _Exit runs no destructors and does not flush stdio, so callers have to flush their output
    // first.
    std::_Exit(code);
}

bool OpenGeneratedForRounds(const QStringList& args, const QTemporaryDir& dir, int& rounds)
{
    TGedcomGeneratorOptions options;
    ReadPersonsAndRounds(args, options.Persons, rounds);
    if (!OpenGeneratedGedcom(dir, options))
        return false;
    std::printf("listed persons: %d\n", CountListedPersons(PersonListAnchor));
    return true;
}

std::vector<TPerson*> SpreadPersons(int count, const std::function<bool(TPerson*)>& wanted)
{
    std::vector<TPerson*> found;
    const int step = std::max(1, AllData->PersonCount() / (count + 1));
    // Starting half a step in keeps the points off the very start of the list. With 1000 persons
    // and a count of 4 the step is 200 and the points are 100, 300, 500 and 700.
    int next = step / 2;
    int i = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p && int(found.size()) < count; p = p->Next, ++i) {
        if (i >= next && wanted(p)) {
            found.push_back(p);
            // Advanced from the planned point and not from i, so a late match does not push the
            // later points back. Scarce matches give fewer than count persons.
            next += step;
        }
    }
    return found;
}

void PrintMedianAndWorst(const char* what, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    // For an even number of rounds the upper of the two middle values is taken: 1, 2, 3 and 4 give
    // 3.
    std::printf("%-34s median %7.3f ms  worst %7.3f ms  (%zu rounds)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

// Generations of ancestors of every person, walked without recursion; a
// person still being walked (a cyclic file) counts as having none.
TPerson* DeepestPerson(int* depthOut)
{
    QHash<TPerson*, int> depth;  // -1 while being walked
    TPerson* best = nullptr;
    int bestDepth = -1;
    for (TPerson* start = FirstPerson(PersonListAnchor); start; start = start->Next) {
        std::vector<TPerson*> stack{start};
        while (!stack.empty()) {
            TPerson* p = stack.back();
            const int known = depth.value(p, -2);
            // A person can lie on the stack twice, when two descendants push it before it is
            // walked; the copy left over is dropped here.
            if (known >= 0) {
                stack.pop_back();
                continue;
            }
            TPerson* parents[] = {p->GetFather(), p->GetMother()};
            // On the first visit (-2: not seen yet) the person is marked and stays on the stack
            // below its parents. The second visit, after they are done, works out its number.
            if (known == -2) {
                depth.insert(p, -1);
                for (TPerson* parent : parents)
                    if (parent && !depth.contains(parent))
                        stack.push_back(parent);
                continue;
            }
            // One more than the deeper parent, or 0 without parents. The inner max turns the -1 of
            // a parent still being walked into 0: if A and B were each other's father, a start at
            // A would give B 1 and A 2.
            int d = 0;
            for (TPerson* parent : parents)
                if (parent)
                    d = std::max(d, std::max(depth.value(parent, 0), 0) + 1);
            depth.insert(p, d);
            stack.pop_back();
        }
        // Strictly greater, so the first in list order wins a tie; an empty list gives null and
        // -1.
        if (depth.value(start) > bestDepth) {
            bestDepth = depth.value(start);
            best = start;
        }
    }
    *depthOut = bestDepth;
    return best;
}

}  // namespace wzk::bench
