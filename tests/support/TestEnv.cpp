#include "TestEnv.h"

#include <QFile>

namespace wzk::test {

QString TestDataDir() { return QStringLiteral(WZK_TESTDATA_DIR); }
QString FixtureDir() { return QStringLiteral(WZK_FIXTURE_DIR); }

QString ReadTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace wzk::test
