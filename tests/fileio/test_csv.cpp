// The CSV person table: separators, column names, line reading with quoted
// line breaks, reading tables, and round trips through the writer in both
// encodings and both key modes, also of the real GEDCOM files.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "base/Encoding.h"
#include "core/RecordHelpers.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/PersonList.h"
#include "fileio/CsvFormat.h"
#include "fileio/CsvReader.h"
#include "fileio/CsvWriter.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "fileio/ReaderText.h"
#include "dates/DateInput.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace wzk::test {
namespace {

// Turns the text into raw UTF-16 bytes, one code unit at a time, without a byte order mark; the
// callers put the mark in front themselves. "A" (0x0041) becomes 41 00 in little-endian order and
// 00 41 in big-endian order. A character outside the basic plane is two QChars and so comes out as
// its two surrogates.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// Runs the detection over a table of headers. The expected column count is checked too, because it
// shows which separators were counted: in x"A;B;C",D the quote stands inside a field, so both
// semicolons count against one comma and the line has three columns.
TEST(CsvFormat, SeparatorOfTheHeader)
{
    struct Case {
        const char16_t* header;
        char16_t listSeparator;
        char16_t expected;  // 0: none
        int columns;
    };
    const Case cases[] = {
        {u"NAME;BIRT.DATE", u',', u';', 2},         // one ";" against no ","
        {u"A;B\tC", u',', u';', 2},                 // a tie keeps the earlier candidate
        {u"A,B;C,D", u';', u',', 3},                // more commas than the list separator
        {u"A;B,C", u',', u',', 2},                  // tie: the list separator comes first
        {u"\"A;B;C\",D", u',', u',', 2},            // separators inside quotes do not count
        {u"x\"A;B;C\",D", u',', u';', 3},           // a quote inside a field quotes nothing
        {u"A\tB\tC", u';', u'\t', 3},
        {u"Just one column", u';', 0, 1},
    };
    for (const Case& c : cases) {
        // The list separator is global state that decides ties, so it has to be set anew before
        // the header is examined: "A;B,C" holds one of each candidate and gives a comma just
        // because the list separator is a comma here.
        SetCsvListSeparator(QChar(c.listSeparator));
        int columns = 0;
        const QChar separator = DetectCsvSeparator(QString::fromUtf16(c.header), &columns);
        EXPECT_EQ(separator, c.expected ? QChar(c.expected) : QChar()) << QString::fromUtf16(c.header).toStdString();
        EXPECT_EQ(columns, c.columns) << QString::fromUtf16(c.header).toStdString();
    }
    // Puts the global separator back to the null character, so that tests running later in the
    // same process do not inherit the last case's value.
    SetCsvListSeparator(QChar());
}

// Pins down the global state that the CSV reader and writer depend on, and offers the helpers the
// tests share: a small tree, a comparable dump of the open data, and a reading step that starts
// with an empty report. A test that needs another key mode or date setting changes the global
// after SetUp has run.
class CsvTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // A fixed code page keeps the byte checks independent of the machine: "Ł" does not exist
        // in 1252, so the line that holds it has to be written in UTF-8.
        SetAnsiCodePage(1252);
        // The tables written without Unicode use this separator, and the byte checks below expect
        // the semicolon; the Unicode tables are expected with tabs.
        SetCsvListSeparator(u';');
        CsvKeysAsHashRefn = true;
        Options().AutoRepairDates = true;
        CurrentFileName.clear();
        ImportReport().ClearReport();
        TestUi().Reset();
    }
    // Undoes the fixture's own globals first and leaves the base class to finish, the reverse of
    // the order in SetUp.
    void TearDown() override
    {
        SetCsvListSeparator(QChar());
        CsvKeysAsHashRefn = true;
        CurrentFileName.clear();
        ImportReport().ClearReport();
        PersonTest::TearDown();
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    static QString Fixture(const QString& name) { return FixtureDir() + QStringLiteral("/csv/") + name; }

    // What a CSV table carries of the open data, by person id: every line of
    // the person (numbered path = value) but the family links, the parents
    // of each parent family, and per own family the partner and the
    // family's lines but its members.  Sorted, so the list order and the
    // order of the lines do not count.
    static QStringList Carried()
    {
        // Entries look like "@I1@ OCCU.2=Farmer; later miller". The numbers in them keep the order
        // among lines of one tag and among families significant, even though the final sort makes
        // the order of everything else irrelevant.
        QStringList out;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
            const QString id = p->XrefId;
            QStringList lines;
            Walk(p->Data, QString(), lines, {u"FAMS", u"FAMC"});
            for (const QString& l : lines)
                out << id + u' ' + l;
            // Parent families are told apart by their position, counted from 1 in the text and
            // from 0 in the call. A missing family or a missing parent shows as "-", so a lost
            // parent changes the entry instead of dropping it.
            for (int j = 0; j < p->ParentFamilyCount(); ++j) {
                const TMyData* f = p->GetParentFamilyN(j);
                TPerson* h = nullptr;
                TPerson* w = nullptr;
                if (f)
                    GetPartners(f, h, w);
                out << id + QStringLiteral(" parents %1: %2 %3").arg(j + 1).arg(h ? h->XrefId : "-", w ? w->XrefId : "-");
            }
            // A couple's family is dumped under both partners, so a link that survives on one side
            // and is lost on the other still makes a difference in the result.
            for (int i = 0; i < p->FamilyCount(); ++i) {
                const TMyData* f = p->FindFamily(i);
                TPerson* partner = f ? GetOtherPartner(f, p) : nullptr;
                out << id + QStringLiteral(" family %1: %2").arg(i + 1).arg(partner ? partner->XrefId : "-");
                QStringList familyLines;
                // The member links are left out here because the partner is already in the entry
                // above and the children show their parents in their own entries.
                if (f)
                    Walk(f, QString(), familyLines, {u"HUSB", u"WIFE", u"CHIL"});
                for (const QString& l : familyLines)
                    out << id + QStringLiteral(" family %1 ").arg(i + 1) + l;
            }
        }
        out.sort();
        return out;
    }

    // Collects the values below a node recursively, as path=value. The skip list applies to the
    // direct children of the first node and not to deeper levels.
    static void Walk(const TMyData* node, const QString& path, QStringList& out, std::initializer_list<QStringView> skip)
    {
        QHash<QString, int> counts;
        for (int i = 0; i < node->ChildCount(); ++i) {
            const TMyData* c = node->GetChild(i);
            // Skipped before the counting, so the family links take no numbers.
            if (std::find(skip.begin(), skip.end(), QStringView(c->GetTag())) != skip.end())
                continue;
            // Counts per tag within one parent: the first OCCU keeps its plain name, the second
            // becomes OCCU.2, and a DATE below it becomes OCCU.2.DATE. The counter starts again
            // for the children of another node.
            const int n = ++counts[c->GetTag()];
            const QString step = n >= 2 ? c->GetTag() + u'.' + QString::number(n) : c->GetTag();
            const QString p = path.isEmpty() ? step : path + u'.' + step;
            // A line without a value leaves no entry of its own, but its children do: a bare BIRT
            // with a date shows up as BIRT.DATE=... alone. Line breaks become "|", so that an
            // entry stays on one line in a failure message; the value is copied first because
            // replace changes the string in place.
            if (!c->GetValue().isEmpty())
                out << p + u'=' + QString(c->GetValue()).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
            Walk(c, p, out, {});
        }
    }

    // Creates a person and puts it into the global person list after its names and sex are filled
    // in. The returned pointer is for adding lines and family links; the fixture does not delete
    // it.
    TPerson* Person(const QString& id, const QString& given, const QString& surname, int sex)
    {
        auto* p = new TPerson(id);
        p->SetGivenNames(given);
        p->SetSurname(surname);
        p->SetSex(sex);
        InsertPersonSorted(p);
        return p;
    }

    // Two generations: a man with two marriages, children of both, a
    // second parent family, a note with a line break, quotes, apostrophes,
    // a character outside the ANSI code page, a person with a REFN line.
    void BuildSmallTree()
    {
        TPerson* father = Person(QStringLiteral("@I1@"), QStringLiteral("Riro"), QStringLiteral("O'Vizer"), 1);
        father->SetValueByNumberedPath(QStringLiteral("BIRT.DATE"), QStringLiteral("12.03.1900"));
        // An apostrophe at the start of a field must come back as text; the file reader has to
        // treat the double quote alone as a quoting character.
        father->SetValueByNumberedPath(QStringLiteral("BIRT.PLAC"), QStringLiteral("'s-Hertogenbosch"));
        // A double quote in the middle of a value has to be doubled inside the quoted field and
        // reduced to one again on reading.
        father->SetValueByNumberedPath(QStringLiteral("OCCU"), QStringLiteral("Maker of 5\" pipes"));
        // Holds the semicolon that separates the fields of the ANSI table, so the value survives
        // only if it is quoted.
        father->SetValueByNumberedPath(QStringLiteral("OCCU.2"), QStringLiteral("Farmer; later miller"));
        // The line break makes this person's record span two physical lines in the file, and the
        // quotes around one word test doubling in the same field.
        father->SetValueByNumberedPath(QStringLiteral("NOTE"), QStringLiteral("First line\r\nsecond, \"quoted\" line"));
        // A REFN line meets the key column, which is itself called REFN when the keys are not
        // written as #REFN; the round-trip test allows for that.
        father->SetValueByNumberedPath(QStringLiteral("REFN"), QStringLiteral("A-17"));
        TPerson* first = Person(QStringLiteral("@I2@"), QStringLiteral("Łucja"), QStringLiteral("Dazor"), 2);
        first->SetValueByNumberedPath(QStringLiteral("DEAT.DATE"), QStringLiteral("1930"));
        TPerson* second = Person(QStringLiteral("@I3@"), QStringLiteral("Voda"), QStringLiteral("Derod"), 2);
        TPerson* child1 = Person(QStringLiteral("@I4@"), QStringLiteral("Zaza"), QStringLiteral("O'Vizer"), 1);
        TPerson* child2 = Person(QStringLiteral("@I5@"), QStringLiteral("Mira"), QStringLiteral("O'Vizer"), 2);
        TPerson* foster = Person(QStringLiteral("@I6@"), QStringLiteral("Pava"), QStringLiteral("Rezir"), 1);

        // Both marriages exist before the children are attached, so each child's parents are a
        // couple that already has a family. The partnership test relies on the father having
        // exactly two: its last column is FAM.2.DIV.DATE.
        TMyData* f1 = AllData->FindOrCreateFamily(father, first);
        f1->SetValueByNumberedPath(u"MARR.DATE", QStringLiteral("05.06.1925"));
        f1->SetValueByNumberedPath(u"MARR.PLAC", QStringLiteral("Dublin"));
        TMyData* f2 = AllData->FindOrCreateFamily(father, second);
        f2->SetValueByNumberedPath(u"MARR.DATE", QStringLiteral("1932"));
        f2->SetValueByNumberedPath(u"DIV.DATE", QStringLiteral("1940"));
        AllData->SetParents(father, first, child1);
        AllData->SetParents(father, second, child2);
        // A second parent family of the second child.
        TMyData* f3 = AllData->FindOrCreateFamily(foster, nullptr);
        // This family has one parent, so it is linked by hand from both sides: CHIL in the family
        // and FAMC at the child. The child then has two parent families, which calls for a second
        // set of parent columns in the table.
        f3->AddChildByPath(u"CHIL", child2->XrefId);
        child2->AddChildByPath(u"FAMC", f3->GetXrefId());
    }

    // Empties the report and the recorded messages first, so that what a test finds afterwards
    // comes from this import. The open data is not cleared here, as a successful import replaces
    // it. The result 1 means success, and false asks for messages to be shown.
    bool ReadBack(const QString& path)
    {
        ImportReport().ClearReport();
        TestUi().Reset();
        return ImportCsvFile(path, false) == 1;
    }

    // Removed together with the fixture object, so a file name such as tree.csv can be used by
    // several tests without their files meeting.
    QTemporaryDir dir_;
};

