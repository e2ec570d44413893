#pragma once
// The file properties dialog: the originator, the file's note and
// copyright, the start person, the date format of the entry fields and the
// facts about the open file.  Every show reloads the pages from the data;
// only OK stores anything (FileProperties.h), so Cancel leaves the data and
// its modified state exactly as they were.

#include "fileio/FileProperties.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace wzk {

class TEigenschaftenForm : public QDialog {
    Q_OBJECT
public:
    explicit TEigenschaftenForm(QWidget* parent = nullptr);

    // Fills every page from the data (the show handler; exec calls it).
    void FormShow();
    // Stores the pages and closes with OK.
    void OKClick();
    int exec() override;
    // Shown at one page (0 the originator, 1 the note, ...).
    int ExecAtPage(int page);

    // The person choice of the start-person page; null: the go-to dialog.
    std::function<TPerson*()> ChoosePerson;

    // The values as the pages show them now.
    TFileProperties Edited() const;

private:
    void PersonenwahlClick();
    void FormatChange();
    void ShowDateExample();
    void FileOpenPathClick();
    void MailLinkClick();

    QTabWidget* m_pages = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QPushButton* m_mailLink = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QLineEdit* m_copyright = nullptr;
    QRadioButton* m_lastShown = nullptr;
    QRadioButton* m_fixed = nullptr;
    QLabel* m_startName = nullptr;
    QComboBox* m_separator = nullptr;
    QComboBox* m_format = nullptr;
    QCheckBox* m_separatorAtEnd = nullptr;
    QLabel* m_example = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_fileType = nullptr;
    QLabel* m_fileDir = nullptr;
    QLabel* m_fileSize = nullptr;
    QLabel* m_orgProg = nullptr;
    QPushButton* m_openFolder = nullptr;
    QCheckBox* m_writeProtect = nullptr;

    TPerson* m_start = nullptr;
    QChar m_chosenSeparator;
    QString m_chosenFormat;
};

// The dialog of the main window (made on first use).
TEigenschaftenForm& EigenschaftenForm();

}  // namespace wzk
