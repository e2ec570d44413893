#pragma once
// A dialog wide enough for all its tabs and check entries.

class QTabWidget;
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

}  // namespace wzk
