/*
 * Walks a record tree with a table of rules, keeps the tally of what each rule changed, and holds
 * the conditions and actions that tables share. ApplyDialectRules starts WalkRules, which calls
 * ApplyTable on a node before its children; ApplyTable picks the candidates for the tag from an
 * index and runs those whose condition holds. Around each action a TRuleCounter and a
 * TImportChangeScope measure the growth of ImportChangeCount, for the totals per rule and for the
 * list of single changes. The tally belongs to one thread, so shares from several threads must be
 * taken and added together before the report lines are built.
 */
#include "importers/DialectRules.h"

#include "base/Coordinates.h"
#include "base/TextCompare.h"
#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"
#include "services/Language.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wzk::dialect {

bool TagIn(QStringView tag, const char16_t* tags)
{
    // A rule without tags applies to every line.
    if (!tags)
        return true;
    const QStringView all(tags);
    qsizetype start = 0;
    while (start < all.size()) {
        // For "FORM TITL" the words run from 0 to 4 and from 5 to the end, where no blank is
        // found. Whole words are compared, so "TIT" does not match.
        qsizetype end = all.indexOf(u' ', start);
        if (end < 0)
            end = all.size();
        if (all.mid(start, end - start) == tag)
            return true;
        start = end + 1;
    }
    return false;
}

namespace {

// One tally per thread, so counting needs no lock. Work done on another thread shows up here only
// through AddRuleChanges.
thread_local TRuleTally Tally;

}  // namespace
}  // namespace wzk::dialect

