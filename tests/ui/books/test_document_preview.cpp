// The document preview window offscreen: the sample book paginated, paging
// and the page buttons, the zoom steps of ten and the zoom box, saving as
// DOCX and PDF, the margins when the options show them, and pictures in
// both languages for a person to look at.

#include "books/BookDocument.h"
#include "books/BookDocumentSample.h"
#include "settings/Optionen.h"
#include "ui/books/DocumentPreview.h"
#include "ui/books/DocumentPreviewForm.h"
#include "ui/lists/PrintDialogForm.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/Printers.h"
#include "ui/widgets/FormSupport.h"

#include "Screenshots.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QRadioButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

struct DocumentPreviewFixture : ::testing::Test {
    void SetUp() override
    {
        ResetOptionsToDefaults();
        SetSampleBookOptions();
        ASSERT_TRUE(BuildSampleBook(&doc, QStringLiteral("Sample"), 4));
        form.resize(900, 700);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 60000));
        form.ShowDocument(&doc, QStringLiteral("Sample"));
    }
    void TearDown() override { ResetOptionsToDefaults(); }
    bool Enabled(const char* name) { return form.Button(QString::fromLatin1(name))->isEnabled(); }

    TDOCXReadWrite doc;
    TDocumentPreviewForm form;
};

TEST_F(DocumentPreviewFixture, PagesThroughTheBook)
{
    test::ShippedLanguage english(QStringLiteral("English"));
    TDocumentPreview* preview = form.Preview();
    ASSERT_GT(preview->PageCount(), 5);
    EXPECT_EQ(preview->PageNumber(), 1);
    EXPECT_EQ(preview->ZoomPercent(), 100);
    EXPECT_FALSE(Enabled("TBPPTLeft"));
    EXPECT_FALSE(Enabled("TBPPLeft"));
    EXPECT_TRUE(Enabled("TBPPRight"));
    form.Button(QStringLiteral("TBPPRight"))->click();
    EXPECT_EQ(preview->PageNumber(), 2);
    EXPECT_TRUE(Enabled("TBPPLeft"));
    form.Button(QStringLiteral("TBPPTRight"))->click();
    EXPECT_EQ(preview->PageNumber(), preview->PageCount());
    EXPECT_FALSE(Enabled("TBPPRight"));
    EXPECT_FALSE(Enabled("TBPPTRight"));
    EXPECT_EQ(form.StatusPanel(1)->text(), QStringLiteral("Page %1 of %1").arg(preview->PageCount()));
    form.Button(QStringLiteral("TBPPTLeft"))->click();
    EXPECT_EQ(preview->PageNumber(), 1);
}

