// The normalisers that run on every imported file: names, addresses and
// source links.  Each case is a person's lines before and after, with the
// number of changes counted; a second run changes nothing.

#include "../core/CoreFixture.h"

#include "importers/FormatText.h"
#include "importers/Normalizers.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Chooses the function a case runs. The switch in the test below has no default branch, so a new
// value without a branch there would run nothing and compare the untouched lines.
enum class Pass { Names, Addresses, SourceLinks };

struct NormCase {
    const char* title;
    Pass pass;
    // Passed on for Pass::Names alone; the other two steps take no source id. It switches on rules
    // for single programs: "1 NAME Schmidt" of TYPE birth gives a surname with "RS-AHNEN 3" but a
    // given name with an empty id.
    const char* sourceId;
    const char* before;
    const char* after;
    // Expected count of the first run. It may be 0 although lines differ: merging two GIVN lines,
    // taking in SECG or reading TYPE ruf is not counted.
    int changes;
};

// Some strings are split in two because a hex escape takes in every hex digit behind it: in "\x9F"
// "e 5" the letter e would otherwise become part of the escape. The order of the expected lines
// matters too. Two GIVN lines "Riro" and "Maria" merge to "Maria Riro", the later one first, and
// parts newly made from the NAME value go behind the lines already there. A residence's value is
// dropped if its place says the same, becomes the place if there is none, and otherwise goes to a
// note.
const NormCase kNormCases[] = {
    {"name value split into parts", Pass::Names, "",
     "1 NAME Riro Maria /Schmidt/ jun.",
     "1 NAME\n2 GIVN Riro Maria\n2 SURN Schmidt\n2 NSFX jun.", 2},
    {"surname first", Pass::Names, "",
     "1 NAME /Schmidt/ Riro",
     "1 NAME\n2 GIVN Riro\n2 SURN Schmidt", 1},
    {"surname prefix cut off", Pass::Names, "",
     "1 NAME Riro /von Schmidt/\n2 SPFX von",
     "1 NAME\n2 SPFX von\n2 GIVN Riro\n2 SURN Schmidt", 2},
    {"degree marks give the call name", Pass::Names, "",
     "1 NAME\n2 GIVN Riro \xC2\xB0Maria\xC2\xB0 Luise\n2 SURN Ridav",
     "1 NAME\n2 GIVN Riro Maria Luise\n2 SURN Ridav\n2 _RUFNAME Maria", 3},
    {"_SHON wins, marks become blanks", Pass::Names, "",
     "1 NAME\n2 GIVN Duzidi _Roviz_\n2 SURN Ridav\n2 _SHON Zaza",
     "1 NAME\n2 GIVN Duzidi Roviz\n2 SURN Ridav\n2 _RUFNAME Zaza", 2},
    {"two GIVN lines merge", Pass::Names, "",
     "1 NAME\n2 GIVN Riro\n2 GIVN Maria\n2 SURN Ridav",
     "1 NAME\n2 GIVN Maria Riro\n2 SURN Ridav", 0},
    {"GIVN of TYPE ruf", Pass::Names, "",
     "1 NAME\n2 GIVN Maria\n3 TYPE ruf\n2 SURN Ridav",
     "1 NAME\n2 GIVN Maria\n2 SURN Ridav\n2 _RUFNAME Maria", 0},
    {"secondary given names", Pass::Names, "",
     "1 NAME\n2 GIVN Riro\n2 SECG Maria\n2 SURN Ridav",
     "1 NAME\n2 GIVN Riro Maria\n2 SURN Ridav", 0},
    {"alias becomes a NAME of TYPE aka", Pass::Names, "",
     "1 NAME\n2 GIVN Riro\n2 SURN Ridav\n2 _AKA Hansi\n1 SEX M",
     "1 NAME\n2 GIVN Riro\n2 SURN Ridav\n1 SEX M\n1 NAME\n2 SURN Hansi\n2 TYPE aka", 1},
    {"empty alias only goes", Pass::Names, "",
     "1 NAME\n2 GIVN Riro\n2 SURN Ridav\n2 _ALIA",
     "1 NAME\n2 GIVN Riro\n2 SURN Ridav", 1},
    {"commas in a surname", Pass::Names, "",
     "1 NAME\n2 GIVN Riro\n2 SURN Ridav, geb. Schulz",
     "1 NAME\n2 GIVN Riro\n2 SURN Ridav geb. Schulz", 1},
    {"call name event, and the NAME before it", Pass::Names, "",
     "1 NAME Riro /Ridav/\n1 EVEN Fritz\n2 TYPE RUFNAME",
     "1 NAME\n2 _RUFNAME Fritz\n2 GIVN Riro\n2 SURN Ridav", 2},
    {"several quoted parts mark no call name", Pass::Names, "",
     "1 NAME Olaf \"the White\" \"Ivarsson\" Haraldsson, King of Dublin //",
     "1 NAME\n2 GIVN Olaf \"the White\" \"Ivarsson\" Haraldsson King of Dublin", 2},
    {"several marked parts mark no call name", Pass::Names, "",
     "1 NAME\n2 GIVN Olaf _the_ _White_\n2 SURN Ridav",
     "1 NAME\n2 GIVN Olaf the White\n2 SURN Ridav", 1},
    {"empty NAME line goes", Pass::Names, "",
     "1 NAME\n2 TYPE birth\n1 SEX F",
     "1 SEX F", 1},
    {"Adam: married and birth name in one line", Pass::Names, "Adam",
     "1 NAME\n2 SURN M\xC3\xBCller\n2 SPFX von\n2 SURB Schmidt",
     "1 NAME\n2 _MARNM von M\xC3\xBC" "ller\n2 SURN Schmidt", 3},
    // A second run once read the birth name of these as a married name.
    {"Adam: only a birth name", Pass::Names, "Adam",
     "1 NAME Eva /Schmidt/\n2 GIVN Eva\n2 SURB Schmidt",
     "1 NAME\n2 GIVN Eva\n2 SURN Schmidt", 1},
    {"Adam: no surname at all", Pass::Names, "Adam",
     "1 NAME Eva\n2 GIVN Eva",
     "1 NAME\n2 GIVN Eva\n2 SURN", 1},
    {"RS-AHNEN: bare surname of a birth name", Pass::Names, "RS-AHNEN 3",
     "1 NAME Schmidt\n2 TYPE birth",
     "1 NAME\n2 TYPE birth\n2 SURN Schmidt", 1},
    {"no RS-AHNEN rule for an empty source id", Pass::Names, "",
     "1 NAME Schmidt\n2 TYPE birth",
     "1 NAME\n2 TYPE birth\n2 GIVN Schmidt", 1},
    {"ADDR and PHON into a new residence", Pass::Addresses, "",
     "1 ADDR Hauptstra\xC3\x9F" "e 5\n2 CITY K\xC3\xB6ln\n1 PHON 0123",
     "1 RESI\n2 ADDR Hauptstra\xC3\x9F" "e 5\n3 CITY K\xC3\xB6ln\n2 PHON 0123", 2},
    {"residence value into its place", Pass::Addresses, "",
     "1 RESI K\xC3\xB6ln",
     "1 RESI\n2 PLAC K\xC3\xB6ln", 1},
    {"residence value differing from its place", Pass::Addresses, "",
     "1 RESI K\xC3\xB6ln\n2 PLAC Bonn\n1 RESI Bonn\n2 PLAC Bonn",
     "1 RESI\n2 PLAC Bonn\n2 NOTE K\xC3\xB6ln\n1 RESI\n2 PLAC Bonn", 2},
    {"RESI Y stays and takes the address", Pass::Addresses, "",
     "1 RESI Y\n1 ADDR Am Markt 1",
     "1 RESI Y\n2 ADDR Am Markt 1", 1},
    {"home address", Pass::Addresses, "",
     "1 ADDR HOME\n2 STRT Am Markt 1\n2 ZIP 12345\n2 PHON 0123\n1 PHON 999",
     "1 RESI\n2 ADDR Am Markt 1\n3 POST 12345\n2 PHON 0123\n2 PHON 999", 3},
    {"every ADDR moves, in file order", Pass::Addresses, "",
     "1 ADDR Eins\n1 ADDR Zwei",
     "1 RESI\n2 ADDR Eins\n2 ADDR Zwei", 2},
    {"web address of a citation", Pass::SourceLinks, "",
     "1 BIRT\n2 SOUR @S1@\n3 DATA\n4 WWW example link\n4 DATE 1900",
     "1 BIRT\n2 SOUR @S1@\n3 DATA\n4 DATE 1900\n3 _LINK example link", 1},
    {"DATA holding only the link goes", Pass::SourceLinks, "",
     "1 BIRT\n2 SOUR @S1@\n3 DATA\n4 WWW example link\n2 SOUR @S2@\n3 DATA\n4 WWW other",
     "1 BIRT\n2 SOUR @S1@\n3 _LINK example link\n2 SOUR @S2@\n3 DATA\n4 WWW other", 1},
};

