#include "fileio/OpenDispatcher.h"

#include "settings/AppServices.h"
#include "platform/PathsFolders.h"
#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/CsvReader.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "fileio/NativeReader.h"
#include "fileio/ReaderText.h"
#include "fileio/TinyTafel.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace wzk {

TFileDispatchHooks FileDispatchHooks;
bool OnlineSearchActive = false;
bool OnlineSearchPaused = false;

namespace {

// The place index is not kept in step while a file is read into emptied
// data; every way out puts the flag back (a successful read rebuilds the
// index, which clears it).
class PlaceSyncSuspension {
public:
    explicit PlaceSyncSuspension(bool suspend) : m_saved(PlaceSyncSuspended)
    {
        if (suspend)
            PlaceSyncSuspended = true;
    }
    ~PlaceSyncSuspension() { PlaceSyncSuspended = m_saved; }
    PlaceSyncSuspension(const PlaceSyncSuspension&) = delete;
    PlaceSyncSuspension& operator=(const PlaceSyncSuspension&) = delete;

private:
    bool m_saved;
};

// The open data's state that a failed read gives back where the data stays:
// the file state the readers set as they go, and for an added file every
// record and person it entered.
class OpenDataState {
public:
    OpenDataState()
        : m_mark(AllData->MarkEntries()), m_clears(DataClearCount), m_fileName(CurrentFileName),
          m_lastFileName(Options().LastFileName), m_sourceId(GedcomSourceId), m_productName(GedcomProductName),
          m_charset(GedcomCharsetText), m_sourceVersion(GedcomSourceVersion),
          m_researcher{TinyTafelResearcherName, TinyTafelResearcherAddress, TinyTafelResearcherPhone,
                       TinyTafelResearcherMail},
          m_note(AllData->GetHeaderNote()), m_copyright(AllData->GetCopyright()), m_modified(DataModified)
    {
    }

    // True once the reader has closed the data open before.
    bool DataGivenUp() const { return DataClearCount != m_clears; }

    void Restore()
    {
        FreeDataEnteredSince(m_mark);
        CurrentFileName = m_fileName;
        Options().LastFileName = m_lastFileName;
        GedcomSourceId = m_sourceId;
        GedcomProductName = m_productName;
        GedcomCharsetText = m_charset;
        GedcomSourceVersion = m_sourceVersion;
        TinyTafelResearcherName = m_researcher[0];
        TinyTafelResearcherAddress = m_researcher[1];
        TinyTafelResearcherPhone = m_researcher[2];
        TinyTafelResearcherMail = m_researcher[3];
        if (AllData->GetHeaderNote() != m_note)
            AllData->SetHeaderNote(m_note);
        if (AllData->GetCopyright() != m_copyright)
            AllData->SetCopyright(m_copyright);
        if (DataModified != m_modified) {
            if (m_modified)
                SetDataModified(true);
            else
                ClearDataModified();
        }
    }

private:
    TEntryMark m_mark;
    quint64 m_clears;
    QString m_fileName, m_lastFileName;
    QString m_sourceId, m_productName, m_charset, m_sourceVersion;
    QString m_researcher[4];
    QString m_note, m_copyright;
    bool m_modified;
};

void WarnFileNotFound(const QString& path)
{
    const QString key = QStringLiteral("CouldNotFindFile");
    ShowMessageBox(TranslateKeyText(key, path), MB_OK | MB_ICONWARNING, key);
}

void WarnCannotRead(const QString& path)
{
    const QString key = QStringLiteral("CouldNotOpenFile");
    ShowMessageBox(TranslateKeyText(key, path), MB_OK | MB_ICONWARNING, key);
}

void WarnNoKnownFormat()
{
    const QString key = QStringLiteral("NoKnownFileFormat");
    ShowInfoMessage(TranslateKey(key), key);
}

bool IsKnownOpenFormat(int code) { return code == dfNative || code == dfGedcom || code == dfCsv || code == dfBackup; }

// The steps after a successful read.
void AfterRead(int mode)
{
    // Link check, family repair, lookup lists (merging places when adding),
    // lineage colours: the steps installed at start (ImportWiring.h).
    RunAfterReadSteps(mode);
    if (!IsPortableMode() && FileDispatchHooks.AddToRecentDocuments)
        FileDispatchHooks.AddToRecentDocuments(PendingFileName);
    if (Options().InternetSearchWhenOpen) {
        OnlineSearchActive = CountAllPersons() >= Options().InternetSearchPersons;
        if (OnlineSearchActive)
            OnlineSearchActive = ConfirmOnlineRecordSearch(false, false, false);
        if (OnlineSearchActive && FileDispatchHooks.StartInternetSearch)
            FileDispatchHooks.StartInternetSearch();
    }
}

// The readers in turn (native, GEDCOM, CSV; a backup file tries each), then
// the repairs after a successful read.  True when one loaded the file.
bool ReadWithReaders(int mode, bool backup)
{
    bool loaded = false;
    ClearTinyTafelResearcher();
    ImportReport().ClearReport();

    if (FileFormatCode == dfNative || backup) {
        GedcomSourceId.clear();
        GedcomProductName.clear();
        GedcomCharsetText.clear();
        GedcomSourceVersion.clear();
        loaded = LoadNativeFile(PendingFileName, mode, backup);
        if (loaded && mode == omAdd)
            SetDataModified(true);
    }
    const bool native = loaded;
    // A backup file stops at the first reader that takes it.
    if (!loaded && (FileFormatCode == dfGedcom || backup)) {
        loaded = ImportGedcomFile(PendingFileName, mode, backup);
        if (loaded && mode == omAdd)
            SetDataModified(true);
    }
    // A CSV file replaces the open data: never when a file is added to persons.
    const bool adding = mode == omAdd && PersonListAnchor;
    if (!loaded && !adding && (FileFormatCode == dfCsv || backup)) {
        loaded = ImportCsvFile(PendingFileName, backup) != 0;
        if (loaded)
            ClearDataModified();
    }
    if (loaded) {
        // Another format replacing the data: the writer of a native file read before is no longer its origin.
        if (!native && mode != omAdd)
            NativeWritingProgram.clear();
        AfterRead(mode);
        if (mode != omAdd && !CurrentFileName.isEmpty())
            Options().LastFileName = CurrentFileName;
    } else if (backup) {
        WarnNoKnownFormat();
    }
    return loaded;
}

}  // namespace

