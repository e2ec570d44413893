// The German programs' lines into the program's forms, one case per rule of
// each program: a record's lines before and after with the changes counted,
// and a second run that changes nothing.  Language keys show as themselves
// (no language file is loaded).

#include "DialectCases.h"

#include "importers/DialectRules.h"
#include "services/Language.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Runs the normalisers of German genealogy programs over tables of small records and then tests
// the rule walk beneath them. A table and a member pointer go to RunCases of the base fixture, and
// each row names the record by type and id. Two tests stand outside this scheme: the Ages task,
// whose result lands in another record, and the tally, which applies its own small rule tables
// through ApplyDialectRules. Many expected orders follow from the walk going from the last line
// up, so lines moved to a common place often come out reversed.
class DialectRules : public DialectRuleTest {};

// The two places of a source show the order of work: Bonn is put before the title first and
// K\xC3\xB6ln before that, while the note appends them and keeps Bonn first. Both effects together
// count as one change. An AGE is treated by its content: stillborn stays an AGE in upper case, 35y
// becomes a note. PHON and EMAIL leave the address from the last line up, so EMAIL ends before
// PHON.
const RuleCase kPcAhnen[] = {
    {"empty events occurred", "INDI @I3@", "1 BIRT\n1 DEAT\n2 DATE 1950", "1 BIRT Y\n1 DEAT\n2 DATE 1950", 1},
    {"places of a source before its title", "SOUR @S1@",
     "1 TITL Kirchenbuch\n1 DATA\n2 EVEN\n3 PLAC Bonn\n2 EVEN\n3 PLAC K\xC3\xB6ln",
     "1 TITL K\xC3\xB6ln Bonn Kirchenbuch\n1 NOTE SourcePlace: Bonn|SourcePlace: K\xC3\xB6ln", 1},
    {"certificates into the note", "INDI @I3@", "1 BIRT\n2 _URKU Nr. 5", "1 BIRT\n2 NOTE Certificates: Nr. 5", 1},
    {"stillborn upper-cased", "INDI @I3@", "1 DEAT\n2 AGE stillborn", "1 DEAT\n2 AGE STILLBORN", 1},
    {"age as a note of the event", "INDI @I3@", "1 DEAT\n2 AGE 35y", "1 DEAT\n2 NOTE AGE: 35 Years", 1},
    {"divorce beside the marriage", "FAM @F1@", "1 MARR\n2 DATE 1900\n2 DIV\n3 DATE 1910",
     "1 MARR\n2 DATE 1900\n1 DIV\n2 DATE 1910", 1},
    {"note of a place to the event", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 NOTE am Rhein",
     "1 BIRT\n2 PLAC Bonn\n2 NOTE am Rhein", 1},
    {"contact lines beside the address", "INDI @I3@", "1 RESI\n2 ADDR Bonn\n3 PHON 0228\n3 EMAIL a@b",
     "1 RESI\n2 ADDR Bonn\n2 EMAIL a@b\n2 PHON 0228", 2},
    {"godparents replace earlier ones", "INDI @I3@", "1 CHR\n2 _GODP alt\n2 GODP Hans",
     "1 CHR\n2 _GODP Hans", 1},
    {"source text as title", "SOUR @S1@", "1 TEXT Kirchenbuch", "1 TITL Kirchenbuch", 1},
    {"source text beside a title stays", "SOUR @S1@", "1 TITL Buch\n1 TEXT Auszug", "1 TITL Buch\n1 TEXT Auszug", 0},
};
TEST_F(DialectRules, PcAhnen) { RunCases(&TMyData::NormalizeFromPcAhnen, kPcAhnen); }

