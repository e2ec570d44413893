// The repair run on broken files: each fixture gives its exact protocol, the
// repaired data passes the link checks, survives a GEDCOM write and re-read,
// and a second run finds nothing more.  The real and hostile files go through
// the same checks.

#include "../core/PersonFixture.h"
#include "core/AllData.h"
#include "core/Godparents.h"
#include "core/LinkCheck.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"
#include "quality/DataCorrection.h"
#include "quality/RecordMerge.h"
#include "quality/RepairRun.h"
#include "search/WordSearch.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <random>

namespace wzk::test {
namespace {

const char* const kRepairHead = "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RepairRun : public PersonTest {
public:
    void SetUp() override
    {
        PersonTest::SetUp();
        ImportReport().ClearReport();
        InstallRecordMergeHooks();
        InstallGodparentHooks();
    }
    bool ReadFile(const QString& path)
    {
        ClearAllData();
        if (!ImportGedcomFile(path, gimOpen, true))
            return false;
        RegisterAllGodparentAndWitnessRefs();
        return true;
    }
    bool Read(const QString& records)
    {
        const QString path = m_dir.filePath(QStringLiteral("family.ged"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QByteArray(kRepairHead) + records.toUtf8() + "0 TRLR\n");
        f.close();
        return ReadFile(path);
    }
    int Repair(QStringList& protocol, std::function<int(TSexQuestion&, int, int)> ask = {})
    {
        TRepairRun run(protocol);
        run.AskSexes = std::move(ask);
        return run.Run();
    }
    // The link checks, then a GEDCOM write, a re-read and a second run that
    // finds nothing.
    void CheckRepaired(const QString& what)
    {
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << what.toStdString() << ": " << broken.join(u'|').left(500).toStdString();
        EXPECT_TRUE(LinkProblems().isEmpty()) << what.toStdString() << ": " << LinkProblems().join(u'|').toStdString();
        const QString saved = m_dir.filePath(QStringLiteral("repaired.ged"));
        ASSERT_TRUE(WriteGedcomFile(saved, true, true));
        ASSERT_TRUE(ReadFile(saved));
        EXPECT_TRUE(LinkProblems().isEmpty()) << what.toStdString();
        QStringList again;
        EXPECT_EQ(Repair(again), 0) << what.toStdString() << ": " << again.join(u'|').toStdString();
    }
    static QString Fixture(const QString& name) { return QStringLiteral(WZK_FIXTURE_DIR "/repair/") + name; }
    TPerson* P(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }
    TMyData* F(const char* id) { return AllData->GetRecord(QStringLiteral("FAM"), QString::fromLatin1(id)); }
    QTemporaryDir m_dir;
};

// The broken fixtures, each with the protocol its repair writes.
TEST_F(RepairRun, EachBrokenFixtureGivesItsProtocolAndPassesTheLinkChecks)
{
    const struct {
        const char* file;
        QStringList protocol;
        int total;
    } cases[] = {
        {"one-sided-links.ged",
         {QStringLiteral("Berta Alt (@I2@): Familienverbindung hinzugefügt (FAMS @F1@)"),
          QStringLiteral("Carl Alt (@I3@): Familienverbindung hinzugefügt (FAMC @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         2},
        {"duplicate-children.ged",
         {QStringLiteral("Doppeltes Kind (@I3@) gelöscht (FAM @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"child-in-two-families.ged",
         {QStringLiteral("Carl Alt (@I3@): Familienverbindung hinzugefügt (FAMC @F2@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"half-families.ged",
         {QStringLiteral("Zwei halbe Familien zusammengeführt: @F2@ => @F1@"),
          QStringLiteral("Familienverbindung gelöscht (@F2@: CHIL @I3@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"wife-with-sex-m.ged",
         {QStringLiteral("=== Durchlauf Nr. 1 ==="), QStringLiteral("Paar: Adam Alt / Bernd Alt: beide Personen sind männlich")},
         0},
        // The swap is not counted: no second pass.
        {"swapped-roles.ged",
         {QStringLiteral("=== Durchlauf Nr. 1 ==="), QStringLiteral("Berta Alt / Adam Alt: HUSB/WIFE Eintrag getauscht")},
         0},
        {"swapped-roles-asked-twice.ged",
         {QStringLiteral("=== Durchlauf Nr. 1 ==="), QStringLiteral("Vater Eins / Mutter Eins: HUSB/WIFE Eintrag getauscht"),
          QStringLiteral("Paar: Max Drei / Moritz Drei: beide Personen sind männlich")},
         0},
        // A partner held on both sides keeps that role; the one-sided FAMC goes.
        {"first-wife-stray-famc.ged",
         {QStringLiteral("Anna Roth (@I2@): Familienverbindung gelöscht (FAMC @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"second-wife-stray-famc.ged",
         {QStringLiteral("Berta Weiss (@I5@): Familienverbindung gelöscht (FAMC @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ==="),
          QStringLiteral("Otto Berg / ...: überschüssigen WIFE Eintrag gelöscht [@I5@]"),
          QStringLiteral("Berta Weiss / Otto Berg: eigene Familie erstellt (FAM @F2@)"), QStringLiteral("=== Durchlauf Nr. 2 ===")},
         2},
        {"duplicate-family-events.ged",
         {QStringLiteral("Eva A: doppelte Partnerschaft zusammengeführt (@F1@/@F2@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"empty-submitter-header-link.ged",
         {QStringLiteral("Leere Ersteller-Information gelöscht (SUBM @U1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"link-letter-case.ged",
         {QStringLiteral("Adam Alt: Familienverbindung korrigiert (FAMS @F1@)"),
          QStringLiteral("Berta Alt: Familienverbindung korrigiert (WIFE @I2@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         2},
        {"empty-family.ged", {QStringLiteral("Leere Familie gelöscht (FAM @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")}, 1},
        // One woman on both partner lines: her HUSB line goes.
        {"same-partner-twice.ged",
         {QStringLiteral("Gleiche Partner (@I1@) - einen gelöscht (FAM @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        // A husband listed as a child of his own family loses both links of it.
        {"husband-own-child.ged", {QStringLiteral("Adam Alt: war eigenes Kind"), QStringLiteral("=== Durchlauf Nr. 1 ===")}, 1},
        // A partner line naming nobody goes before the partners are compared.
        {"partner-names-nobody.ged",
         {QStringLiteral("Familie @F1@: Referenz zu einer nicht vorhandenen Person gelöscht (HUSB @I9@)"),
          QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"missing-family.ged",
         {QStringLiteral("Carl Alt (@I2@): Verweis zu einer nicht existierenden Familie (FAM @F8@)"),
          QStringLiteral("Adam Alt (@I1@): Verweis zu einer nicht existierenden Familie (FAM @F9@)"),
          QStringLiteral("Adam Alt (@I1@): Familie erstellt (FAM @F9@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         4},
        {"stray-parent-link-own-family.ged",
         {QStringLiteral("Adam Alt (@I1@): Familienverbindung gelöscht (FAMC @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"duplicate-facts-with-family-link.ged",
         {QStringLiteral("Carl Alt: doppelte BIRT zusammengeführt (0/1)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"stray-own-link-parents-family.ged",
         {QStringLiteral("Clara Alt (@I3@): Familienverbindung gelöscht (FAMS @F1@)"), QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"lost-partner-lines.ged",
         {QStringLiteral("Anna Roth (@I2@): Fehlender Familieneintrag WIFE wiederhergestellt (FAMS @F1@)"),
          QStringLiteral("Otto Berg (@I1@): Fehlender Familieneintrag HUSB wiederhergestellt (FAMS @F1@)"),
          QStringLiteral("=== Durchlauf Nr. 1 ===")},
         2},
        {"onesided-mother.ged",
         {QStringLiteral("Anna Berg (@I1@): Fehlender Familieneintrag WIFE wiederhergestellt (FAMS @F1@)"),
          QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"daughter-wife.ged",
         {QStringLiteral("Lena Berg (@I3@): Partnereintrag in der Familie der eigenen Eltern gelöscht (FAM @F1@)"),
          QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"daughter-wife-first.ged",
         {QStringLiteral("Lena Berg (@I3@): Partnereintrag in der Familie der eigenen Eltern gelöscht (FAM @F1@)"),
          QStringLiteral("=== Durchlauf Nr. 1 ===")},
         1},
        {"daughter-wife-mother-line-lost.ged",
         {QStringLiteral("Lena Berg (@I3@): Partnereintrag in der Familie der eigenen Eltern gelöscht (FAM @F1@)"),
          QStringLiteral("Anna Roth (@I2@): Fehlender Familieneintrag WIFE wiederhergestellt (FAMS @F1@)"),
          QStringLiteral("=== Durchlauf Nr. 1 ===")},
         2},
        {"second-wife-restored-before-merge.ged",
         {QStringLiteral("Ida Alt (@I1@): Fehlender Familieneintrag WIFE wiederhergestellt (FAMS @F2@)"),
          QStringLiteral("Wanda Alt (@I3@): ein WIFE-Tag zum HUSB-Tag geändert (FAM @F2@)"), QStringLiteral("=== Durchlauf Nr. 1 ==="),
          QStringLiteral("Paar: Ida Alt / Wanda Alt: beide Personen sind weiblich")},
         2},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        ASSERT_TRUE(ReadFile(Fixture(file))) << c.file;
        const int persons = AllData->PersonCount();
        QStringList protocol;
        EXPECT_EQ(Repair(protocol), c.total) << c.file;
        EXPECT_EQ(protocol, c.protocol) << c.file << ": " << protocol.join(u'|').toStdString();
        EXPECT_EQ(AllData->PersonCount(), persons) << c.file;
        CheckRepaired(file);
    }
}

// What stays of a family with one woman on both partner lines, and of one
// whose husband is listed among its children.
TEST_F(RepairRun, APartnerTwiceOrAsOwnChildKeepsTheRightLines)
{
    const struct {
        const char* file;
        const char* family;  // the family's member lines after the repair
        const char* person;
        const char* links;   // that person's family links after the repair
    } cases[] = {
        {"same-partner-twice.ged", "WIFE @I1@|CHIL @I2@", "@I1@", "FAMS @F1@"},
        {"husband-own-child.ged", "HUSB @I1@|WIFE @I2@|CHIL @I3@", "@I1@", "FAMS @F1@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(ReadFile(Fixture(QString::fromLatin1(c.file))));
        QStringList protocol;
        Repair(protocol);
        auto lines = [](const TMyData* record, std::initializer_list<const char16_t*> tags) {
            QStringList out;
            for (const TMyData::Entry& e : record->Children())
                for (const char16_t* tag : tags)
                    if (e.Node && e.Node->GetTag() == QStringView(tag))
                        out << e.Node->GetTag() + u' ' + e.Node->GetValue();
            return out.join(u'|');
        };
        ASSERT_NE(F("@F1@"), nullptr);
        EXPECT_EQ(lines(F("@F1@"), {u"HUSB", u"WIFE", u"CHIL"}), QString::fromLatin1(c.family));
        EXPECT_EQ(lines(P(c.person)->Data, {u"FAMS", u"FAMC"}), QString::fromLatin1(c.links));
    }
}

// A stray link to a family that holds the person in the other role goes;
// the couple and the children stay as they were.
TEST_F(RepairRun, AStrayLinkToAFamilyOfTheOtherRoleGoesAndThePartnershipStays)
{
    for (const auto& [file, members] : {std::pair{"stray-parent-link-own-family.ged", 2}, std::pair{"stray-own-link-parents-family.ged", 3}}) {
        ASSERT_TRUE(ReadFile(Fixture(QString::fromLatin1(file)))) << file;
        QStringList protocol;
        Repair(protocol);
        TMyData* f = F("@F1@");
        ASSERT_TRUE(f) << file;
        EXPECT_EQ(f->GetValueByPath(u"HUSB"), QStringLiteral("@I1@")) << file;
        EXPECT_EQ(f->GetValueByPath(u"WIFE"), QStringLiteral("@I2@")) << file;
        EXPECT_EQ(f->CountFamilyMembers(), members) << file;
        EXPECT_FALSE(f->FindChildWithValue(u"CHIL", QStringLiteral("@I1@"))) << file;
        EXPECT_FALSE(P("@I1@")->Data->FindChild(u"FAMC")) << file;
        EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), 1) << file;
    }
    EXPECT_TRUE(F("@F1@")->FindChildWithValue(u"CHIL", QStringLiteral("@I3@")));
    EXPECT_FALSE(P("@I3@")->Data->FindChild(u"FAMS"));
}

// A family that its members' own lines still name keeps them all: the
// child keeps her parents, nobody is made the partner of their own parent,
// and no family is made or lost.
TEST_F(RepairRun, AFamilyNamedByItsMembersKeepsThemAll)
{
    const struct {
        const char* file;
        const char* family;
        const char* husband;
        const char* wife;
        QStringList children;
        int families;
    } cases[] = {
        {"lost-partner-lines.ged", "@F1@", "@I1@", "@I2@", {QStringLiteral("@I3@")}, 1},
        {"onesided-mother.ged", "@F1@", nullptr, "@I1@", {QStringLiteral("@I2@")}, 1},
        {"daughter-wife.ged", "@F1@", "@I1@", "@I2@", {QStringLiteral("@I3@")}, 1},
        // Her partner line first, or the only one of its role: she stays
        // the child, and her own marriage stays hers.
        {"daughter-wife-first.ged", "@F1@", "@I1@", "@I2@", {QStringLiteral("@I3@")}, 2},
        {"daughter-wife-first.ged", "@F2@", "@I4@", "@I3@", {}, 2},
        {"daughter-wife-mother-line-lost.ged", "@F1@", "@I1@", "@I2@", {QStringLiteral("@I3@")}, 1},
        // The partner's other family stays apart; her father stays her father.
        {"second-wife-restored-before-merge.ged", "@F2@", "@I3@", "@I1@", {QStringLiteral("@I4@")}, 3},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ReadFile(Fixture(QString::fromLatin1(c.file)))) << c.file;
        QStringList protocol;
        Repair(protocol);
        TMyData* f = F(c.family);
        ASSERT_TRUE(f) << c.file;
        EXPECT_EQ(GetHusband(f), c.husband ? P(c.husband) : nullptr) << c.file;
        EXPECT_EQ(GetWife(f), P(c.wife)) << c.file;
        QStringList children;
        for (const TMyData* line : ChildLinesWithTag(f, u"CHIL"))
            children << line->GetValue();
        EXPECT_EQ(children, c.children) << c.file;
        for (const QString& child : c.children)
            EXPECT_TRUE(AllData->GetPerson(child)->Data->FindChildWithValue(u"FAMC", f->GetXrefId())) << c.file;
        EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), c.families) << c.file;
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (int i = 0; i < persons->Count(); ++i) {
            TPerson* p = persons->PersonAt(i);
            for (TPerson* parent : {p->GetFather(), p->GetMother()})
                EXPECT_FALSE(parent && p->IsPartnerOf(parent)) << c.file << ' ' << p->XrefId.toStdString();
        }
    }
}

// What the repaired fixtures hold: nothing of a child, a family's facts or a
// line's details is lost.
TEST_F(RepairRun, RepairsKeepChildrenFactsAndLineDetails)
{
    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("duplicate-children.ged"))));
    QStringList protocol;
    Repair(protocol);
    ASSERT_TRUE(F("@F1@"));
    EXPECT_EQ(F("@F1@")->GetValueByPath(u"CHIL._FREL"), QStringLiteral("Natural"));
    EXPECT_EQ(FamilyChildCount(F("@F1@")), 1);

    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("empty-family.ged"))));
    Repair(protocol);
    EXPECT_FALSE(F("@F1@"));
    ASSERT_TRUE(F("@F2@")) << "a family with a note is no empty family";

    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("child-in-two-families.ged"))));
    Repair(protocol);
    EXPECT_TRUE(P("@I3@")->Data->FindChildWithValue(u"FAMC", u"@F1@"));
    EXPECT_TRUE(P("@I3@")->Data->FindChildWithValue(u"FAMC", u"@F2@"));

    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("half-families.ged"))));
    Repair(protocol);
    EXPECT_EQ(P("@I3@")->GetFather(), P("@I1@"));
    EXPECT_EQ(P("@I3@")->GetMother(), P("@I2@"));
}

// A clean file: one pass header, nothing counted, and the driver's saved
// file is the file as it was.
// A large file with a few missing links spread over it, some next to one
// another and some far apart: each is mended once, in the order of the walk
// (families from the last), wherever it lies among the sound ones.
TEST_F(RepairRun, SpreadDamagesInALargeFileAreEachMendedInWalkOrder)
{
    const int families = 3000;
    const QSet<int> childLinkLost{0, 1, 2, 65, 66, 200, 1100, 1101, 2998, 2999};
    const QSet<int> husbandLinkLost{3, 64, 1500, 2999};
    auto id = [](char kind, int k) { return QStringLiteral("@%1%2@").arg(QLatin1Char(kind)).arg(k, 4, 10, QLatin1Char('0')); };
    QString records;
    for (int k = 0; k < families; ++k) {
        records += QStringLiteral("0 %1 INDI\n1 NAME Hans /Mann%2/\n1 SEX M\n").arg(id('H', k)).arg(k);
        if (!husbandLinkLost.contains(k))
            records += QStringLiteral("1 FAMS %1\n").arg(id('F', k));
        records += QStringLiteral("0 %1 INDI\n1 NAME Eva /Frau%2/\n1 SEX F\n1 FAMS %3\n").arg(id('W', k)).arg(k).arg(id('F', k));
        records += QStringLiteral("0 %1 INDI\n1 NAME Kind /Mann%2/\n").arg(id('C', k)).arg(k);
        if (!childLinkLost.contains(k))
            records += QStringLiteral("1 FAMC %1\n").arg(id('F', k));
        records += QStringLiteral("0 %1 FAM\n1 HUSB %2\n1 WIFE %3\n1 CHIL %4\n")
                       .arg(id('F', k), id('H', k), id('W', k), id('C', k));
    }
    ASSERT_TRUE(Read(records));
    QStringList expected;
    for (int k = families - 1; k >= 0; --k) {
        if (husbandLinkLost.contains(k))
            expected << QStringLiteral(" (%1): Familienverbindung hinzugefügt (FAMS %2)").arg(id('H', k), id('F', k));
        if (childLinkLost.contains(k))
            expected << QStringLiteral(" (%1): Familienverbindung hinzugefügt (FAMC %2)").arg(id('C', k), id('F', k));
    }
    expected << QStringLiteral("=== Durchlauf Nr. 1 ===");
    QStringList protocol;
    EXPECT_EQ(Repair(protocol), int(expected.size()) - 1);
    ASSERT_EQ(protocol.size(), expected.size()) << protocol.join(u'|').toStdString();
    for (qsizetype i = 0; i < protocol.size(); ++i)
        EXPECT_TRUE(protocol[i].endsWith(expected[i])) << protocol[i].toStdString() << " / " << expected[i].toStdString();
    CheckRepaired(QStringLiteral("spread damages"));
}

TEST_F(RepairRun, ACleanFileGivesOnePassHeaderAndStaysByteIdentical)
{
    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("clean.ged"))));
    QStringList protocol;
    EXPECT_EQ(Repair(protocol), 0);
    EXPECT_EQ(protocol, QStringList{QStringLiteral("=== Durchlauf Nr. 1 ===")});

    QProcess driver;
    const QString out = m_dir.filePath(QStringLiteral("out.txt"));
    const QString saved = m_dir.filePath(QStringLiteral("saved.ged"));
    driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                 {QStringLiteral("repair"), Fixture(QStringLiteral("clean.ged")), out, QStringLiteral("--save"), saved});
    ASSERT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(out), QByteArray("=== Durchlauf Nr. 1 ===\nTotal: 0\n"));
    EXPECT_EQ(ReadAll(saved), ReadAll(Fixture(QStringLiteral("clean.ged"))));
}

// The driver writes the protocol and the repaired file, which a second run
// finds in order.
TEST_F(RepairRun, TheDriverRepairsAndSavesAFile)
{
    const QString out = m_dir.filePath(QStringLiteral("out.txt"));
    const QString saved = m_dir.filePath(QStringLiteral("saved.ged"));
    QProcess driver;
    driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                 {QStringLiteral("repair"), Fixture(QStringLiteral("one-sided-links.ged")), out, QStringLiteral("--save"), saved});
    ASSERT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    EXPECT_TRUE(ReadAll(out).endsWith("=== Durchlauf Nr. 1 ===\nTotal: 2\n")) << ReadAll(out).toStdString();
    ASSERT_TRUE(ReadFile(saved));
    EXPECT_TRUE(LinkProblems().isEmpty());
}

// The files of other programs and the hostile fixtures: no person lost, the
// links whole, and a second run with nothing to do.
TEST_F(RepairRun, RealAndHostileFilesComeOutWholeAndStayRepaired)
{
    QStringList files;
    for (const char* folder : {"/real-gedcom", "/hostile"})
        for (const QFileInfo& info : QDir(QStringLiteral(WZK_FIXTURE_DIR) + QString::fromLatin1(folder))
                                         .entryInfoList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name))
            files << info.absoluteFilePath();
    ASSERT_GT(files.size(), 10);
    for (const QString& file : files) {
        if (!ReadFile(file))
            continue;  // a file the reader refuses has nothing to repair
        const int persons = AllData->PersonCount();
        QStringList protocol;
        Repair(protocol);
        EXPECT_EQ(AllData->PersonCount(), persons) << file.toStdString();
        CheckRepaired(QFileInfo(file).fileName());
    }
}

// A small random family file with damaged links: dangling links, one-sided
// links, a person in three roles of one family, stray links to a family of
// the other role, a partner held on both sides with a one-sided child link,
// doubled lines.  The same seed gives the same file.
QString DamagedTreeFile(unsigned seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const int persons = 5 + pick(10);
    const int families = 2 + pick(5);
    std::vector<QStringList> indi(static_cast<size_t>(persons));
    std::vector<QStringList> fam(static_cast<size_t>(families));
    auto iid = [](int i) { return QStringLiteral("@I%1@").arg(i + 1); };
    auto fid = [](int f) { return QStringLiteral("@F%1@").arg(f + 1); };
    for (int i = 0; i < persons; ++i)
        indi[size_t(i)] << QStringLiteral("1 NAME P%1 /Zufall/").arg(i + 1)
                        << (pick(3) == 0 ? QStringLiteral("1 SEX U") : pick(2) ? QStringLiteral("1 SEX M") : QStringLiteral("1 SEX F"));
    for (int f = 0; f < families; ++f) {
        const int h = pick(persons + 2) - 2;  // below 0: none
        const int w = pick(persons + 2) - 2;
        if (h >= 0) {
            fam[size_t(f)] << QStringLiteral("1 HUSB ") + iid(h);
            indi[size_t(h)] << QStringLiteral("1 FAMS ") + fid(f);
        }
        if (w >= 0 && w != h) {
            fam[size_t(f)] << QStringLiteral("1 WIFE ") + iid(w);
            indi[size_t(w)] << QStringLiteral("1 FAMS ") + fid(f);
        }
        for (int c = pick(4); c > 0; --c) {
            const int k = pick(persons);
            fam[size_t(f)] << QStringLiteral("1 CHIL ") + iid(k);
            indi[size_t(k)] << QStringLiteral("1 FAMC ") + fid(f);
        }
        if (pick(2))
            fam[size_t(f)] << QStringLiteral("1 MARR") << QStringLiteral("2 DATE %1").arg(1800 + pick(100));
    }
    auto dropLink = [&](QStringList& lines) {
        QList<int> links;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(u'@'))
                links << i;
        if (!links.isEmpty())
            lines.removeAt(links[pick(int(links.size()))]);
    };
    for (int d = 1 + pick(6); d > 0; --d) {
        const int i = pick(persons);
        const int f = pick(families);
        switch (pick(8)) {
        case 0:
            dropLink(indi[size_t(i)]);
            break;
        case 1:
            dropLink(fam[size_t(f)]);
            break;
        case 2:
            indi[size_t(i)] << (pick(2) ? QStringLiteral("1 FAMS @F9%1@") : QStringLiteral("1 FAMC @F9%1@")).arg(pick(3));
            break;
        case 3:
            fam[size_t(f)] << QStringLiteral("1 %1 @I9%2@").arg(pick(2) ? QStringLiteral("CHIL") : QStringLiteral("HUSB")).arg(pick(3));
            break;
        case 4:
            // Her partner lines after the couple's, or before them.
            if (pick(2))
                fam[size_t(f)] << QStringLiteral("1 HUSB ") + iid(i) << QStringLiteral("1 WIFE ") + iid(i);
            else
                fam[size_t(f)] = QStringList{QStringLiteral("1 HUSB ") + iid(i), QStringLiteral("1 WIFE ") + iid(i)} + fam[size_t(f)];
            fam[size_t(f)] << QStringLiteral("1 CHIL ") + iid(i);
            if (pick(2))
                indi[size_t(i)] << QStringLiteral("1 FAMS ") + fid(f) << QStringLiteral("1 FAMC ") + fid(f);
            break;
        case 5:
            indi[size_t(i)] << (pick(2) ? QStringLiteral("1 FAMS ") : QStringLiteral("1 FAMC ")) + fid(f);
            break;
        case 6:
            // A partner held on both sides (a second wife, say) with a stray
            // child link on one side: her own FAMC or the family's CHIL.
            fam[size_t(f)] << (pick(2) ? QStringLiteral("1 WIFE ") : QStringLiteral("1 HUSB ")) + iid(i);
            indi[size_t(i)] << QStringLiteral("1 FAMS ") + fid(f);
            if (pick(2))
                indi[size_t(i)] << QStringLiteral("1 FAMC ") + fid(f);
            else
                fam[size_t(f)] << QStringLiteral("1 CHIL ") + iid(i);
            break;
        default:
            if (!fam[size_t(f)].isEmpty())
                fam[size_t(f)] << fam[size_t(f)][pick(int(fam[size_t(f)].size()))];
            break;
        }
    }
    QString text;
    for (int i = 0; i < persons; ++i)
        text += QStringLiteral("0 %1 INDI\n").arg(iid(i)) + indi[size_t(i)].join(u'\n') + u'\n';
    for (int f = 0; f < families; ++f)
        text += QStringLiteral("0 %1 FAM\n").arg(fid(f)) + (fam[size_t(f)].isEmpty() ? QString() : fam[size_t(f)].join(u'\n') + u'\n');
    return text;
}

// The partner and child links between the persons and families in the
// store, each taken when either side names the other (a family line naming
// nobody is no link; a person's link to a missing family is, the repair
// makes the family).
struct TFamilyLinks {
    QHash<QString, QSet<QString>> Partners, Children;        // by family
    QHash<QString, QSet<QString>> PartnerOf, ChildOf;        // by person
    QHash<QString, std::pair<QString, QString>> FirstCouple;  // the persons taken as husband and wife
    QSet<QString> PersonSide, FamilySide;                     // "family|person|role" as each side names it
    static QString Side(const QString& f, const QString& p, bool child)
    {
        return f + u'|' + p + (child ? QStringLiteral("|c") : QStringLiteral("|p"));
    }
    bool HeldOnBothSides(const QString& f, const QString& p, bool child) const
    {
        return PersonSide.contains(Side(f, p, child)) && FamilySide.contains(Side(f, p, child));
    }

    static TFamilyLinks Read()
    {
        TFamilyLinks links;
        auto add = [&](const TPerson* p, const QString& f, bool child, bool personSide) {
            if (!p)
                return;
            (personSide ? links.PersonSide : links.FamilySide).insert(Side(f, p->XrefId, child));
            (child ? links.Children : links.Partners)[f].insert(p->XrefId);
            (child ? links.ChildOf : links.PartnerOf)[p->XrefId].insert(f);
        };
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (int i = 0; persons && i < persons->Count(); ++i)
            if (const TPerson* p = persons->PersonAt(i))
                for (const TMyData* line : ChildLinesWithTag(p->Data, u"FAMS") + ChildLinesWithTag(p->Data, u"FAMC")) {
                    const TMyData* f = AllData->GetRecord(QStringLiteral("FAM"), line->GetValue());
                    add(p, f ? f->GetXrefId() : line->GetValue(), line->GetTag() == u"FAMC", true);
                }
        const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"));
        for (int i = 0; families && i < families->Count(); ++i) {
            const TMyData* f = families->RecordAt(i);
            for (const TMyData* line : ChildLinesWithTag(f, u"HUSB") + ChildLinesWithTag(f, u"WIFE") + ChildLinesWithTag(f, u"CHIL"))
                add(AllData->GetPerson(line->GetValue()), f->GetXrefId(), line->GetTag() == u"CHIL", false);
        }
        // Per role the first person of its lines who is no child of the
        // family (or whose partner role alone is held on both sides); when
        // all are, one who claims to be a partner by her own line alone,
        // else the first of them.
        for (int i = 0; families && i < families->Count(); ++i) {
            const TMyData* f = families->RecordAt(i);
            const QString famid = f->GetXrefId();
            const QSet<QString> children = links.Children.value(famid);
            QSet<QString> onLines;
            for (const TMyData* line : ChildLinesWithTag(f, u"HUSB") + ChildLinesWithTag(f, u"WIFE"))
                onLines.insert(line->GetValue());
            QString claimant;
            for (int k = 0; claimant.isEmpty() && persons && k < persons->Count(); ++k) {
                const TPerson* p = persons->PersonAt(k);
                if (p && links.Partners.value(famid).contains(p->XrefId) && !onLines.contains(p->XrefId) && !children.contains(p->XrefId))
                    claimant = p->XrefId;
            }
            auto partner = [&](QStringView tag) {
                QString first;
                for (const TMyData* line : ChildLinesWithTag(f, tag))
                    if (const TPerson* p = AllData->GetPerson(line->GetValue())) {
                        // A role held on both sides outweighs one held on one side.
                        const bool childHeld = links.HeldOnBothSides(famid, p->XrefId, true);
                        const bool partnerHeld = links.HeldOnBothSides(famid, p->XrefId, false);
                        if (childHeld && !partnerHeld)
                            continue;
                        if (!children.contains(p->XrefId) || (partnerHeld && !childHeld))
                            return p->XrefId;
                        if (first.isEmpty())
                            first = p->XrefId;
                    }
                return first.isEmpty() || claimant.isEmpty() ? first : claimant;
            };
            links.FirstCouple.insert(famid, {partner(u"HUSB"), partner(u"WIFE")});
        }
        return links;
    }
    bool IsParent(const QString& parent, const QString& child) const
    {
        for (const QString& f : ChildOf.value(child))
            if (parent != child && Partners.value(f).contains(parent))
                return true;
        return false;
    }
    bool ArePartners(const QString& a, const QString& b) const
    {
        for (const QString& f : PartnerOf.value(a))
            if (Partners.value(f).contains(b))
                return true;
        return false;
    }
    bool AreSiblings(const QString& a, const QString& b) const
    {
        for (const QString& f : ChildOf.value(a))
            if (Children.value(f).contains(b))
                return true;
        return false;
    }
    // One entered as partner and as child of one family keeps the role
    // held on both sides when the other is held on one side only; else she
    // is a partner when she is taken as its husband or wife, else a child.
    // The other role is the stray one, which the repair may drop.
    TFamilyLinks ResolveRoles() &&
    {
        for (auto it = Partners.begin(); it != Partners.end(); ++it) {
            const QString& f = it.key();
            const auto& [h, w] = FirstCouple.value(f);
            for (const QString& p : Children.value(f) & *it) {
                const bool partnerHeld = HeldOnBothSides(f, p, false);
                const bool partner = partnerHeld != HeldOnBothSides(f, p, true) ? partnerHeld : p == h || p == w;
                (partner ? Children[f] : *it).remove(p);
                (partner ? ChildOf : PartnerOf)[p].remove(f);
            }
        }
        return std::move(*this);
    }
};

// What the repair lost of the links of the damaged data (its roles
// resolved), and the couples it made of a parent and their child.  A link
// tells how its person stands to each other member of the family (partners,
// parent and child, siblings).  Where the data tells the two apart otherwise
// too (before the repair, or after it through a merge of look-alike
// families; a partnership the repair made does not count), the link
// contradicts the data and may go.  Else it may be missing afterwards only
// where what it told holds through another family (families merged, a child
// line that doubled the couple's other family) or it joined nobody (a family
// of one child); a surplus partner of a family with more than two keeps a
// partnership with one of them, and its children stay with the couple.
QStringList LinkAccountFaults(const TFamilyLinks& before, const TFamilyLinks& after)
{
    enum Relation { Partners, ParentOf, ChildOf, Siblings };
    auto holds = [](const TFamilyLinks& links, Relation r, const QString& p, const QString& q) {
        switch (r) {
        case Partners:
            return links.ArePartners(p, q);
        case ParentOf:
            return links.IsParent(p, q);
        case ChildOf:
            return links.IsParent(q, p);
        default:
            return links.AreSiblings(p, q);
        }
    };
    auto told = [](bool pChild, bool qChild) { return pChild ? (qChild ? Siblings : ChildOf) : (qChild ? ParentOf : Partners); };
    auto contradicted = [&](const QString& p, const QString& q, Relation r) {
        for (Relation other : {Partners, ParentOf, ChildOf, Siblings})
            if (other != r && (holds(before, other, p, q) || (other != Partners && holds(after, other, p, q))))
                return true;
        return false;
    };
    auto linkContradicted = [&](bool child, const QString& p, const QString& f) {
        for (bool qChild : {false, true})
            for (const QString& q : (qChild ? before.Children : before.Partners).value(f))
                if (q != p && contradicted(p, q, told(child, qChild)))
                    return true;
        return false;
    };
    // What the link told holds after the repair, through whichever family.
    auto toldKept = [&](bool child, const QString& p, const QString& f) {
        const QSet<QString> partners = before.Partners.value(f);
        const QSet<QString> children = before.Children.value(f);
        for (const QString& s : children)
            if (s != p && (child || partners.size() <= 2) && !holds(after, told(child, true), p, s) && !linkContradicted(true, s, f))
                return false;
        if (child) {
            QSet<QString> parents = partners;
            if (parents.size() > 2) {
                const auto& [h, w] = before.FirstCouple.value(f);
                parents = QSet<QString>{h, w} - QSet<QString>{QString()};
            }
            int stay = 0;
            for (const QString& q : parents) {
                if (after.IsParent(q, p))
                    ++stay;
                else if (!linkContradicted(false, q, f))
                    return false;
            }
            // Of a couple of a parent and their child one stays.
            return parents.isEmpty() || stay > 0;
        }
        bool onePartner = false;
        for (const QString& q : partners) {
            if (q == p)
                continue;
            if (!after.ArePartners(p, q) && partners.size() <= 2 && !linkContradicted(false, q, f))
                return false;
            onePartner = onePartner || after.ArePartners(p, q);
        }
        return partners.size() <= 2 || onePartner;
    };
    QStringList faults;
    for (bool child : {false, true}) {
        const auto& members = child ? before.Children : before.Partners;
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            for (const QString& p : *it)
                if (!(child ? after.Children : after.Partners).value(it.key()).contains(p) &&
                    !linkContradicted(child, p, it.key()) && !toldKept(child, p, it.key()))
                    faults << QStringLiteral("%1 %2 of %3 lost").arg(child ? QStringLiteral("child") : QStringLiteral("partner"), p, it.key());
    }
    for (auto it = after.FirstCouple.cbegin(); it != after.FirstCouple.cend(); ++it) {
        const auto& [h, w] = *it;
        if (h.isEmpty() || w.isEmpty() || h == w)
            continue;
        const bool parentAndChild = before.IsParent(h, w) || before.IsParent(w, h) || after.IsParent(h, w) || after.IsParent(w, h);
        if (parentAndChild && !before.ArePartners(h, w))
            faults << QStringLiteral("%1 makes a couple of the parent and child %2 and %3").arg(it.key(), h, w);
    }
    faults.sort();
    return faults;
}

// Damaged files from fixed seeds: every person is kept, every link that one
// side still held is there (or its relations are), no parent is made the
// partner of their child, the links check out after one run, and a second
// run finds nothing more.
TEST_F(RepairRun, DamagedTreesAreRepairedInOneRun)
{
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        const QString records = DamagedTreeFile(seed);
        SCOPED_TRACE(QStringLiteral("seed %1\n%2").arg(seed).arg(records).toStdString());
        ASSERT_TRUE(Read(records));
        const int persons = AllData->PersonCount();
        const TFamilyLinks before = TFamilyLinks::Read().ResolveRoles();
        QStringList protocol;
        Repair(protocol);
        EXPECT_EQ(AllData->PersonCount(), persons);
        EXPECT_EQ(LinkAccountFaults(before, TFamilyLinks::Read()), QStringList()) << protocol.join(u'|').toStdString();
        CheckRepaired(QStringLiteral("seed %1: ").arg(seed) + protocol.join(u'|'));
        if (HasFailure())
            break;  // one broken seed at a time
    }
}

TEST_F(RepairRun, TheXVariantOfAnId)
{
    EXPECT_EQ(XrefXVariant(QStringLiteral("@I7@")), QStringLiteral("@XI7@"));
    EXPECT_EQ(XrefXVariant(QStringLiteral("@XI7@")), QStringLiteral("@I7@"));
    // An X anywhere counts; the second character goes.
    EXPECT_EQ(XrefXVariant(QStringLiteral("@IX7@")), QStringLiteral("@X7@"));
}

// A partner line naming the other form of an id is switched to it.
TEST_F(RepairRun, AMemberLineTakesTheXVariantThatLinksBack)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @XI7@ INDI\n1 NAME Otto /X/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I8@ INDI\n1 NAME Olga /X/\n1 SEX F\n1 FAMS @F1@\n"
                                    "0 @F1@ FAM\n1 HUSB @I7@\n1 WIFE @I8@\n")));
    QStringList protocol;
    EXPECT_GT(Repair(protocol), 0);
    EXPECT_EQ(protocol.value(0), QStringLiteral("Otto X: Familienverbindung korrigiert (HUSB @XI7@)"));
    EXPECT_EQ(GetHusband(F("@F1@")), P("@XI7@"));
    CheckRepaired(QStringLiteral("x-variant"));
}

// A child line of added data is not switched to a person who has parents of
// their own (that would take the child from them).
TEST_F(RepairRun, AChildLineOfAddedDataLeavesAChildWithOwnParents)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Kid /A/\n1 SEX M\n"
                                    "0 @XI1@ INDI\n1 NAME Kid /B/\n1 SEX M\n1 FAMC @F2@\n"
                                    "0 @I5@ INDI\n1 NAME Pa /B/\n1 SEX M\n1 FAMS @F2@\n"
                                    "0 @XF1@ FAM\n1 CHIL @I1@\n"
                                    "0 @F2@ FAM\n1 HUSB @I5@\n1 CHIL @XI1@\n")));
    QStringList protocol;
    TRepairRun run(protocol);
    EXPECT_FALSE(run.CorrectChildLink(F("@XF1@"), F("@XF1@")->FindChild(u"CHIL")));
    EXPECT_EQ(F("@XF1@")->GetValueByPath(u"CHIL"), QStringLiteral("@I1@"));
    EXPECT_TRUE(protocol.isEmpty());
}

// Padded links are trimmed first and counted; an empty submitter goes, one
// with a name stays.
TEST_F(RepairRun, PaddedLinksAndEmptySubmittersComeFirst)
{
    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("clean.ged"))));
    F("@F1@")->FindChild(u"HUSB")->SetValueRaw(QStringLiteral("@I1@ "));
    F("@F1@")->FindChild(u"WIFE")->SetValueRaw(QStringLiteral(" @I2@"));
    P("@I3@")->Data->FindChild(u"FAMC")->SetValueRaw(QStringLiteral("@F1@  "));
    AllData->NewRecord(QStringLiteral("SUBM"), QStringLiteral("@U1@"));
    AllData->NewRecord(QStringLiteral("SUBM"), QStringLiteral("@U2@"))->AddChildByPath(u"NAME", QStringLiteral("Anna"));
    QStringList protocol;
    EXPECT_EQ(Repair(protocol), 4);
    EXPECT_EQ(protocol, (QStringList{QStringLiteral("3 Links wurden geTRIMt."),
                                     QStringLiteral("Leere Ersteller-Information gelöscht (SUBM @U1@)"),
                                     QStringLiteral("=== Durchlauf Nr. 1 ===")}));
    EXPECT_TRUE(AllData->GetRecord(QStringLiteral("SUBM"), QStringLiteral("@U2@")));
    CheckRepaired(QStringLiteral("padded"));
}

