#include "quality/RepairRun.h"

#include "base/ParallelJobs.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/LinkCheck.h"
#include "core/ListedPersons.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "core/RecordRepairs.h"
#include "quality/RecordMerge.h"
#include "dates/DateCompare.h"
#include "dates/LenientDates.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QSet>

#include <optional>

namespace wzk {

using namespace familytags;

namespace {

const QString kRrFam = QStringLiteral("FAM");
const QString kRrIndi = QStringLiteral("INDI");
const QString kRrType = QStringLiteral("_TYPE");
const QString kRrSameSex = QStringLiteral("same-sex");

QString RrName(const TPerson* p) { return p ? GetPersonNameByRecord(p) : QString(); }
QString RrId(const TPerson* p) { return p ? p->XrefId : QString(); }

// The ids of a record list, walked from the last: records deleted meanwhile
// are looked up again and passed over.
QStringList RrRecordIds(const QString& type)
{
    QStringList ids;
    if (const TRecordList* list = AllData ? AllData->GetRecordList(type) : nullptr)
        for (int i = 0; i < list->Count(); ++i)
            ids << list->IdAt(i);
    return ids;
}

std::vector<TPerson*> RrStorePersons()
{
    std::vector<TPerson*> persons;
    if (const TRecordList* list = AllData ? AllData->GetRecordList(kRrIndi) : nullptr)
        for (int i = 0; i < list->Count(); ++i)
            if (TPerson* p = list->PersonAt(i))
                persons.push_back(p);
    return persons;
}

TMyData* RrFamily(const QString& id) { return AllData ? AllData->GetRecord(kRrFam, id) : nullptr; }
TPerson* RrPerson(const QString& id) { return AllData && !id.isEmpty() ? AllData->GetPerson(id) : nullptr; }

// Moves the sub-lines of a duplicate line to the line that stays (those it
// already has with the same tag and value are dropped), then deletes it.
void RrDeleteDuplicateLine(TMyData* kept, TMyData* duplicate)
{
    if (!duplicate || kept == duplicate)
        return;
    while (kept && duplicate->ChildCount() > 0) {
        std::unique_ptr<TMyData> sub = duplicate->ReleaseChildAt(0);
        if (!sub)
            continue;
        if (sub->ChildCount() == 0 && kept->FindChildWithValue(sub->GetTag(), sub->GetValue()))
            continue;
        const QString tag = sub->GetTag();
        kept->AdoptChild(tag, std::move(sub));
    }
    delete duplicate;
}

// Family links below the top level (a birth's FAMC) follow a merged family.
void RrRenameFamilyLinks(TMyData* root, const QString& from, const QString& to)
{
    std::vector<TMyData*> stack{root};
    while (!stack.empty()) {
        TMyData* node = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->ChildCount(); ++i) {
            TMyData* c = node->GetChild(i);
            if (!c)
                continue;
            if (node != root && (c->GetTag() == kFamc || c->GetTag() == kFams) && c->GetValue() == from)
                c->SetValue(to);
            stack.push_back(c);
        }
    }
}

// The families of a person's FAMS lines in line order (missing ones left
// out), found with one walk over the person's lines.
std::vector<TMyData*> RrOwnFamilies(const TPerson* p)
{
    std::vector<TMyData*> families;
    for (int i = 0; i < p->Data->ChildCount(); ++i)
        if (const TMyData* line = p->Data->GetChild(i); line && line->GetTag() == kFams)
            if (TMyData* f = RrFamily(line->GetValue()))
                families.push_back(f);
    return families;
}

// The families FindFamily(0 .. FamilyCount() - 1) names, read in one walk
// (a walk by index reads the person's lines again for every family).
std::vector<TMyData*> RrIndexedFamilies(const TPerson* p)
{
    const size_t count = size_t(p->FamilyCount());
    std::vector<TMyData*> families;
    for (const auto& e : p->Data->Children()) {
        if (families.size() >= count)
            break;
        if (e.Tag == kFams)
            families.push_back(e.Node ? RrFamily(e.Node->GetValue()) : nullptr);
    }
    return families;
}

bool RrSameSexMark(const TMyData* family)
{
    for (const auto& e : family->Children())
        if (e.Node && e.Node->GetTag() == kRrType && e.Node->GetValue().compare(kRrSameSex, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool RrContradicting(int s1, int s2, bool sameSex)
{
    return sameSex ? s1 != s2 : (s1 == s2 && (s1 == 1 || s1 == 2));
}

void RrRebuildChildLists(TMyData* family)
{
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    GetPartners(family, h, w);
    if (h)
        h->RebuildChildList();
    if (w)
        w->RebuildChildList();
}

// Walks the items 0 .. n-1 in order.  verdict(i) only reads the data: a
// value >= 0 proves that step(i) would change nothing now, and skip(i, value)
// takes its place.  The verdicts are found on the job threads for a window
// of items ahead of the walk.  A step that changed something (stamp() moved)
// makes them stale: the items right after it get their steps (changes come
// in runs, and verdicts that a change soon spoils again cost more than they
// save), then the next window starts, small at first.
template <typename Verdict, typename Step, typename Skip, typename Stamp>
void RrWalkSkippingClean(std::size_t n, const Verdict& verdict, const Step& step, const Skip& skip, const Stamp& stamp,
                         int& changes)
{
    constexpr std::size_t kStepsAfterChange = 64;
    constexpr std::size_t kSmallWindow = 1024;
    constexpr std::size_t kLargeWindow = 16384;
    std::vector<int> verdicts;
    std::size_t window = kLargeWindow;
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t stepsUntil = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= stepsUntil) {
            if (i >= to) {
                from = i;
                to = std::min(n, i + window);
                verdicts.assign(to - from, -1);
                ForRanges(
                    to - from,
                    [&](std::size_t b, std::size_t e) {
                        for (std::size_t k = b; k < e; ++k)
                            verdicts[k] = verdict(from + k);
                    },
                    256);
                window = std::min(kLargeWindow, window * 2);
            }
            if (const int v = verdicts[i - from]; v >= 0) {
                skip(i, v);
                continue;
            }
        }
        const auto before = stamp();
        step(i);
        if (stamp() != before) {
            ++changes;
            stepsUntil = i + 1 + kStepsAfterChange;
            to = 0;
            window = kSmallWindow;
        }
    }
}

// RrWalkSkippingClean over the items from the last to the first: sound(k)
// proves that step(k) would change nothing; progress(k) stands in for the
// step's progress now and then.
template <typename Sound, typename Step, typename Progress, typename Stamp>
void RrWalkFromLast(std::size_t n, const Sound& sound, const Step& step, const Progress& progress, const Stamp& stamp,
                    int& changes)
{
    RrWalkSkippingClean(
        n, [&](std::size_t i) { return sound(qsizetype(n - 1 - i)) ? 0 : -1; }, [&](std::size_t i) { step(qsizetype(n - 1 - i)); },
        [&](std::size_t i, int) {
            if ((i & 4095) == 0)
                progress(qsizetype(n - 1 - i));
        },
        stamp, changes);
}

// The steps a sweep can find needed.
enum : unsigned {
    kNeedTrim = 1u << 0,
    kNeedCase = 1u << 1,
    kNeedMembers = 1u << 2,
    kNeedPersonLinks = 1u << 3,
    kNeedChildLinks = 1u << 4,
    kNeedMerge = 1u << 5,
    kNeedComplete = 1u << 6,
    kNeedPartners = 1u << 7,
    kNeedSwap = 1u << 8,
    kNeedPartnerLines = 1u << 9,
    kNeedChildrenParents = 1u << 10,
};

// True when the step (need) would change nothing for the record: the sweep
// says so while it holds, else sound() is asked.
template <typename Sound>
bool RrSound(const TRepairSweep& sweep, int changes, const void* record, unsigned need, const Sound& sound)
{
    if (sweep.At == changes && record) {
        const auto it = sweep.Needs.find(record);
        return it == sweep.Needs.end() || !(it->second & need);
    }
    return sound();
}

// Only a person with two partner or two parent links has families to merge.
bool RrNoFamiliesToMerge(const TPerson* p) { return p->CountTag(kFams) < 2 && p->CountTag(kFamc) < 2; }

// True when two of the persons (null ones left out) have one id.
bool RrSharedPersonId(std::vector<const TPerson*>& persons)
{
    std::erase(persons, nullptr);
    if (persons.size() < 2)
        return false;
    std::sort(persons.begin(), persons.end(), [](const TPerson* a, const TPerson* b) { return a->XrefId < b->XrefId; });
    for (std::size_t i = 1; i < persons.size(); ++i)
        if (persons[i - 1]->XrefId == persons[i]->XrefId)
            return true;
    return false;
}

}  // namespace

QString XrefXVariant(const QString& id)
{
    if (!id.contains(u'X'))
        return QStringLiteral("@X") + id.mid(1);
    return u'@' + id.mid(2);
}

bool IsRepairableEmptyFamily(const TMyData* family)
{
    if (!family || !IsEmptyFamily(family))
        return false;
    static const QSet<QString> kNoFact{kHusb, kWife, kChil, QStringLiteral("CHAN"), QStringLiteral("RIN"),
                                          QStringLiteral("_UID"), QStringLiteral("_CREA")};
    for (int i = 0; i < family->ChildCount(); ++i) {
        const TMyData* c = family->GetChild(i);
        if (c && !kNoFact.contains(c->GetTag()) && !IsEmpty(c))
            return false;
    }
    return true;
}

void TRepairRun::Progress(int phase, int done, int count)
{
    if (count <= 0)
        return;
    Ui().ProgressSetPass(phase, 5);
    Ui().ProgressSetTotal(count);
    Ui().ProgressSetPosition(done);
}

// ---- the single steps ---------------------------------------------------------------

bool TRepairRun::RepairFamilyMemberLink(TMyData* family, TMyData*& line, const QString& backTag)
{
    if (!line || !family)
        return false;
    const QString id = line->GetValue();
    const QString famid = family->GetXrefId();
    TPerson* p = RrPerson(id);
    if (p && p->Data->FindChildWithValue(backTag, famid))
        return false;
    const QString alt = XrefXVariant(id);
    TPerson* r = RrPerson(alt);
    const bool idHasX = id.contains(u'X');
    if (r && r->Data->FindChildWithValue(backTag, famid)) {
        line->SetValue(alt);
        Write(RrName(r) + QStringLiteral(": Familienverbindung korrigiert (") + line->GetTag() + u' ' + alt + u')');
        return true;
    }
    if (r) {
        const QString famalt = idHasX ? QStringLiteral("@X") + famid.mid(1) : u'@' + famid.mid(2);
        TPerson* on = nullptr;
        TMyData* found = nullptr;
        if (p && !idHasX && (found = p->Data->FindChildWithValue(backTag, famalt)))
            on = p;
        if (!found && (found = r->Data->FindChildWithValue(backTag, famalt)))
            on = r;
        if (!found)
            return false;
        line->SetValue(alt);
        found->SetValue(famid);
        Write(RrName(on) + QStringLiteral(": Familienverbindung korrigiert (") + backTag + u' ' + famid + u')');
        return true;
    }
    if (!p) {
        Write(QStringLiteral("Familie ") + famid + QStringLiteral(": Referenz zu einer nicht vorhandenen Person gelöscht (") +
              line->GetTag() + u' ' + line->GetValue() + u')');
        delete line;
        line = nullptr;
        return true;
    }
    if (backTag == kFamc && p->CountTag(kFamc) > 0 && !idHasX && p->CountTag(kFamc) == 1 &&
        FamilyChildCount(family) == 1) {
        // Two halves of one family: the child's other family has the other
        // parent; the parent joins it and this child line is a duplicate.
        TMyData* v = p->GetParentFamily();
        if (v && v != family && FamilyChildCount(v) == 1) {
            TPerson *h = nullptr, *w = nullptr, *h2 = nullptr, *w2 = nullptr;
            GetPartners(family, h, w);
            GetPartners(v, h2, w2);
            TPerson* joining = nullptr;
            if (!h && w && h2 && !w2) {
                v->AddChildByPath(kWife, w->XrefId);
                joining = w;
            } else if (h && !w && !h2 && w2) {
                v->AddChildByPath(kHusb, h->XrefId);
                joining = h;
            }
            if (joining) {
                joining->AddChildByPath(kFams, v->GetXrefId());
                joining->RebuildChildList();
                Write(QStringLiteral("Zwei halbe Familien zusammengeführt: ") + famid + QStringLiteral(" => ") + v->GetXrefId());
                Write(QStringLiteral("Familienverbindung gelöscht (") + famid + QStringLiteral(": ") + line->GetTag() + u' ' +
                      line->GetValue() + u')');
                delete line;
                line = nullptr;
                RrRebuildChildLists(family);
                return true;
            }
        }
    }
    // The person does not link back: the link is completed from its side (a
    // child of another family as well gets a second parent family; look-alike
    // parent families are merged later).
    p->AddChildByPath(backTag, famid);
    Write(RrName(p) + QStringLiteral(" (") + p->XrefId + QStringLiteral("): Familienverbindung hinzugefügt (") + backTag + u' ' +
          famid + u')');
    RrRebuildChildLists(family);
    return true;
}

bool TRepairRun::RepairPersonFamilyLink(TPerson* person, TMyData*& line, const QString& tag1, const QString& tag2)
{
    if (!person || !line)
        return false;
    const QString famid = line->GetValue();
    const QString pid = person->XrefId;
    const QString pidalt = XrefXVariant(pid);
    const QString head = RrName(person) + QStringLiteral(" (") + pid;
    auto lists = [&](const TMyData* family, const QString& x) -> TMyData* {
        TMyData* m = family->FindChildWithValue(tag1, x);
        if (!m && !tag2.isEmpty())
            m = family->FindChildWithValue(tag2, x);
        return m;
    };
    if (TMyData* f = RrFamily(famid)) {
        if (lists(f, pid))
            return false;
        if (TMyData* m = lists(f, pidalt)) {
            m->SetValue(pid);
            Write(head + QStringLiteral("): Familienverbindung korrigiert (") + m->GetTag() + u' ' + pid + u')');
            return true;
        }
        // A link to a family that holds the person in the other role (a
        // partner with a parent link to it, a child with a partner link) is
        // stray: restoring it would make him his own child or her own parent.
        // A partner link of one who names the family as her parents' is the
        // stray one even when the family has no child line for her.
        const bool otherRole = tag1 == kChil ? (f->FindChildWithValue(kHusb, pid) || f->FindChildWithValue(kWife, pid))
                                             : (f->FindChildWithValue(kChil, pid) || person->Data->FindChildWithValue(kFamc, famid));
        if (otherRole) {
            Write(head + QStringLiteral("): Familienverbindung gelöscht (") + line->GetTag() + u' ' + famid + u')');
            delete line;
            line = nullptr;
            return true;
        }
        QString added = tag1;
        if (!tag2.isEmpty()) {
            const int sex = person->GetSex();
            // A person of unknown sex takes the role the family lacks, so that
            // the partnership is kept; surplus partners are settled by the passes.
            added = sex == 1 ? kHusb : sex == 2 ? kWife : (f->FindChild(kHusb) ? kWife : kHusb);
        }
        f->AddChildByPath(added, pid);
        Write(head + QStringLiteral("): Fehlender Familieneintrag ") + added + QStringLiteral(" wiederhergestellt (") +
              line->GetTag() + u' ' + line->GetValue() + u')');
        RrRebuildChildLists(f);
        return true;
    }
    const QString famalt = XrefXVariant(famid);
    if (TMyData* f2 = RrFamily(famalt)) {
        if (lists(f2, pid)) {
            line->SetValue(famalt);
            Write(head + QStringLiteral("): Familienverbindung korrigiert (") + line->GetTag() + u' ' + famalt + u')');
            return true;
        }
        if (TMyData* m = lists(f2, pidalt)) {
            line->SetValue(famalt);
            m->SetValue(pid);
            Write(head + QStringLiteral("): Familienverbindung korrigiert (") + m->GetTag() + u' ' + pid + u')');
            return true;
        }
        Write(head + QStringLiteral("): Familienverbindung gelöscht (") + line->GetTag() + u' ' + line->GetValue() + u')');
        delete line;
        line = nullptr;
        return true;
    }
    Write(head + QStringLiteral("): Verweis zu einer nicht existierenden Familie (FAM ") + famid + u')');
    TMyData* created = AllData ? AllData->NewRecord(kRrFam, famid) : nullptr;
    if (!created)
        return true;
    m_created.push_back({head + QStringLiteral("): Familie erstellt (FAM ") + famid + u')', famid});
    const QString role = tag1 == kChil ? kChil : person->GetSex() == 1 ? kHusb : kWife;
    created->AddChildByPath(role, pid);
    RrRebuildChildLists(created);
    return true;
}

bool TRepairRun::CorrectChildLink(TMyData* family, TMyData* line)
{
    if (!family || !line)
        return false;
    const QString v = line->GetValue();
    TPerson* p = RrPerson(v);
    // A person that lists the family itself is its child, whoever its first
    // parents are.
    if (!p || p->Data->FindChildWithValue(kFamc, family->GetXrefId()))
        return false;
    TPerson* hp = nullptr;
    TPerson* wp = nullptr;
    GetPartners(family, hp, wp);
    if (p->GetFather() == hp && p->GetMother() == wp)
        return false;
    const QString alt = XrefXVariant(v);
    TPerson* q = RrPerson(alt);
    if (!q || q == p)
        return false;
    const bool qFits = q->GetFather() == hp && q->GetMother() == wp;
    // A line without X in a family of added data points at the added person
    // only when that person has no other parents: one with parents of its own
    // would be taken from them.
    const bool added = !v.contains(u'X') && family->GetXrefId().contains(u'X') && !q->GetParentFamily();
    if (!qFits && !added)
        return false;
    line->SetValue(alt);
    Write(RrName(q) + QStringLiteral(": Familienverbindung korrigiert (") + line->GetTag() + u' ' + alt + u')');
    RrRebuildChildLists(family);
    return true;
}

int TRepairRun::AddPartnerFamilyLinks(TMyData* family)
{
    if (!family)
        return 0;
    const QString famid = family->GetXrefId();
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    GetPartners(family, h, w);
    int count = 0;
    for (TPerson* p : {h, w}) {
        if (!p || p->Data->FindChildWithValue(kFams, famid))
            continue;
        p->AddChildByPath(kFams, famid);
        p->RebuildChildList();
        Write(RrName(p) + QStringLiteral(" (") + p->XrefId + QStringLiteral("): Familienverbindung hinzugefügt (FAMS ") + famid + u')');
        ++count;
        if (h == w)
            break;
    }
    return count;
}

namespace {

// The family link lines (partners, children, own and parents' families)
// whose value is a link only once blanks or control characters around it
// are gone; with apply they are trimmed.
int RrPaddedFamilyLinks(TMyData* record, bool apply)
{
    // A family link with blanks before its "@" is a link all the same; left
    // padded, its person or family would not be found and the steps would
    // add a second line beside it.
    int n = 0;
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* c = record->GetChild(i);
        if (!c || !(c->GetTag() == kHusb || c->GetTag() == kWife || c->GetTag() == kChil || c->GetTag() == kFams ||
                    c->GetTag() == kFamc))
            continue;
        const QString trimmed = coretext::TrimControl(c->GetValue());
        if (trimmed != c->GetValue() && coretext::IsXref(trimmed)) {
            if (apply)
                c->SetValue(trimmed);
            ++n;
        }
    }
    return n;
}

// The id of the record a family link line names as that record writes it,
// when the line writes it otherwise (empty when it names none or matches);
// named is the person it names.
QString RrLinkAsWritten(const TMyData* c, const TPerson*& named)
{
    named = nullptr;
    if (!c)
        return {};
    const QString& tag = c->GetTag();
    QString id;
    if (tag == kHusb || tag == kWife || tag == kChil) {
        named = GetLinkedPerson(const_cast<TMyData*>(c));
        id = named ? named->XrefId : QString();
    } else if (tag == kFams || tag == kFamc) {
        const TMyData* f = RrFamily(c->GetValue());
        id = f ? f->GetXrefId() : QString();
    }
    return id == c->GetValue() ? QString() : id;
}

bool RrLinksAsWritten(const TMyData* record)
{
    if (!record)
        return true;
    const TPerson* named = nullptr;
    for (const auto& e : record->Children())
        if (!RrLinkAsWritten(e.Node.get(), named).isEmpty())
            return false;
    return true;
}

// Both partners of the family list it among their own.
bool RrPartnersLinkBack(const TMyData* f)
{
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    GetPartners(f, h, w);
    for (TPerson* p : {h, w})
        if (p && !p->Data->FindChildWithValue(kFams, f->GetXrefId()))
            return false;
    return true;
}

// No two of the values are the same, letter case ignored.
bool RrValuesDistinctFolded(const std::vector<const TMyData*>& lines)
{
    if (lines.size() < 2)
        return true;
    std::vector<QString> folded;
    folded.reserve(lines.size());
    for (const TMyData* line : lines)
        folded.push_back(line->GetValue().toCaseFolded());
    std::sort(folded.begin(), folded.end());
    return std::adjacent_find(folded.begin(), folded.end()) == folded.end();
}

std::vector<const TMyData*> RrLinesWithTag(const TMyData* node, const QString& tag)
{
    std::vector<const TMyData*> lines;
    for (const auto& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag)
            lines.push_back(e.Node.get());
    return lines;
}

// Nothing for the family member check to do: each member's person links
// back, the partners differ, no partner is also a child, no child twice,
// and the family is not empty.
bool RrFamilyMembersSound(const TMyData* f)
{
    if (!f)
        return true;
    const QString& famid = f->GetXrefId();
    const TMyData* h = f->FindChild(kHusb);
    const TMyData* w = f->FindChild(kWife);
    for (const TMyData* line : {h, w}) {
        const TPerson* p = line ? RrPerson(line->GetValue()) : nullptr;
        if (line && !(p && p->Data->FindChildWithValue(kFams, famid)))
            return false;
    }
    if (h && w && h->GetValue() == w->GetValue())
        return false;
    const std::vector<const TMyData*> children = RrLinesWithTag(f, kChil);
    for (const TMyData* c : children) {
        const TPerson* p = RrPerson(c->GetValue());
        if (!(p && p->Data->FindChildWithValue(kFamc, famid)))
            return false;
    }
    for (const auto& e : f->Children()) {
        if (!e.Node || !(e.Node->GetTag() == kHusb || e.Node->GetTag() == kWife))
            continue;
        if (!children.empty() && f->FindChildWithValue(kChil, e.Node->GetValue()))
            return false;
        // A partner line naming one whose parents' family this is: another
        // person may be the partner.
        if (const TPerson* p = RrPerson(e.Node->GetValue()); p && p->Data->FindChildWithValue(kFamc, famid))
            return false;
    }
    return RrValuesDistinctFolded(children) && !IsRepairableEmptyFamily(f);
}

// Nothing for the person link check to do: no family link twice, each
// family lists the person in its role, and no fact tag twice (the
// duplicate facts are merged there).
bool RrPersonLinksSound(const TPerson* p)
{
    const QString& pid = p->XrefId;
    for (const auto& [tag, tag1, tag2] : {std::tuple{kFams, kHusb, kWife}, std::tuple{kFamc, kChil, kChil}}) {
        const std::vector<const TMyData*> lines = RrLinesWithTag(p->Data, tag);
        for (const TMyData* line : lines) {
            const TMyData* f = RrFamily(line->GetValue());
            if (!f || !(f->FindChildWithValue(tag1, pid) || f->FindChildWithValue(tag2, pid)))
                return false;
        }
        if (!RrValuesDistinctFolded(lines))
            return false;
    }
    std::vector<const QString*> tags;
    for (const auto& e : p->Data->Children())
        if (e.Node && e.Node->GetTag() != kFams && e.Node->GetTag() != kFamc)
            tags.push_back(&e.Node->GetTag());
    std::sort(tags.begin(), tags.end(), [](const QString* a, const QString* b) { return *a < *b; });
    return std::adjacent_find(tags.begin(), tags.end(), [](const QString* a, const QString* b) { return *a == *b; }) == tags.end();
}

// Nothing for the child link correction to do: every child that exists
// lists the family, and so do the partners.
bool RrChildLinksSound(const TMyData* f)
{
    if (!f)
        return true;
    for (const TMyData* line : RrLinesWithTag(f, kChil))
        if (const TPerson* p = RrPerson(line->GetValue()); p && !p->Data->FindChildWithValue(kFamc, f->GetXrefId()))
            return false;
    return RrPartnersLinkBack(f);
}

// Nothing for the family completion to do: every child line names a person
// that lists the family, the partners list it, and the partner lines are
// not two of one role alone.
bool RrFamilyComplete(const TMyData* f)
{
    if (!f)
        return true;
    for (const TMyData* line : RrLinesWithTag(f, kChil)) {
        const TPerson* c = GetLinkedPerson(const_cast<TMyData*>(line));
        if (!c || !c->Data->FindChildWithValue(kFamc, f->GetXrefId()))
            return false;
    }
    const size_t nh = RrLinesWithTag(f, kHusb).size();
    const size_t nw = RrLinesWithTag(f, kWife).size();
    return !((nh == 0 && nw == 2) || (nh == 2 && nw == 0)) && RrPartnersLinkBack(f);
}

// Every partner line names a person.
bool RrPartnersPresent(const TMyData* f)
{
    if (f)
        for (const auto& e : f->Children())
            if (e.Node && (e.Node->GetTag() == kHusb || e.Node->GetTag() == kWife) && !GetLinkedPerson(e.Node.get()))
                return false;
    return true;
}

// True when the persons' own lines (named: the persons with a FAMS or FAMC
// line naming the family) would make the family more than a lone child once
// the person check restores its lines: a partner that is no child of it, or
// two children.
bool RrNamedAsMembers(const TMyData* f, const std::vector<TPerson*>& named)
{
    const QString& famid = f->GetXrefId();
    QSet<QString> children;
    for (const TMyData* line : RrLinesWithTag(f, kChil))
        if (RrPerson(line->GetValue()))
            children.insert(line->GetValue());
    for (const TPerson* p : named) {
        const bool child = p->Data->FindChildWithValue(kFamc, famid) || f->FindChildWithValue(kChil, p->XrefId);
        if (p->Data->FindChildWithValue(kFams, famid) && !child)
            return true;
        if (child)
            children.insert(p->XrefId);
    }
    return children.size() >= 2;
}

}  // namespace

