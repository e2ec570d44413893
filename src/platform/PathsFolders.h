#pragma once
// Where the program's files live, installed or portable.
//
// Installed: the per-user data folder (settings file, temporary files,
// recovery copies) is "Wurzelkorb" under the XDG config folder
// (~/.config/Wurzelkorb), the user's own files (fact types, frames, profile
// pictures) go to "Wurzelkorb" under the documents folder, shipped files lie
// beside the program.
// Portable (the program lies on a removable drive, or its file name holds
// "portable" in any case): data in the "Data" folder beside the program when
// it exists, else beside the program; shipped files in "App/Wurzelkorb" when
// that exists; the user's own files beside the program.
// Nothing is cached: a "Data" folder made while the program runs counts at once.

#include <QString>
#include <QStringList>

namespace wzk {

// The running executable and its folder (without a final separator).
QString GetProgramFilePath();
QString GetProgramFolder();
// Tests: pretend the executable is this file (empty: the real one).
void SetProgramFilePathForTesting(const QString& exePath);

// Folder numbers of the original platform, for GetSpecialFolderPath.
enum SpecialFolder : int {
    CSIDL_DESKTOP = 0x00,
    CSIDL_PERSONAL = 0x05,  // documents
    CSIDL_MYMUSIC = 0x0d,
    CSIDL_MYVIDEO = 0x0e,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_APPDATA = 0x1a,
    CSIDL_LOCAL_APPDATA = 0x1c,
    CSIDL_COMMON_APPDATA = 0x23,
    CSIDL_MYPICTURES = 0x27,
    CSIDL_PROFILE = 0x28,
};
// The folder (created when missing); empty when there is none.
QString GetSpecialFolderPath(int csidl);
QString GetDocumentsFolder();  // the user's documents folder
QString GetPicturesFolder();   // the user's pictures folder
QString GetAppDataFolder();    // the XDG config folder
// The documents and pictures folders as looked up once for the whole run
// (the media search uses them).
QString UserDocumentsFolder();
QString UserPicturesFolder();

bool IsRemovableDrive(const QString& path);
bool IsPortableMode();

// The name joined to the per-user data folder (created when missing).
QString GetUserDataPath(const QString& fileName);
// The name joined to the folder of the files shipped with the program.
QString GetAppFilePath(const QString& fileName);
// The name joined to the default folder of the user's own files (not created).
QString GetDocumentsDataPath(const QString& fileName);

// In portable mode the path relative to the program folder ("./name" for a
// file beside the program); otherwise, or for an empty path, unchanged.
QString MakePortablePath(const QString& path);

// The data file being read or written; the open and save dispatchers set it.
extern QString CurrentFileName;

// The open family file's full path (a stored "./..." name is taken relative
// to the program folder); empty when no file is open.
QString GetDataFilePath();  // of CurrentFileName
QString GetDataFilePath(const QString& currentFileName);
// The output folder and the family-files folder: Dateien/Ausgaben and
// Dateien/Familien, or the open family file's folder when Dateien/UseWzkfileDir
// is on and a file is open (of the options: settings/OptionFolders.h).
QString GetOutputFolder(const QString& outputFolderOption, bool useWzkFileDir, const QString& currentFileName);
QString GetFamilyFilesFolder(const QString& familyFolderOption, bool useWzkFileDir, const QString& currentFileName);

// Clears the list and adds the names of all entries matching the mask (a
// folder and a wildcard name, letter case ignored), "." and ".." included
// when they match; returns the count.
int ListFiles(QStringList& list, const QString& mask);
QString EnsureDirectory(const QString& folder);
QString ExtractFileNameNoExt(const QString& path);
// A command-line file that does not exist as written: the entry found for it
// (letter case ignored, wildcards allowed) joined to its folder.
QString ResolveLongFileName(const QString& path);

}  // namespace wzk
