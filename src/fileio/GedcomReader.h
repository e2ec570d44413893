#pragma once
// The GEDCOM import: reads a whole GEDCOM file into the family database, as
// the new open data or added to the data already open, and turns it into the
// program's own forms.  The bytes, lines, character sets and the header are
// the line reader's (GedcomLineReader.h, GedcomHeader.h); this is the driver
// that stores the lines, runs the normalisers of the source program
// (importers/Normalizers.h) in the reader's phase order, links places,
// writes the import report (ImportReport.h) and shows the closing notices.
//
// Phases of one import: read the file into memory; find and read the header
// (refusals end here); store every record line by line; header report and
// header record; person pass (dialect, names, child list, godparents,
// addresses, source links, empty lines); own-file place records; "_PLAC"
// place records; places of persons; family pass; record passes; sources
// without title; report lines; sort; closing questions and notices.

#include <QHash>
#include <QString>

#include <cstddef>

// GedcomReader.h: ImportGedcomFile(fileName, mode, quiet) (the open dispatcher
// passes PendingFileName; mode gimOpen/gimAdd/ gimOpenByName). It reads the
// file in blocks, finds and reads the header through GedcomHeader.h (nothing
// is stored before the header is found). An open reads beside the open data:
// TSetAsideData (core/PersonList.h) sets the store's contents
// (TAllData::SwapContents), the person list and every program-wide person
// pointer aside; Commit closes them once the file is taken, and without it
// (refusal, declined cut file, exception) they come back untouched. Then three
// kinds of thread share the records: a reading thread (LineReadAhead) reads
// the lines and packs them, as text, into batches of whole records; the
// calling thread stores the record lines (persons, records, header tree,
// "_PLAC" place records, the header's lines) and hands each batch to up to
// four worker threads that store the lines below the record lines
// (GedcomImportWorkers: -1 one per spare core, 0 none and no reading thread;
// none when a file from another folder is added, whose media are looked for as
// each record ends). A worker touches only its records' trees, the shared
// value store (256 parts) and the table of dates (64), each part with a
// lock. A record continued under an id read before first waits until every
// earlier line of the file is stored; a second INDI or FAM record under an id read before is a
// record of its own under a provisional id (an id with a blank, which no
// record line carries), renumbered with a free id once the file is read,
// reported ("RepeatedRecordId"), and its family links settled
// (SettleRenumbered...Links, core/LinkCheck.h); the native reader does the
// same without a report. Lines the reader skips reach the report through the
// calling thread, in order. The progress window (it lets events through) is
// updated only while no worker runs, every quarter second. Freed nodes pass
// between threads in chunks (core/MyData.cpp), so the workers of the next file
// reuse what the last one freed. Then it runs the phases in order: header
// report and record, person pass, own-file places, "_PLAC" places, places of
// persons, family pass, record passes, empty lines of every other record (each
// removed line of any record counts as a correction), sources without title,
// report lines, person-list sort, closing questions and notices. Repeating
// values point into the shared value store (one QString per distinct value for
// the program, see TMyData) and every distinct date is converted once per
// import (open hash tables with the hash beside each text). While the records
// are read, the heap grows on large pages (platform/LargePages.h,
// TLargePageHeap: a large top pad and madvise now and then; only a speed
// matter, refusals are ignored), and a helper thread makes the next 32 MiB of
// the heap beyond its use present (MADV_POPULATE_WRITE). RunAfterReadSteps
// runs the dispatcher's steps after any successful read.
//
// Hooks: ImportHooks (TImportHooks) holds the services other layers install:
// ReplaceLocNoteLinks, RemoveEmptyLines (the empty-line removal of the record
// repairs), LocateMediaFiles, CheckRecords, DownloadMediaFiles,
// ShowImportReport and ShowPlainImportReport (CSV; both installed by
// InstallImportReportWindow() at start, app/AppStart.cpp), and the after-read
// steps CorrectLinks, RepairFamilies, FillLookupLists, ColorLinesFromPerson. A
// null hook skips its step.
//
// Person and family passes: more than 1024 persons (families) are post-
// processed in chunks of 512 on one thread per core (RunInChunks; the workers
// start while the main thread still walks the person list); each one's steps
// touch only its own lines and read families, place records and the person
// store (GetLinkedPerson fills its cache atomically). ImportChangeCount is per
// thread: each chunk's share is added to the main thread's. A record with a
// residence value (its place goes through the place index), all of a dialect
// with steps of its own (report lines, removed families), and all when a file
// is added run on the main thread, in order. No user-interface call while
// workers run.

