/*
 * Checks which button counts as the default answer of a message box, and that messages sent
 * through Ui() reach the scripted interface, which records them and hands out queued answers.
 */
#include "ScriptedUi.h"
#include "services/UiService.h"

#include <gtest/gtest.h>

using namespace wzk;

TEST(UiService, DefaultAnswerFollowsButtonsAndDefaultButton)
{
    struct Case { int flags; int expected; };
    const Case cases[] = {
        {MB_OK | MB_ICONWARNING, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultAnswer(c.flags), c.expected) << c.flags;
}

TEST(UiService, ScriptedUiRecordsKeysAndAnswersFromQueue)
{
    auto& ui = test::TestUi();
    // One answer is queued for two messages, so the second finds the queue empty and gets its
    // default, IDOK.
    ui.answers = {IDNO};
    EXPECT_EQ(Ui().ShowMessage({QStringLiteral("ChangedFile"), QStringLiteral("Save?"), {}, MB_YESNOCANCEL, {}}), IDNO);
    EXPECT_EQ(Ui().ShowMessage({QStringLiteral("Done"), QStringLiteral("Done."), {}, MB_OK, {}}), IDOK);
    EXPECT_EQ(ui.Keys(), (QStringList{QStringLiteral("ChangedFile"), QStringLiteral("Done")}));
}