// ---- the run's steps ------------------------------------------------------------------

namespace {

// The roots of all records, persons' included, in the store's order.
std::vector<TMyData*> RrAllRecords()
{
    std::vector<TMyData*> records;
    for (int t = 0; AllData && t < AllData->RecordTypeCount(); ++t) {
        const TRecordList* list = AllData->RecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            if (TMyData* r = list->PersonAt(i) ? list->PersonAt(i)->Data : list->RecordAt(i))
                records.push_back(r);
    }
    return records;
}

// No record is or holds a broken link, a line without a tag or anything the
// tree repair after reading mends: the record check and the cleanup would
// change nothing.
bool RrRecordsSound()
{
    if (LinkCheckHooks.CleanupAfterRead && LinkCheckHooks.CleanupAfterRead != &RepairRecordTree)
        return false;
    const std::vector<TMyData*> records = RrAllRecords();
    std::atomic<bool> sound{true};
    ForRanges(
        records.size(),
        [&](std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e && sound.load(std::memory_order_relaxed); ++i)
                if (IsBrokenLink(records[i]) || NeedsRecordRepair(records[i]))
                    sound.store(false, std::memory_order_relaxed);
        },
        512);
    return sound.load();
}

}  // namespace

int TRepairRun::TrimAllLinks()
{
    const std::vector<TMyData*> records = RrAllRecords();
    int n = 0;
    RrWalkSkippingClean(
        records.size(), [&](std::size_t i) {
            return RrSound(m_records, m_changes, records[i], kNeedTrim,
                           [&] { return !HasUntrimmedLinks(records[i]) && !RrPaddedFamilyLinks(records[i], false); })
                       ? 0
                       : -1;
        },
        [&](std::size_t i) {
            n = TrimLinks(records[i], n);
            n += RrPaddedFamilyLinks(records[i], true);
        },
        [](std::size_t, int) {},
        [&] { return n; }, m_changes);
    return n;
}

