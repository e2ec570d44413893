#pragma once
// The ancestor-list options: which generations the list shows, the
// proband's siblings as probands, and the start number.  OK puts the values
// into the print options; the list dialog stores them with the others.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace wzk {

class TALOptionenForm : public QDialog {
    Q_OBJECT
public:
    explicit TALOptionenForm(QWidget* parent = nullptr);

    // Controls from the options, focus on OK.
    void FormShow();
    void OKClick();
    int exec() override;

    QRadioButton *All = nullptr, *UpToGeneration = nullptr, *LastGenerations = nullptr;
    QLineEdit *GenMax = nullptr, *GenLast = nullptr, *StartNumber = nullptr;
    QCheckBox* Siblings = nullptr;
    QRadioButton *NumberStandard = nullptr, *NumberOwn = nullptr;
};

TALOptionenForm& ALOptionenForm();

// The number at the start of a text; 0 when it begins with no digit.
int LeadingNumber(const QString& text);

}  // namespace wzk
