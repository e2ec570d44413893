#pragma once
// A dialog wide enough for all its tabs and check entries.

class QTabWidget;
class QTreeWidget;
class QWidget;

namespace wzk {

// Widens the shown window so that every visible tab of `tabs` is in sight
// without the scroll arrows, as far as the screen allows.  Called when the
// window is shown: the tabs and their texts (language) are known then.
void ShowAllTabs(QWidget* window, QTabWidget* tabs);

// Widens the shown window so that the shown lists of check entries show
// their widest entry whole, as far as the screen allows; for the language
// and the page shown now.
void ShowWholeCheckEntries(QWidget* window);

// A tree of pages or choices (no header) shows every entry whole, also the
// ones folded away: each time it is shown (the language may have changed its
// texts meanwhile) it asks for the width of its widest entry at its indent.
void KeepTreeEntriesWhole(QTreeWidget* tree);

}  // namespace wzk
