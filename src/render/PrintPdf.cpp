#include "render/PrintPdf.h"

#include "services/Language.h"
#include "settings/AppServices.h"
#include "services/UiService.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cctype>

namespace wzk {

TPdfPageSink::TPdfPageSink(const QString& fileName)
    : m_fileName(fileName)
{
}

TPdfPageSink::~TPdfPageSink()
{
    AbortJob();
}

bool TPdfPageSink::Fail(const QString& why)
{
    m_error = why.isEmpty() ? m_fileName : m_fileName + QStringLiteral("\n") + why;
    return false;
}

namespace {

QPageLayout LayoutFor(const TRecordedPage& page)
{
    const QSize paper = page.PaperPx.isEmpty() ? page.SizePx : page.PaperPx;
    const QPageSize size(QSizeF(paper.width() / page.DpiX, paper.height() / page.DpiY), QPageSize::Inch,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool TPdfPageSink::BeginJob(const QString& title, const TRecordedPage& firstPage)
{
    m_file = std::make_unique<QSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly))
        return Fail(m_file->errorString());
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Wurzelkorb"));
    m_writer->setResolution(qRound(firstPage.DpiY));
    m_writer->setPageLayout(LayoutFor(firstPage));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        return Fail(QString());
    return true;
}

bool TPdfPageSink::NewSheet()
{
    if (!m_writer)
        return Fail(QString());
    return m_writer->newPage() ? true : Fail(QString());
}

bool TPdfPageSink::DrawPage(const TRecordedPage& page)
{
    if (!m_painter || !m_painter->isActive())
        return Fail(QString());
    const double sx = m_writer->resolution() / page.DpiX;
    const double sy = m_writer->resolution() / page.DpiY;
    DrawRecordedPage(*m_painter, page, QPointF(page.OriginPx.x() * sx, page.OriginPx.y() * sy), sx, sy);
    return true;
}

bool TPdfPageSink::EndJob()
{
    if (!m_painter)
        return Fail(QString());
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();  // writes the end of the PDF into the file
    if (!ended) {
        m_file.reset();
        return Fail(QString());
    }
    if (!m_file->commit()) {
        const QString why = m_file->errorString();
        m_file.reset();
        return Fail(why);
    }
    m_file.reset();
    return true;
}

void TPdfPageSink::AbortJob()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();  // nothing written
}

bool PrintPagesToPdf(TPagePrinter& printer, const QString& fileName)
{
    TPdfPageSink sink(fileName);
    try {
        return printer.Print(sink);
    } catch (const EPagePrinter& e) {
        ShowMessageBox(TranslateKeyText(QStringLiteral("ProblemWhileSaving"), e.Message), MB_ICONERROR,
                       QStringLiteral("ProblemWhileSaving"));
        return false;
    }
}

namespace {

// A text string of the document information: UTF-16 with its byte order mark.
QByteArray PdfTextString(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// The number after the key in the dictionary text ("/Size 12" gives 12).
qint64 PdfNumberAfter(const QByteArray& dict, const char* key, QByteArray* rest = nullptr)
{
    const qsizetype at = dict.indexOf(key);
    if (at < 0)
        return -1;
    qsizetype i = at + qsizetype(qstrlen(key));
    while (i < dict.size() && std::isspace(uchar(dict[i])))
        ++i;
    qsizetype end = i;
    while (end < dict.size() && std::isdigit(uchar(dict[end])))
        ++end;
    if (rest)
        *rest = dict.mid(end, dict.indexOf('R', end) + 1 - end);
    return end > i ? dict.mid(i, end - i).toLongLong() : -1;
}

}  // namespace

QByteArray WithPdfInfo(const QByteArray& pdf, const TPdfInfo& info)
{
    const qsizetype startXref = pdf.lastIndexOf("startxref");
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (startXref < 0 || trailer < 0 || trailer > startXref)
        return pdf;
    const QByteArray dict = pdf.mid(trailer, startXref - trailer);
    const qint64 size = PdfNumberAfter(dict, "/Size");
    QByteArray rootRest;
    const qint64 root = PdfNumberAfter(dict, "/Root", &rootRest);
    const qint64 previous = PdfNumberAfter(pdf.mid(startXref), "startxref");
    if (size <= 0 || root < 0 || previous < 0)
        return pdf;
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    const qsizetype objectAt = out.size();
    out += QByteArray::number(size) + " 0 obj\n<<\n";
    const std::pair<const char*, QString> entries[] = {
        {"/Title", info.Title}, {"/Subject", info.Subject}, {"/Author", info.Author}, {"/Producer", info.Producer}};
    for (const auto& [key, text] : entries)
        if (!text.isEmpty())
            out += QByteArray(key) + ' ' + PdfTextString(text) + '\n';
    out += "/Creator " + PdfTextString(QStringLiteral("Wurzelkorb")) + "\n/CreationDate (D:"
           + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)\n>>\nendobj\n";
    const qsizetype xrefAt = out.size();
    out += "xref\n" + QByteArray::number(size) + " 1\n"
           + QByteArray::number(qint64(objectAt)).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Root " + QByteArray::number(root) + rootRest
           + "\n/Info " + QByteArray::number(size) + " 0 R\n/Prev " + QByteArray::number(previous)
           + "\n>>\nstartxref\n" + QByteArray::number(qint64(xrefAt)) + "\n%%EOF\n";
    return out;
}

}  // namespace wzk