namespace wzk {

void ResetRuleChanges() { dialect::Tally = TRuleTally(); }

// The position is stamped on the changes noted from now on and is the first sort key of the
// report, so it must be set before a record's rules run.
void SetRulePosition(qint64 position) { dialect::Tally.Position = position; }

// Hands out this thread's tally and puts the replacement in its place, so a caller can set a
// running tally aside and restore it later.
TRuleTally TakeRuleChanges(TRuleTally&& replacement) { return std::exchange(dialect::Tally, std::move(replacement)); }

void AddRuleChanges(TRuleTally&& share)
{
    TRuleTally& tally = dialect::Tally;
    // The smaller first use wins, so the order of the tables in the report does not depend on the
    // order in which shares are added.
    for (auto it = share.TableFirst.constBegin(); it != share.TableFirst.constEnd(); ++it) {
        auto mine = tally.TableFirst.find(it.key());
        if (mine == tally.TableFirst.end())
            tally.TableFirst.insert(it.key(), it.value());
        else if (it.value() < mine.value())
            mine.value() = it.value();
    }
    // ByRule holds indexes into the Entries of its own tally. The share's indexes mean nothing
    // here, so each rule is looked up again by its address.
    for (auto it = share.ByRule.constBegin(); it != share.ByRule.constEnd(); ++it) {
        const TRuleTally::Entry& e = share.Entries[it.value()];
        auto mine = tally.ByRule.find(it.key());
        if (mine == tally.ByRule.end()) {
            mine = tally.ByRule.insert(it.key(), tally.Entries.size());
            tally.Entries.push_back({e.Table, e.Number, e.Tags, 0});
        }
        tally.Entries[mine.value()].Count += e.Count;
    }
    tally.Tallied += share.Tallied;
    tally.Noted += share.Noted;
    // Neither sorted nor cut here: the list may exceed kListedImportChanges until
    // ImportChangeLines orders it.
    tally.Listed.insert(tally.Listed.end(), std::make_move_iterator(share.Listed.begin()),
                        std::make_move_iterator(share.Listed.end()));
}

void NoteImportChanges(const TMyData* node, TImportChangeKind kind, qint32 count, const QString& value)
{
    if (count <= 0 || !node)
        return;
    TRuleTally& tally = dialect::Tally;
    // Counted even when the list is full, because an enclosing scope subtracts Noted to find its
    // own share.
    tally.Noted += count;
    // A tally's notes come in file order, so its first ones are the ones
    // the report can show.
    if (tally.Listed.size() >= kListedImportChanges)
        return;
    TImportChange c;
    c.Position = tally.Position;
    c.Order = tally.NextOrder++;
    c.Kind = kind;
    c.Count = count;
    c.Value = value;
    const TMyData* root = node;
    QStringList tags;
    // Climbs to the root and puts each tag in front: for a DATE below BIRT in a person, Where
    // becomes "BIRT.DATE". The root's tag is left out, as Record names the root by its id, or by
    // its tag when it has none.
    while (root->GetParent()) {
        tags.prepend(root->GetTag());
        root = root->GetParent();
    }
    c.Record = root->GetXrefId().isEmpty() ? root->GetTag() : root->GetXrefId();
    c.Where = tags.join(u'.');
    tally.Listed.push_back(std::move(c));
}

TImportChangeScope::TImportChangeScope() : m_before(ImportChangeCount), m_noted(dialect::Tally.Noted) {}

qint32 TImportChangeScope::Own() const
{
    // Growth of the count less what inner scopes noted meanwhile: if the count rose by 5 and 3 of
    // these were noted inside, 2 are left for this scope.
    return qint32(qint64(ImportChangeCount - m_before) - (dialect::Tally.Noted - m_noted));
}

void TImportChangeScope::Done(const TMyData* node, TImportChangeKind kind, const QString& value)
{
    NoteImportChanges(node, kind, Own(), value);
}

void TImportChangeScope::DoneRule(const TMyData* node, const TMyData* parent, int number, const char16_t* tags)
{
    const qint32 own = Own();
    if (own <= 0)
        return;
    // A rule may take its own line away (then it is not looked at).
    if (parent && parent->IndexOfChild(node) < 0)
        node = parent;
    // A full list takes no new entry. Without comparing the sizes, the rule's number would then be
    // written over an earlier change.
    const size_t listed = dialect::Tally.Listed.size();
    NoteImportChanges(node, TImportChangeKind::Rule, own);
    if (dialect::Tally.Listed.size() > listed) {
        dialect::Tally.Listed.back().Rule = number;
        dialect::Tally.Listed.back().Tags = tags;
    }
}

QStringList ImportChangeLines(qint32 totalChanges)
{
    // Sorts and cuts a copy, so the tally can still be merged or reported again.
    std::vector<TImportChange> listed = dialect::Tally.Listed;
    // The order number decides between changes at the same position, which std::sort alone would
    // leave in any order.
    std::sort(listed.begin(), listed.end(), [](const TImportChange& a, const TImportChange& b) {
        return a.Position != b.Position ? a.Position < b.Position : a.Order < b.Order;
    });
    // Cutting after the sort keeps the earliest changes in the file, even when merged shares came
    // in mixed order.
    if (listed.size() > kListedImportChanges)
        listed.resize(kListedImportChanges);
    QStringList lines;
    qint64 shown = 0;
    for (const TImportChange& c : listed) {
        shown += c.Count;
        QString what;
        switch (c.Kind) {
        case TImportChangeKind::Rule:
            what = TranslateKeyIntIntText(QStringLiteral("RuleChanges"), c.Count, c.Rule,
                                          c.Tags ? QString::fromUtf16(c.Tags) : QStringLiteral("*"));
            break;
        case TImportChangeKind::Name:
            what = TranslateKeyTextCount(QStringLiteral("ImportChangesName"), c.Value, c.Count);
            break;
        case TImportChangeKind::Addresses:
            what = TranslateKeyCount(QStringLiteral("ImportChangesAddresses"), c.Count);
            break;
        case TImportChangeKind::SourceLinks:
            what = TranslateKeyCount(QStringLiteral("ImportChangesSourceLinks"), c.Count);
            break;
        case TImportChangeKind::EmptyLines:
            what = TranslateKeyCount(QStringLiteral("ImportChangesEmptyLines"), c.Count);
            break;
        case TImportChangeKind::Other:
            what = TranslateKeyCount(QStringLiteral("ImportChangesOther"), c.Count);
            break;
        case TImportChangeKind::RecordRemoved:
            what = TranslateKey(QStringLiteral("ImportChangeRecordRemoved"));
            break;
        }
        lines.append(c.Record + (c.Where.isEmpty() ? QString() : u' ' + c.Where) + QStringLiteral(": ") + what);
    }
    // With 50 changes in total and 42 in the lines above, the last line reports 8 more. Without
    // any line above it, it is left out.
    if (qint64(totalChanges) > shown && !lines.isEmpty())
        lines.append(TranslateKeyCount(QStringLiteral("FurtherImportChanges"), qint64(totalChanges) - shown));
    return lines;
}

QStringList RuleChangeLines(qint32 totalChanges)
{
    const TRuleTally& tally = dialect::Tally;
    std::vector<TRuleTally::Entry> entries = tally.Entries;
    // Tables come in the order of their first use in the file, and the rules of one table by their
    // number.
    std::stable_sort(entries.begin(), entries.end(), [&](const TRuleTally::Entry& a, const TRuleTally::Entry& b) {
        const auto fa = tally.TableFirst.value(a.Table), fb = tally.TableFirst.value(b.Table);
        return fa != fb ? fa < fb : a.Number < b.Number;
    });
    QStringList lines;
    qint64 byRules = 0;
    for (const TRuleTally::Entry& e : entries) {
        if (e.Count == 0)
            continue;
        byRules += e.Count;
        const QString tags = e.Tags ? QString::fromUtf16(e.Tags) : QStringLiteral("*");
        lines.append(TranslateKeyIntIntText(QStringLiteral("RuleChanges"), e.Count, e.Number, tags));
    }
    // The remainder covers changes made outside the rules, since byRules sums only what was
    // tallied for them.
    if (qint64(totalChanges) > byRules && !lines.isEmpty())
        lines.append(TranslateKeyCount(QStringLiteral("OtherImportChanges"), qint64(totalChanges) - byRules));
    return lines;
}

}  // namespace wzk

