#pragma once
// The merge candidate list ("Zusammenführen"): the pairs the duplicate
// search proposes, with a check mark each; the user checks, adds pairs by
// hand, looks at the persons, copies or saves the list, sets the option for
// unequal events and starts the merge run ("&Start") or cancels.  The lines
// live in the model's candidate list (quality/DuplicateSearch.h); the
// window shows them sorted by their text.  One instance, made at first use.

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace wzk {

class TMergeCandidates;
class TPerson;

class TVerschmelzlisteForm : public QDialog {
    Q_OBJECT
public:
    explicit TVerschmelzlisteForm(QWidget* parent = nullptr);

    // Shows the candidate list's lines; exec() returns IDOK after "&Start".
    void Fill(TMergeCandidates* candidates);
    void ClearPairs();
    bool ContainsPair(TPerson* a, TPerson* b) const;
    bool AddPair(TPerson* a, TPerson* b, bool checked);
    void UpdateCaption();
    void UpdateListColor();

    void OKClick();
    void HinzufuegenClick();
    void MarkAlleClick();
    void MarkKeineClick();
    void CopyTextClick();
    void SaveTextClick();
    void GotoPersonClick();
    // The list as the clipboard gets it, and as the file holds it.
    QString ClipboardText() const;
    QStringList FileLines() const;
    bool SaveListTo(const QString& path);

    QListWidget* List() const { return m_list; }
    QFileDialog* SaveDialog() const { return m_saveDialog; }

    // Two persons chosen by the user (false when cancelled); the person
    // editor on a person.  Filled by the wiring; tests replace them.
    static std::function<bool(const QString& caption, TPerson*& first, TPerson*& second)> AskTwoPersons;
    static std::function<void(TPerson*)> OpenPersonEditor;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetAllMarks(Qt::CheckState state);
    void AddLine(int index);
    void ItemChanged(QListWidgetItem* item);

    TMergeCandidates* m_candidates = nullptr;
    QGroupBox* m_group = nullptr;
    QListWidget* m_list = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_goto = nullptr;
    QToolButton* m_markAll = nullptr;
    QToolButton* m_markNone = nullptr;
    QCheckBox* m_mergeToOne = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    bool m_filling = false;
};

TVerschmelzlisteForm& VerschmelzlisteForm();

// The file name proposed for a list of the open data: its name with the
// extension replaced by " - " and the key's text and ".txt".
QString ProposedMergeListName();
// Writes the lines (UTF-8, CR LF) with the busy cursor; a failure is said,
// a written file offered to open.  False when not written.
bool SaveMergeTextFile(const QString& path, const QStringList& lines);

}  // namespace wzk
