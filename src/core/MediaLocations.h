#pragma once
// Where media files are.  A stored "FILE" value may be a full Windows or
// Linux path, a path relative to the family file (beginning with "."), a
// bare file name, a web address or a "mailto:" link; family files move
// between computers, so the stored folder often no longer exists.  The
// resolver tries a fixed order of candidate folders (the stored folder, the
// alternative folder, folders beside the family file, the picture folders)
// and returns the first file that exists.
//
// A stored Windows path ("C:\Fam\Bilder\oma.jpg") never exists here as
// written; its file name is found in the other candidates, the last of which
// is the stored path's last folder name beside the family file.  Stored file
// names are matched ignoring the case of ASCII letters when no file of
// exactly that name exists, as they were on the system that wrote them.

#include <QString>

// core/MediaLocations.h: FindMediaFile / LocateMediaFileCore try the fixed
// candidate order; LocateMediaFile takes a MediaSearchPlaces copy (family
// file, picture option, program, pictures and documents folders:
// CurrentMediaSearchPlaces() on the main thread) so a worker thread can
// resolve. Windows drive and share paths never exist here; their file name is
// found in the other candidates, the last being the stored folder's last name
// beside the family file. A file name is matched ignoring ASCII case when no
// exact file exists (per-thread cache of folder listings). Also
// GetMediaFolder(Ex), GetUniqueFileName, FilesAreIdentical, IsSameMediaFile,
// GetFileSizeInt, IsImageFile, ExtractPlainFileExt.

namespace wzk {

// The folders the resolver tries besides the stored ones.  The values read
// from the program's state (open family file, picture folder option) are
// taken on the main thread; a worker thread resolves with a copy.
struct MediaSearchPlaces {
    QString FamilyFile;      // the open family file as stored (may be relative to the program folder)
    QString PicturesOption;  // option Dateien/Bilder
    QString ProgramFolder;
    QString UserPictures;    // may be empty
    QString UserDocuments;   // may be empty
};
// The places of the running program: CurrentFileName, Options().Bilder,
// the program folder and the user's pictures and documents folders.
MediaSearchPlaces CurrentMediaSearchPlaces();

// The path of the existing file (or the web address, or the mailto link)
// for a stored file name, stored folder and alternative folder; empty when
// nothing was found.  FindMediaFile searches relative to the open family file.
QString FindMediaFile(const QString& fileName, const QString& folder, const QString& altFolder);
QString LocateMediaFileCore(const QString& fileName, const QString& folder, const QString& altFolder,
                            const QString& familyFileName);
QString LocateMediaFile(const QString& fileName, const QString& folder, const QString& altFolder,
                        const MediaSearchPlaces& places);

// A web file address, or an existing file (links followed).  A Windows drive
// or share path is never reachable here.
bool IsReachableMediaPath(const QString& path);
// The existing file of the path: the path itself, or the file of its folder
// whose name differs only in the case of ASCII letters; empty when none.
QString ExistingMediaFile(const QString& path);

// The extension of a file name or address with its dot, when it is plain
// (letters, digits, "?" and "_" only); empty otherwise.
QString ExtractPlainFileExt(const QString& fileName);
// Letters and digits of ASCII, "?" and "_" only (true for an empty text).
bool IsPlainExtension(const QString& text);

// The media folder of a family file: "<stem>.pics" beside it when that
// exists, else "<stem> Media" (made when create is set and it is missing);
// when it cannot be made, the picture folder option (unless on a removable
// drive), the user's pictures folder, the documents folder or the family
// file's folder.
QString GetMediaFolder(const QString& familyFileName);
QString GetMediaFolderEx(const QString& familyFileName, bool create);

// After a media link was taken away: a file in the open family file's own
// media folder is offered for the recycle bin ("DeleteFileAlso"); other
// files, web addresses and an unsaved family are left alone.  True when
// the file was moved there.
bool OfferOwnMediaFileForTrash(const QString& file);

// The path itself when no file has it, else the first free "name(2).ext",
// "name(3).ext", ...
QString GetUniqueFileName(const QString& path);
// Both files exist and hold the same bytes.
bool FilesAreIdentical(const QString& a, const QString& b);
// Equal texts; or both files exist with the same bytes; or (one missing)
// the same file name.
bool IsSameMediaFile(const QString& a, const QString& b);
// Size in bytes; -1 when the file is missing or cannot be read.
qint64 GetFileSizeInt(const QString& path);
// A picture extension (".bmp", ".gif", ".jpg", ".jpeg", ".jp2", ".jpe",
// ".png", ".tif", ".tiff", ".emf", ".wmf", ".pcx", ".pbm", ".ppm", ".psd",
// ".webp"), any letter case.
bool IsImageFile(const QString& path);

}  // namespace wzk