namespace wzk::dialect {

// Must be created before the rule acts; Done measures against these two values.
TRuleCounter::TRuleCounter() : m_before(ImportChangeCount), m_tallied(Tally.Tallied) {}

void TRuleCounter::Done(const void* table, const void* rule, int number, const char16_t* tags)
{
    // What rules inside this one's action tallied is theirs.
    const qint64 own = qint64(ImportChangeCount - m_before) - (Tally.Tallied - m_tallied);
    // A rule that ran but changed nothing gets no entry and does not mark its table as used.
    if (own == 0)
        return;
    // Lets an outer counter leave this share out: if an outer rule raised the count by 5 and an
    // inner one tallied 3 of them, the outer is credited with 2.
    Tally.Tallied += own;
    auto it = Tally.ByRule.find(rule);
    if (it == Tally.ByRule.end()) {
        // The number of tables seen so far breaks the tie between tables first used at the same
        // position.
        if (!Tally.TableFirst.contains(table))
            Tally.TableFirst.insert(table, {Tally.Position, qint64(Tally.TableFirst.size())});
        it = Tally.ByRule.insert(rule, Tally.Entries.size());
        Tally.Entries.push_back({table, number, tags, 0});
    }
    Tally.Entries[it.value()].Count += qint32(own);
}

// Delete leaves the removal to the caller and skips the children, which go with the node. Stop
// keeps the node but skips its children as well.
bool WalkRules(TMyData* node, TApplyRules apply, const void* rules)
{
    const TRuleResult result = apply(node, rules);
    if (result == TRuleResult::Delete)
        return true;
    if (result == TRuleResult::Stop)
        return false;
    // Going backwards, a removal at or behind the current place does not shift the children still
    // to come. Lines that a rule adds behind it are not visited.
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        const bool remove = WalkRules(child, apply, rules);
        // Rules on the child may have added or removed its siblings, so its old index cannot be
        // relied on.
        const int at = node->IndexOfChild(child);
        if (at < 0) {
            // The child is already gone and is not touched again. If i was 5 and 3 children
            // remain, i becomes 3 and the loop goes on with 2, the last one.
            i = std::min(i, node->ChildCount());
            continue;
        }
        if (remove)
            node->DeleteChildAt(at);
        // Lines before the child may have gone too: if it moved from 4 to 2, the next one visited
        // is 1.
        i = std::min(i, at);
    }
    return false;
}

