// The page preview window offscreen: paging, the zoom steps and the zoom
// box, printing without a printer into a PDF file, the printer choice and
// pictures of the preview for a person to look at.

#include "services/Language.h"
#include "ui/preview/PagePreview.h"
#include "ui/preview/PagePercentageForm.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PrintProgressForm.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/preview/PrintTargets.h"

#include "platform/PathsFolders.h"
#include "ui/preview/Printers.h"
#include "Screenshots.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// A list-like job: a header with the page number, a gridded table and a footer.
void RecordTestJob(TPagePrinter& pp, int rows)
{
    pp.SetMarginTop(1.0);
    pp.SetMarginBottom(1.0);
    pp.SetMarginLeft(0.75);
    pp.SetMarginRight(0.75);
    // The codes &l, &r and &c split a line into parts and &p becomes the page number. The PDF test
    // relies on this footer: on page 2 it searches for "- 2 -".
    pp.SetFriendlyHeader(QStringLiteral("&lAncestors of Anna Berger&rPage &p"));
    pp.SetFriendlyFooter(QStringLiteral("&c- &p -"));
    // Four entries parted by bars, one for each cell of the table lines below. A change in the
    // number of columns has to be made in both places.
    pp.SetTableFormat(QStringLiteral("<0.6|<2.9|>1.2|<2.3"));
    pp.SetTableGrid(true);
    // A second job on the same printer replaces the first one. The paging test depends on it when
    // it records 3 rows after 160 and then expects a single page.
    pp.BeginDoc();
    pp.WriteLineAligned(taCenter, QStringLiteral("Ancestor list"));
    pp.NewLine();
    pp.WriteTableLine(QStringLiteral("No.|Name|Born|Place"));
    // The row count decides the page count: 160 rows give three pages, 3 rows give one. Both %1
    // marks take the row number, so row 2 reads "2|Berger, Johann Georg 2|1706|...".
    for (int i = 1; i <= rows; ++i)
        pp.WriteTableLine(QStringLiteral("%1|Berger, Johann Georg %1|%2|Sankt Georgen an der Gusen")
                              .arg(i)
                              .arg(1700 + 3 * i));
    pp.EndDoc();
}

struct PreviewFixture : ::testing::Test {
    TPagePreviewForm form;
    void SetUp() override
    {
        // This is global state that outlives a single test, so it is emptied before each one.
        CurrentFileName.clear();  // the job title names the open file
        form.resize(1000, 760);
        form.show();
        // Lets the pending show and resize events run, so that the tests measure a window that
        // already has its final layout.
        QApplication::processEvents();
    }
    unsigned Zoom() const { return form.Preview()->ZoomPercent(); }
    // Enters a zoom as a user would. Setting the text alone is not the confirmation, the Return
    // key is. sendEvent delivers the key at once, so the new zoom can be read right after this
    // call. An accepted event means that a widget consumed the key.
    void TypeZoom(const QString& text)
    {
        form.ZoomList()->setEditText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form.ZoomList()->lineEdit(), &press);
        EXPECT_TRUE(press.isAccepted());
    }
};

