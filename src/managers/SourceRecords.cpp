/*
 * Finds the citations of source records and edits, deletes and merges those records. Citations are
 * found by one recursive walker over the whole store, which hands each link-like "SOUR" line to a
 * callback with its top record and that record's kind. TSourceCitations keeps the result of such a
 * walk as a snapshot, so it must be built again after the data changes. TSourceEditor goes from
 * Show or StartNew to Store and carries the current source and its state between those calls.
 * Deleting and merging deal with the citing lines first and free the source record last.
 */
#include "managers/SourceRecords.h"

#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/LinkCheck.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "settings/TextLines.h"
#include "quality/RecordCompare.h"

#include <QSet>

#include <algorithm>
#include <vector>

#include <functional>

#include <memory>

namespace wzk {

namespace {

const QString kSour = QStringLiteral("SOUR");

enum class TCitingKind { Person, Family, Other };

// Every "SOUR" line of the store whose value looks like a link, with the
// record it stands in: one walk over all records, persons included.
void ForEachCitationLine(const std::function<void(TMyData* line, TMyData* root, TCitingKind kind)>& act)
{
    // A std::function, because the lambda has to call itself. Root and kind pass down unchanged,
    // so a line at any depth is reported with its top record.
    std::function<void(TMyData*, TMyData*, TCitingKind)> walk = [&](TMyData* node, TMyData* root, TCitingKind kind) {
        for (int i = 0; i < node->ChildCount(); ++i) {
            TMyData* child = node->GetChild(i);
            if (!child)
                continue;
            // A "SOUR" line holding plain text is skipped. The callback runs while the child loops
            // above it are still counting, so it may change a line's value but must not add or
            // remove lines.
            if (child->GetTag() == kSour && child->GetValue().startsWith(u'@'))
                act(child, root, kind);
            // Runs for a reported line too: a citation nested in another one is reported after it,
            // an order DeleteSourceWithCitations depends on.
            if (child->ChildCount() > 0)
                walk(child, root, kind);
        }
    };
    // AllData is used unchecked here; callers test it first.
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        const QString& type = AllData->RecordTypeAt(t);
        const TCitingKind kind = type == u"INDI" ? TCitingKind::Person : type == u"FAM" ? TCitingKind::Family : TCitingKind::Other;
        const TRecordList* list = AllData->RecordListAt(t);
        for (int i = 0; list && i < list->Count(); ++i)
            if (TMyData* root = list->RecordAt(i))
                walk(root, root, kind);
    }
}

// The persons a citation line counts for: its person, or both partners of
// its family.
void CitingPersons(TMyData* root, TCitingKind kind, QSet<TPerson*>& persons)
{
    // A set, so a person with several citing lines, or citing both directly and through a family,
    // counts once. Records of kind Other add nobody.
    if (kind == TCitingKind::Person) {
        if (TPerson* p = root->GetOwner())
            persons.insert(p);
    } else if (kind == TCitingKind::Family) {
        TPerson *husband = nullptr, *wife = nullptr;
        GetPartners(root, husband, wife);
        for (TPerson* p : {husband, wife})
            if (p)
                persons.insert(p);
    }
}

// The persons in person-list order.
QList<TPerson*> InListOrder(const QSet<TPerson*>& persons, const QHash<const TPerson*, int>& order)
{
    // A QSet has no dependable order, so the list is sorted by the positions from PersonListOrder.
    QList<TPerson*> list(persons.begin(), persons.end());
    std::sort(list.begin(), list.end(), [&order](TPerson* a, TPerson* b) { return order.value(a) < order.value(b); });
    return list;
}

// Numbers the persons from 0 along the linked list. With the numbers in a hash, sorting needs only
// lookups instead of walking the list for each comparison.
QHash<const TPerson*, int> PersonListOrder()
{
    QHash<const TPerson*, int> order;
    int n = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        order.insert(p, n++);
    return order;
}

// Shared by Show and Store, so both derive a short title in the same way.
QString FirstTextLine(const QString& text) { return GetLine(text, 1); }

// Compares what GetLinkedText yields, not the lines themselves, so notes written differently but
// giving the same text count as equal.
bool HasNoteText(const TMyData* record, const QString& text)
{
    for (int i = 0; i < record->ChildCount(); ++i)
        if (record->ChildTag(i) == u"NOTE" && GetLinkedText(record->GetChild(i)) == text)
            return true;
    return false;
}

// A direct line of the record with the same tag, value and sub-lines.
bool HoldsEqualLine(const TMyData* record, const TMyData* line)
{
    for (int i = 0; i < record->ChildCount(); ++i)
        if (record->ChildTag(i) == line->GetTag() && SameContentAs(record->GetChild(i), line))
            return true;
    return false;
}

// Leaves citations alone: the caller removes them first or knows there are none. The content is
// checked while the record still exists, and it is unregistered before the delete so that the
// store keeps no dangling pointer.
void DestroySource(TMyData* source)
{
    if (!IsEmpty(source))
        SetDataModified(true);
    AllData->UnregisterRecord(source);
    delete source;
}

}  // namespace