namespace {

// Per table, the rules that may apply to a tag, in table order (the rules of
// the tag and those of any tag): a node looks up its tag once instead of
// testing every rule's tag list.
struct TRuleIndex {
    QHash<QString, std::vector<int>> ByTag;
    std::vector<int> AnyTag;
    const std::vector<int>& For(const QString& tag) const
    {
        const auto it = ByTag.constFind(tag);
        // The lists in ByTag already contain the rules for any tag, so one list is enough for a
        // node.
        return it == ByTag.constEnd() ? AnyTag : it.value();
    }
};

const TRuleIndex& IndexOf(std::span<const TDialectRule> rules)
{
    // Node-based: a table indexed inside another's rule keeps the outer's
    // index in place.
    thread_local std::unordered_map<const void*, TRuleIndex> indexes;
    // Keyed by the address of the first rule and never rebuilt, so a table must stay in place
    // unchanged while the thread lives, as a constant table does.
    auto it = indexes.find(rules.data());
    if (it != indexes.end())
        return it->second;
    TRuleIndex index;
    for (int i = 0; i < int(rules.size()); ++i) {
        if (!rules[size_t(i)].Tags) {
            index.AnyTag.push_back(i);
            // Extends the lists made so far, while lists made later start as a copy of AnyTag.
            // With rule 0 for any tag, 1 for TIME and 2 for any tag, TIME gets 0, 1, 2 and AnyTag
            // 0, 2. Each list stays ascending, which the search in ApplyTable needs.
            for (auto& list : index.ByTag)
                list.push_back(i);
            continue;
        }
        const QString tags = QString::fromUtf16(rules[size_t(i)].Tags);
        for (const QString& tag : tags.split(u' ', Qt::SkipEmptyParts)) {
            auto list = index.ByTag.find(tag);
            if (list == index.ByTag.end())
                list = index.ByTag.insert(tag, index.AnyTag);
            // A tag named twice in one rule is entered once, so the rule does not run twice on a
            // line.
            if (list->empty() || list->back() != i)
                list->push_back(i);
        }
    }
    return indexes.emplace(rules.data(), std::move(index)).first->second;
}

TRuleResult ApplyTable(TMyData* node, const void* table)
{
    const auto& rules = *static_cast<const std::span<const TDialectRule>*>(table);
    const TRuleIndex& index = IndexOf(rules);
    // The tag's characters, not a copy of the string: the tags are shared by
    // the records on every thread, and their reference counts would be
    // fought over.
    QVarLengthArray<QChar, 24> tag(node->GetTag().begin(), node->GetTag().end());
    const std::vector<int>* candidates = &index.For(node->GetTag());
    for (size_t k = 0; k < candidates->size(); ++k) {
        const int i = (*candidates)[k];
        const TDialectRule& rule = rules[size_t(i)];
        if (rule.When && !rule.When(node))
            continue;
        TRuleCounter counter;
        TImportChangeScope listed;
        // Fetched before the action, which may take the node out of its parent; DoneRule needs the
        // parent to find that out.
        const TMyData* parent = node->GetParent();
        const TRuleResult result = rule.Do(node);
        // The fixed share of the rule. Actions that count for themselves have 0 here, or their
        // change would count twice. It is added before Done so that the rule is credited with it.
        ImportChangeCount += rule.Changes;
        counter.Done(rules.data(), &rule, i + 1, rule.Tags);
        listed.DoneRule(node, parent, i + 1, rule.Tags);
        // Delete and Stop end the table for this node, but only after the change has been counted.
        if (result != TRuleResult::Keep)
            return result;
        // A rule that retagged the node: the later rules of the new tag.
        if (QStringView(node->GetTag()) != QStringView(tag.data(), tag.size())) {
            tag.clear();
            tag.append(node->GetTag().constData(), node->GetTag().size());
            candidates = &index.For(node->GetTag());
            // Goes on behind the current rule in the new tag's list: after rule 3, with the list
            // 0, 2, 5, upper_bound gives index 2, k becomes 1 and the loop's increment leads to
            // rule 5. At index 0 the unsigned k wraps round and the increment brings it back to 0.
            k = size_t(std::upper_bound(candidates->begin(), candidates->end(), i) - candidates->begin()) - 1;
        }
    }
    return TRuleResult::Keep;
}

}  // namespace

