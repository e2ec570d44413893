/*
 * Shows tasks in a sortable tree, filters them by status and edits the current one on the tab
 * pages below. FillTasks collects the rows and makes one tree item for each, ShowTaskDetails loads
 * the current task into the fields, and StoreTask writes the fields back. Changing the row stores
 * the old task before the new one is shown; filter changes, the jump to a person and OK store as
 * well. m_loading, m_storing and signal blockers keep the form's own changes to the tree out of
 * that handler. SelectedPerson, SelectedLine and PrintList hold what was asked for when the window
 * closes.
 */
#include "ui/research/TasksForm.h"

#include "base/FileNames.h"
#include "core/FactTree.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/RecordTexts.h"
#include "dates/DateDisplay.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Indexed by TaskPriorityClass and also by the position in the priority box, so the order must
// match the texts in the constructor.
const char* const kTmPrioIcons[] = {"button_red", "button_yellow", "button_green"};
// Indexed by GetTaskStatus and by the position in the status box. A negative status has no entry
// here and gets the icon "empty".
const char* const kTmStatusIcons[] = {"battery_low", "battery_half", "battery_full"};

// A row keeps the index of its line in the form's row list.
class TTaskTreeItem : public QTreeWidgetItem {
public:
    // Items point into the form's list instead of holding a copy, so that list must not be
    // reordered or shortened while they exist. Sorting the tree moves the items only; each keeps
    // its index.
    TTaskTreeItem(const QList<TTaskRow>* rows, int index) : m_rows(rows), m_index(index) {}
    const TTaskRow& Row() const { return (*m_rows)[m_index]; }
    int Index() const { return m_index; }
    // Called by the tree's sorting for the column that is the sort column at that moment. The cast
    // relies on every item of the tree being a TTaskTreeItem, as FillTasks creates them.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : tcStatus;
        return CompareTaskRows(Row(), static_cast<const TTaskTreeItem&>(other).Row(), column) < 0;
    }

private:
    const QList<TTaskRow>* m_rows = nullptr;
    int m_index;
};

TTaskTreeItem* TaskItem(QTreeWidgetItem* item) { return static_cast<TTaskTreeItem*>(item); }

}  // namespace

TTasksForm& TasksForm() { return MainWindowDialog<TTasksForm>(); }

