#pragma once
// Small families read from GEDCOM text for the plausibility tests: the
// option defaults, the shipped language, a fresh store per test.

#include "../fileio/NativeTestSupport.h"
#include "fileio/ImportWiring.h"
#include "fileio/OpenDispatcher.h"
#include "quality/PlausiCheck.h"
#include "services/Language.h"
#include "core/TagInfo.h"

#include <QCoreApplication>
#include <QDir>

#include <QFile>

namespace wzk::test {

// Records written with ";" between lines.
inline QString Lines(const char* text) { return QString::fromUtf8(text).replace(u';', u'\n') + u'\n'; }

class PlausiTest : public FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        ResetOptionsToDefaults();
        ResetFileState();
        InstallImportSteps();
        m_language = std::make_unique<ShippedLanguage>(QStringLiteral("English"));
        // The tag catalogue says which lines take godparents and witnesses.
        m_tags = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        TagInfo = m_tags.get();
    }
    void TearDown() override
    {
        m_language.reset();
        TagInfo = nullptr;
        m_tags.reset();
        FileCommandTest::TearDown();
    }
    void UseLanguage(const QString& name)
    {
        m_language.reset();
        m_language = std::make_unique<ShippedLanguage>(name);
    }

    // The records between a header and the trailer, read as a GEDCOM file.
    bool Open(const QString& records, const QString& name = QStringLiteral("t.ged"))
    {
        const QString text = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n") + records
                           + QStringLiteral("0 TRLR\n");
        WriteBytes(Path(name), text.toUtf8());
        ClearAllData();
        delete AllData;
        AllData = new TAllData();
        ResetProgramState();
        PendingFileName = Path(name);
        return OpenDataFileEx(omOpenByName, QString());
    }

    // The findings of one person's check.
    TPlausiFindings Check(const QString& xref, const TPlausiRun& run)
    {
        TPlausiFindings findings;
        CheckPerson(FindPersonById(xref), findings, run);
        return findings;
    }
    static QStringList Texts(const TPlausiFindings& findings)
    {
        QStringList texts;
        for (const TPlausiFinding& f : findings.Items())
            texts << f.Text;
        return texts;
    }
    // The texts of the person's findings from the rules named.
    QStringList Findings(const QString& xref, const QSet<QString>& rules = {}, bool fromEditor = false)
    {
        TPlausiRun run;
        run.OnlyRules = rules;
        run.FromEditor = fromEditor;
        return Texts(Check(xref, run));
    }

    std::unique_ptr<ShippedLanguage> m_language;
    std::unique_ptr<TGedcomTagInfo> m_tags;
};

}  // namespace wzk::test
