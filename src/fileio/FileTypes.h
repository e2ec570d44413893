#pragma once
// The file types the program offers in its open and save dialogs, the
// format codes that name them, and the file state the dialogs, the open and
// save dispatchers and the readers and writers share.
//
// A dialog is asked for through the user-interface service (Ui().ChooseFile):
// the model builds the type list from one of twelve tables and the language
// texts, and reads the chosen path and type back into PendingFileName and
// FileFormatCode.

#include <QString>
#include <QStringList>

#include <span>

// FileTypes.h: the format codes (TDataFormat 1/2/102/202/.../99,
// TOutputFormat), the twelve dialog tables (FileTypeTable(kind), title keys,
// language keys "WzkFilter" ... with "description|pattern" texts; a text
// without "|" becomes "unknown filetype (*.ext)|*.ext") and the program-wide
// file state PendingFileName, FileFormatCode, DialogFileType,
// OpenDialogFileType, SaveInProgress (CurrentFileName is
// core/CoreMessages.h's, LastFileName is Options().LastFileName).
// ChooseOutputFile/OpenDataFileDialog ask Ui().ChooseFile and write the state
// back (a save type forces its extension; 102/202 and 110/210 survive choosing
// GEDCOM or CSV). PendingFileName is a QString: no length cap.

namespace wzk {

// Format codes of family data files.
enum TDataFormat : int {
    dfNative = 1,
    dfGedcom = 2,          // encoding chosen by the data
    dfHelpSource = 3,
    dfHtmlPages = 4,
    dfTinyTafel = 5,
    dfWebSite = 6,
    dfWebSitePalm = 7,
    dfGedml = 8,
    dfGedcomXml = 9,
    dfCsv = 10,            // encoding chosen by the data
    dfBackup = 99,         // open only: tried as native, GEDCOM and CSV
    dfGedcomAnsi = 102,
    dfGedcomUtf8 = 202,
    dfCsvAnsi = 110,
    dfCsvUnicode = 210,
};

// Format codes of the outputs of lists, books, charts and pages.
enum TOutputFormat : int {
    ofAnyFile = -1,
    ofSearchWords = 0,
    ofAmiPro = 1,
    ofText = 2,
    ofHtml = 3,
    ofLatex = 4,
    ofWordDoc = 5,
    ofRtf = 6,
    ofBirthdays = 7,
    ofEmf = 8,
    ofWmf = 9,
    ofBmp = 10,
    ofGif = 11,
    ofJpeg = 12,
    ofPng = 13,
    ofTiff = 14,
    ofPdf = 15,
    ofSvg = 16,
    ofNativeOfListed = 17,
    ofDocx = 19,
};

// The dialog kinds (the table chosen by ChooseOutputFile).
enum TFileDialogKind : int {
    fdOpenData = 0,
    fdAddData = 1,
    fdSaveData = 2,
    fdLoadSearchWords = 3,
    fdSaveSearchWords = 4,
    fdSaveList = 5,
    fdSaveListOrPersons = 6,
    fdSaveGraphics = 7,
    fdSavePages = 8,
    fdSaveBook = 9,
    fdSaveWatchList = 10,
    fdSaveBookOrPersons = 11,
};

struct TFileTypeEntry {
    const char16_t* FilterKey = nullptr;  // language key of "description|pattern"
    int Code;
    const char16_t* Extension = nullptr;  // with its full stop
};

// The table of a kind; empty outside 0..11.
std::span<const TFileTypeEntry> FileTypeTable(int kind);
// The language key of the dialog title of a kind ("ChooseOutputFile" outside 0..11).
QString FileDialogTitleKey(int kind);
// Whether the kind uses the open dialog (0, 1, 3); the others save.
bool IsOpenDialogKind(int kind);

// The type list of a kind: one "description|pattern" pair per entry, the
// translated filter text or "unknown filetype (*.ext)|*.ext" when the
// language has none with a "|".
QStringList BuildFileTypeList(int kind);
// The position (from 1) of the last entry with the code; 1 when none has it.
int FileTypeIndexOfCode(int kind, int code);

// ---- the shared file state ---------------------------------------------------
// The full path of the file about to be opened or saved.
extern QString PendingFileName;
// The format code of the file being read or written (starts as 1).
extern int FileFormatCode;
// The type last chosen in a save dialog and in an open dialog (start as 1).
extern int DialogFileType;
extern int OpenDialogFileType;
// True while a writer runs (foreground save or recovery copy).
extern bool SaveInProgress;

// The code shown in a type list for a format code: 102/202 as 2, 110/210 as 10.
int DialogTypeOfFormat(int code);
// The format of a family file by its extension (lower case compared):
// ".ged"/".gdf" 2, ".csv" 10, every other 1.
int DataFormatOfExtension(const QString& path);

// Shows the dialog of the kind, starting in the folder, proposing the file
// name (an empty one is replaced by Allgemein/LastFileName).  True when the
// user confirmed: PendingFileName holds the path, FileFormatCode the chosen
// type's code (save dialogs keep a chosen encoding variant of the same
// family), and OpenDialogFileType or DialogFileType the chosen type.
bool ChooseOutputFile(int kind, const QString& folder, const QString& proposedName);
// ChooseOutputFile with Allgemein/LastFileName as the proposed name.
bool OpenDataFileDialog(int kind, const QString& folder);

}  // namespace wzk
