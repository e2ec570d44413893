#pragma once
// Start-up wiring of the readers: the steps the GEDCOM import and every
// reader call through their hook tables (importers/Normalizers.h,
// GedcomReader.h, core/LinkCheck.h, core/RecordWalks.h) tied to the
// operations that carry them out.  The program, the tools and the tests call
// it once before the first file is read; calling it again is harmless.

#include <QString>

// ImportWiring.h: InstallImportSteps() fills every import and after-read slot
// in one place; the start-up (src/app/AppStart.cpp), tools/wzk-dump.cpp, the
// test main (tests/support/TestMain.cpp) and the benchmarks that read files
// call it at start. Slots: ReplaceLocNoteLinks =
// TAllData::MergeLinkedPlaceNotes, RemoveEmptyLines = RemoveEmptyLines
// (RecordRepairs), LocateMediaFiles, CheckRecords = TAllData::CheckRecords
// (its deletions listed in the report's "other" list), DownloadMediaFiles =
// TAllData::DownloadLinkedFiles, CorrectLinks = TAllData::CorrectLinks,
// RepairFamilies = RepairFamily, FillLookupLists(added) = MergeDuplicatePlaces
// / FillLookupLists(true), ColorLinesFromPerson;
// NormalizerHooks.StripPersonHtml = TPerson::StripHtmlTags,
// RemoveHtmlFromTexts; LinkCheckHooks.CleanupAfterRead = RepairRecordTree;
// RecordWalkOps (media walks, date reformatting). InstallReaderServices()
// (only the program's start-up) fills NativeReaderHooks: after a damaged
// ".wzk" a Yes to "OpenBackupFileInstead" posts OpenBackupFileIn, the open
// dialog on the backup type in the damaged file's folder, which runs once the
// failed open has returned. PlaceIndexHooks.MergeRecords and RepairServices
// are the record merge's (InstallRecordMergeHooks(), src/quality/, installed
// from here); ApplyPlaceDetails stays empty until the place manager exists.
// bench/bench_checks --ged FILE imports a file and times each after-read step
// on its own (and CheckRecords, CleanupAllRecords).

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
