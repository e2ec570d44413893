#pragma once
// The source manager: every source on the left (with how many persons cite
// it), the source shown on the right with its titles, citation text, note,
// media and citing persons.  What it edits and the storing and deleting
// rules are managers/SourceRecords.h.  Leaving a changed source (cancel,
// Esc, the close box) stores it or asks, and the cleaning commands store
// pending edits first: nothing typed is lost unnoticed.

#include "managers/SourceRecords.h"
#include "ui/widgets/MediaPanel.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TMyData;
class TPerson;

class TQuellenverwaltungForm : public QDialog {
    Q_OBJECT
public:
    explicit TQuellenverwaltungForm(QWidget* parent = nullptr);

    // Set by a caller before showing; reset on every close.
    TMyData* RequestedSource = nullptr;  // this source alone, without the list
    bool JumpToPerson = true;            // a picked person closes with OK
    bool StartNewSource = false;
    bool ListPrefilled = false;
    int StartTab = 0;  // 0 Quelle, 1 Zitat, 2 Notiz, 3 Medien, 4 Personen
    // Results.
    TMyData* ChosenSource = nullptr;
    TPerson* ChosenPerson = nullptr;
    TMyData* LastSource = nullptr;

    // Shows the window modally (the main window's sources command first
    // fills the list and sets ListPrefilled).
    int Open();

    void FillSourceList();
    bool IsSourceListEmpty() const;
    void ForgetLastSource() { LastSource = nullptr; }
    void ShowSource(TMyData* source);
    TMyData* StoreSource();
    bool IsModified() const;

    void SourceAddClick();
    void SourceDelClick();
    void SourceUnusedDelClick();
    void SourceEmptyTitleDelClick();
    void SourceCitationDelClick();
    // Joins the shown source into another one the user picks.
    void SourceMergeClick();
    void UebernahmeClick();
    void SourcePicAddClick();
    void SourcePicDelClick();
    void SourcePicMove(int step);  // -1 to the front, +1 to the back
    void SourcePicOpenPicClick();
    void SourcePicOpenPathClick();
    // Files dropped on the media list, or chosen in the file dialog.
    void AddMediaFilesToSource(const QStringList& paths);

    TSourceEditor& Editor() { return editor_; }
    TMyData* CurrentSource() const { return editor_.CurrentSource; }
    int SourceCount() const;
    // Where addresses and files go (the checked opener); tests record them.
    static std::function<bool(const QString&)> OpenAddress;
    // The confirmation list of the unused sources; tests answer it.
    static std::function<bool(const QString& caption, const QStringList& names)> ConfirmList;
    // The source to join the shown one into; tests choose it.
    static std::function<TMyData*(const QList<TMyData*>& candidates)> ChooseMergeTarget;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildListPanel();
    QWidget* BuildSourceTab();
    QWidget* BuildMediaTab();
    QTreeWidgetItem* AddListEntry(TMyData* source);
    QTreeWidgetItem* ItemOf(const TMyData* source) const;
    TMyData* FocusedSource() const;
    void SelectSource(TMyData* source);
    void FilterEditChange();
    void UpdateSourceButtons();
    void UpdateCount();
    void UpdateTabIcons();
    void FillPersons();
    void ListCurrentChanged(QTreeWidgetItem* now);
    void PersonChosen(QTreeWidgetItem* item);
    TSourceFields ReadFields() const;
    void WriteFields(const TSourceFields& f);
    bool LeaveChangedSource();
    // Pending edits stored before a command that changes many sources;
    // false when they could not be.
    bool StorePendingEdits();
    void AfterBulkChange();
    // Every source of the list, hidden ones included, in list order.
    QList<TMyData*> ListedSources() const;
    // The source leaves the list and every reference of the window.
    void ForgetSource(const TMyData* source);
    TMyData* EnsureSource();
    void MediaChanged(TMediaChange change);
    // A medium attached to a source without a short title gives it one.
    void TitleFromMedium(TMyData* source, int index);
    bool SingleSourceMode() const { return RequestedSource != nullptr; }

    TSourceEditor editor_;
    TSourceCitations citations_;
    bool filling_ = false;
    bool shiftAtOpen_ = false;
    int previewOpenCount_ = 0;
    int savedWidth_ = -1;  // the list mode's width while one source is shown alone
    bool sourceMadeForMedia_ = false;
    QHash<const TMyData*, QTreeWidgetItem*> items_;

    QWidget* listPanel_ = nullptr;
    QToolButton *add_ = nullptr, *del_ = nullptr, *unusedDel_ = nullptr, *emptyTitleDel_ = nullptr,
                *citationDel_ = nullptr, *merge_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTreeWidget* sources_ = nullptr;
    QLabel *countLabel_ = nullptr, *count_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget *tsSource_ = nullptr, *tsCitation_ = nullptr, *tsNote_ = nullptr, *tsMedia_ = nullptr, *tsPersons_ = nullptr;
    QLineEdit *shortTitle_ = nullptr, *author_ = nullptr, *publication_ = nullptr;
    QPlainTextEdit *longTitle_ = nullptr, *citation_ = nullptr, *note_ = nullptr;
    QTreeWidget* persons_ = nullptr;
    TMediaPanel* media_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr, *apply_ = nullptr;
};

TQuellenverwaltungForm& QuellenverwaltungForm();

}  // namespace wzk
