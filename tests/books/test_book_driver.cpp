// The books and sheets of the command-line driver as files other programs
// read: the order of the interface language whatever the process runs
// under, the PDFs archivable with the program's document information.

#include "BookTestTools.h"
#include "TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class BookDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils missing";
    }
    QString Out(const QString& name) const { return m_dir.filePath(name); }
    // The book through the driver; fails the test when the driver does.
    QString Book(const QStringList& args, const QString& out, const QString& locale = QString())
    {
        const OutDriverResult run = RunWzkOut(QStringList{QStringLiteral("book")} + args + QStringList{Out(out)}, locale);
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_EQ(run.errors.trimmed(), QString());
        return Out(out);
    }
    QTemporaryDir m_dir;
};

// "--lang en" is the interface language for the whole run: loading the
// options does not put the process's language back.  Under sv_SE "Ärger"
// would follow "zimmer" and the families be numbered in another order;
// the book is the one written under C, apart from the date the region
// formats.
TEST_F(BookDriverTest, TheInterfaceLanguageSortsWhateverTheProcessLocale)
{
    const QString family = FixtureDir() + QStringLiteral("/books/index-order.ged");
    QStringList first;
    for (const char* locale : {"C.UTF-8", "sv_SE.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const QString pdf = Book({QStringLiteral("family"), QStringLiteral("--lang"), QStringLiteral("en"), family},
                                 QStringLiteral("family-%1.pdf").arg(QLatin1String(locale)), QString::fromLatin1(locale));
        QStringList lines = RunBookTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                                .split(u'\n');
        lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("Date:")); });
        // the name index: the surname and its entry numbers on a line
        const qsizetype aerger = lines.indexOf(QRegularExpression(QStringLiteral("\\s*Ärger\\s+[0-9, ]+")));
        const qsizetype zimmer = lines.indexOf(QRegularExpression(QStringLiteral("\\s*zimmer\\s+[0-9, ]+")));
        ASSERT_GE(aerger, 0);
        EXPECT_LT(aerger, zimmer);
        if (first.isEmpty())
            first = lines;
        else
            EXPECT_EQ(lines, first);
    }
}

// Book and sheet PDFs: PDF/A named in the metadata, the book's title, the
// submitter as author, the program as creator and producer, as the chart
// PDFs have them.
TEST_F(BookDriverTest, BookPdfsCarryTheProgramsDocumentInformation)
{
    const QString family = FixtureDir() + QStringLiteral("/books/index-order.ged");
    for (const char* kind : {"ancestor", "family", "sheets"}) {
        SCOPED_TRACE(kind);
        const QString pdf = Book({QString::fromLatin1(kind), QStringLiteral("--person"), QStringLiteral("@I1@"), family},
                                 QString::fromLatin1(kind) + QStringLiteral(".pdf"));
        const QString info = RunBookTool(QStringLiteral("pdfinfo"), {pdf});
        const QString meta = RunBookTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        const auto field = [&](const char* name) {
            return QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(name)),
                                      QRegularExpression::MultilineOption)
                .match(info)
                .captured(1)
                .trimmed();
        };
        EXPECT_TRUE(meta.contains(QStringLiteral("pdfaid:part=\"1\""))) << meta.toStdString();
        EXPECT_FALSE(field("Title").isEmpty());
        EXPECT_EQ(field("Author"), QStringLiteral("Sammler @ Archiv"));
        EXPECT_EQ(field("Subject"), QStringLiteral("Pages"));
        EXPECT_EQ(field("Creator"), QStringLiteral("Wurzelkorb"));
        EXPECT_EQ(field("Producer"), QStringLiteral("Wurzelkorb 4.34 - https://www.wurzelkorb.com"));
        EXPECT_TRUE(meta.contains(field("Title").toHtmlEscaped())) << meta.toStdString();
    }
}

}  // namespace
}  // namespace wzk::test
