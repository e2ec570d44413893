#pragma once
// Recorded pages into a PDF file: one sheet per printed page, of the paper
// the pages were recorded for, the page drawn at its printable corner.  The
// file is written whole or not at all (a temporary file renamed at the end).

#include "render/PagePrinter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace wzk {

// The document information of a PDF file.  Created: the date the file
// carries (invalid: the moment it is written).
struct TPdfInfo {
    QString Title, Subject, Author, Producer;
    QDateTime Created;
};
// The program's: the title and subject given, the first line of the
// submitter as author, the program with its version and web site as
// producer.
TPdfInfo ProgramPdfInfo(const QString& title, const QString& subject);

class TPdfPageSink : public IPageSink {
public:
    // With info (any field set), the file carries it as its document
    // information instead of what the PDF writer puts there.
    explicit TPdfPageSink(const QString& fileName, const TPdfInfo& info = TPdfInfo());
    ~TPdfPageSink() override;

    bool BeginJob(const QString& title, const TRecordedPage& firstPage) override;
    bool NewSheet() override;
    bool DrawPage(const TRecordedPage& page) override;
    bool EndJob() override;
    void AbortJob() override;
    QString ErrorText() const override { return m_error; }

private:
    bool Fail(const QString& why);

    QString m_fileName;
    QString m_error;
    TPdfInfo m_info;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<class TPdfTail> m_tail;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};

// Makes the writer write an archivable PDF/A-1b file whose metadata carry
// the information; the document information dictionary that matches them
// is appended after the writer's end (PdfInfoUpdate, AppendPdfInfo).  The
// information's date is fixed here when it has none.
void PreparePdfA(QPdfWriter& writer, TPdfInfo& info);

// The PDF with an update appended that gives it this document information
// (the writer knows only title and creator); unchanged when its end is not
// the classic cross-reference table and trailer.
QByteArray WithPdfInfo(const QByteArray& pdf, const TPdfInfo& info);
// That update alone, for a PDF of size bytes whose last bytes are tail;
// empty when the tail does not end in such a table and trailer.
QByteArray PdfInfoUpdate(const QByteArray& tail, qint64 size, const TPdfInfo& info);
// The update appended to the PDF file; false when it cannot be written.
bool AppendPdfInfo(const QString& fileName, const TPdfInfo& info);

// Prints the page printer's pages (its range, copies and collation) into a
// PDF file, with the document information when given.  A failure is
// reported with "ProblemWhileSaving" and gives false; so does a cancel,
// without a message.
bool PrintPagesToPdf(TPagePrinter& printer, const QString& fileName, const TPdfInfo& info = TPdfInfo());

}  // namespace wzk