TTasksForm::TTasksForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TasksForm"));
    ForgetPersonsWithData(this, [this] { SelectedPerson = nullptr; });
    setWindowTitle(QStringLiteral("Aufgaben"));
    resize(760, 560);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Named(new QLabel(QStringLiteral("Aufgaben:")), "TasksLabel"));
    TasksCount = Named(new QLabel, "_TasksCount");
    top->addWidget(TasksCount);
    top->addStretch();
    v->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical);
    auto* upper = new QWidget;
    auto* h = new QHBoxLayout(upper);
    h->setContentsMargins(0, 0, 0, 0);
    Tree = Named(new QTreeWidget, "IndiTaskDataTree");
    Tree->setColumnCount(5);
    Tree->setHeaderLabels({QString(), QStringLiteral("Status"), QStringLiteral("Datum"), QStringLiteral("Aufgabe"),
                           QStringLiteral("Person")});
    Tree->headerItem()->setToolTip(0, QStringLiteral("Priorität"));
    Tree->setRootIsDecorated(false);
    Tree->setAlternatingRowColors(true);
    Tree->setStyleSheet(QStringLiteral("QTreeView { alternate-background-color: white; background: #E4F4FF; }"));
    Tree->header()->setSectionsMovable(true);
    // Moves the person column to the front for display only. Its logical number stays 4, and
    // widths, texts and sorting go by logical numbers.
    Tree->header()->moveSection(4, 0);
    const int widths[] = {20, 120, 80, 300, 150};
    for (int c = 0; c < 5; ++c)
        Tree->setColumnWidth(c, widths[c]);
    Tree->setSortingEnabled(true);
    Tree->sortByColumn(tcStatus, Qt::AscendingOrder);
    KeepSortDirectionOnNewColumn(Tree);
    // The priority column needs more room while it carries the sort mark, so the widths are worked
    // out anew when the mark moves.
    connect(Tree->header(), &QHeaderView::sortIndicatorChanged, this, [this] { AdjustIconColumns(); });
    h->addWidget(Tree, 1);
    auto* buttons = new QVBoxLayout;
    // Buttons stand in the order of these calls; the stretch before the last call sends the delete
    // button to the bottom.
    auto tool = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = Named(new QToolButton, name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        buttons->addWidget(b);
        return b;
    };
    GotoPerson = tool("GotoPerson", QStringLiteral("Person aufrufen"), QStyle::SP_ArrowRight);
    // This button and the next open the same menu. One of them is visible at a time, and which one
    // tells whether a filter is active; SetStatusFilter switches them.
    TasksDoneHide = tool("TasksDoneHide", QStringLiteral("Auswahl angezeigter Aufgaben"), QStyle::SP_FileDialogDetailedView);
    TasksDoneShow = tool("TasksDoneShow", QStringLiteral("Auswahl angezeigter Aufgaben"), QStyle::SP_FileDialogListView);
    PrintThisList = tool("PrintThisList", QStringLiteral("Liste erstellen..."), QStyle::SP_FileIcon);
    buttons->addStretch();
    TaskDel = tool("TaskDel", QStringLiteral("ausgewählte Aufgabe löschen"), QStyle::SP_TrashIcon);
    h->addLayout(buttons);
    split->addWidget(upper);

    TaskPages = Named(new QTabWidget, "TaskPageControl");
    auto* general = Named(new QWidget, "TSTaskGeneral");
    auto* f = new QFormLayout(general);
    TaskTitle = Named(new QLineEdit, "_TaskTitel");
    TaskPrio = Named(new QComboBox, "TaskPrioComboBox");
    TaskStatus = Named(new QComboBox, "TaskStatusComboBox");
    const QStringList prios{QStringLiteral("hoch"), QStringLiteral("mittel"), QStringLiteral("niedrig")};
    const QStringList states{QStringLiteral("offen"), QStringLiteral("in Arbeit"), QStringLiteral("erledigt")};
    // The positions 0 to 2 in both boxes are the values that StoreTask hands on, so entries cannot
    // be reordered for looks alone.
    for (int i = 0; i < 3; ++i) {
        TaskPrio->addItem(EditorTabIcon(QString::fromLatin1(kTmPrioIcons[i])), prios[i]);
        TaskStatus->addItem(EditorTabIcon(QString::fromLatin1(kTmStatusIcons[i])), states[i]);
    }
    TaskDate = Named(new QLineEdit, "_TaskDate");
    TaskEndDate = Named(new QLineEdit, "_TaskEndDate");
    // Both dates are display only: StoreTask does not pass them on.
    TaskDate->setReadOnly(true);
    TaskEndDate->setReadOnly(true);
    f->addRow(Named(new QLabel(QStringLiteral("Name:")), "TaskTitelLabel"), TaskTitle);
    f->addRow(Named(new QLabel(QStringLiteral("Priorität:")), "TaskPrioLabel"), TaskPrio);
    f->addRow(Named(new QLabel(QStringLiteral("Status:")), "TaskStatusLabel"), TaskStatus);
    f->addRow(Named(new QLabel(QStringLiteral("Startdatum:")), "TaskDateLabel"), TaskDate);
    f->addRow(Named(new QLabel(QStringLiteral("Enddatum:")), "TaskEndDateLabel"), TaskEndDate);
    TaskPages->addTab(general, QStringLiteral("Allgemein"));
    auto* notePage = Named(new QWidget, "TSTaskNote");
    auto* nv = new QVBoxLayout(notePage);
    TaskDetails = Named(new QPlainTextEdit, "_TaskDetails");
    nv->addWidget(TaskDetails);
    TaskPages->addTab(notePage, QStringLiteral("Notiz"));
    split->addWidget(TaskPages);
    v->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* apply = Named(new QPushButton(QStringLiteral("Übernehmen")), "Uebernahme");
    auto* cancel = Named(new QPushButton(QStringLiteral("Abbrechen")), "Abbruch");
    auto* ok = Named(new QPushButton(QStringLiteral("OK")), "OK");
    ok->setDefault(true);
    bottom->addWidget(apply);
    bottom->addWidget(cancel);
    bottom->addWidget(ok);
    v->addLayout(bottom);

    TaskView = Named(new QMenu(this), "TaskView");
    // SetStatusFilter and FilterMenuChanged find the actions by these object names, so a renamed
    // one would drop out of the filter without notice.
    for (const auto& [name, text] : {std::pair{"TasksOpen", "offen"}, std::pair{"TasksPending", "in Arbeit"},
                                      std::pair{"TasksDone", "erledigt"}}) {
        QAction* a = TaskView->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(true);
        // Uses triggered, not toggled: the setChecked calls in SetStatusFilter emit toggled and
        // would otherwise lead straight back into FilterMenuChanged.
        connect(a, &QAction::triggered, this, [this] { FilterMenuChanged(); });
    }
    TaskView->addSeparator();
    QAction* all = TaskView->addAction(QStringLiteral("alle anzeigen"));
    all->setObjectName(QStringLiteral("ShowAll"));
    all->setEnabled(false);
    connect(all, &QAction::triggered, this, [this] {
        StoreTask();
        // 7 is 1 + 2 + 4, the bits of all three states.
        SetStatusFilter(7);
    });
    auto popup = [this](QToolButton* b) { TaskView->popup(b->mapToGlobal(QPoint(0, b->height() + 3))); };
    connect(TasksDoneShow, &QToolButton::clicked, this, [this, popup] { popup(TasksDoneShow); });
    connect(TasksDoneHide, &QToolButton::clicked, this, [this, popup] { popup(TasksDoneHide); });
    TasksDoneHide->hide();

    // textEdited comes from the user's typing, not from setText, so loading a task does not mark
    // its name as edited.
    connect(TaskTitle, &QLineEdit::textEdited, this, [this] { m_nameEdited = true; });
    TaskTitle->installEventFilter(this);
    TaskDetails->installEventFilter(this);
    // Ignores changes made while the tree is filled or sorted, and a return to the row already
    // shown.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (m_loading || m_storing || now == m_current)
            return;
        // The row being left is stored while the fields still hold its task; ShowTaskDetails
        // overwrites them afterwards.
        if (before && before == m_current && !StoreTask()) {
            // A refused store keeps the row.
            QSignalBlocker block(Tree);
            Tree->setCurrentItem(before);
            return;
        }
        ShowTaskDetails(now);
    });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { GotoPersonClick(); });
    connect(TaskDel, &QToolButton::clicked, this, [this] { TaskDelClick(); });
    connect(GotoPerson, &QToolButton::clicked, this, [this] { GotoPersonClick(); });
    connect(PrintThisList, &QToolButton::clicked, this, [this] {
        // The window closes as rejected, so this flag alone sets a request for the list apart from
        // a plain cancel. FillTasks clears it.
        PrintList = true;
        reject();
    });
    connect(apply, &QPushButton::clicked, this, [this] { StoreTask(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] { OKClick(); });
    ApplyFormFont(this);
    TranslateForm(this);
    AdjustIconColumns();
}

