#pragma once
// The sender dialog of the surname summary ("TinyTafel - Ahnenforscheradresse"):
// the researcher's name, postal address, telephone number and e-mail address
// that head a Tiny Tafel file.  It edits the researcher texts of
// fileio/TinyTafel.h; OK needs a name and at least one way to reach the
// researcher.  One instance (TinyTafelForm()), made at first use.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wzk {

class TTinyTafelForm : public QDialog {
    Q_OBJECT
public:
    explicit TTinyTafelForm(QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QPlainTextEdit* AddressEdit() const { return m_address; }
    QLineEdit* PhoneEdit() const { return m_phone; }
    QLineEdit* MailEdit() const { return m_mail; }

    // Checks the entries; when they are complete, stores them in the
    // researcher texts and closes with OK, else says what is missing and
    // stays open.
    void OKClick();

public slots:
    void reject() override;  // Cancel, Escape and the title bar: nothing stored

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_mail = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_helpContext = 4155;
};

TTinyTafelForm& TinyTafelForm();

// Makes the surname summary ask for the researcher with this dialog.
void InstallTinyTafelForm();

}  // namespace wzk
