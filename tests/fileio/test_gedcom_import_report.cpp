// The import report's texts: the saved file and the clipboard text.

#include "importers/ImportReport.h"
#include "services/Language.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk {
namespace {

// One caption for each section, in the order the report prints them. ClipboardText takes its
// headings from this list and puts them in capitals, so "Ignoriert" comes out as "IGNORIERT:",
// while FileText gets its headings through TranslateKey.
const QStringList kCaptions = {QStringLiteral("Allgemein"), QStringLiteral("Ignoriert"), QStringLiteral("Anpassungen"),
                               QStringLiteral("Übernommen"), QStringLiteral("Sonstiges")};

TEST(ImportReportText, SectionsWithLinesInTableOrder)
{
    TImportReport report;
    EXPECT_TRUE(report.IsEmpty());
    EXPECT_EQ(report.FileText(), QString());
    EXPECT_EQ(report.ClipboardText(kCaptions), QString());

    report.AllgemeinList.Add(QStringLiteral("File name: a.ged"));
    // The general heading is expected without an added colon, unlike the headings of the other
    // sections below.
    EXPECT_EQ(report.FileText(), TranslateKey(QStringLiteral("BigGeneral")) +
                                     QStringLiteral("\r\n\r\n  File name: a.ged\r\n\r\n"));

    report.ClearReport();
    // Filled before the ignored list on purpose: the sections must follow the table, not the order
    // of adding.
    report.SonstigesList.Add(QStringLiteral("z"));
    report.IgnoriertList.Add(QStringLiteral("x"));
    // An empty line still counts as a line and comes out as the two blanks of the indent.
    report.IgnoriertList.Add(QString());
    EXPECT_EQ(report.FileText(), TranslateKey(QStringLiteral("BigIgnored")) + QStringLiteral(":\r\n\r\n  x\r\n  \r\n\r\n") +
                                     TranslateKey(QStringLiteral("BigOther")) + QStringLiteral(":\r\n\r\n  z\r\n\r\n"));
    EXPECT_EQ(report.ClipboardText(kCaptions),
              QStringLiteral("IGNORIERT:\r\n\r\n  x\r\n  \r\n\r\nSONSTIGES:\r\n\r\n  z\r\n\r\n"));
}

TEST(ImportReportText, ProposedFileName)
{
    EXPECT_EQ(ProposedImportReportFileName(QStringLiteral("/home/u/Smith.ged")), QStringLiteral("Smith - Import.txt"));
    // Backslashes separate folders too, and only the last suffix is cut, so "Smith.family.ged"
    // keeps "Smith.family".
    EXPECT_EQ(ProposedImportReportFileName(QStringLiteral("C:\\Daten\\Smith.family.ged")),
              QStringLiteral("Smith.family - Import.txt"));
    EXPECT_EQ(ProposedImportReportFileName(QString()), QStringLiteral(" - Import.txt"));
}

TEST(ImportReportText, SavedFileIsUtf8WithMark)
{
    QTemporaryDir dir;
    TImportReport report;
    report.ErsetztList.Add(QStringLiteral("Müller"));
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    ASSERT_TRUE(WriteImportReportFile(path, report));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read without QIODevice::Text, so the \r\n line ends stay comparable with FileText.
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), report.FileText());
    // A missing folder is not created; the write reports false.
    EXPECT_FALSE(WriteImportReportFile(dir.filePath(QStringLiteral("no/such/folder/r.txt")), report));
}

}  // namespace
}  // namespace wzk
