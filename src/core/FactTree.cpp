/*
 * Turns the lines below a person's or family's root into entries for pick lists and nodes for fact
 * trees. IsEventLikeFact decides which child lines enter a fact tree, and the life course asks for
 * a filled DATE as well, while the lists go by the catalogue flag at a position the caller
 * chooses. FillLifeEventsTree and the person overload of AddFactsToList read the person's own
 * record first and then its families. Lists and trees hold pointers to the record lines
 * themselves, so they must not be used once those lines are deleted. Nothing is sorted here.
 */
#include "core/FactTree.h"

#include "base/StringList.h"
#include "core/CoreGlobals.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/TagInfo.h"
#include "dates/DateSortKey.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

// FillLifeEventsTree reads both switches while it runs, so a change shows at the next filling and
// not in a tree already built.
bool CVGodparentData = true;
bool CVWitnessData = true;

TFactTreeNode* TFactTree::AddChild(TMyData* data)
{
    // A deque keeps references to its elements valid when it grows at the end, so the pointer
    // returned here survives later AddChild calls, until Clear.
    m_nodes.push_back(TFactTreeNode{data, 0});
    return &m_nodes.back();
}

namespace {

bool IsYes(const QString& text) { return text.compare(u"Y", Qt::CaseInsensitive) == 0; }

// The order of the tests matters: IsEventLikeFact rejects null before the DATE is read, so callers
// may pass empty child entries.
bool IsDatedEvent(const TMyData* line) { return IsEventLikeFact(line) && !line->GetValueByPath(u"DATE").isEmpty(); }

// The name of the person an association names, in the navigator's form.
QString AssociatedName(const TMyData* fact)
{
    // An association whose value names no person record yields an empty text, and the list line
    // then shows date and place alone.
    TPerson* person = AllData ? AllData->GetPerson(fact->GetValue()) : nullptr;
    if (!person)
        return QString();
    const TOptions& o = Options();
    return o.VornamenZuerstImNavigator ? GetPersonDisplayNameOpt(person, o.RufnameOnly)
                                       : GetPersonListNameOpt(person, o.RufnameOnly);
}

}  // namespace

bool IsEventLikeFact(const TMyData* line)
{
    // IsEvent looks at the tag and the root but not at the depth, so the level test is what keeps
    // out lines nested inside an event.
    if (!line || line->Level > 1 || !IsEvent(line) || !TagInfo)
        return false;
    const int kind = TagInfo->TagKind(line->GetTag());
    return kind == 1 || kind == 5;
}

QString GetFactListLine(const TMyData* fact, const QString& familyLabel)
{
    if (!fact)
        return QString();
    QString label = GetFactLabel(fact, false);
    if (label.isEmpty())
        return QString();
    if (!familyLabel.isEmpty())
        label += QStringLiteral(" (") + familyLabel + u')';
    QString text;
    const QString& tag = fact->GetTag();
    if (tag == u"NAME") {
        text = GetNameTextEx(fact, false, false);
    } else {
        const QString value = tag == u"ASSO" ? AssociatedName(fact) : fact->GetValue();
        text = JoinWithComma(fact->GetValueByPath(u"DATE"), GetPlaceText(fact));
        // A bare "Y" only states that the event took place and is not shown. Other values lead: a
        // value "Baker" with date 1900 and place Berlin puts Baker first, then the date, then the
        // place.
        if (!value.isEmpty() && !IsYes(value))
            text = JoinWithComma(value, text);
    }
    if (text.isEmpty() || IsYes(text))
        return label;
    return JoinNonEmpty(label, text, QStringLiteral(": "));
}

void AddFactListEntry(const TMyData* fact, TStringList& list, const QString& label)
{
    // IsEvent is the only test on the kind of line here; level and tag kind, which IsEventLikeFact
    // also checks, play no part in lists.
    if (!fact || !IsEvent(fact))
        return;
    const QString line = GetFactListLine(fact, label);
    // The list stores the line itself as a non-const object, so whoever picks the entry can edit
    // the record through it.
    if (!line.isEmpty())
        list.AddObject(line, const_cast<TMyData*>(fact));
}

void AddFactsToList(const TMyData* record, int position, TStringList& list, const TMyData* excluded)
{
    AddFactsToListEx(record, position, list, excluded, QString());
}

