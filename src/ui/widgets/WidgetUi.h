#pragma once
// The user-interface service on widgets: messages in the platform's message
// box (or in the program's own box when a "don't show again" choice is
// offered), progress in the progress dialog, status texts in the main
// window's status bar.  The program installs it at start.

#include "services/UiService.h"

#include <QStringList>

namespace wzk {

class WidgetUserInterface final : public IUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain = nullptr) override;
    void ProgressBegin(const QString& caption) override;
    void ProgressSetTotal(qint64 total) override;
    void ProgressStepBy(qint64 steps) override;
    void ProgressSetPosition(qint64 position) override;
    void ProgressSetPass(int pass, int passes) override;
    bool ProgressCancelled() override;
    void ProgressEnd() override;
    bool ProgressVisible() override;
    void SetStatusText(const QString& text) override;
    void SetBusy(bool busy) override;
    bool ChooseFile(const FileDialogRequest& request, FileDialogAnswer& answer) override;

private:
    QStringList m_captions;  // of the progress phases that are running
    int m_pass = 1;
    int m_passes = 1;
    int m_busy = 0;
};

// Installs one widget implementation for the rest of the run.
void InstallWidgetUserInterface();

// Loads Qt's own texts (standard buttons, file dialogs) in the interface
// language, replacing those of an earlier language.
void LoadQtTranslations();
// Pictures by freedesktop name: a desktop without an icon theme of its own
// takes them from the Adwaita theme the set-up installs.
void UseProgramIconTheme();

}  // namespace wzk
