/*
 * Checks persons against a table of plausibility rules and adds a finding for each rule that
 * fires. CheckPerson walks kRules, gathers neighbouring switched-on rows of one scope into a
 * block, and RunBlock runs that block on each partner, child, family or line in turn. The rule
 * functions read the current element from a shared TPlausiCheck, which Prepare fills first, and
 * report through its Fire. CheckAllPersons sorts and numbers the list, builds the tables of name
 * runs and person facts, then checks on threads or in order. Both tables find a person by
 * WorkNumber, so the numbers must stay unchanged during the run.
 */
#include "quality/PlausiCheck.h"

#include "quality/DuplicateGrade.h"

#include "base/ParallelJobs.h"
#include "base/TextCompare.h"

#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/MediaFiles.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/ListedPersons.h"
#include "core/NodeUtils.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "core/TagInfo.h"
#include "dates/DateCompare.h"
#include "dates/DateDisplay.h"
#include "dates/DateKeywords.h"
#include "dates/DateValues.h"
#include "dates/LenientDates.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>
#include <atomic>
#include <mutex>
#include <span>
#include <cstdlib>
#include <vector>

namespace wzk {

// A date line read once: its triple (ParseDate: 0 missing, negative year
// uncertain) and calendar.  The text is taken from the line only where a
// message shows it: most dates are only compared.
struct TDateTriple {
    const TMyData* Line = nullptr;  // the DATE line; null: none
    int D = 0, M = 0, Y = 0;
    // Parse sets the calendar from the text when there is one; a missing or empty date keeps the
    // Gregorian default.
    int Calendar = kCalendarGregorian;
    const QString& Text() const;
    // for messages: calendar escapes as the calendar's name
    QString Shown() const { return ShownDateText(Text()); }
};

const QString& TDateTriple::Text() const
{
    // A named static is needed here: with a temporary QString() in its place the returned
    // reference would dangle.
    static const QString none;
    return Line ? Line->GetValue() : none;
}

namespace {

// The family record of a person's family line (null for a missing one, as
// FindFamily and GetParentFamilyN give); the lines themselves are read in
// one walk (ChildLinesWithTag): asking per index would be quadratic in a
// person of thousands of families.
TMyData* PlausiFamilyOf(const TMyData* line)
{
    // The line's value is the id of the family record. A null line and a program without data both
    // give null, so callers test the result and not the line.
    return line && AllData ? AllData->GetRecord(QStringLiteral("FAM"), line->GetValue()) : nullptr;
}

// Membership in a list of relatives; a long list is looked up in a set, as a
// search per element of another list would be quadratic in a person of
// thousands of children, siblings or partners.
class TPlausiMembers
{
public:
    // The list is held by reference, so it has to outlive this object and stay unchanged while
    // lookups run.
    explicit TPlausiMembers(const QList<TPerson*>& list) : m_list(list)
    {
        // A list of 16 is searched directly, one of 17 gets the set.
        if (list.size() > 16)
            m_set = QSet<TPerson*>(list.cbegin(), list.cend());
    }
    // An empty set means a short list: a list of more than 16 entries puts at least one element
    // into the set, so the two cases cannot be confused.
    bool Contains(TPerson* p) const { return m_set.isEmpty() ? m_list.contains(p) : m_set.contains(p); }

private:
    const QList<TPerson*>& m_list;
    QSet<TPerson*> m_set;
};


// The line's first DATE line.
const TMyData* DateLineOf(const TMyData* line) { return line ? line->FindChild(u"DATE") : nullptr; }

// An empty DATE line gives the triple 0, 0, 0 but is still remembered in Line. A non-null Line
// therefore does not prove that there is a date; the rules test the year.
TDateTriple Parse(const TMyData* dateLine)
{
    TDateTriple t;
    const QString& text = dateLine ? dateLine->GetValue() : QString();
    if (!text.isEmpty()) {
        ParseDate(text, t.D, t.M, t.Y);
        t.Calendar = CalendarOfDate(text);
    }
    t.Line = dateLine;
    return t;
}

// True when a comes after b. The order of the arguments matters in each rule: the date that ought
// to be the earlier one is passed first, so that true means a contradiction.
bool Later(const TDateTriple& a, const TDateTriple& b) { return IsDateLater(a.D, a.M, a.Y, b.D, b.M, b.Y); }
bool LaterOrEqual(const TDateTriple& a, const TDateTriple& b)
{
    return IsDateLaterOrEqual(a.D, a.M, a.Y, b.D, b.M, b.Y);
}
// The span runs from the first date to the second. The age rules test the order before they ask
// for it.
int Years(const TDateTriple& from, const TDateTriple& to) { return YearsBetween(from.D, from.M, from.Y, to.D, to.M, to.Y); }

QString Display(const TPerson* p) { return GetPersonDisplayNameOpt(p, false); }
QString Natural(const TPerson* p) { return GetPersonDisplayName(p); }

bool IsSameSexFamily(const TMyData* family)
{
    // A missing family counts as not same-sex, so callers may pass a null ParentFamily or Family.
    return family
        && QString::compare(family->GetValueByPath(u"_TYPE"), QStringLiteral("same-sex"), Qt::CaseInsensitive) == 0;
}

// Birth or natural, ignoring case; empty counts too where the caller says.
bool IsBirthRelation(const QString& value, bool emptyCounts)
{
    // A missing relation is settled first, because its meaning depends on where it was read:
    // TooManyBirthParents counts an empty _FREL or _MREL as birth, but handles an empty PEDI
    // itself.
    if (value.isEmpty())
        return emptyCounts;
    return value.compare(QStringLiteral("birth"), Qt::CaseInsensitive) == 0
        || value.compare(QStringLiteral("natural"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// A person's own dates as the rules read them.
struct TOwnDates {
    TDateTriple Birth, Chr, Conf, Death, Burial;
    // The parsed date of a line among these, so that the check of every
    // dated line does not parse them again; null for another line.
    const TDateTriple* OfLine(const TMyData* dateLine) const
    {
        // Lines are compared by address, not by text. A null argument would match the first date
        // that has no line, so callers pass a DATE line they have found.
        for (const TDateTriple* d : {&Birth, &Chr, &Conf, &Death, &Burial})
            if (d->Line == dateLine)
                return d;
        return nullptr;
    }
};

namespace {


// Reads straight from the record and needs p->Data to be there. The job threads call it for the
// table of facts, and Prepare calls it for a person outside that table.
TOwnDates ReadOwnDates(const TPerson* p)
{
    const TMyData* root = p->Data;
    TOwnDates d;
    d.Birth = Parse(DateLineOf(root->FindChild(u"BIRT")));
    d.Chr = Parse(DateLineOf(p->GetChristeningEvent()));
    // The baptism steps in when the christening gives no date text, be it that the event, its DATE
    // line or the value is missing. The christening rules then judge the BAPM date.
    if (d.Chr.Text().isEmpty())
        d.Chr = Parse(DateLineOf(root->FindChild(u"BAPM")));
    d.Conf = Parse(DateLineOf(root->FindChild(u"CONF")));
    d.Death = Parse(DateLineOf(root->FindChild(u"DEAT")));
    d.Burial = Parse(DateLineOf(root->FindChild(u"BURI")));
    return d;
}

// The family records of a person's FAMS lines in line order, a missing one
// as null.
QList<TMyData*> OwnFamilies(const TPerson* p)
{
    // A missing family keeps its place as null because Partners is built from this list index by
    // index, and the messages number a family by that index plus one.
    QList<TMyData*> families;
    for (const TMyData* line : ChildLinesWithTag(p->Data, u"FAMS"))
        families.append(PlausiFamilyOf(line));
    return families;
}

// The persons of the families' CHIL lines in order, as the walk of the
// child lines gives them; skipped: one family, and lines naming skipId.
void AppendChildren(const QList<TMyData*>& families, QList<TPerson*>& list, const TMyData* skipFamily,
                    const QString* skipId)
{
    // A child listed twice, in one family or in two, is appended twice. LinksToSameChild depends
    // on these repeats, so they must not be filtered out here.
    for (TMyData* family : families) {
        if (!family || family == skipFamily)
            continue;
        for (const auto& e : family->Children()) {
            if (!e.Node || !IsText(e.Node->GetTag(), u"CHIL"))
                continue;
            if (skipId && e.Node->GetValue() == *skipId)
                continue;
            // A CHIL line that leads to no person is left out, so the list holds no null entries
            // and is not in step with the lines.
            if (TPerson* child = GetLinkedPerson(e.Node.get()))
                list.append(child);
        }
    }
}

}  // namespace

// What the rules read of every listed person, by its number in the list,
// read on the job threads before the check: a person's dates and families
// are asked for again from its parents, partners, siblings and children,
// and every family line would be a look-up by id.
struct TPlausiPersonFacts {
    // One person's row, written by a single job thread during Build and just read afterwards,
    // which is why the check threads share it without a lock.
    struct TFacts {
        TOwnDates Dates;
        int Sex = 0;
        TMyData* ParentFamily = nullptr;  // of the first FAMC line
        TPerson* Father = nullptr;        // its partners
        TPerson* Mother = nullptr;
        QList<TMyData*> Families;         // OwnFamilies
    };
    // Persons and Facts run in parallel: Facts[i] belongs to Persons[i], and i is the person's
    // WorkNumber.
    std::vector<TPerson*> Persons;
    std::vector<TFacts> Facts;

    // Needs the persons in the order of their WorkNumber, otherwise Of finds nobody and the check
    // falls back to reading each record again.
    void Build(std::vector<TPerson*> persons)
    {
        Persons = std::move(persons);
        const std::size_t n = Persons.size();
        // All rows exist before the threads start. Growing the vector inside the loop would move
        // rows that other threads are writing.
        Facts.resize(n);
        constexpr std::size_t kBlock = 1024;
        std::atomic<std::size_t> next{0};
        RunOnThreads(std::max(1, ThreadsFor(n, 2 * kBlock)), [&](int) {
            // Each fetch_add claims the next 1024 persons for one thread. With 2500 persons the
            // blocks start at 0, 1024 and 2048, the last ends at 2500, and a thread that draws
            // 3072 stops. Relaxed order is enough because the counter hands out indexes and
            // publishes no data.
            for (std::size_t b; (b = next.fetch_add(kBlock, std::memory_order_relaxed)) < n;) {
                for (std::size_t i = b; i < std::min(n, b + kBlock); ++i) {
                    const TPerson* p = Persons[i];
                    TFacts& f = Facts[i];
                    f.Dates = ReadOwnDates(p);
                    f.Sex = p->GetSex();
                    f.ParentFamily = p->GetParentFamily();
                    // The parents come from the family just read, so ParentFamily has to be set
                    // before this call.
                    GetPartners(f.ParentFamily, f.Father, f.Mother);
                    f.Families = OwnFamilies(p);
                }
            }
        });
    }
    // Null for a person outside the numbered list.
    const TFacts* Of(const TPerson* p) const
    {
        // The number is a mere index and may be left from another numbering, so the entry must
        // also be this very person. Otherwise the answer is null and the caller reads the record
        // itself.
        const qint64 n = p->WorkNumber;
        return n >= 0 && n < qint64(Persons.size()) && Persons[size_t(n)] == p ? &Facts[size_t(n)] : nullptr;
    }
};

// The runs of persons of equal name in the sorted person list, each
// person's run split by year of birth, so that a run of thousands of
// namesakes is not compared pair by pair.
struct TPlausiNameRuns {
    // A person of a run with its block, the sex and year data that DuplicateBlocksMayMatch
    // compares, made once so that it is not derived again for each pair.
    struct TMember {
        TPerson* P = nullptr;
        TDuplicateBlock Block;
    };
    struct TRun {
        QList<TMember> Members;                    // in list order
        std::vector<int> Undated;  // members without a birth to compare
        std::vector<int> Dated;    // the others by year of birth (open dates "*"), then in list order
    };
    // Runs holds names shared by at least two persons; somebody with a unique name has no run.
    std::vector<TRun> Runs;
    // By the person's number in the list: its run and member; -1: none.
    std::vector<std::pair<int, int>> Where;
    // Kept so that Candidates can tell whether a WorkNumber really belongs to the person asking.
    std::vector<TPerson*> Persons;

    // The persons in list order, numbered by it.  A run holds each person
    // of the same name as the run's first; the names are compared on the
    // job threads.
    void Build(std::vector<TPerson*> persons)
    {
        Persons = std::move(persons);
        const std::size_t n = Persons.size();
        // The pair -1, -1 stays for everyone who ends up in no chain.
        Where.assign(n, {-1, -1});
        // Elements of char and not bool: threads write neighbouring entries at once, and a
        // vector<bool> would pack several of them into one shared byte.
        std::vector<char> sameAsNext(n, 0);
        ForRanges(n, [&](std::size_t begin, std::size_t end) {
            // The last person of a range is compared with the first of the next range, so chains
            // are not cut at range borders. The last person of all has no neighbour and keeps 0.
            for (std::size_t i = begin; i < end && i + 1 < n; ++i)
                sameAsNext[i] = Persons[i]->HasSameNameAs(Persons[i + 1]);
        }, 2048);
        std::vector<std::pair<std::size_t, std::size_t>> chains;  // [first, end) of neighbours of the same name
        // Joins neighbouring flags into half-open chains. For the names A A A B the flags are 1 1
        // 0 0: the walk from 0 stops at j = 2 and stores [0, 3), then B stands alone and is not
        // stored.
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i;
            while (j + 1 < n && sameAsNext[j])
                ++j;
            if (j > i)
                chains.push_back({i, j + 1});
            i = j + 1;
        }
        // A chain is a run when its first has the name of every member and
        // not that of the person after it, as a walk from the first would
        // find; a name comparison that is not transitive falls back to that
        // walk.
        std::atomic<bool> exact{true};
        ForRanges(chains.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end && exact.load(std::memory_order_relaxed); ++k) {
                const auto [first, last] = chains[k];
                // Starts at first + 2 because first and first + 1 were already compared as
                // neighbours.
                for (std::size_t i = first + 2; i < last; ++i)
                    if (!Persons[first]->HasSameNameAs(Persons[i]))
                        exact.store(false, std::memory_order_relaxed);
                // The person behind the chain differs from the chain's last member but could still
                // match its first, in which case a walk from the first would have gone on.
                if (last < n && Persons[first]->HasSameNameAs(Persons[last]))
                    exact.store(false, std::memory_order_relaxed);
            }
        }, 64);
        // One mismatch rebuilds all chains by comparing with the first person of each run. If A
        // matches B and B matches C but A does not match C, the neighbour flags gave [A, B, C];
        // the walk gives the run A, B and starts again at C.
        if (!exact.load()) {
            chains.clear();
            for (std::size_t start = 0; start < n;) {
                std::size_t end = start + 1;
                while (end < n && Persons[start]->HasSameNameAs(Persons[end]))
                    ++end;
                if (end > start + 1)
                    chains.push_back({start, end});
                start = end;
            }
        }
        // Sized before the threads start. Each chain is built by one thread, and the chains do not
        // overlap, so the writes to Runs[k] and Where[i] need no lock.
        Runs.resize(chains.size());
        ForRanges(chains.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                TRun& run = Runs[k];
                run.Members.reserve(qsizetype(chains[k].second - chains[k].first));
                for (std::size_t i = chains[k].first; i < chains[k].second; ++i) {
                    // The member's place in the run, which grows in list order. Undated and Dated
                    // store these places, so both are ascending when filled.
                    const int index = int(run.Members.size());
                    run.Members.append({Persons[i], DuplicateBlockOf(Persons[i])});
                    (run.Members.last().Block.BirthYear.isEmpty() ? run.Undated : run.Dated).push_back(index);
                    Where[i] = {int(k), index};
                }
                // The sort has to be stable: members of one year must keep their ascending places,
                // as Candidates merges them with Undated and both inputs must be sorted.
                std::stable_sort(run.Dated.begin(), run.Dated.end(), [&run](int a, int b) {
                    return run.Members[a].Block.BirthYear < run.Members[b].Block.BirthYear;
                });
            }
        }, 64);
    }

