// The family-file search over a small tree with a link loop, a linked file
// and overlapping start folders: every family file once, nothing else, and
// a stop request ends the walk on its worker thread.

#include "platform/FamilyFileSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace wzk;

namespace {

void Touch(const QString& path, const QByteArray& bytes = "0 HEAD\n")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList Walk(const QStringList& starts, const QString& root)
{
    std::atomic_bool stop{false};
    QStringList found;
    EXPECT_TRUE(FindFamilyFiles(starts, stop, [&](const TFoundFamilyFile& f) { found << QDir(root).relativeFilePath(f.Path); }));
    found.sort();
    return found;
}

TEST(FamilyFileSearch, EveryFileOnceThroughLoopsAndLinks)
{
    QTemporaryDir dir;
    const QString r = dir.path();
    Touch(r + "/a/family.wzk", QByteArray(3000, 'x'));
    Touch(r + "/a/b/old.GED");
    Touch(r + "/a/b/c/copy.bak");
    Touch(r + "/a/b/notes.txt");
    ASSERT_TRUE(QFile::link(r + "/a", r + "/a/b/c/loop"));          // a folder link back up
    ASSERT_TRUE(QFile::link(r + "/a/family.wzk", r + "/linked.wzk"));  // a file link
    const QStringList expected = {"a/b/c/copy.bak", "a/b/old.GED", "a/family.wzk"};
    EXPECT_EQ(Walk({r}, r), expected);
    // Overlapping start folders list nothing twice.
    EXPECT_EQ(Walk({r + "/a/b", r, r + "/a"}, r), expected);

    std::atomic_bool stop{false};
    qint64 size = 0;
    FindFamilyFiles({r + "/a"}, stop, [&](const TFoundFamilyFile& f) {
        if (f.Path.endsWith("family.wzk"))
            size = f.Size;
    });
    EXPECT_EQ(size, 3000);
}

// The start folders in their order, each depth first: a folder's files,
// then its sub-folders one after the other.
TEST(FamilyFileSearch, StartFoldersInOrderEachDepthFirst)
{
    QTemporaryDir dir;
    const QString r = dir.path();
    Touch(r + "/a/1.wzk");
    Touch(r + "/a/x/2.wzk");
    Touch(r + "/a/x/deep/3.wzk");
    Touch(r + "/a/y/4.wzk");
    Touch(r + "/b/5.wzk");
    std::atomic_bool stop{false};
    QStringList found;
    FindFamilyFiles({r + "/b", r + "/a"}, stop, [&](const TFoundFamilyFile& f) { found << QFileInfo(f.Path).fileName(); });
    ASSERT_EQ(found.size(), 5);
    EXPECT_EQ(found.first(), QStringLiteral("5.wzk"));
    EXPECT_EQ(found.at(1), QStringLiteral("1.wzk"));
    // Whichever of x and y the file system lists first is walked whole first.
    const qsizetype two = found.indexOf(QStringLiteral("2.wzk")), three = found.indexOf(QStringLiteral("3.wzk"));
    EXPECT_EQ(three, two + 1);
}

TEST(FamilyFileSearch, KernelFoldersAreSkipped)
{
    for (const char* p : {"/proc", "/proc/1", "/sys/kernel", "/dev"})
        EXPECT_TRUE(IsSkippedSearchFolder(QString::fromLatin1(p))) << p;
    EXPECT_FALSE(IsSkippedSearchFolder(QDir::tempPath()));
    EXPECT_FALSE(IsSkippedSearchFolder("/procedures"));
}

// Network drives are searched as the local ones; only the kernel's own file
// systems are left out, wherever they are mounted.
struct FamilySearchMountCase {
    const char* path;
    const char* type;
    bool skipped;
};

TEST(FamilyFileSearch, NetworkDrivesAreSearchedKernelFileSystemsNot)
{
    const FamilySearchMountCase cases[] = {
        {"/mnt/share", "nfs4", false},        {"/mnt/office", "cifs", false}, {"/home/anna/remote", "fuse.sshfs", false},
        {"/media/data", "ext4", false},       {"/srv/kin", "smb3", false},    {"/chroot/proc", "proc", true},
        {"/run/user/1000/sys", "sysfs", true}, {"/proc/self", "", true},
    };
    for (const FamilySearchMountCase& c : cases)
        EXPECT_EQ(IsSkippedSearchFolder(QString::fromLatin1(c.path), QByteArray(c.type)), c.skipped) << c.path << " " << c.type;
}

// A stop request from another thread ends the walk.
TEST(FamilyFileSearch, StopEndsTheWalk)
{
    QTemporaryDir dir;
    for (int i = 0; i < 200; ++i)
        Touch(dir.path() + QStringLiteral("/d%1/f.wzk").arg(i));
    std::atomic_bool stop{false};
    std::atomic_int seen{0};
    bool finished = true;
    std::thread worker([&] {
        finished = FindFamilyFiles({dir.path()}, stop, [&](const TFoundFamilyFile&) {
            if (++seen == 5)
                stop = true;
        });
    });
    worker.join();
    EXPECT_FALSE(finished);
    EXPECT_LT(seen.load(), 200);
}

}  // namespace
