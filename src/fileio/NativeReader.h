#pragma once
// The native file reader: a native family file opened as the data, or added
// to the open data.  It recognises data files of other programs that use the
// same extension, asks before it reads a file of a newer format, converts
// the old person layout, and reports every outcome in the user's language.
//
// The file is read into a store of its own; only a read that succeeded is
// joined to the open data (opening replaces it, adding merges into it), so
// a damaged file never loses or half-merges the data that is open.  Damage
// is told by what no file of this program holds (an item tag outside 101 to
// 219, a record's items out of their order, an item that runs into the next
// section, a person's section without a person or a record's with one, an
// unknown section code, bytes after the end): such a file is refused
// ("CorruptWzkFile").  Fewer persons than the header counts are read and
// reported ("WzkFilePersonsMissing") before the file can be saved over, as
// are persons and families under an id an earlier one holds
// ("WzkFileRepeatedIds").  A file whose header carries a checksum is read
// only when its bytes give that checksum.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// NativeReader.h: LoadNativeFile(path, mode, quiet) (mode 0/2 open, 1 add),
// ReadNativeFile(path, TNativeRead&) (result codes kNative...,
// NativeReadMessageKey), ReadNativeNode, PeekNativePersonCount,
// NativeWritingProgram, NativeReaderHooks (the backup-file offer of the main
// window). Every read goes into a store of its own (AllData points at it while
// the reader runs); only a read that succeeded is moved into the open data
// (opening clears the open data at that moment and the cleared store takes the
// read lists whole, TAllData::TakeAllFrom, with the result of entering them
// one by one in natural id order: a list whose ids are plain and ordered
// strictly by the collator is put in list order at once, checked in one
// parallel pass and sorted only when the file holds another order (persons
// come by name), so the first walk does not sort it again; the reader also
// hands the person chain it built to TakeListedOrder (the first insertion
// halves it at once); adding merges entry by entry); a failed read leaves the
// open data and CurrentFileName as they were. Persons are made as their
// sections come: the header's person count allocates nothing. Person and
// record sections of the current layout (not when adding) are only passed over
// by the reading loop (NativeSections.h, the items' lengths say where a
// section ends) while worker threads already decode the sections passed, each
// reading the file itself from the section's position; while the loop still
// passes over the file the main thread registers the decoded blocks in file
// order (AddPersonUnique, AddRecordUnique: one lookup each), so repeated ids,
// free ids, replaced records and the watch list come out as read one after the
// other. Persons are made without a _UID (TPerson::Unfilled): their lines
// bring it. Repeating short values point into the shared value store
// (SharedValue, as after an import, family pointers and times too; each
// decoding thread keeps pointers to the values it met last). While the
// sections are read the heap grows on large pages (TLargePageHeap, as in the
// import), the decoding threads' own heaps too (AdviseThreadHeap). Files up to
// version 105: NativeOldLayout.h keeps the relations as person numbers and
// resolves them after the last section (siblings, partners, parents, call
// names, child order); added old files get the "X" prefix while they are
// moved. The repairs and media walks reach the GEDCOM import, the link check
// and the record walks through InstallImportSteps() (ImportWiring.h).

namespace wzk {

class TAllData;
class TMyData;
class TNativeInput;
class TPerson;
class TPlacePassNotes;
struct TOldLayoutState;
struct TInternedTag;

// Results of ReadNativeFile (below 0) with their messages.
enum TNativeReadResult : int {
    kNativeDeclinedNewer = -1,  // a newer format the user chose not to read (no message)
    kNativeOpenError = -2,      // "WzkFileOpenError"
    kNativeNotNative = -4,      // "NoWurzelkorbFile"
    kNativeCorrupt = -5,        // "CorruptWzkFile": no end byte 99, no person, or a damaged item or section
    kNativeWinAhnen = -7,       // "NoWurzelkorbFileWinAhnen"
    kNativeFamilienChronik = -8,  // "NoWurzelkorbFileFamilienChronik"
    kNativeJetDatabase = -9,    // "NoWurzelkorbFileAhnenCo"
};
// The message key of a result; empty for -1 and for person counts.
QString NativeReadMessageKey(int result);

// What the node reader needs while it builds one record tree.
struct TNativeNodeReader {
    int CodePage = 1252;         // the file's code page (item 210)
    int Padding = 0;             // "X" letters PrefixXref inserts (adding)
    bool Merging = false;
    QList<TPerson*>* Watched = nullptr;  // persons flagged for the watch list
    bool Damaged = false;        // a record's lines do not fit together: the file is refused
    // Persons and families whose id an earlier one holds: kept under a
    // provisional id and given a free one when the whole file is read (an id
    // free earlier might come later in the file).  With the file's id.
    std::vector<std::pair<TPerson*, QString>> RepeatedPersons;
    std::vector<std::pair<TMyData*, QString>> RepeatedFamilies;
    QString ProvisionalId(const QString& id) const
    {
        return id + QStringLiteral(" #") + QString::number(RepeatedPersons.size() + RepeatedFamilies.size() + 1);
    }
    // The tags already decoded in this read, as the program's shared tag
    // texts: a tag costs a lookup here, and a new line none in the store
    // the threads share.
    QHash<QByteArray, const TInternedTag*> Shared;
    // The few tags of a file, each in a slot by its bytes: a tag met before
    // is confirmed there by its bytes, without a copy.
    struct RecentTag {
        bool Filled = false;
        bool Newer = false;  // of a pair: the first was filled last
        quint64 Head = 0;    // the first eight bytes
        quint64 Tail = 0;    // the last eight, beyond eight bytes
        QByteArray Bytes;
        const TInternedTag* Tag = nullptr;
    };
    static constexpr int kTagSlotBits = 8;
    static constexpr std::size_t kTagSlots = std::size_t(1) << kTagSlotBits;
    RecentTag RecentTags[kTagSlots];
    // The texts met so far are forgotten (the code page changed).
    void ForgetTexts();