// The literal is split after \x9F because the following e is a hex digit and would be read as part
// of the escape; the same holds for \xA4 before cker further down. Of repeated FAMS links the
// first one stays, so the order of the families is kept. A _LEBENSORT makes a residence if there
// is none, but beside a RESI with another place it becomes a note, so that the known place is not
// overwritten.
const RuleCase kAhnenforscher[] = {
    {"repeated family links", "INDI @I3@", "1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F1@", "1 FAMS @F1@\n1 FAMS @F2@", 1},
    {"married name", "INDI @I3@", "1 NAME Eva /Kozir/\n1 _HEIRATNAME M\xC3\xBCller",
     "1 NAME Eva /Kozir/\n2 _MARNM M\xC3\xBCller", 1},
    {"empty married name goes", "INDI @I3@", "1 _HEIRATNAME", "", 1},
    {"place of living into the residence", "INDI @I3@", "1 _LEBENSORT Bonn", "1 RESI\n2 PLAC Bonn", 1},
    {"place of living beside another place", "INDI @I3@", "1 RESI\n2 PLAC K\xC3\xB6ln\n1 _LEBENSORT Bonn",
     "1 RESI\n2 PLAC K\xC3\xB6ln\n2 NOTE Bonn", 1},
    {"miscellaneous text as note", "INDI @I3@", "1 _DIVERSES\n2 TITL Konfirmation\n2 NOTE in Bonn",
     "1 NOTE Konfirmation|in Bonn", 1},
    {"free-text address into the residence", "INDI @I3@",
     "1 ADDR \n2 ADR1 Hauptstra\xC3\x9F" "e 5\n2 CITY Bonn",
     "1 RESI\n2 ADDR Hauptstra\xC3\x9F" "e 5\n3 CITY Bonn", 2},
    {"FORM below FILE", "INDI @I3@", "1 OBJE\n2 FILE a.jpg\n2 FORM jpg", "1 OBJE\n2 FILE a.jpg\n3 FORM jpg", 1},
    {"empty marriage occurred", "FAM @F1@", "1 MARR", "1 MARR Y", 1},
};
TEST_F(DialectRules, Ahnenforscher) { RunCases(&TMyData::NormalizeFromAhnenforscher, kAhnenforscher); }

// The place of a TEXT among the lines decides which fact it belongs to, here the BIRT above it.
// With two texts b reaches the note first and a is appended, which gives b|a. A note with the
// value @N1@ is a link, and text added to it would destroy the link, so the fact gets a second
// NOTE.
const RuleCase kAhnenChronikTexts[] = {
    {"text into the fact before it", "INDI @I3@", "1 BIRT\n2 DATE 1900\n1 TEXT zu Hause\n2 SOUR @S1@",
     "1 BIRT\n2 DATE 1900\n2 SOUR @S1@\n2 NOTE zu Hause", 1},
    {"two texts", "INDI @I3@", "1 BIRT\n1 TEXT a\n1 TEXT b", "1 BIRT\n2 NOTE b|a", 2},
    {"a linked note is not extended", "INDI @I3@", "1 BIRT\n2 NOTE @N1@\n1 TEXT a",
     "1 BIRT\n2 NOTE @N1@\n2 NOTE a", 1},
};
TEST_F(DialectRules, AhnenChronikTexts) { RunCases(&TMyData::NormalizeFromAhnenChronikTexts, kAhnenChronikTexts); }

// Several rules depend on the level: SITE and ASSO are treated differently directly below the
// record and below a fact. SITE becomes RESI at level 1 and stays at level 2; ASSO stays at level
// 1 and becomes _ASSO at level 2. An OCCU without value takes its text from CAUS or from a note of
// one line, but a|b has two lines and stays a note. A PLAC already in the record's note is not
// written again, yet its removal counts, as does that of the empty PLAC: 2.
const RuleCase kAhnenChronik[] = {
    {"change date of a fact", "INDI @I3@", "1 BIRT\n2 CHAN\n3 DATE 1 JAN 2000\n1 CHAN", "1 BIRT\n1 CHAN", 1},
    {"SITE as residence", "INDI @I3@", "1 SITE Bonn\n2 SITE x", "1 RESI Bonn\n2 SITE x", 1},
    {"association of a fact", "INDI @I3@", "1 ASSO @I1@\n1 BIRT\n2 ASSO @I2@", "1 ASSO @I1@\n1 BIRT\n2 _ASSO @I2@", 1},
    {"place of the record into its note", "INDI @I3@", "1 NOTE PLAC: Bonn\n1 PLAC Bonn\n1 PLAC",
     "1 NOTE PLAC: Bonn", 2},
    {"occupation text from the cause", "INDI @I3@", "1 OCCU\n2 CAUS B\xC3\xA4" "cker\n1 CHAN",
     "1 OCCU B\xC3\xA4" "cker", 1},
    {"occupation text from a short note", "INDI @I3@", "1 OCCU\n2 NOTE B\xC3\xA4" "cker", "1 OCCU B\xC3\xA4" "cker", 1},
    {"occupation keeps a note of two lines", "INDI @I3@", "1 OCCU\n2 NOTE a|b", "1 OCCU\n2 NOTE a|b", 0},
    {"empty occupation goes", "INDI @I3@", "1 OCCU", "", 1},
    {"note record from title and text", "NOTE @N2@", "1 TITL Taufe\n1 TEXT in Bonn", "", 2},
    {"FORM and TITL below FILE", "OBJE @O1@", "1 FILE a.jpg\n1 FORM jpg\n1 TITL Bild",
     "1 FILE a.jpg\n2 FORM jpg\n2 TITL Bild", 2},
};
TEST_F(DialectRules, AhnenChronik) { RunCases(&TMyData::NormalizeFromAhnenChronik, kAhnenChronik); }

