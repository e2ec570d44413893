/*
 * Collects the "_TODO" entries of all persons, filters them by search words and status, sorts them
 * and writes them under person headings to a printer, a file or another target. WriteTaskList
 * works in two passes: the first fills a list of entries and a parallel list of sort keys, the
 * second walks the keys in locale order and writes each entry. Output starts only when at least
 * one task is left, so an empty result ends in a message. Search words, person work numbers and
 * the list engine's line flags are shared state that a run changes.
 */
#include "lists/TaskList.h"

#include "base/Markup.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/FactTree.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordTexts.h"
#include "dates/DateDisplay.h"
#include "lists/AncestorList.h"
#include "lists/DataListSupport.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "search/WordSearch.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <algorithm>

namespace wzk {

// Any status outside 0 to 2 gives an empty string, which WriteTaskList takes as "no box to draw".
QString TaskStatusBox(int status)
{
    switch (status) {
    case 0: return QStringLiteral("[ ]");
    case 1: return QStringLiteral("[/]");
    case 2: return QStringLiteral("[X]");
    default: return QString();
    }
}

// Lower numbers are more urgent: 2 gives high, 3 and 6 give middle, 7 gives low. WriteTaskList
// passes 5 as the default priority, which falls into the middle group.
QString TaskPriorityKey(int priority)
{
    if (priority <= 2)
        return QStringLiteral("Prio.high");
    if (priority <= 6)
        return QStringLiteral("Prio.middle");
    return QStringLiteral("Prio.low");
}

namespace {

struct TaskEntry {
    TMyData* Line = nullptr;   // the person's "_TODO" line
    TMyData* Task = nullptr;   // the line itself or the shared record it names
    TPerson* Person = nullptr;
};

// A task is either written directly below the person or held in a shared "_TODO" record that the
// line names by its reference. The result is null if the record can't be looked up, and the caller
// skips such lines.
TMyData* ResolveTask(TMyData* line)
{
    if (!coretext::IsXref(line->GetValue()))
        return line;
    return AllData ? AllData->GetRecord(QStringLiteral("_TODO"), line->GetValue()) : nullptr;
}

// Maps a status to its bit in the TLStatus option. A mask of 5 (1 + 4) lists open and done tasks
// but hides those in progress. A status other than 1 or 2, including a negative one, is filtered
// as open.
int StatusBit(int status)
{
    return status == 1 ? 2 : status == 2 ? 4 : 1;
}

// Indexed directly by status, so the order must stay 0, 1, 2.
const char* const kStatusKeys[] = {"Status.open", "Status.inprogress", "Status.done"};

// Replaces the shared search words; an empty text just clears them, so no words of an earlier
// search remain.
void SetSearchWords(const QString& text)
{
    if (!AllData)
        return;
    AllData->SearchWords.Clear();
    for (const QString& w : text.split(u' ', Qt::SkipEmptyParts))
        AllData->SearchWords.Add(w);
}

}  // namespace

bool WriteTaskList(int target)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    TOptions& o = Options();
    const TListRunChoices& c = ListRunChoices();
    // A search text of blanks only counts as no search, so it doesn't filter out anything.
    const bool search = c.TaskSearch && !c.TaskSearchText.trimmed().isEmpty();

