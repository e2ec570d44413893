/*
 * Puts a page preview between a tool bar and a status bar and runs paging, zooming, printing, PDF
 * saving and page set-up from there. The form owns the page printer, which the preview, the
 * progress view and the commands share. A producer records pages into it, registers its save and
 * option callbacks, and calls ShowPages. Changes to orientation or chart options go back through
 * OnRecreateOutput, since recorded pages have to be made again. Tag 1 on the page printer marks
 * chart pages and switches several commands. PPCloseClick resets the state that belongs to one
 * output.
 */
#include "ui/preview/PagePreviewForm.h"

#include "base/Product.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "ui/preview/Printers.h"
#include "render/PageBackground.h"
#include "render/PrintPdf.h"
#include "ui/preview/PagePreview.h"
#include "ui/preview/PrintProgressForm.h"
#include "ui/preview/PrintTargets.h"
#include "ui/preview/PrinterSelectForm.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "settings/AppServices.h"
#include "settings/OutputFiles.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The system's print dialog: copies, collation and the page range.
bool SystemPrintDialog(TPagePrinter& pp, QWidget* parent)
{
    QPrinter* printer = GetPrinter();
    // Without a printer there is nothing to ask, and true lets PPPrintClick go on to its PDF
    // branch.
    if (!printer)
        return true;
    QPrintDialog dialog(printer, parent);
    dialog.setMinMax(1, int(pp.PageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    pp.SetCopies(unsigned(printer->copyCount()));
    pp.SetCollate(printer->collateCopies());
    // From and to at 0 mean all pages. The reset comes before the switch so that a range from an
    // earlier print does not linger when all pages are chosen.
    pp.SetPrintFromPage(0);
    pp.SetPrintToPage(0);
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
        pp.SetPrintToPage(unsigned(printer->toPage()));
        pp.SetPrintFromPage(unsigned(printer->fromPage()));
        break;
    case QAbstractPrintDialog::CurrentPage:
        // Printing the current page is a range of one: page 4 gives 4 to 4.
        pp.SetPrintToPage(pp.PageNumber());
        pp.SetPrintFromPage(pp.PageNumber());
        break;
    default:
        break;
    }
    // The copy count has been handed to the page printer, so the QPrinter goes back to one and the
    // number is not held in both.
    printer->setCopyCount(1);
    return true;
}

}  // namespace

namespace {

// The printer becomes the reference device before the first page printer is made.
std::unique_ptr<TPagePrinter> MakePagePrinter()
{
    // A hook that is already set is left alone, so the device is installed only when none is
    // there.
    if (!PagePrinterHooks.ReferenceDevice)
        InstallPagePrinterDevice();
    return std::make_unique<TPagePrinter>();
}

}  // namespace

