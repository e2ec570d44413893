// Real GEDCOM files of other programs, read in the suspended mode and
// rebuilt after reading: the place index names exactly the persons whose
// data (or whose families' data) uses each place, and stays so through
// place edits and deleted persons.

#include "CoreFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "core/DeletePerson.h"
#include "core/Family.h"
#include "core/PersonList.h"
#include "core/Places.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <map>

namespace wzk::test {
namespace {

class PlacesImport : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallFamilyHooks();
        InstallPlaceHooks();
        saved_ = ImportHooks;
        ImportHooks.FillLookupLists = [](bool added) { added ? MergeDuplicatePlaces() : FillLookupLists(true); };
        ImportHooks.ReplaceLocNoteLinks = [] { AllData->MergeLinkedPlaceNotes(); };
    }
    void TearDown() override
    {
        ImportHooks = saved_;
        ClearAllData();
        PlaceSyncSuspended = false;
        CoreTest::TearDown();
    }

    // Place name -> ids of the persons whose own lines or whose families'
    // lines (for both partners) name it, from the data itself.
    static std::map<QString, QStringList> UsersFromData()
    {
        std::map<QString, QSet<QString>> users;
        auto collect = [&](const TMyData* root, std::initializer_list<const TPerson*> persons) {
            std::vector<const TMyData*> stack{root};
            while (!stack.empty()) {
                const TMyData* n = stack.back();
                stack.pop_back();
                if (n->GetTag() == u"PLAC" && !n->GetValue().isEmpty())
                    for (const TPerson* p : persons)
                        if (p)
                            users[n->GetValue()].insert(p->XrefId);
                for (int i = 0; i < n->ChildCount(); ++i)
                    stack.push_back(n->GetChild(i));
            }
        };
        if (const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI")))
            for (int i = 0; i < persons->Count(); ++i)
                collect(persons->PersonAt(i)->Data, {persons->PersonAt(i)});
        if (const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM")))
            for (int i = 0; i < families->Count(); ++i)
                collect(families->RecordAt(i), {GetHusband(families->RecordAt(i)), GetWife(families->RecordAt(i))});
        std::map<QString, QStringList> out;
        for (const auto& [name, ids] : users) {
            TOrteBackList sorted;
            for (const QString& id : ids)
                sorted.AddId(id);
            out[name] = sorted.Ids();
        }
        return out;
    }
    // Differences between the index and the data; empty when they agree.
    static QStringList Problems()
    {
        QStringList problems;
        const auto users = UsersFromData();
        for (const auto& [name, ids] : users) {
            const TOrteBackList* entry = FindPlaceEntry(name);
            if (!entry)
                problems << "missing " + name;
            else if (entry->Ids() != ids)
                problems << name + ": " + entry->Ids().join(u' ') + " instead of " + ids.join(u' ');
        }
        for (int i = 0; i < PlaceLookupList.Count(); ++i) {
            const TOrteBackList* entry = PlaceEntryAt(i);
            if (!users.count(PlaceLookupList.Get(i)) && entry && !entry->IsEmpty())
                problems << "unused " + PlaceLookupList.Get(i) + ": " + entry->Ids().join(u' ');
        }
        return problems;
    }

    TImportHooks saved_;
};

TEST_F(PlacesImport, TheIndexFollowsEveryPlaceOfRealFilesThroughEditsAndDeletions)
{
    const QStringList files = RealGedcomFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ClearAllData();
        ImportReport().ClearReport();
        TestUi().Reset();
        TestUi().answers = {IDYES, IDYES};
        PlaceSyncSuspended = true;  // as the open dispatcher reads into emptied data
        ASSERT_TRUE(ImportGedcomFile(file, gimOpen, true));
        RunAfterReadSteps(gimOpen);
        EXPECT_FALSE(PlaceSyncSuspended);
        EXPECT_EQ(Problems(), QStringList());

        // Place lines of persons and families, edited in a fixed scatter:
        // to the value of another line, to a new name, or emptied.
        std::vector<TMyData*> lines;
        for (const QString& type : {QStringLiteral("INDI"), QStringLiteral("FAM")})
            if (const TRecordList* list = AllData->GetRecordList(type))
                for (int i = 0; i < list->Count(); ++i) {
                    std::vector<TMyData*> stack{list->RecordAt(i)};
                    while (!stack.empty()) {
                        TMyData* n = stack.back();
                        stack.pop_back();
                        if (n->GetTag() == u"PLAC")
                            lines.push_back(n);
                        for (int c = 0; c < n->ChildCount(); ++c)
                            stack.push_back(n->GetChild(c));
                    }
                }
        for (size_t k = 0; k < std::min<size_t>(lines.size(), 300); ++k) {
            TMyData* line = lines[(k * 7919) % lines.size()];
            switch (k % 4) {
            case 0: line->SetValue(lines[(k * 104729) % lines.size()]->GetValue()); break;
            case 1: line->SetValue(QStringLiteral("Neu %1").arg(k % 7)); break;
            case 2: line->SetValue(line->GetValue().toUpper()); break;
            default: line->SetValue(QString()); break;
            }
        }
        EXPECT_EQ(Problems(), QStringList());

        // Persons leave: every entry loses their ids.
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        std::vector<TPerson*> leaving;
        for (int i = 0; persons && i < persons->Count(); i += 5)
            leaving.push_back(persons->PersonAt(i));
        for (TPerson* p : leaving)
            DeletePerson(p);
        EXPECT_EQ(Problems(), QStringList());
    }
}

}  // namespace
}  // namespace wzk::test
