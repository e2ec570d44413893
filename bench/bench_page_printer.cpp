// The page printer: a long list of table lines and a paragraph of a megabyte
// wrapped over pages, then written to a PDF file.

#include "BenchSupport.h"
#include "render/PagePrinter.h"
#include "render/PrintPdf.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

// Lays out two documents with one TPagePrinter, each between BeginDoc and EndDoc, and then hands
// the printer to the PDF writer.
int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    TPagePrinter pp;
    pp.SetFriendlyFooter(QStringLiteral("&c- &p -"));
    pp.SetTableFormat(QStringLiteral("<0.6|<3|>1.2|<2.4"));
    pp.SetTableGrid(true);
    pp.BeginDoc();
    for (int i = 1; i <= 20000; ++i)
        pp.WriteTableLine(QStringLiteral("%1|Berger, Johann Georg %1|%2|Sankt Georgen an der Gusen").arg(i).arg(1700 + i % 300));
    pp.EndDoc();
    bench::Report(timer, QStringLiteral("20000 table lines (%1 pages)").arg(pp.PageCount()));
    // The sentence has 45 characters, so 23301 copies make 1048545, just under 1 << 20.
    const QString paragraph = QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated((1 << 20) / 45);
    pp.BeginDoc();
    pp.WriteLine(paragraph);
    pp.EndDoc();
    bench::Report(timer, QStringLiteral("one paragraph of %1 characters (%2 pages)").arg(paragraph.size()).arg(pp.PageCount()));
    QTemporaryDir dir;
    PrintPagesToPdf(pp, dir.filePath(QStringLiteral("bench.pdf")));
    bench::Report(timer, QStringLiteral("written as PDF"));
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
