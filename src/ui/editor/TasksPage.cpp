/*
 * Lists the _TODO lines of the current person in a sortable tree and edits the selected one in the
 * tabs below it. m_line is the line whose values the fields show: selecting a row sets it and
 * ShowTask loads the fields from it. Typed titles and chosen priorities or statuses go to the
 * record at once, while the note waits for StoreTask, which also runs before the page moves to
 * another task, adds one or deletes one. m_filling marks changes made by the code itself, so that
 * the signals they raise are not taken for user input. A separate dialog at the end gathers the
 * input for a new task.
 */
#include "ui/editor/TreeColumnWidths.h"
#include "ui/editor/TasksPage.h"
#include "ui/widgets/WindowHelpers.h"

#include "research/ResearchTasks.h"
#include "core/EditorTasks.h"
#include "core/FactTree.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/ValueTexts.h"
#include "dates/DateSortKey.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/widgets/FormSupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Column 0 of each row carries the pointer to its line in the person's record under this role; the
// row does not own it.
constexpr int kTaskLineRole = Qt::UserRole;

TMyData* LineOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<TMyData*>(item->data(0, kTaskLineRole).value<void*>()) : nullptr;
}

// The classes follow the entry order of the priority box: 0 is red like "hoch", 1 yellow like
// "mittel", and everything else green like "niedrig".
QString PriorityIcon(int cls)
{
    return cls == 0 ? QStringLiteral("button_red") : cls == 1 ? QStringLiteral("button_yellow")
                                                              : QStringLiteral("button_green");
}

// Values 0 to 2 match the icons of the three status box entries; any other value gets the check
// mark.
QString StatusIcon(int status)
{
    switch (status) {
    case 0: return QStringLiteral("battery_low");
    case 1: return QStringLiteral("battery_half");
    case 2: return QStringLiteral("battery_full");
    default: return QStringLiteral("accept_button");
    }
}

// One task row; sorting follows the task, not the cell texts.
class TTaskItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Qt calls this for every comparison of a sort and applies the direction itself, so only the
    // ascending order is given here. A row outside a tree has no sort column and compares by
    // status.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        TMyData* a = LineOf(this);
        TMyData* b = LineOf(&other);
        if (!ResolveTaskLine(a) || !ResolveTaskLine(b))
            return false;
        // The task manager's order: its first four columns are these.
        return CompareTaskRows({nullptr, a}, {nullptr, b}, treeWidget() ? treeWidget()->sortColumn() : tcStatus) < 0;
    }
};

// The two lists run in parallel, so icons needs at least as many entries as texts.
void FillBox(QComboBox* box, const QStringList& texts, const QStringList& icons)
{
    for (int i = 0; i < texts.size(); ++i)
        box->addItem(EditorTabIcon(icons[i]), texts[i]);
}

}  // namespace

