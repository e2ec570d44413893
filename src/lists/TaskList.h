#pragma once
// The task list: the research tasks ("_TODO" lines) of all persons,
// narrowed by status and an optional full-text search (ListRunChoices()),
// sorted once by status, priority or person ([Druck] TLSort), each task
// under an entry of its person.  Nothing is opened when no task is chosen.

#include <QString>

namespace wzk {

class TMyData;

// True when the list was made.
bool WriteTaskList(int target);

// The status box of a task: "[ ]", "[/]", "[X]", or empty without STAT.
QString TaskStatusBox(int status);
// "Prio.high" (2 or less), "Prio.middle" (3 to 6) or "Prio.low".
QString TaskPriorityKey(int priority);

}  // namespace wzk
