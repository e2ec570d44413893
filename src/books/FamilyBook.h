#pragma once
// The family book: every family of the chosen persons once, as a numbered
// entry under its head (as a rule the husband), ordered by surname, and the
// village family book of a place (a place filter without a name filter).
//
// CollectFamilyBook chooses the persons and orders the heads and families
// without writing; the writer (CreateFamilyBook) writes the entries.  The
// queue and the lists are checked through sets kept beside them, so a
// million persons order in linear time (apart from the one sort).

#include <QList>
#include <QStringList>
#include <QString>

#include <memory>
#include <vector>

namespace wzk {

class TBookSourceList;
class TDOCXReadWrite;
struct TBookPlaceholders;
class TMyData;
class TPerson;

struct TFamilyBookOptions {
    QString Place;           // place filter (empty none)
    int PlaceOption = 0;     // 0 equal, 1 begins with, 2 contains
    QString Name;            // name filter on the sort surname
    int NameOption = 0;
    int Sorting = 0;         // 1: alphabetically, then each surname line chronologically
    bool Datenschutz = false;  // only persons dead long enough
    bool NoPrintPrivacy = false;
    static TFamilyBookOptions FromOptions();
};

// One family of the book; Single marks a person without family and parents
// who gets an entry of its own (the family record is then null).
struct TFamilyBookFamily {
    TMyData* Family = nullptr;
    TPerson* Single = nullptr;
};

struct TFamilyBook {
    QList<TPerson*> Heads;                // entry i + 1 is Heads[i]
    QList<TFamilyBookFamily> Families;    // in the order they were queued
    QString StartYear, EndYear;           // the period of the title page
    bool IsVillageBook = false;
};

// A family is headed by its first HUSB, or by anyone when it has none.
bool IsFamilyHeadedBy(const TMyData* family, const TPerson* person);
bool HeadsAnyFamily(TPerson* person);
// Listed relatives (visited counter other than 0).
int CountListedParents(TPerson* person);
int CountListedPartners(TPerson* person);
// Children of the families the person shares with the partner (null: of
// the person's families without partner).
int CountListedChildrenWith(TPerson* person, TPerson* partner);

// Clears the work fields and chooses and orders, then clears them again and
// gives each head its entry number (BookEntryNumber).  Empty heads: no
// person qualified.
TFamilyBook CollectFamilyBook(const TFamilyBookOptions& options);

// The title of a family book (user title aside): "FamilyBook" with the name
// and "In" the place, or "VillageFamilyBook" and the place.
QString FamilyBookTitle(const TFamilyBookOptions& options);

// Two index keys fall into one group when they compare alike with ", a"
// added to one and ", z" to the other, both ways round (commas read as x).
// Comparisons here and in SortIndexLines are the interface language's,
// letter case ignored, whatever the process locale.
bool IsSameSurnameGroup(const QString& a, const QString& b);
// Index lines "key:text" sorted so that a key sorts before longer keys that
// begin with it (Meyer before Meyerhof).
void SortIndexLines(QStringList& lines);

// The text of a person in an entry, in the book's inline markup: the child
// form for the children of an entry, the short form for a child described
// in an entry of its own.
// Sources are numbered citations of the book's source list, or written out
// when there is none.
QString GetFamilyBookPersonText(TPerson* person, TBookSourceList* sources, int entryIndex, bool childForm,
                                bool shortForm);
// Writes the entry of the head at index i (entry number i + 1): the head
// with picture, pictures and remarks, then each family he heads with its
// line of events, pictures, the partner and the numbered children.
void WriteFamilyBookEntry(TDOCXReadWrite* document, TPerson* head, int i, TBookSourceList* sources,
                          double numberWidth, double childWidth, const TBookPlaceholders& placeholders);

// Builds the whole book into the document (the book options as stored);
// false after the message "NoPersonFound" when nobody qualified.
bool CreateFamilyBook(int target, TDOCXReadWrite* document);

}  // namespace wzk
