/*
 * Records what the program asks of its user and replies from answers the test set beforehand,
 * through the one instance TestUi() shares across a test binary.
 */
#include "ScriptedUi.h"

namespace wzk::test {

int ScriptedUi::ShowMessage(const UiMessage& msg, bool* dontShowAgain)
{
    messages << msg;
    if (onMessage)
        onMessage(msg);
    if (dontShowAgain)
        *dontShowAgain = dontShowAgainAnswer;
    // An answer by key stays in place and leaves the queue untouched.
    if (const auto it = answersByKey.constFind(msg.key); it != answersByKey.cend())
        return *it;
    if (!answers.isEmpty())
        return answers.takeFirst();
    return DefaultAnswer(msg.flags);
}

void ScriptedUi::ProgressBegin(const QString& caption)
{
    progressCaptions << caption;
    progressTotal = progressPosition = 0;
}

bool ScriptedUi::ChooseFile(const FileDialogRequest& request, FileDialogAnswer& answer)
{
    fileRequests << request;
    if (fileAnswers.isEmpty())
        return false;
    answer = fileAnswers.takeFirst();
    return true;
}

// Assigning a fresh object also restores the default answers by key and drops onMessage.
void ScriptedUi::Reset() { *this = ScriptedUi(); }

QStringList ScriptedUi::Keys() const
{
    QStringList keys;
    for (const auto& m : messages)
        keys << m.key;
    return keys;
}

ScriptedUi& TestUi()
{
    static ScriptedUi ui;
    return ui;
}

}  // namespace wzk::test
