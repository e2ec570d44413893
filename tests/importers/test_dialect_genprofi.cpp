// GENPROFI files: the fact-code table as shipped, and per rule of the
// normaliser (both passes) a record's lines before and after with the
// changes counted, and a second run that changes nothing.  Language keys
// show as themselves (no language file is loaded).

#include "DialectCases.h"

#include "core/TagInfo.h"
#include "dates/DateFormat.h"
#include "importers/GenprofiTags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

// The table is looked up beside the test executable and not in the working directory, so the tests
// can start from anywhere, but the build has to put the ini file next to the binary.
QString ShippedTable() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GENProfi-Tags.ini")); }

TEST(GenprofiTagTable, ShippedFileNamesTheCodesTheNormaliserUses)
{
    // Two tables are needed because one load takes up one section: person codes and family codes
    // are kept apart.
    TGenprofiTagTable indi, fam;
    LoadGenprofiTagTable(&indi, QStringLiteral("INDI"), ShippedTable());
    LoadGenprofiTagTable(&fam, QStringLiteral("fam"), ShippedTable());  // section names ignore case
    // The ASSERT has to come before the next line, which reads through the pointer; a failed
    // EXPECT would go on and dereference null.
    ASSERT_NE(indi.Find(QStringLiteral("#002")), nullptr);
    EXPECT_EQ(indi.Find(QStringLiteral("#002"))->TargetTag, QStringLiteral("CHR"));
    // A portrait combines two flags: it is a picture, and it is the primary one.
    const TGDFTag* portrait = indi.Find(QStringLiteral("#por"));
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(portrait->IsMedia);
    EXPECT_TRUE(portrait->IsPrimary);
    // A key with an underscore, such as #POR_OBJE, is a setting of the code before the underscore.
    // It must not turn up as a code of its own.
    EXPECT_EQ(indi.Find(QStringLiteral("#POR_OBJE")), nullptr);
    for (const char* code : {"#102", "#103", "#105"})
        EXPECT_NE(fam.Find(QString::fromLatin1(code)), nullptr) << code;
    EXPECT_EQ(fam.Find(QStringLiteral("#102"))->TargetTag, QStringLiteral("MARR"));
    EXPECT_EQ(fam.Find(QStringLiteral("#103"))->TypeText, QStringLiteral("civil"));
    // The same rule is checked over the whole shipped person section: an underscore in any listed
    // code would mean that a setting was taken for a fact code. The offending code is printed on
    // failure.
    for (int i = 0; i < indi.Count(); ++i)
        EXPECT_FALSE(indi.CodeAt(i).contains(u'_')) << indi.CodeAt(i).toStdString();
}