// A child line naming a person of other parents moves to the X variant when
// that person is the couple's child.
TEST_F(RepairRun, AChildLineMovesToTheVariantThatIsTheCouplesChild)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Pa /A/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I2@ INDI\n1 NAME Ma /A/\n1 SEX F\n1 FAMS @F1@\n"
                                    "0 @I3@ INDI\n1 NAME Kid /B/\n1 SEX M\n1 FAMC @F2@\n"
                                    "0 @XI3@ INDI\n1 NAME Kid /A/\n1 SEX M\n1 FAMC @F3@\n"
                                    "0 @I9@ INDI\n1 NAME Other /B/\n1 SEX M\n1 FAMS @F2@\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                                    "0 @F2@ FAM\n1 HUSB @I9@\n1 CHIL @I3@\n"
                                    "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @XI3@\n")));
    QStringList protocol;
    TRepairRun run(protocol);
    EXPECT_TRUE(run.CorrectChildLink(F("@F1@"), F("@F1@")->FindChild(u"CHIL")));
    EXPECT_EQ(F("@F1@")->GetValueByPath(u"CHIL"), QStringLiteral("@XI3@"));
    EXPECT_EQ(protocol, QStringList{QStringLiteral("Kid A: Familienverbindung korrigiert (CHIL @XI3@)")});
}

