/*
 * Wraps the document preview in a tool bar and status bar, prints and saves what it shows, and
 * hosts one such form in the main window. The form borrows its document: MainDocumentWriter owns
 * the single writer, CreateBookInPreview has a callback fill it, and ShowMainDocumentPreview hands
 * it to ShowDocument. Printer setup and options end in RecreateOutput, which calls back to have
 * the output built again. Zoom handlers set the percentage first and then call ShowZoom, which
 * brings status bar and page buttons in line. Closing empties the document but keeps the form for
 * the next book.
 */
#include "ui/books/DocumentPreviewForm.h"

#include "core/FactTitles.h"

#include "base/Product.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookPdf.h"
#include "books/BookSheets.h"
#include "books/DocxWriter.h"
#include "fileio/NativeWriter.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/OutputFiles.h"
#include "settings/TextLines.h"
#include "ui/books/DocumentPreview.h"
#include "ui/lists/PrintDialogForm.h"
#include "ui/main/MainForm.h"
#include "settings/Optionen.h"
#include "ui/options/OptionenForm.h"
#include "ui/preview/PagePreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/preview/Printers.h"
#include "ui/widgets/FormSupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace wzk {

TDocumentPreviewForm::TDocumentPreviewForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DocPreviewForm"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PageToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(AddButton("TBPPPrint"), &QToolButton::clicked, this, &TDocumentPreviewForm::PPPrintClick);
    connect(AddButton("TBPrintOptionen"), &QToolButton::clicked, this, &TDocumentPreviewForm::TBPrintOptionenClick);
    connect(AddButton("TBOptionen"), &QToolButton::clicked, this, &TDocumentPreviewForm::TBOptionenClick);
    connect(AddButton("TBPPExport"), &QToolButton::clicked, this, &TDocumentPreviewForm::TBPPExportClick);
    m_toolBar->addSeparator();
    m_first = AddButton("TBPPTLeft");
    m_prev = AddButton("TBPPLeft");
    m_next = AddButton("TBPPRight");
    m_last = AddButton("TBPPTRight");
    connect(m_first, &QToolButton::clicked, this, &TDocumentPreviewForm::PPTLeftClick);
    connect(m_prev, &QToolButton::clicked, this, &TDocumentPreviewForm::PPLeftClick);
    connect(m_next, &QToolButton::clicked, this, &TDocumentPreviewForm::PPRightClick);
    connect(m_last, &QToolButton::clicked, this, &TDocumentPreviewForm::PPTRightClick);
    m_toolBar->addSeparator();
    m_view2 = AddButton("TBPPView2");
    m_view1 = AddButton("TBPPView1");
    m_view3 = AddButton("TBPPView3");
    // There is no exclusive group, as a zoom from the list or the step buttons leaves all three
    // up; SetViewButton sets the states.
    for (QToolButton* b : {m_view1, m_view2, m_view3})
        b->setCheckable(true);
    connect(m_view1, &QToolButton::clicked, this, &TDocumentPreviewForm::PPView1Click);
    connect(m_view2, &QToolButton::clicked, this, &TDocumentPreviewForm::PPView2Click);
    connect(m_view3, &QToolButton::clicked, this, &TDocumentPreviewForm::PPView3Click);
    m_smaller = AddButton("TBSmaller");
    connect(m_smaller, &QToolButton::clicked, this, &TDocumentPreviewForm::TBSmallerClick);
    QToolButton* bigger = AddButton("TBBigger");
    connect(bigger, &QToolButton::clicked, this, &TDocumentPreviewForm::TBBiggerClick);
    ShowPreviewButtonPictures({m_first, m_prev, m_next, m_last, m_smaller, bigger});
    m_zoomList = AddZoomList(m_toolBar, this);
    // activated comes from the user's choice only, so the text ShowZoom writes into the box does
    // not come back here as a new zoom.
    connect(m_zoomList, &QComboBox::activated, this, &TDocumentPreviewForm::ZoomListClick);
    m_toolBar->addSeparator();
    connect(AddButton("TBPPClose"), &QToolButton::clicked, this, &TDocumentPreviewForm::PPCloseClick);

    m_preview = new TDocumentPreview(this);
    connect(m_preview, &TDocumentPreview::Scrolled, this, &TDocumentPreviewForm::UpdateDocPageButtons);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    const int widths[3] = {120, 180, 240};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("_StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        m_statusBar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_statusBar);
    // Kept as a replaceable function: PPPrintClick skips the dialog when it is empty. The layout
    // is looked up at each call, so the page count is that of the document then shown.
    ChoosePrintSettings = [this](TPrintChoice& choice) {
        const TBookDocumentLayout* layout = m_preview->Layout();
        return RunPrintDialog(layout ? layout->PageCount() : 0, m_preview->PageNumber(), true, choice);
    };
    ApplyFormFont(this);
    ApplyFormTexts(this);
    resize(900, 700);
}

