#pragma once
// The one road by which a family file enters the program: the open
// dispatcher asks for the file when the caller has none, checks it, picks the
// reader by the chosen type or by the extension, tries every reader for a
// backup file, and after a successful read runs the link and family repairs,
// rebuilds the lookup lists and colours the lines.
//
// The file is checked before anything is read: a file that is missing,
// unreadable or of no known kind is reported and the open data, its file
// name and the place index stay as they were.  The readers themselves keep
// the open data, its file name and its modified state until the new file has
// proved readable (native: the whole file; GEDCOM: its header, a person and
// its trailer, or the user's yes to a file that ends early; CSV: its header).
// The CSV reader always replaces the open data, so a backup file added to
// open persons is never read as CSV.

#include <QString>

// OpenDispatcher.h: OpenDataFile(Ex)(mode, folder), the one road in. It checks
// the file (exists, is a readable file, a known type; a backup type needs
// ".bak") before anything else and reports every refusal; the open data,
// CurrentFileName and the place index stay. The data is freed by the reader
// once the file proved readable (never by the dispatcher); modes 0/2 hold
// PlaceSyncSuspended for the read and put it back on every way out. After a
// read: RunAfterReadSteps (the steps ImportWiring.h installs), LastFileName,
// the optional online search. A ".bak" file is tried native, GEDCOM, CSV and
// stops at the first reader that takes it; CSV, which always replaces the
// data, is not tried when a file is added to open persons. Freeing the data
// inside a read leaves the read's progress window alone
// (IUserInterface::ProgressVisible). Before a read the dispatcher marks the
// store (TAllData::MarkEntries) and keeps the file state; an add that fails or
// throws frees what it entered (FreeDataEnteredSince) and puts back the file
// name, header note, copyright, GEDCOM source fields and the modified flag. A
// reader that throws during an open leaves the open data when it had not
// closed it yet (DataClearCount unchanged); else the half-read data is closed
// and CurrentFileName emptied.
//
// Services of higher layers are FileDispatchHooks (window reset, recent files,
// file-properties dialog for the originator, HTML options and the web/help
// exports, online search start, background-copy busy test); a null hook leaves
// its step out (no originator question, web codes report "FileNotSaved").

namespace wzk {

class TPerson;

enum TOpenMode : int {
    omOpen = 0,        // the file chosen in the open dialog replaces the open data
    omAdd = 1,         // the file chosen in the open dialog is added to the open data
    omOpenByName = 2,  // PendingFileName replaces the open data, no dialog
};

// OpenDataFileEx with an empty folder.
bool OpenDataFile(int mode);
// True when a reader loaded the file.  folder: where the open dialog starts;
// empty means Dateien/Familien.
bool OpenDataFileEx(int mode, const QString& folder);

// Services of other parts the dispatchers call; each may be null until its
// part installs it, and its step is then left out.
struct TFileDispatchHooks {
    // ---- opening
    // Prepares the windows for data about to be replaced (navigator,
    // history).  It must not free the data: the reader does that once the
    // new file proved readable.
    void (*PrepareForNewData)() = nullptr;
    // The file joins the desktop's list of recent documents.
    void (*AddToRecentDocuments)(const QString& path) = nullptr;
    // Starts the background record matching (stops a running one first).
    void (*StartInternetSearch)() = nullptr;

    // ---- saving
    // The main window's recent-files list.
    void (*AddRecentFile)(const QString& path) = nullptr;
    // The file-properties dialog on its originator page; true on OK.  Without
    // it the originator is not asked for.
    bool (*EditFileProperties)() = nullptr;
    // The HTML options dialog before web pages (codes 4, 6, 7); true on OK.
    bool (*ShowHtmlOptions)(int code) = nullptr;
    // The help-source and web-page exports (codes 3, 4, 6, 7) to
    // PendingFileName; true when written.
    bool (*ExportHelpOrWebPages)(int code) = nullptr;
    // Whether the background recovery copy is writing now.
    bool (*BackgroundCopyBusy)() = nullptr;
};
extern TFileDispatchHooks FileDispatchHooks;

// True while the background record matching is meant to run; set after an
// open when the options ask for it.
extern bool OnlineSearchActive;
// True while a save runs: the record matching waits.
extern bool OnlineSearchPaused;

}  // namespace wzk
