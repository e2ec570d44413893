#include "fileio/GedcomReader.h"

#include "base/Product.h"
#include "core/Places.h"
#include "services/UiLocale.h"

#include "settings/AppServices.h"
#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "base/FileNames.h"
#include "base/ParallelJobs.h"
#include "base/SharedTexts.h"
#include "platform/Paths.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/LinkCheck.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/FileBusy.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineReader.h"
#include "importers/ImportReport.h"
#include "fileio/ReaderText.h"
#include "importers/Normalizers.h"
#include "platform/LargePages.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace wzk {

QString GedcomSourceId;
QString GedcomProductName;
QString GedcomCharsetText;
QString GedcomSourceVersion;
TImportHooks ImportHooks;
int GedcomImportWorkers = -1;
size_t GedcomPassParallelMinimum = 1024;

namespace {

const QString kHead = QStringLiteral("HEAD");

// The id with as many "X" after its "@" as the open data's id padding, so
// that the ids of an added file cannot meet the open data's.
QString PrefixedXref(const QString& text)
{
    if (!AllData || AllData->IdPadding <= 0 || !coretext::IsXref(text))
        return text;
    return text.left(1) + QString(AllData->IdPadding, u'X') + text.mid(1);
}

bool StartsWithNoCase(const QString& text, QStringView prefix)
{
    return text.size() >= prefix.size() && QStringView(text).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// Web addresses keep "/", local paths get "\" (as stored by the program's
// own writers) when a value mixes both.
QString NormaliseFileSeparators(const QString& value)
{
    if (!value.contains(u'/') || !value.contains(u'\\'))
        return value;
    QString out = value;
    if (IsWebAddress(value))
        out.replace(u'\\', u'/');
    else
        out.replace(u'/', u'\\');
    return out;
}

// Media links of the online family-tree service whose files the import can
// fetch.
bool IsOnlineTreeMedia(const QString& value) { return value.contains(QStringLiteral("ancestry.com"), Qt::CaseInsensitive); }

// What a record's lines are stored into, and what storing them found.
struct RecordTarget {
    TPerson* Person = nullptr;
    TMyData* Record = nullptr;
    bool UidSeen = false;
    int InternetFiles = 0;
};

// A line kept for storing on another thread: its tag, path and value lie
// one after the other in the batch's text.
struct PendingLine {
    int Level;
    qsizetype At;
    int TagLength;
    int PathLength;
    qsizetype ValueLength;
};

// The lines of whole records, handed to a worker together.
struct RecordBatch {
    struct Record {
        RecordTarget Target;
        size_t FirstLine = 0;
        size_t LineCount = 0;
    };
    std::vector<Record> Records;
    size_t FirstRecord = 0;  // the records before it are stored already
    std::vector<PendingLine> Lines;
    std::u16string Text;
    std::vector<std::pair<qint64, QString>> Ignored;  // lines the reader skipped: number, text
    qint64 Position = 0;                              // bytes read up to its end

    // Only the text: strings made on the reading thread and freed on
    // another would cost both threads.
    void Add(const GedcomLine& line)
    {
        Lines.push_back(PendingLine{line.Level, qsizetype(Text.size()), int(line.Tag.size()), int(line.Path.size()),
                                    line.Value.size()});
        Text.append(reinterpret_cast<const char16_t*>(line.Tag.utf16()), size_t(line.Tag.size()));
        Text += line.Path;
        Text.append(reinterpret_cast<const char16_t*>(line.Value.utf16()), size_t(line.Value.size()));
    }
    QStringView Tag(const PendingLine& line) const { return text().mid(line.At, line.TagLength); }
    QStringView Path(const PendingLine& line) const { return text().mid(line.At + line.TagLength, line.PathLength); }
    QStringView Value(const PendingLine& line) const
    {
        return text().mid(line.At + line.TagLength + line.PathLength, line.ValueLength);
    }
    // Empty for the next use; the memory stays.
    void Clear()
    {
        Records.clear();
        FirstRecord = 0;
        Lines.clear();
        Text.clear();
        Ignored.clear();
    }

private:
    QStringView text() const { return QStringView(Text.data(), qsizetype(Text.size())); }
};

struct PlaceEntry {
    QString Name;
    TMyData* Location = nullptr;
};

// The lines that are no part of the records the file holds: a trailer
// before the end of the file (two files joined, a line in the wrong place),
// a second header, a record line without a record type, and the lines below
// those.  A trailer ends the file only when no record follows it; else it
// and the lines after it are reported as unused, as are the others (they
// would land in the header, or replace it, and be lost with the next save).
class GedcomLineGate {
public:
    // The file's header was read: a header after it belongs to another file.
    bool HeaderRead = false;

    // True when the line is to be stored; false for an empty line and for
    // one passed over.  Reports through the reader's OnIgnoredLine.
    bool Passes(const GedcomReader& reader)
    {
        const GedcomLine& line = reader.Line();
        if (line.Level < 0 || (line.Tag.isEmpty() && line.Value.isEmpty()))
            return false;
        if (StartsWithNoCase(line.Tag, u"TRLR")) {
            m_trailer = true;
            m_passingOver = false;
            m_held.push_back({line.Number, LineText(line)});
            return false;
        }
        if (m_trailer) {
            if (line.Level != 0) {
                m_held.push_back({line.Number, LineText(line)});
                return false;
            }
            // A record follows: the trailer ended nothing.
            for (const auto& [number, text] : m_held)
                Report(reader, number, text);
            m_held.clear();
            m_trailer = false;
        }
        if (line.Level == 0) {
            const bool untyped = line.Tag.startsWith(u'@') && line.Value.isEmpty();
            const bool secondHeader = HeaderRead && line.Tag == u"HEAD" && line.Value.isEmpty();
            m_passingOver = untyped || secondHeader;
        }
        if (m_passingOver)
            Report(reader, line.Number, LineText(line));
        return !m_passingOver;
    }
    // The file ended on its trailer (the lines after it, if any, are no records).
    bool EndedOnTrailer() const { return m_trailer; }

private:
    static QString LineText(const GedcomLine& line)
    {
        QString text = QString::number(line.Level) + u' ' + line.Tag;
        if (!line.Value.isEmpty())
            text += u' ' + QString(line.Value).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        return text;
    }
    static void Report(const GedcomReader& reader, qint64 number, const QString& text)
    {
        if (reader.OnIgnoredLine)
            reader.OnIgnoredLine(number, text);
    }

    bool m_trailer = false;
    bool m_passingOver = false;
    std::vector<std::pair<qint64, QString>> m_held;  // the trailer and the lines after it
};

// The state of one import.
class GedcomImport {
public:
    GedcomImport(const QString& fileName, int mode, bool quiet)
        : m_fileName(fileName), m_add(mode == gimAdd), m_quiet(quiet)
    {
    }

    bool Run();

private:
    void ReportLine(TImportReportList& list, const QString& key, const QString& value)
    {
        list.Add(TranslateKey(key) + QStringLiteral(": ") + value);
    }
    void StoreLine(const GedcomReader& reader);
    void StoreBodyLine(RecordTarget& target, int level, QStringView tag, QStringView valueView,
                       const QString* valueText, QStringView path);
    void StoreBodyLineHere(int level, QStringView tag, QStringView value, const QString* valueText,
                           QStringView path);
    void StoreRecordLine(QString tag, QString value);
    void EndRecord();
    TMyData* RecordFor(const QString& type, const QString& id);
    TPerson* NewPerson(const QString& xref);
    void ReadRecords(GedcomReader& reader);
    bool ReadRecordsInParallel(GedcomReader& reader, int workers);
    bool ReadRecordsInTurn(GedcomReader& reader);
    void StoreBatch(RecordBatch& batch);
    void ReportHeader();
    void TakeHeaderRecord();
    void PersonPass();
    void OwnPlaceRecords();
    void PlaceRecords();
    void ApplyPlaces(TMyData* root);
    void PlacesOfPersons();
    bool FamilySteps(TMyData* fam, TImportReportList* notices);
    void FamilyPass();
    void OtherRecordsEmptyLines();
    void SourcesWithoutTitle();
    void ReportCorrections();
    bool AcceptRecords();
    bool ClosingQuestions();
    void ClosingNotice();

    QString m_fileName;
    bool m_add;
    bool m_quiet;
    // The open data while a file that replaces it is read; back when the read fails.
    std::unique_ptr<TSetAsideData> m_setAside;
    bool m_otherFolder = false;  // an added file outside the open file's folder
    QString m_oldNote, m_oldCopr, m_oldSubmitter;

    GedcomHeaderInfo m_info;
    const TImportDialect* m_dialect = nullptr;
    TImportReport& m_report = ImportReport();

    // lines being stored
    TPerson* m_person = nullptr;
    TMyData* m_record = nullptr;
    std::unique_ptr<TMyData> m_header;
    bool m_uidSeen = false;
    // Called before a record line continues a record read before: workers
    // may still be storing its earlier lines.
    std::function<void()> m_beforeContinuing;
    bool m_storingInTurn = false;  // the lines below record lines are stored on this thread
    GedcomLineGate m_gate;
    void BeforeContinuing()
    {
        if (m_beforeContinuing)
            m_beforeContinuing();
    }
    std::atomic<int> m_workerInternetFiles{0};
    bool m_proGen = false;
    bool m_pcAhnen = false;
    int m_internetFiles = 0;
    std::vector<PlaceEntry> m_places;
    TPerson* m_tail = nullptr;  // the last person this import linked into the list
    // Records whose id an earlier record of the file (or the open data) holds
    // already: kept as records of their own under a provisional id, which no
    // record line of a file can carry, and given a free id once the whole
    // file is read (an id free earlier might come later in the file).
    struct RepeatedRecord {
        QString Id;           // the id of the file (empty: a person without one)
        QString Provisional;
        TPerson* Person = nullptr;      // a person, or
        TMyData* Family = nullptr;      // a family
    };
    std::vector<RepeatedRecord> m_repeated;
    QString ProvisionalId(const QString& id)
    {
        const QString number = u'#' + QString::number(m_repeated.size() + 1);
        return id.isEmpty() ? number : id + u' ' + number;
    }
    void RenumberRepeatedRecords();

    int m_personCount = 0;
    qint64 m_listedPersons = 0;  // the person list's length, counted by the person pass
    bool m_premature = false;
    bool m_earlyEndAccepted = false;  // the user took the persons of a cut file before it was read
    TLargePageHeap m_largePages;
    TNodeBlockHelper m_nodeBlocks;

    // Values repeat a lot (places, dates, names, sources): each distinct
    // short value is kept once in the shared value store and pointed at by
    // every line that holds it, and every distinct date is converted once.
    const QString* DisplayDate(QStringView value);
    SharedTextTable<const QString*> m_dates;
};

bool IsDateTag(QStringView tag) { return IsText(tag, u"DATE") || IsText(tag, u"_DATE"); }

// Dates are converted and shared apart.
bool IsSharedValue(QStringView tag, QStringView value)
{
    return !IsDateTag(tag) && (IsRepeatingValue(tag, value) || IsRepeatingFarApart(tag, value));
}

// The shown date, kept in the shared value store (a file has few distinct dates).
const QString* GedcomImport::DisplayDate(QStringView value)
{
    return m_dates.ValueOf(value, [](const QString& date) {
        const QString shown = GedcomDateToDisplay(date);
        return SharedValue(shown, &shown);
    });
}

// Adds the line of the path with its value: a shared one is pointed at, not copied.
template <typename Holder>
TMyData* AddLine(Holder* holder, QStringView path, const QString* shared, const QString& own)
{
    if (!shared)
        return holder->AddChildByPath(path, own);
    TMyData* line = holder->AddChildByPath(path, QString());
    line->SetSharedValue(shared);
    return line;
}

TMyData* GedcomImport::RecordFor(const QString& type, const QString& id)
{
    TMyData* record = AllData->NewRecord(type, id);
    if (record)
        return record;
    // A second family under one id is a family of its own.
    if (type == u"FAM") {
        const QString provisional = ProvisionalId(id);
        record = AllData->NewRecord(type, provisional);
        if (record)
            m_repeated.push_back({id, provisional, nullptr, record});
        return record;
    }
    // A second record of another type under the same id continues the first.
    BeforeContinuing();
    return AllData->GetRecord(type, id);
}

TPerson* GedcomImport::NewPerson(const QString& xref)
{
    // A second INDI record under an id read before is another person: the
    // two are never merged.  A person without id is numbered with them.
    const bool repeated = xref.isEmpty() || AllData->GetPerson(xref) != nullptr;
    const QString id = repeated ? ProvisionalId(xref) : xref;
    TPerson* p = new TPerson(id);
    if (repeated)
        m_repeated.push_back({xref, id, p, nullptr});
    // Linked in file order behind the persons there are; the list is sorted
    // by name at the end of the import.
    if (!m_tail)
        m_tail = LastPerson(PersonListAnchor);
    if (m_tail) {
        p->Next = m_tail->Next;
        if (p->Next)
            p->Next->Prev = p;
        m_tail->Next = p;
        p->Prev = m_tail;
    } else {
        PersonListAnchor = p;
    }
    m_tail = p;
    return p;
}

// A record whose lines are all stored gives up the room its child lists
// grew ahead: a line that continues it later grows them again.
void FitRecord(TPerson* person, TMyData* record)
{
    if (person)
        person->Data->FitChildLists();
    else if (record)
        record->FitChildLists();
}

void GedcomImport::EndRecord()
{
    if (m_otherFolder && ImportHooks.LocateMediaFiles) {
        if (m_person)
            ImportHooks.LocateMediaFiles(m_person->Data, m_fileName);
        else if (m_record)
            ImportHooks.LocateMediaFiles(m_record, m_fileName);
    }
    // Read in parallel, the workers store the lines and fit the record.
    if (m_storingInTurn)
        FitRecord(m_person, m_record);
    m_person = nullptr;
    m_record = nullptr;
}

void GedcomImport::StoreRecordLine(QString tag, QString value)
{
    if (m_pcAhnen && tag == u"SUBM" && value.isEmpty()) {
        tag = QStringLiteral("@SUBM@");
        value = QStringLiteral("SUBM");
    }
    if (m_add) {
        tag = PrefixedXref(tag);
        value = PrefixedXref(value);
    }
    EndRecord();
    const bool recordHead = tag.startsWith(u'@');
    if (!(recordHead && value.isEmpty()))
        m_uidSeen = false;
    if (recordHead) {
        // Every record line starts a record: the report's per-record marks reset.
        m_report.IgnoriertList.Tag = 0;
        m_report.UebernommenList.Tag = 0;
        m_report.ErsetztList.Tag = 0;
        if (value.compare(u"INDI", Qt::CaseInsensitive) == 0) {
            m_person = NewPerson(tag);
            if (m_person)
                ++m_personCount;
        } else if (value.startsWith(QStringLiteral("NOTE "))) {
            m_record = RecordFor(QStringLiteral("NOTE"), tag);
            if (m_record)
                m_record->SetValueRaw(value.mid(5));
        } else if (!value.isEmpty()) {
            m_record = RecordFor(value, tag);
        }
        return;
    }
    if (tag == kHead && value.isEmpty()) {
        m_header = std::make_unique<TMyData>();
        m_header->SetTag(kHead);
        m_header->ValueKind = vkHeader;
        return;
    }
    if (tag == u"_PLAC") {
        TMyData* loc = AllData->NewRecord(QStringLiteral("_LOC"), AllData->NewFreeRecordId(QStringLiteral("_LOC")));
        if (loc) {
            loc->NewChild(u"NAME")->SetValueRaw(value);
            m_places.push_back({value, loc});
        }
        return;
    }
    if (tag == u"INDI") {
        // A person without an id is a person all the same: it gets a free id
        // once the whole file is read, as a repeated one does.
        m_person = NewPerson(QString());
        if (m_person)
            ++m_personCount;
        return;
    }
    if (tag == u"NOTE") {
        // "0 NOTE text": a note record without id, the text its value (the
        // lines below continue it).
        m_record = RecordFor(tag, QString());
        if (m_record)
            m_record->SetValueRaw(value);
        return;
    }
    if (!tag.startsWith(QStringLiteral("TRLR")))
        m_record = RecordFor(tag, value);
}

void GedcomImport::StoreLine(const GedcomReader& reader)
{
    const GedcomLine& line = reader.Line();
    if (line.Level < 0 || (line.Tag.isEmpty() && line.Value.isEmpty()))
        return;
    if (line.Level == 0) {
        StoreRecordLine(line.Tag, line.Value);
        return;
    }
    StoreBodyLineHere(line.Level, line.Tag, line.Value, &line.Value,
                      QStringView(line.Path.data(), qsizetype(line.Path.size())));
}

// A line below the record being read, stored on this thread.
void GedcomImport::StoreBodyLineHere(int level, QStringView tag, QStringView value, const QString* valueText,
                                     QStringView path)
{
    RecordTarget target{m_person, m_record, m_uidSeen};
    StoreBodyLine(target, level, tag, value, valueText, path);
    m_uidSeen = target.UidSeen;
    m_internetFiles += target.InternetFiles;
}

// A line below a record head.  Runs on worker threads too: it touches only
// the target's own tree and the shared-value tables (the header only when
// there is no target, which the calling thread stores itself).  valueText
// is the value's string when one is at hand (else one is made when needed).
void GedcomImport::StoreBodyLine(RecordTarget& target, int level, QStringView tag, QStringView valueView,
                                 const QString* valueText, QStringView path)
{
    TPerson* const person = target.Person;
    TMyData* const record = target.Record;
    QString prefixed;
    if (m_add) {
        prefixed = PrefixedXref(valueText ? *valueText : valueView.toString());
        valueView = prefixed;
        valueText = &prefixed;
    }
    // Tags are compared inline: a comparison with a tag of another length
    // costs nothing.
    const bool date = IsDateTag(tag);
    // The value: shared (a text of the shared value store), else own.
    QString own;
    const QString* shared = nullptr;
    if (IsSharedValue(tag, valueView))
        shared = SharedValue(valueView, valueText);
    else if (!date)
        own = valueText ? *valueText : valueView.toString();

    if (IsText(tag, u"FILE")) {
        own = NormaliseFileSeparators(shared ? *shared : own);
        shared = nullptr;
        if (IsWebFileAddress(own) || IsOnlineTreeMedia(own))
            ++target.InternetFiles;
    }
    if (!person && record) {
        if (date)
            shared = DisplayDate(valueView);
        AddLine(record, path, shared, own);
        // A media record that only names an online object.
        if ((IsText(tag, u"RIN") || IsText(tag, u"_OID")) && record->GetTag() == u"OBJE" &&
            record->GetValueByPath(u"FILE").isEmpty()) {
            const bool ownOid = IsText(tag, u"_OID") && level > 1 && record->HasChild(u"_OID");
            if (!ownOid)
                ++target.InternetFiles;
        }
        return;
    }
    if (!person) {
        if (m_header) {
            if (IsText(tag, u"DATE"))
                shared = DisplayDate(valueView);
            else if (date)
                own = valueText ? *valueText : valueView.toString();
            AddLine(m_header.get(), path, shared, own);
        }
        return;
    }
    // Only these change or test the value: the others point at a shared one.
    QString value;
    if (IsText(tag, u"EMAIL") || IsText(tag, u"_UID") || IsText(tag, u"RIN"))
        value = shared ? *shared : own;
    if (date) {
        AddLine(person, path, DisplayDate(valueView), own);
    } else if (IsText(tag, u"EMAIL")) {
        UndoubleAts(value);
        person->AddChildByPath(path, value);
    } else if (IsText(tag, u"_UID")) {
        if (level == 1 && value.isEmpty() && !target.UidSeen) {
            // An empty id names nobody: the person keeps the one it was
            // given, as without the line; emptied, the import would drop it
            // and the next read make yet another.
        } else if (!target.UidSeen) {
            person->SetValueByPath(path.toString(), value);
            person->UidMade = person->UidMade && level != 1;
            target.UidSeen = true;
        } else {
            person->AddChildByPath(path, value);
        }
    } else if (IsText(tag, u"RIN")) {
        person->SetValueByPath(path.toString(), value);
    } else {
        if (level == 1 && (IsText(tag, u"CHAN") || IsText(tag, u"_CREA"))) {
            // A person keeps one change and one creation stamp.
            const int i = person->Data->IndexOfChildTag(tag);
            if (i >= 0)
                person->Data->DeleteChildAt(i);
        }
        AddLine(person, path, shared, own);
    }
}

// Threads that store records while the file is read on: storing costs
// several times what reading does, and records do not depend on one another.
int RecordWorkerCount()
{
    if (GedcomImportWorkers >= 0)
        return GedcomImportWorkers;
    return std::min(CoreCount() - 1, 4);
}

// Stores batches of records on worker threads.
class RecordWorkers {
public:
    RecordWorkers(int count, const TNodeBlockHelper& blocks, std::function<void(RecordBatch&)> store)
        : m_blocks(blocks), m_store(std::move(store))
    {
        m_limit = size_t(count) * 4;
        // A thread the system refuses leaves the others to carry the load;
        // with none at all the caller reads in turn.
        try {
            for (int i = 0; i < count; ++i)
                m_threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
    }
    ~RecordWorkers() { Stop(); }

    int ThreadCount() const { return int(m_threads.size()); }

    // Waits while too many batches wait already, so that memory stays bounded.
    void Submit(std::unique_ptr<RecordBatch> batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_queue.size() < m_limit; });
        m_queue.push_back(std::move(batch));
        m_work.notify_one();
    }

    // A stored batch to fill again (its memory is kept), or null.
    std::unique_ptr<RecordBatch> TakeSpare()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_spare.empty())
            return nullptr;
        std::unique_ptr<RecordBatch> batch = std::move(m_spare.back());
        m_spare.pop_back();
        return batch;
    }

    // Returns when every batch handed over is stored.
    void Drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
    }

    // Stores what is left and ends the threads; a worker's failure (out of
    // memory) is passed on here.
    void Finish()
    {
        Stop();
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

    void Work()
    {
        const TNodeBlockHelper blocks(&m_blocks);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::unique_ptr<RecordBatch> batch = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
            m_done.notify_all();
            lock.unlock();
            try {
                if (!m_failed)
                    m_store(*batch);
            } catch (...) {
                std::lock_guard<std::mutex> errorLock(m_mutex);
                if (!m_error)
                    m_error = std::current_exception();
                m_failed = true;
            }
            batch->Clear();
            lock.lock();
            m_spare.push_back(std::move(batch));
            --m_busy;
            m_done.notify_all();
        }
    }

    const TNodeBlockHelper& m_blocks;
    std::function<void(RecordBatch&)> m_store;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<std::unique_ptr<RecordBatch>> m_queue;
    std::vector<std::unique_ptr<RecordBatch>> m_spare;
    size_t m_limit = 0;
    int m_busy = 0;
    bool m_stop = false;
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_error;
    std::vector<std::thread> m_threads;
};

