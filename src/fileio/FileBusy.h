#pragma once
// One file operation at a time.  Reading a family file, saving it and
// writing the background recovery copy all work on the one open database;
// none may start while another runs (a second open from a dropped file, an
// auto-save copy during an import).  Each takes a TFileOperationGuard and
// refuses when it is not acquired.  The flag may be tested from any thread.

// FileBusy.h: TFileOperationGuard, one file operation at a time (import, save,
// recovery copy); the import refuses with "StillSavingTryAgainLater". Savers
// and the background copy take the same guard.

namespace wzk {

class TFileOperationGuard {
public:
    TFileOperationGuard();
    ~TFileOperationGuard();
    TFileOperationGuard(const TFileOperationGuard&) = delete;
    TFileOperationGuard& operator=(const TFileOperationGuard&) = delete;

    // False when another operation held the flag: the caller must not go on.
    bool Acquired() const { return m_acquired; }

private:
    bool m_acquired = false;
};

// Whether a file operation runs now.
bool FileOperationRunning();

// Tells the user that a file is still being read or saved
// ("StillSavingTryAgainLater").
void ShowStillBusy();

}  // namespace wzk
