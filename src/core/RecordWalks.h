#pragma once
// Walks over all records that apply one record operation to every person
// tree and every other record (the walks are TAllData members, see
// AllData.h): media files, values, dates, and the record part of the GEDCOM
// and native writers.
//
// The media operations belong to the file formats; they install them in
// RecordWalkOps.  A walk whose operation is not installed visits nothing
// and answers 0 or false.

#include <QString>
#include <QStringList>

#include <functional>

// RecordWalks.h: the media, value, date and writer walks (TAllData members).
// Record operations of the file formats (relinking, resolving and downloading
// media, reformatting dates) are installed in RecordWalkOps; a walk without
// its operation does nothing. Writers: WriteGedcomRecords takes a callback per
// record tree and clears WriteMarkedOnly on every way out; a GEDCOM writer
// that sets the flag holds a TWriteMarkedOnlyScope from that moment.
// WriteNativeRecords takes a TNativeRecordSink (person writer, record tree
// writer, byte writer, error test, optional record filter, progress switch),
// writes records without id too, and in a filtered export writes the records
// named by the keys in ScratchPaths (NativeRecordKey: type + id; appended,
// handled in the order first met in one pass) each once, also when "INDI" is
// the last type. The native writer (fileio/NativeWriter.cpp) writes its
// sections only through this walk. The header record goes into a frame whole,
// except that its first "COPR" and "NOTE" leave only an empty line holding
// their place when the header items give them back exactly; no frame when the
// items alone make the same header (copyright, then note). The reader fills
// those lines from the items (older files without them: the copyright before
// the first "COPR" line), takes the frame back (not when adding a file) and
// keeps records without id side by side, in file order. The submitter record
// comes whole in its section; the submitter items change it only when they
// tell something else.

namespace wzk {

class TMyData;
class TPerson;

struct TRecordWalkOps {
    // Points FILE lines that lie elsewhere at the same file name in the folder.
    void (*RelinkMediaToFolder)(TMyData* node, const QString& folder, bool copyFiles, int& changed, int& copied) = nullptr;
    // Resolves the stored media paths; returns the count plus the changed lines.
    int (*ResolveMediaFiles)(TMyData* node, const QString& folder, bool flag, int count) = nullptr;
    // Tidies the media lines and, with download, fetches the web files they
    // link into the folder; returns the count plus the downloaded files.
    int (*CleanupMediaNodes)(TMyData* node, const QString& folder, bool download, QStringList* report, int count) = nullptr;
    // Date values written in the first format rewritten in the second;
    // returns how many changed.
    int (*ReformatDates)(TMyData* node, const QString& fromSeparator, const QString& fromFormat,
                         const QString& toSeparator, const QString& toFormat) = nullptr;
};
extern TRecordWalkOps RecordWalkOps;

// What the native writer hands to the record walk.  A person is framed by
// its own writer; any other record is framed here with the bytes 4 (record
// start) and 1 (record end), written only while the file has no error.
struct TNativeRecordSink {
    std::function<void(TPerson* person, bool filtered)> WritePerson;
    std::function<void(TMyData* record, bool filtered)> WriteRecordTree;
    std::function<void(quint8 byte)> WriteByte;
    std::function<bool()> HasError;
    // When set, a record it declines is not written at all (no frame).
    std::function<bool(TMyData* record)> WantsRecord;
    // Off for a writer without progress display (the background copy).
    bool ShowProgress = true;
};

// Keeps the one-shot "marked persons only" flag of the GEDCOM writer from
// outliving one write: the writer takes one where it sets the flag, and the
// flag is cleared when it goes, whichever way the write ends.
class TWriteMarkedOnlyScope {
public:
    explicit TWriteMarkedOnlyScope(bool markedOnly);
    ~TWriteMarkedOnlyScope();
    TWriteMarkedOnlyScope(const TWriteMarkedOnlyScope&) = delete;
    TWriteMarkedOnlyScope& operator=(const TWriteMarkedOnlyScope&) = delete;
};

// The key under which a filtered native export remembers a record that a
// written line links to: the type followed by the id (NOTE@N1@).
QString NativeRecordKey(const QString& type, const QString& id);

}  // namespace wzk