void TTasksForm::AdjustIconColumns()
{
    // The priority column has no caption: 20 pixels, 20 more for the sort
    // mark while it is the sort column (the font sets the header's least
    // width anew).
    Tree->header()->setMinimumSectionSize(20);
    // Asks the header for its sort column, so the width is right after a click as well as after a
    // change of font.
    Tree->setColumnWidth(tcPriority, Tree->header()->sortIndicatorSection() == tcPriority ? 40 : 20);
    FitLastColumn();
}

bool TTasksForm::FillTasks()
{
    // Clearing and filling the tree change its current item; with this flag set the handler
    // neither stores nor shows anything meanwhile.
    m_loading = true;
    Tree->clear();
    SelectedPerson = nullptr;
    SelectedLine = nullptr;
    PrintList = false;
    CurrentTask = nullptr;
    m_current = nullptr;
    // Replaced only after the tree was cleared, because the old items refer to this list by index.
    m_rows = CollectTaskRows();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* item = new TTaskTreeItem(&m_rows, i);
        const TTaskRow& row = m_rows[i];
        for (int c = tcStatus; c <= tcPerson; ++c)
            item->setText(c, TaskRowText(row, c));
        // A row whose line leads to no task keeps its texts but gets no icons.
        if (const TMyData* task = ResolveTaskLine(row.line)) {
            item->setIcon(0, EditorTabIcon(QString::fromLatin1(kTmPrioIcons[TaskPriorityClass(task)])));
            const int s = GetTaskStatus(task);
            item->setIcon(1, EditorTabIcon(s < 0 ? QStringLiteral("empty") : QString::fromLatin1(kTmStatusIcons[s])));
        }
        items.append(item);
    }
    Tree->addTopLevelItems(items);
    Tree->sortItems(Tree->sortColumn(), Tree->header()->sortIndicatorOrder());
    m_loading = false;
    ApplyStatusFilter();
    // m_current is still null here, so ApplyStatusFilter has only hidden rows and chosen none.
    SelectFirstVisible();
    TaskPages->setCurrentIndex(0);
    // Counts every collected row, so the result is true even when the filter hides all of them.
    return !m_rows.isEmpty();
}

