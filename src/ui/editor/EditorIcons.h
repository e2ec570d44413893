#pragma once
// The small pictures of the person editor's tabs, drawn by the program
// itself: a tab shows by its picture whether it holds anything.  The names
// are those the editor gives its tabs ("empty", "calendar", "vcard", ...).

#include <QIcon>
#include <QString>

class QTabWidget;
class QWidget;

namespace wzk {

// The picture of a name at 16 pixels (and 32 for dense screens); "empty" and
// unknown names give a blank picture of that size.
QIcon EditorTabIcon(const QString& name);
// Gives the tab of the page its picture; the page keeps the name in its
// property "tabIcon".
void SetEditorTabIcon(QTabWidget* tabs, QWidget* page, const QString& name);
// The name of the picture a page's tab shows.
QString EditorTabIconName(const QWidget* page);

}  // namespace wzk