// Adds nothing to CoreTest; it only gives these tests a suite name of their own.
class EveryFileNormalizers : public CoreTest {};

TEST_F(EveryFileNormalizers, Cases)
{
    for (const NormCase& c : kNormCases) {
        // The checks below are shared by all rows, so a failure could not be told apart without
        // the title.
        SCOPED_TRACE(c.title);
        // A new person for each row, so no lines are carried over from the row before.
        BarePerson person;
        BuildTree(person.Data, QString::fromUtf8(c.before));
        // Both runs go through this one function, which keeps the second an exact repeat of the
        // first on the same person.
        const auto runPass = [&] {
            switch (c.pass) {
            case Pass::Names:
                NormalizeNames(&person, QString::fromUtf8(c.sourceId));
                break;
            case Pass::Addresses:
                NormalizeAddresses(&person);
                break;
            case Pass::SourceLinks:
                NormalizeSourceLinks(&person);
                break;
            }
        };
        // The counter is global and adds up, so it is cleared before each run; otherwise the
        // changes of earlier rows would be counted again.
        ImportChangeCount = 0;
        runPass();
        // EXPECT instead of ASSERT lets the remaining checks and rows run after a failure.
        EXPECT_EQ(DumpTree(person.Data), QString::fromUtf8(c.after));
        EXPECT_EQ(ImportChangeCount, c.changes);
        // Run on its own output, the step changes nothing and counts nothing.
        ImportChangeCount = 0;
        // Works on the tree the first run left, not on the lines before. It catches rules that
        // take their own output for new input, such as a call name or an alias made again.
        runPass();
        EXPECT_EQ(DumpTree(person.Data), QString::fromUtf8(c.after)) << "second run";
        EXPECT_EQ(ImportChangeCount, 0) << "second run";
    }
}