void AddFactsToListEx(const TMyData* record, int position, TStringList& list, const TMyData* excluded,
                      const QString& label)
{
    if (!record || !TagInfo)
        return;
    for (const TMyData::Entry& e : record->Children()) {
        const TMyData* c = e.Node.get();
        if (!c || c == excluded)
            continue;
        // The label also selects the flag table: a family record needs a non-empty label, since an
        // empty one looks the tags up as person tags.
        const bool selected = label.isEmpty() ? TagInfo->IndiTagProperty(c->GetTag(), position)
                                              : TagInfo->FamTagProperty(c->GetTag(), position);
        if (selected)
            AddFactListEntry(c, list, label);
    }
}

int AddFactsToTree(TMyData* node, TFactTree& tree, TFactTreeNode* marker)
{
    if (!node)
        return 0;
    // A record root adds no node of its own and leaves the marker null. A fact gets a node and
    // becomes the marker for the call on its own lines, where a marker forces a node in any case.
    if (marker || (!node->GetTag().isEmpty() && node->ValueKind != vkRecord))
        marker = tree.AddChild(node);
    for (const TMyData::Entry& e : node->Children())
        if (IsEventLikeFact(e.Node.get()))
            AddFactsToTree(e.Node.get(), tree, marker);
    // This counts the direct children of every tag, not the nodes added: a record with ten lines
    // and two events returns 10.
    return node->ChildCount();
}

// ---- dated events -------------------------------------------------------------------

void AddDatedEventsToTree(TMyData* record, TFactTree& tree)
{
    if (!record)
        return;
    for (const TMyData::Entry& e : record->Children())
        if (IsDatedEvent(e.Node.get()))
            tree.AddChild(e.Node.get());
}

// Uses the same test and order as GetDatedEvent, so the valid numbers there run from 0 to this
// count minus 1.
int CountDatedEvents(const TMyData* record)
{
    int n = 0;
    if (record)
        for (const TMyData::Entry& e : record->Children())
            n += IsDatedEvent(e.Node.get()) ? 1 : 0;
    return n;
}

TMyData* GetDatedEvent(const TMyData* record, int n)
{
    if (!record || n < 0)
        return nullptr;
    // The counter drops only on dated events, because && stops before it for other lines. With n =
    // 1 the first dated event lowers it to 0 and the second one is returned.
    for (const TMyData::Entry& e : record->Children())
        if (IsDatedEvent(e.Node.get()) && n-- == 0)
            return e.Node.get();
    return nullptr;
}

int CountDatedEvents(const TPerson* person) { return person ? CountDatedEvents(person->Data) : 0; }

TMyData* GetDatedEvent(const TPerson* person, int n) { return person ? GetDatedEvent(person->Data, n) : nullptr; }

// ---- the person's trees and list ---------------------------------------------------

int AddFactsToTree(TPerson* person, TFactTree& tree)
{
    return person ? AddFactsToTree(person->Data, tree, nullptr) : 0;
}

int AddFamilyFactsToTree(TPerson* person, TFactTree& tree, int i)
{
    TMyData* family = person ? person->FindFamily(i) : nullptr;
    return family ? AddFactsToTree(family, tree, nullptr) : 0;
}

