// Merging a person's duplicate facts and merging a duplicate person into
// a person.

#include "core/Person.h"
#include "core/PersonQueries.h"
#include "quality/RecordCompare.h"
#include "quality/RecordMerge.h"
#include "core/PersonNames.h"

#include <QSet>

#include <climits>
#include <set>
#include <unordered_map>
#include <vector>

namespace wzk {

void TPerson::CollectFactTags(QStringList& tags) const
{
    tags.clear();
    if (!Data)
        return;
    for (const TMyData::Entry& e : Data->Children()) {
        if (!e.Node)
            continue;
        const QString& tag = e.Node->GetTag();
        if (tag != u"FAMS" && tag != u"FAMC" && !tags.contains(tag))
            tags << tag;
    }
    tags.sort();
}

int TPerson::MergeDuplicateFacts(QStringList* log) { return MergeDuplicateFactsOfTag(log, QString()); }

namespace {

// Positions 0 .. n-1 of which some are struck out; the index of a position
// among those left, in logarithmic time.
class TPmLeftPositions {
public:
    explicit TPmLeftPositions(int n) : tree_(static_cast<size_t>(n) + 1, 0)
    {
        for (int i = 0; i < n; ++i)
            Add(i, 1);
    }
    void Strike(int pos) { Add(pos, -1); }
    // How many positions before pos are left.
    int IndexOf(int pos) const
    {
        int sum = 0;
        for (int i = pos; i > 0; i -= i & -i)
            sum += tree_[size_t(i)];
        return sum;
    }

private:
    void Add(int pos, int d)
    {
        for (int i = pos + 1; i < int(tree_.size()); i += i & -i)
            tree_[size_t(i)] += d;
    }
    std::vector<int> tree_;
};

// The lines of one tag entered so far by their pairing (TMergePairing):
// the later lines that may pair with a line are found by hash lookups.
class TPmPairingIndex {
public:
    explicit TPmPairingIndex(const std::vector<bool>& left) : left_(left) {}

    void Enter(int pos, const TMergePairing& p)
    {
        if (p.Any) {
            any_.insert(pos);
            return;
        }
        if (!p.Record.isEmpty())
            byRecord_[p.Record][p.Value].insert(pos);
        Group& g = GroupOf(p.Value, p.Sub.keys());
        g.Members.push_back({pos, p.Sub});
        for (auto it = g.Projections.begin(); it != g.Projections.end(); ++it)
            it->second[Projection(p.Sub, it->first)].insert(pos);
    }
    // The first position after from of a line that may pair with p.
    int NextAfter(int from, const TMergePairing& p)
    {
        int best = INT_MAX;
        auto first = [&](std::set<int>& set) {
            for (auto it = set.upper_bound(from); it != set.end(); it = set.erase(it))
                if (left_[size_t(*it)]) {
                    best = std::min(best, *it);
                    return;
                }
        };
        first(any_);
        if (p.Any) {
            // Any line may pair: the first one left.
            for (auto& [value, groups] : groups_)
                for (Group& g : groups)
                    for (const Member& m : g.Members)
                        if (m.Pos > from && m.Pos < best && left_[size_t(m.Pos)])
                            best = m.Pos;
            return best;
        }
        // Links to other records of the same content (duplicate records
        // are few).
        if (!p.Record.isEmpty())
            if (auto it = byRecord_.find(p.Record); it != byRecord_.end())
                for (auto& [value, set] : it->second)
                    if (value != p.Value)
                        first(set);
        const QStringList tags = p.Sub.keys();
        for (Group& g : groups_[p.Value]) {
            QStringList common;
            for (const QString& t : tags)
                if (g.Tags.contains(t))
                    common << t;
            const QString shared = common.join(QChar(1));
            auto projections = g.Projections.find(shared);
            if (projections == g.Projections.end()) {
                projections = g.Projections.emplace(shared, std::unordered_map<QString, std::set<int>>()).first;
                for (const Member& m : g.Members)
                    projections->second[Projection(m.Sub, shared)].insert(m.Pos);
            }
            if (auto it = projections->second.find(Projection(p.Sub, shared)); it != projections->second.end())
                first(it->second);
        }
        return best;
    }

private:
    struct Member {
        int Pos;
        QMap<QString, QString> Sub;
    };
    // The lines of one value whose sub-lines have the same tags, indexed by
    // their values of each set of tags asked for.
    struct Group {
        QSet<QString> Tags;
        QString TagKey;
        std::vector<Member> Members;
        std::unordered_map<QString, std::unordered_map<QString, std::set<int>>> Projections;
    };
    static QString Projection(const QMap<QString, QString>& sub, const QString& shared)
    {
        QString key;
        for (QStringView tag : QStringView(shared).split(QChar(1), Qt::SkipEmptyParts))
            key += sub.value(tag.toString()) + QChar(2);
        return key;
    }
    Group& GroupOf(const QString& value, const QStringList& tags)
    {
        const QString tagKey = tags.join(QChar(1));
        std::vector<Group>& groups = groups_[value];
        for (Group& g : groups)
            if (g.TagKey == tagKey)
                return g;
        groups.push_back(Group{QSet<QString>(tags.begin(), tags.end()), tagKey, {}, {}});
        return groups.back();
    }

