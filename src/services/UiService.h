#pragma once
// The model talks to the user only through this interface: message boxes,
// questions with a "don't show again" key, progress, status text and a busy
// cursor.  The program installs the widget implementation at start; tests
// install a scripted one.  Nothing here includes a widget.

#include <QString>
#include <QStringList>

namespace wzk {

// Button and icon flags, with the values the message calls use.
enum MsgFlag : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,  // exclamation
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_BUTTONMASK = 0xF,
    MB_ICONMASK = 0xF0,
    MB_DEFMASK = 0xF00,
};

// Results of a message box.
enum MsgResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct UiMessage {
    QString key;              // the language key the text came from (may be empty)
    QString text;             // the text as shown
    QString caption;          // empty: the product name
    int flags = MB_OK;
    QString dontShowAgainKey; // non-empty: offer a "don't show again" check box
};

// The answer a box gives when nobody is there to ask: its default button.
int DefaultAnswer(int flags);

// An open or save dialog for one file.  Filters are pairs in the dialog form
// "description|pattern"; indexes count from 1.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString folder;            // where the dialog starts
    QString fileName;          // proposed name (save), empty for none
    QStringList filters;
    int filterIndex = 1;       // preselected type
    QString defaultExtension;  // without the full stop
    bool multiple = false;     // open: several files at once
};
struct FileDialogAnswer {
    QString path{};            // the chosen file, full path
    int filterIndex = 1;       // the chosen type
    QStringList paths{};       // with multiple: every chosen file
};

class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // Shows a message or question and returns one of MsgResult.
    // dontShowAgain (when given) reports the state of the check box.
    virtual int ShowMessage(const UiMessage& msg, bool* dontShowAgain = nullptr) = 0;

    // Progress: a window captioned by a phase text.
    virtual void ProgressBegin(const QString& caption) = 0;
    virtual void ProgressSetTotal(qint64 total) = 0;
    virtual void ProgressStepBy(qint64 steps) = 0;
    virtual void ProgressSetPosition(qint64 position) = 0;
    virtual void ProgressSetPass(int pass, int passes) = 0;
    virtual bool ProgressCancelled() = 0;
    virtual void ProgressEnd() = 0;
    // True while a progress window is shown; work that would take it over
    // (freeing the data inside a load) then leaves it alone.
    virtual bool ProgressVisible() { return false; }

    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetBusy(bool busy) = 0;

    // Asks for a file; false when the user cancelled.  Nobody there to ask
    // means cancelled.
    virtual bool ChooseFile(const FileDialogRequest& request, FileDialogAnswer& answer)
    {
        (void)request;
        (void)answer;
        return false;
    }
};

// Answers every box with its default button and shows nothing; tools that
// only log messages derive from it.
class SilentUserInterface : public IUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override;
    void ProgressBegin(const QString&) override {}
    void ProgressSetTotal(qint64) override {}
    void ProgressStepBy(qint64) override {}
    void ProgressSetPosition(qint64) override {}
    void ProgressSetPass(int, int) override {}
    bool ProgressCancelled() override { return false; }
    void ProgressEnd() override {}
    void SetStatusText(const QString&) override {}
    void SetBusy(bool) override {}
};

// The installed implementation; a silent default answers every box with its
// default button until the program or a test installs its own.
IUserInterface& Ui();
void SetUserInterface(IUserInterface* ui);  // null restores the silent default

// Keeps the busy cursor for one scope.
class BusyScope {
public:
    BusyScope() { Ui().SetBusy(true); }
    ~BusyScope() { Ui().SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace wzk
