// The printer probe ends on its own thread, reports to the main thread, and
// without any printer the program still has a page to lay out previews on.

#include "ui/preview/PrinterProbe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPrinterInfo>
#include <QRectF>
#include <QThread>
#include <gtest/gtest.h>

namespace wzk {
namespace {

TEST(PrinterProbe, EndsOnItsOwnThreadAndLeavesAPageForPreviews)
{
    Qt::HANDLE doneOn = nullptr;
    bool ended = false;
    StartPrinterProbe([&] {
        ended = true;
        doneOn = QThread::currentThreadId();
    });
    StartPrinterProbe([] { ADD_FAILURE() << "a second probe"; });
    ASSERT_TRUE(AwaitPrinterProbe(30000));
    EXPECT_TRUE(PrinterConnectThread->Done);
    const QDeadlineTimer deadline(60000);
    while (!ended && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ended);
    EXPECT_EQ(doneOn, QThread::currentThreadId());
    // The probe finds what the printer system names.
    EXPECT_EQ(PrinterConnectThread->PrinterNames, QPrinterInfo::availablePrinterNames());
    if (!PrinterInstalled()) {
        EXPECT_EQ(PrinterConnectThread->Resolution, 0);
    }

    const QPageLayout page = DefaultPageLayout();
    EXPECT_TRUE(page.isValid());
    EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
    EXPECT_GT(page.paintRect(QPageLayout::Millimeter).width(), 150);
}

}  // namespace
}  // namespace wzk
