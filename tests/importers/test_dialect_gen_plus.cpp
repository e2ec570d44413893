// GEN_PLUS lines into the program's forms: one case per rule, each a record's
// lines before and after with the changes counted, and a second run that
// changes nothing.

#include "DialectCases.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {


// A "|" in a value stands for a line break. With "ADDR Bonn", a street and number 5 join as a
// second address line and count as two changes, one for each line used up. If the address already
// has them, both lines still go and still count. A family without a marriage also gains "MARR Y",
// so the last row counts four: the note link @N9@, the empty CHIL, the child @I9@ and the new
// MARR. Literals are split after \x9F because a hex escape would take the following "e" as another
// digit; before the "r" of "Zürich" no split is needed.
const RuleCase kCases[] = {
    {"value trimmed", "INDI @I3@", "1 OCCU  Bauer", "1 OCCU Bauer", 1},
    {"comment before the first note", "INDI @I3@", "1 BIRT\n2 NOTE alt\n2 _COM neu",
     "1 BIRT\n2 NOTE neu\n2 NOTE alt", 1},
    {"comment where it stands", "INDI @I3@", "1 BIRT\n2 COMM neu\n2 DATE 1900", "1 BIRT\n2 NOTE neu\n2 DATE 1900", 1},
    {"creation data replace the old", "INDI @I3@", "1 _CREA alt\n1 _CREAT 2020", "1 _CREA 2020", 1},
    {"certificate becomes a source", "INDI @I3@", "1 BIRT\n2 _CERT 12", "1 BIRT\n2 SOUR CertificateNumber 12", 1},
    {"site joins the address", "INDI @I3@", "1 RESI\n2 ADDR Bonn\n2 _SITE Hof 3", "1 RESI\n2 ADDR Bonn|Hof 3", 1},
    {"site without address", "INDI @I3@", "1 RESI\n2 SITE Hof 3", "1 RESI\n2 ADDR Hof 3", 1},
    {"street and number join the address", "INDI @I3@",
     "1 RESI\n2 ADDR Bonn\n3 _STRASSE Hauptstra\xC3\x9F" "e\n3 _NUM 5",
     "1 RESI\n2 ADDR Bonn|Hauptstra\xC3\x9F" "e 5", 2},
    {"street already in the address", "INDI @I3@",
     "1 RESI\n2 ADDR Hauptstra\xC3\x9F" "e 5\n3 _STRASSE Hauptstra\xC3\x9F" "e\n3 _NUM 5",
     "1 RESI\n2 ADDR Hauptstra\xC3\x9F" "e 5", 2},
    {"number without street", "INDI @I3@", "1 RESI\n2 ADDR Bonn\n3 _NUM 5", "1 RESI\n2 ADDR Bonn", 1},
    {"alternative place name into the location note", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 _AON Bonna",
     "1 BIRT\n2 PLAC Bonn", 1, "_LOC @L1@", "1 NAME Bonn\n1 NOTE AlternativePlaceName: Bonna"},
    {"VPLR and _ZUS go", "INDI @I3@", "1 BIRT\n2 VPLR x\n2 _ZUS y", "1 BIRT", 2},
    {"supplement joins the place", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 _SIC (Rhein)", "1 BIRT\n2 PLAC Bonn (Rhein)", 1},
    {"married name of the family to both partners", "FAM @F1@", "1 HUSB @I1@\n1 WIFE @I2@\n1 _NAME Ridav",
     "1 HUSB @I1@\n1 WIFE @I2@\n1 MARR Y", 2, "INDI @I2@", "1 NAME Eva /Kozir/\n2 _MARNM Ridav\n1 FAMS @F1@"},
    {"locator below a place without map", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 _MAIDENHEAD JO30BS",
     "1 BIRT\n2 PLAC Bonn\n3 MAP\n4 LATI N50.773003\n4 LONG E6.12934", 1},
    {"locator below a place with map", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 MAP\n3 _MAIDENHEAD JO30BS",
     "1 BIRT\n2 PLAC Bonn\n3 MAP", 1},
    {"GOV id into the location", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 _GOV BONUNJO30BS", "1 BIRT\n2 PLAC Bonn", 1,
     "_LOC @L1@", "1 NAME Bonn\n1 _GOV BONUNJO30BS"},
    {"empty GOV id stays", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 _GOV", "1 BIRT\n2 PLAC Bonn\n3 _GOV", 0},
    {"place of origin", "INDI @I3@", "1 _HEIM Z\xC3\xBCrich", "1 EVEN Z\xC3\xBCrich\n2 TYPE _BUERGERORT", 1},
    {"cohabitation", "FAM @F1@", "1 HUSB @I1@\n1 _LIV\n2 DATE 1900",
     "1 HUSB @I1@\n1 EVEN\n2 DATE 1900\n2 TYPE Cohabitation", 1},
    {"bare _LIV stays", "FAM @F1@", "1 HUSB @I1@\n1 _LIV", "1 HUSB @I1@\n1 _LIV", 0},
    {"family without marriage", "FAM @F1@", "1 HUSB @I1@", "1 HUSB @I1@\n1 MARR Y", 1},
    {"witness into the event note", "INDI @I3@", "1 BIRT\n2 _WITN Hans", "1 BIRT\n2 NOTE _WITN: Hans", 1},
    {"witness of a marriage stays", "FAM @F1@", "1 HUSB @I1@\n1 MARR\n2 _WITN Hans",
     "1 HUSB @I1@\n1 MARR\n2 _WITN Hans", 0},
    {"link to a known person into the note", "INDI @I3@", "1 DEAT\n2 NOTE @N1@\n2 _ASSO @I1@\n3 RELA Arzt",
     "1 DEAT\n2 NOTE @N1@\n2 NOTE Arzt: Karl Ridav", 1},
    {"link to an unknown person goes", "INDI @I3@", "1 DEAT\n2 _ASSO @I9@", "1 DEAT", 1},
    {"link below a christening stays", "INDI @I3@", "1 CHR\n2 _ASSO @I1@", "1 CHR\n2 _ASSO @I1@", 0},
    {"status as fact", "INDI @I3@", "1 STAT verh.", "1 FACT verh.\n2 TYPE STAT", 1},
    {"repository name with address lines", "REPO @R1@", "1 NAME Archiv\n2 CITY Bonn",
     "1 ADDR\n2 CITY Bonn\n1 NAME Archiv", 1},
    {"record number below an event", "INDI @I3@", "1 REFN 4\n1 BIRT\n2 REFN 17\n2 REFN",
     "1 REFN 4\n1 BIRT\n2 NOTE CertificateNumber: 17", 2},
    {"witness text below an event", "INDI @I3@", "1 BURI\n2 _DEP Hans", "1 BURI\n2 NOTE Witnesses: Hans", 1},
    {"alias as a name of its own", "INDI @I3@", "1 NAME Karl /R/\n2 ALIA Kalle",
     "1 NAME Karl /R/\n1 NAME Kalle\n2 GIVN Kalle\n2 TYPE aka", 1},
    {"unified surname", "INDI @I3@", "1 NAME Karl /R/\n2 NAMS Ridaw",
     "1 NAME Karl /R/\n1 NAME /Ridaw/\n2 SURN Ridaw\n2 TYPE unified", 1},
    {"submitter type goes", "SUBM @U1@", "1 NAME Hans\n1 TYPE x", "1 NAME Hans", 1},
    {"repository named in a source", "SOUR @S1@", "1 REPO Stadtarchiv", "1 REPO @R1@", 1, "REPO @R1@",
     "1 NAME Stadtarchiv"},
    {"locator as location link", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 _LOC JO30BS", "1 BIRT\n2 PLAC Bonn\n3 _LOC @L1@",
     1, "_LOC @L1@", "1 NAME Bonn\n1 _MAIDENHEAD JO30BS"},
    {"postal code into a location", "INDI @I3@", "1 BIRT\n2 PLAC Bonn\n3 POST 53111", "1 BIRT\n2 PLAC Bonn", 1,
     "_LOC @L1@", "1 NAME Bonn\n1 _POST 53111"},
    {"place and date of a source into PUBL", "SOUR @S1@", "1 PLAC Bonn\n1 DATE 1900", "1 PUBL Bonn, 1900", 2},
    {"family name as married name", "FAM @F1@", "1 HUSB @I1@\n1 NAME Ridav", "1 HUSB @I1@\n1 MARR Y", 2,
     "INDI @I1@", "1 NAME Karl /Ridav/\n2 GIVN Karl\n2 SURN Ridav\n2 _MARNM Ridav\n1 SEX M\n1 FAMS @F1@"},
    {"source details", "SOUR @S1@", "1 _PEI Zeitung\n1 _JAG 1900\n1 _KTIT KB",
     "1 ABBR KB\n1 NOTE Year2: 1900|PublishedIn: Zeitung", 3},
    {"sort name", "INDI @I3@", "1 _OFB Ridav\n2 SORT Ridaw", "1 NAME /Ridaw/\n2 SURN Ridav\n2 TYPE sort", 1},
    {"links to missing records and persons", "FAM @F1@", "1 HUSB @I1@\n1 NOTE @N9@\n1 NOTE @N1@\n1 CHIL\n1 CHIL @I9@",
     "1 HUSB @I1@\n1 NOTE @N1@\n1 MARR Y", 4},
};

// Nothing is added to the base class; the name only makes a suite of its own. The rows rely on
// what the base sets up: @I1@, @I2@ and @N1@ exist, while @I3@ is made on demand without its _UID
// and RIN lines, so the expected text holds just the row's own lines. @I9@ and @N9@ must stay
// unused, since rows need them as links to nothing. Data are fresh for each row, which is why a
// new location can be expected as @L1@ every time.
class GenPlusRules : public DialectRuleTest {};

// The normaliser is passed as a member function pointer and called on the row's record alone. Each
// row then runs it again on its own result, which must leave the lines as they are, count no
// change and make no further location, repository, note or family. A rule that adds a line
// therefore has to recognise that line the next time, as with "MARR Y". The row's title is printed
// with a failure. A missing second record ends the whole run, so the rows after it are not tried.
TEST_F(GenPlusRules, EachRule) { RunCases(&TMyData::NormalizeFromGenPlus, kCases); }

}  // namespace
}  // namespace wzk::test
