/*
 * Exercises the register of temporary files, WzkTemp.ini, with real files in the user's
 * configuration folder. The fixture empties that folder around each of its tests; a test then
 * seeds files and register lines, calls the functions under test, and reads back the register, the
 * folder and the messages TestUi recorded. Folder, lock file and lock wait are shared state, so
 * two runs against one configuration folder would disturb each other. The last test needs no
 * register and checks list, name and time helpers alone.
 */
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "base/IniFile.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "settings/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace wzk;
using wzk::test::ReadBytes;
using wzk::test::TestUi;

namespace {

class TempRegister : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Wiped before the test too, so leftovers of a run that broke off before TearDown cannot
        // change which numbers are free.
        folder = JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), "Wurzelkorb");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        // The lock test sets 200 and later 10000; without this a later test would inherit its
        // wait.
        SetTempRegisterLockWait(5000);
        QDir(folder).removeRecursively();
    }

    QString Data(const QString& name) const { return JoinPath(folder, name); }
    void Create(const QString& name, const QByteArray& bytes = "data")
    {
        QFile f(Data(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void SetRegister(const QStringList& lines)
    {
        // The given lines become the whole register. The numbering test relies on this, as no
        // entry may survive from the case before.
        IniFile ini(Data("WzkTemp.ini"));
        ini.SetStrings(lines);
        ASSERT_TRUE(ini.UpdateFile());
    }
    QStringList Section(const QString& name) const { return IniFile(Data("WzkTemp.ini")).ReadSectionValues(name); }

    QString folder;
};

TEST_F(TempRegister, NewNamesSkipRegisteredAndReservedNames)
{
    EXPECT_EQ(NewNativeTempFileName(), "~temp1.wzk");
    EXPECT_TRUE(QFile::exists(Data("~temp1.wzk")));  // reserved at once
    // Another instance reading the same register does not get the same name.
    EXPECT_EQ(NewNativeTempFileName(), "~temp2.wzk");

    // The reserved files go as well, so that only the register lines below can make a name taken.
    // With 1 and 3 registered the lowest free number is 2.
    QFile::remove(Data("~temp1.wzk"));
    QFile::remove(Data("~temp2.wzk"));
    SetRegister({"[WzkTemp]", "1=~temp1.wzk", "2=~temp3.wzk", "[TempFiles]", "1=~temp1.txt"});
    EXPECT_EQ(NewNativeTempFileName(), "~temp2.wzk");
    EXPECT_EQ(NewTempFileName("txt", false), "~temp2.txt");  // dot added, other section
    EXPECT_EQ(NewTempFileName(".ged", true), "~temp1.ged");
}

TEST_F(TempRegister, RegisteringNeverOverwritesAnEntry)
{
    // The new entry takes the lowest unused number, not the count plus one: keys 1, 2 and 4 would
    // make that 4, which is in use, so 3 is expected. The order of the lines does not matter.
    struct Case { QStringList keys; QString expected; };
    const Case cases[] = {
        {{}, "1"},
        {{"1", "2", "4"}, "3"},
        {{"2", "3"}, "1"},
        {{"1", "3", "2"}, "4"},
    };
    for (const Case& c : cases) {
        QStringList lines{"[WzkTemp]"};
        for (const QString& k : c.keys)
            lines << k + "=~temp" + k + ".wzk";
        SetRegister(lines);
        RegisterTempFile("~temp9.wzk");
        const IniFile ini(Data("WzkTemp.ini"));
        EXPECT_EQ(ini.ReadString("WzkTemp", c.expected), "~temp9.wzk") << c.keys.join(",").toStdString();
        // One key more than before shows that nothing was overwritten, which the value check alone
        // would miss.
        EXPECT_EQ(ini.ReadSection("WzkTemp").size(), c.keys.size() + 1);
    }
}

TEST_F(TempRegister, ConcurrentRegistrationsKeepEveryEntry)
{
    // The names are numbered 1-5, 11-15, 21-25 and 31-35, so no two are equal and 20 entries are
    // due. Threads that read and rewrote the register without excluding each other would lose
    // some.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 5; ++i)
                RegisterTempFile(QStringLiteral("~temp%1.wzk").arg(t * 10 + i + 1));
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(Section("WzkTemp").size(), 20);
}

TEST_F(TempRegister, ALockHeldByAnotherRunLeavesTheRegisterAloneAndIsReported)
{
    Create("~temp1.wzk");
    Create("~temp4.txt");
    SetRegister({"[WzkTemp]", "1=~temp1.wzk", "2=~temp2.wzk", "[TempFiles]", "1=~temp4.txt"});
    const QByteArray before = ReadBytes(Data("WzkTemp.ini"));
    // A second QLockFile on the same path counts as another holder even within one process, so the
    // test can play the other run itself.
    QLockFile other(Data("WzkTemp.ini.lock"));
    ASSERT_TRUE(other.tryLock(0));
    SetTempRegisterLockWait(200);

    struct Case {
        const char* name;
        std::function<bool()> run;  // true when the operation reported no failure
    };
    // ~temp1.wzk is registered and exists, so an empty result from the recovery search comes from
    // the lock, not from a lack of copies.
    const Case cases[] = {
        {"register", [] { return RegisterTempFile("~temp3.wzk"); }},
        {"new name", [] { return !NewNativeTempFileName().isEmpty(); }},
        {"find recovery copy", [] { return !FindRecoveryFile().isEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestUi().Reset();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(TestUi().Keys(), QStringList{"TempRegisterLocked"});
        EXPECT_EQ(ReadBytes(Data("WzkTemp.ini")), before);
        // A refused new name must not leave a reserved file behind either; it would show up in
        // this list.
        EXPECT_EQ(QDir(folder).entryList({"~temp*"}, QDir::Files), (QStringList{"~temp1.wzk", "~temp4.txt"}));
    }

    // A close removes its own copy; the entry waits for the next start's clean-up.
    TestUi().Reset();
    // Only the named file goes here. ~temp4.txt stays, although an unhindered removal also deletes
    // registered files of the other section, as the next test shows.
    RemoveTempFile("~temp1.wzk");
    EXPECT_EQ(TestUi().Keys(), QStringList{"TempRegisterLocked"});
    EXPECT_EQ(ReadBytes(Data("WzkTemp.ini")), before);
    EXPECT_EQ(QDir(folder).entryList({"~temp*"}, QDir::Files), QStringList{"~temp4.txt"});

    // A lock given up while the operation waits lets the change through.
    SetTempRegisterLockWait(10000);
    TestUi().Reset();
    bool registered = false;
    std::thread waiting([&registered] { registered = RegisterTempFile("~temp3.wzk"); });
    // The pause gives the thread time to meet the held lock, and is far shorter than the wait of
    // 10000. The result is read only after join, so the two threads never touch it together.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.unlock();
    waiting.join();
    EXPECT_TRUE(registered);
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    EXPECT_EQ(Section("WzkTemp"), (QStringList{"1=~temp1.wzk", "2=~temp2.wzk", "3=~temp3.wzk"}));
}

TEST_F(TempRegister, RemovingDeletesOnlyOwnTemporaryFiles)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath("precious.wzk");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.close();
    Create("~temp1.wzk");
    Create("~temp5.txt");
    Create("notes.txt");
    // Of the second section only ~temp5.txt has an own temporary name. The other three lines must
    // vanish from the register without their files being deleted.
    SetRegister({"[WzkTemp]", "1=~temp1.wzk", "2=~temp1.wzk", "[TempFiles]", "1=~temp5.txt", "2=notes.txt",
                 "3=" + victim, "4=../../precious.wzk"});

    RemoveTempFile("~temp1.wzk");
    EXPECT_EQ(Section("WzkTemp"), QStringList{"1=~temp1.wzk"});  // only the later line goes
    EXPECT_TRUE(Section("TempFiles").isEmpty());
    EXPECT_FALSE(QFile::exists(Data("~temp1.wzk")));
    EXPECT_FALSE(QFile::exists(Data("~temp5.txt")));
    EXPECT_TRUE(QFile::exists(Data("notes.txt")));
    EXPECT_TRUE(QFile::exists(victim));

    RemoveTempFile("notes.txt");  // not registered, not a temporary name: left alone
    EXPECT_TRUE(QFile::exists(Data("notes.txt")));
}

TEST_F(TempRegister, RecoveryFileIsTheFirstRegisteredCopyThatExists)
{
    Create("~temp2.wzk");
    Create("~temp3.wzk");
    Create("~temp7.wzk", "");  // an old reservation nobody registered
    {
        // ReadWrite keeps the content, and setFileTime needs an open file.
        QFile old(Data("~temp7.wzk"));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime));
    }
    SetRegister({"[WzkTemp]", "1=~temp1.wzk", "2=~temp2.wzk", "3=~temp3.wzk", "4=/etc/passwd"});
    EXPECT_EQ(FindRecoveryFile(), "~temp2.wzk");
    EXPECT_EQ(Section("WzkTemp"), (QStringList{"2=~temp2.wzk", "3=~temp3.wzk"}));
    EXPECT_FALSE(QFile::exists(Data("~temp7.wzk")));
    EXPECT_TRUE(QFile::exists("/etc/passwd"));

    SetRegister({});
    EXPECT_EQ(FindRecoveryFile(), "");
}

TEST(TempFiles, ListLookupsAndTimeTexts)
{
    const QStringList lines = {"1=a", "2=b", "1=c", "3=a"};
    // Positions count from 0 and the last match wins. "c" is not found because its name "1" is
    // looked up again and yields "a".
    EXPECT_EQ(FindValueIndex(lines, "a"), 3);
    EXPECT_EQ(FindValueIndex(lines, "c"), -1);  // a repeated name gives its first value
    EXPECT_EQ(FindNameIndex(lines, "1"), 2);
    EXPECT_EQ(FindNameIndex(lines, "9"), -1);

    struct Name { const char* name; bool own; };
    // An own name needs a number from 1 up, an extension and no path in front.
    const Name names[] = {{"~temp1.wzk", true}, {"~temp12.txt", true}, {"~temp0.wzk", false},
                          {"~temp1", false},     {"../~temp1.wzk", false}, {"temp1.wzk", false}};
    for (const Name& n : names)
        EXPECT_EQ(IsOwnTempFileName(n.name), n.own) << n.name;

    QTemporaryDir dir;
    const QString file = dir.filePath("copy.wzk");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFileInfo info(file);
    // Not every file system records a birth time, so the expected value falls back to the last
    // change. The text is in UTC.
    QDateTime t = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    t = t.toUTC();
    EXPECT_EQ(GetFileCreationTimeText(file, QLatin1Char('-')), t.toString("yyyy-MM-dd-HH-mm"));
    EXPECT_EQ(GetFileCreationTimeText(file, QChar()), t.toString("yyyyMMddHHmm"));
    EXPECT_EQ(GetFileCreationTimeText(dir.filePath("missing"), QLatin1Char('-')), "");
}

}  // namespace
