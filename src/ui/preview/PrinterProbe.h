#pragma once
// The first contact with the printer system, which can take seconds with a
// slow driver or a network printer, runs once at start on a worker thread so
// that the main window appears at once.  Commands that print or preview wait
// for it.  No printer installed is no failure: the probe ends at once, and
// previews lay out their pages on the default page.

#include <QPageLayout>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

namespace wzk {

class TPrinterConnectThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;

    std::atomic<bool> Done{false};
    // Valid once Done: the installed printers, the default one and its
    // horizontal resolution (dots per inch; 0 without a printer).
    QStringList PrinterNames;
    QString DefaultPrinter;
    int Resolution = 0;

protected:
    void run() override;
};

// The one probe of the run (null before StartPrinterProbe).
extern TPrinterConnectThread* PrinterConnectThread;

// Starts the probe at low priority; later calls do nothing.  done runs on
// the main thread after the probe ended (the main window's end handler:
// page printer, document components, status text).
void StartPrinterProbe(std::function<void()> done = {});
// Waits until the probe has ended (at most the time given, -1 for ever);
// true when it has.  Without a started probe there is nothing to wait for.
bool AwaitPrinterProbe(int milliseconds = -1);
// Before a command prints: while the probe has not ended the user is asked
// whether to try again; false when the user gives up.
bool WaitForPrinterProbe();
// After the probe: whether any printer is installed.
bool PrinterInstalled();
// The page a preview lays out when no printer says otherwise: the default
// printer's page when the probe found one, else A4 (Letter where the
// locale measures in inches), portrait, margins of a quarter inch.
QPageLayout DefaultPageLayout();

}  // namespace wzk
