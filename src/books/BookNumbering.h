#pragma once
// The numbers of the books: Kekule and consecutive ancestor numbers, the
// descendant numbering systems, and entry-number ranges of the indexes.
//
// The walks use the persons' work fields as the books leave them: WorkNumber
// (the number; -1 none), Index (the generation), Visited (times walked or
// written), Group (a proband's place among its siblings) and WorkText (the
// descendant number text).  The caller clears them first
// (ResetPersonWorkFields).  No walk recurses, and every walk ends on data
// whose ancestry runs in a circle.

#include <QList>
#include <QString>

namespace wzk {

class TPerson;

// The partners of the person's first family lines (FirstFamilyLines,
// core/Family.h), as PartnerCount counts them: a family linked twice is one
// partnership, numbered once.
int PartnersOfFirstFamilyLines(TPerson* person);

// Entry numbers ascending, joined with ", "; a run of three or more
// consecutive numbers as "first - last", a run of two as both numbers, a
// repeated number once: {3,5,6,7,8,10,11} gives "3, 5 - 8, 10, 11".
QString FormatNumberRanges(QList<qint64> numbers);

// Descendant numbering systems.
enum TDescendantNumbering {
    dnConsecutive = 0,
    dnHenry = 1,
    dnHenryModified = 2,
    dnDecimal = 3,     // listed as "Saragossa": 1.2.1
    dnDAboville = 4,   // generation letter first: A1, B1.2, C1.2.1
};

// The number text of a child (position c counted from 1, 0 none) or a
// partner (position p counted from 1, 0 none) from the parent's text t; g
// is the generation the text is for (1 the proband).  The texts grow with
// every generation: one longer than kLongestDescendantNumber is not given
// (empty, the consecutive number stands in), nor any below it (an empty
// parent text past the first generation), so that a line of thousands of
// generations does not write millions of digits.
constexpr qsizetype kLongestDescendantNumber = 250;
QString GetDescendantNumber(int system, const QString& t, int c, int p, int g);

// Kekule numbers: the proband (work number 1, generation 0) and every
// ancestor up to the generation limit (-1 none; else the last generation
// numbered) gets the smallest number over all its lines and the generation
// of that line.  Ancestors reached only beyond the 64-bit range get -1 and
// the generation of their shortest line.  Each ancestor is numbered once:
// a circle in the data ends the walk.  Returns the number of ancestors
// numbered (the proband not counted).
qint64 NumberAncestorsKekule(TPerson* proband, int limit);

// Consecutive numbers in the order of a breadth-first walk over fathers and
// mothers; a person reached on several lines is walked up to five times and
// keeps its first number.  maxGens <= 0 or allGens: no limit.  Returns the
// length of the walk (the progress total).
qint64 NumberAncestorsConsecutive(TPerson* proband, bool allGens, int maxGens);

struct TDescendantNumberingOptions {
    bool AllGens = true;
    int MaxGens = 0;       // without AllGens: generation MaxGens - 1 is the last whose children count
    bool Partners = false;
    int System = dnConsecutive;
};

// The descendant book's numbering pass: consecutive numbers in breadth-first
// order, partners right after their descendant, number texts by the system.
// A descendant reached again keeps its first number.  Returns the count of
// numbered persons (the progress total).
qint64 NumberDescendants(TPerson* proband, const TDescendantNumberingOptions& options);

}  // namespace wzk
