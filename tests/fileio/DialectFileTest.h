#pragma once
// Whole files of other programs read through the real reader: the shipped
// tag catalogue, the open data cleared before and after each file.

#include "../core/CoreFixture.h"
#include "ScriptedUi.h"
#include "DialectReport.h"
#include "TestEnv.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"
#include "services/UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {

class DialectFileTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        m_tags = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        TagInfo = m_tags.get();
    }
    void TearDown() override
    {
        ClearAllData();
        TagInfo = nullptr;
        CoreTest::TearDown();
    }
    // Opens the file as the only data; the reader's questions get the
    // answers in turn.
    static bool ImportAnswering(const QString& path, const QList<int>& answers)
    {
        ClearAllData();
        ImportReport().ClearReport();
        TestUi().Reset();
        TestUi().answers = answers;
        return ImportGedcomFile(path, gimOpen, false);
    }
    // The file arrives as its dump says, the report names the program and
    // counts the changes, and written and read again nothing changes.
    void CheckDialectFile(const char* name, const char* program, int changes, bool (*import)(const QString&),
                          QString (*records)())
    {
        const QString base = FixtureDir() + QStringLiteral("/dialects/") + QString::fromLatin1(name);
        ASSERT_TRUE(import(base + QStringLiteral(".ged")));
        const QString before = records();
        EXPECT_EQ(before, ReadTextFile(base + QStringLiteral(".dump")).trimmed());
        EXPECT_EQ(ImportChangeCount, changes);
        EXPECT_EQ(CorrectionSummary(ImportReport().ErsetztList.Lines),
                  ExpectedImportReport(base, QString::fromLatin1(program), changes));
        // Written and read again, nothing changes any more.
        const QString written = m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".ged"));
        ASSERT_TRUE(WriteGedcomFile(written, true, true));
        ASSERT_TRUE(import(written));
        EXPECT_EQ(records(), before) << "read again";
        EXPECT_EQ(ImportChangeCount, 0) << "read again";
    }

    std::unique_ptr<TGedcomTagInfo> m_tags;
    QTemporaryDir m_dir;
};

}  // namespace wzk::test
