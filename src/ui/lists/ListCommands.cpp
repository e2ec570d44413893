#include "ui/lists/ListCommands.h"

#include "core/CoreMessages.h"
#include "core/FactTitles.h"
#include "core/PersonList.h"
#include "lists/AncestorList.h"
#include "lists/DataLists.h"
#include "lists/DescendantList.h"
#include "lists/EventList.h"
#include "lists/FamilyFactsList.h"
#include "lists/GenerationTables.h"
#include "lists/RecordLists.h"
#include "lists/WitnessLists.h"
#include "lists/TaskList.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "lists/PersonPages.h"
#include "fileio/FileTypes.h"
#include "fileio/OpenDispatcher.h"
#include "render/OutputDispatch.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"
#include "settings/OutputFiles.h"
#include "ui/books/BookOutputCommands.h"
#include "ui/lists/CSSSelectForm.h"
#include "ui/lists/HTMLOptionenForm.h"
#include "ui/lists/ListDruckForm.h"
#include "ui/lists/PrintDialogForm.h"
#include "ui/main/MainForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/widgets/FormSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QTreeWidgetItem>

namespace wzk {

namespace {

bool IsAncestorPage(int page)
{
    return page == 0 || page == 9 || page == 10 || page == 11;
}

// Lists of one person: the ancestor lists, the descendant list and the
// two generation tables.
bool NeedsProband(int page)
{
    return IsAncestorPage(page) || page == 1 || page == 12 || page == 19;
}

bool IsSheetPage(int page) { return page == 4 || page == 21; }

// The person question of a list of one person: the youngest person proposed
// for the ancestor lists, the oldest for the descendant lists.
int ProbandPurposeOf(int page)
{
    if (IsAncestorPage(page) || page == 12)
        return cpYoungestPerson;
    return page == 1 || page == 19 ? cpOldestPerson : 0;
}

// Asks for the start person of the page's list; false when the question was
// cancelled or confirmed without a person (told).  Without data nothing is
// asked: the list itself says that no family is open.
bool AskListProband(int page, TPerson*& proband)
{
    const int purpose = ProbandPurposeOf(page);
    if (!purpose || !PersonListAnchor)
        return true;
    QString caption;
    if (page == 0)
        caption = TranslateKey(QStringLiteral("CreateAncestorList"));
    else if (page == 1)
        caption = TranslateKey(QStringLiteral("CreatePedigreeList"));
    else if (const QTreeWidgetItem* node = ListDruckForm().PageNode(page))
        caption = node->text(0);
    proband = ChoosePersonOrTell(purpose, caption);
    return proband != nullptr;
}

// A list for the printer's preview wants a printer to lay out its pages
// for: one to choose when printers exist but none is the default.  The
// place list needs none.
bool ListPrinterReady(int page)
{
    return page == 5 || TPrinterSelectForm::EnsurePrinter();
}

bool IsBuiltPage(int page)
{
    switch (page) {
    case 4: case 21: return true;
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 12: case 13: case 14: case 15: case 16:
    case 17: case 18: case 19: case 20: return true;
    default: return IsAncestorPage(page);
    }
}

// The options a page sets for its run, put back afterwards: the line kind
// too, or the siblings named in a later descendant list's title would
// depend on the list made before it.
class PageOptions {
public:
    explicit PageOptions(int page) : m_saved(Options())
    {
        TOptions& o = Options();
        o.Liste = page;
        switch (page) {
        case 0: o.Linie = 0; break;
        case 9:
            o.Linie = 0;
            o.GenArt = 2;
            o.GenLetzt = ListDruckForm().LastGenerations();
            o.Geschwister = 0;
            break;
        case 10: o.Linie = 1; o.GenArt = 0; o.Geschwister = o.SLGeschwisterauch ? 1 : 0; break;
        case 11: o.Linie = 2; o.GenArt = 0; o.Geschwister = o.MSGeschwisterauch ? 1 : 0; break;
        default: break;
        }
    }
    ~PageOptions()
    {
        TOptions& o = Options();
        o.Linie = m_saved.Linie;
        o.GenArt = m_saved.GenArt;
        o.GenLetzt = m_saved.GenLetzt;
        o.Geschwister = m_saved.Geschwister;
    }

private:
    TOptions m_saved;
};

// The shown list, made again for the save menu and after the options.
int g_shownPage = -1;
TPerson* g_shownProband = nullptr;

// The persons the shown list marked as a family file of their own.
bool SaveListedPersons()
{
    FileDialogRequest request;
    request.save = true;
    request.title = TranslateKey(QStringLiteral("Save"));
    request.folder = GetOutputFolder();
    request.fileName = GetCurrentOutputTitle() + QStringLiteral(".wzk");
    request.filters = {TranslateKey(QStringLiteral("WzkFilter"))};
    request.defaultExtension = QStringLiteral("wzk");
    FileDialogAnswer answer;
    if (!ChooseFileToWrite(request, answer))
        return false;
    const BusyScope busy;
    return SaveMarkedListPersons(answer.path);
}

void SaveShownList(int format)
{
    if (format == 17) {
        SaveListedPersons();
        return;
    }
    if (g_shownPage < 0 || (NeedsProband(g_shownPage) && !g_shownProband))
        return;
    ListEngine().OutputFormat = format;
    // the list is made again for the file, on the dispatch's road
    if (OutputDispatch().Last().Kind == TOutputKind::List && OutputDispatch().CanRun(TOutputKind::List))
        OutputDispatch().Rerun(TOutputTarget::File);
    else
        BuildList(g_shownPage, g_shownProband, ltFile);
}

}  // namespace

bool BuildList(int page, TPerson* proband, int target)
{
    if (!IsBuiltPage(page) || IsSheetPage(page))
        return false;
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    if (!proband && NeedsProband(page)) {
        ShowPersonDoesNotExist();
        return false;
    }
    const PageOptions options(page);
    const TOptions& o = Options();
    switch (page) {
    case 1: return WriteDescendantListEntry(proband, target, o.Partner + 1, 0);
    case 2: return WriteDescendantFamilyList(proband, target, o.FLSortierung + 4, 0, ListRunChoices().FamilyFilter);
    case 3: return WriteEventList(target);
    case 5: return WritePlacesList(target);
    case 6: return WriteNamesList(target);
    case 8: return WriteTaskList(target);
    case 17: return WriteSourcesList(target, o.SrcSort);
    case 7: return WriteFamilyFactsList(target, o.FamilyFactsDetails, o.FamilyFactsGraphic);
    case 12: return CreateCompletenessList(proband, target, o.VAFarben, o.VAPersonenSumme, o.VADoppelte);
    case 13: return WriteGodparentList(target, o.TPSort);
    case 14: return WriteWitnessList(target, o.TZSort);
    case 15: return WriteCausesOfDeathList(target, o.TUSort);
    case 16: return CreateAddressList(target, o.AdrSort);
    case 18: return CreateChangeHistoryList(target, o.HistSort);
    case 19: return CreateDescendantSummaryList(proband, target, o.SNFarben, o.SNPersonendaten);
    case 20: return WriteReligionsList(target, o.RelSort);
    default: break;
    }
    const int kind = page == 10 || page == 11 ? 1 : Options().ALSortierung + 1;
    return WriteAncestorList(proband, target, kind);
}

bool ListeDruckenClick(int page)
{
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    TListDruckForm& form = ListDruckForm();
    if (page >= 0)
        Options().Liste = page;
    form.setWindowTitle(TranslateKey(QStringLiteral("CreateAList")));
    if (form.exec() != QDialog::Accepted || !WaitForPrinterProbe())
        return false;
    TPagePreviewForm* preview = MainPagePreview();
    if (!preview)
        return false;
    const int chosen = Options().Liste;
    // The sheets are documents: their choice dialogs, then the document preview.
    if (IsSheetPage(chosen))
        return RunSheetList(chosen);
    TPerson* proband = CurrentPerson;
    if (!AskListProband(chosen, proband) || !ListPrinterReady(chosen))
        return false;
    ListPagePrinter = &preview->PagePrinter();
    // list pages: no chart background on them
    preview->PagePrinter().Tag = 0;
    const bool made = BuildList(chosen, proband, ltPrinter);
    if (!made)
        return false;
    g_shownPage = chosen;
    g_shownProband = proband;
    preview->SetListSaveFormats(SaveShownList, chosen);
    ShowMainPagePreview(ListEngine().Title, [chosen, proband] {
        if (TPagePreviewForm* p = MainPagePreview()) {
            ListPagePrinter = &p->PagePrinter();
            BuildList(chosen, proband, ltPrinter);
        }
    });
    return true;
}

void RebuildListMenu()
{
    TMainForm* main = MainForm();
    QMenu* menu = main ? main->findChild<QMenu*>(QStringLiteral("Erstellen1")) : nullptr;
    if (!menu)
        return;
    ListDruckForm().BuildListMenu(menu, [](int page) {
        OutputDispatch().Run({TOutputKind::List, page, TOutputTarget::Preview, false, QStringLiteral("Erstellen1")});
    });
}

bool RunPrintDialog(TPagePrinter& printer)
{
    TPrintChoice choice;
    if (!RunPrintDialog(int(printer.PageCount()), int(printer.PageNumber()), false, choice))
        return false;
    printer.SetCopies(unsigned(choice.Copies));
    printer.SetCollate(choice.Collate);
    printer.SetPrintToPage(unsigned(choice.ToPage));
    printer.SetPrintFromPage(unsigned(choice.FromPage));
    return true;
}

void InstallListCommands(QHash<QString, std::function<void()>>& commands)
{
    TListDruckForm::PageAvailable = IsBuiltPage;
    // every list reaches its preview or file through the dispatch
    OutputDispatch().Install(TOutputKind::List, [](const TOutputRequest& request) {
        if (!request.Rerun)
            return ListeDruckenClick(request.Page);
        if (g_shownPage < 0)
            return false;
        if (request.Target == TOutputTarget::File)
            return BuildList(g_shownPage, g_shownProband, ltFile);
        TPagePreviewForm* preview = MainPagePreview();
        if (!preview)
            return false;
        ListPagePrinter = &preview->PagePrinter();
        return BuildList(g_shownPage, g_shownProband, ltPrinter);
    });
    commands.insert(QStringLiteral("TBListeDrucken"), [] {
        OutputDispatch().Run({TOutputKind::List, -1, TOutputTarget::Preview, false, QStringLiteral("TBListeDrucken")});
    });
    ListRunHooks().HtmlOptions = [](QString& title) {
        THTMLOptionenForm& form = HTMLOptionenForm();
        form.SetWebControlsVisible(false, false);
        form.Title->setText(title);
        if (form.exec() != QDialog::Accepted)
            return false;
        title = form.Title->text();
        return true;
    };
    ListRunHooks().SelectCssFile = [](const QString& path) { return CSSSelectForm().SelectCssFile(path); };
    // The person pages of the save menu ("HTMLSeite1", "HTMLWebsite1",
    // "WindowsHilfe1") and of the tool scripts.
    FileDispatchHooks.ShowHtmlOptions = [](int code) {
        THTMLOptionenForm& form = HTMLOptionenForm();
        form.SetWebControlsVisible(code == ppWebSite || code == ppHandheldSite, true);
        form.Title->setText(PersonPagesTitle());
        if (form.exec() != QDialog::Accepted)
            return false;
        PersonPagesTitle() = form.Title->text();
        return true;
    };
    FileDispatchHooks.ExportHelpOrWebPages = [](int code) { return ExportPersonPages(code, PendingFileName); };
}

}  // namespace wzk