    std::vector<TaskEntry> tasks;
    QStringList keys;
    int taskLines = 0;
    {
        BusyScope busy;
        SetSearchWords(search ? c.TaskSearchText : QString());
        ResetPersonNumbers();
        const QString todo = QStringLiteral("_TODO");
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
            const int count = p->CountTag(todo);
            // Counted before any filter, so that "no tasks at all" and "no task matches" can be
            // told apart below.
            taskLines += count;
            // The person is searched in every field: the search page's field
            // choice is for the word search, and with it a person could miss
            // even its own name.
            if (count == 0 || (search && c.SearchInPerson && !PersonMatchesSearchEx(p, true, false)))
                continue;
            QString name;
            for (int i = 0; i < count; ++i) {
                TMyData* line = p->FindChildN(todo, i);
                TMyData* task = line ? ResolveTask(line) : nullptr;
                if (!task)
                    continue;
                // With SearchInPerson the person check above has already decided, and the tasks'
                // own texts are not searched.
                if (search && !c.SearchInPerson) {
                    // Each task needs all the words itself: words found in an
                    // earlier task do not count.
                    AllData->SetSearchWordFlags(0);
                    if (!MatchesSearchTree(task, true))
                        continue;
                }
                const int status = GetTaskStatus(task);
                if (!(o.TLStatus & StatusBit(status)))
                    continue;
                ++p->WorkNumber;
                // Built once per person, and only when a task has passed the filters.
                if (name.isEmpty())
                    name = BuildPersonListName(p, nullptr, false, false);
                const QString s = QString::number(status);
                const QString prio = QString::number(GetTaskPriority(task, 5));
                // The leading part decides the order, the others break ties. An open task of
                // priority 3 for "Adam" gets "3 Adam 0" with TLSort 1, "Adam 3 0" with 2 and
                // otherwise "0 Adam 3".
                keys << (o.TLSort == 1   ? prio + u' ' + name + u' ' + s
                         : o.TLSort == 2 ? name + u' ' + prio + u' ' + s
                                         : s + u' ' + name + u' ' + prio);
                // Must stay paired with the key added above: the sorted key indexes are used to
                // look up entries here.
                tasks.push_back({line, task, p});
            }
        }
    }
    if (taskLines == 0) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoTasks")), QStringLiteral("NoTasks"));
        return false;
    }
    if (tasks.empty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoMatchFound")), MB_OK, QStringLiteral("NoMatchFound"));
        return false;
    }

    TListEngineState& e = ListEngine();
    SetListTitleWithCreator(QStringLiteral("Tasklist"));
    TListRun::Spec spec;
    // Equals the five columns to which the status box is padded in text files.
    spec.IndentWidth = 5;
    spec.PrinterIndentSpaces = 0;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    WriteListTitleHeading(run);
    TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr;
    const int taskIndent = pp ? pp->Canvas().TextWidth(QString(10, u' ')) : 0;
    const bool textFile = target == ltFile && e.OutputFormat == lfText;
    if (pp) {
        pp->SetIndent(taskIndent);
        pp->SetCurrentX(taskIndent);
    }
    // Writes one line of a task and skips empty text. In a text file five spaces are put in front
    // only if the line buffer is empty: the description follows a waiting box such as "[X]  "
    // directly, while later lines are padded to the same column.
    const auto taskLine = [&](const QString& text, bool continuation) {
        if (text.isEmpty())
            return;
        if (pp)
            pp->SetIndent(taskIndent);
        if (continuation)
            e.ContinuationLine = true;
        AppendListText(textFile && e.LineBuffer.isEmpty() ? QStringLiteral("     ") + text : text, target, file);
        FlushListLine(1, target, file, true);
    };

    TPerson* previous = nullptr;
    for (int i : LocaleOrder(keys)) {
        const TaskEntry& t = tasks[size_t(i)];
        // A heading is written at each change of person, not once per person. Sorted by priority,
        // tasks of A, B and A again give three headings.
        if (t.Person != previous) {
            if (pp)
                pp->SetIndent(0);
            if (target == ltFile) {
                e.ContinuationLine = e.OutputFormat == lfHtml;
                e.FlatEntries = true;
            }
            WriteListPersonEntry(-1, t.Person, o.ListNotes, o.ListSources, false, target, file);
            if (target == ltFile)
                FlushListLine(1, target, file, true);
            previous = t.Person;
        }
        const int status = GetTaskStatus(t.Task);
        QString box = TaskStatusBox(status);
        if (target == ltFile) {
            if (e.OutputFormat == lfText)
                box = box.leftJustified(5, u' ');
            else if (e.OutputFormat == lfHtml || e.OutputFormat == lfWordDoc || e.OutputFormat == lfRtf)
                box += u'\t';
            e.ContinuationLine = false;
            e.FlatEntries = false;
        }
        // In a text file a missing box has become five blanks, which are still written so that the
        // description keeps its column. Elsewhere an empty box is left out.
        if (!box.trimmed().isEmpty() || (textFile && !box.isEmpty())) {
            if (pp)
                pp->SetCurrentX(0);
            AppendListText(box, target, file);
        }
        taskLine(ListValueAt(t.Task, u"DESC"), false);
        taskLine(ListValueAt(t.Task, u"NOTE"), true);
        // A negative status has no entry in the key table, so its status line is left out.
        if (status >= 0)
            taskLine(TranslateKey(QStringLiteral("Status")) + QStringLiteral(": ") +
                         TranslateKey(QString::fromLatin1(kStatusKeys[status])),
                     true);
        taskLine(TranslateKey(QStringLiteral("Priority")) + QStringLiteral(": ") +
                     TranslateKey(TaskPriorityKey(GetTaskPriority(t.Task, 5))),
                 true);
        const QString start = ListValueAt(t.Task, u"DATE");
        if (!start.isEmpty())
            taskLine(TranslateKey(QStringLiteral("StartDate")) + u' ' + start, true);
        // Read as a raw GEDCOM value, so it is converted for display here.
        const QString end = t.Task->GetValueByPath(u"_CDATE");
        if (!end.isEmpty())
            taskLine(TranslateKey(QStringLiteral("EndDate")) + u' ' + RemoveInlineControls(GedcomDateToDisplay(end)),
                     true);
        FlushListLine(1, target, file, true);
    }
    const bool ok = run.End();
    // The engine state outlives this run, so the flag and indent are set back after the end of the
    // list, which still uses them.
    e.FlatEntries = false;
    e.IndentWidth = 2;
    return ok;
}

}  // namespace wzk
