#pragma once
// The import normalisers: while a GEDCOM file is read, every person, every
// family and, for some source programs, further records pass through the
// normaliser that the header's source id (HEAD.SOUR) selects, and through
// the name, address and source-link normalisers that run for every file.
//
// One data-driven table (TImportDialect rows) says, per source id: how the id
// is compared, which normalisers run on persons and families, what the
// record passes do after the family pass, and the program name the import
// report shows.  The GEDCOM reader selects a row once per file
// (SelectImportDialect) and calls the runners below in its own phase order.
//
// Normaliser contract: an operation of TMyData without arguments, applied to
// a record root or any line below it, that rewrites the node in place and
// returns true when the caller must delete the node; it never deletes the
// node it was called on.  Every change it makes adds 1 to ImportChangeCount.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace wzk {

class TMyData;
class TPerson;
struct TImportReportList;

// The changes the normalisers (and the reader's own deletions) made while
// one GEDCOM file was read.  The reader sets it to 0 when it starts and reads
// it once, when it builds the report lines.  Per thread: the reader adds
// what its worker threads counted to its own.
extern thread_local qint32 ImportChangeCount;

// Whether the file being read was written by this very version of the
// program: its values are what the data held, blanks and control codes at
// their ends included, so they are not trimmed as an older version's padded
// values are.  Set by the reader before the normalisers run.
extern bool ImportFromThisVersion;

using TNormalizer = bool (TMyData::*)();

// The import report's share of the rule tables (importers/DialectRules.h):
// what each rule changed while one file was read.  The reader empties the
// tally when it starts, with ImportChangeCount.  The lines: one per rule
// that changed anything, tables in the order they first changed something
// and rules in table order, with its number, tags and changes; then the
// changes no rule table made (names, addresses, source links, empty lines,
// record passes) in one line, when there are any.  Per thread, as the count.
void ResetRuleChanges();
QStringList RuleChangeLines(qint32 totalChanges);

// What one listed correction was.
enum class TImportChangeKind : quint8 { Rule, Name, Addresses, SourceLinks, EmptyLines, Other, RecordRemoved };

// One correction on one record, as the import report lists it: where
// (record id and the line's tags below it) and what.
struct TImportChange {
    qint64 Position = 0;  // of the record (SetRulePosition), then
    qint64 Order = 0;     // the order on its thread
    QString Record;       // the record's id (its tag when it has none)
    QString Where;        // tags from the record down, "BIRT.DATE"; empty: the record itself
    QString Value;        // a name line's value before it was changed
    TImportChangeKind Kind = TImportChangeKind::Other;
    int Rule = 0;
    const char16_t* Tags = nullptr;
    qint32 Count = 0;
};

// One thread's tally.  A table's place in the lines is where it first
// changed something: the position of the record (SetRulePosition) and,
// within one record, the order of the changes; so the shares of a pass run
// on several threads add up to the lines of the pass run in file order.
struct TRuleTally {
    struct Entry {
        const void* Table = nullptr;
        int Number;
        const char16_t* Tags = nullptr;
        qint32 Count;
    };
    std::vector<Entry> Entries;
    QHash<const void*, size_t> ByRule;
    QHash<const void*, std::pair<qint64, qint64>> TableFirst;  // record position, then order
    qint64 Tallied = 0;   // all changes tallied so far, nested ones included
    qint64 Position = 0;  // of the record the rules run on now
    // The changes listed one by one (the first kListedImportChanges in file
    // order of this tally) and all changes listed or not, for the report's
    // list of corrections.
    std::vector<TImportChange> Listed;
    qint64 Noted = 0;
    qint64 NextOrder = 0;
};

// More would make the report unreadable; the rest is given as a count.
inline constexpr size_t kListedImportChanges = 500;

// Lists count changes made on node (or the record it belongs to).
void NoteImportChanges(const TMyData* node, TImportChangeKind kind, qint32 count, const QString& value = QString());

// The changes counted between its making and Done that nothing inside
// listed, listed as changes of node.
class TImportChangeScope {
public:
    TImportChangeScope();
    void Done(const TMyData* node, TImportChangeKind kind, const QString& value = QString());
    // A rule's changes on node (its parent's when the rule removed it).
    void DoneRule(const TMyData* node, const TMyData* parent, int number, const char16_t* tags);
private:
    qint32 Own() const;
    qint32 m_before;
    qint64 m_noted;
};

// The report lines of the listed changes, in file order, and, when more
// were counted than listed, the number of the others.
QStringList ImportChangeLines(qint32 totalChanges);

// The record the rules of this thread run on from now (a position in file
// order, over all passes).
void SetRulePosition(qint64 position);
// This thread's tally, which the replacement (empty: a new tally) takes the
// place of; added to another thread's tally.
TRuleTally TakeRuleChanges(TRuleTally&& replacement = TRuleTally());
void AddRuleChanges(TRuleTally&& share);

// How a row's source ids are compared with the file's id.
enum class TSourceMatch {
    Exact,        // equal, letter case counts
    Prefix,       // the first n characters equal the text
    PrefixUpper,  // the first n characters, upper-cased, equal the text
};

// What the import report calls the source program.
enum class TReportName {
    None,         // no program line
    Fixed,        // the row's text
    SourceId,     // the source id itself
    ProductName,  // HEAD.SOUR.NAME, else the source id
};

