/*
 * Puts the page preview and the poster preview into their panels of the main window and routes the
 * window's paging, zoom and close commands to them. Callers first record pages in the preview's
 * page printer and then show the preview, handing over a function that records the same output
 * again. That function is kept in one shared place, where the options and the form's request to
 * recreate its output find it, until the preview closes or other output replaces it. Both forms
 * are made at first use and stay in their panels for later output.
 */
#include "ui/main/MainPreview.h"

#include "ui/main/MainForm.h"
#include "render/PagePrinter.h"
#include "render/PictureOnPage.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "ui/books/DocumentPreviewForm.h"
#include "ui/lists/ListCommands.h"
#include "ui/options/OptionenForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/preview/PagePreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PosterPreviewForm.h"
#include "ui/preview/PrinterProbe.h"

#include <QImage>
#include <QPointer>
#include <QLayout>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The panels own the forms. These pointers turn null when a panel deletes its form, so handlers
// that run later test them first.
QPointer<TPagePreviewForm> g_preview;
QPointer<TPosterPreviewForm> g_poster;
// What the shown output is made from again after printer setup and options.
std::function<void()> g_remake;

// Dropping the remake function also releases what it captured, such as the navigator's picture,
// and keeps a later options change from drawing output that is no longer shown.
void ClosedPreview()
{
    g_remake = nullptr;
    if (g_preview)
        g_preview->SetListSaveFormats(nullptr);
    if (TMainForm* main = MainForm())
        main->ShowPreviewPanel(nullptr);
}

// The options dialog on the print design page unless it shows the list page;
// after OK the output is made again.
void PreviewOptions()
{
    const int page = OptionenForm().CurrentPage() == opDruckenListen ? opDruckenListen : opDruckenAllgemein;
    // The preview is tested after the dialog has returned, because it could have been deleted
    // while the dialog was open.
    if (ShowOptionsDialog(page) != QDialog::Accepted || !g_preview)
        return;
    if (g_remake)
        g_remake();
    g_preview->ShowPages();
}

// A hidden preview ignores the command, so the router's keys have no effect on it while the
// navigator is shown.
void RunOnPreview(void (TPagePreviewForm::*handler)())
{
    if (g_preview && g_preview->isVisible())
        (g_preview->*handler)();
}

}  // namespace

TPagePreviewForm* MainPagePreview()
{
    TMainForm* main = MainForm();
    if (!main)
        return nullptr;
    // The parent is compared as well, so a form sitting in another main window's panel is not
    // handed out. The early return also keeps the panel from getting a second layout, which Qt
    // would refuse.
    if (g_preview && g_preview->parentWidget() == main->PrintPreviewPanel())
        return g_preview;
    // The page printer lays out its pages on the printer's page.
    AwaitPrinterProbe();
    QWidget* panel = main->PrintPreviewPanel();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    g_preview = new TPagePreviewForm(panel);
    layout->addWidget(g_preview);
    g_preview->Preview()->SetShowMargins(Options().ShowMargins);
    g_preview->OnClosed = ClosedPreview;
    // The function is looked up when the form asks for it, so this handler, set once, serves
    // whatever output is shown later.
    g_preview->OnRecreateOutput = [] {
        if (g_remake)
            g_remake();
    };
    g_preview->OnOptions = PreviewOptions;
    g_preview->ChoosePrintSettings = RunPrintDialog;
    return g_preview;
}

void ShowMainPagePreview(const QString& title, std::function<void()> remake)
{
    TPagePreviewForm* preview = MainPagePreview();
    if (!preview)
        return;
    // The pages must already be recorded here: the function is only stored, not run, and ShowPages
    // below shows what the page printer holds.
    g_remake = std::move(remake);
    preview->DocumentTitle = title;
    ApplyFormTexts(preview);  // in the language of now
    MainForm()->ShowPreviewPanel(MainForm()->PrintPreviewPanel());
    preview->show();
    // The whole-page zoom needs the preview's final size.
    MainForm()->PrintPreviewPanel()->layout()->activate();
    // The outer layout goes first because it gives the form its size; the form's own layout then
    // divides that size among its parts.
    preview->layout()->activate();
    preview->ShowPages();
}

TPosterPreviewForm* MainPosterPreview()
{
    TMainForm* main = MainForm();
    if (!main)
        return nullptr;
    // Same rule as in MainPagePreview: one form for each panel, reused while it has this parent.
    if (g_poster && g_poster->parentWidget() == main->PaintPreviewPanel())
        return g_poster;
    AwaitPrinterProbe();
    QWidget* panel = main->PaintPreviewPanel();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    g_poster = new TPosterPreviewForm(panel);
    layout->addWidget(g_poster);
    g_poster->OnClosed = [] {
        if (TMainForm* m = MainForm())
            m->ShowPreviewPanel(nullptr);
    };
    return g_poster;
}

void ShowMainPosterPreview(std::shared_ptr<TRecordedPage> chart, const QString& title)
{
    TPosterPreviewForm* poster = MainPosterPreview();
    if (!poster)
        return;
    ApplyFormTexts(poster);
    MainForm()->ShowPreviewPanel(MainForm()->PaintPreviewPanel());
    poster->show();
    MainForm()->PaintPreviewPanel()->layout()->activate();
    poster->layout()->activate();
    // The chart comes last, when both layouts have given the form its final size, since the
    // whole-chart zoom depends on it.
    poster->SetChart(std::move(chart), title);
}

