#include "quality/RecordMerge.h"

#include "dates/DateDisplay.h"
#include "dates/DateInput.h"
#include "dates/DateSortKey.h"
#include "core/MediaLocations.h"
#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordRepairs.h"
#include "quality/DuplicateGrade.h"
#include "quality/RecordCompare.h"
#include "core/FactLabels.h"
#include "core/PersonNames.h"
#include "settings/Optionen.h"

#include <QSet>

#include <functional>
#include <vector>

namespace wzk {

namespace {

const QString kJoinSeparator = QStringLiteral(" ; ");

bool IsLinkTag(QStringView tag)
{
    return tag == u"FAMC" || tag == u"FAMS" || tag == u"HUSB" || tag == u"WIFE" || tag == u"CHIL";
}

TPerson* PersonOf(const QString& id) { return AllData ? AllData->GetPerson(id) : nullptr; }

TMyData* FamilyOf(const QString& id) { return AllData ? AllData->GetRecord(QStringLiteral("FAM"), id) : nullptr; }

// The text of a line with its sub-lines: its value and theirs, joined by ", ".
QString SubtreeText(const TMyData* node)
{
    QStringList parts;
    std::vector<const TMyData*> stack{node};
    while (!stack.empty()) {
        const TMyData* n = stack.back();
        stack.pop_back();
        if (!n->GetValue().isEmpty())
            parts << n->GetValue();
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            if (const TMyData* c = n->GetChild(i))
                stack.push_back(c);
    }
    return parts.join(QStringLiteral(", "));
}

// A conflicting line is kept as a note of the fact it belongs to.
void AddConflictNote(TMyData* self, const TMyData* line)
{
    TMyData* fact = self;
    while (fact->Level > 1 && fact->GetParent())
        fact = fact->GetParent();
    fact->NewChild(u"NOTE")->SetValue(JoinNonEmpty(GetFactLabel(line, false), SubtreeText(line), QStringLiteral(": ")));
}

// Moves the node beside others under the parent; a node that cannot move
// (a record root held by the store) is given up.
void MoveBelow(TMyData* parent, TMyData* node)
{
    if (!AdoptChild(parent, node))
        delete node;
}

bool HasContent(const TMyData* node) { return !IsEmptyEx(node, false); }

// Whether the node has a line of the line's tag with the same content.
bool HasSameContentChild(const TMyData* node, const TMyData* line)
{
    for (const TMyData::Entry& e : node->Children())
        if (e.Node && e.Node->GetTag() == line->GetTag() && SameContentAs(e.Node.get(), line))
            return true;
    return false;
}

// Back-references of godparents and witnesses follow a line to its
// replacement, whatever the tag: a line is only freed once no list names it
// (the bookkeeping would drop the entry, and the link would be lost).
void MoveBackRefs(TMyData* from, TMyData* to)
{
    if (!from || !to || from == to || !from->InBackRefs)
        return;
    for (TPerson* p : BackRefHolders(from)) {
        p->ReplaceGodparentRef(from, to);
        p->ReplaceWitnessRef(from, to);
    }
}

class Merger {
public:
    Merger(TPersonPairList* keep, TPersonPairList* dup, TPersonPairList* rej1, TPersonPairList* rej2)
        : keep_(keep), dup_(dup), rej1_(rej1), rej2_(rej2)
    {
    }

    bool Merge(TMyData* self, TMyData* other);

private:
    bool FamilyPart(TMyData* self, TMyData* other);
    void FamilyPartner(TMyData* self, TMyData* other, QStringView tag, TPerson* mine, TPerson* theirs, bool fit);
    void FamilyChildren(TMyData* self, TMyData* other);
    void MergeLines(TMyData* self, TMyData* other);
    void MergeLine(TMyData* self, TMyData* other, TMyData* line);
    void TakeRemainingLines(TMyData* self, TMyData* other);
    bool MergeValues(TMyData* self, TMyData* other);
    // Two different persons only fit when they can be queued for their own
    // merge: without a queue one of them would lose its family link.
    bool Fits(TPerson* a, TPerson* b)
    {
        if (a == b)
            return true;
        if (!keep_ || !dup_)
            return false;
        return IsPairListed(a, b, keep_, dup_) || MatchPersons(a, b, rej1_, rej2_) != 0;
    }
    void QueuePair(TPerson* a, TPerson* b)
    {
        if (keep_)
            keep_->append(a);
        if (dup_)
            dup_->append(b);
    }