TTasksPage::TTasksPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TasksPage"));
    auto* v = new QVBoxLayout(this);
    Tree = Named(new QTreeWidget, "IndiTaskDataTree");
    Tree->setColumnCount(4);
    Tree->setHeaderLabels({QString(), QStringLiteral("Status"), QStringLiteral("Datum"), QStringLiteral("Aufgabe")});
    Tree->headerItem()->setToolTip(0, QStringLiteral("Priorität"));
    Tree->setRootIsDecorated(false);
    Tree->setAlternatingRowColors(true);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setColumnWidth(0, 28);
    Tree->setColumnWidth(1, 120);
    Tree->setColumnWidth(2, 80);
    Tree->setColumnWidth(3, 300);
    Tree->setSortingEnabled(true);
    // Sorted before the header signals are connected, so this first order runs none of the
    // handlers below.
    Tree->sortByColumn(1, Qt::AscendingOrder);
    v->addWidget(Tree, 1);

    TaskPages = Named(new QTabWidget, "TaskPageControl");
    TaskDataTab = AddNamedTab(TaskPages, "TSTaskData", QStringLiteral("Allgemein"));
    auto* f = new QFormLayout(TaskDataTab);
    TaskTitle = Named(new QLineEdit, "_TaskTitel");
    TaskPrio = Named(new QComboBox, "TaskPrioComboBox");
    // The entry order matters: the index is passed to WriteTaskPriority as it is, and
    // TaskPriorityClass is used as the index when a task is shown.
    FillBox(TaskPrio, {QStringLiteral("hoch"), QStringLiteral("mittel"), QStringLiteral("niedrig")},
            {QStringLiteral("button_red"), QStringLiteral("button_yellow"), QStringLiteral("button_green")});
    TaskStatus = Named(new QComboBox, "TaskStatusComboBox");
    FillBox(TaskStatus, {QStringLiteral("offen"), QStringLiteral("in Arbeit"), QStringLiteral("erledigt")},
            {QStringLiteral("battery_low"), QStringLiteral("battery_half"), QStringLiteral("battery_full")});
    TaskDate = Named(new QLabel, "_TaskDate");
    TaskEndDate = Named(new QLabel, "_TaskEndDate");
    f->addRow(Named(new QLabel(QStringLiteral("Aufgabe:")), "TaskTitelLabel"), TaskTitle);
    f->addRow(Named(new QLabel(QStringLiteral("Priorität:")), "TaskPrioLabel"), TaskPrio);
    f->addRow(Named(new QLabel(QStringLiteral("Status:")), "TaskStatusLabel"), TaskStatus);
    f->addRow(Named(new QLabel(QStringLiteral("Startdatum:")), "TaskDateLabel"), TaskDate);
    f->addRow(Named(new QLabel(QStringLiteral("Enddatum:")), "TaskEndDateLabel"), TaskEndDate);
    TaskNoteTab = AddNamedTab(TaskPages, "TSTaskNote", QStringLiteral("Notiz"));
    TaskDetails = Named(new QPlainTextEdit, "_TaskDetails");
    (new QVBoxLayout(TaskNoteTab))->addWidget(TaskDetails);
    v->addWidget(TaskPages);
    auto* buttons = new QHBoxLayout;
    TaskAdd = AddToolButton(buttons, QStringLiteral("TaskAdd"), QStringLiteral("+"), QStringLiteral("Aufgabe hinzufügen"));
    TaskDel = AddToolButton(buttons, QStringLiteral("TaskDel"), QStringLiteral("✕"), QStringLiteral("Aufgabe löschen"));
    buttons->addStretch();
    v->addLayout(buttons);

    connect(Tree, &QTreeWidget::currentItemChanged, this, &TTasksPage::CurrentChanged);
    connect(Tree->header(), &QHeaderView::sortIndicatorChanged, this, [this] { RefreshItems(); });
    // The header's own flip starts another column ascending; the direction is kept instead.
    connect(Tree->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Only a second click on the same column turns the direction. With column 3 ascending,
        // another click on 3 makes it descending, and a click on column 1 then sorts that one
        // descending too.
        if (column == m_sortColumn)
            m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_sortColumn = column;
        Tree->sortItems(m_sortColumn, m_sortOrder);
        // The picture-only priority column is wider while its sort glyph shows.
        SetTreeColumnWidths(Tree, {{0, 0}}, 28);
    });
    // A click on a task goes on to its first field.
    connect(Tree, &QTreeWidget::itemClicked, this, [this] { FocusFirstEditControl(TaskPages); });
    connect(TaskAdd, &QToolButton::clicked, this, [this] { TaskAddClick(); });
    connect(TaskDel, &QToolButton::clicked, this, [this] { TaskDelClick(); });
    // textEdited comes only from typing, not from setting the text in code, so showing a task does
    // not write its title back.
    connect(TaskTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (TMyData* task = ResolveTaskLine(m_line)) {
            WriteTaskName(P(), task, text);
            RefreshItem(Tree->currentItem());
        }
    });
    // activated likewise comes only from a choice by the user, not from setCurrentIndex in
    // ShowTask.
    connect(TaskPrio, &QComboBox::activated, this, [this](int entry) {
        if (TMyData* task = ResolveTaskLine(m_line)) {
            WriteTaskPriority(P(), task, entry);
            RefreshItem(Tree->currentItem());
        }
    });
    connect(TaskStatus, &QComboBox::activated, this, [this](int entry) {
        if (TMyData* task = ResolveTaskLine(m_line)) {
            WriteTaskStatus(P(), task, entry);
            RefreshItem(Tree->currentItem());
            // A new status can change what LowestStatus returns, so the surrounding editor is
            // told; the callback may be unset.
            if (ListChanged)
                ListChanged();
        }
    });
    // Unlike the signals above, textChanged also fires when ShowTask loads the note. The flag is
    // therefore guarded by m_filling, while the tab icon follows the text in both cases.
    connect(TaskDetails, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_noteTouched = true;
        SetEditorTabIcon(TaskPages, TaskNoteTab,
                         TaskDetails->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("page_white_text"));
    });
}