    // The namesakes worth grading against the person, in list order.
    QList<TPerson*> Candidates(const TPerson* person) const
    {
        // A person without a current number, or with one that belongs to somebody else, gets no
        // candidates. The numbering must therefore be the one Build was given.
        const qint64 number = person->WorkNumber;
        if (number < 0 || number >= qint64(Persons.size()) || Persons[size_t(number)] != person)
            return {};
        const auto [at, member] = Where[size_t(number)];
        // A name that occurs once in the list has no namesakes to grade.
        if (at < 0)
            return {};
        const TRun& run = Runs[size_t(at)];
        const TMember& self = run.Members[member];
        std::vector<int> indexes;
        const QString& year = self.Block.BirthYear;
        // Without a year of birth nothing can be ruled out by year, so all members of the run are
        // taken, in list order.
        if (year.isEmpty()) {
            indexes.resize(size_t(run.Members.size()));
            std::iota(indexes.begin(), indexes.end(), 0);
        } else {
            // Finds the members born in the person's own year. The searched value -1 is no valid
            // member place, and the comparison reads it as the person's year. For the years 1700,
            // 1702, 1702, 1710 and a person of 1702 the range covers the two middle entries, the
            // person included.
            const auto [from, to] = std::equal_range(run.Dated.begin(), run.Dated.end(), -1, [&](int a, int b) {
                const QString& ya = a < 0 ? year : run.Members[a].Block.BirthYear;
                const QString& yb = b < 0 ? year : run.Members[b].Block.BirthYear;
                return ya < yb;
            });
            indexes.reserve(run.Undated.size() + size_t(to - from));
            // Members without a year may match any year and are merged in by place, which restores
            // list order. Other years are left out, and that keeps a long run from being compared
            // pair by pair.
            std::merge(run.Undated.begin(), run.Undated.end(), from, to, std::back_inserter(indexes));
        }
        QList<TPerson*> list;
        // The person itself is among the places and is dropped here, as are members whose blocks
        // exclude a match.
        for (int i : std::as_const(indexes))
            if (i != member && DuplicateBlocksMayMatch(self.Block, run.Members[i].Block))
                list.append(run.Members[i].P);
        return list;
    }
};

namespace {
// The rule's id as one shared text: every finding holds it.
const QString& RuleIdText(const TPlausiRule* rule);
}  // namespace

// The values one check shares between its rules.
struct TPlausiCheck {
    TPerson* P = nullptr;
    const TPlausiRun* Run = nullptr;
    TPlausiFindings* Findings = nullptr;
    const TPlausiRule* Rule = nullptr;
    const TOptions& O = Options();
    // Findings of this person so far. Fire raises it, and the media rule passes its address to
    // CheckMediaFile to be raised there.
    int Count = 0;
    // Set by Fire at the first finding of a run that does not collect. The loops over rows and
    // elements test it and end early.
    bool Stopped = false;

    TDateTriple Today;
    TPerson* Father = nullptr;
    TPerson* Mother = nullptr;
    // Partners has one entry per family, null where the family gives no other partner. A lookup
    // for a null person could therefore succeed, so rules test a pointer before they search for
    // it.
    QList<TPerson*> Children, Siblings, Partners;
    // Filled by DuplicateMarriage for lists of more than 16 partners and cleared by RunBlock
    // before each partner loop.
    QHash<TPerson*, int> Seen;  // partner -> its first index in Partners
    QList<TMyData*> Families;  // of the FAMS lines, in line order; Partners[i] is of Families[i]
    TDateTriple Birth, Chr, Conf, Death, Burial;
    // Own then points to this member, so a check must not be copied once Prepare has run: the
    // copy's Own would still refer to the first object.
    TOwnDates OwnRead;  // when the person is not in the list

    // The element of the loop a row runs in.
    int Index = -1;
    // RunBlock sets these fields for the scope it runs, and the others keep values of an earlier
    // loop. A rule may read just what its scope sets. In the partner scope Partner is not null; in
    // the family scope Family is not null but Partner may be.
    TPerson* Partner = nullptr;
    TMyData* Family = nullptr;
    TMyData* Line = nullptr;
    TDateTriple LineDate;
    TPerson* Child = nullptr;
    TDateTriple ChildBirth;
    TDateTriple Marr, Div;
    // The second line of the family rules' messages: made only when one fires.
    const QString& Suffix()
    {
        // The text is built at the first message of a family and reused for its further messages.
        // The person's own name does not change and is kept for the whole check; a null string
        // means it has not been made yet.
        if (!m_suffixMade) {
            if (m_ownName.isNull())
                m_ownName = GetPersonDisplayName(P);
            m_suffix = u'\n' + m_ownName + QStringLiteral(" / ")
                     + DotsIfEmpty(Partner ? GetPersonDisplayName(Partner) : QString());
            m_suffixMade = true;
        }
        return m_suffix;
    }
    // Has to be called when the family loop moves on, or the next message would carry the previous
    // partner's name.
    void NextFamily() { m_suffixMade = false; }
    // The parents' names are made once for the rules that show them.
    QString DisplayOf(const TPerson* p)
    {
        // A null string marks a name not yet made. Other persons are not cached, and their name is
        // made on each call.
        if (p && (p == Father || p == Mother)) {
            QString& name = p == Father ? m_fatherName : m_motherName;
            if (name.isNull())
                name = Display(p);
            return name;
        }
        return Display(p);
    }

    // The line a finding points to when its rule has judged the first event of a tag.
    TMyData* First(QStringView tag) const { return P->GetFact(tag, 0); }

    const TPlausiPersonFacts::TFacts* FactsOf(const TPerson* p) const
    {
        // Null when the run has no table, as in a check of one person, or when the person is not
        // in it. Each reader below then goes to the record, so a rule works the same with and
        // without the table.
        return Run->PersonFacts ? Run->PersonFacts->Of(p) : nullptr;
    }
    TDateTriple BirthOf(const TPerson* p) const
    {
        const TPlausiPersonFacts::TFacts* f = FactsOf(p);
        // Reading the record needs p->Data; the table spares parsing the same birth again for each
        // parent, partner, sibling and child.
        return f ? f->Dates.Birth : Parse(DateLineOf(p->Data->FindChild(u"BIRT")));
    }
    TDateTriple EndOf(const TPerson* p, bool burial) const
    {
        if (const TPlausiPersonFacts::TFacts* f = FactsOf(p))
            return burial ? f->Dates.Burial : f->Dates.Death;
        return Parse(DateLineOf(p->Data->FindChild(burial ? u"BURI" : u"DEAT")));
    }
    // The person's own dates.
    const TOwnDates* Own = nullptr;
    TMyData* ParentFamily = nullptr;
    int Sex = 0;

