#pragma once
// Recognising a GEDCOM file and reading its header: how the bytes are
// encoded (byte-order marks, unmarked UTF-16, the CHAR line), whether it is
// GEDCOM at all, which program wrote it (its source id selects the import
// dialect), its GEDCOM version (newer than 5.6 is refused), the program's
// own start person and colour-coding person, and the lines of the import
// report.  Also the person count of a file for the family-file search.
//
// The import calls, in order:
//   GedcomHeaderInfo info;
//   DetectGedcomEncoding(reader, info);
//   if (!FindGedcomHeader(reader, info, options)) ...refused
//   PeekGedcomVersion(fileName, &version);
//   if (!AcceptGedcomVersion(version, options)) ...refused
//   PeekGedcomRecords(fileName, &peek);     ...no person or no trailer: refused
//   options.VersionAccepted = true;
//   ...                                     (report lines, clearing the data)
//   ReadGedcomHeader(reader, info, options);
// so that every refusal comes before the open data is touched.
// and goes on with the records: the reader then stands on the first line
// after the header.  Every line the two functions read is handed to
// options.StoreLine first, as the records' lines are later.

#include "fileio/GedcomLineReader.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// GedcomHeader.h: DetectGedcomEncoding, FindGedcomHeader, ReadGedcomHeader
// fill a GedcomHeaderInfo (source id, product, version, CHAR text, code page,
// start/colour person xrefs, report lines); a byte-order mark or UTF-16 cannot
// be overridden by CHAR. Program-wide origin texts
// OriginSourceIds/OriginNames/OriginVersions. CountGedcomPersons for the file
// search (any thread; a stop flag ends it between two lines).
// FamilyFileCount.h: ExamineFamilyFile gives the file search a found file's
// kind and person count by its extension (native header, GEDCOM records, a
// backup of either kind). PeekGedcomVersion reads the header's version ahead
// with a reader of its own and AcceptGedcomVersion takes the version refusals
// (too new; none and the user declines), so the import decides them before it
// touches the open data (GedcomHeaderOptions::VersionAccepted: not asked
// again). PeekGedcomRecords reads ahead to the first INDI record and looks for
// a trailer in the last 64 KiB (the whole file is counted only when that has
// none): the import refuses a file without persons
// ("GedcomFileWithoutPersons") and asks about a cut one ("PrematureEOF",
// "SomePersonsLoadedUseThemAnyway") before the open data changes.

namespace wzk {

// Program-wide: every program the data has passed through (ids, names,
// versions, each joined with " + ", at most 200 characters).  Set by the
// GEDCOM and native readers, written back by the writers.
extern QString OriginSourceIds;
extern QString OriginNames;
extern QString OriginVersions;
// Appends a value to an origin text with " + "; a text that grows beyond 200
// characters keeps "... " and its last 194.
void AppendOriginText(QString& list, const QString& value);
QString LimitOriginText(const QString& text);

// Both read as decimal numbers (the leading digits and dots, the first dot
// the decimal point): true when first >= second, true when second is
// empty, false when either is no number.
bool IsVersionAtLeast(const QString& first, const QString& second);

// The character set a CHAR value names (compared with the value's
// beginning, letter case ignored); Unknown when none.  UNICODE counts only
// when allowUnicode (nothing known yet) and then means UTF-8.
GedcomCharset CharsetFromCharValue(const QString& value, bool allowUnicode);

struct GedcomHeaderInfo {
    // ---- from the first bytes
    bool CharsetKnown = false;   // a mark, unmarked UTF-16, or a CHAR line
    bool CharsetFixed = false;   // a byte-order mark or UTF-16: CHAR cannot change it
    bool FromFirstBytes = false; // the encoding was seen in the first bytes (no HEAD search)
    bool Binary = false;         // the first two bytes are both below 16

    // ---- from the header
    bool HadHeader = false;      // the first line was HEAD
    QString SourceId;            // HEAD.SOUR
    QString ProductName;         // HEAD.SOUR.NAME, else the source id
    QString SourceVersion;       // HEAD.SOUR.VERS
    QString SourceProgram;       // name and version
    QString CreationDate;        // HEAD.DATE in display form
    QString OriginalFileName;    // HEAD.FILE
    QString CharsetText;         // HEAD.CHAR [" / " CHAR.VERS]
    int CodePage = 0;            // CHAR.VERS of an ANSI file
    QString GedcomVersion;       // the first HEAD.GEDC.VERS
    int StartPersonMode = 0;     // 0 none, 2 a fixed start person
    QString StartPersonXref;     // _NAVM._NAVI, _HOME or _HME
    QString ColorPersonXref;     // _COLI

