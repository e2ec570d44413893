// The person editor sets parent relations on the program's current person.

#include "../core/CoreFixture.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "ui/editor/EingabeForm.h"

namespace wzk::test {
namespace {

// Builds one child and one family by hand and calls the editor's static StorePedigree without
// opening a form. The call takes its person from the global CurrentPerson, so the tests set that
// pointer first and TearDown clears it before the persons go.
class EditorParentRelations : public CoreTest {
protected:
    void TearDown() override
    {
        CurrentPerson = nullptr;
        CoreTest::TearDown();
    }
};

TEST_F(EditorParentRelations, WorkOnTheCurrentPersonOnly)
{
    auto* child = new BarePerson;
    child->SetXrefId(QStringLiteral("@I3@"));
    ASSERT_TRUE(AllData->AddPerson(QStringLiteral("@I3@"), child));
    while (child->Data->ChildCount() > 0)  // the record number the store adds
        child->Data->DeleteChildAt(0);
    BuildTree(child->Data, QStringLiteral("1 FAMC @F1@\n2 PEDI adopted"));
    // The family names the child in return; the parent's relation is written beneath this CHIL
    // line.
    BuildTree(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F1@")), QStringLiteral("1 CHIL @I3@"));

    CurrentPerson = nullptr;
    // With nobody current the call reports false and leaves the record as it was.
    EXPECT_FALSE(TEingabeForm::StorePedigree(0, QStringLiteral("_MREL"), 2));
    EXPECT_EQ(DumpTree(child->Data), QStringLiteral("1 FAMC @F1@\n2 PEDI adopted"));

    CurrentPerson = child;
    // Pair 0 is F1, and value 2 is written as "step". The child's older PEDI line, "adopted", goes
    // away as the relation moves into the family record.
    EXPECT_TRUE(TEingabeForm::StorePedigree(0, QStringLiteral("_MREL"), 2));
    EXPECT_EQ(DumpTree(child->Data), QStringLiteral("1 FAMC @F1@"));
    EXPECT_EQ(DumpTree(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"))),
              QStringLiteral("1 CHIL @I3@\n2 _MREL step"));
    EXPECT_TRUE(child->Modified);
}

}  // namespace
}  // namespace wzk::test
