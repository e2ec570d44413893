#include "ui/charts/ChartCommands.h"

#include "core/FactTitles.h"

#include "charts/AncestorPages.h"
#include "charts/ChartGenerators.h"
#include "charts/ChartPicture.h"
#include "charts/ChartOptions.h"
#include "charts/FanChart.h"
#include "charts/FrameDesigns.h"
#include "charts/LineCharts.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "fileio/NativeWriter.h"
#include "render/OutputDispatch.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"
#include "settings/OutputFiles.h"
#include "ui/charts/BildgroesseForm.h"
#include "ui/charts/FormatForm.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PosterPreviewForm.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/preview/Printers.h"
#include "ui/quality/GemVorfahrForm.h"
#include "ui/lists/PrintDialogForm.h"
#include "ui/main/MainForm.h"
#include "ui/options/OptionenForm.h"
#include "core/MediaLocations.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/PersonChoiceForm.h"

#include <QFileInfo>
#include <QPointer>
#include <optional>
#include <unordered_set>
#include <QCheckBox>
#include <QImageReader>
#include <QRadioButton>
#include <QSpinBox>
#include <QMenu>
#include <QPageSize>
#include <QPrinter>
#include <QListWidget>
#include <QTabWidget>

#include <exception>

namespace wzk {

namespace {

std::shared_ptr<TRecordedPage> g_lastChart;
std::vector<TPerson*> g_lastShown;    // the persons of the last chart
TChartSizes g_lastSizes;
int g_lastPage = -1;
TPerson* g_lastPerson = nullptr;
QString g_lastTitle;  // the chart's title, for its PDF
TPerson* g_secondPerson = nullptr;   // of the two-person charts
TPerson* g_oldestChosen = nullptr;   // the oldest ancestor chosen among several
bool g_secondGiven = false;          // the second person came with the command

double ReferenceDpi()
{
    // pixels of the reference device: the printer, else 300 dpi
    double dpi = 300;
    if (PagePrinterHooks.ReferenceDevice) {
        const TPageDevice device = PagePrinterHooks.ReferenceDevice(poPortrait);
        if (device.IsPrinter && device.DpiX > 0)
            dpi = device.DpiX;
    }
    return dpi;
}

// The pages a poster of the resolution is counted on: the printer's, or
// the sheet, in the chart's own pixels.
TChartDevice PosterDevice(double dpiX, double dpiY)
{
    return ChartDeviceAt(dpiX, dpiY, DefaultPageLayout().pageSize().size(QPageSize::Millimeter));
}

// A poster generator that failed is told, never the end of the program.
void ReportFailure(const QString& what)
{
    const QString key = QStringLiteral("UnknownProblemCreatingTafel");
    ShowInfoMessage(TranslateKey(key) + QStringLiteral("\r\n\r\n") + what, key);
}

// The run of a poster chart page; false for the pages without one.
bool PosterRun(int page, TPerson* person, TChartRun& run)
{
    const TChartOptions& o = ChartOptions();
    run.Proband = person;
    switch (page) {
    case cpAncestor:
        run.Kind = ckAncestor;
        run.StartPos = o.AncestorStartPos;
        return true;
    case cpDescendant:
        run.Kind = ckDescendant;
        run.StartPos = o.DescendantStartPos;
        return true;
    case cpHourglass:
        run.Kind = ckHourglass;
        run.StartPos = o.HourglassStartPos;
        return true;
    case cpKinship: {
        run.Kind = ckKinship;
        const bool ancestorBased = o.KinshipVariant == 0;
        run.Proband = FindPersonWithMostGenerations(person, ancestorBased ? 1 : 2, true);
        if (!run.Proband)
            run.Proband = person;
        // the kinship page's youngest generation (shared with the hourglass)
        const int pos = o.HourglassStartPos;
        run.StartPos = ancestorBased ? pos : 1 - pos;
        return true;
    }
    case cpCommonAncestor:
    case cpRelationship:
        run.Kind = page == cpCommonAncestor ? ckCommonAncestor : ckRelationship;
        run.Person2 = g_secondPerson;
        return g_secondPerson != nullptr;
    case cpMaleLine:
        run.Kind = ckMaleLine;
        return true;
    case cpFemaleLine:
        run.Kind = ckFemaleLine;
        return true;
    case cpOldestAncestor:
        run.Kind = ckOldestAncestor;
        run.Chosen = g_oldestChosen;
        return true;
    default:
        return false;
    }
}

// The questions a chart asks before it is drawn the first time: the two
// persons (the first may change), or the oldest ancestor among several of
// the same depth.  False when the user cancelled.
bool AskForChart(int page, TPerson*& person)
{
    if (page == cpCommonAncestor || page == cpRelationship) {
        TGVAuswahlForm& choice = GVAuswahlForm();
        const bool common = page == cpCommonAncestor;
        if (choice.AskTwoPersons(TranslateKey(common ? QStringLiteral("CommonAncestor") : QStringLiteral("Relationship")),
                                 common ? 461 : 462, true) != QDialog::Accepted
            || !choice.ChosenPerson1 || !choice.ChosenPerson2)
            return false;
        person = choice.ChosenPerson1;
        g_secondPerson = choice.ChosenPerson2;
        return true;
    }
    if (page == cpOldestAncestor) {
        g_oldestChosen = nullptr;
        const QList<TPerson*> candidates = OldestAncestorCandidates(person);
        if (candidates.size() <= 1)
            return true;
        TAuswahlPersonForm& dialog = AuswahlPersonForm();
        dialog.List()->clear();
        for (TPerson* c : candidates)
            dialog.AddPerson(c);
        if (ChartOptions().OldestAncestorAllParents && dialog.IsPartnerPair())
            return true;
        if (dialog.exec() != QDialog::Accepted || !dialog.ChosenPerson)
            return false;
        g_oldestChosen = dialog.ChosenPerson;
    }
    return true;
}

// The fan chart poster of the person.
std::shared_ptr<TRecordedPage> DrawFanPoster(TPerson* person, bool notify)
{
    TFanChartRun run;
    run.Root = person;
    run.Dpi = ReferenceDpi();
    // a size the format dialog asked for holds until the next fan of another kind
    if (g_lastPage == cpFanChart)
        run.Requested = QSize(g_lastSizes.RequestedWidth, g_lastSizes.RequestedHeight);
    try {
        CreateFanChart(run, ChartOptions());
    } catch (const std::exception& e) {
        ReportFailure(QString::fromLocal8Bit(e.what()));
        return nullptr;
    }
    g_lastChart = run.Page;
    const QSize requested = run.Requested;
    g_lastSizes = TChartSizes();
    g_lastSizes.RequestedWidth = requested.width();
    g_lastSizes.RequestedHeight = requested.height();
    g_lastSizes.Device = PosterDevice(run.Dpi, run.Dpi);
    g_lastSizes.ChartWidth = run.PosterSize.width();
    g_lastSizes.ChartHeight = run.PosterSize.height();
    // the fan between the margins: what the format dialog scales and counts
    const int margin = g_lastSizes.MmToPixelsX(Options().MindestRandAbstand);
    g_lastSizes.ContentWidth = std::max(0, g_lastSizes.ChartWidth - 2 * margin);
    g_lastSizes.ContentHeight = std::max(0, g_lastSizes.ChartHeight - 2 * margin);
    g_lastPage = cpFanChart;
    g_lastPerson = person;
    g_lastTitle = run.Title;
    g_lastShown = run.Shown;
    Ui().SetStatusText(ChartStatusText(g_lastSizes, run.Persons, run.Frames));
    // once per poster: the redraws of a display option pass notify false
    if (notify && run.TooManyLines)
        ShowChartNotice(QStringLiteral("TooManyPersonsData"), TranslateKey(QStringLiteral("TooManyPersonsData")),
                        QStringLiteral("fcShowTooManyData"), Options().fcShowTooManyData);
    return run.Page;
}

}  // namespace

void ShowChartNotice(const QString& key, const QString& text, const QString& optionKey, bool& shown)
{
    if (!shown)
        return;
    UiMessage msg;
    msg.key = key;
    msg.text = text;
    msg.flags = MB_OK | MB_ICONINFORMATION;
    msg.dontShowAgainKey = optionKey;
    bool dontShowAgain = false;
    Ui().ShowMessage(msg, &dontShowAgain);
    shown = !dontShowAgain;
}

void NoticeDuplicatePersons(int frames, int persons)
{
    if (frames == persons)
        return;
    const QString key = QStringLiteral("DuplicatePersonsInChart");
    ShowChartNotice(key, TranslateKeyCount(key, frames - persons), QStringLiteral("ShowDuplicatePersonsInChart"),
                    Options().ShowDuplicatePersonsInChart);
}

namespace {

std::shared_ptr<TRecordedPage> DrawPoster(int page, TPerson* person, bool notify)
{
    TChartRun run;
    if (!PosterRun(page, person, run))
        return nullptr;
    run.Notify = notify;
    run.Dpi = ReferenceDpi();
    run.Sizes.RequestedWidth = g_lastPage == page ? g_lastSizes.RequestedWidth : 0;
    run.Sizes.RequestedHeight = g_lastPage == page ? g_lastSizes.RequestedHeight : 0;
    try {
        if (!CreateChart(run, ChartOptions(), CurrentFrameDesign()))
            return nullptr;
    } catch (const std::exception& e) {
        ReportFailure(QString::fromLocal8Bit(e.what()));
        return nullptr;
    }
    g_lastChart = run.Page;
    g_lastSizes = run.Sizes;
    g_lastSizes.Device = PosterDevice(run.Dpi, run.Dpi);
    g_lastPage = page;
    g_lastPerson = person;
    g_lastTitle = run.Title;
    g_lastShown = run.Shown;
    Ui().SetStatusText(ChartStatusText(g_lastSizes, run.Persons, run.Frames));
    if (notify)
        NoticeDuplicatePersons(run.Frames, run.Persons);
    return run.Page;
}

// The poster preview of the main window with the chart's commands; redraw
// makes the chart again after a display option, the printer or the options
// changed.
void ShowPoster(const QString& title, std::function<std::shared_ptr<TRecordedPage>()> redraw)
{
    TPosterPreviewForm* poster = MainPosterPreview();
    if (!poster || !g_lastChart)
        return;
    const auto again = [redraw] {
        TPosterPreviewForm* p = MainPosterPreview();
        if (!p)
            return;
        if (std::shared_ptr<TRecordedPage> chart = redraw()) {
            const float zoom = p->PosterZoom();
            p->SetChart(chart, p->windowTitle());
            p->SetPosterZoom(zoom);
        }
    };
    poster->setWindowTitle(title);
    poster->OnRecreate = again;
    poster->OnFormat = [] { FormatChartCommand(); };
    poster->OnExport = [](int code) { SaveChartCommand(code); };
    poster->OnPrinterSetup = [again] {
        bool landscape = Options().Ausrichtung == 1;
        if (!RunPrinterSetup(MainForm(), landscape))
            return;
        Options().Ausrichtung = landscape ? 1 : 0;
        again();
    };
    poster->OnMoreOptions = [again] {
        if (ShowOptionsDialog(opDruckenTafeln) == QDialog::Accepted)
            again();
    };
    poster->OnPictureDropped = [again](const QString& path) {
        if (TakePosterBackground(path))
            again();
    };
    poster->ChooseTiles = [](int tiles, int& from, int& to, int& copies, bool& collate) {
        TPrintDialogForm& form = PrintDialogForm();
        form.FormShow(GetPrinterName(), tiles, false);
        form.PrintActPage->setEnabled(false);
        if (form.QDialog::exec() != QDialog::Accepted)
            return false;
        from = 1;
        to = tiles;
        if (form.PrintPages->isChecked()) {
            from = form.PrintFrom->value();
            to = form.PrintTo->value();
        }
        copies = form.PrintCopies->value();
        collate = form.PrintCollate->isChecked();
        return true;
    };
    ShowMainPosterPreview(g_lastChart, title);
}

}  // namespace

bool TakePosterBackground(const QString& path)
{
    // checked before anything is read: a regular, readable picture file
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable() || !IsImageFile(path))
        return false;
    QImageReader reader(path);
    if (!reader.canRead())
        return false;
    TOptions& o = Options();
    o.BackgroundPictureName = info.absoluteFilePath();
    o.UseBackgroundPicture = true;
    o.UseBackgroundColor = false;
    const QString side = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".ini");
    if (QFileInfo(side).isFile()) {
        ReadBackgroundPictureSettings(side, o.BackgroundPictureProportional, o.BackgroundPictureBehindChart,
                                      o.BackgroundPictureCutOff);
    } else {
        o.BackgroundPictureProportional = true;
        o.BackgroundPictureBehindChart = false;
        o.BackgroundPictureCutOff = true;
    }
    return true;
}

