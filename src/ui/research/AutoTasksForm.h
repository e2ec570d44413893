#pragma once
// Automatic task creation: a person group and a criterion give proposals
// (TAutoTasksForm); the proposal window lists them and writes them as tasks
// only when the user takes them over (TPersonResultsForm).

#include "research/ResearchTasks.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace wzk {

class TPersonResultsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPersonResultsForm(QWidget* parent = nullptr);
    void ClearResults();
    void AddProposal(TPerson* person, const QString& text);
    // Sorts and shows the proposals modally; "NoPersonFound" without any.
    // show = false fills only (tests).
    bool ShowResults(bool show = true);
    // "Übernehmen": writes the proposals and reports the counts.
    TTaskApplyCount CloseClick();

    QList<TTaskProposal> Proposals;
    QTreeWidget* PersonsDataTree = nullptr;
    QLabel* TaskCount = nullptr;
};
TPersonResultsForm& PersonResultsForm();

class TAutoTasksForm : public QDialog {
    Q_OBJECT
public:
    explicit TAutoTasksForm(QWidget* parent = nullptr);
    // Collects the proposals and shows them; show = false fills only.
    void OKClick(bool show = true);

    TPerson* StartPerson = nullptr;
    QRadioButton* rbAllPersons = nullptr;
    QRadioButton* rbAncestors = nullptr;
    QRadioButton* rbLivingPersons = nullptr;
    QRadioButton* rbDeadPersons = nullptr;
    QRadioButton* rbQuestionMark = nullptr;
    QRadioButton* rbNoSources = nullptr;
    QRadioButton* rbFactsNoSources = nullptr;
    QRadioButton* rbFixedText = nullptr;
    QPushButton* PersonButton = nullptr;
    QLineEdit* FixedTextEdit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateEnabled();
    void PersonButtonClick();
};
TAutoTasksForm& AutoTasksForm();

}  // namespace wzk
