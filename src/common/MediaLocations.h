#pragma once
// Turning a stored media reference into a file that can be opened.  Family
// files move between computers and drives, so a stored path often no longer
// exists as written: the file is looked for in a fixed order of candidate
// folders (the stored folder, the alternative folder, the family file's
// folder and its media folders, the picture folder option, the program
// folder, the user's pictures and documents folders).
//
// Also here: free file names for copies, the byte comparison of two files
// and the picture-extension test.  None of these reports an error; failure
// shows as false or an empty text.

#include <QString>

namespace wzk {

// The resolved path of a media file (name, stored folder, alternative
// folder) relative to a family file; a web address or mailto link comes back
// unchanged; empty when nothing was found.  Relative folders (".\pics") are
// taken relative to the family file's folder.
QString LocateMediaFileCore(const QString& fileName, const QString& folder, const QString& altFolder,
                            const QString& familyFile);
// The same relative to the open family file (CurrentFileName).
QString FindMediaFile(const QString& fileName, const QString& folder, const QString& altFolder);

// A web file address (nothing is fetched), or an existing file.  A relative
// path is taken relative to the program folder.
bool IsReachableMediaPath(const QString& path);

// The extension of a file name with its dot, empty when it has none or when
// it holds other characters than letters, digits, "?" and "_".
QString ExtractPlainFileExt(const QString& fileName);
bool IsPlainExtension(const QString& text);

// The path itself when no file has that name, else the first free variant
// "name(2).ext", "name(3).ext", ...
QString GetUniqueFileName(const QString& path);

// Both files exist and hold the same bytes.
bool FilesAreIdentical(const QString& a, const QString& b);

// A picture by its extension (".jpg", ".png", ".tif", ...).
bool IsImageFile(const QString& path);

}  // namespace wzk
