/*
 * Checks path joining and comparing, the choice between installed and portable folder layouts, the
 * settings file and the file-list helpers. The fixture tests replace two pieces of process-wide
 * state, the drive probe and the program's file path, so that a temporary folder acts as the
 * program folder; the lists in the fake probe then decide whether it lies on a removable drive,
 * and a test may edit them midway. The per-user settings folder is emptied before and after each
 * fixture test. Within a test the order of steps matters, because later checks build on files and
 * folders made by earlier ones.
 */
#include "settings/AppServices.h"
#include "base/IniFile.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "core/CoreMessages.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// Drives for tests: paths below one of the listed roots are removable, and
// each root is a mount point of its own.
class FakeDrives : public IDriveProbe {
public:
    QStringList removableRoots;
    QStringList mountRoots;
    bool IsRemovable(const QString& path) override
    {
        // The added slash keeps the match on folder borders: with the root /media/u/STICK, the
        // path /media/u/STICK2/x does not count. With an empty list nothing is removable, which is
        // how each fixture test begins.
        for (const QString& r : removableRoots)
            if (path == r || path.startsWith(r + "/"))
                return true;
        return false;
    }
    QString MountRoot(const QString& path) override
    {
        // The longest matching root wins, and "/" is the answer for a path below none of them.
        // With /media/u/STICK listed, /media/u/STICK/wzk gives that root, since its 14 characters
        // beat the 1 of "/".
        QString best = "/";
        for (const QString& r : mountRoots)
            if ((path == r || path.startsWith(r + "/")) && r.size() > best.size())
                best = r;
        return best;
    }
};

// Makes the parent folders too. A failed ASSERT leaves this helper, not the calling test, which
// goes on with the failure recorded. The file is closed on return, so its bytes can be read at
// once.
void TouchFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program folder of its own, fake drives, and no per-user settings file.
class Folders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        SetDriveProbe(&drives);
        // Nothing creates this file; the path alone sets the program folder. The name must not
        // contain "portable", as that would switch the layout by itself.
        SetProgramFilePathForTesting(program.filePath("wurzelkorb"));
        userFolder = JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), "Wurzelkorb");
        // A settings file left over from an earlier test would be found in place of the one beside
        // the program, which the test of the old file expects to be read first.
        QDir(userFolder).removeRecursively();
    }
    void TearDown() override
    {
        QDir(userFolder).removeRecursively();
        SetProgramFilePathForTesting({});
        // The probe is a member of this fixture, so its address must not stay registered after the
        // object is gone.
        SetDriveProbe(nullptr);
    }
    QString Prog(const QString& name) const { return JoinPath(program.path(), name); }

    // googletest builds a new fixture object for each test, so each gets an empty program folder,
    // deleted together with the object.
    QTemporaryDir program;
    FakeDrives drives;
    QString userFolder;
};

TEST(Paths, JoinSplitAndCompare)
{
    struct Join { const char* folder; const char* name; const char* expected; };
    // The folder decides the separator of the whole result: C:\a/b with c gives C:\a\b\c, while
    // /home/u/tree/ turns the backslashes of the name into slashes. A leading separator in the
    // name does not make it absolute, and the joint gets exactly one.
    const Join joins[] = {
        {"C:\\a", "\\b.jpg", "C:\\a\\b.jpg"},
        {"", "x\\.\\y.jpg", "x\\y.jpg"},
        {"C:\\a/b", "c", "C:\\a\\b\\c"},
        {"http://host.de/pics", "a.jpg", "http://host.de/pics/a.jpg"},
        {"/home/u/tree", "/pics/a.jpg", "/home/u/tree/pics/a.jpg"},
        {"/home/u/tree/", ".\\pics\\a.jpg", "/home/u/tree/pics/a.jpg"},   // stored Windows-relative name
        {"/opt/wzk/./data", "a/./b", "/opt/wzk/data/a/b"},
    };
    for (const Join& j : joins)
        EXPECT_EQ(JoinPath(j.folder, j.name), QString(j.expected)) << j.folder << " + " << j.name;
    EXPECT_EQ(CollapseDotFolders("a\\.\\.\\b"), "a\\.\\b");  // no rescan of replaced text

    struct Split { const char* path; const char* folder; const char* name; };
    // The folder keeps its last separator, so folder and name put together give the input back.
    // Text without a slash or backslash is all name; the colon of mailto: does not split it.
    const Split splits[] = {
        {"http://host.de/pics/a.jpg", "http://host.de/pics/", "a.jpg"},
        {"mailto:a@b.de", "", "mailto:a@b.de"},
        {"C:\\data\\tree.wzk", "C:\\data\\", "tree.wzk"},
        {"/home/u/tree.wzk", "/home/u/", "tree.wzk"},
        {"tree.wzk", "", "tree.wzk"},
    };
    for (const Split& s : splits) {
        EXPECT_EQ(ExtractFolderAny(s.path), QString(s.folder)) << s.path;
        EXPECT_EQ(ExtractFileNameAny(s.path), QString(s.name)) << s.path;
    }

    struct Web { const char* text; bool web; bool file; bool mailto; };
    const Web webs[] = {
        {"http://host.de/pics/a.jpg", true, true, false},
        {"HTTP://host.de/pics/a.jpg", false, false, false},
        {"www.host.de", true, false, false},
        {"https://host.de/dir/", true, false, false},
        {"ftp://host.de/a.b/file", true, false, false},
        {"mailto:a@b.de", false, false, true},
    };
    for (const Web& w : webs) {
        EXPECT_EQ(IsWebAddress(w.text), w.web) << w.text;
        EXPECT_EQ(IsWebFileAddress(w.text), w.file) << w.text;
        EXPECT_EQ(IsMailtoLink(w.text), w.mailto) << w.text;
    }
    EXPECT_TRUE(SamePath("C:\\A\\.\\b.jpg", "c:\\a\\B.JPG"));
    EXPECT_TRUE(SamePath("/home/u/./a.jpg", "/home/u\\a.jpg"));
    EXPECT_FALSE(SamePath("/home/u/a.jpg", "/home/u/b.jpg"));
}