int TRepairRun::MatchLinkCase()
{
    // Ids are looked up ignoring letter case, but the links of both sides are
    // compared exactly: a link written in other letters names the record as
    // it is written there.
    int count = 0;
    auto match = [&](TMyData* record, const TPerson* owner) {
        for (int i = 0; i < record->ChildCount(); ++i) {
            TMyData* c = record->GetChild(i);
            const TPerson* named = nullptr;
            const QString id = RrLinkAsWritten(c, named);
            if (id.isEmpty())
                continue;
            c->SetValue(id);
            Write(RrName(named ? named : owner) + QStringLiteral(": Familienverbindung korrigiert (") + c->GetTag() + u' ' + id + u')');
            ++count;
        }
    };
    const std::vector<TPerson*> persons = RrStorePersons();
    RrWalkSkippingClean(
        persons.size(), [&](std::size_t i) {
            const TMyData* r = persons[i]->Data;
            return RrSound(m_records, m_changes, r, kNeedCase, [&] { return RrLinksAsWritten(r); }) ? 0 : -1;
        },
        [&](std::size_t i) { match(persons[i]->Data, persons[i]); }, [](std::size_t, int) {},
        [&] { return std::pair(count, m_protocol.size()); }, m_changes);
    const QStringList ids = RrRecordIds(kRrFam);
    RrWalkSkippingClean(
        size_t(ids.size()), [&](std::size_t i) {
            const TMyData* f = RrFamily(ids[qsizetype(i)]);
            return RrSound(m_records, m_changes, f, kNeedCase, [&] { return RrLinksAsWritten(f); }) ? 0 : -1;
        },
        [&](std::size_t i) {
            if (TMyData* f = RrFamily(ids[qsizetype(i)]))
                match(f, nullptr);
        },
        [](std::size_t, int) {}, [&] { return std::pair(count, m_protocol.size()); }, m_changes);
    return count;
}

