// The source-id table: which row a header's source id selects, with its
// comparison rules, and the program name the import report shows; and the
// record passes that need no program normaliser.

#include "../core/CoreFixture.h"

#include "core/Family.h"
#include "importers/Normalizers.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Checks how a header's source id leads to a row of the import table and what the record passes of
// that row do to the data. SelectImportDialect yields a row or null, and RunRecordTypeSteps takes
// this result directly, null included. The first two tests read the table alone. The others fill
// AllData with a few records, run the steps and look at the counter, at the records left and at
// the links that pointed to removed or renamed ones.
struct SourceCase {
    const char* sourceId;
    const char* productName;
    const char* selectedRow;  // first id of the selected row, null for none
    // Empty when no name is expected, which can happen with a selected row too, as for HEREDIS.
    const char* reportName;
};

// Neighbouring rows show how an id is compared. GEN_PLUS also matches as the beginning of a longer
// id, so GEN_PLUS 4.2 selects it and GEN_PLU does not, whereas PCAHNEN must match in full and
// PCAHNEN 2 selects nothing. Case counts for GEN_PLUS, RS-AHNEN and webtrees, but not for HEREDIS,
// where heredis is found as well. A row may have a second id: Stammbaum leads to the row of
// GENprofi - Stammbaum.
const SourceCase kSourceCases[] = {
    {"GEN_PLUS", "", "GEN_PLUS", "Gen_Plus"},
    {"GEN_PLUS 4.2", "", "GEN_PLUS", "Gen_Plus"},
    {"GEN_PLU", "", nullptr, ""},
    {"gen_plus", "", nullptr, ""},
    {"PCAHNEN", "", "PCAHNEN", "PC-Ahnen"},
    {"PCAHNEN 2", "", nullptr, ""},
    {"Ahnenforscher", "", "Ahnenforscher", "Ahnenforscher"},
    {"Ahnen-Chronik", "", "Ahnen-Chronik", "Ahnen-Chronik"},
    {"PRO-GEN", "", "PRO-GEN", "Pro-Gen"},
    {"GENprofi - Stammbaum", "", "GENprofi - Stammbaum", "GENprofi-Stammbaum"},
    {"Stammbaum", "", "GENprofi - Stammbaum", "GENprofi-Stammbaum"},
    {"Stammbaum 6", "", nullptr, ""},
    {"GP_96_STD", "", "GP_96_STD", "GENprofi"},
    {"GFAHNEN", "", "GFAHNEN", "GFAhnen"},
    {"Adam", "", "Adam", "Adam"},
    {"RS-AHNEN", "", "RS-AHNEN", "RS-Ahnen"},
    {"RS-AHNEN32", "", "RS-AHNEN", "RS-Ahnen"},
    {"rs-ahnen", "", nullptr, ""},
    {"GESW2", "", "GESW2", "GES-2000"},
    {"GESW2 Version 9", "", "GESW2", "GES-2000"},
    {"AGES", "", "AGES", "Ages!"},
    {"webtrees", "", "webtrees", "webtrees"},
    {"Webtrees", "", nullptr, ""},
    {"MYHERITAGE", "MyHeritage Family Tree Builder", "MYHERITAGE", "MyHeritage"},
    {"EasyTree", "", "EasyTree", "EasyTree/Mein Stammbaum"},
    {"GENPROFI", "", "GENPROFI", "GENprofi (Gesamtexport im erweiterten GEDCOM-Format)"},
    {"The Next Generation of Genealogy Sitebuilding", "", "The Next Generation of Genealogy Sitebuilding",
     "The Next Generation of Genealogy Sitebuilding"},
    {"HEREDIS", "", "HEREDIS", ""},
    {"Heredis 2024", "Heredis", "HEREDIS", ""},
    {"heredis", "", "HEREDIS", ""},
    {"WZK", "Wurzelkorb", "WZK", "Wurzelkorb"},
    {"wzk", "", nullptr, ""},
    {"Ancestry.com Family Trees", "", "Ancestry.com Family Trees", "Ancestry.com Family Trees"},
    {"GEDBAS", "", "GEDBAS", ""},
    {"FAMILY_HISTORIAN", "", "FAMILY_HISTORIAN", "Family Historian"},
    {"GEDITCOM", "", "GEDITCOM", "GEDITCOM"},
    {"GeditCOM II", "", "GEDITCOM", "GeditCOM II"},
    {"PAF", "Personal Ancestral File", "PAF", "Personal Ancestral File"},
    {"SyniumFamilyTree", "MacFamilyTree", "SyniumFamilyTree", "MacFamilyTree"},
    {"SyniumFamilyTree", "", "SyniumFamilyTree", "SyniumFamilyTree"},
    {"FamilyOrigins", "Family Origins", "FamilyOrigins", ""},
    {"Family Origins", "Family Origins for Windows", nullptr, "Family Origins for Windows"},
    {"GRAMPS", "Gramps", nullptr, ""},
    {"", "", nullptr, ""},
};