int TTasksForm::ShowTasks()
{
    // Without a single task a message takes the window's place, and the caller gets the same
    // result as after a cancel.
    if (!FillTasks()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoTasks")), QStringLiteral("NoTasks"));
        return QDialog::Rejected;
    }
    SetOwnerDrawTabs(this);
    return exec();
}

int TTasksForm::VisibleCount() const
{
    int n = 0;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        n += !Tree->topLevelItem(i)->isHidden();
    return n;
}

void TTasksForm::UpdateCount() { TasksCount->setText(FormatIntGrouped(VisibleCount())); }

void TTasksForm::ApplyStatusFilter()
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        item->setHidden(!TaskRowVisible(TaskItem(item)->Row(), StatusFilter));
    }
    // The details must not belong to a row that is no longer visible. If no row is left,
    // SelectFirstVisible passes null on and the fields disappear.
    if (m_current && m_current->isHidden())
        SelectFirstVisible();
    UpdateCount();
}

void TTasksForm::SetStatusFilter(int filter)
{
    StatusFilter = filter;
    const char* names[] = {"TasksOpen", "TasksPending", "TasksDone"};
    // Bit i stands for the i-th name: the filter 3 (1 + 2) ticks open and pending and clears done.
    for (int i = 0; i < 3; ++i)
        if (QAction* a = TaskView->findChild<QAction*>(QString::fromLatin1(names[i])))
            a->setChecked(filter & (1 << i));
    const bool all = filter == 7;
    if (QAction* a = TaskView->findChild<QAction*>(QStringLiteral("ShowAll")))
        a->setEnabled(!all);
    TasksDoneShow->setVisible(all);
    TasksDoneHide->setVisible(!all);
    ApplyStatusFilter();
    // Needed after a filter that left no row: ApplyStatusFilter moves only away from a hidden
    // current row, so it selects nothing when there was none.
    if (!m_current)
        SelectFirstVisible();
}

