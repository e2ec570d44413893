#pragma once
// The program's main window: menus, tool bar, the views (navigator and
// previews in one stack), the status bar, the start-up after it is first
// shown, the family file commands with the questions that protect unsaved
// work, closing and the end of the run.
//
// Commands whose windows belong to other parts of the program run through
// MainFormHooks(): an action whose command is not installed there is
// disabled, so no menu item ever does nothing.  Hooks are installed before
// the main window is first shown (or followed by UpdateMenuStates).

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace wzk {

class TPerson;

// Services of other parts of the program that the main window calls; each
// may be null (the step is skipped, or the command's menu item disabled).
struct TMainFormHooks {
    // ---- start-up and recovery copies
    // The entry's registration switches ("/gedlink", "/wzklink"): registers
    // the file types for the current user.
    std::function<void(bool gedcom, bool native)> RegisterFileAssociations;
    // 500 ms after the first show: renews the file associations as the
    // options Allgemein/WzkLink and GedLink say.
    std::function<void()> RenewFileAssociations;
    // First instance only: looks for a recovery copy of a crashed run,
    // offers it ("SafetyFileFound"; closeSplash runs before the question)
    // and keeps a dated backup of it; returns the full path of the accepted
    // copy, empty when none was accepted.
    std::function<QString(const std::function<void()>& closeSplash)> OfferRecoveryCopy;
    // This run's recovery copies begin (their own timer); returns the bare
    // name of this run's copy.  Null: the main window's auto-save timer
    // calls WriteRecoveryCopy instead.
    std::function<QString()> StartRecoveryCopies;
    // The auto-save timer's tick: writes the recovery copy in the background.
    std::function<void()> WriteRecoveryCopy;
    // Stops a running background copy and waits for it (before shutdown).
    std::function<void()> StopRecoveryCopy;
    // Starts the printer probe; status panel 2 shows "WaitingForPrinter"
    // until the probe calls TMainForm::PrinterProbeDone.
    std::function<void()> StartPrinterProbe;
    // The welcome window.
    std::function<void()> ShowWelcomeWindow;
    std::function<bool()> WelcomeWindowVisible;
    std::function<void()> CloseWelcomeWindow;
    // Reads the plug-ins into the Tools menu.
    std::function<void(QMenu* tools)> LoadPlugins;
    // The quiet update check of the start timer.
    std::function<void()> StartupUpdateCheck;

    // ---- the navigator and the data
    // Shows the person in the navigator (the centre person).
    std::function<void(TPerson* person)> ShowPerson;
    // The new-person command of the editor (the second half of File > New).
    std::function<void()> NewPerson;
    // Windows that handle keys and drops themselves (person editor, place
    // and source managers) are open: the main window's router stays out.
    std::function<bool()> OwnRoutingWindowVisible;
    // A picture dropped on the poster preview becomes its background.
    std::function<void(const QString& path)> PosterPictureDropped;
    // After a language switch: the list, chart and book menus anew.
    std::function<void()> RebuildOutputMenus;

    // ---- commands of other windows, by the objectName of their action
    // (menu item or tool button), e.g. "Optionen1", "MenuItem1berWurzelkorb",
    // "SuchenSuchennach", and the router's commands "PPLeft", "PPRight",
    // "PPTLeft", "PPTRight", "TBBigger", "TBSmaller", "TBBigger2",
    // "TBSmaller2", "_Person0", "_Person2", "_Person3", "Swap", "_Kind0".."_Kind9",
    // "Zurueck", "Vor", "TBPPLeft", "TBPPRight".
    QHash<QString, std::function<void()>> Commands;
};
TMainFormHooks& MainFormHooks();

class TSplashForm;
class TMruFileList;

class TMainForm : public QMainWindow {
    Q_OBJECT
    // Read by the dialogs' centring, below this layer: not centred over the
    // window while it is still starting.
    Q_PROPERTY(bool MainWindowShown MEMBER MainWindowShown)
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- start-up
    // The start-up after the first show (once): language, recovery copy, the
    // first file (the command line's, else the last one when the options ask
    // for it), the recovery name, menu states, the start timer.
    void FormShow(const QStringList& arguments = {});
    // The splash window over the main window's place, when
    // Allgemein/ShowSplash is on; shown at once, before the other windows
    // are made.
    void ShowSplashWhileStarting();
    void SetSplash(TSplashForm* splash) { m_splash = splash; }
    TSplashForm* Splash() const { return m_splash; }
    // Closes the welcome window and the splash window when they are shown.
    void CloseStartScreens();
    // The splash window closed and freed (before a question or a file).
    void FreeSplash();
    void TippTimerTimer();
    void SplashTimerTimer();
    void PrinterProbeDone();

    bool StartupDone = false;
    bool MainWindowShown = false;
    // The program's own window frees nothing at its end: the process ends
    // right after, and a million persons would take seconds to free.
    bool FreeDataOnShutdown = true;
    bool IsFirstInstance = true;
    QString RecoveryFileName;  // bare name in the per-user data folder
    QChar SystemDateSeparator;
    QString SystemShortDateFormat;
    QString TodayGedcomDate;

    // ---- services for the whole program
    void UpdateCaption();
    void UpdatePersonCount();
    void UpdateCaptionAndCount();
    // Panel 4 of the status bar shows the text until the status timer clears it.
    Q_INVOKABLE void ShowStatusMessage(const QString& text);
    void UpdateMenuStates();
    void ResetForNewData();
    void AddRecentFile(const QString& path);
    QStringList RecentFiles() const;
    void CheckDateFormat();
    void SetNavigatorVisible(bool visible);

    // ---- file commands
    // The open command of the File menu; true when a file was opened.
    bool OpenFromMenu(int tag, const QString& folder);
    bool OpenFileByName(const QString& path);
    bool OpenFile(const QString& path, const QString& folder);
    void DateiNeuClick();
    void DateiHinzufgenClick();
    void DateiSpeichernClick();
    bool SaveAs(int kind);
    void SendenperMailClick();
    void MRUFileListMRUItemClick(const QString& path);
    // The close question (also File > Exit): true when the window may close.
    bool FormCloseQuery();
    // The end of the run: options saved, data freed, this run's recovery
    // copy removed.  Runs once.
    void Shutdown();

    // ---- language
    void LanguageClick(QAction* item);

    // ---- the views
    QStackedWidget* Views() const { return m_views; }
    QWidget* NavigatorPanel() const { return m_navigatorPanel; }
    QWidget* PrintPreviewPanel() const { return m_printPreviewPanel; }
    QWidget* PaintPreviewPanel() const { return m_paintPreviewPanel; }
    QWidget* DocPreviewPanel() const { return m_docPreviewPanel; }
    // Shows a preview panel in place of the navigator, with the main tool
    // bar, the menus and dropped files put away while it is open; null
    // closes it (back to the navigator when data is open).
    void ShowPreviewPanel(QWidget* panel);
    QLabel* StatusPanel(int i) const;
    QMenu* LanguageMenu() const { return m_sprache; }
    QProgressBar* ProgressBar() const { return m_progressBar; }

    // The application's hint of a control: below the control when the mouse
    // pointer would cover too much of it, else beside the pointer at the
    // control's left edge; shown for 64 seconds.  Controls whose name holds
    // "Tree", "View" or "TagCloud" place their item hints themselves.  True
    // when the hint was shown here.
    static bool ApplicationShowHint(QWidget* control, const QPoint& globalPos);

    // The developer's layout check of every window (also double-click on the
    // navigator panel with WZK_DEVELOPER set).
    void NavigatorPanelDblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widens a status panel whose text needs more than its set width.
    void FitPanel(int i);
    // The View menu's checks as the options are now.
    void UpdateViewChecks();
    enum class TSaveQuestion { OpenOrClose, New, Close };
    // The save question for modified data; false when the command must stop
    // (Cancel, or a save that failed or was cancelled).
    bool AskSaveChanges(TSaveQuestion kind);
    bool HasData() const;
    // The start person (or the current one) in the navigator, or the
    // navigator hidden when nothing is loaded.
    void ShowLoadedData();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QAction* AddAction(QMenu* menu, const char* name, const QString& text, std::function<void()> handler = {},
                       const QKeySequence& shortcut = {});
    QAction* CommandAction(QMenu* menu, const char* name, const QString& text, const QKeySequence& shortcut = {});
    QAction* ToolAction(const char* name, const QString& hint, QAction* like, int icon, const char* theme = nullptr);
    bool RunCommand(const QString& name);
    void FileDropped(const QString& path);
    void SaveWindowPlacement();
    void RestoreWindowPlacement();

    QStackedWidget* m_views = nullptr;
    QWidget* m_navigatorPanel = nullptr;
    QWidget* m_printPreviewPanel = nullptr;
    QWidget* m_docPreviewPanel = nullptr;
    QWidget* m_paintPreviewPanel = nullptr;
    QToolBar* m_mainToolBar = nullptr;
    QLabel* m_panels[5] = {};
    QProgressBar* m_progressBar = nullptr;
    QMenu* m_sprache = nullptr;
    QMenu* m_tools = nullptr;
    QMenu* m_datei = nullptr;
    QAction* m_fileSeparator = nullptr;
    QActionGroup* m_languageGroup = nullptr;
    QTimer* m_tippTimer = nullptr;
    QTimer* m_splashTimer = nullptr;
    QTimer* m_autoSaveTimer = nullptr;
    QTimer* m_statusBarTimer = nullptr;
    TMruFileList* m_mru = nullptr;
    TSplashForm* m_splash = nullptr;
    // Actions whose command this window runs itself; the others need an
    // installed hook.
    QHash<QAction*, bool> m_ownCommand;
    bool m_shown = false;
    bool m_shutDown = false;
    bool m_passingWheel = false;  // a wheel turn passed on to the document preview
};

// The main window while it exists, else null.
TMainForm* MainForm();

}  // namespace wzk
