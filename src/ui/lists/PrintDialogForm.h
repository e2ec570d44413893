#pragma once
// The program's print dialog: the printer's name, the page range (all, the
// page shown, from-to), copies and collation.  The caller reads the choice
// from the controls after OK.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace wzk {

class TPrintDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintDialogForm(QWidget* parent = nullptr);

    // pageCount > 0: a preview is shown with that many pages (the range
    // becomes 1 to it); documentPreview hides the collation.
    void FormShow(const QString& printerName, int pageCount, bool documentPreview);
    void PrintCopiesChange();
    void PrintPagesChecked();

    QLineEdit* PrinterName = nullptr;
    QRadioButton *PrintAll = nullptr, *PrintActPage = nullptr, *PrintPages = nullptr;
    QSpinBox *PrintFrom = nullptr, *PrintTo = nullptr, *PrintCopies = nullptr;
    QCheckBox* PrintCollate = nullptr;

protected:
    // Entering a range box selects the range.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

TPrintDialogForm& PrintDialogForm();

// What the print dialog chose: copies, collation and the pages (0 and 0 for
// all of them).
struct TPrintChoice {
    int Copies = 1;
    bool Collate = false;
    int FromPage = 0, ToPage = 0;
};
// The print dialog for a preview of pageCount pages that shows currentPage
// (the range "the page shown"); the document preview has no collation.
// False when cancelled.
bool RunPrintDialog(int pageCount, int currentPage, bool documentPreview, TPrintChoice& choice);

}  // namespace wzk
