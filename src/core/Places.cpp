#include "core/Places.h"

#include "common/TextLines.h"
#include "common/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/LinkCheck.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "services/UiService.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace wzk {

namespace {

// Set while TAllData::RebuildPlaceLinks runs: place records are then looked
// up in TAllData::PlaceIndex.
bool g_inPlacePass = false;
// Exact place names to the first record of the name (ExactPlaceNameScope).
QHash<QString, QString>* g_exactNames = nullptr;
int g_exactDepth = 0;

const QString kLoc = QStringLiteral("_LOC");

// During the load pass, per person of the record being collected: the first
// "_LOC" of each place name in its records, from one walk (see
// TPerson::FindPlaceLocId).  Forgotten whenever the pass ties a line.
struct LocMemo {
    const TPerson* person = nullptr;
    quint64 generation = 0;
    QHash<QString, QString> firstLoc;
};
LocMemo g_memo[2];
int g_memoNext = 0;
quint64 g_memoGeneration = 1;
// False while the load pass knows that no person or family line has a
// "_LOC" yet: every memo would be empty, so none is made.
bool g_placeLinksPossible = true;

// The number of the last place record the load pass made.  The pass makes
// its records under the ids TAllData::CreateRecord would give (the smallest
// free number above the count), but goes on from the last one it made
// instead of probing again over every number taken before: in data with
// sparse ids that probing would grow with each record made.
qint64 g_lastPlaceNumber = 0;

TMyData* NewPlaceRecord()
{
    if (!g_inPlacePass)
        return AllData->CreateRecord(kLoc);
    const TRecordList* list = AllData->GetRecordList(kLoc);
    qint64 n = std::max<qint64>(list ? list->Count() : 0, g_lastPlaceNumber);
    QString id;
    do {
        ++n;
        id = QStringLiteral("@L") + QString::number(n) + u'@';
    } while (AllData->GetRecord(kLoc, id));
    g_lastPlaceNumber = n;
    return AllData->NewRecord(kLoc, id);
}

enum class Walk { Into, Skip, Stop };

// Pre-order over the node and its subtree with an explicit stack, so that a
// deeply nested tree cannot exhaust the call stack.  Children added while a
// node's children are walked are visited too.  True when the visitor stopped.
template <typename F> bool WalkTree(const TMyData* root, F&& visit)
{
    if (!root)
        return false;
    switch (visit(const_cast<TMyData*>(root))) {
    case Walk::Stop: return true;
    case Walk::Skip: return false;
    case Walk::Into: break;
    }
    std::vector<std::pair<const TMyData*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const TMyData* node = stack.back().first;
        const int i = stack.back().second;
        if (i >= node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        const Walk w = visit(child);
        if (w == Walk::Stop)
            return true;
        if (w == Walk::Into)
            stack.emplace_back(child, 0);
    }
    return false;
}

// The family records of a person's "FAMS" lines that exist.
std::vector<TMyData*> FamiliesOf(const TPerson* p)
{
    std::vector<TMyData*> out;
    const int n = p->FamilyCount();
    for (int i = 0; i < n; ++i)
        if (TMyData* f = p->FindFamily(i))
            out.push_back(f);
    return out;
}

// A "PLAC" line with exactly the value somewhere in the person's data or its
// families' data.
bool PersonUsesPlace(const TPerson* p, const QString& value)
{
    auto has = [&](const TMyData* root) {
        return WalkTree(root, [&](TMyData* n) {
            return n->GetTag() == u"PLAC" && n->GetValue() == value ? Walk::Stop : Walk::Into;
        });
    };
    if (has(p->Data))
        return true;
    for (TMyData* f : FamiliesOf(p))
        if (has(f))
            return true;
    return false;
}

// The person a line belongs to, or else the partners of its family record.
void OwnersOfLine(TMyData* line, TPerson*& person, TPerson*& husband, TPerson*& wife)
{
    person = line->GetOwnerPerson();
    husband = wife = nullptr;
    if (person)
        return;
    const TMyData* root = line->GetRoot();
    if (root && root->GetTag() == u"FAM")
        GetPartners(root, husband, wife);
}

bool SameIgnoringCase(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- the place record of a name ---------------------------------------------------------------

ExactPlaceNameScope::ExactPlaceNameScope()
{
    if (g_exactDepth++ > 0 || !AllData)
        return;
    g_exactNames = new QHash<QString, QString>;
    if (TRecordList* locs = AllData->GetRecordList(kLoc))
        for (int i = 0; i < locs->Count(); ++i) {
            const QString name = locs->RecordAt(i)->GetValueByPath(u"NAME");
            if (!g_exactNames->contains(name))
                g_exactNames->insert(name, locs->IdAt(i));
        }
}

ExactPlaceNameScope::~ExactPlaceNameScope()
{
    if (--g_exactDepth > 0)
        return;
    delete g_exactNames;
    g_exactNames = nullptr;
}

QString TAllData::FindLocationId(const QString& name) const
{
    if (name.isEmpty())
        return {};
    if (g_inPlacePass || PlaceIndex.Count() > 0) {
        const int i = PlaceIndex.IndexOf(name);
        const auto* record = i >= 0 ? PlaceIndex.ObjectAs<TMyData>(i) : nullptr;
        return record ? record->GetXrefId() : QString();
    }
    if (g_exactNames)
        return g_exactNames->value(name);
    if (TRecordList* locs = GetRecordList(kLoc))
        for (int i = 0; i < locs->Count(); ++i)
            if (locs->RecordAt(i)->GetValueByPath(u"NAME") == name)
                return locs->IdAt(i);
    return {};
}

// ---- the load pass ------------------------------------------------------------------------------

void TAllData::RebuildPlaceLinks(bool showProgress)
{
    PlaceIndexBulkScope bulk;
    qint64 total = 0;
    for (int t = 0; t < RecordTypeCount(); ++t)
        total += RecordListAt(t)->Count();
    if (showProgress)
        Ui().ProgressSetTotal(total);

    // The index of place records by name, letter case ignored; among equal
    // names the first in id order is found.
    PlaceIndex.Clear();
    PlaceIndex.SetSorted(false);
    PlaceIndex.SetDuplicates(dupAccept);
    if (TRecordList* locs = GetRecordList(kLoc))
        for (int i = 0; i < locs->Count(); ++i)
            PlaceIndex.AddObject(locs->RecordAt(i)->GetValueByPath(u"NAME"), locs->RecordAt(i));
    PlaceIndex.SetSorted(true);

    struct PassGuard {
        TStringList& index;
        ~PassGuard()
        {
            g_inPlacePass = false;
            g_placeLinksPossible = true;
            index.Clear();
            index.SetSorted(false);
            index.SetDuplicates(dupIgnore);
        }
    } guard{PlaceIndex};
    g_inPlacePass = true;
    g_lastPlaceNumber = 0;
    ++g_memoGeneration;
    // Files of other programs have no "_LOC" lines; the look stops at the
    // first one in files that have them.
    g_placeLinksPossible = false;
    for (int t = 0; t < RecordTypeCount() && !g_placeLinksPossible; ++t) {
        const QString& type = RecordTypeAt(t);
        if (type != u"INDI" && type != u"FAM")
            continue;
        TRecordList* list = RecordListAt(t);
        for (int j = 0; j < list->Count() && !g_placeLinksPossible; ++j)
            g_placeLinksPossible = WalkTree(list->RecordAt(j), [](const TMyData* n) {
                return n->GetTag() == kLoc ? Walk::Stop : Walk::Into;
            });
    }

    qint64 pending = 0;
    auto step = [&] {
        if (showProgress && ++pending == 512) {
            Ui().ProgressStepBy(pending);
            pending = 0;
        }
    };
    // Records made by the pass (place records) add types at the end.
    for (int t = 0; t < RecordTypeCount(); ++t) {
        const QString& type = RecordTypeAt(t);
        TRecordList* list = RecordListAt(t);
        if (type == u"INDI") {
            for (int j = 0; j < list->Count(); ++j) {
                if (TPerson* p = list->PersonAt(j))
                    CollectRecordValues(p->Data, p, nullptr);
                step();
            }
        } else if (type == u"FAM") {
            for (int j = 0; j < list->Count(); ++j) {
                TMyData* family = list->RecordAt(j);
                if (family && !family->GetXrefId().isEmpty()) {
                    TPerson* husband = nullptr;
                    TPerson* wife = nullptr;
                    GetPartners(family, husband, wife);
                    CollectRecordValues(family, husband, wife);
                }
                step();
            }
        }
    }
    if (showProgress && pending > 0)
        Ui().ProgressStepBy(pending);
}

void CollectRecordValues(TMyData* node, TPerson* first, TPerson* second)
{
    // Runs on every line after a read: the tags are compared with texts of
    // known length, and only when the length fits.
    static const QString plac = QStringLiteral("PLAC"), reli = QStringLiteral("RELI"), occu = QStringLiteral("OCCU"),
                         surn = QStringLiteral("SURN"), marnm = QStringLiteral("_MARNM");
    WalkTree(node, [&](TMyData* n) {
        const QString& tag = n->GetTag();
        if (tag.size() == 4) {
            const char16_t c = tag.front().unicode();
            if (c == u'P' && tag == plac) {
                AddPlaceReferencePair(n->GetValue(), first, second);
                SyncPlaceRecord(n);
            } else if (c == u'R' && tag == reli) {
                AddLookupValue(ReligionLookupList, n->GetValue());
            } else if (c == u'O' && tag == occu) {
                AddLookupValue(OccupationLookupList, n->GetValue());
            } else if (c == u'S' && tag == surn) {
                AddLookupValue(SurnameLookupList, n->GetValue());
            }
        } else if (tag.size() == 6 && tag == marnm) {
            AddLookupValue(SurnameLookupList, n->GetValue());
        }
        return Walk::Into;
    });
}

void SyncPlaceRecord(TMyData* line)
{
    if (!line || !AllData || line->ChildCount() == 0 || line->HasPathThroughLinks(kLoc))
        return;
    const QString note = line->GetValueByPath(u"NOTE");
    const QString latitude = line->GetValueByPath(u"MAP.LATI");
    const QString longitude = line->GetValueByPath(u"MAP.LONG");
    // A place without a name gets no record: there would be one per line.
    if ((note.isEmpty() && latitude.isEmpty() && longitude.isEmpty()) || line->GetValue().isEmpty())
        return;
    const QString& name = line->GetValue();
    QString id = AllData->FindLocationId(name);
    TMyData* record = nullptr;
    if (id.isEmpty()) {
        record = NewPlaceRecord();
        if (!record)
            return;
        id = record->GetXrefId();
        record->SetValueByPath(u"NAME", name);
        // Later lines of the name find this record instead of making another.
        if (g_inPlacePass)
            AllData->PlaceIndex.AddObject(name, record);
        if (g_exactNames && !g_exactNames->contains(name))
            g_exactNames->insert(name, id);
    } else {
        record = AllData->GetRecord(kLoc, id);
    }
    line->AddChildByPath(kLoc, id);
    ++g_memoGeneration;
    g_placeLinksPossible = true;
    if (!record)
        return;
    if (!note.isEmpty() && record->GetValueByPath(u"NOTE").isEmpty())
        record->SetValueByPath(u"NOTE", note);
    if ((!latitude.isEmpty() || !longitude.isEmpty()) && !record->HasPathThroughLinks(u"MAP.LATI")
        && !record->HasPathThroughLinks(u"MAP.LONG")) {
        record->SetValueByPath(u"MAP.LATI", latitude);
        record->SetValueByPath(u"MAP.LONG", longitude);
    }
}

// ---- a changed place value ------------------------------------------------------------------------

void PlaceValueChanged(TMyData* line, const QString& oldValue, const QString& newValue)
{
    if (PlaceSyncSuspended || !line)
        return;
    if (TMyData* parent = line->GetParent(); parent && parent->GetTag() == u"RESI" && !parent->GetValue().isEmpty())
        parent->SetValue(QString());

    TPerson* person = nullptr;
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    OwnersOfLine(line, person, husband, wife);

    if (!oldValue.isEmpty()) {
        if (TOrteBackList* entry = FindPlaceEntry(oldValue)) {
            for (TPerson* p : {person, husband, wife})
                if (p && !PersonUsesPlace(p, oldValue))
                    entry->RemoveId(p->XrefId);
            if (entry->IsEmpty() && entry->LocId.isEmpty())
                DeletePlaceEntry(entry);
        } else if (const int i = IndexOfPlaceEntry(oldValue); i >= 0) {
            PlaceLookupList.Delete(i);  // an entry without its list
        }
    }

    // A change of letter case only names the same place: the line keeps its
    // own link and coordinates.
    const bool caseOnly = oldValue != newValue && SameIgnoringCase(oldValue, newValue);
    if (oldValue != newValue && !caseOnly) {
        line->DeleteByPath(kLoc);
        line->DeleteByPath(u"MAP");
    }

    if (newValue.isEmpty())
        return;
    TOrteBackList* entry = EnsurePlaceEntry(newValue);
    for (TPerson* p : {person, husband, wife})
        if (p)
            entry->AddId(p->XrefId);
    if (entry->LocId.isEmpty() || (caseOnly && line->GetValueByPath(kLoc) == entry->LocId))
        return;
    line->SetValueByPath(kLoc, entry->LocId);
    line->DeleteByPath(u"MAP");
    if (const TMyData* record = AllData ? AllData->GetRecord(kLoc, entry->LocId) : nullptr) {
        if (record->HasPathThroughLinks(u"MAP.LATI"))
            line->SetValueByPath(u"MAP.LATI", record->GetValueByPath(u"MAP.LATI"));
        if (record->HasPathThroughLinks(u"MAP.LONG"))
            line->SetValueByPath(u"MAP.LONG", record->GetValueByPath(u"MAP.LONG"));
    }
}

// ---- walks on place lines and links -------------------------------------------------------------------

namespace {

// Visits the "PLAC" lines of the subtree in pre-order; a "FAMS" line's
// family record is visited where the line stands, before the lines below and
// after it, each family once (a record that names itself cannot loop).
// Stops when the visitor returns true.  Frames: (node, -1) visits the node
// itself, (node, i) its i-th child next.
template <typename F> void VisitPlaceLinesWithFamilies(const TMyData* node, F&& visit)
{
    QSet<const TMyData*> families;
    std::vector<std::pair<const TMyData*, int>> stack;
    if (node)
        stack.emplace_back(node, -1);
    while (!stack.empty()) {
        const auto [n, i] = stack.back();
        if (i < 0) {
            stack.back().second = 0;
            const QString& tag = n->GetTag();
            if (tag == u"PLAC") {
                if (visit(n))
                    return;
            } else if (tag == u"FAMS" && AllData) {
                const TMyData* f = AllData->GetRecord(QStringLiteral("FAM"), n->GetValue());
                if (f && !families.contains(f)) {
                    families.insert(f);
                    stack.emplace_back(f, -1);
                }
            }
            continue;
        }
        if (i >= n->ChildCount()) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        if (const TMyData* child = n->GetChild(i))
            stack.emplace_back(child, -1);
    }
}

// FindPlaceLocId for a person during the load pass, from its memo.

QString MemoFindPlaceLocId(const TPerson* p, const QString& name)
{
    if (!g_placeLinksPossible)
        return {};
    for (const LocMemo& m : g_memo)
        if (m.person == p && m.generation == g_memoGeneration)
            return m.firstLoc.value(name);
    LocMemo& m = g_memo[g_memoNext];
    g_memoNext ^= 1;
    m.person = p;
    m.generation = g_memoGeneration;
    m.firstLoc.clear();
    VisitPlaceLinesWithFamilies(p->Data, [&](const TMyData* plac) {
        const QString loc = plac->GetValueByPath(kLoc);
        if (!loc.isEmpty() && !m.firstLoc.contains(plac->GetValue()))
            m.firstLoc.insert(plac->GetValue(), loc);
        return false;
    });
    return m.firstLoc.value(name);
}

}  // namespace

QString FindPlaceLocId(const TMyData* node, const QString& name)
{
    QString found;
    VisitPlaceLinesWithFamilies(node, [&](const TMyData* plac) {
        if (plac->GetValue() != name)
            return false;
        found = plac->GetValueByPath(kLoc);
        return !found.isEmpty();
    });
    return found;
}

bool HasNoPlace(const TMyData* node)
{
    return !WalkTree(node, [](TMyData* n) {
        return n->GetTag() == u"PLAC" && !n->GetValue().isEmpty() ? Walk::Stop : Walk::Into;
    });
}

bool HasPlaceMatchingFilter(const TMyData* node)
{
    const auto matches = PlaceIndexHooks.MatchesFilterText;
    if (!matches)
        return false;
    return WalkTree(node, [&](TMyData* n) {
        return n->GetTag() == u"PLAC" && matches(n->GetValue()) ? Walk::Stop : Walk::Into;
    });
}

void RemovePlaceReferences(const TMyData* node, const QString& id)
{
    WalkTree(node, [&](TMyData* n) {
        if (n->GetTag() == u"PLAC")
            RemovePlaceReference(n->GetValue(), id);
        return Walk::Into;
    });
}

void DeleteLinksToIds(TMyData* node, const TStringList& ids)
{
    if (!node || ids.IsEmpty())
        return;
    QSet<QString> folded;
    folded.reserve(ids.Count());
    for (int i = 0; i < ids.Count(); ++i)
        folded.insert(coretext::FoldedKey(ids.Get(i)));
    if (node->GetParent() && coretext::IsXref(node->GetValue())
        && folded.contains(coretext::FoldedKey(node->GetValue()))) {
        delete node;
        return;
    }
    wzk::DeleteLinksToIds(node, folded);
}

// ---- notes of place records ------------------------------------------------------------------------------

void TAllData::MergeLinkedPlaceNotes()
{
    TRecordList* locs = GetRecordList(kLoc);
    if (!locs)
        return;
    // How many "NOTE" lines of all records hold each xref as their value;
    // counted once, on first need, and kept in step with the changes below.
    QHash<QString, int>* refs = nullptr;
    auto countRefs = [&] {
        refs = new QHash<QString, int>;
        for (int t = 0; t < RecordTypeCount(); ++t) {
            TRecordList* list = RecordListAt(t);
            for (int j = 0; j < list->Count(); ++j)
                WalkTree(list->RecordAt(j), [&](TMyData* n) {
                    if (n->GetTag() == u"NOTE" && coretext::IsXref(n->GetValue()))
                        ++(*refs)[n->GetValue()];
                    return Walk::Into;
                });
        }
    };
    auto setNote = [&](TMyData* line, const QString& text) {
        if (refs) {
            if (coretext::IsXref(line->GetValue()))
                --(*refs)[line->GetValue()];
            if (coretext::IsXref(text))
                ++(*refs)[text];
        }
        line->SetValue(text);
    };

    std::vector<TMyData*> records;
    for (int i = 0; i < locs->Count(); ++i)
        records.push_back(locs->RecordAt(i));
    for (TMyData* record : records)
        for (int c = record->ChildCount() - 1; c >= 0; --c) {
            TMyData* line = record->GetChild(c);
            if (!line || line->GetTag() != u"NOTE")
                continue;
            QString text = line->GetValue();
            for (int k = CountLines(text); k >= 1; --k) {
                const QString xref = GetLine(text, k);
                if (!coretext::IsXref(xref))
                    continue;
                TMyData* note = GetRecord(QStringLiteral("NOTE"), xref);
                if (!note)
                    continue;
                if (!refs)
                    countRefs();
                text = ReplaceAllText(text, xref, note->GetValue());
                setNote(line, text);
                if (refs->value(xref) <= 0 && note != record) {
                    WalkTree(note, [&](TMyData* n) {
                        if (n->GetTag() == u"NOTE" && coretext::IsXref(n->GetValue()))
                            --(*refs)[n->GetValue()];
                        return Walk::Into;
                    });
                    delete note;
                }
            }
            setNote(line, text);
        }
    delete refs;
}

// ---- the person's forms ------------------------------------------------------------------------------------

QString TPerson::FindPlaceLocId(const QString& name) const
{
    return g_inPlacePass ? MemoFindPlaceLocId(this, name) : wzk::FindPlaceLocId(Data, name);
}

bool TPerson::HasNoPlace() const
{
    if (!wzk::HasNoPlace(Data))
        return false;
    for (TMyData* f : FamiliesOf(this))
        if (!wzk::HasNoPlace(f))
            return false;
    return true;
}

bool TPerson::HasPlaceMatchingFilter() const
{
    if (wzk::HasPlaceMatchingFilter(Data))
        return true;
    for (TMyData* f : FamiliesOf(this))
        if (wzk::HasPlaceMatchingFilter(f))
            return true;
    return false;
}

// ---- hooks -----------------------------------------------------------------------------------------------------

void InstallPlaceHooks()
{
    CoreHooks.PlaceValueChanged = &PlaceValueChanged;
    PersonHooks.AddPlaceReference = [](const QString& place, TPerson* person) {
        if (!PlaceSyncSuspended)
            AddPlaceReference(place, person);
    };
    PersonHooks.FindPlaceLocationId = [](const QString& place, QString& locationId) {
        if (PlaceSyncSuspended)
            return false;
        const TOrteBackList* entry = FindPlaceEntry(place);
        if (!entry)
            return false;
        locationId = entry->LocId;
        return true;
    };
    PersonHooks.RemovePlaceReferences = [](TMyData* root, TPerson* person) {
        if (person)
            RemovePlaceReferences(root, person->XrefId);
    };
}

namespace {
const bool kPlaceHooksInstalled = (InstallPlaceHooks(), true);
}

}  // namespace wzk