// Starts from empty tables, so it can be called again at any time; without data they stay empty.
void TSourceCitations::Build()
{
    persons_.clear();
    others_.clear();
    cited_.clear();
    if (!AllData)
        return;
    QHash<QString, QSet<TPerson*>> citing;
    QHash<QString, const TMyData*> lastOther;
    ForEachCitationLine([&](TMyData* line, TMyData* root, TCitingKind kind) {
        const QString& id = line->GetValue();
        cited_.insert(id);
        if (kind == TCitingKind::Other) {
            // A reference into the hash, null for a new id. The walk finishes one record before
            // the next, so remembering the last root per id counts each record once: a record
            // citing @S1@, @S2@, @S1@ adds 1 to each of the two.
            const TMyData*& last = lastOther[id];
            if (last != root) {
                last = root;
                ++others_[id];
            }
            return;
        }
        // Makes an entry for the id even when the family has no partners; the loop below drops
        // such empty sets, while cited_ still holds the id.
        CitingPersons(root, kind, citing[id]);
    });
    const QHash<const TPerson*, int> order = PersonListOrder();
    for (auto it = citing.cbegin(); it != citing.cend(); ++it)
        if (!it.value().isEmpty())
            persons_.insert(it.key(), InListOrder(it.value(), order));
}

QList<TPerson*> PersonsCitingSource(const QString& sourceId)
{
    QSet<TPerson*> persons;
    if (!AllData)
        return {};
    // An empty sourceId matches nothing, since reported values begin with "@".
    ForEachCitationLine([&](TMyData* line, TMyData* root, TCitingKind kind) {
        if (line->GetValue() == sourceId)
            CitingPersons(root, kind, persons);
    });
    return InListOrder(persons, PersonListOrder());
}

QList<TMyData*> AllSources()
{
    // The list is a separate copy of the pointers, so a caller may delete records while going
    // through it. The records still belong to the store.
    QList<TMyData*> sources;
    const TRecordList* list = AllData ? AllData->GetRecordList(kSour) : nullptr;
    for (int i = 0; list && i < list->Count(); ++i)
        if (TMyData* s = list->RecordAt(i))
            sources.append(s);
    return sources;
}

// A field added to the struct must be added to this list and to the one in ClearModified.
bool TSourceFields::AnyModified() const
{
    for (const TFieldText* f : {&ShortTitle, &LongTitle, &Author, &Publication, &Citation, &Note})
        if (f->Modified)
            return true;
    return false;
}

void TSourceFields::ClearModified()
{
    for (TFieldText* f : {&ShortTitle, &LongTitle, &Author, &Publication, &Citation, &Note})
        f->Modified = false;
}

