/*
 * Saves the open family data in the chosen format, with the questions, picture copies and backups
 * that go with it. The short entry points all end in SaveDataFileAs, which first settles name and
 * format in the globals PendingFileName, FileFormatCode and DialogFileType, then copies media, and
 * only then takes the file operation guard and calls the writer. TNumberedBackups sets the present
 * file aside before a writer runs and turns it into a numbered backup when the save succeeded.
 * CanSaveNow is a separate check for callers.
 */
#include "fileio/SaveDispatcher.h"

#include "settings/AppServices.h"
#include "base/Encoding.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "core/RecordHelpers.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/CsvWriter.h"
#include "fileio/FileBusy.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "core/MediaFiles.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeWriter.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/TinyTafel.h"
#include "fileio/XmlWriter.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <filesystem>
#include <system_error>

namespace wzk {

namespace {

bool Exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

int Ask(const QString& key, const QString& text, int flags) { return ShowMessageBox(text, flags, key); }

void Warn(const QString& key, const QString& text) { ShowMessageBox(text, MB_OK | MB_ICONWARNING, key); }

// The save format of a file by its extension: only ".ged" and ".csv" are
// written as what they say; everything else as a native file.
int SaveFormatOfExtension(const QString& path)
{
    // The suffix is the text after the last dot, so "family.ged.bak" counts as native.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"ged")
        return dfGedcom;
    if (ext == u"csv")
        return dfCsv;
    return dfNative;
}

bool IsGedcomCode(int code) { return code == dfGedcom || code == dfGedcomAnsi || code == dfGedcomUtf8; }
bool IsCsvCode(int code) { return code == dfCsv || code == dfCsvAnsi || code == dfCsvUnicode; }
bool IsWebCode(int code) { return code == dfHtmlPages || code == dfWebSite || code == dfWebSitePalm; }

bool ShiftHeld()
{
    // The keyboard can be queried only with a GUI application; under a plain QCoreApplication the
    // key counts as not held.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// The family folder of the save dialog.
QString DialogFolder()
{
    // The current file's folder is used only when no family folder is set. Next comes the folder
    // of the last file if the option asks for it, and last the family folder, which may be empty.
    const QString current = ExtractFolderAny(CurrentFileName);
    if (Options().Familien.isEmpty() && !current.isEmpty())
        return current;
    if (Options().UseWzkfileDir && !Options().LastFileName.isEmpty())
        return ExtractFolderAny(Options().LastFileName);
    return Options().Familien;
}

QString FolderOf(const QString& path) { return ExtractFolderAny(path); }

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Clears the flags of a running save on every way out.
class SaveRunning {
public:
    // The destructor sets both flags to false instead of restoring earlier values, so two of these
    // objects must not be nested.
    SaveRunning()
    {
        SaveInProgress = true;
        OnlineSearchPaused = true;
    }
    ~SaveRunning()
    {
        SaveInProgress = false;
        OnlineSearchPaused = false;
    }
    // A copy would clear the flags at its own end while the save still runs.
    SaveRunning(const SaveRunning&) = delete;
    SaveRunning& operator=(const SaveRunning&) = delete;
};

}  // namespace

// ---- numbered backups -------------------------------------------------------------

QString ListNonCsvRecords()
{
    // Lists the record types that a CSV file would leave out, each with its count. An empty text
    // means that there is nothing to warn about, which is also the result without data. A type
    // without a translation appears under its tag.
    QString text;
    for (int t = 0; AllData && t < AllData->RecordTypeCount(); ++t) {
        const QString& type = AllData->RecordTypeAt(t);
        if (type == u"INDI" || type == u"FAM" || type == u"HEAD")
            continue;
        const int n = AllData->RecordListAt(t)->Count();
        if (n <= 0)
            continue;
        const QString name = TranslateKey(type);
        text = JoinWithComma(text, (name.isEmpty() ? type : name) + QStringLiteral(" (") +
                                       (n == 1 ? TranslateKey(QStringLiteral("1DataSet"))
                                               : TranslateKeyCount(QStringLiteral("XDataSets"), n)) +
                                       u')');
    }
    return text;
}

QString NumberedBackupName(const QString& path, int n)
{
    // A dot counts as the start of the extension only after the last slash. "/data/family.wzk"
    // with 2 gives "/data/family.002.bak", while "/data.old/family" with 1 keeps its whole path
    // and gives "/data.old/family.001.bak".
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot > slash ? path.left(dot) : path;
    return base + QString::asprintf(".%.3d.bak", n);
}

TNumberedBackups::TNumberedBackups(const QString& path) : m_path(path) {}

// Covers the ways out that reach neither Rotate nor Discard; after either of them m_kept is empty
// and nothing happens.
TNumberedBackups::~TNumberedBackups() { Discard(); }

// Sets the present file aside under a hidden name in the same folder: "/data/family.wzk" becomes
// "/data/.family.wzk.previous~". True also means that there was nothing to keep, because backups
// are off or the file does not exist yet; false tells the caller to stop the save.
bool TNumberedBackups::Keep()
{
    if (!Options().Kopie || !QFileInfo(m_path).isFile())
        return true;
    const QFileInfo info(m_path);
    m_kept = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".previous~");
    // A leftover from an interrupted run would make both the link and the copy fail.
    QFile::remove(m_kept);
    std::error_code error;
    // A hard link costs no copying but shares the file's contents, so it holds the old state as
    // long as the writer replaces the file instead of rewriting it in place. Where links are not
    // possible, a real copy is made.
    std::filesystem::create_hard_link(FsPath(m_path), FsPath(m_kept), error);
    if (!error || QFile::copy(m_path, m_kept))
        return true;
    m_kept.clear();
    return false;
}

// Moves each backup up by one number and makes the file set aside number 1. With BackupNum 3 and
// 001 and 002 present, n becomes 3; then 002 goes to 003, 001 to 002 and the kept file to 001. If
// 003 exists as well, it is dropped as the oldest.
void TNumberedBackups::Rotate()
{
    if (m_kept.isEmpty())
        return;
    auto numbered = [this](int k) { return k == 0 ? m_kept : NumberedBackupName(m_path, k); };
    int n = 0;
    // Counting stops at the first gap, so backups beyond a free number stay where they are.
    while (n < Options().BackupNum && QFileInfo::exists(numbered(n)))
        ++n;
    // Going from the highest number down frees each target before the next file needs it; upwards,
    // the renames would overwrite backups not yet moved.
    for (int k = n; k >= 1; --k) {
        const QString target = NumberedBackupName(m_path, k);
        QFile::remove(target);
        if (QFileInfo::exists(numbered(k - 1)))
            QFile::rename(numbered(k - 1), target);
    }
    // With BackupNum 0 nothing was renamed and the kept file is deleted here; otherwise it has
    // moved on and just the name is cleared.
    Discard();
}

void TNumberedBackups::Discard()
{
    if (!m_kept.isEmpty())
        QFile::remove(m_kept);
    m_kept.clear();
}

// ---- pictures ------------------------------------------------------------------------

int CopyPictures(const QString& folder, bool setPaths)
{
    // Each run starts with an empty memory of copied names, so that an earlier target folder has
    // no influence. AllData must be present.
    ForgetCopiedMediaNames();
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    int count = 0;
    {
        // The scope ends before the closing message, so the busy state does not last while the
        // message waits for an answer.
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("CopyPictures")));
        qint64 total = 0;
        for (int t = 0; t < AllData->RecordTypeCount(); ++t)
            total += AllData->RecordListAt(t)->Count();
        Ui().ProgressSetTotal(total);
        for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
            const TRecordList* list = AllData->RecordListAt(t);
            for (int i = 0; i < list->Count(); ++i) {
                // A person is handled through its own Data, another record directly, and an entry
                // with neither person nor id is passed over. The count goes in and comes back as a
                // running total, and the progress moves on for skipped entries too, to match the
                // total.
                if (TPerson* p = list->PersonAt(i))
                    count = CopyMediaFilesToFolder(p->Data, folder, setPaths, count);
                else if (!list->IdAt(i).isEmpty())
                    count = CopyMediaFilesToFolder(list->RecordAt(i), folder, setPaths, count);
                Ui().ProgressStepBy(1);
            }
        }
        Ui().ProgressEnd();
    }
    const QString key = QStringLiteral("XPicturesCopied");
    ShowInfoMessage(TranslateKeyCountText(key, count, folder), key);
    return count;
}

