/*
 * Builds the main window and drives the life of the loaded data: start-up, opening, saving,
 * closing and the routing of keys, wheel and drops to the page on show. A command action looks its
 * name up in the table of MainFormHooks() when it is triggered, so commands can be installed after
 * the menus are built. UpdateMenuStates weighs that table, the window's own handlers and the state
 * of the data, and has to run again after any of them changes. The order is constructor, FormShow,
 * then the timer that sets StartupDone; before that the window refuses to close. Shutdown runs
 * once, after the close is accepted.
 */
#include "ui/main/MainForm.h"
#include "ui/main/MainToolBarCommands.h"

#include "ui/charts/ChartCommands.h"
#include "ui/main/LanguageSwitch.h"
#include "ui/main/EveryForm.h"
#include "ui/main/LayoutCheck.h"
#include "ui/main/MruFileList.h"
#include "ui/main/SplashForm.h"
#include "base/Product.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/InterfaceLanguage.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "core/TagNames.h"
#include "base/Numbers.h"
#include "dates/DateFormat.h"
#include "fileio/FileTypes.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "fileio/GedcomReader.h"
#include "fileio/RecoveryCopy.h"
#include "fileio/Stamps.h"
#include "fileio/TinyTafel.h"
#include "ui/files/ImportReportForm.h"
#include "research/InternetSearch.h"
#include "platform/InstanceLock.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TranslationTemplate.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/OutputFiles.h"
#include "settings/TempFiles.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QSessionManager>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

namespace wzk {

// The table is a function static, so it exists from the first call on and callers share one
// object. Hooks may be empty; the code here tests a hook before it calls it.
TMainFormHooks& MainFormHooks()
{
    static TMainFormHooks hooks;
    return hooks;
}

namespace {

// Set by the constructor and cleared by the destructor. The functions hung into the dispatchers
// reach the window through it and do nothing while it is null.
TMainForm* g_mainForm = nullptr;

// The keys of the router: preview keys, then navigator keys.
constexpr int kPanelWidths[5] = {120, 180, 240, 200, 50};

QString FileNamePart(const QString& path) { return QFileInfo(path).fileName(); }

// Looks at what follows the last dot, without regard to case: "tree.old.GED" counts, "tree" does
// not. An empty path has no suffix and gives false, which sends a family that was never saved to
// the save-as way.
bool HasNativeOrGedcomExtension(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("wzk") || ext == QLatin1String("ged");
}

// Matches found online belong to the data that goes: the button loses its mark.
void ForgetOnlineMatches()
{
    if (InternetSearchHooks().SetButtonImage)
        InternetSearchHooks().SetButtonImage(QStringLiteral("internet_search"));
}

bool IsCsv(const QString& path) { return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0; }

// Asks the keyboard for its present state instead of the state of the last event, because at
// start-up no key event may have reached the program yet.
bool ShiftHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

}  // namespace

// Null before the window is constructed and after it is destroyed.
TMainForm* MainForm() { return g_mainForm; }

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    // Set before anything is built, so that code called from the rest of the constructor already
    // finds the window.
    g_mainForm = this;
    SetTemplateFormMaker(MakeEveryForm, PassingForms);
    setObjectName(QStringLiteral("MainForm"));
    resize(1024, 720);

    // The four pages share one stack, so a preview takes the place of the navigator. The event
    // filter and FormCloseQuery tell the mode of the window from the page that is shown.
    m_views = new QStackedWidget(this);
    m_views->setObjectName(QStringLiteral("_Views"));
    m_navigatorPanel = new QWidget(m_views);
    m_navigatorPanel->setObjectName(QStringLiteral("NavigatorPanel"));
    m_printPreviewPanel = new QWidget(m_views);
    m_printPreviewPanel->setObjectName(QStringLiteral("PrintPreviewPanel"));
    m_docPreviewPanel = new QWidget(m_views);
    m_docPreviewPanel->setObjectName(QStringLiteral("DocPreviewPanel"));
    m_paintPreviewPanel = new QWidget(m_views);
    m_paintPreviewPanel->setObjectName(QStringLiteral("PaintPreviewPanel"));
    for (QWidget* page : {m_navigatorPanel, m_printPreviewPanel, m_docPreviewPanel, m_paintPreviewPanel})
        m_views->addWidget(page);
    setCentralWidget(m_views);

    // Started at the end of FormShow. The half second lets the window come up before the remaining
    // start-up work in TippTimerTimer runs.
    m_tippTimer = new QTimer(this);
    m_tippTimer->setObjectName(QStringLiteral("TippTimer"));
    m_tippTimer->setInterval(500);
    m_tippTimer->setSingleShot(true);
    connect(m_tippTimer, &QTimer::timeout, this, &TMainForm::TippTimerTimer);
    // Runs only when no file is opened at the start; otherwise FormShow removes the splash itself
    // before reading.
    m_splashTimer = new QTimer(this);
    m_splashTimer->setObjectName(QStringLiteral("SplashTimer"));
    m_splashTimer->setInterval(1500);
    m_splashTimer->setSingleShot(true);
    connect(m_splashTimer, &QTimer::timeout, this, &TMainForm::SplashTimerTimer);
    // Repeats, unlike the other timers here. It gets its interval and its start in
    // UpdateMenuStates, since both depend on the options and on whether there is data.
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(m_autoSaveTimer, &QTimer::timeout, this, [] {
        if (MainFormHooks().WriteRecoveryCopy)
            MainFormHooks().WriteRecoveryCopy();
    });
    // Counts from the latest message, because ShowStatusMessage starts it anew.
    m_statusBarTimer = new QTimer(this);
    m_statusBarTimer->setObjectName(QStringLiteral("StatusBarTimer"));
    m_statusBarTimer->setInterval(20000);
    m_statusBarTimer->setSingleShot(true);
    connect(m_statusBarTimer, &QTimer::timeout, this, [this] {
        m_panels[4]->clear();
        statusBar()->clearMessage();
    });

    // The order matters: the tool buttons look up the menu actions they stand for by name, so the
    // menus must be there first. The status panels must exist before UpdateMenuStates below, which
    // writes the number of persons into panel 0.
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    UpdateCaption();
    ApplyFormFont(this);
    TranslateForm(this);
    // The result of findChild is used unchecked here and below. An item renamed in BuildMenus has
    // to be renamed at these places too, or the start ends in a null pointer.
    findChild<QAction*>(QStringLiteral("Zeichentabelle"))->setVisible(false);
    MainWindowShown = false;

    // One instance per user holds the recovery copy.
    IsFirstInstance = AcquireFirstInstanceLock();

    // The members bear the names of the functions and hide them, hence the wzk:: in front. They
    // keep the system's format for the whole run; the format in force can move away from it with
    // the loaded data, and CheckDateFormat compares the two.
    SystemDateSeparator = wzk::SystemDateSeparator();
    SystemShortDateFormat = NormalizeDateFormatPattern(wzk::SystemShortDateFormat());

    findChild<QAction*>(QStringLiteral("AlleBilderzeigen"))->setVisible(false);
    findChild<QAction*>(QStringLiteral("SearchUpdate"))->setVisible(true);

    m_mru->AutoSave = true;
    m_mru->OnItemClick = [this](const QString& path) { MRUFileListMRUItemClick(path); };
    m_mru->Load();
    // Comes after the resize above, so the default size stays when no usable placement was saved.
    RestoreWindowPlacement();

    // setChecked does not emit triggered, so this sets the mark without running
    // SetNavigatorVisible.
    findChild<QAction*>(QStringLiteral("Navigator1"))->setChecked(true);
    setAcceptDrops(true);
    TodayGedcomDate = GetTodayGedcomDate();

    // The dispatchers reach the window through their hooks.
    FileDispatchHooks.AddRecentFile = [](const QString& path) {
        // Goes through the global pointer and not through a captured this, so a call outside the
        // window's life has no effect.
        if (g_mainForm)
            g_mainForm->AddRecentFile(path);
    };
    // A file about to replace the data (not one added to it).
    FileDispatchHooks.PrepareForNewData = [] { ForgetOnlineMatches(); };
    // The first change of the data shows in the title at once.
    PersonListHooks.UpdateCaption = [] {
        if (g_mainForm)
            g_mainForm->UpdateCaption();
    };
    // Installed on the application, the filter sees the events of all its objects, dialogs
    // included. That is why eventFilter sorts out foreign events step by step.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // The session ends: unsaved work is asked for when the session lets
        // us, and the end is refused when it does not.
        if (!(HasData() && DataModified))
            return;
        // When the session allows no interaction, the question is skipped and the end refused at
        // once. A cancelled question or a failed save refuses it as well.
        if (!manager.allowsInteraction() || !AskSaveChanges(TSaveQuestion::Close))
            manager.cancel();
        // Hands the right to interact back, so that the session manager can let other programs ask
        // their questions.
        manager.release();
    });
    UpdateMenuStates();
}

TMainForm::~TMainForm()
{
    // The test keeps the pointer when it has meanwhile passed to another window.
    if (g_mainForm == this)
        g_mainForm = nullptr;
    // The hooks outlive the window, so they are emptied here.
    FileDispatchHooks.AddRecentFile = nullptr;
    FileDispatchHooks.PrepareForNewData = nullptr;
    PersonListHooks.UpdateCaption = nullptr;
    qApp->removeEventFilter(this);
}

// ---- building the window ------------------------------------------------------------

QAction* TMainForm::AddAction(QMenu* menu, const char* name, const QString& text, std::function<void()> handler,
                              const QKeySequence& shortcut)
{
    auto* action = new QAction(text, menu);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // An empty handler marks nothing: such an action counts as available only when its name is in
    // the command table. The test must come before the handler is moved into the connection.
    if (handler) {
        connect(action, &QAction::triggered, this, std::move(handler));
        m_ownCommand.insert(action, true);
    }
    menu->addAction(action);
    return action;
}

// The name is both the object name and the key of the command table. No handler goes to AddAction,
// so the action is not marked as the window's own, and a missing entry in the table leaves the
// item disabled.
QAction* TMainForm::CommandAction(QMenu* menu, const char* name, const QString& text, const QKeySequence& shortcut)
{
    const QString command = QString::fromLatin1(name);
    QAction* action = AddAction(menu, name, text, {}, shortcut);
    // Help beside the welcome window, the watch list and the input mode
    // leave the start windows open.
    static const QSet<QString> keepStartScreens = {QStringLiteral("TippszurEingabe"), QStringLiteral("OnlineManuals"),
                                                   QStringLiteral("Merkliste"), QStringLiteral("inputmode"),
                                                   QStringLiteral("HTML1")};
    // Decided once while the menu is built: false for "Merkliste", true for "Statistik". The
    // handler carries the result with it.
    const bool closes = !keepStartScreens.contains(command);
    connect(action, &QAction::triggered, this, [this, command, closes] {
        if (closes)
            CloseStartScreens();
        RunCommand(command);
    });
    return action;
}