void TTasksForm::FilterMenuChanged()
{
    StoreTask();
    // Rebuilt from the ticks of all three actions, whichever was clicked. With "in Arbeit" off it
    // becomes 1 + 4 = 5.
    int filter = 0;
    const char* names[] = {"TasksOpen", "TasksPending", "TasksDone"};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = TaskView->findChild<QAction*>(QString::fromLatin1(names[i])); a && a->isChecked())
            filter |= 1 << i;
    SetStatusFilter(filter);
}

void TTasksForm::SelectFirstVisible()
{
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < Tree->topLevelItemCount() && !first; ++i)
        if (!Tree->topLevelItem(i)->isHidden())
            first = Tree->topLevelItem(i);
    {
        // The handler would otherwise store the row being left; the details are loaded by the
        // direct call below instead.
        QSignalBlocker block(Tree);
        Tree->setCurrentItem(first);
    }
    ShowTaskDetails(first);
}

void TTasksForm::ShowTaskDetails(QTreeWidgetItem* item)
{
    m_current = item;
    // The task is looked up from the row's line each time and can be null even for an existing
    // row. The pages are hidden then, while the delete and person buttons stay, since they need
    // only the row.
    CurrentTask = item ? ResolveTaskLine(TaskItem(item)->Row().line) : nullptr;
    const bool has = CurrentTask != nullptr;
    TaskPages->setVisible(has);
    TaskDel->setVisible(item != nullptr);
    GotoPerson->setVisible(item != nullptr);
    m_nameEdited = false;
    if (!has)
        return;
    if (TPerson* p = TaskItem(item)->Row().person)
        p->ClearModified();
    TaskTitle->setText(CurrentTask->GetValueByPath(u"DESC"));
    // The loaded value is kept next to the box, so that StoreTask can hand on both what was shown
    // and what is chosen now.
    m_prioShown = TaskPriorityClass(CurrentTask);
    TaskPrio->setCurrentIndex(m_prioShown);
    m_statusShown = GetTaskStatus(CurrentTask);
    // A negative status matches no entry and leaves the box without a selection.
    TaskStatus->setCurrentIndex(m_statusShown);
    TaskDate->setText(TaskStartDateText(CurrentTask));
    TaskEndDate->setText(TaskEndDateText(CurrentTask));
    TaskDetails->setPlainText(CurrentTask->GetValueByPath(u"NOTE"));
    // StoreTask reads this flag as noteModified, so it has to start out false for each task
    // loaded.
    TaskDetails->document()->setModified(false);
    // The icon on the note's tab tells whether there is a text without opening the page.
    SetEditorTabIcon(TaskPages, TaskPages->widget(1),
                     TaskDetails->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("page_white_text"));
}

bool TTasksForm::StoreTask()
{
    // Nothing to store counts as success, so that callers such as OKClick can go on.
    if (!m_current || !CurrentTask)
        return true;
    // The only case that refuses: nothing has been written yet, and the focus goes to the name. A
    // name made of blanks is not empty and passes.
    if (TaskTitle->text().isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("MissingTaskName")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("MissingTaskName"));
        TaskTitle->setFocus();
        return false;
    }
    TTaskInput in;
    in.name = TaskTitle->text();
    in.nameModified = m_nameEdited;
    in.priority = TaskPrio->currentIndex();
    in.priorityShown = m_prioShown;
    in.status = TaskStatus->currentIndex();
    in.statusShown = m_statusShown;
    in.note = TaskDetails->toPlainText();
    in.noteModified = TaskDetails->document()->isModified();
    const TTaskRow row = TaskItem(m_current)->Row();
    StoreManagedTask(row, in);
    // What was stored becomes the new starting point, so a second press of the apply button
    // reports no edits to name or note and equal old and new values for the boxes.
    m_prioShown = in.priority;
    m_statusShown = in.status;
    m_nameEdited = false;
    TaskDetails->document()->setModified(false);
    // The row shows what was stored; the tree may re-sort and filter it away.
    for (int c = tcStatus; c <= tcPerson; ++c)
        m_current->setText(c, TaskRowText(row, c));
    m_current->setIcon(0, EditorTabIcon(QString::fromLatin1(kTmPrioIcons[TaskPriorityClass(CurrentTask)])));
    const int s = GetTaskStatus(CurrentTask);
    m_current->setIcon(1, EditorTabIcon(s < 0 ? QStringLiteral("empty") : QString::fromLatin1(kTmStatusIcons[s])));
    TaskEndDate->setText(TaskEndDateText(CurrentTask));
    // Rows may change places in the sort; a change of the current item during it must not begin
    // another store.
    m_storing = true;
    Tree->sortItems(Tree->sortColumn(), Tree->header()->sortIndicatorOrder());
    m_storing = false;
    // May move m_current and CurrentTask to another row or to null: with only "offen" ticked, a
    // task just set to "erledigt" is hidden and the first visible row takes over.
    ApplyStatusFilter();
    return true;
}

