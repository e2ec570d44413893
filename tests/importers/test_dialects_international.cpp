// The normalisers of Heredis, GEDitCOM, Family Historian and Synium files:
// per rule a record's lines before and after with the changes counted, and
// a second run that changes nothing.  Language keys show as themselves;
// {AGE:x} stands for the age text of x.

#include "DialectCases.h"

#include "core/Ages.h"
#include "core/TagInfo.h"
#include "dates/DateDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

// The base data of DialectRuleTest, the tag catalogue, and a child @I3@ of
// the family @F2@ that a case may make.
class InternationalDialects : public DialectRuleTest {
protected:
    // The base class sets up its records first, because the child added below hangs on its family
    // @F2@. Every test body thus starts with the same records and with TagInfo set.
    void SetUp() override
    {
        DialectRuleTest::SetUp();
        // Being static, the catalogue is read once, in the first test of this fixture, and shared
        // by the later ones, so a test must not alter it. The path starts from the program's
        // folder and not from the working directory; GedcomTags.ini therefore has to lie beside
        // the test program.
        static const std::unique_ptr<TGedcomTagInfo> tags = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        // TagInfo only borrows the catalogue; the static pointer above stays its owner, so nobody
        // may delete it through TagInfo.
        TagInfo = tags.get();
        // The child points up to @F2@, while the CHIL line down to it comes from the case that
        // needs one. Both lines appear word for word in the expected texts of the cases on @I3@,
        // such as "adopted child" of Heredis, where the case's own line is added to them. Changing
        // the name or the link here means changing those texts too.
        AddPerson("@I3@", "1 NAME Kind /Ridav/\n1 FAMC @F2@");
    }
    void TearDown() override
    {
        // Only the borrowed pointer is cleared. The catalogue lives on in the static of SetUp,
        // which sets TagInfo again for the next test.
        TagInfo = nullptr;
        DialectRuleTest::TearDown();
    }
    // The cases with {AGE:x} and {DAY:x} written out.
    void Run(TNormalizer fn, std::span<const RuleCase> cases)
    {
        // Owns the written-out texts. The cases hold bare char pointers into them, so this vector
        // has to live until RunCases has returned.
        std::vector<QByteArray> texts;
        // The tables are constant and shared, so the pointers are replaced in a copy.
        std::vector<RuleCase> expanded(cases.begin(), cases.end());
        // A case adds two texts at most, its own and the other record's, so the vector does not
        // grow while the cases already point into its elements.
        texts.reserve(expanded.size() * 2);
        for (RuleCase& c : expanded) {
            // Only the expected texts are written out. A placeholder in the lines before would
            // reach the normaliser as plain text.
            texts.push_back(Expand(c.after));
            c.after = texts.back().constData();
            // Rows that name no second record leave this pointer null, and Expand must not be
            // called for them.
            if (c.otherAfter) {
                texts.push_back(Expand(c.otherAfter));
                c.otherAfter = texts.back().constData();
            }
        }
        RunCases(fn, expanded);
    }
    // Gets the placeholder texts from the program's own age and date functions, so the tables need
    // not repeat their wording. "2 NOTE {AGE:5y}" becomes "2 NOTE " followed by what FormatAgeText
    // makes of 5y, and {DAY:14 FEB 2009} becomes the display form of that date.
    static QByteArray Expand(const char* text)
    {
        QString s = QString::fromUtf8(text);
        // The first group chooses the function, the second is its argument and ends at the first
        // closing brace, so an argument can't contain one.
        static const QRegularExpression place(QStringLiteral("\\{(AGE|DAY):([^}]*)\\}"));
        // A replacement shifts the positions of all that follows, so the search starts afresh from
        // the beginning each time. The loop ends when no placeholder is left; it would not end if
        // a function returned a text holding the same placeholder again.
        for (QRegularExpressionMatch m = place.match(s); m.hasMatch(); m = place.match(s))
            s.replace(m.capturedStart(), m.capturedLength(),
                      m.captured(1) == u"AGE" ? FormatAgeText(m.captured(2)) : GedcomDateToDisplay(m.captured(2)));
        return s.toUtf8();
    }
};