std::shared_ptr<TRecordedPage> LastChart()
{
    return g_lastChart;
}

int LastChartPersons()
{
    return int(g_lastShown.size());
}

QString LastChartTitle() { return g_lastTitle; }

int LastChartPage() { return g_lastPage; }

namespace {

// The page printer's orientation before a page-based chart turned it; the
// page preview's close puts it back.
std::optional<TPrinterOrientation> g_savedOrientation;
// guarded: a preview made later at the address of a gone one is another
QPointer<TPagePreviewForm> g_turnedPreview;

// Page-based charts print landscape when the option says so.
void TurnPagesForChart(TPagePreviewForm& preview)
{
    TPagePrinter& printer = preview.PagePrinter();
    if (g_turnedPreview != &preview)
        g_savedOrientation.reset();
    if (!g_savedOrientation)
        g_savedOrientation = printer.Orientation();
    if (g_turnedPreview != &preview) {
        // once per preview: its own close handler runs after the turn back
        g_turnedPreview = &preview;
        preview.OnClosed = [p = &preview, closed = preview.OnClosed] {
            if (g_savedOrientation)
                p->PagePrinter().SetOrientation(*g_savedOrientation);
            g_savedOrientation.reset();
            if (closed)
                closed();
        };
    }
    printer.SetOrientation(Options().TPLandscape ? poLandscape : poPortrait);
}

}  // namespace