void TTasksForm::OKClick()
{
    // Refused or not, OK closes only after a store that held: a refused name
    // keeps the window open so nothing typed is lost.
    if (StoreTask())
        accept();
}

void TTasksForm::TaskDelClick()
{
    if (!m_current)
        return;
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    if (ShowMessageBox(TranslateKeyText(QStringLiteral("DeleteThisTask"), TaskTitle->text()),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("DeleteThisTask")) != IDYES)
        return;
    QTreeWidgetItem* gone = m_current;
    const int at = Tree->indexOfTopLevelItem(gone);
    // Takes the row below, or the one above if the last row goes. topLevelItem gives null outside
    // the range, so deleting the only row leaves no current one.
    QTreeWidgetItem* next = Tree->topLevelItem(at + 1) ? Tree->topLevelItem(at + 1) : Tree->topLevelItem(at - 1);
    const TTaskRow row = TaskItem(gone)->Row();
    // The entry in m_rows stays, because removing it would shift the indices that the other items
    // hold.
    DeleteTaskLine(row.person, row.line);
    m_current = nullptr;
    {
        // Deleting the current item makes the tree choose another and announce it; the choice is
        // made here instead.
        QSignalBlocker block(Tree);
        delete gone;
        Tree->setCurrentItem(next);
    }
    UpdateCount();
    ShowTaskDetails(next);
    TaskTitle->setFocus();
}

void TTasksForm::GotoPersonClick()
{
    if (!m_current)
        return;
    StoreTask();
    const TTaskRow row = TaskItem(m_current)->Row();
    SelectedPerson = row.person;
    SelectedLine = row.line;
    // Leaves by reject although a person was chosen; SelectedPerson and SelectedLine, set just
    // before, carry the result. A row without a person keeps the window open.
    if (SelectedPerson)
        reject();
}

void TTasksForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The name column takes up the width won or lost.
    FitLastColumn();
}

bool TTasksForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the name or the note: the box handles it first (a line
    // tabbed to selects all), then the caret goes to the end, nothing
    // selected.
    if (event->type() == QEvent::FocusIn && (watched == TaskTitle || watched == TaskDetails)) {
        // Calling event directly passes by the event filters; sending it through the application
        // would lead back into this function.
        watched->event(event);
        if (watched == TaskTitle) {
            TaskTitle->deselect();
            TaskTitle->end(false);
        } else {
            TaskDetails->moveCursor(QTextCursor::End);
        }
        // The box has already had the event, and a second delivery would select the text again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTasksForm::FitLastColumn()
{
    int others = 0;
    for (int c = 0; c < Tree->columnCount(); ++c)
        if (c != tcName)
            others += Tree->columnWidth(c);
    // Takes what the other columns leave, less 4 pixels, but at least 40. In a viewport of 700
    // with 370 used by the others it becomes 326.
    Tree->setColumnWidth(tcName, std::max(40, Tree->viewport()->width() - others - 4));
}

}  // namespace wzk
