#include "app/AppWiring.h"

#include "ui/lists/ListCommands.h"
#include "ui/books/BookCommands.h"
#include "ui/books/BookOutputCommands.h"
#include "ui/main/LanguageSwitch.h"
#include "ui/charts/ChartCommands.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/main/MainForm.h"
#include "ui/main/MainPreview.h"
#include "ui/main/MainToolBarCommands.h"
#include "ui/navigator/Navigator.h"
#include "ui/quality/GroupWiring.h"
#include "ui/quality/MergeWiring.h"
#include "ui/main/SearchFilesForm.h"
#include "ui/main/WillkommenForm.h"
#include "ui/research/ResearchWiring.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PosterPreviewForm.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/GoToForm.h"
#include "ui/search/SearchWiring.h"
#include "ui/quality/PlausiForm.h"
#include "ui/quality/QualityCommands.h"
#include "books/BookFrame.h"
#include "books/BookSheets.h"
#include "core/FactTitles.h"
#include "core/MediaAttach.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PersonList.h"
#include "core/SortData.h"
#include "lists/ListEngine.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/MediaWidgets.h"
#include "core/RelativeLinks.h"
#include "ui/editor/RelativeDialogs.h"
#include "fileio/RecoveryCopy.h"
#include "platform/InstanceLock.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/PrintTargets.h"
#include "ui/widgets/SmallForms.h"
#include "settings/OptionMap.h"
#include "settings/ProgramFileTypes.h"
#include "ui/options/OptionenForm.h"
#include "ui/places/OrtsverwaltungForm.h"
#include "ui/managers/AdressenForm.h"
#include "ui/managers/PicViewForm.h"
#include "ui/managers/QuellenverwaltungForm.h"
#include "managers/PlaceRecords.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>

namespace wzk {

namespace {

// One of these top-level windows is shown.
bool TopLevelWindowShown(std::initializer_list<const char*> names)
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (const char* name : names)
                if (w->objectName() == QLatin1String(name))
                    return true;
    return false;
}

// What the main window shows, for the output's title (the proposed name
// of a saved output).
TOutputView CurrentOutputView()
{
    TOutputView view;
    TMainForm* main = MainForm();
    if (!main)
        return view;
    view.chartPage = ChartPageIndex();
    if (main->PaintPreviewPanel()->isVisible()) {
        view.chartPreviewVisible = true;
        view.chartPreviewTag = LastChartPage();
        view.chartTitle = LastChartTitle();
        // a chart without headline goes by its kind
        if (view.chartTitle.isEmpty())
            if (const TPosterPreviewForm* poster = MainPosterPreview())
                view.chartTitle = poster->Title();
    } else if (main->DocPreviewPanel()->isVisible()) {
        view.bookPreviewVisible = true;
        view.pagePrinterTag = PreviewShowsBook() ? 2 : 0;
        view.listTitle = OutputTitle;
    } else if (TPagePreviewForm* pages = main->PrintPreviewPanel()->isVisible() ? MainPagePreview() : nullptr) {
        view.pagePrinterTag = pages->PagePrinter().Tag;
        if (view.pagePrinterTag == 1)
            view.chartTitle = pages->ChartTitle;
        else
            view.listTitle = ListEngine().Title;
    }
    if (Options().Liste == 4) {
        const QList<TPerson*> sheets = PersonenAuswahlForm2().CheckedPersons();
        if (sheets.size() == 1)
            view.singleSheetPerson = GetPersonDisplayName(sheets.first());
    }
    return view;
}

// The progress bar of the status line follows the background copy.
void ShowCopyProgress()
{
    // Once per main window: the connections go with the window's bar.
    static QPointer<QProgressBar> connected;
    TMainForm* main = MainForm();
    if (!main || connected == main->ProgressBar())
        return;
    QProgressBar* bar = main->ProgressBar();
    connected = bar;
    TRecoveryCopies& copies = RecoveryCopies();
    QObject::connect(&copies, &TRecoveryCopies::CopyStarted, bar, [bar] {
        bar->setValue(0);
        bar->show();
    });
    QObject::connect(&copies, &TRecoveryCopies::CopyProgress, bar, &QProgressBar::setValue);
    QObject::connect(&copies, &TRecoveryCopies::CopyEnded, bar, &QProgressBar::hide);
}

void FillWelcomeActions()
{
    TWelcomeActions& a = WillkommenForm().Actions;
    a.RecentFiles = [] { return MainForm() ? MainForm()->RecentFiles() : QStringList(); };
    a.OpenFileByName = [](const QString& path) { return MainForm() && MainForm()->OpenFileByName(path); };
    a.NewFamily = [] {
        if (MainForm())
            MainForm()->DateiNeuClick();
    };
    // A cancelled dialog keeps the welcome window.
    a.OpenFromMenu = [](int formatCode) { return MainForm() && MainForm()->OpenFromMenu(formatCode, QString()); };
    a.SearchFamilyFiles = [] {
        TSearchFilesForm form(MainForm());
        return form.exec() == QDialog::Accepted ? form.ChosenFile : QString();
    };
    a.InputTips = [] { ShowHelpTopic(510); };
    a.HelpContents = [] { ShowHelpTopic(0); };
    a.HasHelpFile = [] { return !HelpFilePath().isEmpty(); };
    // The web pages are the Help menu's commands.
    const auto command = [](const char* name) {
        return [name] {
            if (const auto run = MainFormHooks().Commands.value(QString::fromLatin1(name)))
                run();
        };
    };
    a.HomePage = command("WurzelkorbHomepage");
    a.SupportPage = command("WurzelkorbSupportHomepage");
}

}  // namespace

