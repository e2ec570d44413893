/*
 * Keeps place records, the place index and the facts that name a place in step. The index entry of
 * a name lists the ids of its users; changes to facts go through those ids to each person's tree
 * and its families, or to a family record, and are made on nodes whose value is exactly the place
 * name. Records are looked up, joined and deleted through AllData, while entries are renamed in
 * PlaceLookupList. Reading coordinates and texts changes nothing.
 */
#include "managers/PlaceRecords.h"

#include "base/Coordinates.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "settings/TextLines.h"

#include <memory>

namespace wzk {

namespace {

const QString kLoc = QStringLiteral("_LOC");

bool IsLinkValue(const QString& value)
{
    // The length test keeps a single "@" from counting as a link, as it both starts and ends with
    // that sign.
    return value.size() >= 2 && value.startsWith(u'@') && value.endsWith(u'@');
}

// Depth-first over the tree with an explicit stack; the visitor may change
// the node's children (the walk reads the child count afresh).
template <typename F> void VisitTree(TMyData* tree, F&& visit)
{
    if (!tree)
        return;
    // The number beside each node is its next child to visit; -1 means that the node itself has
    // not been visited yet. Parents are thus visited before their children, and children the
    // visitor adds are walked too.
    std::vector<std::pair<TMyData*, int>> stack{{tree, -1}};
    while (!stack.empty()) {
        auto& [node, i] = stack.back();
        if (i < 0) {
            i = 0;
            visit(node);
            continue;
        }
        if (i >= node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the push, because emplace_back may reallocate the stack and
        // leave node and i dangling. Neither may be used after it.
        TMyData* child = node->GetChild(i++);
        if (child)
            stack.emplace_back(child, -1);
    }
}

// The person's tree, then the trees of the families of its FAMS lines.
template <typename F> void ForPersonAndFamilies(TPerson* person, F&& apply)
{
    apply(person->Data);
    for (int f = 0; f < person->FamilyCount(); ++f)
        if (TMyData* family = person->FindFamily(f))
            apply(family);
}

// The trees that use a place through one id of its index entry: a person's
// tree with its families, or a family without partners.
template <typename F> void ForPlaceUser(const QString& id, F&& apply)
{
    // A person is tried first; only an id that belongs to no person is looked up as a family.
    if (TPerson* person = AllData->GetPerson(id))
        ForPersonAndFamilies(person, apply);
    else if (TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), id))
        apply(family);
}

}  // namespace

void ApplyValuesToMatchingNodes(TMyData* tree, const QString& tag, const QString& value,
                                const TPathAssignments& assignments)
{
    VisitTree(tree, [&](TMyData* node) {
        if (node->GetTag() != tag || node->GetValue() != value)
            return;
        // The order counts: a deletion of "MAP" must come before the assignments that build it
        // anew.
        for (const auto& [path, v] : assignments) {
            if (v.isEmpty())
                node->DeleteByPath(path);
            else
                node->SetValueByPath(path, v);
        }
    });
}

int ReplaceValueInTree(TMyData* tree, const QString& tag, const QString& oldValue, const QString& newValue)
{
    int changed = 0;
    VisitTree(tree, [&](TMyData* node) {
        if (node->GetTag() == tag && node->GetValue() == oldValue) {
            node->SetValue(newValue);
            ++changed;
        }
    });
    return changed;
}

TMyData* PlaceRecordById(const QString& id)
{
    return id.isEmpty() || !AllData ? nullptr : AllData->GetRecord(kLoc, id);
}

TMyData* PlaceRecordOf(const TOrteBackList* entry) { return entry ? PlaceRecordById(entry->LocId) : nullptr; }

TMyData* NewPlaceRecordWithId()
{
    if (!AllData)
        return nullptr;
    return AllData->CreateRecord(kLoc);
}

void DeletePlaceRecord(TMyData* record)
{
    if (!record || !AllData)
        return;
    // Unregistering comes first so that the store does not keep a pointer to freed memory. Callers
    // must drop their own pointers to the record as well.
    AllData->UnregisterRecord(record);
    delete record;
}