// Builds the same tree for the four combinations of encoding and key mode, writes it, reads it
// back and compares the dumps. The dump has to be taken before the write, because the import
// replaces the open data.
TEST_F(CsvTest, SmallTreeRoundTripsInBothEncodingsAndKeyModes)
{
    struct Mode {
        bool unicode;
        bool hashKeys;
    };
    for (const Mode mode : {Mode{true, true}, Mode{true, false}, Mode{false, true}, Mode{false, false}}) {
        SCOPED_TRACE(QStringLiteral("unicode %1, #REFN %2").arg(mode.unicode).arg(mode.hashKeys).toStdString());
        ClearAllData();
        BuildSmallTree();
        // The writer must leave these marks as they were. A value other than zero makes a reset
        // visible when they are compared after the write.
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            p->WorkNumber = 7;  // the user's marks
        QStringList expected = Carried();
        // With plain REFN keys the table has one REFN column, and it carries the person's id. The
        // user's own number A-17 therefore does not come back, and the entry is taken out of the
        // expected dump.
        if (!mode.hashKeys)
            expected.removeAll(QStringLiteral("@I1@ REFN=A-17"));  // the key column carries the id
        CsvKeysAsHashRefn = mode.hashKeys;
        const QString path = Path(QStringLiteral("tree.csv"));
        ASSERT_EQ(WriteCsvFile(path, mode.unicode), 1);
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            EXPECT_EQ(p->WorkNumber, 7);

        const QByteArray bytes = ReadBytes(path);
        // The Unicode table starts with the little-endian byte order mark FF FE; the other one
        // must not.
        EXPECT_EQ(bytes.startsWith("\xFF\xFE"), mode.unicode);
        const QString header = mode.unicode ? QStringLiteral("#REFN\tNAME") : QStringLiteral("#REFN;NAME");
        if (!mode.unicode) {
            // ANSI where the code page holds the line, UTF-8 where it does not.
            EXPECT_TRUE(bytes.contains("\"Riro O'Vizer\";")) << bytes.left(400).toStdString();
            // C5 81 is the UTF-8 form of "Ł", here inside a file whose other lines are plain ANSI.
            EXPECT_TRUE(bytes.contains("\"\xC5\x81ucja\""));
        }

        ASSERT_TRUE(ReadBack(path)) << TestUi().Keys().join(u',').toStdString();
        // Reading a table sets the key mode from its header, so the global must end up as it was
        // when the table was written.
        EXPECT_EQ(CsvKeysAsHashRefn, mode.hashKeys);
        EXPECT_EQ(Carried(), expected);
        EXPECT_TRUE(ImportReport().AllgemeinList.Lines.contains(QStringLiteral("AssignmentREFN")));
        EXPECT_TRUE(ImportReport().IgnoriertList.IsEmpty()) << ImportReport().IgnoriertList.Lines.join(u'\n').toStdString();
    }
}

