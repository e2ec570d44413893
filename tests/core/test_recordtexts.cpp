// Titles of the record that holds a line, source short titles, stillborn
// texts, user-defined fact types and task states.

#include "PersonFixture.h"
#include "core/RecordTexts.h"
#include "services/Language.h"

namespace wzk::test {
namespace {

// Exercises helpers that turn a line of a record into a display text, a yes or no, or a status
// number. Several of them depend on where the line stands, so the tests hand over lines inside
// persons, families and other records as well as loose trees filled by BuildTree. The fact type
// checks also read the catalogue in TagInfo, which has to be filled before they are called.
class RecordTexts : public PersonTest {};

TEST_F(RecordTexts, TitleOfTheHoldingRecord)
{
    TPerson* wife = Make(QStringLiteral("Ria"), 2, QStringLiteral("Ridav"));
    wife->Data->SetValueByPath(u"NAME._RUFNAME", QStringLiteral("Ri"));
    TMyData* family = AllData->MakeFamily(nullptr, wife, true);
    // The returned line is the DATE, two levels below the family, so the title has to be found by
    // climbing to the record.
    TMyData* marriage = family->AddChildByPath(u"MARR.DATE", QStringLiteral("1900"));
    // The missing husband becomes three dots, and _RUFNAME replaces the given name Ria.
    EXPECT_EQ(GetRecordTitle(marriage, false), "... / Ri Ridav");
    EXPECT_EQ(GetOwnerDisplayName(wife->Data->FindChild(u"NAME")), "Ri Ridav");
    EXPECT_TRUE(IsInIndiRecord(wife->Data->FindChild(u"NAME")));
    EXPECT_FALSE(IsInIndiRecord(marriage));

    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    TMyData* title = source->AddChildByPath(u"TITL", QStringLiteral("Buch"));
    EXPECT_EQ(GetRecordTitle(title, true), "...");
    EXPECT_EQ(GetRecordTitle(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F9@")), false), "... / ...");
}

TEST_F(RecordTexts, SourceShortTitles)
{
    // ABBR wins over TITL, an empty ABBR counts as missing, and with neither the title is three
    // dots.
    struct Case {
        const char* tree;
        const char* title;
    } cases[] = {
        {"1 ABBR KB\n1 TITL Kirchenbuch", "KB"},
        {"1 ABBR\n1 TITL Kirchenbuch", "Kirchenbuch"},
        {"1 NOTE x", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        BarePerson p;
        BuildTree(p.Data, QString::fromUtf8(c.tree));
        EXPECT_EQ(GetSourceShortTitle(p.Data), QString::fromUtf8(c.title));
    }
    BarePerson p;
    // Set directly because BuildTree takes a line break as the start of a new line. Only the text
    // before the break is used as title.
    p.Data->AddChildByPath(u"TITL", QStringLiteral("Zeile eins\r\nZeile zwei"));
    EXPECT_EQ(GetSourceShortTitle(p.Data), "Zeile eins");
}

TEST_F(RecordTexts, NameAndAddress)
{
    BarePerson p;
    BuildTree(p.Data, "1 ADDR Weg 1");
    // The line feed after the name is kept even when there is no name.
    EXPECT_EQ(GetNameAndAddressText(p.Data), "\nWeg 1");
    // Adds to the same tree, so NAME now follows ADDR; the text still puts the name first.
    BuildTree(p.Data, "1 NAME Archiv");
    EXPECT_EQ(GetNameAndAddressText(p.Data), "Archiv\nWeg 1");
}

TEST_F(RecordTexts, StillbornOnlyForTheExactValue)
{
    BarePerson p;
    BuildTree(p.Data, "1 DEAT\n2 AGE STILLBORN\n1 DEAT\n2 AGE stillborn\n1 BURI\n2 AGE STILLBORN");
    // Tag and value must both fit: lower case fails, and so does the right value below BURI.
    EXPECT_EQ(GetStillbornText(p.Data->GetChild(0)), TranslateKey(QStringLiteral("STILLBORN")));
    EXPECT_EQ(GetStillbornText(p.Data->GetChild(1)), "");
    EXPECT_EQ(GetStillbornText(p.Data->GetChild(2)), "");
}

TEST_F(RecordTexts, KnownUserFactTypes)
{
    // The key joins the tag and its TYPE with a dot.
    TagInfo->IndiFactTexts.Add(QStringLiteral("EVEN.Taufpate"), QStringLiteral("Taufpate\tbei einer Taufe"));
    TagInfo->FamFactTexts.Add(QStringLiteral("EVEN.Verlobung"), QStringLiteral("Verlobung"));
    BarePerson p;
    BuildTree(p.Data,
              "1 EVEN\n2 TYPE Taufpate\n1 EVEN\n2 TYPE taufpate\n1 FACT\n2 TYPE Taufpate\n1 BIRT\n1 EVEN\n"
              "1 EVEN\n2 TYPE Verlobung\n1 MARR");
    const TMyData* line = p.Data->GetChild(0);
    EXPECT_TRUE(HasKnownIndiFactType(line));
    EXPECT_TRUE(HasKnownIndiFactType(p.Data->GetChild(1)));   // the catalogue ignores letter case
    EXPECT_FALSE(HasKnownIndiFactType(p.Data->GetChild(2)));  // FACT.Taufpate is not listed
    EXPECT_FALSE(HasKnownIndiFactType(p.Data->GetChild(3)));
    // An EVEN without TYPE has nothing to look up.
    EXPECT_FALSE(HasKnownIndiFactType(p.Data->GetChild(4)));
    EXPECT_TRUE(HasKnownFamFactType(p.Data->GetChild(5)));
    // A plain MARR passes the family check, whereas a plain BIRT fails the person check above.
    EXPECT_TRUE(HasKnownFamFactType(p.Data->GetChild(6)));
    // Taufpate was added to the person texts alone; the two lists are separate.
    EXPECT_FALSE(HasKnownFamFactType(line));
}

TEST_F(RecordTexts, TaskStates)
{
    // Words match in any letter case and digits work too. An empty STAT gives 0, but no STAT line
    // at all gives -1.
    struct Case {
        const char* tree;
        int status;
    } cases[] = {
        {"1 STAT Completed", 2}, {"1 STAT COMPLETED", 2}, {"1 STAT 1", 2}, {"1 STAT pending", 1},
        {"1 STAT 0", 0},         {"1 STAT", 0},           {"1 NOTE x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        // Adding 5 keeps the number in the id positive, as -1 becomes @T4@.
        TMyData* task = AllData->NewRecord(QStringLiteral("_TODO"), QStringLiteral("@T%1@").arg(c.status + 5));
        BuildTree(task, QString::fromUtf8(c.tree));
        EXPECT_EQ(GetTaskStatus(task), c.status);
        // Cases with the same status share an id, so the record must go before the next one is
        // made.
        delete task;
    }
}

TEST_F(RecordTexts, OwnDate2OnlyOutsidePersons)
{
    TMyData* task = AllData->NewRecord(QStringLiteral("_TODO"), QStringLiteral("@T1@"));
    BuildTree(task, "1 _DATE2 2020");
    EXPECT_TRUE(HasOwnDate2(task));
    TPerson* p = Make(QStringLiteral("Riro"));
    BuildTree(p->Data, "1 _TODO\n2 _DATE2 2020");
    // The same _DATE2 line does not count once its task lies inside a person.
    EXPECT_FALSE(HasOwnDate2(p->Data->FindChild(u"_TODO")));
}

}  // namespace
}  // namespace wzk::test