// A row gives title, record, lines before, lines after and the count; two more entries name a
// second record and its expected lines. The count is not the number of differing lines. An event
// left with neither date nor place gets the value Y uncounted, so rule 12 drops two empty lines,
// writes "BIRT Y" and still expects 0. With "DATE INFANT" the step to an age and the step to a
// note make 2, and the Y adds nothing. Rule 15 removes two surplus TYPE lines as one change. For "
// Paris, ,", trimming counts one and cutting the commas another.
const RuleCase kSynium[] = {
    {"1 value trimmed", "INDI @I4@", "1 NOTE  Text ", "1 NOTE Text", 1},
    {"2 dead date without a place", "INDI @I4@", "1 DEAT\n2 DATE dead", "1 DEAT Y", 1},
    {"2 deceased date with a place", "INDI @I4@", "1 DEAT\n2 DATE deceased\n2 PLAC Bonn", "1 DEAT\n2 PLAC Bonn", 1},
    {"3 not married", "FAM @F1@", "1 MARR\n2 DATE NOT MARRIED", "1 _MARR", 1},
    {"4+5 age word becomes a note; the death says Y", "INDI @I4@", "1 DEAT\n2 DATE INFANT",
     "1 DEAT Y\n2 NOTE {AGE:INFANT}", 2},
    {"4 stillborn stays an age", "INDI @I4@", "1 BURI\n2 DATE Stillborn\n2 PLAC Bonn",
     "1 BURI\n2 AGE STILLBORN\n2 PLAC Bonn", 1},
    {"5 age of a birth", "INDI @I4@", "1 BIRT\n2 AGE 5y", "1 BIRT Y\n2 NOTE {AGE:5y}", 1},
    {"5 age of a partner", "FAM @F1@", "1 MARR\n2 DATE 1900\n2 HUSB\n3 AGE 30y",
     "1 MARR\n2 DATE 1900\n2 HUSB\n2 NOTE HUSB {AGE:30y}", 1},
    {"6 link to a status record; a text stays", "INDI @I4@", "1 _STE @S9@\n1 _STE offen", "1 _STE offen", 1},
    {"7 bookkeeping tags", "INDI @I4@", "1 NAME Karl /Ridav/\n2 _QUAL x\n1 _COR y\n1 _PRS z\n1 _SEP w",
     "1 NAME Karl /Ridav/", 4},
    {"8 label of a line", "INDI @I4@", "1 LABL @L1@", "", 1},
    {"9 change stamp of a line; the record's stays", "INDI @I4@",
     "1 BIRT\n2 DATE 1900\n2 CHAN\n3 DATE 1 JAN 2000\n1 CHAN\n2 DATE 1 JAN 2000",
     "1 BIRT\n2 DATE 1900\n1 CHAN\n2 DATE 1 JAN 2000", 1},
    {"10 creation line", "INDI @I4@", "1 _CRE\n2 DATE 1 JAN 2000\n1 NAME Karl /Ridav/\n2 _CRE x",
     "1 _CREA\n2 DATE 1 JAN 2000\n1 NAME Karl /Ridav/", 2},
    {"11 FamilySearch id", "INDI @I4@", "1 _FID KX-12\n1 NAME Karl /Ridav/\n2 _FID KX-12",
     "1 IDNO KX-12\n2 TYPE FamilySearch\n1 NAME Karl /Ridav/", 2},
    {"12 empty date and place of a birth", "INDI @I4@", "1 BIRT\n2 DATE\n2 PLAC", "1 BIRT Y", 0},
    {"13 trailing commas of a place", "INDI @I4@", "1 BIRT\n2 PLAC  Paris, ,", "1 BIRT\n2 PLAC Paris", 2},
    {"14 second given names", "INDI @I4@", "1 NAME Karl /Ridav/\n2 GIVN Karl\n2 SECG Maria",
     "1 NAME Karl /Ridav/\n2 GIVN Karl Maria", 1},
    {"15 one type of a name", "INDI @I4@", "1 NAME Karl /Ridav/\n2 TYPE birth\n2 TYPE aka\n2 TYPE married",
     "1 NAME Karl /Ridav/\n2 TYPE birth", 1},
    {"16 place of a source", "SOUR @S1@", "1 PUBL Verlag\n1 PLAC Bonn", "1 PUBL Verlag, Bonn", 1},
    {"17 date of a source", "SOUR @S1@", "1 PUBL Verlag\n1 DATE 1900", "1 PUBL Verlag (1900)", 1},
    {"18 agency of a source", "SOUR @S1@", "1 TITL T\n1 AGNC Amt", "1 TITL T\n1 DATA\n2 AGNC Amt", 1},
    {"19 pedigree of a family's child", "FAM @F2@", "1 CHIL @I3@\n2 PEDI adopted", "1 CHIL @I3@", 1, "INDI @I3@",
     "1 NAME Kind /Ridav/\n1 FAMC @F2@\n2 PEDI adopted"},
    {"19 birth needs no pedigree", "FAM @F2@", "1 CHIL @I3@\n2 PEDI birth", "1 CHIL @I3@", 1, "INDI @I3@",
     "1 NAME Kind /Ridav/\n1 FAMC @F2@"},
    {"20 one pedigree for both parents", "INDI @I4@", "1 FAMC @F1@\n2 _PEDH adopted\n2 _PEDW adopted",
     "1 FAMC @F1@\n2 PEDI adopted", 1},
    {"20 two pedigrees without the family's child line stay", "INDI @I4@",
     "1 FAMC @F1@\n2 _PEDH birth\n2 _PEDW adopted", "1 FAMC @F1@\n2 _PEDH birth\n2 _PEDW adopted", 0},
    {"21 frame of a picture", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n2 RECT 1 2 3 4", "1 OBJE\n2 FILE a.jpg", 1},
    {"22 display marks", "INDI @I4@", "1 _SIF x\n1 _SMC y", "", 2},
    {"23 media link: only the form", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n2 FORM jpg\n2 TITL Bild",
     "1 OBJE\n2 FILE a.jpg\n3 FORM jpg\n2 TITL Bild", 1},
    {"23 media record: form and title", "OBJE @M1@", "1 FILE a.jpg\n1 FORM jpg\n1 TITL Bild",
     "1 FILE a.jpg\n2 FORM jpg\n2 TITL Bild", 2},
    {"24 event value to the note", "INDI @I4@", "1 NOTE Alt\n1 BIRT bei Nacht", "1 NOTE Alt|bei Nacht\n1 BIRT Y", 1},
    {"24 event value beside a linked note", "INDI @I4@", "1 NOTE @N1@\n1 BIRT bei Nacht\n2 DATE 1900",
     "1 NOTE @N1@\n1 BIRT\n2 DATE 1900\n1 NOTE bei Nacht", 1},
    {"25 date of a picture", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n2 DATE 1900", "1 OBJE\n2 FILE a.jpg\n2 _DATE 1900", 1},
    {"26 military service", "INDI @I4@", "1 MISE\n2 DATE 1916", "1 EVEN\n2 DATE 1916\n2 TYPE Military", 1},
    {"27 illness: its text to the note", "INDI @I4@", "1 ILL Grippe", "1 EVEN Y\n2 TYPE Synium.ILL\n1 NOTE Grippe", 2},
    {"27 deed and miscellaneous", "INDI @I4@", "1 DEED\n2 DATE 1900\n1 MISC\n2 PLAC Bonn",
     "1 EVEN\n2 DATE 1900\n2 TYPE Synium.DEED\n1 EVEN\n2 PLAC Bonn\n2 TYPE Synium.MISC", 2},
    {"28 facts", "INDI @I4@", "1 RACE Kelte\n1 EYES blau\n1 HAIR rot\n1 HEIG 180\n1 CLAN MacRidav\n1 COLO hell",
     "1 FACT Kelte\n2 TYPE Synium.RACE\n1 FACT blau\n2 TYPE Synium.EYES\n1 FACT rot\n2 TYPE Synium.HAIR\n"
     "1 FACT 180\n2 TYPE Synium.HEIG\n1 FACT MacRidav\n2 TYPE Synium.CLAN\n1 FACT hell\n2 TYPE Synium.COLO",
     6},
    {"29 title of nobility", "INDI @I4@", "1 NOBI Graf", "1 TITL Graf", 1},
    {"30 civil marriage", "FAM @F1@", "1 MRCI", "1 MARR Y\n2 TYPE CIVIL", 1},
    {"31 religious marriage", "FAM @F1@", "1 MRRE\n2 DATE 1900", "1 MARR\n2 DATE 1900\n2 TYPE RELI", 1},
    {"32 reference text", "INDI @I4@", "1 REFT Akte 5", "1 NOTE Akte 5", 1},
    {"33 tribe and weight", "INDI @I4@", "1 TRIB Ubier\n1 WEIG 80",
     "1 FACT Ubier\n2 TYPE Synium.TRIB\n1 FACT 80\n2 TYPE Synium.WEIG", 2},
};

// Rows with the same rule number show where a rule stops. Rule 24 joins an event's value to a note
// of plain text with "|", but a note that is a link belongs to another record, so a new NOTE line
// is made beside it. Rule 23 moves only FORM below FILE in a media link, but FORM and TITL in a
// media record. Rule 19 carries a pedigree from the family to the child's FAMC line; "birth" is
// dropped there instead of written.
TEST_F(InternationalDialects, Synium) { Run(&TMyData::NormalizeFromSynium, kSynium); }

// Completes rule 20 of the table. Two equal pedigrees become one PEDI line, and two different ones
// stay when the family has no CHIL line for the child. Here the line exists, so they can move.
TEST_F(InternationalDialects, SyniumTwoPedigreesGoToTheFamilysChildLine)
{
    TMyData* fam = Record(QStringLiteral("FAM @F2@"));
    // The family has to be built before the child is normalised, since the child's step writes
    // into this CHIL line. The PEDI line is there to show that the child's step leaves it alone.
    BuildTree(fam, QStringLiteral("1 CHIL @I5@\n2 PEDI adopted"));
    TMyData* child = Record(QStringLiteral("INDI @I5@"));
    // The common PEDI line stands beside the two separate ones, to show that it leaves the child
    // together with them.
    BuildTree(child, QStringLiteral("1 FAMC @F2@\n2 PEDI birth\n2 _PEDH birth\n2 _PEDW adopted"));
    // Persons go first: the child's lines move to the family's child line,
    // and the family's pedigree line for the child is dropped later.
    ImportChangeCount = 0;
    (void)child->NormalizeFromSynium();
    EXPECT_EQ(DumpTree(child), QStringLiteral("1 FAMC @F2@"));
    // The new lines go behind the PEDI line already there, which still stands because the family
    // itself has not been normalised yet.
    EXPECT_EQ(DumpTree(fam), QStringLiteral("1 CHIL @I5@\n2 PEDI adopted\n2 _MREL birth\n2 _FREL adopted"));
    // Three lines leave the child and two reach the family, yet the whole move counts once.
    EXPECT_EQ(ImportChangeCount, 1);
}

// Several rows guard against reading too much into a value. A REFN line becomes a creation line
// only if its TYPE says so, in either letter case, and its text ends in a full time: "14 FEB 2009
// 10" stays. Coordinates need exactly one comma, so "(50.5, -7.25)" is split into N50.5 and W7.25,
// the minus sign turning into the letter W, whereas "50,5, 7" could be cut in two ways and stays.
// The word None is matched in exactly this letter case.
const RuleCase kGeditcom[] = {
    {"1 value trimmed", "INDI @I4@", "1 NOTE  Text ", "1 NOTE Text", 1},
    {"2 age of a birth", "INDI @I4@", "1 BIRT\n2 AGE 5y", "1 BIRT\n2 NOTE {AGE:5y}", 1},
    {"2 stillborn stays", "INDI @I4@", "1 DEAT\n2 AGE stillborn", "1 DEAT\n2 AGE STILLBORN", 1},
    {"3 media file tag", "INDI @I4@", "1 OBJE\n2 _FILE a.jpg", "1 OBJE\n2 FILE a.jpg", 1},
    {"4 creation date and time", "INDI @I4@", "1 REFN 14 Feb 2009 10:11:12\n2 TYPE creation date",
     "1 _CREA\n2 DATE {DAY:14 FEB 2009}\n3 TIME 10:11:12", 1},
    {"4 a second creation date", "INDI @I4@", "1 _CREA\n2 DATE 1 JAN 2000\n1 REFN 14 FEB 2009 10:11:12\n2 TYPE Creation Date",
     "1 _CREA\n2 DATE 1 JAN 2000\n2 DATE {DAY:14 FEB 2009}\n3 TIME 10:11:12", 1},
    {"4 without a time", "INDI @I4@", "1 REFN 14 FEB 2009 10\n2 TYPE Creation Date",
     "1 REFN 14 FEB 2009 10\n2 TYPE Creation Date", 0},
    {"5 address of a source", "SOUR @S1@", "1 TITL T\n1 _URL http://x.de", "1 TITL T\n1 NOTE http://x.de", 1},
    {"5 address beside a linked note", "SOUR @S1@", "1 NOTE @N1@\n1 _URL http://x.de",
     "1 NOTE @N1@\n1 NOTE http://x.de", 1},
    {"6 media link: only the form", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n2 FORM jpg\n2 TITL Bild",
     "1 OBJE\n2 FILE a.jpg\n3 FORM jpg\n2 TITL Bild", 1},
    {"7 alias as a name; a link stays", "INDI @I4@", "1 ALIA Charles /Ridav/\n1 ALIA @I2@",
     "1 NAME Charles /Ridav/\n2 TYPE alias\n1 ALIA @I2@", 1},
    {"8 married name", "INDI @I4@", "1 NAME Eva /Kozir/\n2 _MAR Ridav", "1 NAME Eva /Kozir/\n2 _MARNM Ridav", 1},
    {"9 adoption below the child line", "FAM @F2@", "1 CHIL @I3@\n2 ADOP", "1 CHIL @I3@", 1, "INDI @I3@",
     "1 NAME Kind /Ridav/\n1 FAMC @F2@\n2 PEDI adopted"},
    {"9 adoption of a child without the link stays", "FAM @F1@", "1 CHIL @I2@\n2 ADOP", "1 CHIL @I2@\n2 ADOP", 0},
    {"10 no children", "FAM @F1@", "1 NCHI None", "1 NCHI 0", 1},
    {"10 other letter case stays", "FAM @F1@", "1 NCHI none", "1 NCHI none", 0},
    {"11 coordinates", "INDI @I4@", "1 BIRT\n2 PLAC Bonn\n3 _GPS (50.5, -7.25)",
     "1 BIRT\n2 PLAC Bonn\n3 MAP\n4 LATI N50.5\n4 LONG W7.25", 1},
    {"11 two commas stay", "INDI @I4@", "1 BIRT\n2 PLAC Bonn\n3 _GPS 50,5, 7", "1 BIRT\n2 PLAC Bonn\n3 _GPS 50,5, 7", 0},
    {"12 date of a source", "SOUR @S1@", "1 PUBL Verlag\n1 _DATE 1900", "1 PUBL Verlag, 1900", 1},
    {"13+14 zoom and scale of a picture", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n2 _ZOOM 2\n2 _SCALE 1",
     "1 OBJE\n2 FILE a.jpg", 2},
    {"15 location of a picture", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n3 TITL Bild\n2 _LOC Bonn",
     "1 OBJE\n2 FILE a.jpg\n3 TITL Bild (Bonn)", 1},
    {"16 type of a source", "SOUR @S1@", "1 TITL T\n1 _TYPE book", "1 TITL T", 1},
    {"17-20 display tags; a log text stays", "INDI @I4@", "1 _NOPOR Y\n1 _LOG @L1@\n1 _LOG Text\n1 _KEY k\n1 _DIST 3",
     "1 _LOG Text", 4},
    {"21 note of an address", "INDI @I4@", "1 RESI\n2 ADDR Markt 5\n3 NOTE Hinterhaus",
     "1 RESI\n2 ADDR Markt 5\n2 NOTE Hinterhaus", 1},
    {"22 e-mail of a person", "INDI @I4@", "1 _EMAIL riro@ridav.de", "1 RESI\n2 ADDR\n2 EMAIL riro@ridav.de", 1},
    {"22 e-mail beside a residence", "FAM @F1@", "1 RESI\n2 ADDR Markt 5\n1 _EMAIL a@b.de",
     "1 RESI\n2 ADDR Markt 5\n2 EMAIL a@b.de", 1},
    {"23+24 contact tags of a submitter", "SUBM @U1@", "1 _EMAIL a@b.de\n1 _URL http://x.de",
     "1 EMAIL a@b.de\n1 WWW http://x.de", 2},
};

// Rule 9 changes two records: ADOP leaves the family's CHIL line and arrives as a PEDI line below
// the child's FAMC line. If the child has no such link to the family, ADOP stays, or the adoption
// would be lost. Rule 22 needs a residence: an e-mail goes into the one at hand, or into a new
// RESI with an empty ADDR line. For a submitter the tag is merely renamed at its own level. Unlike
// in the Synium table, a birth whose age moved to a note gets no Y here.
TEST_F(InternationalDialects, Geditcom) { Run(&TMyData::NormalizeFromGeditcom, kGeditcom); }

// Rule 16 lifts a citation out of a note by one level, with its lines below it: SOUR goes from
// level 2 to 1, PAGE from 3 to 2. It lands behind the last line of the note's parent, so in the
// first row it follows BIRT. For rules 12-14 the count is 4, one each for _ITALIC, _PAREN, _KEYS
// and _FLGS; the line below _FLGS goes with it uncounted.
const RuleCase kFamilyHistorian[] = {
    {"1 value trimmed", "INDI @I4@", "1 NOTE  Text ", "1 NOTE Text", 1},
    {"2 media file tag", "INDI @I4@", "1 OBJE\n2 _FILE a.jpg", "1 OBJE\n2 FILE a.jpg", 1},
    {"3 creation date and time", "INDI @I4@", "1 REFN 3 MAR 2011 08:09:10\n2 TYPE Creation Date",
     "1 _CREA\n2 DATE {DAY:3 MAR 2011}\n3 TIME 08:09:10", 1},
    {"3 another reference stays", "INDI @I4@", "1 REFN 3 MAR 2011 08:09:10\n2 TYPE Akte",
     "1 REFN 3 MAR 2011 08:09:10\n2 TYPE Akte", 0},
    {"4 address of a source", "SOUR @S1@", "1 NOTE Kirchenbuch\n1 _URL http://x.de", "1 NOTE Kirchenbuch|http://x.de", 1},
    {"5 media record: form and title", "OBJE @M1@", "1 FILE a.jpg\n1 FORM jpg\n1 TITL Bild",
     "1 FILE a.jpg\n2 FORM jpg\n2 TITL Bild", 2},
    {"6+7 contact tags of a repository", "REPO @R1@", "1 NAME Archiv\n1 _EMAIL a@b.de\n1 _URL http://x.de",
     "1 NAME Archiv\n1 EMAIL a@b.de\n1 WWW http://x.de", 2},
    {"8 call name", "INDI @I4@", "1 NAME Karl /Ridav/\n2 _USED Kalle", "1 NAME Karl /Ridav/\n2 _RUFNAME Kalle", 1},
    {"9 type of a media record", "OBJE @M1@", "1 FILE a.jpg\n1 _TYPE photo", "1 FILE a.jpg", 1},
    {"10 sentence of an event", "INDI @I4@", "1 EVEN\n2 TYPE Reise\n2 _SENT Er reiste.",
     "1 EVEN\n2 TYPE Reise\n2 NOTE Er reiste.", 1},
    {"10 sentence beside a note", "INDI @I4@", "1 EVEN\n2 NOTE Alt\n2 _SENT Er reiste.",
     "1 EVEN\n2 NOTE Alt|Er reiste.", 1},
    {"10 sentence beside a linked note", "INDI @I4@", "1 EVEN\n2 NOTE @N1@\n2 _SENT Er reiste.",
     "1 EVEN\n2 NOTE @N1@\n2 NOTE Er reiste.", 1},
    {"11 type of a source", "SOUR @S1@", "1 TITL T\n1 _TYPE book", "1 TITL T", 1},
    {"12-14 display marks", "INDI @I4@", "1 NAME Karl /Ridav/\n2 _ITALIC Y\n2 _PAREN Y\n1 _KEYS k\n1 _FLGS\n2 X Y",
     "1 NAME Karl /Ridav/", 4},
    {"15 date of a source", "SOUR @S1@", "1 TITL T\n1 DATE 1900", "1 TITL T", 1},
    {"16 citation of a note", "INDI @I4@", "1 NOTE Text\n2 SOUR @S1@\n3 PAGE 5\n3 QUAY 2\n1 BIRT Y",
     "1 NOTE Text\n1 BIRT Y\n1 SOUR @S1@\n2 PAGE 5\n2 QUAY 2", 1},
    {"16 citation of an event's note", "INDI @I4@", "1 BIRT Y\n2 NOTE Text\n3 SOUR @S1@",
     "1 BIRT Y\n2 NOTE Text\n2 SOUR @S1@", 1},
};

// The date of a source is simply dropped here, while the Synium and GEDitCOM steps add it to the
// publication and the Heredis step keeps it in a note. The dialects' rules look alike but must not
// be merged without comparing such rows. Rule 10 treats notes as rule 24 of Synium does: plain
// text is extended with "|", a link gets a NOTE line beside it.
TEST_F(InternationalDialects, FamilyHistorian) { Run(&TMyData::NormalizeFromFamilyHistorian, kFamilyHistorian); }

// A repository given by name becomes a link, and the second record of that row shows the REPO
// holding the name; without a name the line goes together with its call number as one change. A
// time moves into a note as "TIME: 10:30" but is not repeated if the note already says so, and a
// change stamp keeps its time. Rule 7 cuts the bytes C2 A0, the no-break space in UTF-8, along
// with the plain blank behind them. Rule 9 gives FORM jpg to a.jpg, since b.png has its own.
const RuleCase kHeredis[] = {
    {"0 value trimmed", "INDI @I4@", "1 SEX  M", "1 SEX M", 1},
    {"1 empty repository link", "SOUR @S1@", "1 TITL T\n1 REPO\n2 CALN 5", "1 TITL T", 1},
    {"1 repository by name", "SOUR @S1@", "1 REPO Stadtarchiv Bonn", "1 REPO @R1@", 1, "REPO @R1@",
     "1 NAME Stadtarchiv Bonn"},
    {"1 repository link stays", "SOUR @S1@", "1 REPO @R7@", "1 REPO @R7@", 0},
    {"2 unknown sex", "INDI @I4@", "1 SEX ?", "1 SEX U", 1},
    {"3+4 coordinates", "INDI @I4@", "1 BIRT\n2 PLAC Bonn\n3 MAP\n4 LATI 50.5\n4 LONG -7.25",
     "1 BIRT\n2 PLAC Bonn\n3 MAP\n4 LATI N50.5\n4 LONG W7.25", 2},
    {"5 stillborn", "INDI @I4@", "1 DEAT\n2 AGE stillborn", "1 DEAT\n2 AGE STILLBORN", 1},
    {"5 age of a birth", "INDI @I4@", "1 BIRT\n2 AGE 5y", "1 BIRT\n2 NOTE {AGE:5y}", 1},
    {"5 age of a partner", "FAM @F1@", "1 MARR\n2 HUSB\n3 AGE 30y", "1 MARR\n2 HUSB\n2 NOTE HUSB {AGE:30y}", 1},
    {"6 time of a birth", "INDI @I4@", "1 BIRT\n2 DATE 1900\n3 TIME 10:30", "1 BIRT\n2 DATE 1900\n2 NOTE TIME: 10:30", 1},
    {"6 time already in the note", "INDI @I4@", "1 BIRT\n2 NOTE TIME: 10:30\n2 DATE 1900\n3 TIME 10:30",
     "1 BIRT\n2 NOTE TIME: 10:30\n2 DATE 1900", 1},
    {"6 time of a change stamp stays", "INDI @I4@", "1 CHAN\n2 DATE 1 JAN 2000\n3 TIME 10:30",
     "1 CHAN\n2 DATE 1 JAN 2000\n3 TIME 10:30", 0},
    {"7 no-break spaces", "INDI @I4@", "1 OCCU \xC2\xA0\xC2\xA0 Bauer", "1 OCCU Bauer", 1},
    {"8 date of a picture", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n2 DATE 1900", "1 OBJE\n2 FILE a.jpg\n2 _DATE 1900", 1},
    {"9 format of a media link", "INDI @I4@", "1 OBJE\n2 FILE a.jpg\n2 FILE b.png\n3 FORM png\n2 FORM jpg",
     "1 OBJE\n2 FILE a.jpg\n3 FORM jpg\n2 FILE b.png\n3 FORM png", 1},
    {"10 health", "INDI @I4@", "1 HEAL gut", "1 FACT gut\n2 TYPE Heredis.HEAL", 1},
    {"11 web address beside a publication", "SOUR @S1@", "1 PUBL Verlag\n1 WWW http://x.de",
     "1 PUBL Verlag\n1 NOTE http://x.de", 1},
    {"11 web address as the publication", "SOUR @S1@", "1 WWW http://x.de", "1 PUBL http://x.de", 1},
    {"12 date of a source", "SOUR @S1@", "1 TITL T\n1 DATE 1900", "1 TITL T\n1 NOTE DATE: 1900", 1},
    {"13 archive of a source", "SOUR @S1@", "1 _ARCH Bonn", "1 NOTE Heredis._ARCH: Bonn", 1},
    {"14 call number of a title", "SOUR @S1@", "1 TITL Kirchenbuch\n2 CALN 12", "1 TITL Kirchenbuch\n1 NOTE CALN: 12", 1},
    {"15 web address of a submitter", "SUBM @U1@", "1 WEB http://x.de", "1 WWW http://x.de", 1},
    {"16 unused tags", "INDI @I4@", "1 SIGN x\n1 _CLS y\n1 _ULS z\n1 _FNA a\n1 _SEC b\n1 _FNM c", "", 6},
    {"17 label", "INDI @I4@", "1 NAME Karl /Ridav/\n2 _ETI x", "1 NAME Karl /Ridav/", 1},
    {"18 religion in the cause", "INDI @I4@", "1 RELI\n2 CAUS katholisch", "1 RELI katholisch", 1},
    {"19 fact in the cause", "INDI @I4@", "1 FACT\n2 TYPE Hobby\n2 CAUS Angeln", "1 FACT Angeln\n2 TYPE Hobby", 1},
    {"20 number in the cause", "INDI @I4@", "1 IDNO\n2 CAUS 12", "1 IDNO 12", 1},
    {"21 association with a title", "INDI @I4@", "1 ASSO @I2@\n2 TITL Pate\n2 TYPE INDI\n2 ROLE x",
     "1 ASSO @I2@\n2 RELA Pate", 1},
    {"22 occupation in the type", "INDI @I4@", "1 OCCU\n2 TYPE Bauer", "1 OCCU Bauer", 1},
    {"23 description in the cause; a death keeps its cause", "INDI @I4@",
     "1 DSCR\n2 CAUS groß\n1 DEAT\n2 CAUS Fieber", "1 DSCR groß\n1 DEAT\n2 CAUS Fieber", 1},
    {"24 trailing commas", "INDI @I4@", "1 BIRT\n2 PLAC  Paris,,  ", "1 BIRT\n2 PLAC Paris", 2},
    {"24 comma, blank, comma", "INDI @I4@", "1 BIRT\n2 PLAC Paris, ,", "1 BIRT\n2 PLAC Paris", 1},
    {"25 event with two types", "INDI @I4@", "1 EVEN\n2 TYPE Reise\n2 TYPE Rom", "1 EVEN Rom\n2 TYPE Reise", 1},
    {"25 one or three types stay", "INDI @I4@", "1 EVEN\n2 TYPE Reise\n1 EVEN\n2 TYPE a\n2 TYPE b\n2 TYPE c",
     "1 EVEN\n2 TYPE Reise\n1 EVEN\n2 TYPE a\n2 TYPE b\n2 TYPE c", 0},
    {"26 empty call number", "SOUR @S1@", "1 TITL T\n1 REPO @R7@\n2 CALN", "1 TITL T\n1 REPO @R7@", 1},
    {"27 quality of a source record; a citation's stays", "SOUR @S1@", "1 QUAY 3\n1 NOTE @N1@\n2 SOUR @S2@\n3 QUAY 2",
     "1 NOTE @N1@\n2 SOUR @S2@\n3 QUAY 2", 1},
    {"28 quality mark of a citation", "INDI @I4@", "1 BIRT Y\n2 SOUR @S1@\n3 _QUAL x", "1 BIRT Y\n2 SOUR @S1@", 1},
    {"29 primary YES", "INDI @I4@", "1 OBJE @M1@\n2 _PRIM YES", "1 OBJE @M1@\n2 _PRIM Y", 1},
    {"29 primary Y stays", "INDI @I4@", "1 OBJE @M1@\n2 _PRIM Y", "1 OBJE @M1@\n2 _PRIM Y", 0},
    {"29 primary NO", "INDI @I4@", "1 OBJE @M1@\n2 _PRIM NO", "1 OBJE @M1@", 1},
    {"30 married", "FAM @F1@", "1 _UST married", "1 MARR Y", 1},
    {"30 married with a dated marriage", "FAM @F1@", "1 MARR\n2 DATE 1900\n1 _UST MARRIED", "1 MARR\n2 DATE 1900", 1},
    {"30 engaged and divorced", "FAM @F1@", "1 DIV\n1 _UST ENGAGEMENT\n1 _UST DIVORCED", "1 DIV Y\n1 ENGA Y", 2},
    {"30 another status", "FAM @F1@", "1 _UST COHABITATION\n1 _UST UNKNOWN", "1 NOTE STAT: COHABITATION", 2},
    {"31 adopted child", "INDI @I3@", "1 _FIL ADOPTED_CHILD", "1 NAME Kind /Ridav/\n1 FAMC @F2@\n2 PEDI adopted", 1},
    {"31 adopted child without parents", "INDI @I4@", "1 _FIL adopted_child", "1 NOTE Filiation: adopted_child", 1},
    {"31 stillborn child", "INDI @I4@", "1 DEAT\n2 DATE 1900\n1 _FIL STILLBORN_CHILD",
     "1 DEAT Y\n2 DATE 1900\n2 AGE STILLBORN", 1},
    {"31 legitimate and natural child", "INDI @I4@", "1 _FIL LEGITIMATE_CHILD\n1 _FIL NATURAL_CHILD",
     "1 NOTE Filiation: NATURAL_CHILD", 2},
    {"32 kind of a source", "SOUR @S1@", "1 TYPE Parish register\n1 TYPE Other", "1 NOTE SourceType: Parish register", 2},
    {"33 media record: form and title", "OBJE @M1@", "1 FILE a.jpg\n1 FORM jpg\n1 TITL Bild",
     "1 FILE a.jpg\n2 FORM jpg\n2 TITL Bild", 2},
    {"34 association of an event", "INDI @I4@", "1 BIRT Y\n2 ASSO @I2@\n3 TYPE INDI",
     "1 BIRT Y\n2 _ASSO @I2@\n3 RELA unknown", 2},
    {"34 association without relation", "INDI @I4@", "1 ASSO @I2@", "1 ASSO @I2@\n2 RELA unknown", 1},
};

// Rules 18 to 20 and 23 take a fact's text from its CAUS line; a death keeps CAUS, where it is a
// real cause. Rule 25 acts on exactly two TYPE lines: the first stays the type, the second becomes
// the value. With one or three the roles would be unclear, so nothing changes. Rule 30 adds no
// second marriage: a MARR line already there suffices, and only the status goes. Rule 31 keeps a
// filiation as a note when it can't become a pedigree, as for a person without FAMC, but drops
// LEGITIMATE_CHILD altogether.
TEST_F(InternationalDialects, Heredis) { Run(&TMyData::NormalizeFromHeredis, kHeredis); }

}  // namespace
}  // namespace wzk::test
