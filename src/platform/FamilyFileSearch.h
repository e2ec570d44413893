#pragma once
// The search for family files on the local disks: walks folders on a worker
// thread and lists readable ".wzk", ".ged" and ".bak" files with size and
// date.  Symbolic links are never followed (no loops, each file once by its
// real path); /proc, /sys, /dev and the kernel's other file systems are
// skipped.  Network file systems are searched like local ones (a slow one
// is ended by Stop).
// Stop() ends the walk within one directory entry.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace wzk {

struct TFoundFamilyFile {
    QString Path;
    qint64 Size = 0;
    QDateTime Modified;
};

// True for folders the search never enters: kernel and device file systems,
// by path or by the type of the file system they lie on.
bool IsSkippedSearchFolder(const QString& path, const QByteArray& fileSystemType);
bool IsSkippedSearchFolder(const QString& path);

// Walks the start folders in their order, each depth first, on the calling
// thread; found is called for each file; stop is polled between entries.
// Returns false when stopped.
bool FindFamilyFiles(const QStringList& startFolders, const std::atomic_bool& stop,
                     const std::function<void(const TFoundFamilyFile&)>& found);

}  // namespace wzk
