#pragma once
// The go-to dialog: a lookup edit that completes the typed text from the
// list names of all persons, and the list of every person with the life
// span; the entry whose name equals the text is selected as the user types.
// OK makes the chosen person the current person; the main window then shows
// it and, with the check box "open the input dialog", opens the person
// editor.  The list is built once and kept in step by the person list's
// insertions, the editor's stores and the removal notification.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListView;
class QPushButton;

namespace wzk {

class TLookupEdit;
class TPerson;
class TPersonListModel;
class TPersonLookup;

class TPersSuche2Form : public QDialog {
    Q_OBJECT
public:
    explicit TPersSuche2Form(QWidget* parent = nullptr);

    // Builds the lists when marked for refilling or empty.
    void Refill();
    void ResetList();
    void InsertPersonEntry(TPerson* person);
    void UpdatePersonEntry(TPerson* person);
    void RemovePersonEntry(TPerson* person);
    bool NeedsRefill() const { return m_refill; }
    // Hands the edit the names changed since it last got them (done when
    // the dialog is shown).
    void ApplyNameChanges();

    int exec() override;
    void accept() override;
    bool OpenEditor() const;

    TLookupEdit* PersonEdit() const { return m_edit; }
    QListView* PersonList() const { return m_list; }
    QCheckBox* OpenEditorBox() const { return m_openEditor; }
    TPersonListModel* Model() const { return m_model; }

private:
    void RefreshListClick();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TLookupEdit* m_edit = nullptr;
    QListView* m_list = nullptr;
    QCheckBox* m_openEditor = nullptr;
    TPersonListModel* m_model = nullptr;
    QStringList m_names;  // position for position as the model's persons
    bool m_namesChanged = false;
    bool m_refill = true;
    bool m_replaceOnTyping = false;  // shown, nothing typed yet
    TPersonLookup* m_lookup = nullptr;
};

TPersSuche2Form& PersSuche2Form();

}  // namespace wzk