// The table covers persons only. A family goes through the member function of its record, and it
// too gets a new RESI line to hold the address.
TEST_F(EveryFileNormalizers, FamilyAddressGetsResidence)
{
    // The record is made in AllData, the fixture's data, so the test does not delete it.
    TMyData* fam = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    BuildTree(fam, QStringLiteral("1 ADDR Dorfstr. 2"));
    fam->NormalizeAddresses();
    EXPECT_EQ(DumpTree(fam), QStringLiteral("1 RESI\n2 ADDR Dorfstr. 2"));
}

// Tests the text function alone, without a fixture. A star marks the part before it ("Maria*"),
// two stars the part behind them ("**Maria"). A name in single quotes counts only if it repeats a
// given name: 'Friedrich' after Friedrich is merged into one marked part, while 'Fritz' matches
// none and stays. Text already marked with underscores comes back as it is.
TEST(CallNameMarks, ForeignMarkingsBecomeUnderscores)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Riro \xC2\xB0Maria\xC2\xB0 Luise", "Riro _Maria_ Luise"},
        {"Riro \xC2\xB0 Maria \xC2\xB0 Luise", "Riro _Maria_ Luise"},
        {"Riro >Maria< Luise", "Riro _Maria_ Luise"},
        {"Riro \"Maria\" Luise", "Riro _Maria_ Luise"},
        {"Riro Maria* Luise", "Riro _Maria_ Luise"},
        {"Riro **Maria Luise", "Riro _Maria_ Luise"},
        {"Johann Friedrich 'Friedrich'", "Johann _Friedrich_"},
        {"Johann Friedrich 'Fritz'", "Johann Friedrich 'Fritz'"},
        {"Riro _Maria_", "Riro _Maria_"},
        {"Riro Maria", "Riro Maria"},
        // Marks that enclose more than one part mark no call name.
        {"Olaf \"the White\" \"Ivarsson\" Haraldsson", "Olaf \"the White\" \"Ivarsson\" Haraldsson"},
        {"Duzidi \xC2\xB0Maria\xC2\xB0 Luise \xC2\xB0" "Anna\xC2\xB0", "Duzidi \xC2\xB0Maria\xC2\xB0 Luise \xC2\xB0" "Anna\xC2\xB0"},
        {"Riro >Maria< >Luise<", "Riro >Maria< >Luise<"},
    };
    // The input is printed on failure, as these rows have no title.
    for (const auto& c : cases)
        EXPECT_EQ(ConvertCallNameMarkers(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
}  // namespace wzk::test
