#pragma once
// The window "Import-Bericht": shows the five lists of the import report
// (importers/ImportReport.h) on five pages, copies them to the clipboard and
// saves them as a text file.  One instance (ImportReportForm()), made at
// first use.  After a GEDCOM import it is shown with all its controls; after
// a CSV import without the check box and the options button.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QFileDialog;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace wzk {

class TGedcomFehlerForm : public QDialog {
    Q_OBJECT
public:
    explicit TGedcomFehlerForm(QWidget* parent = nullptr);

    // Empties all five lists of the report.
    static void ClearReport();
    // Shown modally with all controls (after a GEDCOM import).
    int ShowReport();
    // Shown modally without the check box and the options button (CSV).
    int ShowPlainReport();

    // The page captions as shown, in section order.
    QStringList PageCaptions() const;
    QTabWidget* PageControl() const { return m_pages; }
    QListWidget* List(int section) const { return m_lists[section]; }
    QCheckBox* ShowGRCheckBox() const { return m_showReport; }
    QFileDialog* SaveDialog() const { return m_saveDialog; }

    // The handlers of the buttons.
    void OKClick();
    void CopyTextClick();
    void SaveTextClick();
    void OptionenClick();
    void ShowGRCheckBoxClick();
    // Writes the report to the file; false when it could not be written.
    bool SaveReportTo(const QString& path);

    // Opens the options dialog on its GEDCOM page; tests replace it.
    static void (*OpenGedcomOptions)();

public slots:
    void reject() override;  // Escape and the title bar close like "Close"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void TranslatePages();

    QTabWidget* m_pages = nullptr;
    QListWidget* m_lists[5]{};
    QCheckBox* m_showReport = nullptr;
    QPushButton* m_options = nullptr;
    QPushButton* m_ok = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_save = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    int m_helpContext = 4151;
};

TGedcomFehlerForm& ImportReportForm();

// Makes the import show this window: after a GEDCOM import when its option
// says so, after a CSV import always, in its plain form.
void InstallImportReportWindow();

}  // namespace wzk