int TRepairRun::DeleteEmptySubmitters()
{
    int count = 0;
    const QStringList ids = RrRecordIds(QStringLiteral("SUBM"));
    QStringList deleted;
    for (qsizetype i = ids.size() - 1; i >= 0; --i) {
        TMyData* r = AllData->GetRecord(QStringLiteral("SUBM"), ids[i]);
        if (!r || !IsEmpty(r))
            continue;
        Write(QStringLiteral("Leere Ersteller-Information gelöscht (SUBM ") + r->GetXrefId() + u')');
        deleted << r->GetXrefId();
        delete r;
        ++count;
        ++m_changes;
    }
    // No line may name the deleted record, the header's least of all (the
    // walks of the records pass the header by).
    if (!deleted.isEmpty()) {
        AllData->RemoveLinksToIds(deleted);
        QSet<QString> folded;
        for (const QString& id : std::as_const(deleted))
            folded.insert(coretext::FoldedKey(id));
        DeleteLinksToIds(AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD")), folded);
    }
    return count;
}

void TRepairRun::WalkFamiliesFromLast(const QStringList& ids, unsigned need, bool (*sound)(const TMyData*), int phase,
                                      const std::function<void(qsizetype)>& step, const int& count)
{
    RrWalkFromLast(
        size_t(ids.size()),
        [&](qsizetype k) {
            const TMyData* f = RrFamily(ids[k]);
            return RrSound(m_records, m_changes, f, need, [&] { return sound(f); });
        },
        step,
        [&](qsizetype k) {
            if (phase > 0)
                Progress(phase, int(ids.size() - k), int(ids.size()));
        },
        [&] { return std::pair(count, m_protocol.size()); }, m_changes);
}

int TRepairRun::CheckFamilyMembers()
{
    int count = 0;
    const QStringList ids = RrRecordIds(kRrFam);
    // The persons whose own lines name each family, gathered at the first
    // family that looks empty (most runs meet none).
    QHash<QString, std::vector<TPerson*>> namedBy;
    bool gathered = false;
    auto named = [&](const TMyData* f) -> const std::vector<TPerson*>& {
        if (!gathered) {
            gathered = true;
            for (TPerson* p : RrStorePersons())
                for (const auto& e : p->Data->Children())
                    if (e.Node && (e.Tag == kFams || e.Tag == kFamc)) {
                        std::vector<TPerson*>& named = namedBy[e.Node->GetValue()];
                        if (named.empty() || named.back() != p)
                            named.push_back(p);
                    }
        }
        static const std::vector<TPerson*> none;
        const auto it = namedBy.constFind(f->GetXrefId());
        return it == namedBy.cend() ? none : *it;
    };
    auto repairFamily = [&](qsizetype k) {
        Progress(1, int(ids.size() - k), int(ids.size()));
        TMyData* f = RrFamily(ids[k]);
        if (!f)
            return;
        const QString famid = f->GetXrefId();
        const int before = count;
        // Judged before any line is completed: a role held on both sides
        // outweighs another held on one side only.
        count += RemoveOneSidedRoles(f);
        TMyData* h = f->FindChild(kHusb);
        if (RepairFamilyMemberLink(f, h, kFams))
            ++count;
        TMyData* w = f->FindChild(kWife);
        if (RepairFamilyMemberLink(f, w, kFams))
            ++count;
        // The couple as the partner lines name it before one of a partner
        // named twice goes.
        const QStringList couple = FamilyCouple(f, [&] { return named(f); });
        h = f->FindChild(kHusb);
        w = f->FindChild(kWife);
        if (h && w && h->GetValue() == w->GetValue()) {
            Write(QStringLiteral("Gleiche Partner (") + h->GetValue() + QStringLiteral(") - einen gelöscht (FAM ") + famid + u')');
            ++count;
            if (TPerson* p = GetLinkedPerson(h)) {
                if (p->GetSex() == 2) {
                    RrDeleteDuplicateLine(w, h);
                    h = nullptr;
                } else {
                    RrDeleteDuplicateLine(h, w);
                    w = nullptr;
                }
            }
        }
        const QList<TMyData*> children = ChildLinesWithTag(f, kChil);
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            TMyData* c = children[i];
            if (RepairFamilyMemberLink(f, c, kFamc))
                ++count;
        }
        count += RemoveOwnChildLines(f, couple);
        QHash<QString, TMyData*> seen;
        const QList<TMyData*> lines = ChildLinesWithTag(f, kChil);
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString key = lines[i]->GetValue().toCaseFolded();
            if (TMyData* kept = seen.value(key)) {
                Write(QStringLiteral("Doppeltes Kind (") + lines[i]->GetValue() + QStringLiteral(") gelöscht (FAM ") + famid + u')');
                RrDeleteDuplicateLine(kept, lines[i]);
                ++count;
            } else {
                seen.insert(key, lines[i]);
            }
        }
        if (count > before)
            RrRebuildChildLists(f);
        // A family that persons still name lacks only its own lines, which
        // the person check restores: deleted now, its child would lose her
        // parents and the parents' partnership would come back without her.
        if (IsRepairableEmptyFamily(f) && !RrNamedAsMembers(f, named(f))) {
            Write(QStringLiteral("Leere Familie gelöscht (FAM ") + famid + u')');
            DeleteFamilyRecord(f);
            ++count;
        }
    };
    WalkFamiliesFromLast(ids, kNeedMembers, &RrFamilyMembersSound, 1, repairFamily, count);
    return count;
}

QStringList TRepairRun::FamilyCouple(const TMyData* f, const std::function<std::vector<TPerson*>()>& namedBy)
{
    const QString& famid = f->GetXrefId();
    auto isChild = [&](const TPerson* p) {
        return f->FindChildWithValue(kChil, p->XrefId) || p->Data->FindChildWithValue(kFamc, famid);
    };
    // One whose own partner line names the family while no line of it names
    // her, and who is no child of it: the person check restores her line.
    std::optional<QString> claimant;
    auto firstClaimant = [&]() -> const QString& {
        if (!claimant) {
            claimant = QString();
            if (namedBy)
                for (const TPerson* p : namedBy())
                    if (p->Data->FindChildWithValue(kFams, famid) && !f->FindChildWithValue(kHusb, p->XrefId) &&
                        !f->FindChildWithValue(kWife, p->XrefId) && !isChild(p)) {
                        claimant = p->XrefId;
                        break;
                    }
        }
        return *claimant;
    };
    QStringList couple;
    for (const QString& role : {kHusb, kWife}) {
        // A child of the family is its partner only when nobody else can
        // be: else she would end as the partner of her own parent.
        QString first, partner;
        for (TMyData* line : ChildLinesWithTag(f, role))
            if (TPerson* p = GetLinkedPerson(line)) {
                if (first.isEmpty())
                    first = line->GetValue();
                if (!isChild(p)) {
                    partner = line->GetValue();
                    break;
                }
            }
        if (partner.isEmpty() && !first.isEmpty())
            partner = firstClaimant().isEmpty() ? first : firstClaimant();
        if (!partner.isEmpty())
            couple << partner;
    }
    return couple;
}

int TRepairRun::RemoveOneSidedRoles(TMyData* f)
{
    const QString famid = f->GetXrefId();
    struct Roles {
        TPerson* Person;
        bool PartnerLine, PartnerLink, ChildLine, ChildLink;
    };
    std::vector<Roles> both;
    QSet<const TPerson*> seen;
    for (const auto& e : f->Children()) {
        if (!e.Node || !(e.Tag == kHusb || e.Tag == kWife || e.Tag == kChil))
            continue;
        TPerson* p = GetLinkedPerson(e.Node.get());
        if (!p || seen.contains(p))
            continue;
        seen.insert(p);
        const QString& pid = p->XrefId;
        Roles r{p, f->FindChildWithValue(kHusb, pid) || f->FindChildWithValue(kWife, pid), bool(p->Data->FindChildWithValue(kFams, famid)),
                bool(f->FindChildWithValue(kChil, pid)), bool(p->Data->FindChildWithValue(kFamc, famid))};
        if ((r.PartnerLine || r.PartnerLink) && (r.ChildLine || r.ChildLink))
            both.push_back(r);
    }
    int count = 0;
    for (const Roles& r : both) {
        TPerson* p = r.Person;
        const bool partnerHeld = r.PartnerLine && r.PartnerLink;
        const bool childHeld = r.ChildLine && r.ChildLink;
        if (partnerHeld == childHeld)
            continue;  // the couple decides (FamilyCouple)
        if (partnerHeld) {
            // A one-sided child link of a partner is the stray one.
            if (TMyData* line = f->FindChildWithValue(kChil, p->XrefId)) {
                Write(QStringLiteral("Familienverbindung gelöscht (") + famid + QStringLiteral(": CHIL ") + p->XrefId + u')');
                while ((line = f->FindChildWithValue(kChil, p->XrefId)))
                    delete line;
            }
            if (p->Data->FindChildWithValue(kFamc, famid)) {
                Write(RrName(p) + QStringLiteral(" (") + p->XrefId + QStringLiteral("): Familienverbindung gelöscht (FAMC ") + famid + u')');
                while (TMyData* link = p->Data->FindChildWithValue(kFamc, famid))
                    delete link;
            }
        } else {
            // A lone partner link is left to the person check.
            if (!r.PartnerLine)
                continue;
            DropPartnerRole(f, p);
            ++count;
            continue;
        }
        p->RebuildChildList();
        ++count;
    }
    if (count > 0)
        RrRebuildChildLists(f);
    return count;
}

int TRepairRun::RemoveOwnChildLines(TMyData* f, const QStringList& couple)
{
    // The couple's child lines go (a second one would make the next run
    // find him again).
    int count = 0;
    const QString famid = f->GetXrefId();
    QSet<QString> partners;
    for (const QString& value : couple) {
        if (partners.contains(value))
            continue;
        partners.insert(value);
        if (!f->FindChildWithValue(kChil, value))
            continue;
        while (TMyData* own = f->FindChildWithValue(kChil, value))
            delete own;
        ++count;
        if (TPerson* p = RrPerson(value)) {
            Write(RrName(p) + QStringLiteral(": war eigenes Kind"));
            while (TMyData* link = p->Data->FindChildWithValue(kFamc, famid))
                delete link;
        }
    }
    // A partner line of anyone else naming a child of the family is the
    // stray one: the child keeps her parents, and no partnership of a father
    // or mother with their own child is made of it.
    QStringList stray;
    for (TMyData* line : ChildLinesWithTag(f, kHusb) + ChildLinesWithTag(f, kWife)) {
        const QString value = line->GetValue();
        TPerson* p = GetLinkedPerson(line);
        if (p && !partners.contains(value) && !stray.contains(value) &&
            (f->FindChildWithValue(kChil, value) || p->Data->FindChildWithValue(kFamc, famid)))
            stray << value;
    }
    for (const QString& value : std::as_const(stray)) {
        DropPartnerRole(f, RrPerson(value));
        ++count;
    }
    return count;
}

void TRepairRun::DropPartnerRole(TMyData* f, TPerson* p)
{
    const QString famid = f->GetXrefId();
    for (const QString& role : {kHusb, kWife})
        while (TMyData* line = f->FindChildWithValue(role, p->XrefId))
            delete line;
    while (TMyData* link = p->Data->FindChildWithValue(kFams, famid))
        delete link;
    Write(RrName(p) + QStringLiteral(" (") + p->XrefId + QStringLiteral("): Partnereintrag in der Familie der eigenen Eltern gelöscht (FAM ") +
          famid + u')');
    p->RebuildChildList();
}