// A family without a marriage gets MARR Y. The other FAM rows therefore hold a MARR or a _LIV; a
// new row without either would see an additional line and change. _TITL3 repeats the Dr. already
// in the title, so its text is not added again, but its removal is counted. TIME moves to the note
// when it stands below the event and stays when it stands below DATE. Citation text is joined only
// to a SOUR that holds text, since a value such as @S1@ is a link.
const RuleCase kProGen[] = {
    {"suffix below the name", "INDI @I3@", "1 NAME Karl /Ridav/\n1 NSFX jun.", "1 NAME Karl /Ridav/\n2 NSFX jun.", 1},
    {"patronymics as nickname", "INDI @I3@", "1 NAME Karl\n1 _PATR Ivanovich\n1 _PATR Petrov",
     "1 NAME Karl\n2 NICK Petrov, Ivanovich", 2},
    {"religious marriage", "FAM @F1@", "1 MARR Y\n1 ORDI", "1 MARR Y\n1 MARR\n2 TYPE Reli", 1},
    {"time into the note", "INDI @I3@", "1 BIRT\n2 TIME 10:00\n2 DATE 1900\n3 TIME 11:00",
     "1 BIRT\n2 DATE 1900\n3 TIME 11:00\n2 NOTE TIME: 10:00", 1},
    {"further titles", "INDI @I3@", "1 TITL Dr.\n1 _TITL2 med.\n1 _TITL3 Dr.", "1 TITL Dr. med.", 2},
    {"record numbers outside persons", "FAM @F1@", "1 MARR Y\n1 RFN 12", "1 MARR Y", 1},
    {"record number of a citation", "INDI @I3@", "1 REFN 4\n1 BIRT\n2 SOUR Kirchenbuch\n3 REFN 17",
     "1 REFN 4\n1 BIRT\n2 SOUR Kirchenbuch, AktenNr 17", 1},
    {"citation text", "INDI @I3@", "1 BIRT\n2 SOUR Buch\n3 TEXT S. 5\n2 SOUR @S1@\n3 TEXT S. 6",
     "1 BIRT\n2 SOUR Buch|S. 5\n2 SOUR @S1@\n3 TEXT S. 6", 1},
    {"comment, church, permission", "FAM @F1@", "1 MARR Y\n1 _COMM a\n1 _CHUR b\n1 _PERM c",
     "1 MARR Y\n1 NOTE a\n1 ADDR b\n1 EVEN c\n2 TYPE _PERM", 3},
    {"cohabitation", "FAM @F1@", "1 _LIV\n2 DATE 1900", "1 EVEN\n2 DATE 1900\n2 TYPE Cohabitation", 1},
    {"family without marriage", "FAM @F1@", "1 HUSB @I1@", "1 HUSB @I1@\n1 MARR Y", 1},
};
TEST_F(DialectRules, ProGen) { RunCases(&TMyData::NormalizeFromProGen, kProGen); }

