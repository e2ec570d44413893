#include "fileio/OpenDispatcher.h"

#include "common/AppServices.h"
#include "common/PathsFolders.h"
#include "common/PlaceIndex.h"
#include "common/RecordHelpers.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/CsvReader.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportReport.h"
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

// Steps 6 to 12 of an open: the readers in turn.  True when one loaded the file.
bool ReadWithReaders(int mode, bool backup)
{
    bool loaded = false;
    TinyTafelResearcherName.clear();
    TinyTafelResearcherAddress.clear();
    TinyTafelResearcherPhone.clear();
    TinyTafelResearcherMail.clear();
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
    try {
        return ReadWithReaders(mode, backup);
    } catch (const std::exception& e) {
        // No half-read data stays open.
        if (mode != omAdd) {
            ClearDataModified();
            ClearAllData();
        }
        ShowInfoMessage(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

}  // namespace wzk
