// What every list kind and the web site must hold whatever the data: making
// them leaves the file as it was.

#include "ListFixture.h"

#include "core/AllData.h"
#include "core/PersonList.h"
#include "fileio/GedcomWriter.h"
#include "lists/DataLists.h"
#include "lists/DescendantList.h"
#include "lists/EventList.h"
#include "lists/FamilyFactsList.h"
#include "lists/GenerationTables.h"
#include "lists/ListChoices.h"
#include "lists/PersonPages.h"
#include "lists/RecordLists.h"
#include "lists/TaskList.h"
#include "lists/WitnessLists.h"
#include "platform/SettingsFile.h"
#include "render/PagePrinter.h"
#include "core/PlaceIndex.h"

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace wzk::test {
namespace {

TPerson* SafetyXref(const char* xref)
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == QString::fromLatin1(xref))
            return p;
    return nullptr;
}

// Every list kind, with the options that make it show the most.  The
// ancestor lists start at `youngest`, the descendant lists at `oldest`.
struct EveryListCase {
    const char* name;
    std::function<bool(int target)> run;
    std::function<void()> setup = [] {};
};

std::vector<EveryListCase> EveryList(const char* youngest = "@I7@", const char* oldest = "@I1@")
{
    const auto young = [youngest] { return SafetyXref(youngest); };
    const auto old = [oldest] { return SafetyXref(oldest); };
    return {
        {"ancestors-by-numbers", [=](int t) { return WriteAncestorList(young(), t, 1); }},
        {"ancestors-by-stems", [=](int t) { return WriteAncestorList(young(), t, 2); }},
        {"descendants", [=](int t) { return WriteDescendantListEntry(old(), t, 1, 0); }},
        {"descendants-partners-in-text", [=](int t) { return WriteDescendantListEntry(old(), t, 2, 0); }},
        {"family-alphabetical", [](int t) { return WriteDescendantFamilyList(nullptr, t, 4, 0, false); }},
        {"family-stems", [](int t) { return WriteDescendantFamilyList(nullptr, t, 5, 0, false); }},
        {"events-by-years", [](int t) { return WriteEventList(t); },
         [] {
             ListRunChoices().AllEvents = true;
             ListRunChoices().EventGrouping = 0;
         }},
        {"events-by-months", [](int t) { return WriteEventList(t); },
         [] { Options().GlHochzeitstage = Options().GlTodestage = true; }},
        {"names", [](int t) { return WriteNamesList(t); }},
        {"places-surnames", [](int t) { return WritePlacesList(t); },
         [] {
             Options().OLOrtsDetails = true;
             Options().OLOption = 1;
         }},
        {"places-persons", [](int t) { return WritePlacesList(t); }, [] { Options().OLOption = 2; }},
        {"places-events", [](int t) { return WritePlacesList(t); }, [] { Options().OLOption = 3; }},
        {"tasks", [](int t) { return WriteTaskList(t); }},
        {"sources-by-persons", [](int t) { return WriteSourcesList(t, 0); }},
        {"sources-by-sources", [](int t) { return WriteSourcesList(t, 1); }},
        {"family-facts", [](int t) { return WriteFamilyFactsList(t, 2, false); }},
        {"godparents", [](int t) { return WriteGodparentList(t, 0); }},
        {"witnesses", [](int t) { return WriteWitnessList(t, 0); }},
        {"completeness", [=](int t) { return CreateCompletenessList(young(), t, true, true, 1); }},
        {"descendant-summary", [=](int t) { return CreateDescendantSummaryList(old(), t, true, true); }},
        {"addresses", [](int t) { return CreateAddressList(t, 0); }},
        {"change-history", [](int t) { return CreateChangeHistoryList(t, 1); }},
        {"causes-of-death", [](int t) { return WriteCausesOfDeathList(t, 0); }},
        {"religions", [](int t) { return WriteReligionsList(t, 0); }},
    };
}

class ListSafetyTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ListRunChoices() = TListRunChoices{};
        WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2);
    }

    // The records as the GEDCOM writer would save them, without the header
    // (which carries the time of saving).
    static QByteArray SavedRecords()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteGedcomToDevice(buffer, QStringLiteral("same.ged"), true));
        const QByteArray all = buffer.data();
        return all.mid(all.indexOf("\n0 @"));
    }
};

TEST_F(ListSafetyTest, MakingEveryListLeavesTheFileAsItWas)
{
    // Children and partnerships out of date order (the lists show them
    // sorted), a residence "Y" with a town, and a family line naming a
    // family that is missing.
    ShowLivingPersonsInFull();
    ASSERT_TRUE(OpenFixture("untidy.ged"));
    FillLookupLists(true);
    SafetyXref("@I7@")->Data->AddChildByPath(u"FAMS", QStringLiteral("@F77@"));
    ClearDataModified();
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        p->ClearModified();
    const QByteArray before = SavedRecords();
    ASSERT_TRUE(before.contains("1 CHIL @I8@\r\n1 CHIL @I7@") || before.contains("1 CHIL @I8@\n1 CHIL @I7@"));
    const int families = AllData->GetRecordList(QStringLiteral("FAM"))->Count();

    TPagePrinter printer;
    const TOptions defaults = Options();
    QString descendants;
    for (const EveryListCase& c : EveryList()) {
        SCOPED_TRACE(c.name);
        for (int format : {lfText, lfHtml, lfRtf, lfLatex}) {
            Options() = defaults;
            ListRunChoices() = TListRunChoices{};
            c.setup();
            const QByteArray out = WriteListFile(format, [&] { return c.run(ltFile); });
            EXPECT_FALSE(out.isEmpty()) << format;
            if (format == lfText && QByteArray(c.name) == "descendants")
                descendants = QString::fromUtf8(out);
        }
        ListPagePrinter = &printer;
        EXPECT_TRUE(c.run(ltPrinter));
        ListPagePrinter = nullptr;
        EXPECT_FALSE(DataModified);
        EXPECT_EQ(SavedRecords(), before);
    }
    for (const int kind : {ppSinglePage, ppWebSite, ppHandheldSite}) {
        SCOPED_TRACE(kind);
        const QString folder = m_dir.filePath(QStringLiteral("site%1").arg(kind));
        QDir().mkpath(folder);
        ASSERT_TRUE(ExportPersonPages(kind, folder + QStringLiteral("/index.htm")));
        EXPECT_FALSE(DataModified);
        EXPECT_EQ(SavedRecords(), before);
    }
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), families);
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        EXPECT_FALSE(p->Modified) << p->GetXrefId().toStdString();
    // The list still shows the sorted order: the families by date, the
    // children by birth.
    const qsizetype paul = descendants.indexOf(QStringLiteral("Meyer, Paul"));
    const qsizetype fritz = descendants.indexOf(QStringLiteral("Meyer, Fritz"));
    const qsizetype emma = descendants.indexOf(QStringLiteral("Meyer, Emma"));
    EXPECT_TRUE(paul >= 0 && paul < fritz && fritz < emma) << descendants.toStdString();
    EXPECT_TRUE(descendants.contains(QStringLiteral("Mainz"))) << descendants.toStdString();
}

}  // namespace
}  // namespace wzk::test