bool ApplyDialectRules(TMyData* node, std::span<const TDialectRule> rules)
{
    // The span is a parameter and outlives the walk, which is the only user of its address.
    return WalkRules(node, ApplyTable, &rules);
}

bool HasValue(TMyData* n) { return !n->GetValue().isEmpty(); }
bool IsRecordRoot(TMyData* n) { return !n->GetParent(); }
bool EmptyLine(TMyData* n) { return n->GetValue().isEmpty() && n->ChildCount() == 0; }

TRuleResult TrimValue(TMyData* n)
{
    // Most values need nothing: no copy of them then (see ApplyTable).
    const QString& v = n->GetValue();
    // Only a value that begins or ends with a blank or a control character, code 32 or below, goes
    // on to be trimmed.
    if (v.isEmpty() || (v.front().unicode() >= 33 && v.back().unicode() >= 33))
        return TRuleResult::Keep;
    const QString t = normalize::Trimmed(v);
    if (t != n->GetValue()) {
        n->SetValue(t);
        ++ImportChangeCount;
    }
    return TRuleResult::Keep;
}

TRuleResult DeleteLine(TMyData*) { return TRuleResult::Delete; }

// Does not count its change, so the count has to come from the rule's Changes.
TRuleResult MarkOccurred(TMyData* n)
{
    n->SetValue(QStringLiteral("Y"));
    return TRuleResult::Keep;
}

TRuleResult CohabitationOrMarriage(TMyData* fam)
{
    using namespace normalize;
    // The translated word is both written and compared, so an event is recognised only if its TYPE
    // is in the current language.
    const QString cohabitation = TranslateKey(QStringLiteral("Cohabitation"));
    if (TMyData* liv = FirstSub(fam, u"_LIV")) {
        // A _LIV without sub-lines stays as it is, but still keeps the family from getting a
        // marriage below.
        if (liv->ChildCount() > 0) {
            Retag(liv, QStringLiteral("EVEN"));
            SetSub(liv, u"TYPE", cohabitation);
            ++ImportChangeCount;
        }
        return TRuleResult::Keep;
    }
    if (FirstSub(fam, u"MARR"))
        return TRuleResult::Keep;
    for (const TMyData::Entry& e : fam->Children())
        if (e.Node && e.Node->GetTag() == u"EVEN" && SubValue(e.Node.get(), u"TYPE") == cohabitation)
            return TRuleResult::Keep;
    // Reached only when nothing tells of a marriage or a cohabitation: the family then counts as
    // married, with no date or place known.
    fam->NewChild(u"MARR")->SetValue(QStringLiteral("Y"));
    ++ImportChangeCount;
    return TRuleResult::Keep;
}