// One step of a row's record passes (after the family pass).
enum class TRecordStepKind {
    NormaliseEach,         // every record of the types, first to last; result ignored
    NormaliseEachTwice,    // the same, twice per record
    NormaliseThenDelete,   // last to first: deleted when the normaliser says so (not counted)
    NormaliseDeleteEmptyNote,  // last to first: normalised, deleted when its text is empty (not counted)
    NormaliseStripHtml,    // last to first: normalised, HTML removed (+1 when changed)
    RemoveAll,             // every record of the types, last to first (+1 each)
    RemoveWithoutId,       // records with an empty xref id (+1 each)
    RemoveWithoutLines,    // records without any sub-line (+1 each)
    RemoveEmptySubmitters, // SUBM without sub-line; HEAD.SUBM naming it goes first (+1 each)
    RemoveSubmitterFile,   // the last FILE line of the header's submitter record
    RenameSubmitterS1,     // "@S1@" becomes "@SUBM1@"
    RemoveLooseFamilies,   // families with no member, or one child and nothing else (+1 each)
};

struct TRecordStep {
    TRecordStepKind Kind;
    const char16_t* Types = nullptr;  // record types separated by blanks
    TNormalizer Normalizer = nullptr;
};

struct TImportDialect {
    const char16_t* Ids[2]{};          // one or two source ids (the second may be null)
    TSourceMatch Match;
    int PrefixLength;                // for the prefix comparisons
    bool SelectsNormalizer;          // false: the row only names the program
    TNormalizer Normalizers[2];      // on persons and families, in this order (null: not yet there)
    int Runs;                        // how often the normalisers run on each person and family (at most:
                                     // a run that counts no change is the last)
    bool StripHtml;                  // HTML removal after the normalisers
    bool DeletesFamilies;            // a family for which the normaliser returns true is removed
    std::span<const TRecordStep> RecordSteps;
    TReportName ReportKind;
    const char16_t* ReportName = nullptr;      // for TReportName::Fixed
    // The person and family normalisers keep to the record they run on, so
    // records may be normalised on worker threads; but a record for which
    // SerialRecord (may be null) holds has lines whose rules reach beyond it
    // (other records, new records, the place index): such records run on
    // the main thread, in file order with the others.
    bool OwnRecord = false;
    bool (*SerialRecord)(const TMyData* root) = nullptr;
};

// The rows in the order they are tested; the first match applies.
std::span<const TImportDialect> ImportDialects();

// The row the source id selects; null when none matches (no source-specific
// normaliser runs, the every-file steps still do).
const TImportDialect* SelectImportDialect(QStringView sourceId);
// Whether the source id matches one of the row's ids.
bool DialectMatches(const TImportDialect& row, QStringView sourceId);

// The program name of the report line "OptimizedGedcomImport"; empty when
// the source id names no known program.  productName is HEAD.SOUR.NAME
// (empty: the source id).
QString GetDialectReportName(QStringView sourceId, const QString& productName);

// The selected normalisers on a person's INDI tree (result ignored) or on a
// family record.  For a family: true when the family must be removed (the
// caller removes it and adds 1).  The row's HTML removal runs here too, with
// its notices going to the list.  A null row does nothing.
void RunDialectNormaliser(const TImportDialect* dialect, TPerson* person, TImportReportList* notices);
bool RunDialectNormaliser(const TImportDialect* dialect, TMyData* family, TImportReportList* notices);
// What a rule does beyond its record and beyond what the record's later
// rules read (the place list and its location records): on a worker thread
// the reader keeps it for the main thread, which runs the kept actions in
// file order; elsewhere it runs at once.  Such an action counts nothing.
void RunBeyondRecord(std::function<void()> action);
// The reader: this thread keeps such actions from now on, or runs them.
void KeepBeyondRecordActions(bool keep);
// While this thread keeps such actions: a number for this run of keeping
// (its actions run in one batch, in order); 0 while it runs them at once.
quint64 KeepingBeyondRecordActions();
std::vector<std::function<void()>> TakeBeyondRecordActions();
// Runs the kept actions of a stretch of records in order, as one batch:
// nothing else changes the data meanwhile, so an action may reuse what an
// earlier action of the batch looked up.  BeyondRecordBatch names the
// running batch (0: none); main thread only.
void RunKeptActions(const std::vector<std::vector<std::function<void()>>>& kept);
quint64 BeyondRecordBatch();

// Whether the row's person and family steps may run on worker threads (no
// row: they may); and whether one record must run on the main thread.
bool DialectRunsOnWorkers(const TImportDialect* dialect);
bool DialectNeedsMainThread(const TImportDialect* dialect, const TMyData* root);
// The row's record passes over the open data (AllData).
void RunRecordTypeSteps(const TImportDialect* dialect, TImportReportList* notices);

// Person forms of the every-file normalisers.
void NormalizeNames(TPerson* person, const QString& sourceId);
void NormalizeAddresses(TPerson* person);
void NormalizeSourceLinks(TPerson* person);


// Services of other parts the passes need; each may be null until its part
// installs it, and the step concerned then does nothing.
struct TNormalizerHooks {
    // Removes HTML tags from every value of the person's tree; adds a line
    // to the list when anything changed; true when changed.
    bool (*StripPersonHtml)(TPerson* person, TImportReportList* list) = nullptr;
    // Removes HTML mark-up from notes and source texts of a record tree;
    // returns the number of changes.
    int (*RemoveHtmlFromTexts)(TMyData* record, TImportReportList* list) = nullptr;
};
extern TNormalizerHooks NormalizerHooks;

}  // namespace wzk
