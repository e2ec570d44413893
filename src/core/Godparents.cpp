/*
 * Finds who is linked as godparent or witness to an event line, reads and writes the free texts
 * that name such people, and keeps for each person a list of the events that link them. Link lines
 * are recognised by two tables of tag forms and gathered afresh on each question, so counts,
 * lookups by index and searches agree on one order. The lists hold bare pointers to event lines,
 * so a shared table of holders goes with them: each change of a list goes through AddRef,
 * RemoveRef or ReplaceRef, which keep the table and the line's InBackRefs flag in step. The hooks
 * installed here use that table when a line or a person goes away. The register functions fill the
 * lists from the records, and the menus are built from them.
 */
#include "core/Godparents.h"

#include "core/CallNames.h"
#include "core/RecordHelpers.h"
#include "settings/TextLines.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "settings/Optionen.h"

#include <QHash>
#include <QVarLengthArray>

#include <vector>

namespace wzk {

using coretext::SameTextLocale;

namespace {

using namespace familytags;

// One way of writing a link: the line's own tag, and a child tag with the value it must hold. An
// "ASSO" line with a "RELA" child of "Godparent" fits the fourth godparent form.
struct LinkForm {
    const char16_t* Tag = nullptr;
    QString SubTag;
    QString Value;
};

// The forms in which programs write a godparent link under a person's event.
const LinkForm kGodparentForms[] = {
    {u"_ASSO", QStringLiteral("RELA"), QStringLiteral("Godparent")},
    {u"_ASSO", QStringLiteral("RELA"), QStringLiteral("Zeuge")},
    {u"_WTN", QStringLiteral("TYPE"), QStringLiteral("GODPARENT")},
    {u"ASSO", QStringLiteral("RELA"), QStringLiteral("Godparent")},
    {u"ASSO", QStringLiteral("RELA"), QStringLiteral("Zeuge")},
    {u"_SHAR", QStringLiteral("ROLE"), QStringLiteral("Godparent")},
};

// And a witness link under a family event.  "_ASSO" with "Witness" is none.
const LinkForm kWitnessForms[] = {
    {u"_ASSO", QStringLiteral("RELA"), QStringLiteral("Witness_of_Marriage")},
    {u"_ASSO", QStringLiteral("RELA"), QStringLiteral("Witness_of_Civil_Marriage")},
    {u"_ASSO", QStringLiteral("RELA"), QStringLiteral("Witness_of_Religious_Marriage")},
    {u"_ASSO", QStringLiteral("RELA"), QStringLiteral("Zeuge")},
    {u"_WTN", QStringLiteral("TYPE"), QStringLiteral("WITNESS_OF_MARRIAGE")},
    {u"ASSO", QStringLiteral("RELA"), QStringLiteral("Witness")},
    {u"ASSO", QStringLiteral("RELA"), QStringLiteral("Zeuge")},
    {u"_SHAR", QStringLiteral("ROLE"), QStringLiteral("Witness")},
};

}  // namespace

// Must name every tag used in the two form tables: MatchesAnyForm asks here first, so a form with
// a tag left out here would never match.
bool IsPersonLinkFormTag(const QString& tag)
{
    return tag == u"_ASSO" || tag == u"ASSO" || tag == u"_WTN" || tag == u"_SHAR";
}

namespace {

// N is deduced from the table passed in, so a form added to either table is tried without a count
// to keep up.
template <size_t N>
bool MatchesAnyForm(const TMyData* line, const LinkForm (&forms)[N])
{
    if (!line)
        return false;
    const QString& tag = line->GetTag();
    // Cheap test first: most lines carry none of the four link tags.
    if (!IsPersonLinkFormTag(tag))
        return false;
    for (const LinkForm& f : forms)
        if (tag == QStringView(f.Tag) && ContainsTagValue(line, f.SubTag, f.Value))
            return true;
    return false;
}

// The link lines of an event's own direct children, in line order.
using LinkLines = QVarLengthArray<TMyData*, 8>;

// Only direct children are looked at, not deeper lines. The pointers put out belong to the event
// and hold only until its lines are changed, so use them at once.
void CollectOwnLinks(const TMyData* event, bool witnesses, LinkLines& out)
{
    if (!event)
        return;
    for (const auto& e : event->Children()) {
        TMyData* line = e.Node.get();
        if (line && (witnesses ? IsWitnessLink(line) : IsGodparentLink(line)))
            out.append(line);
    }
}

// Witness links: the event's own, then those of the record that holds it.
void CollectWitnessLinks(const TMyData* event, LinkLines& out)
{
    if (!event)
        return;
    CollectOwnLinks(event, true, out);
    // A line without a parent is itself the root, and its links have just been collected; without
    // this test they would be counted twice.
    if (event->GetParent())
        CollectOwnLinks(const_cast<TMyData*>(event)->GetRoot(), true, out);
}

// Godparents are linked under the event itself; witnesses also under its record.
enum class LinkKind { Godparent, Witness };

// Nothing is cached: each call walks the lines again, so an edit shows at once, but a loop over
// count and index repeats the walk at every step.
LinkLines LinksOf(const TMyData* event, LinkKind kind)
{
    LinkLines links;
    if (kind == LinkKind::Witness)
        CollectWitnessLinks(event, links);
    else
        CollectOwnLinks(event, false, links);
    return links;
}

// For witnesses the index runs through the event's own links first and then the record's: with two
// under the event and one under the record, index 2 is the record's. Any index outside the range
// gives null.
TMyData* LinkAt(const TMyData* event, LinkKind kind, int i)
{
    if (i < 0)
        return nullptr;
    const LinkLines links = LinksOf(event, kind);
    return i < links.size() ? links[i] : nullptr;
}

// Compares the persons the links resolve to, not the ids. The test for null keeps a link that
// resolves to nobody from counting as a match for a null person.
bool LinksPerson(const TMyData* event, LinkKind kind, const TPerson* person)
{
    if (!person)
        return false;
    for (TMyData* line : LinksOf(event, kind))
        if (GetLinkedPerson(line) == person)
            return true;
    return false;
}

// Compares the line's value with the person's xref id and takes the last match. As a record's
// witness links follow the event's own, a person named in both places gives the record's line.
TMyData* LastLinkNaming(const LinkLines& links, const TPerson* person)
{
    if (!person)
        return nullptr;
    for (qsizetype i = links.size(); i-- > 0;)
        if (links[i]->GetValue() == person->GetXrefId())
            return links[i];
    return nullptr;
}

// Goes from the last child to the first, because a deletion moves the later children down: of
// children 0 to 3, deleting 2 leaves 0 and 1 where they were, still to be visited.
void DeleteChildrenWithTag(TMyData* node, QStringView tag)
{
    for (int i = node->ChildCount(); i-- > 0;)
        if (node->ChildTag(i) == tag)
            node->DeleteChildAt(i);
}

// Searches from the start after each deletion. The loop relies on a destroyed line leaving its
// parent's children; otherwise it would find the same line again.
void DeleteChildrenContaining(TMyData* node, const QString& tag, const QString& subTag, const QString& value)
{
    while (TMyData* child = FindChildContaining(node, tag, subTag, value))
        delete child;
}

// Keeps the first child with the tag and deletes the others.
void KeepFirstChildWithTag(TMyData* node, QStringView tag)
{
    // The index counts from 0, so 1 is the second child with the tag. Once that one is destroyed
    // the third takes its place, until only the first is left.
    while (TMyData* second = node->FindChildN(tag, 1))
        delete second;
}

// ---- the bookkeeping of the back-reference lists ---------------------------------------
// Which persons' lists hold a line.  A line in it carries InBackRefs, so
// that its destruction takes it out of those lists whatever it is by then.
QHash<const TMyData*, QVarLengthArray<TPerson*, 2>>& Holders()
{
    // Built at the first call, so the table is there even for a caller that runs while other
    // statics are still being set up.
    static QHash<const TMyData*, QVarLengthArray<TPerson*, 2>> holders;
    return holders;
}

// A person stands here once even when both of their lists hold the line, which is why
// DropHolderIfGone has to look in both lists before taking them out.
void NoteHolder(TMyData* line, TPerson* person)
{
    auto& list = Holders()[line];
    if (!list.contains(person))
        list.append(person);
    line->InBackRefs = true;
}

// After the person's lists changed: drops the person as holder of the line
// when neither of its lists still holds it.
void DropHolderIfGone(TMyData* line, TPerson* person)
{
    if (person->GodparentRefs.contains(line) || person->WitnessRefs.contains(line))
        return;
    auto it = Holders().find(line);
    if (it == Holders().end())
        return;
    it->removeAll(person);
    if (it->isEmpty()) {
        // With the last holder gone the entry goes too and the flag is cleared, so that the flag
        // is set just while the table has an entry for the line.
        Holders().erase(it);
        line->InBackRefs = false;
    }
}

// Uses the table to reach the persons concerned, so no other person's lists are searched. Both
// lists are cleared of the line because the table does not say which of them holds it.
void LineDestroying(TMyData* line)
{
    if (!line->InBackRefs)
        return;
    line->InBackRefs = false;
    // Takes the entry out of the table in the same step, so no key is left for an address that a
    // later line might be given.
    const auto holders = Holders().take(line);
    for (TPerson* p : holders) {
        p->GodparentRefs.removeAll(line);
        p->WitnessRefs.removeAll(line);
    }
}

// Takes a leaving person out of the table, so that LineDestroying does not later reach for a
// person who is gone. The person's own two lists are left as they are.
void ReleaseBackRefs(TPerson* person)
{
    // While all data is freed the listed lines may be gone already: they are
    // only used as keys then.
    auto release = [&](const QList<TMyData*>& refs) {
        for (TMyData* line : refs) {
            auto it = Holders().find(line);
            // A line in both lists is met twice; the first pass may already have removed its
            // entry.
            if (it == Holders().end())
                continue;
            it->removeAll(person);
            if (it->isEmpty()) {
                Holders().erase(it);
                if (!FreeingAll)
                    line->InBackRefs = false;
            }
        }
    };
    release(person->GodparentRefs);
    release(person->WitnessRefs);
}

TMyData* FindGodparentLinkHook(TMyData* event, TPerson* person) { return FindGodparentLink(event, person); }
TMyData* FindWitnessLinkHook(TMyData* event, TPerson* person) { return FindMarriageWitnessLink(event, person); }

// The initializer installs the hooks when this file's statics are set up; the comma expression
// only gives the constant its value.
const bool kGodparentHooksInstalled = (InstallGodparentHooks(), true);

// Keeps a line from being entered twice, so registering the same events again adds nothing. False
// means that the list did not change.
bool AddRef(QList<TMyData*>& list, TMyData* line, TPerson* person)
{
    if (!line || list.contains(line))
        return false;
    list.append(line);
    NoteHolder(line, person);
    return true;
}

// The line must leave the list before DropHolderIfGone is called, which would otherwise still find
// it there and keep the person as holder.
void RemoveRef(QList<TMyData*>& list, TMyData* line, TPerson* person)
{
    if (!line || !list.removeOne(line))
        return;
    DropHolderIfGone(line, person);
}

// Puts the new line in the old one's place, so the indexes of the other entries stay the same. A
// null new line leaves an empty place, which the menus skip, and a null old line finds the first
// such place and fills it. Nothing happens when the old line is not listed.
void ReplaceRef(QList<TMyData*>& list, TMyData* oldLine, TMyData* newLine, TPerson* person)
{
    const qsizetype i = list.indexOf(oldLine);
    if (i < 0)
        return;
    list[i] = newLine;
    if (oldLine)
        DropHolderIfGone(oldLine, person);
    if (newLine)
        NoteHolder(newLine, person);
}

bool TakesGodparents(const TMyData* line) { return line && TakesGodparentsTag(line->GetTag()); }

// Asks the catalogue's family tags, where TakesGodparentsTag asks its person tags. Without a
// catalogue no line takes witnesses.
bool TakesWitnesses(const TMyData* line)
{
    return line && TagInfo && TagInfo->FamTagProperty(line->GetTag(), 10);
}

// The marriage questions of a person go by this tag alone, while RegisterWitnessRefs takes each
// family line that TakesWitnesses accepts.
bool IsMarriageLine(const TMyData* line) { return line && SameTextLocale(line->GetTag(), u"MARR"); }

QString MenuNameText(const TPerson* person)
{
    return GetPersonNameText(person, Options().VornamenZuerstImNavigator, Options().RufnameOnly);
}

QString ImageNameForSex(const TPerson* person)
{
    const int sex = GetSexCodeOf(person);
    return sex == 1 ? QStringLiteral("user") : sex == 2 ? QStringLiteral("user_female") : QStringLiteral("user_silhouette");
}

}  // namespace

bool TakesGodparentsTag(const QString& tag) { return TagInfo && TagInfo->IndiTagProperty(tag, 10); }

// LineDestroying is what keeps the persons' lists free of pointers to destroyed lines, so it must
// be in place before any line is entered in them. A repeated call writes the same four functions
// again.
void InstallGodparentHooks()
{
    (void)kGodparentHooksInstalled;
    CoreHooks.LineDestroying = &LineDestroying;
    PersonHooks.FindGodparentLink = &FindGodparentLinkHook;
    PersonHooks.FindMarriageWitnessLink = &FindWitnessLinkHook;
    PersonHooks.ReleaseBackRefs = &ReleaseBackRefs;
}

// Looks up without adding an entry for an unknown line, which gives an empty list. A person
// holding the line in both lists appears once.
QList<TPerson*> BackRefHolders(const TMyData* line)
{
    QList<TPerson*> out;
    const auto it = Holders().constFind(line);
    if (it != Holders().constEnd())
        for (TPerson* p : *it)
            out.append(p);
    return out;
}

// ---- link forms ------------------------------------------------------------------------

bool LineMatchesForm(const TMyData* line, QStringView tag, const QString& subTag, const QString& value)
{
    return line && line->GetTag() == tag && ContainsTagValue(line, subTag, value);
}

TMyData* FindChildContaining(const TMyData* node, const QString& tag, const QString& subTag, const QString& value)
{
    if (!node)
        return nullptr;
    for (const auto& e : node->Children())
        if (LineMatchesForm(e.Node.get(), tag, subTag, value))
            return e.Node.get();
    return nullptr;
}

// A "Zeuge" under "_ASSO" or "ASSO" stands in both tables, so such a line is a godparent link and
// a witness link alike; the question asked about the event decides how it counts.
bool IsGodparentLink(const TMyData* line) { return MatchesAnyForm(line, kGodparentForms); }

bool IsWitnessLink(const TMyData* line) { return MatchesAnyForm(line, kWitnessForms); }

// ---- godparents ---------------------------------------------------------------------------

int CountGodparents(const TMyData* event) { return int(LinksOf(event, LinkKind::Godparent).size()); }
TMyData* GetGodparentLink(const TMyData* event, int i) { return LinkAt(event, LinkKind::Godparent, i); }
TPerson* GetGodparent(const TMyData* event, int i) { return GetLinkedPerson(GetGodparentLink(event, i)); }
bool HasGodparent(const TMyData* event, const TPerson* person) { return LinksPerson(event, LinkKind::Godparent, person); }

TMyData* FindGodparentLink(const TMyData* event, const TPerson* person)
{
    return LastLinkNaming(LinksOf(event, LinkKind::Godparent), person);
}

// ---- witnesses --------------------------------------------------------------------------------

int CountMarriageWitnesses(const TMyData* event) { return int(LinksOf(event, LinkKind::Witness).size()); }
TMyData* GetMarriageWitnessLink(const TMyData* event, int i) { return LinkAt(event, LinkKind::Witness, i); }
TPerson* GetMarriageWitness(const TMyData* event, int i) { return GetLinkedPerson(GetMarriageWitnessLink(event, i)); }
bool HasMarriageWitness(const TMyData* event, const TPerson* person) { return LinksPerson(event, LinkKind::Witness, person); }

TMyData* FindMarriageWitnessLink(const TMyData* event, const TPerson* person)
{
    return LastLinkNaming(LinksOf(event, LinkKind::Witness), person);
}

// ---- free texts ---------------------------------------------------------------------------------

namespace {

// The case setting concerns only the value of the sub-tag; the child's own tag must match exactly.
// An empty sub-tag sets no condition, so each child with the tag is taken.
QString ListChildValuesMatching(const TMyData* node, QStringView tag, const QString& subTag, const QString& value,
                                Qt::CaseSensitivity cs)
{
    QString text;
    if (!node)
        return text;
    for (const auto& e : node->Children()) {
        const TMyData* child = e.Node.get();
        if (!child || e.Tag != tag)
            continue;
        if (subTag.isEmpty() ||
            (cs == Qt::CaseSensitive ? ContainsExactTagValue(child, subTag, value) : ContainsTagValue(child, subTag, value)))
            text = JoinWithComma(text, child->GetValue());
    }
    return text;
}

}  // namespace

QString ListChildValuesExact(const TMyData* node, QStringView tag, const QString& subTag, const QString& value)
{
    return ListChildValuesMatching(node, tag, subTag, value, Qt::CaseSensitive);
}

QString ListChildValuesNoCase(const TMyData* node, QStringView tag, const QString& subTag, const QString& value)
{
    return ListChildValuesMatching(node, tag, subTag, value, Qt::CaseInsensitive);
}

QString ListChildValues(const TMyData* node, QStringView tag) { return ListChildValuesExact(node, tag, QString(), QString()); }

QString GetGodparentsText(const TMyData* event)
{
    if (!event)
        return QString();
    // The lists ask this of every christening: the event's lines and its
    // record's are each walked once, the values kept apart by tag and
    // joined in the order below.
    enum { EventGodp, RecordGodp, RecordPate, Godf, Godp, UnderWitn, Shan, Witn, PartCount };
    // The enum's order is the order of the result, and PartCount must stay last. An event with
    // "GODP" A and "_GODP" B, in a record with "_PATE" C, gives B, C, A.
    QString parts[PartCount];
    const auto add = [&](int part, const TMyData* line) { parts[part] = JoinWithComma(parts[part], line->GetValue()); };
    for (const auto& e : event->Children()) {
        const TMyData* line = e.Node.get();
        if (!line)
            continue;
        // An "_SHAN" line counts only in the role of godparent, since GetWitnessesText reads those
        // of witnesses. "_WITN" and "WITN" lines carry no such mark and are read by both
        // functions.
        if (e.Tag == u"_GODP")
            add(EventGodp, line);
        else if (e.Tag == u"_GODF")
            add(Godf, line);
        else if (e.Tag == u"GODP")
            add(Godp, line);
        else if (e.Tag == u"_WITN")
            add(UnderWitn, line);
        else if (e.Tag == u"_SHAN" && ContainsTagValue(line, QStringLiteral("ROLE"), QStringLiteral("Godparent")))
            add(Shan, line);
        else if (e.Tag == u"WITN")
            add(Witn, line);
    }
    if (event->GetParent())
        for (const auto& e : const_cast<TMyData*>(event)->GetRoot()->Children()) {
            const TMyData* line = e.Node.get();
            if (line && e.Tag == u"_GODP")
                add(RecordGodp, line);
            else if (line && e.Tag == u"_PATE")
                add(RecordPate, line);
        }
    QString text = parts[0];
    for (int i = 1; i < PartCount; ++i)
        text = JoinWithComma(text, parts[i]);
    return text;
}

// Gathers the whole text in one "_GODP" line under the event and removes the other lines
// GetGodparentsText reads, whose names would otherwise be added to the new text. A tag added to
// the getter must therefore be removed here too. Setting the text already shown changes nothing,
// so names spread over several lines stay spread.
void SetGodparentsText(TMyData* event, const QString& text)
{
    if (!event || GetGodparentsText(event) == text)
        return;
    KeepFirstChildWithTag(event, u"_GODP");
    event->SetValueByPath(u"_GODP", text);
    // For a line without a parent, which is its own root, this would delete the "_GODP" line just
    // written.
    if (event->GetParent()) {
        TMyData* record = event->GetRoot();
        DeleteChildrenWithTag(record, u"_GODP");
        DeleteChildrenWithTag(record, u"_PATE");
    }
    DeleteChildrenWithTag(event, u"_GODF");
    DeleteChildrenWithTag(event, u"GODP");
    DeleteChildrenWithTag(event, u"_WITN");
    // "_SHAN" lines in other roles stay.
    DeleteChildrenContaining(event, QStringLiteral("_SHAN"), QStringLiteral("ROLE"), QStringLiteral("Godparent"));
    DeleteChildrenWithTag(event, u"WITN");
}

// Joins the event's "_WITN" values, the record's, the "_SHAN" lines in the role of witness and the
// event's "WITN" values, in that order.
QString GetWitnessesText(const TMyData* event)
{
    if (!event)
        return QString();
    QString text = ListChildValues(event, u"_WITN");
    if (event->GetParent())
        text = JoinWithComma(text, ListChildValues(const_cast<TMyData*>(event)->GetRoot(), u"_WITN"));
    text = JoinWithComma(text, ListChildValuesNoCase(event, u"_SHAN", QStringLiteral("ROLE"), QStringLiteral("Witness")));
    text = JoinWithComma(text, ListChildValues(event, u"WITN"));
    return text;
}

// The counterpart of SetGodparentsText: the first "_WITN" line of the event takes the whole text,
// and the other lines GetWitnessesText reads are removed. Both functions must cover the same tags.
void SetWitnessesText(TMyData* event, const QString& text)
{
    if (!event || GetWitnessesText(event) == text)
        return;
    KeepFirstChildWithTag(event, u"_WITN");
    event->SetValueByPath(u"_WITN", text);
    if (event->GetParent())
        DeleteChildrenWithTag(event->GetRoot(), u"_WITN");
    DeleteChildrenContaining(event, QStringLiteral("_SHAN"), QStringLiteral("ROLE"), QStringLiteral("Witness"));
    DeleteChildrenWithTag(event, u"WITN");
}

// ---- back-reference lists of a person ----------------------------------------------------------

void TPerson::AddGodparentRef(TMyData* event) { AddRef(GodparentRefs, event, this); }
void TPerson::RemoveGodparentRef(TMyData* event) { RemoveRef(GodparentRefs, event, this); }
bool TPerson::HasGodparentRef(const TMyData* event) const { return GodparentRefs.contains(const_cast<TMyData*>(event)); }
int TPerson::GodparentRefCount() const { return int(GodparentRefs.size()); }
// Null may mean an index out of range or a place emptied by ReplaceGodparentRef, so a loop up to
// the count must expect null inside the range.
TMyData* TPerson::GetGodparentRef(int i) const { return (i >= 0 && i < GodparentRefs.size()) ? GodparentRefs[i] : nullptr; }
void TPerson::ReplaceGodparentRef(TMyData* oldLine, TMyData* newLine) { ReplaceRef(GodparentRefs, oldLine, newLine, this); }

void TPerson::AddWitnessRef(TMyData* event) { AddRef(WitnessRefs, event, this); }
void TPerson::RemoveWitnessRef(TMyData* event) { RemoveRef(WitnessRefs, event, this); }
bool TPerson::HasWitnessRef(const TMyData* event) const { return WitnessRefs.contains(const_cast<TMyData*>(event)); }
int TPerson::WitnessRefCount() const { return int(WitnessRefs.size()); }
TMyData* TPerson::GetWitnessRef(int i) const { return (i >= 0 && i < WitnessRefs.size()) ? WitnessRefs[i] : nullptr; }
void TPerson::ReplaceWitnessRef(TMyData* oldLine, TMyData* newLine) { ReplaceRef(WitnessRefs, oldLine, newLine, this); }

namespace {

// Enters the event in the back-reference list of every person it links,
// from its last link to its first; true when it links anyone.
bool RegisterLinksOf(TMyData* event, LinkKind kind)
{
    // The links are gathered before any list is touched. What goes into the lists is the event,
    // not the link line, so a person linked twice under one event still gets one entry.
    const LinkLines links = LinksOf(event, kind);
    bool any = false;
    for (qsizetype j = links.size(); j-- > 0;)
        if (TPerson* linked = GetLinkedPerson(links[j])) {
            if (kind == LinkKind::Witness)
                linked->AddWitnessRef(event);
            else
                linked->AddGodparentRef(event);
            // Also set when the person already had the event listed: the result tells of links
            // found, not of entries added.
            any = true;
        }
    return any;
}

}  // namespace

// Fills the lists of the persons this one's events name as godparents, not this person's own. It
// needs the record and the tag catalogue, and gives false without either.
bool TPerson::RegisterGodparentRefs()
{
    if (!Data || !TagInfo)
        return false;
    bool any = false;
    for (int i = Data->ChildCount(); i-- > 0;) {
        TMyData* line = Data->GetChild(i);
        if (!TakesGodparents(line))
            continue;
        // The call stands left of the "or" so that it runs for every line; the other way round,
        // the first event with a link would end the registering.
        any = RegisterLinksOf(line, LinkKind::Godparent) || any;
    }
    return any;
}

bool RegisterWitnessRefs(TMyData* family)
{
    if (!family || !TagInfo)
        return false;
    bool any = false;
    for (const auto& e : family->Children()) {
        TMyData* line = e.Node.get();
        if (!TakesWitnesses(line))
            continue;
        // Links directly under the record count for each event that takes witnesses: with two such
        // events and one witness at the record, that witness gets both events.
        any = RegisterLinksOf(line, LinkKind::Witness) || any;
    }
    return any;
}

// Only adds: entries already there are kept, and those whose link has since gone are not taken
// out. Without AllData the family part is skipped.
void RegisterAllGodparentAndWitnessRefs()
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        p->RegisterGodparentRefs();
    const TRecordList* families = AllData ? AllData->GetRecordList(kFam) : nullptr;
    for (int i = 0; families && i < families->Count(); ++i)
        RegisterWitnessRefs(families->RecordAt(i));
}