// ---- the guard ---------------------------------------------------------------------

bool CanSaveNow()
{
    // The hook is filled when the recovery copies start; without it no background copy counts as
    // running.
    if (FileDispatchHooks.BackgroundCopyBusy && FileDispatchHooks.BackgroundCopyBusy()) {
        ShowStillBusy();
        return false;
    }
    // A save already under way refuses silently, unlike the other two cases, which tell the user.
    if (SaveInProgress)
        return false;
    if (FileOperationRunning()) {
        ShowStillBusy();
        return false;
    }
    return true;
}

// ---- the dispatcher --------------------------------------------------------------------

bool SaveDataFile(bool askForName) { return SaveDataFileEx(askForName, false); }

bool SaveDataFileEx(bool askForName, bool toCurrentName)
{
    return SaveDataFileAs(askForName, toCurrentName, false, false);
}

// Saves in a given format and asks for the name in every case. The code stays in the global
// FileFormatCode after the call, where a later save to the current name finds it.
bool SaveDataFileAsType(int code)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    FileFormatCode = code;
    DialogFileType = DialogTypeOfFormat(code);
    return SaveDataFileAs(true, false, false, false);
}

// Decides on name and format, asks what has to be asked, then writes. False means cancelled as
// well as failed. toCurrentName skips the format questions and the name dialog, copyMedia takes
// the pictures along when no dialog was shown, and ignoreWriteProtect lets a protected file be
// saved without the dialog.
bool SaveDataFileAs(bool askForName, bool toCurrentName, bool copyMedia, bool ignoreWriteProtect)
{
    if (!AllData)
        return false;
    MediaTargetFolder.clear();
    ForgetCopiedMediaNames();
    bool switchedToNative = false;
    bool dialogShown = false;
    QString dialogFolder;

    if (toCurrentName) {
        // The format is not derived from the extension here; FileFormatCode stays as the caller
        // left it.
        PendingFileName = CurrentFileName;
    } else {
        if (!askForName) {
            // A plain save follows the extension of the open file, whatever format was used for an
            // export before.
            FileFormatCode = SaveFormatOfExtension(CurrentFileName);
            DialogFileType = DialogTypeOfFormat(FileFormatCode);
            if (IsPortableMode())
                QDir::setCurrent(GetProgramFolder());
        }
        PendingFileName = CurrentFileName;
        dialogFolder = DialogFolder();

        // Another program's GEDCOM file is not overwritten unasked.
        if (IsGedcomCode(FileFormatCode) && !askForName && Exists(PendingFileName) && DialogFileType == dfGedcom &&
            !GedcomSourceId.isEmpty() && GedcomSourceId != u"WZK") {
            const QString key = QStringLiteral("OverwriteWzkWithNoWzk");
            if (Ask(key, TranslateKey(key), MB_YESNO | MB_ICONWARNING) != IDYES)
                return false;
            // This enters the function again with askForName set and a native code, so the
            // question above cannot come up twice.
            return SaveDataFileAsType(dfNative);
        }

        if (IsCsvCode(FileFormatCode)) {
            if (askForName) {
                const QString list = ListNonCsvRecords();
                if (Options().ShowCsvWarning && !list.isEmpty()) {
                    const QString key = QStringLiteral("TooMuchDetailsForCsv");
                    UiMessage msg{key, TranslateKeyText(key, list), QString(), MB_YESNO | MB_ICONQUESTION,
                                  QStringLiteral("ShowCsvWarning")};
                    bool dontShowAgain = false;
                    const int answer = Ui().ShowMessage(msg, &dontShowAgain);
                    // The choice not to be asked again is stored before the answer is tested, so
                    // it holds after a No as well.
                    Options().ShowCsvWarning = !dontShowAgain;
                    WriteOptionNow(&TOptions::ShowCsvWarning);
                    if (answer != IDYES)
                        return false;
                }
            } else if (Exists(PendingFileName) && DialogFileType == dfCsv) {
                const QString key = QStringLiteral("SaveCsvCouldCauseDataLost");
                const QString text = TranslateKey(key) + QStringLiteral("\n\n") +
                                     TranslateKey(QStringLiteral("SaveAsWzkFile"));
                if (Ask(key, text, MB_YESNO | MB_ICONWARNING) != IDYES)
                    return false;
                // The native file goes beside the CSV file under the same base name:
                // "/data/family.old.csv" becomes "/data/family.old.wzk".
                PendingFileName = QFileInfo(PendingFileName).path() + u'/' +
                                  QFileInfo(PendingFileName).completeBaseName() + QStringLiteral(".wzk");
                FileFormatCode = dfNative;
                switchedToNative = true;
            }
        }
        if (switchedToNative && Exists(PendingFileName)) {
            const QString key = QStringLiteral("ThisFileAlreadyExists");
            if (Ask(key, TranslateKeyText(key, PendingFileName), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
                IDYES) {
                // A No does not end the save; it leads to the name dialog, set to the native type.
                askForName = true;
                DialogFileType = dfNative;
            }
        }
    }

    if (IsWebCode(FileFormatCode)) {
        // Without the web export nothing can be written: say so.
        if (!FileDispatchHooks.ShowHtmlOptions || !FileDispatchHooks.ExportHelpOrWebPages) {
            Warn(QStringLiteral("FileNotSaved"), TranslateKey(QStringLiteral("FileNotSaved")));
            return false;
        }
        if (!FileDispatchHooks.ShowHtmlOptions(FileFormatCode))
            return false;
    }

    // Write-protected data goes through the name dialog unless the caller waives that or Shift is
    // held.
    const bool writeProtectedDialog = AllData->WriteProtected && !ignoreWriteProtect && !ShiftHeld();
    if (!toCurrentName && (askForName || CurrentFileName.isEmpty() || writeProtectedDialog)) {
        dialogShown = true;
        for (;;) {
            // The pattern is set anew in each round, because the last choice, refused or not
            // confirmed, still stands in PendingFileName.
            PendingFileName = QStringLiteral("*.wzk");
            if (!OpenDataFileDialog(fdSaveData, dialogFolder))
                return false;
            if (!Exists(PendingFileName))
                break;
            // Protected data must not replace the file it came from, so the same name, in any case
            // of letters, is refused without offering to overwrite.
            if (AllData->WriteProtected &&
                PendingFileName.compare(Options().LastFileName, Qt::CaseInsensitive) == 0) {
                Warn(QStringLiteral("NoSaveFileSameName"), TranslateKey(QStringLiteral("NoSaveFileSameName")));
                continue;
            }
            const QString key = QStringLiteral("ThisFileAlreadyExists");
            if (Ask(key, TranslateKeyText(key, PendingFileName), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
                IDYES)
                break;
        }
        // The data now has a name of its own, so the protection ends; the later tests of this flag
        // then depend on the drive alone.
        AllData->WriteProtected = false;

        const int code = FileFormatCode;
        // Only files found on disk can go along; web addresses and files
        // that are gone give no question.
        if ((code == dfNative || IsGedcomCode(code) || code == dfGedml || code == dfGedcomXml) &&
            AllData->HasLocalMediaFiles()) {
            bool copy = false;
            const QString current = GetDataFilePath();
            // A change between a fixed and a removable drive asks every time, whatever the options
            // say. Otherwise nothing is copied when both names share an existing media folder, and
            // in the remaining cases the user is asked or the stored choice applies.
            if (IsRemovableDrive(current) != IsRemovableDrive(PendingFileName)) {
                const QString key = QStringLiteral("ShouldCopyPictures");
                copy = Ask(key, TranslateKey(key), MB_YESNO | MB_ICONQUESTION) == IDYES;
            } else if (!current.isEmpty() && QFileInfo::exists(GetMediaFolderEx(current, false)) &&
                       GetMediaFolderEx(current, false)
                               .compare(GetMediaFolderEx(PendingFileName, false), Qt::CaseInsensitive) == 0) {
                copy = false;
            } else if (Options().AskCopyToMediaDir) {
                const QString key = QStringLiteral("ShouldCopyPictures");
                UiMessage msg{key, TranslateKey(key), QString(), MB_YESNO | MB_ICONQUESTION,
                              QStringLiteral("AskCopyToMediaDir")};
                bool dontShowAgain = false;
                const bool yes = Ui().ShowMessage(msg, &dontShowAgain) == IDYES;
                Options().AskCopyToMediaDir = !dontShowAgain;
                WriteOptionNow(&TOptions::AskCopyToMediaDir);
                Options().CopyToMediaDir = yes;
                copy = yes;
            } else {
                copy = Options().CopyToMediaDir;
            }
            if (copy) {
                const QString media = GetMediaFolder(PendingFileName);
                // CopyPictures gets setPaths as true only for the native format, so an export
                // leaves that argument false. MediaTargetFolder is set in both cases, and relative
                // to the new file on a removable drive.
                CopyPictures(media, FileFormatCode == dfNative);
                MediaTargetFolder = (IsRemovableDrive(PendingFileName) || AllData->WriteProtected)
                                        ? MakeRelativePath(FolderOf(PendingFileName), media)
                                        : media;
            }
        }
    }
    // Without a dialog there is no question: the caller's copyMedia decides, and the target folder
    // is kept relative to the file.
    if (!dialogShown && copyMedia && AnyPersonHasMedia(PersonListAnchor)) {
        const QString media = GetMediaFolder(PendingFileName);
        CopyPictures(media, false);
        MediaTargetFolder = MakeRelativePath(FolderOf(PendingFileName), media);
    }

    AllData->RelativeMediaPaths = IsRemovableDrive(PendingFileName) || AllData->WriteProtected;

    // Taken only after the dialogs and picture copies, so the guard is not held while the user
    // decides. The objects below are destroyed in reverse order: the kept file is discarded first,
    // then the save flags are cleared, and the guard is released last.
    TFileOperationGuard guard;
    if (!guard.Acquired()) {
        ShowStillBusy();
        return false;
    }
    SaveRunning running;
    bool ok = false;
    bool failed = false;
    TNumberedBackups backups(PendingFileName);
    // The present file is set aside before the writer runs; without that the
    // backup the user asked for would be lost, so the save stops.
    auto keepPrevious = [&backups]() {
        if (backups.Keep())
            return true;
        ShowSaveError(PendingFileName);
        return false;
    };
    try {
        const int code = FileFormatCode;
        if (code == dfHelpSource || IsWebCode(code)) {
            // The earlier check covers the web codes only; dfHelpSource arrives here untested.
            // This branch and the next keep no backup, so Rotate finds nothing to do.
            if (FileDispatchHooks.ExportHelpOrWebPages)
                ok = FileDispatchHooks.ExportHelpOrWebPages(code);
            else
                Warn(QStringLiteral("FileNotSaved"), TranslateKey(QStringLiteral("FileNotSaved")));
        } else if (code == dfTinyTafel) {
            ok = WriteTinyTafel(PendingFileName);
        } else if (IsGedcomCode(code) || code == dfGedml || code == dfGedcomXml) {
            if (FileDispatchHooks.EditFileProperties) {
                // These formats need a submitter name. The question repeats until one is entered,
                // and giving up ends the save before the present file is touched. Without the hook
                // the save goes on with an empty name.
                while (AllData->GetSubmitterName().isEmpty()) {
                    Warn(QStringLiteral("NameOfOriginatorNeeded"),
                         TranslateKey(QStringLiteral("NameOfOriginatorNeeded")));
                    if (!FileDispatchHooks.EditFileProperties()) {
                        Warn(QStringLiteral("FileNotSaved"), TranslateKey(QStringLiteral("FileNotSaved")));
                        return false;
                    }
                }
            }
            if (keepPrevious()) {
                // A file read as Unicode is written as Unicode again.
                const QString charset = GedcomCharsetText.section(QStringLiteral(" / "), 0, 0).trimmed();
                // Unicode is also chosen when the submitter text or the data needs it. A charset
                // text such as "UTF-8 / x" is cut to "UTF-8" before the comparison.
                bool utf8 = charset.compare(u"UNICODE", Qt::CaseInsensitive) == 0 ||
                            charset.compare(u"UTF-8", Qt::CaseInsensitive) == 0 ||
                            charset.compare(u"UTF8", Qt::CaseInsensitive) == 0 ||
                            NeedsUnicode(AllData->GetSubmitterText()) || DataNeedsUnicode();
                // The two explicit GEDCOM codes override the detection; the other formats in this
                // branch keep its result.
                if (code == dfGedcomAnsi)
                    utf8 = false;
                else if (code == dfGedcomUtf8)
                    utf8 = true;
                if (code == dfGedcomXml)
                    ok = WriteXmlFile(PendingFileName, xkGedcomXml, askForName, utf8);
                else if (code == dfGedml)
                    ok = WriteXmlFile(PendingFileName, xkGedml, askForName, utf8);
                else
                    ok = WriteGedcomFile(PendingFileName, askForName, utf8);
            }
        } else if (IsCsvCode(code)) {
            if (keepPrevious()) {
                // dfCsv decides by the data, dfCsvUnicode is fixed to Unicode and dfCsvAnsi to the
                // opposite.
                const bool unicode = code == dfCsvUnicode || (code == dfCsv && DataNeedsUnicode());
                ok = WriteCsvFile(PendingFileName, unicode) != 0;
            }
        } else {
            // Every code not handled above ends here as a native file.
            if (keepPrevious()) {
                ok = SaveWzkFile(PendingFileName, true, false);
                if (ok && switchedToNative && !CurrentFileName.isEmpty() && FileDispatchHooks.AddRecentFile)
                    FileDispatchHooks.AddRecentFile(CurrentFileName);
            }
        }
    } catch (...) {
        // An exception from a writer becomes a false result; the message waits until the backups
        // are settled.
        failed = true;
        ok = false;
    }
    // Backups move up only after a successful save, so a series of failures cannot push good older
    // ones out.
    if (ok)
        backups.Rotate();
    else
        backups.Discard();
    if (failed)
        Warn(QStringLiteral("ErrorWhileSaving"), TranslateKey(QStringLiteral("ErrorWhileSaving")));
    return ok;
}

}  // namespace wzk