// Both _DOC lines share one OBJE, and the last is entered first, so brief stands before scan.JPG.
// FORM is the file extension in lower case, jpg for scan.JPG, and unknown for a name without one.
// Three lines of a person go without replacement and leave an empty record, with one change for
// each. In a media link TITL moves below FILE along with FORM.
const RuleCase kGenprofi[] = {
    {"unknown sex", "INDI @I3@", "1 SEX ?", "1 SEX U", 1},
    {"pictures and relatives go", "INDI @I3@", "1 PHOT a\n1 FATH b\n1 SIST c", "", 3},
    {"submitter details go", "SUBM @U1@", "1 NAME Hans\n1 COPR x\n1 CTRY y", "1 NAME Hans", 2},
    {"document as media link", "INDI @I3@", "1 BIRT\n2 _DOC scan.JPG\n2 _DOC brief",
     "1 BIRT\n2 OBJE\n3 FILE brief\n4 FORM unknown\n3 FILE scan.JPG\n4 FORM jpg", 2},
    {"FORM and TITL below FILE", "INDI @I3@", "1 OBJE\n2 FILE a.jpg\n2 FORM jpg\n2 TITL Bild",
     "1 OBJE\n2 FILE a.jpg\n3 FORM jpg\n3 TITL Bild", 2},
    {"text repeating its note", "INDI @I3@", "1 NOTE abc\n2 TEXT abc", "1 NOTE abc", 1},
    {"place of the person into the residence", "INDI @I3@", "1 PLAC Bonn", "1 RESI\n2 PLAC Bonn", 1},
    {"name title as prefix", "INDI @I3@", "1 NAME Karl\n2 TITL Dr.", "1 NAME Karl\n2 NPFX Dr.", 1},
    {"title of the publisher to the source", "SOUR @S1@", "1 PUBL Verlag\n2 TITL Buch",
     "1 PUBL Verlag\n1 TITL Buch", 1},
};
TEST_F(DialectRules, GenprofiStammbaum) { RunCases(&TMyData::NormalizeFromGenprofiStammbaum, kGenprofi); }

// The quoted part is a nickname only if it stands before the surname's slash; a quote inside the
// slashes is part of the surname and stays, with no change counted. Taking out "Kalle" also closes
// the gap, so one space remains between Karl and Otto.
const RuleCase kGp96[] = {
    {"quoted nickname", "INDI @I3@", "1 NAME Karl \"Kalle\" Otto /Ridav/",
     "1 NAME Karl Otto /Ridav/\n2 NICK Kalle", 1},
    {"quote after the slash", "INDI @I3@", "1 NAME Karl /Ridav \"x\"/", "1 NAME Karl /Ridav \"x\"/", 0},
    {"age as a note", "INDI @I3@", "1 DEAT\n2 AGE 35y", "1 DEAT\n2 NOTE AGE: 35 Years", 1},
    {"submitter comment", "SUBM @U1@", "1 COMM Hallo", "1 NOTE Hallo", 1},
    {"residence and place of citizenship", "INDI @I3@", "1 WORT Bonn\n1 BORT Z\xC3\xBCrich",
     "1 RESI Bonn\n1 EVEN Z\xC3\xBCrich\n2 TYPE _BUERGERORT", 2},
};
TEST_F(DialectRules, Gp96Std) { RunCases(&TMyData::NormalizeFromGp96Std, kGp96); }

// Leading 00 parts are cut from a date as long as something follows: 00 00 1850 becomes 1850,
// while a lone 00 stays. Of a RELA the part after = and before the slash is kept, so
// Pate=Taufpate/x gives Taufpate, and a value without = is left alone. A SUBM holding a link
// stays, one holding a name goes.
const RuleCase kGfAhnen[] = {
    {"submitter text in a person", "INDI @I3@", "1 SUBM Hans\n1 SUBM @U1@", "1 SUBM @U1@", 1},
    {"day and month unknown", "INDI @I3@", "1 BIRT\n2 DATE 00 00 1850\n1 DEAT\n2 DATE 00", "1 BIRT\n2 DATE 1850\n1 DEAT\n2 DATE 00", 1},
    {"relation after =", "INDI @I3@", "1 ASSO @I1@\n2 RELA Pate=Taufpate/x\n1 ASSO @I2@\n2 RELA Zeuge",
     "1 ASSO @I1@\n2 RELA Taufpate\n1 ASSO @I2@\n2 RELA Zeuge", 1},
};
TEST_F(DialectRules, GfAhnen) { RunCases(&TMyData::NormalizeFromGfAhnen, kGfAhnen); }

// The note of the source already holds DATE: 1900, so the DATE line goes without the text being
// added twice.
const RuleCase kAdam[] = {
    {"place of the person into the residence", "INDI @I3@", "1 PLAC Bonn", "1 RESI\n2 PLAC Bonn", 1},
    {"date of a source into its note", "SOUR @S1@", "1 NOTE DATE: 1900\n1 DATE 1900", "1 NOTE DATE: 1900", 1},
};
TEST_F(DialectRules, Adam) { RunCases(&TMyData::NormalizeFromAdam, kAdam); }

