/*
 * Paints a laid-out book page by page into a PDF file. The shorter overload runs the layout itself
 * and hands it to the longer one, which writes the pages and then adds the document information to
 * the closed file.
 */
#include "books/BookPdf.h"

#include "books/BookDocument.h"
#include "books/BookDocumentLayout.h"
#include "render/PrintPdf.h"
#include "services/Language.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace wzk {

bool WriteBookPdf(const TAXWLogDocEditor& document, const QString& fileName, QString* error)
{
    TBookDocumentLayout layout(document);
    layout.Run();
    return WriteBookPdf(document, layout, fileName, error);
}

// The layout must already have been run, since it is only read here; the document itself supplies
// just the title and author.
bool WriteBookPdf(const TAXWLogDocEditor& document, const TBookDocumentLayout& layout, const QString& fileName,
                  QString* error)
{
    // the document information of every PDF the program writes
    TPdfInfo info = ProgramPdfInfo(document.FDocumentProps.FTitle, TranslateKey(QStringLiteral("Pages")));
    info.Author = document.FDocumentProps.FAuthor;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The inner block ends the painter and the writer before the file they write to is closed.
        QPdfWriter pdf(&file);
        pdf.setResolution(72);  // the painter works in points
        pdf.setPageSize(QPageSize(layout.PageSizePoints(), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        PreparePdfA(pdf, info);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            if (error)
                *error = QStringLiteral("PDF");
            return false;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < layout.PageCount(); ++i) {
            // The writer starts on its first page, so a new page here for index 0 would leave a
            // blank one in front.
            if (i > 0)
                pdf.newPage();
            layout.PaintPage(painter, i);
        }
        painter.end();
    }
    // Closing flushes buffered data, so the check below also sees late write errors, and
    // AppendPdfInfo, which works by file name, finds the whole file.
    file.close();
    if (file.error() != QFileDevice::NoError || !AppendPdfInfo(fileName, info)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace wzk