TDocumentPreviewForm::~TDocumentPreviewForm() = default;

// The object name doubles as the key: it picks the captions here and lets Button find the button
// later. Buttons appear on the bar in the order of the calls.
QToolButton* TDocumentPreviewForm::AddButton(const char* name)
{
    // The captions of the tool bar it shares with the page preview, until
    // the language file gives its own.
    static const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } kCaptions[] = {
        {"TBPPPrint", "Drucken", "Drucken"},
        {"TBPrintOptionen", "Einrichten", "Drucker einrichten"},
        {"TBOptionen", "Optionen", "Optionen aufrufen"},
        {"TBPPExport", "Speichern", "Speichern"},
        {"TBPPTLeft", "Erste", "Erste Seite"},
        {"TBPPLeft", "Vorherige", "Vorherige Seite"},
        {"TBPPRight", "Nächste", "Nächste Seite"},
        {"TBPPTRight", "Letzte", "Letzte Seite"},
        {"TBPPView2", "Ganze Seite", "Ganze Seite"},
        {"TBPPView1", "Originalgröße", "Originalgröße"},
        {"TBPPView3", "Fensterbreite", "Fensterbreite"},
        {"TBSmaller", "Kleiner", "Vorschau verkleinern"},
        {"TBBigger", "Größer", "Vorschau vergrößern"},
        {"TBPPClose", "Schließen", "Vorschau schließen"},
    };
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QString::fromLatin1(name));
    for (const auto& c : kCaptions)
        if (qstrcmp(c.name, name) == 0) {
            button->setText(QString::fromUtf8(c.caption));
            button->setToolTip(QString::fromUtf8(c.hint));
        }
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addWidget(button);
    return button;
}

QToolButton* TDocumentPreviewForm::Button(const QString& name) const
{
    // Null for an unknown name. The callers use the result unchecked, so their names must match
    // those given to AddButton.
    return findChild<QToolButton*>(name);
}

