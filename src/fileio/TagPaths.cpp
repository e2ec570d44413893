/*
 * Builds the dotted tag paths of record nodes and gathers those that become columns of a CSV
 * table. Two ways lead to a numbered path: GetNumberedTagPath climbs from one node to its record,
 * WalkNumbered goes down a whole record; both must count alike, or the same node would get two
 * names. The visit functions decide for a node whether its path is listed and whether its children
 * are walked. The results collect in the store's two scratch lists, with a set beside each to keep
 * out repeats.
 */
#include "fileio/TagPaths.h"

#include "core/Person.h"

#include <QHash>
#include <QSet>

namespace wzk {

namespace {

// Walks the children of a node with their numbered paths, counting equal
// tags as it goes so that a long child list costs no second pass.
template <typename Visit>
void WalkNumbered(const TMyData* node, const QString& path, QSet<QString>& seen, TStringList& list,
                  Visit visit)
{
    // Counts start afresh for each parent, and a null child is skipped uncounted, as in
    // CountSameTagUpTo. Two NAME children give NAME and NAME.2, and a GIVN below the second gives
    // NAME.2.GIVN.
    QHash<QString, int> counts;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        const int n = ++counts[child->GetTag()];
        QString step = child->GetTag();
        if (n >= 2)
            step += u'.' + QString::number(n);
        const QString childPath = path.isEmpty() ? step : (step.isEmpty() ? path : path + u'.' + step);
        if (visit(child, childPath, seen, list))
            WalkNumbered(child, childPath, seen, list, visit);
    }
}

void AddOnce(const QString& path, QSet<QString>& seen, TStringList& list)
{
    if (!seen.contains(path)) {
        seen.insert(path);
        list.Add(path);
    }
}

// Plain text counts as a value. A pointer counts under NOTE and SOUR, at the path ASSO where the
// caller allows it, and otherwise only when AllData is set and finds a person by it.
bool ValueCounts(const TMyData* node, bool allowAsso, const QString& path)
{
    const QString& value = node->GetValue();
    if (!coretext::IsXref(value))
        return true;
    const QString& tag = node->GetTag();
    if (tag == u"NOTE" || tag == u"SOUR")
        return true;
    if (allowAsso && path == u"ASSO")
        return true;
    return AllData && AllData->GetPerson(value);
}

// A pointer ends the descent, except under the two association tags, whose subordinate nodes are
// walked too.
bool DescendsBelow(const TMyData* node)
{
    const QString& tag = node->GetTag();
    return !coretext::IsXref(node->GetValue()) || tag == u"ASSO" || tag == u"_ASSO";
}

bool VisitPerson(const TMyData* node, const QString& path, QSet<QString>& seen, TStringList& list)
{
    // A node without a value gets no column but may still be walked: an empty BIRT adds nothing
    // itself, while its DATE adds BIRT.DATE.
    if (!node->GetValue().isEmpty() && ValueCounts(node, true, path))
        AddOnce(path, seen, list);
    return DescendsBelow(node);
}

bool VisitFamily(const TMyData* node, const QString& path, QSet<QString>& seen, TStringList& list)
{
    const bool member = path == u"HUSB" || path == u"WIFE" || path == u"CHIL";
    if (!member && !node->GetValue().isEmpty() && ValueCounts(node, false, path))
        AddOnce(path, seen, list);
    return !member && DescendsBelow(node);
}

// Lets a collector continue a list filled by earlier calls without adding a path twice.
QSet<QString> SeenOf(const TStringList& list)
{
    QSet<QString> seen;
    for (int i = 0; i < list.Count(); ++i)
        seen.insert(list.Get(i));
    return seen;
}

}  // namespace

QString GetTagPath(const TMyData* node)
{
    QString path;
    for (const TMyData* n = node; n; n = n->GetParent())
        path = path.isEmpty() ? n->GetTag() : n->GetTag() + u'.' + path;
    return path;
}

int CountSameTagUpTo(const TMyData* parent, const TMyData* node)
{
    // A null argument gives 0; the first child with its tag gives 1, which callers write without a
    // number.
    if (!parent || !node)
        return 0;
    int n = 0;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const TMyData* c = parent->GetChild(i);
        if (c && c->GetTag() == node->GetTag())
            ++n;
        if (c == node)
            break;
    }
    return n;
}

QString GetNumberedTagPath(const TMyData* node)
{
    QString path;
    // The climb stops below the record, so a record node itself, or null, gives an empty path.
    for (const TMyData* n = node; n && n->GetParent(); n = n->GetParent()) {
        QString step = n->GetTag();
        const int count = CountSameTagUpTo(n->GetParent(), n);
        if (count >= 2)
            step += u'.' + QString::number(count);
        path = path.isEmpty() ? step : (step.isEmpty() ? path : step + u'.' + path);
    }
    return path;
}

void CollectPersonColumnPaths(const TMyData* root)
{
    if (!root || !AllData)
        return;
    QSet<QString> seen = SeenOf(AllData->ScratchPaths);
    WalkNumbered(root, QString(), seen, AllData->ScratchPaths, VisitPerson);
}

void CollectFamilyColumnPaths(const TMyData* root)
{
    if (!root || !AllData)
        return;
    QSet<QString> seen = SeenOf(AllData->ScratchFamilyPaths);
    WalkNumbered(root, QString(), seen, AllData->ScratchFamilyPaths, VisitFamily);
}

void CollectCsvColumnPaths(TAllData& data)
{
    data.ScratchPaths.Clear();
    data.ScratchFamilyPaths.Clear();
    // The sets start empty to match the lists just cleared, and serve all records; rebuilding them
    // from the lists for each record would cost time on large data.
    QSet<QString> persons, families;
    for (int t = 0; t < data.RecordTypeCount(); ++t) {
        const QString& type = data.RecordTypeAt(t);
        const TRecordList* list = data.RecordListAt(t);
        if (type == u"INDI") {
            for (int i = 0; i < list->Count(); ++i)
                if (const TMyData* root = list->RecordAt(i))
                    WalkNumbered(root, QString(), persons, data.ScratchPaths, VisitPerson);
        } else if (type == u"FAM") {
            for (int i = 0; i < list->Count(); ++i)
                if (const TMyData* root = list->RecordAt(i))
                    WalkNumbered(root, QString(), families, data.ScratchFamilyPaths, VisitFamily);
        }
    }
}

}  // namespace wzk
