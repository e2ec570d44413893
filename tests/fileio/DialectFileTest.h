#pragma once
// Whole files of other programs read through the real reader: the shipped
// tag catalogue, the open data cleared before and after each file.

#include "../core/CoreFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "services/UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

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

    std::unique_ptr<TGedcomTagInfo> m_tags;
    QTemporaryDir m_dir;
};

}  // namespace wzk::test
