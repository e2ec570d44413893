#include "core/FactOrder.h"
#include "core/ReplaceTexts.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/InterfaceLanguage.h"
#include "core/TagInfo.h"
#include "fileio/FileTypes.h"
#include "fileio/ImportWiring.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "core/TagNames.h"
#include "fileio/ui/ImportReportForm.h"
#include "fileio/ui/TinyTafelForm.h"
#include "search/WordSearch.h"
#include "services/Language.h"
#include "services/ui/WidgetUi.h"
#include "settings/Optionen.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wurzelkorb"));

    // Messages, questions and progress from here on go to the program's windows.
    wzk::InstallWidgetUserInterface();
    wzk::ResetTextSettings();
    wzk::LoadSettings();
    wzk::ActivateInterfaceLanguage();
    wzk::LoadQtTranslations();
    wzk::InstallImportSteps();
    wzk::InstallReaderServices();
    wzk::InstallImportReportWindow();
    wzk::InstallTinyTafelForm();
    wzk::InstallWordSearch();
    wzk::InstallFactOrder();
    wzk::InstallFilterTextHooks();
    wzk::AllData = new wzk::TAllData();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Wurzelkorb"));
    window.resize(1024, 720);
    // Until the main window's own menus exist, the file commands go straight
    // to the open and save dispatchers.
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, [] { wzk::OpenDataFile(wzk::omOpen); });
    file->addAction(QStringLiteral("&Add..."), [] { wzk::OpenDataFile(wzk::omAdd); });
    file->addAction(QStringLiteral("&Save"), QKeySequence::Save, [] { wzk::SaveDataFile(false); });
    file->addAction(QStringLiteral("Save &as..."), QKeySequence::SaveAs, [] { wzk::SaveDataFile(true); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, &window, &QMainWindow::close);
    window.show();

    // A file named on the command line is opened as if chosen by name.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        wzk::PendingFileName = QFileInfo(args.at(1)).absoluteFilePath();
        wzk::OpenDataFileEx(wzk::omOpenByName, QString());
    }

    const int result = app.exec();
    wzk::SaveSessionSettings();
    wzk::SaveGeneralSettings();
    wzk::SavePrintSettings();
    wzk::SaveToolbarSettings();
    wzk::SaveHtmlSettings();
    wzk::ResetTextSettings();
    wzk::FreeLanguageLists();
    wzk::FreeTagNames();
    wzk::FreeTagInfo();
    return result;
}