    int SexOf(const TPerson* p) const
    {
        // The rules treat 1 as male and 2 as female; 0 and 3 are what UnknownGender reports.
        const TPlausiPersonFacts::TFacts* f = FactsOf(p);
        return f ? f->Sex : p->GetSex();
    }

    void ParentsOf(const TPerson* p, TPerson*& father, TPerson*& mother) const
    {
        // Both results are set from one row, so father and mother belong to the same family, the
        // one of the first FAMC line.
        if (const TPlausiPersonFacts::TFacts* f = FactsOf(p)) {
            father = f->Father;
            mother = f->Mother;
        } else {
            GetPartners(p->GetParentFamily(), father, mother);
        }
    }
    // TPerson::HasAtLeastChildren and HasSiblings from the families
    // already looked up: the child lines are counted.
    bool HasChildLines(const TPerson* p, int n) const
    {
        const TPlausiPersonFacts::TFacts* f = FactsOf(p);
        if (!f)
            return p->HasAtLeastChildren(n);
        // Adds up the families and stops once n is reached. Two families with one child line each
        // answer true for n = 2 at the second family.
        int count = 0;
        for (const TMyData* family : f->Families)
            if (family && (count += FamilyChildCount(family)) >= n)
                return true;
        return false;
    }
    bool HasSiblings() const
    {
        // The person's own line is one of the counted ones, so a sibling needs a count above one.
        // Failing that, two child lines over all families of one parent are enough, which lets
        // half-siblings count.
        if (ParentFamily && FamilyChildCount(ParentFamily) > 1)
            return true;
        return (Father && HasChildLines(Father, 2)) || (Mother && HasChildLines(Mother, 2));
    }
    // The siblings as TPerson::CollectSiblings gives them, from the
    // families and parents already looked up.
    void CollectSiblings()
    {
        // Without a parent family there are no siblings, even if Father or Mother were known
        // otherwise. Needs ParentFamily, Father and Mother to be set.
        if (!ParentFamily)
            return;
        TPerson* h = Father;
        TPerson* w = Mother;
        // Lines that name the person itself are skipped by this id in all families.
        const QString& id = P->GetXrefId();
        auto addChildrenOf = [&](const TPerson* parent, const TMyData* skipFamily) {
            if (const TPlausiPersonFacts::TFacts* f = FactsOf(parent))
                AppendChildren(f->Families, Siblings, skipFamily, &id);
            else
                AppendChildren(OwnFamilies(parent), Siblings, skipFamily, &id);
        };
        // All of the father's families are read, the parent family among them, so half-siblings on
        // his side are included.
        if (h)
            addChildrenOf(h, nullptr);
        // The parent family is skipped for the mother when the father has already supplied it.
        // With father's families F1 and F2, mother's F1 and F3 and the parent family F1, the
        // siblings come from F1, F2 and then F3, and those of F1 are not listed twice.
        if (w)
            addChildrenOf(w, h ? ParentFamily : nullptr);
        // With neither parent known, the parent family's own child lines are all there is.
        if (!h && !w)
            AppendChildren({ParentFamily}, Siblings, nullptr, &id);
    }

    void Fire(const QString& text, TMyData* node, int page)
    {
        // A rule may go on looping after its first finding; once the run has stopped, these
        // further calls add nothing.
        if (Stopped)
            return;
        // Such a rule still runs, but a collecting check from the editor neither stores nor counts
        // what it finds.
        if (Run->Collect && Run->FromEditor && (Rule->Flags & prfSilentFromEditor))
            return;
        // The node is the line the finding refers to and may be null when no single line is to
        // blame.
        Findings->Add(P, node, page, text, RuleIdText(Rule));
        ++Count;
        // A run that does not collect ends with its first finding; CheckPerson then answers -1.
        if (!Run->Collect)
            Stopped = true;
    }
    // The message key stands in the table row, so one function can serve several rows and still
    // give each its own text.
    QString Key() const { return QString::fromUtf16(Rule->Key); }

private:
    bool m_suffixMade = false;
    QString m_suffix, m_ownName, m_fatherName, m_motherName;
};

