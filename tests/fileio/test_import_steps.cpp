// The steps after a GEDCOM file was read, as the program wires them at
// start: overlong ids renumbered with every link to them (also links in
// lower case), the family repair, empty lines removed, the place index
// filled, and broken links removed only when the user keeps the persons of
// a file that ended early.

#include "../core/CoreFixture.h"

#include "DialectReport.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "core/PlaceIndex.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"
#include "services/Language.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class ImportStepsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ImportReport().ClearReport();
    }
    void TearDown() override
    {
        ClearAllData();
        CoreTest::TearDown();
    }
    static QByteArray Fixture()
    {
        QFile f(FixtureDir() + QStringLiteral("/gedcom/after-read.ged"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString Write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("after-read.ged"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QStringList Values(const TMyData* node, const char16_t* tag)
    {
        QStringList out;
        for (int i = 0; i < node->ChildCount(); ++i)
            if (node->GetChild(i)->GetTag() == tag)
                out << node->GetChild(i)->GetValue();
        return out;
    }

    QTemporaryDir m_dir;
};

TEST_F(ImportStepsTest, CompleteFileIsRepairedAfterReading)
{
    ASSERT_TRUE(ImportGedcomFile(Write(Fixture()), gimOpen, false));
    RunAfterReadSteps(gimOpen);

    // Overlong ids are compressed and every link follows, the lower-case
    // ones too; a link in lower case to a short id stays as written.
    TPerson* riro = AllData->GetPerson(QStringLiteral("@X22I1@"));
    TPerson* maria = AllData->GetPerson(QStringLiteral("@I2@"));
    ASSERT_TRUE(riro && maria);
    TMyData* fam = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@X22F1@"));
    ASSERT_TRUE(fam);
    EXPECT_EQ(Values(riro->Data, u"FAMS"), QStringList{QStringLiteral("@X22F1@")});
    EXPECT_EQ(Values(maria->Data, u"FAMS"), QStringList{QStringLiteral("@X22F1@")});
    EXPECT_EQ(Values(fam, u"HUSB"), QStringList{QStringLiteral("@X22I1@")});
    EXPECT_EQ(Values(fam, u"WIFE"), QStringList{QStringLiteral("@i2@")});
    EXPECT_TRUE(DataModified);

    // A person read without RIN has the one made with it; a RIN of the file stays.
    EXPECT_EQ(Values(riro->Data, u"RIN"), QStringList{QStringLiteral("ZQ:XXXXXXXXXXXXXXXXXXXXXXI1")});
    EXPECT_EQ(Values(maria->Data, u"RIN"), QStringList{QStringLiteral("77")});

    // The family repair turns the top-level address into a residence.
    EXPECT_TRUE(Values(riro->Data, u"ADDR").isEmpty());
    EXPECT_EQ(riro->Data->GetValueByPath(u"RESI.ADDR"), QStringLiteral("Hauptstr. 1"));

    // Empty lines are gone, in persons and in families.
    EXPECT_FALSE(riro->Data->HasPath(u"BIRT.NOTE"));
    EXPECT_FALSE(fam->HasPath(u"MARR.PLAC"));
    EXPECT_EQ(fam->GetValueByPath(u"MARR.DATE"), QStringLiteral("1920"));

    // The place index knows the places.
    EXPECT_GE(PlaceLookupList.IndexOf(QStringLiteral("Fulda")), 0);

    // A broken link of a complete file is left to the plausibility check.
    EXPECT_EQ(Values(maria->Data, u"SOUR"), QStringList{QStringLiteral("@S404@")});

    // The report lists the changes of the import.
    ASSERT_GT(ImportChangeCount, 0);
    EXPECT_EQ(CorrectionSummary(ImportReport().ErsetztList.Lines),
              QStringList({TranslateKey(QStringLiteral("GeneralGedcomOptimizations")),
                           TranslateKeyCount(QStringLiteral("CorrectionsMade"), ImportChangeCount)}));
}

TEST_F(ImportStepsTest, KeptPersonsOfAnEarlyEndLoseBrokenLinks)
{
    QByteArray bytes = Fixture();
    bytes.chop(QByteArray("0 TRLR\n").size());
    ASSERT_TRUE(bytes.endsWith("2 PLAC\n"));
    TestUi().answers = {IDOK, IDYES};
    ASSERT_TRUE(ImportGedcomFile(Write(bytes), gimOpen, false));
    EXPECT_TRUE(DataModified);
    TPerson* maria = AllData->GetPerson(QStringLiteral("@I2@"));
    ASSERT_TRUE(maria);
    EXPECT_TRUE(Values(maria->Data, u"SOUR").isEmpty());
    EXPECT_EQ(Values(maria->Data, u"FAMS").size(), 1);
    EXPECT_TRUE(ImportReport().SonstigesList.Lines.contains(TranslateKey(QStringLiteral("PrematureEOF"))));
    // Each deleted link is listed in the report.
    EXPECT_TRUE(ImportReport().SonstigesList.Lines.contains(TranslateKeyText3(
        QStringLiteral("BrokenLinkDeleted"), QStringLiteral("@I2@"), QStringLiteral("@S404@"), QStringLiteral("SOUR"))))
        << ImportReport().SonstigesList.Lines.join(u'\n').toStdString();
}

}  // namespace
}  // namespace wzk::test