// The sex question: a corrected sex is counted and the roles follow it.
TEST_F(RepairRun, TheSexQuestionCorrectsASexAndTheRoles)
{
    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("wife-with-sex-m.ged"))));
    int asked = 0;
    QStringList protocol;
    const int total = Repair(protocol, [&](TSexQuestion& q, int current, int all) {
        ++asked;
        EXPECT_EQ(current, 1);
        EXPECT_EQ(all, 2);
        q.Sex2 = 2;
        return 1;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(total, 1);
    EXPECT_TRUE(protocol.contains(QStringLiteral("Paar: Adam Alt / Bernd Alt: beide Personen sind männlich")));
    EXPECT_TRUE(protocol.contains(QStringLiteral("Bernd Alt: Geschlecht korrigiert")));
    EXPECT_EQ(P("@I2@")->GetSex(), 2);
    EXPECT_EQ(GetWife(F("@F1@")), P("@I2@"));
}

// Taking back a same-sex mark written in other letters removes it, so the
// next pass does not ask again and the passes end.
TEST_F(RepairRun, ASameSexMarkInOtherLettersIsTakenBackOnce)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Adam /A/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I2@ INDI\n1 NAME Eva /A/\n1 SEX F\n1 FAMS @F1@\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 _TYPE SAME-SEX\n")));
    int asked = 0;
    QStringList protocol;
    TRepairRun run(protocol);
    run.AskSexes = [&](TSexQuestion& q, int, int) {
        ++asked;
        q.SameSex = false;
        return 1;
    };
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(run.PassesRun, 2);
    EXPECT_TRUE(F("@F1@")->FindChild(u"_TYPE") == nullptr);
}

