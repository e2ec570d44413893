// The program's own two file types registered for the user, with the XDG
// folders in a temporary folder; a registration that fails is reported and
// Cancel turns the start-up registration off.

#include "ScriptedUi.h"
#include "TestEnv.h"
#include "platform/FileAssociations.h"
#include "settings/Optionen.h"
#include "settings/ProgramFileTypes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class ProgramFileTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = Options();
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", xdg.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", xdg.filePath("config").toUtf8());
        TestUi().Reset();
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        Options() = saved;
        TestUi().Reset();
        TestUi().answersByKey.remove("FileTypeNotRegistered");
    }
    QTemporaryDir xdg;
    TOptions saved;
    QByteArray oldData, oldConfig;
};

TEST_F(ProgramFileTypes, RegistersBothForTheUser)
{
    ShippedLanguage english("English");
    EXPECT_FALSE(FileAssociationsRegistered());
    EXPECT_TRUE(RegisterFileAssociations());
    EXPECT_TRUE(FileAssociationsRegistered());
    EXPECT_EQ(RegisteredProgramFor(".wzk"), ProgramDesktopId());
    EXPECT_TRUE(ReadTextFile(xdg.filePath("data/mime/packages/wurzelkorb-application-x-wurzelkorb.xml"))
                    .contains("<comment>Wurzelkorb family file</comment>"));
    EXPECT_TRUE(TestUi().messages.isEmpty());
}

TEST_F(ProgramFileTypes, AFailureIsReportedAndCancelStopsTheStartUpRegistration)
{
    // A data folder that cannot be made.
    WriteBytes(xdg.filePath("blocked"), "a file");
    qputenv("XDG_DATA_HOME", xdg.filePath("blocked/data").toUtf8());
    Options().WzkLink = 1;
    Options().GedLink = 2;
    TestUi().answersByKey["FileTypeNotRegistered"] = IDCANCEL;
    RegisterFileAssociationsAtStart();
    EXPECT_EQ(TestUi().Keys(), QStringList({"FileTypeNotRegistered", "FileTypeNotRegistered"}));
    EXPECT_EQ(Options().WzkLink, 0);
    EXPECT_EQ(Options().GedLink, 0);

    // Asking not allowed (the command-line switch): nothing shown.
    TestUi().Reset();
    EXPECT_FALSE(RegisterNativeFileType(false));
    EXPECT_TRUE(TestUi().messages.isEmpty());
}

}  // namespace
}  // namespace wzk::test