    TPersonPairList* keep_ = nullptr;
    TPersonPairList* dup_ = nullptr;
    TPersonPairList* rej1_ = nullptr;
    TPersonPairList* rej2_ = nullptr;
};

bool Merger::Merge(TMyData* self, TMyData* other)
{
    if (!self || !other)
        return false;
    // Back-references of the other line name this one.
    MoveBackRefs(other, self);

    // The partners' cached child lists follow the moved children at the end.
    std::vector<TPerson*> partners;
    if (!other->GetParent() && other != self && self->GetTag() == u"FAM" && other->GetTag() == u"FAM") {
        partners = {GetHusband(self), GetWife(self), GetHusband(other), GetWife(other)};
        if (!FamilyPart(self, other))
            return false;
    }
    struct RebuildChildLists {
        std::vector<TPerson*>& Partners;
        ~RebuildChildLists()
        {
            for (TPerson* p : Partners)
                if (p)
                    p->RebuildChildList();
        }
    } rebuild{partners};

    const QString& tag = self->GetTag();
    const QString& otherTag = other->GetTag();
    // Only for lines: two records of a user-defined type ("_LOC") must have
    // their lines merged, not be judged equal by their empty values.
    if (self->GetParent() && other->GetParent() && !tag.isEmpty() && !otherTag.isEmpty() && tag.startsWith(u'_') &&
        otherTag.startsWith(u'_') && tag != u"_RUFNAME" && tag != u"_MARNM" && tag != u"_GODP" && tag != u"_WITN") {
        if (self->GetValue() != other->GetValue() && self->GetParent()) {
            if (other->GetParent() != self->GetParent())
                MoveBelow(self->GetParent(), other);
            return false;
        }
        return true;
    }

    if (self->GetValue() == u"Y" || other->GetValue() == u"Y") {
        if (self->GetValue() == u"Y" && HasContent(self))
            self->SetValueRaw(QString());
        if (other->GetValue() == u"Y" && HasContent(other))
            other->SetValueRaw(QString());
        if (other->GetValue() == u"Y")
            return true;
        if (self->GetValue() == u"Y" && self->SwapPositionWith(other)) {
            // The bare line goes; its back-references stay with the survivor.
            MoveBackRefs(self, other);
            return true;
        }
    }

    MergeLines(self, other);
    TakeRemainingLines(self, other);
    return MergeValues(self, other);
}

bool Merger::FamilyPart(TMyData* self, TMyData* other)
{
    TPerson* h1 = GetHusband(self);
    TPerson* w1 = GetWife(self);
    TPerson* h2 = GetHusband(other);
    TPerson* w2 = GetWife(other);
    const bool husbandsFit = h1 && h2 && Fits(h1, h2);
    const bool wivesFit = w1 && w2 && Fits(w1, w2);
    if ((h1 && h2 && !husbandsFit) || (w1 && w2 && !wivesFit))
        return false;
    FamilyPartner(self, other, u"HUSB", h1, h2, husbandsFit);
    FamilyPartner(self, other, u"WIFE", w1, w2, wivesFit);
    FamilyChildren(self, other);
    return true;
}

void Merger::FamilyPartner(TMyData* self, TMyData* other, QStringView tag, TPerson* mine, TPerson* theirs, bool fit)
{
    const QString selfId = self->GetXrefId();
    const QString otherId = other->GetXrefId();
    if (fit && mine && theirs && mine != theirs) {
        QueuePair(mine, theirs);
        theirs->Data->DeleteByPathAndValue(u"FAMS", otherId);
    } else if (!mine && theirs) {
        self->NewChild(tag)->SetValue(theirs->XrefId);
        TMyData* toOther = theirs->Data->FindChildWithValue(u"FAMS", otherId);
        const bool toSelf = theirs->Data->FindChildWithValue(u"FAMS", selfId) != nullptr;
        if (toOther) {
            if (toSelf)
                delete toOther;
            else
                toOther->SetValue(selfId);
        } else if (!toSelf) {
            theirs->Data->NewChild(u"FAMS")->SetValue(selfId);
        }
    }
}

void Merger::FamilyChildren(TMyData* self, TMyData* other)
{
    const QString selfId = self->GetXrefId();
    const QString otherId = other->GetXrefId();
    for (int i = other->ChildCount() - 1; i >= 0; --i) {
        TMyData* line = other->GetChild(i);
        if (!line || line->GetTag() != u"CHIL")
            continue;
        TPerson* child = PersonOf(line->GetValue());
        if (!child)
            continue;
        TPerson* same = nullptr;
        for (int j = self->ChildCount() - 1; j >= 0 && !same; --j) {
            const TMyData* own = self->GetChild(j);
            if (own && own->GetTag() == u"CHIL")
                if (TPerson* s = PersonOf(own->GetValue()); s && (s == child || Fits(s, child)))
                    same = s;
        }
        if (same) {
            if (same != child)
                QueuePair(same, child);
            child->Data->DeleteByPathAndValue(u"FAMC", otherId);
            continue;
        }
        if (!self->FindChildWithValue(u"CHIL", child->XrefId))
            AppendCopy(self, line);
        TMyData* toOther = child->Data->FindChildWithValue(u"FAMC", otherId);
        const bool toSelf = child->Data->FindChildWithValue(u"FAMC", selfId) != nullptr;
        if (!toSelf) {
            if (toOther)
                toOther->SetValue(selfId);
            else
                child->Data->NewChild(u"FAMC")->SetValue(selfId);
        } else if (toOther) {
            delete toOther;
        }
        child->FatherCache = nullptr;
        child->MotherCache = nullptr;
    }
}

void Merger::MergeLines(TMyData* self, TMyData* other)
{
    for (int i = self->ChildCount() - 1; i >= 0; --i) {
        if (i >= self->ChildCount())
            continue;
        TMyData* line = self->GetChild(i);
        if (!line || line->ValueKind == vkPersonLink || IsLinkTag(line->GetTag()))
            continue;
        MergeLine(self, other, line);
    }
}

void Merger::MergeLine(TMyData* self, TMyData* other, TMyData* line)
{
    const QString tag = line->GetTag();
    TMyData* l = line;
    // Merges o into l; on success the line left in the other node goes (o,
    // or l after an exchange, o then taking l's place).
    auto mergeAndDelete = [&](TMyData* o) {
        if (!Merge(l, o))
            return false;
        if (o->GetParent() == other || !o->GetParent()) {
            delete o;
        } else {
            TMyData* bare = l;
            l = o;
            delete bare;
        }
        return true;
    };
    // Visits the other node's lines with the tag by index; a line that left
    // the other node is not counted.
    auto visit = [&](const std::function<bool(TMyData*)>& tryOne) {
        bool any = false;
        for (int n = 0;;) {
            TMyData* o = other->FindChildN(tag, n);
            if (!o)
                break;
            if (tryOne(o)) {
                any = true;
                continue;
            }
            if (o->GetParent() == other)
                ++n;
        }
        return any;
    };
    auto deleteAll = [&] {
        return visit([](TMyData* o) {
            delete o;
            return true;
        });
    };

    if (visit([&](TMyData* o) { return SameContentAs(l, o) && mergeAndDelete(o); }))
        return;
    if ((tag == u"CHAN" || tag == u"RIN" || tag == u"RESN") && deleteAll())
        return;
    if (tag == u"SEX") {
        if (TMyData* o = other->FindChildN(tag, 0)) {
            l->SetValue(MergeSexValues(l->GetValue(), o->GetValue()));
            delete o;
            return;
        }
    }
    if (tag == u"QUAY" && visit([&](TMyData* o) {
            l->SetValue(MergeQualityValues(l->GetValue(), o->GetValue()));
            delete o;
            return true;
        }))
        return;
    if (tag == u"_INET" && visit([&](TMyData* o) {
            MergeInetData(l, o);
            delete o;
            return true;
        }))
        return;
    if (tag == u"_TODO" && visit([&](TMyData* o) {
            if (SameContentAs(l, o))
                delete o;
            else
                MoveBelow(self, o);
            return true;
        }))
        return;
    if (tag == u"OBJE") {
        // A linked media record stands for its line.  A dangling link keeps
        // its value: it is all that is known of that media entry.
        auto mediaOf = [](TMyData* node) -> TMyData* {
            if (!coretext::IsXref(node->GetValue()))
                return node;
            if (TMyData* record = AllData ? AllData->GetRecord(QStringLiteral("OBJE"), node->GetValue()) : nullptr)
                return record;
            return node;
        };
        TMyData* media = mediaOf(l);
        const QString path = ResolveMediaPath(media);
        if (!path.isEmpty() && visit([&](TMyData* o) {
                TMyData* otherMedia = mediaOf(o);
                const QString otherPath = ResolveMediaPath(otherMedia);
                // Two links to one record: the other link line is redundant.
                if (otherMedia != media &&
                    (otherPath.isEmpty() || !FilesAreIdentical(path, otherPath) || !Merge(media, otherMedia)))
                    return false;
                delete o;
                return true;
            }))
            return;
    }
    if (tag == u"FILE" && visit([&](TMyData* o) {
            if (!l->FindChild(u"_CTYP"))
                if (const TMyData* type = o->FindChild(u"_CTYP"))
                    l->SetValueByPath(u"_CTYP", type->GetValue());
            delete o;
            return true;
        }))
        return;
    if (tag != u"OBJE") {
        if (visit([&](TMyData* o) { return IsCompatibleWith(l, o) && mergeAndDelete(o); }))
            return;
        if (visit([&](TMyData* o) { return IsLooselyCompatibleWith(l, o) && mergeAndDelete(o); }))
            return;
        if (visit([&](TMyData* o) { return MatchesEventDetails(l, o) && mergeAndDelete(o); }))
            return;
    }
    if (!Options().MergeToOneEvent)
        return;
    visit([&](TMyData* o) {
        if (coretext::IsXref(l->GetValue()) && o->GetValue() != l->GetValue())
            return false;
        if (tag != u"OBJE")
            return CountSameTagSiblings(l) <= 1 && CountSameTagSiblings(o) <= 1 && mergeAndDelete(o);
        if (SameContentAs(l, o)) {
            delete o;
            return true;
        }
        return IsSameMediaAs(l, o) && mergeAndDelete(o);
    });
}

void Merger::TakeRemainingLines(TMyData* self, TMyData* other)
{
    const QString otherId = other->GetRoot()->GetXrefId();
    while (other->ChildCount() > 0) {
        TMyData* c = other->GetChild(0);
        if (!c) {
            other->DeleteChildAt(0);
            continue;
        }
        const QString tag = c->GetTag();
        if (IsLinkTag(tag) && other->GetParent()) {
            // A link below a fact (an adoption's FAMC) is part of the fact:
            // it moves with it, or joins the same link the own fact holds.
            TMyData* own = self->FindChildWithValue(tag, c->GetValue());
            if (own && Merge(own, c))
                delete c;
            else if (c->GetParent() == other)
                MoveBelow(self, c);
            continue;
        }
        if (!IsLinkTag(tag)) {
            if (tag.isEmpty()) {
                delete c;
                continue;
            }
            TMyData* own = FirstChildWithTag(self, tag);
            // A person link is never merged line by line (two links to one
            // person may say different things), but one that says exactly
            // what an own line says is that line again (a witness of a
            // partnership read from both partners' rows).
            if (own && c->ValueKind == vkPersonLink && HasSameContentChild(self, c)) {
                delete c;
                continue;
            }
            if (!own || IsRepeatableTag(tag)) {
                MoveBelow(self, c);
                continue;
            }
            // c goes below unless it is moved: its back-references go to own.
            if (!tag.startsWith(u'_') || IsJoinableTag(tag) || SameContentAs(own, c))
                MoveBackRefs(c, own);
            if (IsJoinableTag(tag)) {
                own->SetValue(JoinNonEmpty(own->GetValue(), c->GetValue(), kJoinSeparator));
                delete c;
            } else if (!tag.startsWith(u'_')) {
                AddConflictNote(self, c);
                delete c;
            } else if (SameContentAs(own, c)) {
                delete c;
            } else {
                // A user-defined line of other content is data of its own
                // (another identifier, say): it stays beside the own one.
                MoveBelow(self, c);
            }
            continue;
        }
        // Link lines are never carried over: the other side of each goes.
        bool changed = false;
        const QString value = c->GetValue();
        if (tag == u"HUSB" || tag == u"WIFE") {
            if (TPerson* p = PersonOf(value))
                changed = p->Data->DeleteByPathAndValue(u"FAMS", otherId);
        } else if (tag == u"CHIL") {
            if (TPerson* p = PersonOf(value))
                changed = p->Data->DeleteByPathAndValue(u"FAMC", otherId);
        } else if (TMyData* family = FamilyOf(value)) {
            if (tag == u"FAMC") {
                changed = family->DeleteByPathAndValue(u"CHIL", otherId);
            } else {
                changed = family->DeleteByPathAndValue(u"HUSB", otherId);
                changed = family->DeleteByPathAndValue(u"WIFE", otherId) || changed;
            }
        }
        if (changed)
            SetDataModified(true);
        delete c;
    }
}

bool Merger::MergeValues(TMyData* self, TMyData* other)
{
    const QString a = self->GetValue();
    const QString b = other->GetValue();
    const QString& tag = self->GetTag();
    if (coretext::SameTextLocale(a, b) || coretext::IsXref(a) || coretext::IsXref(b) || tag == u"RIN" || b.isEmpty())
        return true;
    if (a.isEmpty()) {
        self->SetValue(b);
    } else if (tag == u"DATE" && NormalizeDateInput(a) == NormalizeDateInput(b)) {
        if (b.size() > a.size())
            self->SetValue(b);
    } else if (b.contains(a)) {
        self->SetValue(b);
    } else if (a.contains(b)) {
        // the own value says it all
    } else if (IsJoinableTag(tag)) {
        self->SetValue(JoinNonEmpty(a, b, kJoinSeparator));
    } else if ((IsRepeatableTag(tag) || tag.startsWith(u'_')) && self->GetParent()) {
        // A user-defined line of another value (a second married name) is
        // data of its own, as in the user-defined step: it stays beside.
        if (other->GetParent() != self->GetParent())
            MoveBelow(self->GetParent(), other);
        return false;
    } else if (!tag.startsWith(u'_') && tag != u"FILE") {
        AddConflictNote(self, other);
    }
    return true;
}

}  // namespace

// Views of literals: a lookup makes no copy of the tag (both run per line
// of a merge).
bool IsJoinableTag(QStringView tag)
{
    static const QSet<QStringView> tags{
        u"_RUFNAME", u"_GODP", u"_WITN", u"ABBR", u"ADDR", u"ADR1", u"ADR2", u"ADR3", u"AGNC", u"AUTH",
        u"CAUS",     u"CITY",  u"CTRY",  u"DATE", u"GIVN", u"NICK", u"NPFX", u"NSFX", u"OCCU", u"PAGE",
        u"PLAC",     u"POST",  u"PUBL",  u"RELI", u"ROLE", u"SPFX", u"STAE", u"SURN", u"TEXT", u"TITL"};
    return tags.contains(tag);
}

bool IsRepeatableTag(QStringView tag)
{
    static const QSet<QStringView> tags{
        u"_TODO", u"CALN", u"EMAIL", u"FONE", u"NAME", u"NOTE", u"PHON", u"REFN", u"ROMN", u"SOUR", u"WWW",
        u"ADOP",  u"ANUL", u"ASSO",  u"BAPL", u"BAPM", u"BARM", u"BASM", u"BIRT", u"BLES", u"BURI", u"CAST",
        u"CENS",  u"CHR",  u"CHRA",  u"CONF", u"CONL", u"CREM", u"DEAT", u"DIV",  u"DIVF", u"DSCR", u"EDUC",
        u"EMIG",  u"ENDL", u"ENGA",  u"EVEN", u"FACT", u"FCOM", u"GRAD", u"IDNO", u"IMMI", u"MARB", u"MARC",
        u"MARL",  u"MARR", u"MARS",  u"NATI", u"NATU", u"OBJE", u"OCCU", u"ORDN", u"PROB", u"PROP", u"RELI",
        u"RESI",  u"RETI", u"SLGC",  u"SLGS", u"SSN",  u"TITL", u"WILL"};
    return tags.contains(tag);
}

QString MergeSexValues(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const QChar x = a.at(0).toUpper();
    const QChar y = b.at(0).toUpper();
    if (x == u'U')
        return QString(y);
    if (y == u'U' || x == y)
        return QString(x);
    return QStringLiteral("U");
}

QString MergeQualityValues(const QString& a, const QString& b)
{
    auto number = [](const QString& text) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        return ok ? n : -1;
    };
    const int x = number(a);
    const int y = number(b);
    const int result = x == -1 ? y : (y == -1 ? x : qMax(x, y));
    return QString::number(result);
}

