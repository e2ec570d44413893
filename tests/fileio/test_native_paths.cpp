// Tag paths of record nodes and the field numbers the native file gives
// them; and the whole road of GEDCOM files into native files and back.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "core/PlaceIndex.h"
#include "fileio/DataDump.h"
#include "fileio/FileTypes.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "fileio/TagPaths.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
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

// ---- the whole road: GEDCOM file, native file, native file again ---------------------------

namespace {

class NativeRoundTrip : public FileCommandTest {
protected:

    // Through the open dispatcher, as the user opens a file by name; a
    // GEDCOM file without a version is opened anyway when the reader asks.
    static bool Open(const QString& path)
    {
        TestUi().Reset();
        PendingFileName = path;
        if (OpenDataFileEx(omOpenByName, QString()))
            return true;
        if (!TestUi().Keys().contains(QStringLiteral("GedcomFileWithoutVersion")))
            return false;
        TestUi().Reset();
        TestUi().answers = {IDYES};
        PendingFileName = path;
        return OpenDataFileEx(omOpenByName, QString());
    }
    // Through the save dispatcher, as a native family file.
    static bool SaveNative(const QString& path)
    {
        FileFormatCode = dfNative;
        DialogFileType = DialogTypeOfFormat(dfNative);
        CurrentFileName = path;
        return SaveDataFileAs(false, true, false, true);
    }


};

// The GEDCOM files of other programs and every GEDCOM file of the fixtures,
// among them the hand-written cases the native file once lost.
QStringList RoundTripFiles()
{
    QStringList files = RealGedcomFiles();
    QDirIterator it(FixtureDir(), {QStringLiteral("*.ged")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/hostile/")))  // broken on purpose, checked on their own
            files << path;
    }
    files.sort();
    files.removeDuplicates();
    return files;
}

QStringList Lines(const QString& dump) { return dump.split(u'\n', Qt::SkipEmptyParts); }

// The lines of one record of a dump: its level-0 line and what follows up
// to the next one.
QString RecordOf(const QString& dump, const QString& firstLine)
{
    const QStringList lines = Lines(dump);
    const qsizetype at = lines.indexOf(firstLine);
    if (at < 0)
        return {};
    QStringList record{lines[at]};
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].startsWith(QStringLiteral("0 ")); ++i)
        record << lines[i];
    return record.join(u'\n');
}

// Every GEDCOM file that imports is saved as a native file; that file read
// back gives exactly the data that was saved, and saved again the same
// bytes.
TEST_F(NativeRoundTrip, EveryGedcomFileComesBackAsItWasSaved)
{
    QStringList roundTripped;
    for (const QString& input : RoundTripFiles()) {
        SCOPED_TRACE(input.toStdString());
        if (!Open(input)) {
            // Only the small files made to be refused may fail.
            EXPECT_LT(QFileInfo(input).size(), 1000) << TestUi().Keys().join(u',').toStdString();
            continue;
        }
        const QString first = Path(QStringLiteral("first.wzk"));
        const QString second = Path(QStringLiteral("second.wzk"));
        ASSERT_TRUE(SaveNative(first)) << TestUi().Keys().join(u',').toStdString();
        const QStringList saved = Lines(DataDumpText(*AllData));

        ASSERT_TRUE(Open(first)) << TestUi().Keys().join(u',').toStdString();
        const QStringList read = Lines(DataDumpText(*AllData));
        EXPECT_TRUE(read == saved) << FirstDifference(saved, read);

        ASSERT_TRUE(SaveNative(second));
        EXPECT_TRUE(ReadBytes(second) == ReadBytes(first));
        roundTripped << QFileInfo(input).fileName();
    }
    for (const char* expected : {"bach-paf.ged", "basic-legacy.ged", "harry-potter-ftm.ged", "kennedy-easytree.ged",
                                 "lincoln-ansel.ged", "royal92.ged", "simpsons-gramps.ged", "us-presidents-ibmpc.ged",
                                 "washington-familyorigins.ged", "submitter-address.ged", "place-note.ged",
                                 "person-without-sex.ged", "header-order.ged", "media-order.ged"})
        EXPECT_TRUE(roundTripped.contains(QLatin1String(expected))) << expected;
}

