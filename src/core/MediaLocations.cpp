/*
 * Turns a stored media name and its folders into a path that can be opened, and handles the folder
 * where a family file keeps its media. LocateMediaFile builds a list of candidate paths in order
 * of preference and returns the first that ExistingMediaFile confirms. That check falls back on a
 * cached folder listing when only the case of the name differs. The remaining functions choose the
 * media folder, find free names, compare files by content and offer a file for the trash.
 */
#include "core/MediaLocations.h"

#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "core/CoreMessages.h"
#include "platform/Desktop.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <vector>

namespace wzk {

namespace {

// Both separators count on every system, because stored paths may come from another one.
bool IsSep(QChar c) { return c == u'/' || c == u'\\'; }

// Removes a single separator; a path that is just "/" becomes empty.
QString WithoutFinalSep(const QString& folder)
{
    return (!folder.isEmpty() && IsSep(folder.back())) ? folder.left(folder.size() - 1) : folder;
}

// A Windows drive or share path: nothing of it exists on this system.
bool IsForeignPath(const QString& path)
{
    return IsWindowsPath(path);
}

// The file names of a folder by their ASCII-lower-cased form, per thread, so
// that resolving many media of one folder lists it once.  An entry is renewed
// when the folder's modification time changes.
struct FolderListing {
    // Compared as plain text, so the same folder written in two ways gets two entries.
    QString folder;
    QDateTime modified;
    // Maps the folded name to the name as it is on disk.
    QHash<QString, QString> byFoldedName;
};

// Returns null when the folder does not exist. The pointer leads into the thread's cache and holds
// only until the next call, which may move, replace or erase entries.
const FolderListing* ListingOf(const QString& folder)
{
    thread_local std::vector<FolderListing> cache;
    const QFileInfo info(folder);
    if (!info.isDir())
        return nullptr;
    const QDateTime modified = info.lastModified();
    for (FolderListing& l : cache)
        if (l.folder == folder) {
            // The folder has changed since it was listed. The loop ends, the folder is read anew,
            // and the loop below replaces the old entry in its place.
            if (l.modified != modified)
                break;
            return &l;
        }
    FolderListing listing;
    listing.folder = folder;
    listing.modified = modified;
    // The sorting makes the choice between names differing only in case repeatable.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString key = AsciiLowerCase(name);
        if (!listing.byFoldedName.contains(key))  // names differing in case only: the first by name
            listing.byFoldedName.insert(key, name);
    }
    for (FolderListing& l : cache)
        if (l.folder == folder) {
            l = std::move(listing);
            return &l;
        }
    // At most 32 folders are kept. The entry at the front goes first, however recently it was
    // used.
    if (cache.size() >= 32)
        cache.erase(cache.begin());
    cache.push_back(std::move(listing));
    return &cache.back();
}

// The family folder (with its final separator) and stem of a family file.
struct FamilyFileParts {
    QString folder;
    QString stem;
};

FamilyFileParts PartsOf(const QString& familyFile, const QString& programFolder)
{
    QString d = familyFile;
    // A family file path beginning with "." is relative to the program folder, not to the current
    // directory.
    if (d.startsWith(u'.') && !programFolder.isEmpty())
        d = JoinPath(programFolder, d);
    return {ExtractFolderAny(d), ExtractFileNameNoExt(d)};
}

QString WebJoin(const QString& folder, const QString& name)
{
    // With an empty name the folder is already the complete address; adding a slash would change
    // it.
    if (name.isEmpty())
        return folder;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Lower case and with the dot, because IsImageFile compares them with the lower-cased extension
// including its dot.
const std::array<QLatin1StringView, 16> kImageExtensions = {
    QLatin1StringView(".bmp"), QLatin1StringView(".gif"), QLatin1StringView(".jpg"), QLatin1StringView(".jpeg"),
    QLatin1StringView(".jp2"), QLatin1StringView(".jpe"), QLatin1StringView(".png"), QLatin1StringView(".tif"),
    QLatin1StringView(".tiff"), QLatin1StringView(".emf"), QLatin1StringView(".wmf"), QLatin1StringView(".pcx"),
    QLatin1StringView(".pbm"), QLatin1StringView(".ppm"), QLatin1StringView(".psd"), QLatin1StringView(".webp")};

}  // namespace

MediaSearchPlaces CurrentMediaSearchPlaces()
{
    // The values fill the structure by position, so their order must follow its fields.
    return {CurrentFileName, Options().Bilder, GetProgramFolder(), UserPicturesFolder(), UserDocumentsFolder()};
}

QString FindMediaFile(const QString& fileName, const QString& folder, const QString& altFolder)
{
    return LocateMediaFile(fileName, folder, altFolder, CurrentMediaSearchPlaces());
}

QString LocateMediaFileCore(const QString& fileName, const QString& folder, const QString& altFolder,
                            const QString& familyFileName)
{
    MediaSearchPlaces places = CurrentMediaSearchPlaces();
    // Only the family file is exchanged; the picture folder, program folder and user folders
    // remain those of the running program.
    places.FamilyFile = familyFileName;
    return LocateMediaFile(fileName, folder, altFolder, places);
}

QString LocateMediaFile(const QString& fileName, const QString& folder, const QString& altFolder,
                        const MediaSearchPlaces& places)
{
    const QString& n = fileName;
    QString f = folder;
    QString a = altFolder;
    // A complete address stored as the name is returned as it is, but only if no folder is given
    // that would have to be joined with it.
    if (f.isEmpty() && a.isEmpty() && (IsWebAddress(n) || IsMailtoLink(n)))
        return n;
    // Web folders are answered before any disk search and without testing whether the address can
    // be reached. The main folder goes before the alternative one.
    if (IsWebAddress(f))
        return WebJoin(f, n);
    if (IsWebAddress(a))
        return WebJoin(a, n);
    if (n.isEmpty())
        return {};

    const FamilyFileParts family = PartsOf(places.FamilyFile, places.ProgramFolder);
    // Folders beginning with "." are relative to the family file, so a tree moved together with
    // its pictures still finds them.
    if (f.startsWith(u'.'))
        f = JoinPath(family.folder, f);
    if (a.startsWith(u'.'))
        a = JoinPath(family.folder, a);

    // The order is the priority: a file in the stored folder wins over one of the same name beside
    // the family file. For a family file "tree" the folders tried there include "tree Media",
    // "tree.pics", "tree_Photos" and "tree".
    std::vector<QString> candidates{
        JoinPath(f, n),
        JoinPath(a, n),
        JoinPath(family.folder, n),
        JoinPath(JoinPath(family.folder, JoinWithSpace(family.stem, QStringLiteral("Media"))), n),
        JoinPath(JoinPath(family.folder, family.stem + QStringLiteral(".pics")), n),
        JoinPath(JoinPath(family.folder, family.stem + QStringLiteral("_Photos")), n),
        JoinPath(JoinPath(family.folder, family.stem), n),
        JoinPath(places.PicturesOption, n),
        JoinPath(JoinPath(places.PicturesOption, family.stem), n),
        JoinPath(places.ProgramFolder, n),
    };
    for (const QString& user : {places.UserPictures, places.UserDocuments})
        if (!user.isEmpty()) {
            candidates.push_back(JoinPath(user, n));
            candidates.push_back(JoinPath(JoinPath(user, family.stem), n));
        }
    // The stored folder's last name beside the family file (a tree moved
    // from another computer with its picture folder).
    const QString stored = WithoutFinalSep(!f.isEmpty() ? f : a);
    if (!stored.isEmpty()) {
        // A slash counts only when there is no backslash. "D:\Old\Pictures" gives "Pictures"; a
        // folder without any separator gives -1, and mid(0) takes it whole.
        qsizetype cut = stored.lastIndexOf(u'\\');
        if (cut < 0)
            cut = stored.lastIndexOf(u'/');
        candidates.push_back(JoinPath(JoinPath(family.folder, stored.mid(cut + 1)), n));
    }
    for (const QString& c : candidates) {
        if (IsWebFileAddress(c))
            return c;
        const QString found = ExistingMediaFile(c);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool IsReachableMediaPath(const QString& path)
{
    // Addresses of web files count as reachable without a request over the network.
    if (IsWebFileAddress(path))
        return true;
    if (path.isEmpty() || IsForeignPath(path))
        return false;
    return QFileInfo(path).isFile();
}

QString ExistingMediaFile(const QString& path)
{
    if (path.isEmpty() || IsForeignPath(path) || IsWebAddress(path))
        return {};
    const QFileInfo info(path);
    // The exact spelling is tried first, so the folder is listed only for names that miss.
    if (info.isFile())
        return path;
    const QString name = info.fileName();
    // A bare name has no folder part to list.
    if (name.isEmpty() || path.size() <= name.size())
        return {};
    const QString folderPart = path.left(path.size() - name.size());
    const FolderListing* listing = ListingOf(folderPart);
    if (!listing)
        return {};
    // Only the file name is forgiving about case, and only for ASCII letters: "Photo.JPG" finds
    // "photo.jpg", but the folder must be spelled as on disk.
    const QString actual = listing->byFoldedName.value(AsciiLowerCase(name));
    if (actual.isEmpty())
        return {};
    const QString result = folderPart + actual;
    // Checked once more, because the listing may be older than the file's removal.
    return QFileInfo(result).isFile() ? result : QString();
}

QString ExtractPlainFileExt(const QString& fileName)
{
    // The slash is not searched for here. In "a.b/c" the text after the dot is "b/c", which
    // IsPlainExtension rejects because of the slash.
    const qsizetype sep = std::max(fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u':'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot < sep)
        return {};
    const QString ext = fileName.mid(dot);
    return IsPlainExtension(ext.mid(1)) ? ext : QString();
}

// An empty text passes, as do "?" and "_" beside ASCII letters and digits.
bool IsPlainExtension(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                        || u == u'?' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString GetMediaFolder(const QString& familyFileName) { return GetMediaFolderEx(familyFileName, true); }

QString GetMediaFolderEx(const QString& familyFileName, bool create)
{
    QString m;
    const QString d = GetDataFilePath(familyFileName);
    const QString folder = WithoutFinalSep(ExtractFolderAny(d));
    if (!d.isEmpty() && !IsForeignPath(d)) {
        const QString stem = ExtractFileNameNoExt(d);
        m = JoinPath(folder, stem + QStringLiteral(".pics"));
        // An existing ".pics" folder is preferred; otherwise the " Media" folder is used. Without
        // create, the returned folder may not exist yet.
        if (!QFileInfo(m).isDir())
            m = JoinPath(folder, JoinWithSpace(stem, QStringLiteral("Media")));
        // Creates the last level only. If that fails, for example on a write-protected drive, the
        // general folders below are tried instead.
        if (create && !QFileInfo(m).isDir() && !QDir().mkdir(m))
            m.clear();
    }
    if (m.isEmpty()) {
        const QString option = Options().Bilder;
        // A picture folder on a removable drive is passed over in favour of the user's pictures
        // folder, then the documents folder, then the folder of the family file.
        if (!option.isEmpty() && !IsRemovableDrive(option))
            m = option;
        else if (const QString pictures = GetPicturesFolder(); !pictures.isEmpty())
            m = pictures;
        else if (const QString documents = GetDocumentsFolder(); !documents.isEmpty())
            m = documents;
        else
            m = folder;
    }
    // Windows paths are returned unchanged, because making them absolute on another system would
    // put the current directory in front.
    if (m.isEmpty() || IsForeignPath(m))
        return m;
    return QFileInfo(m).absoluteFilePath();
}

QString GetUniqueFileName(const QString& path)
{
    const QString folder = WithoutFinalSep(ExtractFolderAny(path));
    const QString name = ExtractFileNameAny(path);
    // Only the last dot separates the extension, so the number goes before it: "a.tar.gz" becomes
    // "a.tar(2).gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    QString candidate = JoinPath(folder, stem) + ext;
    // A free path is returned as given. Nothing is created, so the name is free only at the moment
    // of the test and should be used at once.
    for (qint64 k = 2; QFileInfo::exists(candidate); ++k)
        candidate = JoinPath(folder, stem + u'(' + QString::number(k) + u')') + ext;
    return candidate;
}

bool FilesAreIdentical(const QString& a, const QString& b)
{
    const QFileInfo ia(a), ib(b);
    // Files of different size are told apart here without reading them.
    if (!ia.isFile() || !ib.isFile() || ia.size() != ib.size())
        return false;
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kBlock = 1 << 16;
    while (true) {
        const QByteArray x = fa.read(kBlock);
        const QByteArray y = fb.read(kBlock);
        if (x != y)
            return false;
        // An empty block means the end or a read error. The checks keep two failed reads from
        // passing as equal content; two empty files are identical.
        if (x.isEmpty())
            return fa.atEnd() && fb.atEnd() && fa.error() == QFile::NoError && fb.error() == QFile::NoError;
    }
}

bool IsSameMediaFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // When either file is missing there is no content to compare, so the names alone decide, with
    // regard to case and without regard to folders.
    if (QFileInfo(a).isFile() && QFileInfo(b).isFile())
        return FilesAreIdentical(a, b);
    return ExtractFileNameAny(a) == ExtractFileNameAny(b);
}

qint64 GetFileSizeInt(const QString& path)
{
    // Returns -1 for a missing file or one that cannot be opened, so that 0 remains the size of an
    // empty file.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return -1;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.size();
}

bool IsImageFile(const QString& path)
{
    // Goes by the name alone and does not read the file. The dot is searched for in the file name
    // only, so one in a folder name does not count.
    const QString name = ExtractFileNameAny(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString ext = AsciiLowerCase(name.mid(dot));
    for (QLatin1StringView e : kImageExtensions)
        if (ext == e)
            return true;
    return false;
}

bool OfferOwnMediaFileForTrash(const QString& file)
{
    // Offered only for files lying directly in the media folder of the open family file; pictures
    // kept elsewhere or in a subfolder are left alone. GetMediaFolder may create that folder while
    // answering.
    if (file.isEmpty() || CurrentFileName.isEmpty() || IsWebAddress(file)
        || !SamePath(QFileInfo(file).absolutePath(), GetMediaFolder(CurrentFileName)))
        return false;
    const QString key = QStringLiteral("DeleteFileAlso");
    // The second button is the default, so pressing Enter at once keeps the file. The result is
    // false when the user declines, and otherwise what MoveToTrash returns.
    if (ShowMessageBox(TranslateKeyText(key, file), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, key) != IDYES)
        return false;
    return MoveToTrash(file);
}

}  // namespace wzk