int TRepairRun::CheckPersonLinks()
{
    int count = 0;
    m_created.clear();
    const std::vector<TPerson*> persons = RrStorePersons();
    auto repairPerson = [&](qsizetype k) {
        Progress(2, int(persons.size() - k), int(persons.size()));
        TPerson* p = persons[size_t(k)];
        for (const auto& [tag, tag1, tag2, text] :
             {std::tuple{kFams, kHusb, kWife, QStringLiteral("Doppelten Eheeintrag (")},
              std::tuple{kFamc, kChil, QString(), QStringLiteral("Doppelten Elterneintrag (")}}) {
            QHash<QString, TMyData*> seen;
            const QList<TMyData*> lines = ChildLinesWithTag(p->Data, tag);
            for (qsizetype n = lines.size() - 1; n >= 0; --n) {
                TMyData* line = lines[n];
                const QString value = line->GetValue();
                if (TMyData* kept = seen.value(value.toCaseFolded())) {
                    Write(text + value + QStringLiteral(") gelöscht (") + p->XrefId + u')');
                    RrDeleteDuplicateLine(kept, line);
                    ++count;
                    continue;
                }
                if (RepairPersonFamilyLink(p, line, tag1, tag2))
                    ++count;
                // A deleted line is no longer there to stay.
                if (line)
                    seen.insert(line->GetValue().toCaseFolded(), line);
            }
        }
        count += p->MergeDuplicateFacts(&m_protocol);
    };
    RrWalkFromLast(
        persons.size(), [&](qsizetype k) {
            const TPerson* p = persons[size_t(k)];
            return RrSound(m_records, m_changes, p->Data, kNeedPersonLinks, [&] { return RrPersonLinksSound(p); });
        }, repairPerson,
        [&](qsizetype k) { Progress(2, int(persons.size() - size_t(k)), int(persons.size())); }, [&] { return std::pair(count, m_protocol.size()); }, m_changes);
    for (const CreatedFamily& entry : m_created) {
        TMyData* f = RrFamily(entry.Id);
        if (f && IsRepairableEmptyFamily(f))
            DeleteFamilyRecord(f);
        else
            Write(entry.Text);
        ++count;
    }
    m_created.clear();
    return count;
}

int TRepairRun::CorrectChildLinks()
{
    int count = 0;
    const QStringList ids = RrRecordIds(kRrFam);
    auto correctFamily = [&](qsizetype k) {
        Progress(3, int(ids.size() - k), int(ids.size()));
        TMyData* f = RrFamily(ids[k]);
        if (!f)
            return;
        const QList<TMyData*> lines = ChildLinesWithTag(f, kChil);
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (CorrectChildLink(f, lines[i]))
                ++count;
        count += AddPartnerFamilyLinks(f);
    };
    WalkFamiliesFromLast(ids, kNeedChildLinks, &RrChildLinksSound, 3, correctFamily, count);
    return count;
}

namespace {

// One family link of a person as the look-alike test reads it: the family
// (null when its record is missing), its partners and whether it has a
// child line.
struct TRrLinkedFamily {
    TMyData* Family = nullptr;
    TPerson* Husband = nullptr;
    TPerson* Wife = nullptr;
    bool Children = false;
    bool Surplus = false;  // two persons in one partner role
};

bool RrSurplusPartner(const TMyData* f)
{
    for (const QString& role : {kHusb, kWife}) {
        const TMyData* first = nullptr;
        for (const auto& e : f->Children())
            if (e.Node && e.Node->GetTag() == role) {
                if (first && e.Node->GetValue() != first->GetValue())
                    return true;
                first = e.Node.get();
            }
    }
    return false;
}

// The person's links of the tag in line order, read in one walk.
std::vector<TRrLinkedFamily> RrLinkedFamilies(const TPerson* p, const QString& tag)
{
    std::vector<TRrLinkedFamily> list;
    for (const auto& e : p->Data->Children()) {
        if (!e.Node || e.Node->GetTag() != tag)
            continue;
        TRrLinkedFamily f;
        f.Family = RrFamily(e.Node->GetValue());
        if (f.Family) {
            GetPartners(f.Family, f.Husband, f.Wife);
            f.Children = FamilyChildCount(f.Family) > 0;
            f.Surplus = RrSurplusPartner(f.Family);
        }
        list.push_back(f);
    }
    return list;
}

// False when the two are no pair to merge by their partners and children
// alone (FamilyRecordsLookAlike would say no, or the roles are unsettled),
// so that most pairs of a person with many families cost no look into the
// records.
bool RrMayLookAlike(const TRrLinkedFamily& a, const TRrLinkedFamily& b)
{
    // A family with two persons in one role has its couple only once the
    // roles are settled: before, a missing husband may be a man entered as
    // a second wife, and a merge would add a partner to the other family.
    if (a.Surplus || b.Surplus)
        return false;
    if (a.Husband && a.Wife && a.Husband == b.Husband && a.Wife == b.Wife)
        return true;
    return a.Children && b.Children &&
           ((a.Husband == b.Husband && (!a.Wife || !b.Wife)) || (a.Wife == b.Wife && (!a.Husband || !b.Husband)));
}

}  // namespace

int TRepairRun::MergeLookAlikeFamilies(TPerson* p, bool parents)
{
    int count = 0;
    const QString& tag = parents ? kFamc : kFams;
    if (p->CountTag(tag) < 2)
        return 0;
    // The links are read once and again only after a change: the pairs of
    // a person with thousands of families are many.
    std::vector<TRrLinkedFamily> links = RrLinkedFamilies(p, tag);
    for (int i = 0; i < int(links.size()) - 1; ++i) {
        TMyData* fi = links[size_t(i)].Family;
        if (!fi)
            continue;
        int v = i + 1;
        while (v < int(links.size())) {
            TMyData* fv = links[size_t(v)].Family;
            if (!fv) {
                ++v;
                continue;
            }
            if (fv == fi) {
                const QString id = fv->GetXrefId();
                Write(RrName(p) + QStringLiteral(": Familienverbindung gelöscht (") + tag + u' ' + id + u')');
                // The later line goes; its sub-lines stay with the first.
                RrDeleteDuplicateLine(p->GetFact(tag, i), p->GetFact(tag, v));
                ++count;
                links = RrLinkedFamilies(p, tag);
                continue;
            }
            if (RrMayLookAlike(links[size_t(i)], links[size_t(v)]) && FamilyRecordsLookAlike(fi, fv)) {
                const QString merged = RrName(p) +
                                       (parents ? QStringLiteral(": doppelte Eltern zusammengeführt (")
                                                : QStringLiteral(": doppelte Partnerschaft zusammengeführt (")) +
                                       fi->GetXrefId() + u'/' + fv->GetXrefId() + u')';
                // Family links below the top level (a birth's FAMC) follow;
                // the record merge moves the members' own links and holds
                // equal facts once.
                for (TMyData* member : ChildLinesWithTag(fv, kHusb) + ChildLinesWithTag(fv, kWife) + ChildLinesWithTag(fv, kChil))
                    if (TPerson* m = GetLinkedPerson(member))
                        RrRenameFamilyLinks(m->Data, fv->GetXrefId(), fi->GetXrefId());
                if (!MergeData(fi, fv)) {
                    ++v;
                    continue;
                }
                Write(merged);
                DeleteFamilyRecord(fv);
                // A child of the later family may be a partner of the earlier.
                count += RemoveOwnChildLines(fi, FamilyCouple(fi));
                RrRebuildChildLists(fi);
                ++count;
                links = RrLinkedFamilies(p, tag);
                continue;
            }
            ++v;
        }
    }
    return count;
}

int TRepairRun::MergeDuplicateFamilies()
{
    int count = 0;
    const std::vector<TPerson*> persons = RrStorePersons();
    // A merge can make the families of a person already passed look alike
    // (the merged family lost an own child): the walk is repeated while it
    // merges, a few times at most.
    for (int sweep = 0, merged = 1; merged > 0 && sweep < 5; ++sweep) {
        merged = 0;
        // Only a person with two partner or two parent links has families to merge.
        RrWalkFromLast(
            persons.size(),
            [&](qsizetype k) {
                const TPerson* p = persons[size_t(k)];
                return RrSound(m_records, m_changes, p->Data, kNeedMerge, [&] { return RrNoFamiliesToMerge(p); });
            },
            [&](qsizetype k) {
                Progress(4, int(persons.size() - size_t(k)), int(persons.size()));
                TPerson* p = persons[size_t(k)];
                merged += MergeLookAlikeFamilies(p, false);
                if (p->CountTag(kFamc) > 1)
                    merged += MergeLookAlikeFamilies(p, true);
            },
            [&](qsizetype k) { Progress(4, int(persons.size() - size_t(k)), int(persons.size())); },
            [&] { return std::pair(merged, m_protocol.size()); }, m_changes);
        count += merged;
    }
    return count;
}

int TRepairRun::CompleteFamilies()
{
    int count = 0;
    const QStringList ids = RrRecordIds(kRrFam);
    auto completeFamily = [&](qsizetype k) {
        Progress(5, int(ids.size() - k), int(ids.size()));
        TMyData* f = RrFamily(ids[k]);
        if (!f)
            return;
        const QString famid = f->GetXrefId();
        bool deleted = false;
        const QList<TMyData*> lines = ChildLinesWithTag(f, kChil);
        for (qsizetype n = lines.size() - 1; n >= 0 && !deleted; --n) {
            TMyData* line = lines[n];
            TPerson* c = GetLinkedPerson(line);
            if (c && c->Data->FindChildWithValue(kFamc, famid))
                continue;
            if (c) {
                TPerson* hp = nullptr;
                TPerson* wp = nullptr;
                GetPartners(f, hp, wp);
                // Superfluous only when the child has another family of the
                // same partners; a child without parents is linked back.
                if (!(c->GetParentFamily() && c->GetFather() == hp && c->GetMother() == wp)) {
                    c->AddChildByPath(kFamc, famid);
                    Write(RrName(c) + QStringLiteral(" (") + c->XrefId + QStringLiteral("): Familienverbindung hinzugefügt (FAMC ") +
                          famid + u')');
                    ++count;
                    continue;
                }
            }
            delete line;
            RrRebuildChildLists(f);
            ++count;
            if (IsRepairableEmptyFamily(f)) {
                Write(QStringLiteral("Familie gelöscht (FAM ") + famid + u')');
                DeleteFamilyRecord(f);
                deleted = true;
            }
        }
        if (deleted)
            return;
        count += AddPartnerFamilyLinks(f);
        const int nh = int(ChildLinesWithTag(f, kHusb).size());
        const int nw = int(ChildLinesWithTag(f, kWife).size());
        for (const auto& [role, other, sex, twoOf] : {std::tuple{kWife, kHusb, 2, nh == 0 && nw == 2},
                                                      std::tuple{kHusb, kWife, 1, nh == 2 && nw == 0}}) {
            if (!twoOf)
                continue;
            const QList<TMyData*> two = ChildLinesWithTag(f, role);
            TPerson* first = GetLinkedPerson(two[0]);
            TMyData* m = first && first->GetSex() == sex ? two[1] : two[0];
            TMyData* o = m == two[0] ? two[1] : two[0];
            const QString head = RrName(first) + QStringLiteral(" (") + RrId(first) + QStringLiteral("): ");
            TPerson* op = GetLinkedPerson(o);
            if (op && m->GetValue() == op->XrefId) {
                RrDeleteDuplicateLine(o, m);
                Write(head + QStringLiteral("einen doppelten ") + role + QStringLiteral("-Tag gelöscht (FAM ") + famid + u')');
            } else {
                m->SetTag(other);
                Write(head + QStringLiteral("ein ") + role + QStringLiteral("-Tag zum ") + other + QStringLiteral("-Tag geändert (FAM ") +
                      famid + u')');
            }
            ++count;
        }
    };
    WalkFamiliesFromLast(ids, kNeedComplete, &RrFamilyComplete, 5, completeFamily, count);
    return count;
}