// Looks at the raw layout with a single person who has no relatives, so that the expected lines
// stay short and the absence of family columns can be checked.
TEST_F(CsvTest, HeaderAndLinesFollowTheTableLayout)
{
    TPerson* p = Person(QStringLiteral("@I1@"), QStringLiteral("Riro"), QStringLiteral("Vizer"), 0);
    p->SetValueByNumberedPath(QStringLiteral("BIRT.DATE"), QStringLiteral("1900"));
    const QString path = Path(QStringLiteral("one.csv"));
    ASSERT_EQ(WriteCsvFile(path, true), 1);
    const QByteArray bytes = ReadBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the byte order mark and halves the rest, as a code unit takes two
    // bytes. The cast reads the units in the machine's own order, which has to be little-endian
    // like the file.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Header, person, and the empty rest behind the last line break: the final line is terminated
    // too.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"#REFN\"\t\"NAME\"\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"GIVN\"\t\"SURN\""))) << lines[0].toStdString();
    // Columns for parents and partners depend on the data; with no relatives in the tree they are
    // left out altogether.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("FATH")));
    EXPECT_FALSE(lines[0].contains(QStringLiteral("FAM.1")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"@I1@\"\t\"Riro Vizer\"\t"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString());

    // The same table in the other key mode and without Unicode: the key column loses its "#", the
    // separator is a semicolon, and the file begins directly with the header.
    CsvKeysAsHashRefn = false;
    ASSERT_EQ(WriteCsvFile(path, false), 1);
    EXPECT_TRUE(ReadBytes(path).startsWith("\"REFN\";\"NAME\";"));
}

TEST_F(CsvTest, PartnershipColumnsAndShortLines)
{
    BuildSmallTree();
    const QString path = Path(QStringLiteral("tree.csv"));
    for (const bool hashKeys : {true, false}) {
        CsvKeysAsHashRefn = hashKeys;
        ASSERT_EQ(WriteCsvFile(path, false), 1);
        // The one character outside ASCII in this tree is written as UTF-8, so the whole file can
        // be decoded that way. Splitting at line breaks also cuts the father's note in two, which
        // does no harm because the lines examined below are the header and the one of @I2@.
        const QStringList lines = QString::fromUtf8(ReadBytes(path)).split(QStringLiteral("\r\n"));
        QStringList header;
        SplitCsvLine(lines[0], u';', header);
        // The partnership number moves with the key mode: in front of the partner's key in
        // FAM.1.SPOU.#REFN, at the end in MARR.SPOU.REFN.1. The name column before it keeps one
        // form in both modes.
        const QString key1 = hashKeys ? QStringLiteral("FAM.1.SPOU.#REFN") : QStringLiteral("MARR.SPOU.REFN.1");
        const QString key2 = hashKeys ? QStringLiteral("FAM.2.SPOU.#REFN") : QStringLiteral("MARR.SPOU.REFN.2");
        const qsizetype fam1 = header.indexOf(QStringLiteral("FAM.1.SPOU.NAME"));
        const qsizetype fam2 = header.indexOf(QStringLiteral("FAM.2.SPOU.NAME"));
        // indexOf gives -1 for a missing column, so this check also guards the index arithmetic
        // that follows.
        ASSERT_GT(fam1, 0);
        ASSERT_GT(fam2, fam1);
        EXPECT_EQ(header[fam1 + 1], key1);
        EXPECT_EQ(header[fam1 + 2], QStringLiteral("FAM.1.MARR.DATE"));
        EXPECT_EQ(header[fam2 + 1], key2);
        EXPECT_EQ(header.last(), QStringLiteral("FAM.2.DIV.DATE"));
        // The second parent pair of the child with two parent families.
        EXPECT_TRUE(header.contains(hashKeys ? QStringLiteral("FATH.#REFN.2") : QStringLiteral("FATH.REFN.2")));
        // A person with one partnership ends after the partner fields of the second.
        for (const QString& line : lines) {
            if (!line.startsWith(QStringLiteral("\"@I2@\"")))
                continue;
            QStringList fields;
            SplitCsvLine(line, u';', fields);
            // The partner's name stands at fam2 and the key at fam2 + 1, so the line holds fam2 +
            // 2 fields and the later columns of the second partnership are not filled up with
            // empty ones.
            EXPECT_EQ(fields.size(), fam2 + 2);
            EXPECT_EQ(fields[fam1 + 1], QStringLiteral("@I1@"));
        }
    }
}

TEST_F(CsvTest, ReadsKeysParentsAndSexFromAForeignTable)
{
    // The report follows in its plain form, not in the GEDCOM one.
    static QStringList shown;
    // The list is static so that the lambdas can reach it without a capture, and for that reason
    // it keeps its contents when the test is repeated in one process and has to be emptied.
    shown.clear();
    const TImportHooks saved = ImportHooks;
    ImportHooks.ShowImportReport = [] { shown << QStringLiteral("GEDCOM report"); };
    ImportHooks.ShowPlainImportReport = [] { shown << QStringLiteral("plain report"); };
    const bool read = ReadBack(Fixture(QStringLiteral("refn-keys.csv")));
    // The hooks are restored before the first assertion, since a failing ASSERT leaves the test at
    // once and would keep the replaced hooks in place for later tests.
    ImportHooks = saved;
    ASSERT_TRUE(read);
    EXPECT_EQ(shown, QStringList{QStringLiteral("plain report")});
    // SetUp chose #REFN keys; the header of this table switches the global to plain REFN.
    EXPECT_FALSE(CsvKeysAsHashRefn);
    TPerson* father = AllData->GetPerson(QStringLiteral("@1@"));
    TPerson* child = AllData->GetPerson(QStringLiteral("@2@"));
    ASSERT_TRUE(father && child);
    EXPECT_EQ(child->GetFather(), father);
    EXPECT_EQ(father->GetSex(), 1);
    EXPECT_EQ(child->GetSex(), 2);  // "w"
    EXPECT_EQ(father->GetSurname(), QStringLiteral("Dazor"));
    EXPECT_EQ(father->GetGivenNames(), QStringLiteral("Veza"));
    // The key column has become the person's id and must not be stored as a REFN line as well.
    EXPECT_EQ(father->GetValueByPath(u"REFN"), QString());
    EXPECT_EQ(ImportReport().AllgemeinList.Lines.first(), QStringLiteral("AssignmentREFN"));
    EXPECT_EQ(CurrentFileName, Fixture(QStringLiteral("refn-keys.csv")));
}

TEST_F(CsvTest, QuotesOnlyAtAFieldStartAndLineBreaksInsideThem)
{
    ASSERT_TRUE(ReadBack(Fixture(QStringLiteral("quoted.csv"))));
    TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetSurname(), QStringLiteral("O'Brien"));
    EXPECT_EQ(p->GetValueByPath(u"OCCU"), QStringLiteral("Maker of 5\" pipes"));
    EXPECT_EQ(p->GetValueByPath(u"NOTE"), QStringLiteral("first line\r\nsecond \"quoted\" line"));
    EXPECT_EQ(p->GetValueByPath(u"BIRT.PLAC"), QStringLiteral("'s-Hertogenbosch"));
    TPerson* q = AllData->GetPerson(QStringLiteral("@I2@"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetValueByPath(u"BIRT.PLAC"), QStringLiteral("Dublin"));
    EXPECT_EQ(AllData->PersonCount(), 2);  // the line of separators is skipped
}

// Checks three steps of reading a column name separately: whether it can be a tag path, which
// field it stands for, and how a trailing number is split off. A name can be usable and still have
// field number 0, as _MILT and HEAL show.
TEST(CsvFormat, ColumnNames)
{
    struct Case {
        const char* name;
        bool usable;
        int fieldId;  // of the upper-case name
    };
    const Case cases[] = {
        {"birt.date", true, 103},       {"NAME.SURN", true, 172},     {"SURN", true, 101},
        {"FAM.1.SPOU.#REFN", true, 171}, {"MARR.SPOU.REFN.1", true, 154}, {"FATH.#REFN.2", true, 151},
        {"BIRT.SOUR", true, 132},       {"CHAN.DATE.TIME", true, 181}, {"OCCU.2", true, 105},
        {"three word name", false, 0},  {"BIRT.", false, 0},          {"Colour", false, 0},
        {"A-B.C", false, 0},            {"_MILT", true, 0},           {"HEAL", true, 0},
    };
    for (const Case& c : cases) {
        // The check for a usable name gets the name as typed, while the field number is looked up
        // in upper case: "birt.date" passes the first and is found as BIRT.DATE.
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(IsCsvTagPathName(name), c.usable) << c.name;
        if (c.usable) {  // an unusable column gets no number
            EXPECT_EQ(CsvColumnFieldId(name.toUpper()), c.fieldId) << c.name;
        }
    }
    struct Suffix {
        const char* name;
        const char* base;
        int number;
    };
    // A number counts as a suffix when a dot stands before it: FATH.NAME.12 gives 12, whereas
    // BIRT.DATE2 stays whole and gets 1, the number of a name without a suffix.
    for (const Suffix& c : {Suffix{"OCCU.2", "OCCU", 2}, Suffix{"BIRT.DATE2", "BIRT.DATE2", 1},
                            Suffix{"FATH.NAME.12", "FATH.NAME", 12}, Suffix{"SEX", "SEX", 1}}) {
        QString base;
        int number = 0;
        SplitCsvNumberedSuffix(QString::fromLatin1(c.name), base, number);
        EXPECT_EQ(base, QString::fromLatin1(c.base));
        EXPECT_EQ(number, c.number) << c.name;
    }
    EXPECT_EQ(CleanCsvColumnName(QStringLiteral("a\nb  c")), QStringLiteral("a b c"));
}

TEST_F(CsvTest, DuplicateKeysTurnToNameLinking)
{
    const QString path = Path(QStringLiteral("dup.csv"));
    // Both lines use key 7, and the second names its father by key and by name. The key could mean
    // the person himself, so the link has to be made through "Veza Dazor".
    WriteBytes(path, "#REFN;SURN;GIVN;FATH.NAME;FATH.#REFN\r\n"
                     "7;Dazor;Veza;;\r\n"
                     "7;Dazor;Riro;Veza Dazor;7\r\n");
    ASSERT_TRUE(ReadBack(path));
    EXPECT_TRUE(CsvKeysAsHashRefn);
    ASSERT_EQ(AllData->PersonCount(), 2);
    TPerson* first = AllData->GetPerson(QStringLiteral("@7@"));
    ASSERT_TRUE(first);
    // With two persons in the list the other one is a neighbour on one side or the other, so the
    // test does not depend on how the list is sorted.
    TPerson* second = first->Next ? first->Next : first->Prev;
    ASSERT_TRUE(second);
    // The first line keeps the id made from the key; the second person must get a different one,
    // or the two could not be told apart.
    EXPECT_NE(second->XrefId, QStringLiteral("@7@"));
    EXPECT_EQ(second->GetFather(), first);  // by name
    const QStringList& general = ImportReport().AllgemeinList.Lines;
    EXPECT_TRUE(general.contains(QStringLiteral("LineX: ColumnValueNotUnique\n")));
    EXPECT_TRUE(general.contains(QStringLiteral("ColumnNotReferenceAnymore\n")));
    EXPECT_TRUE(general.contains(QStringLiteral("AssignmentNames")));
}

TEST_F(CsvTest, NamesSexAndPartnershipsOfATableWithoutKeys)
{
    const QString path = Path(QStringLiteral("names.csv"));
    // One table for several rules: names split into surname and given names, sex in different
    // spellings, parents found by name, and a second partnership whose columns use both numbering
    // styles, FAM.2.MARR.DATE and MARR.PLAC.2.
    WriteBytes(path, "NAME;SURN;SEX;FATH.NAME;MOTH.NAME;FATH.NAME.2;FAM.2.SPOU.NAME;FAM.2.MARR.DATE;MARR.PLAC.2\r\n"
                     "Veza Dazor;;m;;;;;;\r\n"
                     "Rorade Rezir Ozoze;;w;;;;;;\r\n"
                     "Ridav;;Female;Veza Dazor;Rorade Rezir Ozoze;Pava Rezir;;;\r\n"
                     "Pava Rezir;;x;Nobody Known;;;Rorade Rezir Ozoze;1931;Dublin\r\n"
                     "Ignored Text;Kept;M;;;;;;\r\n"
                     "Twin Name;;;;;;;;\r\n"
                     "Twin Name;;;;;;;;\r\n"
                     "Lost Child;;;Twin Name;;;;;\r\n");
    ASSERT_TRUE(ReadBack(path));
    auto find = [](const QString& surname, const QString& given) -> TPerson* {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            if (p->GetSurname() == surname && p->GetGivenNames() == given)
                return p;
        return nullptr;
    };
    TPerson* veza = find(QStringLiteral("Dazor"), QStringLiteral("Veza"));
    // The last word of NAME becomes the surname and everything before it the given names.
    TPerson* rorade = find(QStringLiteral("Ozoze"), QStringLiteral("Rorade Rezir"));
    // A name of a single word is stored as a surname in brackets, with no given names.
    TPerson* ridav = find(QStringLiteral("(Ridav)"), QString());
    TPerson* pava = find(QStringLiteral("Rezir"), QStringLiteral("Pava"));
    // Where a line has both SURN and NAME filled, SURN wins and the text in NAME is dropped, which
    // the report notes as Ignore_NAME_Row.
    TPerson* kept = find(QStringLiteral("Kept"), QString());
    QStringList names;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        names << p->GetSurname() + u'/' + p->GetGivenNames();
    ASSERT_TRUE(veza && rorade && ridav && pava && kept) << names.join(u',').toStdString();
    EXPECT_EQ(veza->GetSex(), 1);
    EXPECT_EQ(rorade->GetSex(), 2);  // "w"
    EXPECT_EQ(ridav->GetSex(), 2);   // "Female"
    EXPECT_EQ(pava->GetSex(), 1);    // "x" stores nothing; a father is male
    EXPECT_EQ(kept->GetSex(), 1);

    EXPECT_EQ(ridav->GetFather(), veza);
    EXPECT_EQ(ridav->GetMother(), rorade);
    ASSERT_EQ(ridav->ParentFamilyCount(), 2);
    // The index counts from 0, so this is the family made from the column FATH.NAME.2. It also
    // explains Pava's sex above: his own "x" is no known value, and being a father settles it.
    EXPECT_EQ(GetHusband(ridav->GetParentFamilyN(1)), pava);

    // The second partnership of Pava: the partner, the date and the place
    // land in one marriage; the first partnership is the one-parent family
    // of Ridav's second parents, kept in its place.
    ASSERT_EQ(pava->FamilyCount(), 2);
    const TMyData* second = pava->FindFamily(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(GetOtherPartner(second, pava), rorade);
    EXPECT_EQ(second->GetValueByPath(u"MARR.DATE"), QStringLiteral("1931"));
    EXPECT_EQ(second->GetValueByPath(u"MARR.PLAC"), QStringLiteral("Dublin"));

    // Two persons carry "Twin Name": the link is not made and counted.
    const QStringList& ignored = ImportReport().IgnoriertList.Lines;
    ASSERT_GE(ignored.size(), 3);
    EXPECT_EQ(ignored[0], QStringLiteral("SomeConnectionsFailed"));
    EXPECT_EQ(ignored[1], QStringLiteral("XNAMECouldntFound"));
    EXPECT_EQ(ImportReport().AllgemeinList.Lines.first(), QStringLiteral("Ignore_NAME_Row"));
    EXPECT_TRUE(ImportReport().AllgemeinList.Lines.contains(QStringLiteral("AssignmentNames")));
}

// Three columns carry numbers far too large to be meant and must be ignored without creating
// thousands of empty lines or families, while the reasonable FAM.3 in the same line still takes
// effect.
TEST_F(CsvTest, OverlargeNumbersInColumnNamesMakeNothing)
{
    const QString path = Path(QStringLiteral("numbers.csv"));
    WriteBytes(path, "#REFN;SURN;FATH.#REFN.2000000000;FAM.5000.MARR.DATE;OCCU.99999;FAM.3.MARR.PLAC\r\n"
                     "I1;A;I2;1900;x;Dublin\r\n"
                     "I2;B;;;;\r\n");
    ASSERT_TRUE(ReadBack(path));
    TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ParentFamilyCount(), 0);
    EXPECT_EQ(p->CountTag(u"OCCU"), 0);
    // Without partner columns no empty partnerships are made before the third.
    ASSERT_EQ(p->FamilyCount(), 1);
    // Column number 3 ends up at index 0, as the first and second partnership were not created.
    EXPECT_EQ(p->FindFamily(0)->GetValueByPath(u"MARR.PLAC"), QStringLiteral("Dublin"));
}

TEST_F(CsvTest, DatesAsReadAndTheTwoDigitYearNotice)
{
    const QString path = Path(QStringLiteral("dates.csv"));
    WriteBytes(path, "#REFN;SURN;BIRT.DATE\r\nI1;A;12.3.87\r\nI2;B;1.1.05\r\n");
    // With the repair switched off the date text must be stored exactly as it stands in the file,
    // so "12.3.87" keeps its short year.
    Options().AutoRepairDates = false;
    ASSERT_TRUE(ReadBack(path));
    EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I1@"))->GetValueByPath(u"BIRT.DATE"), QStringLiteral("12.3.87"));
    const QStringList& general = ImportReport().AllgemeinList.Lines;
    EXPECT_EQ(general.last(), QStringLiteral("Only_two_digit_years_found"));

    // One year with four digits, 1887, is enough to suppress the notice although the other date
    // still has two. The report is emptied by ReadBack, so the notice of the first table cannot
    // linger.
    WriteBytes(path, "#REFN;SURN;BIRT.DATE\r\nI1;A;1887\r\nI2;B;1.1.05\r\n");
    ASSERT_TRUE(ReadBack(path));
    EXPECT_FALSE(ImportReport().AllgemeinList.Lines.contains(QStringLiteral("Only_two_digit_years_found")));
}

TEST_F(CsvTest, LineReaderKeepsQuotedLineBreaksInEveryEncoding)
{
    // Mixes the line endings on purpose: CR LF, LF CR and a lone CR each end one line, and the
    // last line has none. The LF between x and y stays, as its quote opens a field; the quote in
    // 5" pipe opens nothing, so the LF CR after it does end the line.
    const QString text = QStringLiteral("A;B\r\n\"x\ny\";5\" pipe\n\r1;\"\"\"q\"\"\"\r2;z");
    const QStringList expected = {QStringLiteral("A;B"), QStringLiteral("\"x\ny\";5\" pipe"),
                                  QStringLiteral("1;\"\"\"q\"\"\""), QStringLiteral("2;z")};
    struct Case {
        QByteArray bytes;
        CsvEncoding encoding;
    };
    // The text is pure ASCII, so the four forms differ in byte order marks and width alone and
    // must give the same lines. Without a mark the reader reports plain bytes.
    const Case cases[] = {
        {text.toLatin1(), CsvEncoding::Bytes},
        {"\xEF\xBB\xBF" + text.toUtf8(), CsvEncoding::Utf8},
        {"\xFF\xFE" + Utf16(text, false), CsvEncoding::Utf16LE},
        {"\xFE\xFF" + Utf16(text, true), CsvEncoding::Utf16BE},
    };
    for (const Case& c : cases) {
        const QString path = Path(QStringLiteral("lines.csv"));
        WriteBytes(path, c.bytes);
        CsvLineReader reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.Encoding(), c.encoding);
        // The reader has to know the separator before the first line, because a quote matters at
        // the start of a field and fields begin after a separator.
        reader.SetSeparators(u";");
        QStringList lines;
        while (!reader.AtEnd())
            lines << reader.ReadLine();
        EXPECT_EQ(lines, expected) << int(c.encoding);
    }
}

