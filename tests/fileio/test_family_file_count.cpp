// The family-file search's look at a file it found: kind and person count
// from the native header or the GEDCOM records, without loading anything.

#include "NativeTestSupport.h"

#include "fileio/FamilyFileCount.h"

#include <QDir>

using namespace wzk;
using namespace wzk::test;

namespace {

class FamilyFileCountTest : public NativeTest {
protected:
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString Copy(const QString& from, const QString& name) const
    {
        const QString to = m_dir.filePath(name);
        EXPECT_TRUE(QFile::copy(from, to));
        return to;
    }
    QTemporaryDir m_dir;
};

TEST_F(FamilyFileCountTest, KindAndPersonsByExtensionAndContent)
{
    // A native file from the writer with three persons; one whose header
    // names none (the writer keeps no empty family).
    MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Alt/"));
    MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME Bernd /Alt/"));
    MakePerson(QStringLiteral("@I3@"), QStringLiteral("1 NAME Clara /Alt/"));
    const QString three = m_dir.filePath(QStringLiteral("three.wzk"));
    ASSERT_TRUE(SaveWzkFile(three, false, false));
    const QString empty = Write(QStringLiteral("empty.wzk"), QByteArray("db\x6F\x00\x02\xCC\x02\x00\x00\x00", 10));

    const QString fixtures = FixtureDir() + QStringLiteral("/family-files/");
    const QString ansel = fixtures + QStringLiteral("ansel-three.ged");
    const QString utf8 = FixtureDir() + QStringLiteral("/gedcom/charset-utf8.ged");
    using K = TFamilyFileKind;
    struct Case {
        QString path;
        K kind;
        qint64 persons;
    } cases[] = {
        {three, K::Native, 3},
        {empty, K::Native, 0},  // listed with 0 persons
        {Copy(three, QStringLiteral("three.BAK")), K::Native, 3},
        {Copy(empty, QStringLiteral("empty.bak")), K::None, 0},  // a backup needs a person
        {Write(QStringLiteral("gedcom.wzk"), "0 HEAD\n0 @I1@ INDI\n0 TRLR\n"), K::None, 0},  // no native magic
        {ansel, K::Gedcom, 4},  // the fourth after a trailer, as the import reads it
        {fixtures + QStringLiteral("utf16le-bom-two.ged"), K::Gedcom, 2},
        {fixtures + QStringLiteral("utf16be-two.ged"), K::Gedcom, 2},
        {Copy(ansel, QStringLiteral("ansel.Ged")), K::Gedcom, 4},
        {Copy(utf8, QStringLiteral("utf8.bak")), K::Gedcom, 1},
        {Write(QStringLiteral("binary.ged"), QByteArray("\x00\x01\x02rest", 7)), K::Gedcom, 0},
        {Write(QStringLiteral("text.ged"), "Hello\nworld\n"), K::None, 0},  // no GEDCOM header
        {Write(QStringLiteral("other.bak"), "[Settings]\nA=1\n"), K::None, 0},
        {Write(QStringLiteral("empty.ged"), ""), K::None, 0},
        {m_dir.filePath(QStringLiteral("missing.ged")), K::None, 0},
        {Copy(ansel, QStringLiteral("ansel.txt")), K::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QFileInfo(c.path).fileName().toStdString());
        const TFamilyFileCount count = ExamineFamilyFile(c.path, {});
        EXPECT_EQ(count.Kind, c.kind);
        if (c.kind != K::None) {
            EXPECT_EQ(count.Persons, c.persons);
        }
    }
}

TEST_F(FamilyFileCountTest, KindsNotChosenAndStopRequestsListNothing)
{
    const QString ansel = FixtureDir() + QStringLiteral("/family-files/ansel-three.ged");
    const QString bak = Copy(ansel, QStringLiteral("copy.bak"));
    EXPECT_EQ(ExamineFamilyFile(ansel, {true, false, true}).Kind, TFamilyFileKind::None);
    EXPECT_EQ(ExamineFamilyFile(bak, {true, true, false}).Kind, TFamilyFileKind::None);
    EXPECT_EQ(ExamineFamilyFile(bak, {false, false, true}).Kind, TFamilyFileKind::Gedcom);

    // A long file: a raised stop flag ends the count before its end.
    QByteArray big = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= 20000; ++i)
        big += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME A /B/\n";
    const QString path = Write(QStringLiteral("big.ged"), big);
    EXPECT_EQ(ExamineFamilyFile(path, {}).Persons, 20000);
    const std::atomic_bool stop{true};
    EXPECT_EQ(ExamineFamilyFile(path, {}, &stop).Kind, TFamilyFileKind::None);
    EXPECT_EQ(CountGedcomPersons(path, &stop), -1);
}

}  // namespace