void GedcomImport::StoreBatch(RecordBatch& batch)
{
    int internetFiles = 0;
    for (size_t k = batch.FirstRecord; k < batch.Records.size(); ++k) {
        RecordBatch::Record& r = batch.Records[k];
        for (size_t i = r.FirstLine; i < r.FirstLine + r.LineCount; ++i) {
            const PendingLine& line = batch.Lines[i];
            StoreBodyLine(r.Target, line.Level, batch.Tag(line), batch.Value(line), nullptr, batch.Path(line));
        }
        internetFiles += r.Target.InternetFiles;
        FitRecord(r.Target.Person, r.Target.Record);
    }
    m_workerInternetFiles += internetFiles;
}

// Reads the lines on a thread of its own, a batch of whole records at a
// time, while the calling thread stores the record lines and the workers
// the lines below them: reading is the longest of the three.
class LineReadAhead {
public:
    static constexpr size_t kBatchLines = 4096;

    LineReadAhead(GedcomReader& reader, RecordWorkers& pool, GedcomLineGate& gate)
        : m_reader(reader), m_pool(pool), m_gate(gate)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~LineReadAhead()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // The next batch, or null when the file is read (or the reading failed:
    // Finish passes the failure on).
    std::unique_ptr<RecordBatch> Next()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_done; });
        if (m_ready.empty())
            return nullptr;
        std::unique_ptr<RecordBatch> batch = std::move(m_ready.front());
        m_ready.pop_front();
        m_changed.notify_all();
        return batch;
    }

    // True when the file was read to its trailer line.
    bool Finish()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return m_trailer;
    }

    std::unique_ptr<RecordBatch> NewBatch()
    {
        if (auto spare = m_pool.TakeSpare())
            return spare;
        auto b = std::make_unique<RecordBatch>();
        b->Lines.reserve(kBatchLines + kBatchLines / 4);
        b->Text.reserve(kBatchLines * 48);
        return b;
    }