// Cancel ends the questions of the pass; the rest of the pass still runs.
TEST_F(RepairRun, CancellingTheQuestionEndsTheQuestionsOnly)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Adam /A/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I2@ INDI\n1 NAME Bert /A/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I3@ INDI\n1 NAME Carl /A/\n1 SEX M\n1 FAMC @F1@\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I3@\n")));
    QStringList protocol;
    EXPECT_GT(Repair(protocol, [](TSexQuestion&, int, int) { return 2; }), 0);
    EXPECT_EQ(P("@I2@")->GetSex(), 1);
    EXPECT_EQ(FamilyChildCount(F("@F1@")), 1);
    CheckRepaired(QStringLiteral("cancelled"));
}

// Two husbands and a wife: the surplus husband keeps his partnership with
// the wife in a family of his own.
TEST_F(RepairRun, ASurplusPartnerKeepsThePartnershipInAFamilyOfItsOwn)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Adam /A/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I2@ INDI\n1 NAME Bert /A/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I3@ INDI\n1 NAME Cora /A/\n1 SEX F\n1 FAMS @F1@\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 WIFE @I3@\n")));
    QStringList protocol;
    EXPECT_GT(Repair(protocol), 0);
    EXPECT_TRUE(protocol.contains(QStringLiteral("Adam A / ...: überschüssigen HUSB Eintrag gelöscht [@I2@]")))
        << protocol.join(u'|').toStdString();
    EXPECT_EQ(GetHusband(F("@F1@")), P("@I1@"));
    EXPECT_TRUE(P("@I2@")->IsPartnerOf(P("@I3@")));
    CheckRepaired(QStringLiteral("surplus"));
}

