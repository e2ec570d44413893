// A child's relation to its parents: the pedigree under the family link for
// both parents, or one parent's relation under the family's CHIL line.

#include "CoreFixture.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/ParentRelations.h"
#include "core/PersonList.h"

namespace wzk::test {
namespace {

// @I3@ is a child of four families: @F1@ (pedigree "birth"), @F2@ (the
// father's relation "adopted"), @F9@ (no such record) and @F3@ (no CHIL
// line for @I3@).
const char* const kPerson = "1 FAMC @F1@\n2 PEDI birth\n1 FAMC @F2@\n1 FAMC @F9@\n2 PEDI adopted\n1 FAMC @F3@\n2 PEDI foster";
// This @F1@ has no relation line under CHIL, so any _MREL or _FREL seen there later was written by
// the call under test.
const char* const kF1 = "1 HUSB @I1@\n1 CHIL @I3@";
// The CHIL line of @I4@ stands first on purpose: a lookup that took the first CHIL line instead of
// the one whose value is @I3@ would put the relation under the wrong child and show up in the
// dump.
const char* const kF2 = "1 CHIL @I4@\n1 CHIL @I3@\n2 _FREL adopted";
const char* const kF3 = "1 CHIL @I4@";

class ParentRelations : public CoreTest {
protected:
    // Handed to AllData in SetUp and never deleted here. Each SetUp makes a new person, so the
    // pointer must not be kept across a TearDown.
    TPerson* person = nullptr;
    void SetUp() override
    {
        CoreTest::SetUp();
        person = new BarePerson;
        person->SetXrefId(QStringLiteral("@I3@"));
        ASSERT_TRUE(AllData->AddPerson(QStringLiteral("@I3@"), person));
        // The tests compare whole dumps, so one extra line in front of the FAMC lines would make
        // every comparison fail.
        while (person->Data->ChildCount() > 0)  // the record number the store adds
            person->Data->DeleteChildAt(0);
        BuildTree(person->Data, QString::fromLatin1(kPerson));
        BuildTree(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F1@")), QString::fromLatin1(kF1));
        BuildTree(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F2@")), QString::fromLatin1(kF2));
        BuildTree(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F3@")), QString::fromLatin1(kF3));
        // Both flags are cleared last, after all records are built, so that a true seen later can
        // only come from the StorePedigree call.
        person->Modified = false;
        DataModified = false;
    }
    QString Family(const char* id) { return DumpTree(AllData->GetRecord(QStringLiteral("FAM"), QString::fromLatin1(id))); }
};

// Every status with every tag on the first parent pair.
struct WordCase {
    const char* tag;
    int status;
    // Holds just the first FAMC line and what is below it, since the test appends the other three
    // links itself. f1After, in contrast, is the complete dump of @F1@.
    const char* personAfter;
    const char* f1After;
};
// PEDI writes both parents' relations, _MREL before _FREL, and keeps a line under FAMC only for 1,
// 3 and 6. A single parent's tag writes its own line alone and removes the "PEDI birth" of the
// pair. Status 6 has two spellings: "sealing" when given for both parents, "sealed" when given for
// one.
const WordCase kWords[] = {
    {"PEDI", 0, "1 FAMC @F1@", kF1},
    {"PEDI", 1, "1 FAMC @F1@\n2 PEDI adopted", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL adopted\n2 _FREL adopted"},
    {"PEDI", 2, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL step\n2 _FREL step"},
    {"PEDI", 3, "1 FAMC @F1@\n2 PEDI foster", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL foster\n2 _FREL foster"},
    {"PEDI", 4, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL related\n2 _FREL related"},
    {"PEDI", 5, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL guardian\n2 _FREL guardian"},
    {"PEDI", 6, "1 FAMC @F1@\n2 PEDI sealing", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL sealing\n2 _FREL sealing"},
    {"PEDI", 7, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL unknown\n2 _FREL unknown"},
    {"_FREL", 0, "1 FAMC @F1@", kF1},
    {"_FREL", 1, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _FREL adopted"},
    {"_FREL", 2, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _FREL step"},
    {"_FREL", 3, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _FREL foster"},
    {"_FREL", 4, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _FREL related"},
    {"_FREL", 5, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _FREL guardian"},
    {"_FREL", 6, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _FREL sealed"},
    {"_FREL", 7, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _FREL unknown"},
    {"_MREL", 0, "1 FAMC @F1@", kF1},
    {"_MREL", 1, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL adopted"},
    {"_MREL", 2, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL step"},
    {"_MREL", 3, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL foster"},
    {"_MREL", 4, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL related"},
    {"_MREL", 5, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL guardian"},
    {"_MREL", 6, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL sealed"},
    {"_MREL", 7, "1 FAMC @F1@", "1 HUSB @I1@\n1 CHIL @I3@\n2 _MREL unknown"},
};

TEST_F(ParentRelations, EachTagAndStatusOnTheFirstPair)
{
    // These are the links of kPerson after the first pair. They must match that constant to the
    // letter, because a change there without one here fails every row.
    const QString rest = QStringLiteral("\n1 FAMC @F2@\n1 FAMC @F9@\n2 PEDI adopted\n1 FAMC @F3@\n2 PEDI foster");
    for (const WordCase& c : kWords) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.status));
        // Rows start from fresh records. Without this, the relation stored by one row would still
        // be there for the next, and its expected dump would be wrong.
        TearDown();
        SetUp();
        // True even for _FREL or _MREL with status 0: @F1@ has no relation to delete, but the
        // "PEDI birth" under the first FAMC goes, and that counts as a change.
        EXPECT_TRUE(StorePedigree(person, 0, QString::fromLatin1(c.tag), c.status));
        EXPECT_EQ(DumpTree(person->Data), QString::fromLatin1(c.personAfter) + rest);
        EXPECT_EQ(Family("@F1@"), QString::fromLatin1(c.f1After));
        // @F2@ also has a CHIL line for @I3@, so this shows that the pair number picks the family,
        // not the first one that lists the child.
        EXPECT_EQ(Family("@F2@"), QString::fromLatin1(kF2));
        EXPECT_TRUE(person->Modified);
        EXPECT_TRUE(DataModified);
        // The same call again finds everything in place.
        person->Modified = false;
        EXPECT_FALSE(StorePedigree(person, 0, QString::fromLatin1(c.tag), c.status));
        EXPECT_FALSE(person->Modified);
    }
}

// The other pairs, and every call that must leave all as it was.
struct PairCase {
    const char* title;
    int pair;
    const char* tag;
    int status;
    const char* f2After;  // null: unchanged (and nothing changed anywhere)
};
// Pairs count the FAMC lines from 0, so 1 is @F2@, 2 the missing @F9@, 3 is @F3@ and 4 is past the
// end. Status 8 acts like 0 and deletes, while -1 is refused. A new _MREL goes after the _FREL
// already there, unlike the order PEDI writes.
const PairCase kPairs[] = {
    {"second pair takes the mother's relation beside the father's", 1, "_MREL", 2,
     "1 CHIL @I4@\n1 CHIL @I3@\n2 _FREL adopted\n2 _MREL step"},
    {"a relation replaces the one before", 1, "_FREL", 3, "1 CHIL @I4@\n1 CHIL @I3@\n2 _FREL foster"},
    {"status 0 deletes the relation", 1, "_FREL", 0, "1 CHIL @I4@\n1 CHIL @I3@"},
    {"the same relation again", 1, "_FREL", 1, nullptr},
    {"status 0 of a relation that is not there", 1, "_MREL", 0, nullptr},
    {"the family record is missing: the pedigree already there", 2, "PEDI", 1, nullptr},
    {"the family has no CHIL line for the person: the pedigree already there", 3, "PEDI", 3, nullptr},
    {"no such family link", 4, "PEDI", 1, nullptr},
    {"negative pair", -1, "PEDI", 1, nullptr},
    {"another tag", 1, "_XREL", 2, nullptr},
    {"an index above 7 deletes", 1, "_FREL", 8, "1 CHIL @I4@\n1 CHIL @I3@"},
    {"negative status", 1, "_FREL", -1, nullptr},
};

TEST_F(ParentRelations, OtherPairsAndWhatChangesNothing)
{
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.title);
        TearDown();
        SetUp();
        const bool changes = c.f2After != nullptr;
        EXPECT_EQ(StorePedigree(person, c.pair, QString::fromLatin1(c.tag), c.status), changes);
        // Holds for the changing rows too: those relations live under the CHIL line of @F2@, and
        // its FAMC line has no PEDI that could be removed.
        EXPECT_EQ(DumpTree(person->Data), QString::fromLatin1(kPerson));
        EXPECT_EQ(Family("@F1@"), QString::fromLatin1(kF1));
        EXPECT_EQ(Family("@F2@"), QString::fromLatin1(changes ? c.f2After : kF2));
        EXPECT_EQ(Family("@F3@"), QString::fromLatin1(kF3));
        // The person counts as modified although its own lines are the same, since a relation
        // stored in the family belongs to this child.
        EXPECT_EQ(person->Modified, changes);
        EXPECT_EQ(DataModified, changes);
    }
}

TEST_F(ParentRelations, NoPersonChangesNothing)
{
    EXPECT_FALSE(StorePedigree(nullptr, 0, QStringLiteral("PEDI"), 1));
    EXPECT_EQ(DumpTree(person->Data), QString::fromLatin1(kPerson));
}

}  // namespace
}  // namespace wzk::test
