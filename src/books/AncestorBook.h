#pragma once
// The ancestor book: the proband (and, by option, the siblings as
// probands) and the ancestors generation by generation under Kekule or
// consecutive numbers, with the family tables of the ancestral couples and
// the colours of the four grandparent lines.
//
// CollectAncestorBook numbers the persons and walks the book's queue
// without writing anything: the result is the list of places in the book,
// in book order, which the writer (CreateAncestryBook) turns into the
// document and which tests and benchmarks read directly.

#include <QImage>
#include <QList>
#include <QStringList>
#include <QString>

namespace wzk {

class TDOCXReadWrite;
class TMyData;
class TPerson;

struct TAncestorBookOptions {
    bool Kekule = true;
    bool AllGens = true;
    int MaxGens = 0;            // without AllGens: generation MaxGens - 1 is the last one
    bool Siblings = false;      // the proband's siblings are probands too
    bool ProbandFamData = false;
    bool ColorCoding = false;
    bool Implex = false;        // repeated ancestors are written each time (up to five times)
    int Pagebreaks = 0;         // 0 none, 1 before each generation, 2 also before each family
    bool FamilyTrees = false;
    bool Monochrome = false;
    static TAncestorBookOptions FromOptions();  // the book options as stored
};

// Colours of the lines (blue * 65536 + green * 256 + red).
inline constexpr qint32 kProbandBookColor = 8150085;
inline constexpr qint32 kFatherBookColor = 13151635;
inline constexpr qint32 kFathersMotherBookColor = 9421980;
inline constexpr qint32 kMotherBookColor = 2301376;
inline constexpr qint32 kMothersMotherBookColor = 7458531;

// One place of the book: one entry taken from the queue.
struct TAncestorBookEntry {
    TPerson* Person = nullptr;
    qint64 Number = 0;          // the number along this line (-1 none)
    qint32 Colour = -1;         // -1 none (also without colour coding)
    int Generation = 0;
    bool NewGeneration = false; // the chapter heading of the generation comes first
    bool GenerationBreak = false;  // ... after a page break
    bool Skipped = false;       // a repeated couple left out (without implex)
    TMyData* Family = nullptr;  // the couple's family matched at this place, or none
    bool FamilyBreak = false;   // a page break before the family
    bool FamilyTable = false;   // the family's table is written here
    TMyData* LastFamily = nullptr;  // the family handed to the person's block
    QList<TPerson*> Probands;   // the proband's place: every proband in family order
};

struct TAncestorBook {
    QList<TAncestorBookEntry> Entries;
    qint64 NumberCount = 0;     // the progress total of the numbering
    int ProbandCount = 1;
    int Limit = -1;             // the last generation numbered, -1 none
};

// Clears the work fields, numbers the proband's ancestors and walks the
// queue.  Leaves WorkNumber and Index (generation) set, the probands'
// sequence numbers among the siblings (BookSequenceNumber), and Visited the times each person is written.
TAncestorBook CollectAncestorBook(TPerson* proband, const TAncestorBookOptions& options);

// The colour for a block: -1 stays, grey when monochrome.
qint32 BookColour(qint32 colour, bool monochrome);

// The title page's subtitle: the proband's name, or with siblings as
// probands their call names ("Anna, Bert and Carl") and the surname.
QString AncestorBookSubtitle(TPerson* proband, bool siblings);

// The cover montage of several pictures: 1200 x 1200 pixels, a grid of
// columns = trunc(sqrt(n) + 0.99), the last row centred.
QImage AncestorBookMontage(const QStringList& pictureFiles);

// Builds the whole book into the document (the book options as stored);
// the target (119 file, 120 printer) is not read.
bool CreateAncestryBook(int target, TDOCXReadWrite* document, TPerson* proband);

}  // namespace wzk
