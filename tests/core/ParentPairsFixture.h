#pragma once
// A child with two parent pairs, read from a small family file: Clara
// (@I3@) is the birth child of Anton and Berta (@F1@) and a further child
// of Dieter and Edith (@F2@), who have a son Fritz (@I6@) of their own.

#include "PersonFixture.h"
#include "ScriptedUi.h"

#include "base/Clock.h"
#include "fileio/GedcomReader.h"
#include "services/UiService.h"

namespace wzk::test {

class ParentPairsFixture : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        SetFixedNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)));
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/parent-pairs/pairs.ged"), gimOpen, true));
        RunAfterReadSteps(gimOpen);
        DataModified = false;
        TestUi().Reset();
    }
    void TearDown() override
    {
        ClearFixedNow();
        PersonTest::TearDown();
    }
    static TPerson* P(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }
    static TMyData* F(const char* id) { return AllData->GetRecord(QStringLiteral("FAM"), QString::fromLatin1(id)); }
};

}  // namespace wzk::test