// Married to one's own father while the father is married to the mother:
// the partner line goes from both sides, the family with its facts stays.
// A pass alone on a family whose child lacks the link back: the child gets
// it, with the pass's own line.
TEST_F(RepairRun, APassGivesAChildItsMissingFamilyLink)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Adam /Alt/\n1 SEX M\n1 FAMS @F1@\n"
                                    "0 @I2@ INDI\n1 NAME Carl /Alt/\n1 SEX M\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n")));
    QStringList protocol;
    TRepairRun run(protocol);
    EXPECT_EQ(run.RepairPass(), 1);
    EXPECT_EQ(protocol, QStringList{QStringLiteral("Carl Alt: Familienverweis hinzugefügt (FAMC @F1@)")});
    EXPECT_EQ(P("@I2@")->GetValueByPath(u"FAMC"), QStringLiteral("@F1@"));
}

TEST_F(RepairRun, AMarriageWithOnesOwnParentIsUndoneKeepingTheFamily)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Vater /A/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
                                    "0 @I2@ INDI\n1 NAME Mutter /A/\n1 SEX F\n1 FAMS @F1@\n"
                                    "0 @I3@ INDI\n1 NAME Tochter /A/\n1 SEX F\n1 FAMC @F1@\n1 FAMS @F2@\n"
                                    "0 @I4@ INDI\n1 NAME Enkel /A/\n1 SEX M\n1 FAMC @F2@\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                                    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I4@\n1 MARR\n2 DATE 1950\n")));
    QStringList protocol;
    EXPECT_GT(Repair(protocol), 0);
    EXPECT_TRUE(protocol.contains(QStringLiteral("Tochter A: hatte eigenes Elternteil geheiratet (Vater A)")))
        << protocol.join(u'|').toStdString();
    ASSERT_TRUE(F("@F2@"));
    EXPECT_EQ(F("@F2@")->GetValueByPath(u"MARR.DATE"), QStringLiteral("1950"));
    EXPECT_EQ(GetWife(F("@F2@")), P("@I3@"));
    EXPECT_EQ(P("@I4@")->GetMother(), P("@I3@"));
    CheckRepaired(QStringLiteral("own parent"));
}

