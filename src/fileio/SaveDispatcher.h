#pragma once
// The save dispatcher: every save of the open family data runs through
// SaveDataFileAs.  It decides the format and the file name (the open file,
// the caller's choice or the save dialog), asks the questions that protect
// the user's data, copies the pictures along to a new place, keeps numbered
// backups of the file it overwrites and runs the writer.
//
// Numbered backups of name.ext are name.001.bak, name.002.bak, ... (number 1
// the newest; a native and a GEDCOM file of one name share the series).  The
// previous version is kept aside before the writer runs and the series is
// rotated only after the new file was written completely: a failed save
// leaves the file and every backup as they were.

#include <QString>

// SaveDispatcher.h: SaveDataFile(Ex|As), SaveDataFileAsType (the main window's
// save as a type), CanSaveNow, CopyPictures, NumberedBackupName and
// TNumberedBackups. Backups: before the writer the present file gets a second
// hard link (a copy where links fail; when neither works the save stops with
// "ProblemWhileSaving"); the writers replace the file through QSaveFile; only
// after success the kept version becomes backup 1 and the series moves up (at
// most BackupNum, a gap ends it); on failure the kept link is dropped and
// nothing else changes. The writer runs under TFileOperationGuard with
// SaveInProgress and OnlineSearchPaused set. A plain save of an existing
// ".csv" file offers the native file beside it; another program's GEDCOM file
// is not overwritten unasked; write-protected data goes through the dialog,
// which refuses its own name ("NoSaveFileSameName").
//
// Every file writer writes through QSaveFile opened with QIODevice::Unbuffered
// and checks each write() for a short count before commit(): with Qt 6.4's
// buffered mode a failed flush can go unnoticed and commit() then renames a
// cut file into place (seen with a full file-size limit). On any error:
// cancelWriting(), the old file stays, the user gets "ProblemWhileSaving"
// (ShowSaveError). The same holds for the text writers: IniFile::UpdateFile
// (settings; Optionen reports "SettingsNotSaved"), WriteImportReportFile and
// WriteProtocolFile (their windows report "ProblemWhileSaving");
// tests/fileio/test_save_failure.cpp checks them under a file-size limit.

namespace wzk {

bool SaveDataFile(bool askForName);
bool SaveDataFileEx(bool askForName, bool toCurrentName);
// askForName: the save dialog (save as).  toCurrentName: to CurrentFileName
// in the format the caller put into FileFormatCode, without questions.
// copyMedia: without a dialog, copy the pictures into the file's media
// folder and write relative media paths.  ignoreWriteProtect: a
// write-protected file is overwritten without the dialog.  True when the
// writer succeeded.
bool SaveDataFileAs(bool askForName, bool toCurrentName, bool copyMedia, bool ignoreWriteProtect);
// The main window's save as a type: FileFormatCode and DialogFileType take
// the code, then a save with the dialog ("NoFamilyAvailable" without data).
bool SaveDataFileAsType(int code);

// False while a save or the background copy runs (the latter with
// "StillSavingTryAgainLater").
bool CanSaveNow();

// The record types a CSV table leaves out (all but persons, families and
// the header), each with its count, joined with commas; empty without any.
QString ListNonCsvRecords();

// The name of backup n of a file: the extension replaced by ".%.3d.bak".
QString NumberedBackupName(const QString& path, int n);

// The numbered backups of one save.  Keep() sets the file's present version
// aside (a second link to it, else a copy) before the writer replaces it;
// after a successful write Rotate() moves it into the series as backup 1
// (older ones move up, at most Dateien/BackupNum stay); Discard() drops it.
// Nothing happens unless Dateien/Kopie is on and the file exists.
class TNumberedBackups {
public:
    explicit TNumberedBackups(const QString& path);
    ~TNumberedBackups();  // discards what was kept and not rotated
    TNumberedBackups(const TNumberedBackups&) = delete;
    TNumberedBackups& operator=(const TNumberedBackups&) = delete;

    // False when the present version could not be set aside (the save must
    // not go on).
    bool Keep();
    void Rotate();
    void Discard();

private:
    QString m_path;
    QString m_kept;  // the present version set aside; empty when none
};

// Copies every media file of the data into the folder (made when missing)
// with the progress window, then tells the user how many were copied;
// setPaths: the references name the copies.  Returns the number copied.
int CopyPictures(const QString& folder, bool setPaths);

}  // namespace wzk
