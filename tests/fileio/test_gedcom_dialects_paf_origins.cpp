// Files of PAF and Family Origins through the real reader: small files with
// their expected data and report lines, written and read again without
// further change, and the real files of these programs with and without
// their normaliser.

#include "../core/CoreFixture.h"

#include "DialectFileTest.h"
#include "DialectReport.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "core/Ages.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"
#include "services/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

class PafOriginsFiles : public DialectFileTest {
protected:
    static bool Import(const QString& path) { return ImportAnswering(path, {IDYES, IDYES}); }
    // The dump without the header record, and without the record number and
    // the unique id every new person is given.
    static QString Records()
    {
        const QString all = DataDumpText(*AllData);
        const qsizetype at = all.indexOf(QStringLiteral("\n0 @"));
        QStringList lines;
        for (const QString& line : all.mid(at + 1).split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(u"1 RIN ZQ:") && !line.startsWith(u"1 _UID "))
                lines << line;
        return lines.join(u'\n');
    }
    // Every line of persons and families.
    static int Lines(const char* type)
    {
        int n = 0;
        const QString all = DataDumpText(*AllData);
        bool in = false;
        for (const QString& line : all.split(u'\n')) {
            if (line.startsWith(u"0 "))
                in = line.endsWith(u' ' + QString::fromLatin1(type));
            else if (in && !line.isEmpty())
                ++n;
        }
        return n;
    }

};

struct PafOriginsCase {
    const char* file;
    const char* records;
    const char* program;  // of the report line; empty: general optimisations
    int changes;
    const char* rules;    // what each rule changed (DialectReport.h)
};

// The same small file from three source ids.  PAF: the italic mark, the
// residence town, the dead date, the first primary flag, the not-married
// date, the quality of the source and its link to the empty repository.
// FamilyOrigins: italic mark, dead date (its DEAT becomes Y), the "N"
// primary flag.  "Family Origins" selects no normaliser.  The residence town
// of the last two moves through the normaliser every file runs (+1).
const PafOriginsCase kPafOriginsFiles[] = {
    {"paf.ged",
     "0 @I1@ INDI\n1 NAME\n2 GIVN Riro\n2 SURN Ridav\n1 RESI\n2 PLAC Bonn\n1 DEAT Y\n1 FAMC @F1@\n"
     "0 @I2@ INDI\n1 NAME\n2 GIVN Maria\n2 SURN Ridav\n1 FAMS @F1@\n"
     "0 @F1@ FAM\n1 WIFE @I2@\n1 CHIL @I1@\n"
     "0 @S1@ SOUR\n1 TITL Kirchenbuch",
     "Personal Ancestral File", 11,
     "rule 2 1 _PRIMARY; rule 3 1 _ITALIC; rule 4 1 DATE; rule 5 1 DATE; rule 9 1 RESI; rule 11 1 REPO; "
     "rule 12 1 QUAY; other 4"},
    {"familyorigins.ged",
     "0 @I1@ INDI\n1 NAME\n2 GIVN Riro\n2 SURN Ridav\n1 RESI\n2 PLAC Bonn\n1 DEAT Y\n1 FAMC @F1@\n"
     "0 @I2@ INDI\n1 NAME\n2 GIVN Maria\n2 SURN Ridav\n1 FAMS @F1@\n"
     "0 @F1@ FAM\n1 WIFE @I2@\n1 CHIL @I1@\n1 MARR\n2 DATE NOT MARRIED\n"
     "0 @R1@ REPO\n"
     "0 @S1@ SOUR\n1 TITL Kirchenbuch\n1 QUAY 2\n1 REPO @R1@",
     "", 6, "rule 3 1 _ITALIC; rule 4 1 _PRIM; rule 6 1 DATE; other 3"},
    {"family-origins.ged",
     "0 @I1@ INDI\n1 NAME\n2 _ITALIC Y\n2 GIVN Riro\n2 SURN Ridav\n1 RESI\n2 PLAC Bonn\n1 DEAT\n2 DATE DECEASED\n"
     "1 FAMC @F1@\n2 _PRIM N\n"
     "0 @I2@ INDI\n1 NAME\n2 GIVN Maria\n2 SURN Ridav\n1 FAMS @F1@\n"
     "0 @F1@ FAM\n1 WIFE @I2@\n1 CHIL @I1@\n1 MARR\n2 DATE NOT MARRIED\n"
     "0 @R1@ REPO\n"
     "0 @S1@ SOUR\n1 TITL Kirchenbuch\n1 QUAY 2\n1 REPO @R1@",
     "Family Origins", 3, ""},
};

