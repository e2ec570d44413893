#pragma once
// The main window's lists: the list command (the list dialog, then the
// chosen list onto the preview's page printer), the list menu, the saving
// of a shown list in the list file formats from the preview, and the
// dialogs a list run asks for (HTML options, style sheet).

#include <QHash>
#include <QString>

#include <functional>

class QMenu;

namespace wzk {

class TPagePrinter;
class TPerson;

// Installs "TBListeDrucken" and the list run's dialogs.
void InstallListCommands(QHash<QString, std::function<void()>>& commands);
// Refills the main window's list menu ("Erstellen1") from the list dialog.
void RebuildListMenu();
// Shows the list dialog at the page (-1: the stored one) and starts the
// chosen list; false when cancelled or no list was made.
bool ListeDruckenClick(int page);
// Makes the list of the page for the person on the target (file or
// printer); true when it was made.
bool BuildList(int page, TPerson* proband, int target);
// The program's print dialog before the preview's pages are printed.
bool RunPrintDialog(TPagePrinter& printer);

}  // namespace wzk