private:
    void Run()
    {
        try {
            m_trailer = ReadAll();
        } catch (...) {
            m_error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }

    bool ReadAll()
    {
        std::unique_ptr<RecordBatch> batch = NewBatch();
        m_reader.OnIgnoredLine = [&batch](qint64 lineNumber, const QString& raw) {
            batch->Ignored.push_back({lineNumber, raw});
        };
        while (m_reader.ReadGedcomLine()) {
            const GedcomLine& line = m_reader.Line();
            if (!m_gate.Passes(m_reader))
                continue;
            // A batch ends before a record line, so that no record spans two.
            if (line.Level == 0 && batch->Lines.size() >= kBatchLines) {
                batch->Position = m_reader.Position();
                if (!Hand(std::move(batch)))
                    return false;
                batch = NewBatch();
            }
            batch->Add(line);
        }
        batch->Position = m_reader.Position();
        Hand(std::move(batch));
        return m_gate.EndedOnTrailer();
    }

    // False when the reading is to stop.
    bool Hand(std::unique_ptr<RecordBatch> batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ready.size() < kAhead || m_stop; });
        if (m_stop)
            return false;
        m_ready.push_back(std::move(batch));
        m_changed.notify_all();
        return true;
    }

    static constexpr size_t kAhead = 8;
    GedcomReader& m_reader;
    RecordWorkers& m_pool;
    GedcomLineGate& m_gate;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<RecordBatch>> m_ready;
    bool m_done = false;
    bool m_stop = false;
    bool m_trailer = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

