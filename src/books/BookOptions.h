#pragma once
// What books and sheets read of the options, beyond the plain members of
// Options(): the village-family-book rule, the stored codes of the place and
// occupation indexes, lengths in points, and the temporary changes a build
// makes (undone by a scope guard, also when the build fails halfway).
//
// Builders read the options at the moment they build; they never read the
// settings file themselves.  Loading and saving is the option store's
// (settings/OptionTable.h); the book options dialog edits them
// (ui/books/BuchDruckForm.h).

#include "settings/Optionen.h"

#include <QString>

#include <functional>
#include <vector>

namespace wzk {

// BookType: the book kind being built.
enum TBookType : int { bkAncestorBook = 0, bkDescendantBook = 1, bkFamilyBook = 2 };

// --- the village-family-book rule: with FBTypicalOnly on, a family book
// treats the family tables, pictures, sources and the source index as off,
// whatever is stored; the stored values stay for the other books.
bool VillageBookRuleApplies();
bool BookFamilyTreesOn();
int BookShowPicsInEffect();  // 0 none .. 4 all pictures
bool BookSourceIndexOn();
bool BookListSourcesOn();

// --- the place and occupation indexes: 0 none, 1 names only, 3 with family
// names, 2 with persons.  The dialog lists the three kinds in that order, so
// list entries and stored codes differ.
int BookPlaceIndex();
int BookOccuIndex();
// List entry 0, 1, 2 to the code 1, 3, 2.
int IndexCodeOfEntry(int entry);
// Code 1, 3, 2 to the entry 0, 1, 2; any other code to code - 1, at least 0.
int IndexEntryOfCode(int code);

// --- lengths: books measure in points, 72 to the inch.
double CentimetresToPoints(double centimetres);
// A margin option (centimetres as text, decimal comma or point) in points;
// a text that is no number counts as 0.
double MarginTextToPoints(const QString& centimetres);
struct TBookMargins {
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
};
TBookMargins BookMarginsInPoints();
// The print font size in points (10 when the option holds no number).
int BookFontSize();

// --- temporary changes.  A build that needs an option in another value sets
// it through the guard; the guard puts every value back when it goes out of
// scope, in reverse order, whether the build ended normally or by an
// exception.  A member set twice is restored to the value before the first.
class TBookOptionsGuard {
public:
    TBookOptionsGuard() = default;
    ~TBookOptionsGuard();
    TBookOptionsGuard(const TBookOptionsGuard&) = delete;
    TBookOptionsGuard& operator=(const TBookOptionsGuard&) = delete;

    void Set(bool TOptions::*member, bool value);
    void Set(int TOptions::*member, int value);
    // Restores now; the guard is empty afterwards.
    void Restore();

private:
    std::vector<std::function<void()>> m_undo;
};

// The sheets' own values: personal sheets build as ancestor-book kind;
// family sheets show profile pictures only when FbProfilePics is on, and
// always the family tables.
void SetPersonalSheetOptions(TBookOptionsGuard& guard);
void SetFamilySheetOptions(TBookOptionsGuard& guard);

// Every option a build may change for its length, as it was when the run
// began: put back when the run ends, however it ends.  The output commands
// wrap each book and sheet run in one, so that a builder that fails
// between its own change and its own restore leaves nothing changed.
class TBookRunOptions {
public:
    TBookRunOptions();
    ~TBookRunOptions();
    TBookRunOptions(const TBookRunOptions&) = delete;
    TBookRunOptions& operator=(const TBookRunOptions&) = delete;

private:
    int m_bookType, m_showPics, m_familyNameMode, m_noAfterName;
    bool m_familyTrees;
};

}  // namespace wzk
