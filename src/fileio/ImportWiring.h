#pragma once
// Start-up wiring of the readers: the steps the GEDCOM import and every
// reader call through their hook tables (importers/Normalizers.h,
// GedcomReader.h, core/LinkCheck.h, core/RecordWalks.h) tied to the
// operations that carry them out.  The program, the tools and the tests call
// it once before the first file is read; calling it again is harmless.

#include <QString>

namespace wzk {

void InstallImportSteps();

// The main window's services that the readers call (fileio/NativeReader.h):
// after a damaged native file the user may open a backup file instead.  The
// program installs them at start.
void InstallReaderServices();

// The open dialog for backup files, starting in the folder; posted to the
// application's events, so it comes after the open under way has ended.
void OpenBackupFileIn(const QString& folder);

}  // namespace wzk
