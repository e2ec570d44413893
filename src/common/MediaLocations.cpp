/*
 * Turns the name and folders stored for a media file into a usable address or path, and answers
 * questions about file names and contents. Web addresses are settled first; for local files an
 * ordered list of candidates is built and the first reachable one wins, so the order of that list
 * decides between files of the same name. Nothing here creates or changes a file, so a path
 * reported as found or free may no longer be so when the caller uses it.
 */
#include "common/MediaLocations.h"

#include "common/Paths.h"
#include "common/PathsFolders.h"
#include "common/TextLines.h"
#include "core/CoreMessages.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wzk {

namespace {

QString WebJoin(const QString& base, const QString& name)
{
    // With no name the folder address stands as it is, without an added slash.
    if (name.isEmpty())
        return base;
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

// The text after the last "\" (or, without one, after the last "/") of a
// folder, one final separator dropped first.
QString LastFolderName(QString folder)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    qsizetype cut = folder.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = folder.lastIndexOf(QLatin1Char('/'));
    // Without a separator cut is -1 and the whole text is returned. "C:\Scans\Old\" gives "Old".
    return folder.mid(cut + 1);
}

QString LocalPath(const QString& path)
{
    if (QDir::isAbsolutePath(path))
        return path;
    // Relative paths are resolved against the program folder, not the working directory of the
    // process.
    return QDir(GetProgramFolder()).filePath(path);
}

}  // namespace

bool IsReachableMediaPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (IsWebFileAddress(path))
        return true;
    // Stands after the web file test: web addresses that did not pass there are refused here and
    // never looked up on disk.
    if (IsWebAddress(path) || IsMailtoLink(path))
        return false;
    // A folder of that name does not count, only a file.
    return QFileInfo(LocalPath(path)).isFile();
}

QString LocateMediaFileCore(const QString& fileName, const QString& folder, const QString& altFolder,
                            const QString& familyFile)
{
    const QString& n = fileName;
    // Working copies: both may be rewritten below, while the stored values are needed unchanged
    // for the last candidate.
    QString f = folder;
    QString a = altFolder;
    if (f.isEmpty() && a.isEmpty() && (IsWebAddress(n) || IsMailtoLink(n)))
        return n;
    // A web folder wins over all local places, and this comes before the empty name test, so the
    // folder address alone is a valid result.
    if (IsWebAddress(f))
        return WebJoin(f, n);
    if (IsWebAddress(a))
        return WebJoin(a, n);
    if (n.isEmpty())
        return {};
    const QString familyFolder = ExtractFolderAny(familyFile);
    const QString stem = familyFile.isEmpty() ? QString() : ExtractFileNameNoExt(familyFile);
    // A folder beginning with a dot is relative to the folder of the family file, so the two can
    // be moved together.
    if (f.startsWith(QLatin1Char('.')))
        f = JoinPath(familyFolder, f);
    if (a.startsWith(QLatin1Char('.')))
        a = JoinPath(familyFolder, a);

    // From the stored places to the guesses. For a family file with the stem "tree" the subfolders
    // tried beside it are "tree Media", "tree.pics", "tree_Photos" and "tree".
    QStringList candidates;
    candidates << JoinPath(f, n) << JoinPath(a, n) << JoinPath(familyFolder, n);
    candidates << JoinPath(JoinPath(familyFolder, JoinWithSpace(stem, QStringLiteral("Media"))), n);
    candidates << JoinPath(JoinPath(familyFolder, stem + QStringLiteral(".pics")), n);
    candidates << JoinPath(JoinPath(familyFolder, stem + QStringLiteral("_Photos")), n);
    candidates << JoinPath(JoinPath(familyFolder, stem), n);
    const QString pictures = Options().Bilder;
    candidates << JoinPath(pictures, n) << JoinPath(JoinPath(pictures, stem), n);
    candidates << JoinPath(GetProgramFolder(), n);
    for (const QString& user : {UserPicturesFolder(), UserDocumentsFolder()}) {
        if (user.isEmpty())
            continue;
        candidates << JoinPath(user, n) << JoinPath(JoinPath(user, stem), n);
    }
    // Helps when the family file was moved with its media: for a stored "D:\Data\Scans" the folder
    // "Scans" beside the family file is tried.
    const QString stored = !folder.isEmpty() ? folder : altFolder;
    if (!stored.isEmpty())
        candidates << JoinPath(JoinPath(familyFolder, LastFolderName(stored)), n);
    for (const QString& c : std::as_const(candidates))
        if (IsReachableMediaPath(c))
            return c;
    return {};
}

QString FindMediaFile(const QString& fileName, const QString& folder, const QString& altFolder)
{
    // The family file now in use supplies the base folder and the stem.
    return LocateMediaFileCore(fileName, folder, altFolder, GetDataFilePath());
}

// An empty text passes, so "a." has the extension ".".
bool IsPlainExtension(const QString& text)
{
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('?') || c == QLatin1Char('_')))
            return false;
    return true;
}

QString ExtractPlainFileExt(const QString& fileName)
{
    const qsizetype sep = qMax(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char(':')));
    const qsizetype slash = qMax(sep, fileName.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: "my.files/scan" has no extension.
    if (dot <= slash)
        return {};
    const QString ext = fileName.mid(dot);
    return IsPlainExtension(ext.mid(1)) ? ext : QString();
}

QString GetUniqueFileName(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QString folder = ExtractFolderAny(path);
    const QString name = ExtractFileNameAny(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the start is no extension mark: ".cfg" becomes ".cfg(2)", "a.jpg" becomes
    // "a(2).jpg". The number starts at 2 because the existing file counts as the first.
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = JoinPath(folder, stem + u'(' + QString::number(n) + u')' + ext);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool FilesAreIdentical(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // A file that cannot be opened counts as different, even when both paths are the same.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    // Comparing in pieces of 1 MiB keeps large files out of memory.
    constexpr qint64 kChunk = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(kChunk);
        const QByteArray y = fb.read(kChunk);
        if (x != y)
            return false;
        if (x.isEmpty())
            break;
    }
    return true;
}

bool IsImageFile(const QString& path)
{
    static const QStringList kExtensions = {
        QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
        QStringLiteral(".jp2"), QStringLiteral(".jpe"), QStringLiteral(".png"), QStringLiteral(".tif"),
        QStringLiteral(".tiff"), QStringLiteral(".emf"), QStringLiteral(".wmf"), QStringLiteral(".pcx"),
        QStringLiteral(".pbm"), QStringLiteral(".ppm"), QStringLiteral(".psd"), QStringLiteral(".webp")};
    const QString name = ExtractFileNameAny(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Judged by the extension alone, without opening the file; a name that is only ".jpg" counts
    // too.
    return dot >= 0 && kExtensions.contains(name.mid(dot).toLower());
}

}  // namespace wzk
