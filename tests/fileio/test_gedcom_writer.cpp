// The GEDCOM writer: a small database against hand-written expected files
// (UTF-8 and windows-1252, fixed clock), the header variants, the marked
// export and its one-shot flag, file names, the saved state and failures.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"

#include "dates/DateDisplay.h"
#include "base/Encoding.h"
#include "core/CoreMessages.h"
#include "core/TagInfo.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineWriter.h"
#include "fileio/GedcomWriter.h"
#include "fileio/NativeFormat.h"
#include "platform/Paths.h"
#include "settings/Optionen.h"
#include "TestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>


using namespace wzk;

namespace {

using test::ReadBytes;

// The byte-identical comparison, with the first differing line in the message.
void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected, const char* what)
{
    // Equal files are settled by one comparison. Only differing ones are split into lines, to find
    // the place to report.
    if (actual == expected)
        return;
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    // Runs to the longer of the two lists: value(i) past the end of the shorter one gives an empty
    // array instead of an invalid access.
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i)) {
            ADD_FAILURE() << what << ": line " << i + 1 << "\n  written:  " << a.value(i).toStdString()
                          << "\n  expected: " << e.value(i).toStdString();
            // One changed line often shifts those after it, so the report stops at the first
            // difference.
            return;
        }
    }
}

// Puts the global state the writer reads into a known start condition before each test: names,
// origin texts, start person and code page. The helpers below fill the data with trees given as
// "level TAG value" lines.
class GedcomWriterTest : public test::PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // The windows-1252 file depends on the ANSI code page, so it is fixed here and not left to
        // the machine.
        SetAnsiCodePage(1252);
        OriginSourceIds.clear();
        OriginNames.clear();
        OriginVersions.clear();
        CurrentFileName.clear();
        Options().LastFileName.clear();
        OutputFilePath.clear();
        // The header is derived from these pointers and the kind, so a test that sets none of them
        // sees what the writer chooses by itself.
        StartPerson = nullptr;
        StartPersonKind = 0;
        CurrentPerson = nullptr;
        ColorRootPerson = nullptr;
    }
    void TearDown() override
    {
        CurrentFileName.clear();
        OutputFilePath.clear();
        OriginSourceIds.clear();
        OriginNames.clear();
        OriginVersions.clear();
        // The base class goes last, after the globals of this fixture are cleared.
        PersonTest::TearDown();
    }

    // A registered person whose tree holds exactly the lines given.
    static TPerson* Person(const char* id, const QString& lines)
    {
        auto* p = new TPerson(QString::fromLatin1(id));
        // A new person may come with children of its own. They are removed from the front until
        // none is left, so that the tree holds nothing but the given lines.
        while (p->Data->ChildCount() > 0)
            p->Data->DeleteChildAt(0);
        test::BuildTree(p->Data, lines);
        return p;
    }
    static TMyData* Record(const char* type, const char* id, const QString& value, const QString& lines)
    {
        // The id and the record's own value are set here, and the lines only describe what stands
        // below the record.
        TMyData* r = AllData->NewRecord(QString::fromLatin1(type), QString::fromLatin1(id));
        r->SetValueRaw(value);
        test::BuildTree(r, lines);
        return r;
    }

    // The database the expected files describe.
    void BuildSmallDatabase()
    {
        TPerson* i1 = Person("@I1@", QStringLiteral("1 NAME Hans\n2 NPFX Dr.\n2 GIVN Hans Peter\n2 SURN M\u00FCller\n"
                                                    "1 SEX M\n1 BIRT\n2 DATE\n2 PLAC K\u00F6ln\n1 NOTE\n"
                                                    "1 EMAIL hans@example.org\n1 RESI\n2 ADDR\n2 PHON 0123\n"
                                                    "1 FAMS @F1@\n1 _UID 0123456789ABCDEF"));
        // The data keeps dates in display form, so the GEDCOM date is converted and put into the
        // DATE node that the tree lines left empty.
        i1->Data->FindChild(u"BIRT")->FindChild(u"DATE")->SetValueRaw(GedcomDateToDisplay("ABT @#DJULIAN@ 1700"));
        // The note has an "@", a line break and a second line of 244 + 1 + 20 = 265 characters,
        // more than the 255 that GEDCOM 5.5 allows for a line.
        i1->Data->FindChild(u"NOTE")->SetValueRaw(QStringLiteral("Write to a@b.de\n") + QString(244, u'y') + u' ' +
                                                 QString(20, u'z'));
        // The change date is a phrase and not a date. The writer replaces it and its time in the
        // data, which the test of the expected files checks afterwards.
        TPerson* i2 = Person("@I2@", "1 NAME\n2 GIVN Maria\n2 SURN Schmidt\n1 SEX F\n1 FAMS @F1@\n"
                                     "1 CHAN\n2 DATE (some day)\n3 TIME 08:00:00\n1 _UID");
        Person("@I10@", QStringLiteral("1 NAME\n2 GIVN Kind\n2 SURN M\u00FCller\n1 FAMC @F1@\n1 BIRT\n2 DATE\n2 PLAC"));
        TMyData* fam = Record("FAM", "@F1@", {}, "1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I10@\n1 MARR\n2 DATE\n2 PLAC");
        fam->FindChild(u"MARR")->FindChild(u"DATE")->SetValueRaw(GedcomDateToDisplay("12 MAY 1725"));
        // The value has a CR LF inside, unlike the header note below, which has a bare LF.
        Record("NOTE", "@N1@", "First line\r\nSecond line", {});
        Record("NOTE", "@N2@", {}, {});
        // The two media records cover a web address and a relative path with a folder of its own
        // and an extension in capitals.
        Record("OBJE", "@O1@", {}, "1 FILE http://example.org/a.jpg\n1 TITL Picture");
        Record("OBJE", "@O2@", {}, "1 FILE pics/b.JPG\n2 _ALTPATH old/");
        Record("SUBM", "@U1@", {}, "1 NAME Anna Example");
        AllData->SetHeaderNote(QStringLiteral("Header note\nsecond line"));
        AllData->SetCopyright(QStringLiteral("(c) 2026 Example"));
        OriginSourceIds = QStringLiteral("PAF");
        OriginNames = QStringLiteral("Personal Ancestral File");
        OriginVersions = QStringLiteral("5.2");
        // The first person becomes the current one and the second the colour root, so the header
        // has both to name.
        CurrentPerson = i1;
        ColorRootPerson = i2;
    }

    // The header lines (up to the first record) of the open data.
    static QStringList HeaderLines()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteGedcomToDevice(buffer, QStringLiteral("x.ged"), true));
        // The first three bytes are the UTF-8 byte order mark. Left in, they would stand before "0
        // HEAD" in the first line.
        QStringList lines = QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"));
        qsizetype end = 1;
        while (end < lines.size() && !lines[end].startsWith(u"0 "))
            ++end;
        return lines.mid(0, end);
    }

    QTemporaryDir dir_;
};

