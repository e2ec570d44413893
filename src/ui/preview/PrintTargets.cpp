/*
 * Ties the page printer to QPrinter: a hook measures the sheet, and a sink draws recorded pages
 * onto it. BeginJob already opens the first sheet, so NewSheet is needed only before further
 * pages; EndJob or AbortJob finishes. m_painter marks an open job, existing from a successful
 * BeginJob until the job ends. A step that fails returns through Fail, which sets the error text.
 */
#include "ui/preview/PrintTargets.h"

#include "ui/preview/Printers.h"
#include "services/Language.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace wzk {

void InstallPagePrinterDevice()
{
    PagePrinterHooks.ReferenceDevice = [](TPrinterOrientation orientation) {
        TPageDevice device;
        QPrinter* printer = GetPrinter();
        if (!printer || !printer->isValid())
            return device;
        // Must come before the layout is read, since both rectangles turn with the orientation.
        printer->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const int dpi = printer->resolution();
        const QPageLayout layout = printer->pageLayout();
        const QRect full = layout.fullRectPixels(dpi);
        const QRect paint = layout.paintRectPixels(dpi);
        device.IsPrinter = true;
        device.Name = printer->printerName();
        device.DpiX = printer->logicalDpiX() > 0 ? printer->logicalDpiX() : dpi;
        device.DpiY = printer->logicalDpiY() > 0 ? printer->logicalDpiY() : dpi;
        device.PhysicalWidth = full.width();
        device.PhysicalHeight = full.height();
        // Distance from the sheet's edge to the printable corner: a quarter inch at 600 dpi gives
        // 150.
        device.OffsetX = paint.left() - full.left();
        device.OffsetY = paint.top() - full.top();
        return device;
    };
}

TPrinterPageSink::TPrinterPageSink(QPrinter& printer)
    : m_printer(printer)
{
}

TPrinterPageSink::~TPrinterPageSink()
{
    AbortJob();
}

bool TPrinterPageSink::Fail()
{
    m_error = TranslateKey(QStringLiteral("PrinterNotReady"));
    if (!m_printer.printerName().isEmpty())
        m_error += QStringLiteral("\n") + m_printer.printerName();
    return false;
}

bool TPrinterPageSink::BeginJob(const QString& title, const TRecordedPage&)
{
    // Copies are made by sending the pages again.
    m_savedCopies = m_printer.copyCount();
    // A count of 3 left in place would multiply the pages sent again; EndJob, AbortJob and the
    // failure below put it back.
    m_printer.setCopyCount(1);
    m_printer.setDocName(title);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        m_painter.reset();
        m_printer.setCopyCount(m_savedCopies);
        return Fail();
    }
    return true;
}

bool TPrinterPageSink::NewSheet()
{
    return m_printer.newPage() ? true : Fail();
}

bool TPrinterPageSink::DrawPage(const TRecordedPage& page)
{
    if (!m_painter)
        return Fail();
    // The painter's origin is the printable corner, where the page's origin is.
    DrawRecordedPage(*m_painter, page, QPointF(0, 0), m_printer.logicalDpiX() / page.DpiX,
                     m_printer.logicalDpiY() / page.DpiY);
    return m_printer.printerState() != QPrinter::Error ? true : Fail();
}

bool TPrinterPageSink::EndJob()
{
    if (!m_painter)
        return Fail();
    // Ending the painter finishes the document, so the printer's state is read after it.
    const bool ok = m_painter->end() && m_printer.printerState() != QPrinter::Error;
    m_painter.reset();
    m_printer.setCopyCount(m_savedCopies);
    return ok ? true : Fail();
}

void TPrinterPageSink::AbortJob()
{
    if (!m_painter)
        return;
    // Comes before end(), which would otherwise complete the document and let it print.
    m_printer.abort();
    m_painter->end();
    m_painter.reset();
    m_printer.setCopyCount(m_savedCopies);
}

}  // namespace wzk
