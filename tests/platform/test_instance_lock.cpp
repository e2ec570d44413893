// One instance per user holds the lock that makes it the first: a second one
// is refused while the first runs, a lock left by a crashed run is taken.

#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk {
namespace {

TEST(InstanceLock, OnlyOneInstanceHoldsTheLockWhileItRuns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Wurzelkorb.lock"));
    TInstanceLock first(path);
    TInstanceLock second(path);
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_EQ(second.Error(), QLockFile::LockFailedError);
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(InstanceLock, ALockOfAProcessThatIsGoneIsTakenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Wurzelkorb.lock"));
    // A process that has ended: its number stands in the lock as a crashed run's would.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(path);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    TInstanceLock next(path);
    EXPECT_TRUE(next.TryAcquire());
}

TEST(InstanceLock, TheProgramLockAnswersTheSameForTheWholeRun)
{
    const bool first = AcquireFirstInstanceLock();
    EXPECT_TRUE(first);
    EXPECT_EQ(IsFirstInstance(), first);
    TInstanceLock other;
    EXPECT_FALSE(other.TryAcquire());
}

}  // namespace
}  // namespace wzk
