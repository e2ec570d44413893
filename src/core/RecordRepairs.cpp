/*
 * Checks and repairs GEDCOM record trees in place: overlong values, unknown tags, duplicate or
 * broken links, mark-up in texts, date spellings, empty lines and padded links. The entry points
 * take a node and walk down its children; the date and Unicode passes also follow links into other
 * records of AllData, with a visited set against cycles. NeedsRecordRepair and HasUntrimmedLinks
 * only read and tell whether RepairRecordTree or TrimLinks has work, so each pair has to test the
 * same conditions. Loops that delete children by index run from the last to the first, so that the
 * indexes still to come stay valid. Changes are described in an optional string list, and a line
 * about to be deleted is logged before it goes.
 */
#include "core/RecordRepairs.h"

#include "dates/DateFormat.h"
#include "dates/DateInput.h"
#include "base/Encoding.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/Family.h"
#include "core/LinkCheck.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "core/NodeUtils.h"
#include "core/RecordTexts.h"
#include "core/FactLabels.h"
#include "services/Language.h"
#include "settings/AppServices.h"
#include "services/UiService.h"

#include <QHash>
#include <QSet>

#include <exception>
#include <vector>

namespace wzk {

// Hooks filled from outside. Each is tested before its call: without MergeRecords a plain line
// copy is used, without MergeDuplicateFacts that step is left out.
TRepairServices RepairServices;

namespace {

// The node must not be null; a node without a parent is its own top.
const TMyData* TopNodeOf(const TMyData* node)
{
    while (node->GetParent())
        node = node->GetParent();
    return node;
}

// "  > " and the translated tags from the record down to the node, joined
// with " / ", then the change.
QString PathLine(const TMyData* node, const QString& change)
{
    // The text grows from right to left: it starts as the change, and each step up puts one more
    // tag in front. A DATE below BIRT of a person gives "  > person / birth / date / old => new",
    // with the tags in the program's language.
    QString text = change;
    for (const TMyData* n = node; n; n = n->GetParent())
        text = JoinNonEmpty(TranslateKey(n->GetTag()), text, QStringLiteral(" / "));
    return QStringLiteral("  > ") + text;
}

// Takes null because a PLAC line handed in for repair may have no parent fact; the label is then
// empty.
QString FactLabelOf(const TMyData* line)
{
    if (!line)
        return {};
    return GetFactLabel(line, false);
}

// The plain form of a merge: the lines of the source the target lacks.
int MergeRecordLines(TMyData* target, TMyData* source)
{
    // The hook replaces the plain merge completely, its result included.
    if (RepairServices.MergeRecords)
        return RepairServices.MergeRecords(target, source);
    int changes = 0;
    // A source line whose tag and value the target already has is skipped together with its
    // sub-lines, even where those differ. Other lines are copied, and each successful copy counts
    // as one change, however many sub-lines it brings.
    for (int i = 0; i < source->ChildCount(); ++i) {
        const TMyData* c = source->GetChild(i);
        if (!c || target->FindChildWithValue(c->GetTag(), c->GetValue()))
            continue;
        changes += AppendCopy(target, c) > 0 ? 1 : 0;
    }
    return changes;
}

// Every "_LOC" value of the whole data that names the old place names the new one.
void ReplaceLocLinks(const QString& oldId, const QString& newId)
{
    // One explicit stack serves all the records: a walk ends with it empty, so the next root
    // starts fresh, and deep trees cost no call depth. AllData must exist; RepairRecordTree tests
    // it before it gets here.
    std::vector<TMyData*> stack;
    auto walk = [&](TMyData* root) {
        stack.push_back(root);
        while (!stack.empty()) {
            TMyData* n = stack.back();
            stack.pop_back();
            if (n->GetTag() == u"_LOC" && n->GetValue() == oldId)
                n->SetValueRaw(newId);
            for (int i = 0; i < n->ChildCount(); ++i)
                if (TMyData* c = n->GetChild(i))
                    stack.push_back(c);
        }
    };
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        const TRecordList* list = AllData->RecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            if (TMyData* r = list->RecordAt(i))
                walk(r);
    }
}

// The node itself counts as its own ancestor, which ForgetHeld relies on when the held node is the
// very one being removed.
bool IsAncestorOrSelf(const TMyData* ancestor, const TMyData* node)
{
    for (const TMyData* n = node; n; n = n->GetParent())
        if (n == ancestor)
            return true;
    return false;
}

// Has to run before the delete: it climbs from the held node through its parents, and these are
// gone once the subtree is. A held pointer anywhere below the removed line is cleared, as it would
// otherwise dangle.
void ForgetHeld(const TMyData* removed, TMyData** held1, TMyData** held2)
{
    if (held1 && *held1 && IsAncestorOrSelf(removed, *held1))
        *held1 = nullptr;
    if (held2 && *held2 && IsAncestorOrSelf(removed, *held2))
        *held2 = nullptr;
}

// The text of an HTML fragment: tags removed (line breaks for br and the
// ends of blocks), character references decoded.  A text without mark-up
// comes back unchanged.
QString HtmlFragmentToText(const QString& html)
{
    // The lookup is case-sensitive on purpose: "Auml" and "auml" are different letters. A name not
    // listed here stays in the text as written.
    static const QHash<QString, QChar> kEntities = {
        {QStringLiteral("amp"), u'&'},     {QStringLiteral("lt"), u'<'},      {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},    {QStringLiteral("apos"), u'\''},   {QStringLiteral("nbsp"), u' '},
        {QStringLiteral("auml"), u'ä'},    {QStringLiteral("ouml"), u'ö'},    {QStringLiteral("uuml"), u'ü'},
        {QStringLiteral("Auml"), u'Ä'},    {QStringLiteral("Ouml"), u'Ö'},    {QStringLiteral("Uuml"), u'Ü'},
        {QStringLiteral("szlig"), u'ß'},   {QStringLiteral("eacute"), u'é'},  {QStringLiteral("egrave"), u'è'},
        {QStringLiteral("aacute"), u'á'},  {QStringLiteral("agrave"), u'à'},  {QStringLiteral("ccedil"), u'ç'},
        {QStringLiteral("euro"), QChar(0x20AC)}, {QStringLiteral("copy"), QChar(0xA9)},
        {QStringLiteral("ndash"), QChar(0x2013)}, {QStringLiteral("mdash"), QChar(0x2014)}};
    static const QSet<QString> kBreakTags = {QStringLiteral("br"), QStringLiteral("/p"), QStringLiteral("/div"),
                                             QStringLiteral("/li"), QStringLiteral("/tr"), QStringLiteral("/h1"),
                                             QStringLiteral("/h2"), QStringLiteral("/h3"), QStringLiteral("/h4")};
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    // The next ">" and ";" are looked up once for every stretch: a text of
    // many "<" or "&" without them must not cost a search of the rest each.
    qsizetype nextGt = -2, nextSemi = -2;
    auto nextAfter = [&](qsizetype& cached, QChar c, qsizetype from) {
        // -2 means not searched yet, -1 that none is left, which is final. A cached position at or
        // behind "from" is still the next one, because the scan only moves forward; only a
        // position already passed causes a new search.
        if (cached != -1 && cached < from)
            cached = html.indexOf(c, from);
        return cached;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        // A "<" opens a tag only before a letter, "/" or "!", so "a < b" and "<5" stay text.
        if (c == u'<' && i + 1 < n && (html.at(i + 1).isLetter() || html.at(i + 1) == u'/' || html.at(i + 1) == u'!')) {
            const qsizetype close = nextAfter(nextGt, u'>', i + 1);
            // Without a closing ">" the "<" is kept as an ordinary character and the scan goes on
            // behind it.
            if (close < 0) {
                out += c;
                continue;
            }
            // The name ends at the first character that is no letter or digit, so "<BR />" gives
            // "br" and "</P>" gives "/p". An opening "<p>" gives "p", which is no break tag: it
            // vanishes without a line break. "<!-- x -->" gives an empty name and vanishes too.
            QString name;
            for (qsizetype k = i + 1; k < close; ++k) {
                const QChar ch = html.at(k);
                if (k == i + 1 && ch == u'/')
                    name += ch;
                else if (ch.isLetterOrNumber())
                    name += ch.toLower();
                else
                    break;
            }
            if (kBreakTags.contains(name))
                out += QStringLiteral("\r\n");
            // The loop's own increment then steps over the ">".
            i = close;
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = nextAfter(nextSemi, u';', i + 1);
            // At least one character must stand between "&" and ";", and the ";" at most 10 places
            // behind the "&". In "&uuml;" at position 0 the ";" is at 5 and the entity is "uuml";
            // an "&" in "Smith & Son" with no ";" nearby stays as it is.
            if (semi > i + 1 && semi - i <= 10) {
                const QString entity = html.mid(i + 1, semi - i - 1);
                bool ok = false;
                uint code = 0;
                // "#228" is read as decimal and "#xE4" as hexadecimal, both 228, the letter "ä".
                // If the number is unreadable, zero or beyond the last Unicode code point, the
                // table lookup below finds nothing either and the "&" is kept.
                if (entity.startsWith(u'#'))
                    code = entity.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? entity.mid(2).toUInt(&ok, 16)
                                                                                          : entity.mid(1).toUInt(&ok, 10);
                if (ok && code > 0 && code <= 0x10FFFF) {
                    // Decoded characters go straight to the output and are not scanned again:
                    // "&amp;lt;" becomes "&lt;", not "<".
                    out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                    i = semi;
                    continue;
                }
                const auto it = kEntities.constFind(entity);
                if (it != kEntities.constEnd()) {
                    out += it.value();
                    i = semi;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

// Strips blanks and control characters at the end only. A closing block tag leaves a line break
// there: "Hello</p>" becomes "Hello" plus CR LF, and this makes it "Hello" again. Indentation at
// the start stays.
QString TrimEndControl(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 32)
        --end;
    return text.left(end);
}

bool NormalizeDatesIn(TMyData* node, QStringList* list, int depth, QSet<const TMyData*>& visited)
{
    const QString& tag = node->GetTag();
    // These nodes are passed over with everything below them, so change stamps and the dates and
    // links under tags starting with "_" are never touched. The depth counts steps into children
    // and steps through links alike: a link line at depth 1 has its record at depth 2.
    if (tag.isEmpty() || depth >= 20 || tag == u"CHAN" || tag.startsWith(u'_'))
        return false;
    bool changed = false;
    if (coretext::IsXref(node->GetValue())) {
        TMyData* record = AllData ? AllData->GetRecord(tag, node->GetValue()) : nullptr;
        if (record && !visited.contains(record)) {
            // Entered before the descent, so a family and its persons that link to each other end
            // the recursion instead of circling until the depth limit.
            visited.insert(record);
            // The call stands before "||": the other way round, an earlier change would keep the
            // remaining nodes from being visited.
            changed = NormalizeDatesIn(record, list, depth + 1, visited) || changed;
        }
    }
    if (tag == u"DATE") {
        const QString old = node->GetValue();
        const QString normal = NormalizeDateInput(old);
        if (normal != old) {
            if (list)
                list->append(PathLine(node, old + QStringLiteral(" => ") + normal));
            node->SetValue(normal);
            changed = true;
        }
    }
    for (int i = 0; i < node->ChildCount(); ++i) {
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        // A line that throws is shown with its value, then the tag and id of its top record, and
        // the loop goes on with the next sibling. Because each level has this catch, the innermost
        // loop around the failure handles it.
        try {
            changed = NormalizeDatesIn(child, list, depth + 1, visited) || changed;
        } catch (const std::exception&) {
            ShowMessageBox(child->GetTag() + QStringLiteral(": ") + child->GetValue(), MB_OK);
            const TMyData* root = TopNodeOf(node);
            ShowMessageBox(root->GetTag() + QStringLiteral(": ") + root->GetXrefId(), MB_OK);
        }
    }
    return changed;
}

// An overlong value is cut at a character boundary 10 bytes after its
// last blank; the rest is kept in a note.
void CutOverlongValue(TMyData* node, QStringList* list)
{
    // Copied, because SetValue below replaces the text it comes from.
    const QString value = node->GetValue();
    if (value.size() <= 60000)
        return;
    const QByteArray bytes = value.toUtf8();
    const qsizetype blank = bytes.lastIndexOf(' ');
    // Only a text whose last blank lies early is cut, that is one ending in a very long run
    // without blanks. A value with no blank, or with one near or beyond byte 59500, is left whole.
    if (blank < 0 || blank + 1 >= 59500)
        return;
    // With 70000 ASCII characters and the last blank at byte 200 the cut is at 211: 211 bytes stay
    // and 69789 go to the note. The limit of 60000 counts QString units, while the positions from
    // here on are UTF-8 bytes.
    qsizetype cut = qMin<qsizetype>(blank + 1 + 10, bytes.size());
    // Bytes of the form 10xxxxxx continue a character. If the cut falls on the second byte of "ü",
    // it moves back one, and the whole letter goes to the rest.
    while (cut > 0 && cut < bytes.size() && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    const QString kept = QString::fromUtf8(bytes.left(cut));
    const QString rest = QString::fromUtf8(bytes.mid(cut));
    node->SetValue(kept + QStringLiteral("..."));
    LogTreeChange(node, list, QStringLiteral("überlange Zeile mit Datenmüll gekürzt"));
    if (!rest.isEmpty()) {
        // The note becomes a sibling of the cut line; a record root has no parent, so it takes the
        // note itself.
        TMyData* holder = node->GetParent() ? node->GetParent() : node;
        holder->NewChild(QStringLiteral("NOTE"))->SetValueRaw(QStringLiteral("...") + rest);
    }
}

// The tag table of a person or family record root; null for other nodes.
const TTagList* RootTagTable(const TMyData* root)
{
    // A result other than null therefore also guarantees that TagInfo exists, which
    // MoveUnknownTags uses without a test of its own.
    if (!TagInfo || root->GetParent())
        return nullptr;
    const bool person = root->GetTag() == u"INDI";
    if (!person && root->GetTag() != u"FAM")
        return nullptr;
    return person ? &TagInfo->IndiTags : &TagInfo->FamTags;
}

// Tags starting with "_" are user-defined by GEDCOM convention and are never reported as unknown.
// An empty tag is not unknown either: RepairRecordTree deletes such lines.
bool IsUnknownTag(const TTagList& table, const QString& tag)
{
    return !tag.isEmpty() && !tag.startsWith(u'_') && table.IndexOfName(tag) < 0;
}

// Unknown tags of a record root go into its notes.
void MoveUnknownTags(TMyData* root, QStringList* list)
{
    const TTagList* found = RootTagTable(root);
    if (!found)
        return;
    const TTagList& table = *found;
    // The tables are compared by address, which spares a second look at the root's tag.
    const bool person = &table == &TagInfo->IndiTags;
    bool uidRenamed = false;
    // The first child is never examined; NeedsRecordRepair starts at index 1 as well, and the two
    // bounds belong together.
    for (int i = root->ChildCount() - 1; i >= 1; --i) {
        TMyData* child = root->GetChild(i);
        if (!child)
            continue;
        const QString tag = child->GetTag();
        if (!IsUnknownTag(table, tag))
            continue;
        // Only a UID of a person with a value and no sub-lines is renamed; in other cases it is
        // moved like any unknown tag. The new name starts with "_", so a later pass leaves it
        // alone.
        if (person && tag == u"UID" && !child->GetValue().isEmpty() && child->ChildCount() == 0) {
            LogTreeChange(child, list, QStringLiteral("GEDCOM-Kennzeichen UID in _UID umbenannt"));
            child->SetTag(QStringLiteral("_UID"));
            uidRenamed = true;
            continue;
        }
        // A line with the tag XYZ and the value "abc" becomes "// XYZ abc". As the loop runs
        // backwards, the moved lines stand in the note in reverse order of the record.
        const QString text = QStringLiteral("// ") + tag + u' ' + child->GetValue();
        // The first NOTE that holds text takes it; a link to a note record stays as it is.
        TMyData* note = nullptr;
        for (int k = 0; k < root->ChildCount() && !note; ++k) {
            TMyData* c = root->GetChild(k);
            if (c && c->GetTag() == u"NOTE" && !coretext::IsXref(c->GetValue()))
                note = c;
        }
        if (!note)
            note = root->ForcePath(u"NOTE");
        note->SetValue(note->GetValue().isEmpty() ? text : note->GetValue() + QStringLiteral("\r\n") + text);
        LogTreeChange(child, list, QStringLiteral("unbekanntes GEDCOM-Kennzeichen in die Notizen verschoben"));
        delete child;
    }
    // A renamed line may equal a _UID the person already had. The merge works on the owner and may
    // change its lines, so it waits until the loop is done with its indexes.
    if (uidRenamed && root->GetOwner() && RepairServices.MergeDuplicateFacts)
        RepairServices.MergeDuplicateFacts(root->GetOwner(), list);
}

QString PlaceName(const TMyData* place) { return place ? place->GetValueByPath(u"NAME") : QString(); }

// Duplicate place links of a PLAC line.
int ReduceDuplicatePlaceLinks(TMyData* plac, QStringList* list)
{
    // Works in three steps: links to the same place, to a missing record or to a place of the same
    // name are removed pair by pair; then a first link without a record goes; of what is left, one
    // link stays. The lambda returns plain pointers, so the list has to be fetched again after
    // deletions before it is used as a whole.
    auto links = [&] {
        std::vector<TMyData*> v;
        for (int i = 0; i < plac->ChildCount(); ++i)
            if (TMyData* c = plac->GetChild(i); c && c->GetTag() == u"_LOC")
                v.push_back(c);
        return v;
    };
    std::vector<TMyData*> locs = links();
    if (locs.empty())
        return 0;
    int count = 0;
    const QString locType = QStringLiteral("_LOC");
    if (locs.size() > 1)
        LogTreeChange(plac, list,
                      QStringLiteral("Anzahl der Verweise [") + QString::number(locs.size())
                          + QStringLiteral("] zur Ortsverwaltung bei Ortsangabe des Ereignisses '")
                          + FactLabelOf(plac->GetParent()) + QStringLiteral("' auf einen reduziert"));
    // Each link is compared with the ones before it, nearest first. A deleted link leaves a dead
    // pointer in the list, but later rounds use smaller indexes only, so it is never read again;
    // the break is needed for the same reason.
    for (qsizetype k = qsizetype(locs.size()) - 1; k >= 1; --k) {
        TMyData* linkK = locs[size_t(k)];
        for (qsizetype j = k - 1; j >= 0; --j) {
            TMyData* linkJ = locs[size_t(j)];
            if (linkK->GetValue() == linkJ->GetValue()) {
                delete linkK;
                ++count;
                break;
            }
            TMyData* placeK = AllData->GetRecord(locType, linkK->GetValue());
            // Every link but the first passes through here or is removed as an equal one, so after
            // the loop only the first can still name a missing record.
            if (!placeK) {
                delete linkK;
                ++count;
                break;
            }
            TMyData* placeJ = AllData->GetRecord(locType, linkJ->GetValue());
            if (!placeJ || PlaceName(placeJ) != PlaceName(placeK))
                continue;
            // Two records of one name: the later one's lines are merged into the earlier, all
            // links are redirected, and only then is it deleted, so that no link is left pointing
            // to nothing. With @L1@ and @L7@ both named "Ulm", every @L7@ in the data becomes
            // @L1@. If two different link texts lead to the same record, just the link goes.
            if (placeJ != placeK) {
                MergeRecordLines(placeJ, placeK);
                const QString absorbedId = placeK->GetXrefId();
                const QString keptId = placeJ->GetXrefId();
                const QString oldLink = linkK->GetValue();
                if (absorbedId != keptId)
                    ReplaceLocLinks(absorbedId, keptId);
                linkK->SetValueRaw(oldLink);
                LogTreeChange(plac, list, absorbedId + QStringLiteral(" gemerged und gelöscht"));
                delete placeK;
            }
            delete linkK;
            ++count;
            break;
        }
    }
    locs = links();
    // The first link is never linkK in the loop above, so its record is tested here.
    if (!locs.empty() && !AllData->GetRecord(locType, locs.front()->GetValue())) {
        delete locs.front();
        ++count;
        locs = links();
    }
    // The links still here lead to places of different names. The one whose name equals the text
    // of the PLAC line wins; if none does, the first is kept.
    if (locs.size() > 1) {
        TMyData* keep = locs.front();
        for (TMyData* l : locs)
            if (PlaceName(AllData->GetRecord(locType, l->GetValue())) == plac->GetValue()) {
                keep = l;
                break;
            }
        for (TMyData* l : locs)
            if (l != keep)
                delete l;
    }
    return count;
}

}  // namespace

// Does nothing without a list, so callers need no test. A value over 40 characters is shown as its
// first 37 and "...", 40 in total.
void LogTreeChange(const TMyData* node, QStringList* list, const QString& text)
{
    if (!list || !node)
        return;
    QString value = node->GetValue();
    if (value.size() > 40)
        value = value.left(37) + QStringLiteral("...");
    list->append(GetOwnerDisplayName(node) + QStringLiteral(": ") + text + QStringLiteral(" (") + node->GetTag() + u' '
                 + value + u')');
}

// Stops at the first value that needs it. Linked records count as part of the node: a person with
// plain text that cites a source in another script gives true.
bool NeedsUnicode(const TMyData* node)
{
    if (!node)
        return false;
    QSet<const TMyData*> visited;
    std::vector<const TMyData*> stack{node};
    while (!stack.empty()) {
        const TMyData* n = stack.back();
        stack.pop_back();
        const QString& value = n->GetValue();
        if (AllData && coretext::IsXref(value)) {
            const TMyData* record = AllData->GetRecord(n->GetTag(), value);
            if (record && !visited.contains(record)) {
                visited.insert(record);
                stack.push_back(record);
            }
        }
        // This is the overload for a single text, not a recursion.
        if (NeedsUnicode(value))
            return true;
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            if (const TMyData* c = n->GetChild(i))
                stack.push_back(c);
    }
    return false;
}

// The set of visited records lives for one call, so separate calls may work through the same
// linked record again. A start depth of 20 or more does nothing.
bool NormalizeDates(TMyData* node, QStringList* list, int depth)
{
    if (!node)
        return false;
    QSet<const TMyData*> visited;
    return NormalizeDatesIn(node, list, depth, visited);
}

bool RemoveHtmlFromTexts(TMyData* node, QStringList* list)
{
    if (!node)
        return false;
    bool changed = false;
    const QString& tag = node->GetTag();
    // A text without mark-up or character references and without control
    // characters at its end stays as it is (the common case: no copy).
    const auto plainAlready = [](const QString& text) {
        // The last character is tested because trailing blanks and control characters are trimmed
        // even from a text without mark-up.
        return (text.isEmpty() || text.back().unicode() > 32) && !text.contains(u'<') && !text.contains(u'&');
    };
    // Only these five tags hold running text. Links are left alone and not followed, so the text
    // of a note or source record is converted only when that record itself is passed in.
    if ((tag == u"NOTE" || tag == u"SOUR" || tag == u"TITL" || tag == u"ABBR" || tag == u"TEXT")
        && !plainAlready(node->GetValue()) && !coretext::IsXref(node->GetValue())) {
        const QString value = node->GetValue();
        const QString plain = TrimEndControl(HtmlFragmentToText(value));
        if (plain != value) {
            node->SetValue(plain);
            changed = true;
            if (list) {
                QString line = GetLine(plain, 1);
                // The dots show that something is missing: further lines, or more than 40
                // characters in the first.
                if (line != plain || line.size() > 40)
                    line = line.left(40) + QStringLiteral("...");
                list->append(PathLine(node, u'\'' + line + u'\''));
            }
        }
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TMyData* c = node->GetChild(i))
            changed = RemoveHtmlFromTexts(c, list) || changed;
    return changed;
}

int ReformatDates(TMyData* node, QChar fromSeparator, const QString& fromFormat, QChar toSeparator,
                  const QString& toFormat)
{
    if (!node)
        return 0;
    int count = 0;
    const QString& tag = node->GetTag();
    // Covers _DATE too, which NormalizeDates skips. Requiring the old separator passes over values
    // such as "1950" without parsing them.
    if ((tag == u"DATE" || tag == u"_DATE") && node->GetValue().contains(fromSeparator)) {
        int day = 0, month = 0, year = 0;
        // A value that does not fit the old format as a whole date stays unchanged and uncounted,
        // as does one that comes out the same.
        if (TryStrToDate(node->GetValue(), fromFormat, fromSeparator, day, month, year)) {
            const QString text = FormatDateByPattern(year, month, day, toFormat, toSeparator);
            if (text != node->GetValue()) {
                node->SetValue(text);
                ++count;
            }
        }
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TMyData* c = node->GetChild(i))
            count += ReformatDates(c, fromSeparator, fromFormat, toSeparator, toFormat);
    return count;
}

namespace {

// Looks at the node's direct lines only. RemoveEmptyLines passes the parent of an ADDR line, so
// these are the lines beside the address.
bool HasContactData(const TMyData* node)
{
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* c = node->GetChild(i);
        if (c && (IsText(c->GetTag(), u"EMAIL") || IsText(c->GetTag(), u"PHON") || IsText(c->GetTag(), u"FAX") ||
                  IsText(c->GetTag(), u"WWW")) && !IsEmpty(c))
            return true;
    }
    return false;
}

}  // namespace

// held1 and held2 are the addresses of node pointers the caller keeps across the call; each is set
// to null when its node goes. Either may be null. A removed line counts once, whatever lies below
// it.
int RemoveEmptyLines(TMyData* node, TMyData** held1, TMyData** held2)
{
    if (!node)
        return 0;
    int count = 0;
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        // The reference points into the child, so it must not be read after the child is deleted.
        const QString& tag = child->GetTag();
        const bool underscore = !tag.isEmpty() && tag.front() == u'_';
        // A line with a "_" tag goes only when it has neither a value nor any sub-line; the others
        // are judged by IsEmpty.
        const bool removable = underscore ? (child->ChildCount() == 0 && child->GetValue().isEmpty()) : IsEmpty(child);
        if (removable) {
            // An empty address that carries contact data beside it stays;
            // contact lines that are empty themselves carry none (they go
            // too, and a second pass must find nothing left to remove).
            if (IsText(tag, u"ADDR") && HasContactData(node))
                continue;
            ForgetHeld(child, held1, held2);
            delete child;
            ++count;
            continue;
        }
        count += RemoveEmptyLines(child, held1, held2);
        // Tested after the descent, because that may have removed the other sub-lines. An EVEN
        // with a TYPE and an empty DATE first loses the DATE, then has only its TYPE, which alone
        // states no event, and goes as well: a count of 2.
        if ((IsText(tag, u"EVEN") || IsText(tag, u"FACT")) && child->GetValue().isEmpty() && child->ChildCount() == 1
            && child->GetChild(0) && IsText(child->GetChild(0)->GetTag(), u"TYPE")) {
            ForgetHeld(child, held1, held2);
            delete child;
            ++count;
        }
    }
    return count;
}

// The reading counterpart of RepairRecordTree; a condition added to one belongs in the other too.
// It returns at the first hit and changes nothing.
bool NeedsRecordRepair(const TMyData* node)
{
    if (!node)
        return false;
    if (node->GetValue().size() > 60000)
        return true;
    if (const TTagList* table = RootTagTable(node))
        for (int i = 1; i < node->ChildCount(); ++i)
            if (const TMyData* child = node->GetChild(i); child && IsUnknownTag(*table, child->GetTag()))
                return true;
    int placeLinks = 0;
    // The counter belongs to this node alone, so two PLAC lines with one place link each are no
    // reason for a repair.
    for (const auto& e : node->Children()) {
        const TMyData* child = e.Node.get();
        if (!child)
            continue;
        if (child->GetTag() == u"_LOC" && node->GetTag() == u"PLAC" && ++placeLinks > 1)
            return true;
        if (child->GetTag().isEmpty() || IsBrokenLink(child) || NeedsRecordRepair(child))
            return true;
    }
    return false;
}

// Repairs the node itself first and then its children, so the loop below sees the lines as the
// earlier steps left them. Shortened values and moved unknown tags do not add to the result; they
// appear only in the list.
int RepairRecordTree(TMyData* node, QStringList* list)
{
    if (!node)
        return 0;
    int count = 0;
    CutOverlongValue(node, list);
    MoveUnknownTags(node, list);
    // This step can reach beyond the given tree: it may delete a place record and rewrite links in
    // other records, so a caller must not keep pointers to place records across the call.
    if (node->GetTag() == u"PLAC" && AllData)
        count += ReduceDuplicatePlaceLinks(node, list);
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        if (IsBrokenLink(child) || child->GetTag().isEmpty()) {
            delete child;
            ++count;
        } else {
            count += RepairRecordTree(child, list);
        }
    }
    return count;
}

namespace {

// The link value of the node without the blanks or control characters
// around it; null when the value is no padded link.
QString TrimmedLinkValue(const TMyData* node)
{
    // Only a value that begins with "@" is considered, so it is the padding behind a link that is
    // found: "@I5@ " gives "@I5@". A text such as "@home " is trimmed for the test but is no link,
    // so the result is null and the value stays.
    const QString& value = node->GetValue();
    if (!value.isEmpty() && value.startsWith(u'@')) {
        const QString trimmed = coretext::TrimControl(value);
        if (trimmed != value && coretext::IsXref(trimmed))
            return trimmed;
    }
    return {};
}

}  // namespace

// Uses the same test as TrimLinks, so true means that TrimLinks would change at least one line.
bool HasUntrimmedLinks(const TMyData* node)
{
    if (!node)
        return false;
    if (!TrimmedLinkValue(node).isNull())
        return true;
    for (const auto& e : node->Children())
        if (HasUntrimmedLinks(e.Node.get()))
            return true;
    return false;
}

// The count is a running total: it is passed in, raised for each trimmed link and returned, so a
// caller can hand it from record to record. A null node returns it unchanged.
int TrimLinks(TMyData* node, int count)
{
    if (!node)
        return count;
    if (const QString trimmed = TrimmedLinkValue(node); !trimmed.isNull()) {
        node->SetValue(trimmed);
        ++count;
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TMyData* c = node->GetChild(i))
            count = TrimLinks(c, count);
    return count;
}

}  // namespace wzk