TEST_F(PreviewFixture, PagingMovesThroughThePagesAndSetsTheButtons)
{
    // The status panel is compared with English words further down, so the language is fixed
    // first.
    test::ShippedLanguage english{QStringLiteral("English")};
    RecordTestJob(form.PagePrinter(), 160);
    ASSERT_EQ(form.PagePrinter().PageCount(), 3u);
    form.ShowPages();
    // The steps build on each other, starting at page 1. The handlers are called directly and not
    // through the buttons, so they also run while their button is off. That is how the third step
    // tests that page 3 stays page 3, and the last one that page 1 stays page 1.
    struct Step {
        void (TPagePreviewForm::*click)();
        unsigned page;
    } steps[] = {
        {&TPagePreviewForm::PPRightClick, 2}, {&TPagePreviewForm::PPRightClick, 3},
        {&TPagePreviewForm::PPRightClick, 3}, {&TPagePreviewForm::PPLeftClick, 2},
        {&TPagePreviewForm::PPTRightClick, 3}, {&TPagePreviewForm::PPTLeftClick, 1},
        {&TPagePreviewForm::PPLeftClick, 1},
    };
    for (const Step& s : steps) {
        (form.*s.click)();
        EXPECT_EQ(form.PagePrinter().PageNumber(), s.page);
        // On page 2 all four buttons are on. Page 1 switches off the left pair and page 3 the
        // right pair.
        EXPECT_EQ(form.Button("TBPPTLeft")->isEnabled(), s.page > 1);
        EXPECT_EQ(form.Button("TBPPLeft")->isEnabled(), s.page > 1);
        EXPECT_EQ(form.Button("TBPPRight")->isEnabled(), s.page < 3);
        EXPECT_EQ(form.Button("TBPPTRight")->isEnabled(), s.page < 3);
        EXPECT_EQ(form.StatusPanel(1)->text(), QStringLiteral("Page %1 of 3").arg(s.page));
    }
    // One page: every paging button off.
    RecordTestJob(form.PagePrinter(), 3);
    form.ShowPages();
    form.PPRightClick();
    for (const char* name : {"TBPPTLeft", "TBPPLeft", "TBPPRight", "TBPPTRight"})
        EXPECT_FALSE(form.Button(name)->isEnabled()) << name;
    EXPECT_EQ(form.StatusPanel(1)->text(), QStringLiteral("Page 1 of 1"));
}

TEST_F(PreviewFixture, ZoomStepsViewsAndTheZoomBox)
{
    RecordTestJob(form.PagePrinter(), 10);
    form.ShowPages();
    // The whole page view is the one in force before anything is clicked.
    EXPECT_TRUE(form.Button("TBPPView2")->isChecked());
    form.PPView1Click();
    EXPECT_EQ(Zoom(), 100u);
    EXPECT_EQ(form.ZoomList()->currentText(), QStringLiteral("100%"));
    EXPECT_TRUE(form.Button("TBPPView1")->isChecked());
    EXPECT_FALSE(form.Button("TBPPView2")->isChecked());
    // At 100 percent the paper has its physical size on the screen.
    const TPagePrinter& pp = form.PagePrinter();
    // Millimetres are divided by 25.4 to get inches, while a width already in inches is divided by
    // 1. Inches times the screen's dots per inch give pixels: 210 mm at 96 dpi is 793.7, rounded
    // to 794.
    EXPECT_EQ(form.Preview()->PreviewPageWidth(),
              qRound(pp.PhysicalPageWidth() / (pp.MeasureUnit() == muMillimeters ? 25.4 : 1) * form.logicalDpiX()));
    // The way down from 100 percent. The value 1 stands twice because a further click at the lower
    // limit must change nothing.
    for (unsigned expected : {77u, 68u, 50u, 33u, 25u, 13u, 6u, 1u, 1u}) {
        form.TBSmallerClick();
        EXPECT_EQ(Zoom(), expected);
        EXPECT_EQ(form.StatusPanel(2)->text(), QString::number(expected) + QStringLiteral("%"));
        // The zoom box never names another zoom than the preview has.
        EXPECT_EQ(form.ZoomList()->currentText(), QString::number(expected) + QStringLiteral("%"));
    }
    EXPECT_FALSE(form.Button("TBPPView1")->isChecked());
    // Back to 100, from where the upward list starts. Its doubled 6400 tests the upper limit in
    // the same way.
    form.PPView1Click();
    for (unsigned expected : {125u, 150u, 200u, 300u, 400u, 600u, 800u, 1200u, 1600u, 2400u, 3200u, 6400u, 6400u}) {
        form.TBBiggerClick();
        EXPECT_EQ(Zoom(), expected);
    }
    // 90 is not one of the zoom steps. From there a step goes to the next listed value in its
    // direction, 77 down or 100 up, so 90 has to be typed again between the two. The percent sign
    // is optional when typing and the box adds it.
    TypeZoom(QStringLiteral("90"));
    EXPECT_EQ(Zoom(), 90u);
    EXPECT_EQ(form.ZoomList()->currentText(), QStringLiteral("90%"));
    form.TBSmallerClick();
    EXPECT_EQ(Zoom(), 77u);
    TypeZoom(QStringLiteral("90%"));
    form.TBBiggerClick();
    EXPECT_EQ(Zoom(), 100u);
    TypeZoom(QStringLiteral("150%"));
    EXPECT_EQ(Zoom(), 150u);
    EXPECT_EQ(form.ZoomList()->currentText(), QStringLiteral("150%"));
    // Text that is no number leaves the zoom at 150 and stays in the box as typed.
    TypeZoom(QStringLiteral("abc"));
    EXPECT_EQ(Zoom(), 150u);
    EXPECT_EQ(form.ZoomList()->currentText(), QStringLiteral("abc"));
    // The box offers 35%, which the smaller button passes over on its way from 50 to 33. The
    // entries of the box and the zoom steps are therefore not the same list.
    form.ZoomListClick(form.ZoomList()->findText(QStringLiteral("35%")));
    EXPECT_EQ(Zoom(), 35u);
    // A wide window: the whole page fits the height of a portrait page.
    form.resize(1400, 600);
    // The viewport must have its new height before the page is fitted into it.
    QApplication::processEvents();
    form.PPView2Click();
    // The two bounds enclose the fit: the page must not be too high, with one pixel left for
    // rounding, and must not be much too small either. For a viewport 500 pixels high the page may
    // be 459 to 489 pixels high.
    EXPECT_LE(form.Preview()->PreviewPageHeight() + 12, form.Preview()->viewport()->height() + 1);
    EXPECT_GT(form.Preview()->PreviewPageHeight() + 12, form.Preview()->viewport()->height() - 30);
}

