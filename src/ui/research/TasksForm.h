#pragma once
// The task manager: every person's research tasks in one table, filtered by
// status, sorted by any column, one task edited at a time below.  The rows
// and the store are research/ResearchTasks.h.

#include "research/ResearchTasks.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TTasksForm : public QDialog {
    Q_OBJECT
public:
    explicit TTasksForm(QWidget* parent = nullptr);

    // Fills and shows the window modally; "NoTasks" instead when there is
    // none.  Afterwards SelectedPerson and PrintList tell what was asked.
    int ShowTasks();
    // Fills without showing (the tests drive the form this way).
    bool FillTasks();

    TMyData* CurrentTask = nullptr;
    int StatusFilter = 7;
    TPerson* SelectedPerson = nullptr;
    TMyData* SelectedLine = nullptr;
    bool PrintList = false;

    bool StoreTask();
    void ApplyStatusFilter();
    void SetStatusFilter(int filter);
    int VisibleCount() const;
    void TaskDelClick();
    void GotoPersonClick();
    void OKClick();

    QTreeWidget* Tree = nullptr;
    QLineEdit* TaskTitle = nullptr;
    QComboBox *TaskPrio = nullptr, *TaskStatus = nullptr;
    QLineEdit *TaskDate = nullptr, *TaskEndDate = nullptr;
    QPlainTextEdit* TaskDetails = nullptr;
    QTabWidget* TaskPages = nullptr;
    QLabel* TasksCount = nullptr;
    QToolButton *TaskDel = nullptr, *GotoPerson = nullptr, *TasksDoneShow = nullptr, *TasksDoneHide = nullptr,
                *PrintThisList = nullptr;
    QMenu* TaskView = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<TTaskRow> m_rows;
    QTreeWidgetItem* m_current = nullptr;
    int m_prioShown = -1, m_statusShown = -1;
    bool m_nameEdited = false, m_loading = false, m_storing = false;
    void ShowTaskDetails(QTreeWidgetItem* item);
    void SelectFirstVisible();
    void UpdateCount();
    void FilterMenuChanged();
    void FitLastColumn();
    void AdjustIconColumns();
};
TTasksForm& TasksForm();

}  // namespace wzk
