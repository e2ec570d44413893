#pragma once
// The program's open and save dialogs on Qt's file dialog: the type list in
// the dialog form ("description|pattern" pairs) becomes Qt's name filters;
// the default extension follows the selected type.  No overwrite question
// (callers that overwrite ask themselves), resizable, owned by the main
// window.

#include "services/UiService.h"

#include <QStringList>

class QFileDialog;
class QWidget;

namespace wzk {

// "Family files|*.wzk" -> "Family files (*.wzk)"; several patterns of one
// pair (";"-separated) become one space-separated list.
QStringList QtNameFilters(const QStringList& pairs);

// A dialog set up for the request (not shown).
QFileDialog* CreateFileDialog(const FileDialogRequest& request, QWidget* parent);

// Shows the dialog modally; false when cancelled.
bool RunFileDialog(const FileDialogRequest& request, FileDialogAnswer& answer);

}  // namespace wzk