// What each hand-written file shows, as it stands after the native file was
// read back: the lines that used to be lost, the line that used to be
// invented, and the order of header and media lines.  A media link in a
// person's lines starts with its file, and a media file with its
// alternative folder: the file layout writes them first (the saved data
// takes the same order).
TEST_F(NativeRoundTrip, HandWrittenCasesKeepTheirLinesAndTheirOrder)
{
    struct Case {
        const char* file;
        const char* record;        // its level-0 line in the dump
        QStringList present;       // consecutive lines of that record
        QStringList absent;        // lines it must not hold
    };
    const Case cases[] = {
        {"submitter-address.ged", "0 @U1@ SUBM",
         {"1 NAME Hanna Sammler", "1 ADDR", "2 ADR1 Lindenweg 3", "2 CITY Bonn", "2 STAE NRW", "2 POST 53111",
          "2 CTRY Deutschland", "1 PHON 0228 12345", "1 EMAIL hanna@example.org"},
         {}},
        {"place-note.ged", "0 @P1@ _PLAC", {"1 NAME Bonn", "1 NOTE Stadt am Rhein\\r\\nzweite Zeile", "1 NOTE @N1@"}, {}},
        {"person-without-sex.ged", "0 @I1@ INDI", {"1 FAMS @F1@"}, {"1 SEX M", "1 SEX F", "1 SEX U"}},
        {"person-without-sex.ged", "0 @I3@ INDI", {"1 FAMC @F1@"}, {"1 SEX M", "1 SEX F", "1 SEX U"}},
        {"header-order.ged", "0 HEAD",
         {"2 VERS 1.0", "1 NOTE @N1@", "1 COPR Frei f\u00fcr alle", "1 NOTE Kopfnotiz\\r\\nzweite Zeile",
          "1 NOTE dritte Notiz", "1 GEDC"},
         {}},
        {"header-order.ged", "0 HEAD", {"2 FORM LINEAGE-LINKED", "1 COPR noch ein Recht"}, {}},
        {"media-order.ged", "0 @M1@ OBJE",
         {"1 TITL Haus", "1 FORM jpg", "1 FILE bilder/haus.jpg", "2 _ALTPATH alt/", "2 TITL Haus am See", "2 FORM jpg"},
         {}},
        {"media-order.ged", "0 @I1@ INDI",
         {"1 OBJE", "2 FILE bilder/anna.jpg", "2 FORM jpg", "2 TITL Portrait", "1 OBJE @M1@"},
         {}},
        {"media-order.ged", "0 @I1@ INDI", {"2 OBJE", "3 FILE bilder/taufe.jpg", "3 TITL Taufbild"}, {}},
        {"media-order.ged", "0 @F1@ FAM", {"1 OBJE", "2 TITL Hochzeit", "2 FILE bilder/hochzeit.jpg"}, {}},
        // Dates before the era with day and month, status words in the case
        // they were read.
        {"dates-and-texts.ged", "0 @I1@ INDI", {"1 BIRT", "2 DATE 12 JUL 100 B.C.", "1 DEAT", "2 DATE 15 MAR 44 B.C."}, {}},
        {"dates-and-texts.ged", "0 @I1@ INDI", {"1 BURI", "2 DATE Dead"}, {}},
        {"dates-and-texts.ged", "0 @I1@ INDI", {"2 DATE FROM JAN 59 B.C. TO DEC 59 B.C."}, {}},
        {"dates-and-texts.ged", "0 @I1@ INDI", {"2 DATE BET 1 JAN 50 B.C. AND MAR 49 B.C."}, {}},
        {"dates-and-texts.ged", "0 @I2@ INDI", {"2 DATE Stillborn"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.record);
        ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/native-roundtrip/") + QLatin1String(c.file)));
        const QString native = Path(QStringLiteral("case.wzk"));
        ASSERT_TRUE(SaveNative(native));
        ASSERT_TRUE(Open(native));
        const QString record = RecordOf(DataDumpText(*AllData), QString::fromUtf8(c.record));
        EXPECT_TRUE(record.contains(c.present.join(u'\n'))) << record.toStdString();
        for (const QString& line : c.absent)
            EXPECT_FALSE(Lines(record).contains(line)) << record.toStdString();
    }
}

// Texts come back character for character: a note that holds the
// characters "\r\n" keeps them apart from its real line breaks.
TEST_F(NativeRoundTrip, LiteralLineBreakMarksInTextsStay)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/native-roundtrip/dates-and-texts.ged")));
    const QString read = AllData->GetPerson(QStringLiteral("@I1@"))->GetValueByPath(u"NOTE");
    ASSERT_TRUE(read.contains(QStringLiteral("Zeile\\r\\nnoch"))) << read.toStdString();
    const QString native = Path(QStringLiteral("texts.wzk"));
    ASSERT_TRUE(SaveNative(native));
    ASSERT_TRUE(Open(native));
    EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I1@"))->GetValueByPath(u"NOTE"), read);
}

}  // namespace