// A NAME below a NAME is lifted to a name of its own at level 1. Its TYPE is rewritten to variant
// and the value is repeated as SURN, all of it counted as one change.
const RuleCase kRsAhnen[] = {
    {"health and type notes go", "INDI @I3@", "1 HEAL gut\n1 EVEN\n2 TYPE x\n3 NOTE y", "1 EVEN\n2 TYPE x", 2},
    {"nickname into the name", "INDI @I3@", "1 NAME Karl\n1 NICK Kalle", "1 NAME Karl\n2 NICK Kalle", 1},
    {"name variant", "INDI @I3@", "1 NAME Karl /Ridav/\n2 NAME Ridaw\n3 TYPE VARIATION",
     "1 NAME Karl /Ridav/\n1 NAME Ridaw\n2 TYPE variant\n2 SURN Ridaw", 1},
};
TEST_F(DialectRules, RsAhnen) { RunCases(&TMyData::NormalizeFromRsAhnen, kRsAhnen); }

// The letters of _REL are read one by one and without regard to case. In az the a sets PEDI
// adopted and the z puts Zwilling into the status note. A k marks a stepchild: PEDI birth goes and
// the CHIL line in the family gets _MREL and _FREL step. In KK the first letter sets the relation
// and the second can only be written as the word Stiefkind. If the family record is not there, as
// with @F7@, the relation has no place to go and PEDI stays.
const RuleCase kGesw2[] = {
    {"book number of a citation", "INDI @I3@", "1 BIRT\n2 SOUR @S1@\n3 _BUCH 4",
     "1 BIRT\n2 SOUR @S1@\n3 NOTE _BUCH: 4", 1},
    {"group numbers go", "INDI @I3@", "1 _GRUPPE 1\n1 ARFN 2", "", 2},
    {"ancestor number", "INDI @I3@", "1 _AHNNR 12", "1 REFN 12", 1},
    {"alias as a variant name", "INDI @I3@", "1 ALIA Kalle", "1 NAME Kalle\n2 TYPE variant", 1},
    {"surname variant", "INDI @I3@", "1 _SURN Ridaw", "1 NAME /Ridaw/\n2 TYPE unified\n2 SURN Ridaw", 1},
    {"home place", "INDI @I3@", "1 _NOTH Bonn", "1 FACT Bonn\n2 TYPE Heimatort", 1},
    {"godfather link and text", "INDI @I3@", "1 _GODF @I1@\n1 _GODF Hans",
     "1 CHR\n2 _GODP Hans\n2 _ASSO @I1@\n3 RELA Godparent", 2},
    {"religion below a cause", "INDI @I3@", "1 DEAT\n2 CAUS x\n3 RELI rk", "1 DEAT\n2 CAUS x\n2 RELI rk", 1},
    {"marriage witness", "FAM @F1@", "1 _WITN Hans", "1 MARR\n2 _WITN Hans", 1},
    {"details below a place", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 CAUS x\n3 PAGE 5",
     "1 BIRT\n2 PLAC Bonn\n2 NOTE PAGE: 5\n2 CAUS x", 2},
    {"note below a place, place of two lines", "INDI @I3@", "1 BIRT\n2 PLAC Bonn|am Rhein\n3 NOTE alt",
     "1 BIRT\n2 PLAC Bonn\n2 NOTE alt|am Rhein", 2},
    {"residence value", "INDI @I3@", "1 RESI Bonn", "1 RESI\n1 NOTE Bonn", 1},
    {"details below a date", "INDI @I3@", "1 BIRT\n2 DATE 1900\n3 NOTE n", "1 BIRT\n2 DATE 1900\n2 NOTE n", 1},
    {"unknown day", "INDI @I3@", "1 BIRT\n2 DATE 00 1850", "1 BIRT\n2 DATE 1850", 1},
    {"citation details", "INDI @I3@", "1 BIRT\n2 SOUR Buch\n3 PAGE 5\n3 RFN 7",
     "1 BIRT\n2 SOUR Buch\n3 NOTE RFN.GES: 7, PAGE.GES: 5", 2},
    {"age", "INDI @I3@", "1 DEAT\n2 AGE 35y", "1 DEAT\n2 NOTE AGE: 35 Years", 1},
    {"qualifier code", "INDI @I3@", "1 BIRT\n2 DATE 00 1850\n2 QUAY >", "1 BIRT\n2 DATE from 1850", 3},
    {"suffix as name note", "INDI @I3@", "1 NAME Karl\n1 NSFX jun.", "1 NAME Karl\n2 NOTE jun.", 1},
    {"partner lines", "FAM @F1@", "1 HUSB @I1@\n2 _NR 1\n2 _NAM Ridav\n1 NMR 2", "1 HUSB @I1@", 3,
     "INDI @I1@", "1 NAME Karl /Ridav/\n2 GIVN Karl\n2 SURN Ridav\n2 _MARNM Ridav\n1 SEX M\n1 FAMS @F1@"},
    {"links made two-sided", "FAM @F1@", "1 HUSB @I1@\n1 CHIL @I2@", "1 HUSB @I1@\n1 CHIL @I2@", 1,
     "INDI @I2@", "1 NAME Eva /Kozir/\n1 FAMS @F1@\n1 FAMC @F1@"},
    {"partnership status of both", "FAM @F1@", "1 HUSB @I1@\n2 _ZVST verh.\n1 WIFE @I2@\n2 _ZVST verh.",
     "1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE _ZVST: verh. (HUSB), verh. (WIFE)", 2},
    {"research task", "INDI @I3@", "1 _TODO Kirchenbuch\n1 CHAN\n2 DATE 1 JAN 2000",
     "1 _TODO\n2 PRTY 5\n2 STAT open\n2 DATE 1 JAN 2000\n2 DESC Kirchenbuch\n1 CHAN\n2 DATE 1 JAN 2000", 1},
    {"child status", "INDI @I3@", "1 FAMC @F1@\n1 _REL az", "1 FAMC @F1@\n2 PEDI adopted\n1 NOTE Status: Zwilling", 1},
    {"stepchild of both parents", "INDI @I3@", "1 FAMC @F1@\n2 PEDI birth\n1 _REL kz",
     "1 FAMC @F1@\n1 NOTE Status: Zwilling", 1, "FAM @F1@",
     "1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _MREL step\n2 _FREL step",
     "1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@"},
    {"a second stepchild letter as a word", "INDI @I3@", "1 FAMC @F1@\n1 _REL KK",
     "1 FAMC @F1@\n1 NOTE Status: Stiefkind", 1, "FAM @F1@",
     "1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _MREL step\n2 _FREL step",
     "1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@"},
    {"stepchild without its family record", "INDI @I3@", "1 FAMC @F7@\n2 PEDI birth\n1 _REL k",
     "1 FAMC @F7@\n2 PEDI birth", 1},
    // The status line is walked before the family link that adds the CHIL:
    // the relation waits for it.
    {"stepchild the family does not list yet", "INDI @I3@", "1 FAMC @F1@\n2 PEDI birth\n1 _REL k", "1 FAMC @F1@", 2,
     "FAM @F1@", "1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _MREL step\n2 _FREL step", "1 HUSB @I1@\n1 WIFE @I2@"},
    {"status texts of the partners", "FAM @F1@", "1 _ZVMA ledig\n1 _ZVWI verw.",
     "1 NOTE _ZVST: ledig (HUSB), verw. (WIFE)", 2},
    {"time of a change date", "INDI @I3@", "1 CHAN\n2 DATE 1 JAN 2000\n3 TIME 1:00\n3 _TIME 10:00",
     "1 CHAN\n2 DATE 1 JAN 2000\n3 TIME 10:00", 0},
    {"time of an event", "INDI @I3@", "1 BIRT\n2 DATE 1900\n3 _TIME 10:00\n2 TIME 11:00",
     "1 BIRT\n2 DATE 1900\n2 NOTE TIME: 11:00|TIME: 10:00", 2},
    {"tabs in a note", "INDI @I3@", "1 NOTE a\tb", "1 NOTE a  b", 1},
    {"address lines", "INDI @I3@", "1 RESI\n2 ADDR Bonn\n3 ADR1 a\n3 ADR3 c", "1 RESI\n2 ADDR Bonn|a|c", 1},
};
// Rows with more fields also check a second record: its name, its lines afterwards and, where
// given, its lines before. They are needed because rules here reach across links: a partner's _NAM
// becomes _MARNM in the person's name, and a CHIL without a link back gives the child a FAMC. The
// count of such a row covers both records. The _TIME of a change date replaces the TIME beside it
// without being counted.
TEST_F(DialectRules, Gesw2) { RunCases(&TMyData::NormalizeFromGesw2, kGesw2); }

