// The normalisers of online trees, web programs, EasyTree and the program's
// own older files, one case per rule: a record's lines before and after with
// the changes counted, and a second run that changes nothing.  Language keys
// show as themselves (no language file is loaded).

#include "DialectCases.h"

#include "core/TagInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

// Besides the persons of every case: the tag catalogue, a place record
// @L1@, an empty note record @N2@, a family @F2@ of @I1@ and a person @I4@
// whose parent link names @F2@ (which does not list the child).
class OnlineDialects : public DialectRuleTest {
protected:
    // Rebuilt for each test, so records that one test changes or deletes are there again for the
    // next.
    void SetUp() override
    {
        // The base setup has to run first, since the records below are added to AllData and @F2@
        // refers to the common person @I1@.
        DialectRuleTest::SetUp();
        m_tags = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        // A borrowed pointer: the catalogue belongs to the fixture and must stay alive as long as
        // the global is set.
        TagInfo = m_tags.get();
        // The target that makes a _LOC link valid; the cases use @L9@ for a link that leads
        // nowhere.
        BuildTree(AllData->NewRecord(QStringLiteral("_LOC"), QStringLiteral("@L1@")), QStringLiteral("1 NAME Bonn"));
        // Neither value nor lines are given, which is what makes this note empty for the webtrees
        // rules. Adding text here would turn their expected results round.
        AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@"));
        // The link between @I4@ and @F2@ is left one-sided on purpose: the rules that complete or
        // respect family links need a half to start from.
        AddPerson("@I4@", "1 NAME Udo /Kozir/\n1 FAMC @F2@");
        BuildTree(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F2@")), QStringLiteral("1 HUSB @I1@"));
    }
    void TearDown() override
    {
        // Cleared before the base teardown and before the catalogue is destroyed with the fixture,
        // so the global never points to a dead object.
        TagInfo = nullptr;
        DialectRuleTest::TearDown();
    }
    std::unique_ptr<TGedcomTagInfo> m_tags;
};

// Each row gives the case name, the record, its lines before and after, and the number of changes;
// a count of 0 pins down what must be left alone. A signed coordinate gets a letter for its sign:
// 50.5 becomes N50.5 and -7.25 becomes W7.25, two changes. The value of an event moves into a line
// below it: TYPE for an ordination, CAUS for a retirement, NOTE for an emigration. An ordination
// left without a date then gets Y as its value, so that the event is still asserted.
const RuleCase kTng[] = {
    {"value trimmed", "INDI @I3@", "1 NOTE  Text", "1 NOTE Text", 1},
    {"latitude into the stored form", "_LOC @L2@", "1 MAP\n2 LATI 50.5\n2 LONG -7.25", "1 MAP\n2 LATI N50.5\n2 LONG W7.25", 2},
    {"latitude already stored", "_LOC @L2@", "1 MAP\n2 LATI N50.5", "1 MAP\n2 LATI N50.5", 0},
    {"kind of an ordination; the event stays", "INDI @I3@", "1 ORDN Priest", "1 ORDN Y\n2 TYPE Priest", 1},
    {"kind of a dated ordination", "INDI @I3@", "1 ORDN Priest\n2 DATE 1930", "1 ORDN\n2 DATE 1930\n2 TYPE Priest", 1},
    {"ordination without value", "INDI @I3@", "1 ORDN\n2 DATE 1900", "1 ORDN\n2 DATE 1900", 0},
    {"cause of a retirement", "INDI @I3@", "1 RETI Krankheit", "1 RETI\n2 CAUS Krankheit", 1},
    {"emigration value as note", "INDI @I3@", "1 EMIG nach Amerika\n2 DATE 1880", "1 EMIG\n2 DATE 1880\n2 NOTE nach Amerika", 1},
    {"age of an event", "INDI @I3@", "1 BIRT\n2 AGE 35y", "1 BIRT\n2 NOTE AGE: 35 Years", 1},
    {"stillborn stays", "INDI @I3@", "1 DEAT\n2 AGE stillborn", "1 DEAT\n2 AGE STILLBORN", 1},
    {"age of a partner", "FAM @F1@", "1 MARR\n2 HUSB\n3 AGE 30y", "1 MARR\n2 HUSB\n2 NOTE HUSB AGE: 30 Years", 1},
};
// Ages end up in a note of the event: 35y becomes "AGE: 35 Years". A partner's age moves up one
// level and takes the partner's tag in front, because the note no longer stands below HUSB. The
// word stillborn is no number of years, so it stays an AGE and is only put in capitals.
TEST_F(OnlineDialects, Tng) { RunCases(&TMyData::NormalizeFromTng, kTng); }

// Control codes at the edge of a name part are trimmed like blanks. Some literals are split, as in
// "\x06" "Eva", because a hex escape runs on through all hex digits and would swallow the E. The
// padded name counts 2, once for the trimmed value and once for the surname between the slashes.
// Without slashes there is no surname part to clean, so the control code in "Anna\x01 Meyer"
// stays, and a place name with a slash is not read as a person's name.
const RuleCase kOlderWzk[] = {
    {"value trimmed", "INDI @I3@", "1 NOTE   Text", "1 NOTE Text", 1},
    {"coordinates of a place record", "_LOC @L2@", "1 MAP\n2 LATI 50.5\n2 LONG E7.25", "1 MAP\n2 LATI N50.5\n2 LONG E7.25", 1},
    {"link to a missing place record", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n2 _LOC @L9@", "1 BIRT\n2 PLAC Bonn", 1},
    {"link to a place record stays", "INDI @I3@", "1 BIRT\n2 _LOC @L1@", "1 BIRT\n2 _LOC @L1@", 0},
    {"place name below _LOC stays", "INDI @I3@", "1 BIRT\n2 _LOC Bonn", "1 BIRT\n2 _LOC Bonn", 0},
    {"a place record's link to a missing one", "_LOC @L2@", "1 NAME Beuel\n1 _LOC @L9@", "1 NAME Beuel", 1},
    // The parts the name normaliser makes lines of, trimmed as values are.
    {"surname and suffix inside a name", "INDI @I3@", "1 NAME Karl /Meyer\x05/\x03jun.", "1 NAME Karl /Meyer/ jun.", 1},
    {"surname of a control code only", "INDI @I3@", "1 NAME Otto /\x02/", "1 NAME Otto //", 1},
    {"surname first, given names behind", "INDI @I3@", "1 NAME / Meyer/\x06" "Eva", "1 NAME /Meyer/ Eva", 1},
    {"padded name and a surname", "INDI @I3@", "1 NAME  Anna /\x01Meyer\t/ ", "1 NAME Anna /Meyer/", 2},
    {"name without slashes", "INDI @I3@", "1 NAME Anna\x01 Meyer", "1 NAME Anna\x01 Meyer", 0},
    {"a place record's name with a slash stays", "_LOC @L2@", "1 NAME Frankfurt/\x01Main", "1 NAME Frankfurt/\x01Main", 0},
    // The call name marked inside the given names, in the name and its GIVN.
    {"call name inside a name", "INDI @I3@", "1 NAME Anna _ Lena\x01_ /Meyer/", "1 NAME Anna _Lena_ /Meyer/", 1},
    {"call name in other marks", "INDI @I3@", "1 NAME Anna \xc2\xb0\x02Lena\xc2\xb0 Sofie /Meyer/", "1 NAME Anna _Lena_ Sofie /Meyer/", 1},
    {"call name, name without slashes", "INDI @I3@", "1 NAME Anna _Lena _", "1 NAME Anna _Lena_", 1},
    {"call name in the GIVN", "INDI @I3@", "1 NAME\n2 GIVN Otto _\x02" "Ede _", "1 NAME\n2 GIVN Otto _Ede_", 1},
    {"call name marked alone stays", "INDI @I3@", "1 NAME\n2 GIVN Otto _Ede_ Karl", "1 NAME\n2 GIVN Otto _Ede_ Karl", 0},
    {"marks around blanks only stay", "INDI @I3@", "1 NAME\n2 GIVN Otto _ _ Karl", "1 NAME\n2 GIVN Otto _ _ Karl", 0},
    {"a source's GIVN stays", "SOUR @S1@", "1 NAME\n2 GIVN Otto _ Ede_", "1 NAME\n2 GIVN Otto _ Ede_", 0},
};
// Call names are stored between underscores without padding: "_ Lena\x01_" becomes "_Lena_", and
// degree signs as marks are replaced by underscores. Marks with only blanks between them name
// nobody and stay. A _LOC line goes only if it is a link whose record is missing: @L9@ is dropped,
// @L1@ exists, and the plain text Bonn is no link at all.
TEST_F(OnlineDialects, OlderWzk) { RunCases(&TMyData::NormalizeFromOlderWzk, kOlderWzk); }

// English dates are rewritten in the form the program holds, "3 March 1900" as 03.03.1900, and a
// date already in that form counts nothing. WWW is renamed to _LINK only within the DATA of a
// citation; below a residence it is a proper contact line.
const RuleCase kAncestry[] = {
    {"value trimmed", "INDI @I3@", "1 NOTE  Text", "1 NOTE Text", 1},
    {"date in the held form", "INDI @I3@", "1 BIRT\n2 DATE 3 March 1900", "1 BIRT\n2 DATE 03.03.1900", 1},
    {"held date stays", "INDI @I3@", "1 BIRT\n2 DATE 03.03.1900", "1 BIRT\n2 DATE 03.03.1900", 0},
    {"web address of a citation", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 DATA\n4 WWW https://example.org/r/1",
     "1 BIRT\n2 SOUR @S1@\n3 DATA\n4 _LINK https://example.org/r/1", 1},
    {"web address elsewhere stays", "INDI @I3@", "1 RESI\n2 WWW https://example.org", "1 RESI\n2 WWW https://example.org",
     0},
};
TEST_F(OnlineDialects, Ancestry) { RunCases(&TMyData::NormalizeFromAncestry, kAncestry); }

// The last two values of a row check the other side of the link, the child's record. A CHIL line
// that names nobody goes; one that names a person makes sure that the person has a FAMC for this
// family. @I4@ already belongs to @F2@ and gets @F1@ as a second FAMC, with the first one kept. In
// the last row the family is @F2@ itself, so its HUSB from SetUp appears in the result, and
// nothing is counted as the child's link is already there.
const RuleCase kGedbas[] = {
    {"value trimmed", "FAM @F1@", "1 HUSB  @I1@", "1 HUSB @I1@", 1},
    {"child naming nobody", "FAM @F1@", "1 HUSB @I1@\n1 CHIL @I9@", "1 HUSB @I1@", 1},
    {"child line without value", "FAM @F1@", "1 HUSB @I1@\n1 CHIL", "1 HUSB @I1@", 1},
    {"child without parent link gets one", "FAM @F1@", "1 HUSB @I1@\n1 CHIL @I2@", "1 HUSB @I1@\n1 CHIL @I2@", 1,
     "INDI @I2@", "1 NAME Eva /Kozir/\n1 FAMS @F1@\n1 FAMC @F1@"},
    {"child of another family gets this one too", "FAM @F1@", "1 HUSB @I1@\n1 CHIL @I4@",
     "1 HUSB @I1@\n1 CHIL @I4@", 1, "INDI @I4@", "1 NAME Udo /Kozir/\n1 FAMC @F2@\n1 FAMC @F1@"},
    {"child linked to this family", "FAM @F2@", "1 CHIL @I4@", "1 HUSB @I1@\n1 CHIL @I4@", 0, "INDI @I4@",
     "1 NAME Udo /Kozir/\n1 FAMC @F2@"},
};
TEST_F(OnlineDialects, Gedbas) { RunCases(&TMyData::NormalizeFromGedbas, kGedbas); }

// Kept apart from the table because the return value matters here: true means that the family is
// to go. The rows above compare lines and counts only.
TEST_F(OnlineDialects, GedbasFamilyWithoutContentGoes)
{
    struct Case {
        const char* lines;
        bool removed;
    };
    // A note alone does not make a family worth keeping; a partner beside it does.
    const Case cases[] = {{"", true}, {"1 NOTE nichts", true}, {"1 NOTE nichts\n1 HUSB @I1@", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Every round uses the same id, which works only because the record is deleted at the end
        // of the round.
        TMyData* fam = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F7@"));
        BuildTree(fam, QString::fromLatin1(c.lines));
        // The counter is global and runs on, so it has to be zeroed before each call whose changes
        // are compared.
        ImportChangeCount = 0;
        EXPECT_EQ(fam->NormalizeFromGedbas(), c.removed);
        // Giving up a family counts as one change, however many lines it had.
        EXPECT_EQ(ImportChangeCount, c.removed ? 1 : 0);
        AllData->DeleteRecord(QStringLiteral("FAM"), QStringLiteral("@F7@"));
    }
}

// A birth value becomes the place if there is none. Beside "Bonn, NRW" the value Bonn adds nothing
// and is dropped, while "Markt 5" beside Bonn goes to ADDR. A star marks the call name before it:
// "Anna Maria*" gives Maria and "Anna*Maria" gives Anna, with a blank in place of the star. An
// existing _RUFNAME wins, but the star still goes. A married name is cut out only between two
// slashes. Repository names A, B, A are joined without the repeat, which counts 2 for the two
// lines given up.
const RuleCase kWebtrees[] = {
    {"value trimmed", "INDI @I3@", "1 NOTE  Text", "1 NOTE Text", 1},
    {"birth name TYPE of the only name", "INDI @I3@", "1 NAME Anna /Meier/\n2 TYPE birth", "1 NAME Anna /Meier/", 1},
    {"birth name TYPE beside a second name", "INDI @I3@", "1 NAME Anna /Meier/\n2 TYPE birth\n1 NAME Anna /Ulm/",
     "1 NAME Anna /Meier/\n2 TYPE birth\n1 NAME Anna /Ulm/", 0},
    {"married name between slashes", "INDI @I3@", "1 NAME Anna /Meier/\n2 _MARNM Anna /Schulz/",
     "1 NAME Anna /Meier/\n2 _MARNM Schulz", 1},
    {"married name with one slash stays", "INDI @I3@", "1 NAME Anna /Meier/\n2 _MARNM Schulz/",
     "1 NAME Anna /Meier/\n2 _MARNM Schulz/", 0},
    {"married name of two slashes only", "INDI @I3@", "1 NAME Anna /Meier/\n2 _MARNM //", "1 NAME Anna /Meier/", 1},
    {"starred call name", "INDI @I3@", "1 NAME Anna Maria /Meier/\n2 GIVN Anna Maria*",
     "1 NAME Anna Maria /Meier/\n2 GIVN Anna Maria\n2 _RUFNAME Maria", 1},
    {"star between two words", "INDI @I3@", "1 NAME Anna Maria /Meier/\n2 GIVN Anna*Maria",
     "1 NAME Anna Maria /Meier/\n2 GIVN Anna Maria\n2 _RUFNAME Anna", 1},
    {"existing call name stays", "INDI @I3@", "1 NAME Anna /Meier/\n2 GIVN Anna*\n2 _RUFNAME Anni",
     "1 NAME Anna /Meier/\n2 GIVN Anna\n2 _RUFNAME Anni", 1},
    {"time of an event into its note", "INDI @I3@", "1 BIRT\n2 DATE 1900\n3 TIME 10:15",
     "1 BIRT\n2 DATE 1900\n2 NOTE TIME: 10:15", 1},
    {"time of a change stays", "INDI @I3@", "1 CHAN\n2 DATE 1900\n3 TIME 10:15", "1 CHAN\n2 DATE 1900\n3 TIME 10:15", 0},
    {"restriction of a media record", "OBJE @M1@", "1 FILE a.jpg\n1 RESN privacy", "1 FILE a.jpg", 1},
    {"names of a repository", "REPO @R1@", "1 NAME A\n1 NAME B\n1 NAME A", "1 NAME A / B", 2},
    {"event value as its place", "INDI @I3@", "1 BIRT Bonn", "1 BIRT\n2 PLAC Bonn", 1},
    {"event value beside its place", "INDI @I3@", "1 BIRT Bonn\n2 PLAC Bonn, NRW", "1 BIRT\n2 PLAC Bonn, NRW", 1},
    {"event value to the address", "INDI @I3@", "1 BIRT Markt 5\n2 PLAC Bonn", "1 BIRT\n2 PLAC Bonn\n2 ADDR Markt 5", 1},
    {"death Y stays", "INDI @I3@", "1 DEAT Y", "1 DEAT Y", 0},
    {"webtrees' own tag", "INDI @I3@", "1 _WT_USER admin\n1 SEX F", "1 SEX F", 1},
    {"dropped tags", "INDI @I3@", "1 NAME Anna /Meier/\n2 _PREF Y\n1 FAMC @F1@\n2 _PAREN Y",
     "1 NAME Anna /Meier/\n1 FAMC @F1@", 2},
    {"family status as type of the marriage", "FAM @F1@", "1 MARR\n2 DATE 1900\n1 _STAT\n2 PLAC zivil",
     "1 MARR\n2 DATE 1900\n2 TYPE zivil", 1},
    {"abbreviations of a source", "SOUR @S1@", "1 ABBR A\n1 ABBR B\n1 ABBR C", "1 ABBR A", 2},
    {"citation inside a note", "INDI @I3@", "1 NOTE am Morgen\n2 SOUR @S1@\n3 PAGE 5\n1 SEX F",
     "1 NOTE am Morgen\n1 SEX F\n1 SOUR @S1@\n2 PAGE 5", 1},
    {"link to a missing note", "INDI @I3@", "1 NOTE @N9@\n1 SEX F", "1 SEX F", 1},
    {"link to an empty note", "INDI @I3@", "1 NOTE @N2@\n1 NOTE @N1@", "1 NOTE @N1@", 1},
    {"a note record's link to an empty note; the pass over notes removes that", "NOTE @N3@", "1 NOTE @N2@", "", 1,
     "NOTE @N2@", ""},
};
// A citation below a note moves up to the level of the note and is put behind the lines there,
// with its PAGE moving along. A note link goes if its record is missing, like @N9@, or empty, like
// @N2@; @N1@ has content and stays. BIRT's TYPE birth is needed only to tell names apart, so it
// goes when there is just one name.
TEST_F(OnlineDialects, Webtrees) { RunCases(&TMyData::NormalizeFromWebtrees, kWebtrees); }

TEST_F(OnlineDialects, WebtreesEmptyNoteRecordGoesAndNoteLinesJoin)
{
    // Dropping the person's link also removes the empty note record itself. In the last table row
    // the link stands in a note record, and there the empty target is left in place.
    BuildTree(Record(QStringLiteral("INDI @I3@")), QStringLiteral("1 NOTE @N2@"));
    (void)Record(QStringLiteral("INDI @I3@"))->NormalizeFromWebtrees();
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@")), nullptr);

    TMyData* note = Record(QStringLiteral("NOTE @N1@"));
    note->SetValueRaw(QStringLiteral("Text"));
    // The CONT lines are built as child lines of the note, which is the state the joining rule
    // starts from.
    BuildTree(note, QStringLiteral("1 CONT zweite\n1 CONT dritte"));
    // The call on the person above has already raised the counter.
    ImportChangeCount = 0;
    (void)note->NormalizeFromWebtrees();
    // Lines are joined with CR LF, the line break held inside a value, and in their original
    // order.
    EXPECT_EQ(note->GetValue(), QStringLiteral("Text\r\nzweite\r\ndritte"));
    // Once joined, the CONT lines must be gone, or their text would be there twice.
    EXPECT_EQ(note->ChildCount(), 0);
    // One change for each line joined: "zweite" and "dritte".
    EXPECT_EQ(ImportChangeCount, 2);
}

// The length limit for event values is pinned from both sides: 100 characters still become the
// TYPE, 101 go to a note. If a TYPE exists already, or the kind of event takes none, as with GRAD,
// the value goes to the note at any length. The time of _UPD is taken only if something follows
// it, as GMT does; without that the date alone is kept, and an existing CHAN is never overwritten.
// ABT is taken out of a range only when both sides have it, since otherwise the two dates would
// differ in certainty.
const RuleCase kMyHeritage[] = {
    {"value trimmed", "INDI @I3@", "1 NOTE  Text", "1 NOTE Text", 1},
    {"citation inside a note", "INDI @I3@", "1 BIRT\n2 NOTE Text\n3 SOUR @S1@", "1 BIRT\n2 NOTE Text\n2 SOUR @S1@", 1},
    {"number of children from its note", "INDI @I3@", "1 NCHI\n2 NOTE  4", "1 NCHI 4", 1},
    {"number of children beside a text note", "INDI @I3@", "1 NCHI\n2 NOTE vier", "1 NCHI\n2 NOTE vier", 0},
    {"service media line", "INDI @I3@", "1 OBJE\n2 FILE a.jpg\n2 _MEDI x", "1 OBJE\n2 FILE a.jpg", 1},
    {"marriage of a person", "INDI @I3@", "1 MARR\n2 DATE 1900", "1 EVEN\n2 DATE 1900\n2 TYPE MARR", 1},
    {"service event", "INDI @I3@", "1 MYHERITAGE:FANCY Wert\n2 DATE 1900",
     "1 EVEN\n2 DATE 1900\n2 TYPE MYHERITAGE_FANCY\n2 NOTE Wert", 2},
    {"service type", "INDI @I3@", "1 EVEN\n2 TYPE MYHERITAGE:HOBBY", "1 EVEN\n2 TYPE MYHERITAGE_HOBBY", 1},
    {"date with day 0", "INDI @I3@", "1 BIRT\n2 DATE 0 MAR 1900", "1 BIRT\n2 DATE 03.1900", 1},
    {"last change as change stamp", "INDI @I3@", "1 _UPD 15 JAN 2020 10:11:12 GMT",
     "1 CHAN\n2 DATE 15.01.2020\n3 TIME 10:11:12", 1},
    {"last change ending with its time", "INDI @I3@", "1 _UPD 15 JAN 2020 10:11:12", "1 CHAN\n2 DATE 15.01.2020", 1},
    {"last change beside a change stamp", "INDI @I3@", "1 CHAN\n2 DATE 01.01.2019\n1 _UPD 15 JAN 2020 10:11:12 GMT",
     "1 CHAN\n2 DATE 01.01.2019", 1},
    {"religious name", "INDI @I3@", "1 NAME Anna /Meier/\n2 _RNAME Hanna",
     "1 NAME Anna /Meier/\n1 NAME Hanna\n2 TYPE religious", 1},
    {"former name", "INDI @I3@", "1 NAME Anna /Meier/\n2 _FORMERNAME Anna /Ulm/",
     "1 NAME Anna /Meier/\n1 NAME Anna /Ulm/\n2 TYPE variant", 1},
    {"long event value as note", "INDI @I3@", "1 EVEN " "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789X",
     "1 EVEN\n2 NOTE 0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789X", 1},
    {"event value of 100 characters as its type", "INDI @I3@", "1 EVEN 0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789",
     "1 EVEN Y\n2 TYPE 0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789", 1},
    {"range of two about dates", "INDI @I3@", "1 BIRT\n2 DATE BET ABT 1900 AND ABT 1910",
     "1 BIRT\n2 DATE bet. 1900 and 1910", 1},
    {"about on one side stays", "INDI @I3@", "1 BIRT\n2 DATE BET ABT 1900 AND 1910",
     "1 BIRT\n2 DATE BET ABT 1900 AND 1910", 0},
    {"address lines", "INDI @I3@", "1 RESI\n2 ADDR\n3 ADR1 Markt 5\n3 ADR2\n3 CITY Bonn",
     "1 RESI\n2 ADDR Markt 5\n3 CITY Bonn", 1},
    {"dated divorce Y", "FAM @F1@", "1 DIV Y\n2 DATE 1920", "1 DIV\n2 DATE 1920", 1},
    {"event value into the note of a kind without type", "INDI @I3@", "1 GRAD Abitur", "1 GRAD\n2 NOTE Abitur", 1},
    {"marriage of a person without date", "INDI @I3@", "1 MARR", "1 EVEN Y\n2 TYPE MARR", 1},
    {"event value beside a type into the note", "INDI @I3@", "1 EVEN Abitur\n2 TYPE Schule",
     "1 EVEN\n2 TYPE Schule\n2 NOTE Abitur", 1},
    {"family lists its child", "INDI @I3@", "1 FAMC @F2@\n2 PEDI birth", "1 FAMC @F2@\n2 PEDI birth", 1, "FAM @F2@",
     "1 HUSB @I1@\n1 CHIL @I3@"},
    {"pages of a citation", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 PAGE A\n3 PAGE B\n3 PAGE A",
     "1 BIRT\n2 SOUR @S1@\n3 PAGE A ; B", 2},
    {"description", "INDI @I3@", "1 OBJE\n2 FILE a.jpg\n2 _DESCRIPTION Bild", "1 OBJE\n2 FILE a.jpg", 1},
    {"record numbers below the person's level", "INDI @I3@", "1 RIN 7\n1 BIRT\n2 RIN 8\n2 DATE 1900",
     "1 RIN 7\n1 BIRT\n2 DATE 1900", 1},
    {"record number of a family", "FAM @F1@", "1 RIN 7\n1 _UID X\n1 HUSB @I1@", "1 HUSB @I1@", 2},
    {"media form below its files", "OBJE @M1@", "1 FORM jpg\n1 FILE a\n1 FILE b\n2 FORM png",
     "1 FILE a\n2 FORM jpg\n1 FILE b\n2 FORM png", 1},
    {"quality 4", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 QUAY 4", "1 BIRT\n2 SOUR @S1@\n3 QUAY 3", 1},
    {"quality 2 stays", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 QUAY 2", "1 BIRT\n2 SOUR @S1@\n3 QUAY 2", 0},
    {"quality not a number", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 QUAY gut", "1 BIRT\n2 SOUR @S1@", 1},
    {"age of an event", "INDI @I3@", "1 DEAT\n2 AGE 35y", "1 DEAT\n2 NOTE AGE: 35 Years", 1},
    {"how a citation was found", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 EVEN Smart Matching\n3 PAGE 3",
     "1 BIRT\n2 SOUR @S1@\n3 PAGE 3", 1},
    {"type of a source record", "SOUR @S1@", "1 TITL T\n1 _TYPE Buch", "1 TITL T\n1 NOTE Buch", 1},
    {"type beside a linked note", "SOUR @S1@", "1 TITL T\n1 NOTE @N1@\n1 _TYPE Buch",
     "1 TITL T\n1 NOTE @N1@\n1 NOTE Buch", 1},
    {"source record without title", "SOUR @S1@", "1 AUTH Meier", "1 AUTH Meier\n1 TITL ...", 1},
    {"album line", "INDI @I3@", "1 ALBUM @A1@\n1 SEX F", "1 SEX F", 1},
    {"empty marriage of a family", "FAM @F1@", "1 MARR", "1 MARR Y", 1},
    {"residence with contact lines only", "INDI @I3@", "1 RESI\n2 PHON 0228", "1 RESI\n2 PHON 0228\n2 ADDR", 1},
};
// Pages A, B, A become "A ; B" with 2 changes, one for each line given up. QUAY is limited to 3,
// the highest quality GEDCOM knows, and dropped if it is no number. A person keeps the RIN at its
// own level but loses those below, while a family loses even its own. A FORM beside two files goes
// to the one without a form, so b keeps png. For FAMC it is @F2@ that changes: it gets the missing
// CHIL line, and the person's lines stay the same.
TEST_F(OnlineDialects, MyHeritage) { RunCases(&TMyData::NormalizeFromMyHeritage, kMyHeritage); }

// A source without TITL gets one from its NAME, else from its TYPE, else "?". The TYPE is also
// kept as a note, hence 2 changes in that row. Three titles joined count 2, as the first line
// stays and takes in the others. Lines a source has no place for become notes with their tag in
// front, "_XY: 7", so that nothing is lost. CLAW turns into a general event with the tag as its
// TYPE, and gets Y as its value when there is no date.
const RuleCase kEasyTree[] = {
    {"value trimmed", "INDI @I3@", "1 NOTE  Text", "1 NOTE Text", 1},
    {"cause of death beside the death", "INDI @I3@", "1 CAUS Fieber", "1 DEAT\n2 CAUS Fieber", 1},
    {"cause of death to the first death", "INDI @I3@", "1 DEAT\n2 DATE 1900\n1 DEAT\n1 CAUS Fieber",
     "1 DEAT\n2 DATE 1900\n2 CAUS Fieber\n1 DEAT", 1},
    {"claw fact", "INDI @I3@", "1 CLAW\n2 DATE 1900", "1 EVEN\n2 DATE 1900\n2 TYPE CLAW", 1},
    {"claw fact without date", "INDI @I3@", "1 CLAW", "1 EVEN Y\n2 TYPE CLAW", 1},
    {"titles of a source joined", "SOUR @S1@", "1 TITL A\n1 TITL B\n1 TITL C", "1 TITL A ; B ; C", 2},
    {"texts of a source joined", "SOUR @S1@", "1 TITL A\n1 TEXT x\n1 TEXT y", "1 TITL A\n1 TEXT x ; y", 1},
    {"title from the type", "SOUR @S1@", "1 TYPE Buch", "1 TITL Buch\n1 NOTE TYPE: Buch", 2},
    {"title ?", "SOUR @S1@", "1 AUTH Meier", "1 AUTH Meier\n1 TITL ?", 1},
    {"the name as title", "SOUR @S1@", "1 NAME Kirchenbuch", "1 TITL Kirchenbuch", 1},
    {"CONC with lines in a note record", "NOTE @N1@", "1 CONC x\n2 SOUR @S1@", "1 SOUR @S1@", 1},
    {"text of a citation below DATA", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 TEXT Auszug",
     "1 BIRT\n2 SOUR @S1@\n3 DATA\n4 TEXT Auszug", 1},
    {"unlisted source line as note", "SOUR @S1@", "1 TITL A\n1 _XY 7", "1 TITL A\n1 NOTE _XY: 7", 1},
    {"e-mail of a submitter", "SUBM @U1@", "1 EMAL a@b.de", "1 EMAIL a@b.de", 1},
    {"web address of a submitter", "SUBM @U1@", "1 URL https://example.org", "1 WWW https://example.org", 1},
    {"witness to the baptism", "INDI @I3@", "1 CHR\n2 DATE 1900\n1 WITN Hans", "1 CHR\n2 DATE 1900\n2 _WITN Hans", 1},
    {"witness without baptism", "INDI @I3@", "1 WITN Hans", "1 BAPM\n2 _WITN Hans", 1},
    {"e-mail of a person into the residence", "INDI @I3@", "1 EMAL a@b.de", "1 RESI\n2 ADDR\n2 EMAIL a@b.de", 1},
    {"web address of a person into the residence", "INDI @I3@", "1 RESI\n2 ADDR Markt 5\n1 URL https://example.org",
     "1 RESI\n2 ADDR Markt 5\n2 WWW https://example.org", 1},
    {"phone of a family into the residence", "FAM @F1@", "1 PHON 0228", "1 RESI\n2 ADDR\n2 PHON 0228", 1},
};
// Lines that stand loose at a person are moved below a fitting event, which is made if missing: a
// cause below the first death, a witness below an existing CHR or else a new BAPM, e-mail, web
// address and phone below a residence. A new residence also gets an empty ADDR. In a submitter
// record the contact lines are only renamed, EMAL to EMAIL and URL to WWW, because they may stand
// there directly.
TEST_F(OnlineDialects, EasyTree) { RunCases(&TMyData::NormalizeFromEasyTree, kEasyTree); }

}  // namespace
}  // namespace wzk::test