// Two look-alike families of one couple become one with all children, and
// a birth's family link follows.
TEST_F(RepairRun, LookAlikeFamiliesAreMergedWithTheirChildren)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Adam /A/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
                                    "0 @I2@ INDI\n1 NAME Eva /A/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
                                    "0 @I3@ INDI\n1 NAME Kain /A/\n1 SEX M\n1 FAMC @F1@\n"
                                    "0 @I4@ INDI\n1 NAME Abel /A/\n1 SEX M\n1 BIRT\n2 FAMC @F2@\n1 FAMC @F2@\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1900\n"
                                    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n1 MARR\n2 DATE 1900\n")));
    QStringList protocol;
    EXPECT_GT(Repair(protocol), 0);
    EXPECT_TRUE(protocol.contains(QStringLiteral("Eva A: doppelte Partnerschaft zusammengeführt (@F1@/@F2@)")) ||
                protocol.contains(QStringLiteral("Adam A: doppelte Partnerschaft zusammengeführt (@F1@/@F2@)")))
        << protocol.join(u'|').toStdString();
    EXPECT_FALSE(F("@F2@"));
    EXPECT_EQ(FamilyChildCount(F("@F1@")), 2);
    EXPECT_EQ(P("@I4@")->GetValueByPath(u"BIRT.FAMC"), QStringLiteral("@F1@"));
    CheckRepaired(QStringLiteral("look-alike"));
}