QString PlaceEntryName(const TOrteBackList* entry)
{
    const int i = entry ? PlaceLookupList.IndexOfObject(entry) : -1;
    return i >= 0 ? PlaceLookupList.Get(i) : QString();
}

void RenamePlaceEntry(TOrteBackList* entry, const QString& newName)
{
    const int i = PlaceLookupList.IndexOfObject(entry);
    if (i < 0 || PlaceLookupList.Get(i) == newName)
        return;
    PlaceLookupList.PutObject(i, nullptr);  // the list would free it
    PlaceLookupList.Delete(i);
    // The entry is out of the list at this point, so what is found under the new name is another
    // place's entry. It is removed to leave the name to this one; pointers to it must not be used
    // afterwards.
    if (TOrteBackList* other = FindPlaceEntry(newName); other && other != entry)
        DeletePlaceEntry(other);
    // The position is taken afresh from Add, since the deletions and the new name can put the
    // entry elsewhere than i.
    const int j = PlaceLookupList.Add(newName);
    PlaceLookupList.PutObject(j, entry);
}

void ApplyPlaceDetails(const QString& name, TMyData* record)
{
    const TOrteBackList* entry = FindPlaceEntry(name);
    if (!entry || !AllData)
        return;
    TPathAssignments assignments;
    if (record) {
        assignments.emplace_back(kLoc, record->GetXrefId());
        // The old MAP goes first, so nothing stale survives below it. For a record with only
        // MAP.LATI "N51.5", each matching PLAC line ends up with that latitude and no longitude.
        assignments.emplace_back(QStringLiteral("MAP"), QString());
        for (const QString& path : {QStringLiteral("MAP.LATI"), QStringLiteral("MAP.LONG")})
            if (record->HasPathThroughLinks(path))
                assignments.emplace_back(path, record->GetValueByPath(path));
    } else {
        assignments.emplace_back(kLoc, QString());
        assignments.emplace_back(QStringLiteral("MAP"), QString());
    }
    const QString plac = QStringLiteral("PLAC");
    // The ids first: a fact's change must not reshape the list being read.
    for (const QString& id : entry->Ids())
        ForPlaceUser(id, [&](TMyData* tree) { ApplyValuesToMatchingNodes(tree, plac, name, assignments); });
}

bool PlaceRecordHasOnlyName(const TMyData* record)
{
    // No record counts as holding nothing more than a name, so callers need not test for null.
    if (!record)
        return true;
    for (int i = 0; i < record->ChildCount(); ++i) {
        const TMyData* child = record->GetChild(i);
        if (!child || child->GetTag() == u"NAME")
            continue;
        if (!child->GetValue().isEmpty() || child->ChildCount() > 0)
            return false;
    }
    return true;
}

void JoinPlaceText(TMyData* target, const TMyData* source, const QString& path)
{
    const QString mine = target->GetValueByPath(path);
    const QString theirs = source->GetValueByPath(path);
    // Equal texts are kept once instead of being doubled. Where they differ, "a" and "b" become
    // two lines with the target's text first, and the data is marked as modified only if the
    // target's text really changes.
    if (mine == theirs)
        return;
    const QString joined = JoinNonEmpty(mine, theirs, QStringLiteral("\r\n"));
    if (joined != mine && target->SetValueByPath(path, joined))
        SetDataModified(true);
}

void FillEmptyPlaceField(TMyData* target, const TMyData* source, const QString& path)
{
    const QString theirs = source->GetValueByPath(path);
    // The target's own value wins; the source's is used only where the target has none.
    if (!target->GetValueByPath(path).isEmpty() || theirs.isEmpty())
        return;
    if (target->SetValueByPath(path, theirs))
        SetDataModified(true);
}

