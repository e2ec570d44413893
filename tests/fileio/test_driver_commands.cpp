// The command-line driver as a script calls it: a list is written under the
// very name asked for, and the driver without a command names every command
// it has.

#include "TestEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
