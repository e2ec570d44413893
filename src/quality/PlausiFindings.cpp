#include "quality/PlausiFindings.h"

#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "dates/DateDisplay.h"
#include "dates/DateValues.h"
#include "base/Clock.h"
#include "services/Language.h"
#include "services/ProtocolFile.h"
#include "settings/TextLines.h"

#include <QSet>

namespace wzk {

TNodeLocation LocateNode(const TMyData* node)
{
    TNodeLocation where;
    if (!node)
        return where;
    QList<TNodeStep> path;
    const TMyData* n = node;
    while (const TMyData* parent = n->GetParent()) {
        int k = 0;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const TMyData* c = parent->GetChild(i);
            if (c == n)
                break;
            if (c && c->GetTag() == n->GetTag())
                ++k;
        }
        path.prepend({n->GetTag(), k});
        n = parent;
    }
    where.RecordType = n->GetTag();
    where.RecordId = n->GetXrefId();
    where.Path = path;
    return where;
}

TMyData* ResolveNode(const TNodeLocation& where)
{
    if (where.IsEmpty() || !AllData)
        return nullptr;
    TMyData* n = nullptr;
    if (where.RecordType == u"INDI") {
        TPerson* p = FindPersonById(where.RecordId);
        n = p ? p->Data : nullptr;
    } else {
        n = AllData->GetRecord(where.RecordType, where.RecordId);
    }
    for (const TNodeStep& step : where.Path) {
        if (!n)
            return nullptr;
        n = n->FindChildN(step.Tag, step.N);
    }
    return n;
}

TPerson* FindPersonById(const QString& id)
{
    if (id.isEmpty() || !AllData)
        return nullptr;
    const TRecordList* list = AllData->GetRecordList(QStringLiteral("INDI"));
    const int index = list ? list->IndexOfId(id) : -1;
    return index >= 0 ? list->PersonAt(index) : nullptr;
}

void TPlausiFindings::Add(TPerson* person, TMyData* node, int page, const QString& text, const QString& ruleId)
{
    TPlausiFinding f;
    f.RuleId = ruleId;
    f.Page = page;
    f.Text = text;
    f.Node = LocateNode(node);
    SharePath(f.Node.Path);
    if (person) {
        f.PersonId = person->GetXrefId();
        // A person's findings come one after another: the name is made once.
        const bool same = !m_items.isEmpty() && m_items.last().PersonId == f.PersonId;
        f.ListText = same ? m_items.last().ListText : GetNameWithLifeSpan(person);
    } else {
        f.ListText = QStringLiteral("...");
        const TMyData* root = node ? node->GetRoot() : nullptr;
        if (root && root->GetTag() == u"SOUR")
            f.ListText = TranslateKey(QStringLiteral("SourceManagement")) + QStringLiteral(": '")
                       + root->GetValueByPath(u"TITL") + u'\'';
        else if (root && root->GetTag() == u"_LOC")
            f.ListText = TranslateKey(QStringLiteral("_LOC")) + QStringLiteral(": '") + root->GetValueByPath(u"NAME")
                       + u'\'';
    }
    m_items.append(std::move(f));
}

void TPlausiFindings::SharePath(QList<TNodeStep>& path)
{
    if (path.isEmpty())
        return;
    for (const QList<TNodeStep>& known : std::as_const(m_paths)) {
        if (known == path) {
            path = known;
            return;
        }
    }
    if (m_paths.size() < 32)
        m_paths.append(path);
}

void TPlausiFindings::Append(TPlausiFindings&& other)
{
    // No reserve here: joining many parts must grow geometrically.  The
    // other keeps its room for the next part.
    std::move(other.m_items.begin(), other.m_items.end(), std::back_inserter(m_items));
    other.m_items.clear();
}

TPerson* TPlausiFindings::PersonAt(int i) const
{
    return i >= 0 && i < Count() ? FindPersonById(m_items[i].PersonId) : nullptr;
}

TMyData* TPlausiFindings::NodeAt(int i) const { return i >= 0 && i < Count() ? ResolveNode(m_items[i].Node) : nullptr; }

QString TPlausiFindings::MemoText(int i) const
{
    if (i < 0 || i >= Count())
        return {};
    QString text = m_items[i].Text;
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QString FindingsHeader(int count) { return TranslateKeyCount(QStringLiteral("XProblemsFound"), count); }

QString PlausiProtocolText(const QString& caption, const QString& header, const TPlausiFindings& findings)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = caption + crlf + crlf + header + crlf + crlf;
    for (int i = 0; i < findings.Count(); ++i)
        text += QStringLiteral("* ") + findings.At(i).ListText + crlf + findings.MemoText(i) + crlf + crlf;
    return text;
}

bool SavePlausiProtocol(const QString& path, const QString& caption, const QString& header,
                        const TPlausiFindings& findings)
{
    return WriteUtf8TextFile(path, PlausiProtocolText(caption, header, findings));
}

namespace {

bool HasTaskWithDescription(const TPerson* person, const QString& description)
{
    const TMyData* root = person->Data;
    for (int i = root->ChildCount() - 1; i >= 0; --i) {
        const TMyData* line = root->GetChild(i);
        if (line && line->GetTag() == u"_TODO" && line->GetValueByPath(u"DESC") == description)
            return true;
    }
    return false;
}

}  // namespace

bool AddResearchTask(TPerson* person, const QString& description)
{
    if (!person || !person->Data || HasTaskWithDescription(person, description))
        return false;
    TMyData* task = person->Data->NewChild(u"_TODO");
    task->NewChild(u"PRTY")->SetValue(QStringLiteral("5"));
    task->NewChild(u"STAT")->SetValue(QStringLiteral("open"));
    task->NewChild(u"DATE")->SetValue(GedcomDateToDisplay(GedcomDateOf(Today())));
    task->NewChild(u"DESC")->SetValue(description);
    return true;
}

TTaskCount AddTasksFromFindings(const TPlausiFindings& findings)
{
    TTaskCount count;
    for (int i = 0; i < findings.Count(); ++i) {
        TPerson* person = findings.PersonAt(i);
        if (!person)
            continue;
        if (AddResearchTask(person, JoinLines(findings.At(i).Text, QStringLiteral(" ")))) {
            ++count.Added;
            person->SetModified(true);
        } else {
            ++count.Existing;
        }
    }
    if (count.Added > 0)
        SetDataModified(true);
    return count;
}

int AddFindingPersonsToWatchlist(const TPlausiFindings& findings)
{
    // A set beside the list: many findings must not make this quadratic.
    QSet<TPerson*> listed(WatchList.begin(), WatchList.end());
    int added = 0;
    for (int i = 0; i < findings.Count(); ++i) {
        TPerson* person = findings.PersonAt(i);
        if (!person || listed.contains(person))
            continue;
        listed.insert(person);
        WatchList.append(person);
        ++added;
    }
    // Only a change marks the data; nothing added leaves the flag as it was.
    if (added > 0)
        SetDataModified(true);
    return added;
}

}  // namespace wzk