TEST_F(PreviewFixture, PrintingWithoutPrinterWritesAPdfAndNothingRecordedIsSaid)
{
    // With a printer present the click would not have to lead to a PDF file, so the test has no
    // meaning there.
    if (GetPrinter())
        GTEST_SKIP() << "a printer is installed here";
    form.PPPrintClick();
    EXPECT_EQ(test::TestUi().Keys(), QStringList{QStringLiteral("NothingToPrint")});
    RecordTestJob(form.PagePrinter(), 60);
    form.ShowPages();
    QTemporaryDir dir;
    form.DocumentTitle = QStringLiteral("Ancestor list");
    // Takes the place of the settings dialog, which would otherwise wait for a person. It asks for
    // two copies and lets the printing go on.
    form.ChoosePrintSettings = [](TPagePrinter& pp) {
        pp.SetCopies(2);
        return true;
    };
    // Drops the NothingToPrint message of the first click, which would otherwise still be in the
    // list checked below. The file answer has to be queued before the click, because the request
    // for it comes during the click.
    test::TestUi().Reset();
    test::TestUi().fileAnswers << FileDialogAnswer{dir.filePath(QStringLiteral("list.pdf")), 1};
    form.PPPrintClick();
    // Printing into a file is said once, where the file is chosen.
    EXPECT_EQ(test::TestUi().Keys(), QStringList());
    // Stops the test when there is no request, since front() on an empty list is undefined.
    ASSERT_EQ(test::TestUi().fileRequests.size(), 1);
    EXPECT_TRUE(test::TestUi().fileRequests.front().save);
    EXPECT_EQ(test::TestUi().fileRequests.front().title, TranslateKey(QStringLiteral("PrintIntoPdfFile")));
    const QByteArray pdf = test::ReadBytes(dir.filePath(QStringLiteral("list.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(form.PagePrinter().Title(), QStringLiteral("Wurzelkorb 4.34 - Ancestor list"));
}

TEST_F(PreviewFixture, ClosingClearsThePages)
{
    RecordTestJob(form.PagePrinter(), 10);
    form.ShowPages();
    bool closed = false;
    form.OnClosed = [&] { closed = true; };
    form.PPCloseClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(form.PagePrinter().PageCount(), 0u);
    // The recorded job had set a footer, so an empty one shows that closing resets more than the
    // pages.
    EXPECT_EQ(form.PagePrinter().Footer(), QString());
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintProgress, TheDialogShowsTheSheetsAndCancelStopsThePrintout)
{
    TPagePrinter pp;
    RecordTestJob(pp, 160);
    TPPPrnPrgDlg dialog(pp);
    // Printer and dialog need each other: the dialog was given the printer, and now the printer is
    // told whom to report to.
    pp.SetProgressView(&dialog);
    pp.SetCopies(2);
    // A page target that draws nothing and succeeds at every step. Print can therefore return
    // false only because of the cancel click, not because of a failing sink.
    struct Sink : IPageSink {
        TPPPrnPrgDlg* dialog;
        QStringList labels;
        bool BeginJob(const QString&, const TRecordedPage&) override { return true; }
        bool NewSheet() override { return true; }
        bool DrawPage(const TRecordedPage&) override
        {
            // Reads the label while the page is being drawn, which shows that the printer updates
            // the dialog before it hands over the page.
            labels << dialog->PageLabel()->text();
            // Cancels in the middle of the second page. That page still gets finished, and the
            // third must never arrive.
            if (labels.size() == 2)
                dialog->CancelButton()->click();
            return true;
        }
        bool EndJob() override { return true; }
        void AbortJob() override {}
        QString ErrorText() const override { return {}; }
    } sink;
    // A local struct cannot reach the variables of the function around it, so the dialog is passed
    // in as a pointer.
    sink.dialog = &dialog;
    EXPECT_FALSE(pp.Print(sink));
    EXPECT_EQ(sink.labels, (QStringList{"Page 1 of 3 x 2 Copies", "Page 2 of 3 x 2 Copies"}));
    EXPECT_FALSE(dialog.isVisible());
    // The dialog is declared after the printer and so destroyed before it. Without this line the
    // printer would be left holding a pointer to a dead dialog.
    pp.SetProgressView(nullptr);
}

TEST(PrinterSelect, EnsurePrinterAsksOnlyWhenNoDefaultPrinterIsSet)
{
    // The functions set below refer to local variables, so the saved ones must be back before the
    // test ends. The checks are EXPECT and not ASSERT, because an early return would skip that.
    const TPrinterSystem saved = PrinterSystem();
    QStringList installed;
    QString defaultPrinter;
    QStringList madeDefault;
    PrinterSystem().InstalledPrinters = [&] { return installed; };
    PrinterSystem().DefaultPrinter = [&] { return defaultPrinter; };
    // Making a printer the default also changes what DefaultPrinter answers, so the next
    // EnsurePrinter call finds it.
    PrinterSystem().MakeDefault = [&](const QString& name) {
        madeDefault << name;
        defaultPrinter = name;
    };
    installed = {QStringLiteral("Office"), QStringLiteral("Cellar")};
    defaultPrinter = QStringLiteral("Cellar");
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    // No printer at all: previews need none and printing goes into PDF
    // files, whose save dialog says so; nothing is asked here.
    const QStringList printers = installed;
    // The default name is still set here, only the list of printers is empty. The call is made
    // twice to show that the second one does not ask either.
    installed.clear();
    wzk::test::TestUi().Reset();
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    EXPECT_EQ(wzk::test::TestUi().Keys(), QStringList());
    installed = printers;
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    // Printers but no default: the dialog lists them, none chosen, OK off.
    defaultPrinter.clear();
    bool listed = false;
    // EnsurePrinter blocks while its dialog is open, so the answer is scheduled beforehand and
    // runs inside the dialog's event loop. The result is kept in a variable and checked
    // afterwards, which also proves that the dialog appeared.
    QTimer::singleShot(0, [&] {
        TPrinterSelectForm& f = PrinterSelectForm();
        listed = f.PrinterChoice()->count() == 2 && f.PrinterChoice()->currentIndex() == -1 && !f.OKButton()->isEnabled();
        f.PrinterChoice()->setCurrentIndex(0);
        EXPECT_TRUE(f.OKButton()->isEnabled());
        f.OKButton()->click();
    });
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    EXPECT_TRUE(listed);
    EXPECT_EQ(madeDefault, QStringList{QStringLiteral("Office")});
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());  // no dialog now
    defaultPrinter.clear();
    // Without a default the dialog comes up again, and rejecting it makes EnsurePrinter return
    // false.
    QTimer::singleShot(0, [&] { PrinterSelectForm().reject(); });
    EXPECT_FALSE(TPrinterSelectForm::EnsurePrinter());
    PrinterSystem() = saved;
}

TEST(PagePreviewScreenshots, TestJobAtTwoZoomLevelsInBothLanguages)
{
    const TPrinterSystem saved = PrinterSystem();
    for (const char* language : {"English", "German"}) {
        // The language is set before the windows are created, so that their texts are in it from
        // the start.
        test::ShippedLanguage shipped{QString::fromLatin1(language)};
        TPagePreviewForm form;
        form.resize(1000, 760);
        RecordTestJob(form.PagePrinter(), 60);
        form.show();
        form.ShowPages();
        form.PPRightClick();
        // Makes sure that the language really changed before the pictures are taken. QByteArray
        // compares the characters, where two plain pointers would be compared as addresses.
        EXPECT_EQ(form.Button("TBPPView2")->text(),
                  QString::fromUtf8(QByteArray(language) == "German" ? "Ganze Seite" : "Whole page"));
        test::SaveScreenshot(&form, QStringLiteral("page_preview_whole_%1").arg(QLatin1String(language)));
        // Words differ in length between the languages, so each window is checked for cut-off
        // texts in both.
        EXPECT_EQ(test::ClippedTexts(&form), QStringList());
        form.PPView1Click();
        test::SaveScreenshot(&form, QStringLiteral("page_preview_100_%1").arg(QLatin1String(language)));
        EXPECT_EQ(test::ClippedTexts(&form), QStringList());
        // The small windows of printing.
        TPrinterSelectForm select;
        // Fixed names keep the picture independent of the printers installed on the machine.
        PrinterSystem().InstalledPrinters = [] { return QStringList{QStringLiteral("Office"), QStringLiteral("Cellar")}; };
        select.show();
        select.PrinterChoice()->setCurrentIndex(1);
        test::SaveScreenshot(&select, QStringLiteral("printer_select_%1").arg(QLatin1String(language)));
        EXPECT_EQ(test::ClippedTexts(&select), QStringList());
        select.hide();
        TPPPrnPrgDlg progress(form.PagePrinter());
        // The window is filled by hand here, no printing is running.
        progress.Update(QStringLiteral("Wurzelkorb 4.34 - Ancestor list"), QStringLiteral("Sending Pages To Printer"),
                        PrintProgressPageLabel(2, 1, 3, 2), 6, 2, true);
        test::SaveScreenshot(&progress, QStringLiteral("print_progress_%1").arg(QLatin1String(language)));
        EXPECT_EQ(test::ClippedTexts(&progress), QStringList());
        progress.Close();
        TPercentageForm percentage;
        percentage.SetValue(150);
        percentage.show();
        test::SaveScreenshot(&percentage, QStringLiteral("percentage_%1").arg(QLatin1String(language)));
        EXPECT_EQ(test::ClippedTexts(&percentage), QStringList());
        percentage.hide();
    }
    PrinterSystem() = saved;
}

TEST(PrinterSink, RecordedPagesGoThroughAPrinterObject)
{
    // Both pdfinfo, used for the page count, and pdftotext, used for the page order, belong to
    // this package.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    TPagePrinter pp;
    RecordTestJob(pp, 160);
    ASSERT_EQ(pp.PageCount(), 3u);
    QTemporaryDir dir;
    // A printer that prints into a file: the same path as a CUPS queue.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Deliberately different from the two copies of the job. Three pages in two copies make 6
    // sheets, while the printer's own count would make 9.
    printer.setCopyCount(3);
    pp.SetCopies(2);
    pp.SetCollate(false);
    TPrinterPageSink sink(printer);
    EXPECT_TRUE(pp.Print(sink));
    EXPECT_EQ(printer.copyCount(), 3);  // the printer's own count is put back
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("printed.pdf"))});
    ASSERT_TRUE(info.waitForFinished(30000));
    // The line break in the pattern ends the number, so that 60 pages would not pass for 6.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("printed.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // pdftotext ends each page with a form feed. The empty piece after the last one is skipped.
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 6);
    for (int i = 0; i < 6; ++i)  // not collated: 1, 1, 2, 2, 3, 3
        EXPECT_TRUE(pages[i].contains(QStringLiteral("- %1 -").arg(i / 2 + 1))) << i;
}

