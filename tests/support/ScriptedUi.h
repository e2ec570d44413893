#pragma once
// A user interface for tests: records every message (key, text, flags) and
// answers by the message's key, else from a queue, else with the box's
// default button.  Progress calls are counted.

#include "services/UiService.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

namespace wzk::test {

class ScriptedUi final : public IUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override;
    void ProgressBegin(const QString& caption) override;
    void ProgressSetTotal(qint64 total) override { progressTotal = total; }
    void ProgressStepBy(qint64 steps) override { progressPosition += steps; }
    void ProgressSetPosition(qint64 position) override { progressPosition = position; }
    void ProgressSetPass(int pass, int passes) override { progressPass = pass; progressPasses = passes; }
    bool ProgressCancelled() override { return cancelProgress; }
    void ProgressEnd() override { ++progressEnds; }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    void SetBusy(bool on) override { busyStarts += on ? 1 : 0; }
    // Records the request and answers from fileAnswers (front first); an
    // empty queue cancels.
    bool ChooseFile(const FileDialogRequest& request, FileDialogAnswer& answer) override;

    void Reset();
    QStringList Keys() const;  // keys of all messages shown so far

    QList<UiMessage> messages;
    // Always given to messages with the key.  Downloads named by imported
    // files are declined unless a test asks for them: tests reach no server;
    // nor is a file written opened on the desktop.
    QHash<QString, int> answersByKey{{QStringLiteral("XInternetFilesDownloadNow"), IDNO},
                                     {QStringLiteral("OpenOutputFileNow"), IDNO}};
    QList<int> answers;                // consumed front to back by the others
    // Called with each message as it is shown (what else is on screen then).
    std::function<void(const UiMessage&)> onMessage;
    bool dontShowAgainAnswer = false;
    QStringList progressCaptions;
    QStringList statusTexts;
    qint64 progressTotal = 0;
    qint64 progressPosition = 0;
    int progressPass = 0;
    int progressPasses = 0;
    int progressEnds = 0;
    int busyStarts = 0;  // times the hourglass was asked for
    bool cancelProgress = false;
    QList<FileDialogRequest> fileRequests;
    QList<FileDialogAnswer> fileAnswers;
};

// The instance installed for every test binary.
ScriptedUi& TestUi();

}  // namespace wzk::test