namespace {

using C = TPlausiCheck;

// ---- relationships, roles and links ------------------------------------------------------------

void OwnParent(C& c)
{
    // The parents are tested one after the other with else, so a person named as both gives one
    // finding, for the father.
    if (c.Father && c.Father == c.P)
        c.Fire(TranslateKey(QStringLiteral("PersonIsOwnFather")), nullptr, 22);
    else if (c.Mother && c.Mother == c.P)
        c.Fire(TranslateKey(QStringLiteral("PersonIsOwnMother")), nullptr, 22);
}

void ParentIsOwnChild(C& c)
{
    if (c.Father && c.Children.contains(c.Father))
        c.Fire(TranslateKeyText(QStringLiteral("FatherIsOwnChild"), c.DisplayOf(c.Father)), nullptr, 22);
    else if (c.Mother && c.Children.contains(c.Mother))
        c.Fire(TranslateKeyText(QStringLiteral("MotherIsOwnChild"), c.DisplayOf(c.Mother)), nullptr, 22);
}

// The partner look-up never answers with the person itself, so a family
// that names the person as both partners is looked for in its lines.
void OwnSpouse(C& c)
{
    // Partners and Families have the same length, so the index of one is valid in the other. The
    // first such family is reported and the rest are not looked at.
    for (int i = 0; i < c.Partners.size(); ++i) {
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        GetPartners(c.Families[i], husband, wife);
        if (husband == c.P && wife == c.P) {
            c.Fire(TranslateKey(QStringLiteral("PersonIsOwnSpouse")), nullptr, 21);
            return;
        }
    }
}

void OwnChild(C& c)
{
    if (c.Children.contains(c.P))
        c.Fire(TranslateKey(QStringLiteral("PersonIsOwnChild")), nullptr, 4);
}

void MarriedOwnParent(C& c)
{
    // The test for a known father must come first: Partners may hold null, and a missing father
    // would then be found among the partners.
    if (c.Father && c.Partners.contains(c.Father))
        c.Fire(TranslateKey(QStringLiteral("PersonHasMarriedOwnFather")), nullptr, 3);
    else if (c.Mother && c.Partners.contains(c.Mother))
        c.Fire(TranslateKey(QStringLiteral("PersonHasMarriedOwnMother")), nullptr, 3);
}

void MarriedOwnGrandparent(C& c)
{
    if (c.Partners.isEmpty())
        return;
    // Index 0 holds the father's parents and index 1 the mother's. Both arrays start as null, so
    // an unknown parent leaves his or her pair empty.
    TPerson* grandfathers[2] = {};
    TPerson* grandmothers[2] = {};
    if (c.Father)
        c.ParentsOf(c.Father, grandfathers[0], grandmothers[0]);
    if (c.Mother)
        c.ParentsOf(c.Mother, grandfathers[1], grandmothers[1]);
    // Each grandparent is tested for null before the search, because the partner list may contain
    // null entries.
    auto married = [&c](TPerson* const(&list)[2]) {
        return (list[0] && c.Partners.contains(list[0])) || (list[1] && c.Partners.contains(list[1]));
    };
    // One finding at most: a marriage with a grandmother is not reported when one with a
    // grandfather has been found.
    if (married(grandfathers))
        c.Fire(TranslateKey(QStringLiteral("PersonHasMarriedOwnGrandFather")), nullptr, 3);
    else if (married(grandmothers))
        c.Fire(TranslateKey(QStringLiteral("PersonHasMarriedOwnGrandMother")), nullptr, 3);
}

void MarriedOwnChild(C& c)
{
    for (TPerson* partner : std::as_const(c.Partners))
        if (partner && (partner == c.Father || partner == c.Mother))
            c.Fire(TranslateKey(QStringLiteral("PersonHasMarriedOwnChild")) + u'\n' + Display(partner), nullptr, 3);
}

void ParentSexes(C& c)
{
    QString key;
    // A missing parent gets 0, the same as an unknown sex, so the branches below also test the
    // pointers.
    const int f = c.Father ? c.SexOf(c.Father) : 0;
    const int m = c.Mother ? c.SexOf(c.Mother) : 0;
    // In a same-sex family the roles of husband and wife say nothing about sex; what counts is
    // that both parents are known and agree. With one parent nothing is reported.
    if (IsSameSexFamily(c.ParentFamily)) {
        if (c.Father && c.Mother && f != m)
            key = QStringLiteral("DifferentGenderInSameSexParents");
    } else if (c.Father && c.Mother) {
        // Exchanged parents are one mistake and get one message. With 2 for both parents only the
        // father's entry is wrong, with 1 for both only the mother's; an unknown sex raises
        // nothing here.
        if (f == 2 && m == 1)
            key = QStringLiteral("ParentsAreMixedUp");
        else if (f == 2)
            key = QStringLiteral("WrongGenderFather");
        else if (m == 1)
            key = QStringLiteral("WrongGenderMother");
    } else if (c.Father && f == 2) {
        key = QStringLiteral("WrongGenderFather");
    } else if (c.Mother && m == 1) {
        key = QStringLiteral("WrongGenderMother");
    }
    if (!key.isEmpty())
        c.Fire(TranslateKey(key), nullptr, 22);
}

void SameFatherAndMother(C& c)
{
    if (c.Father && c.Father == c.Mother)
        c.Fire(TranslateKey(c.Key()), nullptr, 22);
}

void MarriedWithSibling(C& c)
{
    // The walk of HasSiblings only once a partner is among the siblings.
    if (c.Siblings.isEmpty() || c.Partners.isEmpty())
        return;
    const TPlausiMembers siblings(c.Siblings);
    // -1 stands for not asked yet. The answer is the same for all partners, so it is worked out
    // once, and 0 ends the rule.
    int hasSiblings = -1;
    for (TPerson* partner : std::as_const(c.Partners)) {
        if (!partner || !siblings.Contains(partner))
            continue;
        if (hasSiblings < 0)
            hasSiblings = c.HasSiblings() ? 1 : 0;
        if (hasSiblings == 0)
            return;
        c.Fire(TranslateKey(c.Key()) + u'\n' + Display(partner), nullptr, 21);
    }
}

void ChildIsSibling(C& c)
{
    if (c.Siblings.isEmpty() || c.Children.isEmpty())
        return;
    const TPlausiMembers children(c.Children);
    // Asked once, as in MarriedWithSibling: -1 until the first child found among the siblings,
    // then 0 or 1.
    int hasChildren = -1;
    for (TPerson* sibling : std::as_const(c.Siblings)) {
        if (!sibling || !children.Contains(sibling))
            continue;
        if (hasChildren < 0)
            hasChildren = c.HasChildLines(c.P, 1) ? 1 : 0;
        if (hasChildren == 0)
            return;
        c.Fire(TranslateKey(c.Key()) + u'\n' + Display(sibling), nullptr, 21);
    }
}

void ParentIsSibling(C& c, TPerson* parent)
{
    // Shared by the two rows below; the row's key decides whether the message speaks of the father
    // or the mother.
    if (parent && c.Siblings.contains(parent))
        c.Fire(TranslateKey(c.Key()) + u'\n' + c.DisplayOf(parent), nullptr, 21);
}
void FatherIsSibling(C& c) { ParentIsSibling(c, c.Father); }
void MotherIsSibling(C& c) { ParentIsSibling(c, c.Mother); }

// The partner loop: steps a to d for each partner.
void SameSexPartnerDiffers(C& c)
{
    // The counterpart of PartnerOfSameSex: this one judges families marked as same-sex, the other
    // one all the rest, so a family is reported by at most one of them.
    if (c.Sex != c.SexOf(c.Partner) && IsSameSexFamily(c.Family))
        c.Fire(TranslateKey(c.Key()) + u'\n' + Natural(c.Partner), nullptr, 3);
}

void PartnerOfSameSex(C& c)
{
    // Equal values count just for the known sexes 1 and 2, so two partners of unknown sex are not
    // reported.
    const int s = c.Sex;
    if ((s == 1 || s == 2) && s == c.SexOf(c.Partner) && !IsSameSexFamily(c.Family))
        c.Fire(TranslateKey(c.Key()) + u'\n' + Natural(c.Partner), nullptr, 3);
}

QString SpouseName(C& c, int i)
{
    // QList::value gives null for an index outside the list, where operator[] would not be
    // allowed.
    const TPerson* spouse = GetOtherPartner(c.Families.value(i), c.P);
    return DotsIfEmpty(spouse ? GetPersonDisplayName(spouse) : QString());
}

void MarriageDateAndPlace(const TMyData* family, QString& date, QString& place)
{
    const TMyData* marr = family ? family->FindChild(u"MARR") : nullptr;
    date = marr ? marr->GetValueByPath(u"DATE") : QString();
    place = marr ? marr->GetValueByPath(u"PLAC") : QString();
    // A marriage without PLAC is placed by the city of its address, so that two records of one
    // wedding can be compared although they note the place differently.
    if (marr && place.isEmpty())
        place = marr->GetValueByPath(u"ADDR.CITY");
}

void DuplicateMarriage(C& c)
{
    // The partner's first place; a long list keeps them in a set.
    int j = -1;
    if (c.Partners.size() <= 16) {
        // For a short list the first place is searched. If it is the current one, the partner has
        // not occurred before and there is nothing to compare.
        j = int(c.Partners.indexOf(c.Partner));
        if (j == c.Index)
            return;
    } else {
        // For a long list the first place is remembered instead. This works because the rule runs
        // once for each partner in ascending order and RunBlock has cleared Seen.
        const auto seen = c.Seen.constFind(c.Partner);
        if (seen == c.Seen.cend()) {
            c.Seen.insert(c.Partner, c.Index);
            return;
        }
        j = seen.value();
    }
    QString di, pi, dj, pj;
    MarriageDateAndPlace(c.Family, di, pi);
    // The comparison goes to the partner's first family, also for a third or fourth one; later
    // families are not compared with each other.
    MarriageDateAndPlace(c.Families.value(j), dj, pj);
    // Fires when one marriage has neither date nor place, or when date and place each agree or are
    // missing on one side. 1850 without a place against 1850 in Ulm fires; 1850 in Ulm against
    // 1850 in Bonn does not, nor does 1850 against 1852 where both have dates.
    const bool fires = (di.isEmpty() && pi.isEmpty()) || (dj.isEmpty() && pj.isEmpty())
                    || ((di == dj || di.isEmpty() || dj.isEmpty()) && (pi == pj || pi.isEmpty() || pj.isEmpty()));
    if (fires)
        c.Fire(TranslateKey(c.Key()) + u'\n' + SpouseName(c, j) + QStringLiteral(" / ") + SpouseName(c, c.Index),
               nullptr, 3);
}

void WrongLinkToPartner(C& c)
{
    // Runs just while the run says that Shift is held. A family that was not found has no id to
    // look for.
    if (!c.Run->ShiftHeld || !c.Family)
        return;
    // The link must stand on both sides: the family names the partner, and the partner needs a
    // FAMS line with this family's id.
    if (!c.Partner->FindChildWithValue(u"FAMS", c.Family->GetXrefId()))
        c.Fire(TranslateKey(c.Key()) + u'\n' + Natural(c.Partner), nullptr, 3);
}

void LinksToSameChild(C& c)
{
    // A child listed again is reported at each later place, the last first;
    // a long list finds the first places in a set.
    const qsizetype n = c.Children.size();
    QHash<TPerson*, qsizetype> first;
    // Filling from the end lets the smallest index win, since insert replaces an earlier value.
    // For short lists the loop does not run, and the empty hash sends the search below to indexOf.
    for (qsizetype k = n > 16 ? n - 1 : -1; k >= 0; --k)
        first.insert(c.Children[k], k);
    for (qsizetype k = n - 1; k >= 0; --k) {
        TPerson* child = c.Children[k];
        const qsizetype at = first.isEmpty() ? c.Children.indexOf(child) : first.value(child);
        // For the children A, B, A the place 2 is reported because A first stands at 0. A child
        // with more than one parent family is passed over, as it may rightly appear in two of the
        // person's families.
        if (!child || at == k || child->ParentFamilyCount() > 1)
            continue;
        c.Fire(TranslateKey(c.Key()) + u'\n' + Display(child), nullptr, 4);
    }
}

// ---- own events and dates ------------------------------------------------------------------------

void MultipleEvent(C& c, QStringView tag)
{
    // All lines of the tag are counted, with or without a date. One finding is made however many
    // there are, and it points to the last line.
    const int n = c.P->CountTag(tag);
    if (n < 2)
        return;
    TMyData* last = c.P->GetFact(tag, n - 1);
    c.Fire(TranslateKeyText(c.Key(), GetFactLabel(last, false)), last, 1);
}
void MultipleBirth(C& c) { MultipleEvent(c, u"BIRT"); }
void MultipleDeath(C& c) { MultipleEvent(c, u"DEAT"); }

void TooOldAt(C& c, const TDateTriple& event, QStringView tag)
{
    // Both years must be known and certain, that is positive. An event before the birth is left to
    // the order rules, so it does not also appear here as a strange age.
    if (event.Y <= 0 || c.Birth.Y <= 0 || !LaterOrEqual(event, c.Birth))
        return;
    const int years = Years(c.Birth, event);
    // The limit itself is still allowed; the finding begins one year above it.
    if (years > c.O.PlausiMaxAlter)
        c.Fire(TranslateKeyInt2(c.Key(), years, c.O.PlausiMaxAlter), c.First(tag), 1);
}
void TooOldForChristening(C& c) { TooOldAt(c, c.Chr, u"CHR"); }
void TooOldForConfirmation(C& c) { TooOldAt(c, c.Conf, u"CONF"); }

// An earlier event E later than a later event L.
void Order(C& c, const TDateTriple& e, const TDateTriple& l, QStringView nodeTag)
{
    // The later event needs a certain year, otherwise a missing date would look like the year 0.
    // The tag names the line to show, which is the later event in some rows and the earlier one in
    // others.
    if (l.Y > 0 && Later(e, l))
        c.Fire(TranslateKeyText2(c.Key(), e.Shown(), l.Shown()), c.First(nodeTag), 1);
}
void BirthAfterChristening(C& c) { Order(c, c.Birth, c.Chr, u"CHR"); }
void BirthAfterConfirmation(C& c) { Order(c, c.Birth, c.Conf, u"CONF"); }
void BirthAfterDeath(C& c) { Order(c, c.Birth, c.Death, u"DEAT"); }
void BirthAfterBurial(C& c) { Order(c, c.Birth, c.Burial, u"BURI"); }
void ChristeningAfterConfirmation(C& c) { Order(c, c.Chr, c.Conf, u"CONF"); }
void ChristeningAfterDeath(C& c) { Order(c, c.Chr, c.Death, u"CHR"); }
void ChristeningAfterBurial(C& c) { Order(c, c.Chr, c.Burial, u"CHR"); }
void ConfirmationAfterDeath(C& c) { Order(c, c.Conf, c.Death, u"CONF"); }
void ConfirmationAfterBurial(C& c) { Order(c, c.Conf, c.Burial, u"CONF"); }
void DeathAfterBurial(C& c) { Order(c, c.Death, c.Burial, u"DEAT"); }

// Judged in the date's own calendar: 29 FEB 1700 is a Julian leap day.
bool IsInvalidDate(const TDateTriple& d) { return IsDayBeyondMonth(d.D, d.M, std::abs(d.Y), d.Calendar); }
// Compared with the day held in the check, which is the same for all persons of a full run, even
// past midnight.
bool IsFutureDate(C& c, const TDateTriple& d) { return Later(d, c.Today); }
bool HasNoGedcomForm(const QString& text)
{
    // A text in parentheses is a GEDCOM date phrase: it is kept as words and carries no date that
    // can be calculated with. It therefore counts like an empty result.
    const QString gedcom = DateKeywordsToGedcom(text);
    return gedcom.isEmpty() || gedcom.startsWith(u'(');
}

QString DateSuffix(const TDateTriple& d) { return QStringLiteral(" [") + d.Shown() + QStringLiteral("]."); }

void PersonDateRule(C& c, bool fires)
{
    // The callers work out the condition, and the message is put together just when it holds, as
    // most dates pass.
    if (fires)
        c.Fire(TranslateKeyText(c.Key(), GetFactLabelOrTag(c.Line, false)) + DateSuffix(c.LineDate), c.Line, 1);
}
void InvalidEventDate(C& c) { PersonDateRule(c, IsInvalidDate(c.LineDate)); }
void EventDateInFuture(C& c) { PersonDateRule(c, IsFutureDate(c, c.LineDate)); }
void NoGedcomEventDate(C& c) { PersonDateRule(c, HasNoGedcomForm(c.LineDate.Text())); }

// ---- parents, children and siblings --------------------------------------------------------------

// A parent born after an event of the person.
void ParentBornAfter(C& c, TPerson* parent, const TDateTriple& event, int page, QStringView nodeTag)
{
    // Skipped without the parent or without a certain date of the event. The parent's own birth
    // year is not tested here; Later judges it as it stands.
    if (!parent || event.Y <= 0)
        return;
    const TDateTriple born = c.BirthOf(parent);
    if (Later(born, event))
        c.Fire(TranslateKeyText3(c.Key(), c.DisplayOf(parent), born.Shown(), event.Shown()),
               nodeTag.isEmpty() ? nullptr : c.First(nodeTag), page);
}
void FatherBornAfterBirth(C& c) { ParentBornAfter(c, c.Father, c.Birth, 1, u"BIRT"); }
void FatherBornAfterChristening(C& c) { ParentBornAfter(c, c.Father, c.Chr, 1, u"CHR"); }
void FatherBornAfterDeath(C& c) { ParentBornAfter(c, c.Father, c.Death, 1, u"DEAT"); }
void FatherBornAfterBurial(C& c) { ParentBornAfter(c, c.Father, c.Burial, 1, u"BURI"); }
void MotherBornAfterBirth(C& c) { ParentBornAfter(c, c.Mother, c.Birth, 4, {}); }
void MotherBornAfterChristening(C& c) { ParentBornAfter(c, c.Mother, c.Chr, 1, u"CHR"); }
void MotherBornAfterDeath(C& c) { ParentBornAfter(c, c.Mother, c.Death, 22, {}); }
void MotherBornAfterBurial(C& c) { ParentBornAfter(c, c.Mother, c.Burial, 1, u"BURI"); }

// The person born after a parent's death or burial; for a father the date
// moves one year on.
void BornAfterParentEnd(C& c, TPerson* parent, bool burial, int grace)
{
    // The grace is 1 for a father, who may die before the child is born, and 0 for a mother.
    if (!parent)
        return;
    TDateTriple end = c.EndOf(parent, burial);
    if (end.Y <= 0)
        return;
    // The limit is a copy, so that the message still shows the true date. A father who died on 10
    // MAR 1850 gives the limit 10 MAR 1851: a birth in December 1850 passes, one on 11 MAR 1851 is
    // reported.
    TDateTriple limit = end;
    limit.Y += grace;
    if (Later(c.Birth, limit))
        c.Fire(TranslateKeyText3(c.Key(), c.DisplayOf(parent), end.Shown(), c.Birth.Shown()), nullptr, 22);
}
void BornAfterFatherDied(C& c) { BornAfterParentEnd(c, c.Father, false, 1); }
void BornAfterFatherBuried(C& c) { BornAfterParentEnd(c, c.Father, true, 1); }
void BornAfterMotherDied(C& c) { BornAfterParentEnd(c, c.Mother, false, 0); }
void BornAfterMotherBuried(C& c) { BornAfterParentEnd(c, c.Mother, true, 0); }

void ChildBornBefore(C& c)
{
    // The case AgeAtChildBirth leaves out, so a child older than the person gets this message and
    // no age message.
    if (c.ChildBirth.Y > 0 && Later(c.Birth, c.ChildBirth))
        c.Fire(TranslateKeyText3(c.Key(), Display(c.Child), c.ChildBirth.Shown(), c.Birth.Shown()), nullptr, 4);
}

// The person's age at the child's birth; -1 when the rules do not apply.
int AgeAtChildBirth(const C& c)
{
    // Uncertain years and a child born before the person give -1, which both age rules ignore.
    if (c.ChildBirth.Y <= 0 || c.Birth.Y <= 0 || !LaterOrEqual(c.ChildBirth, c.Birth))
        return -1;
    const int age = Years(c.Birth, c.ChildBirth);
    // If no whole years can be counted, the bare difference of the years is used: 1820 and 1850
    // give 30. As the order was tested above, the result is not negative.
    return age < 0 ? c.ChildBirth.Y - c.Birth.Y : age;
}

void TooYoungForChild(C& c)
{
    const int age = AgeAtChildBirth(c);
    // The lower bound keeps out -1, which would otherwise pass as a very young age.
    if (age >= 0 && age < c.O.PlausiMinAlterGeburt)
        c.Fire(TranslateKeyTextIntInt(c.Key(), Display(c.Child), age, c.O.PlausiMinAlterGeburt), nullptr, 4);
}

void TooOldForChild(C& c)
{
    const int age = AgeAtChildBirth(c);
    // Ages below the minimum belong to TooYoungForChild, so one child is not reported by both
    // rules.
    if (age < 0 || age < c.O.PlausiMinAlterGeburt)
        return;
    const int sex = c.Sex;
    // For a sex other than 1 or 2 this picks the second limit too, but the test below then reports
    // nothing.
    const int limit = sex == 1 ? c.O.PlausiMaxAlterGeburtM : c.O.PlausiMaxAlterGeburtW;
    if ((sex == 1 || sex == 2) && age > limit)
        c.Fire(TranslateKeyTextIntInt(c.Key(), Display(c.Child), age, limit), nullptr, 4);
}

// Whole years between two births in either order; -1 when they cannot be ordered.
int BirthDifference(const TDateTriple& a, const TDateTriple& b)
{
    // Missing and uncertain years cannot be compared and give -1, which stays below the limits of
    // the callers.
    if (a.Y <= 0 || b.Y <= 0)
        return -1;
    // Both directions are tried because siblings and partners come in no fixed order. Two births
    // of which neither is later, equal dates for instance, end in -1.
    if (Later(b, a))
        return Years(a, b);
    if (Later(a, b))
        return Years(b, a);
    return -1;
}

void SiblingsFarApart(C& c)
{
    for (TPerson* sibling : std::as_const(c.Siblings)) {
        if (!sibling)
            continue;
        // Each sibling too far away gets a finding of its own, so one wrong birth year can produce
        // several for the same person.
        const int diff = BirthDifference(c.Birth, c.BirthOf(sibling));
        if (diff > c.O.PlausiMaxDiffGeschwister)
            c.Fire(TranslateKeyTextIntInt(c.Key(), Display(sibling), diff, c.O.PlausiMaxDiffGeschwister), nullptr, 21);
    }
}

// ---- partners and marriages ---------------------------------------------------------------------

void FamilyDates(C& c, const TDateTriple& a, const TDateTriple& b)
{
    // The first number is the family's place counted from 1, the dates follow in the order the
    // row's message text expects, and Suffix adds the names of both partners.
    c.Fire(TranslateKeyIntTextText(c.Key(), c.Index + 1, a.Shown(), b.Shown()) + c.Suffix(), nullptr, 3);
}

void MarriedAfterDivorce(C& c)
{
    // The divorce must have a certain year; without that test a missing one would count as the
    // year 0.
    if (c.Div.Y > 0 && Later(c.Marr, c.Div))
        FamilyDates(c, c.Marr, c.Div);
}

void SpousesFarApart(C& c)
{
    // The family loop also visits families with no other partner, unlike the partner loop.
    if (!c.Partner)
        return;
    const int diff = BirthDifference(c.Birth, c.BirthOf(c.Partner));
    if (diff > c.O.PlausiMaxDiffPartner)
        c.Fire(TranslateKeyInt3(c.Key(), c.Index + 1, diff, c.O.PlausiMaxDiffPartner) + c.Suffix(), nullptr, 3);
}

// The age at the marriage; -1 when the age rules do not apply.
int AgeAtMarriage(const C& c)
{
    // A marriage before the birth gives -1 and is left to MarriedBeforeBirth.
    if (c.Marr.Y <= 0 || c.Birth.Y <= 0 || !LaterOrEqual(c.Marr, c.Birth))
        return -1;
    const int age = Years(c.Birth, c.Marr);
    return age < 0 ? c.Marr.Y - c.Birth.Y : age;
}

void TooYoungToMarry(C& c)
{
    const int age = AgeAtMarriage(c);
    // The test for 0 and more keeps out the -1 of a marriage without a usable age.
    if (age >= 0 && age < c.O.PlausiMinAlterEhe)
        c.Fire(TranslateKeyInt3(c.Key(), c.Index + 1, age, c.O.PlausiMinAlterEhe) + c.Suffix(), nullptr, 3);
}

void TooOldToMarry(C& c)
{
    const int age = AgeAtMarriage(c);
    // No test for -1 is needed in this direction, as it does not exceed an age limit.
    if (age > c.O.PlausiMaxAlter)
        c.Fire(TranslateKeyInt3(c.Key(), c.Index + 1, age, c.O.PlausiMaxAlter) + c.Suffix(), nullptr, 3);
}

void MarriedAfterDeath(C& c)
{
    if (c.Death.Y > 0 && Later(c.Marr, c.Death))
        FamilyDates(c, c.Marr, c.Death);
}

void MarriedAfterBurial(C& c)
{
    if (c.Burial.Y > 0 && Later(c.Marr, c.Burial))
        FamilyDates(c, c.Marr, c.Burial);
}

void MarriedBeforeBirth(C& c)
{
    // The test has the birth as the later date, while the message names the marriage first.
    if (c.Marr.Y > 0 && Later(c.Birth, c.Marr))
        FamilyDates(c, c.Marr, c.Birth);
}

void ParentBornAfterMarriage(C& c, TPerson* parent)
{
    // Depends on the family but not on the partner, so the finding has no suffix with the
    // partners' names. A parent born too late is reported once for each marriage concerned.
    if (!parent || c.Marr.Y <= 0)
        return;
    const TDateTriple born = c.BirthOf(parent);
    if (Later(born, c.Marr))
        c.Fire(TranslateKeyText3(c.Key(), c.DisplayOf(parent), born.Shown(), c.Marr.Shown()), nullptr, 3);
}
void FatherBornAfterMarriage(C& c) { ParentBornAfterMarriage(c, c.Father); }
void MotherBornAfterMarriage(C& c) { ParentBornAfterMarriage(c, c.Mother); }

void FamilyDateRule(C& c, bool fires)
{
    // Like PersonDateRule, but for a line of a family: the message also gives the family's number
    // and both names. The name suffix is built just when the rule fires.
    if (fires)
        c.Fire(TranslateKeyTextNumber(c.Key(), GetFactLabelOrTag(c.Line, false), c.Index + 1) + DateSuffix(c.LineDate)
                   + c.Suffix(),
               c.Line, 1);
}
void InvalidPartnerDate(C& c) { FamilyDateRule(c, IsInvalidDate(c.LineDate)); }
void PartnerDateInFuture(C& c) { FamilyDateRule(c, IsFutureDate(c, c.LineDate)); }
void NoGedcomPartnerDate(C& c) { FamilyDateRule(c, HasNoGedcomForm(c.LineDate.Text())); }

// ---- the person itself -------------------------------------------------------------------------

void PersonTooOld(C& c)
{
    // Works with years alone and falls back from birth to christening and from death to burial.
    // Uncertain years, which are negative, are used here as well.
    const int born = c.Birth.Y != 0 ? c.Birth.Y : c.Chr.Y;
    const int ended = c.Death.Y != 0 ? c.Death.Y : c.Burial.Y;
    if (born == 0 || ended == 0)
        return;
    // The sign is dropped on both sides: an uncertain birth in 1800, held as -1800, and a death in
    // 1925 give 125 and not 3725.
    const int age = std::abs(ended) - std::abs(born);
    if (age > c.O.PlausiMaxAlter)
        c.Fire(TranslateKeyInt2(c.Key(), age, c.O.PlausiMaxAlter), c.Burial.Y != 0 ? c.First(u"BURI") : c.First(u"DEAT"),
               1);
}

void UnderscoresInGivenNames(C& c)
{
    const QString given = c.P->GetGivenNames();
    if (given.contains(u'_'))
        c.Fire(TranslateKeyText(c.Key(), given), c.First(u"NAME"), 1);
}

void CallNameNotInGivenNames(C& c)
{
    const QString call = c.P->GetValueByPath(u"NAME._RUFNAME");
    const QString given = c.P->GetGivenNames();
    // A case-sensitive search for part of the text: the call name Anna passes with the given names
    // Annalena Maria, while anna does not.
    if (!call.isEmpty() && !given.contains(call))
        c.Fire(TranslateKeyText2(c.Key(), call, given), c.First(u"NAME"), 1);
}

void UnknownGender(C& c)
{
    const int sex = c.Sex;
    // Any other value is taken as a stated sex.
    if (sex == 0 || sex == 3)
        c.Fire(TranslateKey(c.Key()), c.First(u"SEX"), 1);
}

void FireDuplicate(C& c, TPerson* other)
{
    // Only a result of 1 counts as a duplicate. Both persons of a pair can report each other, each
    // in its own check.
    if (MatchPersonPair(c.P, other) == 1)
        c.Fire(TranslateKey(c.Key()) + u'\n' + GetNameWithLifeSpan(other), nullptr, 1);
}

// Only the run of same-name neighbours in the name-ordered list is compared,
// and of it only those whose sex and year of birth leave a match possible.
void DuplicatePerson(C& c)
{
    // The table is there in a full run with the duplicate check switched on. Otherwise the
    // neighbours in the list are walked, which needs the list to be in name order.
    if (c.Run->NameRuns) {
        // The test for Stopped spares grading further pairs once the first finding has ended the
        // run.
        for (TPerson* other : c.Run->NameRuns->Candidates(c.P))
            if (!c.Stopped)
                FireDuplicate(c, other);
        return;
    }
    TPerson* first = c.P;
    // Goes back to the first neighbour of the same name; the loop below then runs forward through
    // the person itself to the end of the run.
    while (first->GetPrev() && c.P->HasSameNameAs(first->GetPrev()))
        first = first->GetPrev();
    const TDuplicateBlock block = DuplicateBlockOf(c.P);
    // The person is let through without a name comparison so that the walk cannot end at it, and
    // is left out of the grading inside the loop.
    for (TPerson* q = first; q && (q == c.P || c.P->HasSameNameAs(q)); q = q->GetNext())
        if (q != c.P && DuplicateBlocksMayMatch(block, DuplicateBlockOf(q)))
            FireDuplicate(c, q);
}

void PersonWithoutLinks(C& c)
{
    TPerson* p = c.P;
    // Partners has an entry for each FAMS line, even one without a partner, so a bare family line
    // already counts as a link. Links from others, as godparent or witness, count just like the
    // person's own.
    if (!c.Father && !c.Mother && !c.HasSiblings() && c.Partners.isEmpty() && !c.HasChildLines(p, 1)
        && p->GodparentRefCount() == 0 && p->WitnessRefCount() == 0 && !p->HasGodparentLinks()
        && !p->HasMarriageWitnessLinks() && !p->Data->FindChild(u"ASSO"))
        c.Fire(TranslateKey(c.Key()), nullptr, 1);
}

// Missing media files reported by CheckMediaFile go to the findings of the
// check that runs.
TPlausiFindings* g_mediaFindings = nullptr;

void ReportMissingMedia(TPerson* person, TMyData* node, int category, const QString& text)
{
    // Findings made here bypass Fire, so they carry the rule id as text. Without a receiver the
    // report is dropped.
    if (g_mediaFindings)
        g_mediaFindings->Add(person, node, category, text, QStringLiteral("MissingMediaFile"));
}

// Runs CheckMediaFile over a record with this check's findings as receiver.
QString CheckMedia(TMyData* record, TPerson* person, TPlausiFindings* findings, int* count)
{
    // The reporter and its receiver are globals without a lock, so this may not run on several
    // threads at once; CheckAllPersons stays on one thread when media are checked. The former
    // values are put back at the end, which keeps a surrounding check intact.
    auto* previousReporter = MediaProblemReporter;
    TPlausiFindings* previousFindings = g_mediaFindings;
    MediaProblemReporter = &ReportMissingMedia;
    g_mediaFindings = findings;
    const QString text = CheckMediaFile(record, person, findings != nullptr, count);
    MediaProblemReporter = previousReporter;
    g_mediaFindings = previousFindings;
    return text;
}

void MissingMediaFiles(C& c)
{
    // When collecting, each missing file becomes a finding through the reporter, and Count is
    // raised through the pointer. Otherwise the returned text is fired as one finding, which stops
    // the run.
    if (c.Run->Collect) {
        CheckMedia(c.P->Data, c.P, c.Findings, &c.Count);
        return;
    }
    const QString text = CheckMedia(c.P->Data, c.P, nullptr, nullptr);
    if (!text.isEmpty())
        c.Fire(text, nullptr, 8);
}

void GodparentEmpty(C& c)
{
    for (int k = 0; k < c.P->TreeChildCount(); ++k) {
        TMyData* line = c.P->GetTreeChild(k);
        // Only events whose tag may carry godparents are looked into.
        if (!line || !TakesGodparentsTag(line->GetTag()))
            continue;
        // A godparent that is counted but cannot be fetched is an empty entry; the message numbers
        // it from 1.
        const int n = CountGodparents(line);
        for (int g = 0; g < n; ++g)
            if (!GetGodparent(line, g))
                c.Fire(TranslateKeyInt(c.Key(), g + 1), line, 1);
    }
}

void WitnessEmpty(C& c)
{
    // Goes through the families itself although the row has the person scope, so Index, Family and
    // Suffix are not set for it and the message gets its numbers from f and w.
    for (int f = 0; f < c.Families.size(); ++f) {
        const TMyData* family = c.Families[f];
        if (!family)
            continue;
        for (int j = 0; j < family->ChildCount(); ++j) {
            TMyData* line = family->GetChild(j);
            // Without the tag table no line can be recognised as one with witnesses, and nothing
            // is reported.
            if (!line || !TagInfo || !TagInfo->FamTagProperty(line->GetTag(), 10))
                continue;
            const int n = CountMarriageWitnesses(line);
            for (int w = 0; w < n; ++w) {
                if (GetMarriageWitness(line, w))
                    continue;
                // The partner's name is fetched inside the loop because empty witnesses are rare.
                const TPerson* partner = GetOtherPartner(family, c.P);
                const QString name = DotsIfEmpty(partner ? GetPersonNameText(partner, true, true) : QString());
                c.Fire(TranslateKeyTextIntInt(c.Key(), name, f + 1, w + 1), line, 3);
            }
        }
    }
}

void TooManyBirthParents(C& c)
{
    const QList<TMyData*> lines = ChildLinesWithTag(c.P->Data, u"FAMC");
    // A single parent family cannot hold more than one father or mother.
    if (lines.size() <= 1)
        return;
    QList<TPerson*> fathers, mothers;
    for (const TMyData* line : lines) {
        const TMyData* family = PlausiFamilyOf(line);
        if (!family)
            continue;
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        GetPartners(family, husband, wife);
        const QString pedigree = line->GetValueByPath(u"PEDI");
        bool father = false, mother = false;
        // Without PEDI the family's CHIL line for this person decides, separately for father and
        // mother, and an empty relation there counts as birth. If the family has no such line,
        // neither parent is counted.
        if (pedigree.isEmpty()) {
            if (const TMyData* child = family->FindChildWithValue(u"CHIL", c.P->GetXrefId())) {
                father = IsBirthRelation(child->GetValueByPath(u"_FREL"), true);
                mother = IsBirthRelation(child->GetValueByPath(u"_MREL"), true);
            }
        } else if (IsBirthRelation(pedigree, false)) {
            // A PEDI of birth or natural covers both parents. Another value, such as adopted,
            // leaves both flags false, so adoptive families do no harm.
            father = mother = true;
        }
        // The same man in two families is counted once. Two families with one father and different
        // mothers give 1 and 2, and the rule fires because of the mothers.
        if (father && husband && !fathers.contains(husband))
            fathers.append(husband);
        if (mother && wife && !mothers.contains(wife))
            mothers.append(wife);
    }
    if (fathers.size() > 1 || mothers.size() > 1)
        c.Fire(TranslateKeyInt2(c.Key(), fathers.size(), mothers.size()), nullptr, 22);
}

// ---- the table -----------------------------------------------------------------------------------

using S = TPlausiScope;
using O = TOptions;

// Columns: id, message key, scope, function, option that switches the rule on (null: no switch)
// and flags. The order matters: neighbouring rows of one loop run together for each element, a row
// of another scope in between splits the block, and a run that does not collect stops at the first
// finding in this order.
const QList<TPlausiRule> kRules = {
    // relationships, roles and links
    {"OwnParent", u"PersonIsOwnFather", S::Person, OwnParent, nullptr, prfSilentFromEditor},
    {"ParentIsOwnChild", u"FatherIsOwnChild", S::Person, ParentIsOwnChild, nullptr, prfSilentFromEditor},
    {"OwnSpouse", u"PersonIsOwnSpouse", S::Person, OwnSpouse, nullptr, prfSilentFromEditor},
    {"OwnChild", u"PersonIsOwnChild", S::Person, OwnChild, nullptr, prfSilentFromEditor},
    {"MarriedOwnParent", u"PersonHasMarriedOwnFather", S::Person, MarriedOwnParent, nullptr, prfSilentFromEditor},
    {"MarriedOwnGrandparent", u"PersonHasMarriedOwnGrandFather", S::Person, MarriedOwnGrandparent, nullptr,
     prfSilentFromEditor},
    {"MarriedOwnChild", u"PersonHasMarriedOwnChild", S::Person, MarriedOwnChild, nullptr, prfSilentFromEditor},
    {"ParentSexes", u"WrongGenderFather", S::Person, ParentSexes, nullptr, prfSilentFromEditor},
    {"SameFatherAndMother", u"SameFatherAndMother", S::Person, SameFatherAndMother, nullptr, prfSilentFromEditor},
    {"MarriedWithSibling", u"MarriedWithOwnBroSis", S::Person, MarriedWithSibling, nullptr, prfNone},
    {"ChildIsSibling", u"ChildIsOwnBroSis", S::Person, ChildIsSibling, nullptr, prfNone},
    {"FatherIsSibling", u"FatherIsOwnBroSis", S::Person, FatherIsSibling, nullptr, prfNone},
    {"MotherIsSibling", u"MotherIsOwnBroSis", S::Person, MotherIsSibling, nullptr, prfNone},
    {"SameSexPartnerDiffers", u"DifferentGenderInSameSexMarriage", S::Partner, SameSexPartnerDiffers, nullptr,
     prfNone},
    {"PartnerOfSameSex", u"SpouseWithSameGender", S::Partner, PartnerOfSameSex, nullptr, prfNone},
    {"DuplicateMarriage", u"DuplicateMarriage", S::Partner, DuplicateMarriage, nullptr, prfNone},
    {"WrongLinkToPartner", u"WrongLinkToPartner", S::Partner, WrongLinkToPartner, nullptr, prfNone},
    {"LinksToSameChild", u"LinksToSameChild", S::Person, LinksToSameChild, nullptr, prfNone},
    // own events and dates
    {"MultipleBirth", u"MultipleEvent", S::Person, MultipleBirth, nullptr, prfNone},
    {"MultipleDeath", u"MultipleEvent", S::Person, MultipleDeath, nullptr, prfNone},
    {"TooOldForChristening", u"TooOldForChristening", S::Person, TooOldForChristening, nullptr, prfNone},
    {"TooOldForConfirmation", u"TooOldForConfirmation", S::Person, TooOldForConfirmation, nullptr, prfNone},
    {"BirthAfterChristening", u"BirthdayAfterChristday", S::Person, BirthAfterChristening, nullptr, prfNone},
    {"BirthAfterConfirmation", u"BirthdayAfterConfirmday", S::Person, BirthAfterConfirmation, nullptr, prfNone},
    {"BirthAfterDeath", u"BirthdayAfterDeathday", S::Person, BirthAfterDeath, nullptr, prfNone},
    {"BirthAfterBurial", u"BirthdayAfterBurialday", S::Person, BirthAfterBurial, nullptr, prfNone},
    {"ChristeningAfterConfirmation", u"ChristdayAfterConfirmday", S::Person, ChristeningAfterConfirmation, nullptr,
     prfNone},
    {"ChristeningAfterDeath", u"ChristdayAfterDeathday", S::Person, ChristeningAfterDeath, nullptr, prfNone},
    {"ChristeningAfterBurial", u"ChristdayAfterBurialday", S::Person, ChristeningAfterBurial, nullptr, prfNone},
    {"ConfirmationAfterDeath", u"ConfirmdayAfterDeathday", S::Person, ConfirmationAfterDeath, nullptr, prfNone},
    {"ConfirmationAfterBurial", u"ConfirmdayAfterBurialday", S::Person, ConfirmationAfterBurial, nullptr, prfNone},
    {"DeathAfterBurial", u"DeathdayAfterBurialday", S::Person, DeathAfterBurial, nullptr, prfNone},
    {"InvalidEventDate", u"InvalidEventDate", S::PersonLine, InvalidEventDate, nullptr, prfNone},
    {"EventDateInFuture", u"EventDateInFuture", S::PersonLine, EventDateInFuture, &O::PlausiZukunftsdatum, prfNone},
    {"NoGedcomEventDate", u"NoGedcomCompatibleEventDate", S::PersonLine, NoGedcomEventDate, &O::PlausiGedcomDatum,
     prfNone},
    // parents, children and siblings
    {"FatherBornAfterBirth", u"FatherLaterBornThanBirth", S::Person, FatherBornAfterBirth, nullptr, prfNone},
    {"FatherBornAfterChristening", u"FatherLaterBornThanChrist", S::Person, FatherBornAfterChristening, nullptr,
     prfNone},
    {"FatherBornAfterDeath", u"FatherLaterBornThanDeath", S::Person, FatherBornAfterDeath, nullptr, prfNone},
    {"FatherBornAfterBurial", u"FatherLaterBornThanBurial", S::Person, FatherBornAfterBurial, nullptr, prfNone},
    {"BornAfterFatherDied", u"FatherLaterDiedThanBirth", S::Person, BornAfterFatherDied, nullptr, prfNone},
    {"BornAfterFatherBuried", u"FatherLaterBurriedThanBirth", S::Person, BornAfterFatherBuried, nullptr, prfNone},
    {"MotherBornAfterBirth", u"MotherLaterBornThanBirth", S::Person, MotherBornAfterBirth, nullptr, prfNone},
    {"MotherBornAfterChristening", u"MotherLaterBornThanChrist", S::Person, MotherBornAfterChristening, nullptr,
     prfNone},
    {"MotherBornAfterDeath", u"MotherLaterBornThanDeath", S::Person, MotherBornAfterDeath, nullptr, prfNone},
    {"MotherBornAfterBurial", u"MotherLaterBornThanBurial", S::Person, MotherBornAfterBurial, nullptr, prfNone},
    {"BornAfterMotherDied", u"MotherDiedBeforeThanBirth", S::Person, BornAfterMotherDied, nullptr, prfNone},
    {"BornAfterMotherBuried", u"MotherBurriedBeforeThanBirth", S::Person, BornAfterMotherBuried, nullptr, prfNone},
    {"ChildBornBefore", u"ChildBornBeforeOwnBirth", S::Child, ChildBornBefore, nullptr, prfNone},
    {"TooYoungForChild", u"TooYoungWhenChildBorn", S::Child, TooYoungForChild, nullptr, prfNone},
    {"TooOldForChild", u"TooOldWhenChildBorn", S::Child, TooOldForChild, nullptr, prfNone},
    {"SiblingsFarApart", u"AgeDiffBroSisTooBig", S::Person, SiblingsFarApart, nullptr, prfNone},
    // partners and marriages
    {"MarriedAfterDivorce", u"MarriedAfterDivorce", S::Family, MarriedAfterDivorce, nullptr, prfNone},
    {"SpousesFarApart", u"AgeDiffSpousesTooBig", S::Family, SpousesFarApart, nullptr, prfNone},
    {"TooYoungToMarry", u"TooYoungToMarry", S::Family, TooYoungToMarry, nullptr, prfNone},
    {"TooOldToMarry", u"TooOldToMarry", S::Family, TooOldToMarry, nullptr, prfNone},
    {"MarriedAfterDeath", u"MarriedAfterDeath", S::Family, MarriedAfterDeath, nullptr, prfNone},
    {"MarriedAfterBurial", u"MarriedAfterBurial", S::Family, MarriedAfterBurial, nullptr, prfNone},
    {"MarriedBeforeBirth", u"MarriedBeforeBirth", S::Family, MarriedBeforeBirth, nullptr, prfNone},
    {"FatherBornAfterMarriage", u"FatherBornAfterMarriage", S::Family, FatherBornAfterMarriage, nullptr, prfNone},
    {"MotherBornAfterMarriage", u"MotherBornAfterMarriage", S::Family, MotherBornAfterMarriage, nullptr, prfNone},
    {"InvalidPartnerDate", u"InvalidPartnerDate", S::FamilyLine, InvalidPartnerDate, nullptr, prfNone},
    {"PartnerDateInFuture", u"PartnerDateInFuture", S::FamilyLine, PartnerDateInFuture, &O::PlausiZukunftsdatum,
     prfNone},
    {"NoGedcomPartnerDate", u"NoGedcomCompatiblePartnerDate", S::FamilyLine, NoGedcomPartnerDate,
     &O::PlausiGedcomDatum, prfNone},
    // the person itself
    {"PersonTooOld", u"PersonTooOld", S::Person, PersonTooOld, nullptr, prfNone},
    {"UnderscoresInGivenNames", u"NoMoreUnderscoresInGivenNames", S::Person, UnderscoresInGivenNames,
     &O::PlausiUnterstriche, prfNone},
    {"CallNameNotInGivenNames", u"RufnameMustPartOfGivenNames", S::Person, CallNameNotInGivenNames,
     &O::PlausiRufnameInVornamen, prfNone},
    {"UnknownGender", u"UnknownGender", S::Person, UnknownGender, &O::PlausiUnbekanntesGeschlecht, prfNone},
    {"DuplicatePerson", u"DuplicatePerson", S::Person, DuplicatePerson, &O::PlausiDoppeltePersonen, prfNone},
    {"PersonWithoutLinks", u"PersonWithoutLinks", S::Person, PersonWithoutLinks, &O::PlausiKeineVerweise,
     prfSkipFromEditor},
    {"MissingMediaFile", u"CouldNotFindFile", S::Person, MissingMediaFiles, &O::PlausiSuchtBilder, prfSkipFromEditor},
    {"GodparentEmpty", u"GodfatherEmpty", S::Person, GodparentEmpty, nullptr, prfNone},
    {"WitnessEmpty", u"WitnessEmpty", S::Person, WitnessEmpty, nullptr, prfNone},
    {"TooManyBirthParents", u"TooManyBirthParents", S::Person, TooManyBirthParents, nullptr, prfNone},
};

const QString& RuleIdText(const TPlausiRule* rule)
{
    // Built at the first call, in the order of kRules; the language makes this initialisation safe
    // between threads. The findings then share the text instead of each making a new string.
    static const QList<QString> ids = [] {
        QList<QString> list;
        for (const TPlausiRule& r : kRules)
            list.append(QString::fromLatin1(r.Id));
        return list;
    }();
    // The row's position in the table is the index of its id, so the rule must be passed as a
    // pointer into kRules and not as a copy.
    const qsizetype i = rule - kRules.constData();
    if (i >= 0 && i < ids.size())
        return ids[i];
    // One string per thread, so the reference holds until the same thread comes here again.
    thread_local QString other;
    other = QString::fromLatin1(rule->Id);
    return other;
}

bool IsOn(const C& c, const TPlausiRule& rule)
{
    // The switch is a pointer to a member of the options, read for each person, and null means
    // that the rule cannot be switched off there.
    if (rule.Switch && !(c.O.*rule.Switch))
        return false;
    // Rules with this flag do not run at all from the editor, while those with prfSilentFromEditor
    // run and are silenced in Fire.
    if (c.Run->FromEditor && (rule.Flags & prfSkipFromEditor))
        return false;
    // An empty list of wanted rules means all of them.
    return c.Run->OnlyRules.isEmpty() || c.Run->OnlyRules.contains(QString::fromLatin1(rule.Id));
}

using TPlausiRows = std::span<const TPlausiRule* const>;

// Runs the block's rows of one scope on the current element.
void RunRows(C& c, TPlausiRows rows, TPlausiScope scope)
{
    for (const TPlausiRule* rule : rows) {
        // A block can hold family rows and family line rows together; the family loop calls this
        // once for each kind.
        if (rule->Scope != scope)
            continue;
        // Must be set before the call, because Fire and Key read the message key, flags and id
        // from it.
        c.Rule = rule;
        rule->Check(c);
        if (c.Stopped)
            return;
    }
}

void RunBlock(C& c, TPlausiRows rows)
{
    // The first row decides which loop runs, so the block must not be empty and its rows must
    // belong to one loop; CheckPerson sees to both.
    const TPlausiScope scope = rows.front()->Scope;
    TPerson* p = c.P;
    switch (scope) {
    case S::Person:
        RunRows(c, rows, scope);
        break;
    case S::Partner:
        c.Seen.clear();
        // Families without another partner are passed over, but Index keeps counting them, so the
        // family numbers stay right.
        for (int i = 0; i < c.Partners.size() && !c.Stopped; ++i) {
            if (!c.Partners[i])
                continue;
            c.Index = i;
            c.Partner = c.Partners[i];
            c.Family = c.Families[i];
            RunRows(c, rows, scope);
        }
        break;
    case S::PersonLine:
        for (int k = 0; k < p->TreeChildCount() && !c.Stopped; ++k) {
            c.Line = p->GetTreeChild(k);
            const TMyData* date = DateLineOf(c.Line);
            // Lines without date text are skipped, so the date rules do not have to test for it.
            if (!date || date->GetValue().isEmpty())
                continue;
            // The birth, christening, confirmation, death and burial dates are already parsed and
            // are taken over; other dated lines are parsed here.
            const TDateTriple* own = c.Own->OfLine(date);
            c.LineDate = own ? *own : Parse(date);
            RunRows(c, rows, scope);
        }
        break;
    case S::Child:
        for (int k = 0; k < c.Children.size() && !c.Stopped; ++k) {
            c.Child = c.Children[k];
            if (!c.Child)
                continue;
            // Set before the rows run, as all three child rules compare this date.
            c.ChildBirth = c.BirthOf(c.Child);
            RunRows(c, rows, scope);
        }
        break;
    case S::Family:
    case S::FamilyLine:
        for (int i = 0; i < c.Partners.size() && !c.Stopped; ++i) {
            // A FAMS line naming a missing record has nothing to check (and
            // the check makes no record for it).
            TMyData* family = c.Families[i];
            if (!family)
                continue;
            c.Index = i;
            c.Family = family;
            c.Partner = c.Partners[i];
            // Both dates are set for each family, also when a line is missing, so no value of the
            // previous family remains.
            c.Marr = Parse(DateLineOf(family->FindChild(u"MARR")));
            c.Div = Parse(DateLineOf(family->FindChild(u"DIV")));
            c.NextFamily();
            // The family's own rules run first and then its lines, so all findings of one family
            // stand together.
            RunRows(c, rows, S::Family);
            for (int j = 0; j < family->ChildCount() && !c.Stopped; ++j) {
                c.Line = family->GetChild(j);
                const TMyData* date = DateLineOf(c.Line);
                if (!date || date->GetValue().isEmpty())
                    continue;
                // The marriage and divorce dates were parsed above; the lines are compared by
                // address. Only other dated lines cost another parse.
                c.LineDate = date == c.Marr.Line ? c.Marr : date == c.Div.Line ? c.Div : Parse(date);
                RunRows(c, rows, S::FamilyLine);
            }
        }
        break;
    }
}

// Fills what the rules share. The order counts: the families come before the partners and
// children, the sex before the partners, and both parents before CollectSiblings, which reads
// them.
void Prepare(C& c)
{
    TPerson* p = c.P;
    // A full run hands in the day it started on; otherwise the clock is asked for this one person.
    if (c.Run->TodayY > 0) {
        c.Today.D = c.Run->TodayD;
        c.Today.M = c.Run->TodayM;
        c.Today.Y = c.Run->TodayY;
    } else {
        GetTodayDMY(c.Today.D, c.Today.M, c.Today.Y);
    }
    const TPlausiPersonFacts::TFacts* facts = c.FactsOf(p);
    if (facts) {
        c.ParentFamily = facts->ParentFamily;
        c.Families = facts->Families;
        // Points into the table shared by all threads, so it is read and not written.
        c.Own = &facts->Dates;
    } else {
        c.ParentFamily = p->GetParentFamily();
        c.Families = OwnFamilies(p);
        c.OwnRead = ReadOwnDates(p);
        c.Own = &c.OwnRead;
    }
    c.Sex = facts ? facts->Sex : p->GetSex();
    // Null results are appended as well, which keeps Partners[i] and Families[i] together.
    for (const TMyData* family : std::as_const(c.Families))
        c.Partners.append(GetOtherPartner(family, p, c.Sex));
    // No family and no id is skipped, so the person itself shows up if it is listed as its own
    // child, which OwnChild looks for.
    AppendChildren(c.Families, c.Children, nullptr, nullptr);
    if (facts) {
        c.Father = facts->Father;
        c.Mother = facts->Mother;
    } else {
        GetPartners(c.ParentFamily, c.Father, c.Mother);
    }
    c.CollectSiblings();
    const TOwnDates& d = *c.Own;
    c.Birth = d.Birth;
    c.Chr = d.Chr;
    c.Conf = d.Conf;
    c.Death = d.Death;
    c.Burial = d.Burial;
}

}  // namespace

