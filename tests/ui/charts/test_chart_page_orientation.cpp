// Page-based charts turn the pages landscape when the option says so; the
// preview's close turns the printer back.  The chart popup of the options
// button, the printer setup of chart pages and the PDF of the pages.
#include "MainCommandsFixture.h"
#include "charts/ChartOptions.h"
#include "render/PagePrinter.h"
#include "render/PrintPdf.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace wzk;
using namespace wzk::test;

namespace {

// Shows page-based charts in the main window's preview and checks what its printer, options popup
// and PDF export make of them. Each test loads the chart options, fetches the preview and calls
// ShowChart, which lays out the pages on the preview's page printer. The orientation passes from
// Options().TPLandscape to that printer when a chart is shown, and PPCloseClick turns it back to
// portrait while the option stays. Preview, printer and options carry over from one round to the
// next within a test, so rounds close the preview and set the options they depend on. PDFs are
// judged by the output of pdfinfo.
class ChartPageOrientationTest : public MainCommandsTest {};

// Runs pdfinfo and returns what it prints, waiting up to 30 seconds. If the program cannot be
// started the text is empty, so the tests that use this look for it first and skip themselves
// without it. The path is a list entry of its own, which keeps a file name with blanks in one
// piece.
QString PdfInfoText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A field of the document information as pdfinfo shows it.
QString PdfInfoField(const QString& info, const QString& field)
{
    // In multiline mode ^ and $ match at every line, so the name must start a line and be followed
    // at once by its colon: "Pages" finds "Pages:" but not "Page size:". The name goes into the
    // pattern as it is, so characters special to regular expressions would act as such. A field
    // that is absent gives an empty string.
    const QRegularExpressionMatch m =
        QRegularExpression(u'^' + field + QStringLiteral(":\\s+(.*)$"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Compares width with height in the "Page size" line: 842 x 595 points is landscape, 595 x 842 is
// not. A square page or output without that line counts as not landscape.
bool PdfIsLandscape(const QString& pdf)
{
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(PdfInfoText(pdf));
    return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
}

TEST_F(ChartPageOrientationTest, PageChartsPrintLandscapeWhenAskedAndTheCloseTurnsBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    ChartOptions().Load();
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    // Sets a known start, as the checks after closing expect portrait whatever the printer had
    // before.
    preview->PagePrinter().SetOrientation(poPortrait);
    // Landscape comes first and portrait second for each chart, so a turn left over from the first
    // round would fail the second.
    for (const int page : {int(cpAncestorPages), int(cpFanChartPages)})
        for (const bool landscape : {true, false}) {
            // Puts chart and orientation into one number: the last digit is 1 for landscape and 0
            // for portrait, the digits before it are the chart.
            SCOPED_TRACE(page * 10 + landscape);
            // Has to be set before ShowChart, which reads it while making the pages.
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
            // The pages in the file are measured as well, since the printer could report landscape
            // and still write upright pages.
            EXPECT_EQ(size.captured(1).toDouble() > size.captured(2).toDouble(), landscape);
            preview->PPCloseClick();
            EXPECT_EQ(preview->PagePrinter().Orientation(), poPortrait);
        }
}

// The chart pages' popup as the options button shows it: the items of the
// page-based ancestor chart, without the pictures of persons for the fan.
TEST_F(ChartPageOrientationTest, TheOptionsButtonOfChartPagesOpensTheChartPopup)
{
    ChartOptions().Load();
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    // The lists are compared with their order, so moving an item in the popup needs a change here
    // too.
    const QStringList all{QStringLiteral("BackgroundPicture"), QStringLiteral("BackgroundColor"),
                          QStringLiteral("PersonsPictures"),   QStringLiteral("StandardPictures"),
                          QStringLiteral("Landscape"),         QStringLiteral("MoreOptions")};
    const QStringList fan{QStringLiteral("BackgroundPicture"), QStringLiteral("BackgroundColor"),
                          QStringLiteral("Landscape"), QStringLiteral("MoreOptions")};
    for (const int page : {int(cpAncestorPages), int(cpFanChartPages)}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(ShowChart(page, Person("@I1@"), false));
        QToolButton* options = preview->Button(QStringLiteral("TBOptionen"));
        ASSERT_TRUE(options->isVisible());
        QStringList shown;
        QString popupName, other;
        // what comes up is looked at and closed: the popup, or (wrongly) a
        // dialog
        QTimer watch;
        // A menu or dialog may run its own event loop, in which case the click returns only after
        // it has closed. The timer still fires inside such a loop, so the looking and closing
        // happen there; without it the test could hang at the click.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                popupName = popup->objectName();
                // Separators and hidden items are left out, so the list holds what a user can see,
                // by object name and thus independent of the language.
                for (QAction* a : popup->actions())
                    if (!a->isSeparator() && a->isVisible())
                        shown << a->objectName();
                popup->close();
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                other = modal->objectName();
                modal->close();
            }
        });
        watch.start(20);
        // Clicks near the left edge, on the button itself and away from the arrow that Qt draws at
        // the right of a button with a separate menu part.
        QTest::mouseClick(options, Qt::LeftButton, Qt::NoModifier, QPoint(4, options->height() / 2));
        // Covers a popup that comes up only after the click has returned; either name ends the
        // waiting, and the checks below tell which it was.
        EXPECT_TRUE(WaitFor([&] { return !popupName.isEmpty() || !other.isEmpty(); }));
        watch.stop();
        EXPECT_EQ(other, QString());
        EXPECT_EQ(popupName, QStringLiteral("PaintBoxPopupMenu"));
        EXPECT_EQ(shown, page == cpFanChartPages ? fan : all);
        preview->PPCloseClick();
        // closed, the button is the plain options button again
        EXPECT_EQ(options->menu(), nullptr);
    }
    // another output taking the preview's pages leaves no chart popup and
    // no chart page behind
    ASSERT_TRUE(ShowChart(cpAncestorPages, Person("@I1@"), false));
    // The chart is deliberately not closed before this, so the popup and the Tag have to be reset
    // by the new output itself and not by PPCloseClick.
    PreviewNavigatorPicture(QImage(40, 30, QImage::Format_RGB32));
    EXPECT_EQ(preview->Button(QStringLiteral("TBOptionen"))->menu(), nullptr);
    EXPECT_EQ(preview->PagePrinter().Tag, 0);
    preview->PPCloseClick();
}

// The popup in both languages: every item named in the language, none of
// them cut; a picture of the chart pages with it.
TEST_F(ChartPageOrientationTest, TheChartPopupSpeaksBothLanguages)
{
    ChartOptions().Load();
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ShippedLanguage lang(QString::fromLatin1(language));
        TPagePreviewForm* preview = MainPagePreview();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(ShowChart(cpAncestorPages, Person("@I1@"), false));
        QMenu* popup = preview->ChartPopup();
        // The signal is sent by hand to let its receivers prepare the items before the popup is on
        // the screen; adjustSize then measures the final texts.
        emit popup->aboutToShow();
        popup->adjustSize();
        // Compared as a QByteArray, because == between two char pointers would compare addresses
        // instead of letters.
        const bool german = QByteArray(language) == "German";
        const struct {
            const char* item;
            const char* english;
            const char* german;
        } texts[] = {{"BackgroundPicture", "Background picture", "Hintergrundbild"},
                     {"BackgroundColor", "Background colour", "Hintergrundfarbe"},
                     {"PersonsPictures", "Pictures of persons", "Personenbilder"},
                     {"StandardPictures", "Standard pictures", "Standardbilder"},
                     {"Landscape", "Landscape", "Querformat"},
                     {"MoreOptions", "More options...", "weitere Optionen..."}};
        for (const auto& t : texts)
            EXPECT_EQ(popup->findChild<QAction*>(QString::fromLatin1(t.item))->text(),
                      QString::fromUtf8(german ? t.german : t.english));
        EXPECT_TRUE(ClippedTexts(m_form.get()).isEmpty()) << ClippedTexts(m_form.get()).join(u'\n').toStdString();
        SaveScreenshot(m_form.get(), QStringLiteral("chart-pages-%1").arg(QLatin1String(language)));
        // popup() returns at once, unlike exec(), so the test can go on and take the picture while
        // the menu is open.
        popup->popup(m_form->mapToGlobal(QPoint(40, 40)));
        QApplication::processEvents();
        SaveScreenshot(popup, QStringLiteral("chart-pages-popup-%1").arg(QLatin1String(language)));
        popup->close();
        preview->PPCloseClick();
    }
}