int TRepairRun::RemoveMissingPartners()
{
    int count = 0;
    const QStringList ids = RrRecordIds(kRrFam);
    auto checkFamily = [&](qsizetype k) {
        TMyData* f = RrFamily(ids[k]);
        if (!f)
            return;
        const QString famid = f->GetXrefId();
        // Every partner line, not only the first: a surplus line naming
        // nobody would otherwise outlast the passes.
        bool deleted = false;
        for (const auto& [role, text] : {std::pair{kHusb, QStringLiteral("Ehemann (")}, std::pair{kWife, QStringLiteral("Ehefrau (")}}) {
            for (TMyData* line : ChildLinesWithTag(f, role)) {
                if (deleted || GetLinkedPerson(line))
                    continue;
                Write(text + line->GetValue() + QStringLiteral(") nicht vorhanden - gelöscht aus (FAM ") + famid + u')');
                delete line;
                ++count;
                if (IsRepairableEmptyFamily(f)) {
                    DeleteFamilyRecord(f);
                    ++count;
                    deleted = true;
                }
            }
        }
    };
    WalkFamiliesFromLast(ids, kNeedPartners, &RrPartnersPresent, 0, checkFamily, count);
    return count;
}

// ---- the passes --------------------------------------------------------------------------

namespace {

// The partners of a family in swapped roles: a woman as HUSB, a man as WIFE.
bool RrRolesSwapped(TMyData* family, TPerson*& father, TPerson*& mother)
{
    father = mother = nullptr;
    if (!family)
        return false;
    father = GetLinkedPerson(family->FindChild(kHusb));
    mother = GetLinkedPerson(family->FindChild(kWife));
    // The sexes first: the mark is rare and its lines are walked only then.
    if (!(father && mother && father->GetSex() == 2 && mother->GetSex() == 1) || RrSameSexMark(family)) {
        father = mother = nullptr;
        return false;
    }
    return true;
}

// The person's own couples that contradict their sexes.
int RrContradictingCouples(const TPerson* p, const std::vector<TMyData*>& own)
{
    int n = 0;
    const int sex = own.empty() ? 0 : p->GetSex();
    for (TMyData* f : own) {
        TPerson* q = GetOtherPartner(f, p);
        if (q && RrContradicting(sex, q->GetSex(), RrSameSexMark(f)))
            ++n;
    }
    return n;
}

// The swap phase's verdict: -1 when a family of the person is in swapped
// roles, else the count of its couples contradicting their sexes.
int RrSwapVerdict(TPerson* p, const std::vector<TMyData*>& own)
{
    TPerson* a = nullptr;
    TPerson* b = nullptr;
    if (RrRolesSwapped(p->GetParentFamily(), a, b))
        return -1;
    for (TMyData* f : own)
        if (RrRolesSwapped(f, a, b))
            return -1;
    return RrContradictingCouples(p, own);
}

}  // namespace

int TRepairRun::SwapParentRoles(int& contradicting)
{
    int count = 0;
    contradicting = 0;
    QSet<const TMyData*> done;
    // The parents' family of every person, and (beyond it) every own family,
    // so that a childless couple in swapped roles is put right as well.
    auto check = [&](TMyData* family) {
        if (!family || done.contains(family))
            return;
        TPerson* father = nullptr;
        TPerson* mother = nullptr;
        const bool swapped = RrRolesSwapped(family, father, mother);
        if (RrSameSexMark(family))
            return;
        done.insert(family);
        if (!swapped)
            return;
        family->FindChild(kHusb)->SetValue(mother->XrefId);
        family->FindChild(kWife)->SetValue(father->XrefId);
        Write(RrName(father) + QStringLiteral(" / ") + RrName(mother) + QStringLiteral(": HUSB/WIFE Eintrag getauscht"));
        father->RebuildChildList();
        mother->RebuildChildList();
        // The pass does not count the swap (it is no reason for another
        // pass); count only tells the walk that something changed.
        ++count;
        m_uncounted = true;
    };
    const std::vector<TPerson*> persons = ListedPersons();
    Ui().ProgressSetTotal(qint64(persons.size()));
    // A family once seen unswapped stays so in this phase (a swap changes no
    // sex and no mark), so a person none of whose families is swapped needs
    // only its count of contradicting couples.
    RrWalkSkippingClean(
        persons.size(),
        [&](std::size_t i) {
            // The sweep marks a person with a contradicting couple as well.
            return RrSound(m_pass, m_changes, persons[i]->Data, kNeedSwap, [] { return false; }) ? 0 : RrSwapVerdict(persons[i], RrOwnFamilies(persons[i]));
        },
        [&](std::size_t i) {
            Ui().ProgressSetPosition(qint64(i));
            TPerson* p = persons[i];
            check(p->GetParentFamily());
            // A swap changes no sex and no partner, so the couples that
            // contradict their sexes are counted in the same walk.
            const std::vector<TMyData*> own = RrOwnFamilies(p);
            for (TMyData* f : own)
                check(f);
            contradicting += RrContradictingCouples(p, own);
        },
        [&](std::size_t, int n) { contradicting += n; }, [&] { return std::pair(count, m_protocol.size()); }, m_changes);
    return count;
}

namespace {

// Nothing for the partner lines to do in the person's own families: no
// partner twice, two partners of different roles at most, every partner
// linked back, no couple contradicting its sexes, and no lone partner line
// in the role that fits the person.
bool RrPartnerLinesSound(TPerson* b, const std::vector<TMyData*>& own)
{
    for (TMyData* f : own) {
        std::vector<const TPerson*> partners;
        int nh = 0;
        int nw = 0;
        for (const auto& e : f->Children()) {
            if (!e.Node)
                continue;
            const bool h = e.Node->GetTag() == kHusb;
            if (!h && e.Node->GetTag() != kWife)
                continue;
            ++(h ? nh : nw);
            partners.push_back(GetLinkedPerson(e.Node.get()));
        }
        if (nh + nw >= 3 || nh >= 2 || nw >= 2 || RrSharedPersonId(partners) || !RrPartnersLinkBack(f))
            return false;
        if (!IsPartner(f, b))
            continue;
        TPerson* q = GetOtherPartner(f, b);
        if (q == b)
            q = nullptr;
        if (q && RrContradicting(b->GetSex(), q->GetSex(), RrSameSexMark(f)))
            return false;
        if (!q) {
            const int sex = b->GetSex();
            TMyData* line = sex == 1 ? f->FindChild(kWife) : sex == 2 ? f->FindChild(kHusb) : nullptr;
            if (line && !f->FindChild(sex == 1 ? kHusb : kWife))
                return false;
        }
    }
    return true;
}

}  // namespace