TSourceFields TSourceEditor::Show(TMyData* source)
{
    TSourceFields f;
    // State 1 is set even for a null source; Store then makes a new record because CurrentSource
    // is null.
    CurrentSource = source;
    SourceState = 1;
    // clear() leaves a null string, which UserChanged reads as "nothing was derived".
    m_derivedShortTitle.clear();
    if (!source)
        return f;
    const QString longTitle = source->GetValueByPath(u"TITL");
    const QString abbr = source->GetValueByPath(u"ABBR");
    if (abbr.isEmpty() && !longTitle.isEmpty()) {
        // Marked as modified so that Store writes it together with a real change; the copy in
        // m_derivedShortTitle lets UserChanged tell it from typed text.
        f.ShortTitle.SetModified(FirstTextLine(longTitle));
        m_derivedShortTitle = f.ShortTitle.Text;
    } else
        f.ShortTitle.Set(abbr);
    f.LongTitle.Set(longTitle);
    f.Author.Set(source->GetValueByPath(u"AUTH"));
    f.Publication.Set(source->GetValueByPath(u"PUBL"));
    f.Citation.Set(JoinChildValues(source, u"TEXT"));
    // Empty first notes before a filled one are left-overs of older files.
    while (CountChildren(source, u"NOTE") > 1) {
        TMyData* first = source->FindChild(u"NOTE");
        // Stops at the first note with a value or sub-lines. Each pass removes one line and the
        // loop needs more than one, so the last note stays even when it is empty.
        if (!first || !first->GetValue().isEmpty() || first->ChildCount() > 0)
            break;
        source->DeleteChildAt(source->IndexOfChild(first));
        SetDataModified(true);
    }
    if (TMyData* note = source->FindChild(u"NOTE"))
        f.Note.Set(GetLinkedText(note));
    return f;
}

// No record is made here, so a new source given up before Store leaves nothing in the data.
void TSourceEditor::StartNew()
{
    CurrentSource = nullptr;
    SourceState = 0;
    m_derivedShortTitle.clear();
}

bool TSourceEditor::UserChanged(const TSourceFields& fields) const
{
    // Works on a copy, so the caller's flag stays set and Store can still write the derived title.
    // The texts are compared: once the user edits the derived title it counts as a change.
    TSourceFields rest = fields;
    if (!m_derivedShortTitle.isNull() && rest.ShortTitle.Text == m_derivedShortTitle)
        rest.ShortTitle.Modified = false;
    return rest.AnyModified();
}

