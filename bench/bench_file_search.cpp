// The family-file search over a generated tree: 200,000 files in nested
// folders (one in a hundred a family file name), a symbolic link back to the
// top as a trap; the walk's time, the files found, the walk that also reads
// each find's person count, and how soon a stop request ends a running walk.
// Usage: bench_file_search [--files N]

#include "BenchSupport.h"

#include "fileio/FamilyFileCount.h"
#include "platform/FamilyFileSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace wzk;

namespace {

// 100 top folders of 20 sub-folders each, the files spread evenly over them.
bool MakeTree(const QString& root, int files)
{
    const int folders = 100 * 20;
    for (int t = 0; t < 100; ++t)
        for (int s = 0; s < 20; ++s)
            if (!QDir().mkpath(QStringLiteral("%1/t%2/s%3").arg(root).arg(t).arg(s)))
                return false;
    for (int i = 0; i < files; ++i) {
        const int f = i % folders;
        const char* ext = i % 300 == 0 ? "wzk" : i % 300 == 100 ? "ged" : i % 300 == 200 ? "bak" : "txt";
        QFile file(QStringLiteral("%1/t%2/s%3/f%4.%5").arg(root).arg(f / 20).arg(f % 20).arg(i).arg(QLatin1String(ext)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("0 HEAD\n");
    }
    return QFile::link(root, root + QStringLiteral("/t0/loop"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int files = 200000;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == u"--files" && i + 1 < args.size())
            files = args[++i].toInt();

    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    if (!MakeTree(dir.path(), files)) {
        std::fprintf(stderr, "could not make the tree\n");
        return 1;
    }
    bench::Report(timer, QStringLiteral("make %1 files").arg(files));

    std::atomic_bool stop{false};
    int found = 0;
    FindFamilyFiles({dir.path()}, stop, [&](const TFoundFamilyFile&) { ++found; });
    bench::Report(timer, QStringLiteral("walk, %1 family files found").arg(found));

    // The window's walk: every find examined for its kind and person count.
    int listed = 0;
    FindFamilyFiles({dir.path()}, stop, [&](const TFoundFamilyFile& f) {
        if (ExamineFamilyFile(f.Path, {}, &stop).Kind != TFamilyFileKind::None)
            ++listed;
    });
    bench::Report(timer, QStringLiteral("walk with person counts, %1 files listed").arg(listed));

    // A stop request during the walk: the time from the request to its end.
    std::atomic_bool stop2{false};
    std::atomic<qint64> stoppedAt{0};
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&] {
        FindFamilyFiles({dir.path()}, stop2, [](const TFoundFamilyFile&) {});
        stoppedAt = clock.nsecsElapsed();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const qint64 requested = clock.nsecsElapsed();
    stop2 = true;
    worker.join();
    std::printf("stop: ended %.2f ms after the request\n", double(stoppedAt - requested) / 1e6);
    std::printf("peak memory: %.1f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