TEST_F(GedcomWriterTest, SmallDatabaseGivesTheExpectedFiles)
{
    BuildSmallDatabase();
    const QString golden = test::FixtureDir() + QStringLiteral("/golden/");
    // Both files are written from the same data, one after the other. The second write therefore
    // meets the start person and change date that the first one already settled.
    for (const bool utf8 : {true, false}) {
        const QString name = utf8 ? QStringLiteral("small-utf8.ged") : QStringLiteral("small-ansi.ged");
        const QString path = dir_.filePath(name);
        ASSERT_TRUE(WriteGedcomFile(path, false, utf8)) << name.toStdString();
        ExpectSameBytes(ReadBytes(path), ReadBytes(golden + name), name.toLatin1().constData());
    }
    // What the writer changed in the data stays: the start person and the
    // change date that was a phrase.
    EXPECT_EQ(StartPersonKind, 1);
    // SetUp left the start person null, so it was the write that took over the current person.
    EXPECT_EQ(StartPerson, CurrentPerson);
    const TPerson* i2 = AllData->GetPerson(QStringLiteral("@I2@"));
    EXPECT_EQ(i2->GetValueByPath(u"CHAN.DATE"), "15 JAN 2026");
    EXPECT_EQ(i2->GetValueByPath(u"CHAN.DATE.TIME"), "10:30:00");
    // Neither write may have shown a message.
    EXPECT_TRUE(test::TestUi().Keys().isEmpty());
}