TEST(GenprofiTagTable, KeysAndFlags)
{
    // The directory and the file in it vanish when this object goes out of scope, so it must
    // outlive the loads below.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GENProfi-Tags.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line probes one reading rule. #1_2 splits at the underscore and so gives no code, #003
    // has no value, and #004_NOTE stands before the code it belongs to. #005 and #006 have
    // settings but no code line, and [FAM] holds a code that is no part of the section loaded
    // here.
    f.write("[INDI]\n#002=CHR\n#002_TYPE=Taufe\n#002_PRIM=1\n#1_2=X\n#003\n#004_NOTE=true\n#004=BURI\n"
            "#005_NOTE=2\n#005_SOUR=-1\n#005_OBJE=0x10\n#005_GODP=0\n#006_ADD_NOTE=Key\n#006_CAUS=Cause\n"
            "[FAM]\n#102=MARR\n#102_WITN=1\n");
    // Closing writes out the buffered bytes; the loader opens the file by its path and would
    // otherwise find it empty or cut short.
    f.close();
    TGenprofiTagTable indi;
    LoadGenprofiTagTable(&indi, QStringLiteral("INDI"), path);
    const struct {
        const char* code;
        const char* target;  // null: no entry
        const char* type;
        bool note, source, media, primary, godparents;
    } cases[] = {
        {"#002", "CHR", "Taufe", false, false, false, true, false},
        {"#1_2", nullptr, "", false, false, false, false, false},
        {"#003", "#003", "", false, false, false, false, false},  // a key without value: the code itself
        {"#004", "BURI", "", false, false, false, false, false},  // "true" is no number
        {"#005", nullptr, "", false, false, false, false, false}, // settings only, no code key
    };
    for (const auto& c : cases) {
        // Names the code in the output of any failure inside the loop, since the line number is
        // the same for each case.
        SCOPED_TRACE(c.code);
        const TGDFTag* t = indi.Find(QString::fromLatin1(c.code));
        // For codes without an entry the null pointer is the expected result, so the loop must go
        // on before the fields are read.
        if (!c.target) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TargetTag, QString::fromLatin1(c.target));
        EXPECT_EQ(t->TypeText, QString::fromLatin1(c.type));
        EXPECT_EQ(t->IsNote, c.note);
        EXPECT_EQ(t->IsPrimary, c.primary);
    }
    // Flags of numbers other than 0 are on, in any form.
    QFile g(path);
    // Appending keeps the sections written above and adds one more, in which #005 has its code
    // line. Only then is there an entry whose flags can be read.
    ASSERT_TRUE(g.open(QIODevice::Append));
    // 2, -1 and 0x10 switch their flag on and 0 leaves it off, whereas the word "true" above did
    // not count as a number. ADD_NOTE and CAUS are no flags: their text is kept as a key.
    g.write("[INDI2]\n#005=OCCU\n#005_NOTE=2\n#005_SOUR=-1\n#005_OBJE=0x10\n#005_GODP=0\n#005_ADD_NOTE=Key\n#005_CAUS=Cause\n");
    g.close();
    TGenprofiTagTable more;
    LoadGenprofiTagTable(&more, QStringLiteral("INDI2"), path);
    const TGDFTag* t = more.Find(QStringLiteral("#005"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsNote);
    EXPECT_TRUE(t->IsSource);
    EXPECT_TRUE(t->IsMedia);
    EXPECT_FALSE(t->IsGodparents);
    EXPECT_EQ(t->AddNoteKey, QStringLiteral("Key"));
    EXPECT_EQ(t->CauseKey, QStringLiteral("Cause"));
    // A missing file leaves the table as it is.
    LoadGenprofiTagTable(&more, QStringLiteral("INDI"), dir.filePath(QStringLiteral("none.ini")));
    // The count is 1 because the seven lines of the section hold one code, #005, and six settings
    // of it.
    EXPECT_EQ(more.Count(), 1);
}

