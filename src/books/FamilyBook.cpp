#include "books/FamilyBook.h"

#include "base/TextCompare.h"
#include "books/BookBlocks.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/NameIndex.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Privacy.h"
#include "dates/DateSortKey.h"
#include "services/Language.h"
#include "settings/FilterTexts.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>

namespace wzk {

TFamilyBookOptions TFamilyBookOptions::FromOptions()
{
    const TOptions& o = Options();
    TFamilyBookOptions f;
    f.Place = o.FBPlace;
    f.PlaceOption = o.FBPlaceOption;
    f.Name = o.FBName;
    f.NameOption = o.FBNameOption;
    f.Sorting = o.FBSorting;
    f.Datenschutz = o.FBDatenschutz;
    f.NoPrintPrivacy = o.NoPrintPrivacy;
    return f;
}

QString FamilyBookTitle(const TFamilyBookOptions& o)
{
    if (o.Place.isEmpty() || !o.Name.isEmpty()) {
        QString title = JoinWithSpace(TranslateKey(QStringLiteral("FamilyBook")), o.Name);
        if (!o.Place.isEmpty())
            title = JoinWithSpace(JoinWithSpace(title, TranslateKey(QStringLiteral("In"))), o.Place);
        return title;
    }
    return JoinWithSpace(TranslateKey(QStringLiteral("VillageFamilyBook")), o.Place);
}

bool IsFamilyHeadedBy(const TMyData* family, const TPerson* person)
{
    if (!family)
        return false;
    const TMyData* husb = family->FindChild(u"HUSB");
    return !husb || GetHusband(family) == person;
}

bool HeadsAnyFamily(TPerson* person)
{
    if (!person)
        return false;
    for (int i = 0, n = person->FamilyCount(); i < n; ++i)
        if (IsFamilyHeadedBy(person->GetFamily(i), person))
            return true;
    return false;
}

int CountListedParents(TPerson* person)
{
    if (!person)
        return 0;
    int n = 0;
    for (TPerson* parent : {person->GetFather(), person->GetMother()})
        n += parent && parent->Visited != 0;
    return n;
}

int CountListedPartners(TPerson* person)
{
    if (!person)
        return 0;
    int n = 0;
    for (int i = 0, c = person->FamilyCount(); i < c; ++i) {
        TPerson* partner = person->GetSpouse(i);
        n += partner && partner->Visited != 0;
    }
    return n;
}

int CountListedChildrenWith(TPerson* person, TPerson* partner)
{
    if (!person)
        return 0;
    int n = 0;
    for (int i = 0, c = person->FamilyCount(); i < c; ++i) {
        TMyData* family = person->GetFamily(i);
        if (!family || person->GetSpouse(i) != partner)
            continue;
        for (int j = 0, m = FamilyChildCount(family); j < m; ++j) {
            TPerson* child = GetFamilyChild(family, j);
            n += child && child->Visited != 0;
        }
    }
    return n;
}

namespace {

struct TFamilyBookCandidate {
    QString Key;
    TPerson* Person;
};

bool FamilyBookPlaceMatches(const TMyData* root, const TFamilyBookOptions& o)
{
    std::vector<const TMyData*> stack{root};
    while (!stack.empty()) {
        const TMyData* n = stack.back();
        stack.pop_back();
        if (n->GetTag() == u"PLAC" && MatchesTextFilter(n->GetValue(), o.Place, o.PlaceOption))
            return true;
        for (const auto& e : n->Children())
            if (e.Node)
                stack.push_back(e.Node.get());
    }
    return false;
}

bool PersonPlaceMatches(TPerson* p, const TFamilyBookOptions& o)
{
    if (FamilyBookPlaceMatches(p->Data, o))
        return true;
    for (int i = 0, n = p->FamilyCount(); i < n; ++i)
        if (TMyData* family = p->GetFamily(i); family && FamilyBookPlaceMatches(family, o))
            return true;
    return false;
}

QString FamilyBookKey(TPerson* p)
{
    QString key = GetSortSurname(p, QString());
    if (key.isEmpty())
        key = p->GetDisplaySurname();
    return key;
}

QString SurnameLineKey(TPerson* p) { return GetSortSurname(p, p->GetDisplaySurname()); }

bool IsDeadEnough(TPerson* p, const TFamilyBookOptions& o) { return !o.Datenschutz || IsDeadLongEnoughPerson(p); }

bool HiddenByPrivacy(TPerson* p, const TFamilyBookOptions& o) { return o.NoPrintPrivacy && p->IsPrivate(); }

// The earliest and latest date keys of the book's dated events.  Parsing
// every date of a million persons takes seconds, so a plain Gregorian date
// whose year lies strictly between the two found so far is passed over
// unparsed: it can be neither.
struct TFamilyBookPeriod {
    QString Early, Late;
    QSet<const TMyData*> Seen;
    static int PlainYear(const QString& date)
    {
        if (date.contains(u'@') || date.contains(QStringLiteral("BC"), Qt::CaseInsensitive) ||
            date.contains(QStringLiteral("B.C"), Qt::CaseInsensitive))
            return -1;  // calendar escapes and years before Christ: parse them
        int run = 0, value = 0;
        for (QChar c : date) {
            if (c.isDigit()) {
                ++run;
                value = value * 10 + c.digitValue();
                continue;
            }
            if (run == 4)
                return value;
            run = value = 0;
        }
        return run == 4 ? value : -1;
    }
    void Add(const TMyData* record)
    {
        if (!record || Seen.contains(record))
            return;
        Seen.insert(record);
        const bool bounded = Early.startsWith(u'/') && Late.startsWith(u'/') && Early.at(1) == u'2';
        const int earlyYear = bounded ? Early.mid(2, 4).toInt() : 0;
        const int lateYear = bounded ? Late.mid(2, 4).toInt() : 0;
        for (const auto& e : record->Children()) {
            const TMyData* line = e.Node.get();
            if (!line || !IsEvent(line))
                continue;
            const TMyData* date = line->FindChild(u"DATE");
            if (!date || date->GetValue().isEmpty())
                continue;
            if (bounded) {
                const int year = PlainYear(date->GetValue());
                if (year > earlyYear && year < lateYear)
                    continue;
            }
            const QString key = GetDateSortKey(date->GetValue());
            if (key.size() < 6)
                continue;
            if (Early.isEmpty() || key < Early)
                Early = key;
            if (Late.isEmpty() || key > Late)
                Late = key;
        }
    }
    static QString Year(const QString& key)
    {
        if (key.isEmpty())
            return QString();
        return QString::number(key.mid(2, 4).toInt());
    }
};

}  // namespace

TFamilyBook CollectFamilyBook(const TFamilyBookOptions& o)
{
    TFamilyBook book;
    ResetPersonWorkFields();
    book.IsVillageBook = !o.Place.isEmpty() && o.Name.isEmpty();
    std::vector<TFamilyBookCandidate> candidates;
    QSet<TPerson*> inCandidates;
    auto addCandidate = [&](TPerson* p, const QString& key) {
        candidates.push_back({JoinWithComma(key, p->GetGivenNames()), p});
        inCandidates.insert(p);
        p->Visited = 1;
    };
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        const QString key = FamilyBookKey(p);
        if (!o.Place.isEmpty() && !PersonPlaceMatches(p, o))
            continue;
        if (!o.Name.isEmpty() && !MatchesTextFilter(key, o.Name, o.NameOption))
            continue;
        if (HiddenByPrivacy(p, o) || !IsDeadEnough(p, o))
            continue;
        addCandidate(p, key);
    }
    if (candidates.empty())
        return book;