int TRepairRun::RepairPartnerLines(bool& asking, int& asked, int total)
{
    int count = 0;
    // Without anyone to ask, each couple is reported once, not from both sides.
    QSet<const TMyData*> reported;
    auto repairPerson = [&](TPerson* b) {
        if (!asking)
            return;
        // Phase 3 deletes no family and no FAMS line of b.
        for (TMyData* f : RrOwnFamilies(b)) {
            if (!asking)
                break;
            const QString famid = f->GetXrefId();
            QHash<TPerson*, TMyData*> met;
            for (const QString& role : {kHusb, kWife}) {
                for (TMyData* line : ChildLinesWithTag(f, role)) {
                    TPerson* p = GetLinkedPerson(line);
                    if (!p)
                        continue;
                    if (TMyData* kept = met.value(p)) {
                        Write(QStringLiteral("Familie ") + famid + QStringLiteral(": Doppelte Person ") + RrName(p) + QStringLiteral(" [") +
                              role + u' ' + p->XrefId + QStringLiteral("] gelöscht."));
                        RrDeleteDuplicateLine(kept, line);
                        m_uncounted = true;
                        continue;
                    }
                    met.insert(p, line);
                }
            }
            int nh = int(ChildLinesWithTag(f, kHusb).size());
            int nw = int(ChildLinesWithTag(f, kWife).size());
            if ((nh >= 2 && nw == 0) || (nh == 0 && nw >= 2)) {
                // Partners of one role only: the second takes the other role
                // (more than two are then settled as surplus partners).
                const QString& role = nh >= 2 ? kHusb : kWife;
                const QString& other = nh >= 2 ? kWife : kHusb;
                ChildLinesWithTag(f, role)[1]->SetTag(other);
                Write(RrName(b) + QStringLiteral(" / ...: zweiten ") + role + QStringLiteral(" Eintrag zu ") + other + QStringLiteral(" korrigiert"));
                ++count;
                nh = int(ChildLinesWithTag(f, kHusb).size());
                nw = int(ChildLinesWithTag(f, kWife).size());
            }
            if (nh >= 1 && nw >= 1 && nh + nw >= 3) {
                for (const auto& [role, other] : {std::pair{kHusb, kWife}, std::pair{kWife, kHusb}}) {
                    while (ChildLinesWithTag(f, role).size() > 1) {
                        TMyData* s = ChildLinesWithTag(f, role)[1];
                        Write(RrName(b) + QStringLiteral(" / ...: überschüssigen ") + role + QStringLiteral(" Eintrag gelöscht [") +
                              s->GetValue() + u']');
                        TPerson* surplus = GetLinkedPerson(s);
                        delete s;
                        ++count;
                        if (!surplus)
                            continue;
                        // The surplus partner keeps the partnership in a
                        // family of its own with the first partner of the
                        // other role.
                        TMyData* famLine = surplus->Data->FindChildWithValue(kFams, famid);
                        TPerson* partner = GetLinkedPerson(f->FindChild(other));
                        const QString newId = AllData->NewFreeRecordId(kRrFam);
                        TMyData* own = AllData->NewRecord(kRrFam, newId);
                        if (!own) {
                            delete famLine;
                            continue;
                        }
                        own->AddChildByPath(role, surplus->XrefId);
                        if (partner) {
                            own->AddChildByPath(other, partner->XrefId);
                            partner->AddChildByPath(kFams, newId);
                        }
                        if (famLine)
                            famLine->SetValue(newId);
                        else
                            surplus->AddChildByPath(kFams, newId);
                        Write(RrName(surplus) + QStringLiteral(" / ") + RrName(partner) + QStringLiteral(": eigene Familie erstellt (FAM ") +
                              newId + u')');
                    }
                }
            }
            // A partner line that changed its role may name a partner that
            // never linked back.
            count += AddPartnerFamilyLinks(f);
            // b may have been the surplus partner, now in a family of its own:
            // the sexes of this family are no longer b's concern.
            if (!IsPartner(f, b))
                continue;
            TPerson* q = GetOtherPartner(f, b);
            if (q == b)
                q = nullptr;
            const bool sameSex = RrSameSexMark(f);
            if (q && RrContradicting(b->GetSex(), q->GetSex(), sameSex) && (AskSexes || !reported.contains(f))) {
                reported.insert(f);
                TSexQuestion question{b, q, b->GetSex(), q->GetSex(), sameSex};
                const int s1 = question.Sex1;
                const int s2 = question.Sex2;
                ++asked;
                if (AskSexes && AskSexes(question, asked, total) != 1) {
                    asking = false;
                    break;
                }
                const QString reason = sameSex ? QStringLiteral("gleichgeschlechtliche Partnerschaft, obwohl beide Personen unterschiedliches Geschlecht haben")
                                       : s1 == 1 ? QStringLiteral("beide Personen sind männlich")
                                                 : QStringLiteral("beide Personen sind weiblich");
                Write(QStringLiteral("Paar: ") + RrName(b) + QStringLiteral(" / ") + RrName(q) + QStringLiteral(": ") + reason);
                if (question.Sex1 != s1) {
                    Write(RrName(b) + QStringLiteral(": Geschlecht korrigiert"));
                    ++count;
                }
                if (question.Sex2 != s2) {
                    Write(RrName(q) + QStringLiteral(": Geschlecht korrigiert"));
                    ++count;
                }
                if (question.Sex1 != s1)
                    b->SetSex(question.Sex1);
                if (question.Sex2 != s2)
                    q->SetSex(question.Sex2);
                if (question.SameSex != sameSex) {
                    if (question.SameSex) {
                        f->SetValueByPath(kRrType, kRrSameSex);
                        Write(RrName(b) + QStringLiteral(" / ") + RrName(q) + QStringLiteral(": gleichgeschlechtlich eingestellt"));
                    } else {
                        // Every spelling of the mark goes, so the next pass
                        // does not find it again.
                        for (TMyData* t : ChildLinesWithTag(f, kRrType))
                            if (t->GetValue().compare(kRrSameSex, Qt::CaseInsensitive) == 0)
                                delete t;
                        Write(RrName(b) + QStringLiteral(" / ") + RrName(q) + QStringLiteral(": gleichgeschlechtlich zurückgenommen"));
                    }
                    ++count;
                }
                TPerson* husband = b->GetSex() == 1 ? b : q;
                TPerson* wife = husband == b ? q : b;
                if (f->GetValueByPath(kHusb) != husband->XrefId || f->GetValueByPath(kWife) != wife->XrefId)
                    m_uncounted = true;
                f->SetValueByPath(kHusb, husband->XrefId);
                f->SetValueByPath(kWife, wife->XrefId);
                b->RebuildChildList();
                q->RebuildChildList();
            } else if (!q) {
                const int sex = b->GetSex();
                TMyData* line = sex == 1 ? f->FindChild(kWife) : sex == 2 ? f->FindChild(kHusb) : nullptr;
                if (line && !f->FindChild(sex == 1 ? kHusb : kWife)) {
                    line->SetTag(sex == 1 ? kHusb : kWife);
                    Write(RrName(b) + (sex == 1 ? QStringLiteral(" / ohne Partner: WIFE wird zum HUSB Eintrag [")
                                                : QStringLiteral(" / ohne Partner: HUSB wird zum WIFE Eintrag [")) +
                          famid + u']');
                    ++count;
                }
            }
        }
    };
    const std::vector<TPerson*> persons = ListedPersons();
    RrWalkSkippingClean(
        persons.size(), [&](std::size_t i) {
            TPerson* b = persons[i];
            return !asking || RrSound(m_pass, m_changes, b->Data, kNeedPartnerLines, [&] { return RrPartnerLinesSound(b, RrOwnFamilies(b)); }) ? 0 : -1;
        },
        [&](std::size_t i) { repairPerson(persons[i]); }, [](std::size_t, int) {},
        [&] { return std::pair(count, m_protocol.size()); }, m_changes);
    return count;
}

namespace {

// Nothing for the children and parents step to do for the person: no child
// or marriage twice, both halves of every child and parent link there, and
// no partnership with a parent (whose dates would be weighed).
bool RrChildrenAndParentsSound(TPerson* p, std::vector<TMyData*> own)
{
    for (TMyData* f : own) {
        std::vector<const TPerson*> children;
        for (const auto& e : f->Children()) {
            if (!e.Node || e.Node->GetTag() != kChil)
                continue;
            TPerson* c = GetLinkedPerson(e.Node.get());
            if (c && !c->Data->FindChildWithValue(kFamc, f->GetXrefId()))
                return false;
            children.push_back(c);
        }
        if (RrSharedPersonId(children))
            return false;
    }
    std::sort(own.begin(), own.end());
    if (std::adjacent_find(own.begin(), own.end()) != own.end())
        return false;
    // The parents' family lists the person (else it would get a child line).
    TMyData* v = p->GetParentFamily();
    if (v && !v->FindChildWithValue(kChil, p->XrefId))
        return false;
    for (TPerson* parent : {p->GetFather(), p->GetMother()}) {
        if (!parent || parent == p)
            continue;
        if (p->IsPartnerOf(parent))
            return false;
        if (!(v && parent->Data->FindChildWithValue(kFams, v->GetXrefId())))
            return false;
    }
    return true;
}

}  // namespace

int TRepairRun::RepairChildrenAndParents()
{
    int count = 0;
    const TOptions& o = Options();
    auto repairPerson = [&](TPerson* p) {
        // Phase 4 deletes no family before the partnership with a parent.
        const std::vector<TMyData*> own = RrOwnFamilies(p);
        // Duplicate children.
        for (TMyData* f : own) {
            QHash<QString, TMyData*> first;
            bool removed = false;
            for (TMyData* line : ChildLinesWithTag(f, kChil)) {
                TPerson* c = GetLinkedPerson(line);
                if (!c)
                    continue;
                if (TMyData* kept = first.value(c->XrefId)) {
                    Write(RrName(p) + QStringLiteral(": ") + RrName(c) + QStringLiteral(" war doppeltes Kind (") + f->GetXrefId() + u')');
                    RrDeleteDuplicateLine(kept, line);
                    removed = true;
                    ++count;
                } else {
                    first.insert(c->XrefId, line);
                }
            }
            if (removed)
                RrRebuildChildLists(f);
        }
        // Duplicate marriages: the later line goes.
        QHash<const TMyData*, TMyData*> seen;
        const QList<TMyData*> famLines = ChildLinesWithTag(p->Data, kFams);
        for (qsizetype i = famLines.size() - 1; i >= 0; --i) {
            TMyData* line = famLines[i];
            TMyData* f = RrFamily(line->GetValue());
            if (!f)
                continue;
            if (TMyData* later = seen.value(f)) {
                const QString id = later->GetValue();
                RrDeleteDuplicateLine(line, later);
                Write(RrName(p) + QStringLiteral(": hatte doppelte Ehe (") + id + u')');
                ++count;
            }
            seen.insert(f, line);
        }
        // Missing child line in the parents' family.
        if (TMyData* v = p->GetParentFamily(); v && !v->FindChildWithValue(kChil, p->XrefId)) {
            v->AddChildByPath(kChil, p->XrefId);
            Write(RrName(p) + QStringLiteral(": Kindeintrag fehlte (") + v->GetXrefId() + u')');
            RrRebuildChildLists(v);
            ++count;
        }
        // Missing family links of the children.
        for (TMyData* f : own) {
            for (TMyData* line : ChildLinesWithTag(f, kChil)) {
                TPerson* c = GetLinkedPerson(line);
                if (!c || c->Data->FindChildWithValue(kFamc, f->GetXrefId()))
                    continue;
                c->AddChildByPath(kFamc, f->GetXrefId());
                Write(RrName(c) + QStringLiteral(": Familienverweis hinzugefügt (FAMC ") + f->GetXrefId() + u')');
                ++count;
            }
        }
        // A partnership with one's own father or mother.
        TPerson* father = p->GetFather();
        TPerson* mother = p->GetMother();
        TPerson* x = nullptr;
        TPerson* y = nullptr;
        if (father && father != p && p->IsPartnerOf(father)) {
            x = father;
            y = mother;
        } else if (mother && mother != p && p->IsPartnerOf(mother)) {
            x = mother;
            y = father;
        }
        if (x && y && y->IsPartnerOf(x)) {
            // The partner line goes, the family with its facts and children stays.
            for (TPerson* side : {p, x}) {
                TPerson* partner = side == p ? x : p;
                for (TMyData* f : RrIndexedFamilies(side)) {
                    if (!f || GetOtherPartner(f, side) != partner)
                        continue;
                    TMyData* line = f->FindChildWithValue(kHusb, partner->XrefId);
                    if (!line)
                        line = f->FindChildWithValue(kWife, partner->XrefId);
                    delete line;
                    delete partner->Data->FindChildWithValue(kFams, f->GetXrefId());
                    partner->RebuildChildList();
                    side->RebuildChildList();
                    Write(RrName(side) + QStringLiteral(": hatte eigenes Elternteil geheiratet (") + RrName(partner) + u')');
                    ++count;
                    if (IsRepairableEmptyFamily(f))
                        DeleteFamilyRecord(f);
                    break;
                }
            }
        } else if (x) {
            int pd = 0, pm = 0, py = 0, xd = 0, xm = 0, xy = 0;
            ParseDate(p->GetBirthDate(), pd, pm, py);
            ParseDate(x->GetBirthDate(), xd, xm, xy);
            if (py > 0 && xy > 0) {
                const int age = YearsBetween(xd, xm, xy, pd, pm, py);
                const bool ruledOut = IsDateLaterOrEqual(xd, xm, xy, pd, pm, py) || age < o.PlausiMinAlterGeburt ||
                                      (age > o.PlausiMaxAlterGeburtM && x->GetSex() == 1) ||
                                      (age > o.PlausiMaxAlterGeburtW && x->GetSex() == 2);
                if (ruledOut) {
                    if (x == father)
                        p->SetFather(nullptr);
                    else
                        p->SetMother(nullptr);
                    Write(RrName(p) + QStringLiteral(": Elternteil gelöscht (") + RrName(x) + u')');
                    ++count;
                    // The impossible parent no longer lists the person either,
                    // or the next pass would link them again.
                    bool detached = false;
                    for (TMyData* f : RrIndexedFamilies(x)) {
                        TMyData* line = f ? f->FindChildWithValue(kChil, p->XrefId) : nullptr;
                        if (!line)
                            continue;
                        delete line;
                        delete p->Data->FindChildWithValue(kFamc, f->GetXrefId());
                        RrRebuildChildLists(f);
                        detached = true;
                    }
                    if (detached) {
                        Write(RrName(x) + QStringLiteral(": Kind gelöscht (") + RrName(p) + u')');
                        ++count;
                    }
                }
            }
        }
        // A parent that does not list the person among its children.
        for (bool fatherSide : {true, false}) {
            TPerson* parent = fatherSide ? p->GetFather() : p->GetMother();
            if (!parent || parent == p)
                continue;
            // Mostly the parents' family shows it at once; the child list is
            // rebuilt only when it does not (a rebuild per child would be
            // quadratic in a family of many children).
            TMyData* v = p->GetParentFamily();
            if (v && parent->Data->FindChildWithValue(kFams, v->GetXrefId()) && v->FindChildWithValue(kChil, p->XrefId))
                continue;
            parent->RebuildChildList();
            if (parent->ChildIndex(p) >= 0)
                continue;
            parent->LinkChild(p);
            Write(RrName(parent) + QStringLiteral(": fehlendes Kind eingetragen (") + RrName(p) + u')');
            ++count;
        }
    };
    const std::vector<TPerson*> persons = ListedPersons();
    RrWalkSkippingClean(
        persons.size(),
        [&](std::size_t i) {
            TPerson* p = persons[i];
            return RrSound(m_pass, m_changes, p->Data, kNeedChildrenParents, [&] { return RrChildrenAndParentsSound(p, RrOwnFamilies(p)); }) ? 0 : -1;
        },
        [&](std::size_t i) { repairPerson(persons[i]); }, [](std::size_t, int) {},
        [&] { return std::pair(count, m_protocol.size()); }, m_changes);
    return count;
}