TEST(PagePreviewPaint, ThePageIsDrawnInsideThePaper)
{
    TPagePreviewForm form;
    form.resize(900, 700);
    RecordTestJob(form.PagePrinter(), 20);
    form.show();
    form.ShowPages();
    form.PPView1Click();
    QApplication::processEvents();
    const QImage shot = form.Preview()->viewport()->grab().toImage();
    // Ink of the text lines on white paper within the upper part of the page.
    int dark = 0, white = 0;
    // The area is also limited by the size of the picture, because a smaller viewport would lead
    // to reading pixels outside it.
    for (int y = 60; y < 300 && y < shot.height(); ++y)
        for (int x = 20; x < 700 && x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Lightness runs from 0 to 255. Grey tones from 100 upwards, such as smoothed letter
            // edges, count neither as ink nor as paper.
            if (c.lightness() < 100)
                ++dark;
            else if (c == Qt::white)
                ++white;
        }
    // Enough ink proves that text was drawn, and more white than ink proves that it stands on
    // paper and not on a dark area.
    EXPECT_GT(dark, 500);
    EXPECT_GT(white, dark);
}

TEST(PercentageWindow, EnterConfirmsWithinTheLimitsAndEscapeCancels)
{
    TPercentageForm form;
    // 90000 is above the limit and comes back as 6400, the same top value as for the zoom steps.
    // The value of the Escape case is not compared, since only an accepted window is asked for it.
    struct Case {
        QString typed;
        int key;
        int result;
        int value;
    } cases[] = {
        {QStringLiteral("250"), Qt::Key_Return, QDialog::Accepted, 250},
        {QStringLiteral("90000"), Qt::Key_Enter, QDialog::Accepted, 6400},
        {QStringLiteral("300"), Qt::Key_Escape, QDialog::Rejected, 100},
    };
    for (const Case& c : cases) {
        // The same window serves all cases, so each starts again from 100.
        form.SetValue(100);
        // exec blocks until the window closes, so typing and key press are scheduled before it.
        // The references stay valid because exec returns within the same pass of the loop.
        QTimer::singleShot(0, [&] {
            form.ValueEdit()->findChild<QLineEdit*>()->setText(c.typed);
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(&form, &press);
        });
        EXPECT_EQ(form.exec(), c.result) << c.typed.toStdString();
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(form.Value(), c.value);
        }
    }
}

}  // namespace
