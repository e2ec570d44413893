#include "platform/FamilyFileSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace wzk {

namespace {

bool IsFamilyFileName(const QString& name)
{
    return name.endsWith(QLatin1String(".wzk"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".ged"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive);
}

// The kernel's own file systems: their entries are no files of anyone.
bool IsKernelFileSystem(const QByteArray& type)
{
    static const char* const kKernel[] = {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "debugfs",
                                          "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "mqueue"};
    for (const char* t : kKernel) {
        if (type == t)
            return true;
    }
    return false;
}

}  // namespace

bool IsSkippedSearchFolder(const QString& path, const QByteArray& fileSystemType)
{
    const QString clean = QDir::cleanPath(path);
    for (const char* kernel : {"/proc", "/sys", "/dev"}) {
        const QString k = QString::fromLatin1(kernel);
        if (clean == k || clean.startsWith(k + u'/'))
            return true;
    }
    return IsKernelFileSystem(fileSystemType);
}

bool IsSkippedSearchFolder(const QString& path)
{
    const QStorageInfo storage(QDir::cleanPath(path));
    return IsSkippedSearchFolder(path, storage.isValid() ? storage.fileSystemType() : QByteArray());
}

bool FindFamilyFiles(const QStringList& startFolders, const std::atomic_bool& stop,
                     const std::function<void(const TFoundFamilyFile&)>& found)
{
    QSet<QString> seenFolders, seenFiles;
    // The start folders in their order, each depth first; a folder met
    // again (a start folder below an earlier one) is walked once.
    for (const QString& start : startFolders) {
        const QString real = QFileInfo(start).canonicalFilePath();
        if (real.isEmpty())
            continue;
        QStringList pending{real};
        while (!pending.isEmpty()) {
            if (stop)
                return false;
            const QString folder = pending.takeLast();
            if (seenFolders.contains(folder) || IsSkippedSearchFolder(folder))
                continue;
            seenFolders.insert(folder);
            // Entry by entry: a folder of a hundred thousand entries is not
            // read whole before the next stop check.
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
            QStringList subFolders;
            while (it.hasNext()) {
                if (stop)
                    return false;
                it.next();
                const QFileInfo e = it.fileInfo();
                if (e.isSymLink())
                    continue;  // never followed: no loops, no file twice
                if (e.isDir()) {
                    subFolders << e.absoluteFilePath();
                } else if (e.isFile() && e.isReadable() && IsFamilyFileName(e.fileName())) {
                    const QString path = e.absoluteFilePath();
                    if (seenFiles.contains(path))
                        continue;
                    seenFiles.insert(path);
                    found({path, e.size(), e.lastModified()});
                }
            }
            // The first sub-folder listed is walked next.
            for (qsizetype i = subFolders.size() - 1; i >= 0; --i)
                pending << subFolders[i];
        }
    }
    return true;
}

}  // namespace wzk
