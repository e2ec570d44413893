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
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

struct TImportResult {
    QString Dump;
    QStringList Report;
    QStringList Other;  // HTML removal and the like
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
    r.Other = ImportReport().SonstigesList.Lines;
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
    QStringList files;
    for (const char* folder : {"/dialects", "/dialect-threads"}) {
        const QDir dir(FixtureDir() + QLatin1String(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    ASSERT_GT(files.size(), 20);
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        GedcomPassParallelMinimum = 1024;
        const TImportResult inTurn = Import(path);
        GedcomPassParallelMinimum = 2;
        const TImportResult shared = Import(path);
        EXPECT_FALSE(inTurn.Dump.isEmpty());
        EXPECT_EQ(shared.Dump, inTurn.Dump);
        EXPECT_EQ(shared.Report, inTurn.Report);
        EXPECT_EQ(shared.Other, inTurn.Other);
        EXPECT_EQ(shared.Changes, inTurn.Changes);
    }
}

// Records whose untrimmed place values change the program-wide place index
// stay on the main thread between the shared-out ones; the file also has
// HTML texts and a family to remove.
TEST_F(DialectThreads, UntrimmedPlacesStayInFileOrder)
{
    QFile in(FixtureDir() + QStringLiteral("/dialect-threads/places.ged"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray text = in.readAll();
    QTemporaryDir dir;
    for (const char* id : {"MYHERITAGE", "GEDBAS", "GEDITCOM", "WZK", "SyniumFamilyTree", "Adam", "GEN_PLUS"}) {
        SCOPED_TRACE(id);
        QByteArray bytes = text;
        bytes.replace("1 SOUR MYHERITAGE", QByteArray("1 SOUR ") + id);
        const QString path = dir.filePath(QStringLiteral("places.ged"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        GedcomPassParallelMinimum = 1024;
        const TImportResult inTurn = Import(path);
        GedcomPassParallelMinimum = 2;
        const TImportResult shared = Import(path);
        EXPECT_TRUE(inTurn.Dump.contains(u"PLAC Bonn\n"));
        EXPECT_FALSE(inTurn.Dump.contains(u"PLAC Bonn \n"));
        EXPECT_EQ(shared.Dump, inTurn.Dump);
        EXPECT_EQ(shared.Report, inTurn.Report);
        EXPECT_EQ(shared.Other, inTurn.Other);
        EXPECT_EQ(shared.Changes, inTurn.Changes);
    }
}

}  // namespace
}  // namespace wzk::test
