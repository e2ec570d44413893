/*
 * Reads and writes a person's research tasks for the editor. A task line is first resolved to the
 * node that holds the values, either the line itself or a linked record, and the tags used for
 * dates, priority and status then depend on which kind it is. Writes go through helpers that
 * change a value only when it differs and then mark the person modified. StoreTaskInput ties these
 * together for a whole page of input, while the small writers serve single boxes.
 */
#include "core/EditorTasks.h"

#include "base/Clock.h"
#include "core/AllData.h"
#include "core/FactTree.h"
#include "core/MyData.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordTexts.h"
#include "dates/DateDisplay.h"
#include "dates/DateValues.h"

namespace wzk {

namespace {

QString TodayGedcom() { return GedcomDateOf(Today()); }

bool WriteTaskValue(TPerson* person, TMyData* task, QStringView path, const QString& value)
{
    // HasPath is needed for empty values: comparing the text alone would take a missing line for
    // one that is already empty, and the line would not be created.
    if (!task || (task->GetValueByPath(path) == value && task->HasPath(path)))
        return false;
    task->SetValueByPath(path, value);
    if (person)
        person->SetModified(true);
    return true;
}

bool DeleteTaskValue(TPerson* person, TMyData* task, QStringView path)
{
    bool gone = false;
    // Repeats until nothing is found, so duplicate lines with the same tag go as well.
    while (task && task->DeleteByPath(path))
        gone = true;
    if (gone && person)
        person->SetModified(true);
    return gone;
}

// Removes every person's "_TODO" line naming the record, then the record.
void DeleteTaskRecord(TMyData* record)
{
    if (!record || !AllData)
        return;
    // Copied before anything is deleted, since both the search for lines and the final deletion
    // need it.
    const QString id = record->GetXrefId();
    const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
    for (int i = 0; persons && i < persons->Count(); ++i) {
        TPerson* p = persons->PersonAt(i);
        // Runs backwards so that deleting a child does not shift the ones still to be looked at.
        for (int k = p->Data->ChildCount() - 1; k >= 0; --k) {
            const TMyData* c = p->Data->GetChild(k);
            if (c && c->GetTag() == u"_TODO" && c->GetValue() == id) {
                p->Data->DeleteChildAt(k);
                p->SetModified(true);
            }
        }
    }
    AllData->DeleteRecord(QStringLiteral("_TODO"), id);
}

}  // namespace

TMyData* ResolveTaskLine(TMyData* line)
{
    if (!line)
        return nullptr;
    // A value in the form of a record id makes the line a link; any other value, or none, leaves
    // the line as the task itself.
    if (coretext::IsXref(line->GetValue()))
        return AllData ? AllData->GetRecord(QStringLiteral("_TODO"), line->GetValue()) : nullptr;
    return line;
}

bool IsOwnTaskRecord(const TMyData* task) { return HasOwnDate2(task); }

int TaskPriorityClass(const TMyData* task)
{
    const int p = GetTaskPriority(task, 5);
    return p <= 2 ? 0 : p <= 6 ? 1 : 2;
}

// Each written value reads back as its own class: entry 0 gives 1 and class 0, entry 1 gives 5 and
// class 1, entry 2 gives 8 and class 2. Any other entry is stored as medium.
QString TaskPriorityValue(int boxEntry)
{
    return boxEntry == 0 ? QStringLiteral("1") : boxEntry == 2 ? QStringLiteral("8") : QStringLiteral("5");
}

int TaskStatusEntry(const TMyData* task) { return GetTaskStatus(task); }

QString TaskStartDateText(const TMyData* task)
{
    if (!task)
        return {};
    // Dates of new tasks are held as GEDCOM: shown like those read from a file.
    return GedcomDateToDisplay(task->GetValueByPath(IsOwnTaskRecord(task) ? u"_DATE2" : u"DATE"));
}

QString TaskEndDateText(const TMyData* task)
{
    if (!task)
        return {};
    return GedcomDateToDisplay(task->GetValueByPath(IsOwnTaskRecord(task) ? u"_DATE3" : u"_CDATE"));
}

int LowestTaskStatus(const TPerson* person)
{
    // A task without status is -1 itself: "none yet" needs its own flag.
    int r = -1;
    bool any = false;
    if (!person)
        return r;
    for (int i = 0; i < person->Data->ChildCount(); ++i) {
        TMyData* c = person->Data->GetChild(i);
        if (!c || c->GetTag() != u"_TODO")
            continue;
        const int s = GetTaskStatus(ResolveTaskLine(c));
        // The first task sets the result and later ones can only lower it. Statuses 2 and 1 give
        // 1; starting the minimum from -1 would give -1 for every person.
        r = any ? std::min(r, s) : s;
        any = true;
    }
    return r;
}

TMyData* AddTask(TPerson* person, const QString& name, const QString& note, int priorityEntry, bool markPerson)
{
    if (!person)
        return nullptr;
    // The line has an empty value, so ResolveTaskLine takes it for the task itself and not for a
    // link.
    TMyData* task = person->Data->AddChildByPath(u"_TODO", QString());
    task->AddChildByPath(u"PRTY", TaskPriorityValue(priorityEntry));
    task->AddChildByPath(u"STAT", QStringLiteral("open"));
    // Stored as GEDCOM, whatever the interface shows.
    task->AddChildByPath(u"DATE", TodayGedcom());
    if (!name.isEmpty())
        task->AddChildByPath(u"DESC", name);
    if (!note.isEmpty())
        task->AddChildByPath(u"NOTE", note);
    if (markPerson)
        person->SetModified(true);
    else
        SetDataModified(true);
    return task;
}

void WriteTaskName(TPerson* person, TMyData* task, const QString& name)
{
    WriteTaskValue(person, task, u"DESC", name);
}

void WriteTaskPriority(TPerson* person, TMyData* task, int boxEntry)
{
    WriteTaskValue(person, task, u"PRTY", TaskPriorityValue(boxEntry));
}

void WriteTaskStatus(TPerson* person, TMyData* task, int boxEntry)
{
    WriteTaskValue(person, task, u"STAT",
                   boxEntry == 1   ? QStringLiteral("pending")
                   : boxEntry == 2 ? QStringLiteral("completed")
                                   : QStringLiteral("open"));
}

TTaskStored StoreTaskInput(TPerson* person, TMyData* line, const TTaskInput& in)
{
    TMyData* task = ResolveTaskLine(line);
    if (!task)
        return TTaskStored::Stored;
    // Tested before any write, so a refused or removed task has none of the other input stored.
    // The name counts here even if it was not flagged as modified.
    if (in.name.isEmpty()) {
        if (!in.note.isEmpty())
            return TTaskStored::MissingName;
        // An inline task is its own line, so removing that line is enough. A linked record may be
        // named by other persons too, which needs the search through all of them.
        if (task == line) {
            if (TMyData* parent = line->GetParent())
                parent->DeleteChildAt(parent->IndexOfChild(line));
        } else {
            // A record left empty goes, and no line keeps naming it.
            DeleteTaskRecord(task);
        }
        if (person)
            person->SetModified(true);
        return TTaskStored::Removed;
    }
    // Decided once before the writes, so the whole call uses one set of tags.
    const bool own = IsOwnTaskRecord(task);
    if (in.nameModified)
        WriteTaskName(person, task, in.name);
    // Comparing with what the box showed keeps a stored value such as 3 from becoming 5 just
    // because the page was saved with the same class selected.
    if (in.priority != in.priorityShown)
        WriteTaskValue(person, task, own ? u"_PRIORITY" : u"PRTY", TaskPriorityValue(in.priority));
    const QStringView endTag = own ? u"_DATE3" : u"_CDATE";
    // The end date follows the status: only a completed task has one, so going back to open or
    // pending deletes it. An inline task set to completed gets "completed" and today's date under
    // _CDATE; set back to open, it loses the _CDATE line.
    if (in.status != in.statusShown) {
        if (in.status == 1) {
            WriteTaskValue(person, task, u"STAT", QStringLiteral("pending"));
            DeleteTaskValue(person, task, endTag);
        } else if (in.status == 2) {
            WriteTaskValue(person, task, u"STAT", own ? QStringLiteral("1") : QStringLiteral("completed"));
            // An end date already present is kept, so completing a task does not overwrite it with
            // today.
            if (!task->HasChild(endTag))
                WriteTaskValue(person, task, endTag, TodayGedcom());
        } else {
            WriteTaskValue(person, task, u"STAT", own ? QStringLiteral("0") : QStringLiteral("open"));
            DeleteTaskValue(person, task, endTag);
        }
    }
    const QStringView startTag = own ? u"_DATE2" : u"DATE";
    // Filled in whenever it is missing, even if nothing on the page was changed.
    if (!task->HasChild(startTag))
        WriteTaskValue(person, task, startTag, TodayGedcom());
    if (in.noteModified)
        WriteTaskValue(person, task, u"NOTE", in.note);
    return TTaskStored::Stored;
}

// Works on the line as given, without resolving it, which is why a linked record is untouched. A
// line without a parent is left alone and the person is not marked.
void DeleteTaskLine(TPerson* person, TMyData* line)
{
    TMyData* parent = line ? line->GetParent() : nullptr;
    if (!parent)
        return;
    parent->DeleteChildAt(parent->IndexOfChild(line));
    if (person)
        person->SetModified(true);
}

}  // namespace wzk
