#pragma once
// Small helpers nearly every window calls while it is made or shown: screen
// depth and resolution, centring a dialog over the main window, searches in
// the record trees, the first edit field, tab switches, the program's own
// look of tabs, monitor and font queries and the folder chooser.  None keeps
// state except the main window they centre over.

#include <QColor>
#include <QFont>
#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QListWidget;
class QPainter;
class QAction;
class QMenu;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QWidget;

namespace wzk {

class TMyData;

int GetScreenColorDepth();
// Dots per inch of the screen showing the main window, else the primary screen.
int GetScreenDpi();

// The left (top) coordinate for a window of the width (height): centred over
// the form when it is visible and shown, kept within the desktop; else
// centred in the work area.  Over the main window: GetCenteredLeft and
// GetCenteredTop of services/ui/FormSupport.h.
int GetCenteredLeftOver(int width, const QWidget* form, bool shown);
int GetCenteredTopOver(int height, const QWidget* form, bool shown);
// The rule itself: desktop and work area as the screens give them.
int CenteredStart(int size, int formStart, int formSize, bool overForm, int desktopStart, int desktopSize,
                  int workStart, int workSize);

// Record trees: items carry their record in this role (a TMyData pointer)
// and an optional kind number in the next.
constexpr int kRecordRole = Qt::UserRole + 0x57;
constexpr int kKindRole = Qt::UserRole + 0x58;
QVariant RecordData(const TMyData* record);
// The first item in tree order whose record is the record / has the tag
// (letter case ignored) / has the kind; invalid when none.
QModelIndex FindTreeNodeByData(const QAbstractItemModel* model, const TMyData* record);
QModelIndex FindTreeNodeByTag(const QAbstractItemModel* model, const QString& tag);
QModelIndex FindTreeNodeByKind(const QAbstractItemModel* model, int kind);

// Focuses the first named, visible, enabled and writable edit field (caret
// at its end) or combo box below the control (a tab widget: its current
// page); true when one took the focus.
bool FocusFirstEditControl(QWidget* control);
// The caret after the edit's last character, nothing selected.
void CaretToEnd(QWidget* edit);

void ShowFirstVisibleTab(QTabWidget* tabs);
int SetAllTabsVisible(QTabWidget* tabs, bool visible);  // the number of pages
int HideAllTabs(QTabWidget* tabs);
int ShowAllTabs(QTabWidget* tabs);
int CountToolBarButtons(const QToolBar* toolBar);  // plain buttons: no separators or embedded controls
int CountCheckedItems(const QListWidget* list);
// A click on another column of the sortable tree's header sorts by it in
// the direction in use; only a click on the sort column turns it.
void KeepSortDirectionOnNewColumn(QTreeWidget* tree);
// The node of a tree whose data (column 0, Qt::UserRole) is the index: the
// option dialogs number their nodes in tree order; null for none.
QTreeWidgetItem* TreeNodeOfIndex(const QTreeWidget* tree, int absoluteIndex);
// One entry of a menu of output kinds (lists, books): the page's caption and
// "...", its data the page + 1, triggered() running onPage(page).
QAction* AddPageMenuEntry(QMenu* menu, const QString& caption, const QString& name, int page,
                          const std::function<void(int page)>& onPage);
bool IsPointInControl(int x, int y, const QWidget* control);  // both edges included

// The desktop asks for high contrast (a high-contrast theme is set).
bool IsHighContrast();
// A list's background: the button face in high contrast, else white; again
// whenever the desktop's colours change.
void SetListColorByContrast(QWidget* list);
int GetMonitorWidth(const QWidget* window);
int GetMonitorHeight(const QWidget* window);
// The index of the monitor holding the form's centre, else the point 20
// pixels inside its top-left corner; -1 when none.
int GetMonitorIndexOfForm(const QWidget* form);
int MonitorIndexOf(const QRect& form, const QList<QRect>& monitors);
// The name when such a font is installed, else the menu font's name.
QString GetInstalledFontName(const QString& name);

// The top-left pixel of the control as painted.
QColor GetControlPixelColor(QWidget* control);

// One tab drawn in the program's look: white when active with a steel blue
// line at the bottom, else the button face darkened; icon and caption.
void DrawPageTab(QPainter& painter, const QRect& rect, const QString& caption, const QPixmap& icon, bool active,
                 int dpi);
// Every tab widget of the form gets the program's look while
// Allgemein/OwnerDrawnTabs is on, and the desktop's again once it is off.
void SetOwnerDrawTabs(QWidget* form);

// The folder chooser; the initial folder when it exists.  Empty when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initialFolder);

}  // namespace wzk