TEST_F(GedcomWriterTest, HeaderFollowsTheProgramState)
{
    TPerson* a = Make("A", 1, "Alpha");
    TPerson* b = Make("B", 2, "Beta");
    // Tests for a line that begins with the prefix, so a tag can be looked for without knowing its
    // value.
    auto has = [](const QStringList& lines, const QString& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    };

    // Nothing optional set: no origin, note, copyright or colour person;
    // without current or start person the first person of the list.
    QStringList h = HeaderLines();
    EXPECT_FALSE(has(h, "1 _ORGSOUR") || has(h, "1 NOTE") || has(h, "1 COPR") || has(h, "1 _COLI"));
    EXPECT_FALSE(has(h, "1 SUBM"));
    // SetUp set the kind to 0, yet the header carries mode 1.
    EXPECT_TRUE(h.contains("1 _NAVM 1"));
    EXPECT_TRUE(h.contains("2 _NAVI " + a->GetXrefId()));

    // An origin that is the program's own id, in capitals or not, or that is empty gives no
    // _ORGSOUR line.
    for (const char* ownId : {"WZK", "wzk", ""}) {
        OriginSourceIds = QString::fromLatin1(ownId);
        EXPECT_FALSE(has(HeaderLines(), "1 _ORGSOUR")) << ownId;
    }
    OriginSourceIds = QStringLiteral("GEDBAS + PAF");
    EXPECT_TRUE(has(HeaderLines(), "1 _ORGSOUR GEDBAS + PAF"));

    // Mode 2 without a fixed start person: the current person becomes it.
    StartPersonKind = 2;
    StartPerson = nullptr;
    CurrentPerson = b;
    h = HeaderLines();
    // Writing the header changes the program state: the missing start person is now b and stays so
    // for the checks below.
    EXPECT_EQ(StartPerson, b);
    EXPECT_TRUE(h.contains("1 _NAVM 2"));
    EXPECT_TRUE(h.contains("2 _NAVI " + b->GetXrefId()));
    EXPECT_TRUE(h.contains("1 _HOME " + b->GetXrefId()));
    // Mode 1 names the current person, mode 2 the fixed one.
    CurrentPerson = a;
    // The current person is now a, but in mode 2 the header still names b, which was fixed by the
    // write before.
    EXPECT_TRUE(HeaderLines().contains("1 _HOME " + b->GetXrefId()));
    StartPersonKind = 1;
    EXPECT_TRUE(HeaderLines().contains("1 _HOME " + a->GetXrefId()));
}

// The header names the submitter record the file holds, and no other: a
// header link left to a deleted record, or no record at all, writes no line
// that points nowhere.
TEST_F(GedcomWriterTest, TheHeaderNamesOnlyASubmitterTheFileHolds)
{
    struct SubmitterCase {
        const char* name;
        const char* headerLink;  // HEAD.SUBM, empty for none
        QStringList records;     // the SUBM records present
        const char* written;     // the header's SUBM line, empty for none
    };
    // The third case leaves the header link at the deleted @U9@ while two records remain, and the
    // first of them, @U2@, is named. With no record left the line is omitted, whatever the link
    // says.
    const SubmitterCase cases[] = {
        {"no submitter at all", "", {}, ""},
        {"the header's record", "@U1@", {"@U1@"}, "1 SUBM @U1@"},
        {"the header's record deleted, another kept", "@U9@", {"@U2@", "@U3@"}, "1 SUBM @U2@"},
        {"the header's record deleted, none kept", "@U9@", {}, ""},
        {"no header link, one record", "", {"@U4@"}, "1 SUBM @U4@"},
    };
    // Matches a record line with an id and a type but no value, such as "0 @U1@ SUBM", and
    // captures the id.
    const QRegularExpression recordLine(QStringLiteral("^0 (@[^@]+@) \\S+$"));
    // Matches a line whose whole value is a pointer. The character after the first "@" may be
    // neither "@" nor "#", which keeps out escaped signs and calendar escapes such as @#DJULIAN@.
    const QRegularExpression pointerLine(QStringLiteral("^\\d+ \\S+ (@[^@#][^@]*@)$"));
    for (const SubmitterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the data between the cases, otherwise the submitters of one would still be there
        // in the next.
        ClearAllData();
        Make("A", 1, "Alpha");
        TMyData* head = AllData->NewRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
        // An empty link creates no SUBM node at all, which is a different state from a link to a
        // deleted record.
        if (*c.headerLink)
            head->SetValueByPath(u"SUBM", QString::fromLatin1(c.headerLink));
        for (const QString& id : c.records)
            AllData->NewRecord(QStringLiteral("SUBM"), id)->SetValueByPath(u"NAME", QStringLiteral("Anna ") + id);
        const QString path = dir_.filePath(QStringLiteral("submitter.ged"));
        ASSERT_TRUE(WriteGedcomFile(path, true, true));
        const QStringList lines = QString::fromUtf8(ReadBytes(path).mid(3)).split(QStringLiteral("\r\n"));
        const QStringList subm = lines.filter(QRegularExpression(QStringLiteral("^1 SUBM")));
        // The whole list is compared, so a second SUBM line in the header would fail as well.
        EXPECT_EQ(subm, *c.written ? QStringList{QString::fromLatin1(c.written)} : QStringList{});
        // Every record written; every pointer of the file names one of them.
        QSet<QString> ids;
        // All ids are collected before a pointer is checked, since a pointer may come before its
        // record, as the one in the header does.
        for (const QString& l : lines)
            if (const QRegularExpressionMatch m = recordLine.match(l); m.hasMatch())
                ids.insert(m.captured(1));
        for (const QString& id : c.records)
            EXPECT_TRUE(ids.contains(id)) << id.toStdString();
        for (const QString& l : lines)
            if (const QRegularExpressionMatch m = pointerLine.match(l); m.hasMatch())
                EXPECT_TRUE(ids.contains(m.captured(1))) << l.toStdString();
    }
}

