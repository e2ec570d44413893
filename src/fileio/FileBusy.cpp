/*
 * Guards file operations with one atomic flag that a guard object takes on construction and gives
 * back on destruction.
 */
#include "fileio/FileBusy.h"

#include "settings/AppServices.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <atomic>

namespace wzk {

namespace {
std::atomic<bool> g_busy{false};
}

TFileOperationGuard::TFileOperationGuard()
{
    bool expected = false;
    // Test and set are one step, so two threads cannot both acquire it.
    m_acquired = g_busy.compare_exchange_strong(expected, true);
}

TFileOperationGuard::~TFileOperationGuard()
{
    // A refused guard must not clear the flag of its holder.
    if (m_acquired)
        g_busy.store(false);
}

bool FileOperationRunning() { return g_busy.load(); }

void ShowStillBusy()
{
    const QString key = QStringLiteral("StillSavingTryAgainLater");
    ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONWARNING, key);
}

}  // namespace wzk
