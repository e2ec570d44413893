#pragma once
// The copy and save actions beside a list of text lines (the protocol
// window, the import report): two small buttons, and the save dialog for a
// text file.

#include <QString>

class QFileDialog;
class QToolButton;
class QWidget;

namespace wzk {

struct TextListButtons {
    QToolButton* Copy = nullptr;  // "CopyText", hint "Protokoll kopieren"
    QToolButton* Save = nullptr;  // "SaveText", hint "Protokoll speichern"
};
TextListButtons MakeTextListButtons(QWidget* parent, bool handCursor);

// A save dialog for a text file: type "Textdatei (*.txt)", extension "txt".
QFileDialog* MakeTextSaveDialog(QWidget* parent, const QString& objectName, const QString& title);

// Shows the dialog with its first type, in the output folder, proposing the
// file name; the chosen path, empty when the user cancelled.
QString AskTextSavePath(QFileDialog* dialog, const QString& proposedName);

}  // namespace wzk
