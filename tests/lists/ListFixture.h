#pragma once
// A family file read through the real reader as the only data, the shipped
// English texts, the options at their defaults, and list files written by
// the list run into a temporary folder (the scripted file dialog answers).

#include "../core/CoreFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomReader.h"
#include "lists/AncestorList.h"
#include "lists/ListEngine.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wzk::test {

class ListTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ResetOptionsToDefaults();
        m_language = std::make_unique<ShippedLanguage>(QStringLiteral("English"));
        SetUiLangID(1033);
        m_tags = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        TagInfo = m_tags.get();
        ListRunHooks() = TListRunHooks{};
        ListEngine() = TListEngineState{};
    }
    void TearDown() override
    {
        ClearAllData();
        TagInfo = nullptr;
        m_language.reset();
        CoreTest::TearDown();
    }

    // The privacy options that show living persons in full (the privacy
    // masks have their own tests).
    static void ShowLivingPersonsInFull()
    {
        TOptions& o = Options();
        o.DSLebende = true;
        o.DSLRB = 3;
        o.DSLAnmerkungen = o.DSLQuellen = o.DSLBilder = 1;
    }

    static bool Open(const QString& path)
    {
        ClearAllData();
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("GedcomFileWithoutVersion"), IDYES);
        return ImportGedcomFile(path, gimOpen, true);
    }
    static bool OpenFixture(const char* name)
    {
        return Open(FixtureDir() + QStringLiteral("/lists/") + QString::fromLatin1(name));
    }
    static TPerson* ByXref(const char* xref)
    {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            if (p->GetXrefId() == QString::fromLatin1(xref))
                return p;
        return nullptr;
    }

    // The ancestor list of the person written to the file in the format;
    // the file's bytes, empty when the run failed.
    QByteArray WriteList(TPerson* proband, int format, const QString& fileName, int kind = 1)
    {
        const QString path = m_dir.filePath(fileName);
        QFile::remove(path);
        ListEngine().OutputFormat = format;
        FileDialogAnswer answer;
        answer.path = path;
        answer.filterIndex = FileTypeIndexOfCode(fdSaveList, format);
        TestUi().fileAnswers = {answer};
        if (!WriteAncestorList(proband, ltFile, kind))
            return QByteArray();
        return ReadBytes(path);
    }

    // The list that `run` makes into a file of the format; empty when the
    // run failed.
    QByteArray WriteListFile(int format, const std::function<bool()>& run, const QString& name = QStringLiteral("list"))
    {
        static const QHash<int, QString> ext{{lfText, QStringLiteral("txt")},  {lfHtml, QStringLiteral("htm")},
                                             {lfLatex, QStringLiteral("tex")}, {lfRtf, QStringLiteral("rtf")},
                                             {lfWordDoc, QStringLiteral("doc")}, {lfBirthdays, QStringLiteral("txt")}};
        const QString path = m_dir.filePath(name + u'.' + ext.value(format));
        QFile::remove(path);
        ListEngine().OutputFormat = format;
        FileDialogAnswer answer;
        answer.path = path;
        answer.filterIndex = FileTypeIndexOfCode(fdSaveList, format);
        TestUi().fileAnswers = {answer};
        if (!run())
            return QByteArray();
        return ReadBytes(path);
    }

    // The text list that `run` makes, without its byte-order mark.
    QString WriteListText(const std::function<bool()>& run)
    {
        QString text = QString::fromUtf8(WriteListFile(lfText, run));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ShippedLanguage> m_language;
    std::unique_ptr<TGedcomTagInfo> m_tags;
};

}  // namespace wzk::test