// The record lines are stored here, in file order; the lines below them go
// to the workers a batch of whole records at a time.
bool GedcomImport::ReadRecordsInParallel(GedcomReader& reader, int workers)
{
    RecordWorkers pool(workers, m_nodeBlocks, [this](RecordBatch& b) { StoreBatch(b); });
    if (pool.ThreadCount() == 0)
        return ReadRecordsInTurn(reader);
    const auto onIgnoredLine = reader.OnIgnoredLine;
    bool trailer = false;
    {
        LineReadAhead ahead(reader, pool, m_gate);
        std::unique_ptr<RecordBatch> batch;
        m_beforeContinuing = [&] {
            // Every earlier line of the record must be stored first: those
            // with the workers, then those of this batch.
            pool.Drain();
            StoreBatch(*batch);
            batch->FirstRecord = batch->Records.size();
        };
        bool first = true;
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        while ((batch = ahead.Next())) {
            for (const auto& [lineNumber, raw] : batch->Ignored)
                onIgnoredLine(lineNumber, raw);
            RecordBatch::Record* current = nullptr;
            auto startRecord = [&](size_t firstLine) {
                current = nullptr;
                if (!m_person && !m_record)
                    return;
                batch->Records.push_back({RecordTarget{m_person, m_record, m_uidSeen}, firstLine, 0});
                current = &batch->Records.back();
            };
            // The record line the header reader stopped on is stored already.
            if (first)
                startRecord(0);
            first = false;
            for (size_t i = 0; i < batch->Lines.size(); ++i) {
                const PendingLine& line = batch->Lines[i];
                if (line.Level == 0) {
                    current = nullptr;
                    const QStringView value = batch->Value(line);
                    StoreRecordLine(batch->Tag(line).toString(), value.isEmpty() ? QString() : value.toString());
                    startRecord(i + 1);
                } else if (current) {
                    ++current->LineCount;
                } else {
                    // The header's lines, and those outside any record.
                    StoreBodyLineHere(line.Level, batch->Tag(line), batch->Value(line), nullptr, batch->Path(line));
                }
            }
            const qint64 position = batch->Position;
            pool.Submit(std::move(batch));
            m_largePages.Advise();
            // The progress window lets events through, whose handlers may
            // read the data: only while no worker changes it, now and then.
            if (sinceProgress.elapsed() >= 250) {
                pool.Drain();
                Ui().ProgressSetPosition(position);
                sinceProgress.restart();
            }
        }
        m_beforeContinuing = nullptr;
        trailer = ahead.Finish();
    }
    reader.OnIgnoredLine = onIgnoredLine;
    pool.Finish();
    m_internetFiles += m_workerInternetFiles;
    return trailer;
}

bool GedcomImport::ReadRecordsInTurn(GedcomReader& reader)
{
    m_storingInTurn = true;
    qint64 lines = 0;
    while (reader.ReadGedcomLine()) {
        if (!m_gate.Passes(reader))
            continue;
        StoreLine(reader);
        if ((++lines & 0x3F) == 0) {
            m_largePages.Advise();
            if ((lines & 0x3FFF) == 0)
                Ui().ProgressSetPosition(reader.Position());
        }
    }
    return m_gate.EndedOnTrailer();
}

void GedcomImport::ReadRecords(GedcomReader& reader)
{
    // The media of an added file are looked for as each record ends: in turn.
    const int workers = m_otherFolder ? 0 : RecordWorkerCount();
    const bool trailer = workers > 0 ? ReadRecordsInParallel(reader, workers) : ReadRecordsInTurn(reader);
    EndRecord();
    Ui().ProgressSetPosition(reader.Position());
    if (!trailer) {
        m_report.SonstigesList.Add(TranslateKey(QStringLiteral("PrematureEOF")));
        m_premature = true;
    }
    reader.Close();
}

// The repeated records get free ids, and the report says so; the links that
// name the id both records had are settled (LinkCheck.h).
void GedcomImport::RenumberRepeatedRecords()
{
    if (m_repeated.empty())
        return;
    // The new ids of each type in one go, and the list entries moved in one
    // walk: a file of thousands of records under one id stays linear.
    qsizetype persons = 0;
    for (const RepeatedRecord& r : m_repeated)
        persons += r.Person ? 1 : 0;
    const QStringList personIds = AllData->NewFreeRecordIds(QStringLiteral("INDI"), persons);
    const QStringList familyIds =
        AllData->NewFreeRecordIds(QStringLiteral("FAM"), qsizetype(m_repeated.size()) - persons);
    TIdChanges personChanges, familyChanges;
    qsizetype nextPerson = 0, nextFamily = 0;
    for (RepeatedRecord& r : m_repeated) {
        const QString& newId = r.Person ? personIds[nextPerson++] : familyIds[nextFamily++];
        if (r.Person) {
            const QString autoRin = QStringLiteral("ZQ:") + StripXrefAts(r.Provisional);
            r.Person->SetXrefId(newId);
            if (r.Person->GetValueByPath(u"RIN") == autoRin)
                r.Person->SetValueByPath(QStringLiteral("RIN"), QStringLiteral("ZQ:") + StripXrefAts(newId));
            personChanges.Add(r.Provisional, newId);
        } else {
            r.Family->SetXrefId(newId);
            familyChanges.Add(r.Provisional, newId);
        }
        if (r.Id.isEmpty())
            m_report.ErsetztList.Add(TranslateKeyText(QStringLiteral("RecordWithoutId"), newId));
        else
            m_report.ErsetztList.Add(TranslateKeyText2(QStringLiteral("RepeatedRecordId"), r.Id, newId));
    }
    AllData->RenameRecordEntries(QStringLiteral("INDI"), personChanges);
    AllData->RenameRecordEntries(QStringLiteral("FAM"), familyChanges);
    // Families first: a person's family lines may then name a new family.
    // A record that had no id shares its links with no other.
    for (const RepeatedRecord& r : m_repeated)
        if (r.Family && !r.Id.isEmpty())
            SettleRenumberedFamilyLinks(r.Family, r.Id);
    for (const RepeatedRecord& r : m_repeated)
        if (r.Person && !r.Id.isEmpty())
            SettleRenumberedPersonLinks(r.Person, r.Id);
}

void GedcomImport::ReportHeader()
{
    if (!m_header)
        return;
    const QString submId = m_header->GetValueByPath(u"SUBM");
    TMyData* subm = submId.isEmpty() ? nullptr : AllData->GetRecord(QStringLiteral("SUBM"), submId);
    if (!subm) {
        if (TRecordList* list = AllData->GetRecordList(QStringLiteral("SUBM")); list && list->Count() > 0) {
            subm = list->RecordAt(0);
            if (!subm->GetXrefId().isEmpty())
                m_header->SetValueByPath(u"SUBM", subm->GetXrefId());
        }
    }
    if (m_info.CreationDate.isEmpty() && subm) {
        const QString date = subm->GetValueByPath(u"CHAN.DATE");
        if (!date.isEmpty()) {
            m_info.CreationDate = date;
            ReportLine(m_report.AllgemeinList, QStringLiteral("CreationDate"), date);
        }
    }
    if (subm) {
        const QString name = subm->GetValueByPath(u"NAME");
        if (!name.isEmpty()) {
            m_report.AllgemeinList.Add(QString());
            ReportLine(m_report.AllgemeinList, QStringLiteral("SUBM"), name);
        }
    }
    for (QStringView tag : {u"NOTE", u"COPR"}) {
        const QString text = m_header->GetValueByPath(tag);
        if (text.isEmpty())
            continue;
        m_report.AllgemeinList.Add(QString());
        m_report.AllgemeinList.Add(TranslateKey(tag.toString()) + u':');
        for (const QString& l : text.split(QStringLiteral("\r\n")))
            m_report.AllgemeinList.Add(l);
    }
}