void MergeInetData(TMyData* own, const TMyData* other)
{
    if (!own || !other)
        return;
    auto compare = [&](QStringView tag) {
        const QString a = own->GetValueByPath(tag);
        const QString b = other->GetValueByPath(tag);
        if (a.isEmpty() && b.isEmpty())
            return 0;
        if (a.isEmpty())
            return -1;
        if (b.isEmpty())
            return 1;
        return GetDateSortKey(GedcomDateToDisplay(a)).compare(GetDateSortKey(GedcomDateToDisplay(b)), Qt::CaseInsensitive);
    };
    auto take = [&](QStringView tag) { own->SetValueByPath(tag, other->GetValueByPath(tag)); };
    const int records = compare(u"_RDATE");
    if (records < 0) {
        take(u"_RDATE");
        take(u"_MHRM");
    }
    const int smart = compare(u"_SDATE");
    if (smart < 0) {
        take(u"_SDATE");
        take(u"_MHSM");
    }
    if (records <= 0 && smart <= 0)
        take(u"_MHAV");
}

bool MergeData(TMyData* self, TMyData* other, TPersonPairList* keepPairs, TPersonPairList* dupPairs,
               TPersonPairList* rejected1, TPersonPairList* rejected2)
{
    Merger merger(keepPairs, dupPairs, rejected1, rejected2);
    return merger.Merge(self, other);
}

void InstallRecordMergeHooks()
{
    InstallDuplicateGrade();
    NodeSearchHooks.SameContentAs = &SameContentAs;
    PlaceIndexHooks.MergeRecords = [](TMyData* target, TMyData* source) { return MergeData(target, source); };
    RepairServices.MergeRecords = [](TMyData* target, TMyData* source) { return MergeData(target, source) ? 1 : 0; };
    RepairServices.MergeDuplicateFacts = [](TPerson* person, QStringList* log) {
        return person ? person->MergeDuplicateFacts(log) : 0;
    };
}

}  // namespace wzk
