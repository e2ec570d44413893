// The document types the XML exports name ("gedml.dtd", "GEDCOM60.dtd"):
// shipped beside the program, copied beside every export, and every export
// is valid against its document type (checked with xmllint, from the Debian
// package libxml2-utils that tools/setup.sh installs).

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "dates/DateDisplay.h"
#include "base/Encoding.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "fileio/XmlWriter.h"
#include "services/UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Persons and families are put into AllData, either built by hand or imported from GEDCOM
// fixtures, then written by WriteXmlFile and handed to xmllint. The data must be complete before
// ExpectValidExports runs, since that writes whatever is open at that moment. All exports of a
// test go into one temporary folder, where the writer also places the document types. The origin
// texts, the file name and the start and current person are globals that the fixture resets around
// each test.
struct XmlKind {
    int kind;
    const char* dtd;
    const char* extension;
};
// Ties each writer kind to its document type and file extension; the tests loop over this table,
// so a kind added here is covered by all of them.
const XmlKind kKinds[] = {{xkGedml, "gedml.dtd", "gedml"}, {xkGedcomXml, "GEDCOM60.dtd", "xml"}};

// xmllint's complaints about the file against the document type it names;
// empty when the file is valid.
QString ValidityErrors(const QString& path)
{
    // A missing tool is returned as an error text, so the tests fail instead of passing without
    // having checked anything.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QStringLiteral("xmllint is missing (Debian package libxml2-utils)");
    QProcess process;
    // The document itself is not printed, so the error stream holds only complaints. Network
    // access is off, so the document type must be found locally.
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--valid"), QStringLiteral("--nonet"), path});
    // Waits at most 60 seconds; a program that could not be started ends up here too.
    if (!process.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // Warnings count as errors even when the exit code is 0. The text is cut to 2000 characters to
    // keep the failure message readable.
    if (process.exitCode() != 0 || !errors.isEmpty())
        return errors.left(2000) + QStringLiteral(" (exit %1)").arg(process.exitCode());
    return {};
}

class XmlDocumentTypes : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // ANSI exports depend on this code page; fixing it at 1252, which has the umlauts used
        // below, makes the result independent of the machine.
        SetAnsiCodePage(1252);
        CurrentFileName.clear();
        StartPerson = CurrentPerson = nullptr;
        StartPersonKind = 0;
        // A fatal failure in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        OriginSourceIds.clear();
        OriginNames.clear();
        OriginVersions.clear();
        CurrentFileName.clear();
        // Cleared before the base class tears down, so no pointer to a person of this test
        // outlives it.
        StartPerson = CurrentPerson = nullptr;
        PersonTest::TearDown();
    }

    // Every kind of line the writers make: all five events with places,
    // addresses and godparents, notes long and with line breaks, sources as
    // text and as link, media, change dates, married, unmarried and
    // undescribed families, a submitter address of several lines and the
    // programs the data came from.
    void BuildEverything()
    {
        // Event dates are turned from GEDCOM form into display form before they are stored; the
        // change dates below are set as they are.
        auto date = [](const char* gedcom) { return GedcomDateToDisplay(QString::fromLatin1(gedcom)); };
        TPerson* anna = Make(QStringLiteral("Anna Maria"), 2, QStringLiteral("Berg"));
        TPerson* bernd = Make(QStringLiteral("Bernd"), 1, QStringLiteral("Berg"));
        TPerson* clara = Make(QStringLiteral("Clara"), 2, QStringLiteral("Berg"));
        TPerson* dora = Make(QStringLiteral("Dora"), 2, QString());
        // No given name, and a surname holding the slash that GEDCOM uses to mark off surnames.
        TPerson* emil = Make(QString(), 3, QStringLiteral("Ohne/Vorname"));
        anna->SetValueByPath(QStringLiteral("_UID"), QStringLiteral("UID-A"));
        anna->SetValueByPath(QStringLiteral("BIRT.DATE"), date("ABT 1900"));
        // The ampersand must be escaped in XML, and the umlaut is encoded differently in the UTF-8
        // and ANSI files.
        anna->SetValueByPath(QStringLiteral("BIRT.PLAC"), QStringLiteral("K\u00F6ln & Umland"));
        anna->SetValueByPath(QStringLiteral("CONF.DATE"), date("1914"));
        anna->SetValueByPath(QStringLiteral("CONF.PLAC"), QStringLiteral("Bonn"));
        anna->SetValueByPath(QStringLiteral("CONF.ADDR"), QStringLiteral("St. Remigius"));
        anna->SetValueByPath(QStringLiteral("DEAT.DATE"), date("3 MAR 1970"));
        anna->SetValueByPath(QStringLiteral("BURI.PLAC"), QStringLiteral("Bonn"));
        anna->SetValueByPath(QStringLiteral("RELI"), QStringLiteral("rk"));
        // Joins markup characters, quotes and line breaks with 400 characters that offer no space
        // to break at.
        anna->SetValueByPath(QStringLiteral("NOTE"), QStringLiteral("Erste <Zeile>\r\nZweite \"Zeile\"\r\n") +
                                                         QString(400, u'x'));
        anna->SetValueByPath(QStringLiteral("OBJE.FILE"), QStringLiteral("/bilder/anna.jpg"));
        anna->SetValueByPath(QStringLiteral("OBJE.TITL"), QStringLiteral("Anna 1920"));
        bernd->SetValueByPath(QStringLiteral("CHR.DATE"), date("2 FEB 1898"));
        bernd->SetValueByPath(QStringLiteral("CHR.ADDR"), QStringLiteral("St. Peter"));
        bernd->SetValueByPath(QStringLiteral("CHR._GODP"), QStringLiteral("Otto Pate"));
        bernd->SetValueByPath(QStringLiteral("OCCU"), QStringLiteral("B\u00E4cker"));
        bernd->SetValueByPath(QStringLiteral("SOUR"), QStringLiteral("Kirchenbuch K\u00F6ln, ") + QString(300, u's'));
        bernd->SetValueByPath(QStringLiteral("OBJE.FILE"), QStringLiteral("ohne-titel.pdf"));
        bernd->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("3 MAR 2020"));
        bernd->SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), QStringLiteral("12:00:00"));
        clara->SetValueByPath(QStringLiteral("CHR.PLAC"), QStringLiteral("Bonn"));
        clara->SetValueByPath(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
        clara->SetValueByPath(QStringLiteral("SOUR"), QStringLiteral("@S7@"));
        // A change time without a change date, unlike Bernd's, which has both.
        dora->SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), QStringLiteral("08:00:00"));
        TMyData* married = AllData->SetParents(bernd, anna, clara);
        // A fatal assertion leaves only this helper; the calling test carries on with the data
        // made so far.
        ASSERT_NE(married, nullptr);
        married->SetValueByPath(u"MARR.DATE", date("5 MAY 1925"));
        married->SetValueByPath(u"MARR.PLAC", QStringLiteral("K\u00F6ln"));
        // Clara is a child in the first family and a partner in this one, so her record needs
        // links of both kinds.
        TMyData* undescribed = AllData->MakeFamily(emil, clara, true);
        ASSERT_NE(undescribed, nullptr);
        // States that a marriage took place but gives neither date nor place.
        undescribed->SetValueByPath(u"MARR", QStringLiteral("Y"));
        TMyData* unmarried = AllData->MakeFamily(bernd, dora, true);
        ASSERT_NE(unmarried, nullptr);
        unmarried->SetValueByPath(u"_STAT", QStringLiteral("NOT MARRIED"));
        AllData->SetSubmitter(QStringLiteral("Hans Autor\nWeg 1\n12345 Ort\nDeutschland"));
        OriginSourceIds = QStringLiteral("OTHER");
        OriginNames = QStringLiteral("Other program");
        OriginVersions = QStringLiteral("1.0");
        CurrentPerson = anna;
    }

    // Writes the open data in both kinds, UTF-8 and ANSI, and checks each
    // file against its document type.
    void ExpectValidExports(const QString& stem)
    {
        for (const XmlKind& k : kKinds) {
            for (const bool utf8 : {true, false}) {
                // The stem "everything" gives four names, from everything-utf8.gedml to
                // everything-ansi.xml, so no export overwrites another.
                const QString path = m_dir.filePath(QStringLiteral("%1-%2.%3")
                                                        .arg(stem, utf8 ? QStringLiteral("utf8") : QStringLiteral("ansi"),
                                                             QString::fromLatin1(k.extension)));
                // A failed write ends the helper, since there is nothing to validate; an invalid
                // file is only recorded and the other variants are still checked.
                ASSERT_TRUE(WriteXmlFile(path, k.kind, true, utf8)) << path.toStdString();
                EXPECT_EQ(ValidityErrors(path), QString()) << path.toStdString();
            }
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(XmlDocumentTypes, ShippedAndCopiedBesideTheExport)
{
    Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
    for (const XmlKind& k : kKinds) {
        const QString name = QString::fromLatin1(k.dtd);
        const QByteArray shipped = ReadBytes(QStringLiteral(WZK_SOURCE_DIR "/resources/") + name);
        // Without this, an empty original would match equally empty copies and the comparisons
        // would prove nothing.
        ASSERT_FALSE(shipped.isEmpty()) << k.dtd;
        EXPECT_EQ(ReadBytes(QDir(QCoreApplication::applicationDirPath()).filePath(name)), shipped) << k.dtd;
        // One person is enough, as only the document type placed beside the export is compared.
        ASSERT_TRUE(WriteXmlFile(m_dir.filePath(QStringLiteral("out.") + QString::fromLatin1(k.extension)), k.kind, true, true));
        EXPECT_EQ(ReadBytes(m_dir.filePath(name)), shipped) << k.dtd;
    }
}

TEST_F(XmlDocumentTypes, EveryKindOfLineIsValid)
{
    BuildEverything();
    ExpectValidExports(QStringLiteral("everything"));
    EXPECT_TRUE(TestUi().Keys().isEmpty());
}

// Data read from the GEDCOM files of other programs.
TEST_F(XmlDocumentTypes, ExportsOfReadFilesAreValid)
{
    const QDir fixtures(FixtureDir() + QStringLiteral("/gedcom"));
    const QStringList names = fixtures.entryList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name);
    int exported = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Data, import report and recorded messages are cleared for each file, so nothing from the
        // previous one enters its export.
        ClearAllData();
        ImportReport().ClearReport();
        TestUi().Reset();
        if (!ImportGedcomFile(fixtures.filePath(name), gimOpen, true))
            continue;  // a file the import refuses
        // Must follow a successful import and precede the export, so that the data is written in
        // the state it has after opening a file.
        RunAfterReadSteps(gimOpen);
        ExpectValidExports(QFileInfo(name).completeBaseName());
        ++exported;
    }
    // Refused files are skipped, so without this minimum the test would also pass if the folder
    // were empty or every import failed.
    EXPECT_GE(exported, 3);
}

}  // namespace
}  // namespace wzk::test