void PreviewNavigatorPicture(const QImage& picture)
{
    TPagePreviewForm* preview = MainPagePreview();
    if (!preview)
        return;
    preview->SetListSaveFormats(nullptr);
    // PrinterSetupCommand stores the chart orientation only for Tag 1, so 0 keeps a printed
    // picture from changing it.
    preview->PagePrinter().Tag = 0;  // no chart page
    // The picture is captured by value and so outlives the caller's image; QImage shares its
    // pixels, which makes the copy cheap.
    const auto record = [picture] {
        if (g_preview)
            RecordPictureOnPage(g_preview->PagePrinter(), picture);
    };
    record();
    ShowMainPagePreview(TranslateKey(QStringLiteral("NavigatorPrintTitle")), record);
}

void PreviewDrawing(const QString& title, std::function<std::shared_ptr<TRecordedPage>()> remake)
{
    TPagePreviewForm* preview = MainPagePreview();
    if (!preview || !remake)
        return;
    preview->SetListSaveFormats(nullptr);
    preview->PagePrinter().Tag = 0;  // one drawing, not chart pages
    const auto record = [remake] {
        if (!g_preview)
            return;
        // When remake returns null, nothing is recorded and the page printer keeps what it held.
        if (const std::shared_ptr<TRecordedPage> drawing = remake())
            RecordDrawingOnPage(g_preview->PagePrinter(), *drawing);
    };
    // This first run fills the page; the same function is then handed over for later runs.
    record();
    ShowMainPagePreview(title, record);
}

void PrinterSetupCommand()
{
    TPagePreviewForm* preview = g_preview;
    // The dialog starts from the orientation of the existing preview, else from the stored option,
    // where 1 means landscape.
    bool landscape = preview ? preview->PagePrinter().Orientation() == poLandscape
                             : Options().Ausrichtung == 1;
    if (!RunPrinterSetup(MainForm(), landscape))
        return;
    Options().Ausrichtung = landscape ? 1 : 0;
    if (preview) {
        // chart pages keep the orientation for the next chart too
        if (preview->isVisible() && preview->PagePrinter().Tag == 1)
            Options().TPLandscape = landscape;
        preview->PagePrinter().SetOrientation(landscape ? poLandscape : poPortrait);
    }
}

void ApplyPreviewMargins()
{
    // Without a preview there is nothing to do, since MainPagePreview reads the option when it
    // makes the form.
    if (g_preview)
        g_preview->Preview()->SetShowMargins(Options().ShowMargins);
}

// The order of the blocks matters, because a later insert replaces the earlier command of that
// name. TBBigger, for example, ends up asking the document preview first, then a visible poster,
// then a visible page preview. A repeated call does not stack the wrappers, as the first loop sets
// all nine wrapped names afresh.
void InstallMainPreviewCommands(QHash<QString, std::function<void()>>& commands)
{
    commands.insert(QStringLiteral("Druckereinrichten1"), PrinterSetupCommand);
    const struct {
        const char* name;
        void (TPagePreviewForm::*handler)();
    } keys[] = {{"PPClose", &TPagePreviewForm::PPCloseClick},   {"PPLeft", &TPagePreviewForm::PPLeftClick},
                {"PPRight", &TPagePreviewForm::PPRightClick},   {"PPTLeft", &TPagePreviewForm::PPTLeftClick},
                {"PPTRight", &TPagePreviewForm::PPTRightClick}, {"TBPPLeft", &TPagePreviewForm::PPLeftClick},
                {"TBPPRight", &TPagePreviewForm::PPRightClick}, {"TBBigger", &TPagePreviewForm::TBBiggerClick},
                {"TBSmaller", &TPagePreviewForm::TBSmallerClick}};
    for (const auto& k : keys) {
        // The member pointer is copied because the table is local and gone when the command runs.
        const auto handler = k.handler;
        commands.insert(QString::fromLatin1(k.name), [handler] { RunOnPreview(handler); });
    }
    // the poster preview answers the close and zoom keys while it shows
    const struct {
        const char* name;
        void (TPagePreviewForm::*page)();
        void (TPosterPreviewForm::*poster)();
    } both[] = {{"PPClose", &TPagePreviewForm::PPCloseClick, &TPosterPreviewForm::PPCloseClick},
                {"TBBigger", &TPagePreviewForm::TBBiggerClick, &TPosterPreviewForm::TBBigger2Click},
                {"TBSmaller", &TPagePreviewForm::TBSmallerClick, &TPosterPreviewForm::TBSmaller2Click}};
    for (const auto& k : both) {
        const auto page = k.page;
        const auto poster = k.poster;
        commands.insert(QString::fromLatin1(k.name), [page, poster] {
            if (g_poster && g_poster->isVisible())
                (g_poster->*poster)();
            else
                RunOnPreview(page);
        });
    }
    // the poster's own zoom keys and wheel
    for (const auto& [name, zoom] : {std::pair{"TBBigger2", &TPosterPreviewForm::TBBigger2Click},
                                     std::pair{"TBSmaller2", &TPosterPreviewForm::TBSmaller2Click}}) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        const auto run = zoom;
        commands.insert(QString::fromLatin1(name), [run] {
            if (g_poster && g_poster->isVisible())
                (g_poster->*run)();
        });
    }
    // the document preview answers the paging, zoom and close keys while it shows
    for (const char* name : {"PPClose", "PPLeft", "PPRight", "PPTLeft", "PPTRight", "TBPPLeft", "TBPPRight", "TBBigger",
                             "TBSmaller"}) {
        const QString command = QString::fromLatin1(name);
        // Taken before the insert below, which would otherwise overwrite the command it has to
        // fall back on.
        const std::function<void()> previous = commands.value(command);
        commands.insert(command, [command, previous] {
            if (!RunDocumentPreviewCommand(command) && previous)
                previous();
        });
    }
}

}  // namespace wzk
