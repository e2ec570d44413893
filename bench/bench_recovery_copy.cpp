// The two halves of a recovery copy of a large database: the snapshot the
// main thread takes (the native file written into memory; the user waits
// for it) and the write of those bytes on the worker thread.
// Usage: bench_recovery_copy [--persons N]

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "fileio/NativeWriter.h"
#include "fileio/RecoveryCopy.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    const QStringList args = app.arguments();
    bench::TGedcomGeneratorOptions options;
    options.Persons = 200000;
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();

    QTemporaryDir dir;
    const QString gedcom = dir.filePath(QStringLiteral("bench.ged"));
    if (!bench::WriteGeneratedGedcom(gedcom, options))
        return 1;
    if (!bench::ImportGeneratedGedcom(gedcom))
        return 1;
    QElapsedTimer timer;
    timer.start();

    const QString path = dir.filePath(QStringLiteral("~temp1.wzk"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (WriteNativeToDevice(buffer, path) != 0)
            return 1;
    }
    bench::Report(timer, QStringLiteral("snapshot on the main thread"));
    std::printf("  snapshot size: %lld bytes\n", (long long)bytes.size());

    TBackgroundSaveThread thread(std::move(bytes), path);
    thread.start(QThread::LowPriority);
    thread.wait();
    bench::Report(timer, QStringLiteral("write on the worker thread"));
    std::printf("  written: %s, %lld bytes\n", thread.Succeeded() ? "yes" : "NO", (long long)QFileInfo(path).size());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