TEST_F(DocumentPreviewFixture, ZoomsInStepsOfTenAndFromTheBox)
{
    TDocumentPreview* preview = form.Preview();
    const struct {
        const char* button;
        int zoom;
    } steps[] = {{"TBBigger", 110}, {"TBSmaller", 100}, {"TBSmaller", 90}};
    for (const auto& s : steps) {
        form.Button(QString::fromLatin1(s.button))->click();
        EXPECT_EQ(preview->ZoomPercent(), s.zoom) << s.button;
        EXPECT_EQ(form.StatusPanel(2)->text(), QStringLiteral("%1%").arg(s.zoom));
    }
    form.ZoomList()->setEditText(QStringLiteral("20%"));
    QTest::keyClick(form.ZoomList()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(preview->ZoomPercent(), 20);
    form.Button(QStringLiteral("TBSmaller"))->click();
    EXPECT_EQ(preview->ZoomPercent(), 10);
    EXPECT_FALSE(Enabled("TBSmaller"));
    form.Button(QStringLiteral("TBPPView2"))->click();
    EXPECT_TRUE(form.Button(QStringLiteral("TBPPView2"))->isChecked());
    EXPECT_LT(preview->ZoomPercent(), 100);
}

// The file's extension chooses the format; a saved PDF is PDF/A-1b; after
// each file written the user is offered to open it, after a failure the
// error is told instead.
TEST_F(DocumentPreviewFixture, SavesAsDocxOrPdfByTheChosenTypeAndOffersToOpenIt)
{
    QTemporaryDir dir;
    for (const char* name : {"book.docx", "book.pdf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        FileDialogAnswer answer;
        answer.path = path;
        answer.filterIndex = path.endsWith(u"pdf") ? 2 : 1;
        test::TestUi().Reset();
        test::TestUi().fileAnswers = {answer};
        form.Button(QStringLiteral("TBPPExport"))->click();
        ASSERT_TRUE(QFileInfo::exists(path)) << name;
        const QByteArray bytes = test::ReadBytes(path);
        const bool pdf = path.endsWith(u"pdf");
        EXPECT_EQ(bytes.left(4), pdf ? QByteArray("%PDF") : QByteArray("PK\x03\x04"));
        if (pdf) {
            EXPECT_TRUE(bytes.contains("pdfaid:part=\"1\" pdfaid:conformance=\"B\""));
            EXPECT_TRUE(bytes.contains("/OutputIntents"));
        }
        EXPECT_EQ(test::TestUi().Keys(), QStringList{QStringLiteral("OpenOutputFileNow")}) << name;
    }
    // A folder that does not exist: nothing to open.
    test::TestUi().Reset();
    test::TestUi().fileAnswers = {FileDialogAnswer{dir.filePath(QStringLiteral("gone/book.pdf")), 2}};
    form.Button(QStringLiteral("TBPPExport"))->click();
    EXPECT_EQ(test::TestUi().Keys(), QStringList{QStringLiteral("ErrorWhileSaving")});
}

// The print button names the printer the pages go to.
TEST_F(DocumentPreviewFixture, PrintHintNamesThePrinter)
{
    test::ShippedLanguage english(QStringLiteral("English"));
    form.ShowDocument(&doc, QStringLiteral("Sample"));
    EXPECT_EQ(form.Button(QStringLiteral("TBPPPrint"))->toolTip(), QStringLiteral("Print [%1]").arg(GetPrinterName()));
    if (!GetPrinter()) {
        EXPECT_EQ(form.Button(QStringLiteral("TBPPPrint"))->toolTip(), QStringLiteral("Print [No printer]"));
    }
}

// The text of each page of a PDF, by pdftotext.
QStringList PdfPageTexts(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    return QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// The page's footer shows its number ("- 7 -").
bool PageNumbered(const QString& page, int number)
{
    return QRegularExpression(QStringLiteral("(^|\\n)\\s*-\\s*%1\\s*-\\s*(\\n|$)").arg(number)).match(page).hasMatch();
}

// Answers the print dialog once it is open: the range from-to (0: the page
// shown), copies; or cancels it.
void AnswerPrintDialog(int from, int to, int copies, bool ok = true)
{
    QTimer::singleShot(0, [=] {
        TPrintDialogForm& dialog = PrintDialogForm();
        if (!ok) {
            dialog.reject();
            return;
        }
        if (from == 0) {
            dialog.PrintActPage->setChecked(true);
        } else {
            dialog.PrintPages->setChecked(true);
            dialog.PrintFrom->setValue(from);
            dialog.PrintTo->setValue(to);
        }
        dialog.PrintCopies->setValue(copies);
        dialog.accept();
    });
}

TEST_F(DocumentPreviewFixture, PrintDialogPrintsTheChosenPagesToAPdfPrinter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    test::ShippedLanguage english(QStringLiteral("English"));
    ASSERT_GT(form.Preview()->PageCount(), 5);
    form.Preview()->SetPageNumber(5);
    QTemporaryDir dir;
    struct Case {
        int from, to, copies;
        QList<int> footers;  // the page numbers printed, in order
    };
    const Case cases[] = {{2, 3, 1, {2, 3}},
                          {0, 0, 1, {5}},  // the page shown
                          {3, 4, 2, {3, 4, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        AnswerPrintDialog(c.from, c.to, c.copies);
        TPrintChoice choice;
        ASSERT_TRUE(form.ChoosePrintSettings(choice));
        const QString path = dir.filePath(QStringLiteral("printed%1.pdf").arg(c.from));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        ASSERT_TRUE(form.PrintPages(printer, choice));
        const QStringList pages = PdfPageTexts(path);
        ASSERT_EQ(pages.size(), c.footers.size());
        for (qsizetype i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(PageNumbered(pages[i], c.footers[i])) << i << pages[i].toStdString();
    }
    // A cancelled dialog prints nothing.
    AnswerPrintDialog(0, 0, 1, false);
    TPrintChoice none;
    EXPECT_FALSE(form.ChoosePrintSettings(none));
}

// Without a printer the print button asks for a PDF file and prints the
// chosen pages into it; a cancelled dialog asks for nothing.
TEST_F(DocumentPreviewFixture, PrintWithoutPrinterGoesIntoAPdfFile)
{
    if (GetPrinter())
        GTEST_SKIP() << "a printer is installed here";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    test::TestUi().Reset();
    AnswerPrintDialog(0, 0, 1, false);
    form.Button(QStringLiteral("TBPPPrint"))->click();
    EXPECT_TRUE(test::TestUi().fileRequests.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("range.pdf"));
    test::TestUi().fileAnswers = {FileDialogAnswer{path, 1}};
    AnswerPrintDialog(2, 4, 1);
    form.Button(QStringLiteral("TBPPPrint"))->click();
    ASSERT_EQ(test::TestUi().fileRequests.size(), 1);
    // Said the way the page preview says it: where the file is chosen, no
    // message before.
    EXPECT_EQ(test::TestUi().fileRequests.front().title, TranslateKey(QStringLiteral("PrintIntoPdfFile")));
    EXPECT_EQ(test::TestUi().Keys(), QStringList());
    const QStringList pages = PdfPageTexts(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(PageNumbered(pages[0], 2));
    EXPECT_TRUE(PageNumbered(pages[2], 4));
}

// A range that ends before it begins holds no page: the user is told so,
// and no file is asked for and nothing printed.
TEST_F(DocumentPreviewFixture, ARangeFromALaterToAnEarlierPageIsReported)
{
    test::ShippedLanguage english(QStringLiteral("English"));
    ASSERT_GT(form.Preview()->PageCount(), 4);
    test::TestUi().Reset();
    AnswerPrintDialog(4, 2, 1);
    form.Button(QStringLiteral("TBPPPrint"))->click();
    // (Without a printer here the missing printer is said first.)
    EXPECT_TRUE(test::TestUi().Keys().contains(QStringLiteral("NothingToPrint"))) << qPrintable(test::TestUi().Keys().join(u' '));
    EXPECT_TRUE(test::TestUi().fileRequests.isEmpty());
}

// The printer setup and the options make the output again; when that
// fails the preview closes.
TEST_F(DocumentPreviewFixture, PrinterSetupMakesTheOutputAgain)
{
    const auto saved = PrinterSetupDialogRun;
    PrinterSetupDialogRun = [](QDialog&) { return true; };
    int made = 0;
    bool result = true, closed = false;
    form.OnRecreateOutput = [&] {
        ++made;
        return result;
    };
    form.OnClosed = [&] { closed = true; };
    form.Button(QStringLiteral("TBPrintOptionen"))->click();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(closed);
    result = false;
    form.Button(QStringLiteral("TBPrintOptionen"))->click();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(closed);
    PrinterSetupDialogRun = saved;
}

TEST_F(DocumentPreviewFixture, SavesAsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    test::TestUi().fileAnswers = {FileDialogAnswer{path, 3}};
    form.Button(QStringLiteral("TBPPExport"))->click();
    const QString text = QString::fromUtf8(test::ReadBytes(path));
    EXPECT_TRUE(text.contains(QStringLiteral("Chapter 1"))) << text.left(300).toStdString();
}

TEST_F(DocumentPreviewFixture, PicturesInBothLanguages)
{
    for (const char* language : {"English", "German"}) {
        test::ShippedLanguage shipped(QString::fromLatin1(language));
        ASSERT_TRUE(BuildSampleBook(&doc, QStringLiteral("Sample"), 4));
        ApplyFormTexts(&form);
        form.ShowDocument(&doc, QStringLiteral("Sample"));
        form.Button(QStringLiteral("TBPPRight"))->click();
        form.Button(QStringLiteral("TBPPRight"))->click();
        EXPECT_TRUE(test::ClippedTexts(&form).isEmpty()) << qPrintable(test::ClippedTexts(&form).join(u'\n'));
        EXPECT_NE(form.Button(QStringLiteral("TBPPClose"))->text(), QStringLiteral("TBPPClose"));
        test::SaveScreenshot(&form, QStringLiteral("document-preview-%1").arg(QString::fromLatin1(language)));
    }
}

}  // namespace

#include "MainCommandsFixture.h"
#include "books/BookFrame.h"
#include "books/BookSheets.h"
#include "ui/main/MainPreview.h"

namespace wzk::test {
namespace {

// With "show margins" on, every page shows a dotted frame along its margins,
// as the page preview does; off, the pages show none.  The option holds
// from the next document shown (the options reached from the preview make
// the document again).
TEST_F(DocumentPreviewFixture, ShowsThePageMarginsWhenTheOptionSaysSo)
{
    TDocumentPreview* preview = form.Preview();
    const QColor margin(192, 192, 192);
    // the frame's pixels in the view, plus whatever grey the text has
    const auto marginPixels = [&] {
        const QImage view = preview->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                n += view.pixelColor(x, y) == margin;
        return n;
    };
    int shown[2] = {0, 0};
    for (const bool on : {false, true}) {
        Options().ShowMargins = on;
        form.ShowDocument(&doc, QStringLiteral("Sample"));
        shown[on] = marginPixels();
    }
    test::SaveScreenshot(&form, QStringLiteral("document-preview-margins"));
    // the top margin alone is some hundred dots wide at actual size
    EXPECT_GT(shown[1] - shown[0], 150) << shown[0] << " " << shown[1];
}

// With the preview commands the start-up wiring installs; the commands are
// put back afterwards.
class MainDocumentPreview : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        m_saved = MainFormHooks().Commands;
        InstallMainPreviewCommands(MainFormHooks().Commands);
    }
    void TearDown() override
    {
        MainFormHooks().Commands = m_saved;
        MainCommandsTest::TearDown();
    }
    QHash<QString, std::function<void()>> m_saved;
};

TEST_F(MainDocumentPreview, ShowsTheBookInTheDocumentPanelAndClosesIt)
{
    Options().BookAddEvenPages = true;
    ASSERT_TRUE(BuildSampleBook(&MainDocumentWriter(), QStringLiteral("Sample"), 2));
    TestUi().Reset();
    ShowMainDocumentPreview(QStringLiteral("Sample"));
    QWidget* panel = m_form->DocPreviewPanel();
    ASSERT_TRUE(panel->isVisible());
    // the pagination shows its progress, and the progress window is gone
    EXPECT_EQ(TestUi().progressCaptions, QStringList{TranslateKey(QStringLiteral("PaginatePages"))});
    EXPECT_EQ(TestUi().progressEnds, 1);
    auto* preview = panel->findChild<TDocumentPreview*>(QStringLiteral("DocumentPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->PageCount(), 3);
    // The main window's paging keys reach the document preview.
    MainFormHooks().Commands.value(QStringLiteral("PPRight"))();
    EXPECT_EQ(preview->PageNumber(), 2);
    TestUi().Reset();
    MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(TestUi().progressCaptions, QStringList{TranslateKey(QStringLiteral("ClosePreview"))});
    EXPECT_EQ(TestUi().progressEnds, 1);
    EXPECT_EQ(MainDocumentWriter().Editor.Paras.Count(), 0);
    EXPECT_EQ(preview->PageCount(), 0);
}

// What the preview holds when a build is about to clear its document.
struct PreviewAtRebuild {
    int calls = 0;
    int zoom = 0;
    int pages = -1;
    int oldParas = 0;
};
PreviewAtRebuild g_previewAtRebuild;
void (*g_installedPreviewHook)() = nullptr;
TDOCXReadWrite* g_rebuiltDocument = nullptr;
void RecordPreviewAtRebuild()
{
    g_previewAtRebuild.oldParas = g_rebuiltDocument->Editor.Paras.Count();
    g_installedPreviewHook();
    auto* p = MainForm()->DocPreviewPanel()->findChild<TDocumentPreview*>(QStringLiteral("DocumentPreview"));
    ++g_previewAtRebuild.calls;
    g_previewAtRebuild.zoom = p->ZoomPercent();
    g_previewAtRebuild.pages = p->PageCount();
}

TEST_F(MainDocumentPreview, GoesToActualSizeAndLetsGoOfItsPagesBeforeTheDocumentIsBuiltAgain)
{
    ASSERT_TRUE(BuildSampleBook(&MainDocumentWriter(), QStringLiteral("Sample"), 2));
    ShowMainDocumentPreview(QStringLiteral("Sample"));
    auto* preview = m_form->DocPreviewPanel()->findChild<TDocumentPreview*>(QStringLiteral("DocumentPreview"));
    ASSERT_NE(preview, nullptr);
    preview->SetZoomPercent(40);
    ASSERT_GT(preview->PageCount(), 1);
    TDOCXReadWrite& document = MainDocumentWriter();  // installs the preview's hook
    g_installedPreviewHook = BookPreviewActualSize;
    ASSERT_NE(g_installedPreviewHook, nullptr);
    g_previewAtRebuild = {};
    g_rebuiltDocument = &document;
    BookPreviewActualSize = RecordPreviewAtRebuild;
    const int sampleParas = document.Editor.Paras.Count();
    // Nothing chosen: the preview stays as it is.
    EXPECT_FALSE(CreatePersonalSheets(119, &document, {}));
    EXPECT_EQ(g_previewAtRebuild.calls, 0);
    EXPECT_EQ(preview->ZoomPercent(), 40);
    // Sheets and books: 100 percent and no pages while the old document is still there.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        preview->SetZoomPercent(40);
        g_previewAtRebuild = {};
        const bool made = kind == 0 ? CreatePersonalSheets(119, &document, {Person("@I1@")})
                                    : CreateBookOfType(0, 119, &document, Person("@I1@"));
        ASSERT_TRUE(made);
        EXPECT_EQ(g_previewAtRebuild.calls, 1);
        EXPECT_EQ(g_previewAtRebuild.zoom, 100);
        EXPECT_EQ(g_previewAtRebuild.pages, 0);
        EXPECT_GT(g_previewAtRebuild.oldParas, 0);
        if (kind == 0) {
            EXPECT_EQ(g_previewAtRebuild.oldParas, sampleParas);
        }
        ShowMainDocumentPreview(OutputTitle);
        BookPreviewActualSize = RecordPreviewAtRebuild;
        EXPECT_GT(preview->PageCount(), 0);
    }
    BookPreviewActualSize = g_installedPreviewHook;
    MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
}

TEST_F(MainDocumentPreview, AFailingBuildIsReportedAndShowsNoPreview)
{
    test::ShippedLanguage english(QStringLiteral("English"));
    TestUi().Reset();
    EXPECT_FALSE(CreateBookInPreview([](TDOCXReadWrite*) -> bool { throw std::runtime_error("disk on fire"); }));
    EXPECT_FALSE(m_form->DocPreviewPanel()->isVisible());
    ASSERT_EQ(TestUi().messages.size(), 1);
    EXPECT_EQ(TestUi().messages[0].text, TranslateKey(QStringLiteral("UnknownProblemCreatingBook")) +
                                             QStringLiteral("\r\n\r\ndisk on fire"));
    // A build that works is previewed under its title.
    EXPECT_TRUE(CreateBookInPreview([](TDOCXReadWrite* d) { return BuildSampleBook(d, QStringLiteral("Sample"), 1); }));
    EXPECT_TRUE(m_form->DocPreviewPanel()->isVisible());
    MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
}

}  // namespace
}  // namespace wzk::test
