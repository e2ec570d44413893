#pragma once
// The descendant book: the proband and the descendants generation by
// generation, with partners by option, each under its consecutive number
// and the number text of the chosen numbering system, the family tables of
// their partnerships before them.
//
// CollectDescendantBook numbers and walks without writing; the writer
// (CreatePedigreeBook) turns the places into the document.

#include "books/BookNumbering.h"

#include <QList>
#include <QString>

namespace wzk {

class TDOCXReadWrite;
class TMyData;
class TPerson;

struct TDescendantBookOptions {
    TDescendantNumberingOptions Numbering;
    int Pagebreaks = 0;  // 0 none, 1 before each generation, 2 after each descendant
    bool FamilyTrees = false;
    bool Monochrome = false;
    static TDescendantBookOptions FromOptions();
};

struct TDescendantBookPartner {
    TPerson* Person = nullptr;
    TMyData* Family = nullptr;
    qint64 Number = 0;
    QString Text;
};

struct TDescendantBookFamily {
    TMyData* Family = nullptr;
    bool Table = false;  // its table is written here (else an empty paragraph)
};

// One descendant's place in the book.
struct TDescendantBookEntry {
    TPerson* Person = nullptr;
    qint64 Number = 0;
    QString Text;
    int Generation = 0;
    bool NewGeneration = false;
    QList<TDescendantBookFamily> Families;   // the person's own families in order
    QList<TDescendantBookPartner> Partners;  // with partners on
    bool BreakAfter = false;                 // page break after the descendant
};

struct TDescendantBook {
    QList<TDescendantBookEntry> Entries;
    qint64 NumberCount = 0;
};

// Clears the work fields, numbers and walks.  Leaves WorkNumber, WorkText
// and Index (generation) set.
TDescendantBook CollectDescendantBook(TPerson* proband, const TDescendantBookOptions& options);

// Builds the whole book into the document (the book options as stored);
// the target is not read.
bool CreatePedigreeBook(int target, TDOCXReadWrite* document, TPerson* proband);

}  // namespace wzk
