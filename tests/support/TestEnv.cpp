#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace wzk::test {

QString TestDataDir()
{
    const QString configured = QStringLiteral(WZK_TESTDATA_DIR);
    if (QDir(configured).exists())
        return configured;
    // A checkout in a deeper folder (a worktree) finds the shared data above it.
    QDir dir(QStringLiteral(WZK_SOURCE_DIR));
    do {
        if (dir.exists(QStringLiteral("shared/testdata")))
            return dir.filePath(QStringLiteral("shared/testdata"));
    } while (dir.cdUp());
    return configured;
}
QString FixtureDir() { return QStringLiteral(WZK_FIXTURE_DIR); }

QString ReadTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_previous);
}

}  // namespace wzk::test