void GedcomImport::TakeHeaderRecord()
{
    if (!m_header)
        return;
    if (!m_add) {
        AllData->AddRecord(kHead, kHead, m_header.release());
        return;
    }
    const QString newNote = m_header->GetValueByPath(u"NOTE");
    const QString newCopr = m_header->GetValueByPath(u"COPR");
    m_header.reset();
    if (!newNote.isEmpty()) {
        if (m_oldNote.isEmpty() || newNote.contains(m_oldNote))
            AllData->SetHeaderNote(newNote);
        else if (!m_oldNote.contains(newNote))
            AllData->SetHeaderNote(JoinNonEmpty(m_oldNote, newNote, QStringLiteral("\r\n\r\n")));
    }
    if (!newCopr.isEmpty() && newCopr != m_oldCopr)
        AllData->SetCopyright(JoinNonEmpty(m_oldCopr, newCopr, QStringLiteral(" ; ")));
}

namespace {

// The every-file steps on one person, in their order; true when its
// godparents are named by xref (replaced once every name is normalised).
void RemoveEmptyLinesOf(TMyData* record)
{
    if (!ImportHooks.RemoveEmptyLines)
        return;
    const int removed = ImportHooks.RemoveEmptyLines(record);
    ImportChangeCount += removed;
    NoteImportChanges(record, TImportChangeKind::EmptyLines, removed);
}

bool RunPersonSteps(TPerson* p, const TImportDialect* dialect, const QString& sourceId, TImportReportList* notices)
{
    TImportChangeScope dialectChanges;
    RunDialectNormaliser(dialect, p, notices);
    dialectChanges.Done(p->Data, TImportChangeKind::Other);
    NormalizeNames(p, sourceId);
    p->RebuildChildList();
    const bool godparents = p->GetGodparents().contains(u'@');
    TImportChangeScope addresses;
    NormalizeAddresses(p);
    addresses.Done(p->Data, TImportChangeKind::Addresses);
    TImportChangeScope sourceLinks;
    NormalizeSourceLinks(p);
    sourceLinks.Done(p->Data, TImportChangeKind::SourceLinks);
    RemoveEmptyLinesOf(p->Data);
    return godparents;
}

// The steps of one person or family touch only its own lines; they read the
// families, the place records and the person store, which stay as they are.
// So do the normalisers of most dialects (DialectRunsOnWorkers), with their
// report lines and deleted families left to the main thread in file order;
// not the open data a file is added to (its lines may be held by others'
// godparent and witness lists): that runs in order on the main thread, as
// do small files.
bool StepsMayRunInParallel(const TImportDialect* dialect, bool adding, size_t count)
{
    return !adding && DialectRunsOnWorkers(dialect) && count >= GedcomPassParallelMinimum;
}

// A residence with a value gets it as its place, and a changed place value
// updates the program-wide place index: such a record is left to the main
// thread.
bool NeedsMainThread(const TMyData* root)
{
    for (const TMyData::Entry& e : root->Children())
        if (e.Node && IsText(e.Node->GetTag(), u"RESI") && !e.Node->GetValue().isEmpty())
            return true;
    return false;
}

// A record's report lines, which may have been written on a worker: they
// join the list in file order, as what the record does beyond itself does.
void AddInFileOrder(TImportReportList* list, TImportReportList&& own)
{
    if (own.IsEmpty())
        return;
    RunBeyondRecord([list, lines = std::move(own.Lines)] {
        for (const QString& line : lines)
            list->Add(line);
    });
}

// Where the rules of a pass's records count in the report's order.
constexpr qint64 kPersonPosition = qint64(1) << 40;
constexpr qint64 kOwnPlacesPosition = qint64(2) << 40;
constexpr qint64 kFamilyPosition = qint64(3) << 40;
constexpr qint64 kAfterPasses = qint64(4) << 40;

// Runs step(i) for the records [0, n) of a dialect's pass in file order as
// far as it can be seen: the records that must run on the main thread
// (serial[i]) run there in turn, each after the records before it are done
// and before those after it begin; the stretches between go to the
// workers, and what their rules do beyond their records (RunBeyondRecord)
// follows on this thread in file order.  The change counts and rule
// tallies of the workers are added to this thread's.
template <typename Step>
void RunDialectPass(size_t n, const std::vector<char>& serial, Step step)
{
    std::mutex lock;
    std::vector<TRuleTally> shares;
    qint32 changes = 0;
    auto stretch = [&](size_t begin, size_t end) {
        if (end - begin < GedcomPassParallelMinimum / 2) {
            for (size_t i = begin; i < end; ++i)
                step(i);
            return;
        }
        std::vector<std::vector<std::function<void()>>> kept(end - begin);
        ForRanges(
            end - begin,
            [&](size_t b, size_t e) {
                // This thread's own tally waits while the range is counted apart.
                TRuleTally own = TakeRuleChanges();
                const qint32 before = ImportChangeCount;
                KeepBeyondRecordActions(true);
                for (size_t i = begin + b; i < begin + e; ++i) {
                    step(i);
                    kept[i - begin] = TakeBeyondRecordActions();
                }
                KeepBeyondRecordActions(false);
                TRuleTally share = TakeRuleChanges(std::move(own));
                const qint32 counted = ImportChangeCount - before;
                ImportChangeCount = before;
                std::lock_guard<std::mutex> guard(lock);
                shares.push_back(std::move(share));
                changes += counted;
            },
            std::max<size_t>(1, GedcomPassParallelMinimum / 16));
        RunKeptActions(kept);
    };
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!serial[i])
            continue;
        stretch(start, i);
        step(i);
        start = i + 1;
    }
    stretch(start, n);
    ImportChangeCount += changes;
    for (TRuleTally& share : shares)
        AddRuleChanges(std::move(share));
}

}  // namespace

void GedcomImport::PersonPass()
{
    auto progressBegin = [](qint64 total) {
        Ui().ProgressBegin(TranslateKey(QStringLiteral("PostProcessing")));
        Ui().ProgressSetTotal(total);
        Ui().ProgressSetPass(1, 2);
    };
    const QString& sourceId = m_info.SourceId;
    std::vector<TPerson*> persons;
    std::vector<char> godparents;
    const size_t expected = size_t(std::max(0, AllData->PersonCount()));
    if (m_dialect && StepsMayRunInParallel(m_dialect, m_add, expected)) {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            persons.push_back(p);
        m_listedPersons = qint64(persons.size());
        progressBegin(m_listedPersons);
        const size_t n = persons.size();
        godparents.assign(n, 0);
        std::vector<char> serial(n, 0);
        ForRanges(n, [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i)
                serial[i] = NeedsMainThread(persons[i]->Data) || DialectNeedsMainThread(m_dialect, persons[i]->Data);
        });
        RunDialectPass(n, serial, [&](size_t i) {
            SetRulePosition(kPersonPosition + qint64(i));
            TImportReportList notices;
            godparents[i] = RunPersonSteps(persons[i], m_dialect, sourceId, &notices);
            AddInFileOrder(&m_report.SonstigesList, std::move(notices));
        });
        Ui().ProgressSetPosition(m_listedPersons);
    } else if (StepsMayRunInParallel(m_dialect, m_add, expected)) {
        // The user interface may look at the data while it is updated: not
        // while the workers run.
        progressBegin(qint64(expected));
        // The walk over the list is slow, a cache miss per person: the
        // workers start on the persons walked so far.  The reserved vector
        // never moves while they read it.
        persons.reserve(expected);
        godparents.assign(expected, 0);
        std::vector<char> later(expected, 0);
        std::atomic<qint32> changes{0};
        std::mutex sharesLock;
        std::vector<TRuleTally> shares;
        TPerson* p = FirstPerson(PersonListAnchor);
        RunInChunks(
            expected, 512,
            [&](auto ready) {
                for (; p && persons.size() < expected; p = p->Next) {
                    persons.push_back(p);
                    if ((persons.size() & 0x1FF) == 0)
                        ready(persons.size());
                }
                ready(persons.size());
            },
            [&](size_t begin, size_t end) {
                // The change count and the listed changes are per thread;
                // each chunk's share is added up.
                TRuleTally own = TakeRuleChanges();
                const qint32 before = ImportChangeCount;
                for (size_t i = begin; i < end; ++i) {
                    SetRulePosition(kPersonPosition + qint64(i));
                    if (NeedsMainThread(persons[i]->Data))
                        later[i] = 1;
                    else
                        godparents[i] = RunPersonSteps(persons[i], nullptr, sourceId, nullptr);
                }
                changes += ImportChangeCount - before;
                ImportChangeCount = before;
                TRuleTally share = TakeRuleChanges(std::move(own));
                std::lock_guard<std::mutex> guard(sharesLock);
                shares.push_back(std::move(share));
            });
        ImportChangeCount += changes;
        // Persons beyond the store's count, if any, follow on this thread.
        for (; p; p = p->Next)
            persons.push_back(p);
        m_listedPersons = qint64(persons.size());
        godparents.resize(persons.size(), 0);
        later.resize(persons.size(), 1);
        for (size_t i = 0; i < persons.size(); ++i) {
            if (!later[i])
                continue;
            SetRulePosition(kPersonPosition + qint64(i));
            godparents[i] = RunPersonSteps(persons[i], m_dialect, sourceId, &m_report.SonstigesList);
        }
        // Only now: what this thread lists is the first of its own records
        // in file order, not cut off by what the workers listed.
        for (TRuleTally& share : shares)
            AddRuleChanges(std::move(share));
        Ui().ProgressSetPosition(m_listedPersons);
    } else {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            persons.push_back(p);
        m_listedPersons = qint64(persons.size());
        progressBegin(m_listedPersons);
        godparents.assign(persons.size(), 0);
        for (size_t i = 0; i < persons.size(); ++i) {
            SetRulePosition(kPersonPosition + qint64(i));
            godparents[i] = RunPersonSteps(persons[i], m_dialect, sourceId, &m_report.SonstigesList);
            if (((i + 1) & 0x3FF) == 0)
                Ui().ProgressSetPosition(qint64(i + 1));
        }
    }

    // Godparents named by xref get the display names once every name is in
    // the program's form (a person later in the list is not yet otherwise).
    QHash<const TPerson*, QString> names;
    for (size_t i = 0; i < persons.size(); ++i) {
        if (!godparents[i])
            continue;
        TPerson* p = persons[i];
        const QString text = p->GetGodparents();
        const QString replaced = ReplaceGodparentXrefs(text, &names);
        if (replaced != text)
            p->SetGodparents(replaced);
    }
    Ui().ProgressEnd();
}