bool TDocumentPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnterInZoomBox(m_zoomList, watched, event)) {
        ZoomListKeyPress();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TDocumentPreviewForm::ShowDocument(TDOCXReadWrite* document, const QString& title)
{
    // Only the pointer is kept: the document must outlive its stay here, until PPCloseClick lets
    // go of it.
    m_document = document;
    m_title = title;
    m_preview->SetDocument(document ? &document->Editor : nullptr);
    m_preview->SetShowMargins(Options().ShowMargins);
    Button(QStringLiteral("TBPPPrint"))->setToolTip(PrintButtonHint());
    // The zoom of the last document is still set, so it goes back to 100 percent before page 1 is
    // sought.
    PPView1Click();
    m_preview->SetPageNumber(1);
    UpdateDocPageButtons();
}

void TDocumentPreviewForm::BeforeDocumentRebuilt()
{
    // Drops the layout but keeps m_document and the title, unlike closing: the main window's books
    // all use the same writer object, so the pointer stays good.
    PPView1Click();
    m_preview->Clear();
    UpdateDocPageButtons();
}

// --- paging ---------------------------------------------------------------------

void TDocumentPreviewForm::UpdateDocPageButtons()
{
    // Without pages both are 0, which disables all four buttons.
    const int page = m_preview->PageNumber(), count = m_preview->PageCount();
    m_first->setEnabled(page > 1);
    m_prev->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
    m_panels[1]->setText(TranslateKeyInt2(QStringLiteral("PageXOfY"), page, count));
}

void TDocumentPreviewForm::PPTLeftClick()
{
    m_preview->SetPageNumber(1);
    UpdateDocPageButtons();
}

void TDocumentPreviewForm::PPLeftClick()
{
    // The page is read from the scroll position, not stored, so paging goes on from wherever the
    // user has scrolled to.
    if (m_preview->PageNumber() > 1)
        m_preview->SetPageNumber(m_preview->PageNumber() - 1);
    UpdateDocPageButtons();
}

void TDocumentPreviewForm::PPRightClick()
{
    if (m_preview->PageNumber() < m_preview->PageCount())
        m_preview->SetPageNumber(m_preview->PageNumber() + 1);
    UpdateDocPageButtons();
}

void TDocumentPreviewForm::PPTRightClick()
{
    m_preview->SetPageNumber(m_preview->PageCount());
    UpdateDocPageButtons();
}

// --- zoom: the document preview goes in steps of ten ------------------------------

void TDocumentPreviewForm::ShowZoom(bool inZoomBox)
{
    // inZoomBox is false when the zoom came from the box itself, whose text is then left as it is.
    const QString text = QString::number(m_preview->ZoomPercent()) + QStringLiteral("%");
    if (inZoomBox)
        m_zoomList->setEditText(text);
    m_panels[2]->setText(text);
    m_smaller->setEnabled(m_preview->ZoomPercent() > 10);
    UpdateDocPageButtons();
}

void TDocumentPreviewForm::SetViewButton(QToolButton* down)
{
    // Also puts right the toggle a click makes: clicking the view already chosen would otherwise
    // release its button. Null releases all three.
    for (QToolButton* b : {m_view1, m_view2, m_view3})
        b->setChecked(b == down);
}

// Serves as the common reset too: showing, rebuilding, printing and exporting all go back to 100
// percent through here.
void TDocumentPreviewForm::PPView1Click()
{
    BusyScope busy;
    m_preview->SetZoomPercent(100);
    ShowZoom(true);
    SetViewButton(m_view1);
}

void TDocumentPreviewForm::PPView2Click()
{
    BusyScope busy;
    const int page = m_preview->PageNumber();
    m_preview->ZoomToFit();
    m_preview->SetPageNumber(page);
    ShowZoom(true);
    SetViewButton(m_view2);
}

void TDocumentPreviewForm::PPView3Click()
{
    BusyScope busy;
    m_preview->ZoomToWidth();
    ShowZoom(true);
    SetViewButton(m_view3);
}

void TDocumentPreviewForm::TBSmallerClick()
{
    // A window fit can leave an odd value such as 15; one step makes it 5 and ShowZoom then
    // disables the button. As only values above 10 are lowered, the result never falls below 1.
    if (m_preview->ZoomPercent() > 10)
        m_preview->SetZoomPercent(m_preview->ZoomPercent() - 10);
    ShowZoom(true);
    SetViewButton(nullptr);
}

void TDocumentPreviewForm::TBBiggerClick()
{
    m_preview->SetZoomPercent(m_preview->ZoomPercent() + 10);
    ShowZoom(true);
    SetViewButton(nullptr);
}

void TDocumentPreviewForm::ZoomListClick(int index)
{
    SetViewButton(nullptr);
    if (index < 0)
        return;
    m_preview->SetZoomPercent(int(LeadingZoomNumber(m_zoomList->itemText(index))));
    ShowZoom(false);
}

void TDocumentPreviewForm::ZoomListKeyPress()
{
    const std::optional<int> zoom = TakeZoomBoxText(m_zoomList);
    if (!zoom)
        return;
    m_preview->SetZoomPercent(*zoom);
    ShowZoom(false);
    SetViewButton(nullptr);
}

// --- printing, saving, closing -------------------------------------------------------

QString TDocumentPreviewForm::PrintJobTitle() const
{
    return JoinNonEmpty(JoinNonEmpty(JoinWithSpace(ProductName(), ProgramVersionText()),
                                      QFileInfo(CurrentFileName).fileName(), QStringLiteral(" - ")),
                        m_document ? m_document->Editor.FDocumentProps.FTitle : QString(), QStringLiteral(" - "));
}

bool& PdfPagesLandscape()
{
    // One flag for the whole run, portrait at the start. TBPrintOptionenClick writes it and the
    // paper function in MainDocumentWriter reads it, both only while there is no printer.
    static bool landscape = false;
    return landscape;
}

namespace {

// The first and last page of the chosen range (0 in the choice: from the
// first, to the last page); the first is greater when it holds no page.
std::pair<int, int> PrintRangePages(const TPrintChoice& choice, int pageCount)
{
    // With 10 pages, 0 and 0 give 1 to 10, and 8 and 20 give 8 to 10. The start is not capped: 12
    // and 0 give 12 to 10, the empty range callers test for.
    const int from = choice.FromPage > 0 ? choice.FromPage : 1;
    const int to = choice.ToPage > 0 ? std::min(choice.ToPage, pageCount) : pageCount;
    return {from, to};
}

}  // namespace

void TDocumentPreviewForm::PPPrintClick()
{
    if (!TPrinterSelectForm::EnsurePrinter())
        return;
    const TBookDocumentLayout* layout = m_preview->Layout();
    if (!layout || layout->PageCount() == 0) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NothingToPrint")), QStringLiteral("NothingToPrint"));
        return;
    }
    TPrintChoice choice;
    // A refusal ends the command without a message; an empty function lets the default choice
    // print.
    if (ChoosePrintSettings && !ChoosePrintSettings(choice))
        return;
    // A range that ends before it begins holds no page: the user is told,
    // rather than nothing happening.
    if (const auto [from, to] = PrintRangePages(choice, layout->PageCount()); from > to) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NothingToPrint")), QStringLiteral("NothingToPrint"));
        return;
    }
    if (QPrinter* printer = GetPrinter()) {
        PrintPages(*printer, choice);  // errors of the printer are not reported
        return;
    }
    // No printer installed: the chosen pages go into a PDF file.
    const FileDialogRequest request = PrintIntoPdfRequest((m_title.isEmpty() ? ProductName() : m_title) + QStringLiteral(".pdf"));
    FileDialogAnswer answer;
    if (!Ui().ChooseFile(request, answer))
        return;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(answer.path);
    if (!PrintPages(pdf, choice))
        ShowInfoMessage(TranslateKeyText(QStringLiteral("ProblemWhileSaving"), answer.path), QString());
}

