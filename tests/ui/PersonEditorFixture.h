#pragma once
// The person editor's widget tests: the sample family of the fixture read as
// a family file, the clock fixed, complete input mode.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/CoreGlobals.h"
#include "core/FactEdits.h"
#include "core/MyData.h"
#include "core/PlaceIndex.h"
#include "core/PersonEditorState.h"
#include "ui/editor/EingabeForm.h"
#include "fileio/GedcomReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

namespace wzk::test {

class PersonEditorFormTest : public PersonTest {
protected:
    // A named child of the window; a missing one fails the test.
    template <typename W>
    static W* Find(QWidget& form, const char* name)
    {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        Options().InputMode = imComplete;
        // The plausibility window's live check, installed by tests of the
        // whole program, would interrupt these editor scripts.
        TEingabeForm::CheckPersonWhileTyping = nullptr;
        // The editor's own chooser, not the search's that the program installs.
        ChooseAssociationPersonHook = nullptr;
        TestUi().answers = {IDYES, IDYES};
        // A copy in a folder of its own: media folders the editor makes
        // beside the family file never land in the checkout.
        ASSERT_TRUE(m_dataDir.isValid());
        const QString path = m_dataDir.filePath(QStringLiteral("family.ged"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), path));
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, true));
        RunAfterReadSteps(gimOpen);
        DataModified = false;
        TestUi().Reset();
    }
    QTemporaryDir m_dataDir;
    void TearDown() override
    {
        ClearFixedNow();
        PersonTest::TearDown();
    }
    static QList<TPerson*> Persons()
    {
        QList<TPerson*> list;
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (int i = 0; i < persons->Count(); ++i)
            list << persons->PersonAt(i);
        return list;
    }
    static TPerson* ByGivenName(const QString& given)
    {
        for (TPerson* p : Persons())
            if (p->GetGivenNames() == given)
                return p;
        return nullptr;
    }
    // A place of the place manager: its record with the given lines, found
    // through the place index.
    static void AddKnownPlace(const QString& place, const QString& locId,
                              std::initializer_list<std::pair<const char16_t*, const char*>> lines)
    {
        TMyData* loc = AllData->NewRecord(QStringLiteral("_LOC"), locId);
        loc->AddChildByPath(u"NAME", place);
        for (const auto& [tag, value] : lines)
            loc->AddChildByPath(tag, QString::fromUtf8(value));
        EnsurePlaceEntry(place)->LocId = locId;
    }
};

}  // namespace wzk::test