// An import that fails must not have touched anything: persons, file names and the modified flag
// are set to recognisable values and compared afterwards, with and without messages.
TEST_F(CsvTest, RefusedFilesLeaveTheOpenDataAsItWas)
{
    struct Case {
        const char* fixture;
        const char* key;
    };
    // "EDUC;_MYTAG" names tag paths, but none the import links or names by.
    for (const Case& c : {Case{"no-separator.csv", "NoCsvFile"}, Case{"unknown-columns.csv", "NoCorrectCsvFile"},
                          Case{"../refused/unknown-column.csv", "NoCorrectCsvFile"},
                          Case{"missing.csv", "CouldNotOpenFile"}}) {
        SCOPED_TRACE(c.fixture);
        for (bool quiet : {false, true}) {
            // Rebuilt for each pass, so that damage done by one refused file does not show up
            // under the next.
            ClearAllData();
            Person(QStringLiteral("@I9@"), QStringLiteral("Open"), QStringLiteral("Data"), 1);
            CurrentFileName = QStringLiteral("/data/open.wzk");
            Options().LastFileName = CurrentFileName;
            SetDataModified(true);
            TestUi().Reset();
            EXPECT_EQ(ImportCsvFile(Fixture(QString::fromLatin1(c.fixture)), quiet), 0);
            // In quiet mode the import returns the same 0 but shows no message.
            EXPECT_EQ(TestUi().Keys(), quiet ? QStringList() : QStringList{QString::fromLatin1(c.key)});
            EXPECT_EQ(CountAllPersons(), 1);
            EXPECT_NE(AllData->GetPerson(QStringLiteral("@I9@")), nullptr);
            EXPECT_EQ(CurrentFileName, QStringLiteral("/data/open.wzk"));
            EXPECT_EQ(Options().LastFileName, QStringLiteral("/data/open.wzk"));
            EXPECT_TRUE(DataModified);
            // The file is refused before any progress display is started.
            EXPECT_TRUE(TestUi().progressCaptions.isEmpty());
        }
    }
}