    if (!o.Place.isEmpty()) {
        // Ancestors without any place stay with their descendants from the
        // place: the father's line first, the mother only when the father
        // was added.  Kept on a work list: lines can be thousands deep.
        auto addUnplaced = [&](TPerson* p) {
            if (!p || p->Visited != 0 || HiddenByPrivacy(p, o) || !p->HasNoPlace())
                return false;
            addCandidate(p, FamilyBookKey(p));
            return true;
        };
        auto addUnplacedParents = [&](TPerson* start) {
            struct Frame {
                TPerson* Person;
                int Stage;  // 0 father next, 1 mother next, 2 done
            };
            std::vector<Frame> stack{{start, 0}};
            while (!stack.empty()) {
                Frame& f = stack.back();
                if (f.Stage == 0) {
                    f.Stage = 1;
                    TPerson* father = f.Person->GetFather();
                    if (addUnplaced(father))
                        stack.push_back({father, 0});
                    else
                        f.Stage = 2;
                } else if (f.Stage == 1) {
                    f.Stage = 2;
                    TPerson* mother = f.Person->GetMother();
                    if (addUnplaced(mother))
                        stack.push_back({mother, 0});
                } else {
                    stack.pop_back();
                }
            }
        };
        for (size_t i = candidates.size(); i-- > 0;) {
            TPerson* p = candidates[i].Person;
            addUnplacedParents(p);
            if (p->GetSex() == 2 && CountListedPartners(p) < p->FamilyCount()) {
                for (int f = 0, n = p->FamilyCount(); f < n; ++f) {
                    TPerson* partner = p->GetSpouse(f);
                    if (partner && partner->Visited == 0 && !inCandidates.contains(partner))
                        addCandidate(partner, FamilyBookKey(partner));
                }
            }
        }
    }

