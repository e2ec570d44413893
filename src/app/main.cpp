// The program's entry: the registration switches end the run before any
// window; otherwise the start-up, the message loop and the end of the run.

#include "app/AppStart.h"
#include "ui/main/MainForm.h"
#include "base/Product.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

#include <QApplication>
#include <QPointer>

#include <exception>

int main(int argc, char* argv[])
{
    wzk::TWurzelkorbApplication app(argc, argv);
    // No display name: the desktop would append it to every window title,
    // and the main window's title names the program already.
    QApplication::setApplicationName(wzk::ProductName());

    const QStringList arguments = QApplication::arguments().mid(1);
    if (wzk::HandleRegistrationSwitches(arguments))
        return 0;

    int result = 0;
    try {
        QPointer<wzk::TMainForm> main = wzk::StartProgram(arguments);
        result = app.exec();
        if (main)
            main->Shutdown();  // the session ended without closing the window
    } catch (...) {
        wzk::ShowLeftOverException(std::current_exception());
    }
    wzk::FreeTagNames();
    wzk::FreeTagInfo();
    wzk::FreeLanguageLists();
    return result;
}