void TTasksPage::Retranslate()
{
    // Set here: the form translation reads a tree's keys as its items.
    Tree->setHeaderLabels({QString(), TranslateKey(QStringLiteral("TaskColumnStatus")),
                           TranslateKey(QStringLiteral("TaskColumnDate")), TranslateKey(QStringLiteral("TaskColumnTask"))});
    Tree->headerItem()->setToolTip(0, TranslateKey(QStringLiteral("TaskColumnPriority")));
}

// Rewrites the cells from the record. A row whose line no longer resolves to a task is blanked,
// not removed, so the tree keeps its row count.
void TTasksPage::RefreshItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const TMyData* task = ResolveTaskLine(LineOf(item));
    if (!task) {
        for (int c = 0; c < 4; ++c) {
            item->setText(c, QString());
            item->setIcon(c, QIcon());
        }
        return;
    }
    item->setIcon(0, EditorTabIcon(PriorityIcon(TaskPriorityClass(task))));
    item->setText(1, GetTaskStatusText(task));
    item->setIcon(1, EditorTabIcon(StatusIcon(TaskStatusEntry(task))));
    item->setText(2, TaskStartDateText(task));
    item->setText(3, task->GetValueByPath(u"DESC"));
}

void TTasksPage::RefreshItems()
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        RefreshItem(Tree->topLevelItem(i));
}

// Sorts again by the column and direction the header shows now, for use after values have changed.
void TTasksPage::SortTree()
{
    Tree->sortItems(Tree->sortColumn(), Tree->header()->sortIndicatorOrder());
}

// Rebuilds the tree from the person's record and shows one task. The field contents are replaced
// without being stored, so pending input must go through StoreTask first. Without a person the
// tree stays empty and the fields are hidden.
void TTasksPage::Fill(TMyData* select)
{
    // Clearing the tree and setting the current row both raise currentItemChanged; without the
    // flag CurrentChanged would try to store fields in the middle of the rebuild.
    m_filling = true;
    Tree->clear();
    TPerson* p = P();
    QTreeWidgetItem* chosen = nullptr;
    QList<QTreeWidgetItem*> items;
    for (int i = 0; p && i < p->Data->ChildCount(); ++i) {
        TMyData* c = p->Data->GetChild(i);
        if (!c || c->GetTag() != u"_TODO")
            continue;
        auto* item = new TTaskItem;
        item->setData(0, kTaskLineRole, QVariant::fromValue(static_cast<void*>(c)));
        RefreshItem(item);
        items << item;
        if (c == select)
            chosen = item;
    }
    Tree->addTopLevelItems(items);
    SortTree();
    // Comes after the sort, so that "first" means the top row as displayed. A select that is not
    // found picks no row at all: chosen and m_line are then null and ShowTask hides the fields.
    if (!chosen && Tree->topLevelItemCount() > 0 && !select)
        chosen = Tree->topLevelItem(0);
    Tree->setCurrentItem(chosen);
    m_line = LineOf(chosen);
    m_filling = false;
    ShowTask();
}

void TTasksPage::Show() { Fill(nullptr); }

int TTasksPage::LowestStatus() const { return LowestTaskStatus(P()); }

// Loads the fields from m_line, or hides both tabs and the delete button if it resolves to no
// task. The priority and status shown are remembered, so that StoreTask can hand over both the old
// and the present entry.
void TTasksPage::ShowTask()
{
    m_filling = true;
    const TMyData* task = ResolveTaskLine(m_line);
    const bool shown = task != nullptr;
    TaskPages->setTabVisible(0, shown);
    TaskPages->setTabVisible(1, shown);
    TaskPages->setVisible(shown);
    if (shown) {
        SetText(TaskTitle, task->GetValueByPath(u"DESC"));
        m_prioShown = TaskPriorityClass(task);
        TaskPrio->setCurrentIndex(m_prioShown);
        m_statusShown = TaskStatusEntry(task);
        TaskStatus->setCurrentIndex(m_statusShown);
        TaskDate->setText(TaskStartDateText(task));
        TaskEndDate->setText(TaskEndDateText(task));
        TaskDetails->setPlainText(task->GetValueByPath(u"NOTE"));
    }
    // Text just loaded from the record is not a user's change, so the next store must not see the
    // note as modified.
    m_noteTouched = false;
    TaskDel->setVisible(shown);
    m_filling = false;
    if (ListChanged)
        ListChanged();
}