// Each item switches its option and makes the pages again; the landscape
// item turns them, and the next chart keeps the choice.
TEST_F(ChartPageOrientationTest, ThePopupItemsSwitchTheirOptionsAndMakeThePagesAgain)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    ChartOptions().Load();
    TOptions& o = Options();
    // Gives the background picture item a real file to draw when the pages are made again.
    o.BackgroundPictureName = FixtureDir() + QStringLiteral("/media/flower.png");
    // The landscape item flips this value, so starting from false makes the state after the loop
    // landscape.
    o.TPLandscape = false;
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    preview->PagePrinter().SetOrientation(poPortrait);
    ASSERT_TRUE(ShowChart(cpAncestorPages, Person("@I1@"), false));
    // The preview's own callback is copied before it is replaced; the new one counts and then
    // calls the copy, so the pages are really made again.
    const std::function<void()> remake = preview->OnRecreateOutput;
    int made = 0;
    preview->OnRecreateOutput = [&] {
        ++made;
        remake();
    };
    // Pairs each item with its option through a pointer to member, so one loop can read the option
    // before and after the click. The order matters: the picture comes after the colour, which it
    // must switch off, and landscape comes last because the checks after the loop need the pages
    // turned.
    const struct {
        const char* item;
        bool TOptions::*option;
    } items[] = {{"BackgroundColor", &TOptions::UseBackgroundColor},
                 {"BackgroundPicture", &TOptions::UseBackgroundPicture},
                 {"PersonsPictures", &TOptions::RahmenMitBilder},
                 {"StandardPictures", &TOptions::UseDefaultPic},
                 {"Landscape", &TOptions::TPLandscape}};
    QMenu* popup = preview->ChartPopup();
    ASSERT_NE(popup, nullptr);
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        QAction* action = popup->findChild<QAction*>(QString::fromLatin1(i.item));
        ASSERT_NE(action, nullptr);
        // Brings the check marks in line with the options first, since a click in an earlier round
        // may have changed the option of another item, as picture and colour do.
        preview->UpdateChartPopup();
        // trigger() does nothing on a disabled action, so that case is caught here instead of as
        // an unchanged option.
        ASSERT_TRUE(action->isEnabled());
        const bool before = o.*i.option;
        EXPECT_EQ(action->isChecked(), before);
        const int madeBefore = made;
        action->trigger();
        EXPECT_EQ(o.*i.option, !before);
        // Exactly one remake per click: none would leave old pages in the preview, two would do
        // the work twice.
        EXPECT_EQ(made, madeBefore + 1);
        EXPECT_GT(preview->PagePrinter().PageCount(), 0u);
    }
    // the background picture and colour exclude each other
    EXPECT_TRUE(o.UseBackgroundPicture);
    // The colour is off whatever it was before the loop, because switching the picture on came
    // later.
    EXPECT_FALSE(o.UseBackgroundColor);
    // landscape now: the pages are landscape, also in their PDF
    EXPECT_TRUE(o.TPLandscape);
    EXPECT_EQ(preview->PagePrinter().Orientation(), poLandscape);
    const QString pdf = m_dir.filePath(QStringLiteral("turned.pdf"));
    ASSERT_TRUE(PrintPagesToPdf(preview->PagePrinter(), pdf));
    EXPECT_TRUE(PdfIsLandscape(pdf));
    // closing turns the printer back; the next chart follows the option
    preview->PPCloseClick();
    EXPECT_EQ(preview->PagePrinter().Orientation(), poPortrait);
    ASSERT_TRUE(ShowChart(cpAncestorPages, Person("@I1@"), false));
    EXPECT_EQ(preview->PagePrinter().Orientation(), poLandscape);
    preview->PPCloseClick();
}