    // The decoded tag as the shared tag text that new lines point at.
    const TInternedTag& Tag(QByteArrayView bytes);

    // Short values (dates, places, occupations) repeat from person to
    // person: every repeating value of the node's tag is kept once, in the
    // shared value store (SharedValue), and one met a moment ago is taken
    // again without asking the store, which the threads share.
    // The value's bytes are held in the slot itself, which fills one cache
    // line: comparing them then reads no memory far away.  Bytes beyond 7
    // bits were decoded in the code page and found repeating under the tag
    // the slot names (null: under any).
    static constexpr qsizetype kHeldBytes = 40;
    static constexpr qsizetype kShortValue = 40;  // the longest value a slot holds
    static constexpr std::size_t kValueSlots = 32768;
    struct alignas(64) RecentValue {
        const QString* Text = nullptr;
        const QString* Tag = nullptr;
        qint32 Size = 0;
        char Bytes[kHeldBytes] = {};
    };
    std::vector<RecentValue> RecentValues;
    // Slots for a file of the size: a small file does not clear the whole
    // table (megabytes) for a few values.  Before the first value.
    void SizeValueSlotsFor(qint64 fileBytes)
    {
        ValueSlotCount = kValueSlots;
        while (ValueSlotCount > 64 && qint64(ValueSlotCount) * 64 > fileBytes)
            ValueSlotCount /= 2;
    }
    std::size_t ValueSlotCount = kValueSlots;  // a power of two
    // The value's shared copy when it repeats; else null, and the text is
    // put in own.
    const QString* Value(QByteArrayView bytes, const QString& tag, QString* own);
    // Asks for the slots of the values of the record that follows in the
    // input, so that they come in together instead of one after the other
    // as its lines are made.
    void PrefetchValues(TNativeInput& in) const;
    // The bytes of an item that lay across the end of the input's buffer,
    // kept from record to record: a buffer of each record's own would be
    // made and grown again each time.
    QByteArray ItemBytes;
};

// Reads node items up to the byte 1 (or the end of the file) into the tree
// below root (TMyData::ReadNative).
void ReadNativeNode(TMyData* root, TNativeInput& in, TNativeNodeReader& reader);

// The state and the outcome of one read.
struct TNativeRead {
    TNativeRead();
    ~TNativeRead();
    TNativeRead(const TNativeRead&) = delete;
    TNativeRead& operator=(const TNativeRead&) = delete;

    // ---- set by the caller before the read
    bool Merging = false;
    int IdPadding = 0;              // of the open data, when merging
    bool OtherFolder = false;       // the added file lies in another folder than the open one
    QChar DateSeparator;            // starting values: the program date format
    QString DateFormat;

    // ---- the file
    quint16 Version = 0;
    int FileCodePage = 0;
    qint64 PersonCount = 0;         // announced, grown by sections beyond it
    qint64 AnnouncedPersons = 0;    // as the header counts them
    bool LargeFile = false;
    int StartMode = 0;
    qint64 StartIndex = -1;
    qint64 SecondIndex = -1;
    int SurnameMode = 0;
    bool WriteProtected = false;
    QString WritingProgram;
    QString Submitter, Note, Copyright, Phone, Email;
    QString OriginIds, OriginNames, OriginVersions;
    quint32 Checksum = 0;           // as the header gives it (item 205)
    qint64 RepeatedIds = 0;         // persons and families read under an id held before
    bool SawEnd = false;

    // ---- the outcome
    std::vector<TPerson*> Persons;  // the chain of persons read, in file order
    TPerson* StartPersonRead = nullptr;
    TPerson* SecondPersonRead = nullptr;
    QList<TPerson*> Watched;
    // The lines of the persons that the place pass reads, noted as they
    // were decoded; none when ids read twice were renumbered.
    std::unique_ptr<TPlacePassNotes> PlaceNotes;

    std::unique_ptr<TOldLayoutState> Old;
};

// Parses the file into the current store (AllData): the number of persons
// read, or a result below 0.  Not merging, the header texts go to the
// store's header and submitter; merging, they stay in the state.
int ReadNativeFile(const QString& path, TNativeRead& read);

// The entry of the open dispatcher.  mode 0: open the file chosen in the
// open dialog; 1: add it to the open data; 2: open a file given by name.
// quiet: no message on failure (the dispatcher tries other formats).
bool LoadNativeFile(const QString& path, int mode, bool quiet);

// The header's person count without reading the file further; -1 when the
// file is no native file or its header names no count.
qint64 PeekNativePersonCount(const QString& path);

// The writing program of the file read last ("Wurzelkorb 4.34"), for the
// file-properties dialog.
extern QString NativeWritingProgram;

// Line breaks (CR, LF) at the end of a text removed.
QString TrimTrailingLineBreaks(const QString& text);

// A text of a header item (copyright, submitter text, header note, phone,
// e-mail; the item's tag) as the reader gives it back: the submitter text
// and the note lose the blanks around their first part and the line breaks
// at their end; the other items keep only their first part.
QString NativeHeaderItemAsRead(quint8 tag, const QString& text);

// Services of the main window that the reader calls; each may be null.
struct TNativeReaderHooks {
    // After a damaged file, when the user wants a backup file instead: opens
    // the open dialog for backup files in the folder.
    void (*OpenBackupFileIn)(const QString& folder) = nullptr;
};
extern TNativeReaderHooks NativeReaderHooks;

}  // namespace wzk
