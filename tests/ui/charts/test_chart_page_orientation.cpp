// Page-based charts turn the pages landscape when the option says so; the
// preview's close turns the printer back.
#include "MainCommandsFixture.h"
#include "charts/ChartOptions.h"
#include "render/PagePrinter.h"
#include "render/PrintPdf.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreviewForm.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace wzk;
using namespace wzk::test;

namespace {

class ChartPageOrientationTest : public MainCommandsTest {};

TEST_F(ChartPageOrientationTest, PageChartsPrintLandscapeWhenAskedAndTheCloseTurnsBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    ChartOptions().Load();
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    preview->PagePrinter().SetOrientation(poPortrait);
    for (const int page : {int(cpAncestorPages), int(cpFanChartPages)})
        for (const bool landscape : {true, false}) {
            SCOPED_TRACE(page * 10 + landscape);
            Options().TPLandscape = landscape;
            ASSERT_TRUE(ShowChart(page, Person("@I1@"), false));
            EXPECT_EQ(preview->PagePrinter().Orientation(), landscape ? poLandscape : poPortrait);
            const QString pdf = m_dir.filePath(QStringLiteral("pages.pdf"));
            ASSERT_TRUE(PrintPagesToPdf(preview->PagePrinter(), pdf));
            QProcess p;
            p.start(QStringLiteral("pdfinfo"), {pdf});
            ASSERT_TRUE(p.waitForFinished(30000));
            const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"))
                                                     .match(QString::fromUtf8(p.readAllStandardOutput()));
            ASSERT_TRUE(size.hasMatch());
            EXPECT_EQ(size.captured(1).toDouble() > size.captured(2).toDouble(), landscape);
            preview->PPCloseClick();
            EXPECT_EQ(preview->PagePrinter().Orientation(), poPortrait);
        }
}

}  // namespace