TEST_F(CsvTest, AFailedWriteLeavesTheOldFileAndIsReported)
{
    BuildSmallTree();
    const QString path = Path(QStringLiteral("family.csv"));
    ASSERT_EQ(WriteCsvFile(path, true), 1);
    const QByteArray original = ReadBytes(path);
    TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
    // 200000 characters take 400000 bytes in the Unicode table, far beyond the limit set below, so
    // the write is bound to fail part of the way through.
    p->SetValueByNumberedPath(QStringLiteral("NOTE.2"), QString(200000, u'x'));

    // The file system refuses to grow a file beyond 4 KiB.
    int result = 0;
    {
        // The limit ends with this block, which is why the result is declared outside it: the
        // checks and the test output that follow run without the limit.
        const FileSizeLimit limit(4096);
        TestUi().Reset();
        result = WriteCsvFile(path, true);
    }

    EXPECT_EQ(result, 0);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ProblemWhileSaving")});
    EXPECT_EQ(ReadBytes(path), original);
    // The old table must be the only file left in the folder, with no partly written one beside
    // it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("family.csv")});

    // A folder that does not exist.
    TestUi().Reset();
    EXPECT_EQ(WriteCsvFile(Path(QStringLiteral("no/such/folder/x.csv")), false), 0);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ProblemWhileSaving")});

    // A device that takes nothing.
    QBuffer buffer;
    // Open for reading only, the buffer refuses every write, and the writer has to pass that
    // failure on.
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(WriteCsvToDevice(&buffer, true));
}

