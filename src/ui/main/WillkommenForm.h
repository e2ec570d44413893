#pragma once
// The welcome window ("Willkommen"): the first steps for a user without open
// family data.  Open a recent file, start a new family, open a family or a
// GEDCOM file, open a sample family, search the computer for family files,
// read the help, visit the web pages.  Non-modal, made once; every action is
// a command of the main window, given to the window as TWelcomeActions.  The
// window itself fills its lists on every show and, when closed, remembers in
// Allgemein/ShowWelcomePage whether it appears at the next start.
//
// Sample families are "Beispiel*.wzk" for a German interface and "Demo*.wzk"
// for any other, looked up in the family-files folder and where the program's
// shipped files lie (the samples are installed there).

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace wzk {

// The main window's commands the welcome window runs; each may be left
// empty (see the defaults).
struct TWelcomeActions {
    // The recent files, full paths, newest first (default none).
    std::function<QStringList()> RecentFiles;
    // Opens a file by name, asking about unsaved data first; true when read
    // (default: the open dispatcher by name).
    std::function<bool(const QString& path)> OpenFileByName;
    // The new-family command (default: nothing).
    std::function<void()> NewFamily;
    // The open command of the File menu with the dialog preselecting native
    // family files (1) or GEDCOM files (2); true when a file was opened
    // (default: the open dispatcher with its dialog).
    std::function<bool(int formatCode)> OpenFromMenu;
    // The family file search, modal; the chosen file or empty (default: none).
    std::function<QString()> SearchFamilyFiles;
    // Help: tips on entering data, the help contents; whether there is a help file.
    std::function<void()> InputTips;
    std::function<void()> HelpContents;
    std::function<bool()> HasHelpFile;
    // The maker's home page and support pages in the browser.
    std::function<void()> HomePage;
    std::function<void()> SupportPage;
};

class TWillkommenForm : public QDialog {
    Q_OBJECT
public:
    explicit TWillkommenForm(QWidget* parent = nullptr);

    TWelcomeActions Actions;

    // The texts of the interface language, again (after a language switch).
    void Retranslate();

    // The button handlers, public so that the main window and tests can run them.
    void AhnendateiNewClick();
    void AhnendateiLastClick();
    void AhnendateiWzkClick();
    void AhnendateiGedClick();
    void AhnenSamplesClick();
    void AhnendateiSearchClick();
    void HilfeTippsZurEingabeClick();
    void HilfeClick();
    void WurzelkorbWebseiteClick();
    void WurzelkorbportalWebseiteClick();

    // The sample file names (sorted) and where each lies, as the last show found them.
    QStringList SampleNames() const;
    QString SamplePath(const QString& name) const { return m_samplePaths.value(name); }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormShow();
    void FillRecentFiles();
    void FillSamples();
    void UpdatePanelColour();
    void FitDropDown(QComboBox* list);
    bool OpenByName(const QString& path);
    bool OpenFromMenu(int formatCode);
    void RememberShowOnStart();
    QToolButton* MakeButton(const char* name, const QString& text, int icon);

    QFrame* m_panel = nullptr;
    QLabel* m_image = nullptr;
    QToolButton* m_last = nullptr;
    QComboBox* m_lastList = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_wzk = nullptr;
    QToolButton* m_ged = nullptr;
    QToolButton* m_samples = nullptr;
    QComboBox* m_samplesList = nullptr;
    QToolButton* m_search = nullptr;
    QFrame* m_bevel2 = nullptr;
    QToolButton* m_tips = nullptr;
    QToolButton* m_help = nullptr;
    QFrame* m_bevel1 = nullptr;
    QToolButton* m_homePage = nullptr;
    QToolButton* m_supportPage = nullptr;
    QCheckBox* m_showOnStart = nullptr;
    QPushButton* m_close = nullptr;
    QStringList m_recentPaths;
    QHash<QString, QString> m_samplePaths;
    int m_helpContext = 487;
};

// The one welcome window of the run, made at first use.
TWillkommenForm& WillkommenForm();

}  // namespace wzk
