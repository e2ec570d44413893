/*
 * Turns record trees into text lines, one line per node. The records of each type are first
 * collected and sorted, so the order of the lists shows only where two ids are identical; inside a
 * record the child order is kept. WriteDataDump gathers the lines in a memory block and hands it
 * to the device whenever it has grown large, and DataDumpText runs the same path into a buffer.
 * CountData stands apart and only adds up list sizes.
 */
#include "fileio/DataDump.h"

#include "core/Person.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace wzk {

namespace {

// Copies each run of ordinary characters in one piece and breaks only at control characters.
// Surrogates count as ordinary, so a pair is not split before the UTF-8 conversion. A tab (0x09)
// becomes \x09; two hex digits are enough because no code above 0x7F gets that far.
void AppendEscaped(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != 0x7F)
            continue;
        out += QStringView(text).mid(start, i - start).toUtf8();
        if (c == u'\r')
            out += "\\r";
        else if (c == u'\n')
            out += "\\n";
        else {
            out += "\\x";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        }
        start = i + 1;
    }
    out += QStringView(text).mid(start).toUtf8();
}

void AppendLine(QByteArray& out, int level, const QString& xref, const QString& tag, const QString& value)
{
    out += QByteArray::number(level);
    if (!xref.isEmpty()) {
        out += ' ';
        AppendEscaped(out, xref);
    }
    if (!tag.isEmpty()) {
        out += ' ';
        AppendEscaped(out, tag);
    }
    if (!value.isEmpty()) {
        out += ' ';
        AppendEscaped(out, value);
    }
    out += '\n';
}

int TypeRank(const QString& type)
{
    if (type == u"HEAD")
        return 0;
    if (type == u"INDI")
        return 1;
    if (type == u"FAM")
        return 2;
    return 3;
}

struct RecordRef {
    QString Id;
    const TMyData* Root = nullptr;
};

// Types in dump order, each with its records in natural id order.
template <typename F>
void ForEachRecord(const TAllData& data, F f)
{
    std::vector<int> types;
    for (int t = 0; t < data.RecordTypeCount(); ++t)
        types.push_back(t);
    // Sorts indexes instead of the lists themselves, so the data stays as it is. Types of rank 3
    // are told apart by name.
    std::sort(types.begin(), types.end(), [&](int a, int b) {
        const QString& ta = data.RecordTypeAt(a);
        const QString& tb = data.RecordTypeAt(b);
        const int ra = TypeRank(ta), rb = TypeRank(tb);
        return ra != rb ? ra < rb : ta < tb;
    });
    for (int t : types) {
        const TRecordList* list = data.RecordListAt(t);
        std::vector<RecordRef> records;
        records.reserve(size_t(list->Count()));
        for (int i = 0; i < list->Count(); ++i)
            if (const TMyData* r = list->RecordAt(i))
                records.push_back({list->IdAt(i), r});
        std::stable_sort(records.begin(), records.end(), [](const RecordRef& a, const RecordRef& b) {
            const int c = CompareIdNaturally(a.Id, b.Id);
            // Ids that the natural comparison holds equal still get a fixed order from their plain
            // text.
            return c != 0 ? c < 0 : a.Id < b.Id;
        });
        for (const RecordRef& r : records)
            f(r.Root);
    }
}

}  // namespace

void AppendRecordDump(QByteArray& out, const TMyData* root)
{
    if (!root)
        return;
    AppendLine(out, 0, root->GetXrefId(), root->GetTag(), root->GetValue());
    // Depth-first in child order with an explicit stack.
    struct Frame {
        const TMyData* Node = nullptr;
        int Next;
        int Level;
    };
    std::vector<Frame> stack{{root, 0, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.Next >= top.Node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        // Next moves on before the child is tested, so a null child is passed over instead of
        // being fetched again.
        const TMyData* child = top.Node->GetChild(top.Next++);
        if (!child)
            continue;
        // push_back may move the frames and leave top dangling, so the level is copied out first
        // and top is not used after the push.
        const int level = top.Level + 1;
        AppendLine(out, level, QString(), child->GetTag(), child->GetValue());
        stack.push_back({child, 0, level});
    }
}

bool WriteDataDump(const TAllData& data, QIODevice& out)
{
    QByteArray block;
    bool ok = true;
    ForEachRecord(data, [&](const TMyData* root) {
        AppendRecordDump(block, root);
        if (block.size() > (1 << 20)) {
            // Once a write fails or comes up short, ok stays false and the && skips later writes.
            // The block is emptied either way, which keeps its size near 1 MiB plus one record.
            ok = ok && out.write(block) == block.size();
            block.clear();
        }
    });
    if (!block.isEmpty())
        ok = ok && out.write(block) == block.size();
    return ok;
}

QString DataDumpText(const TAllData& data)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteDataDump(data, buffer);
    return QString::fromUtf8(bytes);
}

TDataCounts CountData(const TAllData& data)
{
    TDataCounts counts;
    for (int t = 0; t < data.RecordTypeCount(); ++t) {
        const int n = data.RecordListAt(t)->Count();
        counts.Records += n;
        if (data.RecordTypeAt(t) == u"INDI")
            counts.Persons = n;
        else if (data.RecordTypeAt(t) == u"FAM")
            counts.Families = n;
    }
    return counts;
}

}  // namespace wzk