void GedcomImport::OwnPlaceRecords()
{
    // The program's own files: place records whose place is gone.
    if (m_info.SourceId != u"WZK" || !m_dialect || !m_dialect->Normalizers[0])
        return;
    SetRulePosition(kOwnPlacesPosition);
    TRecordList* list = AllData->GetRecordList(QStringLiteral("_LOC"));
    if (!list)
        return;
    std::vector<TMyData*> records;
    for (int i = 0; i < list->Count(); ++i)
        records.push_back(list->RecordAt(i));
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        TImportChangeScope changes;
        const bool remove = ((*it)->*(m_dialect->Normalizers[0]))();
        changes.Done(*it, TImportChangeKind::Other);
        if (remove)
            delete *it;
    }
}

void GedcomImport::PlaceRecords()
{
    if (m_places.empty())
        return;
    m_report.ErsetztList.Add(
        TranslateKeyCount(QStringLiteral("GedcomPlacLocConversion"), qint64(m_places.size())));
    std::stable_sort(m_places.begin(), m_places.end(),
                     [](const PlaceEntry& a, const PlaceEntry& b) { return CompareLocaleNoCase(a.Name, b.Name) < 0; });
}

// Every PLAC below the root whose value names a "_PLAC" place record gets
// its link and coordinates.
void GedcomImport::ApplyPlaces(TMyData* root)
{
    std::vector<TMyData*> stack{root};
    while (!stack.empty()) {
        TMyData* node = stack.back();
        stack.pop_back();
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            if (TMyData* c = node->GetChild(i))
                stack.push_back(c);
        if (node == root || node->GetTag() != u"PLAC" || node->GetValue().isEmpty())
            continue;
        const auto it = std::lower_bound(m_places.begin(), m_places.end(), node->GetValue(),
                                         [](const PlaceEntry& e, const QString& v) { return CompareLocaleNoCase(e.Name, v) < 0; });
        if (it == m_places.end() || CompareLocaleNoCase(it->Name, node->GetValue()) != 0)
            continue;
        TMyData* loc = it->Location;
        node->SetValueByPath(u"_LOC", loc->GetXrefId());
        node->DeleteByPath(u"MAP");
        if (loc->HasPathThroughLinks(u"MAP.LATI"))
            node->SetValueByPath(u"MAP.LATI", loc->GetValueByPath(u"MAP.LATI"));
        if (loc->HasPathThroughLinks(u"MAP.LONG"))
            node->SetValueByPath(u"MAP.LONG", loc->GetValueByPath(u"MAP.LONG"));
    }
}

void GedcomImport::PlacesOfPersons()
{
    TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"));
    Ui().ProgressBegin(TranslateKey(QStringLiteral("PostProcessing")));
    Ui().ProgressSetTotal(qint64(families ? families->Count() : 0) + m_listedPersons);
    Ui().ProgressSetPass(2, 2);
    if (m_places.empty())
        return;
    qint64 n = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        ApplyPlaces(p->Data);
        if ((++n & 0x3FF) == 0)
            Ui().ProgressSetPosition(n);
    }
}

// The steps on one family; true when its dialect's normaliser removed it
// (on a worker the removal follows on the main thread in file order).
bool GedcomImport::FamilySteps(TMyData* fam, TImportReportList* notices)
{
    if (!m_places.empty())
        ApplyPlaces(fam);
    TImportChangeScope addresses;
    fam->NormalizeAddresses();
    addresses.Done(fam, TImportChangeKind::Addresses);
    TImportChangeScope sourceLinks;
    fam->NormalizeSourceLinks();
    sourceLinks.Done(fam, TImportChangeKind::SourceLinks);
    TImportChangeScope dialectChanges;
    const bool remove = RunDialectNormaliser(m_dialect, fam, notices);
    dialectChanges.Done(fam, TImportChangeKind::Other);
    if (remove) {
        // Listed first: off the workers the family goes at once.
        ++ImportChangeCount;
        NoteImportChanges(fam, TImportChangeKind::RecordRemoved, 1);
        RunBeyondRecord([fam] { DeleteFamilyRecord(fam); });
        return true;
    }
    RemoveEmptyLinesOf(fam);
    return false;
}

void GedcomImport::FamilyPass()
{
    TRecordList* list = AllData->GetRecordList(QStringLiteral("FAM"));
    if (list) {
        std::vector<TMyData*> families;
        families.reserve(size_t(list->Count()));
        for (int i = 0; i < list->Count(); ++i)
            families.push_back(list->RecordAt(i));
        std::reverse(families.begin(), families.end());
        if (m_dialect && StepsMayRunInParallel(m_dialect, m_add, families.size())) {
            const size_t n = families.size();
            std::vector<char> serial(n, 0);
            ForRanges(n, [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i)
                    serial[i] = NeedsMainThread(families[i]) || DialectNeedsMainThread(m_dialect, families[i]);
            });
            RunDialectPass(n, serial, [&](size_t i) {
                SetRulePosition(kFamilyPosition + qint64(i));
                TImportReportList notices;
                (void)FamilySteps(families[i], &notices);
                AddInFileOrder(&m_report.SonstigesList, std::move(notices));
            });
            Ui().ProgressSetPosition(m_listedPersons + qint64(n));
        } else if (StepsMayRunInParallel(m_dialect, m_add, families.size())) {
            std::vector<char> later(families.size(), 0);
            std::atomic<qint32> changes{0};
            std::mutex sharesLock;
            std::vector<TRuleTally> shares;
            RunInChunks(
                families.size(), 512, [&](auto ready) { ready(families.size()); },
                [&](size_t begin, size_t end) {
                    TRuleTally own = TakeRuleChanges();
                    const qint32 before = ImportChangeCount;
                    for (size_t i = begin; i < end; ++i) {
                        SetRulePosition(kFamilyPosition + qint64(i));
                        if (NeedsMainThread(families[i]))
                            later[i] = 1;
                        else
                            (void)FamilySteps(families[i], &m_report.SonstigesList);
                    }
                    changes += ImportChangeCount - before;
                    ImportChangeCount = before;
                    TRuleTally share = TakeRuleChanges(std::move(own));
                    std::lock_guard<std::mutex> guard(sharesLock);
                    shares.push_back(std::move(share));
                });
            ImportChangeCount += changes;
            for (size_t i = 0; i < families.size(); ++i) {
                if (!later[i])
                    continue;
                SetRulePosition(kFamilyPosition + qint64(i));
                (void)FamilySteps(families[i], &m_report.SonstigesList);
            }
            for (TRuleTally& share : shares)
                AddRuleChanges(std::move(share));
            Ui().ProgressSetPosition(m_listedPersons + qint64(families.size()));
        } else {
            qint64 n = m_listedPersons;
            for (size_t i = 0; i < families.size(); ++i) {
                TMyData* fam = families[i];
                SetRulePosition(kFamilyPosition + qint64(i));
                if (FamilySteps(fam, &m_report.SonstigesList))
                    continue;
                if ((++n & 0x3FF) == 0)
                    Ui().ProgressSetPosition(n);
            }
        }
    }
    Ui().ProgressEnd();
    SetRulePosition(kAfterPasses);
    RunRecordTypeSteps(m_dialect, &m_report.SonstigesList);
}

