#pragma once
// A dialog wide enough for all its tabs.

class QTabWidget;
class QWidget;

namespace wzk {

// Widens the shown window so that every visible tab of `tabs` is in sight
// without the scroll arrows, as far as the screen allows.  Called when the
// window is shown: the tabs and their texts (language) are known then.
void ShowAllTabs(QWidget* window, QTabWidget* tabs);

}  // namespace wzk