// Sends the chosen pages to a printer or a PDF file. False means that the range was empty or that
// painting could not begin; only the PDF branch of PPPrintClick looks at it.
bool TDocumentPreviewForm::PrintPages(QPrinter& printer, const TPrintChoice& choice)
{
    const TBookDocumentLayout* layout = m_preview->Layout();
    // A missing layout counts as 0 pages, so the range ends at 0 while it begins at 1 or later;
    // the return below therefore also guards every later use of layout.
    const auto [from, to] = PrintRangePages(choice, layout ? layout->PageCount() : 0);
    if (from > to)
        return false;
    PPView1Click();
    BusyScope busy;
    printer.setDocName(PrintJobTitle());
    // Puts the origin at the corner of the sheet instead of the printable area, as PaintPage
    // counts from the page's own corner.
    printer.setFullPage(true);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A file takes the book's own page.
        const QSizeF size = layout->PageSizePoints();
        printer.setPageSize(QPageSize(size, QPageSize::Point));
        printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // PaintPage works in points: at 600 dots per inch each one becomes 8.33 device pixels.
    const double scale = printer.resolution() / 72.0;
    bool first = true;
    // Copies repeat the whole range: two copies of pages 1 to 2 come out as 1, 2, 1, 2. A count
    // below 1 still prints once.
    for (int copy = 0; copy < std::max(1, choice.Copies); ++copy)
        for (int i = from - 1; i < to; ++i) {
            // begin already opens the first page, so newPage is called only between pages; an
            // extra call would put out a blank sheet.
            if (!first)
                printer.newPage();
            first = false;
            painter.save();
            painter.scale(scale, scale);
            layout->PaintPage(painter, i);
            painter.restore();
        }
    painter.end();
    return true;
}