TEST_F(GedcomWriterTest, MarkedExportAndItsOneShotFlag)
{
    TPerson* a = Make("A", 1, "Alpha");
    TPerson* b = Make("B", 2, "Beta");
    // A work number other than 0 marks a person for the export. The second person stays at 0 and
    // must be left out.
    a->WorkNumber = 5;
    const QString path = dir_.filePath(QStringLiteral("marked.ged"));
    AllData->SetWriteMarkedOnly();
    ASSERT_TRUE(WriteGedcomFile(path, true, true));
    // The flag holds for one write only. Were it still set, the next ordinary save would silently
    // drop the unmarked persons.
    EXPECT_FALSE(AllData->WriteMarkedOnly);
    QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.contains("0 " + a->GetXrefId().toLatin1() + " INDI"));
    EXPECT_FALSE(bytes.contains("0 " + b->GetXrefId().toLatin1() + " INDI"));
    // The export must leave the marks as they were, 5 and 0.
    EXPECT_EQ(a->WorkNumber, 5);
    EXPECT_EQ(b->WorkNumber, 0);

    // The next write has every person again.
    ASSERT_TRUE(WriteGedcomFile(path, true, true));
    EXPECT_TRUE(ReadBytes(path).contains("0 " + b->GetXrefId().toLatin1() + " INDI"));

    // A file that cannot be created clears the flag too.
    AllData->SetWriteMarkedOnly();
    // The folder "missing" does not exist, so the file cannot be opened and the write fails before
    // any record.
    EXPECT_FALSE(WriteGedcomFile(dir_.filePath(QStringLiteral("missing/x.ged")), true, true));
    EXPECT_FALSE(AllData->WriteMarkedOnly);
    // The list is compared as a whole, so it also shows that the two successful writes raised no
    // message.
    EXPECT_EQ(test::TestUi().Keys(), QStringList{"CouldNotOpenFile"});
}

TEST_F(GedcomWriterTest, FileNamesAndTheSavedState)
{
    Make("A", 1, "Alpha");
    const QString ged = dir_.filePath(QStringLiteral("out.ged"));
    // The current name and keepName go in; the name and the modified flag expected after the write
    // come out.
    struct Case {
        const char* name;
        QString currentBefore;
        bool keepName;
        QString currentAfter;
        bool modifiedAfter;
    };
    // An export keeps the name the data already has, and only unnamed data takes the new one.
    // After the export of a native file the data still counts as modified, because the native file
    // itself has not been saved; in the other cases the flag is cleared.
    const QList<Case> cases = {
        {"new data", "", false, ged, false},
        {"export of a native file", "/data/family.wzk", true, "/data/family.wzk", true},
        {"native file saved as GEDCOM", "/data/family.wzk", false, ged, false},
        {"export of a GEDCOM file", "/data/family.ged", true, "/data/family.ged", false},
        {"export of unnamed data", "", true, ged, false},
    };
    for (const Case& c : cases) {
        CurrentFileName = c.currentBefore;
        Options().LastFileName = c.currentBefore;
        // Set again for each case, so that a cleared flag can only come from this write.
        SetDataModified(true);
        ASSERT_TRUE(WriteGedcomFile(ged, c.keepName, false)) << c.name;
        EXPECT_EQ(CurrentFileName, c.currentAfter) << c.name;
        EXPECT_EQ(Options().LastFileName, c.currentAfter) << c.name;
        EXPECT_EQ(DataModified, c.modifiedAfter) << c.name;
        // The output path follows the written file even where the current name is kept.
        EXPECT_EQ(OutputFilePath, ged) << c.name;
    }
}