TEST(ImportDialects, SourceIdSelectsRowAndReportName)
{
    for (const SourceCase& c : kSourceCases) {
        SCOPED_TRACE(c.sourceId);
        const QString id = QString::fromUtf8(c.sourceId);
        const TImportDialect* row = SelectImportDialect(id);
        if (c.selectedRow) {
            // ASSERT ends the test here, because the comparison below reads Ids through the
            // pointer and would crash on null.
            ASSERT_NE(row, nullptr) << "no row selected";
        }
        // A row is recognised by its first id, whichever id or spelling led to it: RS-AHNEN32 must
        // arrive at RS-AHNEN.
        if (c.selectedRow)
            EXPECT_EQ(QString::fromUtf16(row->Ids[0]), QString::fromUtf8(c.selectedRow));
        else
            EXPECT_EQ(row, nullptr);
        // The name does not depend on a selected row alone. Family Origins selects none and still
        // reports its product name, while GRAMPS reports nothing. SyniumFamilyTree shows the
        // product name if there is one and otherwise the id.
        EXPECT_EQ(GetDialectReportName(id, QString::fromUtf8(c.productName)), QString::fromUtf8(c.reportName));
    }
}

TEST(ImportDialects, TableHoldsEverySourceProgramOnce)
{
    // 26 selecting rows (25 programs and the program's own files) and the
    // one that only names a program.
    int selecting = 0;
    QStringList ids;
    for (const TImportDialect& row : ImportDialects()) {
        // A row that does not select still has its ids checked below, so an id cannot be used
        // twice across the two kinds.
        selecting += row.SelectsNormalizer ? 1 : 0;
        // The id slots of a row may be null and are skipped.
        for (const char16_t* id : row.Ids)
            if (id) {
                // Looked up before the id is added, otherwise it would find itself. The comparison
                // is exact, so ids that differ in case count as different.
                EXPECT_FALSE(ids.contains(QString::fromUtf16(id)));
                ids << QString::fromUtf16(id);
            }
    }
    EXPECT_EQ(selecting, 26);
    // One more than the 27 rows, which leaves room for a single second id such as Stammbaum.
    EXPECT_EQ(ids.size(), 28);
}

class RecordPassTest : public CoreTest {
protected:
    // Without lines the record stays empty. That is a case of its own here, since some passes
    // remove a record just because nothing stands below it.
    TMyData* Record(const char* type, const char* id, const QString& lines = QString())
    {
        TMyData* r = AllData->NewRecord(QString::fromLatin1(type), QString::fromLatin1(id));
        if (!lines.isEmpty())
            BuildTree(r, lines);
        return r;
    }
    int Count(const char* type)
    {
        TRecordList* list = AllData->GetRecordList(QString::fromLatin1(type));
        // The list is null for a type without records, which counts as 0.
        return list ? list->Count() : 0;
    }
};

TEST_F(RecordPassTest, RemovalStepsCountEachRemovedRecord)
{
    struct Case {
        const char* sourceId;
        int removed;
    };
    // Each program's pass runs on the same data.
    const Case cases[] = {
        {"GEDITCOM 5", 3},       // _PLC, _BOK, _LOG
        {"PAF", 2},              // _EVENT_DEFN and the REPO without lines
        {"SyniumFamilyTree", 2}, // LABL, _STE
        {"MYHERITAGE", 2},       // ALBUM and the SUBM without lines
        {"GESW2", 1},            // the SUBN without id
        {"GRAMPS", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceId);
        // The whole store is replaced for each program, or records left by the previous pass would
        // be counted again. FreeingAll is set just for the deletion and must be off again before
        // new records are made.
        FreeingAll = true;
        delete AllData;
        FreeingAll = false;
        AllData = new TAllData();
        Record("_PLC", "@P1@");
        Record("_BOK", "@B1@");
        // This one has a line and still goes with GEDITCOM, which removes by type. For REPO and
        // SUBM the lines decide, so both have an empty and a filled record.
        Record("_LOG", "@L1@", QStringLiteral("1 NOTE x"));
        Record("_EVENT_DEFN", "@E1@");
        Record("REPO", "@R1@");
        Record("REPO", "@R2@", QStringLiteral("1 NAME Archiv"));
        Record("LABL", "@LB1@");
        Record("_STE", "@ST1@");
        Record("ALBUM", "@A1@");
        Record("SUBM", "@U1@");
        Record("SUBM", "@U2@", QStringLiteral("1 NAME Riro"));
        Record("SUBN", "");
        Record("SUBN", "@N1@");
        ImportChangeCount = 0;
        // GRAMPS selects no row, so null is passed here and no record may be removed.
        RunRecordTypeSteps(SelectImportDialect(QString::fromLatin1(c.sourceId)), nullptr);
        EXPECT_EQ(ImportChangeCount, c.removed);
    }
}

