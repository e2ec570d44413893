/*
 * Builds a family book from the person records and writes it into a document. CreateFamilyBook
 * reads the options and lets CollectFamilyBook choose the persons by place, name and privacy,
 * order them and decide who heads an entry; a head's position plus one is the entry number. It
 * then hands callbacks to RunBookBuild, and the data part writes the place chapter, one entry per
 * head, and the indexes that were filled along the way. The steps share state kept outside their
 * parameters: Visited while collecting, entry numbers and Mark2 on families while writing, line
 * marks within one text, and global pointers to the index lists. So numbers and Mark2 must be set
 * before the first entry is written, and the indexes come last.
 */
#include "books/FamilyBook.h"

#include "base/Coordinates.h"
#include "base/TextCompare.h"
#include "services/InterfaceCollation.h"
#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookOptions.h"
#include "books/BookPictures.h"
#include "books/BookIndexEntries.h"
#include "books/BookNumbering.h"
#include "books/EventsBlock.h"
#include "base/FileNames.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/FactLabels.h"
#include "core/Godparents.h"
#include "core/Media.h"
#include "core/Names.h"
#include "core/RecordRenderer.h"
#include "core/RecordTexts.h"
#include "core/TagInfo.h"
#include "core/ValueTexts.h"
#include "base/StringList.h"
#include "base/TextUtils.h"
#include "render/BookIndex.h"
#include "settings/BookMarkup.h"
#include "core/Family.h"
#include "core/LifeDates.h"
#include "core/NodeSearch.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "core/PlaceIndex.h"
#include "core/MyData.h"
#include "core/NameIndex.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Privacy.h"
#include "dates/DateSortKey.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/FilterTexts.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace wzk {

// Copies the filter and privacy settings out of the global options, so that one collection works
// on one fixed set of values. The writing functions further down still read Options() directly,
// for example FBDatenschutz in HiddenPerson.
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

// The village title is used for a place filter without a name filter, the same case that sets
// IsVillageBook in CollectFamilyBook; change both together. With Name "Meyer" and Place "Ulm" the
// first branch runs and the title is the family book word, "Meyer", the word for "In" and "Ulm".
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

// Without a HUSB line whoever is asked about counts as the head, so callers pass a family of that
// person's own list. With a HUSB line the person must be the very one GetHusband returns. A null
// family has no head.
bool IsFamilyHeadedBy(const TMyData* family, const TPerson* person)
{
    if (!family)
        return false;
    const TMyData* husb = family->FindChild(u"HUSB");
    return !husb || GetHusband(family) == person;
}

// True for a woman too, when one of her families has no HUSB line. CollectFamilyBook asks this
// before it queues a child to follow in the same surname line.
bool HeadsAnyFamily(TPerson* person)
{
    if (!person)
        return false;
    for (int i = 0, n = person->FamilyCount(); i < n; ++i)
        if (IsFamilyHeadedBy(person->GetFamily(i), person))
            return true;
    return false;
}

// Listed means Visited is not 0: 1 for a chosen person, 2 for one already dealt with. The result
// is 0 to 2 and has a meaning while CollectFamilyBook runs, since that is where these values are
// set.
int CountListedParents(TPerson* person)
{
    if (!person)
        return 0;
    int n = 0;
    for (TPerson* parent : {person->GetFather(), person->GetMother()})
        n += parent && parent->Visited != 0;
    return n;
}

// Counts by family, not by person: a partner of two families counts twice. That lets callers
// compare the result with FamilyCount. With two families and one listed partner 1 < 2 holds, so
// one family has no partner in the book.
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

// A null partner is a valid question: it picks the families in which GetSpouse gives nobody.
// CollectFamilyBook uses it to find children who could appear under this person alone, as no
// partner's entry can show them.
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
    // The surname key joined with the given names. It serves the sorting of the candidates; the
    // name filter is tested on the surname part before the two are joined.
    QString Key;
    TPerson* Person = nullptr;
};

// Searches the record to its full depth for a PLAC line that fits the filter, with a stack of its
// own instead of recursion. The order of the visit does not matter, as the first match ends the
// search. The root must not be null; empty child slots are passed over.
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

// A person belongs to the place through the own record or through a family. Someone whose record
// names other places still gets in when, say, the marriage took place there.
bool PersonPlaceMatches(TPerson* p, const TFamilyBookOptions& o)
{
    if (FamilyBookPlaceMatches(p->Data, o))
        return true;
    for (int i = 0, n = p->FamilyCount(); i < n; ++i)
        if (TMyData* family = p->GetFamily(i); family && FamilyBookPlaceMatches(family, o))
            return true;
    return false;
}

// Falls back to the display surname when GetSortSurname gives nothing. The same key is tested
// against the name filter and used for the order, so a person is found under the name by which he
// is sorted.
QString FamilyBookKey(TPerson* p)
{
    QString key = GetSortSurname(p, QString());
    if (key.isEmpty())
        key = p->GetDisplaySurname();
    return key;
}

// Used to compare parent and child when a surname line is followed upwards, where both sides must
// be built the same way.
QString SurnameLineKey(TPerson* p) { return GetSortSurname(p, p->GetDisplaySurname()); }

// Without Datenschutz everybody passes. This test is separate from HiddenByPrivacy, which depends
// on another option and on the person's own private mark; the first choice of candidates asks for
// both.
bool IsDeadEnough(TPerson* p, const TFamilyBookOptions& o) { return !o.Datenschutz || IsDeadLongEnoughPerson(p); }

bool HiddenByPrivacy(TPerson* p, const TFamilyBookOptions& o) { return o.NoPrintPrivacy && p->IsPrivate(); }

// The earliest and latest date keys of the book's dated events.  Parsing
// every date of a million persons takes seconds, so a plain Gregorian date
// whose year lies strictly between the two found so far is passed over
// unparsed: it can be neither.
struct TFamilyBookPeriod {
    // Sort keys compared as plain text. The first two characters are a prefix, and the year stands
    // in the four characters after it, so "/21850" followed by more text means the year 1850. Both
    // are empty until the first usable date, which sets both.
    QString Early, Late;
    // Records already scanned. A person or family can be reached from several heads; scanning it
    // again would cost time and change nothing.
    QSet<const TMyData*> Seen;
    // Returns the first run of exactly four digits, or -1 when the date has to be parsed. "12 MAR
    // 1850" has a run of 2, which is dropped at the blank, then a run of 4 that gives 1850. Five
    // digits in a row are no year here.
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
        // A year at the very end of the text has no character after it that could close the run,
        // so it is tested once more after the loop.
        return run == 4 ? value : -1;
    }
    void Add(const TMyData* record)
    {
        if (!record || Seen.contains(record))
            return;
        Seen.insert(record);
        // The limits are taken once per record, before its lines are read. Early can only fall and
        // Late can only rise meanwhile, so the older limits skip fewer dates, never too many.
        // at(1) is valid because stored keys have at least six characters.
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
                // Both comparisons are strict. With limits 1700 and 1900 a date of 1850 is
                // skipped, but one of 1700 is parsed, as its month or day may still come before
                // the earliest key. The -1 of PlainYear fails the first comparison and so leads to
                // parsing.
                if (year > earlyYear && year < lateYear)
                    continue;
            }
            // A date without a year ("10 JAN") has the year 0000 in its key
            // and says nothing about the period.
            const QString key = GetDateSortKey(date->GetValue());
            if (key.size() < 6 || QStringView(key).mid(2, 4) == u"0000")
                continue;
            if (Early.isEmpty() || key < Early)
                Early = key;
            if (Late.isEmpty() || key > Late)
                Late = key;
        }
    }
    // The conversion to a number and back drops leading zeros: "0987" becomes "987". An empty key
    // stays empty, which the title page takes as a year not known.
    static QString Year(const QString& key)
    {
        if (key.isEmpty())
            return QString();
        return QString::number(key.mid(2, 4).toInt());
    }
};

}  // namespace

