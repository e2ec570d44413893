#pragma once
// The research tasks of one person as the person editor's tasks page edits
// them: "_TODO" lines of the person's record, each either the task itself
// (an inline task, the only form the editor makes) or a link to a "_TODO"
// record.  A task record of its own keeps priority, status and dates under
// other tags ("_PRIORITY", "_DATE2", "_DATE3", status "0"/"1").

#include <QString>

// core/EditorTasks.h: the tasks page's reading and writing of "_TODO" lines
// and task records; new tasks hold their dates as GEDCOM; a linked task record
// left empty goes with every line naming it.

namespace wzk {

class TMyData;
class TPerson;

// The task a "_TODO" line stands for: the record it links to, else the line.
// Null for a link to a missing record.
TMyData* ResolveTaskLine(TMyData* line);
// A task record of its own (outside every person, with "_DATE2").
bool IsOwnTaskRecord(const TMyData* task);

// Priority classes of the box and the icons: 0 high (p <= 2), 1 medium
// (3..6), 2 low (p >= 7); a task without priority counts as 5.
int TaskPriorityClass(const TMyData* task);
// The stored priority of a box entry: "1", "5" or "8".
QString TaskPriorityValue(int boxEntry);
// -1 no status, 0 open, 1 pending, 2 completed.
int TaskStatusEntry(const TMyData* task);
// The start and end date as the page shows them.
QString TaskStartDateText(const TMyData* task);
QString TaskEndDateText(const TMyData* task);
// -1 for no task, else the smallest status over the person's tasks.
int LowestTaskStatus(const TPerson* person);

// A new inline task at the end of the person's lines: "_TODO" with PRTY,
// STAT "open", DATE today in GEDCOM form, and DESC and NOTE when given.
// Without markPerson only the open data is marked modified (the automatic
// proposals leave the person's change flags alone).
TMyData* AddTask(TPerson* person, const QString& name = QString(), const QString& note = QString(),
                 int priorityEntry = 1, bool markPerson = true);

// What the detail tabs hold; a "shown" entry is what the box showed when
// the task was shown (only a change is written).
struct TTaskInput {
    QString name;
    bool nameModified = false;
    int priority = 1, priorityShown = 1;
    int status = 0, statusShown = 0;
    QString note;
    bool noteModified = false;
};
enum class TTaskStored { Stored, Removed, MissingName };
// Stores the tabs into the task of the line.  A task left without name and
// note is removed (its line, and a linked record with every line linking
// to it); a note without a name is refused.
TTaskStored StoreTaskInput(TPerson* person, TMyData* line, const TTaskInput& in);
// The immediate writes of the name, priority and status boxes.
void WriteTaskName(TPerson* person, TMyData* task, const QString& name);
void WriteTaskPriority(TPerson* person, TMyData* task, int boxEntry);
void WriteTaskStatus(TPerson* person, TMyData* task, int boxEntry);
// Deletes the person's "_TODO" line (a linked task record stays).
void DeleteTaskLine(TPerson* person, TMyData* line);

}  // namespace wzk