// The writer leaves empty lines out: they go from every other record too
// (sources, repositories, notes ...), so that a written file reads back to
// the same data.  The header record is not written from its lines.
void GedcomImport::OtherRecordsEmptyLines()
{
    if (!ImportHooks.RemoveEmptyLines)
        return;
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        const QString& type = AllData->RecordTypeAt(t);
        if (type == u"INDI" || type == u"FAM" || type == kHead)
            continue;
        TRecordList* list = AllData->RecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            if (TMyData* record = list->RecordAt(i))
                RemoveEmptyLinesOf(record);
    }
}

void GedcomImport::SourcesWithoutTitle()
{
    TRecordList* list = AllData->GetRecordList(QStringLiteral("SOUR"));
    if (!list)
        return;
    for (int i = 0; i < list->Count(); ++i) {
        TMyData* s = list->RecordAt(i);
        if (s && !s->HasChild(u"TITL") && !s->HasChild(u"ABBR"))
            s->NewChild(u"ABBR")->SetValueRaw(QStringLiteral("."));
    }
}

void GedcomImport::ReportCorrections()
{
    if (ImportChangeCount <= 0)
        return;
    const QString name = GetDialectReportName(m_info.SourceId, m_info.ProductName);
    m_report.ErsetztList.Add(name.isEmpty() ? TranslateKey(QStringLiteral("GeneralGedcomOptimizations"))
                                            : TranslateKeyText(QStringLiteral("OptimizedGedcomImport"), name));
    m_report.ErsetztList.Add(TranslateKeyCount(QStringLiteral("CorrectionsMade"), ImportChangeCount));
    // What each rule of the dialect's tables changed.
    for (const QString& line : RuleChangeLines(ImportChangeCount))
        m_report.ErsetztList.Add(line);
    // Then the corrections one by one, where and what, so that they can be
    // looked at in the file.
    const QStringList listed = ImportChangeLines(ImportChangeCount);
    if (!listed.isEmpty())
        m_report.ErsetztList.Add(QString());
    for (const QString& line : listed)
        m_report.ErsetztList.Add(line);
}

// Early end and internet files; false when the user did not keep the persons
// of a file that ended early.
bool GedcomImport::ClosingQuestions()
{
    if (m_premature && !m_quiet) {
        bool keep = m_earlyEndAccepted;
        if (!keep) {
            const QString key = QStringLiteral("PrematureEOF");
            ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONWARNING, key);
            const QString q = QStringLiteral("SomePersonsLoadedUseThemAnyway");
            keep = m_personCount > 0 &&
                   ShowMessageBox(TranslateKeyCount(q, m_personCount), MB_YESNO | MB_ICONQUESTION, q) == IDYES;
        }
        if (keep) {
            m_premature = false;
            if (ImportHooks.CheckRecords && ImportHooks.CheckRecords(&m_report.SonstigesList) > 0)
                SetDataModified(true);
        }
    }
    if (m_internetFiles > 0 && !m_quiet) {
        const QString q = QStringLiteral("XInternetFilesDownloadNow");
        if (ShowMessageBox(TranslateKeyCount(q, m_internetFiles), MB_YESNO | MB_ICONQUESTION, q) == IDYES &&
            ImportHooks.DownloadMediaFiles) {
            // A folder named after the file with ".pics", beside it.
            const QFileInfo fi(m_fileName);
            const QString folder = fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral(".pics");
            Ui().ProgressBegin(TranslateKey(QStringLiteral("DownloadFiles")));
            QDir().mkpath(folder);
            const int downloaded = ImportHooks.DownloadMediaFiles(folder, &m_report.SonstigesList);
            Ui().ProgressEnd();
            const QString n = QStringLiteral("XofYFilesDownloaded");
            ShowMessageBox(TranslateKeyIntIntText(n, m_internetFiles, downloaded, QDir::toNativeSeparators(folder)), MB_OK,
                           n);
            if (downloaded > 0)
                SetDataModified(true);
        }
    }
    return !m_premature;
}

void GedcomImport::ClosingNotice()
{
    TOptions& o = Options();
    if (!m_quiet && o.ShowGedcomReport) {
        if (!m_premature && ImportHooks.ShowImportReport)
            ImportHooks.ShowImportReport();
        return;
    }
    if (!o.Info)
        return;
    QString text;
    auto line = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            text += TranslateKey(QString::fromLatin1(key)) + QStringLiteral(": ") + value + QStringLiteral("\r\n");
    };
    line("OriginalFileName", m_info.OriginalFileName);
    line("OriginProgram", m_info.ProductName);
    line("CreationDate", m_info.CreationDate);
    UiMessage msg;
    msg.key = QStringLiteral("xPersonsLoaded");
    msg.text = text + QStringLiteral("\r\n") + TranslateKeyCount(msg.key, m_personCount);
    msg.flags = MB_OK | MB_ICONINFORMATION;
    msg.dontShowAgainKey = QStringLiteral("Info");
    bool dontShowAgain = false;
    Ui().ShowMessage(msg, &dontShowAgain);
    if (dontShowAgain) {
        o.Info = false;
        WriteOptionNow(&TOptions::Info);
    }
}

// A file without persons, and a file that ends early unless the user takes
// its persons, are refused here, before anything of the open data changes.
bool GedcomImport::AcceptRecords()
{
    GedcomRecordsPeek peek;
    if (!PeekGedcomRecords(m_fileName, &peek)) {
        if (!m_quiet)
            ShowCouldNotOpenFile(m_fileName);
        return false;
    }
    if (!peek.Trailer) {
        // Quiet, a cut file is never kept.
        if (m_quiet)
            return false;
        const QString key = QStringLiteral("PrematureEOF");
        ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONWARNING, key);
        const QString q = QStringLiteral("SomePersonsLoadedUseThemAnyway");
        m_earlyEndAccepted = peek.Persons > 0 &&
                             ShowMessageBox(TranslateKeyCount(q, peek.Persons), MB_YESNO | MB_ICONQUESTION, q) == IDYES;
        return m_earlyEndAccepted;
    }
    if (peek.Persons == 0) {
        if (!m_quiet) {
            const QString key = QStringLiteral("GedcomFileWithoutPersons");
            ShowMessageBox(TranslateKeyText(key, m_fileName), MB_OK | MB_ICONWARNING, key);
        }
        return false;
    }
    return true;
}

