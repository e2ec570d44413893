/*
 * Attaches media files to a record or person and turns a clipboard picture into a JPEG file.
 * AttachMediaFile first settles which path to store, asking and copying where drives or folders
 * call for it, and only then writes the entry, so a refusal leaves the record as it was. The two
 * AddMedia functions merely choose its target and rules. Pasting stops at the finished file and
 * returns its path, leaving the attaching to the caller. Both ways share CurrentFileName, the
 * options and MediaAttachHooks, and a save asked for on the way can change the family file's path.
 */
#include "core/MediaAttach.h"

#include "base/FileNames.h"
#include "core/MediaInfo.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/NaviCache.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "platform/Drives.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

namespace wzk {

// Shared by attaching and pasting; each hook is tested for null before its call, so the code also
// runs with none set.
TMediaAttachHooks MediaAttachHooks;

namespace {

void Error(const char* key)
{
    const QString k = QString::fromLatin1(key);
    ShowMessageBox(TranslateKey(k), MB_OK | MB_ICONERROR, k);
}

// A question the user can silence; the option takes the "show always" state
// and is written at once.  True for Yes.
bool AskSilenceable(const char* key, bool TOptions::*showAlways)
{
    // The key serves as both text and message identity. The question is shown whatever the option
    // says, so callers test the option first; the box holds the option's inverse.
    const QString k = QString::fromLatin1(key);
    UiMessage msg{k, TranslateKey(k), QString(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1, k};
    bool dontShowAgain = !(Options().*showAlways);
    const bool yes = Ui().ShowMessage(msg, &dontShowAgain) == IDYES;
    Options().*showAlways = !dontShowAgain;
    WriteOptionNow(showAlways);
    return yes;
}

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool SameDrive(const QString& a, const QString& b)
{
    // An empty mount root never matches, so two paths without a known root count as different
    // drives.
    const QString ra = Drives().MountRoot(a), rb = Drives().MountRoot(b);
    return !ra.isEmpty() && ra == rb;
}

// The family file's name, after asking the main window to save it once.
bool EnsureFamilyFileName()
{
    if (!CurrentFileName.isEmpty())
        return true;
    const QString k = QStringLiteral("SaveToCreateMediaDir");
    ShowMessageBox(TranslateKey(k), MB_OK | MB_ICONINFORMATION, k);
    // The hook's outcome shows only in CurrentFileName, which is read again below; a cancelled
    // save or a null hook therefore gives false.
    if (MediaAttachHooks.SaveDataFile)
        MediaAttachHooks.SaveDataFile();
    return !CurrentFileName.isEmpty();
}

}  // namespace

QString CleanMediaFileName(const QString& name)
{
    // Control characters become blanks before the leading ones are cut, so a name starting with a
    // tab loses it altogether. Callers must handle an empty result.
    QString s = name;
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c == QChar(0x7F))
            c = QLatin1Char(' ');
    s = MakeValidFileName(s);
    while (s.startsWith(QLatin1Char('.')) || s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    return s.trimmed();
}

bool AddMediaFiles(const QString& path, TMyData* record)
{
    // CurrentPerson is passed only without a record, so the entry has one target.
    return AttachMediaFile(path, record, record ? nullptr : CurrentPerson, false);
}

bool AddMediaFileTo(const QString& path, TMyData* record, TPerson* owner)
{
    return AttachMediaFile(path, record, owner, true);
}

bool AttachMediaFile(const QString& path, TMyData* record, TPerson* owner, bool editorRules, bool withFormat)
{
    if (path.isEmpty())
        return false;
    // From here p is the path that will be stored; each copy or portable rewrite below replaces
    // it.
    QString p = path;
    const QString family = GetDataFilePath();
    const QString cleanName = CleanMediaFileName(QFileInfo(p).fileName());
    const bool fileOnStick = IsRemovableDrive(p);
    const bool familyOnStick = !family.isEmpty() && IsRemovableDrive(family);
    // True when the file is on a stick and the family file is not, or the family file is on a
    // stick and the file is elsewhere. Two different hard disks do not count, and neither does a
    // file on the family file's own stick.
    const bool crossDrives = (fileOnStick && !familyOnStick) || (familyOnStick && !SameDrive(p, family));
    if (crossDrives && cleanName.isEmpty()) {
        Error("ErrorOnCopy");
        return false;
    }
    if (crossDrives) {
        // With the option off the copy is made without asking. A No ends the attaching; the
        // original is not linked instead.
        if (Options().RemovableDrivePicCopy &&
            !AskSilenceable(familyOnStick ? "MakeCopyOnStick" : "MakeCopyOnHarddisk", &TOptions::RemovableDrivePicCopy))
            return false;
        QString folder;
        if (editorRules && !family.isEmpty()) {
            // The editor keeps copies beside the family file.
            folder = GetMediaFolder(family);
        } else if (familyOnStick) {
            folder = FolderOf(family);
        } else {
            const QString option = Options().Bilder;
            // The first non-empty folder wins: the picture option unless it points to a removable
            // drive, then pictures, documents and the family file's folder.
            for (const QString& f : {(!option.isEmpty() && !IsRemovableDrive(option)) ? option : QString(),
                                     UserPicturesFolder(), UserDocumentsFolder(),
                                     family.isEmpty() ? QString() : FolderOf(family)})
                if (!f.isEmpty()) {
                    folder = f;
                    break;
                }
        }
        if (folder.isEmpty()) {
            Error("ErrorOnCopy");
            return false;
        }
        QString target = JoinPath(folder, cleanName);
        // Under the editor's rules a different "a.jpg" makes the copy "a(2).jpg". Without them the
        // same clash ends below with FileAlreadyExists.
        if (editorRules && QFileInfo::exists(target) && !IsSameMediaFile(target, p))
            target = GetUniqueFileName(target);  // another file of that name stays
        // An identical file already at the target is reused without copying.
        if (!FilesAreIdentical(p, target)) {
            if (QFileInfo::exists(target)) {
                Error("FileAlreadyExists");
                return false;
            }
            // QFile::copy creates no folders, so the folder must exist first.
            QDir().mkpath(folder);
            if (!QFile::copy(p, target)) {
                Error("ErrorOnCopy");
                return false;
            }
        }
        p = target;
        const QString familyNow = GetDataFilePath();
        if (editorRules && IsPortableMode() && IsRemovableDrive(p) && !familyNow.isEmpty() && SameDrive(p, familyNow))
            p = MakePortablePath(p);
    } else {
        // A file already in the media folder needs neither question nor copy.
        const bool inMediaFolder =
            !family.isEmpty() && SamePath(FolderOf(p), GetMediaFolderEx(family, false));
        if (!inMediaFolder) {
            // The answer replaces CopyToMediaDir; once the question is silenced, the value held
            // there decides.
            if (Options().AskCopyToMediaDir)
                Options().CopyToMediaDir = AskSilenceable("CopyToMediaDirOfFile", &TOptions::AskCopyToMediaDir);
            if (Options().CopyToMediaDir) {
                // The family file needs a name first, since its media folder is derived from it.
                if (!EnsureFamilyFileName() || cleanName.isEmpty()) {
                    Error("ErrorOnCopy");
                    return false;
                }
                // The path is read afresh because the save just above may have set it.
                QString target = JoinPath(GetMediaFolder(GetDataFilePath()), cleanName);
                if (QFileInfo::exists(target)) {
                    if (!IsSameMediaFile(target, p)) {
                        target = GetUniqueFileName(target);
                        if (!QFile::copy(p, target)) {
                            Error("ErrorOnCopy");
                            return false;
                        }
                    }
                } else if (!QFile::copy(p, target)) {
                    Error("ErrorOnCopy");
                    return false;
                }
                p = target;
            }
        }
        // The details dialog rewrites only a file the media-folder question was about.
        const QString familyNow = GetDataFilePath();
        if ((editorRules || !inMediaFolder) && IsPortableMode() && IsRemovableDrive(p) && !familyNow.isEmpty() &&
            SameDrive(p, familyNow))
            p = MakePortablePath(p);
    }

    // A record takes precedence; the owner is then ignored.
    TPerson* person = record ? nullptr : owner;
    if (!record && !person)
        return false;
    // Checked on the final path, as that is what the entry would store.
    if ((record && HasMediaFile(record, p)) || (person && HasMediaFile(person, p))) {
        Error("FileAlreadyExists");
        return false;
    }
    auto add = [&](const char* where, const QString& value) {
        const QString w = QString::fromLatin1(where);
        if (record)
            record->AddChildByPath(w, value);
        else
            person->AddChildByPath(w, value);
    };
    // The suffix comes without its dot: "scan.JPG" is written as "jpg", a name without suffix as
    // "unknown".
    const QString ext = QFileInfo(p).suffix();
    add("OBJE", QString());
    add("OBJE.FILE", p);
    // The details dialog's attach writes no format.
    if (withFormat)
        add("OBJE.FILE.FORM", ext.isEmpty() ? QStringLiteral("unknown") : ext.toLower());
    if (ext.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        add("OBJE.FILE._CTYP", QStringLiteral("document"));
    add("OBJE.TITL", GetMediaTitle(p));
    if (person)
        add("OBJE._DATE", GetMediaDateForFile(p));
    // Without a family file name there is nothing to be relative to. A result such as "./media/"
    // is stored as "media/".
    if (!CurrentFileName.isEmpty()) {
        // Below "FILE", where the media resolvers look for another folder.
        QString rel = MakeRelativePath(GetDataFilePath(), FolderOf(p) + QLatin1Char('/'));
        if (rel.startsWith(QLatin1String("./")) || rel.startsWith(QLatin1String(".\\")))
            rel.remove(0, 2);
        add("OBJE.FILE._ALTPATH", rel);
    }
    if (record)
        SetDataModified(true);
    else
        person->SetModified(true);
    // Here person is null when a record took the entry.
    ForgetNaviPicture(person);
    return true;
}

QString PastePictureFromClipboard(QString* typedTitle)
{
    // The clipboard belongs to QGuiApplication; under a plain QCoreApplication the cast gives null
    // and nothing is pasted.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return {};
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull())
        return {};
    return PastePicture(picture, typedTitle);
}

QString PastePicture(const QImage& picture, QString* typedTitle)
{
    if (picture.isNull())
        return {};
    auto clearClipboard = [] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::clipboard()->clear();
    };
    const QString ask = QStringLiteral("PictureInClipboardFound");
    // Declining empties the clipboard too, so the same picture is not offered again.
    if (ShowMessageBox(TranslateKey(ask), MB_YESNO | MB_ICONQUESTION, ask) != IDYES) {
        clearClipboard();
        return {};
    }
    QString title;
    // A cancelled title keeps the clipboard, so the paste can be repeated.
    if (!MediaAttachHooks.AskPictureTitle || !MediaAttachHooks.AskPictureTitle(picture, title))
        return QStringLiteral(".");
    if (typedTitle)
        *typedTitle = title;
    QString name = title;
    // Only the file name gets the person in front; typedTitle keeps the bare title.
    if (MediaAttachHooks.PersonEditorVisible && MediaAttachHooks.PersonEditorVisible() && CurrentPerson)
        name = GetPersonDisplayName(CurrentPerson) + QLatin1String(" - ") + title;
    name = CleanMediaFileName(name);
    if (name.isEmpty())
        name = QStringLiteral("Picture");
    EnsureFamilyFileName();
    const QString folder = GetMediaFolder(GetDataFilePath());
    // The ending is appended after cleaning, so a title "a.b" gives "a.b.jpg".
    const QString target = GetUniqueFileName(JoinPath(folder, name) + QLatin1String(".jpg"));
    QImageWriter writer(target, "jpeg");
    writer.setQuality(95);
    // JPEG has no transparency, so the picture is painted on white first. The temporary QPainter
    // ends with its statement, before the image is returned.
    const QImage rgb = picture.hasAlphaChannel() ? [&] {
        QImage white(picture.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QPainter(&white).drawImage(0, 0, picture);
        return white;
    }() : picture;
    // The folder must exist before writing, and the existence test must precede the write because
    // QImageWriter would overwrite the file.
    if (!QDir().mkpath(folder) || QFileInfo::exists(target) || !writer.write(rgb)) {
        const QString k = QStringLiteral("ErrorWhileSaving");
        ShowMessageBox(TranslateKey(k), MB_OK | MB_ICONWARNING, k);
        return QStringLiteral(".");
    }
    // Cleared only after a successful write; a failed save leaves the picture available.
    clearClipboard();
    return target;
}

}  // namespace wzk