// Notes of a place record are merged in their original order, a|b|c, and count once however many
// there are. Nicknames are joined by spaces after their slashes are cut off. A residence value
// becomes the PLAC if none is there and otherwise the ADDR, and Y is no text to be moved. An IDNO
// without TYPE becomes a REFN, one with a TYPE keeps its tag.
const RuleCase kAges[] = {
    {"notes of a place record", "_LOC @L1@", "1 NAME Bonn\n1 NOTE a\n1 NOTE b\n1 NOTE c", "1 NAME Bonn\n1 NOTE a|b|c", 1},
    {"residence value", "INDI @I3@", "1 RESI Bonn\n1 RESI Am Markt\n2 PLAC Bonn\n1 RESI Y",
     "1 RESI\n2 PLAC Bonn\n1 RESI\n2 PLAC Bonn\n2 ADDR Am Markt\n1 RESI Y", 2},
    {"age", "INDI @I3@", "1 DEAT\n2 AGE 35y", "1 DEAT\n2 NOTE AGE: 35 Years", 1},
    {"agency", "INDI @I3@", "1 BIRT\n2 AGNC Amt", "1 BIRT\n2 NOTE AGNC.Ages: Amt", 1},
    {"nicknames merged", "INDI @I3@", "1 NAME Karl\n2 NICK //Kalle//\n2 NICK Kai\n2 NICK K.",
     "1 NAME Karl\n2 NICK Kalle Kai K.", 1},
    {"not married", "FAM @F1@", "1 MARR\n2 DATE NOT MARRIED", "1 MARR\n2 _STAT NOT MARRIED", 1},
    {"religion of the family", "FAM @F1@", "1 MARR\n2 TYPE reli\n1 RELI rk", "1 MARR\n2 TYPE reli\n2 RELI rk", 1},
    {"empty religion of a person", "INDI @I3@", "1 RELI", "", 1},
    {"identity number", "INDI @I3@", "1 IDNO 5\n1 IDNO 6\n2 TYPE x", "1 REFN 5\n1 IDNO 6\n2 TYPE x", 1},
    {"primary marker", "INDI @I3@", "1 OBJE\n2 _PRI", "1 OBJE\n2 _PRIM Y", 1},
    {"distinct persons", "INDI @I3@", "1 ASSO @I1@\n2 RELA DISTINCT_FROM", "", 1},
};
TEST_F(DialectRules, Ages) { RunCases(&TMyData::NormalizeFromAges, kAges); }