bool HasLineTagged(const TMyData* root, const char16_t* tags)
{
    // The root line itself is tested too, and the search stops at the first match.
    if (TagIn(root->GetTag(), tags))
        return true;
    for (const TMyData::Entry& e : root->Children())
        if (e.Node && HasLineTagged(e.Node.get(), tags))
            return true;
    return false;
}

bool HasLineWhere(const TMyData* root, bool (*test)(const TMyData* line))
{
    if (test(root))
        return true;
    for (const TMyData::Entry& e : root->Children())
        if (e.Node && HasLineWhere(e.Node.get(), test))
            return true;
    return false;
}

bool PlaceValueUntrimmed(const TMyData* line)
{
    return line->GetTag() == u"PLAC" && normalize::Trimmed(line->GetValue()) != line->GetValue();
}

// Only reads the record: true when at least one PLAC in it has a value that trimming would change.
bool PlaceTrimSerialRecord(const TMyData* root) { return HasLineWhere(root, PlaceValueUntrimmed); }

TMyData* FirstOrNew(TMyData* node, QStringView tag)
{
    TMyData* n = normalize::FirstSub(node, tag);
    // A new line is created even if the caller then writes nothing, so callers test their value
    // first.
    return n ? n : node->NewChild(tag);
}

TRuleResult AgeToNote(TMyData* n)
{
    // STILLBORN is kept as an AGE and merely put in capitals; other ages become text in a note.
    if (n->GetValue().compare(u"STILLBORN", Qt::CaseInsensitive) == 0) {
        const QString upper = LocaleUpperCase(n->GetValue());
        if (upper != n->GetValue()) {
            n->SetValue(upper);
            ++ImportChangeCount;
        }
        return TRuleResult::Keep;
    }
    TMyData* parent = n->GetParent();
    // The age of an event is noted on that event. One level deeper, as in MARR, WIFE, AGE, the
    // note goes to MARR and names the translated WIFE first.
    if (n->Level == 2)
        parent->NewChild(u"NOTE")->SetValue(FormatAgeText(n->GetValue()));
    else if (n->Level == 3 && parent->GetParent())
        parent->GetParent()->NewChild(u"NOTE")->SetValue(
            JoinWithSpace(TranslateKey(parent->GetTag()), FormatAgeText(n->GetValue())));
    ++ImportChangeCount;
    return TRuleResult::Delete;
}

TRuleResult FileTakesFormAndTitle(TMyData* file)
{
    // Used without a check, so the rule needs a condition such as UnderObje.
    TMyData* obje = file->GetParent();
    for (const char16_t* tag : {u"FORM", u"TITL"})
        if (TMyData* line = normalize::FirstSub(obje, tag)) {
            // Copied before the original is deleted. As the walk runs backwards, the last of
            // several FILE lines takes both and the others find nothing.
            AppendCopy(file, line);
            obje->DeleteChildAt(obje->IndexOfChild(line));
            ++ImportChangeCount;
        }
    return TRuleResult::Keep;
}

QString StoredCoordinate(const QString& text, bool latitude)
{
    const QString v = latitude ? NormalizeLatitude(text) : NormalizeLongitude(text);
    // An empty result means that the text could not be converted; the original is kept so that
    // nothing is lost.
    return v.isEmpty() ? text : v;
}

TRuleResult CoordinateInStoredForm(TMyData* n)
{
    // Any tag other than LATI is read as a longitude, so the rule's tags must admit only
    // coordinates.
    const QString v = StoredCoordinate(n->GetValue(), n->GetTag() == u"LATI");
    if (v != n->GetValue()) {
        n->SetValue(v);
        ++ImportChangeCount;
    }
    return TRuleResult::Keep;
}

TRuleResult PlaceIntoResidence(TMyData* n)
{
    // Only the value is carried over; sub-lines of the old line are deleted with it.
    if (HasValue(n) && n->GetParent())
        FirstOrNew(n->GetParent(), u"RESI")->NewChild(u"PLAC")->SetValue(n->GetValue());
    return TRuleResult::Delete;
}

