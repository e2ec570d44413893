// Media file locations: the fixed order of candidate folders, stored Windows
// paths, web addresses, media folders, free names and file comparisons.

#include "core/MediaLocations.h"
#include "core/CoreMessages.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

TEST(MediaLocations, CandidatesAreTriedInTheirFixedOrder)
{
    // Candidate places relative to the folder of the family file Tree.wzk,
    // in the order they are tried.  The stored folder is ".../stored/Scans",
    // whose last name is the last candidate.
    const QStringList places = {"stored/Scans",    "alt",          ".",           "Tree Media",
                                "Tree.pics",       "Tree_Photos",  "Tree",        "option",
                                "option/Tree",     "program",      "pictures",    "pictures/Tree",
                                "documents",       "documents/Tree", "Scans"};
    for (qsizetype k = 0; k < places.size(); ++k) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString base = dir.path() + u'/';
        // The file lies at this place and every later one: the earliest wins.
        for (qsizetype j = k; j < places.size(); ++j)
            WriteFile(QDir::cleanPath(base + places[j] + "/p.jpg"), "x");
        const MediaSearchPlaces search{base + "Tree.wzk", base + "option", base + "program", base + "pictures",
                                       base + "documents"};
        // The stored folder exists only for the first row; later rows store
        // it as a path of another computer with the same last folder name.
        const QString stored = k == 0 ? base + "stored/Scans/" : QStringLiteral("C:\\Old\\Scans\\");
        const QString alt = k <= 1 ? base + "alt" : QStringLiteral("D:\\Alt");
        EXPECT_EQ(LocateMediaFile("p.jpg", stored, alt, search), QDir::cleanPath(base + places[k] + "/p.jpg"))
            << places[k].toStdString();
    }
}

TEST(MediaLocations, SpecialForms)
{
    const MediaSearchPlaces none;
    struct Row {
        const char* name;
        const char* folder;
        const char* alt;
        const char* result;
    };
    const Row rows[] = {
        {"http://example.org/a.jpg", "", "", "http://example.org/a.jpg"},  // nothing is fetched
        {"mailto:a@example.org", "", "", "mailto:a@example.org"},
        {"HTTP://example.org/a.jpg", "", "", ""},  // no web address: searched as a file
        {"a.jpg", "http://example.org/pics", "", "http://example.org/pics/a.jpg"},
        {"", "https://example.org/pics/", "", "https://example.org/pics/"},
        {"a.jpg", "C:\\x\\", "https://example.org/p/", "https://example.org/p/a.jpg"},
        {"", "C:\\x\\", "", ""},
        {"missing.jpg", "C:\\Users\\x\\", "", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LocateMediaFile(r.name, r.folder, r.alt, none), QString::fromUtf8(r.result)) << r.name;
    EXPECT_TRUE(IsReachableMediaPath("http://example.org/a.jpg"));
    EXPECT_FALSE(IsReachableMediaPath("http://example.org/"));
    EXPECT_FALSE(IsReachableMediaPath("C:\\Windows\\win.ini"));
}

TEST(MediaLocations, RelativeFoldersAndTheOpenFamilyFile)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    WriteFile(base + "/Fam/Bilder/oma.jpg", "x");
    const QString saved = CurrentFileName;
    CurrentFileName = base + "/Fam/Tree.wzk";
    // ".\Bilder\" beside the family file; the stored name's letter case
    // differs from the file's (as it may on the system that wrote it).
    EXPECT_EQ(FindMediaFile("OMA.jpg", ".\\Bilder\\", ""), base + "/Fam/Bilder/oma.jpg");
    EXPECT_EQ(FindMediaFile("oma.jpg", "", "./Bilder"), base + "/Fam/Bilder/oma.jpg");
    EXPECT_EQ(LocateMediaFileCore("oma.jpg", "C:\\Daten\\Bilder\\", "", base + "/Fam/Other.ged"),
              base + "/Fam/Bilder/oma.jpg");
    EXPECT_EQ(ExistingMediaFile(base + "/Fam/Bilder/Oma.JPG"), base + "/Fam/Bilder/oma.jpg");
    EXPECT_EQ(ExistingMediaFile(base + "/Fam/Bilder/opa.jpg"), "");
    CurrentFileName = saved;
}

