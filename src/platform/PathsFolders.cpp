/*
 * Works out where the program keeps its files, starting from the path of the running program.
 * IsPortableMode decides between the user's own folders and those beside the program, and the
 * functions for data, program and document paths follow it. In portable mode MakePortablePath
 * turns a path into one that begins with "." and counts from the program folder; GetDataFilePath
 * turns it back. The rest lists, creates and looks up files through QDir.
 */
#include "platform/PathsFolders.h"

#include "platform/Paths.h"
#include "platform/Drives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace wzk {

// Read by the GetDataFilePath without arguments; the other functions take the name as a parameter.
QString CurrentFileName;

namespace {

// Guards g_exeOverride, which is read and written only while this is held.
QMutex g_exeMutex;
QString g_exeOverride;

// A lone "/" is kept, as removing it would turn the root into an empty path.
QString WithoutFinalSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

bool FolderExists(const QString& path) { return QFileInfo(path).isDir(); }

}  // namespace

// The override comes first, then Qt, which needs an application object to know the path. Before
// one exists, the link in /proc is resolved instead.
QString GetProgramFilePath()
{
    {
        QMutexLocker lock(&g_exeMutex);
        if (!g_exeOverride.isEmpty())
            return g_exeOverride;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString GetProgramFolder() { return WithoutFinalSeparator(ExtractFolderAny(GetProgramFilePath())); }

// An empty path ends the override.
void SetProgramFilePathForTesting(const QString& exePath)
{
    QMutexLocker lock(&g_exeMutex);
    g_exeOverride = exePath;
}

// Only the low eight bits choose the folder, so flags above them are ignored. A missing folder is
// created; an unknown number, or a folder that cannot be made, gives an empty string that callers
// have to test.
QString GetSpecialFolderPath(int csidl)
{
    QStandardPaths::StandardLocation location;
    switch (csidl & 0xFF) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: location = QStandardPaths::DesktopLocation; break;
    case CSIDL_PERSONAL: location = QStandardPaths::DocumentsLocation; break;
    case CSIDL_MYMUSIC: location = QStandardPaths::MusicLocation; break;
    case CSIDL_MYVIDEO: location = QStandardPaths::MoviesLocation; break;
    case CSIDL_APPDATA: location = QStandardPaths::GenericConfigLocation; break;
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_COMMON_APPDATA: location = QStandardPaths::GenericDataLocation; break;
    case CSIDL_MYPICTURES: location = QStandardPaths::PicturesLocation; break;
    case CSIDL_PROFILE: location = QStandardPaths::HomeLocation; break;
    default: return {};
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return {};
    if (!FolderExists(path) && !QDir().mkpath(path))
        return {};
    return path;
}

QString GetDocumentsFolder() { return GetSpecialFolderPath(CSIDL_PERSONAL); }
QString GetPicturesFolder() { return GetSpecialFolderPath(CSIDL_MYPICTURES); }
QString GetAppDataFolder() { return GetSpecialFolderPath(CSIDL_APPDATA); }

// Looked up once and kept until the program ends, even if the result was empty.
QString UserDocumentsFolder()
{
    static const QString folder = GetDocumentsFolder();
    return folder;
}

QString UserPicturesFolder()
{
    // The comma operator runs the documents lookup first and drops its value, so that folder is
    // settled, and created if missing, before the pictures folder.
    static const QString folder = (UserDocumentsFolder(), GetPicturesFolder());
    return folder;
}

bool IsRemovableDrive(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString p = path;
    // A leading "." counts from the program folder, whereas other relative paths count from the
    // current directory further down.
    if (p.startsWith(QLatin1Char('.')))
        p = JoinPath(GetProgramFolder(), p);
    // A network share is never removable; a Windows drive letter is not here.
    if (IsWindowsPath(p) || p.startsWith(QLatin1String("//")))
        return false;
    if (!QDir::isAbsolutePath(p))
        p = QDir::current().absoluteFilePath(p);
    return Drives().IsRemovable(QDir::cleanPath(p));
}

// Only the file name is searched for "portable", in any case; a folder of that name has no effect.
bool IsPortableMode()
{
    const QString exe = GetProgramFilePath();
    if (IsRemovableDrive(exe))
        return true;
    return ExtractFileNameAny(exe).toLower().contains(QLatin1String("portable"));
}

// Without a usable application data folder an installed program falls through to the portable
// places: "Data" beside the program if it exists, else the program folder itself. "Data" is not
// created here.
QString GetUserDataPath(const QString& fileName)
{
    if (!IsPortableMode()) {
        const QString appData = GetAppDataFolder();
        if (!appData.isEmpty()) {
            const QString folder = JoinPath(appData, QStringLiteral("Wurzelkorb"));
            if (!FolderExists(folder))
                QDir().mkpath(folder);
            return JoinPath(folder, fileName);
        }
    }
    const QString program = GetProgramFolder();
    const QString data = JoinPath(program, QStringLiteral("Data"));
    if (FolderExists(data))
        return JoinPath(data, fileName);
    return JoinPath(program, fileName);
}

QString GetAppFilePath(const QString& fileName)
{
    QString folder = GetProgramFolder();
    // The subfolder counts only if it is there, so a portable copy with its files beside the
    // program works too.
    if (IsPortableMode()) {
        const QString app = JoinPath(folder, QStringLiteral("App/Wurzelkorb"));
        if (FolderExists(app))
            folder = app;
    }
    return JoinPath(folder, fileName);
}

QString GetDocumentsDataPath(const QString& fileName)
{
    QString folder;
    if (IsPortableMode()) {
        folder = GetProgramFolder();
        if (folder.size() > 1 && (folder.endsWith(QLatin1String("/.")) || folder.endsWith(QLatin1String("\\."))))
            folder.chop(2);
    } else {
        folder = JoinPath(UserDocumentsFolder(), QStringLiteral("Wurzelkorb"));
    }
    return JoinPath(folder, fileName);
}

// With the program in "/media/u/app", "/media/u/pics/a.jpg" becomes "../pics/a.jpg" when both lie
// on one mount. On another mount the path stays absolute.
QString MakePortablePath(const QString& path)
{
    if (path.isEmpty() || !IsPortableMode())
        return path;
    // The "/" marks the program folder as a folder; without it MakeRelativePath would take its
    // last part for a file name and drop it.
    QString folder = MakeRelativePath(GetProgramFolder() + QLatin1Char('/'), ExtractFolderAny(path));
    // A file right in the program folder has an empty relative folder. The "." gives "./a.jpg",
    // which GetDataFilePath can recognise.
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    return JoinPath(folder, ExtractFileNameAny(path));
}

// The leading dot alone decides, whether or not the program is in portable mode.
QString GetDataFilePath(const QString& currentFileName)
{
    if (!currentFileName.isEmpty() && currentFileName.startsWith(QLatin1Char('.')))
        return JoinPath(GetProgramFolder(), currentFileName);
    return currentFileName;
}

QString GetDataFilePath() { return GetDataFilePath(CurrentFileName); }

// The folder of the family file is used only when one is named; otherwise the option is returned
// just as it was stored.
QString GetOutputFolder(const QString& outputFolderOption, bool useWzkFileDir, const QString& currentFileName)
{
    if (useWzkFileDir && !currentFileName.isEmpty())
        return WithoutFinalSeparator(ExtractFolderAny(GetDataFilePath(currentFileName)));
    return outputFolderOption;
}

QString GetFamilyFilesFolder(const QString& familyFolderOption, bool useWzkFileDir, const QString& currentFileName)
{
    return GetOutputFolder(familyFolderOption, useWzkFileDir, currentFileName);
}

// Fills the list with bare names, in no set order, and returns their number. Folders and hidden
// entries count, and "." and ".." are not filtered out.
int ListFiles(QStringList& list, const QString& mask)
{
    list.clear();
    QString folder = ExtractFolderAny(mask);
    QString pattern = ExtractFileNameAny(mask);
    if (folder.isEmpty())
        folder = QDir::currentPath();
    // For QDir "*.*" would match only names with a dot.
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");  // the old masks mean every name
    QDir dir(folder);
    list = dir.entryList(QStringList{pattern}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    return int(list.size());
}

// The folder is returned even if it could not be created.
QString EnsureDirectory(const QString& folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// Only the last extension goes: "a.b.jpg" gives "a.b", and a name whose only dot comes first gives
// an empty string. A colon ends the folder part here even without a backslash.
QString ExtractFileNameNoExt(const QString& path)
{
    const qsizetype cut = qMax(qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))),
                               path.lastIndexOf(QLatin1Char(':')));
    QString name = path.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString ResolveLongFileName(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString folder = ExtractFolderAny(path);
    const QString name = ExtractFileNameAny(path);
    const QString searchIn = folder.isEmpty() ? QDir::currentPath() : folder;
    QString found;
    if (QFileInfo::exists(path)) {
        found = name;
    } else {
        // QDir ignores case in name filters unless told otherwise, so "PHOTO.JPG" finds
        // "photo.jpg". Wildcards in the name work as well, and sorting by name makes the first of
        // several hits predictable.
        const QStringList hits = QDir(searchIn).entryList(QStringList{name}, QDir::AllEntries | QDir::Hidden
                                                                                | QDir::System | QDir::NoDotAndDotDot,
                                                          QDir::Name);
        if (hits.isEmpty())
            return path;
        found = hits.first();
    }
    // A bare name comes back with the current directory in front; when nothing was found the path
    // was returned unchanged above.
    return JoinPath(searchIn, found);
}

}  // namespace wzk