// Landscape chosen in the printer setup of chart pages holds for the next
// chart instead of being undone by the option.
TEST_F(ChartPageOrientationTest, ThePrinterSetupOfChartPagesHoldsForTheNextChart)
{
    ChartOptions().Load();
    Options().TPLandscape = false;
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    preview->PagePrinter().SetOrientation(poPortrait);
    const auto run = PrinterSetupDialogRun;
    // Takes the place of running the dialog: it ticks the landscape button and returns true as an
    // accepted setup would. The former function is kept in run and put back at the end, as the
    // hook is shared with other code.
    PrinterSetupDialogRun = [](QDialog& dialog) {
        auto* wide = dialog.findChild<QRadioButton*>(QStringLiteral("_Landscape"));
        if (!wide)
            return false;
        wide->setChecked(true);
        return true;
    };
    for (const int page : {int(cpAncestorPages), int(cpFanChartPages)}) {
        SCOPED_TRACE(page);
        // Reset for each chart, because the landscape chosen in the round before is remembered and
        // would make the portrait check below fail.
        Options().TPLandscape = false;
        ASSERT_TRUE(ShowChart(page, Person("@I1@"), false));
        EXPECT_EQ(preview->PagePrinter().Orientation(), poPortrait);
        preview->TBPrintOptionenClick();
        EXPECT_EQ(preview->PagePrinter().Orientation(), poLandscape);
        preview->PPCloseClick();
        ASSERT_TRUE(ShowChart(page, Person("@I1@"), false));
        // Closing has turned the printer back to portrait, and the test has not touched the option
        // since the setup. Landscape can therefore only come from the choice that the setup
        // stored.
        EXPECT_EQ(preview->PagePrinter().Orientation(), poLandscape);
        preview->PPCloseClick();
    }
    PrinterSetupDialogRun = run;
}

