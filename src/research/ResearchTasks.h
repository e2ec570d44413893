#pragma once
// The research tasks of all persons as the task manager lists them, and the
// automatic task proposals for a group of persons.  The record rules (how a
// task line is resolved, read and written) are core/EditorTasks.h, shared
// with the person editor's tasks page.

#include "core/EditorTasks.h"

#include <QList>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// One row of the task manager: a person's "_TODO" line (not the record it
// may link to).
struct TTaskRow {
    TPerson* person = nullptr;
    TMyData* line = nullptr;
};
// Columns: 0 priority icon, 1 status, 2 start date, 3 name, 4 person.
enum { tcPriority, tcStatus, tcDate, tcName, tcPerson };

// Every person's "_TODO" lines in person-list order.
QList<TTaskRow> CollectTaskRows();
QString TaskRowText(const TTaskRow& row, int column);
// Ascending order of two rows by a column (negative, 0, positive).
int CompareTaskRows(const TTaskRow& a, const TTaskRow& b, int column);
void SortTaskRows(QList<TTaskRow>& rows, int column, bool ascending);
// Status filter bits: 1 open, 2 pending, 4 completed; other statuses and
// unresolved rows always show.
bool TaskRowVisible(const TTaskRow& row, int statusFilter);

// The task manager's store: refused (MissingName) for an empty name; a
// linked record marks the open data modified; a changed person gets a new
// change date.
TTaskStored StoreManagedTask(const TTaskRow& row, const TTaskInput& in);

// ---- automatic proposals --------------------------------------------------------
enum class TAutoTaskGroup { All, Ancestors, Living, Dead };
enum class TAutoTaskCriterion { QuestionMark, NoSources, FactsNoSources, FixedText };
struct TTaskProposal {
    TPerson* person = nullptr;
    QString text;
};
QList<TTaskProposal> CollectTaskProposals(TAutoTaskGroup group, TPerson* startPerson, TAutoTaskCriterion criterion,
                                          const QString& fixedText);
struct TTaskApplyCount {
    int inserted = 0;
    int existing = 0;
};
// Adds each proposal as an open task of priority 5 unless the person has a
// "_TODO" line whose DESC equals the text exactly; proposals added in the
// same run count.  Only the open data is marked modified.
TTaskApplyCount ApplyTaskProposals(const QList<TTaskProposal>& proposals);
// The proposal window's person column: list name and " [life span]".
QString ProposalPersonText(TPerson* person);

}  // namespace wzk