// Every non-empty cell of a table as "key|column|value" (a column name that
// occurs twice counts once per occurrence).
QStringList Cells(const QString& path)
{
    CsvLineReader reader;
    // EXPECT instead of ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(reader.Open(path));
    // The header is read with all candidates in force, as its separator is not known yet; once
    // detected, that one alone is set for the remaining lines. Otherwise a quote after some other
    // candidate could be taken for the start of a field.
    reader.SetSeparators(CsvSeparatorCandidates());
    const QString header = reader.ReadLine();
    const QChar separator = DetectCsvSeparator(header);
    reader.SetSeparators(QString(separator));
    QStringList columns, fields, cells;
    SplitCsvLine(header, separator, columns);
    while (!reader.AtEnd()) {
        SplitCsvLine(reader.ReadLine(), separator, fields);
        // Starts at 1 because field 0 is the key, which goes in front of the person's other cells.
        // Both bounds are needed: lines may be shorter than the header.
        for (qsizetype i = 1; i < fields.size() && i < columns.size(); ++i)
            if (!fields[i].isEmpty()) {
                // Dates come back in the form the date input gives them.
                const QString value = columns[i].contains(QStringLiteral(".DATE")) ? NormalizeDateInput(fields[i])
                                                                                    : fields[i];
                cells << fields[0] + u'|' + columns[i] + u'|' + value;
            }
    }
    cells.sort();
    return cells;
}