// True means that a command was found and called, not that it succeeded. False, for a missing or
// empty entry, lets the key routing pass the key on to the widget that has the focus.
bool TMainForm::RunCommand(const QString& name)
{
    const auto it = MainFormHooks().Commands.constFind(name);
    if (it == MainFormHooks().Commands.constEnd() || !*it)
        return false;
    (*it)();
    return true;
}

// The object names given here are keys: the command table, the list in UpdateMenuStates and the
// findChild calls all use them. A changed name has to be changed in all those places, while the
// visible text may change freely.
void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    auto addMenu = [this, bar](const char* name, const QString& title) {
        auto* menu = new QMenu(title, this);
        menu->setObjectName(QString::fromLatin1(name));
        bar->addMenu(menu);
        return menu;
    };
    // The menu belongs to the window and not to its parent menu; being placed in the parent menu
    // does not change the owner.
    auto subMenu = [this](QMenu* parent, const char* name, const QString& title) {
        auto* menu = new QMenu(title, this);
        menu->setObjectName(QString::fromLatin1(name));
        parent->addMenu(menu);
        return menu;
    };

    // File
    m_datei = addMenu("Datei", QStringLiteral("&Datei"));
    AddAction(m_datei, "DateiNeu", QStringLiteral("&Neu"), [this] { DateiNeuClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    QMenu* open = subMenu(m_datei, "Dateiffnen1", QStringLiteral("Ö&ffnen"));
    struct OpenItem { const char* name; const char* text; int tag; };
    for (const OpenItem& item : {OpenItem{"Ahnendatei1", "&Wurzelkorb-Datei...", 1}, OpenItem{"GEDCOMDatei1", "&GEDCOM-Datei...", 2},
                                 OpenItem{"XML2", "XML-Datei...", 9}, OpenItem{"CSVDatei2", "&CSV-Datei...", 10},
                                 OpenItem{"Backupdatei1", "&Sicherungskopie...", 99}}) {
        // Copied for the handler, since the list the loop runs over is gone long before the item
        // is clicked. The same number becomes OpenDialogFileType in OpenFromMenu.
        const int tag = item.tag;
        QAction* a = AddAction(open, item.name, QString::fromUtf8(item.text), [this, tag] { OpenFromMenu(tag, QString()); },
                               tag == 1 ? QKeySequence(Qt::CTRL | Qt::Key_O) : QKeySequence());
        a->setData(tag);
    }
    findChild<QAction*>(QStringLiteral("XML2"))->setVisible(false);
    AddAction(m_datei, "DateiHinzufgen", QStringLiteral("&Hinzufügen..."), [this] { DateiHinzufgenClick(); });
    m_datei->addSeparator();
    AddAction(m_datei, "DateiSpeichern", QStringLiteral("&Speichern"), [this] { DateiSpeichernClick(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    QMenu* saveAs = subMenu(m_datei, "DateiSpeichernunter", QStringLiteral("Speichern &unter"));
    struct SaveItem { const char* name; const char* text; int tag; QMenu* menu; };
    QMenu* xml = nullptr;
    // The items are taken by value because the loop fills in the menu of some of them, and the
    // elements of the list itself are constant.
    for (SaveItem item : {SaveItem{"Ahnendatei2", "&Wurzelkorb-Datei...", 1, saveAs}, SaveItem{"GEDCOMDatei2", "&GEDCOM-Datei...", 2, saveAs},
                          SaveItem{"GEDCOMDateimitOptionen1", "GEDCOM-Datei mit Optionen...", 11, saveAs},
                          SaveItem{"WindowsHilfe1", "Hilfe-Quelltext...", 3, saveAs}, SaveItem{"HTMLSeite1", "&HTML-Seite...", 4, saveAs},
                          SaveItem{"HTMLWebsite1", "HTML-&Website...", 6, saveAs}, SaveItem{"TinyTafel1", "&TinyTafel...", 5, saveAs},
                          SaveItem{"CSVDatei1", "&CSV-Datei...", 10, saveAs}, SaveItem{"GedMLDatei1", "&GedML...", 8, nullptr},
                          SaveItem{"Gedcom601", "GEDCOM &XML 6.0...", 9, nullptr}}) {
        if (!item.menu) {
            // The XML submenu is made when the first item without a menu comes up and reused
            // afterwards: "GedMLDatei1" creates it, "Gedcom601" finds it. So it stands behind the
            // CSV item.
            if (!xml)
                xml = subMenu(saveAs, "XML1", QStringLiteral("&XML"));
            item.menu = xml;
        }
        // The handler needs its own copy of the number. SaveAs takes 1 for the program's own
        // format and 2 for GEDCOM; for the other kinds it offers to open the file it wrote.
        const int tag = item.tag;
        QAction* a = AddAction(item.menu, item.name, QString::fromUtf8(item.text), [this, tag] {
            CloseStartScreens();
            SaveAs(tag);
        });
        a->setData(tag);
    }
    // The hidden items stay in the menu, so a search by object name still finds them.
    for (const char* hidden : {"GEDCOMDateimitOptionen1", "WindowsHilfe1"})
        findChild<QAction*>(QString::fromLatin1(hidden))->setVisible(false);
    m_datei->addSeparator();
    CommandAction(m_datei, "DateiSuchen", QStringLiteral("Su&chen..."));
    AddAction(m_datei, "SendenperMail", QStringLiteral("Senden per &E-Mail..."), [this] { SendenperMailClick(); });
    CommandAction(m_datei, "Eigenschaften", QStringLiteral("Ei&genschaften..."));
    CommandAction(m_datei, "GedbasUpload", QStringLiteral("Upload zu GEDBAS..."), QKeySequence(Qt::CTRL | Qt::Key_U));
    CommandAction(m_datei, "Druckereinrichten1", QStringLiteral("&Drucker einrichten..."));
    m_datei->addSeparator();  // the recent files sit between the two
    m_fileSeparator = m_datei->addSeparator();
    m_fileSeparator->setObjectName(QStringLiteral("FileSeparator"));
    // Goes through close(), so the save question and Shutdown run just as they do when the
    // window's frame closes it.
    AddAction(m_datei, "DateiBeenden", QStringLiteral("&Beenden"), [this] {
        CloseStartScreens();
        close();
    });
    // Takes the separator to know where its entries go, so it can only be made once the separator
    // is in the menu.
    m_mru = new TMruFileList(m_datei, m_fileSeparator, this);

    // Edit
    QMenu* edit = addMenu("Bearbeiten", QStringLiteral("&Bearbeiten"));
    CommandAction(edit, "BearbeitenPersoneingeben", QStringLiteral("Person &eingeben..."), QKeySequence(Qt::Key_Insert));
    CommandAction(edit, "BearbeitenGehezu", QStringLiteral("&Gehe zu..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    CommandAction(edit, "BearbeitenGruppelschen", QStringLiteral("Gruppe &löschen..."));
    edit->addSeparator();
    CommandAction(edit, "Datenangleichen", QStringLiteral("Daten &korrigieren..."), QKeySequence(Qt::Key_F7));
    CommandAction(edit, "BearbeitenFehlendeVerbindungen", QStringLiteral("&Plausibilitätsprüfung..."));
    CommandAction(edit, "zumnchstenFehler1", QStringLiteral("&Fehlerperson aufrufen"));
    CommandAction(edit, "BearbeitenFamiliesortieren", QStringLiteral("Familie &sortieren..."));
    CommandAction(edit, "Verschmelzen", QStringLiteral("Personen &zusammenführen..."));
    edit->addSeparator();
    CommandAction(edit, "Quellenverwaltung", QStringLiteral("&Quellenverwaltung..."));
    CommandAction(edit, "Ortsverwaltung", QStringLiteral("&Ortsverwaltung..."));
    CommandAction(edit, "Aufgabenverwaltung", QStringLiteral("&Aufgabenverwaltung..."));
    CommandAction(edit, "Adressverwaltung", QStringLiteral("A&dressverwaltung..."));
    edit->addSeparator();
    CommandAction(edit, "Personentextkopieren", QStringLiteral("Personentext &kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C));

    // View
    QMenu* view = addMenu("Ansicht", QStringLiteral("&Ansicht"));
    QAction* navigator = AddAction(view, "Navigator1", QStringLiteral("&Navigator"), [this] { SetNavigatorVisible(true); });
    navigator->setCheckable(true);
    view->addSeparator();
    // These eight names must match the list in UpdateViewChecks. A name added only here would
    // never have its mark read back from the options; one added only there would be looked up in
    // vain.
    for (const auto& [name, text] : {std::pair{"nurRufnamenanzeigen1", "nur &Rufnamen anzeigen"},
                                     std::pair{"Vornamenzuerstanzeigen1", "&Vornamen zuerst anzeigen"},
                                     std::pair{"miNaviYearOnly", "nur &Jahreszahlen anzeigen"},
                                     std::pair{"PersonentextinKurzform1", "Personentext in &Kurzform"},
                                     std::pair{"Bildausblenden1", "&Bild ausblenden"},
                                     std::pair{"ShowMiniPics2", "&Miniaturbilder zeigen"},
                                     std::pair{"BigIconsItem2", "&Große Symbole"}, std::pair{"IconTextItem2", "&Symboltexte"}})
        CommandAction(view, name, QString::fromUtf8(text))->setCheckable(true);
    // The options dialog changes the same options: the checks are read
    // again whenever the menu opens.
    connect(view, &QMenu::aboutToShow, this, &TMainForm::UpdateViewChecks);
    view->addSeparator();
    // The start person and the colour coding, as in the navigator's popups.
    CommandAction(view, "zurStartpersongehen1", QStringLiteral("zur &Startperson gehen"));
    CommandAction(view, "SetNewColorCoding2", QStringLiteral("Farb&kodierung setzen"));
    CommandAction(view, "RemoveAllColorCoding2", QStringLiteral("Farbkodierung &entfernen"));
    CommandAction(view, "GotoColorCodingPerson2", QStringLiteral("zur Farbkodierungs&person gehen"));
    view->addSeparator();
    // This item and the next share Ctrl+M. The constructor hides this one, and Qt leaves the
    // shortcut of an invisible action inactive, so the key reaches the second. With both visible
    // the key would be ambiguous.
    CommandAction(view, "AlleBilderzeigen", QStringLiteral("Alle &Bilder/Dateien zeigen..."), QKeySequence(Qt::CTRL | Qt::Key_M));
    CommandAction(view, "AlleProfilbilderzeigen", QStringLiteral("Alle &Profilbilder zeigen..."), QKeySequence(Qt::CTRL | Qt::Key_M));
    CommandAction(view, "InselnZeigen", QStringLiteral("&Inseln zeigen..."));
    CommandAction(view, "Aenderungshistorie", QStringLiteral("Ä&nderungshistorie..."));
    CommandAction(view, "Merkliste", QStringLiteral("&Merkliste..."), QKeySequence(Qt::CTRL | Qt::Key_W));

    // Outputs
    QMenu* lists = addMenu("Liste", QStringLiteral("&Erstellen"));
    for (const auto& [name, text] : {std::pair{"Erstellen1", "&Liste"}, std::pair{"Tafel1", "&Tafel"}, std::pair{"Buch1", "Buch"}}) {
        QMenu* sub = subMenu(lists, name, QString::fromUtf8(text));
        // The underscore keeps this action out of the general loop of UpdateMenuStates. That
        // method enables these menus separately, through the name of the menu itself, because they
        // also need entries.
        sub->menuAction()->setObjectName(QStringLiteral("_") + QString::fromLatin1(name) + QStringLiteral("Action"));
        if (qstrcmp(name, "Tafel1") == 0) {
            // This menu gets its entries when it opens, so it can be empty until then. The
            // property below tells UpdateMenuStates to count it as filled and to leave its entries
            // alone.
            connect(sub, &QMenu::aboutToShow, sub, [sub] { BuildChartKindMenu(sub); });
            sub->setProperty("wzkFillsWhenShown", true);
        }
    }
    CommandAction(lists, "Navigatordrucken1", QStringLiteral("&Navigator drucken..."));
    CommandAction(lists, "NavigatorfarbeFestlegen1", QStringLiteral("Navigator&farbe festlegen..."));

    // Search
    QMenu* search = addMenu("Suchen", QStringLiteral("&Suchen"));
    CommandAction(search, "SuchenSuchennach", QStringLiteral("&Suchen nach..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    CommandAction(search, "SuchenSuchenwiederholen", QStringLiteral("Suche &wiederholen"), QKeySequence(Qt::Key_F3));
    CommandAction(search, "SuchenErsetzen", QStringLiteral("&Ersetzen..."), QKeySequence(Qt::CTRL | Qt::Key_R));
    CommandAction(search, "SuchenKennzeichen", QStringLiteral("&Kennzeichen..."));
    CommandAction(search, "AnzeigenGemeinsamerVorfahr", QStringLiteral("&Gemeinsamer Vorfahr..."));
    CommandAction(search, "Internetsuche", QStringLiteral("&Internetsuche..."));

    // Extras
    QMenu* extras = addMenu("Extras", QStringLiteral("E&xtras"));
    CommandAction(extras, "Optionen1", QStringLiteral("&Optionen..."));
    CommandAction(extras, "AnpassenItem2", QStringLiteral("Symbolleiste &anpassen..."));
    CommandAction(extras, "inputmode", QStringLiteral("&Eingabemodus festlegen..."), QKeySequence(Qt::CTRL | Qt::Key_I));
    extras->addSeparator();
    CommandAction(extras, "Kalender1", QStringLiteral("&Kalender..."));
    CommandAction(extras, "Partnerstatus", QStringLiteral("&Partnerstatus..."));
    CommandAction(extras, "AutoAufgaben", QStringLiteral("Automatische &Aufgabenerstellung..."));
    CommandAction(extras, "Statistik", QStringLiteral("S&tatistik..."));
    CommandAction(extras, "Bildersuchen1", QStringLiteral("&Bilder/Dateien neu zuordnen..."));
    // The window's own command, not one from the table. Data read from a CSV file gets the plain
    // report, other data the full one; UpdateMenuStates enables the item only for a CSV file or
    // when GedcomSourceId is set.
    AddAction(extras, "GedcomImportReport", QStringLiteral("&Import-Bericht..."), [this] {
        CloseStartScreens();
        if (IsCsv(CurrentFileName))
            ImportReportForm().ShowPlainReport();
        else
            ImportReportForm().ShowReport();
    });
    CommandAction(extras, "Zeichentabelle", QStringLiteral("&Zeichentabelle..."));

    // Language: the items come from the language files.
    m_sprache = addMenu("Sprache", QStringLiteral("S&prache"));
    // The group is filled in FormShow by ActivateLanguage. Being exclusive, it takes the mark from
    // the old language when another is chosen, and one handler serves all its items.
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setObjectName(QStringLiteral("_LanguageGroup"));
    m_languageGroup->setExclusive(true);
    connect(m_languageGroup, &QActionGroup::triggered, this, &TMainForm::LanguageClick);

    // Help
    QMenu* help = addMenu("Hilfe", QStringLiteral("&Hilfe"));
    CommandAction(help, "MenuItemInhalt", QStringLiteral("&Inhalt"), QKeySequence(Qt::Key_F1));
    CommandAction(help, "TippszurEingabe", QStringLiteral("&Tipps zur Eingabe..."));
    AddAction(help, "Willkommen1", QStringLiteral("&Willkommen..."), [] {
        if (MainFormHooks().ShowWelcomeWindow)
            MainFormHooks().ShowWelcomeWindow();
    });
    CommandAction(help, "OnlineManuals", QStringLiteral("&Online-Handbücher"));
    CommandAction(help, "WurzelkorbHomepage", QStringLiteral("Wurzelkorb im &Internet"));
    CommandAction(help, "SearchUpdate", QStringLiteral("Nach &Updates suchen..."));
    help->addSeparator();
    CommandAction(help, "MenuItem1berWurzelkorb", QStringLiteral("Ü&ber Wurzelkorb..."));

    // Tools: the plug-ins join the photo album.
    m_tools = addMenu("Tools", QStringLiteral("&Tools"));
    // FormShow hands this menu to LoadPlugins after the language has been activated.
    CommandAction(m_tools, "HTML1", QStringLiteral("&HTML-Fotoalbum..."));
}

// With a like action the button triggers that menu item, so both run the same handler with the
// same preparations. Without one the caller must connect the button itself.
QAction* TMainForm::ToolAction(const char* name, const QString& hint, QAction* like, int icon, const char* theme)
{
    // A picture of the icon theme by meaning, so that no two commands look
    // alike; the style's own picture where the theme has none.
    QIcon picture = theme ? QIcon::fromTheme(QString::fromLatin1(theme)) : QIcon();
    if (picture.isNull())
        picture = style()->standardIcon(QStyle::StandardPixmap(icon));
    auto* action = new QAction(picture, hint, m_mainToolBar);
    action->setObjectName(QString::fromLatin1(name));
    if (like) {
        connect(action, &QAction::triggered, like, &QAction::trigger);
        // Copied at this moment, so the menu item must already be complete. The property in the
        // next line lets UpdateMenuStates look up the command under the menu item's name, since
        // the button has a name of its own.
        m_ownCommand.insert(action, m_ownCommand.value(like));
        action->setProperty("wzkLike", QVariant::fromValue(static_cast<QObject*>(like)));
    }
    m_mainToolBar->addAction(action);
    return action;
}

void TMainForm::BuildToolBar()
{
    m_mainToolBar = addToolBar(QStringLiteral("Symbolleiste"));
    m_mainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_mainToolBar->setMovable(false);
    m_mainToolBar->setIconSize(QSize(24, 24));
    // Returns null for an unknown name. ToolAction would then build a button with no command
    // behind it, so the names must match those in BuildMenus exactly.
    auto find = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };

    // The update notice leads the tool bar; it is no plain button and only
    // shows while a newer version is known.
    QAction* notice = ToolAction("TBUpdateNotice", QStringLiteral("Update"), nullptr, QStyle::SP_MessageBoxInformation, "software-update-available");
    // Marks the notice as different from the plain buttons, whose order the visibility string
    // follows. A new plain button changes that order and with it the meaning of the positions.
    notice->setProperty("wzkNotPlain", true);
    notice->setVisible(false);
    // The plain buttons in the order of the visibility string
    // (Allgemein/TBButtonVisibility6), captions first, hints second.
    QAction* open = ToolAction("TBDateiOeffnen", QStringLiteral("Öffnen"), nullptr, QStyle::SP_DialogOpenButton, "document-open");
    connect(open, &QAction::triggered, this, [this] { OpenFromMenu(0, QString()); });
    // The button has no menu item behind it, so it is marked by hand as AddAction does for menu
    // items. Without the mark UpdateMenuStates would disable it.
    m_ownCommand.insert(open, true);
    ToolAction("TBDateiSpeichern", QStringLiteral("Speichern"), find("DateiSpeichern"), QStyle::SP_DialogSaveButton, "document-save");
    m_mainToolBar->addSeparator();
    ToolAction("TBStartperson", QStringLiteral("Startperson"), nullptr, QStyle::SP_DirHomeIcon, "go-home")->setToolTip(QStringLiteral("zur Startperson"));
    ToolAction("TBPersonEingeben", QStringLiteral("Neu"), find("BearbeitenPersoneingeben"), QStyle::SP_FileIcon, "contact-new")->setToolTip(QStringLiteral("Person eingeben"));
    ToolAction("TBGeheZu", QStringLiteral("Gehe zu"), find("BearbeitenGehezu"), QStyle::SP_ArrowRight, "go-jump");
    m_mainToolBar->addSeparator();
    ToolAction("TBMerkliste", QStringLiteral("Merkliste"), find("Merkliste"), QStyle::SP_FileDialogListView, "bookmark-new");
    ToolAction("TBPlausi", QStringLiteral("Prüfung"), find("BearbeitenFehlendeVerbindungen"), QStyle::SP_MessageBoxWarning, "dialog-warning")->setToolTip(QStringLiteral("Plausibilitätsprüfung"));
    ToolAction("TBAngleichen", QStringLiteral("Korrigieren"), find("Datenangleichen"), QStyle::SP_BrowserReload, "edit-find-replace")->setToolTip(QStringLiteral("Daten korrigieren"));
    ToolAction("TBSortieren", QStringLiteral("Sortieren"), find("BearbeitenFamiliesortieren"), QStyle::SP_ArrowDown, "view-sort-ascending")->setToolTip(QStringLiteral("Familie sortieren"));
    m_mainToolBar->addSeparator();
    ToolAction("TBOrtsverwaltung", QStringLiteral("Orte"), find("Ortsverwaltung"), QStyle::SP_DirIcon, "emblem-web")->setToolTip(QStringLiteral("Ortsverwaltung"));
    ToolAction("TBQuellenverwaltung", QStringLiteral("Quellen"), find("Quellenverwaltung"), QStyle::SP_FileDialogDetailedView, "folder-documents")->setToolTip(QStringLiteral("Quellenverwaltung"));
    ToolAction("TBAufgabenverwaltung", QStringLiteral("Aufgaben"), find("Aufgabenverwaltung"), QStyle::SP_FileDialogInfoView, "x-office-calendar")->setToolTip(QStringLiteral("Aufgabenverwaltung"));
    ToolAction("TBAdressverwaltung", QStringLiteral("Adressen"), find("Adressverwaltung"), QStyle::SP_ComputerIcon, "x-office-address-book")->setToolTip(QStringLiteral("Adressverwaltung"));
    m_mainToolBar->addSeparator();
    ToolAction("TBListeDrucken", QStringLiteral("Liste"), nullptr, QStyle::SP_FileDialogListView, "format-justify-fill")->setToolTip(QStringLiteral("Listen"));
    ToolAction("TBTafelDrucken", QStringLiteral("Tafel"), nullptr, QStyle::SP_DesktopIcon, "x-office-presentation")->setToolTip(QStringLiteral("Tafeln"));
    ToolAction("TBBuchDrucken", QStringLiteral("Buch"), nullptr, QStyle::SP_DriveFDIcon, "accessories-dictionary")->setToolTip(QStringLiteral("Bücher"));
    m_mainToolBar->addSeparator();
    ToolAction("TBSuchenNach", QStringLiteral("Suchen"), find("SuchenSuchennach"), QStyle::SP_FileDialogContentsView, "edit-find")->setToolTip(QStringLiteral("Suchen nach"));
    ToolAction("TBKennzeichen", QStringLiteral("Kennzeichen"), find("SuchenKennzeichen"), QStyle::SP_DialogApplyButton, "emblem-default");
    ToolAction("TBInternet", QStringLiteral("Internet"), find("Internetsuche"), QStyle::SP_DriveNetIcon, "web-browser")->setToolTip(QStringLiteral("Internetsuche"));
    ToolAction("TBHilfe", QStringLiteral("Hilfe"), find("MenuItemInhalt"), QStyle::SP_DialogHelpButton, "help-browser");
    ToolAction("ToolButton2", QStringLiteral("Beenden"), find("DateiBeenden"), QStyle::SP_DialogCloseButton, "application-exit");
    m_mainToolBar->addSeparator();
    // These five have no menu item to trigger and run the command of their own name. They are
    // enabled only when the table holds that name.
    for (const char* name : {"TBUpdateNotice", "TBStartperson", "TBListeDrucken", "TBTafelDrucken", "TBBuchDrucken"}) {
        const QString command = QString::fromLatin1(name);
        connect(find(name), &QAction::triggered, this, [this, command] {
            CloseStartScreens();
            RunCommand(command);
        });
    }
}

void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("_StatusPanel%1").arg(i));
        // The message panel takes the rest of the bar; the others keep their
        // width unless a text needs more (FitPanel).
        if (i == 4) {
            // The ignored width keeps a long message from forcing the window wider; the stretch of
            // 1 below gives this panel whatever room the other four leave.
            m_panels[i]->setMinimumWidth(kPanelWidths[i]);
            m_panels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            m_panels[i]->setFixedWidth(kPanelWidths[i]);
        }
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_panels[i], i == 4 ? 1 : 0);
    }
    // The progress of the recovery copy lies over panel 3.
    m_progressBar = new QProgressBar(m_panels[3]);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setToolTip(QStringLiteral("Speichern von Wiederherstellungsinfos"));
    m_progressBar->setGeometry(0, 0, kPanelWidths[3], 18);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    auto* searchAnimation = new QLabel(m_panels[0]);
    searchAnimation->setObjectName(QStringLiteral("SearchAnimation"));
    searchAnimation->setToolTip(QStringLiteral("Internetsuche"));
    // Places the picture at x = 102 in the 120 wide panel; with its 16 pixels it leaves 2 at the
    // right edge. FitPanel moves it when the panel grows.
    searchAnimation->setGeometry(kPanelWidths[0] - 18, 1, 16, 16);
    searchAnimation->hide();
}

// Null for an index outside 0 to 4.
QLabel* TMainForm::StatusPanel(int i) const { return i >= 0 && i < 5 ? m_panels[i] : nullptr; }

// ---- placement ---------------------------------------------------------------------------

void TMainForm::RestoreWindowPlacement()
{
    // Bounds without any extent, such as four zeros, fail the test and leave the default size from
    // the constructor.
    const TWindowBounds& b = Options().PositionPos;
    if (b.Right > b.Left && b.Bottom > b.Top)
        setGeometry(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    // 3 is what SaveWindowPlacement writes for a maximised window. The bounds are set first, so
    // that leaving the maximised state returns to them.
    if (Options().PositionStatus == 3)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::SaveWindowPlacement()
{
    // While the window is maximised, its normal geometry is the size it returns to, and that is
    // what must be kept. The plain geometry serves only when there is no valid normal one.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    // QRect::right() is the last pixel inside, so 1 is added to store the edge behind it. A window
    // at 100 with a width of 800 has right() 899; 900 is stored, and restoring gives 900 - 100 =
    // 800.
    Options().PositionPos = TWindowBounds{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    Options().PositionStatus = isMaximized() ? 3 : 1;
}

// ---- start-up ------------------------------------------------------------------------------

void TMainForm::FormShow(const QStringList& arguments)
{
    // The start-up work runs once, even when the window is shown again.
    if (m_shown)
        return;
    m_shown = true;

    // A developer writes the translation template from the forms' design
    // texts before the language is put on them.
    if (const QByteArray path = qgetenv("WZK_TRANSLATION_TEMPLATE"); !path.isEmpty()) {
        WriteTranslationTemplate(QString::fromLocal8Bit(path));
    }

    // The language comes before the steps that display text. The output menus are rebuilt after
    // it, so that their entries are made with the new texts.
    ActivateLanguage(m_sprache, m_languageGroup);
    if (MainFormHooks().RebuildOutputMenus)
        MainFormHooks().RebuildOutputMenus();
    UpdateCaption();
    UpdatePersonCount();  // shown while the first file loads
    if (MainFormHooks().LoadPlugins)
        MainFormHooks().LoadPlugins(m_tools);
    SetUpToolBar(this);
    PendingFileName.clear();

    // Only the first instance offers a copy. The hook receives the function that removes the
    // splash, so it can do this before it asks its question.
    QString acceptedCopy;
    if (IsFirstInstance && MainFormHooks().OfferRecoveryCopy)
        acceptedCopy = MainFormHooks().OfferRecoveryCopy([this] { FreeSplash(); });

    // The first source that yields a name wins: an accepted recovery copy, then the first
    // argument, then the last file used. An argument is thus ignored when a copy was accepted, and
    // a held Shift key suppresses only the last file.
    QString fileToOpen = acceptedCopy;
    if (fileToOpen.isEmpty() && !arguments.isEmpty()) {
        const QString& arg = arguments.first();
        fileToOpen = QFileInfo::exists(arg) ? arg : ResolveLongFileName(arg);
        if (fileToOpen.isEmpty())
            fileToOpen = arg;  // the dispatcher reports the missing file
        // Made absolute because the name is kept for the title, the recent files and the next
        // start, when the working folder may be another.
        fileToOpen = QFileInfo(fileToOpen).absoluteFilePath();
    } else if (fileToOpen.isEmpty() && Options().OpenLastUsed && !ShiftHeld()) {
        // Shutdown stores the name through MakePortablePath, so it has to be turned back into a
        // full path before it is opened.
        fileToOpen = GetDataFilePath(Options().LastFileName);
    }

    if (fileToOpen.isEmpty()) {
        // With nothing to load, the splash stays for another 1.5 seconds and then goes by itself.
        if (m_splash && ShowSplashFlag())
            m_splashTimer->start();
    } else {
        // The splash stays on top: it goes before the reading's messages.
        FreeSplash();
        // OpenDataFileEx takes the name from here when it is called with omOpenByName, so it has
        // to be set first.
        PendingFileName = fileToOpen;
        // An accepted copy is new, unsaved data; it leaves the register.
        const bool read = acceptedCopy.isEmpty() ? OpenDataFileEx(omOpenByName, QString())
                                                 : RestoreRecoveryCopy(acceptedCopy);
        if (read) {
            // A successful read may still leave no persons. The date check and the recent files
            // are for real data only, while ShowLoadedData below handles both cases.
            if (HasData()) {
                if (!acceptedCopy.isEmpty())
                    ChangedSinceRecovery = true;
                CheckDateFormat();
                UpdateCaption();
                // CSV files stay out of the recent files, here and at the other places that add
                // one. A restored copy without a file name adds nothing either.
                if (!CurrentFileName.isEmpty() && !IsCsv(CurrentFileName))
                    AddRecentFile(GetDataFilePath());
            }
            ShowLoadedData();
        }
    }

    // This run's recovery name is registered at once; its file appears with
    // the first copy, so a crash before it leaves nothing to offer.
    if (MainFormHooks().StartRecoveryCopies) {
        RecoveryFileName = MainFormHooks().StartRecoveryCopies();
    } else if (RecoveryFileName = NewNativeTempFileName(); !RecoveryFileName.isEmpty()) {
        RegisterTempFile(RecoveryFileName);
        QFile::remove(GetUserDataPath(RecoveryFileName));
    }
    // Has to follow the reading, the hooks and the output menus, since the states depend on all of
    // them.
    UpdateMenuStates();
    UpdatePersonCount();
    // Started only after the file has been read. Message boxes shown while reading run an event
    // loop, and the timer could otherwise fire in the middle of it and set StartupDone too early.
    m_tippTimer->start();
    if (MainFormHooks().StartPrinterProbe) {
        // Written before the probe starts, so that a probe that finishes at once clears the text
        // afterwards and not before.
        m_panels[2]->setText(TranslateKey(QStringLiteral("WaitingForPrinter")));
        FitPanel(2);
        MainFormHooks().StartPrinterProbe();
    }
    MainWindowShown = true;
}

// Clears the text only; the panel keeps the width that FitPanel gave it.
void TMainForm::PrinterProbeDone() { m_panels[2]->clear(); }

void TMainForm::TippTimerTimer()
{
    m_tippTimer->stop();
    if (MainFormHooks().RenewFileAssociations)
        MainFormHooks().RenewFileAssociations();
    // From here on FormCloseQuery lets the window close.
    StartupDone = true;
    if (MainFormHooks().StartupUpdateCheck)
        MainFormHooks().StartupUpdateCheck();
    // The welcome window is for an empty start: a file opened by FormShow keeps it away, whatever
    // the option says.
    if (Options().ShowWelcomePage && !HasData() && MainFormHooks().ShowWelcomeWindow)
        MainFormHooks().ShowWelcomeWindow();
}

void TMainForm::SplashTimerTimer()
{
    m_splashTimer->stop();
    FreeSplash();
}

// May be called at any time and more than once, since deleting a null pointer does nothing. The
// pointer is cleared because other methods decide by it whether a splash is there.
void TMainForm::FreeSplash()
{
    delete m_splash;
    m_splash = nullptr;
}

// Belongs before FormShow, which either starts the splash timer or removes the splash. A second
// call leaves an existing splash as it is.
void TMainForm::ShowSplashWhileStarting()
{
    if (m_splash || !ShowSplashFlag())
        return;
    m_splash = new TSplashForm;
    m_splash->FormShow();
    m_splash->show();
    // The window system maps it now, not after the start-up's work.
    QCoreApplication::processEvents();
    // Paints at once instead of waiting for the event loop, which the start-up work would hold up.
    m_splash->repaint();
}

// Called at the head of the file commands, before they open a dialog. Calling it with no start
// window open does nothing, so callers need not test first.
void TMainForm::CloseStartScreens()
{
    if (MainFormHooks().WelcomeWindowVisible && MainFormHooks().WelcomeWindowVisible() && MainFormHooks().CloseWelcomeWindow)
        MainFormHooks().CloseWelcomeWindow();
    if (m_splash && m_splash->isVisible())
        m_splash->CloseIt();
}

// ---- services -------------------------------------------------------------------------------

bool TMainForm::HasData() const { return PersonListAnchor != nullptr; }

// Adds the file in brackets, with a star for unsaved changes: "[tree.ged*]". Data without a file
// shows the text for a new family and no star; without data the brackets are left out.
void TMainForm::UpdateCaption()
{
    QString title = ProductName() + u' ' + ProgramVersionText();
    if (IsPortableMode())
        title += QStringLiteral(" Portable");
    if (HasData()) {
        if (!CurrentFileName.isEmpty())
            title += QStringLiteral(" - [") + FileNamePart(GetDataFilePath()) + (DataModified ? QStringLiteral("*") : QString()) + u']';
        else
            title += QStringLiteral(" - [") + TranslateKey(QStringLiteral("NewFamily")) + u']';
    }
    setWindowTitle(title);
}

void TMainForm::ShowLoadedData()
{
    // A current person that is already set is kept; only otherwise is a start person looked for.
    // The person is handed to the display before the panel becomes visible.
    if (HasData()) {
        if (!CurrentPerson)
            CurrentPerson = FindStartPerson(PersonListAnchor);
        if (MainFormHooks().ShowPerson)
            MainFormHooks().ShowPerson(CurrentPerson);
        SetNavigatorVisible(true);
    } else {
        SetNavigatorVisible(false);
        CurrentPerson = nullptr;
    }
}

void TMainForm::UpdatePersonCount()
{
    const int n = CountAllPersons();
    // Only the number 1 takes the singular text; 0 uses the plural text with its count.
    m_panels[0]->setText(n == 1 ? TranslateKey(QStringLiteral("1Person")) : TranslateKeyCount(QStringLiteral("xPersonen"), n));
    FitPanel(0);
}

// For the panels of fixed width, 0 to 3. Called for panel 4, it would fix that width too and end
// its stretching.
void TMainForm::FitPanel(int i)
{
    // Panel 0 keeps room at its right for the search animation.
    QLabel* panel = m_panels[i];
    const int reserve = i == 0 ? 18 : 0;
    // With a text of 100 pixels and a frame of 1, panel 0 needs 100 + 2 + 6 + 18 = 126 and grows
    // from 120 to 126. A text of 80 needs 106, so the panel goes back to 120, its least width.
    const int need = panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth() + 6 + reserve;
    panel->setFixedWidth(qMax(kPanelWidths[i], need));
    if (auto* animation = i == 0 ? panel->findChild<QLabel*>(QStringLiteral("SearchAnimation")) : nullptr)
        animation->move(panel->width() - 18, 1);
}

void TMainForm::ShowStatusMessage(const QString& text)
{
    m_panels[4]->setText(text);
    // The panel takes what room the bar has left; the hint shows all of it.
    m_panels[4]->setToolTip(text);
    // Starting a running timer begins its time again: a message that comes 15 seconds after
    // another is cleared 20 seconds after its own arrival.
    m_statusBarTimer->start();
}

void TMainForm::UpdateCaptionAndCount()
{
    UpdateCaption();
    UpdatePersonCount();
}

// setChecked does not emit triggered, so reading the options back runs no command. One mark is the
// reverse of its option: "Bildausblenden1" is checked when the picture is not shown.
void TMainForm::UpdateViewChecks()
{
    const TOptions& o = Options();
    for (const auto& [name, checked] : {std::pair{"nurRufnamenanzeigen1", o.NurRufnamenImNavigator},
                                        std::pair{"miNaviYearOnly", o.NaviYearOnly},
                                        std::pair{"Vornamenzuerstanzeigen1", o.VornamenZuerstImNavigator},
                                        std::pair{"Bildausblenden1", !o.NavigatorBild},
                                        std::pair{"PersonentextinKurzform1", o.NavigatorTextKurz},
                                        std::pair{"ShowMiniPics2", o.NaviShowMiniPics},
                                        std::pair{"BigIconsItem2", o.BigIcons}, std::pair{"IconTextItem2", o.IconText}})
        findChild<QAction*>(QString::fromLatin1(name))->setChecked(checked);
}

// Works out all states afresh from the data, the command table and the options, so it can be
// called after any change without regard to what changed. The general rule comes first; the
// special cases and the menus after it override it.
void TMainForm::UpdateMenuStates()
{
    const bool data = HasData();
    // Names of items that make no sense without data. A name missing here, such as "DateiNeu",
    // stays enabled in an empty window. The three output menus and the save-as menu are enabled by
    // the second loop, not through this list.
    static const char* const withData[] = {
        "DateiHinzufgen", "DateiSpeichern", "DateiSpeichernunter", "SendenperMail", "GedbasUpload", "Eigenschaften",
        "BearbeitenGehezu", "BearbeitenGruppelschen", "Datenangleichen", "BearbeitenFehlendeVerbindungen",
        "zumnchstenFehler1", "BearbeitenFamiliesortieren", "Verschmelzen", "Quellenverwaltung", "Aufgabenverwaltung",
        "Adressverwaltung", "Erstellen1", "Tafel1", "Buch1", "SuchenSuchennach", "SuchenErsetzen", "SuchenKennzeichen",
        "Internetsuche", "Navigator1", "SuchenSuchenwiederholen", "AnzeigenGemeinsamerVorfahr", "AlleProfilbilderzeigen",
        "AlleBilderzeigen", "Bildersuchen1", "AutoAufgaben", "Statistik", "PersonentextinKurzform1",
        "Personentextkopieren", "Navigatordrucken1", "NavigatorfarbeFestlegen1", "InselnZeigen", "Aenderungshistorie",
        "Partnerstatus", "ShowMiniPics2", "nurRufnamenanzeigen1", "miNaviYearOnly", "Vornamenzuerstanzeigen1",
        "Bildausblenden1", "TBDateiSpeichern", "TBGeheZu", "TBMerkliste", "TBPlausi", "TBAngleichen", "TBSortieren",
        "TBInternet", "TBQuellenverwaltung", "TBAufgabenverwaltung", "TBAdressverwaltung", "TBListeDrucken",
        "TBBuchDrucken", "TBTafelDrucken", "TBKennzeichen", "TBSuchenNach", "Ortsverwaltung", "TBOrtsverwaltung",
        "GedcomImportReport", "SetNewColorCoding2"};
    QSet<QString> needsData;
    for (const char* name : withData)
        needsData.insert(QString::fromLatin1(name));

    const auto& commands = MainFormHooks().Commands;
    // The previews keep the states of their own tool bars and menus.
    const auto inPreview = [this](const QObject* o) {
        // Climbs from the action through its owners, so actions deep inside a preview are found as
        // well.
        for (; o; o = o->parent())
            if (o == m_printPreviewPanel || o == m_docPreviewPanel || o == m_paintPreviewPanel)
                return true;
        return false;
    };
    for (QAction* action : findChildren<QAction*>()) {
        const QString name = action->objectName();
        // Actions without a name or with a leading underscore are not judged by this loop; whoever
        // makes them sets their state.
        if (name.isEmpty() || name.startsWith(u'_') || inPreview(action))
            continue;
        // The items of a menu that fills itself when it opens are live as built.
        if (auto* menu = qobject_cast<QMenu*>(action->parent()); menu && menu->property("wzkFillsWhenShown").toBool())
            continue;
        // A command of a window that is not part of the program yet stays
        // disabled rather than doing nothing.
        bool available = m_ownCommand.value(action) || commands.contains(name);
        // A tool button that stands for a menu item takes that item's availability, because the
        // table does not know the button's name. It needs its own entry in the list above to
        // depend on data.
        if (QObject* like = action->property("wzkLike").value<QObject*>())
            available = m_ownCommand.value(static_cast<QAction*>(like)) || commands.contains(like->objectName());
        // Both conditions count. "DateiSpeichern" has its own handler but is on the list, so it is
        // disabled without data; "DateiNeu" is not on the list and stays enabled.
        bool enabled = available && (!needsData.contains(name) || data);
        if (name == QLatin1String("GedcomImportReport"))
            enabled = !GedcomSourceId.isEmpty() || IsCsv(GetDataFilePath());
        // These two need a person the colour coding starts from, beside their command and the
        // data.
        if (name == QLatin1String("RemoveAllColorCoding2") || name == QLatin1String("GotoColorCodingPerson2"))
            enabled = enabled && data && ColorRootPerson;
        // There must be a chosen start person: kind 2 and the person itself. ResetForNewData goes
        // back to kind 1 and no person, which disables both.
        if (name == QLatin1String("zurStartpersongehen1") || name == QLatin1String("TBStartperson"))
            enabled = enabled && StartPersonKind == 2 && StartPerson;
        // This item has its own handler and would count as available even without the welcome
        // window, so the hook decides.
        if (name == QLatin1String("Willkommen1"))
            enabled = MainFormHooks().ShowWelcomeWindow != nullptr;
        // The same holds for these exports: SaveAs is there in any case, but the writing depends
        // on the hook of the dispatcher.
        if (name == QLatin1String("HTMLSeite1") || name == QLatin1String("HTMLWebsite1") || name == QLatin1String("WindowsHilfe1"))
            enabled = data && FileDispatchHooks.ExportHelpOrWebPages != nullptr;
        action->setEnabled(enabled);
    }
    // The save-as menu needs only data, since its entries are built in; it is the only one of the
    // four names that begins with D. The output menus must also have entries, or they would open
    // empty.
    for (const char* sub : {"DateiSpeichernunter", "Erstellen1", "Tafel1", "Buch1"}) {
        auto* menu = findChild<QMenu*>(QString::fromLatin1(sub));
        if (!menu)
            continue;
        // A menu that fills itself when it opens counts as having entries.
        const bool entries = !menu->isEmpty() || menu->property("wzkFillsWhenShown").toBool();
        menu->menuAction()->setEnabled(data && (sub[0] == 'D' || entries));
    }
    UpdateViewChecks();
    // Without a help file the help commands have nothing to show.
    if (HelpFilePath().isEmpty()) {
        // Has to come after the loop above, which may just have enabled these items.
        for (const char* name : {"MenuItemInhalt", "TippszurEingabe", "TBHilfe"})
            findChild<QAction*>(QString::fromLatin1(name))->setEnabled(false);
    }
    UpdatePersonCount();
    if (Options().AutoSpeichern && data && MainFormHooks().WriteRecoveryCopy) {
        // At least one minute: a setting of 0 gives 60000 milliseconds instead of a timer that
        // fires without pause, and 10 gives 600000.
        m_autoSaveTimer->setInterval(qMax(1, Options().AutoSpeichernMinuten) * 60000);
        if (!m_autoSaveTimer->isActive())
            m_autoSaveTimer->start();
    } else {
        // Without data, without the option or without the hook nothing is written at intervals.
        // DateiSpeichernClick relies on the branch above to start the timer again.
        m_autoSaveTimer->stop();
    }
}

// Hiding does not change the page of the stack, so without data the middle of the window is simply
// empty.
void TMainForm::SetNavigatorVisible(bool visible)
{
    m_navigatorPanel->setVisible(visible);
    if (visible)
        m_views->setCurrentWidget(m_navigatorPanel);
}

// A page opens the preview mode, null ends it. The hidden tool bar is also a sign by which
// FormCloseQuery recognises a preview, so the two must stay in step.
void TMainForm::ShowPreviewPanel(QWidget* panel)
{
    const bool preview = panel != nullptr;
    m_mainToolBar->setVisible(!preview);
    menuBar()->setEnabled(!preview);
    setAcceptDrops(!preview);
    if (preview) {
        panel->show();
        m_views->setCurrentWidget(panel);
        // A preview zooms to its whole page at once; the stack gives a page that
        // has just become current its size only on the next layout pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return;
    }
    for (QWidget* p : {m_printPreviewPanel, m_docPreviewPanel, m_paintPreviewPanel})
        p->hide();
    // Making a page current shows it. The next line must therefore follow, to hide the navigator
    // again when there is no data.
    m_views->setCurrentWidget(m_navigatorPanel);
    SetNavigatorVisible(HasData());
    // Starts at 1: panel 0 holds the number of persons, which stays true after the preview.
    for (int i = 1; i < 5; ++i)
        m_panels[i]->clear();
}

// Brings the program to the state without data and asks nothing. Callers settle the save question
// before, because the persons are gone after the first steps.
void TMainForm::ResetForNewData()
{
    // Lowered before the data is cleared, so that the search no longer counts as active while its
    // persons disappear.
    OnlineSearchActive = false;
    ClearAllData();
    ClearTinyTafelResearcher();  // the researcher belongs to the data
    FillLookupLists(true);
    CurrentFileName.clear();
    GedcomSourceId.clear();
    GedcomProductName.clear();
    GedcomCharsetText.clear();
    GedcomSourceVersion.clear();
    ForgetOnlineMatches();
    // These refer to persons of the data just cleared. They are reset before UpdateMenuStates,
    // which reads both the start person and the person of the colour coding.
    StartPerson = nullptr;
    StartPersonKind = 1;
    ColorRootPerson = nullptr;
    HistoryBack.clear();
    HistoryForward.clear();
    UpdateMenuStates();
    UpdateCaption();
    SetNavigatorVisible(false);
    CurrentPerson = nullptr;
    // The old data may have had a date format of its own; a new family starts with the system's.
    SetProgramDateFormat(SystemShortDateFormat, SystemDateSeparator);
    TodayGedcomDate = GetTodayGedcomDate();
}

void TMainForm::AddRecentFile(const QString& path) { m_mru->Add(path); }

QStringList TMainForm::RecentFiles() const { return m_mru->Files(); }

// Offers to rewrite the dates of data whose format differs from the system's. On No the data keeps
// its format, which then stays in force.
void TMainForm::CheckDateFormat()
{
    // Both patterns pass through the same conversion with their own separator, so spellings that
    // come out alike raise no question.
    const QString system = LowerCaseReplaceSlash(SystemShortDateFormat, SystemDateSeparator);
    const QString current = LowerCaseReplaceSlash(ShortDateFormat(), DateSeparator());
    if (system == current || !AllData)
        return;
    if (ShowMessageBox(TranslateKeyText2(QStringLiteral("DateFormatDiffersFromOS"), ShortDateFormat(), SystemShortDateFormat),
                       MB_YESNO | MB_ICONQUESTION, QStringLiteral("DateFormatDiffersFromOS"))
        != IDYES)
        return;
    // Only when at least one date was rewritten does the data count as changed. The call names the
    // old format and the new one, so the format in force may be switched only after it.
    if (AllData->ReformatAllDates(QString(DateSeparator()), ShortDateFormat(), QString(SystemDateSeparator),
                                  SystemShortDateFormat) > 0)
        SetDataModified(true);
    SetProgramDateFormat(SystemShortDateFormat, SystemDateSeparator);
}

// ---- the save question ------------------------------------------------------------------

bool TMainForm::AskSaveChanges(TSaveQuestion kind)
{
    // True lets the caller go on: nothing was unsaved, the save succeeded, or the user declined to
    // save. False means cancelled or not saved, and the caller must leave the data alone.
    if (!(HasData() && DataModified))
        return true;
    const QString name = FileNamePart(CurrentFileName);
    const bool hasFile = !CurrentFileName.isEmpty();
    // Ten deleted persons still get the ordinary question, eleven the warning. DateiSpeichernClick
    // uses the same limit.
    const bool many = DeletedSinceSave > 10;
    int answer;
    if (!hasFile) {
        // Without a file there is no earlier state on disk to protect, so the number is dropped.
        // For OpenOrClose this leads to SaveDataFile(true) below instead of SaveAs(1).
        if (kind != TSaveQuestion::New)
            DeletedSinceSave = 0;
        answer = ShowMessageBox(TranslateKey(QStringLiteral("SaveNewFamily")), MB_YESNOCANCEL | MB_ICONQUESTION,
                                QStringLiteral("SaveNewFamily"));
    } else if (many && kind != TSaveQuestion::New) {
        answer = ShowMessageBox(TranslateKeyTextCount(QStringLiteral("ManyPersonsDeleted"), name, DeletedSinceSave),
                                MB_YESNOCANCEL | MB_ICONQUESTION, QStringLiteral("ManyPersonsDeleted"));
    } else {
        answer = ShowMessageBox(TranslateKeyText(QStringLiteral("ChangedFile"), name), MB_YESNOCANCEL | MB_ICONQUESTION,
                                QStringLiteral("ChangedFile"));
    }
    if (answer == IDCANCEL)
        return false;
    // No goes on without saving.
    if (answer != IDYES)
        return true;
    // A save that fails or is cancelled stops the command: the data would be
    // lost otherwise.
    bool saved = false;
    switch (kind) {
    case TSaveQuestion::OpenOrClose:
        // After more than ten deletions the save goes through a new name, so the fuller file is
        // not simply overwritten. Otherwise the file is saved under its own name, and the argument
        // is true when it has none.
        saved = DeletedSinceSave > 10 ? SaveAs(1) : SaveDataFile(!hasFile);
        break;
    case TSaveQuestion::Close:
        // Data from a CSV file, or without a name, cannot go back as it is and is saved in the
        // program's own format under a name to be chosen.
        saved = (DeletedSinceSave > 10 || !HasNativeOrGedcomExtension(CurrentFileName)) ? SaveAs(1) : SaveDataFile(false);
        break;
    case TSaveQuestion::New:
        // Here the number of deletions plays no part: an existing file is saved in place, and only
        // a family without a file asks for a name.
        saved = hasFile ? SaveDataFile(false) : SaveAs(1);
        break;
    }
    return saved;
}

// ---- file commands ----------------------------------------------------------------------------

bool TMainForm::OpenFromMenu(int tag, const QString& folder)
{
    // Must be read before the next line closes the window. When nothing is opened, for whatever
    // reason, the welcome window comes back, so the user is not left with an empty main window.
    const bool welcome = MainFormHooks().WelcomeWindowVisible && MainFormHooks().WelcomeWindowVisible();
    CloseStartScreens();
    bool opened = false;
    if (CanSaveNow()) {
        OpenDialogFileType = tag;
        opened = OpenFile(QString(), folder);
    }
    if (welcome && !opened && MainFormHooks().ShowWelcomeWindow)
        MainFormHooks().ShowWelcomeWindow();
    return opened;
}

bool TMainForm::OpenFileByName(const QString& path)
{
    if (!CanSaveNow())
        return false;
    return OpenFile(path, QString());
}

// An empty path lets the user choose, starting from the folder; otherwise the path is opened
// directly. The callers check CanSaveNow before.
bool TMainForm::OpenFile(const QString& path, const QString& folder)
{
    // Asked before anything is changed, so a cancel leaves data and date format as they were.
    if (!AskSaveChanges(TSaveQuestion::OpenOrClose))
        return false;
    // The dates of the data still loaded are written in the format in force;
    // when nothing replaces the data, that format stays with it.
    const QString heldPattern = ShortDateFormat();
    const QChar heldSeparator = DateSeparator();
    // Remembers how often data has been cleared. A failed read may or may not have dropped the old
    // data, and HasData alone cannot tell the old persons from new ones.
    const quint64 clears = DataClearCount;
    SetProgramDateFormat(SystemShortDateFormat, SystemDateSeparator);
    bool ok;
    if (path.isEmpty()) {
        ok = OpenDataFileEx(omOpen, folder);
    } else {
        PendingFileName = path;
        ok = OpenDataFileEx(omOpenByName, QString());
    }
    if (!ok) {
        // The count is unchanged only when the old data is still there, and only that data belongs
        // to the held format. Once it was cleared, the system's format stays.
        if (HasData() && DataClearCount == clears)
            SetProgramDateFormat(heldPattern, heldSeparator);
        UpdateCaption();
        return false;
    }
    // The steps back and forward belonged to the replaced data. A failed open has returned above
    // and keeps them.
    HistoryBack.clear();
    HistoryForward.clear();
    UpdateMenuStates();
    UpdatePersonCount();
    if (HasData()) {
        // May rewrite the dates, so it comes before ShowLoadedData displays them.
        CheckDateFormat();
        // Kinds 1 and 2 are the program's own format and GEDCOM, numbered as in the open menu.
        // Files of other kinds do not enter the recent files.
        const int kind = DialogTypeOfFormat(FileFormatCode);
        if (!CurrentFileName.isEmpty() && (kind == 1 || kind == 2))
            AddRecentFile(GetDataFilePath());
    }
    ShowLoadedData();
    UpdateCaption();
    return true;
}

void TMainForm::DateiNeuClick()
{
    CloseStartScreens();
    if (!CanSaveNow())
        return;
    // The last point to turn back: ResetForNewData below discards the persons.
    if (!AskSaveChanges(TSaveQuestion::New))
        return;
    ResetForNewData();
    if (MainFormHooks().NewPerson)
        MainFormHooks().NewPerson();
}

// Adds to the data instead of replacing it, so there is no save question and the history stays.
void TMainForm::DateiHinzufgenClick()
{
    CloseStartScreens();
    if (!CanSaveNow())
        return;
    if (!OpenDataFile(omAdd))
        return;
    UpdateMenuStates();
    UpdateCaption();
    if (!CurrentFileName.isEmpty() && !IsCsv(CurrentFileName))
        AddRecentFile(GetDataFilePath());
    UpdatePersonCount();
    // Duplicates can only be merged once the merge is part of the program.
    if (MainFormHooks().Commands.contains(QStringLiteral("Verschmelzen")) && HasAdjacentDuplicates()
        && ShowMessageBox(TranslateKey(QStringLiteral("JoinDuplicatePersons")), MB_YESNO | MB_ICONQUESTION,
                          QStringLiteral("JoinDuplicatePersons"))
               == IDYES)
        RunCommand(QStringLiteral("Verschmelzen"));
}

void TMainForm::DateiSpeichernClick()
{
    CloseStartScreens();
    if (!HasData()) {
        ShowNoFamilyAvailable();
        return;
    }
    if (!CanSaveNow())
        return;
    // Also catches a new family, whose file name is empty.
    if (!HasNativeOrGedcomExtension(CurrentFileName)) {
        SaveAs(1);
        return;
    }
    // Yes saves under a new name and ends here, Cancel saves nothing, and No goes on to overwrite
    // the file with the smaller data.
    if (DeletedSinceSave > 10) {
        const int answer = ShowMessageBox(TranslateKeyCountText(QStringLiteral("TooMuchDeletedSaveNewName"), DeletedSinceSave,
                                                                 FileNamePart(CurrentFileName)),
                                          MB_YESNOCANCEL | MB_ICONQUESTION, QStringLiteral("TooMuchDeletedSaveNewName"));
        if (answer == IDYES) {
            SaveAs(1);
            return;
        }
        if (answer == IDCANCEL)
            return;
    }
    // Stopped so that no recovery copy begins while the file is being written, for instance when a
    // message during the save runs the event loop.
    m_autoSaveTimer->stop();
    if (SaveDataFile(false)) {
        UpdateCaption();
        if (!CurrentFileName.isEmpty())
            AddRecentFile(GetDataFilePath());
    }
    UpdateMenuStates();  // starts the auto-save timer again when it is on
}

bool TMainForm::SaveAs(int kind)
{
    if (!HasData()) {
        ShowNoFamilyAvailable();
        return false;
    }
    if (!CanSaveNow())
        return false;
    // Taken before the save, which can give the data a file name. A new family saved as GEDCOM for
    // the first time therefore has hadFile false and is not marked as changed again.
    const bool hadFile = !CurrentFileName.isEmpty();
    const QString submitter = AllData ? AllData->GetSubmitterText() : QString();
    // A lone line break counts as no submitter, in both usual forms.
    const bool noSubmitter = submitter.isEmpty() || submitter == QLatin1String("\n") || submitter == QLatin1String("\r\n");
    const bool ok = SaveDataFileAsType(kind);
    if (ok) {
        // A GEDCOM file wants its submitter: the data asks again next time.
        if (kind == 2 && hadFile && noSubmitter)
            SetDataModified(true);
        // The other kinds are outputs to look at, so the user is asked whether to open the result.
        if (kind != 1 && kind != 2)
            AskOpenOutputFile(PendingFileName);
        UpdateCaption();
        if (!CurrentFileName.isEmpty() && !IsCsv(CurrentFileName))
            AddRecentFile(GetDataFilePath());
    }
    UpdateMenuStates();
    return ok;
}

void TMainForm::SendenperMailClick()
{
    CloseStartScreens();
    // Unchanged data goes straight to sending. The file on disk is what gets attached, which is
    // why changes have to be saved first.
    if (HasData() && DataModified) {
        const bool hasFile = !CurrentFileName.isEmpty();
        const int answer = hasFile ? ShowMessageBox(TranslateKeyText(QStringLiteral("SaveChangedFileAndSend"), FileNamePart(CurrentFileName)),
                                                    MB_YESNOCANCEL | MB_ICONQUESTION, QStringLiteral("SaveChangedFileAndSend"))
                                     : ShowMessageBox(TranslateKey(QStringLiteral("SaveAndSend")), MB_YESNOCANCEL | MB_ICONQUESTION,
                                                      QStringLiteral("SaveAndSend"));
        // Only saved data is sent: Yes saves first.
        if (answer != IDYES || !(hasFile ? SaveDataFile(false) : SaveAs(1)))
            return;
    }
    // Read after the save, since SaveAs may just have given the data its name.
    const QString path = GetDataFilePath();
    if (path.isEmpty())
        return;
    // The result tells only whether the mail helper could be started, not whether a mail was sent.
    // The path goes as a separate argument, so blanks in it need no quoting.
    if (!QProcess::startDetached(QStringLiteral("xdg-email"), {QStringLiteral("--attach"), path}))
        ShowMessageBox(TranslateKey(QStringLiteral("ErrorCreatingEmail2")), MB_OK | MB_ICONERROR, QStringLiteral("ErrorCreatingEmail2"));
}

void TMainForm::MRUFileListMRUItemClick(const QString& path)
{
    if (!TagNames)
        return;  // the start-up has not activated the language yet
    CloseStartScreens();
    OpenFileByName(path);
}

// ---- closing ------------------------------------------------------------------------------------

bool TMainForm::FormCloseQuery()
{
    // Both tests are needed, since the tool bar also counts as invisible while the whole window is
    // hidden. With the navigator page current, a hidden tool bar is no preview.
    if (!m_mainToolBar->isVisible() && m_views->currentWidget() != m_navigatorPanel) {
        // A preview is shown: close it instead.
        RunCommand(QStringLiteral("PPClose"));
        return false;
    }
    // Until the start-up timer has fired, start-up work is still outstanding, so the window stays
    // open.
    if (!CanSaveNow() || !StartupDone)
        return false;
    if (!AskSaveChanges(TSaveQuestion::Close))
        return false;
    if (!CurrentFileName.isEmpty() && !IsCsv(CurrentFileName))
        AddRecentFile(GetDataFilePath());
    return true;
}

// Shutdown runs only when the close is accepted, because it clears the data and there is no way
// back from it.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    Shutdown();
}

void TMainForm::Shutdown()
{
    // Guards against a second call, which would write the settings again after the data and its
    // file name are gone.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The background activities end first: search, recovery copy and its timer must not touch the
    // data that is cleared below.
    OnlineSearchActive = false;
    if (MainFormHooks().StopRecoveryCopy)
        MainFormHooks().StopRecoveryCopy();
    m_autoSaveTimer->stop();
    try {
        // The list of recent files is saved only when the settings file can be written or does not
        // exist yet.
        m_mru->AutoSave = QFileInfo(GetSettingsIniPath(true)).isWritable() || !QFileInfo::exists(GetSettingsIniPath(true));
        // Placement and last file name go into the options first, so that the saving calls below
        // write the new values. The name must also be read while the data is still loaded.
        SaveWindowPlacement();
        Options().LastFileName = MakePortablePath(GetDataFilePath());
        SaveSessionSettings();
        SaveGeneralSettings();
        SavePrintSettings();
        SaveToolbarSettings();
        SaveHtmlSettings();
        ResetTextSettings();
        const BusyScope busy;
        // The selection refers to persons, so it is dropped before they are.
        ClearPersonSelection();
        if (FreeDataOnShutdown)
            ClearAllData();
        else
            LeaveAllDataAtExit();
        ClearTinyTafelResearcher();
        // An orderly end removes the recovery copy, which leaves the next start nothing to offer.
        // An exception in a step before this one skips the removal, and the copy stays.
        if (!RecoveryFileName.isEmpty())
            RemoveTempFile(RecoveryFileName);
        RecoveryFileName.clear();
    } catch (...) {
        // The end of the run goes on whatever failed.
    }
}

// ---- language -------------------------------------------------------------------------------------

void TMainForm::LanguageClick(QAction* item)
{
    CloseStartScreens();
    const QString name = item->data().toString();
    // Choosing the present language again does nothing, whatever the case of its name.
    if (name.compare(UiLangName(), Qt::CaseInsensitive) == 0)
        return;
    item->setChecked(true);
    // Written at once and not at the end of the run, so the choice outlasts a crash.
    WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), name);
    ApplyLanguage(name);
    ResetGenealogicalSigns();
    // Follows ApplyLanguage because the number of the new language is known only after it.
    WriteIniInteger(QStringLiteral("Allgemein"), QStringLiteral("LangID"), UiLangID());
    // The output menus carry translated texts and have to be made again; UpdateMenuStates at the
    // end then judges the new entries.
    if (MainFormHooks().RebuildOutputMenus)
        MainFormHooks().RebuildOutputMenus();
    if (m_navigatorPanel->isVisible() && MainFormHooks().ShowPerson)
        MainFormHooks().ShowPerson(CurrentPerson);
    UpdateCaptionAndCount();
    UpdateMenuStates();
}

// ---- the router -----------------------------------------------------------------------------------

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Any address is accepted at this stage; whether it is a local file is tested on the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    // Of several dropped files only the first is taken, and only when it is local.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    FileDropped(urls.first().toLocalFile());
}

void TMainForm::FileDropped(const QString& path)
{
    // While a window with its own routing is open, the main window takes no files.
    if (MainFormHooks().OwnRoutingWindowVisible && MainFormHooks().OwnRoutingWindowVisible())
        return;
    CloseStartScreens();
    if (m_paintPreviewPanel->isVisible()) {
        // The poster preview takes pictures as its background.
        if (MainFormHooks().PosterPictureDropped)
            MainFormHooks().PosterPictureDropped(path);
        return;
    }
    if (m_printPreviewPanel->isVisible() || m_docPreviewPanel->isVisible())
        return;  // no family file is opened over a preview
    OpenFileByName(path);
}

// True swallows the event, false lets it take its normal way. The special events come first and
// apply to all windows; keys, buttons and the wheel then have to pass the tests for the main
// window before they become commands.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The help button of a window's title bar opens the window's help topic
    // (when there is a help file) instead of the desktop's "what's this" mode.
    if (event->type() == QEvent::EnterWhatsThisMode) {
        QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : QApplication::activeModalWidget();
        // A window without the property gives 0 and shows no help. The event is swallowed all the
        // same, so the pointer mode never starts.
        if (const int topic = window ? window->property("HelpContext").toInt() : 0; topic > 0)
            ShowHelpTopic(topic);
        return true;
    }
    if (event->type() == QEvent::ToolTip && watched->isWidgetType())
        return ApplicationShowHint(static_cast<QWidget*>(watched), static_cast<QHelpEvent*>(event)->globalPos());
    if (watched == m_navigatorPanel && event->type() == QEvent::MouseButtonDblClick) {
        // The event goes on afterwards, so the panel still receives its double click.
        NavigatorPanelDblClick();
        return false;
    }
    const QEvent::Type type = event->type();
    // Nearly all events of the program end here, before the dearer tests below.
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease && type != QEvent::Wheel)
        return false;
    // While a dialog is active, keys and wheel belong to it.
    if (QApplication::activeWindow() != this)
        return false;
    if (MainFormHooks().OwnRoutingWindowVisible && MainFormHooks().OwnRoutingWindowVisible())
        return false;
    // Each event reaches the filter once per widget it passes; only the first
    // (the receiving widget) is routed.
    if (!watched->isWidgetType())
        return false;
    // The pointer's events of other windows stay theirs.
    if (type != QEvent::KeyPress && static_cast<QWidget*>(watched)->window() != this)
        return false;
    // Print and document preview share their commands; the poster preview has its own and is
    // tested separately.
    const bool pagePreview = m_printPreviewPanel->isVisible() || m_docPreviewPanel->isVisible();
    const bool navigator = m_navigatorPanel->isVisible() && m_views->currentWidget() == m_navigatorPanel;
    // A button of the navigator or of the shown preview that may act now.
    const auto usable = [this, pagePreview](const char* name, bool mustBeEnabled) {
        QWidget* within = !pagePreview ? m_navigatorPanel : m_printPreviewPanel->isVisible() ? m_printPreviewPanel : m_docPreviewPanel;
        const auto* button = within->findChild<QAbstractButton*>(QString::fromLatin1(name));
        // A missing or hidden button makes the command unusable. Whether it must also be enabled
        // is the caller's choice.
        return button && button->isVisible() && (!mustBeEnabled || button->isEnabled());
    };

    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // The plus and minus of the main keyboard and of the number pad; the
        // plus shares its key with "=" on some layouts.
        const bool plus = key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal;
        const bool minus = key->key() == Qt::Key_Minus;
        bool handled = false;
        // Page up and page down work without Ctrl, Home and End only with it. When no command is
        // installed, handled stays false and the key travels on.
        if (pagePreview) {
            switch (key->key()) {
            case Qt::Key_PageUp: handled = RunCommand(QStringLiteral("PPLeft")); break;
            case Qt::Key_PageDown: handled = RunCommand(QStringLiteral("PPRight")); break;
            case Qt::Key_Home: handled = ctrl && RunCommand(QStringLiteral("PPTLeft")); break;
            case Qt::Key_End: handled = ctrl && RunCommand(QStringLiteral("PPTRight")); break;
            default:
                if (ctrl && (plus || minus))
                    handled = RunCommand(plus ? QStringLiteral("TBBigger") : QStringLiteral("TBSmaller"));
            }
        }
        if (!handled && navigator && ctrl) {
            // The digits of the main keyboard only.
            const bool digit = !(key->modifiers() & Qt::KeypadModifier) && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9;
            switch (key->key()) {
            case Qt::Key_Up: handled = RunCommand(QStringLiteral("_Person2")); break;
            case Qt::Key_Down: handled = RunCommand(QStringLiteral("_Person3")); break;
            case Qt::Key_Left: handled = RunCommand(QStringLiteral("_Person0")); break;
            // The next partner only when there is one to go to.
            case Qt::Key_Right: handled = usable("Swap", false) && RunCommand(QStringLiteral("Swap")); break;
            default:
                // Ctrl+1 gives "_Kind0", Ctrl+9 gives "_Kind8", and Ctrl+0, which stands behind
                // the 9 on the keyboard, gives "_Kind9".
                if (digit)
                    handled = RunCommand(QStringLiteral("_Kind%1").arg(key->key() == Qt::Key_0 ? 9 : key->key() - Qt::Key_1));
            }
        }
        if (!handled && m_paintPreviewPanel->isVisible() && ctrl && (plus || minus))
            handled = RunCommand(plus ? QStringLiteral("TBBigger2") : QStringLiteral("TBSmaller2"));
        // Keys for which no command ran reach the widget that has the focus, so typing and moving
        // there still work.
        return handled;
    }
    if (type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool back = mouse->button() == Qt::BackButton, forward = mouse->button() == Qt::ForwardButton;
        if (!back && !forward)
            return false;
        // The side buttons turn pages in a preview and walk the history in the navigator. The
        // names are those of the buttons on screen, so the same button can be asked whether it may
        // act now.
        const char* name = pagePreview ? (back ? "TBPPLeft" : "TBPPRight") : (back ? "Zurueck" : "Vor");
        if ((pagePreview || navigator) && usable(name, true))
            RunCommand(QString::fromLatin1(name));
        return false;  // not handled, as the platform expects
    }
    // The wheel: with Ctrl it zooms the previews; without, the poster
    // preview scrolls five steps a turn and the page preview one, sideways
    // with Shift.  An open popup menu keeps its own wheel.
    if (QApplication::activePopupWidget() || m_passingWheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const bool ctrl = wheel->modifiers() & Qt::ControlModifier;
    const bool shift = wheel->modifiers() & Qt::ShiftModifier;
    // A wheel that reports only sideways movement is treated like an upright one. A zero in both
    // directions is left alone.
    const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    if (delta == 0)
        return false;
    // Turning towards the user gives a negative delta and raises the value: with 5 steps and a
    // single step of 20 the bar moves by +100. A missing area or a hidden bar does nothing.
    const auto scroll = [delta, shift](QAbstractScrollArea* area, int steps) {
        QScrollBar* bar = !area ? nullptr : shift ? area->horizontalScrollBar() : area->verticalScrollBar();
        if (bar && bar->isVisible())
            bar->setValue(bar->value() + (delta < 0 ? steps : -steps) * bar->singleStep());
    };
    if (m_paintPreviewPanel->isVisible()) {
        if (ctrl)
            RunCommand(delta > 0 ? QStringLiteral("TBBigger2") : QStringLiteral("TBSmaller2"));
        else
            scroll(m_paintPreviewPanel->findChild<QAbstractScrollArea*>(QStringLiteral("PaintPreviewScrollBox")), 5);
        // Swallowed, so that the scroll box does not scroll a second time on its own.
        return true;
    }
    // The navigator keeps the wheel for its own widgets.
    if (!pagePreview)
        return false;
    if (ctrl)
        RunCommand(delta > 0 ? QStringLiteral("TBBigger") : QStringLiteral("TBSmaller"));
    if (auto* pages = m_printPreviewPanel->findChild<QAbstractScrollArea*>(QStringLiteral("PagePrinter")); pages && pages->isVisible())
        scroll(pages, 1);
    // The document preview scrolls itself (its page status follows), also
    // when the pointer is over its tool bar.
    auto* document = m_docPreviewPanel->findChild<QAbstractScrollArea*>(QStringLiteral("DocumentPreview"));
    if (ctrl || !document || !document->isVisible())
        return true;
    auto* target = static_cast<QWidget*>(watched);
    // Over the document itself the event is already on its way to the right widget.
    if (target == document || document->isAncestorOf(target))
        return false;
    // The event sent below passes this same filter again. The flag makes that pass return at once;
    // without it the copy would be routed as if it were new.
    m_passingWheel = true;
    // The position is translated for the viewport, because the original event carries one that
    // belongs to the widget under the pointer.
    QWheelEvent passed(document->viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                       wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                       wheel->source());
    QApplication::sendEvent(document->viewport(), &passed);
    m_passingWheel = false;
    return true;
}

// True means the hint was dealt with here; false leaves it to the widget. It places the hint below
// the control, where the pointer does not cover it.
bool TMainForm::ApplicationShowHint(QWidget* control, const QPoint& globalPos)
{
    const QString text = control->toolTip();
    if (text.isEmpty() || !control->parentWidget())
        return false;
    // Controls with one of these parts in their name handle their own hints. Case counts:
    // "PaintPreviewScrollBox" contains "view" but not "View" and is not excepted.
    for (const char* part : {"Tree", "View", "TagCloud"})
        if (control->objectName().contains(QLatin1String(part)))
            return false;
    // The pointer's height: the desktop's pointer size where it is set, else
    // the common 32 pixels at the screen's resolution.
    int pointer = qEnvironmentVariableIntValue("XCURSOR_SIZE");
    // An unset or unreadable variable gives 0. At 96 dots per inch the result is 32, at 144 it is
    // 48.
    if (pointer <= 0)
        pointer = qRound(32 * control->logicalDpiY() / 96.0);
    // Half the height, rounded to the nearest pixel: 32 gives 16, 25 gives 13.
    const int h = int(pointer / 2.0 + 0.5);
    // Shown first at the pointer and moved afterwards. The last argument is the time on show in
    // milliseconds, a little over a minute.
    QToolTip::showText(globalPos, text, control, QRect(), 64000);
    QWidget* tip = nullptr;
    // QToolTip hands out no pointer to its window, so it is looked up by the name Qt gives it. If
    // it is not found, the hint stays where Qt put it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            tip = w;
    if (!tip)
        return true;
    const QPoint left = control->mapToGlobal(QPoint(0, 0));
    // With h = 16 a control 24 high puts the hint 2 pixels below its lower edge. A control 12 high
    // puts it at least 6 + 16 = 22 pixels below its top, and lower when Qt had chosen so.
    if (h < control->height())
        tip->move(control->mapToGlobal(QPoint(0, control->height() + 2)));
    else
        tip->move(left.x(), qMax(tip->y(), control->mapToGlobal(QPoint(0, control->height() / 2 + h)).y()));
    return true;
}

// Reached through the event filter, which passes the double click on the navigator panel here.
void TMainForm::NavigatorPanelDblClick()
{
    // Only for a developer: the users never see it.
    if (qgetenv("WZK_DEVELOPER").isEmpty())
        return;
    RunLayoutCheck();
}

}  // namespace wzk