    const std::vector<bool>& left_;
    std::set<int> any_;
    std::unordered_map<QString, std::unordered_map<QString, std::set<int>>> byRecord_;
    std::unordered_map<QString, std::vector<Group>> groups_;
};

}  // namespace

int TPerson::MergeDuplicateFactsOfTag(QStringList* log, const QString& only)
{
    int count = 0;
    QStringList tags;
    CollectFactTags(tags);
    QHash<const TMyData*, QString> recordKeys;
    for (const QString& tag : std::as_const(tags)) {
        if (!only.isEmpty() && tag != only)
            continue;
        // The lines of the tag as they stand.  Each line from the last but
        // one to the first is paired with the later lines in line order, a
        // line merged into it leaving its place; only the later lines that
        // its pairing allows are tried (each line is entered into the index
        // once it has been paired, as it then stays).
        std::vector<TMyData*> lines;
        for (const TMyData::Entry& e : Data->Children())
            if (e.Node && e.Node->GetTag() == tag)
                lines.push_back(e.Node.get());
        const int n = int(lines.size());
        if (n < 2)
            continue;
        std::vector<bool> left(static_cast<size_t>(n), true);
        TPmLeftPositions indexes(n);
        TPmPairingIndex index(left);
        index.Enter(n - 1, MergePairingOf(lines[size_t(n - 1)], recordKeys));
        for (int k = n - 2; k >= 0; --k) {
            TMergePairing pairing = MergePairingOf(lines[size_t(k)], recordKeys);
            for (int pos = index.NextAfter(k, pairing); pos != INT_MAX; pos = index.NextAfter(pos, pairing)) {
                TMyData* kept = lines[size_t(k)];
                TMyData* other = lines[size_t(pos)];
                if (!(SameContentAs(kept, other) || IsMergeCompatible(kept, other)))
                    continue;
                if (log)
                    log->append(GetPersonNameByRecord(this) + QStringLiteral(": doppelte ") + tag + QStringLiteral(" zusammengeführt (") +
                                QString::number(k) + u'/' + QString::number(indexes.IndexOf(pos)) + u')');
                if (!MergeData(kept, other)) {
                    // The other line stays, its sub-lines given to the kept one.
                    index.Enter(pos, MergePairingOf(other, recordKeys));
                    pairing = MergePairingOf(kept, recordKeys);
                    continue;
                }
                // After an exchange the bare line stands where the other
                // one stood: that one goes.
                if (FindFact(this, tag, k) != kept) {
                    delete kept;
                    lines[size_t(k)] = other;
                } else {
                    delete other;
                }
                lines[size_t(pos)] = nullptr;
                left[size_t(pos)] = false;
                indexes.Strike(pos);
                ++count;
                // The kept line has taken in the other's lines.
                pairing = MergePairingOf(lines[size_t(k)], recordKeys);
            }
            index.Enter(k, pairing);
        }
    }
    return count;
}

void TPerson::MergeWith(TPerson* other, QList<TPerson*>* rejected1, QList<TPerson*>* rejected2)
{
    if (!other || other == this || !Data || !other->Data)
        return;
    MergeDuplicateFacts(nullptr);
    other->MergeDuplicateFacts(nullptr);
    MergeData(Data, other->Data, nullptr, nullptr, rejected1, rejected2);
    // At most one primary picture: the first media line that has one.
    bool primary = false;
    for (int i = 0; i < CountTag(u"OBJE"); ++i) {
        TMyData* media = FindChildN(u"OBJE", i);
        if (!media || !media->FindChildN(u"_PRIM", 0))
            continue;
        if (!primary) {
            primary = true;
            continue;
        }
        while (TMyData* mark = media->FindChildN(u"_PRIM", 0))
            delete mark;
    }
    TouchChangeDate();
}

}  // namespace wzk
