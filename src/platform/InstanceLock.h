#pragma once
// One running instance per user is the first: it alone offers and holds the
// recovery copies of a crashed run.  The first instance holds a lock file in
// the per-user data folder for the whole run; a lock left by a crashed run
// (its process is gone) is taken over.

#include <QLockFile>
#include <QString>

#include <memory>

namespace wzk {

class TInstanceLock {
public:
    // The lock file's path; empty: "Wurzelkorb.lock" in the per-user data folder.
    explicit TInstanceLock(const QString& path = QString());
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this object now holds the lock (at once, no waiting).
    bool TryAcquire();
    bool Held() const { return m_held; }
    // Why the last TryAcquire failed (LockFailedError: another instance holds it).
    QLockFile::LockError Error() const { return m_lock->error(); }
    void Release();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

// Takes the program's lock once for the run; true for the first instance
// (also when the lock file cannot be made at all, as a failed check counts
// as first).  Later calls give the same answer.
bool AcquireFirstInstanceLock();
bool IsFirstInstance();

}  // namespace wzk