    // ---- report lines ("text: value"), in order
    QStringList GeneralLines;    // for the report's general list
    QStringList OtherLines;      // for its list of other notes
};

struct GedcomHeaderOptions {
    bool Quiet = false;          // probing a backup file: no "NoGedcomFile" box
    bool AddMode = false;        // the file is added to open data
    QString FileName;            // the file read (".gdf" needs no version)
    int ExistingPersons = 0;     // persons of the open data before the header
    bool VersionAccepted = false; // AcceptGedcomVersion said yes: not asked again
    // The text of a language key; null: TranslateKey.
    QString (*Translate)(const QString& key) = nullptr;
    // Called for every line read, before it is looked at.
    std::function<void(GedcomReader&)> StoreLine;
};

// Looks at the first bytes: sets the reader's character set and read
// position and the info's first-byte flags.
void DetectGedcomEncoding(GedcomReader& reader, GedcomHeaderInfo& info);

// Reads the first line; when the encoding was not seen in the first bytes,
// searches up to 99 lines for a level-0 HEAD line ("NoGedcomFile" unless
// quiet, and false, when a level-0 line that is not HEAD or the end comes
// first).  The reader then stands on the header's first line.
bool FindGedcomHeader(GedcomReader& reader, GedcomHeaderInfo& info, const GedcomHeaderOptions& options);

// Reads the header up to the next level-0 line and checks it: settles the
// character set, checks the version by AcceptGedcomVersion (unless
// options.VersionAccepted) and notes a missing one.  Fills the origin texts.
// False when refused.
bool ReadGedcomHeader(GedcomReader& reader, GedcomHeaderInfo& info, const GedcomHeaderOptions& options);

// Refuses a GEDCOM version above 5.6 ("GedcomFileTooNewToOpen" with the
// version) and, unless the file is ".gdf", asks before opening a file without
// version ("GedcomFileWithoutVersion", "OpenAnyway"; No refuses).  False when
// refused.
bool AcceptGedcomVersion(const QString& version, const GedcomHeaderOptions& options);

// What a look ahead over the header finds, before any line of it is stored.
struct GedcomHeaderPeek {
    QString Version;             // the first HEAD.GEDC.VERS (empty when none)
    QString SourceId;            // HEAD.SOUR
    bool CharsetNamed = false;   // a CHAR line named a known set
    GedcomCharset Charset = GedcomCharset::Unknown;  // the set it named (with CHAR.VERS)
    int CodePage = 0;            // CHAR.VERS of an ANSI file
};

// Reads the header ahead with a reader of its own: nothing stored, no
// message.  False when the file cannot be opened or has no header.
bool PeekGedcomHeader(const QString& fileName, GedcomHeaderPeek* peek);
// The first HEAD.GEDC.VERS of a file (empty when it has none).
bool PeekGedcomVersion(const QString& fileName, QString* version);

// Sets the reader to the character set the header names (found ahead), so
// that the header's own texts before its CHAR line are decoded with it too;
// without a CHAR line the set the records get without one.  A set the first
// bytes fixed stays.
void UseHeaderCharset(GedcomReader& reader, const GedcomHeaderInfo& info, const GedcomHeaderPeek& peek);

// What the records of a GEDCOM file hold, read ahead with a reader of its
// own under the import's reading rules, so that the import can refuse a file
// before it touches the open data.
struct GedcomRecordsPeek {
    bool Trailer = false;  // the records end with a line whose tag begins with TRLR
    int Persons = 0;       // INDI records before the end; counted to the end only
                           // when there is no trailer, else at least the first
};
// False when the file cannot be opened or has no header.
bool PeekGedcomRecords(const QString& fileName, GedcomRecordsPeek* peek);

// The number of persons (level-0 lines "@xref@ INDI") of a GEDCOM file; -1
// when it cannot be opened or is no GEDCOM file, 0 for a binary file.
// Safe on a worker thread; a raised stop flag ends the count between two
// lines with -1.
int CountGedcomPersons(const QString& fileName, const std::atomic_bool* stop = nullptr);

}  // namespace wzk