TMyData* TSourceEditor::Store(TSourceFields& f, Outcome* outcome, bool* titlesChanged)
{
    if (outcome)
        *outcome = Outcome::Nothing;
    if (titlesChanged)
        *titlesChanged = false;
    // Browsing through sources writes nothing: a short title made from the
    // long one goes in only with a change of the user's.
    if (!UserChanged(f) || SourceState < 0)
        return CurrentSource;
    // Each title can stand in for the other: a long title of two lines gives its first line as the
    // short one, and a lone short title is copied whole.
    if (f.ShortTitle.Text.isEmpty() && !f.LongTitle.Text.isEmpty())
        f.ShortTitle.SetModified(FirstTextLine(f.LongTitle.Text));
    if (f.LongTitle.Text.isEmpty() && !f.ShortTitle.Text.isEmpty())
        f.LongTitle.SetModified(f.ShortTitle.Text);
    // Blanks alone do not count as a short title. The test comes before any record is made, so a
    // refused store leaves the data as it was.
    if (f.ShortTitle.Text.trimmed().isEmpty()) {
        if (outcome)
            *outcome = Outcome::MissingTitle;
        return nullptr;
    }
    bool refresh = false;
    if (SourceState == 0 || !CurrentSource) {
        TMyData* record = AllData->CreateRecord(kSour);
        if (!record)
            return nullptr;
        record->SetValueByPath(u"ABBR", f.ShortTitle.Text);
        record->SetValueByPath(u"TITL", f.LongTitle.Text);
        // Already written above, so the write below skips it. With CurrentSource and SourceState
        // set, the next Store updates this record instead of making another.
        f.ShortTitle.Modified = false;
        CurrentSource = record;
        SourceState = 1;
        SetDataModified(true);
        refresh = true;
    }
    TMyData* s = CurrentSource;
    // Writes a field only when it is flagged. Refresh can only turn true here, and only for the
    // two titles. The flags stay set, so clearing them is left to the caller.
    auto write = [&](TFieldText& field, QStringView tag, bool titles) {
        if (!field.Modified)
            return;
        s->SetValueByPath(tag, field.Text);
        SetDataModified(true);
        refresh = refresh || titles;
    };
    write(f.ShortTitle, u"ABBR", true);
    write(f.LongTitle, u"TITL", true);
    write(f.Author, u"AUTH", false);
    write(f.Publication, u"PUBL", false);
    // Show joined the values of the "TEXT" lines into this field, so it goes back through
    // SetSingleChild and not by path like the others.
    if (f.Citation.Modified) {
        SetSingleChild(s, QStringLiteral("TEXT"), f.Citation.Text);
        SetDataModified(true);
    }
    // An existing note is written through SetLinkedText, matching how Show read it. An empty text
    // with no note present makes no line.
    if (f.Note.Modified) {
        if (TMyData* note = s->FindChild(u"NOTE"))
            SetLinkedText(note, f.Note.Text);
        else if (!f.Note.Text.isEmpty())
            s->SetValueByPath(u"NOTE", f.Note.Text);
        SetDataModified(true);
    }
    if (outcome)
        *outcome = Outcome::Stored;
    if (titlesChanged)
        *titlesChanged = refresh;
    return s;
}

int DeleteSourceWithCitations(TMyData* source)
{
    if (!source || !AllData)
        return 0;
    // Copied before the record is freed. A source without an id cannot be cited, so the walk is
    // skipped and only the record goes.
    const QString id = source->GetXrefId();
    // One walk finds every citation in any record and the persons it
    // counts for; each line goes with everything below it (the deepest
    // first, should one hold another).
    std::vector<TMyData*> lines;
    QSet<TPerson*> citing;
    if (!id.isEmpty())
        ForEachCitationLine([&](TMyData* line, TMyData* root, TCitingKind kind) {
            if (line->GetValue() != id)
                return;
            lines.push_back(line);
            CitingPersons(root, kind, citing);
        });
    const int persons = int(citing.size());
    // The walk lists an outer line before those inside it. Going backwards, outer A, nested B,
    // then C are deleted as C, B, A; forwards, deleting A would free B while its pointer is still
    // to be used.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        TMyData* parent = (*it)->GetParent();
        // The owner is asked for while the line still hangs in its tree.
        if (TPerson* owner = (*it)->GetOwnerPerson())
            owner->SetModified(true);
        parent->DeleteChildAt(parent->IndexOfChild(*it));
    }
    // Needed besides DestroySource, which marks the data only for a source with content.
    if (!lines.empty())
        SetDataModified(true);
    DestroySource(source);
    return persons;
}

// Correct only while the citations match the data: build them after the last change.
QList<TMyData*> UnusedSources(const QList<TMyData*>& sources, const TSourceCitations& citations)
{
    QList<TMyData*> unused;
    for (TMyData* s : sources)
        if (!citations.IsUsed(s->GetXrefId()))
            unused.append(s);
    return unused;
}

// Entries must be non-null and listed once, as each is freed here.
int DeleteSources(const QList<TMyData*>& sources)
{
    for (TMyData* s : sources)
        DestroySource(s);
    return int(sources.size());
}

