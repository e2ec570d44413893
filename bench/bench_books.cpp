// A book of about a thousand pages built through the document operations,
// paginated, and written as DOCX and as PDF.  --chapters N changes its size.

#include "BenchSupport.h"
#include "books/BookDocument.h"
#include "books/BookDocumentLayout.h"
#include "books/BookDocumentSample.h"
#include "books/BookPdf.h"
#include "books/DocxWriter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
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
