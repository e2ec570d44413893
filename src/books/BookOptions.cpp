/*
 * Gives the books their effective option values and undoes the changes a build makes for its own
 * length. The village rule is worked out at each call from the current BookType, so that option
 * must be set before the queries are made. TBookOptionsGuard records an undo step for each change,
 * while TBookRunOptions saves a fixed set of options at the start; both write to the shared
 * Options().
 */
#include "books/BookOptions.h"

#include "base/Numbers.h"
#include "settings/BookMarkup.h"

#include <utility>

namespace wzk {

bool VillageBookRuleApplies()
{
    const TOptions& o = Options();
    return o.FBTypicalOnly && o.BookType == bkFamilyBook;
}

bool BookFamilyTreesOn() { return Options().BookFamilyTrees && !VillageBookRuleApplies(); }

int BookShowPicsInEffect() { return VillageBookRuleApplies() ? 0 : Options().BookShowPics; }

bool BookSourceIndexOn() { return Options().BookSourceIndex && !VillageBookRuleApplies(); }

bool BookListSourcesOn() { return Options().ListSources && !VillageBookRuleApplies(); }

int BookPlaceIndex() { return Options().BookPlaceIndex2; }

int BookOccuIndex() { return Options().BookOccuIndex2; }

int IndexCodeOfEntry(int entry)
{
    switch (entry) {
    case 0: return 1;
    case 1: return 3;
    // Every entry other than 0 and 1 ends here, a negative one included.
    default: return 2;
    }
}

int IndexEntryOfCode(int code)
{
    switch (code) {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    // Code 0 gives entry 0 and code 5 gives entry 4.
    default: return std::max(0, code - 1);
    }
}

// 2.54 cm is one inch, so 2.54 gives 72 points and 2 cm about 56.7.
double CentimetresToPoints(double centimetres) { return centimetres / 2.54 * 72; }

double MarginTextToPoints(const QString& centimetres)
{
    return CentimetresToPoints(StrToFloatLenient(centimetres, 0));
}

TBookMargins BookMarginsInPoints()
{
    const TOptions& o = Options();
    return {MarginTextToPoints(o.MarginLeft), MarginTextToPoints(o.MarginRight), MarginTextToPoints(o.MarginTop),
            MarginTextToPoints(o.MarginBottom)};
}

int BookFontSize() { return DefaultPrintFontSize(); }

TBookOptionsGuard::~TBookOptionsGuard() { Restore(); }

void TBookOptionsGuard::Set(bool TOptions::*member, bool value)
{
    bool& slot = Options().*member;
    // The old value is copied into the undo step before the slot is overwritten. If storing the
    // step throws, the option is still unchanged.
    m_undo.push_back([member, old = slot] { Options().*member = old; });
    slot = value;
}

void TBookOptionsGuard::Set(int TOptions::*member, int value)
{
    int& slot = Options().*member;
    m_undo.push_back([member, old = slot] { Options().*member = old; });
    slot = value;
}

void TBookOptionsGuard::Restore()
{
    // last change first, so a member set twice ends at its first value
    while (!m_undo.empty()) {
        // The step is taken off the list before it runs, so none is run twice.
        const std::function<void()> undo = std::move(m_undo.back());
        m_undo.pop_back();
        undo();
    }
}

void SetPersonalSheetOptions(TBookOptionsGuard& guard) { guard.Set(&TOptions::BookType, int(bkAncestorBook)); }

void SetFamilySheetOptions(TBookOptionsGuard& guard)
{
    guard.Set(&TOptions::BookShowPics, Options().FbProfilePics ? 1 : 0);
    guard.Set(&TOptions::BookFamilyTrees, true);
}

TBookRunOptions::TBookRunOptions()
{
    const TOptions& o = Options();
    m_bookType = o.BookType;
    m_showPics = o.BookShowPics;
    m_familyNameMode = o.FamilyNameMode;
    m_noAfterName = o.NoAfterName2;
    m_familyTrees = o.BookFamilyTrees;
}

// Writes the saved values back unconditionally, so a lasting change to one of these options must
// not be made during a run.
TBookRunOptions::~TBookRunOptions()
{
    TOptions& o = Options();
    o.BookType = m_bookType;
    o.BookShowPics = m_showPics;
    o.FamilyNameMode = m_familyNameMode;
    o.NoAfterName2 = m_noAfterName;
    o.BookFamilyTrees = m_familyTrees;
}

}  // namespace wzk
