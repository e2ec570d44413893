/*
 * Shared helpers for the tests: fixture paths, reading and writing files, running the wzk-out
 * program, waiting on the event loop, and two scope objects. ShippedLanguage and FileSizeLimit
 * change state of the whole process in their constructors and put it back in their destructors, so
 * they belong in a local scope and must end in reverse order.
 */
#include "TestEnv.h"

#include "base/IniFile.h"
#include "services/Language.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace wzk::test {

QString FixtureDir() { return QStringLiteral(WZK_FIXTURE_DIR); }

// On a mismatch the test is marked as failed and the list comes back empty, so a caller's loop has
// nothing to run over.
QStringList RealGedcomFiles()
{
    // Named here so that a lost or renamed file fails the tests that loop
    // over them instead of letting them check nothing.
    static const QStringList expected{
        QStringLiteral("bach-paf.ged"),         QStringLiteral("basic-legacy.ged"),
        QStringLiteral("harry-potter-ftm.ged"), QStringLiteral("kennedy-easytree.ged"),
        QStringLiteral("lincoln-ansel.ged"),    QStringLiteral("royal92.ged"),
        QStringLiteral("simpsons-gramps.ged"),  QStringLiteral("us-presidents-ibmpc.ged"),
        QStringLiteral("washington-familyorigins.ged"),
    };
    const QDir dir(FixtureDir() + QStringLiteral("/real-gedcom"));
    // Sorted by name, as the comparison counts order too: a new fixture must be added to the
    // expected list at its sorted place.
    const QStringList found = dir.entryList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name);
    if (found != expected) {
        ADD_FAILURE() << "GEDCOM files in " << dir.path().toStdString() << ": "
                      << found.join(u", ").toStdString() << "\nexpected: " << expected.join(u", ").toStdString();
        return {};
    }
    QStringList paths;
    for (const QString& name : found)
        paths << dir.filePath(name);
    return paths;
}

QString ReadTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Expects wzk-out beside the test binary. An empty locale leaves the inherited language settings
// alone.
OutDriverResult RunWzkOut(const QStringList& args, const QString& locale)
{
    QProcess driver;
    driver.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"));
    driver.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // a settings file of its own, as a new user has none: what the tests
    // of this process stored does not choose the driver's language
    const QTemporaryDir config;
    // The folder is removed when config goes out of scope, after the driver has ended.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!locale.isEmpty()) {
        // These variables take precedence over LANG, so any left in place could override the
        // locale asked for.
        for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LC_PAPER", "LC_COLLATE", "LC_CTYPE", "LC_NUMERIC",
                                 "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), locale);
    }
    driver.setProcessEnvironment(env);
    driver.start();
    if (!driver.waitForFinished(120000)) {
        driver.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        driver.waitForFinished();
        return {};
    }
    // After a crash the exit code means nothing, so -1 stands in for it.
    return {driver.exitStatus() == QProcess::NormalExit ? driver.exitCode() : -1,
            QString::fromUtf8(driver.readAllStandardError())};
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE returns from this function only, which must therefore be void; the caller
    // carries on after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

namespace {
// Languages nest: each restores the id that was active before it.
std::vector<int>& SavedLangIds()
{
    static std::vector<int> ids;
    return ids;
}
}  // namespace

ShippedLanguage::ShippedLanguage(const QString& name)
{
    FreeLanguageLists();
    SetLanguageFolder(QString());
    CreateLanguageLists();
    SetUiLangName(name);
    LoadLanguageTexts(name);
    SavedLangIds().push_back(UiLangID());
    // A missing or non-numeric LangID turns into 0, and the current id is then kept.
    const int id = IniFile(GetLanguageFilePath(name)).ReadString(QStringLiteral("General"), QStringLiteral("LangID")).toInt();
    if (id > 0)
        SetUiLangID(id);
}

ShippedLanguage::~ShippedLanguage()
{
    FreeLanguageLists();
    SetUiLangName(QString());
    if (!SavedLangIds().empty()) {
        // Taken from the back, so with nested objects the inner one gets its own saved id.
        SetUiLangID(SavedLangIds().back());
        SavedLangIds().pop_back();
    }
}

// The condition is tested before the deadline, so it runs at least once even with ms at 0. Events
// are processed between tests, letting sockets and timers on this thread make progress.
bool WaitFor(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // By default SIGXFSZ ends the process; ignored, a write past the limit fails with an error the
    // code under test can handle.
    m_previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved;
    // Only the soft limit drops. The hard limit stays, so the destructor may raise the soft one
    // again without special rights.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back first, while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_previous);
}

}  // namespace wzk::test
