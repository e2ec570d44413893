// Whole files of the German programs read through the GEDCOM reader: each
// arrives in the program's own forms (the dump below the file), the report
// names the program and counts the changes, and the program's own file
// written from it reads back unchanged.

#include "../core/CoreFixture.h"

#include "DialectReport.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/PersonList.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"
#include "services/Language.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

struct DialectFile {
    const char* name;        // tests/fixtures/dialects/<name>.ged and .dump
    const char* reportName;  // the program the report names
    int changes;
};

const DialectFile kDialectFiles[] = {
    {"gen_plus", "Gen_Plus", 14},
    {"pcahnen", "PC-Ahnen", 8},
    {"ahnenforscher", "Ahnenforscher", 6},
    {"ahnen_chronik", "Ahnen-Chronik", 8},
    {"pro_gen", "Pro-Gen", 6},
    {"gesw2", "GES-2000", 13},
    // The stepchild's family does not list it: the child line is added, and
    // the relation goes on it.
    {"gesw2_stepchild", "GES-2000", 5},
    {"ages", "Ages!", 6},
    {"genprofi_stammbaum", "GENprofi-Stammbaum", 5},
    {"gp_96_std", "GENprofi", 4},
    {"gfahnen", "GFAhnen", 3},
    {"adam", "Adam", 4},
    {"rs_ahnen", "RS-Ahnen", 3},
    // Without the tag catalogue the occupation text stays a note; the "*"
    // call-name mark of the given names is the name normaliser's (3 of the
    // changes outside the rule tables).
    {"genprofi", "GENprofi (Gesamtexport im erweiterten GEDCOM-Format)", 40},
};

// The dump without the header (the written file has the program's own) and
// without the ids every new person gets.
QString DialectDumpWithoutHeader()
{
    QStringList lines = DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts);
    QStringList out;
    bool inHead = false;
    for (const QString& line : lines) {
        if (line.startsWith(u"0 "))
            inHead = line == u"0 HEAD";
        if (!inHead && !line.startsWith(u"1 _UID "))
            out << line;
    }
    return out.join(u'\n');
}

// The report lines: the program, the count of changes, then what each rule
// changed as the file <name>.report beside it says.

class DialectFiles : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ImportReport().ClearReport();
        SetFixedNow(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));  // the date of a new task
    }
    void TearDown() override
    {
        ClearAllData();
        CoreTest::TearDown();
    }
    QTemporaryDir dir_;
};

TEST_F(DialectFiles, ArriveInTheProgramsForms)
{
    for (const DialectFile& f : kDialectFiles) {
        SCOPED_TRACE(f.name);
        const QString base = FixtureDir() + QStringLiteral("/dialects/") + QString::fromLatin1(f.name);
        ImportReport().ClearReport();
        ClearAllData();
        ASSERT_TRUE(ImportGedcomFile(base + QStringLiteral(".ged"), gimOpen, false));
        RunAfterReadSteps(gimOpen);
        const QString dump = DialectDumpWithoutHeader();
        EXPECT_EQ(dump, ReadTextFile(base + QStringLiteral(".dump")).trimmed());
        EXPECT_EQ(ImportChangeCount, f.changes);
        EXPECT_EQ(CorrectionSummary(ImportReport().ErsetztList.Lines), ExpectedImportReport(base, QString::fromLatin1(f.reportName), f.changes));

        // The program's own file needs no further change.
        const QString written = dir_.filePath(QString::fromLatin1(f.name) + QStringLiteral(".ged"));
        ASSERT_TRUE(WriteGedcomFile(written, true, true));
        ImportReport().ClearReport();
        ClearAllData();
        ASSERT_TRUE(ImportGedcomFile(written, gimOpen, false));
        RunAfterReadSteps(gimOpen);
        EXPECT_EQ(DialectDumpWithoutHeader(), dump) << "read again";
        EXPECT_EQ(ImportChangeCount, 0) << "read again";
    }
}

}  // namespace
}  // namespace wzk::test