// The PDF of the preview's pages: chart pages titled by their chart with
// "Sheet" as subject, a list by its file with "Pages"; the submitter as
// author and the program as producer and creator.
TEST_F(ChartPageOrientationTest, PdfsOfThePreviewCarryTheirDocumentInformation)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    ChartOptions().Load();
    // Two lines of submitter, of which only the first is expected as author below.
    AllData->SetSubmitter(QStringLiteral("Greta Kühn <greta@example.org>\nMühlweg 3"));
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(ShowChart(cpAncestorPages, Person("@I1@"), false));
    // An absent field reads as an empty string, so an empty chart title would let the title check
    // pass without proving anything.
    ASSERT_FALSE(preview->ChartTitle.isEmpty());
    const QString chartPdf = m_dir.filePath(QStringLiteral("chart pages.pdf"));
    // The answer is queued before the click, which takes it in place of a file dialog.
    TestUi().fileAnswers << FileDialogAnswer{chartPdf, 1, {}};
    preview->TBPPExportClick();
    const QString chart = PdfInfoText(chartPdf);
    EXPECT_EQ(PdfInfoField(chart, QStringLiteral("Title")), preview->ChartTitle) << chart.toStdString();
    EXPECT_EQ(PdfInfoField(chart, QStringLiteral("Subject")), TranslateKey(QStringLiteral("Sheet")));
    EXPECT_EQ(PdfInfoField(chart, QStringLiteral("Author")), QStringLiteral("Greta Kühn <greta@example.org>"));
    EXPECT_TRUE(PdfInfoField(chart, QStringLiteral("Producer")).startsWith(QStringLiteral("Wurzelkorb 4.34 - ")));
    EXPECT_EQ(PdfInfoField(chart, QStringLiteral("Creator")), QStringLiteral("Wurzelkorb"));
    preview->PPCloseClick();
    // a list's pages (the page printer's Tag 0)
    TPagePrinter& pp = preview->PagePrinter();
    // Written to the page printer directly, after the close has ended the chart, so the export
    // treats the pages as a list.
    pp.BeginDoc();
    pp.WriteLine(QStringLiteral("Ahnenliste"));
    pp.EndDoc();
    const QString listPdf = m_dir.filePath(QStringLiteral("Ahnenliste Anna.pdf"));
    TestUi().fileAnswers << FileDialogAnswer{listPdf, 1, {}};
    preview->TBPPExportClick();
    const QString list = PdfInfoText(listPdf);
    // The title is the file name without folder and extension, blank included.
    EXPECT_EQ(PdfInfoField(list, QStringLiteral("Title")), QStringLiteral("Ahnenliste Anna")) << list.toStdString();
    EXPECT_EQ(PdfInfoField(list, QStringLiteral("Subject")), TranslateKey(QStringLiteral("Pages")));
    EXPECT_EQ(PdfInfoField(list, QStringLiteral("Author")), QStringLiteral("Greta Kühn <greta@example.org>"));
    EXPECT_EQ(PdfInfoField(list, QStringLiteral("Pages")), QStringLiteral("1"));
}

}  // namespace
