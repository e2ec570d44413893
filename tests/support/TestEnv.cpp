#include "TestEnv.h"

#include <QDir>
#include <QFile>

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

}  // namespace wzk::test
