#include "fileio/ImportWiring.h"
#include "quality/RecordMerge.h"

#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "base/StringList.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/LinkCheck.h"
#include "core/Person.h"
#include "core/RecordWalks.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "core/MediaFiles.h"
#include "fileio/NativeReader.h"
#include "fileio/OpenDispatcher.h"
#include "core/RecordRepairs.h"
#include "importers/Normalizers.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace wzk {

namespace {

void AppendTo(TImportReportList* list, const QStringList& lines)
{
    if (list)
        for (const QString& line : lines)
            list->Add(line);
}

}  // namespace

void InstallImportSteps()
{
    // Record merges of the repairs and the place index.
    InstallRecordMergeHooks();

    // ---- while a GEDCOM file is read
    ImportHooks.ReplaceLocNoteLinks = [] {
        if (AllData)
            AllData->MergeLinkedPlaceNotes();
    };
    ImportHooks.RemoveEmptyLines = [](TMyData* record) { return RemoveEmptyLines(record); };
    ImportHooks.LocateMediaFiles = &LocateMediaFiles;
    ImportHooks.CheckRecords = [](TImportReportList* list) {
        if (!AllData)
            return 0;
        QStringList lines;
        const int deleted = AllData->CheckRecords(list ? &lines : nullptr);
        AppendTo(list, lines);
        return deleted;
    };
    ImportHooks.DownloadMediaFiles = [](const QString& folder, TImportReportList* list) {
        if (!AllData)
            return 0;
        QStringList lines;
        const int downloaded = AllData->DownloadLinkedFiles(folder, true, list ? &lines : nullptr);
        AppendTo(list, lines);
        return downloaded;
    };
    NormalizerHooks.StripPersonHtml = [](TPerson* person, TImportReportList* list) {
        TStringList log;
        const bool changed = person->StripHtmlTags(list ? &log : nullptr);
        if (list)
            for (int i = 0; i < log.Count(); ++i)
                list->Add(log[i]);
        return changed;
    };
    NormalizerHooks.RemoveHtmlFromTexts = [](TMyData* record, TImportReportList* list) {
        QStringList lines;
        const bool changed = RemoveHtmlFromTexts(record, list ? &lines : nullptr);
        AppendTo(list, lines);
        return changed ? 1 : 0;
    };

    // ---- after every successful read, in the order RunAfterReadSteps calls them
    ImportHooks.CorrectLinks = [] { return AllData ? AllData->CorrectLinks() : 0; };
    ImportHooks.RepairFamilies = &RepairFamily;
    // An added file may bring places the open data has under the same name.
    ImportHooks.FillLookupLists = [](bool added) { added ? MergeDuplicatePlaces() : FillLookupLists(true); };
    ImportHooks.ColorLinesFromPerson = &ColorLinesFromPerson;

    // ---- record repairs and media walks of the store-wide walks
    LinkCheckHooks.CleanupAfterRead = &RepairRecordTree;
    RecordWalkOps.RelinkMediaToFolder = &RelinkMediaToFolder;
    RecordWalkOps.ResolveMediaFiles = &CopyMediaFilesToFolder;
    RecordWalkOps.CleanupMediaNodes = &CleanupMediaNodes;
    RecordWalkOps.ReformatDates = [](TMyData* node, const QString& fromSeparator, const QString& fromFormat,
                                     const QString& toSeparator, const QString& toFormat) {
        const QChar from = fromSeparator.isEmpty() ? QChar() : fromSeparator.at(0);
        const QChar to = toSeparator.isEmpty() ? QChar() : toSeparator.at(0);
        return ReformatDates(node, from, fromFormat, to, toFormat);
    };
}

void OpenBackupFileIn(const QString& folder)
{
    // The reader asks while the open that found the damage still runs; the
    // backup is opened after it, so the two opens do not mix their state.
    auto open = [folder] {
        OpenDialogFileType = dfBackup;
        OpenDataFileEx(omOpen, folder);
    };
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, open, Qt::QueuedConnection);
    else
        open();
}

void InstallReaderServices() { NativeReaderHooks.OpenBackupFileIn = &OpenBackupFileIn; }

}  // namespace wzk
