// The program registered as the user's program for its file types, with the
// XDG folders in a temporary folder: the MIME package and the desktop entry
// are written, xdg-mime names the program, and registering again changes
// nothing.

#include "TestEnv.h"
#include "platform/FileAssociations.h"
#include "platform/PathsFolders.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Points the XDG data and config folders at a temporary folder, registers file types there, and
// checks both the files written and the answers of the query functions. ScopedEnv changes a
// variable for the length of a scope, then restores the old value or removes the variable if it
// was not set before. Snapshot turns a folder tree into a list that can be compared, which shows
// whether a call wrote anything. The tests declare the temporary folder before the ScopedEnv
// objects, so the environment is restored before the folder is deleted.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    QByteArray m_old;
    // Needed besides m_old, because qgetenv gives an empty array both for an unset variable and
    // for one set to nothing.
    bool m_had;
};

// Every file below the folder with its size and change time.
QStringList Snapshot(const QString& root)
{
    QStringList out;
    // Lists files only, so a newly made empty folder does not show up in a snapshot.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << QString("%1 %2 %3").arg(fi.filePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
    }
    // The iterator promises no order, so two snapshots can be compared only once sorted.
    out.sort();
    return out;
}

TEST(FileAssociations, RegistersForTheUserAndOnlyOnce)
{
    QTemporaryDir xdg;
    ScopedEnv data("XDG_DATA_HOME", xdg.filePath("data"));
    ScopedEnv config("XDG_CONFIG_HOME", xdg.filePath("config"));
    // The blank in the folder name makes the quotes in the Exec line necessary. The program file
    // itself is never created.
    const QString program = xdg.filePath("bin dir/wurzelkorb");

    // Both leading dots go, giving the pattern *.wzk; the call after it passes no dot at all.
    EXPECT_TRUE(RegisterFileType("..wzk", "application/x-wurzelkorb", "Wurzelkorb file", "wurzelkorb", program));
    EXPECT_TRUE(RegisterFileType("ged", "application/x-gedcom", "GEDCOM file", "wurzelkorb", program));

    const QString package = ReadTextFile(xdg.filePath("data/mime/packages/wurzelkorb-application-x-wurzelkorb.xml"));
    EXPECT_TRUE(package.contains("<mime-type type=\"application/x-wurzelkorb\">")) << package.toStdString();
    EXPECT_TRUE(package.contains("<glob pattern=\"*.wzk\"/>"));
    EXPECT_TRUE(QFileInfo::exists(xdg.filePath("data/mime/mime.cache")));
    const QString entry = ReadTextFile(xdg.filePath("data/applications/wurzelkorb.desktop"));
    EXPECT_TRUE(entry.contains("Exec=\"" + program + "\" %f\n")) << entry.toStdString();
    // The second registration has to add its type to the shared desktop entry, not replace the
    // first.
    EXPECT_TRUE(entry.contains("MimeType=application/x-wurzelkorb;application/x-gedcom;\n"));
    EXPECT_TRUE(ReadTextFile(xdg.filePath("config/mimeapps.list")).contains("application/x-wurzelkorb=wurzelkorb.desktop")) << Snapshot(xdg.path()).join("\n").toStdString();

    EXPECT_EQ(RegisteredProgramFor(".wzk"), "wurzelkorb.desktop");
    EXPECT_EQ(RegisteredProgramFor("ged"), "wurzelkorb.desktop");
    EXPECT_EQ(GetShellOpenCommand(".wzk"), "\"" + program + "\" %f");
    EXPECT_TRUE(HasShellOpenCommand(".ged"));

    // Again: every file stays as it was.
    const QStringList before = Snapshot(xdg.path());
    // Spelled with one dot this time, which must count as the same extension.
    EXPECT_TRUE(RegisterFileType(".wzk", "application/x-wurzelkorb", "Wurzelkorb file", "wurzelkorb", program));
    EXPECT_TRUE(RegisterFileType(".ged", "application/x-gedcom", "GEDCOM file", "wurzelkorb", program));
    EXPECT_EQ(Snapshot(xdg.path()), before);
}

TEST(FileAssociations, RefusesEmptyInputAndNamesAutoTypes)
{
    QTemporaryDir xdg;
    ScopedEnv data("XDG_DATA_HOME", xdg.filePath("data"));
    ScopedEnv config("XDG_CONFIG_HOME", xdg.filePath("config"));
    // Nothing is left once the dots are gone, so there is no extension to register.
    EXPECT_FALSE(RegisterFileType("..", "application/x-a", "A", "", "/bin/prog"));
    EXPECT_FALSE(RegisterFileType(".abc", "application/x-a", "A", "", ""));
    EXPECT_TRUE(Snapshot(xdg.path()).isEmpty());
    EXPECT_EQ(RegisteredProgramFor(".wzk"), "");
    EXPECT_EQ(GetShellOpenCommand(".wzk"), "");

    // An empty MIME type is replaced by one made from the extension: abq becomes
    // application/x-abq_auto_file. The empty program id ends up in wurzelkorb.desktop.
    EXPECT_TRUE(RegisterFileType("abq", "", "Abq", "", "/opt/prog"));
    EXPECT_TRUE(ReadTextFile(xdg.filePath("data/applications/wurzelkorb.desktop"))
                    .contains("MimeType=application/x-abq_auto_file;"));
}

TEST(FileAssociations, PortableModeWritesNothing)
{
    QTemporaryDir xdg, program;
    ScopedEnv data("XDG_DATA_HOME", xdg.filePath("data"));
    ScopedEnv config("XDG_CONFIG_HOME", xdg.filePath("config"));
    SetProgramFilePathForTesting(program.filePath("wurzelkorb-portable"));
    ASSERT_TRUE(IsPortableMode());
    // Reports success although nothing is written, so a caller can't tell from the result that
    // registration was skipped.
    EXPECT_TRUE(RegisterFileType(".wzk", "application/x-wurzelkorb", "W", "", "/x/wurzelkorb"));
    SetProgramFilePathForTesting({});
    EXPECT_TRUE(Snapshot(xdg.path()).isEmpty());
}

TEST(FileAssociations, SwitchesAndWritableFiles)
{
    const QStringList args{"/usr/bin/wurzelkorb", "file.wzk", "/GEDLINK"};
    // Upper and lower case are treated alike.
    EXPECT_TRUE(HasCommandLineSwitch("/gedlink", args));
    EXPECT_FALSE(HasCommandLineSwitch("/wzklink", args));
    EXPECT_FALSE(HasCommandLineSwitch("/usr/bin/wurzelkorb", args));  // the program itself

    QTemporaryDir dir;
    EXPECT_FALSE(IsFileWritable(dir.filePath("missing/out.txt")));
    // Asking has a side effect: the check leaves an empty file behind if none was there.
    EXPECT_TRUE(IsFileWritable(dir.filePath("out.txt")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("out.txt")));
    EXPECT_EQ(QFileInfo(dir.filePath("out.txt")).size(), 0);
}

}  // namespace
}  // namespace wzk::test