void FillLifeEventsTree(TPerson* person, TFactTree& tree)
{
    if (!person || !person->Data)
        return;
    AddDatedEventsToTree(person->Data, tree);
    // The burial date stands in for the end of life only when the death has no date.
    QString end = person->GetValueByPath(u"DEAT.DATE");
    if (end.isEmpty())
        end = person->GetValueByPath(u"BURI.DATE");
    const QString endKey = GetDateSortKey(end);
    const bool living = person->IsPresumedLiving();
    auto withinLifetime = [&](const QString& date) {
        // For a person presumed living any dated event passes. Otherwise the sort key must lie
        // strictly before the end, so a relative's event with the same key as the death is left
        // out.
        return !date.isEmpty() && (living || coretext::CompareTextLocale(GetDateSortKey(date), endKey) < 0);
    };
    auto addDeathOf = [&](TPerson* relative) {
        if (relative && withinLifetime(relative->GetValueByPath(u"DEAT.DATE")))
            if (TMyData* death = relative->FindChildN(u"DEAT", 0))
                tree.AddChild(death);
    };
    const bool relatives = Options().CVRelativesData;
    // A view fills itself without repairing families: a FAMS line naming no
    // record contributes nothing.
    for (int i = 0; i < person->FamilyCount(); ++i) {
        TMyData* family = person->FindFamily(i);
        if (!family)
            continue;
        AddDatedEventsToTree(family, tree);
        if (relatives)
            addDeathOf(GetOtherPartner(family, person));
    }
    if (relatives) {
        for (int n = 0; n < person->ChildCount(); ++n) {
            TPerson* child = person->GetChild(n);
            if (!child)
                continue;
            // Unlike the other relatives' events, a child's birth is not held against the
            // lifetime, so a child born after the person's death still appears. The christening is
            // used only when the birth has no date.
            if (!child->GetValueByPath(u"BIRT.DATE").isEmpty()) {
                if (TMyData* birth = child->FindChildN(u"BIRT", 0))
                    tree.AddChild(birth);
            } else if (!child->GetValueByPath(u"CHR.DATE").isEmpty()) {
                if (TMyData* chr = child->FindChildN(u"CHR", 0))
                    tree.AddChild(chr);
            }
            for (int i = 0; i < child->FamilyCount(); ++i) {
                TMyData* family = child->FindFamily(i);
                if (family && withinLifetime(family->GetValueByPath(u"MARR.DATE")))
                    if (TMyData* marriage = family->FindChildN(u"MARR", 0))
                        tree.AddChild(marriage);
            }
            addDeathOf(child);
        }
        addDeathOf(person->GetFather());
        addDeathOf(person->GetMother());
    }
    auto addReferenced = [&](int count, auto get) {
        for (int i = 0; i < count; ++i) {
            // These events belong to other records, which Dummy = 1 marks for the view. They need
            // a date but are not compared with the lifetime.
            TMyData* event = get(i);
            if (event && IsDatedEvent(event))
                tree.AddChild(event)->Dummy = 1;
        }
    };
    if (CVGodparentData)
        addReferenced(person->GodparentRefCount(), [&](int i) { return person->GetGodparentRef(i); });
    if (CVWitnessData)
        addReferenced(person->WitnessRefCount(), [&](int i) { return person->GetWitnessRef(i); });
}

void AddFactsToList(TPerson* person, int position, TStringList& list, const TMyData* excluded)
{
    if (!person)
        return;
    AddFactsToList(person->Data, position, list, excluded);
    // The index counts FAMS positions, including those that name no record, so the number in the
    // substitute label matches the position: without a partner at i = 1 the label ends in 2.
    for (int i = 0; i < person->FamilyCount(); ++i) {
        TMyData* family = person->FindFamily(i);
        if (!family)
            continue;
        TPerson* partner = person->GetSpouse(i);
        const QString label = partner ? GetPersonDisplayName(partner)
                                      : TranslateKey(QStringLiteral("Partner")) + u' ' + QString::number(i + 1);
        AddFactsToListEx(family, position, list, excluded, label);
    }
}

// ---- filters and tasks --------------------------------------------------------------

bool HasFactWithTagAndPlace(const TMyData* record, const TStringList& tags, const TStringList& places)
{
    if (!record)
        return false;
    for (const TMyData::Entry& e : record->Children()) {
        const TMyData* c = e.Node.get();
        if (!c)
            continue;
        // Tag and place must match on the same line; a matching tag on one line and a matching
        // place on another do not count. With both lists empty the first direct child is enough.
        if ((tags.IsEmpty() || tags.IndexOf(c->GetTag()) >= 0) &&
            (places.IsEmpty() || places.IndexOf(c->GetValueByPath(u"PLAC")) >= 0))
            return true;
    }
    return false;
}

int GetTaskPriority(const TMyData* task, int defaultPriority)
{
    if (!task)
        return defaultPriority;
    bool ok = false;
    const QString prty = task->GetValueByPath(u"PRTY");
    if (!prty.isEmpty()) {
        // A PRTY that is present but not a number gives the default at once; _PRIORITY is not
        // consulted then.
        const int n = prty.toInt(&ok, 10);
        return ok ? n : defaultPriority;
    }
    const int n = task->GetValueByPath(u"_PRIORITY").toInt(&ok, 10);
    // _PRIORITY counts from 1 and PRTY from 0, so "3" here equals a PRTY of 2. An empty or missing
    // value fails the conversion and gives the default.
    return ok ? n - 1 : defaultPriority;
}

}  // namespace wzk