TRuleResult NickIntoName(TMyData* n)
{
    if (HasValue(n) && n->GetParent()) {
        TMyData* name = FirstOrNew(n->GetParent(), u"NAME");
        // Joined to a NICK already there instead of replacing it, so several nicknames of a person
        // end up in one line.
        normalize::SetSub(name, u"NICK", JoinWithComma(normalize::SubValue(name, u"NICK"), n->GetValue()));
    }
    return TRuleResult::Delete;
}

bool ParentIs(const TMyData* node, QStringView tag)
{
    const TMyData* p = node->GetParent();
    return p && p->GetTag() == tag;
}

QString WithLine(const QString& value, const QString& text)
{
    // Makes repeated calls harmless: a text already found anywhere in the value is not added
    // again.
    if (text.isEmpty() || value.contains(text))
        return value;
    return JoinNonEmpty(value, text, QStringLiteral("\r\n"));
}

// Joins the text even if the note already contains it, unlike AppendToNote.
void AddToNote(TMyData* line, const QString& text)
{
    TMyData* note = normalize::FirstSub(line, u"NOTE");
    if (note && coretext::IsXref(note->GetValue())) {
        line->AddChildByPath(u"NOTE", text);
        return;
    }
    if (!note)
        note = line->NewChild(u"NOTE");
    note->SetValue(JoinNonEmpty(note->GetValue(), text, QStringLiteral("\r\n")));
}

void AppendToNote(TMyData* line, const QString& text)
{
    TMyData* note = normalize::FirstSub(line, u"NOTE");
    // A linked note is a record of its own that other lines may share, so the text goes into a new
    // NOTE here.
    if (!note || coretext::IsXref(note->GetValue()))
        note = line->NewChild(u"NOTE");
    note->SetValue(WithLine(note->GetValue(), text));
}

bool PersonLine(TMyData* n) { return n->Level == 1 && ParentIs(n, u"INDI"); }
bool SourceRecordLine(TMyData* n) { return n->Level == 1 && ParentIs(n, u"SOUR"); }
bool SubmitterLine(TMyData* n) { return n->Level == 1 && ParentIs(n, u"SUBM"); }
bool FamilyLine(TMyData* n) { return n->Level == 1 && ParentIs(n, u"FAM"); }
bool UnderFam(TMyData* n) { return ParentIs(n, u"FAM"); }
bool UnderIndi(TMyData* n) { return ParentIs(n, u"INDI"); }
bool UnderObje(TMyData* n) { return ParentIs(n, u"OBJE"); }
bool UnderSubm(TMyData* n) { return ParentIs(n, u"SUBM"); }
bool UnderSour(TMyData* n) { return ParentIs(n, u"SOUR"); }
// The parent test is needed by AgeToNote, which uses the parent without checking it.
bool AgeWithValue(TMyData* n) { return HasValue(n) && n->GetParent(); }
bool Always(TMyData*) { return true; }
bool HasParent(TMyData* n) { return n->GetParent() != nullptr; }
// Tests the position only; that the record is a source must come from the tag of the rule.
bool SourceRecord(TMyData* n) { return n->Level == 0 && !n->GetParent(); }
bool Level1(TMyData* n) { return n->Level == 1; }
bool Level1WithParent(TMyData* n) { return n->Level == 1 && n->GetParent(); }
bool Level2(TMyData* n) { return n->Level == 2; }
bool IsXrefValue(TMyData* n) { return coretext::IsXref(n->GetValue()); }
bool ValueIs(const TMyData* node, const char16_t* word)
{
    return SameLocaleNoCase(node->GetValue(), QString::fromUtf16(word));
}
TRuleResult ToNote(TMyData* n)
{
    // Value and sub-lines stay. ApplyTable notices the new tag and goes on with the later rules
    // for NOTE.
    n->SetTag(QStringLiteral("NOTE"));
    return TRuleResult::Keep;
}

}  // namespace wzk::dialect
