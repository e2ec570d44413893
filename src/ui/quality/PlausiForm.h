#pragma once
// The plausibility window: one line per finding, the selected finding's
// text, go to the person (or record) of a finding, options and check again,
// the protocol, research tasks, copy and the watch list.  The same window
// shows the live check of the person editor (SinglePersonMode).  The
// findings live in the model (quality/PlausiFindings.h) and name persons by
// id, so a person deleted meanwhile is simply not found.

#include "quality/PlausiFindings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace wzk {

class TPerson;

class TPlausiForm : public QDialog {
    Q_OBJECT
public:
    explicit TPlausiForm(QWidget* parent = nullptr);

    // The run over all persons: collect every finding and show the window,
    // or (collect false) stop at the first finding and open the editor there.
    void CheckAllData(bool collect);
    // The live check of one person; true when the user chose to go back to
    // the person (the store does not go on).
    bool CheckPersonWhileTyping(TPerson* person);

    void ClearFindings();
    void ShowFindingCount();
    void FormShow();
    void OKClick();
    void LBPersonenClick();
    void OptionenClick();
    void SaveProtocolClick();
    void MakeTasksClick();
    void CopyTextClick();
    void AddMerklisteClick();
    int exec() override;

    TPlausiFindings Findings;
    bool SinglePersonMode = false;
    // The finding chosen with go to (-1 none): its page code and line.
    int ChosenIndex = -1;
    int ChosenPage() const;
    TMyData* ChosenNode() const;

    // The place or source manager at a record's media (installed by the
    // managers); null: go to on such a finding opens nothing.
    static std::function<void(TMyData* record)> OpenRecordMedia;

    QListWidget* List() const { return m_list; }
    QPlainTextEdit* Memo() const { return m_memo; }

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    // The captions of OK and Cancel, which depend on the kind of run.
    void CaptionButtons();
    // Shows one finding of the interactive run and opens the editor there.
    void ShowFinding(const TPlausiFindings& one);
    void GoToChosen();
    void FillList();

    QGroupBox* m_group = nullptr;
    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_tasks = nullptr;
    QToolButton* m_watch = nullptr;
    QLabel* m_header = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_options = nullptr;
    QPushButton* m_repair = nullptr;
    QCheckBox* m_liveOption = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    // The person of the live check while its window is shown.
    TPerson* m_livePerson = nullptr;
};

TPlausiForm& PlausiForm();

}  // namespace wzk