void TDocumentPreviewForm::TBPrintOptionenClick()
{
    bool landscape = m_document && m_document->Editor.SEP.Landscape;
    if (!RunPrinterSetup(this, landscape))
        return;
    // Stored before RecreateOutput, so that books built there already get the new orientation.
    if (!GetPrinter())
        PdfPagesLandscape() = landscape;  // the books' page without a printer
    RecreateOutput();
    Button(QStringLiteral("TBPPPrint"))->setToolTip(PrintButtonHint());
}

void TDocumentPreviewForm::TBOptionenClick()
{
    if (ShowOptionsDialog(opDruckenAllgemein) != QDialog::Accepted)
        return;
    RecreateOutput();
}

void TDocumentPreviewForm::RecreateOutput()
{
    if (!OnRecreateOutput)
        return;
    BusyScope busy;
    // A failed rebuild closes the preview, as its pages may already be gone through
    // BeforeDocumentRebuilt.
    if (!OnRecreateOutput())
        PPCloseClick();
}

void TDocumentPreviewForm::TBPPExportClick()
{
    if (!m_document)
        return;
    FileDialogRequest request;
    request.save = true;
    request.title = Button(QStringLiteral("TBPPExport"))->text();
    request.filters = {TranslateKey(QStringLiteral("DocxFilter")), TranslateKey(QStringLiteral("PdfFilter")),
                       TranslateKey(QStringLiteral("TxtFilter"))};
    // One extension per filter and in the same order; the family file is added to both lists
    // together, and only for a book.
    QStringList extensions = {QStringLiteral("docx"), QStringLiteral("pdf"), QStringLiteral("txt")};
    const bool book = PreviewShowsBook();
    if (book) {
        request.filters << TranslateKey(QStringLiteral("WzkFilter"));
        extensions << QStringLiteral("wzk");
    }
    request.defaultExtension = QStringLiteral("docx");
    const QString title = GetCurrentOutputTitle();
    request.fileName = (title.isEmpty() ? ProductName() : title) + QStringLiteral(".docx");
    FileDialogAnswer answer;
    if (!ChooseFileToWrite(request, answer, extensions))
        return;
    // The format is the one the file's extension names.
    const QString suffix = QFileInfo(answer.path).suffix().toLower();
    PPView1Click();
    if (book && suffix == u"wzk") {
        BusyScope busy;
        // The persons of the book as a family file; the writer reports.
        SaveWzkFile(answer.path, false, true);
        return;
    }
    bool ok = false;
    {
        // The block ends the busy state before the message or the question below appears.
        BusyScope busy;
        const TBookDocumentLayout* layout = m_preview->Layout();
        // Text needs no layout; PDF and DOCX fail without one. Any suffix but txt and pdf reaching
        // this point is written as DOCX.
        ok = suffix == u"txt" ? WriteBookText(m_document->Editor, answer.path)
             : !layout        ? false
             : suffix == u"pdf" ? WriteBookPdf(m_document->Editor, *layout, answer.path)
                                : WriteBookDocx(m_document->Editor, *layout, answer.path);
    }
    if (!ok) {
        ShowMessageBox(TranslateKey(QStringLiteral("ErrorWhileSaving")), MB_OK, QStringLiteral("ErrorWhileSaving"));
        return;
    }
    AskOpenOutputFile(answer.path);
}

// The view lets go of its layout before the document is emptied, and m_document is null before
// OnClosed runs, so a second close finds nothing left to clear. RecreateOutput ends up here too
// when a rebuild fails.
void TDocumentPreviewForm::PPCloseClick()
{
    BusyScope busy;
    // letting go of a long book takes a while
    Ui().ProgressBegin(TranslateKey(QStringLiteral("ClosePreview")));
    m_preview->Clear();
    if (m_document)
        m_document->Clear();
    Ui().ProgressEnd();
    m_document = nullptr;
    for (QLabel* panel : m_panels)
        panel->clear();
    if (OnClosed)
        OnClosed();
}

// --- the main window's document --------------------------------------------------------

namespace {
// Becomes null by itself when the panel deletes the form, so the checks below hold after the main
// window is gone.
QPointer<TDocumentPreviewForm> g_docPreview;
}

