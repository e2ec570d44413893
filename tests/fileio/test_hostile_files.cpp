// Broken and hostile files: every save of what they open reads back to what
// was held, or the program refuses with a message; and every GEDCOM file,
// saved and read back twice as GEDCOM and as a native file, reads the second
// time as the first (a fixpoint).

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "core/PlaceIndex.h"
#include "fileio/DataDump.h"
#include "fileio/FileTypes.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace wzk;
using namespace wzk::test;

namespace {

class HostileFiles : public FileCommandTest {
protected:

    // As the user opens a file by name; a GEDCOM file without a version is
    // opened anyway.
    static bool Open(const QString& path)
    {
        TestUi().Reset();
        TestUi().answers = {IDYES, IDYES};
        PendingFileName = path;
        return OpenDataFileEx(omOpenByName, QString());
    }
    static bool Save(const QString& path, int format)
    {
        TestUi().Reset();
        FileFormatCode = format;
        DialogFileType = DialogTypeOfFormat(format);
        CurrentFileName = path;
        return SaveDataFileAs(false, true, false, true);
    }
    static QString Keys() { return TestUi().Keys().join(u','); }
    static QStringList Dump() { return DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts); }
    // The dump without the written header, with what the program keeps of it.
    static QStringList DataLines()
    {
        QStringList lines{QStringLiteral("HEAD NOTE ") + AllData->GetHeaderNote(),
                          QStringLiteral("HEAD COPR ") + AllData->GetCopyright()};
        bool header = false;
        for (const QString& l : Dump()) {
            if (l.startsWith(QStringLiteral("0 ")))
                header = l == u"0 HEAD";
            if (!header)
                lines << l;
        }
        return lines;
    }

    static QString Hostile(const char* name) { return FixtureDir() + QStringLiteral("/hostile/") + QLatin1String(name); }

};

// A tree deeper than a level byte holds is refused on the way in and on the
// way out; a damaged level byte that falls back to the record's own level
// refuses the file; and a person is written as INDI whatever its root says.
TEST_F(HostileFiles, LevelsBeyondTheFileAreRefusedAndAPersonStaysAPerson)
{
    ASSERT_TRUE(Open(Hostile("head-with-three-notes.ged")));
    const QStringList open = Dump();

    // Refused before the open data changes.
    EXPECT_FALSE(Open(Hostile("column-path-256-steps.csv")));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("CsvColumnTooDeep"))) << Keys().toStdString();
    EXPECT_EQ(Dump(), open);

    TestUi().Reset();
    TestUi().answers = {IDNO};  // no backup instead
    PendingFileName = Hostile("one-damaged-level-byte.wzk");
    EXPECT_FALSE(OpenDataFileEx(omOpenByName, QString()));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("CorruptWzkFile"))) << Keys().toStdString();
    EXPECT_EQ(Dump(), open);

    // The deepest tree the files hold comes back whole from both; one level
    // more is not written and the old file stays.
    TPerson* person = AllData->GetPerson(QStringLiteral("@I1@"));
    ASSERT_NE(person, nullptr);
    TMyData* node = person->Data->NewChild(QStringLiteral("NOTE"));
    while (node->Level < native::kMaxLevel)
        node = node->NewChild(QStringLiteral("NOTE"));
    node->SetValue(QStringLiteral("deep"));
    const QString deepLine = QString::number(native::kMaxLevel) + QStringLiteral(" NOTE deep");
    ASSERT_TRUE(Dump().contains(deepLine));
    for (const int format : {dfGedcomUtf8, dfNative}) {
        const QString path = Path(format == dfNative ? QStringLiteral("deep.wzk") : QStringLiteral("deep.ged"));
        ASSERT_TRUE(Save(path, format)) << Keys().toStdString();
        ASSERT_TRUE(Open(path)) << Keys().toStdString();
        EXPECT_TRUE(Dump().contains(deepLine)) << format;
    }
    const QString native = Path(QStringLiteral("deep.wzk"));
    const QByteArray before = ReadBytes(native);
    person = AllData->GetPerson(QStringLiteral("@I1@"));
    node = person->Data;
    while (node->ChildCount() > 0 && node->FindChild(u"NOTE"))
        node = node->FindChild(u"NOTE");
    node->NewChild(QStringLiteral("NOTE"))->SetValue(QStringLiteral("deeper"));
    EXPECT_FALSE(Save(native, dfNative));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("TreeTooDeep"))) << Keys().toStdString();
    EXPECT_EQ(ReadBytes(native), before);
    delete person->Data->FindChild(u"NOTE");
    ASSERT_TRUE(Save(native, dfNative));

    // A person's root under another tag is still written as a person.
    person->Data->SetTag(QStringLiteral("RIN"));
    const QString gedcom = Path(QStringLiteral("person.ged"));
    ASSERT_TRUE(Save(gedcom, dfGedcomUtf8));
    EXPECT_TRUE(ReadBytes(gedcom).contains("\r\n0 @I1@ INDI\r\n"));
    ASSERT_TRUE(Open(gedcom)) << Keys().toStdString();
    EXPECT_NE(AllData->GetPerson(QStringLiteral("@I1@")), nullptr);
}