bool OpenDataFile(int mode) { return OpenDataFileEx(mode, QString()); }

bool OpenDataFileEx(int mode, const QString& folderArg)
{
    if (!AllData)
        return false;
    const QString folder = folderArg.isEmpty() ? Options().Familien : folderArg;

    if (mode == omOpen || mode == omAdd) {
        PendingFileName.clear();
        const int kind = (mode != omOpen && PersonListAnchor) ? fdAddData : fdOpenData;
        if (!ChooseOutputFile(kind, folder, QString()))
            return false;
    } else {
        if (IsPortableMode())
            QDir::setCurrent(GetProgramFolder());
        FileFormatCode = DataFormatOfExtension(PendingFileName);
    }

    // The file is looked at before the open data is touched.
    const QFileInfo info(PendingFileName);
    if (!info.exists()) {
        WarnFileNotFound(PendingFileName);
        Options().LastFileName.clear();
        return false;
    }
    QFile probe(PendingFileName);
    if (info.isDir() || !probe.open(QIODevice::ReadOnly)) {
        WarnCannotRead(PendingFileName);
        return false;
    }
    probe.close();
    const bool backup = info.suffix().compare(QLatin1String("bak"), Qt::CaseInsensitive) == 0;
    if (!IsKnownOpenFormat(FileFormatCode) || (FileFormatCode == dfBackup && !backup)) {
        WarnNoKnownFormat();
        return false;
    }

    if (mode != omAdd) {
        if (PersonListHooks.StopInternetSearch)
            PersonListHooks.StopInternetSearch();
        if (FileDispatchHooks.PrepareForNewData)
            FileDispatchHooks.PrepareForNewData();
    }
    PlaceSyncSuspension suspension(mode != omAdd);
    OpenDataState before;
    try {
        const bool loaded = ReadWithReaders(mode, backup);
        // A file that was refused, cut or declined leaves nothing behind: an
        // added file's entries go, and the data open before stays open.
        if (!loaded && (mode == omAdd || !before.DataGivenUp()))
            before.Restore();
        return loaded;
    } catch (const std::exception& e) {
        // No half-read data stays open: what an added file entered goes, the
        // data an open had not yet given up stays, and data an open had begun
        // to replace is closed, without a file name a save would overwrite.
        if (mode == omAdd || !before.DataGivenUp()) {
            before.Restore();
        } else {
            ClearAllData();
            CurrentFileName.clear();
        }
        ShowInfoMessage(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

}  // namespace wzk