const QList<TPlausiRule>& PlausiRules() { return kRules; }

// The pointer leads into the constant table and stays valid; an unknown id gives null. The
// comparison is case-sensitive.
const TPlausiRule* FindPlausiRule(QStringView id)
{
    for (const TPlausiRule& rule : kRules)
        if (id == QLatin1String(rule.Id))
            return &rule;
    return nullptr;
}

// Returns the number of findings, 0 for a person without data, or -1 when a run that does not
// collect has stopped at a finding.
int CheckPerson(TPerson* person, TPlausiFindings& findings, const TPlausiRun& run)
{
    if (!person || !person->Data)
        return 0;
    C c;
    c.P = person;
    c.Run = &run;
    c.Findings = &findings;
    // The relatives are gathered at the first block that has a rule to run. If all rules are off,
    // nothing is read.
    bool prepared = false;
    // Consecutive rows of one loop (a family's lines belong to its family)
    // form a block that runs element by element.
    // On the stack: a list made afresh for each person cost as much as some rules.
    QVarLengthArray<const TPlausiRule*, 128> block;
    auto flush = [&] {
        // An empty block has no first row to take the scope from, and after a stop nothing more
        // may run.
        if (block.isEmpty() || c.Stopped)
            return;
        if (!prepared) {
            Prepare(c);
            prepared = true;
        }
        RunBlock(c, TPlausiRows(block.data(), std::size_t(block.size())));
        block.clear();
    };
    TPlausiScope current = S::Person;
    for (const TPlausiRule& rule : kRules) {
        // Family lines are treated as family rows so that both stay in one block and are run
        // family by family.
        const TPlausiScope scope = rule.Scope == S::FamilyLine ? S::Family : rule.Scope;
        if (scope != current) {
            flush();
            current = scope;
        }
        if (IsOn(c, rule))
            block.append(&rule);
    }
    // The last block is not followed by a change of scope and has to be run here.
    flush();
    return c.Stopped ? -1 : c.Count;
}

