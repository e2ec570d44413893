/*
 * SetUp registers the commands in the shared MainFormHooks() table before UpdateMenuStates runs,
 * so the menus can take account of them. TearDown removes two by name and empties the hooks before
 * the base fixture is torn down, because these tables outlive a test.
 */
#pragma once
// The main window with the quality tools' commands and hooks installed, and
// taken out again after each test.

#include "MainCommandsFixture.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/quality/QualityCommands.h"

namespace wzk::test {

class QualityCommandsTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallQualityCommands(MainFormHooks().Commands);
        InstallMainCommands();
        m_form->UpdateMenuStates();
    }
    void TearDown() override
    {
        MainFormHooks().Commands.remove(QStringLiteral("BearbeitenFehlendeVerbindungen"));
        MainFormHooks().Commands.remove(QStringLiteral("zumnchstenFehler1"));
        OtherCommandWindows().FillPartnerStatus = nullptr;
        OtherCommandWindows().ShowPartnerStatus = nullptr;
        OtherCommandWindows().DataCorrection = nullptr;
        MainCommandDialogs().AskSortOptions = nullptr;
        // Write protection set by a test must not reach the next one.
        if (AllData)
            AllData->WriteProtected = false;
        MainCommandsTest::TearDown();
    }
};

}  // namespace wzk::test
