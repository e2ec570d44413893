// The charts of the command-line driver as files other programs read: the
// paper of the pages follows the user's region, not the interface
// language; every chart PDF is an archivable PDF/A file with the program's
// document information; a poster too large for a PDF page is made smaller
// and said so; a refusal is written once, with no other noise.

#include "TestEnv.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// pdfinfo's output for the file (with -meta: the XMP metadata instead).
QString ChartDriverPdfInfo(const QString& pdf, bool meta = false)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), meta ? QStringList{QStringLiteral("-meta"), pdf} : QStringList{pdf});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ChartDriverPdfField(const QString& info, const QString& field)
{
    const QRegularExpression line(u'^' + field + QStringLiteral(":\\s*(.*)$"), QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

class ChartDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils missing";
    }
    QString Out(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    const QString m_family = FixtureDir() + QStringLiteral("/books/index-order.ged");
};

// Without a printer the pages go onto the paper of the user's region: A4 in
// Germany and Britain whatever the interface language, US Letter in the
// United States also with a German interface.
TEST_F(ChartDriverTest, PaperWithoutAPrinterFollowsTheRegion)
{
    const struct {
        const char* locale;
        const char* lang;
        const char* paper;  // as pdfinfo names the landscape page
    } cases[] = {
        {"de_DE.UTF-8", "en", "842 x 595 pts (A4)"},
        {"en_GB.UTF-8", "en", "842 x 595 pts (A4)"},
        {"en_US.UTF-8", "de", "792 x 612 pts (letter)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.lang);
        const QString out = Out(QStringLiteral("pages.pdf"));
        QFile::remove(out);
        const OutDriverResult run =
            RunWzkOut({QStringLiteral("chart"), QStringLiteral("pages"), QStringLiteral("--person"), QStringLiteral("@I1@"),
                       QStringLiteral("--lang"), QString::fromLatin1(c.lang), m_family, out},
                      QString::fromLatin1(c.locale));
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_EQ(ChartDriverPdfField(ChartDriverPdfInfo(out), QStringLiteral("Page size")), QString::fromLatin1(c.paper));
    }
}

// Chart pages, posters and fan charts: PDF/A (part 1) named in the
// metadata, the chart's title, "Sheet" as subject, the submitter as
// author, the program as creator and producer, the same in the document
// information and the metadata, and the file's identifier in its last
// trailer.
TEST_F(ChartDriverTest, ChartPdfsAreArchivableWithTheProgramsDocumentInformation)
{
    for (const char* kind : {"pages", "ancestor", "fan", "fanpages", "descendant"}) {
        SCOPED_TRACE(kind);
        const QString out = Out(QString::fromLatin1(kind) + QStringLiteral(".pdf"));
        const OutDriverResult run = RunWzkOut({QStringLiteral("chart"), QString::fromLatin1(kind), QStringLiteral("--person"),
                                               QStringLiteral("@I1@"), m_family, out});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        const QString info = ChartDriverPdfInfo(out);
        const QString meta = ChartDriverPdfInfo(out, true);
        EXPECT_TRUE(meta.contains(QStringLiteral("pdfaid:part=\"1\""))) << meta.toStdString();
        EXPECT_TRUE(meta.contains(QStringLiteral("pdfaid:conformance=\"B\""))) << meta.toStdString();
        const QString title = ChartDriverPdfField(info, QStringLiteral("Title"));
        EXPECT_TRUE(title.contains(QStringLiteral("Jean d'Aubigny"))) << info.toStdString();
        EXPECT_EQ(ChartDriverPdfField(info, QStringLiteral("Subject")), QStringLiteral("Chart of"));
        EXPECT_EQ(ChartDriverPdfField(info, QStringLiteral("Author")), QStringLiteral("Sammler @ Archiv"));
        EXPECT_EQ(ChartDriverPdfField(info, QStringLiteral("Creator")), QStringLiteral("Wurzelkorb"));
        EXPECT_EQ(ChartDriverPdfField(info, QStringLiteral("Producer")),
                  QStringLiteral("Wurzelkorb 4.34 - https://www.wurzelkorb.com"));
        for (const QString& shown : {title, QStringLiteral("Sammler @ Archiv"), QStringLiteral("Chart of"),
                                     QStringLiteral("Wurzelkorb 4.34 - https://www.wurzelkorb.com")})
            EXPECT_TRUE(meta.contains(shown.toHtmlEscaped())) << shown.toStdString();
        const QByteArray bytes = ReadBytes(out);
        const QByteArray lastTrailer = bytes.mid(bytes.lastIndexOf("trailer"));
        EXPECT_TRUE(lastTrailer.contains("/ID [")) << lastTrailer.constData();
        EXPECT_TRUE(lastTrailer.contains("/Info ")) << lastTrailer.constData();
    }
}

// The kinship poster of Victoria is 36.8 m wide, past what a PDF page may
// be: the driver makes it with a smaller frame width, within 5080 mm
// (14,400 points), and says so once.
TEST_F(ChartDriverTest, APosterTooLargeForAPdfPageIsMadeSmaller)
{
    const QString out = Out(QStringLiteral("kinship.pdf"));
    const OutDriverResult run =
        RunWzkOut({QStringLiteral("chart"), QStringLiteral("kinship"), QStringLiteral("--person"), QStringLiteral("@I1@"),
                   FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged"), out});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors.split(u'\n', Qt::SkipEmptyParts), QStringList{QStringLiteral("ResizeBigPdfGraphic")});
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("([0-9.]+) x ([0-9.]+) pts"))
                                             .match(ChartDriverPdfField(ChartDriverPdfInfo(out), QStringLiteral("Page size")));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_LE(size.captured(1).toDouble(), 14400.0);
    EXPECT_LE(size.captured(2).toDouble(), 14400.0);
    EXPECT_GT(size.captured(1).toDouble(), 7200.0);  // smaller, not tiny
    // a picture keeps its size: only a PDF page has the limit
    const OutDriverResult svg =
        RunWzkOut({QStringLiteral("chart"), QStringLiteral("kinship"), QStringLiteral("--person"), QStringLiteral("@I1@"),
                   FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged"), Out(QStringLiteral("kinship.txt"))});
    EXPECT_EQ(svg.status, 0);
    EXPECT_EQ(svg.errors.trimmed(), QString());
}

// A chart over 8,000 frames is refused: the refusal is the driver's one
// line on stderr.
TEST_F(ChartDriverTest, ARefusalIsWrittenOnce)
{
    QByteArray wide = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Vater /Weit/\n1 SEX M\n1 FAMS @F1@\n";
    QByteArray family = "0 @F1@ FAM\n1 HUSB @I1@\n";
    for (int i = 0; i < 8100; ++i) {
        wide += "0 @C" + QByteArray::number(i) + "@ INDI\n1 NAME K" + QByteArray::number(i) + " /Weit/\n1 FAMC @F1@\n";
        family += "1 CHIL @C" + QByteArray::number(i) + "@\n";
    }
    const QString file = Out(QStringLiteral("wide.ged"));
    WriteBytes(file, wide + family + "0 TRLR\n");
    for (const char* kind : {"descendant", "hourglass"}) {
        SCOPED_TRACE(kind);
        const QString out = Out(QStringLiteral("wide.pdf"));
        const OutDriverResult run = RunWzkOut(
            {QStringLiteral("chart"), QString::fromLatin1(kind), QStringLiteral("--person"), QStringLiteral("@I1@"), file, out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.split(u'\n', Qt::SkipEmptyParts), QStringList{QStringLiteral("TafelTooBigStop")});
        EXPECT_FALSE(QFile::exists(out));
    }
}

}  // namespace
}  // namespace wzk::test