TDOCXReadWrite& MainDocumentWriter()
{
    // Made at the first call and kept to the end of the program. The two functions below are set
    // again at each call, to the same effect.
    static TDOCXReadWrite writer;
    // Books take their page from the chosen printer, else the default page.
    BookPrinterPaper = [] {
        const QPrinter* printer = GetPrinter();
        QPageLayout page = printer ? printer->pageLayout() : DefaultPageLayout();
        if (!printer)
            page.setOrientation(PdfPagesLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The full sheet already turned: A4 in landscape gives 842 by 595 points.
        const QSizeF size = page.fullRectPoints().size();
        return TBookPaper{size.width(), size.height(), page.orientation() == QPageLayout::Landscape};
    };
    BookPreviewActualSize = [] {
        if (g_docPreview)
            g_docPreview->BeforeDocumentRebuilt();
    };
    return writer;
}

void ShowMainDocumentPreview(const QString& title)
{
    TMainForm* main = MainForm();
    if (!main)
        return;
    QWidget* panel = main->DocPreviewPanel();
    if (!g_docPreview || g_docPreview->parentWidget() != panel) {
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        g_docPreview = new TDocumentPreviewForm(panel);
        layout->addWidget(g_docPreview);
        g_docPreview->OnClosed = [] {
            // Asked for afresh, since the main window may be gone by the time of closing.
            if (TMainForm* m = MainForm())
                m->ShowPreviewPanel(nullptr);
        };
        g_docPreview->OnRecreateOutput = RerunBookOutput;
    }
    ApplyFormTexts(g_docPreview);
    main->ShowPreviewPanel(panel);
    g_docPreview->show();
    // Settles the sizes now, so ShowDocument computes the scroll range from the real view.
    panel->layout()->activate();
    // the pagination of a long book takes a while
    Ui().ProgressBegin(TranslateKey(QStringLiteral("PaginatePages")));
    g_docPreview->ShowDocument(&MainDocumentWriter(), title);
    Ui().ProgressEnd();
}

// The callback fills the shared writer and tells whether there is something to show. On false
// nothing is shown or reported here; on an exception the reason is shown and false returned.
bool CreateBookInPreview(const std::function<bool(TDOCXReadWrite* document)>& build)
{
    bool ok = false;
    try {
        ok = build(&MainDocumentWriter());
    } catch (const std::exception& e) {
        // An exception may have skipped the callback's own ProgressEnd, which would leave the
        // progress display up.
        Ui().ProgressEnd();
        ShowInfoMessage(TranslateKey(QStringLiteral("UnknownProblemCreatingBook")) + QStringLiteral("\r\n\r\n") +
                            QString::fromUtf8(e.what()),
                        QString());
        return false;
    }
    if (ok)
        ShowMainDocumentPreview(OutputTitle);
    return ok;
}

bool RunDocumentPreviewCommand(const QString& command)
{
    // False tells the caller that the command was not taken, here because the preview is absent or
    // hidden, below because the name is unknown.
    if (!g_docPreview || !g_docPreview->isVisible())
        return false;
    const struct {
        const char* name;
        void (TDocumentPreviewForm::*handler)();
    } commands[] = {{"PPClose", &TDocumentPreviewForm::PPCloseClick},   {"PPLeft", &TDocumentPreviewForm::PPLeftClick},
                    {"PPRight", &TDocumentPreviewForm::PPRightClick},   {"PPTLeft", &TDocumentPreviewForm::PPTLeftClick},
                    {"PPTRight", &TDocumentPreviewForm::PPTRightClick}, {"TBPPLeft", &TDocumentPreviewForm::PPLeftClick},
                    {"TBPPRight", &TDocumentPreviewForm::PPRightClick}, {"TBBigger", &TDocumentPreviewForm::TBBiggerClick},
                    {"TBSmaller", &TDocumentPreviewForm::TBSmallerClick}};
    for (const auto& c : commands)
        if (command == QLatin1String(c.name)) {
            (g_docPreview->*c.handler)();
            return true;
        }
    return false;
}

}  // namespace wzk
