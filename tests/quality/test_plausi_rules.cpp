// The rule table of the plausibility check: per rule one small family that
// fires it and one that does not, with the exact finding texts in English
// and German.  Records are written with ";" between lines; the person
// checked is always @I1@.

#include "PlausiFixture.h"

#include "settings/Optionen.h"

namespace wzk::test {
namespace {

struct RuleCase {
    const char* rule;
    const char* fires;   // records of a family where the rule fires once
    const char* quiet;   // records of one where it does not
    const char* english;
    const char* german;
    bool TOptions::*option = nullptr;  // switched on for the case
};

// Two persons with names and sexes, the parents' family F1 of @I1@.
#define KARL "0 @I2@ INDI;1 NAME Karl /Alt/;1 SEX M;"
#define ANNA "0 @I3@ INDI;1 NAME Anna /Alt/;1 SEX F;"

const RuleCase kCases[] = {
    {"OwnParent", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The person is their own father.", "Die Person ist ihr eigener Vater."},
    {"ParentIsOwnChild",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL ANNA
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 CHIL @I3@",
     "The father Karl Alt is also a child of the person.", "Der Vater Karl Alt ist zugleich Kind der Person."},
    {"OwnChild", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "The person is their own child.", "Die Person ist ihr eigenes Kind."},
    {"MarriedOwnParent",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I2@;1 WIFE @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX F;1 FAMC @F1@;1 FAMS @F2@;" KARL
     "0 @I4@ INDI;1 NAME Paul /Neu/;1 SEX M;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I1@",
     "The person has married their own father.", "Die Person hat ihren eigenen Vater geheiratet."},
    {"ParentSexes",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;0 @I2@ INDI;1 NAME Karl /Alt/;1 SEX F;"
     "0 @I3@ INDI;1 NAME Anna /Alt/;1 SEX M;0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL ANNA "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@",
     "Father and mother are mixed up.", "Vater und Mutter sind vertauscht."},
    {"SameFatherAndMother",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL ANNA "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@",
     "Father and mother are the same person.", "Vater und Mutter sind dieselbe Person."},
    {"MarriedWithSibling",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMS @F1@;" ANNA
     "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;1 CHIL @I3@;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 FAMS @F1@;" ANNA
     "0 @I4@ INDI;1 NAME Eva /Neu/;1 SEX F;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;1 CHIL @I3@;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I4@",
     "The person is the partner of their own sibling:\nAnna Alt", "Die Person ist Partner ihres eigenen Geschwisters:\nAnna Alt"},
    {"PartnerOfSameSex", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I2@;1 _TYPE Same-Sex",
     "The partner has the same sex:\nKarl Alt", "Der Partner hat dasselbe Geschlecht:\nKarl Alt"},
    {"DuplicateMarriage",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;1 FAMS @F2@;" ANNA
     "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;1 FAMS @F2@;" ANNA
     "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1901",
     "The same partnership is entered twice:\nAnna Alt / Anna Alt",
     "Dieselbe Partnerschaft ist doppelt eingetragen:\nAnna Alt / Anna Alt"},
    {"LinksToSameChild",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" KARL "0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "The same child is linked more than once:\nKarl Alt", "Dasselbe Kind ist mehrfach verknüpft:\nKarl Alt"},
    {"MultipleBirth", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 BIRT;2 DATE 1851",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 DEAT;2 DATE 1851", "The event \"Birth\" is entered more than once.",
     "Das Ereignis \"Geburt\" ist mehrfach eingetragen."},
    {"TooOldForChristening", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 CHR;2 DATE 1 JAN 1921",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 CHR;2 DATE 31 DEC 1920",
     "Christened at the age of 121 years (more than 120).", "Taufe im Alter von 121 Jahren (mehr als 120)."},
    {"BirthAfterChristening", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1851;1 CHR;2 DATE 1 MAY 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 CHR;2 DATE 1 MAY 1850", "Birth (1851) after christening (01.05.1850).",
     "Geburt (1851) nach der Taufe (01.05.1850)."},
    {"InvalidEventDate", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 31 APR 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 29 FEB 1500", "Invalid date: Birth [31.04.1850].",
     "Ungültiges Datum: Geburt [31.04.1850]."},
    {"InvalidEventDate", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 29 FEB 1900",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 29 FEB 2000", "Invalid date: Death [29.02.1900].",
     "Ungültiges Datum: Tod [29.02.1900]."},
    {"EventDateInFuture", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 16 JAN 2026",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 15 JAN 2026", "Date in the future: Birth [16.01.2026].",
     "Datum in der Zukunft: Geburt [16.01.2026]."},
    {"NoGedcomEventDate", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE (im Winter)",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE ABT 1850", "Date not convertible to GEDCOM: Birth [im Winter].",
     "Datum nicht GEDCOM-konform konvertierbar: Geburt [im Winter].", &TOptions::PlausiGedcomDatum},
    {"FatherBornAfterBirth",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1860;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMC @F1@;" KARL "1 BIRT;2 DATE 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt was born (1860) after the person (1850).", "Der Vater Karl Alt wurde (1860) nach der Person (1850) geboren."},
    {"BornAfterFatherDied",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 SEP 1851;1 FAMC @F1@;" KARL "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 SEP 1850;1 FAMC @F1@;" KARL "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The father Karl Alt died (01.01.1850) more than a year before the person's birth (01.09.1851).",
     "Der Vater Karl Alt starb (01.01.1850) mehr als ein Jahr vor der Geburt der Person (01.09.1851)."},
    {"BornAfterMotherDied",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 2 JAN 1850;1 FAMC @F1@;" ANNA "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;1 FAMC @F1@;" ANNA "1 DEAT;2 DATE 1 JAN 1850;0 @F1@ FAM;1 WIFE @I3@;1 CHIL @I1@",
     "The mother Anna Alt died (01.01.1850) before the person's birth (02.01.1850).",
     "Die Mutter Anna Alt starb (01.01.1850) vor der Geburt der Person (02.01.1850)."},
    {"ChildBornBefore",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1840;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1880;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "The child Karl Alt was born (1840) before the person (1850).",
     "Das Kind Karl Alt wurde (1840) vor der Person (1850) geboren."},
    {"TooYoungForChild",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JUN 1859;0 @F1@ FAM;1 WIFE @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JAN 1860;0 @F1@ FAM;1 WIFE @I1@;1 CHIL @I2@",
     "At the birth of the child Karl Alt the person was 9 years old (less than 10).",
     "Bei der Geburt des Kindes Karl Alt war die Person 9 Jahre alt (weniger als 10)."},
    {"TooOldForChild",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JUN 1856;0 @F1@ FAM;1 WIFE @I1@;1 CHIL @I2@",
     "0 @I1@ INDI;1 NAME Eva /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" KARL "1 BIRT;2 DATE 1 JUN 1856;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I2@",
     "At the birth of the child Karl Alt the person was 56 years old (more than 55).",
     "Bei der Geburt des Kindes Karl Alt war die Person 56 Jahre alt (mehr als 55)."},
    {"SiblingsFarApart",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 1 JAN 1841;0 @F1@ FAM;1 CHIL @I1@;1 CHIL @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMC @F1@;" ANNA "1 BIRT;2 DATE 31 DEC 1840;0 @F1@ FAM;1 CHIL @I1@;1 CHIL @I3@",
     "The sibling Anna Alt was born 41 years apart (more than 40).", "Das Geschwister Anna Alt wurde 41 Jahre entfernt geboren (mehr als 40)."},
    {"MarriedAfterDivorce",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1901;1 DIV;2 DATE 1 MAY 1900",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1900;1 DIV;2 DATE 1 MAY 1900",
     "Partnership 1: marriage (1901) after divorce (01.05.1900).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: Heirat (1901) nach der Scheidung (01.05.1900).\nOtto Alt / Anna Alt"},
    {"SpousesFarApart",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" ANNA "1 BIRT;2 DATE 1 JAN 1891;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;" ANNA "1 BIRT;2 DATE 31 DEC 1890;0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@",
     "Partnership 1: the partners were born 91 years apart (more than 90).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: die Partner wurden 91 Jahre entfernt geboren (mehr als 90).\nOtto Alt / Anna Alt"},
    {"TooYoungToMarry",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1 JAN 1863",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;1 FAMS @F1@;" ANNA "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 1 JAN 1865",
     "Partnership 1: married at the age of 13 years (less than 15).\nOtto Alt / Anna Alt",
     "Partnerschaft 1: Heirat im Alter von 13 Jahren (weniger als 15).\nOtto Alt / Anna Alt"},
    {"TooOldToMarry",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1 JAN 1921",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1800;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1 JAN 1920",
     "Partnership 1: married at the age of 121 years (more than 120).\nOtto Alt / ...",
     "Partnerschaft 1: Heirat im Alter von 121 Jahren (mehr als 120).\nOtto Alt / ..."},
    {"MarriedBeforeBirth",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1849",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1850;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1870",
     "Partnership 1: marriage (1849) before birth (1850).\nOtto Alt / ...",
     "Partnerschaft 1: Heirat (1849) vor der Geburt (1850).\nOtto Alt / ..."},
    {"FatherBornAfterMarriage",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 BIRT;2 DATE 1870;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1869",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMS @F2@;" KARL "1 BIRT;2 DATE 1840;0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I1@;1 MARR;2 DATE 1869",
     "The father Karl Alt was born (1870) after the person's marriage (1869).",
     "Der Vater Karl Alt wurde (1870) nach der Heirat der Person (1869) geboren."},
    {"InvalidPartnerDate",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 31 APR 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @F1@ FAM;1 HUSB @I1@;1 MARR;2 DATE 30 APR 1850", "Invalid date: Marriage in partnership 1 [31.04.1850].\nOtto Alt / ...",
     "Ungültiges Datum: Heirat in Partnerschaft 1 [31.04.1850].\nOtto Alt / ..."},
    {"PersonTooOld", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1800;1 BURI;2 DATE 1921",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1800;1 DEAT;2 DATE 1920",
     "The person reached an age of 121 years (more than 120).", "Die Person wurde 121 Jahre alt (mehr als 120)."},
    {"CallNameNotInGivenNames", "0 @I1@ INDI;1 NAME Zaza Peter /Alt/;2 GIVN Zaza Peter;2 SURN Alt;2 _RUFNAME hans;1 SEX M",
     "0 @I1@ INDI;1 NAME Hanspeter /Alt/;2 GIVN Hanspeter;2 SURN Alt;2 _RUFNAME Hans;1 SEX M",
     "The call name \"hans\" is not one of the given names \"Zaza Peter\".",
     "Der Rufname \"hans\" ist keiner der Vornamen \"Zaza Peter\".", &TOptions::PlausiRufnameInVornamen},
    {"UnknownGender", "0 @I1@ INDI;1 NAME Otto /Alt/", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M",
     "The sex of the person is unknown.", "Das Geschlecht der Person ist unbekannt.", &TOptions::PlausiUnbekanntesGeschlecht},
    {"DuplicatePerson",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;0 @I2@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;0 @I2@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 2 JAN 1850",
     "The person seems to be entered twice:\nAlt, Otto [01.01.1850]",
     "Die Person scheint doppelt eingetragen zu sein:\nAlt, Otto [01.01.1850]"},
    {"PersonWithoutLinks", "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;" KARL "0 @F1@ FAM;1 HUSB @I2@;1 CHIL @I1@",
     "The person has no links to other persons.", "Die Person hat keine Verbindungen zu anderen Personen.",
     &TOptions::PlausiKeineVerweise},
    {"GodparentEmpty",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;2 ASSO @I2@;3 RELA Godparent;2 ASSO @I9@;3 RELA Godparent;" KARL,
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 CHR;2 DATE 1850;2 ASSO @I2@;3 RELA Godparent;" KARL,
     "Godparent 2 names no person.", "Pate 2 verweist auf keine Person."},
    {"TooManyBirthParents",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMC @F2@;" KARL ANNA
     "0 @I4@ INDI;1 NAME Paul /Neu/;1 SEX M;0 @I5@ INDI;1 NAME Eva /Neu/;1 SEX F;"
     "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I5@;1 CHIL @I1@",
     "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 FAMC @F2@;2 PEDI adopted;" KARL ANNA
     "0 @I4@ INDI;1 NAME Paul /Neu/;1 SEX M;0 @I5@ INDI;1 NAME Eva /Neu/;1 SEX F;"
     "0 @F1@ FAM;1 HUSB @I2@;1 WIFE @I3@;1 CHIL @I1@;0 @F2@ FAM;1 HUSB @I4@;1 WIFE @I5@;1 CHIL @I1@",
     "The person has 2 birth fathers and 2 birth mothers.", "Die Person hat 2 leibliche Väter und 2 leibliche Mütter."},
};

TEST_F(PlausiTest, EveryRuleOfTheTableFiresOnItsFixtureAndOnlyThere)
{
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.rule);
        ASSERT_NE(FindPlausiRule(QString::fromLatin1(c.rule)), nullptr);
        const QSet<QString> only{QString::fromLatin1(c.rule)};
        for (const char* language : {"English", "German"}) {
            UseLanguage(QString::fromLatin1(language));
            ResetOptionsToDefaults();
            if (c.option)
                Options().*c.option = true;
            ASSERT_TRUE(Open(Lines(c.fires)));
            const QString expected = QString::fromUtf8(language[0] == 'E' ? c.english : c.german);
            EXPECT_EQ(Findings(QStringLiteral("@I1@"), only), QStringList{expected}) << language;
            ASSERT_TRUE(Open(Lines(c.quiet)));
            EXPECT_EQ(Findings(QStringLiteral("@I1@"), only), QStringList{}) << language;
        }
    }
}

// The reader turns an underscore into the call name, so the given names are
// set after reading.
TEST_F(PlausiTest, UnderscoresInGivenNames)
{
    for (const char* language : {"English", "German"}) {
        UseLanguage(QString::fromLatin1(language));
        ASSERT_TRUE(Open(Lines("0 @I1@ INDI;1 NAME Hans /Alt/;1 SEX M")));
        TPerson* p = FindPersonById(QStringLiteral("@I1@"));
        const QSet<QString> only{QStringLiteral("UnderscoresInGivenNames")};
        EXPECT_EQ(Findings(QStringLiteral("@I1@"), only), QStringList{});
        p->SetGivenNames(QStringLiteral("Hans _Peter"));
        EXPECT_EQ(Findings(QStringLiteral("@I1@"), only),
                  QStringList{language[0] == 'E'
                                  ? QStringLiteral("The given names \"Hans _Peter\" contain an underscore; the call name "
                                                   "has a field of its own.")
                                  : QStringLiteral("Die Vornamen \"Hans _Peter\" enthalten einen Unterstrich; der Rufname "
                                                   "hat ein eigenes Feld.")});
    }
}

// Every rule of the table is covered above or in the tests beside it.
TEST_F(PlausiTest, TheTableNamesEveryRuleOnceWithItsKey)
{
    QSet<QString> ids;
    for (const TPlausiRule& rule : PlausiRules()) {
        EXPECT_FALSE(ids.contains(QString::fromLatin1(rule.Id))) << rule.Id;
        ids.insert(QString::fromLatin1(rule.Id));
        EXPECT_NE(TranslateKey(QString::fromUtf16(rule.Key)), QString::fromUtf16(rule.Key)) << rule.Id;
    }
}

}  // namespace
}  // namespace wzk::test