int CheckPersonFromEditor(TPerson* person, TPlausiFindings& findings)
{
    TPlausiRun run;
    // Collecting, so several findings can come from one person; the flags of the rules then leave
    // out or silence those not meant for the editor.
    run.Collect = true;
    run.FromEditor = true;
    return CheckPerson(person, findings, run);
}

namespace {

// Gives 0 when all persons are done, -1 when one check stopped at a finding and -2 when the user
// cancelled.
int CheckPersonsInOrder(TPlausiFindings& findings, const TPlausiRun& run)
{
    int step = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        // The progress window lets events through: ask it now and then only.
        if ((++step & 255) == 0) {
            Ui().ProgressSetPosition(step);
            if (Ui().ProgressCancelled())
                return -2;
        }
        // A negative answer comes just from a run that does not collect, so a collecting run goes
        // through the whole list.
        if (CheckPerson(p, findings, run) < 0)
            return -1;
    }
    return 0;
}

// The check only reads the data, so persons are checked at once; this
// thread alone shows progress and asks for cancel, between its blocks.  A
// block's findings join the others as soon as the blocks before it have:
// each thread checks into one list of its own, and only a block that ends
// before its turn is kept aside, at its size.
int CheckPersonsOnThreads(TPlausiFindings& findings, const TPlausiRun& run)
{
    // Needs the table of facts: its list gives the persons by number, and the blocks are cut from
    // it.
    const std::vector<TPerson*>& persons = run.PersonFacts->Persons;
    constexpr std::size_t kBlock = 256;
    // Rounded up: 1000 persons give (1000 + 255) / 256 = 4 blocks, the last with 232 persons.
    const std::size_t blocks = (persons.size() + kBlock - 1) / kBlock;
    std::vector<TPlausiFindings> waiting(blocks);
    // waiting, finished and joined are touched by several threads and only under the mutex.
    std::vector<char> finished(blocks, 0);
    std::size_t joined = 0;  // the blocks before this one are in findings
    std::mutex joining;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> cancelled{false};
    const int threads = std::min(JobThreadCount(), ThreadsFor(persons.size(), 4 * kBlock));
    RunOnThreads(std::max(threads, 1), [&](int k) {
        // Reused for all blocks of the thread, so it must be empty again after each of them: its
        // findings are moved to the others, or it is exchanged for the empty entry in waiting.
        TPlausiFindings own;
        // Cancelling is tested before a block is claimed, so a claimed block is always finished.
        // The claimed blocks follow one another from 0 without gaps, and that leaves none waiting
        // at the end.
        for (std::size_t b; !cancelled.load(std::memory_order_relaxed) &&
                            (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks;) {
            const std::size_t end = std::min(persons.size(), (b + 1) * kBlock);
            for (std::size_t i = b * kBlock; i < end; ++i)
                CheckPerson(persons[i], own, run);
            {
                const std::lock_guard<std::mutex> lock(joining);
                // If blocks 1 and 2 end before block 0, both are kept in waiting with joined still
                // 0. When block 0 ends, its findings are appended, then those of 1 and 2, and
                // joined becomes 3. The result is in list order whatever the threads' speed.
                if (b == joined) {
                    findings.Append(std::move(own));
                    for (++joined; joined < blocks && finished[joined]; ++joined) {
                        findings.Append(std::move(waiting[joined]));
                        // Gives the memory back at once instead of at the end of the run.
                        waiting[joined] = TPlausiFindings();
                    }
                } else {
                    // Kept whole: joining it twice would hash its texts twice.
                    std::swap(waiting[b], own);
                }
                // Marks the block for the thread that will join its predecessor; it has to happen
                // under the same lock as the test of joined.
                finished[b] = 1;
            }
            // fetch_add gives the value before the addition, so the block's size is added once
            // more to get the new total.
            const std::size_t count = done.fetch_add(end - b * kBlock, std::memory_order_relaxed) + end - b * kBlock;
            if (k == 0) {
                Ui().ProgressSetPosition(qint64(count));
                if (Ui().ProgressCancelled())
                    cancelled.store(true, std::memory_order_relaxed);
            }
        }
    });
    // A cancelled run keeps the findings of the persons before the first
    // one left unchecked, as a run in order would: the blocks joined.
    return cancelled.load() ? -2 : 0;
}

}  // namespace