// The family file lists every sibling pair: a family of 10,000 children
// would take over a gigabyte, so the save is refused before anything is
// written; a family of a few children saves as before.
TEST_F(HostileFiles, HugeFamilyIsRefusedBeforeTheNativeFileGrows)
{
    for (const int children : {3, 10000}) {
        QByteArray ged = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @F1@ FAM\n";
        for (int i = 1; i <= children; ++i)
            ged += "1 CHIL @I" + QByteArray::number(i) + "@\n";
        for (int i = 1; i <= children; ++i)
            ged += "0 @I" + QByteArray::number(i) + "@ INDI\n1 FAMC @F1@\n";
        ged += "0 TRLR\n";
        const QString source = Path(QStringLiteral("family.ged"));
        WriteBytes(source, ged);
        ASSERT_TRUE(Open(source)) << Keys().toStdString();
        const QStringList open = Dump();
        const QString old = Path(QStringLiteral("old.wzk"));
        WriteBytes(old, "old file");
        const QString fresh = Path(QStringLiteral("fresh%1.wzk").arg(children));
        if (children == 3) {
            ASSERT_TRUE(Save(fresh, dfNative)) << Keys().toStdString();
            ASSERT_TRUE(Open(fresh)) << Keys().toStdString();
            EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I1@"))->SiblingCount(), 2);
            continue;
        }
        for (const QString& path : {old, fresh}) {
            EXPECT_FALSE(Save(path, dfNative)) << path.toStdString();
            EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("FileWouldBeTooLarge"))) << Keys().toStdString();
        }
        EXPECT_EQ(ReadBytes(old), QByteArray("old file"));
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_EQ(Dump(), open);
    }
}