TEST_F(PafOriginsFiles, SmallFilesThroughTheReader)
{
    for (const PafOriginsCase& c : kPafOriginsFiles) {
        SCOPED_TRACE(c.file);
        const QString path = FixtureDir() + QStringLiteral("/dialects/") + QString::fromLatin1(c.file);
        ASSERT_TRUE(Import(path));
        const QString records = Records();
        EXPECT_EQ(records, QString::fromUtf8(c.records));
        EXPECT_EQ(ImportChangeCount, c.changes);
        const QString program = QString::fromLatin1(c.program);
        EXPECT_EQ(CorrectionSummary(ImportReport().ErsetztList.Lines),
                  QStringList({program.isEmpty() ? TranslateKey(QStringLiteral("GeneralGedcomOptimizations"))
                                                 : TranslateKeyText(QStringLiteral("OptimizedGedcomImport"), program),
                               TranslateKeyCount(QStringLiteral("CorrectionsMade"), c.changes)}) +
                      ExpectedRuleLines(QString::fromLatin1(c.rules)));
        // Written and read again, nothing changes any more.
        const QString written = m_dir.filePath(QStringLiteral("again.ged"));
        ASSERT_TRUE(WriteGedcomFile(written, true, true));
        ASSERT_TRUE(Import(written));
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(ImportChangeCount, 0);
    }
}

// The dump's lines as counts, without the unique ids and the header's source.
QMap<QString, int> LineCounts()
{
    QMap<QString, int> out;
    for (const QString& line : DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u"1 _UID ") && !line.startsWith(u"1 SOUR "))
            ++out[line];
    return out;
}

// Lines the normaliser added (positive) or took away (negative).
QMap<QString, int> Difference(const QMap<QString, int>& with, const QMap<QString, int>& without)
{
    QMap<QString, int> out;
    for (auto it = with.begin(); it != with.end(); ++it)
        if (const int d = it.value() - without.value(it.key()); d != 0)
            out[it.key()] = d;
    for (auto it = without.begin(); it != without.end(); ++it)
        if (!with.contains(it.key()))
            out[it.key()] = -it.value();
    return out;
}

TEST_F(PafOriginsFiles, RealFilesWithAndWithoutTheirNormaliser)
{
    struct RealCase {
        const char* name;
        QMap<QString, int> difference;
    };
    // Washington: date words of children and infants become age notes, and
    // births and marriages written as empty lines (empty DATE and PLAC) stay
    // as "Y" instead of being dropped as empty; so do the ordinances whose
    // date was only an age word (the empty-event rule would make them "Y"
    // when the file is read again).  Bach: nothing of what the
    // PAF normaliser handles is in it.  Royal92 names "PAF 2.2", which is not
    // the source id "PAF": no normaliser runs.
    const RealCase cases[] = {
        {"washington-familyorigins.ged",
         {{QStringLiteral("2 DATE CHILD"), -8},
          {QStringLiteral("2 DATE INFANT"), -4},
          {QStringLiteral("2 NOTE ") + FormatAgeText(QStringLiteral("CHILD")), 8},
          {QStringLiteral("2 NOTE ") + FormatAgeText(QStringLiteral("INFANT")), 4},
          {QStringLiteral("1 BIRT Y"), 11},
          {QStringLiteral("1 BAPL"), -6},
          {QStringLiteral("1 BAPL Y"), 6},
          {QStringLiteral("1 ENDL"), -6},
          {QStringLiteral("1 ENDL Y"), 6},
          {QStringLiteral("1 MARR Y"), 9}}},
        {"bach-paf.ged", {}},
        {"royal92.ged", {}},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FixtureDir() + QStringLiteral("/real-gedcom/") + QString::fromLatin1(c.name);
        QByteArray bytes = ReadBytes(path);
        ASSERT_TRUE(Import(path));
        const TDataCounts with = CountData(*AllData);
        const QMap<QString, int> withLines = LineCounts();
        // The same file from an unknown program.
        const qsizetype at = bytes.indexOf("1 SOUR ");
        ASSERT_GE(at, 0);
        bytes.insert(at + 7, "X");
        const QString plain = m_dir.filePath(QStringLiteral("plain.ged"));
        WriteBytes(plain, bytes);
        ASSERT_TRUE(Import(plain));
        const TDataCounts without = CountData(*AllData);
        EXPECT_EQ(with.Persons, without.Persons);
        EXPECT_EQ(with.Families, without.Families);
        EXPECT_EQ(with.Records, without.Records);
        EXPECT_EQ(Difference(withLines, LineCounts()), c.difference);
    }
}

}  // namespace
}  // namespace wzk::test