TEST_F(RecordPassTest, GenPlusRemovesFamiliesWithoutPartnersAndTheirLoneChild)
{
    auto* child = new TPerson("@I1@");
    auto* father = new TPerson("@I2@");
    auto* kid = new TPerson("@I3@");
    TMyData* lone = Record("FAM", "@F1@", QStringLiteral("1 CHIL @I1@"));
    // The link back is set as well, so that removing the family leaves something to clear in the
    // child.
    child->Data->NewChild(u"FAMC")->SetValueRaw(QStringLiteral("@F1@"));
    Record("FAM", "@F2@", QStringLiteral("1 HUSB @I9@"));  // names nobody
    // The family that must survive: its HUSB names an existing person, unlike @I9@ in the family
    // before.
    Record("FAM", "@F3@", QStringLiteral("1 HUSB @I2@\n1 CHIL @I3@"));
    father->Data->NewChild(u"FAMS")->SetValueRaw(QStringLiteral("@F3@"));
    kid->Data->NewChild(u"FAMC")->SetValueRaw(QStringLiteral("@F3@"));
    (void)lone;
    ImportChangeCount = 0;
    RunRecordTypeSteps(SelectImportDialect(u"GEN_PLUS"), nullptr);
    // The two removed families are counted; the FAMC taken from the child is not counted in
    // addition.
    EXPECT_EQ(ImportChangeCount, 2);
    EXPECT_EQ(Count("FAM"), 1);
    EXPECT_NE(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@")), nullptr);
    // A FAMC left here would point to a family that no longer exists.
    EXPECT_FALSE(child->Data->HasChild(u"FAMC"));
    EXPECT_TRUE(kid->Data->HasChild(u"FAMC"));
}

TEST_F(RecordPassTest, Gp96SubmitterS1IsFoundUnderSubm1)
{
    TMyData* head = new TMyData();
    head->SetTag(QStringLiteral("HEAD"));
    AllData->AddRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"), head);
    // The head is written with the old id on purpose, so that the last check below depends on the
    // head and the record still fitting together after the renaming.
    head->NewChild(u"SUBM")->SetValueRaw(QStringLiteral("@S1@"));
    Record("SUBM", "@S1@", QStringLiteral("1 NAME Riro"));
    RunRecordTypeSteps(SelectImportDialect(u"GP_96_STD"), nullptr);
    TMyData* subm = AllData->GetRecord(QStringLiteral("SUBM"), QStringLiteral("@SUBM1@"));
    ASSERT_NE(subm, nullptr);
    // The key in the list and the id in the record are separate, and both have to change. The old
    // key must not find anything afterwards.
    EXPECT_EQ(subm->GetXrefId(), QStringLiteral("@SUBM1@"));
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("SUBM"), QStringLiteral("@S1@")), nullptr);
    EXPECT_EQ(AllData->GetSubmitterRecord(false), subm);
}

TEST_F(RecordPassTest, MyHeritageDropsHeaderLinkOfRemovedSubmitter)
{
    TMyData* head = new TMyData();
    head->SetTag(QStringLiteral("HEAD"));
    AllData->AddRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"), head);
    head->NewChild(u"SUBM")->SetValueRaw(QStringLiteral("@U1@"));
    // Has no lines, which is the reason for its removal; with a NAME it would stay, and so would
    // the link in the head.
    Record("SUBM", "@U1@");
    RunRecordTypeSteps(SelectImportDialect(u"MYHERITAGE"), nullptr);
    EXPECT_EQ(Count("SUBM"), 0);
    EXPECT_FALSE(head->HasChild(u"SUBM"));
}

}  // namespace
}  // namespace wzk::test