// Families merged by the repair go through the record merge: an equal fact
// is held once, the children and their links join the family that stays.
TEST_F(RepairRun, MergedFamiliesHoldEqualFactsOnce)
{
    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("duplicate-family-events.ged"))));
    QStringList protocol;
    Repair(protocol);
    ASSERT_FALSE(F("@F2@"));
    TMyData* f = F("@F1@");
    ASSERT_TRUE(f);
    const QList<TMyData*> marriages = ChildLinesWithTag(f, u"MARR");
    ASSERT_EQ(marriages.size(), 1);
    EXPECT_EQ(marriages[0]->GetValueByPath(u"DATE"), QStringLiteral("1900"));
    EXPECT_EQ(GetHusband(f), P("@I1@"));
    EXPECT_EQ(GetWife(f), P("@I2@"));
    QStringList children;
    for (const TMyData* line : ChildLinesWithTag(f, u"CHIL"))
        children << line->GetValue();
    EXPECT_EQ(children, (QStringList{QStringLiteral("@I3@"), QStringLiteral("@I4@")}));
    for (const char* id : {"@I3@", "@I4@"}) {
        EXPECT_EQ(ChildLinesWithTag(P(id)->Data, u"FAMC").size(), 1) << id;
        EXPECT_EQ(P(id)->GetValueByPath(u"FAMC"), QStringLiteral("@F1@")) << id;
    }
    for (const char* id : {"@I1@", "@I2@"}) {
        EXPECT_EQ(ChildLinesWithTag(P(id)->Data, u"FAMS").size(), 1) << id;
        EXPECT_EQ(P(id)->GetValueByPath(u"FAMS"), QStringLiteral("@F1@")) << id;
    }
    CheckRepaired(QStringLiteral("duplicate family events"));
}

// A partner held on both sides (her WIFE line and her FAMS) keeps the role
// against a one-sided FAMC to the same family: a second wife is no
// daughter, she keeps the partnership in a family of her own.
TEST_F(RepairRun, APartnerHeldOnBothSidesStaysAPartner)
{
    const struct {
        const char* file;
        const char* family;
        const char* husband;
        const char* wife;
        QStringList children;
    } cases[] = {
        {"first-wife-stray-famc.ged", "@F1@", "@I1@", "@I2@", {QStringLiteral("@I3@")}},
        {"second-wife-stray-famc.ged", "@F1@", "@I1@", "@I2@", {}},
        {"second-wife-stray-famc.ged", "@F2@", "@I1@", "@I5@", {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ReadFile(Fixture(QString::fromLatin1(c.file)))) << c.file;
        QStringList protocol;
        Repair(protocol);
        TMyData* f = F(c.family);
        ASSERT_TRUE(f) << c.file << ' ' << c.family;
        EXPECT_EQ(ChildLinesWithTag(f, u"HUSB").size(), 1) << c.file;
        EXPECT_EQ(ChildLinesWithTag(f, u"WIFE").size(), 1) << c.file;
        EXPECT_EQ(GetHusband(f), P(c.husband)) << c.file;
        EXPECT_EQ(GetWife(f), P(c.wife)) << c.file;
        QStringList children;
        for (const TMyData* line : ChildLinesWithTag(f, u"CHIL"))
            children << line->GetValue();
        EXPECT_EQ(children, c.children) << c.file;
        for (const char* partner : {c.husband, c.wife})
            EXPECT_TRUE(P(partner)->Data->FindChildWithValue(u"FAMS", f->GetXrefId())) << c.file << ' ' << partner;
        // Nobody is left a child of a family she is a partner of.
        EXPECT_FALSE(P(c.wife)->Data->FindChild(u"FAMC")) << c.file;
        CheckRepaired(QString::fromLatin1(c.file));
    }
}

// A deleted submitter is named by no line: not by the header, not by the
// saved file.
TEST_F(RepairRun, ADeletedSubmitterIsNamedNowhere)
{
    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("empty-submitter-header-link.ged"))));
    const TMyData* header = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
    ASSERT_TRUE(header);
    ASSERT_EQ(header->GetValueByPath(u"SUBM"), QStringLiteral("@U1@"));
    QStringList protocol;
    EXPECT_EQ(Repair(protocol), 1);
    EXPECT_FALSE(AllData->GetRecord(QStringLiteral("SUBM"), QStringLiteral("@U1@")));
    EXPECT_FALSE(header->FindChildWithValue(u"SUBM", QStringLiteral("@U1@")));
    const QString saved = m_dir.filePath(QStringLiteral("submitter.ged"));
    ASSERT_TRUE(WriteGedcomFile(saved, true, true));
    EXPECT_FALSE(ReadAll(saved).contains("@U1@"));
    EXPECT_TRUE(P("@I1@"));
}