// The real files: what a CSV table carries comes back from it.  Accepted
// changes are the import's own: the general name normaliser turns a call
// name in quotes into a _RUFNAME line (so name texts change with it), and
// persons without sex get one from their family roles.
TEST_F(CsvTest, RealGedcomFilesRoundTrip)
{
    const QStringList files = RealGedcomFiles();
    // Without this check an empty list would let the test pass without having compared anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ClearAllData();
        TestUi().Reset();
        // Prepares answers for two questions the GEDCOM import may ask; it has to follow the
        // reset, which would discard them.
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(file, gimOpen, true));
        const QString firstPath = Path(QStringLiteral("first.csv"));
        const QString secondPath = Path(QStringLiteral("second.csv"));
        ASSERT_EQ(WriteCsvFile(firstPath, true), 1);
        // Counted before the table is read back, since the import replaces the open persons.
        const int persons = AllData->PersonCount();
        ASSERT_TRUE(ReadBack(firstPath));
        EXPECT_EQ(AllData->PersonCount(), persons);
        ASSERT_EQ(WriteCsvFile(secondPath, true), 1);
        const QStringList first = Cells(firstPath);
        const QStringList second = Cells(secondPath);
        // Picks the column out of "key|column|value" and accepts differences in the columns that
        // the import changes itself. The ending .NAME also covers parents and partners, such as
        // FATH.NAME and FAM.1.SPOU.NAME.
        auto explained = [](const QString& cell) {
            const QString column = cell.section(u'|', 1, 1);
            return column == u"SEX" || column == u"NAME._RUFNAME" || column == u"GIVN" || column == u"NAME" ||
                   column.endsWith(QStringLiteral(".NAME"));
        };
        // Compared in both directions: missing holds what the second table lost, added what the
        // import invented. The messages list the first twelve of either and give the full count.
        QStringList missing, added;
        for (const QString& c : first)
            if (!second.contains(c) && !explained(c))
                missing << c;
        for (const QString& c : second)
            if (!first.contains(c) && !explained(c))
                added << c;
        EXPECT_TRUE(missing.isEmpty()) << missing.size() << "\n" << missing.mid(0, 12).join(u'\n').toStdString();
        EXPECT_TRUE(added.isEmpty()) << added.size() << "\n" << added.mid(0, 12).join(u'\n').toStdString();
    }
}

}  // namespace
}  // namespace wzk::test
