/*
 * Gathers the "_TODO" lines of all persons into rows, and gives those rows their texts, order,
 * filter and store; a second part proposes new tasks for a group of persons and adds the accepted
 * ones. Rows hold plain pointers into the person list and its data, so they must be collected
 * again once a person or line is removed. A row keeps the line itself, and the functions that need
 * the task's content resolve it anew on each call. Proposals pick their persons through the shared
 * WorkNumber marks, which overwrites whatever marks were there before.
 */
#include "research/ResearchTasks.h"

#include "base/StringList.h"
#include "core/Ages.h"
#include "core/FactTree.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "core/RecordTexts.h"
#include "core/ResearchTasks.h"
#include "core/ValueTexts.h"
#include "dates/DateDisplay.h"
#include "dates/DateSortKey.h"
#include "search/PersonMarks.h"
#include "services/Language.h"

#include <QCollator>

#include <algorithm>

namespace wzk {

QList<TTaskRow> CollectTaskRows()
{
    QList<TTaskRow> rows;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        if (!p->Data)
            continue;
        for (const TMyData::Entry& e : p->Data->Children())
            if (e.Node && e.Node->GetTag() == u"_TODO")
                rows.append({p, e.Node.get()});
    }
    return rows;
}

QString TaskRowText(const TTaskRow& row, int column)
{
    // Answered before the line is resolved, so a row whose task can't be found still shows its
    // person.
    if (column == tcPerson)
        return row.person ? GetPersonListName(row.person) : QString();
    const TMyData* task = ResolveTaskLine(row.line);
    if (!task)
        return {};
    switch (column) {
    case tcStatus:
        return GetTaskStatusText(task);
    case tcDate:
        return TaskStartDateText(task);
    case tcName:
        return task->GetValueByPath(u"DESC");
    default:
        return {};
    }
}