// Swapped roles are put right without being counted, so one pass asks about
// the couple of two men (once from each side when the answer changes
// nothing); the swap is still saved.
TEST_F(RepairRun, ASwapOfRolesIsSavedWithoutASecondPass)
{
    ASSERT_TRUE(ReadFile(Fixture(QStringLiteral("swapped-roles-asked-twice.ged"))));
    SetDataModified(false);
    QStringList protocol;
    QStringList asked;
    EXPECT_EQ(Repair(protocol,
                     [&](TSexQuestion& q, int current, int total) {
                         asked << QStringLiteral("%1 %2/%3").arg(q.Person1->XrefId).arg(current).arg(total);
                         return 1;
                     }),
              0);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("@I6@ 1/2"), QStringLiteral("@I7@ 2/2")}));
    EXPECT_EQ(protocol.filter(QStringLiteral("=== Durchlauf")).size(), 1) << protocol.join(u'|').toStdString();
    EXPECT_EQ(GetHusband(F("@F1@")), P("@I3@"));
    EXPECT_EQ(GetWife(F("@F1@")), P("@I2@"));
    EXPECT_TRUE(DataModified);

    const QString out = m_dir.filePath(QStringLiteral("out.txt"));
    const QString saved = m_dir.filePath(QStringLiteral("saved.ged"));
    QProcess driver;
    driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                 {QStringLiteral("repair"), Fixture(QStringLiteral("swapped-roles-asked-twice.ged")), out, QStringLiteral("--save"), saved});
    ASSERT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(out), QByteArray("=== Durchlauf Nr. 1 ===\nVater Eins / Mutter Eins: HUSB/WIFE Eintrag getauscht\n"
                                       "Paar: Max Drei / Moritz Drei: beide Personen sind männlich\nTotal: 0\n"));
    ASSERT_TRUE(ReadFile(saved));
    EXPECT_EQ(GetHusband(F("@F1@")), P("@I3@"));
    EXPECT_EQ(GetWife(F("@F1@")), P("@I2@"));
}

// ---- bulk data correction --------------------------------------------------------

TEST_F(RepairRun, BulkCorrectionPutsBirthNamesInCapitalsOrMixedCase)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Hans /von der müller/\n2 SURN von der müller\n1 SEX M\n")));
    QStringList protocol;
    TDataCorrectionChoices choices;
    choices.TrimFields = false;
    choices.BirthNames = 2;
    EXPECT_EQ(RunDataCorrection(choices, protocol), 1);
    EXPECT_EQ(P("@I1@")->GetSurname(), QStringLiteral("Von Der Müller"));
    ASSERT_EQ(protocol.size(), 2);
    EXPECT_TRUE(protocol[0].endsWith(u'\''));
    EXPECT_TRUE(protocol[1].endsWith(QStringLiteral(": von der müller => Von Der Müller")));
    choices.BirthNames = 3;
    EXPECT_EQ(RunDataCorrection(choices, protocol), 1);
    EXPECT_EQ(P("@I1@")->GetSurname(), QStringLiteral("VON DER MÜLLER"));
}

// Each choice of the bulk correction alone: the value it changes and the
// protocol it writes (a person's heading only for the person steps, the
// record's heading for the record step, no empty line at the start).
TEST_F(RepairRun, BulkCorrectionChoicesAndTheirProtocol)
{
    ShippedLanguage german(QStringLiteral("German"));
    InstallWordSearch();  // the replacement in the names
    const struct {
        const char* what;
        TDataCorrectionChoices choices;
        int persons;  // changed persons, the count in the title
        QStringList protocolStart;
        const char* path;  // the value the choice changes, below
        const char* value;
    } cases[] = {
        {"commas", {false, false, true, false, 1}, 1,
         {QStringLiteral("Person: 'Alt, Hans Peter'"), QStringLiteral("- Kommas entfernt"), QStringLiteral("  > ")}, "@I1@ NAME.GIVN", "Hans Peter"},
        {"trimmed values", {true, false, false, false, 1}, 0, {QStringLiteral("- Leerzeichen entfernt")}, "@I1@ BIRT.PLAC", "Berlin"},
        {"html of a note", {false, false, false, true, 1}, 0,
         {QStringLiteral("Notiz: 'Wort'"), QStringLiteral("- HTML-Tags entfernt"), QStringLiteral("  > ")}, "@N1@ ", "Wort"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Hans Peter /Alt/\n1 BIRT\n2 PLAC Berlin\n0 @N1@ NOTE <b>Wort</b>\n"))) << c.what;
        // Values the reader would have tidied.
        P("@I1@")->Data->FindChild(u"BIRT")->FindChild(u"PLAC")->SetValueRaw(QStringLiteral("Berlin  "));
        P("@I1@")->Data->FindChild(u"NAME")->FindChild(u"GIVN")->SetValueRaw(QStringLiteral("Hans, Peter"));
        QStringList protocol;
        EXPECT_EQ(RunDataCorrection(c.choices, protocol), c.persons) << c.what;
        ASSERT_GE(protocol.size(), c.protocolStart.size()) << c.what << ": " << protocol.join(u'|').toStdString();
        for (qsizetype i = 0; i < c.protocolStart.size(); ++i)
            EXPECT_TRUE(protocol[i].startsWith(c.protocolStart[i])) << c.what << ": " << protocol.join(u'|').toStdString();
        const QString where = QString::fromLatin1(c.path);
        const QString id = where.section(u' ', 0, 0);
        const QString path = where.section(u' ', 1);
        const TMyData* record = id.startsWith(QStringLiteral("@N")) ? AllData->GetRecord(QStringLiteral("NOTE"), id) : P(qPrintable(id))->Data;
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(path.isEmpty() ? record->GetValue() : record->GetValueByPath(path), QString::fromLatin1(c.value)) << c.what;
    }
}

TEST_F(RepairRun, BulkCorrectionWithNothingChosenChangesNothing)
{
    ASSERT_TRUE(Read(QStringLiteral("0 @I1@ INDI\n1 NAME Hans /Alt/\n1 SEX M\n")));
    QStringList protocol;
    TDataCorrectionChoices choices;
    choices.TrimFields = false;
    EXPECT_EQ(RunDataCorrection(choices, protocol), 0);
    EXPECT_TRUE(protocol.isEmpty());
}

}  // namespace
}  // namespace wzk::test