bool GedcomImport::Run()
{
    ImportChangeCount = 0;
    ResetRuleChanges();
    BusyScope busy;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("LoadFile")));
    if (m_add && AllData) {
        AllData->ComputeIdPadding();
        m_oldNote = AllData->GetHeaderNote();
        m_oldCopr = AllData->GetCopyright();
    }

    // Read in blocks: the whole file in memory would add its size to the
    // peak of a large import.
    GedcomReader reader;
    if (!reader.OpenFile(m_fileName)) {
        Ui().ProgressEnd();
        if (!m_quiet)
            ShowCouldNotOpenFile(m_fileName);
        return false;
    }
    reader.OnIgnoredLine = [this](qint64 lineNumber, const QString& raw) {
        m_report.IgnoriertList.Add(TranslateKeyInt(QStringLiteral("UncorrectLineFound"), lineNumber));
        m_report.IgnoriertList.Add(raw);
        m_report.IgnoriertList.Add(QString());
    };
    Ui().ProgressSetTotal(reader.SourceSize());

    GedcomHeaderOptions options;
    options.Quiet = m_quiet;
    options.AddMode = m_add;
    options.FileName = m_fileName;
    options.ExistingPersons = AllData->PersonCount();
    options.Translate = &TranslateKey;
    options.StoreLine = [this](GedcomReader& r) {
        // The header reader learns the source id while it reads; two reading
        // rules depend on it.
        m_pcAhnen = r.SourceId() == u"PCAHNEN";
        // The line it stops on is the first after the header.
        if (r.Level() == 0)
            m_gate.HeaderRead = m_header != nullptr;
        if (m_gate.Passes(r))
            StoreLine(r);
    };
    DetectGedcomEncoding(reader, m_info);
    // Nothing is stored before the header is found and the open data is
    // cleared: a file refused here leaves the open data as it was.
    GedcomHeaderOptions findOptions = options;
    findOptions.StoreLine = nullptr;
    if (!FindGedcomHeader(reader, m_info, findOptions)) {
        Ui().ProgressEnd();
        return false;
    }
    // The header's refusals are decided before anything of the open data
    // (persons, file name, modified state) is touched.
    GedcomHeaderPeek peek;
    if (!PeekGedcomHeader(m_fileName, &peek)) {
        Ui().ProgressEnd();
        if (!m_quiet)
            ShowCouldNotOpenFile(m_fileName);
        return false;
    }
    if (!AcceptGedcomVersion(peek.Version, options) || !AcceptRecords()) {
        Ui().ProgressEnd();
        return false;
    }
    options.VersionAccepted = true;

    const QFileInfo fi(m_fileName);
    m_report.AllgemeinList.Add(TranslateKey(QStringLiteral("FileName")) + QStringLiteral(": ") + fi.fileName());
    m_report.AllgemeinList.Add(TranslateKey(QStringLiteral("FilePath")) + QStringLiteral(": ") +
                               QDir::toNativeSeparators(fi.absolutePath()));
    m_report.AllgemeinList.Add(QString());

    if (!m_add) {
        // Read beside the open data, which stays until the file is taken.
        m_setAside = std::make_unique<TSetAsideData>();
        AllData->SetSubmitter(QString());
        StartPersonKind = 0;
        StartPerson = nullptr;
        ColorRootPerson = nullptr;
    } else {
        m_oldSubmitter = AllData->GetSubmitterId();
        m_tail = LastPerson(PersonListAnchor);
        m_otherFolder = !CurrentFileName.isEmpty() && !SamePath(QFileInfo(CurrentFileName).absolutePath(), fi.absolutePath());
    }
    if (!m_add || !PersonListAnchor)
        CurrentFileName = m_fileName;

    // Dates read from now on take the form the GEDCOM date options name.
    const QString sep = ReadOptionNow(&TOptions::GedcomDateSeparator);
    const QString pattern = ReadOptionNow(&TOptions::GedcomShortDateFormat);
    SetProgramDateFormat(pattern.isEmpty() ? SystemShortDateFormat() : pattern,
                         sep.isEmpty() ? SystemDateSeparator() : sep.at(0));

    StoreLine(reader);  // the line the header search stands on
    // The whole header in the set it names, the lines before CHAR too.
    UseHeaderCharset(reader, m_info, peek);
    if (!ReadGedcomHeader(reader, m_info, options)) {
        Ui().ProgressEnd();
        return false;
    }
    GedcomSourceId = m_info.SourceId;
    GedcomProductName = m_info.ProductName;
    GedcomCharsetText = m_info.CharsetText;
    GedcomSourceVersion = m_info.SourceVersion;
    for (const QString& l : m_info.GeneralLines)
        m_report.AllgemeinList.Add(l);
    for (const QString& l : m_info.OtherLines)
        m_report.SonstigesList.Add(l);
    m_dialect = SelectImportDialect(m_info.SourceId);
    ImportFromThisVersion = m_info.SourceId == u"WZK" && m_info.SourceVersion.trimmed() == ProgramVersionText();
    m_pcAhnen = m_info.SourceId == u"PCAHNEN";

    // The header reader stops on the first record line (already stored).
    ReadRecords(reader);
    RenumberRepeatedRecords();
    m_dates.Clear();

    ReportHeader();
    TakeHeaderRecord();
    if (ImportHooks.ReplaceLocNoteLinks)
        ImportHooks.ReplaceLocNoteLinks();

    PersonPass();
    OwnPlaceRecords();
    PlaceRecords();
    PlacesOfPersons();
    FamilyPass();
    OtherRecordsEmptyLines();
    SourcesWithoutTitle();
    ReportCorrections();

    Ui().ProgressEnd();
    SortPersonListEx(false, 1);
    if (!m_add) {
        // The header's start and colour-coding persons, when they were read.
        if (TPerson* start = FindPersonByXref(m_info.StartPersonXref)) {
            StartPerson = start;
            StartPersonKind = m_info.StartPersonMode;
        }
        if (TPerson* color = FindPersonByXref(m_info.ColorPersonXref))
            ColorRootPerson = color;
    }

    m_report.AllgemeinList.Add(QString());
    m_report.AllgemeinList.Add(TranslateKey(QStringLiteral("NumberOfPersons")) + QStringLiteral(": ") +
                               UiLocale().toString(m_personCount));
    if (m_premature) {
        m_report.AllgemeinList.Add(QString());
        m_report.AllgemeinList.Add(TranslateKey(QStringLiteral("PrematureEOF")));
    }

    const bool kept = ClosingQuestions();
    if (!m_quiet || Options().Info)
        ClosingNotice();
    const bool loaded = kept && m_personCount > 0;
    if (loaded && m_setAside)
        m_setAside->Commit();
    // A file not taken leaves the open data's submitter alone.
    if (m_add && loaded)
        AllData->MergeSubmitterRecords(m_oldSubmitter);
    return loaded;
}

}  // namespace

TPerson* GetOrCreatePersonByXref(const QString& xref)
{
    const QString id = coretext::TrimControl(xref);
    if (id.isEmpty() || !AllData)
        return nullptr;
    if (TPerson* p = AllData->GetPerson(id))
        return p;
    auto* p = new TPerson(id);
    if (PersonListAnchor) {
        p->Next = PersonListAnchor->Next;
        if (p->Next)
            p->Next->Prev = p;
        PersonListAnchor->Next = p;
        p->Prev = PersonListAnchor;
    } else {
        PersonListAnchor = p;
    }
    return p;
}

TPerson* FindPersonByXref(const QString& text)
{
    const QString id = coretext::TrimControl(text);
    if (!id.startsWith(u'@') || !AllData)
        return nullptr;
    return AllData->GetPerson(id);
}

QString ReplaceGodparentXrefs(const QString& text, QHash<const TPerson*, QString>* names)
{
    // One pass from left to right: a replaced name is never searched again,
    // and a stretch that names nobody stays, so the walk always ends.
    const qsizetype allowance = 16 * text.size() + 256;
    qsizetype growth = 0;
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QString xref = FindXrefInText(QStringView(text).mid(pos));
        if (xref.isEmpty())
            break;
        const qsizetype at = text.indexOf(xref, pos);
        out += QStringView(text).mid(pos, at - pos);
        TPerson* p = FindPersonByXref(xref);
        if (!p) {
            // The closing "@" may open the next stretch.
            out += QStringView(text).mid(at, xref.size() - 1);
            pos = at + xref.size() - 1;
            continue;
        }
        QString name;
        if (names) {
            auto it = names->constFind(p);
            if (it == names->constEnd())
                it = names->insert(p, GetPersonDisplayName(p));
            name = it.value();
        } else {
            name = GetPersonDisplayName(p);
        }
        growth += name.size() - xref.size();
        if (growth > allowance)
            return text;
        out += name;
        pos = at + xref.size();
    }
    out += QStringView(text).mid(pos);
    return out;
}

bool ImportGedcomFile(const QString& fileName, int mode, bool quiet)
{
    // Never while another file operation (a save, the recovery copy, another
    // read) works on the data.
    TFileOperationGuard guard;
    if (!guard.Acquired()) {
        if (!quiet)
            ShowStillBusy();
        return false;
    }
    if (!AllData)
        return false;
    GedcomImport import(fileName, mode, quiet);
    return import.Run();
}

void RunAfterReadSteps(int mode)
{
    // The place pass may take the lines a reader noted, while nothing has
    // changed the records since.
    const bool linksCorrected = ImportHooks.CorrectLinks && ImportHooks.CorrectLinks() > 0;
    const bool familiesRepaired = ImportHooks.RepairFamilies && ImportHooks.RepairFamilies();
    const bool changed = linksCorrected || familiesRepaired;
    if (changed)
        SetDataModified(true);
    UsePlacePassNotes(!changed && mode != gimAdd);
    if (ImportHooks.FillLookupLists)
        ImportHooks.FillLookupLists(mode == gimAdd);
    UsePlacePassNotes(false);
    if (ImportHooks.ColorLinesFromPerson)
        ImportHooks.ColorLinesFromPerson(ColorRootPerson);
}

}  // namespace wzk