int DeleteSourcesWithoutTitle(const QList<TMyData*>& sources)
{
    QStringList ids;
    QList<TMyData*> doomed;
    // Only "TITL" decides; a source with just a short title in "ABBR" is taken too. Nothing is
    // deleted yet, so all ids are known before the links are removed.
    for (TMyData* s : sources)
        if (s->GetValueByPath(u"TITL").isEmpty()) {
            doomed.append(s);
            ids.append(s->GetXrefId());
        }
    if (doomed.isEmpty())
        return 0;
    // One walk removes the citations of all of them.
    AllData->RemoveLinksToIds(ids);
    for (TMyData* s : doomed) {
        AllData->UnregisterRecord(s);
        delete s;
    }
    SetDataModified(true);
    return int(doomed.size());
}

void EmptyCitationTexts(const QList<TMyData*>& sources)
{
    for (TMyData* s : sources) {
        s->SetValueByPath(u"TEXT", QString());
        // Makes sure a "TEXT" line stands there even if setting the empty value left none.
        if (!s->FindChild(u"TEXT"))
            s->AddChildByPath(u"TEXT", QString());
        SetDataModified(true);
    }
}

int MergeSources(TMyData* keep, TMyData* drop)
{
    if (!keep || !drop || keep == drop || !AllData)
        return 0;
    const QString keepId = keep->GetXrefId();
    int redirected = 0;
    const QString dropId = drop->GetXrefId();
    ForEachCitationLine([&](TMyData* line, TMyData*, TCitingKind) {
        if (line->GetValue() == dropId) {
            // Changes only the value, not the tree, so it is allowed during the walk.
            line->SetValue(keepId);
            ++redirected;
        }
    });
    // Author and publication fill empty fields; another text is joined to
    // the own one with " ; ", as the record merge joins such lines.
    auto joined = [](const QString& own, const QString& theirs) {
        // Text already contained in the other is not repeated: "A" and "A, B" give "A, B", while
        // "A" and "B" give "A ; B". An empty own text gives theirs.
        return own.contains(theirs) ? own : theirs.contains(own) ? theirs : JoinNonEmpty(own, theirs, QStringLiteral(" ; "));
    };
    for (const char16_t* tag : {u"AUTH", u"PUBL"}) {
        const QString theirs = drop->GetValueByPath(tag);
        const QString own = keep->GetValueByPath(tag);
        if (!theirs.isEmpty() && joined(own, theirs) != own)
            keep->SetValueByPath(tag, joined(own, theirs));
    }
    const QString text = JoinChildValues(drop, u"TEXT");
    const QString ownText = JoinChildValues(keep, u"TEXT");
    if (!text.isEmpty() && joined(ownText, text) != ownText)
        SetSingleChild(keep, QStringLiteral("TEXT"), joined(ownText, text));
    // Every other line the kept source does not hold already moves over whole
    // (notes and media with links to their records, repositories with call
    // numbers, identifiers, data, lines of other programs).  The titles name
    // the kept source; its change record stays.
    static const QSet<QString> kOwnFields{QStringLiteral("TITL"), QStringLiteral("ABBR"), QStringLiteral("AUTH"),
                                          QStringLiteral("PUBL"), QStringLiteral("TEXT"), QStringLiteral("CHAN"),
                                          QStringLiteral("RIN")};
    // No step in the loop head: releasing a line moves the next one into index i. Of TITL, REFN,
    // DATA, the second moves over and DATA is then found at index 1.
    for (int i = 0; i < drop->ChildCount();) {
        const QString tag = drop->ChildTag(i);
        const TMyData* line = drop->GetChild(i);
        // A null child counts as held so that it is stepped over. Keep is searched as it grows, so
        // two equal lines of drop move only once.
        const bool held = !line || kOwnFields.contains(tag) ||
                          (tag == u"NOTE" ? HasNoteText(keep, GetLinkedText(line)) : HoldsEqualLine(keep, line));
        if (!held) {
            // Ownership passes to keep, so deleting drop below frees only the lines left in it.
            keep->AdoptChild(tag, drop->ReleaseChildAt(i));
            continue;
        }
        ++i;
    }
    AllData->UnregisterRecord(drop);
    delete drop;
    SetDataModified(true);
    return redirected;
}

}  // namespace wzk