namespace wzk {

class TMyData;
class TPerson;
struct TImportReportList;

enum TGedcomImportMode : int {
    gimOpen = 0,        // the file becomes the open data
    gimAdd = 1,         // the file is added to the open data
    gimOpenByName = 2,  // as gimOpen (the open dispatcher tells them apart)
};

// Reads the file.  True when at least one person was read and the file was
// read to its TRLR line, or the user chose to keep the persons of a file
// that ended early; false in every other case (refusals, no person
// ("GedcomFileWithoutPersons"), another file operation running).  Every
// refusal, and the question whether to keep the persons of a file that ends
// early, comes before the open data changes.  quiet: probing a backup file
// (no questions, no report window, no refusal messages; a file that ends
// early is refused).
bool ImportGedcomFile(const QString& fileName, int mode, bool quiet);

// The threads that store records while the file is read: -1 (the start) as
// many as the machine has cores to spare, at most 4; 0 none.
extern int GedcomImportWorkers;
// The persons or families from which their steps after reading run on
// worker threads (tests lower it to run small files so).
extern size_t GedcomPassParallelMinimum;

// The person registered under the xref (trimmed), or a new one made under it
// and linked into the person list.  Null for an empty xref.
TPerson* GetOrCreatePersonByXref(const QString& xref);
// The person registered under the text (trimmed) when it begins with "@".
TPerson* FindPersonByXref(const QString& text);

// Every "@...@" stretch of a godparent text that names a person replaced by
// that person's display name; stretches that name nobody stay as they are.
// A text the names would make longer than 16 times its length and 256
// characters comes back whole: the growth stays in proportion to the file,
// and the text reads back the same each time (a text is either changed all
// at once or never).  names: the display names made so far, so that each
// person's is made once however many texts name it.
QString ReplaceGodparentXrefs(const QString& text, QHash<const TPerson*, QString>* names = nullptr);

// What the last import found in the header, for the main window and the
// writers (origin texts: GedcomHeader.h).
extern QString GedcomSourceId;       // HEAD.SOUR
extern QString GedcomProductName;    // HEAD.SOUR.NAME, else the source id
extern QString GedcomCharsetText;    // HEAD.CHAR [" / " CHAR.VERS]
extern QString GedcomSourceVersion;  // HEAD.SOUR.VERS

// Services of other parts that the import and the steps after it call; each
// may be null until its part installs it, and its step then does nothing.
struct TImportHooks {
    // ---- during the import
    // Replaces the note pointers below the place records by the notes' texts.
    void (*ReplaceLocNoteLinks)() = nullptr;
    // Removes empty lines from a record tree; returns the number removed.
    int (*RemoveEmptyLines)(TMyData* record) = nullptr;
    // Locates the media files of a record tree relative to the added file.
    void (*LocateMediaFiles)(TMyData* record, const QString& fileName) = nullptr;
    // Removes broken links from all records, each listed in the list (may be
    // null); returns the number of deletions.
    int (*CheckRecords)(TImportReportList* list) = nullptr;
    // Downloads the internet files of the data into the folder; lines go to
    // the list; returns the number downloaded.
    int (*DownloadMediaFiles)(const QString& folder, TImportReportList* list) = nullptr;
    // Shows the import report window modally (the widget layer installs it).
    void (*ShowImportReport)() = nullptr;
    // The same without the report's options and its "show after loading"
    // box, after a CSV import.
    void (*ShowPlainImportReport)() = nullptr;

    // ---- after a successful read (the open dispatcher's steps, in this order)
    // Link check and repair; returns the number of repairs.
    int (*CorrectLinks)() = nullptr;
    // Family repairs; true when anything changed.
    bool (*RepairFamilies)() = nullptr;
    // The lookup lists (place index, ...) rebuilt; adding merges equal
    // place records first.
    void (*FillLookupLists)(bool added) = nullptr;
    // The lineage colours from the colour-coding person.
    void (*ColorLinesFromPerson)(TPerson* person) = nullptr;
};
extern TImportHooks ImportHooks;

// The steps after a successful read of any family file: link check, family
// repair, lookup lists, lineage colours.  When neither of the first two
// changed anything, the lookup lists take the lines the native reader noted
// (KeepPlacePassNotes).  mode as for ImportGedcomFile.
void RunAfterReadSteps(int mode);

}  // namespace wzk