int TRepairRun::RepairPass()
{
    Ui().ProgressBegin(TranslateKey(QStringLiteral("FamilyCorrection")));
    if (PersonListAnchor)
        NumberPersons(PersonListAnchor);
    SweepPass();
    int total = 0;
    SwapParentRoles(total);
    bool asking = true;
    int asked = 0;
    int count = RepairPartnerLines(asking, asked, total);
    count += RepairChildrenAndParents();
    Ui().ProgressEnd();
    return count;
}

// ---- the run ---------------------------------------------------------------------------------

namespace {

// Records the needs into the sweep from the job threads' findings.
void RrFillSweep(TRepairSweep& sweep, const std::vector<TMyData*>& roots, const std::vector<unsigned>& needs, int at)
{
    sweep.Needs.clear();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (needs[i])
            sweep.Needs.emplace(roots[i], needs[i]);
    sweep.At = at;
}

}  // namespace

// One look at every record on the job threads for all steps before the
// passes and the record check at the end: on sound data the steps then
// only ask it.
void TRepairRun::SweepRecords()
{
    std::vector<TMyData*> roots;
    std::vector<char> families;
    for (int t = 0; AllData && t < AllData->RecordTypeCount(); ++t) {
        const TRecordList* list = AllData->RecordListAt(t);
        const bool family = AllData->RecordTypeAt(t) == kRrFam;
        for (int i = 0; i < list->Count(); ++i)
            if (TMyData* r = list->PersonAt(i) ? list->PersonAt(i)->Data : list->RecordAt(i)) {
                roots.push_back(r);
                families.push_back(family && !list->PersonAt(i));
            }
    }
    const bool ownHook = !LinkCheckHooks.CleanupAfterRead || LinkCheckHooks.CleanupAfterRead == &RepairRecordTree;
    constexpr unsigned kNeedRecordCheck = 1u << 31;
    std::vector<unsigned> needs(roots.size(), 0);
    ForRanges(
        roots.size(),
        [&](std::size_t b, std::size_t e) {
            for (std::size_t k = b; k < e; ++k) {
                TMyData* r = roots[k];
                unsigned n = 0;
                if (HasUntrimmedLinks(r) || RrPaddedFamilyLinks(r, false))
                    n |= kNeedTrim;
                if (!ownHook || IsBrokenLink(r) || NeedsRecordRepair(r))
                    n |= kNeedRecordCheck;
                if (const TPerson* p = r->GetOwner()) {
                    if (!RrLinksAsWritten(r))
                        n |= kNeedCase;
                    if (!RrPersonLinksSound(p))
                        n |= kNeedPersonLinks;
                    if (!RrNoFamiliesToMerge(p))
                        n |= kNeedMerge;
                } else if (families[k]) {
                    if (!RrLinksAsWritten(r))
                        n |= kNeedCase;
                    if (!RrFamilyMembersSound(r))
                        n |= kNeedMembers;
                    if (!RrChildLinksSound(r))
                        n |= kNeedChildLinks;
                    if (!RrFamilyComplete(r))
                        n |= kNeedComplete;
                    if (!RrPartnersPresent(r))
                        n |= kNeedPartners;
                }
                needs[k] = n;
            }
        },
        256);
    RrFillSweep(m_records, roots, needs, m_changes);
    m_recordsNeedCheck = std::any_of(needs.begin(), needs.end(), [](unsigned n) { return n & kNeedRecordCheck; });
}

// One look at every listed person on the job threads for the three phases
// of a pass.
void TRepairRun::SweepPass()
{
    const std::vector<TPerson*> persons = ListedPersons();
    std::vector<TMyData*> roots(persons.size());
    std::vector<unsigned> needs(persons.size(), 0);
    ForRanges(
        persons.size(),
        [&](std::size_t b, std::size_t e) {
            for (std::size_t k = b; k < e; ++k) {
                TPerson* p = persons[k];
                roots[k] = p->Data;
                const std::vector<TMyData*> own = RrOwnFamilies(p);
                // A person with a contradicting couple is counted by its step.
                needs[k] = (RrSwapVerdict(p, own) != 0 ? unsigned(kNeedSwap) : 0u) |
                           (RrPartnerLinesSound(p, own) ? 0u : unsigned(kNeedPartnerLines)) |
                           (RrChildrenAndParentsSound(p, own) ? 0u : unsigned(kNeedChildrenParents));
            }
        },
        256);
    RrFillSweep(m_pass, roots, needs, m_changes);
}

void TRepairRun::CleanUpPlaces()
{
    for (int i = PlaceLookupList.Count() - 1; i >= 0; --i) {
        TOrteBackList* entry = PlaceEntryAt(i);
        if (!entry || entry->LocId.isEmpty())
            continue;
        TMyData* loc = AllData->GetRecord(QStringLiteral("_LOC"), entry->LocId);
        if (!loc)
            continue;
        if (entry->IsEmpty() && loc->ChildCount() == 1 && loc->GetChild(0) && loc->GetChild(0)->GetTag() == u"NAME") {
            Write(QStringLiteral("Ortsverwaltung: Ort '") + loc->GetValueByPath(u"NAME") +
                  QStringLiteral("' ohne Personen und Daten gelöscht (") + loc->GetXrefId() + u')');
            DeletePlaceEntry(entry);
            delete loc;
            continue;
        }
        if (PlaceIndexHooks.ApplyPlaceDetails)
            PlaceIndexHooks.ApplyPlaceDetails(PlaceLookupList[i], loc);
    }
}

int TRepairRun::Run()
{
    m_protocol.clear();
    FirstPartCount = PassCount = PassesRun = RecordCheckCount = AfterReadCount = 0;
    m_changes = 0;
    m_uncounted = false;
    m_records = {};
    m_pass = {};
    SweepRecords();
    {
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("FamilyCorrection")));
        int count = 0;
        if (AllData) {
            if (const int n = TrimAllLinks(); n > 0) {
                Write(QString::number(n) + QStringLiteral(" Links wurden geTRIMt."));
                count += n;
            }
            count += MatchLinkCase();
            count += DeleteEmptySubmitters();
            count += CheckFamilyMembers();
            Ui().ProgressEnd();
            Ui().ProgressBegin(TranslateKey(QStringLiteral("PersonCorrection")));
            count += CheckPersonLinks();
            Ui().ProgressEnd();
            Ui().ProgressBegin(TranslateKey(QStringLiteral("FamilyCorrection")));
            count += CorrectChildLinks();
            Ui().ProgressEnd();
            Ui().ProgressBegin(TranslateKey(QStringLiteral("DeleteDuplicateMarriages")));
            count += MergeDuplicateFamilies();
            Ui().ProgressEnd();
            Ui().ProgressBegin(TranslateKey(QStringLiteral("FamilyCorrection")));
            count += CompleteFamilies();
            count += RemoveMissingPartners();
        }
        Ui().ProgressEnd();
        FirstPartCount = count;
    }
    int pass = 0;
    // Up to nine passes, until one changes nothing; true when any changed.
    auto runPasses = [&] {
        const int before = PassCount;
        for (int n = 1; n <= 9; ++n) {
            Write(QStringLiteral("=== Durchlauf Nr. %1 ===").arg(++pass));
            ++PassesRun;
            const int r = AllData ? RepairPass() : 0;
            PassCount += qMax(r, 0);
            QCoreApplication::processEvents();
            if (r <= 0)
                break;
        }
        return PassCount > before;
    };
    // The family completion and the passes settle roles and partners, which
    // can make two families of one person look alike only now: they are
    // merged and the passes run again, so that a second run finds nothing
    // left to do.
    for (int round = 0; round < 4; ++round) {
        const bool changed = runPasses();
        if (!AllData || (round > 0 && !changed))
            break;
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("DeleteDuplicateMarriages")));
        int merged = MergeDuplicateFamilies();
        Ui().ProgressEnd();
        if (merged == 0)
            break;
        merged += CompleteFamilies() + RemoveMissingPartners();
        FirstPartCount += merged;
    }
    // Changes the passes do not count (a swap of roles) are changes all the
    // same: the data is saved with them.
    if (FirstPartCount + PassCount > 0 || m_uncounted)
        SetDataModified(true);
    BusyScope busy;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("FamilyCorrection")));
    // Mostly a look on the job threads finds nothing for the record check
    // and the cleanup to do.
    if (AllData && (m_records.At == m_changes ? m_recordsNeedCheck : !RrRecordsSound())) {
        const QLocale locale;
        if (const int n = AllData->CheckRecords(&m_protocol); n > 0) {
            Write(locale.toString(n) + QStringLiteral(" Verweis(e) ins Leere gelöscht."));
            SetDataModified(true);
            RecordCheckCount = n;
        }
        if (const int m = AllData->CleanupAllRecords(&m_protocol); m > 0) {
            Write(locale.toString(m) + QStringLiteral(" Reparaturen vorgenommen."));
            SetDataModified(true);
            AfterReadCount = m;
            FillLookupLists(true);
            CleanUpPlaces();
        }
    }
    Ui().ProgressEnd();
    return Total();
}

}  // namespace wzk