// Takes each line that can have godparents, whether it names any or not. It appends without
// looking for lines already in the list, and returns the number appended by this call.
int TPerson::CollectPersonLinkLines(QList<TMyData*>* list) const
{
    if (!Data || !list)
        return 0;
    int n = 0;
    for (const auto& e : Data->Children())
        if (TakesGodparents(e.Node.get())) {
            list->append(e.Node.get());
            ++n;
        }
    return n;
}

// Goes from the last family to the first. Lines already in the list are neither added nor counted,
// so a family linked twice, or one collected before for the partner, does not repeat its marriage.
int TPerson::CollectWitnessedMarriages(QList<TMyData*>* list) const
{
    if (!Data || !list)
        return 0;
    int n = 0;
    for (int i = FamilyCount(); i-- > 0;) {
        const TMyData* family = FindFamily(i);
        if (!family)
            continue;
        for (const auto& e : family->Children()) {
            TMyData* line = e.Node.get();
            if (!IsMarriageLine(line) || list->contains(line))
                continue;
            // A free text naming witnesses is enough, as is a link under the marriage or its
            // record.
            if (!GetWitnessesText(line).isEmpty() || CountMarriageWitnesses(line) > 0) {
                list->append(line);
                ++n;
            }
        }
    }
    return n;
}