void ApplyChangedOptions(const TOptionsApplied& what)
{
    if (what.autoSave)
        RecoveryCopies().ApplyOptions();
    // The surname display mode is part of the person list's sort key.
    if (what.resortPersons && PersonListAnchor)
        SortData(true, false);
    // Lists of persons show names in the new form at their next show.
    if (what.refreshPersonWindows)
        MarkSelectionWindowsStale(true);
    if (what.rebuildNameSearch)
        PersSuche2Form().ResetList();
    if (what.showMarginsChanged)
        ApplyPreviewMargins();
    TMainForm* main = MainForm();
    if (!main)
        return;
    const QAction* internet = main->findChild<QAction*>(QStringLiteral("TBInternet"));
    if (what.showInternetSymbol && internet && internet->isVisible() != *what.showInternetSymbol)
        ShowInternetSymbolClick(main);
    // The tool bar's look follows BigIcons and IconText.
    ApplyToolbarLook(main);
    if (what.namesChanged || what.personTextChanged || what.resortPersons)
        main->UpdateCaptionAndCount();
}

bool ChooseInputMode()
{
    const int mode = TEingabeForm::AskInputMode ? TEingabeForm::AskInputMode(Options().InputMode, false) : -1;
    if (mode < 0)
        return false;
    Options().InputMode = mode;
    // The page codes of the editor's opening: 1 is the basics page in the
    // simple mode; read-only shows the life course, its only page.
    EingabeForm().OpenAtPage = mode == imSimple ? 1 : 0;
    return true;
}

void InstallNavigatorRelativeLinks()
{
    // Linking relatives in the person editor asks through its own dialogs.
    InstallRelativeDialogs();
    // The navigator's add clicks link through the same operations; each
    // gives back the relative linked, or null when nothing was.
    TNavigatorDialogs& d = NavigatorDialogs();
    d.LinkPartnership = [](TPerson* centre, int partnership) -> TPerson* {
        TRelativeLinker linker;
        linker.Current = centre;
        TPerson* r = linker.LinkPartnership(centre, partnership < centre->FamilyCount() ? partnership : -1);
        return r == centre ? nullptr : r;
    };
    d.AddParent = [](TPerson* child, const QString&, bool, int sexTag) -> TPerson* {
        TRelativeLinker linker;
        linker.Current = child;
        TPerson* r = linker.AddParent(child, sexTag == npmMother ? npmMother : npmFather);
        return r == child ? nullptr : r;
    };
    d.AddChild = [](TPerson* centre, TPerson* otherParent, int position) -> TPerson* {
        TRelativeLinker linker;
        linker.Current = centre;
        TPerson* r = linker.AddChild(centre, otherParent, -1, position);
        return r == centre ? nullptr : r;
    };
}

