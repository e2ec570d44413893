// The web site of the generated 200,000-person file: the start page with the
// surname index and one page per person, with notes and sources; also the
// single page with every person and the help source.  Prints each export's
// time, the number of files and their size.
// Usage: bench_person_pages [--persons N]

#include "BenchSupport.h"
#include "bench_list_support.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Privacy.h"
#include "core/TagInfo.h"
#include "lists/PersonPages.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>

using namespace wzk;

namespace {

void FilesAndBytes(const QString& folder, qint64& files, qint64& bytes)
{
    files = bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
        bytes += it.fileInfo().size();
    }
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
    const struct {
        const char* name;
        int kind;
        const char* file;
    } runs[] = {{"web site", ppWebSite, "site/index.htm"},
                {"web site for small screens", ppHandheldSite, "palm/index.htm"},
                {"single page", ppSinglePage, "one/all.htm"},
                {"help source", ppHelpSource, "help/help.hpj"}};
    {
        // The record texts alone, the part the core's renderer does.
        QElapsedTimer timer;
        timer.start();
        qint64 chars = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
            QList<TPerson*> links;
            chars += p->GetSummaryTextWithList(&links, true, true, true, true, kPrivacyShowAll).size();
        }
        std::printf("%-28s        %9.0f ms  %lld characters\n", "person texts alone", double(timer.nsecsElapsed()) / 1e6,
                    qlonglong(chars));
    }
    for (int round = 0; round < rounds; ++round) {
        for (const auto& r : runs) {
            const QString path = dir.filePath(QString::fromLatin1(r.file));
            const QString folder = QFileInfo(path).path();
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            QElapsedTimer timer;
            timer.start();
            const bool ok = ExportPersonPages(r.kind, path);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            qint64 files = 0, bytes = 0;
            FilesAndBytes(folder, files, bytes);
            std::printf("%-28s %s %9.0f ms  %7lld files  %8.1f MiB\n", r.name, ok ? "ok    " : "FAILED", ms,
                        qlonglong(files), double(bytes) / 1048576.0);
            std::fflush(stdout);
        }
    }
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
