#pragma once
// What the list benchmarks share: the user interface that answers the file
// choice with the next list file, the start person of the descendant lists,
// and the run of a table of lists, each written as an HTML file and timed.

#include "BenchSupport.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "lists/ListEngine.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace wzk::bench {

class ListBenchUi final : public SilentUserInterface {
public:
    bool ChooseFile(const FileDialogRequest&, FileDialogAnswer& answer) override
    {
        answer.path = path;
        answer.filterIndex = 3;  // ".htm" in the list file types
        return true;
    }
    void SetStatusText(const QString& text) override { status = text; }
    QString path, status;
};

// What every list benchmark sets up before its rounds: the answering user
// interface, default options, the shipped tag catalogue when the lists need
// it (which facts take godparents, which events are books' facts), and the
// generated file opened as the arguments say.
struct ListBenchSession {
    ListBenchUi ui;
    QTemporaryDir dir;
    int rounds = 1;
    std::unique_ptr<TGedcomTagInfo> tags;

    bool Open(const QStringList& arguments, bool withTags)
    {
        SetUserInterface(&ui);
        ResetOptionsToDefaults();
        if (withTags) {
            tags = std::make_unique<TGedcomTagInfo>(
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
            TagInfo = tags.get();
        }
        return OpenGeneratedForRounds(arguments, dir, rounds);
    }
};

// A person without parents with the most children: the start of the
// descendant lists.
inline TPerson* PersonWithMostChildren()
{
    TPerson* best = nullptr;
    int most = -1;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        if (p->GetFather() || p->GetMother())
            continue;
        if (const int n = p->ChildCount(); n > most) {
            most = n;
            best = p;
        }
    }
    return best;
}

struct BenchList {
    const char* name;
    std::function<void()> setup;
    std::function<bool()> run;
};

// CPU time of this process in milliseconds: on a busy machine the wall
// time says more about the neighbours than about the list.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Each list into its own HTML file, `rounds` times; prints the median of
// its time and of its CPU time and the file's size.  "--only TEXT" runs
// only the lists whose name holds TEXT (to profile one list).
inline void RunListsAsHtml(ListBenchUi& ui, const QTemporaryDir& dir, const std::vector<BenchList>& lists,
                           int rounds = 1)
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    const QString wanted = only >= 0 && only + 1 < args.size() ? args.at(only + 1) : QString();
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    QElapsedTimer timer;
    int i = 0;
    for (const BenchList& l : lists) {
        ++i;
        if (!wanted.isEmpty() && !QString::fromLatin1(l.name).contains(wanted))
            continue;
        ui.path = dir.filePath(QStringLiteral("list%1.htm").arg(i));
        std::vector<double> wall, cpu;
        for (int r = 0; r < std::max(1, rounds); ++r) {
            QFile::remove(ui.path);  // no overwrite question in the next round
            l.setup();
            ListEngine().OutputFormat = lfHtml;
            timer.restart();
            const double cpuStart = ProcessCpuMs();
            if (!l.run())
                break;
            wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            cpu.push_back(ProcessCpuMs() - cpuStart);
        }
        if (wall.empty()) {
            std::printf("%s: failed\n", l.name);
            continue;
        }
        std::printf("%s (%lld KiB): median %.0f ms, cpu %.0f ms (%zu rounds)\n", l.name,
                    static_cast<long long>(QFileInfo(ui.path).size() / 1024), median(wall), median(cpu),
                    wall.size());
        std::fflush(stdout);
    }
}

// "--keep DIR" copies the written lists into DIR (to compare two builds).
inline void KeepListFiles(const QTemporaryDir& dir)
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype keep = args.indexOf(QStringLiteral("--keep"));
    if (keep < 0 || keep + 1 >= args.size())
        return;
    const QDir target(args.at(keep + 1));
    target.mkpath(QStringLiteral("."));
    for (const QFileInfo& f : QDir(dir.path()).entryInfoList({QStringLiteral("list*.htm")}, QDir::Files)) {
        QFile::remove(target.filePath(f.fileName()));
        QFile::copy(f.filePath(), target.filePath(f.fileName()));
    }
}

}  // namespace wzk::bench
