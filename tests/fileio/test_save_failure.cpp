// A text file whose writing fails half-way leaves the file that was there:
// the settings file, the import report and the protocol.

#include "common/IniFile.h"
#include "fileio/ImportReport.h"
#include "services/ProtocolFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace wzk {
namespace {

// While it lives, no file of this process may grow beyond a few bytes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of the signal
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SaveFailure, FailedWriteKeepsTheOldFile)
{
    const QString longText(4000, u'x');
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
    };
    const Case cases[] = {
        {"settings", [&](const QString& path) {
             IniFile ini;
             ini.Load(path, IniEncoding::Utf8);
             ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Long"), longText);
             return ini.UpdateFile();
         }},
        {"import report", [&](const QString& path) {
             TImportReport report;
             report.AllgemeinList.Add(longText);
             return WriteImportReportFile(path, report);
         }},
        {"protocol", [&](const QString& path) { return WriteProtocolFile(path, longText, {longText}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Allgemein]\r\nOld=1\r\n");
        }
        const QByteArray before = ReadAll(path);
        bool written = true;
        {
            FileSizeLimit limit(512);
            written = c.write(path);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(path), before);
        // Without the limit the same write goes through.
        EXPECT_TRUE(c.write(path));
        EXPECT_GT(ReadAll(path).size(), 4000);
    }
}

}  // namespace
}  // namespace wzk