// The table form does not fit here, because the normaliser is called on the task and the lines
// appear in the person that the task names.
TEST_F(DialectRules, AgesTaskBecomesTaskOfThePerson)
{
    TMyData* task = AllData->NewRecord(QStringLiteral("_TASK"), QStringLiteral("@T1@"));
    // _REC below _AUTO names the receiving person. The title becomes DESC, the text becomes NOTE
    // without its markup, and _PRIO 3 comes out as PRTY 8.
    BuildTree(task, QStringLiteral("1 _AUTO\n2 _REC @I3@\n1 TITL Kirchenbuch\n1 TEXT <b>Bonn</b>\n1 _PRIO 3"));
    // The person has to exist before the task is normalised, otherwise @I3@ leads nowhere.
    AddPerson("@I3@", "1 SEX M");
    ImportChangeCount = 0;
    EXPECT_TRUE(task->NormalizeFromAges());
    EXPECT_EQ(ImportChangeCount, 1);
    const QString dump = DumpTree(AllData->GetRecord(QStringLiteral("INDI"), QStringLiteral("@I3@")));
    // The task brings no date of its own, so the comparison stops after the DATE tag and leaves
    // its value open. The person's own line must still stand before the new task.
    EXPECT_TRUE(dump.startsWith(QStringLiteral("1 SEX M\n1 _TODO\n2 DESC Kirchenbuch\n2 NOTE Bonn\n2 PRTY 8\n2 STAT open\n2 DATE ")))
        << dump.toStdString();
}