    {
        // Collation keys once per candidate: a million locale comparisons
        // in the sort would take seconds.
        std::vector<std::pair<QCollatorSortKey, size_t>> order;
        order.reserve(candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i)
            order.emplace_back(LocaleSortKey(candidates[i].Key), i);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        std::vector<TFamilyBookCandidate> sorted;
        sorted.reserve(candidates.size());
        for (const auto& o : order)
            sorted.push_back(std::move(candidates[o.second]));
        candidates = std::move(sorted);
    }

    std::deque<TPerson*> queue;
    QHash<TPerson*, int> queued;  // how often each person waits in the queue
    QSet<TPerson*> heads;
    QSet<TMyData*> familiesQueued;
    TFamilyBookPeriod period;
    auto allFamiliesQueued = [&](TPerson* p) {
        for (int i = 0, n = p->FamilyCount(); i < n; ++i)
            if (TMyData* f = p->GetFamily(i); f && !familiesQueued.contains(f))
                return false;
        return true;
    };
    auto enqueue = [&](TPerson* p) {
        queue.push_back(p);
        ++queued[p];
    };
    for (const TFamilyBookCandidate& c : candidates) {
        TPerson* start = c.Person;
        if (start->Visited != 1)
            continue;
        if (o.Sorting == 1) {
            for (int step = 0; step < 100; ++step) {
                TPerson* parent = start->GetFather();
                if (!parent)
                    parent = start->GetMother();
                if (!parent || parent->Visited == 0 || SurnameLineKey(parent) != SurnameLineKey(start))
                    break;
                start = parent;
            }
        }
        if ((start->GetSex() == 1 || start->FamilyCount() == 0 || start->PartnerCount() < start->FamilyCount()) &&
            !queued.contains(start) && !heads.contains(start))
            enqueue(start);
        while (!queue.empty()) {
            TPerson* x = queue.front();
            queue.pop_front();
            if (auto it = queued.find(x); it != queued.end() && --it.value() == 0)
                queued.erase(it);
            const int familyCount = x->FamilyCount();
            if (!heads.contains(x)) {
                const bool describedElsewhere = (x->GetSex() != 1 || familyCount == 0) &&
                                                CountListedChildrenWith(x, nullptr) == 0 &&
                                                (CountListedParents(x) > 0 || CountListedPartners(x) > 0);
                if (!describedElsewhere && IsDeadEnough(x, o)) {
                    heads.insert(x);
                    book.Heads << x;
                    if (!HiddenByPrivacy(x, o))
                        period.Add(x->Data);
                    for (int i = 0; i < familyCount; ++i) {
                        TMyData* family = x->GetFamily(i);
                        TPerson* partner = x->GetSpouse(i);
                        if (partner && !HiddenByPrivacy(partner, o) && IsDeadEnough(partner, o))
                            period.Add(partner->Data);
                        if (family && !familiesQueued.contains(family) && !HiddenByPrivacy(x, o) &&
                            IsFamilyHeadedBy(family, x))
                            period.Add(family);
                    }
                }
            }
            if (familyCount == 0 && x->ChildCount() == 0) {
                if (!x->GetParentFamily()) {
                    book.Families << TFamilyBookFamily{nullptr, x};
                }
                continue;
            }
            for (int i = 0; i < familyCount; ++i) {
                TMyData* family = x->GetFamily(i);
                if (family && !familiesQueued.contains(family) && IsFamilyHeadedBy(family, x)) {
                    familiesQueued.insert(family);
                    book.Families << TFamilyBookFamily{family, nullptr};
                }
            }
            x->Visited = 2;
            for (int i = 0; i < familyCount; ++i)
                if (TPerson* partner = x->GetSpouse(i); partner && allFamiliesQueued(partner))
                    partner->Visited = 2;
            if (o.Sorting == 1) {
                const QString surname = x->GetDisplaySurname();
                for (int i = 0; i < familyCount; ++i) {
                    TMyData* family = x->GetFamily(i);
                    if (!family)
                        continue;
                    for (int j = 0, m = FamilyChildCount(family); j < m; ++j) {
                        TPerson* child = GetFamilyChild(family, j);
                        if (child && child->Visited == 1 && child->GetDisplaySurname() == surname &&
                            HeadsAnyFamily(child) && IsDeadEnough(child, o))
                            enqueue(child);
                    }
                }
            }
        }
    }
    book.StartYear = TFamilyBookPeriod::Year(period.Early);
    book.EndYear = TFamilyBookPeriod::Year(period.Late);

    // Entry numbers: the head's place (partners without their own get the
    // head's when the entry is written).
    ResetPersonWorkFields();
    for (qsizetype i = 0; i < book.Heads.size(); ++i)
        SetBookEntryNumber(book.Heads[i], qint32(i + 1));
    return book;
}

}  // namespace wzk
