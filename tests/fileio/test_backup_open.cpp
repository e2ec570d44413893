// A damaged family file offers a backup instead: on Yes the open dialog for
// backup files follows in the damaged file's folder, after the failed open
// has ended, and the backup chosen there is read.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "core/RecordHelpers.h"
#include "fileio/FileTypes.h"
#include "fileio/ImportWiring.h"
#include "fileio/NativeReader.h"
#include "fileio/OpenDispatcher.h"
#include "services/UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

class BackupOpen : public NativeTest {
protected:
    void SetUp() override
    {
        NativeTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_savedHooks = NativeReaderHooks;
        InstallReaderServices();
        OpenDialogFileType = FileFormatCode = dfNative;
        Options().Familien.clear();

        // A family file of two persons; its backup is a copy, the damaged
        // file lacks its last byte.
        MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Alt/"));
        MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME Bernd /Alt/"));
        const QString full = m_dir.filePath(QStringLiteral("family.wzk"));
        ASSERT_EQ(WriteNativeFile(full, false), 0);
        const QByteArray bytes = ReadBytes(full);
        WriteBytes(Backup(), bytes);
        WriteBytes(Damaged(), bytes.left(bytes.size() - 1));

        // The data open before: one person.
        ClearAllData();
        MakePerson(QStringLiteral("@I9@"), QStringLiteral("1 NAME Ida /Offen/"));
        TestUi().Reset();
    }
    void TearDown() override
    {
        NativeReaderHooks = m_savedHooks;
        OpenDialogFileType = FileFormatCode = dfNative;
        PendingFileName.clear();
        NativeTest::TearDown();
    }
    QString Backup() const { return m_dir.filePath(QStringLiteral("family.bak")); }
    QString Damaged() const { return m_dir.filePath(QStringLiteral("damaged.wzk")); }

    QTemporaryDir m_dir;
    TNativeReaderHooks m_savedHooks;
};

TEST_F(BackupOpen, YesOpensTheBackupDialogInTheDamagedFilesFolder)
{
    TestUi().answers = {IDOK, IDYES};
    TestUi().fileAnswers = {{Backup(), FileTypeIndexOfCode(fdOpenData, dfBackup)}};
    PendingFileName = Damaged();
    EXPECT_FALSE(OpenDataFileEx(omOpenByName, QString()));
    EXPECT_EQ(TestUi().Keys(), QStringList({"CorruptWzkFile", "OpenBackupFileInstead"}));
    // Nothing else happens while the failed open is still under way.
    EXPECT_TRUE(TestUi().fileRequests.isEmpty());
    EXPECT_EQ(CountAllPersons(), 1);

    QCoreApplication::processEvents();
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    const FileDialogRequest& request = TestUi().fileRequests.front();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(QDir::cleanPath(request.folder), QDir::cleanPath(m_dir.path()));
    EXPECT_EQ(request.filterIndex, FileTypeIndexOfCode(fdOpenData, dfBackup));
    EXPECT_EQ(CountAllPersons(), 2);
    EXPECT_EQ(CurrentFileName, Backup());
}

TEST_F(BackupOpen, NoLeavesItAtTheMessage)
{
    TestUi().answers = {IDOK, IDNO};
    PendingFileName = Damaged();
    EXPECT_FALSE(OpenDataFileEx(omOpenByName, QString()));
    QCoreApplication::processEvents();
    EXPECT_EQ(TestUi().Keys(), QStringList({"CorruptWzkFile", "OpenBackupFileInstead"}));
    EXPECT_TRUE(TestUi().fileRequests.isEmpty());
    EXPECT_EQ(CountAllPersons(), 1);
}

}  // namespace
}  // namespace wzk::test
