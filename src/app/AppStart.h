#pragma once
// The program's start: the registration switches of the command line, the
// services, the main window and the windows made at start, the splash window
// and the first showing of the main window.

#include <QApplication>
#include <QStringList>

#include <exception>

namespace wzk {

// The program's application object: an exception that leaves an event
// handler is shown in a message box and ends that event only.
class TWurzelkorbApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception that reached the message loop: its text, or an empty
// text for an exception of no known kind.
void ShowLeftOverException(std::exception_ptr error);

class TMainForm;

// True when the arguments (after the program name) hold the switch, letter
// case ignored ("/gedlink" also as "--gedlink").
bool HasCommandLineSwitch(const QStringList& arguments, const QString& name);
// Handles "/gedlink" and "/wzklink": registers the file types through
// MainFormHooks().RegisterFileAssociations; true when either switch was
// given (the run then ends without a window).
bool HandleRegistrationSwitches(const QStringList& arguments);
// Installs the services of the model and the windows (once per run).
void InstallProgramServices();
// Hints show at once when the pointer rests on a control (they stay 64
// seconds, see TMainForm::ApplicationShowHint).  Once, before any window.
void UseProgramHintTimes();
// Loads the options, makes the main window and the other windows, the splash
// (when Allgemein/ShowSplash is on), shows the main window and runs its
// start-up with the arguments (a family file to open).  The main window is
// usable on return.
TMainForm* StartProgram(const QStringList& arguments);

}  // namespace wzk
