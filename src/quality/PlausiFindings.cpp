/*
 * Keeps the findings as small items of indexes into shared tables and turns them back into text,
 * persons and record lines on request. Add fills the tables through LocateNode and the index
 * helpers, and Append renumbers another list's items to fit this one's tables. The items mean
 * nothing without the tables, so both must change together. Reading back goes through At, and
 * PersonAt and NodeAt look the ids up again in the open data, giving null when nothing is found.
 * The protocol, the research tasks and the watch list are all built from these lookups.
 */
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

#include <algorithm>
#include <iterator>

namespace wzk {

// Climbs from the line to its record, noting at each level the tag and how many earlier siblings
// share it. For a second BIRT directly under a person the path is the single step {BIRT, 1}. A
// record's own root gives an empty path, and a null node an empty location.
TNodeLocation LocateNode(const TMyData* node)
{
    TNodeLocation where;
    if (!node)
        return where;
    QList<TNodeStep> path;
    const TMyData* n = node;
    while (const TMyData* parent = n->GetParent()) {
        int k = 0;
        // Stops at the node itself, so k counts only the siblings before it. It has to count the
        // way FindChildN does in ResolveNode, from 0 and by equal tag.
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const TMyData* c = parent->GetChild(i);
            if (c == n)
                break;
            if (c && c->GetTag() == n->GetTag())
                ++k;
        }
        // The climb runs from the line upwards while ResolveNode walks downwards, hence each step
        // goes in front.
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
    // Persons are reached through the person list and its TPerson, records of other types directly
    // by type and id.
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
    // With an empty path the loop does nothing and the record's root is returned.
    return n;
}

// An empty id gives null at once. PersonAt relies on this for media findings, which have no person
// id.
TPerson* FindPersonById(const QString& id)
{
    if (id.isEmpty() || !AllData)
        return nullptr;
    const TRecordList* list = AllData->GetRecordList(QStringLiteral("INDI"));
    const int index = list ? list->IndexOfId(id) : -1;
    return index >= 0 ? list->PersonAt(index) : nullptr;
}

// All tables go together with the items: an index left in m_textIndex would point into an emptied
// m_texts.
void TPlausiFindings::Clear()
{
    m_items.clear();
    m_subjects.clear();
    m_records.clear();
    m_rules.clear();
    m_texts.clear();
    m_textIndex.clear();
    m_paths.clear();
}

void TPlausiFindings::Add(TPerson* person, TMyData* node, int page, const QString& text, const QString& ruleId)
{
    TPlausiFindingItem f;
    f.Rule = RuleIndex(ruleId);
    f.Page = page;
    f.Text = TextIndex(text);
    TNodeLocation where = LocateNode(node);
    if (!where.IsEmpty()) {
        // Only the last record is compared, since findings of one record mostly follow each other.
        // Lines of I1, I1, F2, I1 make three entries; the repeated I1 does no harm because each
        // item keeps its own index.
        if (m_records.isEmpty() || m_records.last().Type != where.RecordType || m_records.last().Id != where.RecordId)
            m_records.append({where.RecordType, where.RecordId});
        f.Record = int(m_records.size() - 1);
        f.Path = PathIndex(where.Path);
    }
    if (person) {
        // An empty id never shares the previous subject, or a person without an id would take over
        // the list line of a media finding, whose id is empty too.
        const QString& id = person->GetXrefId();
        // A person's findings come one after another: the name is made once.
        if (m_subjects.isEmpty() || m_subjects.last().PersonId != id || id.isEmpty())
            m_subjects.append({id, GetNameWithLifeSpan(person)});
    } else {
        // Without a person the list line comes from the root record of the node; the dots stay for
        // other record types and for a null node.
        QString listText = QStringLiteral("...");
        const TMyData* root = node ? node->GetRoot() : nullptr;
        if (root && root->GetTag() == u"SOUR")
            listText = TranslateKey(QStringLiteral("SourceManagement")) + QStringLiteral(": '")
                     + root->GetValueByPath(u"TITL") + u'\'';
        else if (root && root->GetTag() == u"_LOC")
            listText = TranslateKey(QStringLiteral("_LOC")) + QStringLiteral(": '") + root->GetValueByPath(u"NAME")
                     + u'\'';
        m_subjects.append({QString(), listText});
    }
    f.Subject = int(m_subjects.size() - 1);
    m_items.append(f);
}

// Returns -1 for an empty path, which At reads as the record's root. Only the first 32 paths are
// searched, to bound the cost of each finding, so equal paths may get different indexes: never
// compare findings by Path index.
int TPlausiFindings::PathIndex(const QList<TNodeStep>& path)
{
    if (path.isEmpty())
        return -1;
    const qsizetype looked = std::min<qsizetype>(m_paths.size(), 32);
    for (qsizetype i = 0; i < looked; ++i)
        if (m_paths[i] == path)
            return int(i);
    m_paths.append(path);
    return int(m_paths.size() - 1);
}

// The first pass compares data pointer and length only, which is cheap; the second compares the
// characters, so an equal id held in another buffer still gets its old index.
int TPlausiFindings::RuleIndex(const QString& rule)
{
    if (rule.isEmpty())
        return -1;
    // The check passes the rule table's own strings: the same data first.
    for (qsizetype i = 0; i < m_rules.size(); ++i)
        if (m_rules[i].constData() == rule.constData() && m_rules[i].size() == rule.size())
            return int(i);
    for (qsizetype i = 0; i < m_rules.size(); ++i)
        if (m_rules[i] == rule)
            return int(i);
    m_rules.append(rule);
    return int(m_rules.size() - 1);
}

// The hash holds each text's position in m_texts, so a text must enter both or neither, and
// m_texts must not be reordered.
int TPlausiFindings::TextIndex(const QString& text)
{
    const auto known = m_textIndex.constFind(text);
    if (known != m_textIndex.cend())
        return known.value();
    m_texts.append(text);
    m_textIndex.insert(text, qint32(m_texts.size() - 1));
    return int(m_texts.size() - 1);
}

namespace {

// Room for n more, growing geometrically: joining many parts one after
// another must not copy the list each time.
template <typename T>
void GrowFor(QList<T>& list, qsizetype n)
{
    // With 90 entries, a capacity of 100 and 20 more to come, 110 are needed and 200 are reserved.
    const qsizetype needed = list.size() + n;
    if (needed > list.capacity())
        list.reserve(std::max(needed, 2 * list.capacity()));
}

}  // namespace

// Subjects and records are joined on unchanged and their indexes shifted; paths, rules and texts
// are merged and their indexes translated through a table.
void TPlausiFindings::Append(TPlausiFindings&& other)
{
    // Taken before the tables grow, as these are the shifts: with 3 subjects here, the other's
    // subject 1 becomes 4.
    const int subjects = int(m_subjects.size());
    const int records = int(m_records.size());
    GrowFor(m_subjects, other.m_subjects.size());
    std::move(other.m_subjects.begin(), other.m_subjects.end(), std::back_inserter(m_subjects));
    GrowFor(m_records, other.m_records.size());
    std::move(other.m_records.begin(), other.m_records.end(), std::back_inserter(m_records));
    // Entry k is the index here of the other's path k, so each path needs its entry, in order. The
    // rules and texts below work the same way.
    QList<int> paths;
    paths.reserve(other.m_paths.size());
    for (const QList<TNodeStep>& path : std::as_const(other.m_paths))
        paths.append(PathIndex(path));
    QList<int> rules;
    rules.reserve(other.m_rules.size());
    for (const QString& rule : std::as_const(other.m_rules))
        rules.append(RuleIndex(rule));
    QList<int> texts;
    texts.reserve(other.m_texts.size());
    for (const QString& text : std::as_const(other.m_texts))
        texts.append(TextIndex(text));
    // The other keeps its room for the next part.
    const qsizetype at = m_items.size();
    GrowFor(m_items, other.m_items.size());
    m_items.resize(at + other.m_items.size());
    // Fetched after the resize, which may move the buffer.
    TPlausiFindingItem* to = m_items.data() + at;
    for (TPlausiFindingItem f : std::as_const(other.m_items)) {
        f.Subject += subjects;
        // A negative index means none and must stay as it is; Subject and Text are set for every
        // finding and need no test.
        if (f.Record >= 0)
            f.Record += records;
        if (f.Path >= 0)
            f.Path = paths[f.Path];
        if (f.Rule >= 0)
            f.Rule = rules[f.Rule];
        f.Text = texts[f.Text];
        *to++ = f;
    }
    other.Clear();
}

// The index is not checked here: i must lie from 0 to Count() - 1. PersonAt, NodeAt and MemoText
// do check theirs.
TPlausiFinding TPlausiFindings::At(int i) const
{
    const TPlausiFindingItem& item = m_items[i];
    TPlausiFinding f;
    if (item.Rule >= 0)
        f.RuleId = m_rules[item.Rule];
    const TSubject& subject = m_subjects[item.Subject];
    f.PersonId = subject.PersonId;
    f.ListText = subject.ListText;
    if (item.Record >= 0) {
        f.Node.RecordType = m_records[item.Record].Type;
        f.Node.RecordId = m_records[item.Record].Id;
        if (item.Path >= 0)
            f.Node.Path = m_paths[item.Path];
    }
    f.Page = item.Page;
    f.Text = m_texts[item.Text];
    return f;
}

QList<TPlausiFinding> TPlausiFindings::Items() const
{
    QList<TPlausiFinding> list;
    list.reserve(m_items.size());
    for (int i = 0; i < Count(); ++i)
        list.append(At(i));
    return list;
}

TPerson* TPlausiFindings::PersonAt(int i) const
{
    return i >= 0 && i < Count() ? FindPersonById(m_subjects[m_items[i].Subject].PersonId) : nullptr;
}

TMyData* TPlausiFindings::NodeAt(int i) const { return i >= 0 && i < Count() ? ResolveNode(At(i).Node) : nullptr; }

QString TPlausiFindings::MemoText(int i) const
{
    if (i < 0 || i >= Count())
        return {};
    QString text = m_texts[m_items[i].Text];
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QString FindingsHeader(int count)
{
    // Only exactly one finding has its own text; zero goes through the counted one.
    return count == 1 ? TranslateKey(QStringLiteral("OneProblemFound"))
                      : TranslateKeyCount(QStringLiteral("XProblemsFound"), count);
}

QString PlausiProtocolText(const QString& caption, const QString& header, const TPlausiFindings& findings)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = caption + crlf + crlf + header + crlf + crlf;
    for (int i = 0; i < findings.Count(); ++i)
        text += QStringLiteral("* ") + findings.ListTextAt(i) + crlf + findings.MemoText(i) + crlf + crlf;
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
    // The order matters: HasTaskWithDescription uses person->Data without testing it.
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
        // The joined text is both what is stored and what is compared, so a second run over the
        // same findings adds nothing. Two findings of one person with the same text give one Added
        // and one Existing.
        if (AddResearchTask(person, JoinLines(findings.At(i).Text, QStringLiteral(" ")))) {
            ++count.Added;
            person->SetModified(true);
        } else {
            ++count.Existing;
        }
    }
    // The person is marked in the loop, the data as a whole once at the end.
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
        // Passes over media findings, persons no longer found and those already listed, including
        // ones added earlier in this loop.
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
