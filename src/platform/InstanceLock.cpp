#include "platform/InstanceLock.h"

#include "platform/PathsFolders.h"


namespace wzk {

TInstanceLock::TInstanceLock(const QString& path)
    : m_lock(std::make_unique<QLockFile>(path.isEmpty() ? GetUserDataPath(QStringLiteral("Wurzelkorb.lock")) : path))
{
    // Held for the whole run: only a lock whose process is gone is stale,
    // never one that is merely old.
    m_lock->setStaleLockTime(0);
}

TInstanceLock::~TInstanceLock() { Release(); }

bool TInstanceLock::TryAcquire()
{
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return m_held;
}

void TInstanceLock::Release()
{
    if (m_held)
        m_lock->unlock();
    m_held = false;
}

namespace {

struct FirstInstance {
    TInstanceLock lock;
    bool first = false;
    FirstInstance()
    {
        first = lock.TryAcquire();
        // A folder where no lock file can be made: no other instance can
        // hold one either.
        if (!first && lock.Error() != QLockFile::LockFailedError)
            first = true;
    }
};

FirstInstance& Instance()
{
    static FirstInstance instance;
    return instance;
}

}  // namespace

bool AcquireFirstInstanceLock() { return Instance().first; }

bool IsFirstInstance() { return Instance().first; }

}  // namespace wzk
