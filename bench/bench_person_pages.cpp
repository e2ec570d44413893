// The web site of the generated 200,000-person file: the start page with the
// surname index and one page per person, with notes and sources; also the
// single page with every person and the help source.  Prints each export's
// time (wall and CPU: the machine may be shared), the number of files and
// their size.
// "--only TEXT" runs only the parts whose name holds TEXT (to profile one);
// "--out DIR" writes the exports into DIR and keeps them (to compare two
// builds file by file).
// Usage: bench_person_pages [--persons N] [--rounds R] [--only TEXT] [--out DIR]

#include "BenchSupport.h"
#include "bench_list_support.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Privacy.h"
#include "core/TagInfo.h"
#include "lists/PersonPages.h"
#include "settings/Optionen.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>

using namespace wzk;

namespace {

// The number of files, their bytes, and a digest of their names and bytes
// in name order (to compare the output of two builds).
void FilesAndBytes(const QString& folder, qint64& files, qint64& bytes, QByteArray& digest)
{
    files = bytes = 0;
    QStringList names;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
        bytes += it.fileInfo().size();
        names << QDir(folder).relativeFilePath(it.filePath());
    }
    names.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : std::as_const(names)) {
        hash.addData(name.toUtf8() + '\n');
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    digest = hash.result().toHex().left(16);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::ListBenchSession session;
    if (!session.Open(app.arguments(), true))
        return 1;
    QTemporaryDir& dir = session.dir;
    const int rounds = session.rounds;
    TOptions& o = Options();
    o.HTMLNotes = o.HTMLSources = true;
    o.HTMLDatenschutz = false;
    const QStringList args = app.arguments();
    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    const QString wanted = only > 0 && only + 1 < args.size() ? args.at(only + 1) : QString();
    const auto picked = [&](const char* name) { return wanted.isEmpty() || QString::fromLatin1(name).contains(wanted); };
    const QString out = bench::OutputPath(args);
    const QDir target(out.isEmpty() ? dir.path() : out);
    const struct {
        const char* name;
        int kind;
        const char* file;
    } runs[] = {{"web site", ppWebSite, "site/index.htm"},
                {"web site for small screens", ppHandheldSite, "palm/index.htm"},
                {"single page", ppSinglePage, "one/all.htm"},
                {"help source", ppHelpSource, "help/help.hpj"}};
    if (picked("person texts alone")) {
        // The record texts alone, the part the core's renderer does.
        QElapsedTimer timer;
        timer.start();
        qint64 chars = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
            QList<TPerson*> links;
            chars += p->GetSummaryTextWithList(&links, true, true, true, true, kPrivacyShowAll, false).size();
        }
        std::printf("%-28s        %9.0f ms  %lld characters\n", "person texts alone", double(timer.nsecsElapsed()) / 1e6,
                    qlonglong(chars));
    }
    for (int round = 0; round < rounds; ++round) {
        for (const auto& r : runs) {
            if (!picked(r.name))
                continue;
            const QString path = target.filePath(QString::fromLatin1(r.file));
            const QString folder = QFileInfo(path).path();
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = bench::ProcessCpuMs();
            const bool ok = ExportPersonPages(r.kind, path);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            const double cpu = bench::ProcessCpuMs() - cpuBefore;
            qint64 files = 0, bytes = 0;
            QByteArray digest;
            FilesAndBytes(folder, files, bytes, digest);
            std::printf("%-28s %s %9.0f ms  cpu %9.0f ms  %7lld files  %8.1f MiB  digest %s\n", r.name,
                        ok ? "ok    " : "FAILED", ms, cpu, qlonglong(files), double(bytes) / 1048576.0, digest.constData());
            std::fflush(stdout);
        }
    }
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
