#pragma once
// The tasks page of the person editor ("Aufgaben"): the person's research
// tasks in a sortable tree (priority, status, start date, name) with the
// selected task's name, priority, status, dates and note, and the dialog
// "Neue Aufgabe" of the editor's create-task button.  What is written where
// is core/EditorTasks.h.

#include <QDialog>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TMyData;
class TPerson;

class TTasksPage : public QWidget {
    Q_OBJECT
public:
    explicit TTasksPage(QWidget* parent = nullptr);

    std::function<TPerson*()> Person;
    // After the list or a status changed (the tab's picture follows).
    std::function<void()> ListChanged;
    // Brings the tasks page to the front (a task that cannot be left).
    std::function<void()> ShowPage;

    // The column captions in the interface language.
    void Retranslate();
    // Fills the tree from the person; the first task is shown.
    void Show();
    // Stores the task shown; false when it has a note but no name.
    bool StoreTask();
    void TaskAddClick();
    void TaskDelClick();
    // A new task from the dialog (name, note, priority entry) at the end;
    // the selected task stays selected.
    void AddTaskFromDialog(const QString& name, const QString& note, int priority);
    // -1 no task; else the least advanced status (0 open, 1 pending, 2 done).
    int LowestStatus() const;
    // The selected task's "_TODO" line; null when none.
    TMyData* SelectedLine() const { return m_line; }

    QTreeWidget* Tree = nullptr;
    QTabWidget* TaskPages = nullptr;
    QWidget *TaskDataTab = nullptr, *TaskNoteTab = nullptr;
    QLineEdit* TaskTitle = nullptr;
    QComboBox *TaskPrio = nullptr, *TaskStatus = nullptr;
    QLabel *TaskDate = nullptr, *TaskEndDate = nullptr;
    QPlainTextEdit* TaskDetails = nullptr;
    QToolButton *TaskAdd = nullptr, *TaskDel = nullptr;

private:
    TPerson* P() const { return Person ? Person() : nullptr; }
    void Fill(TMyData* select);
    void ShowTask();
    void RefreshItem(QTreeWidgetItem* item);
    void RefreshItems();
    void SortTree();
    void CurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    void SelectLine(TMyData* line);
    void RemoveShownItem();
    TMyData* m_line = nullptr;
    int m_prioShown = -1, m_statusShown = -1;
    bool m_noteTouched = false;
    bool m_filling = false;
    // The header's sort: another column keeps the direction, the same turns it.
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_back = false;
};

// "Neue Aufgabe": name, note and priority of a new task.
class TNewTaskForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewTaskForm(QWidget* parent = nullptr);
    QLineEdit* TaskTitle = nullptr;
    QPlainTextEdit* TaskDetails = nullptr;
    QComboBox* TaskPrio = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace wzk