int CompareTaskRows(const TTaskRow& a, const TTaskRow& b, int column)
{
    const TMyData* ta = ResolveTaskLine(a.line);
    const TMyData* tb = ResolveTaskLine(b.line);
    switch (column) {
    case tcPriority:
        return GetTaskPriority(ta, 0) - GetTaskPriority(tb, 0);
    case tcStatus:
        return GetTaskStatusCode(ta) - GetTaskStatusCode(tb);
    case tcDate: {
        const QString da = TaskRowText(a, tcDate), db = TaskRowText(b, tcDate);
        // A missing date has no sort key to compare, so it ranks below any date: with only b dated
        // the result is 0 - 1 = -1, and two undated rows tie at 0.
        if (da.isEmpty() || db.isEmpty())
            return int(!da.isEmpty()) - int(!db.isEmpty());
        return GetDateSortKey(da).compare(GetDateSortKey(db), Qt::CaseInsensitive);
    }
    default: {
        // Built once per thread, since a sort comes through here for a great many pairs.
        thread_local QCollator collator = [] {
            QCollator c;
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        return collator.compare(TaskRowText(a, column), TaskRowText(b, column));
    }
    }
}

void SortTaskRows(QList<TTaskRow>& rows, int column, bool ascending)
{
    // Descending order flips the test instead of reversing the list, so ties keep their earlier
    // order both ways; sorting by name and then by status leaves names ordered within each status.
    std::stable_sort(rows.begin(), rows.end(), [&](const TTaskRow& a, const TTaskRow& b) {
        const int c = CompareTaskRows(a, b, column);
        return ascending ? c < 0 : c > 0;
    });
}

bool TaskRowVisible(const TTaskRow& row, int statusFilter)
{
    const TMyData* task = ResolveTaskLine(row.line);
    if (!task)
        return true;
    const int code = GetTaskStatusCode(task);
    // The range is tested before the shift, which is undefined for a negative code. Filter 5 (1 +
    // 4) shows codes 0 and 2 and hides code 1, because 5 & 2 is 0.
    return code < 0 || code > 2 || (statusFilter & (1 << code));
}

TTaskStored StoreManagedTask(const TTaskRow& row, const TTaskInput& in)
{
    TMyData* task = ResolveTaskLine(row.line);
    if (!task)
        return TTaskStored::Stored;
    if (in.name.isEmpty())
        return TTaskStored::MissingName;
    // A task record of its own belongs to no person: the data is what changed.
    TPerson* owner = IsOwnTaskRecord(task) ? nullptr : row.person;
    // Cleared first so that Modified, read after the store, speaks of this store alone.
    if (owner)
        owner->ClearModified();
    // A snapshot for tasks without an owner, where no person's Modified flag can tell of a change.
    // The separator keeps "ab" + "" apart from "a" + "b" in neighbouring fields; the child count
    // catches lines added or removed under other tags.
    auto state = [task] {
        QString all;
        for (QStringView tag : {u"DESC", u"NOTE", u"STAT", u"PRTY", u"_PRIORITY", u"_CDATE", u"_DATE3"})
            all += task->GetValueByPath(tag) + u'\x1f';
        return all + QString::number(task->ChildCount());
    };
    const QString before = state();
    const TTaskStored r = StoreTaskInput(owner, row.line, in);
    if (owner) {
        if (owner->Modified)
            owner->TouchChangeDate();
    } else {
        const QString after = state();
        if (after != before)
            SetDataModified(true);
    }
    return r;
}

QList<TTaskProposal> CollectTaskProposals(TAutoTaskGroup group, TPerson* startPerson, TAutoTaskCriterion criterion,
                                          const QString& fixedText)
{
    // Old marks must go before new ones are set: a leftover 1 would put a stranger into the group,
    // and the ancestor walk stops at a person already marked 1. That walk marks the start person
    // too.
    switch (group) {
    case TAutoTaskGroup::Ancestors:
        ResetPersonNumbers();
        if (startPerson)
            MarkAllAncestors(startPerson);
        break;
    case TAutoTaskGroup::Living:
        ResetPersonNumbers();
        MarkLivingPersons();
        break;
    case TAutoTaskGroup::Dead:
        ResetPersonNumbers();
        MarkNotLivingPersons();
        break;
    case TAutoTaskGroup::All:
        SetPersonNumbers(1);
        break;
    }
    QList<TTaskProposal> out;
    TStringList texts;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        if (p->WorkNumber != 1)
            continue;
        texts.Clear();
        switch (criterion) {
        case TAutoTaskCriterion::QuestionMark:
            CollectQuestionMarkTasks(p, texts);
            break;
        case TAutoTaskCriterion::NoSources:
            if (CountTagDeep(p, u"SOUR") == 0)
                texts.Add(TranslateKey(QStringLiteral("PersonHasNoSources")));
            break;
        case TAutoTaskCriterion::FactsNoSources:
            CollectMissingSourceTasks(p, texts);
            break;
        case TAutoTaskCriterion::FixedText:
            texts.Add(fixedText);
            break;
        }
        // One person can yield several proposals, or none when the criterion found nothing.
        for (int i = 0; i < texts.Count(); ++i)
            out.append({p, texts[i]});
    }
    return out;
}

TTaskApplyCount ApplyTaskProposals(const QList<TTaskProposal>& proposals)
{
    TTaskApplyCount n;
    for (const TTaskProposal& pr : proposals) {
        TPerson* p = pr.person;
        // Such a proposal is skipped and counted neither as inserted nor as existing.
        if (!p || !p->Data)
            continue;
        bool exists = false;
        // A task held as a linked task record counts as well as one inline.
        for (const TMyData::Entry& e : p->Data->Children()) {
            // The lines are read afresh for each proposal, so the same text twice for one person
            // gives inserted 1 and existing 1.
            const TMyData* task = e.Node && e.Node->GetTag() == u"_TODO" ? ResolveTaskLine(e.Node.get()) : nullptr;
            // HasChild keeps a task without a DESC line from matching an empty proposal text.
            if (task && task->HasChild(u"DESC") && task->GetValueByPath(u"DESC") == pr.text) {
                exists = true;
                break;
            }
        }
        if (exists) {
            ++n.existing;
            continue;
        }
        AddTask(p, pr.text, QString(), 1, false);
        ++n.inserted;
        SetDataModified(true);
    }
    return n;
}

QString ProposalPersonText(TPerson* person)
{
    if (!person)
        return QStringLiteral("...");
    const QString span = GetLifeSpanTextWords(person, false, true, QString(), QString());
    return span.isEmpty() ? GetPersonListName(person) : GetPersonListName(person) + QStringLiteral(" [") + span + u']';
}

}  // namespace wzk
