/*
 * Keeps the one QPrinter of the run, offers a substitute for measuring while no printer is
 * installed, and builds the texts that name the printer. GetPrinter makes the object when it is
 * first needed. SetCurrentPrinterName and GetPrinterOrScreenDC go through it, so both depend on
 * whether a printer is installed at the time of the call.
 */
#include "ui/preview/Printers.h"

#include "services/Language.h"

#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace wzk {

namespace {

QPaintDevice* ScreenDevice()
{
    // Made on the first call and then kept, so a later change of the screen's resolution has no
    // effect. At 96 dpi, 96 / 0.0254 rounds to 3780 dots per metre.
    static QImage screen = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const QScreen* s = QGuiApplication::primaryScreen();
        const double dpi = s ? s->logicalDotsPerInch() : 96.0;
        const int dpm = qRound(dpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &screen;
}

}  // namespace

QString GetPrinterName()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return TranslateKey(QStringLiteral("NoPrinter"));
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Printers exist but none is the default: the first one is named. value(0) gives a null info
    // for an empty list, which the last line catches.
    if (info.isNull())
        info = QPrinterInfo::availablePrinters().value(0);
    return info.isNull() ? TranslateKey(QStringLiteral("NoPrinter")) : info.printerName();
}

FileDialogRequest PrintIntoPdfRequest(const QString& fileName)
{
    FileDialogRequest request;
    request.save = true;
    request.title = TranslateKey(QStringLiteral("PrintIntoPdfFile"));
    request.filters = {TranslateKey(QStringLiteral("PdfFilter"))};
    request.defaultExtension = QStringLiteral("pdf");
    request.fileName = fileName;
    return request;
}

QString PrintButtonHint()
{
    return TranslateKey(QStringLiteral("Printing")) + QStringLiteral(" [") + GetPrinterName() + QStringLiteral("]");
}

static QPrinter*& PrinterObject()
{
    static QPrinter* printer = nullptr;
    return printer;
}

QPrinter* GetPrinter()
{
    // Asked anew on each call: the result is null while no printer is installed, even if the
    // object was made earlier.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return nullptr;
    QPrinter*& printer = PrinterObject();
    if (!printer)
        printer = new QPrinter(QPrinter::HighResolution);
    return printer;
}

void SetCurrentPrinterName(const QString& name)
{
    if (QPrinter* printer = GetPrinter())
        printer->setPrinterName(name);
}

QPaintDevice* GetPrinterOrScreenDC()
{
    QPrinter* printer = GetPrinter();
    return printer ? static_cast<QPaintDevice*>(printer) : ScreenDevice();
}

}  // namespace wzk
