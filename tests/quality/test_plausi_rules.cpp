// The rule table of the plausibility check: per rule one small family that
// fires it and one that does not, with the exact finding texts in English
// and German.  Records are written with ";" between lines; the person
// checked is always @I1@.

#include "PlausiFixture.h"

#include "settings/Optionen.h"

namespace wzk::test {
namespace {

// One row of the rule table, run through the whole test in both languages. The last two members
// have default values, so a row that needs neither an option nor Shift simply stops after its
// German text. A row that needs Shift alone must still write nullptr for the option, as
// WrongLinkToPartner does.
struct RuleCase {
    // The id the checker knows the rule by; it serves both to look the rule up and to restrict the
    // run to it. Ids may repeat when one rule needs several fixtures: InvalidEventDate has three
    // rows, for a day past the end of April, a leap day in 1900 and a Julian date.
    const char* rule;
    // Compared exactly with the finding's Page. It does not follow from the line in node:
    // InvalidPartnerDate and WitnessEmpty both point at the family's MARR line, yet the first
    // expects page 1 and the second page 3.
    int page;            // the person editor's page of the finding
    // Compared with what NodeText makes of the finding's location. An event that occurs once is
    // written as the bare tag, such as "CHR"; the finding for a repeated birth is "BIRT#1". Rules
    // about relatives mostly leave it empty because they point at no single line.
    const char* node;    // its line: tag path ("#n" the n-th of a tag), "FAM " a family's; "" none
    // It must yield exactly one finding of this rule for @I1@, since the whole list of texts is
    // compared. It may break other rules too, as those are not run. Some rows also pin which data
    // a rule accepts: PersonTooOld counts from a christening in 1800 to a burial in 1921, with no
    // birth or death entered, and gets 121.
    const char* fires;   // records of a family where the rule fires once
    // Usually the nearest harmless neighbour of the firing records, so that the pair marks the
    // limit. For a christening after a birth on 1 January 1800, 1 January 1921 gives 121 years and
    // fires, while 31 December 1920 gives 120 and stays quiet. Dates with only a year get the
    // benefit of the doubt: a birth in 1851 is after a death on 1 May 1850, a birth in 1850 is
    // not.
    const char* quiet;   // records of one where it does not
    // The complete text, including the names, the computed ages and the part after a line break.
    // Dates appear as day.month.year here as well as in the German text, so 1 May 1850 is
    // 01.05.1850 in both. A change of wording in the translations has to be repeated here.
    const char* english;
    // Holds umlauts as UTF-8 bytes and is therefore decoded with fromUtf8; ids and node paths are
    // plain ASCII and go through fromLatin1. Reading this text as Latin-1 would break each umlaut
    // into two characters.
    const char* german;
    // A pointer to a bool member of TOptions, so that a row can name its switch without the test
    // knowing the rule. When it is set, the firing records are checked a second time with the
    // switch off and must then give nothing. With nullptr the rule has to fire under the default
    // options.
    bool TOptions::*option = nullptr;  // switched on for the case
    // Goes into TPlausiRun::ShiftHeld, so no real key is involved. When true, the firing records
    // are also checked without Shift and must then give nothing.
    bool shift = false;                // checked with a Shift key held
};

// Two persons with names and sexes, the parents' family F1 of @I1@.
#define KARL "0 @I2@ INDI;1 NAME Karl /Alt/;1 SEX M;"
// These are macros and not constants because they are joined to the neighbouring string literals
// at compile time. Each ends with ";" and leaves its record open, so a row can add further level-1
// lines directly behind it: ANNA "1 FAMS @F1@;" gives Anna a family link. Neither carries a link
// of its own; a row that needs a parent with another sex writes the whole record itself.
#define ANNA "0 @I3@ INDI;1 NAME Anna /Alt/;1 SEX F;"

// The rows do not depend on each other, since each loads its own records, so their order is free.
// The rows about future dates fire on the day after their quiet date and thus need the checker's
// "today" to be that quiet date. The leap-day rows cover both calendars: 29 February is refused
// for 1900, accepted for 2000, and accepted for 1500 and for a Julian 1700, which are leap years
// only in the Julian calendar.
const RuleCase kCases[] = {
    {"OwnParent", 22, "", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The person is their own father.", "Die Person ist ihr eigener Vater."},
    {"ParentIsOwnChild", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL ANNA
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 CHIL @I3@",
     "The father Karl Alt is also a child of the person.", "Der Vater Karl Alt ist zugleich Kind der Person."},
    {"OwnSpouse", 21, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "The person is their own partner.",
     "Die Person ist ihr eigener Partner."},
    {"OwnChild", 4, "", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "The person is their own child.", "Die Person ist ihr eigenes Kind."},
    {"MarriedOwnParent", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I2@;1 WIFE @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL
     "0 @I4@ INDI;1 NAME Paul /Neu/;1 SEX M;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I1@",
     "The person has married their own father.", "Die Person hat ihren eigenen Vater geheiratet."},
    {"MarriedOwnGrandparent", 3, "",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMC @F3@;0 @I4@ INDI;1 NAME Paul /Alt/;1 SEX M;1 FAMS @F3@;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F3@ FAM;1 HUSB @I4@;1 CHIL @I2@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I1@",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMC @F3@;0 @I4@ INDI;1 NAME Paul /Alt/;1 SEX M;1 FAMS @F3@;0 @I5@ INDI;1 NAME Max /Neu/;1 SEX M;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F3@ FAM;1 HUSB @I4@;1 CHIL @I2@;0 @F2@ FAM;1 HUSB @I5@;1 WIFE @I1@",
     "The person has married their own grandfather.",
     "Die Person hat ihren eigenen Großvater geheiratet."},
    {"MarriedOwnChild", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I2@;1 WIFE @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL "0 @I4@ INDI;1 NAME Paul /Neu/;1 SEX M;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I1@",
     "The person has married their own child:\nKarl Alt",
     "Die Person hat ihr eigenes Kind geheiratet:\nKarl Alt"},
    {"ParentSexes", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;0 @I2@ INDI;1 NAME Karl /Alt/;1 SEX F;"
     "0 @I3@ INDI;1 NAME Anna /Alt/;1 SEX M;0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL ANNA "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@",
     "Father and mother are mixed up.", "Vater und Mutter sind vertauscht."},
    {"SameFatherAndMother", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL ANNA "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@",
     "Father and mother are the same person.", "Vater und Mutter sind dieselbe Person."},
    {"MarriedWithSibling", 21, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMS @F1@;" ANNA
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;1 CHIL @I3@;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMS @F1@;" ANNA
     "0 @I4@ INDI;1 NAME Eva /Neu/;1 SEX F;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;1 CHIL @I3@;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I4@",
     "The person is the partner of their own sibling:\nAnna Alt", "Die Person ist Partner ihres eigenen Geschwisters:\nAnna Alt"},
    {"ChildIsSibling", 21, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMC @F1@;1 FAMC @F2@;0 @F1@ FAM;1 CHIL @I1@;1 CHIL @I2@;0 @F2@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMC @F1@;" ANNA "1 FAMC @F2@;0 @F1@ FAM;1 CHIL @I1@;1 CHIL @I2@;0 @F2@ FAM;1 HUSB @I1@;1 CHIL @I3@",
     "A child of the person is also their sibling:\nKarl Alt",
     "Ein Kind der Person ist zugleich ihr Geschwister:\nKarl Alt"},
    {"FatherIsSibling", 21, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "1 FAMC @F1@;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "1 FAMS @F1@;" ANNA "1 FAMC @F1@;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;1 CHIL @I3@",
     "The father is also a sibling of the person:\nKarl Alt",
     "Der Vater ist zugleich Geschwister der Person:\nKarl Alt"},
    {"MotherIsSibling", 21, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" ANNA "1 FAMC @F1@;1 FAMS @F1@;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@;1 CHIL @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" ANNA "1 FAMS @F1@;" KARL "1 FAMC @F1@;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@;1 CHIL @I2@",
     "The mother is also a sibling of the person:\nAnna Alt",
     "Die Mutter ist zugleich Geschwister der Person:\nAnna Alt"},
    {"SameSexPartnerDiffers", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 _TYPE same-sex",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I2@;1 _TYPE same-sex",
     "Partners of different sex in a same-sex partnership:\nAnna Alt",
     "Partner verschiedenen Geschlechts in gleichgeschlechtlicher Partnerschaft:\nAnna Alt"},
    {"PartnerOfSameSex", 3, "", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I2@;1 _TYPE Same-Sex",
     "The partner has the same sex:\nKarl Alt", "Der Partner hat dasselbe Geschlecht:\nKarl Alt"},
    {"DuplicateMarriage", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;1 FAMS @F2@;" ANNA
     "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;1 FAMS @F2@;" ANNA
     "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1901",
     "The same partnership is entered twice:\nAnna Alt / Anna Alt",
     "Dieselbe Partnerschaft ist doppelt eingetragen:\nAnna Alt / Anna Alt"},
    {"WrongLinkToPartner", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "The partner's record does not link back to the partnership:\nAnna Alt",
     "Der Datensatz des Partners verweist nicht auf die Partnerschaft:\nAnna Alt",
     nullptr, true},
    {"LinksToSameChild", 4, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "The same child is linked more than once:\nKarl Alt", "Dasselbe Kind ist mehrfach verknüpft:\nKarl Alt"},
    {"MultipleBirth", 1, "BIRT#1", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 BIRT;2 DATE 1851",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 DEAT;2 DATE 1851", "The event \"Birth\" is entered more than once.",
     "Das Ereignis \"Geburt\" ist mehrfach eingetragen."},
    {"MultipleDeath", 1, "DEAT#1",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1900;1 DEAT;2 DATE 1901",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 DEAT;2 DATE 1901",
     "The event \"Death\" is entered more than once.",
     "Das Ereignis \"Tod\" ist mehrfach eingetragen."},
    {"TooOldForChristening", 1, "CHR", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 CHR;2 DATE 1 JAN 1921",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 CHR;2 DATE 31 DEC 1920",
     "Christened at the age of 121 years (more than 120).", "Taufe im Alter von 121 Jahren (mehr als 120)."},
    {"TooOldForConfirmation", 1, "CONF",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 CONF;2 DATE 1 JAN 1921",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 CONF;2 DATE 31 DEC 1920",
     "Confirmed at the age of 121 years (more than 120).",
     "Konfirmation im Alter von 121 Jahren (mehr als 120)."},
    {"BirthAfterChristening", 1, "CHR", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1851;1 CHR;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 CHR;2 DATE 1 MAY 1850", "Birth (1851) after christening (01.05.1850).",
     "Geburt (1851) nach der Taufe (01.05.1850)."},
    {"BirthAfterConfirmation", 1, "CONF",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1851;1 CONF;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 CONF;2 DATE 1 MAY 1850",
     "Birth (1851) after confirmation (01.05.1850).",
     "Geburt (1851) nach der Konfirmation (01.05.1850)."},
    {"BirthAfterDeath", 1, "DEAT",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1851;1 DEAT;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 DEAT;2 DATE 1 MAY 1850",
     "Birth (1851) after death (01.05.1850).",
     "Geburt (1851) nach dem Tod (01.05.1850)."},
    {"BirthAfterBurial", 1, "BURI",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1851;1 BURI;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 BURI;2 DATE 1 MAY 1850",
     "Birth (1851) after burial (01.05.1850).",
     "Geburt (1851) nach der Beerdigung (01.05.1850)."},
    {"ChristeningAfterConfirmation", 1, "CONF",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1851;1 CONF;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;1 CONF;2 DATE 1 MAY 1850",
     "Christening (1851) after confirmation (01.05.1850).",
     "Taufe (1851) nach der Konfirmation (01.05.1850)."},
    {"ChristeningAfterDeath", 1, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BAPM;2 DATE 1851;1 DEAT;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BAPM;2 DATE 1850;1 DEAT;2 DATE 1 MAY 1850",
     "Christening (1851) after death (01.05.1850).",
     "Taufe (1851) nach dem Tod (01.05.1850)."},
    {"ChristeningAfterBurial", 1, "CHR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1851;1 BURI;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;1 BURI;2 DATE 1 MAY 1850",
     "Christening (1851) after burial (01.05.1850).",
     "Taufe (1851) nach der Beerdigung (01.05.1850)."},
    {"ConfirmationAfterDeath", 1, "CONF",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CONF;2 DATE 1851;1 DEAT;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CONF;2 DATE 1850;1 DEAT;2 DATE 1 MAY 1850",
     "Confirmation (1851) after death (01.05.1850).",
     "Konfirmation (1851) nach dem Tod (01.05.1850)."},
    {"ConfirmationAfterBurial", 1, "CONF",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CONF;2 DATE 1851;1 BURI;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CONF;2 DATE 1850;1 BURI;2 DATE 1 MAY 1850",
     "Confirmation (1851) after burial (01.05.1850).",
     "Konfirmation (1851) nach der Beerdigung (01.05.1850)."},
    {"DeathAfterBurial", 1, "DEAT",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1851;1 BURI;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1850;1 BURI;2 DATE 1 MAY 1850",
     "Death (1851) after burial (01.05.1850).",
     "Tod (1851) nach der Beerdigung (01.05.1850)."},
    {"InvalidEventDate", 1, "BIRT", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 31 APR 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 29 FEB 1500", "Invalid date: Birth [31.04.1850].",
     "Ungültiges Datum: Geburt [31.04.1850]."},
    {"InvalidEventDate", 1, "DEAT", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 29 FEB 1900",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 29 FEB 2000", "Invalid date: Death [29.02.1900].",
     "Ungültiges Datum: Tod [29.02.1900]."},
    {"InvalidEventDate", 1, "DEAT", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE @#DJULIAN@ 30 FEB 1700",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE @#DJULIAN@ 29 FEB 1700", "Invalid date: Death [30.02.1700 (Julian)].",
     "Ungültiges Datum: Tod [30.02.1700 (julianisch)]."},
    {"EventDateInFuture", 1, "BIRT", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 16 JAN 2026",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 15 JAN 2026", "Date in the future: Birth [16.01.2026].",
     "Datum in der Zukunft: Geburt [16.01.2026]."},
    {"NoGedcomEventDate", 1, "BIRT", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE (im Winter)",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE ABT 1850", "Date not convertible to GEDCOM: Birth [im Winter].",
     "Datum nicht GEDCOM-konform konvertierbar: Geburt [im Winter].", &TOptions::PlausiGedcomDatum},
    {"FatherBornAfterBirth", 1, "BIRT",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt was born (1860) after the person (1850).", "Der Vater Karl Alt wurde (1860) nach der Person (1850) geboren."},
    {"FatherBornAfterChristening", 1, "CHR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt was born (1860) after the person's christening (1850).",
     "Der Vater Karl Alt wurde (1860) nach der Taufe der Person (1850) geboren."},
    {"FatherBornAfterDeath", 1, "DEAT",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt was born (1860) after the person's death (1850).",
     "Der Vater Karl Alt wurde (1860) nach dem Tod der Person (1850) geboren."},
    {"FatherBornAfterBurial", 1, "BURI",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BURI;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BURI;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt was born (1860) after the person's burial (1850).",
     "Der Vater Karl Alt wurde (1860) nach der Beerdigung der Person (1850) geboren."},
    {"BornAfterFatherDied", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 SEP 1851;1 FAMC @F1@;" KARL "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 SEP 1850;1 FAMC @F1@;" KARL "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt died (01.01.1850) more than a year before the person's birth (01.09.1851).",
     "Der Vater Karl Alt starb (01.01.1850) mehr als ein Jahr vor der Geburt der Person (01.09.1851)."},
    {"BornAfterFatherBuried", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 SEP 1851;1 FAMC @F1@;" KARL "1 BURI;2 DATE 1 JAN 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 SEP 1850;1 FAMC @F1@;" KARL "1 BURI;2 DATE 1 JAN 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt was buried (01.01.1850) more than a year before the person's birth (01.09.1851).",
     "Der Vater Karl Alt wurde (01.01.1850) mehr als ein Jahr vor der Geburt der Person (01.09.1851) beerdigt."},
    {"MotherBornAfterBirth", 4, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "The mother Anna Alt was born (1860) after the person (1850).",
     "Die Mutter Anna Alt wurde (1860) nach der Person (1850) geboren."},
    {"MotherBornAfterChristening", 1, "CHR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "The mother Anna Alt was born (1860) after the person's christening (1850).",
     "Die Mutter Anna Alt wurde (1860) nach der Taufe der Person (1850) geboren."},
    {"MotherBornAfterDeath", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "The mother Anna Alt was born (1860) after the person's death (1850).",
     "Die Mutter Anna Alt wurde (1860) nach dem Tod der Person (1850) geboren."},
    {"MotherBornAfterBurial", 1, "BURI",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BURI;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BURI;2 DATE 1850;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "The mother Anna Alt was born (1860) after the person's burial (1850).",
     "Die Mutter Anna Alt wurde (1860) nach der Beerdigung der Person (1850) geboren."},
    {"BornAfterMotherDied", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 2 JAN 1850;1 FAMC @F1@;" ANNA "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;1 FAMC @F1@;" ANNA "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "The mother Anna Alt died (01.01.1850) before the person's birth (02.01.1850).",
     "Die Mutter Anna Alt starb (01.01.1850) vor der Geburt der Person (02.01.1850)."},
    {"BornAfterMotherBuried", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 2 JAN 1850;1 FAMC @F1@;" ANNA "1 BURI;2 DATE 1 JAN 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;1 FAMC @F1@;" ANNA "1 BURI;2 DATE 1 JAN 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "The mother Anna Alt was buried (01.01.1850) before the person's birth (02.01.1850).",
     "Die Mutter Anna Alt wurde (01.01.1850) vor der Geburt der Person (02.01.1850) beerdigt."},
    {"ChildBornBefore", 4, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1840;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1880;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "The child Karl Alt was born (1840) before the person (1850).",
     "Das Kind Karl Alt wurde (1840) vor der Person (1850) geboren."},
    {"TooYoungForChild", 4, "",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JUN 1859;0 @F1@ FAM;1 WIFE @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JAN 1860;0 @F1@ FAM;1 WIFE @I1@;1 CHIL @I2@",
     "At the birth of the child Karl Alt the person was 9 years old (less than 10).",
     "Bei der Geburt des Kindes Karl Alt war die Person 9 Jahre alt (weniger als 10)."},
    {"TooOldForChild", 4, "",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JUN 1856;0 @F1@ FAM;1 WIFE @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JUN 1856;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "At the birth of the child Karl Alt the person was 56 years old (more than 55).",
     "Bei der Geburt des Kindes Karl Alt war die Person 56 Jahre alt (mehr als 55)."},
    {"SiblingsFarApart", 21, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1 JAN 1841;0 @F1@ FAM;1 CHIL @I1@;1 CHIL @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 31 DEC 1840;0 @F1@ FAM;1 CHIL @I1@;1 CHIL @I3@",
     "The sibling Anna Alt was born 41 years apart (more than 40).", "Das Geschwister Anna Alt wurde 41 Jahre entfernt geboren (mehr als 40)."},
    {"MarriedAfterDivorce", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1901;1 DIV;2 DATE 1 MAY 1900",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;1 DIV;2 DATE 1 MAY 1900",
     "Partnership 1: marriage (1901) after divorce (01.05.1900).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: Heirat (1901) nach der Scheidung (01.05.1900).\nOtto Alt / Anna Alt"},
    {"SpousesFarApart", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" ANNA "1 BIRT;2 DATE 1 JAN 1891;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" ANNA "1 BIRT;2 DATE 31 DEC 1890;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "Partnership 1: the partners were born 91 years apart (more than 90).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: die Partner wurden 91 Jahre entfernt geboren (mehr als 90).\nOtto Alt / Anna Alt"},
    {"TooYoungToMarry", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1 JAN 1863",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1 JAN 1865",
     "Partnership 1: married at the age of 13 years (less than 15).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: Heirat im Alter von 13 Jahren (weniger als 15).\nOtto Alt / Anna Alt"},
    {"TooOldToMarry", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1 JAN 1921",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1 JAN 1920",
     "Partnership 1: married at the age of 121 years (more than 120).\nOtto Alt / ...",
     "Partnerschaft 1: Heirat im Alter von 121 Jahren (mehr als 120).\nOtto Alt / ..."},
    {"MarriedAfterDeath", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1 MAY 1900;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1901",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 1 MAY 1900;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900",
     "Partnership 1: marriage (1901) after death (01.05.1900).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: Heirat (1901) nach dem Tod (01.05.1900).\nOtto Alt / Anna Alt"},
    {"MarriedAfterBurial", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BURI;2 DATE 1 MAY 1900;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1901",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BURI;2 DATE ABT 1890;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1901",
     "Partnership 1: marriage (1901) after burial (01.05.1900).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: Heirat (1901) nach der Beerdigung (01.05.1900).\nOtto Alt / Anna Alt"},
    {"MarriedBeforeBirth", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1849",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1870",
     "Partnership 1: marriage (1849) before birth (1850).\nOtto Alt / ...",
     "Partnerschaft 1: Heirat (1849) vor der Geburt (1850).\nOtto Alt / ..."},
    {"FatherBornAfterMarriage", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 BIRT;2 DATE 1870;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1869",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 BIRT;2 DATE 1840;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1869",
     "The father Karl Alt was born (1870) after the person's marriage (1869).",
     "Der Vater Karl Alt wurde (1870) nach der Heirat der Person (1869) geboren."},
    {"MotherBornAfterMarriage", 3, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" ANNA "1 BIRT;2 DATE 1870;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1869",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" ANNA "1 BIRT;2 DATE 1840;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1869",
     "The mother Anna Alt was born (1870) after the person's marriage (1869).",
     "Die Mutter Anna Alt wurde (1870) nach der Heirat der Person (1869) geboren."},
    {"InvalidPartnerDate", 1, "FAM MARR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 31 APR 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 30 APR 1850", "Invalid date: Marriage in partnership 1 [31.04.1850].\nOtto Alt / ...",
     "Ungültiges Datum: Heirat in Partnerschaft 1 [31.04.1850].\nOtto Alt / ..."},
    {"PartnerDateInFuture", 1, "FAM MARR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 16 JAN 2026",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 15 JAN 2026",
     "Date in the future: Marriage in partnership 1 [16.01.2026].\nOtto Alt / ...",
     "Datum in der Zukunft: Heirat in Partnerschaft 1 [16.01.2026].\nOtto Alt / ..."},
    {"NoGedcomPartnerDate", 1, "FAM MARR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE (im Winter)",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE ABT 1850",
     "Date not convertible to GEDCOM: Marriage in partnership 1 [im Winter].\nOtto Alt / ...",
     "Datum nicht GEDCOM-konform konvertierbar: Heirat in Partnerschaft 1 [im Winter].\nOtto Alt / ...",
     &TOptions::PlausiGedcomDatum},
    {"PersonTooOld", 1, "BURI", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1800;1 BURI;2 DATE 1921",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1800;1 DEAT;2 DATE 1920",
     "The person reached an age of 121 years (more than 120).", "Die Person wurde 121 Jahre alt (mehr als 120)."},
    {"CallNameNotInGivenNames", 1, "NAME", "0 @I1@ INDI;1 NAME Zaza Peter /Alt/;2 GIVN Zaza Peter;2 SURN Alt;2 _RUFNAME hans;1 SEX M",
     "0 @I1@ INDI;1 NAME Hanspeter /Alt/;2 GIVN Hanspeter;2 SURN Alt;2 _RUFNAME Hans;1 SEX M",
     "The call name \"hans\" is not one of the given names \"Zaza Peter\".",
     "Der Rufname \"hans\" ist keiner der Vornamen \"Zaza Peter\".", &TOptions::PlausiRufnameInVornamen},
    {"UnknownGender", 1, "", "0 @I1@ INDI;1 NAME Otto /Alt/", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M",
     "The sex of the person is unknown.", "Das Geschlecht der Person ist unbekannt.", &TOptions::PlausiUnbekanntesGeschlecht},
    {"DuplicatePerson", 1, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;0 @I2@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;0 @I2@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 2 JAN 1850",
     "The person seems to be entered twice:\nAlt, Otto [01.01.1850]",
     "Die Person scheint doppelt eingetragen zu sein:\nAlt, Otto [01.01.1850]"},
    {"PersonWithoutLinks", 1, "", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The person has no links to other persons.", "Die Person hat keine Verbindungen zu anderen Personen.",
     &TOptions::PlausiKeineVerweise},
    {"GodparentEmpty", 1, "CHR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;2 ASSO @I2@;3 RELA Godparent;2 ASSO @I9@;3 RELA Godparent;" KARL,
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;2 ASSO @I2@;3 RELA Godparent;" KARL,
     "Godparent 2 names no person.", "Pate 2 verweist auf keine Person."},
    {"WitnessEmpty", 3, "FAM MARR",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;2 ASSO @I2@;3 RELA Witness;2 ASSO @I9@;3 RELA Witness",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;2 ASSO @I2@;3 RELA Witness",
     "Partnership with Anna Alt (1): witness 2 names no person.",
     "Partnerschaft mit Anna Alt (1): Trauzeuge 2 verweist auf keine Person."},
    {"TooManyBirthParents", 22, "",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMC @F2@;" KARL ANNA
     "0 @I4@ INDI;1 NAME Paul /Neu/;1 SEX M;0 @I5@ INDI;1 NAME Eva /Neu/;1 SEX F;"
     "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I5@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMC @F2@;2 PEDI adopted;" KARL ANNA
     "0 @I4@ INDI;1 NAME Paul /Neu/;1 SEX M;0 @I5@ INDI;1 NAME Eva /Neu/;1 SEX F;"
     "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I5@;1 CHIL @I1@",
     "The person has 2 birth fathers and 2 birth mothers.", "Die Person hat 2 leibliche Väter und 2 leibliche Mütter."},
};

// The line of a finding as the table writes it.
QString NodeText(const TNodeLocation& where)
{
    // Matches the rows whose node is "". Without this return, an empty location with no record
    // type would reach the last line and come out as a single space, which equals no row.
    if (where.IsEmpty())
        return {};
    // One entry for each step from the record down to the line, outermost first.
    QStringList steps;
    // The number is written only when it is above 0, which keeps the usual case short: a step BIRT
    // with N 0 becomes "BIRT", with N 1 it becomes "BIRT#1". A row that expects the plain tag
    // therefore also asserts that N is not positive.
    for (const TNodeStep& step : where.Path)
        steps << (step.N > 0 ? step.Tag + u'#' + QString::number(step.N) : step.Tag);
    // Deeper lines would read like "CHR/ASSO". The rows of the table all name a line directly
    // below the record, so a finding that starts to point further down shows up as a mismatch.
    const QString path = steps.join(u'/');
    // The person's own record is the normal case and gets no prefix; a MARR line of a family
    // becomes "FAM MARR". The record's id is not part of the text, so the comparison tells the
    // kind of record and the path, but not which person or family is meant.
    return where.RecordType == u"INDI" ? path : where.RecordType + u' ' + path;
}

// For each row and language: load the firing records and expect the one finding with its text,
// page and line, then take away the option or the Shift key and expect silence, then load the
// quiet records and expect silence with both in place again. The order matters, because the last
// step proves something only while the rule is really active.
TEST_F(PlausiTest, EveryRuleOfTheTableFiresOnItsFixtureAndOnlyThere)
{
    // The loop leaves the test at the first failed ASSERT, so later rows are not run after one; a
    // failed EXPECT lets it go on.
    for (const RuleCase& c : kCases) {
        // Adds the rule's id to the failure messages of this pass. Where several rows share an id,
        // the expected text in the message tells them apart.
        SCOPED_TRACE(c.rule);
        // Catches a misspelt id at once. Otherwise the run would be restricted to a rule that does
        // not exist, and the failure would look like a rule that does not fire.
        ASSERT_NE(FindPlausiRule(QString::fromLatin1(c.rule)), nullptr);
        // Built anew for each row, so neither the chosen rule nor the Shift state of one row
        // reaches the next.
        TPlausiRun run;
        // The small families are implausible in more than one way on purpose or by necessity, for
        // example a person who is their own father. Restricting the run to one rule allows the
        // exact comparison of the list below.
        run.OnlyRules = {QString::fromLatin1(c.rule)};
        // False for most rows, which shows that their rules need no Shift key.
        run.ShiftHeld = c.shift;
        // The records are loaded and checked separately for each language, so the texts are
        // compared as produced under that language and not translated afterwards. The first letter
        // of the name later selects the expected text.
        for (const char* language : {"English", "German"}) {
            // Has to come before the checks, whose texts are compared in this language.
            UseLanguage(QString::fromLatin1(language));
            // A row with an option leaves it switched on at the end of its pass; this puts it back
            // before the next pass, so no row can fire because of an earlier one.
            ResetOptionsToDefaults();
            // Must follow the reset, which would undo it. The expression reads as
            // Options().*(c.option): the member access binds tighter than the pointer-to-member
            // operator, so no brackets are needed.
            if (c.option)
                Options().*c.option = true;
            // Ends the test when the records cannot be loaded, since a check after that would say
            // nothing about this row.
            ASSERT_TRUE(Open(Lines(c.fires)));
            // Both texts take the same UTF-8 path; the English ones are plain ASCII and are not
            // changed by it.
            const QString expected = QString::fromUtf8(language[0] == 'E' ? c.english : c.german);
            // Kept as findings and not reduced to texts right away, because the rule id, page and
            // line are compared below.
            const TPlausiFindings fired = Check(QStringLiteral("@I1@"), run);
            // Compares the whole list, so a missing finding, a second one and a wrong text all
            // fail. It is an ASSERT because the lines below read At(0), which needs at least one
            // finding.
            ASSERT_EQ(Texts(fired), QStringList{expected}) << language;
            // Makes sure that the finding carries the id it was asked for by, and not just the
            // right text.
            EXPECT_EQ(fired.At(0).RuleId, QString::fromLatin1(c.rule));
            EXPECT_EQ(fired.At(0).Page, c.page);
            // A finding without a line gives "" here and matches the rows with an empty node, so a
            // rule that begins to point at a line has to be entered in the table.
            EXPECT_EQ(NodeText(fired.At(0).Node), QString::fromLatin1(c.node));
            // The short text for the list has no column in the table; it is only required to
            // exist.
            EXPECT_FALSE(fired.At(0).ListText.isEmpty());
            // The firing records are still loaded, so the option is the one thing that changes
            // between the two checks.
            if (c.option) {
                Options().*c.option = false;
                // Silence here shows that the switch really governs this rule. The added words
                // tell this failure from that of the quiet records, which has the language
                // instead.
                EXPECT_EQ(Texts(Check(QStringLiteral("@I1@"), run)), QStringList{}) << "with the option off";
                // Needed for the quiet records below. With the option still off they would give no
                // finding whatever they contain, and that check would prove nothing.
                Options().*c.option = true;
            }
            // The same idea as for the option: identical records, with only the key state changed.
            if (c.shift) {
                // Works on a copy, so that run keeps its Shift state for the check of the quiet
                // records.
                TPlausiRun noShift = run;
                noShift.ShiftHeld = false;
                EXPECT_EQ(Texts(Check(QStringLiteral("@I1@"), noShift)), QStringList{}) << "without Shift";
            }
            // Loads the counterpart under the same language, options and run, so a finding that
            // disappears does so because of the records alone.
            ASSERT_TRUE(Open(Lines(c.quiet)));
            // An empty list is expected, for this rule only; the quiet family may well be noticed
            // by others.
            EXPECT_EQ(Texts(Check(QStringLiteral("@I1@"), run)), QStringList{}) << language;
        }
    }
}

// The reader turns an underscore into the call name, so the given names are
// set after reading.
TEST_F(PlausiTest, UnderscoresInGivenNames)
{
    // The whole sequence is repeated for each language, starting from a freshly read person, so
    // the name set in the first pass cannot spoil the clean check of the second.
    for (const char* language : {"English", "German"}) {
        UseLanguage(QString::fromLatin1(language));
        // Read with a name that has no underscore, so the reader has nothing to convert and the
        // given names are just "Hans".
        ASSERT_TRUE(Open(Lines("0 @I1@ INDI;1 NAME Hans /Alt/;1 SEX M")));
        // Looked up again after each Open, since the pointer belongs to the data that was loaded
        // by it.
        TPerson* p = FindPersonById(QStringLiteral("@I1@"));
        // A set with one id keeps other findings about this lone person out of the compared list.
        const QSet<QString> only{QStringLiteral("UnderscoresInGivenNames")};
        // The baseline: the rule is silent before the name is changed, so the later finding must
        // come from the underscore.
        EXPECT_EQ(Findings(QStringLiteral("@I1@"), only), QStringList{});
        // Changes the loaded person directly and does not pass through the reader. The next check
        // has to see the new name without the records being loaded again.
        p->SetGivenNames(QStringLiteral("Hans _Peter"));
        // One finding is expected, quoting the given names in full with the underscore in place.
        // If the name had been split on the way, the quoted part would read differently.
        EXPECT_EQ(Findings(QStringLiteral("@I1@"), only),
                  QStringList{language[0] == 'E'
                                  ? QStringLiteral("The given names \"Hans _Peter\" contain an underscore; the call name "
                                                   "has a field of its own.")
                                  : QStringLiteral("Die Vornamen \"Hans _Peter\" enthalten einen Unterstrich; der Rufname "
                                                   "hat ein eigenes Feld.")});
    }
}

// Lists of more than a few children, siblings or partners are looked up
// differently; the findings are the same: each later place of a repeated
// child, each partner who is a sibling, each sibling who is a child, a
// repeated partnership once.
TEST_F(PlausiTest, WideFamiliesGiveEveryFindingOfTheRelativeRules)
{
    // Otto is a child in F1 and a partner in F2, F3 and F4. F1 holds his siblings, F2 his
    // children, and F3 and F4 are two marriages to the same sibling.
    QString records = QStringLiteral("0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;1 FAMS @F3@;1 FAMS @F4@;");
    // F1 names no parents, so the siblings are connected through their CHIL lines alone. Otto
    // himself is the first of them and must not turn up as his own sibling in the findings.
    QString parents = QStringLiteral("0 @F1@ FAM;1 CHIL @I1@;");
    // F1 and F2 are collected in strings of their own while the persons go into records. A
    // family's lines have to stay together below its level-0 line, which would fail if persons
    // were written in between.
    QString own = QStringLiteral("0 @F2@ FAM;1 HUSB @I1@;");
    // Forty persons: 10 to 29 are Otto's twenty children, 30 to 49 his twenty siblings. This makes
    // both lists long enough for the other way of looking them up.
    for (int n = 10; n < 50; ++n) {
        // Decides both the family in the person's FAMC line and the family that gets the CHIL
        // line, so the links agree in both directions.
        const bool child = n < 30;
        // The first arg fills both places marked %1, the second the family number. For n = 12 this
        // gives @I12@ named Kind12 with FAMC @F2@, for n = 35 it gives @I35@ with FAMC @F1@.
        records += QStringLiteral("0 @I%1@ INDI;1 NAME Kind%1 /Alt/;1 SEX F;1 FAMC @F%2@;").arg(n).arg(child ? 2 : 1);
        (child ? own : parents) += QStringLiteral("1 CHIL @I%1@;").arg(n);
    }
    // Plants the irregular links. Kind12 now stands in F2 three times, once from the loop and
    // twice from here, with Kind31 between the last two so that the repeats are not neighbours.
    // Kind31 is already a sibling in F1 and so becomes a child as well.
    own += QStringLiteral("1 CHIL @I12@;1 CHIL @I31@;1 CHIL @I12@;");
    // The families follow after all persons. F3 and F4 name the same two partners and have no
    // marriage line, so nothing tells them apart, and the partner Kind35 is one of the siblings.
    records += parents + own
             + QStringLiteral("0 @F3@ FAM;1 HUSB @I1@;1 WIFE @I35@;0 @F4@ FAM;1 HUSB @I1@;1 WIFE @I35@");
    // The byte array made by toUtf8 is a temporary, but it lives until the end of this statement,
    // so the pointer stays valid while Lines reads it.
    ASSERT_TRUE(Open(Lines(records.toUtf8().constData())));
    const QString otto = QStringLiteral("@I1@");
    // Three places of Kind12 give two findings, one for each repetition after the first. The round
    // brackets choose the constructor that takes a count and a value, which makes a list of two
    // equal texts. The test sets no language itself, so the English texts rely on the language in
    // force when it starts.
    EXPECT_EQ(Findings(otto, {QStringLiteral("LinksToSameChild")}),
              QStringList(2, QStringLiteral("The same child is linked more than once:\nKind12 Alt")));
    // Two again, for another reason: Kind35 is the partner in F3 and in F4, and each partnership
    // is reported for itself.
    EXPECT_EQ(Findings(otto, {QStringLiteral("MarriedWithSibling")}),
              QStringList(2, QStringLiteral("The person is the partner of their own sibling:\nKind35 Alt")));
    // Of all the children in F2 only Kind31 is also listed in F1. It stands in F2 once, hence one
    // finding.
    EXPECT_EQ(Findings(otto, {QStringLiteral("ChildIsSibling")}),
              QStringList{QStringLiteral("A child of the person is also their sibling:\nKind31 Alt")});
    // The pair F3 and F4 is reported once and not again from the side of F4. The text names the
    // partner of each of the two partnerships, here the same person twice.
    EXPECT_EQ(Findings(otto, {QStringLiteral("DuplicateMarriage")}),
              QStringList{QStringLiteral("The same partnership is entered twice:\nKind35 Alt / Kind35 Alt")});
}

// Every rule of the table is covered above or in the tests beside it.
TEST_F(PlausiTest, TheTableNamesEveryRuleOnceWithItsKey)
{
    // Collects the ids met so far while walking through PlausiRules(), the checker's own table and
    // not the cases above.
    QSet<QString> ids;
    for (const TPlausiRule& rule : PlausiRules()) {
        // Has to be tested before the insert below, or each id would find itself. Uniqueness
        // matters because both FindPlausiRule and OnlyRules address a rule by nothing but its id.
        EXPECT_FALSE(ids.contains(QString::fromLatin1(rule.Id))) << rule.Id;
        ids.insert(QString::fromLatin1(rule.Id));
        // A key that comes back unchanged counts as one without a text, so a rule whose key is
        // missing or misspelt fails here. The lookup uses the language in force; the texts of both
        // languages are compared in the table test.
        EXPECT_NE(TranslateKey(QString::fromUtf16(rule.Key)), QString::fromUtf16(rule.Key)) << rule.Id;
    }
}

}  // namespace
}  // namespace wzk::test