TEST_F(GedcomWriterTest, AFullDriveKeepsTheOldFileAndTheState)
{
    // The names alone exceed the limit below: 300 times the 12 letters of "Given" and "Surname"
    // are 3600, and the numbers add 2 x 790 digits, 5180 bytes together.
    for (int i = 0; i < 300; ++i)
        Make(QStringLiteral("Given%1").arg(i), 1, QStringLiteral("Surname%1").arg(i));
    const QString path = dir_.filePath(QStringLiteral("full.ged"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    CurrentFileName = QStringLiteral("/data/family.wzk");
    SetDataModified(true);

    // Starts as true, so the check for false proves that the write returned it.
    bool written = true;
    {
        // The limit lives only in this block and covers the write alone, not the checks that
        // follow.
        const test::FileSizeLimit limit(4096);
        written = WriteGedcomFile(path, false, true);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(test::TestUi().Keys(), QStringList{"ProblemWhileSaving"});
    // The old content must survive a write that breaks off halfway, so it may not be overwritten
    // before the new file is complete.
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(CurrentFileName, "/data/family.wzk");
    EXPECT_TRUE(DataModified);
    // Only the old file may remain in the folder, with no partly written one beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"full.ged"});
}

TEST_F(GedcomWriterTest, MediaFilesAreWrittenWhereTheyAre)
{
    const QString root = dir_.path() + u'/';
    QDir(root).mkpath(QStringLiteral("out"));
    // Opening for writing creates the files empty, which is enough, as the test only needs them to
    // be found.
    for (const char* name : {"pic.jpg", "out/rec.jpg"}) {
        QFile f(root + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The family file and the output file lie in different folders, so a path relative to one is
    // not relative to the other.
    CurrentFileName = root + QStringLiteral("family.ged");
    OutputFilePath = root + QStringLiteral("out/x.ged");
    const QString outFolder = root + QStringLiteral("out/");
    const QString rootFromOut = MakeRelativePath(outFolder, root);
    const QString target = root + QStringLiteral("target/");

    struct Case {
        const char* name;
        QString lines;          // below a person
        bool relative;          // the data's media paths relative to the written file
        QString targetFolder;   // the pictures were copied there
        QStringList expected;
    };
    // In the first case /old/place/pic.jpg does not exist, but pic.jpg lies beside the family
    // file, so FILE gets that place and _ALTPATH the way there from the output folder. A FORM is
    // added from the extension, "html" for a web address and "unknown" without an extension,
    // unless FILE or its object already has one. Outside a media object no FORM is added.
    const QList<Case> cases = {
        {"found beside the family file", "1 OBJE\n2 FILE /old/place/pic.jpg", false, {},
         {"1 OBJE", "2 FILE " + root + "pic.jpg", "3 FORM jpg", "3 _ALTPATH " + rootFromOut}},
        {"relative media paths", "1 OBJE\n2 FILE /old/place/pic.jpg", true, {},
         {"1 OBJE", "2 FILE " + JoinPath(rootFromOut, "pic.jpg"), "3 FORM jpg"}},
        {"copied to a target folder", "1 OBJE\n2 FILE /old/place/pic.jpg", false, target,
         {"1 OBJE", "2 FILE " + target + "pic.jpg", "3 FORM jpg", "3 _ALTPATH " + MakeRelativePath(outFolder, target)}},
        {"not found: as stored, with its alternative folder", "1 OBJE\n2 FILE /nowhere/x.png\n3 _ALTPATH alt/", false, {},
         {"1 OBJE", "2 FILE /nowhere/x.png", "3 FORM png", "3 _ALTPATH alt/"}},
        {"web address", "1 OBJE\n2 FILE https://example.org/p.jpg", false, {},
         {"1 OBJE", "2 FILE https://example.org/p.jpg", "3 FORM html"}},
        {"a FORM of its own", "1 OBJE\n2 FILE /nowhere/y.gif\n3 FORM GIF", false, {},
         {"1 OBJE", "2 FILE /nowhere/y.gif", "3 FORM GIF"}},
        {"the object's FORM (GEDCOM 5.5)", "1 OBJE\n2 FORM jpg\n2 FILE /nowhere/z", false, {},
         {"1 OBJE", "2 FORM jpg", "2 FILE /nowhere/z"}},
        {"no extension", "1 OBJE\n2 FILE /nowhere/z", false, {}, {"1 OBJE", "2 FILE /nowhere/z", "3 FORM unknown"}},
        {"FILE outside a media object", "1 SOUR\n2 FILE /nowhere/z.pdf", false, {}, {"1 SOUR", "2 FILE /nowhere/z.pdf"}},
    };
    for (const Case& c : cases) {
        TPerson* p = Person("@I9@", c.lines);
        AllData->RelativeMediaPaths = c.relative;
        MediaTargetFolder = c.targetFolder;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The file object has its own scope and is gone before the buffer is read, so the
            // check does not depend on when it passes its bytes on.
            TGedcomFile file(&buffer);
            WriteGedcom(p->Data, file, true);
        }
        QStringList lines = QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"));
        lines.removeFirst();  // the record line
        // The text ends in CR LF, so the split leaves an empty last entry.
        lines.removeLast();
        EXPECT_EQ(lines, c.expected) << c.name;
        // The next case creates a person with the same id, so this one must go first.
        delete p;
    }
    // TearDown does not reset these two, so the test puts them back itself.
    AllData->RelativeMediaPaths = false;
    MediaTargetFolder.clear();

    // A media record found beside the written file keeps the place found.
    TMyData* record = Record("OBJE", "@O1@", {}, "1 FILE /old/place/rec.jpg");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TGedcomFile file(&buffer);
        WriteGedcom(record, file, true);
    }
    // Here the data changes too: the record holds the path found and no longer /old/place/rec.jpg.
    // It is found because OutputFilePath still points into out/.
    EXPECT_EQ(record->GetValueByPath(u"FILE"), outFolder + "rec.jpg");
    EXPECT_TRUE(buffer.data().contains(("1 FILE " + outFolder + "rec.jpg\r\n").toUtf8()));
}

// Many records are encoded in blocks on worker threads: the file holds them
// one after the other exactly as each alone is written, also where a
// change date in a later block must be stamped anew (which the data keeps).
TEST_F(GedcomWriterTest, ManyRecordsAreWrittenInOrderAndTheirChangesStay)
{
    const int count = 1000;
    for (int n = 1; n <= count; ++n) {
        QString lines = QStringLiteral("1 NAME\n2 GIVN Vorname%1\n2 SURN Name\n1 BIRT\n2 DATE 1 MAY %2").arg(n).arg(1800 + n % 100);
        // Applies to persons 300, 600 and 900, so the dates to be stamped lie far apart in the
        // list.
        if (n % 300 == 0)
            lines += QStringLiteral("\n1 CHAN\n2 DATE (some day)\n3 TIME 08:00:00");
        Person(QStringLiteral("@I%1@").arg(n).toLatin1().constData(), lines);
    }
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteGedcomToDevice(written, QStringLiteral("x.ged"), true));
    // The new date must be in the data itself and not only in the bytes written.
    for (int n = 300; n <= count; n += 300)
        EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I%1@").arg(n))->GetValueByPath(u"CHAN.DATE"), "15 JAN 2026");

    QBuffer oneByOne;
    oneByOne.open(QIODevice::WriteOnly);
    {
        TGedcomFile file(&oneByOne);
        for (int n = 1; n <= count; ++n)
            WriteGedcom(AllData->GetPerson(QStringLiteral("@I%1@").arg(n))->Data, file, true);
        // The full write ends with the trailer, so the one put together by hand needs it too, or
        // the ends would differ.
        WriteFileTrailer(file, gsGedcom);
    }
    const QByteArray all = written.data();
    // Cuts off the header, which the records written one by one do not have. The closing "@" in
    // the search text keeps it from matching @I10@.
    const qsizetype records = all.indexOf("0 @I1@ INDI");
    // Fails when the record is not found, where indexOf gives -1, before that value is used as a
    // start position.
    ASSERT_GT(records, 0);
    ExpectSameBytes(all.mid(records), oneByOne.data(), "records");
}

}  // namespace