// Takes the current row out of the tree and shows a neighbour; the record itself is not touched
// here.
void TTasksPage::RemoveShownItem()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item)
        return;
    const int row = Tree->indexOfTopLevelItem(item);
    // Chosen before the row is deleted: the row below, or the one above for the last row. With
    // rows 0 to 2 and row 2 current, row 3 does not exist and row 1 follows; a single row leaves
    // null, and ShowTask then hides the fields.
    QTreeWidgetItem* next = Tree->topLevelItem(row + 1) ? Tree->topLevelItem(row + 1) : Tree->topLevelItem(row - 1);
    m_filling = true;
    // Cleared before the delete so that m_line does not stand for a row that is going away;
    // deleting the current row also raises currentItemChanged, which m_filling silences.
    m_line = nullptr;
    delete item;
    Tree->setCurrentItem(next);
    m_line = LineOf(next);
    m_filling = false;
    ShowTask();
}

// Hands the fields to StoreTaskInput and returns whether the page may move on. False means that
// the name is missing: the user is told and the title gets the focus. True does not mean that
// m_line is unchanged, since a removed task moves it to a neighbour or to null.
bool TTasksPage::StoreTask()
{
    TPerson* p = P();
    if (!m_line || !p) {
        SortTree();
        return true;
    }
    // Each value travels with its own sign of change: a modified flag for the texts, the entry
    // first shown for the two boxes.
    TTaskInput in;
    in.name = TaskTitle->text();
    in.nameModified = TaskTitle->isModified();
    in.priority = TaskPrio->currentIndex();
    in.priorityShown = m_prioShown;
    in.status = TaskStatus->currentIndex();
    in.statusShown = m_statusShown;
    in.note = TaskDetails->toPlainText();
    in.noteModified = m_noteTouched;
    switch (StoreTaskInput(p, m_line, in)) {
    case TTaskStored::MissingName: {
        const QString k = QStringLiteral("MissingTaskName");
        ShowMessageBox(TranslateKey(k), MB_OK | MB_ICONWARNING, k);
        // The page may be hidden when the store is asked for from outside, so it is brought
        // forward before the focus is set.
        if (ShowPage)
            ShowPage();
        TaskPages->setCurrentWidget(TaskDataTab);
        TaskTitle->setFocus();
        return false;
    }
    case TTaskStored::Removed:
        RemoveShownItem();
        return true;
    case TTaskStored::Stored:
        break;
    }
    // What was just stored becomes the new starting point, so a second store without further input
    // reports no changes.
    TaskTitle->setModified(false);
    m_noteTouched = false;
    m_prioShown = TaskPrio->currentIndex();
    m_statusShown = TaskStatus->currentIndex();
    // The dates are read again because the store may have changed them.
    if (const TMyData* task = ResolveTaskLine(m_line))
        TaskEndDate->setText(TaskEndDateText(task)), TaskDate->setText(TaskStartDateText(task));
    RefreshItem(Tree->currentItem());
    SortTree();
    return true;
}

// Runs when the user selects another row. The fields still belong to the row left, so they are
// stored before m_line moves on.
void TTasksPage::CurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before)
{
    if (m_filling || m_back)
        return;
    // Stores only if the fields really show the row being left. If the store is refused, the
    // selection goes back to that row, and m_back keeps this second change from starting another
    // store.
    if (before && m_line == LineOf(before) && !StoreTask()) {
        m_back = true;
        Tree->setCurrentItem(before);
        m_back = false;
        return;
    }
    // Storing may have removed the task left: the tree chose anew.
    m_line = LineOf(Tree->currentItem() ? Tree->currentItem() : now);
    ShowTask();
}

// Shows the given line without storing the fields first, since m_filling silences CurrentChanged.
// m_line is set even if no row carries the line.
void TTasksPage::SelectLine(TMyData* line)
{
    m_filling = true;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (LineOf(Tree->topLevelItem(i)) == line)
            Tree->setCurrentItem(Tree->topLevelItem(i));
    m_line = line;
    m_filling = false;
    ShowTask();
}