// The page printer is made in the initialiser list because the preview and the progress view take
// references to it. The object names given here are also lookup keys: Button and the menu code
// find their widgets by them, so renaming one means changing those places as well.
TPagePreviewForm::TPagePreviewForm(QWidget* parent)
    : QWidget(parent), m_printer(MakePagePrinter())
{
    setObjectName(QStringLiteral("PagePreviewForm"));
    setWindowTitle(QStringLiteral("Vorschau"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PageToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    connect(AddButton("TBPPPrint", QStringLiteral("Drucken"), QStringLiteral("Drucken")), &QToolButton::clicked, this,
            &TPagePreviewForm::PPPrintClick);
    connect(AddButton("TBPrintOptionen", QStringLiteral("Einrichten"), QStringLiteral("Drucker einrichten")),
            &QToolButton::clicked, this, &TPagePreviewForm::TBPrintOptionenClick);
    connect(AddButton("TBOptionen", QStringLiteral("Optionen"), QStringLiteral("Optionen aufrufen")),
            &QToolButton::clicked, this, &TPagePreviewForm::TBOptionenClick);
    connect(AddButton("TBPPExport", QStringLiteral("Speichern"), QStringLiteral("Speichern")), &QToolButton::clicked,
            this, &TPagePreviewForm::TBPPExportClick);
    m_toolBar->addSeparator();
    m_first = AddButton("TBPPTLeft", QStringLiteral("Erste"), QStringLiteral("Erste Seite"));
    m_prev = AddButton("TBPPLeft", QStringLiteral("Vorherige"), QStringLiteral("Vorherige Seite"));
    m_next = AddButton("TBPPRight", QStringLiteral("Nächste"), QStringLiteral("Nächste Seite"));
    m_last = AddButton("TBPPTRight", QStringLiteral("Letzte"), QStringLiteral("Letzte Seite"));
    // Nothing is shown yet; UpdatePageButtons sets the real state when pages arrive.
    m_first->setEnabled(false);
    m_prev->setEnabled(false);
    connect(m_first, &QToolButton::clicked, this, &TPagePreviewForm::PPTLeftClick);
    connect(m_prev, &QToolButton::clicked, this, &TPagePreviewForm::PPLeftClick);
    connect(m_next, &QToolButton::clicked, this, &TPagePreviewForm::PPRightClick);
    connect(m_last, &QToolButton::clicked, this, &TPagePreviewForm::PPTRightClick);
    m_toolBar->addSeparator();
    m_view2 = AddButton("TBPPView2", QStringLiteral("Ganze Seite"), QStringLiteral("Ganze Seite"));
    m_view1 = AddButton("TBPPView1", QStringLiteral("Originalgröße"), QStringLiteral("Originalgröße"));
    m_view3 = AddButton("TBPPView3", QStringLiteral("Fensterbreite"), QStringLiteral("Fensterbreite"));
    // The three are not an exclusive group, because after a zoom step none of them is down.
    // SetViewButton keeps at most one checked, and restores the check when a click on a pressed
    // button has just toggled it off.
    for (QToolButton* b : {m_view1, m_view2, m_view3})
        b->setCheckable(true);
    connect(m_view1, &QToolButton::clicked, this, &TPagePreviewForm::PPView1Click);
    connect(m_view2, &QToolButton::clicked, this, &TPagePreviewForm::PPView2Click);
    connect(m_view3, &QToolButton::clicked, this, &TPagePreviewForm::PPView3Click);
    m_smaller = AddButton("TBSmaller", QStringLiteral("Kleiner"), QStringLiteral("Vorschau verkleinern"));
    m_bigger = AddButton("TBBigger", QStringLiteral("Größer"), QStringLiteral("Vorschau vergrößern"));
    connect(m_smaller, &QToolButton::clicked, this, &TPagePreviewForm::TBSmallerClick);
    connect(m_bigger, &QToolButton::clicked, this, &TPagePreviewForm::TBBiggerClick);
    ShowPreviewButtonPictures({m_first, m_prev, m_next, m_last, m_smaller, m_bigger});
    m_zoomList = AddZoomList(m_toolBar, this);
    // The activated signal comes from the user's choice only, so filling the box from ShowZoom
    // does not set the zoom again.
    connect(m_zoomList, &QComboBox::activated, this, &TPagePreviewForm::ZoomListClick);
    m_toolBar->addSeparator();
    connect(AddButton("TBPPClose", QStringLiteral("Schließen"), QStringLiteral("Vorschau schließen")),
            &QToolButton::clicked, this, &TPagePreviewForm::PPCloseClick);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("PrintPreviewPanel"));
    m_preview = new TPagePreview(*m_printer, m_panel);
    // A resize in a fitted mode changes the zoom without any button, and the box and status bar
    // follow through this.
    m_preview->OnFittedZoom = [this] { ShowZoom(true); };
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_preview);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    const int widths[5] = {120, 180, 240, 200, 50};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("_StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        m_statusBar->addWidget(m_panels[i], i == 4 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_panel, 1);
    layout->addWidget(m_statusBar);

    // the chart's popup while chart pages are shown
    m_chartPopup = new QMenu(this);
    m_chartPopup->setObjectName(QStringLiteral("PaintBoxPopupMenu"));
    // The names serve as keys: SwitchChartOption compares them and UpdateChartPopup finds the
    // actions by them. All three places have to agree.
    const struct {
        const char* name;
        const char* text;
    } items[] = {{"BackgroundPicture", "Hintergrundbild"}, {"BackgroundColor", "Hintergrundfarbe"},
                 {"PersonsPictures", "Personenbilder"},     {"StandardPictures", "Standardbilder"},
                 {"Landscape", "Querformat"}};
    for (const auto& item : items) {
        QAction* a = m_chartPopup->addAction(QString::fromUtf8(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setCheckable(true);
        const QString name = QString::fromLatin1(item.name);
        connect(a, &QAction::triggered, this, [this, name] { SwitchChartOption(name); });
    }
    m_chartPopup->addSeparator();
    QAction* more = m_chartPopup->addAction(QStringLiteral("weitere Optionen..."));
    more->setObjectName(QStringLiteral("MoreOptions"));
    // The callback is read when the entry is chosen, since SetChartPopup can replace or clear it
    // after the menu is built.
    connect(more, &QAction::triggered, this, [this] {
        if (m_chartMoreOptions)
            m_chartMoreOptions();
    });
    // The options can change elsewhere, so the check marks are read anew each time the menu opens.
    connect(m_chartPopup, &QMenu::aboutToShow, this, &TPagePreviewForm::UpdateChartPopup);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_preview, &QWidget::customContextMenuRequested, this, [this] {
        if (ChartPopupShown())
            m_chartPopup->popup(QCursor::pos());
    });

    m_printer->OnNewPage = PaintPageBackground;  // chart pages only (Tag 1)
    m_progress = std::make_unique<TPPPrnPrgDlg>(*m_printer, this);
    m_printer->SetProgressView(m_progress.get());
    // A replaceable step: PPPrintClick calls whatever is stored here, takes false as cancelled,
    // and prints without asking when it is empty.
    ChoosePrintSettings = [this](TPagePrinter& pp) { return SystemPrintDialog(pp, this); };
    ApplyFormFont(this);
    ApplyFormTexts(this);
    resize(900, 700);
}

TPagePreviewForm::~TPagePreviewForm()
{
    // The printer must not keep a pointer to the progress window, which is destroyed with this
    // form's members.
    m_printer->SetProgressView(nullptr);
    // The view holds the printer, which goes with the members, before the
    // base class would free the view.
    delete m_preview;
    m_preview = nullptr;
}

QToolButton* TPagePreviewForm::AddButton(const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addWidget(button);
    return button;
}

// Gives null for an unknown name. The callers in this form use the result without a check, so the
// names they pass must match those given in the constructor.
QToolButton* TPagePreviewForm::Button(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

bool TPagePreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnterInZoomBox(m_zoomList, watched, event)) {
        ZoomListKeyPress();
        // Enter is swallowed here, otherwise the combo box would handle it too and could select a
        // list entry on its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Called once the pages are recorded. Each new output starts at page 1 in the whole-page view, so
// an earlier page or zoom is not kept.
void TPagePreviewForm::ShowPages()
{
    // Without a printer the button prints into a PDF file: the hint names "No printer".
    Button(QStringLiteral("TBPPPrint"))->setToolTip(PrintButtonHint());
    // Page numbers start at 1, so an empty output gets none.
    if (m_printer->PageCount() > 0)
        m_printer->SetPageNumber(1);
    PPView2Click();
    UpdatePageButtons();
}

// --- Paging ---------------------------------------------------------------------

void TPagePreviewForm::UpdatePageButtons()
{
    // On page 1 of 1 all four buttons are off; on page 3 of 3 only the two forward ones are.
    const unsigned page = m_printer->PageNumber(), count = m_printer->PageCount();
    m_first->setEnabled(page > 1);
    m_prev->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
    m_panels[1]->setText(TranslateKeyInt2(QStringLiteral("PageXOfY"), page, count));
}

// The paging commands test the limits themselves and do not rely on the buttons being disabled, so
// a direct call cannot leave the range either. The buttons are refreshed even when the page stays.
void TPagePreviewForm::PPTLeftClick()
{
    if (m_printer->PageNumber() > 1)
        m_printer->SetPageNumber(1);
    UpdatePageButtons();
}

void TPagePreviewForm::PPLeftClick()
{
    // The numbers are unsigned, so going back without this test could wrap round to a huge page
    // number.
    if (m_printer->PageNumber() > 1)
        m_printer->SetPageNumber(m_printer->PageNumber() - 1);
    UpdatePageButtons();
}

void TPagePreviewForm::PPRightClick()
{
    if (m_printer->PageNumber() < m_printer->PageCount())
        m_printer->SetPageNumber(m_printer->PageNumber() + 1);
    UpdatePageButtons();
}

void TPagePreviewForm::PPTRightClick()
{
    if (m_printer->PageNumber() < m_printer->PageCount())
        m_printer->SetPageNumber(m_printer->PageCount());
    UpdatePageButtons();
}

// --- Zoom ------------------------------------------------------------------------

void TPagePreviewForm::ShowZoom(bool inZoomBox)
{
    // Read back from the preview, so a fitted zoom shows the percentage really in use. Setting the
    // edit text does not trigger the box's activated signal.
    const QString text = QString::number(m_preview->ZoomPercent()) + QStringLiteral("%");
    if (inZoomBox)
        m_zoomList->setEditText(text);
    m_panels[2]->setText(text);
}

void TPagePreviewForm::SetViewButton(QToolButton* down)
{
    // A null pointer releases all three. Checking a button in code does not send clicked, so the
    // view commands are not called again.
    for (QToolButton* b : {m_view1, m_view2, m_view3})
        b->setChecked(b == down);
}

void TPagePreviewForm::PPView1Click()
{
    // At 100 percent the page has its physical size by the screen's reported resolution. The call
    // also ends a fit, so resizing no longer changes the zoom.
    m_preview->SetZoomPercent(100);
    ShowZoom(true);
    SetViewButton(m_view1);
}

void TPagePreviewForm::PPView2Click()
{
    // The preview keeps this fit: later resizes compute the zoom again and the button rightly
    // stays down.
    m_preview->ZoomToFit();
    ShowZoom(true);
    SetViewButton(m_view2);
}

void TPagePreviewForm::PPView3Click()
{
    m_preview->ZoomToWidth();
    ShowZoom(true);
    SetViewButton(m_view3);
}

// Steps from whatever zoom is shown, fitted ones included: a fitted 83 percent goes to 77 here and
// to 100 with the bigger button. Either way the fit ends.
void TPagePreviewForm::TBSmallerClick()
{
    m_preview->SetZoomPercent(SmallerZoomStep(m_preview->ZoomPercent()));
    ShowZoom(true);
    SetViewButton(nullptr);
}

void TPagePreviewForm::TBBiggerClick()
{
    m_preview->SetZoomPercent(BiggerZoomStep(m_preview->ZoomPercent()));
    ShowZoom(true);
    SetViewButton(nullptr);
}

void TPagePreviewForm::ZoomListClick(int index)
{
    SetViewButton(nullptr);
    if (index < 0)
        return;
    // The entry's text is the source of the number, so "75%" sets 75. The box already shows the
    // text, and only the status bar is filled.
    m_preview->SetZoomPercent(LeadingZoomNumber(m_zoomList->itemText(index)));
    m_panels[2]->setText(QString::number(m_preview->ZoomPercent()) + QStringLiteral("%"));
}

void TPagePreviewForm::ZoomListKeyPress()
{
    const std::optional<int> zoom = TakeZoomBoxText(m_zoomList);
    // Text that is no number leaves the zoom and the pressed view button as they are.
    if (!zoom)
        return;
    // A negative entry counts as 0, since the conversion to unsigned would turn it into a huge
    // zoom.
    m_preview->SetZoomPercent(unsigned(std::max(*zoom, 0)));
    m_panels[2]->setText(QString::number(m_preview->ZoomPercent()) + QStringLiteral("%"));
    SetViewButton(nullptr);
}

// --- Printing and saving ------------------------------------------------------------

QString TPagePreviewForm::PrintJobTitle() const
{
    // Only the name of the open file goes into the title, without its folder.
    return JoinNonEmpty(JoinNonEmpty(JoinWithSpace(ProductName(), ProgramVersionText()),
                                      QFileInfo(CurrentFileName).fileName(), QStringLiteral(" - ")),
                        DocumentTitle, QStringLiteral(" - "));
}

// Serves two commands. With allPages it is the save command: the whole output once, whatever range
// or copies were set for printing. Without it, it stands in for a missing printer and uses the
// page printer's own range and copies. False means that the user cancelled or that writing failed.
bool TPagePreviewForm::PrintToPdfFile(bool allPages)
{
    FileDialogRequest request =
        PrintIntoPdfRequest((DocumentTitle.isEmpty() ? ProductName() : DocumentTitle) + QStringLiteral(".pdf"));
    // Saving names its own command; printing says that it goes into a file.
    if (allPages)
        request.title = m_toolBar->findChild<QToolButton*>(QStringLiteral("TBPPExport"))->text();
    FileDialogAnswer answer;
    // Cancelling returns before any print setting has been touched, so nothing has to be restored.
    if (!Ui().ChooseFile(request, answer))
        return false;
    // Remembered so that saving does not change what the next print uses. With a range of 2 to 3
    // and 5 copies, the file still holds every page once, and both settings are back afterwards.
    const unsigned from = m_printer->PrintFromPage(), to = m_printer->PrintToPage(), copies = m_printer->Copies();
    if (allPages) {
        m_printer->SetPrintFromPage(0);
        m_printer->SetPrintToPage(0);
        m_printer->SetCopies(1);
    }
    m_printer->SetTitle(PrintJobTitle());
    // chart pages are titled by their chart, lists by their file
    const bool chart = m_printer->Tag == 1;
    // A chart without its own title falls back to the document title. Lists take the chosen file's
    // name with only the last ending removed, so "a.b.pdf" gives "a.b".
    const TPdfInfo info = chart ? ProgramPdfInfo(ChartTitle.isEmpty() ? DocumentTitle : ChartTitle,
                                                 TranslateKey(QStringLiteral("Sheet")))
                                : ProgramPdfInfo(QFileInfo(answer.path).completeBaseName(),
                                                 TranslateKey(QStringLiteral("Pages")));
    const bool ok = PrintPagesToPdf(*m_printer, answer.path, info);
    // The settings are restored even when writing failed; only the offer to open the file depends
    // on success.
    if (allPages) {
        m_printer->SetPrintToPage(to);
        m_printer->SetPrintFromPage(from);
        m_printer->SetCopies(copies);
        // a saved file is offered for opening; a printout into a file is not
        if (ok)
            AskOpenOutputFile(answer.path);
    }
    return ok;
}

// The checks run in a fixed order: a running job, a printer, pages to print, then the user's
// settings. The empty output is caught before the settings dialog, so no one fills it in for
// nothing. The printer is fetched after the dialog, and without one the pages go into a PDF file.
void TPagePreviewForm::PPPrintClick()
{
    if (m_printer->PrintJobRunning())
        return;  // a click while the pages are being sent
    if (!TPrinterSelectForm::EnsurePrinter())
        return;
    if (m_printer->PageCount() == 0) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NothingToPrint")), QStringLiteral("NothingToPrint"));
        return;
    }
    if (ChoosePrintSettings && !ChoosePrintSettings(*m_printer))
        return;
    QPrinter* printer = GetPrinter();
    if (!printer) {
        // No printer installed: the pages go into a PDF file.
        PrintToPdfFile(false);
        return;
    }
    // Lasts until the function returns, so it also covers the messages below.
    BusyScope busy;
    m_printer->SetTitle(PrintJobTitle());
    TPrinterPageSink sink(*printer);
    try {
        // A false result is reported as a cancelled job, while a printer failure arrives as
        // EPagePrinter. Other exceptions pass through to the caller.
        if (!m_printer->Print(sink))
            ShowInfoMessage(TranslateKey(QStringLiteral("PrintingCancelled")), QStringLiteral("PrintingCancelled"));
    } catch (const EPagePrinter& e) {
        ShowMessageBox(e.Message, MB_ICONERROR, QStringLiteral("PrinterNotReady"));
    }
}

// Both set-up dialogs run through this variable, so a replacement can answer them without opening
// a window. True stands for OK.
std::function<bool(QDialog&)> PrinterSetupDialogRun = [](QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
};

namespace {

// Without a printer the page set-up chooses the orientation of the pages
// that go into PDF files (the system's page set-up takes printers only).
bool ChoosePdfOrientation(QWidget* parent, bool& landscape)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(TranslateKey(QStringLiteral("PageOrientation")));
    // Both radio buttons share the dialog as parent, which is what makes them exclude each other.
    auto* portrait = new QRadioButton(TranslateKey(QStringLiteral("PortraitOrientation")), &dialog);
    portrait->setObjectName(QStringLiteral("_Portrait"));
    auto* wide = new QRadioButton(TranslateKey(QStringLiteral("LandscapeOrientation")), &dialog);
    wide->setObjectName(QStringLiteral("_Landscape"));
    (landscape ? wide : portrait)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(portrait);
    layout->addWidget(wide);
    layout->addWidget(buttons);
    // On Cancel the function returns before writing, so the caller's orientation stays as it was.
    if (!PrinterSetupDialogRun(dialog))
        return false;
    landscape = wide->isChecked();
    return true;
}

}  // namespace

// The orientation goes in as the preselection for the PDF dialog and comes out as the choice. It
// is changed only when true is returned.
bool RunPrinterSetup(QWidget* parent, bool& landscape)
{
    if (!TPrinterSelectForm::EnsurePrinter())
        return false;
    QPrinter* printer = GetPrinter();
    if (!printer)
        return ChoosePdfOrientation(parent, landscape);
    QPageSetupDialog dialog(printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    if (!PrinterSetupDialogRun(dialog))
        return false;
    landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
    // Stored as 1 for landscape and 0 for portrait. Only the branch with a real printer writes
    // this setting.
    WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("Ausrichtung"), landscape ? 1 : 0);
    return true;
}

// The order matters: the page printer gets the new orientation and refreshes its properties first,
// then the output is made again for that page shape, and only then are the pages shown. The old
// recording was laid out for the other shape.
void TPagePreviewForm::TBPrintOptionenClick()
{
    bool landscape = m_printer->Orientation() == poLandscape;
    if (!RunPrinterSetup(this, landscape))
        return;
    // chart pages keep the orientation chosen here for the next chart too
    if (ChartPopupShown())
        Options().TPLandscape = landscape;
    m_printer->SetOrientation(landscape ? poLandscape : poPortrait);
    m_printer->RefreshProperties();
    if (OnRecreateOutput)
        OnRecreateOutput();
    ShowPages();
}

void TPagePreviewForm::TBOptionenClick()
{
    // on chart pages the button opens the chart's popup
    if (ChartPopupShown()) {
        // The button has its menu on a separate arrow, so a click on the button itself arrives
        // here and opens the menu by hand.
        Button(QStringLiteral("TBOptionen"))->showMenu();
        return;
    }
    if (OnOptions)
        OnOptions();
}

bool TPagePreviewForm::ChartPopupShown() const
{
    // Needs both the callback and the chart tag: a callback left from a chart does not bring up
    // the popup on list pages.
    return m_chartMoreOptions && m_printer->Tag == 1;
}

// An empty callback takes the popup off the button, and a click then runs OnOptions. The fan flag
// only matters when the menu opens, where it hides the picture entries.
void TPagePreviewForm::SetChartPopup(bool fanPages, std::function<void()> moreOptions)
{
    m_fanPages = fanPages;
    m_chartMoreOptions = std::move(moreOptions);
    QToolButton* button = Button(QStringLiteral("TBOptionen"));
    if (m_chartMoreOptions) {
        button->setMenu(m_chartPopup);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        button->setMenu(nullptr);
        button->setPopupMode(QToolButton::DelayedPopup);
    }
}

// Copies the options into the check marks. Setting a check mark in code does not send triggered,
// so SwitchChartOption is not called back.
void TPagePreviewForm::UpdateChartPopup()
{
    const TOptions& o = Options();
    const auto item = [this](const char* name) {
        return m_chartPopup->findChild<QAction*>(QString::fromLatin1(name));
    };
    QAction* picture = item("BackgroundPicture");
    picture->setChecked(o.UseBackgroundPicture);
    // Without a picture name there is nothing to draw, so the entry cannot be chosen.
    picture->setEnabled(!o.BackgroundPictureName.isEmpty());
    item("BackgroundColor")->setChecked(o.UseBackgroundColor);
    item("Landscape")->setChecked(o.TPLandscape);
    // the fan's segments have no pictures
    QAction* persons = item("PersonsPictures");
    persons->setVisible(!m_fanPages);
    persons->setChecked(o.RahmenMitBilder);
    QAction* standard = item("StandardPictures");
    standard->setVisible(!m_fanPages);
    standard->setChecked(o.UseDefaultPic);
    // The standard pictures depend on the persons' pictures, so the entry is greyed while those
    // are off.
    standard->setEnabled(o.RahmenMitBilder);
}

// Flips one option, then records the output again and shows it from page 1. Background picture and
// colour exclude each other: switching one on switches the other off, but both may be off.
void TPagePreviewForm::SwitchChartOption(const QString& item)
{
    TOptions& o = Options();
    if (item == u"BackgroundPicture") {
        o.UseBackgroundPicture = !o.UseBackgroundPicture;
        if (o.UseBackgroundPicture)
            o.UseBackgroundColor = false;
    } else if (item == u"BackgroundColor") {
        o.UseBackgroundColor = !o.UseBackgroundColor;
        if (o.UseBackgroundColor)
            o.UseBackgroundPicture = false;
    } else if (item == u"PersonsPictures") {
        o.RahmenMitBilder = !o.RahmenMitBilder;
    } else if (item == u"StandardPictures") {
        o.UseDefaultPic = !o.UseDefaultPic;
    } else if (item == u"Landscape") {
        o.TPLandscape = !o.TPLandscape;
        // The page printer keeps its own orientation and must have the new one before the output
        // is made again.
        m_printer->SetOrientation(o.TPLandscape ? poLandscape : poPortrait);
        m_printer->RefreshProperties();
    }
    // The click has already toggled the action's own check mark; this sets it, and the entries
    // that depend on it, from the options.
    UpdateChartPopup();
    if (OnRecreateOutput)
        OnRecreateOutput();
    ShowPages();
}

// Sets up the save menu for list output and drops the chart callbacks first, because
// TBPPExportClick prefers a chart's save function. Chart output has to register its commands after
// this call. An empty save function leaves a plain button without a menu.
void TPagePreviewForm::SetListSaveFormats(std::function<void(int format)> save, int listKind)
{
    m_saveListFormat = std::move(save);
    m_saveChart = nullptr;
    m_formatChart = nullptr;
    // another output: chart pages set their popup again after this
    SetChartPopup(false, nullptr);
    QToolButton* button = Button(QStringLiteral("TBPPExport"));
    if (!m_saveListFormat) {
        button->setMenu(nullptr);
        button->setPopupMode(QToolButton::DelayedPopup);
        return;
    }
    // The menu is built once as a child of the button and found again by name on later calls. Its
    // entries therefore read the current callback when chosen instead of keeping the first one.
    auto* menu = button->findChild<QMenu*>(QStringLiteral("SavePopupMenu"));
    if (!menu) {
        menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("SavePopupMenu"));
        // The list's pages as PDF, or the list made again in a file format
        // (by the list format codes; AmiPro and the calendar are not offered).
        QAction* pdf = menu->addAction(QStringLiteral("PDF-Datei"));
        pdf->setObjectName(QStringLiteral("PDFItem"));
        connect(pdf, &QAction::triggered, this, &TPagePreviewForm::TBPPExportClick);
        const struct {
            const char* name;
            const char* caption;
            int format;
        } entries[] = {{"FileFormat7", "Word 97-2003-Dokument", 5}, {"FileFormat8", "Rich Text Format", 6},
                       {"FileFormat4", "HTML", 3},                  {"FileFormat6", "TeX/LaTeX", 4},
                       {"FileFormat3", "Textdatei", 2},             {"WzkItem", "Ahnendatei", 17}};
        for (const auto& e : entries) {
            QAction* action = menu->addAction(QString::fromUtf8(e.caption));
            action->setObjectName(QString::fromLatin1(e.name));
            // Copied because e refers to a local array that is gone by the time the entry is
            // chosen. The number is passed to the save function as it stands: "HTML" sends 3.
            const int format = e.format;
            connect(action, &QAction::triggered, this, [this, format] {
                if (m_saveListFormat)
                    m_saveListFormat(format);
            });
        }
        ApplyFormTexts(this);
    }
    // The place list, the name list and the family facts have no web page.
    menu->findChild<QAction*>(QStringLiteral("FileFormat4"))->setVisible(listKind != 5 && listKind != 6 && listKind != 7);
    // The persons of the ancestor, descendant and family lists as a family file.
    menu->findChild<QAction*>(QStringLiteral("WzkItem"))->setVisible(listKind >= 0 && listKind <= 2);
    // Setting a menu does not delete the previous one. The list and chart menus both stay children
    // of the button and can be swapped.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

// Puts the chart's save and format commands on the save button. An empty save function takes the
// menu away, unless a list save function is registered, in which case the list's menu stays.
void TPagePreviewForm::SetChartCommands(std::function<void()> save, std::function<void()> format)
{
    m_saveChart = std::move(save);
    m_formatChart = std::move(format);
    QToolButton* button = Button(QStringLiteral("TBPPExport"));
    if (!m_saveChart) {
        if (!m_saveListFormat) {
            button->setMenu(nullptr);
            button->setPopupMode(QToolButton::DelayedPopup);
        }
        return;
    }
    auto* menu = button->findChild<QMenu*>(QStringLiteral("ChartSaveMenu"));
    if (!menu) {
        menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("ChartSaveMenu"));
        QAction* save = menu->addAction(QStringLiteral("Speichern..."));
        save->setObjectName(QStringLiteral("ChartSave"));
        // Both entries look at the members when chosen, since the menu is reused for later charts
        // with other callbacks.
        connect(save, &QAction::triggered, this, [this] {
            if (m_saveChart)
                m_saveChart();
        });
        QAction* formatAction = menu->addAction(QStringLiteral("Ausgabe formatieren..."));
        formatAction->setObjectName(QStringLiteral("TBPPFormat"));
        connect(formatAction, &QAction::triggered, this, [this] {
            if (m_formatChart)
                m_formatChart();
        });
        ApplyFormTexts(this);
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TPagePreviewForm::TBPPExportClick()
{
    // A chart's own save function comes first, even before the test for pages. Everything else is
    // written as PDF with all pages.
    if (m_saveChart) {
        m_saveChart();
        return;
    }
    if (m_printer->PageCount() == 0) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NothingToPrint")), QStringLiteral("NothingToPrint"));
        return;
    }
    PrintToPdfFile(true);
}

void TPagePreviewForm::PPCloseClick()
{
    // Hidden while the pages are cleared, so the emptying is not seen on the screen.
    m_panel->hide();
    // Pages still being printed must stay, so the recording is cleared only when no printing is
    // under way.
    if (!m_printer->Printing())
        m_printer->Clear();
    m_printer->SetFriendlyFooter(QString());
    m_printer->SetFooter(QString());
    // The next output starts unmarked; a chart sets the tag again. Left at 1, list pages would get
    // a chart's PDF title.
    m_printer->Tag = 0;
    SetChartCommands(nullptr, nullptr);
    SetChartPopup(false, nullptr);
    ChartTitle.clear();
    for (QLabel* panel : m_panels)
        panel->clear();
    hide();
    // The form itself is hidden by now, so this only readies the panel for the next showing.
    m_panel->show();
    // Called last, when the form is hidden and its state reset, so the receiver can start a new
    // output at once.
    if (OnClosed)
        OnClosed();
}

}  // namespace wzk