void InstallMainWindowServices()
{
    TMainFormHooks& h = MainFormHooks();
    InstallNavigatorHooks();
    InstallNavigatorRelativeLinks();
    h.RegisterFileAssociations = [](bool gedcom, bool native) {
        if (gedcom)
            RegisterGedcomFileType(false);
        if (native)
            RegisterNativeFileType(false);
    };
    h.RenewFileAssociations = [] { RegisterFileAssociationsAtStart(); };

    h.OfferRecoveryCopy = [](const std::function<void()>& closeSplash) {
        return FindRecoveryCopyAtStart(IsFirstInstance(), closeSplash);
    };
    h.StartRecoveryCopies = [] {
        ShowCopyProgress();
        StartRecoveryCopies();
        return RecoveryCopies().FileName();
    };
    h.StopRecoveryCopy = [] { RecoveryCopies().Finish(); };

    h.StartPrinterProbe = [] {
        StartPrinterProbe([] {
            InstallPagePrinterDevice();
            if (TMainForm* main = MainForm())
                main->PrinterProbeDone();
        });
    };

    h.ShowWelcomeWindow = [] {
        FillWelcomeActions();
        TWillkommenForm& form = WillkommenForm();
        form.Retranslate();
        form.show();
        form.raise();
        form.activateWindow();
    };
    h.WelcomeWindowVisible = [] { return WillkommenForm().isVisible(); };
    h.CloseWelcomeWindow = [] { WillkommenForm().hide(); };

    h.Commands.insert(QStringLiteral("Optionen1"), [] { ShowOptionsDialog(); });

    // The person editor: the new-person command and go-to open it.
    MainCommandDialogs().OpenPersonEditor = [](TPerson* person, bool newPerson) {
        // A new person opens where its data are typed: basics or facts page.
        if (newPerson)
            EingabeForm().OpenAtPage = 1;
        TEingabeForm::Edit(person);
    };
    // ---- navigator: the picture click opens the editor on the media page
    OtherCommandWindows().OpenEditorAtRecord = [](TPerson* person, TMyData* node, int startPage) {
        // Without a page of its own the record's kind chooses page and fact.
        if (startPage == 0 && node) {
            TEingabeForm::ShowPersonAtRecord(person, node);
            return;
        }
        EingabeForm().OpenAtPage = startPage;
        EingabeForm().OpenAtRecord = node;
        TEingabeForm::Edit(person);
    };
    // ---- end of the navigator block
    // From read-only mode a new person needs a mode in which it can be typed.
    MainCommandDialogs().AskInputMode = [] {
        if (TEingabeForm::AskInputMode) {
            const int mode = TEingabeForm::AskInputMode(Options().InputMode, true);
            if (mode >= 0)
                Options().InputMode = mode;
        }
    };
    // ---- place manager: the main window's places command, the editor's place links
    InstallPlaceManagerHooks();
    OtherCommandWindows().PlaceManager = [] {
        TOrtsverwaltungForm& form = OrtsverwaltungForm();
        TManagerResult r;
        if (form.Open() == QDialog::Accepted && form.ChosenPerson) {
            r.Person = form.ChosenPerson;
            r.PlaceName = form.ChosenPlace;
        }
        return r;
    };
    TEingabeForm::PlaceManagerAt = [](const QString& place) -> TPerson* {
        TOrtsverwaltungForm& form = OrtsverwaltungForm();
        return form.Open(place, 1) == QDialog::Accepted ? form.ChosenPerson : nullptr;
    };
    // ---- end of the place manager block
    // Go to on a media finding of a place or source: its manager at the media page.
    TPlausiForm::OpenRecordMedia = [](TMyData* record) {
        if (!record)
            return;
        if (record->GetTag() == u"SOUR") {
            TQuellenverwaltungForm& form = QuellenverwaltungForm();
            form.RequestedSource = record;
            form.StartTab = 3;
            form.Open();
        } else if (record->GetTag() == u"_LOC") {
            OrtsverwaltungForm().Open(record->GetValueByPath(u"NAME"), 4);
        }
    };
    // ---- source manager, address book and picture viewer: the main window's commands
    OtherCommandWindows().FillSourceManager = [] {
        TQuellenverwaltungForm& form = QuellenverwaltungForm();
        form.FillSourceList();
        return form.SourceCount();
    };
    OtherCommandWindows().SourceManager = [] {
        TQuellenverwaltungForm& form = QuellenverwaltungForm();
        form.ListPrefilled = true;
        TManagerResult r;
        if (form.Open() == QDialog::Accepted && form.ChosenPerson) {
            r.Person = form.ChosenPerson;
            if (form.ChosenSource)
                r.Node = r.Person->Data->FindDescendantWithValue(u"SOUR", form.ChosenSource->GetXrefId());
        }
        return r;
    };
    OtherCommandWindows().AddressManager = [] {
        TAdressenForm& form = AdressenForm();
        TManagerResult r;
        form.Execute();
        r.Print = form.ListWanted && !form.PersonToOpen;
        r.Person = form.PersonToOpen;
        r.Node = form.PersonToOpen ? form.CurrentFact : nullptr;
        return r;
    };
    OtherCommandWindows().PictureViewer = [](const QList<TPictureListEntry>& list, int& picture) {
        return PicViewForm().Run(list, picture);
    };
    // The person editor's citation commands: the source to edit alone, or a
    // new source started; a person picked there does not close the window.
    TFactSourceSheets::SourceManager = [](const TFactSourceSheets::TSourceManagerCall& call, TMyData*& chosen) {
        TQuellenverwaltungForm& form = QuellenverwaltungForm();
        form.JumpToPerson = false;
        form.RequestedSource = call.EditSource;
        form.StartNewSource = call.StartWithNewSource;
        const bool ok = form.Open() == QDialog::Accepted;
        chosen = ok ? form.ChosenSource : nullptr;
        return ok;
    };
    // ---- end of the source manager block
    // ---- main-window commands: input mode, help, family-file search
    OtherCommandWindows().InputMode = ChooseInputMode;
    // ---- end of the main-window command block
    TEingabeForm::ShowInNavigator = [](TPerson* person) {
        if (MainFormHooks().ShowPerson)
            MainFormHooks().ShowPerson(person);
        if (TMainForm* main = MainForm())
            main->UpdateCaptionAndCount();
    };
    // ---- person editor: closing through the title bar returns to the navigator's centre
    TEingabeForm::NavigatorCentre = []() -> TPerson* {
        TNavigator* navigator = Navigator();
        return navigator ? navigator->SlotPerson(1) : nullptr;
    };
    TEingabeForm::NavigatorPictureMedium = []() -> int {
        TNavigator* navigator = Navigator();
        TPerson* centre = navigator ? navigator->SlotPerson(1) : nullptr;
        return centre ? centre->MediaIndexOfImage(navigator->PictureNumber()) : -1;
    };
    // ---- end of the person editor's closing block
    h.NewPerson = [] {
        if (const auto command = MainFormHooks().Commands.value(QStringLiteral("BearbeitenPersoneingeben")))
            command();
    };
    h.Commands.insert(QStringLiteral("MenuItem1berWurzelkorb"), [] { InfoForm().exec(); });
    h.Commands.insert(QStringLiteral("Kalender1"), [] { KalenderForm().exec(); });
    // The page preview in the main window: the navigator's print shows its
    // page there, printing goes with progress and Cancel.
    InstallMainPreviewCommands(h.Commands);
    InstallChartCommands(h.Commands);
    // Lists: the list dialog, the list menu and the list run's dialogs.
    InstallListCommands(h.Commands);
    // Books: the book options dialog, the book menu and the book button.
    InstallBookCommands(h.Commands);
    h.RebuildOutputMenus = [] {
        RebuildListMenu();
        RebuildBookMenu();
    };
    // Sheets, and the books' builder behind the book dialog.
    InstallBookOutputCommands(h.Commands);
    NavigatorDialogs().PreviewPicture = PreviewNavigatorPicture;

    // The options dialog asks the main window about its online-search button
    // and opens the file properties on the originator page.
    OptionsDialogHooks().internetSymbolVisible = [] {
        const QAction* tb = MainForm() ? MainForm()->findChild<QAction*>(QStringLiteral("TBInternet")) : nullptr;
        return tb && tb->isVisible();
    };
    OptionsDialogHooks().openOriginator = [] {
        TEigenschaftenForm& form = EigenschaftenForm();
        if (auto* pages = form.findChild<QTabWidget*>())
            pages->setCurrentIndex(0);
        form.exec();
    };
    static const int optionsHandler = AddOptionsAppliedHandler(ApplyChangedOptions);
    Q_UNUSED(optionsHandler);

    // The plausibility check and the partner status: before the main
    // commands, which look for the partner-status hooks.
    InstallQualityCommands(h.Commands);
    // ---- the main window's edit, search and web-page commands
    // The duplicate search, its windows and the change history.
    InstallMergeWindows();
    // Group delete, the islands and the common ancestor.
    InstallGroupWindows();
    // Task manager, automatic tasks, statistics and plug-ins: before the
    // main commands, which look for their windows.
    InstallResearchWindows();
    InstallMainCommands();
    // The search and person dialogs where the commands and windows ask for them.
    InstallSearchDialogs();
    h.StartupUpdateCheck = [] { AutomaticUpdateCheck(); };
    // ---- end of the main window's commands

    OutputTitleHooks.CurrentView = CurrentOutputView;
    // A picture pasted while the person editor is open is named after its person.
    MediaAttachHooks.PersonEditorVisible = [] { return TopLevelWindowShown({"EingabeForm"}); };
    // The person editor and the place and source managers route their own
    // keys and drops.
    h.OwnRoutingWindowVisible = [] {
        return TopLevelWindowShown({"EingabeForm", "OrtsverwaltungForm", "QuellenverwaltungForm"});
    };
    MediaAttachHooks.SaveDataFile = [] {
        if (TMainForm* main = MainForm())
            main->DateiSpeichernClick();
    };
    InstallMediaAttachDialogs();
}

}  // namespace wzk
