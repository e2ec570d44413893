// Tag paths of record nodes and the field numbers the native file gives
// them; and the whole road of real GEDCOM files into native files and back.

#include "NativeTestSupport.h"

#include "fileio/TagPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace wzk;
using namespace wzk::test;

TEST_F(NativeTest, TagPathsAndFieldNumbers)
{
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME A /B/\n2 GIVN A\n1 NAME C /D/\n2 GIVN C\n"
                                                                   "1 CHR\n2 DATE 1900\n1 CHR\n2 DATE 1901\n"
                                                                   "1 BIRT\n2 NOTE x\n2 OBJE\n3 FILE a.jpg\n3 TITL t\n"
                                                                   "1 CHAN\n2 DATE 1.1.2000\n3 TIME 10:00"));
    struct Row {
        QString numbered;  // the node
        QString full;
        int field;
    } rows[] = {
        {QStringLiteral("NAME.2.GIVN"), QStringLiteral("INDI.NAME.GIVN"), 102},
        {QStringLiteral("CHR.2.DATE"), QStringLiteral("INDI.CHR.DATE"), 116},
        {QStringLiteral("CHR"), QStringLiteral("INDI.CHR"), -1},
        {QStringLiteral("BIRT.NOTE"), QStringLiteral("INDI.BIRT.NOTE"), 131},
        {QStringLiteral("BIRT.OBJE"), QStringLiteral("INDI.BIRT.OBJE"), 165},
        {QStringLiteral("BIRT.OBJE.FILE"), QStringLiteral("INDI.BIRT.OBJE.FILE"), 161},
        {QStringLiteral("BIRT.OBJE.TITL"), QStringLiteral("INDI.BIRT.OBJE.TITL"), -1},
        {QStringLiteral("CHAN.DATE.TIME"), QStringLiteral("INDI.CHAN.DATE.TIME"), 182},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.numbered.toStdString());
        const TMyData* node = p->FindByNumberedPath(row.numbered);
        ASSERT_TRUE(node);
        EXPECT_EQ(GetNumberedTagPath(node), row.numbered);
        EXPECT_EQ(GetTagPath(node), row.full);
        EXPECT_EQ(GetNativeFieldId(node), row.field);
    }
    EXPECT_EQ(GetNumberedTagPath(p->Data), QString());
    EXPECT_EQ(CountSameTagUpTo(p->Data, p->FindByNumberedPath(u"CHR.2")), 2);
}

TEST_F(NativeTest, CsvColumnPathsFollowValuesAndPersonLinks)
{
    MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME A\n1 FAMS @F1@\n1 NOTE @N1@\n1 ASSO @I2@\n2 RELA Pate\n"
                                                      "1 BIRT\n2 DATE 1900\n1 OCCU a\n1 OCCU b\n1 SOUR @S1@\n2 PAGE 3"));
    MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME B\n1 _ASSO @I1@\n2 RELA x"));
    MakePerson(QStringLiteral("@I3@"));
    MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"), {},
               QStringLiteral("1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n1 MARR\n2 PLAC Bonn\n1 NOTE @N9@"));
    CollectCsvColumnPaths(*AllData);
    EXPECT_EQ(AllData->ScratchPaths.ToStringList(),
              (QStringList{QStringLiteral("RIN"), QStringLiteral("_UID"), QStringLiteral("NAME"), QStringLiteral("NOTE"),
                           QStringLiteral("ASSO"), QStringLiteral("ASSO.RELA"), QStringLiteral("BIRT.DATE"),
                           QStringLiteral("OCCU"), QStringLiteral("OCCU.2"), QStringLiteral("SOUR"),
                           QStringLiteral("_ASSO"), QStringLiteral("_ASSO.RELA")}));
    EXPECT_EQ(AllData->ScratchFamilyPaths.ToStringList(),
              (QStringList{QStringLiteral("CHIL.2"), QStringLiteral("MARR.PLAC"), QStringLiteral("NOTE")}));
}

// Every real GEDCOM file that imports goes into a native file with the test
// driver; that file read and written again gives the same bytes and the
// same dump.
TEST(NativeRoundTrip, RealGedcomFilesThroughTheTestDriver)
{
    const QString driver = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wzk-dump"));
    if (!QFile::exists(driver))
        GTEST_SKIP() << "wzk-dump not built";
    QTemporaryDir dir;
    auto run = [&](const QStringList& args, QByteArray* out) {
        QProcess process;
        process.start(driver, args);
        process.waitForFinished(120000);
        if (out)
            *out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    int converted = 0;
    const QDir data(TestDataDir() + QStringLiteral("/gedcom"));
    for (const QString& name : data.entryList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        const QString first = dir.filePath(name + QStringLiteral(".wzk"));
        const QString second = dir.filePath(name + QStringLiteral(".2.wzk"));
        if (!run({QStringLiteral("--quiet"), QStringLiteral("--save"), first, data.filePath(name)}, nullptr))
            continue;  // the import declined the file
        ++converted;
        QByteArray dumpFirst, dumpSecond;
        ASSERT_TRUE(run({QStringLiteral("--save"), second, first}, &dumpFirst));
        ASSERT_TRUE(run({second}, &dumpSecond));
        EXPECT_EQ(ReadBytes(second), ReadBytes(first));
        EXPECT_EQ(dumpSecond, dumpFirst);
    }
    EXPECT_GE(converted, 5);
}
