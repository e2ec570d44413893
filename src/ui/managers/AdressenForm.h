#pragma once
// The address book: every residence fact of every person and partnership
// in one sortable table, the fact on display edited on four pages.  What it
// reads and stores is managers/AddressBook.h.  Closing with typed but
// unstored edits (cancel, Esc, the close box, the list button) stores them
// or asks: nothing typed is lost unnoticed.  E-mail and web addresses open
// only through the checked opener.

#include "managers/AddressBook.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace wzk {

class TLookupEdit;
class TMyData;
class TPerson;

class TAdressenForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdressenForm(QWidget* parent = nullptr);

    // Fills the table and shows the window modally; without any address it
    // offers to add one (No: the window is not shown, result Rejected).
    int Execute();
    // The same without showing: false when the user declined to add one.
    bool Prepare();

    // Results.
    TMyData* CurrentFact = nullptr;
    TPerson* PersonToOpen = nullptr;
    bool ListWanted = false;

    void ShowFact(TMyData* fact);
    // Stores the fact on display; true when the table was sorted again.
    bool StoreFact();
    bool IsModified() const;
    void UebernahmeClick();
    void AddressAddClick();
    void AddressDelClick();
    void GotoPersonClick();
    void PrintThisListClick();
    void MailLinkClick();
    void WebLinkClick();
    void SortBy(int column);
    int RowCount() const;
    QTreeWidget* Table() const { return table_; }

    // Where addresses go (the checked opener); tests record them.
    static std::function<bool(const QString&)> OpenAddress;
    // The person choice of the add command; tests choose.
    static std::function<TPerson*(const QString& caption)> ChoosePerson;
    // The partner choice when the person has several partnerships.
    static std::function<TPerson*(TPerson* person)> ChoosePartner;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildDataPage();
    QWidget* BuildAddressPage();
    QWidget* BuildContactPage();
    QWidget* BuildNotesPage();
    void Fill();
    QTreeWidgetItem* AddRow(const TAddressRow& row);
    void RefreshRow(QTreeWidgetItem* item);
    void Sort();
    void SelectRow(QTreeWidgetItem* item);
    void CurrentRowChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    TAddressFields ReadFields() const;
    void UpdateCount();
    void UpdateLinks();
    void FaktChange();
    void FactNoteListClick();
    void AdjustLayout();

    TAddressFields shown_;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool filling_ = false;
    bool firstShown_ = false;

    QTreeWidget* table_ = nullptr;
    QLabel* count_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget *tsData_ = nullptr, *tsAddress_ = nullptr, *tsContact_ = nullptr, *tsNotes_ = nullptr;
    QLabel* factLabel_ = nullptr;
    QLineEdit* date_ = nullptr;
    TLookupEdit* place_ = nullptr;
    QLabel *dateLabel_ = nullptr, *placeLabel_ = nullptr;
    QCheckBox* unknown_ = nullptr;
    QPlainTextEdit* street_ = nullptr;
    QWidget* addressPanel_ = nullptr;
    QLineEdit *city_ = nullptr, *zip_ = nullptr, *state_ = nullptr, *country_ = nullptr;
    QLineEdit *phone_ = nullptr, *fax_ = nullptr, *email_ = nullptr, *web_ = nullptr;
    QPushButton *mailLink_ = nullptr, *webLink_ = nullptr;
    QListWidget* notes_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    QPushButton *noteAdd_ = nullptr, *noteDel_ = nullptr, *noteUp_ = nullptr, *noteDown_ = nullptr;
    QPushButton *add_ = nullptr, *del_ = nullptr, *gotoPerson_ = nullptr, *printList_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr, *apply_ = nullptr;
};

TAdressenForm& AdressenForm();

}  // namespace wzk
