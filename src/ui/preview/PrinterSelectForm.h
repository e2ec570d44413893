#pragma once
// The printer choice: before anything is printed, EnsurePrinter checks that
// the system names a default printer; when it does not, the dialog lists the
// installed printers and makes the chosen one the default (the program's
// printer and the user's CUPS default).  Without any printer installed the
// program prints into PDF files, so that case passes.

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace wzk {

// How the dialog reaches the system's printers; tests replace them.
struct TPrinterSystem {
    std::function<QStringList()> InstalledPrinters;
    std::function<QString()> DefaultPrinter;           // empty: none set
    std::function<void(const QString&)> MakeDefault;  // failures are not reported
};
TPrinterSystem& PrinterSystem();

class TPrinterSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrinterSelectForm(QWidget* parent = nullptr);

    // True when printing may go on; false ends the calling command silently.
    static bool EnsurePrinter();

    QComboBox* PrinterChoice() const { return m_choice; }
    QPushButton* OKButton() const { return m_ok; }

    void FormShow();
    void PrinterChoiceChange();
    void OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* m_group = nullptr;
    QComboBox* m_choice = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

TPrinterSelectForm& PrinterSelectForm();

}  // namespace wzk
