#pragma once
// The button row of the small quality dialogs ("OK" as default, "Abbruch")
// and their placing when shown: centred over the main window, OK focused.

class QBoxLayout;
class QDialog;
class QPushButton;

namespace wzk {

struct TOkCancelButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};

// Appends the right-aligned row "&OK", "&Abbrechen" to the layout.
TOkCancelButtons AddOkCancelRow(QDialog* dialog, QBoxLayout* layout);

// Fits the dialog to its contents, centres it and focuses its OK button.
void PlaceDialogForShow(QDialog* dialog);

}  // namespace wzk