int CheckAllPersons(TPlausiFindings& findings, const TPlausiRun& runOptions)
{
    // Today once for the run: the clock asks the time zone on every call.
    TPlausiRun run = runOptions;
    // Must come before the threads start: they share this run by reference and only read it.
    GetTodayDMY(run.TodayD, run.TodayM, run.TodayY);
    // Nothing is cleared here, so the caller's findings stay as they were.
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return 0;
    }
    BusyScope busy;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("ExamineData")));
    // The steps build on each other: sorting brings namesakes side by side, numbering follows that
    // order, and the tables below use the numbers as indexes. Sorting after the numbering would
    // make them miss their persons.
    SortPersonListSilently();
    const int total = NumberPersons(PersonListAnchor);
    Ui().ProgressSetTotal(total);
    std::vector<TPerson*> listed = ListedPersons();
    // The two tables are locals that run points to, so they have to live until the check is over.
    // They stay out of the caller's options, as run is a copy.
    TPlausiNameRuns nameRuns;
    if (Options().PlausiDoppeltePersonen) {
        nameRuns.Build(listed);
        run.NameRuns = &nameRuns;
    }
    TPlausiPersonFacts facts;
    // The list is moved here because this is its last use; nameRuns has taken its own copy before.
    facts.Build(std::move(listed));
    run.PersonFacts = &facts;
    if (run.Collect)
        findings.Clear();
    // Collected findings do not depend on one another: the persons are
    // checked on the job threads in blocks and the blocks' findings joined
    // in list order.  The interactive run stops at the first finding, and
    // the media check visits the disk: both stay on this thread.
    const bool parallel = run.Collect && !Options().PlausiSuchtBilder;
    const int result = parallel ? CheckPersonsOnThreads(findings, run) : CheckPersonsInOrder(findings, run);
    // Place and source records belong to no person, so their media are checked separately, after a
    // complete collecting run and with a null person. A cancelled run leaves them out.
    if (result == 0 && run.Collect && Options().PlausiSuchtBilder && AllData) {
        for (const QString& type : {QStringLiteral("_LOC"), QStringLiteral("SOUR")}) {
            const TRecordList* list = AllData->GetRecordList(type);
            // A record type without a list starts at -1, and the loop does not run.
            for (int i = list ? list->Count() - 1 : -1; i >= 0; --i)
                CheckMedia(list->RecordAt(i), nullptr, &findings, nullptr);
        }
    }
    Ui().ProgressEnd();
    // Negative results pass through: -1 for a stop at a finding, -2 for a cancelled run. Otherwise
    // the count covers the media findings of the records as well.
    return result == 0 ? findings.Count() : result;
}

}  // namespace wzk
