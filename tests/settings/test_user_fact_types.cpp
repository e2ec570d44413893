// The user's own fact type files: names made into file names, the
// description escaped, keys the dialog does not show kept on an edit.

#include "TestEnv.h"
#include "base/IniFile.h"
#include "services/Language.h"
#include "settings/UserFactTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// Round trips of user fact types: each test writes one through WriteFactFile into its own
// temporary folder, then checks the tag path returned, the file name handed back and what the file
// holds. An empty file name asks for a new file, and the call fills it in; passing that name again
// rewrites the same file. FileText gives the raw text where exact bytes matter, while IniFile and
// ReadFactFile show what a reader gets back.
QString FileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The cases share one folder and run in order: the second "Wehrdienst" gets " 2" only because the
// first has already written Wehrdienst.ini.
TEST(UserFactTypes, NamesBecomeFileNamesInTheFolderAndTagPathsKeepThem)
{
    struct Case { const char* name; bool fact; const char* file; const char* tagPath; };
    // Only the file name is cleaned, the tag path keeps the name as typed. "FACT...\..\evil" is
    // "FACT." followed by "..\..\evil", so three dots are right there. A name with no usable
    // character leaves just ".ini".
    const Case cases[] = {
        {"Lehre/Ausbildung", false, "Lehre Ausbildung.ini", "EVEN.Lehre/Ausbildung"},
        {"..\\..\\evil", true, "evil.ini", "FACT...\\..\\evil"},
        {"Wehrdienst", true, "Wehrdienst.ini", "FACT.Wehrdienst"},
        {"Wehrdienst", false, "Wehrdienst 2.ini", "EVEN.Wehrdienst"},  // never overwrites another type
        {"?*:", false, ".ini", "EVEN.?*:"},
    };
    QTemporaryDir dir;
    // Only composes the path; the folder does not exist until the first WriteFactFile call.
    const QString folder = dir.filePath(QStringLiteral("EVEN_INDI"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString fileName;
        const QString path = WriteFactFile(folder, {QString::fromUtf8(c.name), QStringLiteral("d"), c.fact}, fileName);
        EXPECT_EQ(path, QString::fromUtf8(c.tagPath));
        EXPECT_EQ(fileName, folder + u'/' + QString::fromUtf8(c.file));
        // A name with path parts must not place the file outside the folder.
        EXPECT_EQ(QFileInfo(fileName).absolutePath(), folder);
        const IniFile ini(fileName, IniEncoding::Utf8OrAnsi);
        // The section tells fact from event, and Type holds the name unchanged, so the name never
        // has to be recovered from the file name.
        EXPECT_EQ(ini.ReadString(c.fact ? QStringLiteral("FACT") : QStringLiteral("EVEN"), QStringLiteral("Type")),
                  QString::fromUtf8(c.name));
    }
}

TEST(UserFactTypes, DescriptionIsOneEscapedLine)
{
    QTemporaryDir dir;
    QString fileName;
    WriteFactFile(dir.path(), {QStringLiteral("Taufpate"), QStringLiteral("Zeile 1\nA=B\\C\n"), false}, fileName);
    // The inner line feed is written as \n, the equals sign as \~ and the backslash doubled, which
    // keeps the value on one line. The line feed at the end is dropped, so reading back gives the
    // text without it.
    EXPECT_EQ(FileText(fileName), QStringLiteral("[EVEN]\r\nLangID=%1\r\nType=Taufpate\r\nDescription=Zeile 1\\nA\\~B\\\\C\r\n\r\n")
                                      .arg(UiLangID()));
    TUserFactType back;
    ASSERT_TRUE(ReadFactFile(fileName, back));
    EXPECT_EQ(back.description, QStringLiteral("Zeile 1\nA=B\\C"));
}

TEST(UserFactTypes, EditingKeepsTheKeysTheDialogDoesNotShow)
{
    QTemporaryDir dir;
    QString fileName;
    WriteFactFile(dir.path(), {QStringLiteral("Beruf 2"), QStringLiteral("alt"), false}, fileName);
    // Appended at the end, these keys belong to [EVEN], the only section in the file.
    const QByteArray extra = "Attr=1101\r\nName=Zweitberuf\r\nName.1031=Zweitberuf\r\nDescription.1033=Second job\r\nReadOnly=1\r\n";
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(extra);
    // Closing flushes the keys to disk before WriteFactFile reads the file again.
    f.close();

    // a fact now, and a new description, under the same file
    QString same = fileName;
    EXPECT_EQ(WriteFactFile(dir.path(), {QStringLiteral("Beruf 2"), QStringLiteral("neu"), true}, same),
              QStringLiteral("FACT.Beruf 2"));
    EXPECT_EQ(same, fileName);
    const IniFile ini(fileName, IniEncoding::Utf8OrAnsi);
    // Turning the event into a fact moves its keys to [FACT] and leaves no [EVEN] behind.
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("FACT")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("FACT"), QStringLiteral("Description")), QStringLiteral("neu"));
    for (const char* key : {"Attr", "Name", "Name.1031", "Description.1033", "ReadOnly"})
        EXPECT_FALSE(ini.ReadString(QStringLiteral("FACT"), QString::fromLatin1(key)).isEmpty()) << key;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A name in the code page and a description beyond it are read back alike.
TEST(UserFactTypes, OneEncodingForTheWholeFile)
{
    QTemporaryDir dir;
    QString fileName;
    // The arrow U+2192 has no place in the Western code page that holds the ü, so choosing an
    // encoding value by value would garble one of them.
    WriteFactFile(dir.path(), {QStringLiteral("M\u00FCllerei"), QStringLiteral("Pfeil \u2192 hier"), false}, fileName);
    TUserFactType back;
    ASSERT_TRUE(ReadFactFile(fileName, back));
    EXPECT_EQ(back.name, QStringLiteral("M\u00FCllerei"));
    EXPECT_EQ(back.description, QStringLiteral("Pfeil \u2192 hier"));
}

}  // namespace