// Counts links only: an event whose godparents are given just as free text does not make this
// true.
bool TPerson::HasGodparentLinks() const
{
    if (!Data)
        return false;
    for (const auto& e : Data->Children())
        if (TakesGodparents(e.Node.get()) && CountGodparents(e.Node.get()) > 0)
            return true;
    return false;
}

// Narrower than CollectWitnessedMarriages, which also accepts witnesses given as free text.
bool TPerson::HasMarriageWitnessLinks() const
{
    if (!Data)
        return false;
    for (int i = FamilyCount(); i-- > 0;) {
        const TMyData* family = FindFamily(i);
        if (!family)
            continue;
        for (const auto& e : family->Children())
            if (IsMarriageLine(e.Node.get()) && CountMarriageWitnesses(e.Node.get()) > 0)
                return true;
    }
    return false;
}

// Each item carries its index in the list, the one GetGodparentRef takes. It can differ from the
// item's place in the menu: entries A, null, B give two items with the indexes 0 and 2.
void TPerson::FillGodparentMenu(TPersonMenu& menu) const
{
    menu.Items.clear();
    menu.Tag = 1;
    for (int k = 0; k < GodparentRefs.size(); ++k) {
        const TMyData* event = GodparentRefs[k];
        if (!event)
            continue;
        // RegisterGodparentRefs enters direct children of a person's record, so the parent's id is
        // the godchild's. When no person is found the item is still added, which keeps the event
        // reachable from the menu.
        const TMyData* owner = event->GetParent();
        const TPerson* godchild = (owner && AllData) ? AllData->GetPerson(owner->GetXrefId()) : nullptr;
        menu.Items.append(TPersonMenuItem{MenuNameText(godchild), ImageNameForSex(godchild), k});
    }
}

void TPerson::FillWitnessMenu(TPersonMenu& menu) const
{
    menu.Items.clear();
    menu.Tag = 2;
    for (int k = 0; k < WitnessRefs.size(); ++k) {
        const TMyData* event = WitnessRefs[k];
        if (!event)
            continue;
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        if (const TMyData* family = event->GetParent())
            GetPartners(family, husband, wife);
        // Both partners have a place in the caption even when one is missing. The image goes by
        // the husband, and by the wife only when there is no husband.
        const QString caption = MenuNameText(husband) + QStringLiteral(" / ") + MenuNameText(wife);
        menu.Items.append(TPersonMenuItem{caption, ImageNameForSex(husband ? husband : wife), k});
    }
}

}  // namespace wzk
