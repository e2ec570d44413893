/*
 * Asks the printer system once, on a worker thread, which printers exist, and lets other code wait
 * for the answer or use it. The thread fills its fields and sets Done last, so they may be read
 * only after Done is seen true. AwaitPrinterProbe blocks, while WaitForPrinterProbe asks the user
 * instead. PrinterInstalled and DefaultPageLayout treat an unfinished probe as no printer.
 */
#include "ui/preview/PrinterProbe.h"

#include "render/PagePrinter.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPageSize>
#include <QPrinterInfo>

#include <algorithm>

namespace wzk {

TPrinterConnectThread* PrinterConnectThread = nullptr;

void TPrinterConnectThread::run()
{
    try {
        PrinterNames = QPrinterInfo::availablePrinterNames();
        if (!PrinterNames.isEmpty()) {
            DefaultPrinter = QPrinterInfo::defaultPrinterName();
            if (DefaultPrinter.isEmpty())
                DefaultPrinter = PrinterNames.first();
            const QList<int> resolutions = QPrinterInfo::printerInfo(DefaultPrinter).supportedResolutions();
            // Takes the finest resolution: 300, 600 and 1200 give 1200; a printer that lists none
            // counts as 300.
            Resolution = resolutions.isEmpty() ? 300 : *std::max_element(resolutions.begin(), resolutions.end());
        }
    } catch (...) {
        PrinterNames.clear();  // a driver that throws counts as no printer
    }
    // Set after an exception too, or WaitForPrinterProbe would keep asking.
    Done = true;
}

void StartPrinterProbe(std::function<void()> done)
{
    if (PrinterConnectThread)
        return;
    PrinterConnectThread = new TPrinterConnectThread;
    // Connected before start, so a quick probe cannot finish unnoticed.
    if (done)
        QObject::connect(PrinterConnectThread, &QThread::finished, QCoreApplication::instance(), std::move(done),
                         Qt::QueuedConnection);
    // Kept for the whole run; the application's end waits for it.
    qAddPostRoutine([] {
        PrinterConnectThread->wait();
        delete PrinterConnectThread;
        PrinterConnectThread = nullptr;
    });
    PrinterConnectThread->start(QThread::LowPriority);
}

bool AwaitPrinterProbe(int milliseconds)
{
    if (!PrinterConnectThread || PrinterConnectThread->Done)
        return true;
    return milliseconds < 0 ? PrinterConnectThread->wait() : PrinterConnectThread->wait(QDeadlineTimer(milliseconds));
}

bool WaitForPrinterProbe()
{
    const QString key = QStringLiteral("PrinterNotConnected");
    // Nothing waits here: Yes only tests Done again, and the box returns while it is still false.
    while (PrinterConnectThread && !PrinterConnectThread->Done)
        if (ShowMessageBox(TranslateKey(key), MB_YESNO | MB_ICONWARNING, key) != IDYES)
            return false;
    return true;
}

bool PrinterInstalled()
{
    return PrinterConnectThread && PrinterConnectThread->Done && !PrinterConnectThread->PrinterNames.isEmpty();
}

QPageLayout DefaultPageLayout()
{
    QPageSize size;
    if (PrinterInstalled())
        size = QPrinterInfo::printerInfo(PrinterConnectThread->DefaultPrinter).defaultPageSize();
    // A default QPageSize is invalid, so having no printer and having one without a usable size
    // both end here.
    if (!size.isValid())
        size = QPageSize(RegionalPaperSize());
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

}  // namespace wzk