bool ShowChart(int page, TPerson* person, bool notify)
{
    if (!person)
        return false;
    TTafelDruckForm& form = TafelDruckForm();
    const QString title = form.Pages()->tabText(page);
    if (page == cpAncestorPages || page == cpFanChartPages) {
        // a new chart asks for a printer once; the re-runs keep the one chosen
        if (!MainPagePreview() || (notify && !TPrinterSelectForm::EnsurePrinter()))
            return false;
        ApplyPreviewMargins();
        // the pages turned as the option says, which the printer setup and
        // the popup's landscape item of chart pages set
        TurnPagesForChart(*MainPagePreview());
        // a list shown before must not be what the save button writes
        MainPagePreview()->SetListSaveFormats(nullptr);
        // printed again whenever the preview's page settings change
        const auto record = [person, page] {
            TPagePreviewForm* p = MainPagePreview();
            if (!p)
                return;
            p->PagePrinter().Tag = 1;
            if (page == cpFanChartPages) {
                TFanChartRun fan;
                fan.Root = person;
                CreateFanChartPages(fan, ChartOptions(), p->PagePrinter());
                p->ChartTitle = fan.Title;
                return;
            }
            TAncestorPagesRun pages;
            pages.Proband = person;
            pages.Printer = &p->PagePrinter();
            CreateAncestorPages(pages, ChartOptions(), CurrentFrameDesign());
            p->ChartTitle = pages.Title;
        };
        record();
        // the chart's popup on the options button: its last item opens the
        // options on the chart page
        MainPagePreview()->SetChartPopup(page == cpFanChartPages, [] {
            if (ShowOptionsDialog(opDruckenTafeln) != QDialog::Accepted)
                return;
            if (TPagePreviewForm* p = MainPagePreview(); p && p->OnRecreateOutput) {
                p->OnRecreateOutput();
                p->ShowPages();
            }
        });
        ShowMainPagePreview(title, record);
        return true;
    }
    if (page == cpFanChart) {
        if (!DrawFanPoster(person, notify))
            return false;
        ShowPoster(title, [person] { return DrawFanPoster(person, false); });
        return true;
    }
    if (notify && !g_secondGiven && !AskForChart(page, person))
        return false;
    TChartRun probe;
    if (!PosterRun(page, person, probe)) {
        PreviewDrawing(title, [person] {
            return PaintTwoGenerationChart(person, ChartOptions(), CurrentFrameDesign(), ReferenceDpi());
        });
        return true;
    }
    std::shared_ptr<TRecordedPage> drawn = DrawPoster(page, person, notify);
    if (!drawn)
        return false;
    if (drawn->SizePx.isEmpty()) {
        // nothing was drawn: offer to leave out what most likely failed
        ShowMessageBox(TranslateKey(QStringLiteral("ProblemCreatingTafel")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("ProblemCreatingTafel"));
        const QString remedy = EmptyPosterRemedy();
        if (remedy.isEmpty() || ShowMessageBox(TranslateKey(remedy), MB_YESNO | MB_ICONQUESTION, remedy) != IDYES)
            return false;
        ApplyEmptyPosterRemedy(remedy);
        return ShowChart(page, person, notify);
    }
    ShowPoster(title, [page, person] { return DrawPoster(page, person, false); });
    return true;
}

QString EmptyPosterRemedy()
{
    const TOptions& o = Options();
    if (o.RahmenMitBilder && o.UseDefaultPic)
        return QStringLiteral("TurnOffDefaultPics");
    if (o.RahmenMitBilder)
        return QStringLiteral("TurnOffPictures");
    if (o.UseBackgroundPicture)
        return QStringLiteral("TurnOffBackground");
    if (ChartOptions().FrameDesign.compare(QLatin1String("Standard"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("SetStandardFrame");
    return QString();
}

void ApplyEmptyPosterRemedy(const QString& remedy)
{
    TOptions& o = Options();
    if (remedy == u"TurnOffDefaultPics") {
        o.UseDefaultPic = false;
    } else if (remedy == u"TurnOffPictures") {
        o.RahmenMitBilder = false;
    } else if (remedy == u"TurnOffBackground") {
        o.UseBackgroundPicture = false;
    } else if (remedy == u"SetStandardFrame") {
        // the chart dialog shows the design too, so that its next OK keeps it
        ChartOptions().FrameDesign = QStringLiteral("Standard");
        TTafelDruckForm& form = TafelDruckForm();
        if (form.DesignCombo()->currentIndex() < 0)
            form.ApplySettingsToControls(false);  // the list not built yet
        const int standard = form.Designs.IndexOf(ChartOptions().FrameDesign);
        if (standard >= 0) {
            form.DesignCombo()->setCurrentIndex(standard);
            form.KastenwahlChange();
            CurrentFrameDesign() = form.Design;
        } else {
            CurrentFrameDesign() = FindFrameDesign(ChartOptions().FrameDesign, UiLangID());
        }
    }
}

bool ShowTwoPersonChart(int page, TPerson* first, TPerson* second)
{
    if (!first || !second || (page != cpCommonAncestor && page != cpRelationship))
        return false;
    TafelDruckForm().SetActivePage(page);
    g_secondPerson = second;
    g_secondGiven = true;
    const bool shown = ShowChart(page, first, true);
    g_secondGiven = false;
    return shown;
}

namespace {

// Which person the chart's person question looks for first; 0: the chart
// asks none of its own (the complete kinship starts from the current
// person, the two-person charts ask for both).
int PersonPurposeOf(int page)
{
    switch (page) {
    case cpDescendant:
        return cpOldestPerson;
    case cpHourglass:
        return cpStartPerson;
    case cpAncestor:
    case cpAncestorPages:
    case cpMaleLine:
    case cpFemaleLine:
    case cpOldestAncestor:
    case cpFanChart:
    case cpFanChartPages:
        return cpYoungestPerson;
    default:
        return 0;
    }
}

// The person question's caption: the ancestor, descendant and hourglass
// charts name what is made, the others show their page's caption.
QString PersonQuestionCaption(int page)
{
    switch (page) {
    case cpAncestorPages: return TranslateKey(QStringLiteral("CreateAhnentafelPage"));
    case cpAncestor: return TranslateKey(QStringLiteral("CreateAhnentafelPoster"));
    case cpDescendant: return TranslateKey(QStringLiteral("CreateStammtafelPoster"));
    case cpHourglass: return TranslateKey(QStringLiteral("CreateSanduhrPoster"));
    default: return TafelDruckForm().Pages()->tabText(page);
    }
}

// The chart the dialog chose: the person question first (re-runs keep the
// person chosen).
bool ShowChosenChart(int page)
{
    if (CountAllPersons() == 0)
        return false;
    TPerson* person = CurrentPerson;
    if (const int purpose = PersonPurposeOf(page)) {
        person = ChoosePersonOrTell(purpose, PersonQuestionCaption(page));
        if (!person)
            return false;
    }
    return ShowChart(page, person, true);
}

// Charts are drawn for the screen and saved as files without a printer:
// the user is told before the chart dialog, and goes on.
void TellWhenNoPrinterFound()
{
    if (PrinterSystem().InstalledPrinters().isEmpty())
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPrinterFound")), QStringLiteral("NoPrinterFound"));
}

}  // namespace

void ChartCommand()
{
    TellWhenNoPrinterFound();
    TTafelDruckForm& form = TafelDruckForm();
    if (form.exec() != QDialog::Accepted)
        return;
    ShowChosenChart(form.ActivePage());
}

// A PDF page may not be larger than 5080 mm: a larger poster is offered to
// be made smaller by its frame width (minimum margin kept) and made again.
// False when the user declined.
bool ShrinkPosterForPdf()
{
    if (g_lastSizes.FitsPdfPage())
        return true;
    const QString key = QStringLiteral("ResizeBigPdfGraphic");
    if (ShowMessageBox(TranslateKey(key), MB_OKCANCEL | MB_ICONQUESTION, key) != IDOK)
        return false;
    const bool fan = g_lastPage == cpFanChart;
    TChartOptions& options = ChartOptions();
    const int width = g_lastSizes.FrameWidthForPdfPage(options.FrameWidthForPage(fan), Options().MindestRandAbstand);
    options.SetFrameWidthForPage(fan, width);
    (fan ? Options().fcRahmenBreite : Options().RahmenBreite) = width;
    g_lastSizes.RequestedWidth = g_lastSizes.RequestedHeight = 0;
    if (TPosterPreviewForm* poster = MainPosterPreview(); poster && poster->OnRecreate) {
        poster->OnRecreate();
        poster->PPView5Click();
    } else {
        ShowChart(g_lastPage, g_lastPerson, false);
    }
    return g_lastChart != nullptr;
}

// The persons of the last chart as a family file of their own.
bool SaveChartPersons()
{
    FileDialogRequest request;
    request.save = true;
    request.title = TranslateKey(QStringLiteral("SaveChart"));
    request.folder = GetOutputFolder();
    request.filters = {TranslateKey(QStringLiteral("WzkFilter"))};
    request.defaultExtension = QStringLiteral("wzk");
    FileDialogAnswer answer;
    if (!ChooseFileToWrite(request, answer))
        return false;
    // a person deleted since the chart was made is not written
    std::unordered_set<const TPerson*> shown(g_lastShown.begin(), g_lastShown.end());
    ResetPersonWorkFields();
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (shown.count(p))
            p->WorkNumber = 1;
    return SaveWzkFile(answer.path, false, true);
}

bool SaveChartCommand(int code)
{
    if (!g_lastChart)
        return false;
    if (code == 17)
        return SaveChartPersons();
    static const char* const extensions[] = {"pdf", "svg", "png", "jpg", "bmp", "tif", "gif", "emf", "wmf"};
    static const int codes[] = {15, 16, 13, 12, 10, 14, 11, 8, 9};
    FileDialogRequest request;
    request.save = true;
    request.title = TranslateKey(QStringLiteral("SaveChart"));
    request.filters = {TranslateKey(QStringLiteral("PdfFilter")), QStringLiteral("SVG|*.svg"),
                       QStringLiteral("PNG|*.png"), QStringLiteral("JPEG|*.jpg;*.jpeg"), QStringLiteral("Bitmap|*.bmp"),
                       QStringLiteral("TIFF|*.tif;*.tiff"), QStringLiteral("GIF|*.gif"),
                       QStringLiteral("Enhanced MetaFile|*.emf"), QStringLiteral("Windows MetaFile|*.wmf")};
    for (int i = 0; i < 9; ++i)
        if (codes[i] == code)
            request.filterIndex = i + 1;
    request.defaultExtension = QString::fromLatin1(extensions[request.filterIndex - 1]);
    request.fileName = GetCurrentOutputTitle() + u'.' + request.defaultExtension;
    QStringList known;
    for (const char* e : extensions)
        known << QString::fromLatin1(e);
    FileDialogAnswer answer;
    if (!ChooseFileToWrite(request, answer, known))
        return false;
    const QString path = answer.path;
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"pdf" && !ShrinkPosterForPdf())
        return false;
    if (ext == u"emf" || ext == u"wmf") {
        // frame pictures other than EMF, or transparent standard pictures,
        // do not come out as they are shown (the metafile is written anyway)
        const TFrameDesign& design = CurrentFrameDesign();
        const TOptions& o = Options();
        if (!design.MalePicture.endsWith(u".emf") || !design.FemalePicture.endsWith(u".emf") ||
            (o.UseDefaultPic && o.DefPicBgTransparent)) {
            const QString key = QStringLiteral("GraphicsProblemWithMetaFile");
            ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONINFORMATION, key);
        }
    }
    QSize size;
    if (IsChartPictureSuffix(ext)) {
        TBildgroesseForm& dialog = BildgroesseForm();
        const QSize recommended = RecommendedPictureSize(g_lastChart->SizePx);
        dialog.PixelWidth = recommended.width();
        dialog.PixelHeight = recommended.height();
        dialog.WidthMm = g_lastSizes.ChartWidthMm();
        dialog.HeightMm = g_lastSizes.ChartHeightMm();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        size = QSize(dialog.PixelWidth, dialog.PixelHeight);
    }
    if (!SaveChartFile(*g_lastChart, path, size, g_lastTitle))
        return false;
    AskOpenOutputFile(path);
    return true;
}

void FormatChartCommand()
{
    if (!g_lastChart || !g_lastPerson)
        return;
    TFormatForm& dialog = FormatForm();
    dialog.Sizes = g_lastSizes;
    // measured on the page the dialog names (the printer's, else the sheet
    // of the preview), always at the chart's own resolution: the screen's
    // would make every size three times too large
    const double dpiX = g_lastSizes.Device.DpiX > 0 ? g_lastSizes.Device.DpiX : ReferenceDpi();
    const double dpiY = g_lastSizes.Device.DpiY > 0 ? g_lastSizes.Device.DpiY : ReferenceDpi();
    dialog.Sizes.Device = PosterDevice(dpiX, dpiY);
    const bool fan = g_lastPage == cpFanChart;
    dialog.FrameWidthOfChart = fan ? ChartOptions().Fan.FrameWidth : ChartOptions().PosterFrameWidth;
    dialog.FanChart = fan;
    dialog.PrinterPortrait = Options().Ausrichtung != 1;
    TPageDevice printer;
    if (PagePrinterHooks.ReferenceDevice)
        printer = PagePrinterHooks.ReferenceDevice(poPortrait);
    dialog.PrinterNameText = printer.IsPrinter && !printer.Name.isEmpty() ? printer.Name
                                                                          : TranslateKey(QStringLiteral("NoPrinter"));
    QPrinter* device = printer.IsPrinter ? GetPrinter() : nullptr;
    dialog.PaperNameText = (device ? device->pageLayout() : DefaultPageLayout()).pageSize().name();
    if (dialog.exec() != QDialog::Accepted)
        return;
    Options().Ausrichtung = dialog.ChosenPortrait ? 0 : 1;
    if (fan) {
        ChartOptions().Fan.FrameWidth = dialog.ChosenFrameWidth;
        Options().fcRahmenBreite = dialog.ChosenFrameWidth;
    } else {
        ChartOptions().PosterFrameWidth = dialog.ChosenFrameWidth;
        Options().RahmenBreite = dialog.ChosenFrameWidth;
    }
    g_lastSizes.RequestedWidth = dialog.FixedChartWidth;
    g_lastSizes.RequestedHeight = dialog.FixedChartHeight;
    ShowChart(g_lastPage, g_lastPerson, false);
}

void BuildChartKindMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    TTafelDruckForm& form = TafelDruckForm();
    for (const int page : form.TreePageOrder()) {
        QAction* action = menu->addAction(form.Pages()->tabText(page) + QStringLiteral("..."));
        action->setObjectName(QStringLiteral("ChartKind%1").arg(page));
        action->setData(page + 1);
        QObject::connect(action, &QAction::triggered, [page] {
            const TOutputKind kind = page == cpAncestorPages || page == cpFanChartPages ? TOutputKind::ChartPages
                                                                                        : TOutputKind::Poster;
            OutputDispatch().Run({kind, page, TOutputTarget::Preview, false, QStringLiteral("Tafel1")});
        });
    }
}

void InstallChartCommands(QHash<QString, std::function<void()>>& commands)
{
    // posters and chart pages reach their preview through the dispatch; a
    // re-run draws the last chart again for the same person
    const TOutputRunner run = [](const TOutputRequest& request) {
        if (request.Rerun)
            return g_lastPage >= 0 && ShowChart(g_lastPage, g_lastPerson, false);
        if (TMainForm* main = MainForm())
            main->CloseStartScreens();
        TellWhenNoPrinterFound();
        TTafelDruckForm& dialog = TafelDruckForm();
        // the dialog opens on the page shown last: a menu's chart kind is that page
        const int shownBefore = ChartPageIndex();
        if (request.Page >= 0)
            ChartPageIndex() = request.Page;
        if (dialog.exec() != QDialog::Accepted) {
            ChartPageIndex() = shownBefore;
            return false;
        }
        if (!WaitForPrinterProbe())
            return false;
        return ShowChosenChart(dialog.ActivePage());
    };
    OutputDispatch().Install(TOutputKind::Poster, run);
    OutputDispatch().Install(TOutputKind::ChartPages, run);
    commands.insert(QStringLiteral("TBTafelDrucken"), [] {
        OutputDispatch().Run({TOutputKind::Poster, -1, TOutputTarget::Preview, false, QStringLiteral("TBTafelDrucken")});
    });
}

}  // namespace wzk
