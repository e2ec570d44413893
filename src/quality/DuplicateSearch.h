#pragma once
// The duplicate search and the merge run, without windows.
//
// The search proposes pairs of persons that may be one person.  It does not
// compare all pairs: candidates come from blocks of persons whose surnames
// have the same phonetic key and who have one of the five life events
// (birth, christening, confirmation, death, burial) in the same year (the
// grade needs a date of one event in the same year to call two persons the
// same), and from persons of the same name who share a partner or a child
// (the grade's other way to call them the same).  A candidate whose dates
// of one event cannot be the same is dropped at once; the others are
// graded (DuplicateGrade.h); grade 1 proposes the pair, checked.  A second pass proposes every two persons carrying the same
// "_UID" (its first 32 characters, letter case ignored), checked when they
// also share a strong trait.  The persons' names, dates and families are
// read on the job threads a block at a time; the pairs are graded and
// proposed on the calling thread in list order, so the list does not depend
// on the threads.
//
// The merge run merges the checked pairs together with the parents,
// partners, children and families that turn out to be the same, and counts
// in each kept person's WorkNumber how many persons it absorbed.  Every
// link of a merged person is kept: families and parent families it does not
// share with the kept person are moved to it before its record goes.

#include "quality/RecordMerge.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace wzk {

class TPerson;

struct TPersonsPair {
    TPerson* First = nullptr;
    TPerson* Second = nullptr;
};

struct TMergeCandidate {
    TPersonsPair Pair;
    bool Checked = false;
};

// The lines of the merge candidate list, the merge queue and the
// rejected-pair lists.  Persons that leave the data leave these lists; a
// replaced person is replaced in them.
class TMergeCandidates {
public:
    TMergeCandidates();
    ~TMergeCandidates();
    TMergeCandidates(const TMergeCandidates&) = delete;
    TMergeCandidates& operator=(const TMergeCandidates&) = delete;

    const QList<TMergeCandidate>& Lines() const { return m_lines; }
    int Count() const { return int(m_lines.size()); }
    void SetChecked(int i, bool checked);
    // Every line and the merge queue go (not the rejected-pair lists).
    void ClearPairs();
    bool ContainsPair(TPerson* a, TPerson* b) const;
    // A new line, unless the pair is listed already (false then).
    bool AddPair(TPerson* a, TPerson* b, bool checked);
    // A line added by hand: not tested against the existing ones.
    void AddPairByHand(TPerson* a, TPerson* b);

    TPersonPairList KeepQueue;
    TPersonPairList MergeQueue;
    TPersonPairList Rejected1;
    TPersonPairList Rejected2;

private:
    using Key = std::pair<const TPerson*, const TPerson*>;
    static Key PairKey(const TPerson* a, const TPerson* b);
    void Replace(TPerson* removed, TPerson* replacement);
    void RebuildKeys();

    QList<TMergeCandidate> m_lines;
    QSet<Key> m_keys;
    int m_observer = -1;
};

// The program's one candidate list.
TMergeCandidates& MergeCandidates();

// Fills the candidate list (emptied first) with the progress window's two
// passes; false when the user cancelled.  Sorts the person list and
// numbers the persons first.
bool FindDuplicateCandidates(TMergeCandidates& candidates);

// What the merge run did, for the report.
struct TMergeRunResult {
    int Pairs = 0;   // pairs merged
    int Steps = 0;   // pairs taken from the queue
};

// Merges the checked lines (and what the merges find to be the same);
// every person's WorkNumber holds the number of persons merged into it.
TMergeRunResult RunMerge(TMergeCandidates& candidates);

// The merge report's three lists.
struct TMergeReport {
    struct Line {
        QString Text;
        TPerson* Person = nullptr;
    };
    QList<Line> Merged;      // "name [count]", sorted by text
    QList<Line> NotMerged;   // "name", sorted by text
    QList<Line> ToCheck;     // a person's name, then " - label: value" lines
    int PersonsToCheck = 0;
};
// Reads the merge counts of the last run and the values the merge joined
// with " ; ".
TMergeReport BuildMergeReport();
// The lines of the person's values that contain the text, each " - ",
// the fact's label, ": " and the value; a value in a linked source, note
// or media record gives the link line.
QStringList CollectLinesContaining(TPerson* person, const QString& text);

// Writes the lines as UTF-8 with CR LF line ends, replacing the file only
// when every byte was written; false otherwise (the old file stays).
bool WriteTextLinesFile(const QString& path, const QStringList& lines);

}  // namespace wzk
