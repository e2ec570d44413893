// The dialect normalisers run on worker threads for large files: every
// dialect file read with the persons and families shared out to threads
// (however few there are) arrives as it does when read in turn, with the
// same change count and report lines in the same order.

#include "../core/CoreFixture.h"

#include "TestEnv.h"

#include "base/Clock.h"
#include "core/PersonList.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"

#include <QDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

struct TImportResult {
    QString Dump;
    QStringList Report;
    qint32 Changes = 0;
};

TImportResult Import(const QString& path)
{
    ImportReport().ClearReport();
    ClearAllData();
    TImportResult r;
    if (!ImportGedcomFile(path, gimOpen, false))
        return r;
    RunAfterReadSteps(gimOpen);
    for (const QString& line : DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u"1 _UID "))
            r.Dump += line + u'\n';
    r.Report = ImportReport().ErsetztList.Lines;
    r.Changes = ImportChangeCount;
    return r;
}

class DialectThreads : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        SetFixedNow(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
    }
    void TearDown() override
    {
        GedcomPassParallelMinimum = 1024;
        ClearAllData();
        CoreTest::TearDown();
    }
};

TEST_F(DialectThreads, SharedOutRecordsGiveTheResultOfTheFileOrder)
{
    const QDir dir(FixtureDir() + QStringLiteral("/dialects"));
    const QStringList files = dir.entryList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 20);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        GedcomPassParallelMinimum = 1024;
        const TImportResult inTurn = Import(dir.filePath(name));
        GedcomPassParallelMinimum = 2;
        const TImportResult shared = Import(dir.filePath(name));
        EXPECT_FALSE(inTurn.Dump.isEmpty());
        EXPECT_EQ(shared.Dump, inTurn.Dump);
        EXPECT_EQ(shared.Report, inTurn.Report);
        EXPECT_EQ(shared.Changes, inTurn.Changes);
    }
}

}  // namespace
}  // namespace wzk::test