// The texts for the date input: {d} stands for 12 March 1890, {e} for
// 1 March 1890, {y} for the year 1900, each in the short date format.
TEST(GenprofiDates, QualifiersAndRanges)
{
    // The qualifier letter belongs to the first date, the range letter to the pair. So "v" gives
    // BEF as a qualifier but FROM ... TO as a range. An unknown letter such as "x" leaves the date
    // bare, a second date without a range letter is joined with a dash, and an empty second date
    // returns the first text as it came in.
    const struct {
        const char* date;
        const char* qualifier;
        const char* second;
        const char* range;
        const char* text;
    } cases[] = {
        {"18900312", "u", "", "", "ABT {d}"},
        {"12.03.1890", "", "", "", "{d}"},
        {"1.3.1890", "", "", "", "{e}"},  // split at the dots, not read by position
        {"18900312", ">", "", "", "AFT {d}"},
        {"18900312", "v", "", "", "BEF {d}"},
        {"18900312", "f", "", "", "{d}?"},
        {"18900312", "g", "", "", "EST {d}"},
        {"18900312", "x", "", "", "{d}"},
        {"12.03.1890", "", "1900", "z", "BET {d} AND {y}"},
        {"12.03.1890", "", "1900", "v", "FROM {d} TO {y}"},
        {"12.03.1890", "", "1900", "", "{d} - {y}"},
        {"12.03.1890", "", "", "", "{d}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // The inner call turns the raw date and its qualifier into text, and the outer one takes
        // that finished text and adds the second date. The second date is passed raw.
        const QString text = GenprofiDateRangeText(
            GenprofiDateText(QString::fromLatin1(c.date), QString::fromLatin1(c.qualifier)),
            QString::fromLatin1(c.second), QString::fromLatin1(c.range));
        // The expected dates come from the same formatter the program uses, so the cases hold for
        // any short date format. The arguments run year, month, day, and zeros for month and day
        // leave the year alone.
        const QString expected = QString::fromLatin1(c.text)
                                     .replace(QStringLiteral("{d}"), FormatDateParts(1890, 3, 12))
                                     .replace(QStringLiteral("{e}"), FormatDateParts(1890, 3, 1))
                                     .replace(QStringLiteral("{y}"), FormatDateParts(1900, 0, 0));
        EXPECT_EQ(text, expected);
    }
}

const char* const N = "1 NAME /Ridav/\n2 SURN Ridav";  // the name every person case gets

// The number before a case name is the rule tested. Converting "1 GP_NAME Ridav" alone counts 2
// changes, so that much has to be taken off a person case to see the rule's share: the trimmed
// note counts 3, of which 1 is the trimming. Line order matters in the expected text: names are
// written anew behind the lines that stay, while notes and pictures made from facts follow the
// name. Where a sixth and seventh value are given, they name another record and the lines it must
// have afterwards.
const RuleCase kRules[] = {
    {"1 value trimmed", "INDI @I3@", "1 GP_NAME Ridav\n1 NOTE  Text", "1 NOTE Text\n1 NAME /Ridav/\n2 SURN Ridav", 3},
    {"2 names with marks and a prefix", "INDI @I3@",
     "1 GP_VNAMENTYP *Duzidi +Zaza Roviz ~J\xC3\xB6rg\n1 GP_NAME Berg, von",
     "1 NAME *Duzidi Roviz /von Berg/\n2 NICK Zaza\n2 _RUFNAME Duzidi\n2 GIVN *Duzidi Roviz\n2 SPFX von\n2 SURN Berg\n"
     "1 NAME J\xC3\xB6rg\n2 GIVN J\xC3\xB6rg\n2 TYPE variant",
     3},
    {"2 a unified name", "INDI @I3@", "1 GP_NAME Berg\n1 GP_NAME Kopp\n2 GP_NAME_TYP #1",
     "1 NAME /Berg/\n2 SURN Berg\n1 NAME /Kopp/\n2 SURN Kopp\n2 TYPE unified", 3},
    {"2 a second surname", "INDI @I3@", "1 GP_NAME Berg\n1 GP_NAME Kopp\n2 GP_NAME_TYP #3",
     "1 NAME /Berg, Kopp/\n2 SURN Berg, Kopp", 3},
    {"2 no name at all", "INDI @I3@", "1 GP_VNAMENTYP", "1 NAME //", 2},
    {"3 marriage marker", "FAM @F1@", "1 GP_MANN @I1@", "1 HUSB @I1@\n1 MARR Y", 2},
    {"3 no second marriage", "FAM @F1@", "1 GP_MANN @I1@\n1 MARR\n2 DATE 1900", "1 HUSB @I1@\n1 MARR\n2 DATE 1900", 1},
    {"3 an unmarried couple", "FAM @F1@", "1 GP_SACH_#105", "1 EVEN\n2 TYPE Cohabitation", 1},
    {"4 godparent link", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_PAT @I1@",
     "1 NAME /Ridav/\n2 SURN Ridav\n1 CHR Y\n2 _ASSO @I1@\n3 RELA Godparent", 4},
    {"4 no link beside a christening fact", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#002\n1 GP_PAT @I1@",
     "1 CHR\n1 NAME /Ridav/\n2 SURN Ridav", 4},
    {"5 witness link", "FAM @F1@", "1 GP_TRAUZ @I1@", "1 MARR Y\n2 _ASSO @I1@\n3 RELA Witness_of_Marriage", 3},
    {"6 family fact lines go uncounted", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACHFAM_#9 x", N, 2},
    {"7 fact with a compact date and qualifier", "INDI @I3@",
     "1 GP_NAME Ridav\n1 GP_SACH_#001\n2 GP_DAT_V 18900312\n2 GP_DAT_V_STAT u",
     "1 BIRT\n2 DATE abt. 12.03.1890\n1 NAME /Ridav/\n2 SURN Ridav", 4},
    {"7 dotted range of a birth", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#001\n2 GP_DAT_V 1.3.1890\n2 GP_DAT_B 1900",
     "1 BIRT\n2 DATE bet. 01.03.1890 and 1900\n1 NAME /Ridav/\n2 SURN Ridav", 4},
    {"7 unknown code", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#999", "1 EVEN\n2 TYPE #999\n1 NAME /Ridav/\n2 SURN Ridav", 3},
    {"7 register text as the value", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#005\n2 GP_REG Schmied",
     "1 OCCU Schmied\n1 NAME /Ridav/\n2 SURN Ridav", 4},
    {"7 cause of death", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#003\n2 GP_REG Typhus",
     "1 DEAT\n2 CAUS Typhus\n1 NAME /Ridav/\n2 SURN Ridav", 4},
    {"7 a fact holding a note", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#013\n2 GP_ZUS Text",
     "1 NAME /Ridav/\n2 SURN Ridav\n1 NOTE Text", 5},
    {"8 godparents below the christening", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#002\n1 GP_SACH_#016\n2 GP_ZUS Hans Meier",
     "1 CHR\n2 _GODP Hans Meier\n1 NAME /Ridav/\n2 SURN Ridav", 5},
    {"10 place qualifier", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#001\n2 PLAC Bonn\n3 GP_ORT_STAT b",
     "1 BIRT\n2 PLAC bei Bonn\n1 NAME /Ridav/\n2 SURN Ridav", 5},
    {"12 additional text", "INDI @I3@", "1 GP_NAME Ridav\n1 GP_SACH_#001\n2 GP_ZUS am Abend",
     "1 BIRT\n2 NOTE am Abend\n1 NAME /Ridav/\n2 SURN Ridav", 4},
    {"13 picture with its description", "INDI @I3@",
     "1 GP_NAME Ridav\n1 GP_SACH_#BLD\n2 GP_BILD Foto.JPG\n2 GP_BILD_BESCH Hochzeit",
     "1 NAME /Ridav/\n2 SURN Ridav\n1 OBJE\n2 FILE Foto.JPG\n3 FORM jpg\n2 TITL Hochzeit", 5},
    // The last picture takes the last description, and so back: one
    // picture more than descriptions leaves the first without.
    {"13 pictures take their descriptions from the last back", "INDI @I3@",
     "1 GP_NAME Ridav\n1 GP_SACH_#BLD\n2 GP_BILD A.jpg\n2 GP_BILD B.jpg\n2 GP_BILD_BESCH Bb\n2 GP_BILD C.png\n"
     "2 GP_BILD_BESCH Cc",
     "1 NAME /Ridav/\n2 SURN Ridav\n1 OBJE\n2 FILE C.png\n3 FORM png\n2 TITL Cc\n1 OBJE\n2 FILE B.jpg\n3 FORM jpg\n"
     "2 TITL Bb\n1 OBJE\n2 FILE A.jpg\n3 FORM jpg", 7},
    {"14 adopted child", "FAM @F1@", "1 GP_ADOPT @I2@", "1 CHIL @I2@\n1 MARR Y", 2, "INDI @I2@",
     "1 NAME Eva /Kozir/\n1 FAMS @F1@\n1 FAMC @F1@\n2 PEDI adopted"},
    {"14 a link to a second family", "FAM @F2@", "1 GP_FRAU @I2@", "1 WIFE @I2@\n1 MARR Y", 2, "INDI @I2@",
     "1 NAME Eva /Kozir/\n1 FAMS @F1@\n1 FAMS @F2@"},
    {"15 place record", "INDI @I3@",
     "1 GP_NAME Ridav\n1 GP_SACH_#008\n2 PLAC Bonn\n3 GP_ORT_LAND Deutschland\n3 GP_ORT_PLZ1 53111\n3 GP_ORT_PLZ2 53113",
     "1 RESI\n2 PLAC Bonn\n1 NAME /Ridav/\n2 SURN Ridav", 6},
};

// Gives the normaliser what it looks up through globals: the tag catalogue and the two code
// tables. The expected lines of the rules therefore depend on the shipped ini files as well as on
// the code.
class GenprofiRules : public DialectRuleTest {
protected:
    void SetUp() override
    {
        // The common setup comes first; the tables and the catalogue are added on top of it.
        DialectRuleTest::SetUp();
        m_tags = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        // The global only borrows the catalogue, and the fixture stays its owner.
        TagInfo = m_tags.get();
        // Fresh tables for each test, because loading adds to a table and does not empty it when
        // the file is missing.
        GenprofiIndiTags = std::make_unique<TGenprofiTagTable>();
        GenprofiFamTags = std::make_unique<TGenprofiTagTable>();
        LoadGenprofiTagTable(GenprofiIndiTags.get(), QStringLiteral("INDI"), ShippedTable());
        LoadGenprofiTagTable(GenprofiFamTags.get(), QStringLiteral("FAM"), ShippedTable());
    }
    void TearDown() override
    {
        // The pointer is cleared while the catalogue still lives. The member is destroyed with the
        // fixture, after TearDown, and the global would then point to freed memory.
        TagInfo = nullptr;
        DialectRuleTest::TearDown();
    }
    // Runs the two passes in their required order on one record. Being static, it can be handed to
    // the case runner as a plain function. The results are dropped, as the cases judge lines and
    // counts.
    static void BothPasses(TMyData* record)
    {
        (void)record->NormalizeFromGenprofi();
        (void)record->NormalizeFromGenprofiFinish();
    }
    std::unique_ptr<TGedcomTagInfo> m_tags;
};

// In the name case "*" marks the call name and stays in NAME and GIVN, "+" moves Zaza to NICK, and
// "~" makes a second name of type variant. "Berg, von" is split at the comma into surname and
// prefix. Name type #1 gives a separate name, #3 joins the surnames in one. A family without a
// marriage gets "1 MARR Y", which counts 1, so a husband's link alone counts 2.
TEST_F(GenprofiRules, EveryRule) { RunCasesWith(BothPasses, kRules); }

// Citations with the same title share one source record; its title, page
// and the place record of rule 15 are written as the rules say.
TEST_F(GenprofiRules, CitationsShareTheirSourceAndPlacesTheirRecord)
{
    // Two facts cite the same title, but only the first citation has page and position, so sharing
    // the source must not carry the page over to the second.
    AddPerson("@I3@", "1 GP_NAME Ridav\n1 GP_SACH_#001\n2 GP_Q\n3 GP_Q_QUELLE KB Bonn\n3 GP_Q_SEITE 12\n3 GP_Q_POS 4\n"
                      "1 GP_SACH_#003\n2 GP_Q\n3 GP_Q_QUELLE KB Bonn\n2 PLAC Bonn\n3 GP_ORT_LAND Deutschland");
    TMyData* p = Record(QStringLiteral("INDI @I3@"));
    ImportChangeCount = 0;
    BothPasses(p);
    // The id of the new source is made during the import, so the record is found by its title and
    // the id read from it for the expected text below.
    const TMyData* source = AllData->FindSourceByTitle(QStringLiteral("KB Bonn"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(DumpTree(source), QStringLiteral("1 TITL KB Bonn\n1 ABBR KB Bonn"));
    const QString id = source->GetXrefId();
    // Page 12 and position 4 become "S. 12/4". The country is missing below PLAC because it goes
    // into the place record checked at the end.
    EXPECT_EQ(DumpTree(p), QStringLiteral("1 BIRT\n2 SOUR %1\n3 PAGE S. 12/4\n1 DEAT\n2 SOUR %1\n2 PLAC Bonn\n%2").arg(id, QString::fromLatin1(N)));
    // One record for two citations shows that the second one found the source made by the first.
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("SOUR"))->Count(), 1);
    const TRecordList* places = AllData->GetRecordList(QStringLiteral("_LOC"));
    ASSERT_NE(places, nullptr);
    // Both ASSERTs guard the next line: the list may be missing, and record 0 exists only if the
    // count is right.
    ASSERT_EQ(places->Count(), 1);
    EXPECT_EQ(DumpTree(places->RecordAt(0)), QStringLiteral("1 NAME Bonn\n1 _CTRY Deutschland"));
}

}  // namespace
}  // namespace wzk::test
