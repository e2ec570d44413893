#pragma once
// The register of temporary files and recovery copies, "WzkTemp.ini" in the
// per-user data folder.  Section "WzkTemp" lists the recovery copies of the
// open family data (numbered keys, bare file names), section "TempFiles"
// other temporary files.  A copy left behind by a crash is offered at the
// next start; a normal close removes its own copy.
//
// Several running instances share the register: every change happens under a
// lock file, and a new name is reserved by creating its file exclusively.
// When the lock stays held by another run for longer than the wait, the user
// is told ("TempRegisterLocked") and the register is left unchanged.
// Only files named like the program's own temporary files ("~temp" + number
// + extension) in the per-user data folder are ever deleted.

#include <QChar>
#include <QString>
#include <QStringList>

namespace wzk {

// A name "~temp" + n + extension not registered in its section (WzkTemp for a
// data-file copy, else TempFiles) and not present in the per-user data
// folder, whose (empty) file is created there at once to reserve it; empty
// when the register's lock could not be had.
QString NewTempFileName(const QString& extension, bool dataFileCopy);
QString NewNativeTempFileName();  // ".wzk", a data-file copy

// True when the name was entered and the register saved.
bool RegisterTempFile(const QString& fileName);
// Unregisters one entry of the name, deletes the files of section TempFiles
// and the file itself (the file also when the register is locked).
void RemoveTempFile(const QString& fileName);
// Drops entries whose file is gone and returns the first registered copy
// that still exists (empty when none, or when the register is locked).
// Called by the first running instance.
QString FindRecoveryFile();

// How long an operation waits for the register's lock (5 seconds unless a
// test shortens it).
void SetTempRegisterLockWait(int milliseconds);

// The file's creation time in UTC as year, month, day, hour and minute with
// the separator between them (none for a null character); empty when the
// file is missing.  Where the file system keeps no creation time, the time
// of the last change is taken.
QString GetFileCreationTimeText(const QString& path, QChar separator);

// In a list of name=value lines: the index of the last line whose value (as
// the first line with its name gives it) equals the text / whose name equals
// the text; -1 when none.
int FindValueIndex(const QStringList& lines, const QString& text);
int FindNameIndex(const QStringList& lines, const QString& text);

// True for a bare name "~temp" + number + "." + extension.
bool IsOwnTempFileName(const QString& fileName);

}  // namespace wzk
