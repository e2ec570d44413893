#pragma once
// The import report: what happened while a GEDCOM or CSV file was read, in
// five lists of text lines.  The readers append lines while they read; the
// report window (fileio/ui/ImportReportForm.h) shows, copies and saves them.
// One report for the program (ImportReport()), main thread only.

#include <QString>
#include <QStringList>

namespace wzk {

// One list of the report, in the order the lines were appended.  Tag is the
// readers' scratch value for the record being read (whether its heading line
// was written yet); the import driver resets it at every record.
struct TImportReportList {
    QStringList Lines;
    int Tag = 0;

    void Add(const QString& line) { Lines.append(line); }
    int Count() const { return int(Lines.size()); }
    bool IsEmpty() const { return Lines.isEmpty(); }
    void Clear()
    {
        Lines.clear();
        Tag = 0;
    }
};

// The sections in the order the window shows and the saved file writes them.
enum TImportReportSection : int {
    irsGeneral = 0,   // AllgemeinList
    irsIgnored = 1,   // IgnoriertList
    irsReplaced = 2,  // ErsetztList
    irsTakenOver = 3, // UebernommenList
    irsOther = 4,     // SonstigesList
    irsCount = 5,
};

class TImportReport {
public:
    TImportReportList AllgemeinList;
    TImportReportList IgnoriertList;
    TImportReportList ErsetztList;
    TImportReportList UebernommenList;
    TImportReportList SonstigesList;

    // Empties all five lists (the open dispatcher before each file, the CSV
    // import at its start).
    void ClearReport();
    bool IsEmpty() const;
    TImportReportList& List(int section);
    const TImportReportList& List(int section) const;

    // The language key of a section's heading ("BigGeneral" ...).
    static QString SectionKey(int section);
    // The object name of a section's page ("Allgemein" ...).
    static QString PageName(int section);

    // The text of the saved report: for each list with lines, its translated
    // heading (followed by ":" except for the general one), an empty line,
    // every entry indented by two blanks and an empty line; CR LF.
    QString FileText() const;
    // The clipboard text: for each list with lines, the caption of its page
    // in upper case, ":", two line breaks, the entries indented by two blanks
    // with a line break each, and a line break.  Captions in section order.
    QString ClipboardText(const QStringList& pageCaptions) const;
};

TImportReport& ImportReport();

// The proposed name of the saved report: the file name of the family file
// with its extension replaced by " - Import.txt".
QString ProposedImportReportFileName(const QString& familyFile);

// Writes FileText() as UTF-8 with byte-order mark, atomically; false when the
// file could not be written (an existing file is then left as it was).
bool WriteImportReportFile(const QString& path, const TImportReport& report);

}  // namespace wzk