void MergePlaceRecords(TMyData* target, TMyData* source)
{
    // Joining a record with itself must stop here: the OBJE loop below would release and append
    // the same child without end.
    if (!target || !source || target == source)
        return;
    for (const QString& path : {QStringLiteral("NOTE"), QStringLiteral("SOUR")})
        JoinPlaceText(target, source, path);
    for (const QString& path : {QStringLiteral("ABBR"), QStringLiteral("_POST"), QStringLiteral("_STAE"),
                               QStringLiteral("_CTRY"), QStringLiteral("_GOV")})
        FillEmptyPlaceField(target, source, path);
    // MAP is taken whole or not at all, so a latitude of one record is never paired with a
    // longitude of the other. The child is moved, not copied, and the source loses it.
    if (!target->FindChildN(u"MAP", 0)) {
        const int i = source->IndexOfChildTag(u"MAP");
        if (i >= 0)
            target->AdoptChild(QStringLiteral("MAP"), source->ReleaseChildAt(i));
    }
    // After a release the next child slides into position i, so i advances only past children that
    // stay.
    for (int i = 0; i < source->ChildCount();) {
        if (source->ChildTag(i) == u"OBJE")
            target->AdoptChild(QStringLiteral("OBJE"), source->ReleaseChildAt(i));
        else
            ++i;
    }
}

void RenamePlace(const QString& oldName, const QString& newName)
{
    const TOrteBackList* entry = FindPlaceEntry(oldName);
    if (!entry || !AllData)
        return;
    // The ids are copied because changing a PLAC value also updates the place index, which can
    // alter the entry during the loop. The entry is not used again after this.
    const QStringList ids = entry->Ids();
    const QString plac = QStringLiteral("PLAC");
    const QString city = QStringLiteral("CITY");
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        ForPlaceUser(ids[i], [&](TMyData* tree) {
            ReplaceValueInTree(tree, plac, oldName, newName);
            ReplaceValueInTree(tree, city, oldName, newName);
        });
}

TRecordCoordinates ReadPlaceCoordinates(const TMyData* record)
{
    TRecordCoordinates c;
    if (!record)
        return c;
    c.Latitude = NormalizeLatitude(record->GetValueByPath(u"MAP.LATI"));
    c.Longitude = NormalizeLongitude(record->GetValueByPath(u"MAP.LONG"));
    c.LatitudeFromMap = !c.Latitude.isEmpty();
    c.LongitudeFromMap = !c.Longitude.isEmpty();
    // One usable value is enough to settle on this form; the other may stay empty and is not
    // filled in from the older forms.
    if (c.LatitudeFromMap || c.LongitudeFromMap)
        return c;
    const QString map = record->GetValueByPath(u"MAP").trimmed();
    QString locator;
    if (!map.isEmpty()) {
        const QString type = record->GetValueByPath(u"MAP.TYPE").trimmed();
        if (SameAsciiNoCase(type, u"DEGREE")) {
            // "N51.5 E7.2" has its blank at 5, which gives "N51.5" and "E7.2". Without a blank
            // both coordinates stay empty.
            const qsizetype blank = map.indexOf(u' ');
            if (blank > 0) {
                c.Latitude = NormalizeLatitude(map.left(blank));
                c.Longitude = NormalizeLongitude(map.mid(blank + 1));
            }
            return c;
        }
        // A MAP value of an unknown type ends the search; _MAIDENHEAD is read only when MAP has no
        // value.
        if (!SameAsciiNoCase(type, u"MAIDENHEAD"))
            return c;
        locator = map;
    } else {
        locator = record->GetValueByPath(u"_MAIDENHEAD").trimmed();
    }
    c.Latitude = LocatorToLatitude(locator);
    c.Longitude = LocatorToLongitude(locator);
    return c;
}

QString PlaceTextField(const TMyData* record, const QString& tag)
{
    if (!record)
        return {};
    const QString value = record->GetValueByPath(tag);
    if (!IsLinkValue(value))
        return value;
    // The tag doubles as the record type, so a NOTE link is looked up among NOTE records. A link
    // without a record shows as empty, not as the raw id.
    const TMyData* linked = AllData ? AllData->GetRecord(tag, value) : nullptr;
    if (!linked)
        return {};
    return tag == u"SOUR" ? linked->GetValueByPath(u"TITL") : linked->GetValue();
}

// Lets the place index call ApplyPlaceDetails through a function pointer; installing it again only
// sets the same pointer.
void InstallPlaceManagerHooks() { PlaceIndexHooks.ApplyPlaceDetails = &ApplyPlaceDetails; }

}  // namespace wzk
