// The command-line driver as a script calls it: a list is written under the
// very name asked for, and the driver without a command names every command
// it has.

#include "TestEnv.h"
#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gif_lib.h>

namespace wzk::test {
namespace {

struct DriverRun {
    int status = -1;
    QString errors;
    QString output;
};

DriverRun RunDriverProgram(const QString& program, const QStringList& args)
{
    QProcess driver;
    driver.setProgram(QCoreApplication::applicationDirPath() + u'/' + program);
    driver.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    driver.setProcessEnvironment(env);
    driver.start();
    if (!driver.waitForFinished(120000))
        return {};
    return {driver.exitStatus() == QProcess::NormalExit ? driver.exitCode() : -1,
            QString::fromUtf8(driver.readAllStandardError()), QString::fromUtf8(driver.readAllStandardOutput())};
}

DriverRun RunOutDriver(const QStringList& args) { return RunDriverProgram(QStringLiteral("wzk-out"), args); }

// A list goes to the file named, whatever extension of its format the name
// has; the file the format's first extension would name is not made.
TEST(DriverCommands, AListIsWrittenUnderTheNameAsked)
{
    QTemporaryDir dir;
    const QString family = FixtureDir() + QStringLiteral("/lists/family.ged");
    struct Row {
        const char* asked;
        const char* notMade;
        const char* holds;  // what the file of this format starts with
    };
    const Row rows[] = {
        {"family.html", "family.htm", "<"},
        {"family.HTM", "family.htm", "<"},
        {"family.txt", "family.text", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        const QString asked = dir.filePath(QString::fromLatin1(row.asked));
        const DriverRun run = RunOutDriver({QStringLiteral("list"), QStringLiteral("family"), family, asked});
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_TRUE(ReadBytes(asked).trimmed().startsWith(row.holds)) << run.errors.toStdString();
        EXPECT_TRUE(ReadBytes(asked).contains("Meyer"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(row.notMade))));
    }
}

// The web site leaves the living out, as the program does by default;
// only the explicit option publishes them.  Lena lives, Otto is long dead
// and was her husband.
TEST(DriverCommands, TheSiteKeepsTheLivingPrivateUnlessAsked)
{
    QTemporaryDir dir;
    const QString widow = FixtureDir() + QStringLiteral("/lists/living-widow-privacy.ged");
    const QStringList secrets{QStringLiteral("LIVNOTE"), QStringLiteral("LIVSOURCE"), QStringLiteral("LIVADDR"),
                              QStringLiteral("Secret Street"), QStringLiteral("1990"), QStringLiteral("FAMNOTE"),
                              QStringLiteral("Wedplacesecret"), QStringLiteral("Livingston")};
    const struct {
        const char* option;
        bool published;
    } rows[] = {{nullptr, false}, {"--hide-living", false}, {"--show-living", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option ? row.option : "no option");
        const QString site = dir.filePath(QStringLiteral("site-%1").arg(QLatin1String(row.option ? row.option : "none")));
        QStringList args{QStringLiteral("site")};
        if (row.option)
            args << QString::fromLatin1(row.option);
        const DriverRun run = RunOutDriver(args << widow << site);
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        QString pages;
        for (QDirIterator it(site, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            pages += QString::fromUtf8(ReadBytes(it.next()));
        EXPECT_EQ(QFileInfo::exists(site + QStringLiteral("/index/zq_I1.htm")), row.published);
        // The dead husband has his page either way.
        EXPECT_TRUE(ReadBytes(site + QStringLiteral("/index/zq_I2.htm")).contains("DEADNOTE"));
        for (const QString& secret : secrets)
            EXPECT_EQ(pages.contains(secret), row.published) << secret.toStdString();
    }
}

// A chart saved as a metafile or a GIF by the driver, as from the preview:
// each file reads back with the library the program reads it with, at the
// size of the picture saved as PNG (the recommended size, here the chart's
// own) or, for the WMF, in inches at 96 dots.
TEST(DriverCommands, AChartIsSavedAsEmfWmfAndGif)
{
    QTemporaryDir dir;
    const QString family = FixtureDir() + QStringLiteral("/lists/family.ged");
    const QStringList chart = {QStringLiteral("chart"), QStringLiteral("ancestor"), QStringLiteral("--person"),
                               QStringLiteral("I1"), family};
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(RunOutDriver(QStringList(chart) << png).status, 0);
    const QImage reference(png);
    ASSERT_FALSE(reference.isNull());
    for (const char* name : {"chart.gif", "chart.emf", "chart.wmf"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        const DriverRun run = RunOutDriver(QStringList(chart) << path);
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_TRUE(PictureDecodesWhole(path));
        QImage picture;
        PictureLoad how;
        how.StandIn = false;
        ASSERT_TRUE(LoadPictureWith(picture, path, how));
        if (QFileInfo(path).suffix() == u"wmf") {
            // 300 dots per inch in the driver's charts
            EXPECT_NEAR(picture.width(), reference.width() * 96.0 / 300, 1.5);
            EXPECT_NEAR(picture.height(), reference.height() * 96.0 / 300, 1.5);
            continue;
        }
        EXPECT_EQ(picture.size(), reference.size());
        // the same drawing: the dark pixels of lines and letters close to
        // the PNG's (the GIF has 256 colours, the EMF's letters are outlines)
        int dark = 0, darkReference = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) {
                darkReference += qGray(reference.pixel(x, y)) < 128;
                dark += qGray(picture.pixel(x, y)) < 128;
            }
        EXPECT_GT(darkReference, 100);
        EXPECT_NEAR(dark, darkReference, darkReference * 0.25);
    }
    // giflib reads the GIF it wrote: one picture of at most 256 colours
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(dir.filePath(QStringLiteral("chart.gif"))).constData(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(QSize(gif->SWidth, gif->SHeight), reference.size());
    EXPECT_EQ(gif->ImageCount, 1);
    EXPECT_LE(gif->SColorMap->ColorCount, 256);
    DGifCloseFile(gif, &error);
}

// Alone, or with a word that is no command, the driver lists the usage of
// every command it runs, and fails.
TEST(DriverCommands, WithoutACommandEveryCommandIsNamed)
{
    const QStringList commands = {QStringLiteral("list"),   QStringLiteral("chart"),      QStringLiteral("book"),
                                  QStringLiteral("site"),   QStringLiteral("stats"),      QStringLiteral("check"),
                                  QStringLiteral("repair"), QStringLiteral("duplicates"), QStringLiteral("islands")};
    for (const QStringList& args : {QStringList(), QStringList{QStringLiteral("lists")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const DriverRun run = RunOutDriver(args);
        EXPECT_EQ(run.status, 2);
        for (const QString& command : commands)
            EXPECT_TRUE(run.errors.contains(QRegularExpression(QStringLiteral("(^|\\n)(usage:)? *wzk-out %1 ").arg(command))))
                << command.toStdString() << "\n"
                << run.errors.toStdString();
    }
    // A command given wrongly names only its own usage.
    const DriverRun check = RunOutDriver({QStringLiteral("check")});
    EXPECT_EQ(check.status, 2);
    EXPECT_TRUE(check.errors.contains(QStringLiteral("wzk-out check ")));
    EXPECT_FALSE(check.errors.contains(QStringLiteral("wzk-out list ")));
}

// The dump driver, which writes the shipped sample families, reads as the
// program does: with the language and the tag catalogue, on which the rules
// for the files of other programs draw (a Family Origins file's church
// ordinances done, their ages in words), and its dates in the words of the
// language asked for.
TEST(DriverCommands, TheDumpDriverReadsWithTheLanguageAndTheTagCatalogue)
{
    const QString washington = FixtureDir() + QStringLiteral("/real-gedcom/washington-familyorigins.ged");
    const struct {
        const char* lang;
        const char* holds[3];
    } rows[] = {
        {"en", {"\n1 BAPL Y\n", "\n2 NOTE Age: younger than 8 Years\n", "\n2 DATE abt. 1671\n"}},
        {"de", {"\n1 BAPL Y\n", "\n2 NOTE Alter: j\u00fcnger als 8 Jahre\n", "\n2 DATE ca. 1671\n"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang);
        const DriverRun run = RunDriverProgram(QStringLiteral("wzk-dump"), {QStringLiteral("--lang"), QLatin1String(row.lang), washington});
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        for (const char* line : row.holds)
            EXPECT_TRUE(run.output.contains(QString::fromUtf8(line))) << line;
    }
}

}  // namespace
}  // namespace wzk::test