TEST(Paths, RelativePathsStayOnTheirDrive)
{
    FakeDrives drives;
    drives.mountRoots = {"/media/u/STICK", "/media/u/OTHER"};
    SetDriveProbe(&drives);
    struct Case { const char* base; const char* path; const char* expected; };
    const Case cases[] = {
        {"C:\\data\\tree.wzk", "C:\\data\\a.jpg", ".\\a.jpg"},
        {"C:\\data\\", "c:\\DATA\\pics\\a.jpg", ".\\pics\\a.jpg"},
        {"C:\\data\\x\\", "C:\\data\\a.jpg", "..\\a.jpg"},
        {"C:\\data\\", "D:\\x.jpg", "D:\\x.jpg"},
        {"/media/u/STICK/wzk/tree.wzk", "/media/u/STICK/wzk/pics/a.jpg", "./pics/a.jpg"},
        {"/media/u/STICK/wzk/", "/media/u/STICK/other/a.jpg", "../other/a.jpg"},
        {"/media/u/STICK/wzk/", "/media/u/OTHER/a.jpg", "/media/u/OTHER/a.jpg"},
        {"/home/u/", "http://host.de/a.jpg", "http://host.de/a.jpg"},
        {"/home/u/", "pics/a.jpg", "./pics/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeRelativePath(c.base, c.path), QString(c.expected)) << c.base << " | " << c.path;
    // The fake is a local variable, so it has to be unhooked before the function ends. The loop
    // uses EXPECT and not ASSERT, so a failing row cannot skip this line.
    SetDriveProbe(nullptr);
}

TEST_F(Folders, InstalledAndPortableLayouts)
{
    // Installed: data under the XDG config folder, own files under documents.
    EXPECT_FALSE(IsPortableMode());
    EXPECT_EQ(GetUserDataPath("WzkTemp.ini"), JoinPath(userFolder, "WzkTemp.ini"));
    // SetUp removed this folder, so asking for a path in it must have created it.
    EXPECT_TRUE(QFileInfo(userFolder).isDir());
    EXPECT_EQ(GetAppFilePath("GedcomTags.ini"), Prog("GedcomTags.ini"));
    EXPECT_EQ(GetDocumentsDataPath("EVEN_INDI"), JoinPath(UserDocumentsFolder(), "Wurzelkorb/EVEN_INDI"));
    EXPECT_EQ(MakePortablePath(Prog("tree.wzk")), Prog("tree.wzk"));

    // Removable drive: portable, data beside the program, or in "Data".
    drives.removableRoots = {program.path()};
    // Without its own mount root the program folder would share "/" with /home/u/tree.wzk, and the
    // check for another drive below would have nothing to tell them apart by.
    drives.mountRoots = {program.path()};
    // The fake lists just the absolute program folder, and this text is not below it, so the
    // answer has to come from where the program lies.
    EXPECT_TRUE(IsRemovableDrive("./wurzelkorb"));
    EXPECT_TRUE(IsPortableMode());
    EXPECT_EQ(GetUserDataPath("WzkTemp.ini"), Prog("WzkTemp.ini"));
    EXPECT_EQ(GetSettingsIniPath(true), Prog("Wurzelkorb4.ini"));
    // These folders may appear only now, after the checks of the plain layout: their presence
    // alone redirects data to Data and shipped files to App/Wurzelkorb, and the next call already
    // follows it.
    QDir(program.path()).mkpath("Data");
    QDir(program.path()).mkpath("App/Wurzelkorb");
    EXPECT_EQ(GetUserDataPath("WzkTemp.ini"), Prog("Data/WzkTemp.ini"));
    EXPECT_EQ(GetSettingsIniPath(false), Prog("Data/Wurzelkorb4.ini"));
    EXPECT_EQ(GetAppFilePath("German.lng"), Prog("App/Wurzelkorb/German.lng"));
    // Document folders stay beside the program even though Data exists, unlike the settings above.
    EXPECT_EQ(GetDocumentsDataPath("Frames"), Prog("Frames"));
    EXPECT_EQ(MakePortablePath(Prog("tree.wzk")), "./tree.wzk");
    EXPECT_EQ(MakePortablePath(Prog("Familien/tree.wzk")), "./Familien/tree.wzk");
    EXPECT_EQ(MakePortablePath("/home/u/tree.wzk"), "/home/u/tree.wzk");  // another drive
    EXPECT_EQ(MakePortablePath(""), "");
    // The way back from MakePortablePath: its result for the same file is the input here. Empty
    // text stays empty and does not turn into the program folder.
    EXPECT_EQ(GetDataFilePath("./Familien/tree.wzk"), Prog("Familien/tree.wzk"));
    EXPECT_EQ(GetDataFilePath(""), "");

    // A fixed drive with "portable" in the program's name, in any case.
    drives.removableRoots.clear();
    // Data and App are still there, so those folders alone do not make the program portable.
    EXPECT_FALSE(IsPortableMode());
    SetProgramFilePathForTesting(Prog("MyPortableEdition"));
    EXPECT_TRUE(IsPortableMode());
    // A share is never a removable drive.
    EXPECT_FALSE(IsRemovableDrive("\\\\server\\share\\x"));
}

TEST_F(Folders, OldSettingsFileMovesToTheUserFolderOnFirstWrite)
{
    const QString old = Prog("Wurzelkorb4.ini");
    IniFile ini(old, IniEncoding::Utf16LE);
    ini.WriteString("Allgemein", "LangName", "Deutsch");
    ASSERT_TRUE(ini.UpdateFile());

    EXPECT_EQ(GetSettingsIniPath(false), old);  // reading moves nothing
    EXPECT_EQ(ReadIniString("allgemein", "LANGNAME", "-"), "Deutsch");
    const QString moved = JoinPath(userFolder, "Wurzelkorb4.ini");
    // Asking with true, the path for writing, is what moves the file. From then on the path for
    // reading points to the new place as well, so the checks of the old place have to come before
    // this line.
    EXPECT_EQ(GetSettingsIniPath(true), moved);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(GetSettingsIniPath(false), moved);
    EXPECT_EQ(ReadIniString("Allgemein", "LangName", "-"), "Deutsch");

    // Single values: saved at once, the file's encoding kept.
    WriteIniInteger("Druck", "Liste", 7);
    WriteIniString("Allgemein", "LastFileName", "Müller.wzk");
    EXPECT_EQ(ReadIniInteger("Druck", "Liste", 0), 7);
    // The entry holds "Deutsch", so the default comes back just as it would for a missing one.
    EXPECT_EQ(ReadIniInteger("Allgemein", "LangName", -3), -3);  // not a number
    EXPECT_EQ(ReadIniString("Allgemein", "Missing", "def"), "def");
    // A new IniFile reads from disk, which shows that the single values were really stored and not
    // merely remembered.
    EXPECT_EQ(IniFile(moved).Encoding(), IniEncoding::Utf16LE);
    EXPECT_EQ(IniFile(moved).ReadString("Allgemein", "LastFileName"), QStringLiteral("Müller.wzk"));

    // Nothing has been written for this setting yet, so true is its default.
    EXPECT_TRUE(ReadShowSplashSetting());
    WriteShowSplashSetting(false);
    EXPECT_FALSE(ReadShowSplashSetting());
    EXPECT_FALSE(ShowSplashFlag());
}

TEST_F(Folders, NewSettingsFileIsUtf16AndShippedFilesAreRead)
{
    WriteIniString("Allgemein", "LangID", "1031");
    const QString path = JoinPath(userFolder, "Wurzelkorb4.ini");
    EXPECT_EQ(GetSettingsIniPath(false), path);
    EXPECT_EQ(IniFile(path).Encoding(), IniEncoding::Utf16LE);

    // The byte order mark stands directly before the first section and has to be skipped for
    // [MapLinks] to be found. The key ends at the first "="; the second one belongs to the value.
    TouchFile(Prog("Settings.ini"), "\xEF\xBB\xBF[MapLinks]\nOSM=https://osm.org/?mlat=<LATI>\n");
    EXPECT_EQ(ReadProgramIniString("Settings.ini", "maplinks", "osm"), "https://osm.org/?mlat=<LATI>");
    EXPECT_EQ(ReadProgramIniString("Settings.ini", "MapLinks", "none"), "");
    // The number before the dot goes into the name, and "beta" in any case adds a suffix, so a
    // beta keeps its settings apart from those of the release.
    EXPECT_EQ(SettingsBaseName("4.34"), "Wurzelkorb4");
    EXPECT_EQ(SettingsBaseName("4.35 BeTa 2"), "Wurzelkorb4-Beta");
}

TEST_F(Folders, FileListsNamesAndCommandLineFiles)
{
    TouchFile(Prog("Frames/Rahmen.ini"));
    TouchFile(Prog("Frames/Extra.INI"));
    TouchFile(Prog("Frames/readme.txt"));
    // The old entry must be gone afterwards: the list is replaced, not added to.
    QStringList list{"stale"};
    EXPECT_EQ(ListFiles(list, Prog("Frames/*.ini")), 2);
    // Sorted because the order in which a folder is listed is not part of the check.
    list.sort();
    EXPECT_EQ(list, (QStringList{"Extra.INI", "Rahmen.ini"}));
    EXPECT_EQ(ListFiles(list, Prog("Frames/*")), 5);  // with "." and ".."
    EXPECT_TRUE(list.contains(".") && list.contains(".."));
    EXPECT_EQ(ListFiles(list, Prog("Nowhere/*.ini")), 0);

    struct Name { const char* path; const char* expected; };
    // Just the last extension is cut, and dots in folders are ignored. A name that is all
    // extension becomes empty, and the colon of a drive ends the folder part: C:tree.wzk gives
    // tree.
    const Name names[] = {
        {"C:\\a.b\\archive.tar.gz", "archive.tar"},
        {"/home/u/v1.2/README", "README"},
        {"/x/.ini", ""},
        {"C:tree.wzk", "tree"},
    };
    for (const Name& n : names)
        EXPECT_EQ(ExtractFileNameNoExt(n.path), QString(n.expected)) << n.path;

    EXPECT_EQ(ResolveLongFileName(Prog("frames/RAHMEN.ini")), Prog("frames/RAHMEN.ini"));  // folder missing
    // Case is corrected in the file's own name, not in its folders. This relies on a file system
    // that tells upper and lower case apart.
    EXPECT_EQ(ResolveLongFileName(Prog("Frames/RAHMEN.ini")), Prog("Frames/Rahmen.ini"));
    EXPECT_EQ(ResolveLongFileName(Prog("Frames/Rahmen.ini")), Prog("Frames/Rahmen.ini"));
    EXPECT_EQ(EnsureDirectory(Prog("a/b/c")), Prog("a/b/c"));
    EXPECT_TRUE(QFileInfo(Prog("a/b/c")).isDir());

    EXPECT_EQ(GetOutputFolder("/out", true, ""), "/out");
    EXPECT_EQ(GetOutputFolder("/out", true, "/home/u/tree.wzk"), "/home/u");
    EXPECT_EQ(GetFamilyFilesFolder("/fam", false, "/home/u/tree.wzk"), "/fam");

    // The same through the options and the open file's name.
    const TOptions saved = Options();
    const QString savedFile = CurrentFileName;
    Options().Ausgaben = "/out";
    Options().Familien = "/fam";
    Options().UseWzkfileDir = true;
    CurrentFileName.clear();
    EXPECT_EQ(GetOutputFolder(), "/out");
    EXPECT_EQ(GetDataFilePath(), "");
    // A stored relative name is resolved against the program folder, so the family folder becomes
    // its Familien and not the configured /fam.
    CurrentFileName = "./Familien/tree.wzk";
    EXPECT_EQ(GetDataFilePath(), Prog("Familien/tree.wzk"));
    EXPECT_EQ(GetFamilyFilesFolder(), Prog("Familien"));
    Options() = saved;
    CurrentFileName = savedFile;
}

}  // namespace
