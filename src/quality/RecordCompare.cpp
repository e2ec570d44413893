#include "quality/RecordCompare.h"

#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/Names.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QFileInfo>

namespace wzk {

namespace {

// Linked records may name each other; deeper than this counts as different.
constexpr int kMaxDepth = 64;

bool IsValueExempt(QStringView tag)
{
    return tag == u"BIRT" || tag == u"CHR" || tag == u"DEAT" || tag == u"MARR";
}

const TMyData* Resolve(const TMyData* node)
{
    return AllData ? AllData->GetRecord(node->GetTag(), node->GetValue()) : nullptr;
}

bool SameContentAt(const TMyData* a, const TMyData* b, int depth);

// Each sub-line of a against the line of its tag in b that stands at the
// same place among the lines of that tag, or the first one when b has fewer
// (ids and alternative paths aside); called both ways round.  Two events
// with the same two sources are the same event.
bool SubLinesSame(const TMyData* a, const TMyData* b, int depth)
{
    for (int i = a->ChildCount() - 1; i >= 0; --i) {
        const TMyData* x = a->GetChild(i);
        if (!x)
            continue;
        const QString& tag = x->GetTag();
        if (tag == u"RIN" || tag == u"_UID" || tag == u"_ALTPATH")
            continue;
        int place = 0;
        for (int j = 0; j < i; ++j)
            if (const TMyData* before = a->GetChild(j); before && before->GetTag() == tag)
                ++place;
        const TMyData* y = place > 0 ? b->FindChildN(tag, place) : nullptr;
        if (!y)
            y = FirstChildWithTag(b, tag);
        if (!y) {
            if (!x->GetValue().isEmpty())
                return false;
            continue;
        }
        if (x->GetValue() != y->GetValue() && !(tag == u"FILE" && IsSameMediaFile(x->GetValue(), y->GetValue())))
            return false;
        if (x->ChildCount() > 0 && !SameContentAt(x, y, depth + 1))
            return false;
    }
    return true;
}

bool SameContentAt(const TMyData* a, const TMyData* b, int depth)
{
    if (!a || !b || depth > kMaxDepth || a->GetTag() != b->GetTag())
        return false;
    const QString& tag = a->GetTag();
    if (!IsValueExempt(tag) && a->GetValue() != b->GetValue()) {
        if (coretext::IsXref(a->GetValue()) && coretext::IsXref(b->GetValue())) {
            const TMyData* ra = Resolve(a);
            const TMyData* rb = Resolve(b);
            return ra && rb && SameContentAt(ra, rb, depth + 1);
        }
        if (tag != u"FILE" || !IsSameMediaFile(a->GetValue(), b->GetValue()))
            return false;
    }
    return SubLinesSame(a, b, depth) && SubLinesSame(b, a, depth);
}

// IsCompatibleWith, and with loose set IsLooselyCompatibleWith.
bool CompatibleAt(const TMyData* a, const TMyData* b, bool loose, int depth);

bool ValuesAgree(const QString& x, const QString& y, bool loose)
{
    return loose ? TextsOverlap(x, y) : x == y;
}

bool SubLinesCompatible(const TMyData* a, const TMyData* b, bool loose, int depth)
{
    for (int i = a->ChildCount() - 1; i >= 0; --i) {
        const TMyData* x = a->GetChild(i);
        if (!x || x->GetTag() == u"RIN" || x->GetTag() == u"_UID")
            continue;
        const TMyData* y = FirstChildWithTag(b, x->GetTag());
        if (!y)
            continue;
        if (!ValuesAgree(x->GetValue(), y->GetValue(), loose)) {
            const TMyData* rx = coretext::IsXref(x->GetValue()) ? Resolve(x) : x;
            const TMyData* ry = coretext::IsXref(y->GetValue()) ? Resolve(y) : y;
            if (!rx || !ry)
                return false;
            if (rx == x && ry == y) {
                // Neither is a link: the values themselves conflict.
                if (!IsValueExempt(x->GetTag()))
                    return false;
            } else if (!CompatibleAt(rx, ry, loose, depth + 1)) {
                return false;
            }
        }
        if (x->ChildCount() > 0 && !CompatibleAt(x, y, loose, depth + 1))
            return false;
    }
    return true;
}

bool CompatibleAt(const TMyData* a, const TMyData* b, bool loose, int depth)
{
    if (!a || !b || depth > kMaxDepth || a->GetTag() != b->GetTag())
        return false;
    const QString& va = a->GetValue();
    const QString& vb = b->GetValue();
    if (!IsValueExempt(a->GetTag()) && !(va.isEmpty() && vb.isEmpty()) && !ValuesAgree(va, vb, loose))
        return false;
    return SubLinesCompatible(a, b, loose, depth) && SubLinesCompatible(b, a, loose, depth);
}

struct MediaSide {
    QString Stored;
    QString AltFolder;
    QString Found;
};

MediaSide ResolveMediaSide(const TMyData* node)
{
    MediaSide side;
    side.Stored = GetMediaFileName(node);
    if (const TMyData* file = node->FindChild(u"FILE"))
        if (const TMyData* alt = file->FindChild(u"_ALTPATH"))
            side.AltFolder = alt->GetValue();
    if (!side.Stored.isEmpty())
        side.Found = FindMediaFile(ExtractFileNameAny(side.Stored), ExtractFolderAny(side.Stored), side.AltFolder);
    return side;
}

// The target takes the source's file name and alternative folder.
void TakeMediaReference(TMyData* target, const MediaSide& source)
{
    TMyData* file = target->FindChild(u"FILE");
    if (!file)
        file = target->NewChild(u"FILE");
    file->SetValue(source.Stored);
    if (source.AltFolder.isEmpty())
        file->DeleteByPath(u"_ALTPATH");
    else
        file->SetValueByPath(u"_ALTPATH", source.AltFolder);
}

qint64 DosTime(const QFileInfo& info)
{
    // Two-second steps, as the file times of the older file systems.
    return info.lastModified().toSecsSinceEpoch() / 2;
}

}  // namespace

TMyData* FirstChildWithTag(const TMyData* node, QStringView tag)
{
    for (const TMyData::Entry& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag)
            return e.Node.get();
    return nullptr;
}

bool SameContentAs(const TMyData* a, const TMyData* b) { return SameContentAt(a, b, 0); }

bool IsCompatibleWith(const TMyData* a, const TMyData* b) { return CompatibleAt(a, b, false, 0); }

bool IsLooselyCompatibleWith(const TMyData* a, const TMyData* b) { return CompatibleAt(a, b, true, 0); }

bool IsMergeCompatible(const TMyData* a, const TMyData* b) { return IsCompatibleWith(a, b); }

namespace {

// The first value of each sub-line tag, where both tests compare it
// exactly: ids, alternative paths, files, events and links aside (a line
// and its counterpart of another value conflict in IsCompatibleWith, and
// SubLinesSame pairs the first lines of a tag).
QMap<QString, QString> FirstSubValues(const TMyData* node)
{
    QMap<QString, QString> values;
    QSet<QString> seen;
    for (const auto& e : node->Children()) {
        const TMyData* x = e.Node.get();
        if (!x)
            continue;
        const QString& tag = x->GetTag();
        if (tag == u"RIN" || tag == u"_UID" || tag == u"_ALTPATH" || tag == u"FILE" || IsValueExempt(tag) || seen.contains(tag))
            continue;
        seen.insert(tag);
        if (!coretext::IsXref(x->GetValue()))
            values.insert(tag, x->GetValue());
    }
    return values;
}

// What SameContentAt demands alike of two records: tag and value, and per
// sub-line tag with a line of a value the value of the first line (a line
// of a value needs its counterpart, and the first lines are each other's).
// Empty for a record whose value is itself a link, a file or an event.
QString RecordPairingKey(const TMyData* record)
{
    if (IsValueExempt(record->GetTag()) || record->GetTag() == u"FILE" || coretext::IsXref(record->GetValue()))
        return QString();
    QMap<QString, QString> first;
    QSet<QString> valued;
    for (const auto& e : record->Children()) {
        const TMyData* x = e.Node.get();
        if (!x || x->GetTag() == u"RIN" || x->GetTag() == u"_UID" || x->GetTag() == u"_ALTPATH" || x->GetTag() == u"FILE")
            continue;
        if (!first.contains(x->GetTag()))
            first.insert(x->GetTag(), x->GetValue());
        if (!x->GetValue().isEmpty())
            valued.insert(x->GetTag());
    }
    QString key = record->GetTag() + QChar(1) + record->GetValue();
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        if (valued.contains(it.key()))
            key += QChar(2) + it.key() + QChar(1) + it.value();
    return key;
}

}  // namespace

TMergePairing MergePairingOf(const TMyData* line, QHash<const TMyData*, QString>& recordKeys)
{
    TMergePairing pairing;
    const QString& tag = line->GetTag();
    const QString& value = line->GetValue();
    // A media line may be merged into its record: nothing is kept of it.
    if (tag == u"OBJE") {
        pairing.Any = true;
        return pairing;
    }
    const bool exempt = IsValueExempt(tag) || tag == u"FILE";
    if (!exempt && coretext::IsXref(value)) {
        // Links of other values are the same when their records are.
        if (const TMyData* record = Resolve(line)) {
            auto it = recordKeys.find(record);
            if (it == recordKeys.end())
                it = recordKeys.insert(record, RecordPairingKey(record));
            pairing.Any = it->isEmpty();
            pairing.Record = *it;
            pairing.Value = u'x' + value;
            pairing.Sub = FirstSubValues(line);
            return pairing;
        }
    }
    pairing.Value = exempt ? QStringLiteral("*") : u'v' + value;
    pairing.Sub = FirstSubValues(line);
    return pairing;
}

bool MatchesEventDetails(const TMyData* a, const TMyData* b)
{
    if (!a || !b || a->GetTag() != b->GetTag())
        return false;
    const QString& va = a->GetValue();
    const QString& vb = b->GetValue();
    if (!IsValueExempt(a->GetTag()) && !(va.isEmpty() && vb.isEmpty()) && !TextsOverlap(va, vb))
        return false;
    int agreements = 0;
    bool conflict = false;
    auto compare = [&](const QString& x, const QString& y) {
        if (conflict || x.isEmpty() || y.isEmpty())
            return;
        if (TextsOverlap(x, y))
            ++agreements;
        else
            conflict = true;
    };
    compare(a->GetValueByPath(u"DATE"), b->GetValueByPath(u"DATE"));
    compare(GetPlaceText(a), GetPlaceText(b));
    for (const char16_t* tag : {u"TYPE", u"RELI", u"CAUS", u"ADDR"}) {
        const TMyData* x = FirstChildWithTag(a, QStringView(tag));
        const TMyData* y = FirstChildWithTag(b, QStringView(tag));
        if (x && y)
            compare(x->GetValue(), y->GetValue());
    }
    return !conflict && agreements > 0;
}

bool IsSameMediaAs(TMyData* a, TMyData* b)
{
    if (!a || !b)
        return false;
    MediaSide sa = ResolveMediaSide(a);
    MediaSide sb = ResolveMediaSide(b);
    // Two files that are found nowhere are not thereby the same file.
    auto same = [&] {
        return !sa.Found.isEmpty() && QString::compare(sa.Found, sb.Found, Qt::CaseInsensitive) == 0;
    };
    if (same()) {
        TakeMediaReference(b, sa);
    } else if (sa.Found.isEmpty() || sb.Found.isEmpty()) {
        const QString ta = a->GetValueByPath(u"TITL");
        const QString tb = b->GetValueByPath(u"TITL");
        if (!ta.isEmpty() && ta == tb &&
            QString::compare(ExtractFileNameAny(sa.Stored), ExtractFileNameAny(sb.Stored), Qt::CaseInsensitive) == 0) {
            if (sb.Found.isEmpty()) {
                TakeMediaReference(b, sa);
                sb.Found = sa.Found;
            } else {
                TakeMediaReference(a, sb);
                sa.Found = sb.Found;
            }
        }
    } else {
        const QFileInfo fa(sa.Found);
        const QFileInfo fb(sb.Found);
        if (fa.size() == fb.size() && DosTime(fa) == DosTime(fb)) {
            TakeMediaReference(b, sa);
            sb.Found = sa.Found;
        }
    }
    return same();
}

}  // namespace wzk
