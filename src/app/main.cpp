#include "core/TagInfo.h"
#include "fileio/ImportWiring.h"
#include "fileio/TagNames.h"
#include "fileio/ui/ImportReportForm.h"
#include "search/WordSearch.h"
#include "services/Language.h"
#include "services/ui/WidgetUi.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wurzelkorb"));

    // Messages, questions and progress from here on go to the program's windows.
    wzk::InstallWidgetUserInterface();
    wzk::ActivateInterfaceLanguage();
    wzk::LoadQtTranslations();
    wzk::InstallImportSteps();
    wzk::InstallImportReportWindow();
    wzk::InstallWordSearch();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Wurzelkorb"));
    window.resize(1024, 720);
    window.show();
    const int result = app.exec();
    wzk::FreeLanguageLists();
    wzk::FreeTagNames();
    wzk::FreeTagInfo();
    return result;
}
