/*
 * Applies one operation to the records of the whole store, mostly by giving WalkStore two
 * callbacks, one for persons and one for other records; a callback that returns false ends the
 * walk. The media, download and date operations come from the RecordWalkOps table, and their walks
 * do nothing to the records while the entry is unset. Results are gathered in locals captured by
 * reference. The native writer loops over the record types itself, because a filtered run must
 * collect linked records as it goes. WriteMarkedOnly, WritePath and ScratchPaths are state shared
 * through TAllData.
 */
#include "core/RecordWalks.h"

#include "core/AllData.h"
#include "core/LinkCheck.h"
#include "core/Media.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QSet>

#include <vector>

namespace wzk {

TRecordWalkOps RecordWalkOps;

namespace {

const QString kIndiTag = QStringLiteral("INDI");

TStoreWalk FromFirst(bool progress)
{
    TStoreWalk how;
    how.Progress = progress;
    return how;
}

// Used by the walks that change values in place; withoutId also takes in records that have no id.
TStoreWalk FromEnd(bool progress, bool withoutId)
{
    TStoreWalk how;
    how.FromEnd = true;
    how.Progress = progress;
    how.WithoutId = withoutId;
    return how;
}

// Clears the one-shot flag when the walk ends, whichever way.
struct ClearMarkedOnly {
    // Must be set before the scope ends, since the destructor follows it without a null test.
    TAllData* Data = nullptr;
    ~ClearMarkedOnly() { Data->WriteMarkedOnly = false; }
};

}  // namespace

// With type "OBJE" and id "@M1@" the key is "OBJE@M1@". The filtered native writer splits keys of
// this shape at the first "@".
QString NativeRecordKey(const QString& type, const QString& id) { return type + id; }

TWriteMarkedOnlyScope::TWriteMarkedOnlyScope(bool markedOnly)
{
    if (AllData)
        AllData->WriteMarkedOnly = markedOnly;
}

// Sets the flag to false instead of restoring an earlier value, so scopes must not be nested: the
// end of an inner one would also end the outer one's setting.
TWriteMarkedOnlyScope::~TWriteMarkedOnlyScope()
{
    if (AllData)
        AllData->WriteMarkedOnly = false;
}

// The two counters are handed on by reference and not reset here, so the caller has to initialise
// them; without the operation they stay as they were.
void TAllData::RelinkAllMedia(const QString& targetFolder, bool copyFiles, int& changed, int& copied)
{
    const auto op = RecordWalkOps.RelinkMediaToFolder;
    if (!op)
        return;
    WalkStore(
        FromFirst(true), [&](TPerson* p) { op(p->Data, targetFolder, copyFiles, changed, copied); return true; },
        [&](TMyData* r, const QString&) { op(r, targetFolder, copyFiles, changed, copied); return true; });
}

int TAllData::ResolveAllMediaFiles(const QString& folder, bool flag)
{
    const auto op = RecordWalkOps.ResolveMediaFiles;
    if (!op)
        return 0;
    int total = 0;
    WalkStore(
        FromFirst(true), [&](TPerson* p) { total += op(p->Data, folder, flag, 0); return true; },
        [&](TMyData* r, const QString&) { total += op(r, folder, flag, 0); return true; });
    return total;
}

bool TAllData::HasLocalMediaFiles()
{
    BusyScope busy;
    // Each callback overwrites this flag, which works only because the walk stops at the first
    // hit. Continuing after a hit would let the next record erase the result.
    bool found = false;
    WalkStore(
        FromFirst(false), [&](TPerson* p) { found = HasLocalMediaFile(p->Data); return !found; },
        [&](TMyData* r, const QString&) { found = HasLocalMediaFile(r); return !found; });
    return found;
}

int TAllData::DownloadLinkedFiles(const QString& targetFolder, bool download, QStringList* report)
{
    // The heading is written before the operation is looked up, so a report receives it even when
    // nothing can be downloaded. The empty line separates it from text already in the list.
    if (report) {
        if (!report->isEmpty())
            report->append(QString());
        report->append(TranslateKey(QStringLiteral("DownloadFiles")));
        report->append(TranslateKey(QStringLiteral("TargetDir")) + QStringLiteral(": ") + targetFolder);
    }
    const auto op = RecordWalkOps.CleanupMediaNodes;
    if (!op)
        return 0;
    int total = 0;
    // The record in hand is finished; the walk ends before the next one.
    auto goOn = [&] {
        // Asked after a record has been processed, so a cancelled run still returns the count of
        // everything done so far, including the last record.
        if (!Ui().ProgressCancelled())
            return true;
        if (report)
            report->append(TranslateKey(QStringLiteral("UserCanceled")));
        return false;
    };
    WalkStore(
        FromFirst(true), [&](TPerson* p) { total += op(p->Data, targetFolder, download, report, 0); return goOn(); },
        [&](TMyData* r, const QString&) { total += op(r, targetFolder, download, report, 0); return goOn(); });
    return total;
}

int TAllData::TrimAllValues(TStringList* report)
{
    // Counts changed records, not values: a person with three trimmed values adds one.
    int total = 0;
    WalkStore(
        FromEnd(true, false),
        [&](TPerson* p) {
            // The change date is touched only when something was trimmed, so untouched persons
            // keep theirs. For the other records this walk sets no change date.
            if (p->TrimValues(report)) {
                p->TouchChangeDate();
                ++total;
            }
            return true;
        },
        [&](TMyData* r, const QString&) {
            if (TrimValues(r, report))
                ++total;
            return true;
        });
    return total;
}

void TAllData::ReplaceValueWhere(const QString& tag, const QString& oldValue, const QString& newValue)
{
    // The wzk:: qualifier reaches the free function; the plain name would find this member, which
    // has the same name.
    WalkStore(
        FromEnd(false, true), [&](TPerson* p) { wzk::ReplaceValueWhere(p->Data, tag, oldValue, newValue); return true; },
        [&](TMyData* r, const QString&) { wzk::ReplaceValueWhere(r, tag, oldValue, newValue); return true; });
}

int TAllData::ReformatAllDates(const QString& fromSeparator, const QString& fromFormat, const QString& toSeparator,
                               const QString& toFormat)
{
    const auto op = RecordWalkOps.ReformatDates;
    if (!op)
        return 0;
    int total = 0;
    WalkStore(
        FromEnd(true, false),
        [&](TPerson* p) { total += op(p->Data, fromSeparator, fromFormat, toSeparator, toFormat); return true; },
        [&](TMyData* r, const QString&) { total += op(r, fromSeparator, fromFormat, toSeparator, toFormat); return true; });
    return total;
}

bool TAllData::HasTagValue(const QString& tag, const QString& value)
{
    bool found = false;
    WalkStore(
        FromFirst(false), [&](TPerson* p) { found = ContainsExactTagValueEx(p->Data, tag, value, false); return !found; },
        [&](TMyData* r, const QString&) { found = ContainsExactTagValueEx(r, tag, value, false); return !found; });
    return found;
}

void TAllData::WriteGedcomRecords(const std::function<void(TMyData*)>& writeRecord)
{
    // Declared before the walk so that its destructor resets the flag on every way out, an
    // exception included; otherwise the next write would still be limited to marked persons.
    ClearMarkedOnly clear{this};
    const bool markedOnly = WriteMarkedOnly;
    TStoreWalk how;
    how.Progress = true;
    how.WithoutId = true;
    WalkStore(
        how,
        [&](TPerson* p) {
            // The mark is a nonzero WorkNumber and limits persons only; other records are written
            // whether or not the flag is set.
            if (!markedOnly || p->WorkNumber != 0)
                writeRecord(p->Data);
            return true;
        },
        [&](TMyData* r, const QString&) {
            // The HEAD record is left out of the walk and never reaches writeRecord from here.
            if (r->GetTag() != u"HEAD")
                writeRecord(r);
            return true;
        });
}

void TAllData::WriteNativeRecords(const QString& path, TNativeRecordSink& sink, bool filtered)
{
    WritePath = path;
    // Both HasError and WantsRecord are optional in the sink: without the first no error is
    // assumed, without the second every record is wanted.
    auto ok = [&] { return !sink.HasError || !sink.HasError(); };
    auto writeFramed = [&](TMyData* record) {
        if (sink.WantsRecord && !sink.WantsRecord(record))
            return;
        // A record stands between a byte 4 and a byte 1. Error state is asked again before the
        // closing byte, because writing the tree may have failed in between.
        if (ok())
            sink.WriteByte(4);
        sink.WriteRecordTree(record, filtered);
        if (ok())
            sink.WriteByte(1);
    };
    // The records the written lines link to, each once, in the order first
    // met.  Keys are appended while records are written, so one pass over
    // the growing list takes them all; a key seen before is only marked.
    QSet<QString> handled;
    // Lives outside the lambda so that each call resumes where the last one stopped. This relies
    // on new keys being added at the end of the list.
    int next = 0;
    auto writeLinkedRecords = [&] {
        for (; next < ScratchPaths.Count(); ++next) {
            if (ScratchPaths.ObjectInt(next) != 0)
                continue;
            ScratchPaths.PutObjectInt(next, 1);
            const QString key = ScratchPaths.Get(next);
            // For "OBJE@M1@" the position is 4, giving type "OBJE" and id "@M1@". A key without
            // "@" or without a type before it is dropped.
            const qsizetype at = key.indexOf(u'@');
            if (at <= 0 || handled.contains(key))
                continue;
            handled.insert(key);
            const QString type = key.left(at);
            if (type == kIndiTag)
                continue;  // persons are written by the person walk
            // A link whose record does not exist gives null and writes nothing; its key stays in
            // the handled set, so it is not looked up again.
            if (TMyData* record = GetRecord(type, key.mid(at)))
                writeFramed(record);
        }
    };
    if (filtered) {
        // Unsorted: keys are appended, and the walk stays linear however
        // many lines link to records.
        ScratchPaths.Clear();
        // Sorting would insert new keys before the current position, where the pass would miss
        // them. Duplicates are accepted here and sorted out by the handled set instead.
        ScratchPaths.SetSorted(false);
        ScratchPaths.SetDuplicates(dupAccept);
    }
    const bool progress = sink.ShowProgress;
    if (progress) {
        qint64 total = 0;
        for (const TypeEntry& t : types_)
            total += t.List->Count();
        Ui().ProgressSetTotal(total);
    }
    qint64 step = 0;
    // The type order sets the order of the output. In a filtered run, a type other than INDI does
    // not write its own list but whatever linked records are pending at that moment.
    for (int t = 0; t < RecordTypeCount(); ++t) {
        const QString type = RecordTypeAt(t);
        if (type == kIndiTag) {
            for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
                sink.WritePerson(p, filtered);
                if (progress)
                    Ui().ProgressSetPosition(++step);
            }
        } else if (filtered) {
            writeLinkedRecords();
        } else {
            // Records without an id are written too: they are data like any other.
            const TRecordList* list = RecordListAt(t);
            for (int i = 0; i < list->Count(); ++i) {
                if (TMyData* record = list->RecordAt(i))
                    writeFramed(record);
                if (progress)
                    Ui().ProgressSetPosition(++step);
            }
        }
    }
    if (filtered) {
        // Also when no record type comes after the persons.
        writeLinkedRecords();
        // The list is a shared member, so the keys of this run are dropped and duplicates are
        // ignored again for its next user.
        ScratchPaths.Clear();
        ScratchPaths.SetDuplicates(dupIgnore);
    }
}

}  // namespace wzk