void TTasksPage::TaskAddClick()
{
    TPerson* p = P();
    if (!p)
        return;
    if (m_line) {
        if (TaskTitle->text().isEmpty() && TaskDetails->toPlainText().isEmpty()) {
            // No second blank task.
            TaskPages->setCurrentWidget(TaskDataTab);
            TaskTitle->setFocus();
            return;
        }
        // Fill reloads the fields from the record, so an unsaved note would be lost without this;
        // a refused store also stops the adding.
        if (!StoreTask())
            return;
    }
    TMyData* task = AddTask(p);
    Fill(task);
    TaskPages->setCurrentWidget(TaskDataTab);
    TaskTitle->setFocus();
}

void TTasksPage::TaskDelClick()
{
    TPerson* p = P();
    if (!p || !m_line)
        return;
    TMyData* line = m_line;
    // Storing may itself have removed the task and moved m_line to a neighbour. Asking then would
    // be about the wrong task, so the command ends here.
    if (!StoreTask() || m_line != line)
        return;
    const TMyData* task = ResolveTaskLine(line);
    const QString k = QStringLiteral("DeleteThisTask");
    const QString name = task ? task->GetValueByPath(u"DESC") : QString();
    // "No" is the default button, so pressing Enter at once deletes nothing.
    if (ShowMessageBox(TranslateKeyText(k, name), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, k) == IDYES) {
        // The row goes first, so that no row still points to the line once it is deleted. This
        // moves m_line on, which is why the line was kept in a local variable.
        RemoveShownItem();
        DeleteTaskLine(p, line);
        // The call made while the row was removed still found the line in the record; this one
        // reports the state after the deletion.
        if (ListChanged)
            ListChanged();
    }
    TaskTitle->setFocus();
}

// Adds a finished task while keeping the task shown selected; the new one is selected if none was
// shown.
void TTasksPage::AddTaskFromDialog(const QString& name, const QString& note, int priority)
{
    TPerson* p = P();
    if (!p)
        return;
    TMyData* keep = m_line;
    if (keep && !StoreTask())
        keep = m_line;
    TMyData* task = AddTask(p, name, note, priority);
    Fill(keep ? keep : task);
    if (!keep)
        SelectLine(task);
}

// ---- "Neue Aufgabe" ---------------------------------------------------------------------------

TNewTaskForm::TNewTaskForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewTaskForm"));
    setWindowTitle(QStringLiteral("Neue Aufgabe"));
    auto* f = new QFormLayout(this);
    TaskTitle = Named(new QLineEdit, "_TaskTitel");
    TaskDetails = Named(new QPlainTextEdit, "_TaskDetails");
    TaskPrio = Named(new QComboBox, "TaskPrioComboBox");
    FillBox(TaskPrio, {QStringLiteral("hoch"), QStringLiteral("mittel"), QStringLiteral("niedrig")},
            {QStringLiteral("button_red"), QStringLiteral("button_yellow"), QStringLiteral("button_green")});
    f->addRow(Named(new QLabel(QStringLiteral("Aufgabe:")), "TaskTitelLabel"), TaskTitle);
    f->addRow(Named(new QLabel(QStringLiteral("Priorität:")), "TaskPrioLabel"), TaskPrio);
    f->addRow(Named(new QLabel(QStringLiteral("Notiz:")), "TaskDetailsLabel"), TaskDetails);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Abbrechen"));
    f->addRow(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK needs a title. The direct call below sets the first state, since textChanged has not
    // fired yet for the empty box.
    auto enable = [this, box] { box->button(QDialogButtonBox::Ok)->setEnabled(!TaskTitle->text().isEmpty()); };
    connect(TaskTitle, &QLineEdit::textChanged, this, enable);
    enable();
    // Its texts in the interface language from the start.
    ApplyFormFont(this);
    TranslateForm(this);
}

// Each showing starts with an empty title and entry 1, "mittel". Clearing a filled title also
// switches OK off through textChanged.
void TNewTaskForm::showEvent(QShowEvent* event)
{
    TaskTitle->clear();
    TaskPrio->setCurrentIndex(1);
    TaskTitle->setFocus();
    QDialog::showEvent(event);
}

}  // namespace wzk
