#pragma once
// The merge report ("Zusammenführung"): after a merge run, on three tabs,
// the persons that absorbed others (with their counts), the persons not
// merged, and the persons whose values the merge joined from two differing
// values (" ; ") and that the user should check.  Copies the report to the
// clipboard or saves it; opens a merged person or the first person to
// check in the person editor.  One instance, made at first use.

#include "quality/DuplicateSearch.h"

#include <QDialog>

#include <functional>

class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace wzk {

class TPerson;

class TVerschmelzerForm : public QDialog {
    Q_OBJECT
public:
    explicit TVerschmelzerForm(QWidget* parent = nullptr);
    ~TVerschmelzerForm() override;

    // Fills the three lists (still to check, merged, not merged).
    void FillReport(const TMergeReport& report);

    void VerschmolzenListClick();
    void VerschmolzenListDblClick();
    void PruefenClick();
    QString ClipboardText() const;
    QStringList FileLines() const;
    void CopyTextClick();
    void SaveTextClick();
    bool SaveReportTo(const QString& path);

    QTabWidget* Pages() const { return m_pages; }
    QListWidget* MergedList() const { return m_merged; }
    QListWidget* NotMergedList() const { return m_notMerged; }
    QListWidget* CheckList() const { return m_check; }
    QLabel* MergedLabel() const { return m_mergedLabel; }
    QLabel* NotMergedLabel() const { return m_notMergedLabel; }
    QLabel* CheckLabel() const { return m_checkLabel; }

    // A person to show and edit (the main window's go-to and the editor);
    // the search over all fields for " ; " (true when a person matched) and
    // the editor on the first person of the selection.  Filled by the wiring.
    static std::function<void(TPerson*)> ShowAndEditPerson;
    static std::function<bool()> SearchJoinedValues;
    static std::function<void(TPerson*)> OpenPersonEditor;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QString CountText(int count);
    // The lines of a person that left the data name its replacement, or
    // nobody.
    void PersonLeaves(const TPerson* removed, TPerson* replacement);

    QTabWidget* m_pages = nullptr;
    QLabel* m_mergedLabel = nullptr;
    QLabel* m_notMergedLabel = nullptr;
    QLabel* m_checkLabel = nullptr;
    QListWidget* m_merged = nullptr;
    QListWidget* m_notMerged = nullptr;
    QListWidget* m_check = nullptr;
    QPushButton* m_goTo = nullptr;
    QPushButton* m_pruefen = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_ok = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_save = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    int m_observer = -1;
};

TVerschmelzerForm& VerschmelzerForm();

}  // namespace wzk
