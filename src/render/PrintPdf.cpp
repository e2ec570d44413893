#include "render/PrintPdf.h"

#include "services/Language.h"
#include "settings/AppServices.h"
#include "services/UiService.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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

}  // namespace wzk
