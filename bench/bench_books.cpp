// A book of about a thousand pages built through the document operations,
// paginated, and written as DOCX and as PDF.  --chapters N changes its size.
//
// --family-book [--sizes 20000,100000,200000]: the family book with family
// tables of the whole generated file, at each size in a process of its own
// (so that each peak is that size's): built into the document, paginated as
// the preview does, then written as PDF and as DOCX from that pagination.
// Prints the time of each step, a family's share of it, and the memory: the
// file alone, after each step, and the peak.
// --family-book-persons N runs one size (what the sizes above start).
// --out DIR keeps that size's PDF and DOCX there (families-N.pdf/.docx), to
// compare the bytes of two builds (with QT_HASH_SEED fixed).

#include "BenchSupport.h"
#include "bench_list_support.h"

#include "books/BookDocument.h"
#include "books/BookDocumentLayout.h"
#include "books/BookDocumentSample.h"
#include "books/BookPdf.h"
#include "books/DocxWriter.h"
#include "books/FamilyBook.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace wzk;

namespace {

double Ms(QElapsedTimer& timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// One size: prints the steps and a last line "RESULT persons families build
// paginate pdf docx fileMiB peakMiB" for the table of all sizes.
[[noreturn]] void RunFamilyBookSize(const QStringList& args, int persons)
{
    bench::ListBenchSession session;
    QStringList open = {args.value(0), QStringLiteral("--persons"), QString::number(persons)};
    if (!session.Open(open, false))
        std::_Exit(1);
    const double fileMiB = bench::PeakMemoryMiB();
    Options().BookFamilyTrees = true;
    Options().BookTableOfContent = true;
    Options().BookNameIndex = 1;
    const qsizetype families = CollectFamilyBook(TFamilyBookOptions::FromOptions()).Families.size();
    QElapsedTimer timer;
    timer.start();
    const auto step = [&](const char* what, double ms) {
        std::printf("%-36s %10.0f ms  now %7.0f MiB  peak %7.0f MiB\n", what, ms, bench::CurrentMiB(),
                    bench::PeakMemoryMiB());
        std::fflush(stdout);
    };
    double build = 0, paginate = 0, pdf = 0, docx = 0;
    const qsizetype outAt = args.indexOf(QStringLiteral("--out"));
    const QString keepDir = outAt > 0 && outAt + 1 < args.size() ? args[outAt + 1] : QString();
    const auto keep = [&](const QString& path) {
        if (keepDir.isEmpty())
            return QFile::remove(path);
        const QString to = QDir(keepDir).filePath(QStringLiteral("families-%1.%2").arg(persons).arg(QFileInfo(path).suffix()));
        QFile::remove(to);
        return QFile::rename(path, to) || QFile::copy(path, to);
    };
    {
        TDOCXReadWrite document;
        CreateFamilyBook(120, &document);
        step("family book into the document", build = Ms(timer));
        TBookDocumentLayout layout(document.Editor);
        layout.Run();
        step(qPrintable(QStringLiteral("paginated: %1 pages").arg(layout.PageCount())), paginate = Ms(timer));
        const QString pdfPath = session.dir.filePath(QStringLiteral("families.pdf"));
        WriteBookPdf(document.Editor, layout, pdfPath);
        step(qPrintable(QStringLiteral("PDF written (%1 MiB)").arg(QFileInfo(pdfPath).size() >> 20)), pdf = Ms(timer));
        keep(pdfPath);
        const QString docxPath = session.dir.filePath(QStringLiteral("families.docx"));
        WriteBookDocx(document.Editor, layout, docxPath);
        step(qPrintable(QStringLiteral("DOCX written (%1 MiB)").arg(QFileInfo(docxPath).size() >> 20)), docx = Ms(timer));
        keep(docxPath);
    }
    std::printf("RESULT %d %lld %.0f %.0f %.0f %.0f %.0f %.0f\n", persons, static_cast<long long>(families), build,
                paginate, pdf, docx, fileMiB, bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(session.dir);
}

int RunFamilyBookSizes(const QStringList& args)
{
    QList<int> sizes = {20000, 100000, 200000};
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i > 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString& s : args[i + 1].split(u','))
            sizes << s.toInt();
    }
    std::vector<QStringList> rows;
    QStringList passOn;
    if (const qsizetype i = args.indexOf(QStringLiteral("--out")); i > 0 && i + 1 < args.size())
        passOn << args[i] << args[i + 1];
    for (const int size : sizes) {
        const QStringList f =
            bench::RunSelfForResult(QStringList{QStringLiteral("--family-book-persons"), QString::number(size)} + passOn);
        if (f.size() < 8) {
            std::printf("size %d failed\n", size);
            return 1;
        }
        rows.push_back(f);
    }
    std::printf("\nfamily book with family tables of the whole file (ms a family; MiB)\n"
                "%9s %9s %8s %8s %8s %8s %8s %10s\n",
                "persons", "families", "build", "paginate", "pdf", "docx", "file", "peak");
    for (const QStringList& f : rows) {
        const double n = std::max(1.0, f[1].toDouble());
        std::printf("%9d %9d %8.3f %8.3f %8.3f %8.3f %8.0f %10.0f\n", f[0].toInt(), f[1].toInt(), f[2].toDouble() / n,
                    f[3].toDouble() / n, f[4].toDouble() / n, f[5].toDouble() / n, f[6].toDouble(), f[7].toDouble());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--family-book-persons")); i > 0 && i + 1 < args.size())
        RunFamilyBookSize(args, args[i + 1].toInt());
    if (args.contains(QStringLiteral("--family-book")))
        return RunFamilyBookSizes(args);
    int chapters = 1600;
    if (const qsizetype i = args.indexOf(QStringLiteral("--chapters")); i > 0 && i + 1 < args.size())
        chapters = args[i + 1].toInt();
    SetSampleBookOptions();

    QElapsedTimer timer;
    timer.start();
    TDOCXReadWrite doc;
    BuildSampleBook(&doc, QStringLiteral("Benchmark"), chapters);
    bench::Report(timer, QStringLiteral("built %1 chapters (%2 body items)").arg(chapters).arg(doc.Editor.Paras.Count()));
    TBookDocumentLayout layout(doc.Editor);
    layout.Run();
    bench::Report(timer, QStringLiteral("paginated: %1 pages").arg(layout.PageCount()));
    QTemporaryDir dir;
    const QString docx = dir.filePath(QStringLiteral("bench.docx")), pdf = dir.filePath(QStringLiteral("bench.pdf"));
    WriteBookDocx(doc.Editor, layout, docx);
    bench::Report(timer, QStringLiteral("DOCX written (%1 KiB)").arg(QFileInfo(docx).size() / 1024));
    WriteBookPdf(doc.Editor, layout, pdf);
    bench::Report(timer, QStringLiteral("PDF written (%1 KiB)").arg(QFileInfo(pdf).size() / 1024));
    WriteBookDocx(doc.Editor, docx);
    bench::Report(timer, QStringLiteral("DOCX from the document alone (pagination included)"));
    WriteBookPdf(doc.Editor, pdf);
    bench::Report(timer, QStringLiteral("PDF from the document alone (pagination included)"));
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
