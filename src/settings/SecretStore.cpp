// Secrets in the desktop's keyring through QtKeychain.  Never with the
// library's insecure fallback (a plain settings file), and the values are
// never logged.

#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace wzk {
namespace {

const QString kService = QStringLiteral("Wurzelkorb");
constexpr int kTimeoutMs = 10000;

// Runs a keychain job to its end; false when it failed or timed out.
bool RunJob(QKeychain::Job& job)
{
    if (!QCoreApplication::instance())
        return false;
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished && job.error() == QKeychain::NoError;
}

class KeyringStore final : public ISecretStore {
public:
    std::optional<QString> Read(const QString& name) override
    {
        if (m_unavailable)
            return std::nullopt;
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(name);
        if (RunJob(job))
            return job.textData();
        if (job.error() == QKeychain::EntryNotFound)
            return QString();
        m_unavailable = true;  // no keyring: do not ask again in this session
        return std::nullopt;
    }
    bool Write(const QString& name, const QString& value) override
    {
        if (m_unavailable)
            return false;
        QKeychain::WritePasswordJob job(kService);
        job.setKey(name);
        job.setTextData(value);
        if (RunJob(job))
            return true;
        m_unavailable = true;
        return false;
    }
    bool Remove(const QString& name) override
    {
        if (m_unavailable)
            return false;
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(name);
        return RunJob(job) || job.error() == QKeychain::EntryNotFound;
    }

private:
    bool m_unavailable = false;
};

KeyringStore g_keyring;
ISecretStore* g_store = &g_keyring;

}  // namespace

ISecretStore& SecretStore() { return *g_store; }

void SetSecretStore(ISecretStore* store) { g_store = store ? store : &g_keyring; }

}  // namespace wzk