TEST(MediaLocations, MediaFolderOfAFamilyFile)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    const QString savedPictures = Options().Bilder;
    EXPECT_EQ(GetMediaFolderEx(base + "/Tree.wzk", false), base + "/Tree Media");
    EXPECT_FALSE(QFileInfo::exists(base + "/Tree Media"));
    EXPECT_EQ(GetMediaFolder(base + "/Tree.wzk"), base + "/Tree Media");
    EXPECT_TRUE(QFileInfo(base + "/Tree Media").isDir());
    QDir(base).mkdir("Tree.pics");
    EXPECT_EQ(GetMediaFolder(base + "/Tree.wzk"), base + "/Tree.pics");
    // A folder that cannot be made gives way to the picture folder option.
    Options().Bilder = base + "/option";
    EXPECT_EQ(GetMediaFolder(base + "/missing/deeper/Tree.wzk"), base + "/option");
    Options().Bilder = savedPictures;
}

TEST(MediaLocations, FileNamesSizesAndComparisons)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    WriteFile(base + "/a.jpg", "same");
    WriteFile(base + "/a(2).jpg", "same");
    WriteFile(base + "/b/a.jpg", "other");
    WriteFile(base + "/noext", "");
    EXPECT_EQ(GetUniqueFileName(base + "/a.jpg"), base + "/a(3).jpg");
    EXPECT_EQ(GetUniqueFileName(base + "/new.jpg"), base + "/new.jpg");
    EXPECT_EQ(GetUniqueFileName(base + "/noext"), base + "/noext(2)");

    struct Row {
        QString a, b;
        bool identical, same;
    };
    const Row rows[] = {
        {base + "/a.jpg", base + "/a(2).jpg", true, true},
        {base + "/a.jpg", base + "/b/a.jpg", false, false},      // both exist: bytes decide
        {base + "/x/m.jpg", base + "/y/m.jpg", false, true},     // both missing: names decide
        {base + "/a.jpg", base + "/y/a.jpg", false, true},       // one missing: names decide
        {base + "/a.jpg", base + "/y/A.jpg", false, false},
        {"C:\\p\\a.jpg", "C:\\p\\a.jpg", false, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FilesAreIdentical(r.a, r.b), r.identical) << r.a.toStdString() << " " << r.b.toStdString();
        EXPECT_EQ(IsSameMediaFile(r.a, r.b), r.same) << r.a.toStdString() << " " << r.b.toStdString();
    }
    EXPECT_EQ(GetFileSizeInt(base + "/b/a.jpg"), 5);
    EXPECT_EQ(GetFileSizeInt(base + "/noext"), 0);
    EXPECT_EQ(GetFileSizeInt(base + "/missing"), -1);
    EXPECT_EQ(GetFileSizeInt(base), -1);
}

TEST(MediaLocations, ExtensionsAndPictureFiles)
{
    struct Row {
        const char* name;
        const char* plainExt;
        bool image;
    };
    const Row rows[] = {
        {"C:\\x\\Photo.JPG", ".JPG", true},
        {"http://example.org/pic.webp", ".webp", true},
        {"scan.TIFF", ".TIFF", true},
        {"a.pdf", ".pdf", false},
        {"a.jp?", ".jp?", false},
        {"a.b-c", "", false},
        {"dir.v2\\file", "", false},
        {"noext", "", false},
        {"a.", ".", false},
        {"a.jpé", "", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ExtractPlainFileExt(QString::fromUtf8(r.name)), QString::fromUtf8(r.plainExt)) << r.name;
        EXPECT_EQ(IsImageFile(QString::fromUtf8(r.name)), r.image) << r.name;
    }
    EXPECT_TRUE(IsPlainExtension(""));
    EXPECT_TRUE(IsPlainExtension("Mp3_?"));
}

}  // namespace
}  // namespace wzk