// What a save once lost or changed, through GEDCOM and native saves in turn:
// header notes after the first, the end of a long record line, an empty id.
TEST_F(HostileFiles, SavesKeepWhatWasRead)
{
    WriteBytes(Path(QStringLiteral("empty-uid.ged")), "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                                      "0 @I1@ INDI\n1 NAME a /b/\n1 _UID\n0 TRLR\n");
    const QString sourceLine = QString::fromUtf8(ReadBytes(Hostile("record-line-with-long-value.ged")))
                                   .split(QStringLiteral("\n"))
                                   .filter(QStringLiteral("0 @S1@ SOUR"))
                                   .value(0)
                                   .trimmed();
    ASSERT_GT(sourceLine.size(), 400);
    struct Case {
        QString file;
        QStringList lines;  // lines the dump holds after every save
    };
    const Case cases[] = {
        {Hostile("head-with-three-notes.ged"),
         {QStringLiteral("1 NOTE first"), QStringLiteral("1 NOTE second"), QStringLiteral("1 NOTE third")}},
        {Hostile("record-line-with-long-value.ged"), {sourceLine}},
        {Path(QStringLiteral("empty-uid.ged")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(Open(c.file)) << Keys().toStdString();
        TPerson* person = AllData->GetPerson(QStringLiteral("@I1@"));
        ASSERT_NE(person, nullptr);
        const QString uid = person->GetValueByPath(u"_UID");
        EXPECT_FALSE(uid.isEmpty());
        int round = 0;
        for (const int format : {dfGedcomUtf8, dfNative, dfNative, dfGedcomUtf8, dfGedcomUtf8}) {
            SCOPED_TRACE(++round);
            const QString path = Path(format == dfNative ? QStringLiteral("s.wzk") : QStringLiteral("s.ged"));
            ASSERT_TRUE(Save(path, format)) << Keys().toStdString();
            ASSERT_TRUE(Open(path)) << Keys().toStdString();
            const QStringList dump = Dump();
            for (const QString& line : c.lines)
                EXPECT_EQ(dump.count(line), 1) << line.left(60).toStdString();
            ASSERT_NE(AllData->GetPerson(QStringLiteral("@I1@")), nullptr);
            EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I1@"))->GetValueByPath(u"_UID"), uid);
        }
    }
}

// A CSV file with a header and no line of data is refused before the open
// data is closed (it would have left nothing to save).
TEST_F(HostileFiles, ACsvWithoutDataLeavesTheOpenDataAsItWas)
{
    ASSERT_TRUE(Open(Hostile("head-with-three-notes.ged")));
    const QStringList open = Dump();
    for (const QByteArray& text : {QByteArray("NAME,BIRT.DATE\r\n"), QByteArray("NAME;BIRT.DATE\r\n;\r\n  \r\n")}) {
        WriteBytes(Path(QStringLiteral("header-only.csv")), text);
        EXPECT_FALSE(Open(Path(QStringLiteral("header-only.csv"))));
        EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("CsvFileWithoutData"))) << Keys().toStdString();
        EXPECT_EQ(Dump(), open);
    }
}

// Empty dates are read without fault (the sanitizer build checks the
// comparisons); a file of nothing but a header is refused.
TEST_F(HostileFiles, EmptyDatesAreReadWithoutFault)
{
    EXPECT_FALSE(Open(Hostile("empty-dates.ged")));
    EXPECT_FALSE(TestUi().Keys().isEmpty());
    WriteBytes(Path(QStringLiteral("dates.ged")), "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 DATE\n2 DATE\n1 CHAR UTF-8\n"
                                                  "0 @I1@ INDI\n1 BIRT\n2 DATE\n1 DEAT\n2 DATE\n2 PLAC X\n0 TRLR\n");
    ASSERT_TRUE(Open(Path(QStringLiteral("dates.ged")))) << Keys().toStdString();
    EXPECT_NE(AllData->GetPerson(QStringLiteral("@I1@")), nullptr);
}

// Every GEDCOM file of the test data and the fixtures, the broken ones too:
// saved and read back twice, as GEDCOM and as a native file, the second read
// gives exactly the first.  (The written header is the program's own: only
// what the program keeps of it is compared.)
TEST_F(HostileFiles, ASecondSaveReadsBackAsTheFirst)
{
    QStringList files = RealGedcomFiles();
    QDirIterator it(FixtureDir(), {QStringLiteral("*.ged")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    files.removeDuplicates();
    int checked = 0;
    for (const QString& input : files) {
        SCOPED_TRACE(input.toStdString());
        for (const int format : {dfGedcomUtf8, dfNative}) {
            SCOPED_TRACE(format);
            if (!Open(input))
                break;  // refused files are checked on their own
            const QString path = Path(format == dfNative ? QStringLiteral("f.wzk") : QStringLiteral("f.ged"));
            // A native file lists every sibling pair: a family of thousands
            // of children is refused (checked on its own).
            if (format == dfNative && !Save(path, format)) {
                EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("FileWouldBeTooLarge"))) << Keys().toStdString();
                break;
            }
            QStringList reads[2];
            for (QStringList& read : reads) {
                ASSERT_TRUE(Save(path, format)) << Keys().toStdString();
                ASSERT_TRUE(Open(path)) << Keys().toStdString();
                read = DataLines();
            }
            EXPECT_TRUE(reads[0] == reads[1]) << FirstDifference(reads[0], reads[1]);
            ++checked;
        }
    }
    EXPECT_GE(checked, 2 * 9);
}

// The broken and generated files saved and read back twice as CSV read the
// second time with the lines of the first; saved twice as GedML they give the same
// document (apart from the time of the save), well-formed for xmllint.
TEST_F(HostileFiles, ASecondCsvOrGedmlSaveIsTheFirst)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is missing (Debian package libxml2-utils)";
    QStringList files;
    QDirIterator it(FixtureDir() + QStringLiteral("/hostile"), {QStringLiteral("*.ged"), QStringLiteral("*.csv")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    int checked = 0;
    for (const QString& input : files) {
        SCOPED_TRACE(input.toStdString());
        if (!Open(input))
            continue;  // refused files are checked on their own
        const QString csv = Path(QStringLiteral("f.csv"));
        QStringList reads[2];
        for (QStringList& read : reads) {
            ASSERT_TRUE(Save(csv, dfCsv)) << Keys().toStdString();
            ASSERT_TRUE(Open(csv)) << Keys().toStdString();
            // A table's columns are shared by all persons, so a person's
            // facts follow the column order, which the first read may change
            // (a sex added where the file gave none): the lines are compared
            // as a whole, which still shows any line gained or lost.
            read = DataLines();
            read.sort();
        }
        EXPECT_TRUE(reads[0] == reads[1]) << FirstDifference(reads[0], reads[1]);

        ASSERT_TRUE(Open(input));
        QByteArray documents[2];
        for (int i = 0; i < 2; ++i) {
            const QString gedml = Path(QStringLiteral("f%1.gedml").arg(i));
            ASSERT_TRUE(Save(gedml, dfGedml)) << Keys().toStdString();
            QProcess lint;
            lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), gedml});
            ASSERT_TRUE(lint.waitForFinished(60000));
            EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().left(500).toStdString();
            // Only the header's day, time and file name differ between saves.
            bool header = false;
            for (const QByteArray& line : ReadBytes(gedml).split('\n')) {
                if (line.startsWith("<HEAD>"))
                    header = true;
                else if (line.startsWith("</HEAD>"))
                    header = false;
                if (!header || !(line.startsWith("<DATE>") || line.startsWith("<TIME>") || line.startsWith("<FILE>")))
                    documents[i] += line + '\n';
            }
        }
        EXPECT_EQ(documents[0], documents[1]);
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

}  // namespace