// The walk tallies each rule's changes, table by table; changes of
// a rule run inside another rule's action are the inner rule's.
namespace tally {
using namespace dialect;
// Raises the counter itself while its rule is entered with 0. The tally can get this right only by
// watching how far the counter moves during the action, not by adding up the numbers in the table.
TRuleResult CountTwo(TMyData*)
{
    ImportChangeCount += 2;
    return TRuleResult::Keep;
}
// The last field is what the walk counts when the rule applies, here 1 for a deleted line.
const TDialectRule kInner[] = {{u"NOTE", nullptr, DeleteLine, 1}};
// Starts a second walk from inside an action, over the lines below the matched one. Its deletions
// raise the same counter while the outer rule is still running, so they must not be charged to the
// outer rule as well.
TRuleResult RunInner(TMyData* n)
{
    // Goes downwards because a deletion shifts the later lines: with two NOTE lines, deleting
    // index 0 first would move the second to 0, and index 1 would find nothing.
    for (int i = n->ChildCount() - 1; i >= 0; --i)
        if (ApplyDialectRules(n->GetChild(i), kInner))
            n->DeleteChildAt(i);
    // The matched line itself stays; DEAT is still in the dump at the end, without its notes.
    return TRuleResult::Stop;
}
// DEAT counts 1 for itself besides what its action causes, so the test can tell the outer share
// from the inner one.
const TDialectRule kOuter[] = {
    {u"BIRT", nullptr, CountTwo, 0},
    {u"DEAT", nullptr, RunInner, 1},
    {u"SEX", nullptr, DeleteLine, 0},  // a rule that counts nothing gets no line
};
// A table of its own, applied in a second call, to show that the tally goes on across calls.
const TDialectRule kLast[] = {{u"BURI", nullptr, DeleteLine, 1}};
}  // namespace tally

TEST_F(DialectRules, EveryRuleChangeIsTallied)
{
    TMyData* p = Record(QStringLiteral("INDI @I3@"));
    // BURI has no rule in kOuter and passes the first walk untouched. Its two lines fall to kLast.
    BuildTree(p, QStringLiteral("1 BIRT\n1 BIRT\n1 SEX M\n1 DEAT\n2 NOTE a\n2 NOTE b\n1 BURI\n1 BURI"));
    // The tally outlives a single walk, so rules applied earlier would otherwise appear in the
    // lines below.
    ResetRuleChanges();
    ImportChangeCount = 0;
    (void)dialect::ApplyDialectRules(p, tally::kOuter);
    (void)dialect::ApplyDialectRules(p, tally::kLast);
    EXPECT_EQ(DumpTree(p), QStringLiteral("1 BIRT\n1 BIRT\n1 DEAT"));
    EXPECT_EQ(ImportChangeCount, 9);
    // The total is now 12, of which the rules explain 9; the remaining 3 must appear in the
    // closing line for other changes.
    ImportChangeCount += 3;  // changes outside the tables
    // The numbers in a line are the changes and the rule's position in its table, counted from 1:
    // DEAT is the second rule of kOuter and changed 1. NOTE comes before BIRT because the walk
    // reaches DEAT first, and the inner table makes its changes before the action of DEAT has
    // returned.
    EXPECT_EQ(RuleChangeLines(ImportChangeCount),
              // Tables in the order they first changed something (the walk
              // goes from the last line up), their rules in table order.
              QStringList({TranslateKeyIntIntText(QStringLiteral("RuleChanges"), 2, 1, QStringLiteral("NOTE")),
                           TranslateKeyIntIntText(QStringLiteral("RuleChanges"), 4, 1, QStringLiteral("BIRT")),
                           TranslateKeyIntIntText(QStringLiteral("RuleChanges"), 1, 2, QStringLiteral("DEAT")),
                           TranslateKeyIntIntText(QStringLiteral("RuleChanges"), 2, 1, QStringLiteral("BURI")),
                           TranslateKeyCount(QStringLiteral("OtherImportChanges"), 3)}));
    ResetRuleChanges();
    // With no rule tallied the list stays empty, even though 5 changes are reported; they are not
    // listed as other changes.
    EXPECT_TRUE(RuleChangeLines(5).isEmpty());
}

}  // namespace
}  // namespace wzk::test