// Works in phases: filter the persons, add relatives for a place book, sort, then walk the
// candidates to find heads and families. Visited carries the state: 0 not listed, 1 listed, 2
// dealt with. The work fields are reset at the start, so that no value of an earlier run counts,
// and again at the end before the entry numbers are set.
TFamilyBook CollectFamilyBook(const TFamilyBookOptions& o)
{
    TFamilyBook book;
    ResetPersonWorkFields();
    book.IsVillageBook = !o.Place.isEmpty() && o.Name.isEmpty();
    std::vector<TFamilyBookCandidate> candidates;
    QSet<TPerson*> inCandidates;
    // Sets Visited at once, not after the loop, because the counting functions and the search for
    // ancestors use it to see who is listed already.
    auto addCandidate = [&](TPerson* p, const QString& key) {
        candidates.push_back({JoinWithComma(key, p->GetGivenNames()), p});
        inCandidates.insert(p);
        p->Visited = 1;
    };
    // An empty filter lets everybody through; filters that are set must both match. Privacy is
    // tested last, after the place and the name.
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
    // Without candidates the result has no heads, which CreateFamilyBook reports as nobody found.
    if (candidates.empty())
        return book;

    if (!o.Place.isEmpty()) {
        // Ancestors without any place stay with their descendants from the
        // place: the father's line first, the mother only when the father
        // was added.  Kept on a work list: lines can be thousands deep.
        auto addUnplaced = [&](TPerson* p) {
            // The test of Visited refuses a person who is listed already, so shared ancestors are
            // not entered twice and the walk ends even if the parent links form a circle. The name
            // filter is not asked again for these ancestors.
            if (!p || p->Visited != 0 || HiddenByPrivacy(p, o) || !p->HasNoPlace())
                return false;
            addCandidate(p, FamilyBookKey(p));
            return true;
        };
        auto addUnplacedParents = [&](TPerson* start) {
            struct Frame {
                TPerson* Person = nullptr;
                int Stage;  // 0 father next, 1 mother next, 2 done
            };
            std::vector<Frame> stack{{start, 0}};
            while (!stack.empty()) {
                Frame& f = stack.back();
                if (f.Stage == 0) {
                    // The stage is set before push_back, because that call can move the vector's
                    // contents and leave the reference f dangling. After a father was added, his
                    // whole line is worked off first; then this frame is on top again at stage 1
                    // and the mother is tried. If the father was refused, stage 2 follows and the
                    // mother is passed over.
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
        // Counts down by index, starting from the size before the loop. addCandidate appends to
        // this very vector, which would invalidate iterators; the persons added here lie behind
        // the start and are not visited again by this loop.
        for (size_t i = candidates.size(); i-- > 0;) {
            TPerson* p = candidates[i].Person;
            addUnplacedParents(p);
            // A woman's families are written in the entries of her partners, so partners not yet
            // listed are taken in even if they do not fit the place. With two families and one
            // listed partner 1 < 2 holds and the other partner is added. A family without a known
            // partner adds nobody.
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
        // Collation keys once per candidate: a million comparisons in the
        // sort would take seconds.  The interface language's order, not the
        // process locale's.
        std::vector<std::pair<QCollatorSortKey, size_t>> order;
        order.reserve(candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i)
            order.emplace_back(InterfaceSortKey(candidates[i].Key), i);
        // Stable, so candidates with equal keys keep the order in which they were found and the
        // book comes out the same each time.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        std::vector<TFamilyBookCandidate> sorted;
        sorted.reserve(candidates.size());
        // Within this loop o is an entry of the order list and hides the options of the same name.
        // The moved entries are left without their contents, which is why the vector is replaced
        // right after.
        for (const auto& o : order)
            sorted.push_back(std::move(candidates[o.second]));
        candidates = std::move(sorted);
    }

    std::deque<TPerson*> queue;
    // A count and not a set, because enqueue does not check for repeats: a child can be put in the
    // queue again while it still waits there.
    QHash<TPerson*, int> queued;  // how often each person waits in the queue
    // The same persons as in book.Heads, kept as a set for quick lookup; the list in the book
    // keeps the order that gives the numbers.
    QSet<TPerson*> heads;
    // Families already entered in book.Families. They are entered once, by the person who heads
    // them.
    QSet<TMyData*> familiesQueued;
    TFamilyBookPeriod period;
    // Families that are null do not count as open, and a person without families yields true. A
    // woman with a second family not yet entered yields false and so keeps her turn in the
    // candidate loop.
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
    // Follows the sorted order, but a candidate set to 2 by an earlier walk is skipped. Each start
    // is worked off with all that it queues before the next candidate has its turn.
    for (const TFamilyBookCandidate& c : candidates) {
        TPerson* start = c.Person;
        if (start->Visited != 1)
            continue;
        // With this sorting a line starts at its oldest listed member. If a son, his father and
        // his grandfather are all listed under the same surname, the walk starts at the
        // grandfather. The mother is followed only when there is no father at all. The limit of
        // 100 steps ends the climb should the parent links run in a circle.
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
        // "Fewer partners than families": partners in the book, so that a
        // woman whose husband is not in it gets an entry of her own.
        if ((start->GetSex() == 1 || start->FamilyCount() == 0 || CountListedPartners(start) < start->FamilyCount()) &&
            !queued.contains(start) && !heads.contains(start))
            enqueue(start);
        while (!queue.empty()) {
            TPerson* x = queue.front();
            queue.pop_front();
            // The mark goes when the last waiting place of this person is used up, so
            // queued.contains tells truly whether someone still waits.
            if (auto it = queued.find(x); it != queued.end() && --it.value() == 0)
                queued.erase(it);
            const int familyCount = x->FamilyCount();
            if (!heads.contains(x)) {
                // Such a person appears as child or partner in another entry and needs none of
                // their own. A listed father's unmarried daughter has no families, no children
                // with an unknown partner and one listed parent, so she gets no entry. A man with
                // a family fails the first condition and goes on to have his own.
                const bool describedElsewhere = (x->GetSex() != 1 || familyCount == 0) &&
                                                CountListedChildrenWith(x, nullptr) == 0 &&
                                                (CountListedParents(x) > 0 || CountListedPartners(x) > 0);
                if (!describedElsewhere && IsDeadEnough(x, o)) {
                    // The position in this list becomes the entry number. A head hidden by privacy
                    // keeps the place in the list, but the dates in that record do not count for
                    // the period on the title page.
                    heads.insert(x);
                    book.Heads << x;
                    if (!HiddenByPrivacy(x, o))
                        period.Add(x->Data);
                    // The partner's dates count if the partner may be shown; the family's dates
                    // count when this person heads it and it was not entered before. This must run
                    // before the loop that fills familiesQueued below, or the test would turn
                    // these families away.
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
            // Nothing leads on from a person without families and children, so the walk stops
            // here. An entry in Families is made if there is no parent family that could stand for
            // this person.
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
            // Done with this person: the candidate loop will pass over them. The partners follow
            // only when all their families are entered, since a partner with another family may
            // still need an entry for it.
            x->Visited = 2;
            for (int i = 0; i < familyCount; ++i)
                if (TPerson* partner = x->GetSpouse(i); partner && allFamiliesQueued(partner))
                    partner->Visited = 2;
            // Children of the same surname who head a family join the end of the queue. The line
            // is therefore written generation by generation, before the next candidate: father,
            // then his sons, then the grandsons. Visited must be 1, so children not listed or
            // already dealt with are left out.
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
    // Numbers start at 1, as 0 is what the writing code takes for a person without an entry.
    for (qsizetype i = 0; i < book.Heads.size(); ++i)
        SetBookEntryNumber(book.Heads[i], qint32(i + 1));
    return book;
}

}  // namespace wzk

// ---- writing -------------------------------------------------------------------------------

namespace wzk {

// Tells whether two names differ less than the letters put after them. For "Meyer" and "meyer" the
// endings decide, and swapping them turns the result round: same group. For "Meyer" and "Schulz"
// the names decide both times with the same result: different groups. Commas in the names are
// replaced first, so that the added comma is the one separator.
bool IsSameSurnameGroup(const QString& a, const QString& b)
{
    QString x = a, y = b;
    x.replace(u',', u'x');
    y.replace(u',', u'x');
    const int one = CompareInterfaceNoCase(x + QStringLiteral(", a"), y + QStringLiteral(", z"));
    const int two = CompareInterfaceNoCase(x + QStringLiteral(", z"), y + QStringLiteral(", a"));
    return one != two;
}

// Sorts by a copy with a blank before the first colon, "Meyer:Anna" as "Meyer :Anna", so that the
// name part ends in the same way for each line that has a colon. The lines themselves come back
// unchanged, because WriteFamilyBookIndex looks up the entry numbers by the exact line.
void SortIndexLines(QStringList& lines)
{
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        QString spaced = line;
        const qsizetype colon = spaced.indexOf(u':');
        if (colon >= 0)
            spaced.insert(colon, u' ');
        keyed.emplace_back(InterfaceSortKey(spaced), line);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    lines.clear();
    for (auto& k : keyed)
        lines << std::move(k.second);
}

namespace {

const QString kNormalStyle = QStringLiteral("Normal");

// The index of persons married into the families, while a family book is
// written.
TBookIndexList* FamilyBookMarriedList = nullptr;

// While this rule applies, sources stand in the text and the pictures of persons and families are
// left out; the pictures of the place chapter do not depend on it.
bool Typical() { return VillageBookRuleApplies(); }

// Null counts as not private. WriteFamilyBookEntry relies on this when a family has no known
// partner.
bool PrivateUnderPrint(const TPerson* p) { return p && Options().NoPrintPrivacy && p->IsPrivate(); }

// Private under the print privacy, or (with the family book's privacy) not
// dead long enough.
bool HiddenPerson(TPerson* p)
{
    return p && (PrivateUnderPrint(p) || (Options().FBDatenschutz && !IsDeadLongEnoughPerson(p)));
}

// Sources are written out in the text instead of numbered citations.
bool SourcesInline(TBookSourceList* sources)
{
    // Null is a normal value here: CreateFamilyBook makes no source list when sources are off or
    // under the village book rule. Callers that get false may therefore use the list.
    return Typical() || !Options().BookSourceIndex || !sources;
}

// A record text as a book remark: control characters as blanks, backslashes
// doubled (they would read as codes), line breaks by the option.
QString RemarkText(const QString& text) { return ReplaceNewlinesIfOption(DoubleBackslashes(ControlCharsToSpaces(text))); }

QString NotesRemark(const TMyData* node) { return Options().ListNotes ? RemarkText(GetNotesText(node)) : QString(); }

// Empty when sources are switched off, so callers can join the result to a remark without asking
// for the option themselves.
QString InlineSourcesRemark(const TMyData* node)
{
    return Options().ListSources ? PrefixWithKeyText(QStringLiteral("SOUR"), RemarkText(GetSourcesText(node)))
                                 : QString();
}

// A remark after a text: in italics with FBItalic, else in parentheses.  The
// remark is book markup already (its data escaped), so it is not escaped
// again.
QString AppendRemark(const QString& text, const QString& remark, const QString& parenthesesGlue = QStringLiteral(" "))
{
    // Without this return an empty remark would leave a pair of empty parentheses in the text.
    if (remark.isEmpty())
        return text;
    // The italic form has parentheses as well, unless the remark already starts with one, and
    // joins with a blank. The glue passed in takes effect in the other form alone.
    if (Options().FBItalic)
        return JoinWithSpace(text, QStringLiteral("\\I") + (remark.startsWith(u'(') ? remark : Parenthesize(remark)) +
                                       QStringLiteral("\\i"));
    return JoinNonEmpty(text, Parenthesize(remark), parenthesesGlue);
}

// The lines of a record not yet marked that are events of level 1 or less,
// ordered by the fact order, the tag, then the date.
QList<TMyData*> DatedEventsOf(const TMyData* record, bool noPrivate)
{
    // Lines without a date are included as well; their sort text comes from an empty date. Marked
    // lines are left out, which is how lines written earlier are kept from coming twice, so the
    // caller must clear old marks first. The result points into the record and owns nothing.
    TStringList list;
    for (const auto& e : record->Children()) {
        TMyData* line = e.Node.get();
        if (!line || line->IsMarked() || !IsEvent(line) || (noPrivate && IsPrivate(line)))
            continue;
        // Name, sex and reference number are no part of the sentences about events. A DIV line
        // counts only when IsDivorceLine accepts it.
        const QString tag = line->GetTag();
        if (tag == u"NAME" || tag == u"SEX" || tag == u"REFN" || (tag == u"DIV" && !IsDivorceLine(line)))
            continue;
        list.AddObject(GetDateSortKey(line->GetValueByPath(u"DATE")), line);
    }
    list.CustomSort(&CompareFactsByOrderThenTag);
    QList<TMyData*> out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.ObjectAs<TMyData>(i);
    return out;
}

// The name index entries of a person (a second under the birth name with
// the family name mode 2 and a married name).
void AddNameIndexEntries(TPerson* p, int entry)
{
    // The list pointer is null outside the data part and when the index is switched off; private
    // persons leave no trace in the index.
    if (Options().BookNameIndex == 0 || !BookNameIndexList || PrivateUnderPrint(p))
        return;
    for (const QString& text : PersonNameIndexTexts(p))
        AddFamilyBookIndexEntry(BookNameIndexList, text, TFamId(entry));
}

// For a partner with a married name in family name mode 2 a second entry under the birth name is
// wanted. GetPersonIndexTextEx takes the mode from the global options, so it is set to 0 for one
// call and put back. Do not return between the two assignments, or the rest of the book would be
// written in the wrong mode.
void AddMarriedIndexEntries(TPerson* p, int entry)
{
    TOptions& o = Options();
    if (o.FBMarriedIndex == 0 || !FamilyBookMarriedList)
        return;
    AddFamilyBookIndexEntry(FamilyBookMarriedList, GetPersonIndexTextEx(p, true, o.FBMarriedIndex), TFamId(entry));
    if (o.FamilyNameMode == 2 && !p->GetMarriedName().isEmpty()) {
        o.FamilyNameMode = 0;
        const QString birthName = GetPersonIndexTextEx(p, true, o.FBMarriedIndex);
        o.FamilyNameMode = 2;
        AddFamilyBookIndexEntry(FamilyBookMarriedList, birthName, TFamId(entry));
    }
}

// Counts the partners or, with false, the children of all families who have an entry number. As
// heads are numbered before writing starts, persons whose entry comes later in the book count too.
int CountNumbered(TPerson* p, bool partners)
{
    int n = 0;
    for (int i = 0, c = p->FamilyCount(); i < c; ++i) {
        if (partners) {
            TPerson* partner = p->GetSpouse(i);
            n += partner && BookEntryNumber(partner) > 0;
            continue;
        }
        TMyData* family = p->GetFamily(i);
        for (int j = 0; family && j < FamilyChildCount(family); ++j) {
            TPerson* child = GetFamilyChild(family, j);
            n += child && BookEntryNumber(child) > 0;
        }
    }
    return n;
}

// Half the print font size: the top margin of the first row of a block of
// rows.
double BlockTopMargin()
{
    // Accepts a decimal comma: "10,5" is read as 10.5 and gives 5.25. A size that cannot be read
    // counts as 10 and gives 5.
    bool ok = false;
    const double size = Options().PrintFontSize.trimmed().replace(u',', u'.').toDouble(&ok);
    return (ok ? size : 10.0) / 2.0;
}

// The table of one entry and the rows as they are written.
class EntryTable {
public:
    // The table has five columns: 0 for the entry number, 1 for the number of a child, 2 to 4 for
    // text and pictures. Texts of persons and families start in column 1, those of children in
    // column 2. m_table is null before New runs, so the first call of Done has nothing to do.
    EntryTable(TAXWLogDocEditor* doc, double numberWidth, double childWidth)
        : m_doc(doc), m_numberWidth(numberWidth), m_childWidth(childWidth)
    {
        New();
    }
    // Finishes the last table of the entry, which no further call of New would do. The table
    // itself stays in the document.
    ~EntryTable() { Done(); }
    // The next row opens a table of its own; a table is made only with its
    // first row, as a table without rows is no valid document part.
    void New()
    {
        Done();
        m_table = nullptr;
    }
    // Null until the first row after construction or New. Use this and LastRow only after a call
    // that has added a row.
    TAXWTable* Table() const { return m_table; }
    int LastRow() const { return m_table->RowCount() - 1; }
    // A row whose cells from `from` to `to` are merged, its text in the
    // normal style.
    TAXWTableCell* TextRow(int from, const QString& text, double topMargin = 0, int to = 4)
    {
        AddRow();
        // Cells are addressed by column, then row. If the merge yields no cell, the text goes into
        // the first cell of the range. The cell is returned so that the caller can adjust it
        // further, as is done for the rows of children.
        const int row = LastRow();
        TAXWTableCell* cell = m_table->MergeCells(from, row, to, row);
        if (!cell)
            cell = m_table->GetCells(from, row);
        if (topMargin > 0)
            cell->Props().MargTop = topMargin;
        TAXWLogPara* para = cell->Paras().Last();
        para->PAPX().Style = kNormalStyle;
        para->AppendFormattedText(text);
        return cell;
    }
    // The row of the head or a partner: the text, and in the last column
    // the person's primary picture when it is shown and its file is there.
    void PersonRow(const QString& text, TPerson* p, bool pictureShown)
    {
        // The picture is settled before the row is made, because it decides how far the text
        // reaches: columns 1 to 4 without a picture, 1 to 3 with one. A document or ignored medium
        // is not used as a picture.
        const TOptions& o = Options();
        QString picture;
        if (pictureShown && !Typical() && o.BookShowPics > 0 && !PrivateUnderPrint(p)) {
            const int i = p->PrimaryPictureIndex();
            if (i >= 0 && !IsDocumentOrIgnoredAt(p, i))
                picture = BookPictureFileIfUsable(m_doc, p->GetMediaPath(i));
        }
        if (picture.isEmpty()) {
            TextRow(1, text);
            return;
        }
        TextRow(1, text, 0, 3);
        const TAXWSEP& sep = m_doc->SEP;
        // The side is the shorter extent of the text area divided by 5.5: an area of 495 by 700
        // gives 90. It serves both as the column's width and as the picture's size.
        const int size = int(std::lround(std::min(sep.ClientHeight(), sep.ClientWidth()) / 5.5));
        m_table->SetColWidth(4, size);
        // The picture's cell follows the merged text cell.
        TAXWTableCell* cell = m_table->GetCells(2, LastRow());
        if (!cell)
            return;
        TAXWLogPara* para = cell->Paras().Last();
        para->PAPX().SpaceAfter = 0;
        InsertPictureFile(para, picture, size, o.BookProfilePicSquare);
    }
    // Two pictures to a row, each in half of what the number column leaves.
    void PictureRows(const std::vector<TBookPictureItem>& pictures, double topMargin)
    {
        if (pictures.empty())
            return;
        // With a text width of 495 and a number column of 25 each picture gets 235. Three pictures
        // make (3 + 1) / 2 = 2 rows, the last cell staying empty.
        const double half = (m_doc->SEP.ClientWidth() - m_numberWidth) / 2;
        const size_t rows = (pictures.size() + 1) / 2;
        size_t next = 0;
        for (size_t q = 0; q < rows; ++q) {
            AddRow();
            const int row = LastRow();
            // The right pair is merged first. A merge renumbers the cells after it, so merging
            // columns 1 and 2 first would shift the columns 3 and 4 meant here. Afterwards the two
            // halves are cells 1 and 2.
            m_table->MergeCells(3, row, 4, row);
            m_table->MergeCells(1, row, 2, row);
            for (int j = 0; j < 2; ++j) {
                TAXWTableCell* cell = m_table->GetCells(1 + j, row);
                if (!cell)
                    continue;
                cell->Props().FWidthType = atwtPoints;
                cell->Props().FWidth = half;
                if (q == 0)
                    cell->Props().MargTop = topMargin;
                TAXWLogPara* para = cell->Paras().Last();
                para->PAPX().Alignment = axptaCenter;
                // Tested after the width and margin are set, so that the empty cell of an odd last
                // row still takes up its half.
                if (next >= pictures.size())
                    continue;
                TMyData* n = pictures[next++].Node;
                TMyData* media = BookMediaRecordOf(n);
                if (media)
                    InsertPictureFile(para, ResolveMediaPath(media), int(half), false);
                para->PAPX().Alignment = axptaCenter;  // the picture's own placing is right-aligned
                const QString caption = BookPictureCaption(n);
                if (!caption.isEmpty()) {
                    para->AppendBreak(acrbtLineBreak);
                    para->AppendPlainText(caption);
                    para->PAPX().Style = QStringLiteral("ZQTable");
                }
            }
        }
    }
    // The pictures of a person beside the profile picture.
    void PersonPictureRows(TPerson* p, double topMargin)
    {
        const TOptions& o = Options();
        QString excluded;
        // The path of the profile picture is passed on as the one to leave out, since PersonRow
        // has shown it beside the text. It stays empty, and nothing is left out, when there is no
        // such picture or it is a document or ignored.
        if (o.BookProfileNotDoubled) {
            const int i = p->PrimaryPictureIndex();
            if (i >= 0 && !IsDocumentOrIgnoredAt(p, i))
                excluded = p->GetMediaPath(i);
        }
        PictureRows(CollectBookPictures(m_doc, p->Data, o.BookShowPics, excluded), topMargin);
    }

private:
    void AddRow()
    {
        // The table is made here and not in New, so that it stands in the document where its first
        // row is written, below anything added in between, such as a family tree.
        if (!m_table) {
            m_table = m_doc->Paras.AddTable(5, 0);
            TAXWTAPX& t = m_table->TAPX();
            t.CellMargLeft = t.CellMargRight = t.CellMargTop = t.CellMargBottom = 0;
            m_table->SetColWidth(0, m_numberWidth);
            m_table->SetColWidth(1, m_childWidth);
        }
        m_table->AddRows(5, 1);
    }
    // A finished table's cells share their equal properties; it is kept
    // frozen (a book has one for every entry).
    void Done()
    {
        // Compacting comes first, while the table may still be changed. New drops the pointer
        // afterwards, so later rows go into a new table and not into the frozen one.
        if (!m_table)
            return;
        m_table->Compact();
        m_table->Freeze();
    }
    TAXWLogDocEditor* m_doc = nullptr;
    double m_numberWidth, m_childWidth;
    TAXWTable* m_table = nullptr;
};

// The remarks row text of a person when notes and sources stand at the end.
QString PersonRemarksAtEnd(TPerson* p, TBookSourceList* sources)
{
    // Used when ListNoteSourceAtEnd is set, while GetFamilyBookPersonText writes the same data
    // when it is not; the two must stay opposites, or notes would appear twice. Inline sources go
    // on a line of their own, numbered citations directly behind the notes.
    const QString notes = NotesRemark(p->Data);
    if (SourcesInline(sources))
        return JoinNonEmpty(notes, InlineSourcesRemark(p->Data), QStringLiteral("\n"));
    return Options().ListSources ? notes + GetPersonSourceCitations(p, sources) : notes;
}

// The further names of a person (not its first NAME line), each with the
// notes and sources of its line as a remark.
QString OtherNamesText(TPerson* p, TBookSourceList* sources)
{
    // The name functions read this option globally, so it is switched off for the loop and put
    // back at the end. A return added in between would have to restore it too.
    TOptions& o = Options();
    const int keep = o.NoAfterName2;
    o.NoAfterName2 = 0;
    QString text;
    bool first = true;
    for (int n = 0; TMyData* line = p->FindChildN(u"NAME", n); ++n) {
        const QString type = line->GetValueByPath(u"TYPE");
        // These lines are passed over before the first name is counted. With the lines sort, plain
        // and married in this order, the plain name is the first and is skipped, and the married
        // one is written.
        if (type == u"unified" || type == u"sort")
            continue;
        if (first) {
            first = false;
            continue;
        }
        QString name = DoubleBackslashes(GetNameTextMarked(line, false, true));
        // Takes the control characters 1 and 2 out of the marked name, so that they do not reach
        // the text of the book.
        name.remove(QChar(1));
        name.remove(QChar(2));
        QString remark = NotesRemark(line);
        if (o.ListSources) {
            if (SourcesInline(sources))
                remark = JoinWithComma(remark, InlineSourcesRemark(line));
            else
                name += GetSourceCitationsText(line, sources);
        }
        text = JoinWithComma(text, AppendRemark(name, remark));
    }
    o.NoAfterName2 = keep;
    return text;
}

QString SexSign(TPerson* p)
{
    const TOptions& o = Options();
    switch (p->GetSex()) {
    case 1: return ApplyFontMarkup(o.GenSignMale);
    case 2: return ApplyFontMarkup(o.GenSignFemale);
    default: return QString();
    }
}

}  // namespace

// Builds the text of one person from name, further names, religion, occupation, remarks and
// events. Heads and partners get the full name in bold and a reference to their parents' entry;
// the child form gives the given names only, as the entry shows the parents. The short form leaves
// out further names and remarks. entryIndex counts from 0, while the printed numbers start at 1.
QString GetFamilyBookPersonText(TPerson* p, TBookSourceList* sources, int entryIndex, bool childForm, bool shortForm)
{
    const TOptions& o = Options();
    const QString lifeDates = Parenthesize(GetLifeDatesTextChecked(p, false));
    QString text;
    if (!childForm) {
        const QString name = NameToBookMarkup(GetPersonNameSurnameFirstEx(p, true));
        text = QStringLiteral("\\B") + (name.isEmpty() ? QStringLiteral("...") : name) + QStringLiteral("\\b");
    } else {
        QString given = DoubleBackslashes(p->GetGivenNames());
        text = given.isEmpty() ? QStringLiteral("...") : given;
        // The surname is added in brackets only when it differs from that of the father or,
        // without a father, the mother. A child Anna with the surname Schulz under a father Meyer
        // becomes "Anna [Schulz]"; without parents there is nothing to compare and no bracket.
        TPerson* parent = p->GetFather() ? p->GetFather() : p->GetMother();
        const QString surname = p->GetValueByPath(u"NAME.SURN");
        if (parent && !surname.isEmpty() && surname != parent->GetDisplaySurname())
            text += QStringLiteral(" [") + DoubleBackslashes(surname) + u']';
        if (o.FBKidsGenderSign)
            text = JoinWithSpace(text, SexSign(p));
    }
    if (!shortForm)
        text = JoinWithComma(text, OtherNamesText(p, sources));
    if (!childForm)
        text = JoinWithSpace(text, GetParentEntryRef(p));
    // The marks say which lines this text already contains. Old ones must go first, or
    // DatedEventsOf would leave out lines that were written in an earlier text about the same
    // person.
    ClearMarks(p);
    const bool noPrivate = o.NoPrintPrivacy;
    // Religion comes before occupation, straight after the name, whatever their order in the
    // record. Marking each line keeps it out of the events below. With the option set, these lines
    // are not taken here and can come among the events instead.
    if (!o.FBReliOccuEvent) {
        for (const char16_t* tag : {u"RELI", u"OCCU"}) {
            for (const auto& e : p->Data->Children()) {
                TMyData* line = e.Node.get();
                if (!line || line->GetTag() != QStringView(tag) || (noPrivate && IsPrivate(line)))
                    continue;
                text = JoinWithComma(text, GetBookEventText(p, line, false, lifeDates, sources, entryIndex, childForm, false));
                line->SetMarked(true);
            }
        }
    }
    if (!o.ListNoteSourceAtEnd && !shortForm) {
        QString remark = NotesRemark(p->Data);
        // Inline sources join the notes in the remark. Numbered citations go onto the text itself
        // before the remark is added, so they stand in front of the parentheses.
        if (SourcesInline(sources))
            remark = JoinWithSemicolon(remark, InlineSourcesRemark(p->Data));
        else if (o.ListSources)
            text += GetPersonSourceCitations(p, sources);
        text = AppendRemark(text, remark, QStringLiteral(", "));
    }
    // The kind of the last line is remembered across calls. Without the reset an event of the same
    // kind as the line written before would lose its label.
    ResetLastEventKey();
    for (TMyData* line : DatedEventsOf(p->Data, noPrivate)) {
        const QString sentence = GetBookEventText(p, line, false, lifeDates, sources, entryIndex, childForm, false);
        text = JoinWithComma(text, sentence);
        line->SetMarked(true);
    }
    return JoinWithSpace(text, GetOwnEntriesRefText(p, entryIndex + 1));
}

namespace {

// The remark of a family event: address, contacts, witnesses, notes and
// sources.  The citation marks go straight onto the sentence.
QString FamilyEventRemark(TMyData* line, const QString& place, QString& sentence, int entry, TBookSourceList* sources)
{
    // Returns the remark and may also lengthen the sentence, so the caller has to add the value to
    // the sentence first and the remark last.
    const TOptions& o = Options();
    QString remark;
    const QString address = JoinWithComma(JoinLinesComma(line->GetValueByPath(u"ADDR")),
                                          JoinWithSpace(line->GetValueByPath(u"ADDR.POST"),
                                                        line->GetValueByPath(u"ADDR.CITY")));
    // An address that says the same as the place would only repeat it.
    if (address != place)
        remark = DoubleBackslashes(address);
    const QString tag = line->GetTag();
    if (tag == u"RESI")
        for (const char* contact : {"PHON", "FAX", "EMAIL", "WWW"})
            remark = AppendSubRecordText(remark, line, QString::fromLatin1(contact));
    // Whether witnesses are listed depends on the tag's entry in TagInfo, which may be null. Names
    // given as text come first, then the linked persons, each entered in the name index under this
    // entry. Hidden persons are left out without a placeholder.
    if (TagInfo && TagInfo->FamTagProperty(tag, 10)) {
        QString witnesses = DoubleBackslashes(GetWitnessesText(line));
        for (int w = 0, n = CountMarriageWitnesses(line); w < n; ++w) {
            TPerson* witness = GetMarriageWitness(line, w);
            if (!witness || HiddenPerson(witness))
                continue;
            AddNameIndexEntries(witness, entry);
            witnesses = JoinWithComma(witnesses, JoinWithSpace(DoubleBackslashes(GetPersonDisplayNameForBook(witness, true)),
                                                               GetPersonEntryRefText(witness)));
            witness->WorkNumber = -1;
        }
        if (!witnesses.isEmpty())
            remark = JoinWithSemicolon(remark, TranslateKey(QStringLiteral("WitnessesOfMarriage")) +
                                                   QStringLiteral(": ") + witnesses);
    }
    remark = JoinWithSemicolon(remark, NotesRemark(line));
    if (o.ListSources) {
        if (!Typical() && o.BookSourceIndex && sources)
            sentence += GetSourceCitationsText(line, sources);
        else
            remark = JoinWithSemicolon(remark, InlineSourcesRemark(line));
    }
    return remark;
}

// The sentence of one family event with date, place, value and remark.
QString FamilyEventText(TPerson* head, TPerson* partner, TMyData* line, const QString& roman, int entry,
                        TBookSourceList* sources)
{
    const TOptions& o = Options();
    QString place;
    const QString shortPlace = GetShortPlaceNameIf(GetPlaceText(line), o.BookShortenPlaces);
    // The call both enters the place in the index for this person and returns the text to print.
    // So it runs for head and partner, while the sentence shows the place once.
    for (TPerson* p : {head, partner})
        if (p)
            place = AddFamilyBookPlaceIndexText(BookPlaceIndexList, shortPlace, o.BookPlaceIndex2, p,
                                                Parenthesize(GetLifeDatesTextChecked(p, false)), TFamId(entry));
    if (!head && !partner)
        place = shortPlace;
    QString sentence = GetFactBookLabelEx(line, true, true);
    const QString date = line->GetValueByPath(u"DATE");
    if (line->GetTag() == u"MARR") {
        if (!roman.isEmpty())
            sentence += QChar(0xA0) + roman;
        // The religion of the marriage goes before its type, of which only the first letter is
        // used: a type shown as "Civil" gives "(C)". The no-break space keeps it on the same line
        // as the sign.
        if (o.FBShowMarrType) {
            QString kind = line->GetValueByPath(u"RELI");
            if (kind.isEmpty())
                kind = GetTypeDisplayText(line->FindChild(u"TYPE")).left(1);
            if (!kind.isEmpty())
                sentence += QChar(0xA0) + Parenthesize(DoubleBackslashes(kind));
        }
    }
    const QString value = line->GetValue();
    // In GEDCOM the value Y says that the event took place although nothing more is known. A label
    // ending in a colon then loses it, as nothing follows; another label gets "...". The Y itself
    // is not printed as a value below.
    if (place.isEmpty() && date.isEmpty()) {
        if (value == u"Y") {
            if (sentence.endsWith(u':'))
                sentence.chop(1);
            else
                sentence = JoinWithSpace(sentence, QStringLiteral("..."));
        }
    } else {
        sentence = AppendDatePlace(QString(), sentence, DoubleBackslashes(place), date);
    }
    if (!value.isEmpty() && value != u"Y")
        sentence = JoinWithSpace(sentence, DoubleBackslashes(value));
    // Called after the value was added, because it can put citation marks at the end of the
    // sentence.
    const QString remark = FamilyEventRemark(line, place, sentence, entry, sources);
    return AppendRemark(sentence, remark);
}

}  // namespace

// Writes a head with all families not yet written: the head's row, then for each family the
// marriage line, the partner and the children. Entry numbers must be set and Mark2 cleared
// beforehand, as CreateFamilyBook does. Mark2 is set when a family is written, so it appears in
// one entry. A family left to the partner's entry keeps Mark2 at 0.
void WriteFamilyBookEntry(TDOCXReadWrite* document, TPerson* head, int i, TBookSourceList* sources,
                          double numberWidth, double childWidth, const TBookPlaceholders& placeholders)
{
    const TOptions& o = Options();
    TAXWLogDocEditor* doc = &document->Editor;
    const int entry = i + 1;
    const bool sections = BookFamilyTreesOn();
    const bool typical = Typical();
    const double top = BlockTopMargin();
    QList<int> families;
    for (int f = 0, n = head->FamilyCount(); f < n; ++f)
        if (TMyData* family = head->GetFamily(f); family && !family->Mark2)
            families << f;
    // The first family's tree stands above the table. The partner is numbered before that, so the
    // number is there when the section is made.
    if (sections && !families.isEmpty()) {
        TMyData* first = head->GetFamily(families.first());
        if (TPerson* partner = head->GetSpouse(families.first()); partner && BookEntryNumber(partner) == 0)
            SetBookEntryNumber(partner, entry);
        AddFamilySection(document, first, o.BookMonochrome, placeholders.Male, placeholders.Female, placeholders.Unknown,
                         true, false, o.FBDatenschutz);
    }
    EntryTable table(doc, numberWidth, childWidth);
    AddNameIndexEntries(head, entry);
    const bool privateHead = PrivateUnderPrint(head);
    const QString headText = privateHead ? QStringLiteral("\\B...\\b ") + GetEntryRefText(head, true, entry)
                                         : GetFamilyBookPersonText(head, sources, i, false, false);
    if (!privateHead)
        head->WorkNumber = -1;
    table.PersonRow(headText, head, !privateHead);
    // The number goes into column 0 of the row just added, so this must follow PersonRow directly,
    // before another row becomes the last.
    table.Table()->GetCells(0, table.LastRow())->Paras().Last()->AppendPlainText(QString::number(entry) + u'.');
    // BookShowPics works in steps: above 0 the profile picture, from 2 on the further pictures of
    // a person, from 3 on those of the family.
    if (!typical && o.BookShowPics >= 2 && !privateHead)
        table.PersonPictureRows(head, top);
    if (o.ListNoteSourceAtEnd && !privateHead)
        if (const QString remarks = PersonRemarksAtEnd(head, sources); !remarks.isEmpty())
            table.TextRow(1, remarks, top);

    bool firstFamily = true;
    for (int f : families) {
        TMyData* family = head->GetFamily(f);
        // Tested again because the list was made before the loop: a family linked twice to the
        // head has been marked by now and must not be written a second time.
        if (!family || family->Mark2)
            continue;
        TPerson* partner = head->GetSpouse(f);
        // A partner without an entry takes the head's number, so references to the partner lead
        // here. A partner who heads an entry keeps the number of that entry.
        if (partner && BookEntryNumber(partner) == 0)
            SetBookEntryNumber(partner, entry);
        if (head->GetSex() != 1 && partner)
            continue;  // the partner's entry writes it
        Ui().ProgressStepBy(1);
        // With tree sections each further family gets its own tree, and New makes its rows start a
        // table below that tree instead of going on in the one above.
        if (!firstFamily && sections) {
            doc->Paras.AppendPara()->PAPX().Style = kNormalStyle;
            AddFamilySection(document, family, o.BookMonochrome, placeholders.Male, placeholders.Female,
                             placeholders.Unknown, true, false, o.FBDatenschutz);
            table.New();
        }
        firstFamily = false;
        family->Mark2 = 1;
        // Neither partner may be hidden for the family's own data.
        const bool familyShown = !privateHead && !PrivateUnderPrint(partner) &&
                                 (!o.FBDatenschutz || (IsDeadLongEnoughPerson(head) &&
                                                       (!partner || IsDeadLongEnoughPerson(partner))));
        // Heads were tested for being dead long enough when they were collected, so here that
        // question is put to the partner alone.
        const bool eventsShown = !privateHead && !PrivateUnderPrint(partner) &&
                                 !(partner && o.FBDatenschutz && !IsDeadLongEnoughPerson(partner));
        // Counts by the place in the head's own list, not by what is written here: the second of
        // two families is "II." even if the first stands in another entry. A single family gets no
        // number.
        const QString roman = head->FamilyCount() >= 2 ? IntToRoman(f + 1) + u'.' : QString();
        QString marriage, other;
        bool anyEvent = false;
        ClearMarks(head);
        // DatedEventsOf leaves out marked lines, so marks still set from earlier work would lose
        // events of the family.
        for (const auto& e : family->Children())
            if (e.Node)
                e.Node->SetMarked(false);
        if (eventsShown) {
            if (partner)
                partner->WorkNumber = -1;
            for (TMyData* line : DatedEventsOf(family, o.NoPrintPrivacy)) {
                anyEvent = true;
                const QString sentence = FamilyEventText(head, partner, line, roman, entry, sources);
                // Marriages are kept apart so that they open the line, whatever the order of the
                // events.
                if (line->GetTag() == u"MARR")
                    marriage = JoinWithComma(marriage, sentence);
                else
                    other = JoinWithComma(other, sentence);
            }
        }
        // Without a marriage to show, also when the events are hidden, the line opens with the
        // sign for married or unmarried, the family's number and "...".
        if (marriage.isEmpty())
            marriage = ApplyFontMarkupForStyle(doc, kNormalStyle,
                                               IsNotMarriedFamily(family) ? o.GenSignUnmarried : o.GenSignMarried) +
                       QChar(0xA0) + roman + QChar(0xA0) + QStringLiteral("...");
        QString familyLine = JoinWithComma(marriage, other);
        if (familyShown) {
            QString remark = NotesRemark(family);
            if (SourcesInline(sources))
                remark = JoinWithSemicolon(remark, InlineSourcesRemark(family));
            else if (o.ListSources)
                familyLine += GetSourceCitationsText(family, sources);
            familyLine = AppendRemark(familyLine, remark);
        }
        // A family without partner and without events gets no row.
        if (partner || anyEvent)
            table.TextRow(1, familyLine, partner ? top : 0);
        if (familyShown && !typical && o.BookShowPics >= 3)
            table.PictureRows(CollectBookPictures(doc, family, o.BookShowPics, QString()), top);
        if (partner) {
            // A hidden partner still gets a row, with "..." for the name and a reference, but is
            // not entered in the name and married indexes and has no picture.
            const bool privatePartner = HiddenPerson(partner);
            if (!privatePartner) {
                AddNameIndexEntries(partner, entry);
                AddMarriedIndexEntries(partner, entry);
            }
            table.PersonRow(privatePartner ? QStringLiteral("\\B...\\b ") + GetEntryRefText(partner, true, entry)
                                           : GetFamilyBookPersonText(partner, sources, i, false, false),
                            partner, !privatePartner);
            if (!privatePartner && !typical && o.BookShowPics >= 2)
                table.PersonPictureRows(partner, top);
            if (o.ListNoteSourceAtEnd && !PrivateUnderPrint(partner))
                if (const QString remarks = PersonRemarksAtEnd(partner, sources); !remarks.isEmpty())
                    table.TextRow(1, remarks, top);
        }
        // With FBDatenschutz children are listed only if the head and a known partner are both
        // dead long enough. Apart from that each child is tested on its own below.
        const bool childrenShown = !o.FBDatenschutz || (IsDeadLongEnoughPerson(head) &&
                                                        (!partner || IsDeadLongEnoughPerson(partner)));
        int number = 0;
        // Converts the measured width from pixels at 96 to the inch into points: 4 pixels give 3
        // points.
        const double blank = GetBookTextWidth(QStringLiteral(" ")) * 72.0 / 96.0;
        for (int c = 0, m = FamilyChildCount(family); childrenShown && c < m; ++c) {
            TPerson* child = GetFamilyChild(family, c);
            if (!child)
                continue;
            // Counted before the privacy test, so a hidden child takes a number too and the others
            // keep their place in the row of children.
            ++number;
            QString text;
            if (HiddenPerson(child)) {
                text = JoinWithSpace(QStringLiteral("..."), GetOwnEntriesRefText(child, entry));
            } else {
                AddNameIndexEntries(child, entry);
                // A child described in an entry elsewhere is kept short here. The own number is
                // not enough: a daughter without an entry gets her husband's number only when his
                // entry is written, but his own number is set already, so counting numbered
                // partners finds her.
                const bool shortForm = BookEntryNumber(child) > 0 || CountNumbered(child, true) > 0 ||
                                       CountNumbered(child, false) > 0;
                text = GetFamilyBookPersonText(child, sources, i, true, shortForm);
                child->WorkNumber = -1;
            }
            TAXWTableCell* cell = table.TextRow(2, text, number == 1 ? top : 0);
            cell->Paras().Last()->PAPX().SpaceBefore = 0;
            // The text was merged from column 2 on, so the child's number has cell 1 to itself. It
            // needs the same top margin as the text on the first row, or the two would not line
            // up.
            TAXWTableCell* numberCell = table.Table()->GetCells(1, table.LastRow());
            numberCell->Props().MargRight = blank;
            if (number == 1)
                numberCell->Props().MargTop = top;
            TAXWLogPara* numberPara = numberCell->Paras().Last();
            numberPara->PAPX().Alignment = axptaRight;
            numberPara->AppendPlainText(QString::number(number) + u'.');
        }
    }
}

namespace {

// A coordinate as degrees, minutes, rounded seconds and the direction's
// first letter.
QString FamilyBookCoordinate(const QString& value, const QString& positive, const QString& negative, QChar negativeLetter)
{
    // The first character of the value decides the direction, in either case. What is printed is
    // the first letter of the translated word, so in German "Ost" gives O where English has E.
    const QString direction = TranslateKey(value.startsWith(negativeLetter, Qt::CaseInsensitive) ? negative : positive);
    return QString::number(GetCoordDegrees(value)) + QStringLiteral("° ") + QString::number(GetCoordMinutes(value)) +
           QStringLiteral("' ") + QString::number(qRound(GetCoordSeconds(value))) + QStringLiteral("\" ") +
           direction.left(1);
}

// Decides whether a place gets a chapter. Coordinates or a postcode alone are not enough, though
// they are printed once there is a note, a source or a medium.
bool HasNoteSourceOrMedia(const TMyData* node)
{
    if (!node)
        return false;
    return node->FindChild(u"NOTE") || node->FindChild(u"SOUR") || node->FindChild(u"OBJE");
}

// The place's pictures two to a row, each half the text width, with its
// title below; a medium without a file, or whose file does not decode
// (reported), leaves its cell empty.
void WritePlacePictures(TAXWLogDocEditor* doc, TMyData* place)
{
    // The two lists run in step: files[m] belongs to media[m], with an empty path where nothing
    // can be shown. If no path is left, no table is made.
    std::vector<TMyData*> media;
    QStringList files;
    bool anyFile = false;
    for (int n = 0; TMyData* line = GetNthChildWithTag(place, u"OBJE", n); ++n) {
        media.push_back(line);
        TMyData* record = BookMediaRecordOf(line);
        files << BookPictureFileIfUsable(doc, record ? ResolveMediaPath(record) : QString());
        anyFile = anyFile || !files.back().isEmpty();
    }
    if (!anyFile)
        return;
    const int half = int(std::lround(doc->SEP.ClientWidth() / 2));
    TAXWTable* table = doc->Paras.AddTable(2, int(media.size() + 1) / 2);
    TAXWTAPX& t = table->TAPX();
    t.CellMargLeft = t.CellMargRight = t.CellMargTop = t.CellMargBottom = 0;
    table->SetColWidth(0, half);
    table->SetColWidth(1, half);
    for (size_t m = 0; m < media.size(); ++m) {
        // Fills row by row: index 2 goes to column 0 of row 1. Three media need (3 + 1) / 2 = 2
        // rows.
        TAXWTableCell* cell = table->GetCells(int(m % 2), int(m / 2));
        TAXWLogPara* para = cell->Paras().Last();
        para->PAPX().Alignment = axptaCenter;
        const QString& path = files[qsizetype(m)];
        if (path.isEmpty())
            continue;
        InsertPictureFile(para, path, half, false);
        para->PAPX().Alignment = axptaCenter;  // the picture's own placing is right-aligned
        const QString title = GetMediaTitle(media[m]);
        if (!title.isEmpty()) {
            para->AppendBreak(acrbtLineBreak);
            para->AppendPlainText(title);
            para->PAPX().Style = QStringLiteral("ZQTable");
        }
    }
    doc->Paras.AppendPara()->PAPX().Style = kNormalStyle;
}

// The village family book's chapter of the filtered place's own details.
void WriteFamilyBookPlaceChapter(TAXWLogDocEditor* doc, const TFamilyBookOptions& o)
{
    // Tells whether a chapter exists already. It puts page breaks between places but none before
    // the first, and leaves out the end marker and last break when no place had anything to say.
    bool written = false;
    for (int i = 0; i < PlaceLookupList.Count(); ++i) {
        const QString name = PlaceLookupList.Get(i);
        if (!MatchesTextFilter(name, o.Place, o.PlaceOption))
            continue;
        // Leads from the name in the lookup list to the place record. A name without an entry or
        // without a LocId has no record and is skipped by the next test.
        const TOrteBackList* entry = PlaceEntryAt(i);
        TMyData* place = entry && !entry->LocId.isEmpty() && AllData
                             ? AllData->GetRecord(QStringLiteral("_LOC"), entry->LocId)
                             : nullptr;
        if (!HasNoteSourceOrMedia(place))
            continue;
        if (written)
            AppendPageBreakPara(doc);
        written = true;
        AddBookHeading(doc, name, false);
        doc->Paras.AppendPara();
        WritePlacePictures(doc, place);
        const QString note = place->GetValueByPath(u"NOTE");
        if (!note.isEmpty())
            AppendLinesAsNormalParas(doc, note, true);
        const QString source = place->GetValueByPath(u"SOUR");
        if (!source.isEmpty())
            AppendLinesAsNormalParas(doc, TranslateKey(QStringLiteral("SOUR")) + QStringLiteral(": ") + source, true);
        // Prefers POST and takes _POST only when that is empty.
        QString post = place->GetValueByPath(u"POST");
        if (post.isEmpty())
            post = place->GetValueByPath(u"_POST");
        bool any = false;
        for (const auto& [key, value] : {std::pair{QStringLiteral("POST"), post},
                                         std::pair{QStringLiteral("STAE"), place->GetValueByPath(u"_STAE")},
                                         std::pair{QStringLiteral("CTRY"), place->GetValueByPath(u"_CTRY")}}) {
            if (value.isEmpty())
                continue;
            TAXWLogPara* para = doc->Paras.AppendPara(TranslateKey(key) + QStringLiteral(": ") + value);
            para->PAPX().Style = kNormalStyle;
            any = true;
        }
        if (any)
            doc->Paras.AppendPara()->PAPX().Style = kNormalStyle;
        // Coordinates are printed only when both values are there; one alone says nothing about
        // the place.
        const QString lat = place->GetValueByPath(u"MAP.LATI");
        const QString lon = place->GetValueByPath(u"MAP.LONG");
        const QString gov = place->GetValueByPath(u"_GOV");
        if (!lat.isEmpty() && !lon.isEmpty())
            doc->Paras
                .AppendPara(TranslateKey(QStringLiteral("Coordinates")) + QStringLiteral(": ") +
                            FamilyBookCoordinate(lat, QStringLiteral("North"), QStringLiteral("South"), u'S') +
                            QStringLiteral(", ") +
                            FamilyBookCoordinate(lon, QStringLiteral("East"), QStringLiteral("West"), u'W'))
                ->PAPX()
                .Style = kNormalStyle;
        if (!gov.isEmpty())
            doc->Paras.AppendPara(TranslateKey(QStringLiteral("_GOV")) + QStringLiteral(": ") + gov)->PAPX().Style =
                kNormalStyle;
        if ((!lat.isEmpty() && !lon.isEmpty()) || !gov.isEmpty())
            doc->Paras.AppendPara()->PAPX().Style = kNormalStyle;
    }
    if (written) {
        AppendEndMarker(doc, QStringLiteral("_endofplaceinfo"));
        AppendPageBreakPara(doc);
    }
}

// The village book's cover: the last medium with a file of the first place
// of the lookup list that the filter names and that has a place record.
QString VillageBookCoverPicture(const TFamilyBookOptions& o)
{
    for (int i = 0; i < PlaceLookupList.Count(); ++i) {
        if (!MatchesTextFilter(PlaceLookupList.Get(i), o.Place, o.PlaceOption))
            continue;
        const TOrteBackList* entry = PlaceEntryAt(i);
        TMyData* place = entry && !entry->LocId.isEmpty() && AllData
                             ? AllData->GetRecord(QStringLiteral("_LOC"), entry->LocId)
                             : nullptr;
        if (!place)
            continue;
        QList<TMyData*> media;
        for (int n = 0; TMyData* line = GetNthChildWithTag(place, u"OBJE", n); ++n)
            media << line;
        for (qsizetype m = media.size(); m-- > 0;) {
            TMyData* record = BookMediaRecordOf(media[m]);
            const QString path = record ? ResolveMediaPath(record) : QString();
            if (!path.isEmpty() && QFileInfo(path).isFile())
                return path;
        }
        // The first matching place with a record settles the matter. If none of its media has a
        // file, the cover stays empty and no other place is tried.
        return QString();
    }
    return QString();
}

// One of the book's own index lists: a heading, then the lines grouped by
// key, each with its entry numbers.
void WriteFamilyBookIndex(TAXWLogDocEditor* doc, TBookIndexList* list, const QString& headingKey,
                          const QString& marker, bool twoColumns, bool skipFilteredPlace)
{
    if (!list || list->Count() == 0)
        return;
    // The places of the index are shortened: so is a whole place name
    // given as the filter, or the village would be listed in its own book.
    const TOptions& o = Options();
    const QString filter =
        o.BookShortenPlaces && o.FBPlaceOption == 0 ? GetShortPlaceNameIf(o.FBPlace, true) : o.FBPlace;
    QStringList lines;
    // Entry numbers by the full line, key and text together. The lookup further down works because
    // sorting leaves the lines as they are.
    QHash<QString, QList<qint64>> numbers;
    for (int k = 0; k < list->Count(); ++k) {
        const QString key = list->Key(k);
        // Tests the part before the first colon, the place, so all lines under the filtered place
        // drop out, whatever follows the colon.
        if (skipFilteredPlace && MatchesTextFilter(key.section(u':', 0, 0), filter, o.FBPlaceOption))
            continue;
        lines << key;
        for (const TFamId& id : list->References(k))
            numbers[key] << id.Entry;
    }
    // Comes after the filter, so an index whose lines were all dropped leaves neither heading nor
    // empty page.
    if (lines.isEmpty())
        return;
    SortIndexLines(lines);
    AppendPageBreakPara(doc);
    AddBookHeading(doc, TranslateKey(headingKey), false);
    TAXWLogPara* before = doc->Paras.AppendPara();
    before->PAPX().Style = kNormalStyle;
    // The tab stop for the numbers stands at the right edge of the column. In two columns a gap of
    // 35.4 is taken off first: a text width of 495 gives (495 - 35.4) / 2 = 229.8.
    const double width = twoColumns ? (doc->SEP.ClientWidth() - 35.4) / 2 : doc->SEP.ClientWidth();
    QString previous;
    bool first = true;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString key = lines[n].section(u':', 0, 0);
        if (key.isEmpty())
            key = QStringLiteral("?");
        // At the start of a group the lines ahead are read as far as the group goes, to put its
        // spellings into one heading: "Meyer" and "MEYER" become "Meyer/MEYER". Later lines of the
        // group add no heading.
        if (first || !IsSameSurnameGroup(previous, key)) {
            QStringList distinct;
            for (qsizetype m = n; m < lines.size(); ++m) {
                QString k = lines[m].section(u':', 0, 0);
                if (k.isEmpty())
                    k = QStringLiteral("?");
                if (!IsSameSurnameGroup(key, k))
                    break;
                if (!distinct.contains(k))
                    distinct << k;
            }
            TAXWLogPara* heading = doc->Paras.AppendPara();
            heading->PAPX().Style = QStringLiteral("index 1");
            heading->PAPX().KeepNext = true;  // never alone at the foot of a column
            heading->AppendPlainText(distinct.join(u'/'));
        }
        first = false;
        previous = key;
        TAXWLogPara* para = doc->Paras.AppendPara();
        para->PAPX().Style = QStringLiteral("index 2");
        para->TabStops().Add(atsaRight, atslDot, width);
        // Takes everything after the first colon, so further colons in the text are kept.
        para->AppendPlainText(lines[n].section(u':', 1));
        para->AppendTab();
        para->AppendPlainText(FormatNumberRanges(numbers.value(lines[n])));
    }
    if (twoColumns) {
        // An empty paragraph ends the two columns, as after the named indexes.
        TAXWLogPara* end = doc->Paras.AppendPara();
        end->PAPX().Style = kNormalStyle;
        doc->Paras.SetInColumns(before, end, 2);
    }
    AppendEndMarker(doc, marker);
}

}  // namespace

// Collects the persons first and returns false if nobody heads an entry. Otherwise it fills in the
// callbacks and lets RunBookBuild call them. They hold references to the locals of this function,
// such as book and the index lists, so they must not be kept beyond this call.
bool CreateFamilyBook(int target, TDOCXReadWrite* document)
{
    (void)target;
    if (!document)
        return false;
    const TFamilyBookOptions o = TFamilyBookOptions::FromOptions();
    const TFamilyBook book = CollectFamilyBook(o);
    if (book.Heads.isEmpty()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonFound")), QStringLiteral("NoPersonFound"));
        return false;
    }
    TBookIndexList names, married, places, jobs;
    TBookKind kind;
    kind.KindKey = QStringLiteral("FamilyBook");
    kind.OwnIndexes = true;
    // Returns the number of families, the unit in which WriteFamilyBookEntry steps the progress.
    kind.Number = [&] {
        // The frame cleared the work fields: the entry numbers again.
        for (qsizetype i = 0; i < book.Heads.size(); ++i)
            SetBookEntryNumber(book.Heads[i], qint32(i + 1));
        return qint64(book.Families.size());
    };
    kind.Titles = [&](QString& title, QString& subtitle) {
        title = FamilyBookTitle(o);
        subtitle.clear();
    };
    kind.TitlePage = [&](TBookTitlePage& page) {
        // The place's own picture is used for a village book when pictures are on and the user has
        // not chosen one.
        if (book.IsVillageBook && Options().BookPicture && !Options().BookUserPicture)
            page.CoverPicture = VillageBookCoverPicture(o);
        page.PeriodBelow = true;
        // When no dated event was found both years are empty and the line is left out.
        if (!book.StartYear.isEmpty() || !book.EndYear.isEmpty())
            page.PeriodLine = QStringLiteral("\\B") + (book.StartYear.isEmpty() ? QStringLiteral("...") : book.StartYear) +
                              QStringLiteral(" - ") + (book.EndYear.isEmpty() ? QStringLiteral("...") : book.EndYear) +
                              QStringLiteral("\\b");
    };
    // The index pointers are global because the functions that write texts fill them deep down.
    // They point to locals of CreateFamilyBook or are null when an index is off, and are set back
    // to null at the end. The source list offered as a parameter is not used, as the book keeps
    // its own.
    kind.DataPart = [&](TAXWLogDocEditor* doc, TBookSourceList*) {
        const TOptions& opt = Options();
        BookNameIndexList = opt.BookNameIndex != 0 ? &names : nullptr;
        BookPlaceIndexList = BookPlaceIndex() != 0 ? &places : nullptr;
        BookOccupationIndexList = BookOccuIndex() >= 1 ? &jobs : nullptr;
        FamilyBookMarriedList = opt.FBMarriedIndex != 0 ? &married : nullptr;
        for (const TFamilyBookFamily& f : book.Families)
            if (f.Family) {
                // Clears what an earlier run may have left. A family whose Mark2 is still set
                // would count as written and be left out of every entry.
                f.Family->SetMarked(false);
                f.Family->Mark2 = 0;
            }
        if (!o.Place.isEmpty())
            WriteFamilyBookPlaceChapter(doc, o);
        const TBookPlaceholders placeholders = AddPlaceholderPictures(document);
        // The book's own source list: the typical-only mode writes sources
        // inline.
        std::unique_ptr<TBookSourceList> sources;
        if (!VillageBookRuleApplies() && opt.ListSources)
            sources = std::make_unique<TBookSourceList>();
        // The number column is measured with eights in place of the real digits: 250 families give
        // "888. ". Pixels are turned into points, and adding 1 before cutting off the fraction
        // leaves a little room: 30 pixels give 22.5, then 23.5, then 23.
        const int digits = int(QString::number(book.Families.size()).size());
        const double numberWidth =
            std::trunc(GetBookTextWidth(QString(digits, u'8') + QStringLiteral(". ")) * 72.0 / 96.0 + 1);
        const double childWidth = std::trunc(GetBookTextWidth(QStringLiteral("88. ")) * 72.0 / 96.0 + 1);
        if (opt.BookTableOfContent) {
            AddBookHeading(doc, TranslateKey(QStringLiteral("Families")), false);
            doc->Paras.AppendPara()->PAPX().Style = kNormalStyle;
        }
        QString previousKey;
        QString previousLetter;
        for (qsizetype i = 0; i < book.Heads.size(); ++i) {
            // Cancelling ends the entries but not the document: the end marker and the indexes for
            // what was written so far still follow, and the global pointers are cleared.
            if (Ui().ProgressCancelled())
                break;
            TPerson* head = book.Heads[i];
            QString key = head->GetDisplaySurname();
            if (key.isEmpty())
                key = QStringLiteral("...");
            const bool newGroup = i == 0 || !IsSameSurnameGroup(previousKey, key);
            // Characters below code 65, such as digits and the dots of an empty name, fall under
            // "?". Otherwise the first whole character is used in upper case, so "von Berg" stands
            // under V.
            const QString letter = key.isEmpty() || key.at(0).unicode() < 65 ? QStringLiteral("?") : FirstGrapheme(key).toUpper();
            QString heading;
            // One heading for each group of surnames that sort alike. The heads ahead are read to
            // the end of the group to gather the different spellings from their records.
            if (opt.FBSubheadings == 2 && newGroup) {
                QStringList distinct;
                for (qsizetype m = i; m < book.Heads.size(); ++m) {
                    QString s = book.Heads[m]->GetValueByPath(u"NAME.SURN");
                    if (s.isEmpty())
                        s = QStringLiteral("...");
                    QString k = book.Heads[m]->GetDisplaySurname();
                    if (k.isEmpty())
                        k = QStringLiteral("...");
                    if (!IsSameSurnameGroup(key, k))
                        break;
                    if (!distinct.contains(s))
                        distinct << s;
                }
                heading = distinct.join(u'/');
            } else if (opt.FBSubheadings == 1 && (i == 0 || (letter != previousLetter && letter != u"?"))) {
                // A key without a letter ("..." or a digit) opens no letter of its own after others.
                heading = letter;
            }
            if (!heading.isEmpty()) {
                AddBookHeading(doc, heading, true, QStringLiteral("toc 1a"), QStringLiteral("ZQHeading1a"));
                TAXWLogPara* para = doc->Paras.AppendPara();
                para->PAPX().Style = kNormalStyle;
                // Keeps the heading's paragraph together with the entry that follows it.
                para->PAPX().KeepNext = true;
            }
            previousKey = key;
            previousLetter = letter;
            WriteFamilyBookEntry(document, head, int(i), sources.get(), numberWidth, childWidth, placeholders);
            if (opt.FBFamilyOnNewPage)
                AppendPageBreakPara(doc);
            else
                doc->Paras.AppendPara()->PAPX().Style = kNormalStyle;
        }
        AppendEndMarker(doc, QStringLiteral("_endofdata"));
        // The source index and the other indexes come after the entries, since they are filled
        // while the entries are written.
        WriteSourceIndex(doc, sources.get());
        WriteFamilyBookIndex(doc, BookNameIndexList, QStringLiteral("NameIndex"), QStringLiteral("_endofnames"),
                             opt.BookNameIndexTwoColumns, false);
        WriteFamilyBookIndex(doc, opt.FBMarriedIndex != 0 ? &married : nullptr, QStringLiteral("MarriedIndex"),
                             QStringLiteral("_endofmarried"), opt.FBMarriedIndexTwoColumns, false);
        // With a place filter the village itself is left out of the place index, as nearly the
        // whole book would be listed under it.
        WriteFamilyBookIndex(doc, BookPlaceIndexList, QStringLiteral("PlaceIndex"), QStringLiteral("_endofplaces"),
                             false, !o.Place.isEmpty());
        WriteFamilyBookIndex(doc, BookOccupationIndexList, QStringLiteral("OccuIndex"), QStringLiteral("_endofjobs"),
                             false, false);
        // The lists are locals of CreateFamilyBook. Pointers left in the globals would dangle
        // after it returns, while the null tests of the writing functions would take them for
        // valid.
        BookNameIndexList = nullptr;
        BookPlaceIndexList = nullptr;
        BookOccupationIndexList = nullptr;
        FamilyBookMarriedList = nullptr;
    };
    return RunBookBuild(document, kind);
}

}  // namespace wzk
