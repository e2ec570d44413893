/*
 * Links new or already listed persons to a person as parents, partners, children or siblings, and
 * takes apart or reorders such links. An adding method proposes names in two shared strings, lets
 * the installed dialogs ask, looks for a listed person of that name and makes a new one when none
 * is taken. A link is stored twice, as a line in the person record and a line in the family
 * record, so both sides are changed together; afterwards the cached parents are cleared and the
 * child lists of the partners rebuilt. The adding methods hand back the person they were given
 * when they stop early, otherwise the relative. Work on the shown person waits for StoreShown,
 * which can refuse.
 */
#include "core/RelativeLinks.h"

#include "core/Ages.h"
#include "core/CallNames.h"
#include "core/CoreMessages.h"
#include "core/DeletePerson.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Godparents.h"
#include "core/KinshipWalks.h"
#include "core/ListedPersons.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordRepairs.h"
#include "core/TagInfo.h"
#include "base/ParallelJobs.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QSet>

#include <atomic>

namespace wzk {

// Shared by a whole linking run: the adding methods put their proposal here before the question,
// the name search reads both as prefixes after it, and a person made at the end gets them as
// names. A run therefore has to set or clear both first, or the names of the last run would filter
// the new search.
QString NewPersonSurname;
QString NewPersonGivenNames;

namespace {

using namespace familytags;

// Without installed dialogs every question is cancelled.
class TNoDialogs final : public IRelativeDialogs {
public:
    bool AskNewPerson(const TNewPersonQuestion&, int&) override { return false; }
    int ChooseCandidate(const TCandidateChoice&, TPerson*&) override { return caCancel; }
    bool ChooseParents(TParentsChoice&) override { return false; }
    bool ChooseChildren(TChildrenChoice&) override { return false; }
};

// Not owned here. Null stands for the fallback whose answers are all cancel.
IRelativeDialogs* InstalledDialogs = nullptr;


// Returns the button that was pressed. The callers compare with IDYES, so closing the box in
// another way counts as no.
int Ask(const QString& key, const QString& text, int flags)
{
    UiMessage msg;
    msg.key = key;
    msg.text = text;
    msg.flags = flags;
    return Ui().ShowMessage(msg);
}

QString Bracketed(const char* key) { return u'[' + TranslateKey(QString::fromLatin1(key)) + u']'; }

// The name form of the editor's lists of relatives.
QString RelativeListName(const TPerson* p)
{
    // A null person gives an empty text, which makes Confirm ask its question without a name.
    return p ? GetPersonNameText(p, Options().VornamenZuerstImNavigator, false) : QString();
}

QString DisplayName(const TPerson* p) { return GetPersonDisplayNameOpt(p, Options().RufnameOnly); }

bool SurnameMatches(const TPerson* p)
{
    // An empty surname lets everyone pass, so the candidate walk then runs to the end of the
    // person list.
    return NewPersonSurname.isEmpty() || MatchesTextPrefix(NewPersonSurname, p->GetSurname());
}

bool GivenNamesMatch(const TPerson* p)
{
    if (NewPersonGivenNames.isEmpty())
        return true;
    // The underscores are taken out of a copy, so the stored names stay as they are while the
    // typed text is compared without them. When the given names do not begin with the typed text,
    // the call name gets a second try.
    QString given = p->GetGivenNames();
    given.remove(u'_');
    return MatchesTextPrefix(NewPersonGivenNames, given) || MatchesTextPrefix(NewPersonGivenNames, p->GetCallName());
}

// Everyone reached from the person by the step, the person not included.
template <typename Step>
QSet<TPerson*> Reached(TPerson* person, Step step)
{
    // The seen set also ends the walk in data that runs in a circle, such as a person entered as
    // his own grandfather. In that case the start person is reached again and inserted, which is
    // why it is removed at the end.
    QSet<TPerson*> seen;
    QList<TPerson*> stack{person};
    while (!stack.isEmpty()) {
        TPerson* x = stack.takeLast();
        step(x, [&](TPerson* next) {
            if (next && !seen.contains(next)) {
                seen.insert(next);
                stack.append(next);
            }
        });
    }
    seen.remove(person);
    return seen;
}

QSet<TPerson*> SiblingSet(const TPerson* p)
{
    QList<TPerson*> list;
    if (p)
        p->CollectSiblings(list);
    return QSet<TPerson*>(list.begin(), list.end());
}

void ForgetNavigatorTexts()
{
    ClearNaviCache();
}

void Touch(TPerson* p)
{
    // Null is accepted, so that callers can pass a parent or partner that may not exist.
    if (p)
        p->TouchChangeDate();
}

// The person a parents choice settled on in one of its lists; null for the
// "no father"/"no mother" entry.
TPerson* Picked(const QList<TPersonEntry>& list, int i) { return i >= 0 && i < list.size() ? list[i].Person : nullptr; }

// The first line of the tag gets the value, made when missing.
void SetFirstLine(TMyData* family, const QString& tag, const QString& value)
{
    if (TMyData* line = family->FindChildN(tag, 0))
        line->SetValue(value);
    else
        family->AddChildByPath(tag, value);
}

void AddFamsOnce(TPerson* p, const QString& familyId)
{
    // A second FAMS line with the same id would make the person count the family twice, hence the
    // look before adding.
    if (p && !p->FindChildWithValue(kFams, familyId))
        p->AddChildByPath(kFams, familyId);
}

void RebuildParentsOf(TMyData* family)
{
    // The child list of a person is kept apart from the CHIL lines, so a change of these lines has
    // to be followed by this for both partners. A role without a person stays null and is skipped.
    TPerson *h = nullptr, *w = nullptr;
    GetPartners(family, h, w);
    if (h)
        h->RebuildChildList();
    if (w)
        w->RebuildChildList();
}

// Both flags start as true; callers that must lock or uncheck an entry change them afterwards.
TPersonEntry ListEntry(const QString& text, TPerson* p) { return TPersonEntry{text, p, true, true}; }

// Returns -1 when the person is not listed. Compares pointers, so two persons of the same name
// remain two entries.
int IndexOfPerson(const QList<TPersonEntry>& list, const TPerson* p)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].Person == p)
            return i;
    return -1;
}

}  // namespace

IRelativeDialogs& RelativeDialogs()
{
    // The fallback lives as long as the program, so the returned reference is valid even when
    // nothing was installed.
    static TNoDialogs none;
    return InstalledDialogs ? *InstalledDialogs : none;
}

// The caller keeps the object and must leave it alive while it is installed; passing null goes
// back to the fallback.
void SetRelativeDialogs(IRelativeDialogs* dialogs) { InstalledDialogs = dialogs; }

// Returns the key of the message that tells why the choice cannot be taken, or an empty string
// when it can. Choosing "no father" and "no mother" gives null twice, which is not taken for the
// same person. With a required person, as AddChild sets it, one of the two has to be that person.
QString ParentsChoiceRefusal(const TParentsChoice& c)
{
    auto at = [](const QList<TPersonEntry>& list, int i) { return i >= 0 && i < list.size() ? list[i].Person : nullptr; };
    TPerson* father = at(c.Fathers, c.Father);
    TPerson* mother = at(c.Mothers, c.Mother);
    if (c.Father >= 0 && c.Mother >= 0 && father && father == mother)
        return QStringLiteral("ParentsMustDiffer");
    if (c.RequiredPerson && father != c.RequiredPerson && mother != c.RequiredPerson)
        return QStringLiteral("ThisPersonMustBeSelected");
    return QString();
}

// ---- family helpers ----------------------------------------------------------------------

bool HasNotMarriedMarker(const TMyData* family)
{
    // SettleMarriage writes both lines, but one of them is enough here, so families that carry a
    // single marker are recognised too.
    return family && (family->FindChildWithValue(u"_STAT", u"NOT MARRIED") || family->FindChildWithValue(u"_MARR", u"N"));
}

void TakeChild(TMyData* family, TPerson* child)
{
    if (!family || !child)
        return;
    // The id is what the FAMC line of the child will name. A child that already has this family as
    // its parent family is left alone, so calling this twice changes nothing.
    const QString id = family->GetXrefId();
    TMyData* old = child->GetParentFamily();
    if (old == family)
        return;
    // A further FAMC line naming the family would be a second link.
    if (TMyData* other = child->FindChildWithValue(kFamc, id))
        delete other;
    // The cached parents belong to the old family; left in place they would go on answering for it
    // after the move.
    child->FatherCache = nullptr;
    child->MotherCache = nullptr;
    child->MoveToParentFamily(id);
    if (old && AllData && AllData->GetRecord(kFam, old->GetXrefId()) == old)
        RebuildParentsOf(old);
    RebuildParentsOf(family);
}

void MergeFamilyInto(TMyData* source, TMyData* target)
{
    // Afterwards the source record is gone and pointers to it must not be used again; AddParent
    // drops or no longer uses its own. Partners and children go first, so that only the facts are
    // left for the record merge.
    if (!source || !target || source == target || !AllData)
        return;
    const QString sourceId = source->GetXrefId();
    const QString targetId = target->GetXrefId();
    // Partners: a role the target lacks is taken over; the partner's FAMS
    // line names the target, once.
    for (const QString& tag : {kHusb, kWife}) {
        // Each pass deletes the line it worked on, so index 0 always gives the next one and the
        // loop ends. A line that names no known person is deleted without a replacement.
        while (TMyData* line = source->FindChildN(tag, 0)) {
            TPerson* p = AllData->GetPerson(line->GetValue());
            // A partner the target already names in either role is not added again. When the role
            // is taken, the person goes to the other one: a HUSB of the source becomes WIFE in a
            // target that already has a HUSB.
            if (p && !target->FindChildWithValue(kHusb, p->XrefId) && !target->FindChildWithValue(kWife, p->XrefId)) {
                if (!target->FindChildN(tag, 0))
                    target->AddChildByPath(tag, p->XrefId);
                else
                    target->AddChildByPath(tag == kHusb ? kWife : kHusb, p->XrefId);
            }
            if (p) {
                // Turning the FAMS line to the target keeps its place and so the order of the
                // partnerships. Where the person has a line for the target already, the old one is
                // deleted instead, as it would become a duplicate.
                if (TMyData* fams = p->FindChildWithValue(kFams, sourceId)) {
                    if (p->FindChildWithValue(kFams, targetId))
                        delete fams;
                    else
                        fams->SetValue(targetId);
                }
                p->RebuildChildList();
            }
            delete line;
        }
    }
    // Children keep the place of their FAMC line.
    while (TMyData* line = source->FindChildN(kChil, 0)) {
        // The same rule as for the partners: the FAMC line is turned in place unless the child
        // already has one for the target. A child of both families is thus listed once in the
        // target.
        if (TPerson* c = AllData->GetPerson(line->GetValue())) {
            if (TMyData* famc = c->FindChildWithValue(kFamc, sourceId)) {
                if (c->FindChildWithValue(kFamc, targetId))
                    delete famc;
                else
                    famc->SetValue(targetId);
            }
            if (!target->FindChildWithValue(kChil, c->XrefId))
                target->AddChildByPath(kChil, c->XrefId);
            // The target can have other partners than the source had, so the parents must be
            // looked up anew.
            c->FatherCache = nullptr;
            c->MotherCache = nullptr;
        }
        delete line;
    }
    // The facts: merged where the record merge is there, else moved over.
    if (RepairServices.MergeRecords) {
        RepairServices.MergeRecords(target, source);
    } else {
        // Lines are taken from the front, so their order is kept. The tag has to be read before
        // the release, because index 0 then belongs to the next line.
        while (source->ChildCount() > 0) {
            const QString tag = source->ChildTag(0);
            target->AdoptChild(tag, source->ReleaseChildAt(0));
        }
    }
    // The source is deleted only when its content has been handed over, and the child lists are
    // rebuilt last, when the target has its final partners and children.
    DeleteFamilyRecord(source);
    RebuildParentsOf(target);
}

// ---- the candidate search ---------------------------------------------------------------

TPerson* FindFirstNameMatch(int sex, const TPerson* current)
{
    // The whole list is searched, on all cores: the comparisons of the names
    // in the user's locale take most of the time with 200,000 persons.  Each
    // range stops at its first match and at any earlier match found.
    const std::vector<TPerson*> persons = ListedPersons();
    // Holds the lowest matching index found so far; the size of the list means no match. If one
    // range finds 9000 first and another then finds 5000, 5000 replaces it; the other way round
    // 9000 is not stored. The result is the same whatever the order of the threads.
    std::atomic<std::size_t> best{persons.size()};
    ForRanges(
        persons.size(),
        [&](std::size_t begin, std::size_t end) {
            // Relaxed order is enough, because only the index itself is passed between the threads
            // and the persons are just read. An old value costs some extra comparisons but cannot
            // change the result.
            for (std::size_t i = begin; i < end && i < best.load(std::memory_order_relaxed); ++i) {
                const TPerson* p = persons[i];
                // The sex has to be equal here; -1 for "no filter" is known to
                // CollectRelativeCandidates. The cheap tests stand before the name comparisons.
                if (p == current || p->GetSex() != sex || !SurnameMatches(p) || !GivenNamesMatch(p))
                    continue;
                std::size_t seen = best.load(std::memory_order_relaxed);
                // A failed exchange loads the current value into seen, so the loop tries again
                // only while this index is still the lower one. A spurious failure of the weak
                // form just means another round.
                while (i < seen && !best.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
                }
                // Leaves this range only. Later indexes in it are higher and could not win.
                return;
            }
        },
        4096);
    return best < persons.size() ? persons[best] : nullptr;
}

QList<TPerson*> CollectRelativeCandidates(TPerson* first, TPerson* current, TPerson* otherParent, bool unfiltered,
                                          int sex)
{
    // The walk starts at the first match and follows the person list, so first should come from
    // FindFirstNameMatch with the same names; starting further down would lose the matches before
    // it.
    QList<TPerson*> out;
    if (!first)
        return out;
    // Every relationship test is a lookup in a set made once: a walk per
    // candidate would make the list quadratic in the size of the data.
    QSet<TPerson*> children, siblings, ancestors, descendants, otherSiblings;
    // Without a current person, or when unfiltered, the sets stay empty and the costly walks are
    // saved.
    if (current && !unfiltered) {
        QList<TPerson*> list;
        current->CollectChildren(list);
        children = QSet<TPerson*>(list.begin(), list.end());
        siblings = SiblingSet(current);
        // Both parents are followed at each step, so the set holds the ancestors of all
        // generations, not only parents and grandparents.
        ancestors = Reached(current, [](TPerson* x, auto add) {
            add(x->GetFather());
            add(x->GetMother());
        });
        descendants = Reached(current, [](TPerson* x, auto add) {
            for (int i = 0, n = x->ChildCount(); i < n; ++i)
                add(x->GetChild(i));
        });
    }
    const int otherSex = otherParent ? otherParent->GetSex() : 0;
    if (otherParent)
        otherSiblings = SiblingSet(otherParent);
    // The list is kept sorted by surname, so persons whose surname matches stand together and the
    // first one that does not match ends the walk. Given names are not a reason to stop: a
    // mismatch there only skips the person.
    for (TPerson* t = first; t; t = t->GetNext()) {
        if (!SurnameMatches(t))
            break;
        if (t == current || !GivenNamesMatch(t))
            continue;
        if (sex != -1 && t->GetSex() != sex)
            continue;
        if (otherParent) {
            // With otherParent given, the candidate is to become that person's child. For a man
            // the candidate must have no father or already him, for a woman the same holds for the
            // mother. When otherParent has another sex than 1 or 2, no candidate passes.
            TPerson* father = t->GetFather();
            TPerson* mother = t->GetMother();
            if (otherSex == 1 ? (father && father != otherParent)
                              : otherSex == 2 ? (mother && mother != otherParent) : true)
                continue;
            // Partners and siblings of the parent are not proposed as the parent's children.
            if (t->IsPartnerOf(otherParent) || otherSiblings.contains(t))
                continue;
            if (father && mother && father != otherParent && mother != otherParent)
                continue;
        }
        // Close relatives of the current person are left out, so that the list does not offer
        // somebody's own child as parent or an ancestor as partner.
        if (!unfiltered && (children.contains(t) || siblings.contains(t) || ancestors.contains(t) ||
                            descendants.contains(t)))
            continue;
        out.append(t);
    }
    return out;
}

// ---- the choice protocol ------------------------------------------------------------------

struct TRelativeLinker::TProtocol {
    // Question, FilterSex and OtherParent are set by the caller; Relative, Created and Sex are
    // filled in by RunProtocol.
    TNewPersonQuestion Question;
    int FilterSex = -2;             // -2: the sex chosen in the dialog
    TPerson* OtherParent = nullptr;
    TPerson* Relative = nullptr;    // afterwards: the person taken or made
    // Tells Undo whether the relative was made in this run; a person who was in the data before
    // must survive a cancel.
    bool Created = false;
    int Sex = 0;                    // the sex chosen in the dialog
};

bool TRelativeLinker::AskNewPerson(const TNewPersonQuestion& question, TPerson*& found, int& sex)
{
    // Both results are reset first, so a cancelled question leaves no old person behind. After a
    // true answer found can still be null, which means that nobody in the list fits the names and
    // the sex.
    found = nullptr;
    sex = -1;
    if (!RelativeDialogs().AskNewPerson(question, sex))
        return false;
    found = FindFirstNameMatch(sex, Current);
    return true;
}

bool TRelativeLinker::ChooseRelativeEx(TPerson*& found, TPerson* otherParent, bool unfiltered, int sex)
{
    // False means cancelled and nothing else. True with a null person means that a new one is to
    // be made, which is also the answer when there was no match to begin with.
    if (!found)
        return true;
    TCandidateChoice choice;
    // Shows the names that were searched for, with dots for an empty part: surname "Meyer" without
    // given names gives "Meyer, ...".
    choice.Label = (NewPersonSurname.isEmpty() ? QStringLiteral("...") : NewPersonSurname) + QStringLiteral(", ") +
                   (NewPersonGivenNames.isEmpty() ? QStringLiteral("...") : NewPersonGivenNames);
    for (TPerson* t : CollectRelativeCandidates(found, Current, otherParent, unfiltered, sex))
        choice.Proposals.append(ListEntry(GetNameWithLifeSpan(t), t));
    // The first match served only as the start of the walk. It may have been filtered out as a
    // relative, so it must not remain as the result when there are no proposals or a new person is
    // wanted.
    found = nullptr;
    if (choice.Proposals.isEmpty())
        return true;
    TPerson* chosen = nullptr;
    switch (RelativeDialogs().ChooseCandidate(choice, chosen)) {
    case caTake:
        found = chosen;
        return true;
    case caNewPerson:
        return true;
    default:
        return false;
    }
}

bool TRelativeLinker::RunProtocol(TProtocol& p)
{
    // Runs the question, the choice and StoreShown before anything is made, so a refusal in one of
    // them leaves the person list as it was. Dialogs that the caller shows later need Undo when
    // they are cancelled.
    TPerson* found = nullptr;
    if (!AskNewPerson(p.Question, found, p.Sex))
        return false;
    // AddParent sets a fixed sex, so a father is looked for among men whatever the dialog
    // returned. AddChild and AddSibling keep -2 and filter by the sex chosen there.
    const int filterSex = p.FilterSex == -2 ? p.Sex : p.FilterSex;
    if (!ChooseRelativeEx(found, p.OtherParent, false, filterSex))
        return false;
    if (!StoreShown())
        return false;
    // The typed text may be just the beginning of a name; from here on the shared strings hold the
    // full names of the person taken.
    if (found) {
        NewPersonSurname = found->GetSurname();
        NewPersonGivenNames = found->GetGivenNames();
    }
    // A new person always gets some name, so it can be found and picked in lists.
    if (NewPersonSurname.isEmpty() && NewPersonGivenNames.isEmpty())
        NewPersonGivenNames = QStringLiteral("...");
    if (Current)
        Current->SetModified(true);
    if (!found) {
        found = new TPerson();
        found->SetSurname(NewPersonSurname);
        found->SetGivenNames(NewPersonGivenNames);
        // A value outside 1 to 3 leaves the sex of the new person unset; AddParent fills it in at
        // its end.
        if (p.Sex >= 1 && p.Sex <= 3)
            found->SetSex(p.Sex);
        // The names have to be set before this call, as the place in the sorted list depends on
        // them.
        InsertPersonSorted(found);
        p.Created = true;
    }
    p.Relative = found;
    return true;
}

void TRelativeLinker::Undo(TProtocol& p)
{
    // Deletes the person only when this run made it. Both members are reset afterwards, so a
    // second call does nothing and the deleted person cannot be reached through the protocol.
    if (p.Created && p.Relative)
        DeletePersonWithOption(p.Relative, false);
    p.Relative = nullptr;
    p.Created = false;
}

bool TRelativeLinker::AskOpenNewRelative()
{
    TOptions& o = Options();
    // Once the question has been switched off, the last answer kept in NewPersonChange is returned
    // without asking.
    if (o.AskNewPersonChange) {
        UiMessage msg;
        msg.key = QStringLiteral("OpenNewPerson");
        msg.text = TranslateKey(msg.key);
        msg.flags = MB_YESNO | MB_ICONQUESTION;
        msg.dontShowAgainKey = QStringLiteral("AskNewPersonChange");
        bool dontShowAgain = false;
        const int answer = Ui().ShowMessage(msg, &dontShowAgain);
        // The box reports "do not show again" while the option means "ask", hence the negation. It
        // is written at once, so that the choice does not depend on a later saving of the options.
        o.AskNewPersonChange = !dontShowAgain;
        WriteOptionNow(&TOptions::AskNewPersonChange);
        o.NewPersonChange = answer == IDYES;
    }
    return o.NewPersonChange;
}

void TRelativeLinker::SettleMarriage(TMyData* family, TPerson* first, TPerson* second)
{
    if (!family)
        return;
    // The question is asked only when the family tells neither way. A MARR line counts as married
    // even beside a marker; a marker alone counts as not married, and then the second marker line
    // is filled in, so that a family with only _STAT ends with _MARR N as well.
    bool married = family->FindChild(u"MARR") != nullptr;
    if (!married && !HasNotMarriedMarker(family))
        married = Ask(QStringLiteral("AreTheyMarried"),
                      TranslateKeyText2(QStringLiteral("AreTheyMarried"), DisplayName(first), DisplayName(second)),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (married) {
        // An existing marriage with its date and place is left untouched; the bare value Y only
        // states that there was one.
        if (!family->FindChild(u"MARR"))
            family->AddChildByPath(u"MARR", QStringLiteral("Y"));
    } else {
        SetFirstLine(family, QStringLiteral("_STAT"), QStringLiteral("NOT MARRIED"));
        SetFirstLine(family, QStringLiteral("_MARR"), QStringLiteral("N"));
    }
}

bool TRelativeLinker::Confirm(const QString& key, const QString& name)
{
    // The text with a name has a key of its own, formed with a 2: RemoveLink becomes RemoveLink2.
    // The second button is the default, so pressing Enter does not remove anything.
    const QString k = name.isEmpty() ? key : key + u'2';
    const QString text = name.isEmpty() ? TranslateKey(k) : TranslateKeyText(k, name);
    return Ask(k, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// ---- parents ----------------------------------------------------------------------------

TPerson* TRelativeLinker::AddParent(TPerson* person, int kind)
{
    if (!person || (kind != npmFather && kind != npmMother))
        return person;
    const bool father = kind == npmFather;
    // A second father or mother is refused: the parent family names one.
    if (father ? person->GetFather() : person->GetMother())
        return person;
    // The other parent decides the way from here: when known, the families of the couple are
    // sorted out child by child; when not, the partners of the new parent are offered as the
    // second parent.
    TPerson* o = father ? person->GetMother() : person->GetFather();
    NewPersonSurname.clear();
    NewPersonGivenNames.clear();
    // A father is proposed with the child's surname unless the mother already bears it: child
    // Meyer and mother Schulz propose Meyer, child Meyer and mother Meyer propose nothing. For a
    // mother the surname is proposed only when a known father has a different one.
    if (father ? (!o || person->GetSurname() != o->GetSurname()) : (o && o->GetSurname() != person->GetSurname()))
        NewPersonSurname = person->GetSurname();

    TProtocol proto;
    proto.Question = TNewPersonQuestion{kind, father ? 1 : 2};
    proto.FilterSex = father ? 1 : 2;
    if (!RunProtocol(proto))
        return person;
    TPerson* n = proto.Relative;

    if (o) {
        // f1 is the family in which the person has the known parent alone. f2 is a family of the
        // new parent, first the one shared with the known parent, else one without a partner.
        // Children of both may belong to the couple.
        TMyData* f1 = person->FindParentFamilyWith(o, nullptr);
        TMyData* f2 = nullptr;
        if (int i = n->IndexOfSpouse(o); i >= 0)
            f2 = n->GetFamily(i);
        else if (int j = n->IndexOfSpouse(nullptr); j >= 0)
            f2 = n->GetFamily(j);
        // One family found on both ways must count once, or its children would be listed twice and
        // it would be merged with itself.
        if (f2 == f1)
            f2 = nullptr;

        TChildrenChoice kids;
        // Runs parallel to kids.Children, so an entry added to one list must be added to the other
        // at the same place.
        QList<TMyData*> homes;  // the family of each entry
        bool anyEnabled = false;
        for (TMyData* f : {f1, f2}) {
            if (!f)
                continue;
            const bool bothThere = IsPartner(f, n) && IsPartner(f, o);
            QList<TPerson*> list;
            CollectFamilyChildren(f, list, nullptr);
            for (TPerson* c : list) {
                QString text = GetNameWithLifeSpan(c);
                TPersonEntry e = ListEntry(text.isEmpty() ? QStringLiteral("...") : text, c);
                // Children of a family that already has both parents are locked, and so is the
                // person, for whom the parent is being added; both stay checked.
                e.Enabled = !bothThere && c != person;
                anyEnabled = anyEnabled || e.Enabled;
                kids.Children.append(e);
                homes.append(f);
            }
        }
        // The person may be in neither family. The null home keeps this entry out of the test
        // whether all children of f1 or f2 are checked.
        if (IndexOfPerson(kids.Children, person) < 0) {
            TPersonEntry e = ListEntry(GetNameWithLifeSpan(person), person);
            e.Enabled = false;
            kids.Children.prepend(e);
            homes.prepend(nullptr);
        }
        if (anyEnabled) {
            kids.LabelName = GetPersonListName(n) + QStringLiteral("\r\n") + GetPersonListName(o);
            if (!RelativeDialogs().ChooseChildren(kids)) {
                Undo(proto);
                return person;
            }
        }
        // A missing family is never "all checked", while a family without children is, since no
        // entry speaks against it.
        auto allChecked = [&](TMyData* f) {
            if (!f)
                return false;
            for (int i = 0; i < kids.Children.size(); ++i)
                if (homes[i] == f && !kids.Children[i].Checked)
                    return false;
            return true;
        };
        const bool all1 = allChecked(f1), all2 = allChecked(f2);
        TMyData* t = nullptr;
        // Say f1 has the children A and B, f2 has C. With all three checked f2 is merged into f1.
        // Without C, f1 becomes the couple's family and C stays in f2. Without B, f2 becomes the
        // couple's family and A moves there, while B stays in f1. Whatever is still in f1 or f2
        // afterwards is an old family.
        if (f1 && f2 && all1 && all2) {
            MergeFamilyInto(f2, f1);
            t = f1;
            f2 = nullptr;
            f1 = nullptr;
        } else if (f1 && f2 && all1) {
            t = f1;
            f1 = nullptr;
        } else if (f1 && f2 && all2) {
            t = f2;
            f2 = nullptr;
        } else if (!f1 && f2 && all2) {
            t = f2;
            f2 = nullptr;
        }
        if (t) {
            // The roles are written into the first HUSB and WIFE lines, and each partner then gets
            // the matching FAMS line; the family must name both before its child lists are
            // rebuilt.
            SetFirstLine(t, father ? kHusb : kWife, n->XrefId);
            SetFirstLine(t, father ? kWife : kHusb, o->XrefId);
            AddFamsOnce(n, t->GetXrefId());
            AddFamsOnce(o, t->GetXrefId());
        } else {
            t = AllData->FindOrCreateFamily(father ? n : o, father ? o : n);
            // The couple's family found again is no old family.
            if (t == f1)
                f1 = nullptr;
            if (t == f2)
                f2 = nullptr;
        }
        // Without a family there is nothing to link to, so a parent made in this run is removed
        // again.
        if (!t) {
            Undo(proto);
            return person;
        }
        const QString tid = t->GetXrefId();
        // Unchecked children are passed over and keep their old family with one parent.
        for (const TPersonEntry& e : std::as_const(kids.Children)) {
            TPerson* c = e.Person;
            if (!e.Checked || !c)
                continue;
            // The child's line to its old family is turned to the new one in
            // place, so that its first parent family stays first.
            for (TMyData* old : {f1, f2}) {
                if (!old)
                    continue;
                // Deleting a null pointer does nothing, so a child that is not in this old family
                // needs no test.
                delete old->FindChildWithValue(kChil, c->XrefId);
                if (TMyData* famc = c->FindChildWithValue(kFamc, old->GetXrefId())) {
                    if (c->FindChildWithValue(kFamc, tid))
                        delete famc;
                    else
                        famc->SetValue(tid);
                }
            }
            // Reached without a FAMC line for the couple when the child had no old family here, or
            // came from elsewhere.
            if (!c->FindChildWithValue(kFamc, tid))
                c->AddChildByPath(kFamc, tid);
            if (!t->FindChildWithValue(kChil, c->XrefId))
                t->AddChildByPath(kChil, c->XrefId);
            c->FatherCache = nullptr;
            c->MotherCache = nullptr;
        }
        // An old family that has lost its children hands its facts to the couple's family and
        // disappears. One that keeps an unchecked child stays as it is.
        for (TMyData* old : {f1, f2})
            if (old && FamilyChildCount(old) == 0)
                MergeFamilyInto(old, t);
        RebuildParentsOf(t);
        SettleMarriage(t, n, o);
        Touch(o);
    } else {
        // The siblings are collected before SetParents, because the person can be in another
        // family afterwards and they would no longer be found through it.
        QList<TPerson*> siblings;
        if (TMyData* pf = person->GetParentFamily())
            CollectFamilyChildren(pf, siblings, person);
        TParentsChoice parents;
        parents.LabelKind = GetPersonListName(person);
        // The references let the same code fill the lists for a new father and a new mother: the
        // own list holds just the new parent, the other one that parent's partners.
        QList<TPersonEntry>& own = father ? parents.Fathers : parents.Mothers;
        QList<TPersonEntry>& other = father ? parents.Mothers : parents.Fathers;
        own.append(ListEntry(DisplayName(n), n));
        for (int i = 0; i < n->FamilyCount(); ++i)
            if (TPerson* s = n->GetSpouse(i); s && IndexOfPerson(other, s) < 0)
                other.append(ListEntry(DisplayName(s), s));
        // The entry without a person comes last, so index 0 is the first partner when there is one
        // and "no mother" or "no father" otherwise.
        other.append(ListEntry(Bracketed(father ? "NoMother" : "NoFather"), nullptr));
        (father ? parents.Father : parents.Mother) = 0;
        (father ? parents.Mother : parents.Father) = 0;
        // With no family, or a single one without a partner, there is nothing to choose and the
        // preset entries are taken without a dialog.
        const int families = n->FamilyCount();
        if (families > 1 || (families == 1 && n->GetSpouse(0))) {
            if (!RelativeDialogs().ChooseParents(parents)) {
                Undo(proto);
                return person;
            }
        }
        TPerson* f = Picked(parents.Fathers, parents.Father);
        TPerson* m = Picked(parents.Mothers, parents.Mother);
        Touch(f);
        Touch(m);
        if (f || m) {
            if (TMyData* family = AllData->SetParents(f, m, person)) {
                // The siblings follow into the family the person now has, so that giving one child
                // a parent does not tear the group apart.
                for (TPerson* s : std::as_const(siblings)) {
                    s->MoveToParentFamily(family->GetXrefId());
                    s->FatherCache = nullptr;
                    s->MotherCache = nullptr;
                    Touch(s);
                }
                RebuildParentsOf(family);
            }
        }
    }
    // Only a person without a sex gets one: the one from the dialog if it is above 0, else 1 for a
    // father and 2 for a mother.
    if (n->GetSex() == 0)
        n->SetSex(proto.Sex > 0 ? proto.Sex : (father ? 1 : 2));
    // The new parent may stand above a coloured person; colouring starts again from that child, so
    // that the new ancestor line is included.
    if (TPerson* colored = FirstColoredChild(n))
        ColorAncestors(colored);
    Touch(n);
    return n;
}

bool TRelativeLinker::RemoveParentLink(bool father)
{
    TPerson* p = Current;
    TPerson* parent = p ? (father ? p->GetFather() : p->GetMother()) : nullptr;
    // The link is touched only after the user has agreed and StoreShown has succeeded. A non-null
    // parent implies a non-null person, so p needs no further test.
    if (!parent || !Confirm(QStringLiteral("RemoveLink"), QString()) || !StoreShown())
        return false;
    Touch(parent);
    if (father)
        p->RemoveFather();
    else
        p->RemoveMother();
    p->SetModified(true);
    return true;
}

// ---- partners -----------------------------------------------------------------------------

TPerson* TRelativeLinker::LinkPartnership(TPerson* person, int familyIndex)
{
    if (!person)
        return person;
    // A negative index means one past the last family, that is, a further partnership; a valid
    // index fills that family.
    int i = familyIndex < 0 ? person->FamilyCount() : familyIndex;
    NewPersonSurname.clear();
    NewPersonGivenNames.clear();
    const int psex = person->GetSex();
    // A married name that differs from the person's surname hints at the partner's surname and is
    // proposed; otherwise the surname stays empty.
    if (CompleteInput) {
        const QString married = person->GetMarriedName();
        if (married != person->GetSurname())
            NewPersonSurname = married;
    }
    TProtocol proto;
    proto.Question = TNewPersonQuestion{npmPartner, psex == 2 ? 1 : psex == 1 ? 2 : 0};
    // The protocol up to the choice: a new partner is made only after the
    // children were chosen.
    TPerson* found = nullptr;
    if (!AskNewPerson(proto.Question, found, proto.Sex))
        return person;
    if (!ChooseRelative(found, proto.Sex))
        return person;

    TChildrenChoice kids;
    kids.CommonChildrenMode = true;
    QList<TPerson*> list;
    // The choice covers the children of both sides, each once, also those the two have in common
    // already.
    person->CollectChildren(list);
    if (found) {
        QList<TPerson*> theirs;
        found->CollectChildren(theirs);
        for (TPerson* c : std::as_const(theirs))
            if (!list.contains(c))
                list.append(c);
    }
    bool anyEnabled = false;
    for (int k = 0; k < list.size(); ++k) {
        TPerson* c = list[k];
        const QString text = GetPersonDisplayName(c);
        if (text.isEmpty())
            continue;
        TPerson* f = c->GetFather();
        TPerson* m = c->GetMother();
        // A child is free when neither of its parents is someone outside the couple. A child with
        // another father, for example, is shown but locked and unchecked, so it is not moved
        // below.
        const bool free = (!f || f == person || f == found) && (!m || m == person || m == found);
        TPersonEntry e = ListEntry(text, c);
        e.Enabled = e.Checked = free;
        anyEnabled = anyEnabled || free;
        kids.Children.append(e);
    }
    if (anyEnabled) {
        kids.LabelFather = GetPersonListName(person);
        kids.LabelMother = NewPersonSurname + QStringLiteral(", ") + NewPersonGivenNames;
        if (!RelativeDialogs().ChooseChildren(kids))
            return person;
    }
    // From here on the data is changed; the dialogs about the partner and the children are behind,
    // so no Undo is needed in this method.
    if (!StoreShown())
        return person;
    // Protocol steps 5 to 8.
    if (found) {
        NewPersonSurname = found->GetSurname();
        NewPersonGivenNames = found->GetGivenNames();
    }
    if (NewPersonSurname.isEmpty() && NewPersonGivenNames.isEmpty())
        NewPersonGivenNames = QStringLiteral("...");
    if (Current)
        Current->SetModified(true);
    TPerson* n = found;
    if (!n) {
        n = new TPerson();
        n->SetSurname(NewPersonSurname);
        n->SetGivenNames(NewPersonGivenNames);
        if (proto.Sex >= 1 && proto.Sex <= 3)
            n->SetSex(proto.Sex);
        InsertPersonSorted(n);
    }

    // The single-parent family of all the children is reused when every
    // entry is checked and they share it.
    TMyData* f = nullptr;
    bool allChecked = !kids.Children.isEmpty();
    for (const TPersonEntry& e : std::as_const(kids.Children))
        allChecked = allChecked && e.Checked;
    if (allChecked) {
        bool same = true;
        // Children without a family of this person alone are skipped. If A and B are both in F1
        // and C in none, F1 is reused; if A is in F1 and B in F2, neither is, and the family index
        // decides.
        for (const TPersonEntry& e : std::as_const(kids.Children)) {
            TMyData* shared = e.Person->FindParentFamilyWith(person, nullptr);
            if (!shared)
                continue;
            if (f && shared != f)
                same = false;
            f = shared;
        }
        if (!same)
            f = nullptr;
    }
    // With the index one past the last family f stays null, and SetSpouse below makes the
    // partnership.
    if (!f && i < person->FamilyCount())
        f = person->GetFamily(i);
    if (f && !IsPartner(f, n)) {
        // The free role: a woman's partner is the husband; a role the person
        // holds itself goes to the other line.
        QString role = psex == 2 ? kHusb : kWife;
        // Example: a woman entered as HUSB gets her partner in the WIFE line, although her sex
        // alone would have led to HUSB.
        if (f->FindChildWithValue(role, person->XrefId))
            role = role == kHusb ? kWife : kHusb;
        f->AddChildByPath(role, n->XrefId);
        AddFamsOnce(n, f->GetXrefId());
        AddFamsOnce(person, f->GetXrefId());
    } else if (!f) {
        person->SetSpouse(i, n);
        f = person->GetFamily(i);
    }
    if (!f)
        return person;
    // Also asked when both have no known sex, because the values are equal then. Answering no
    // leaves the type unset but keeps the partnership; a family already marked is not asked about
    // again.
    if (psex == n->GetSex() && f->GetValueByPath(u"_TYPE").compare(u"same-sex", Qt::CaseInsensitive) != 0) {
        const QString text = TranslateKey(QStringLiteral("SameSexPartnership")) + QStringLiteral("\n\n") +
                             GetPersonDisplayNameOpt(n, false) + u'\n' + GetPersonDisplayNameOpt(person, false);
        if (Ask(QStringLiteral("SameSexPartnership"), text, MB_YESNO | MB_ICONQUESTION) == IDYES)
            f->SetValueByPath(u"_TYPE", QStringLiteral("same-sex"));
    }
    SettleMarriage(f, person, n);
    // The children move only after the family names both partners, so that the rebuilding inside
    // TakeChild reaches both of them.
    for (const TPersonEntry& e : std::as_const(kids.Children))
        if (e.Checked && e.Person) {
            TakeChild(f, e.Person);
            Touch(e.Person);
        }
    person->RebuildChildList();
    n->RebuildChildList();
    if (TPerson* colored = FirstColoredChild(n))
        ColorAncestors(colored);
    Touch(person);
    Touch(n);
    return n;
}

bool TRelativeLinker::RemovePartnerLink(int s)
{
    TPerson* p = Current;
    // The index counts the families of the current person, with or without a partner in them.
    if (!p || s < 0 || s >= p->FamilyCount())
        return false;
    if (!StoreShown())
        return false;
    TMyData* f = p->GetFamily(s);
    TPerson* n = GetOtherPartner(f, p);
    if (!Confirm(QStringLiteral("RemoveLink"), n ? RelativeListName(n) : QString()))
        return false;
    p->SetModified(true);
    if (f) {
        // Both ends of the link go: the FAMS line of the partner and the lines in the family. The
        // role lines are removed in loops, in case the partner is named more than once.
        const QString fid = f->GetXrefId();
        if (n) {
            n->DeleteByPathAndValue(kFams, fid);
            Touch(n);
            while (TMyData* line = f->FindChildWithValue(kHusb, n->XrefId))
                delete line;
            while (TMyData* line = f->FindChildWithValue(kWife, n->XrefId))
                delete line;
            QList<TPerson*> children;
            CollectFamilyChildren(f, children, nullptr);
            // The children stay in the family, but their cached parent is the one just removed, so
            // it has to be forgotten.
            for (qsizetype k = children.size() - 1; k >= 0; --k) {
                Touch(children[k]);
                children[k]->FatherCache = nullptr;
                children[k]->MotherCache = nullptr;
            }
            n->RebuildChildList();
        }
        if (TMyData* marr = f->FindChild(u"MARR")) {
            // A MARR line that says no more than that there was a marriage, perhaps with its TYPE,
            // belongs to the link and goes with it. One with a date or place is a fact of its own
            // and is left for the question below.
            const bool onlyType = marr->ChildCount() == 0 || (marr->ChildCount() == 1 && marr->ChildTag(0) == u"TYPE");
            if (onlyType)
                delete marr;
        }
        delete f->FindChildWithValue(u"_STAT", u"NOT MARRIED");
        delete f->FindChildWithValue(u"_MARR", u"N");
        ForgetNavigatorTexts();
    }
    // The person's own partner line is no content: a family left with
    // nothing else goes without a question.
    if (!f || IsFamilyEmptyEx(f, true) ||
        Ask(QStringLiteral("DeleteAlsoExistingPartnerEvents"),
            TranslateKey(QStringLiteral("DeleteAlsoExistingPartnerEvents")), MB_YESNO | MB_ICONQUESTION) == IDYES)
        p->DeleteFamily(s);
    p->RebuildChildList();
    return true;
}

bool TRelativeLinker::MovePartner(TPerson* person, int s, int by)
{
    if (!person || s < 0 || (by != -1 && by != 1))
        return false;
    // The order of the FAMS lines is the order of the partnerships, so exchanging two neighbouring
    // lines is the whole move. At the end of the list there is no second line and false is
    // returned.
    TMyData* a = person->FindChildN(kFams, s);
    TMyData* b = person->FindChildN(kFams, s + by);
    if (!a || !b || !StoreShown() || !a->SwapPositionWith(b))
        return false;
    person->SetModified(true);
    person->RebuildChildList();
    return true;
}

void TRelativeLinker::AddFavouriteFamilyFacts(TMyData* family)
{
    if (!family || !TagInfo)
        return;
    // An entry is a plain tag or a tag and a type with a dot between them. EVEN.Party gives an
    // EVEN line with the TYPE Party below it; a plain entry gives an empty line of that tag. Facts
    // the family already has are not added again.
    for (const QString& raw : std::as_const(TagInfo->FamFavTags)) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        // Split at the first dot, so further dots belong to the type.
        const qsizetype dot = entry.indexOf(u'.');
        if (dot >= 0) {
            const QString tag = entry.left(dot);
            const QString type = entry.mid(dot + 1);
            if (!FindChildContaining(family, tag, QStringLiteral("TYPE"), type))
                family->NewChild(tag)->AddChildByPath(u"TYPE", type);
        } else if (!family->FindChildN(entry, 0)) {
            family->NewChild(entry);
        }
    }
}

// ---- children and siblings -------------------------------------------------------------------

namespace {

// Moves the child's line up in its family to where the person's child at
// `position` stands, when that child belongs to the same family.
void PlaceChildAt(TPerson* parent, TPerson* child, int position)
{
    TMyData* family = child->GetParentFamily();
    // The position counts the children of the person over all families, the indexes below count
    // within one family, hence the way through the person standing there.
    TPerson* there = position >= 0 ? parent->GetChild(position) : nullptr;
    if (!family || !there || there == child)
        return;
    const int to = family->IndexOfChildPerson(there);
    int from = family->IndexOfChildPerson(child);
    // Leaves the lines alone when the other child is not in this family, or when the child already
    // stands before it.
    if (to < 0 || from <= to)
        return;
    // Moves up by exchanging neighbours, so the others keep their order: from 4 to 1 takes three
    // swaps, and the children at 1 to 3 each go down by one. A swap that fails ends the move.
    while (from > to && SwapChildLines(family, from - 1, from))
        --from;
    RebuildParentsOf(family);
}

}  // namespace

TPerson* TRelativeLinker::AddChild(TPerson* person, TPerson* partner, int sex, int position)
{
    if (!person)
        return person;
    if (!partner && Ask(QStringLiteral("AddPartnerBefore"), TranslateKey(QStringLiteral("AddPartnerBefore")),
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return person;
    auto nameOf = [](const TPerson* x) {
        // The married name counts as the family name a child would get; the surname is used when
        // there is none.
        const QString married = x->GetMarriedName();
        return married.isEmpty() ? x->GetSurname() : married;
    };
    NewPersonGivenNames.clear();
    NewPersonSurname.clear();
    const int families = person->FamilyCount();
    // A man, or a person without a known partner, passes on the own name. Otherwise the partner's
    // is proposed: the partner given, or the single one there is. With two partners and none given
    // the surname stays empty, since either could be the parent.
    if (person->GetSex() == 1 || families == 0 || (families == 1 && !person->GetSpouse(0))) {
        NewPersonSurname = nameOf(person);
    } else {
        TPerson* other = partner;
        if (!other) {
            int withPartner = 0;
            for (int k = 0; k < families; ++k)
                if (TPerson* s = person->GetSpouse(k)) {
                    ++withPartner;
                    other = s;
                }
            if (withPartner != 1)
                other = nullptr;
        }
        if (other)
            NewPersonSurname = nameOf(other);
    }
    TProtocol proto;
    proto.Question = TNewPersonQuestion{npmChild, sex};
    // Makes the candidate list drop persons who already have another parent in this person's role.
    proto.OtherParent = person;
    if (!RunProtocol(proto))
        return person;
    TPerson* c = proto.Relative;

    TParentsChoice parents;
    // Lets ParentsChoiceRefusal turn down a choice in which the person is neither father nor
    // mother.
    parents.RequiredPerson = person;
    parents.LabelKind = GetPersonListName(c);
    // The person stands in both lists, as the user may decide the role; index 0 is the person in
    // each.
    parents.Fathers.append(ListEntry(DisplayName(person), person));
    parents.Fathers.append(ListEntry(Bracketed("NoFather"), nullptr));
    parents.Mothers.append(ListEntry(DisplayName(person), person));
    parents.Mothers.append(ListEntry(Bracketed("NoMother"), nullptr));
    for (int k = 0; k < families; ++k)
        if (TPerson* s = person->GetSpouse(k)) {
            parents.Fathers.append(ListEntry(DisplayName(s), s));
            parents.Mothers.append(ListEntry(DisplayName(s), s));
        }
    const int psex = person->GetSex();
    // The other role is preset to the last entry. Partners come after the "no" entry, so with two
    // of them the list has four entries and index 3 is the second partner; without partners index
    // 1 is the "no" entry.
    if (psex == 1 || (psex == 3 && c->GetSurname().compare(person->GetSurname(), Qt::CaseInsensitive) == 0)) {
        parents.Father = 0;
        parents.Mother = int(parents.Mothers.size()) - 1;
    } else {
        parents.Mother = 0;
        parents.Father = int(parents.Fathers.size()) - 1;
    }
    // Overrides the presets: a parent the child already has comes first, then the person or the
    // given partner if the sex fits the role. Someone not yet in the list is appended and
    // selected; if nobody fits, the preset remains.
    auto preselect = [&](QList<TPersonEntry>& list, int& index, TPerson* present, int wanted) {
        TPerson* x = present;
        if (!x)
            for (TPerson* y : {person, partner})
                if (y && y->GetSex() == wanted) {
                    x = y;
                    break;
                }
        if (!x)
            return;
        int at = IndexOfPerson(list, x);
        if (at < 0) {
            list.append(ListEntry(present ? DisplayName(x) : GetPersonShortNameOpt(x, false), x));
            at = int(list.size()) - 1;
        }
        index = at;
    };
    preselect(parents.Fathers, parents.Father, c->GetFather(), 1);
    preselect(parents.Mothers, parents.Mother, c->GetMother(), 2);
    if (!RelativeDialogs().ChooseParents(parents)) {
        Undo(proto);
        return person;
    }
    TPerson* f = Picked(parents.Fathers, parents.Father);
    TPerson* m = Picked(parents.Mothers, parents.Mother);
    if (f || m)
        AllData->SetParents(f, m, c);
    for (TPerson* parent : {f, m})
        if (parent && parent->Color != -1 && parent->ColorDepth < 1) {
            // One coloured parent that meets the condition is enough; the colour then runs on
            // through the child's own descendants, and the loop ends.
            c->Color = kDescendantColor;
            c->ColorDepth = -1;
            ColorDescendants(c);
            break;
        }
    Touch(f);
    Touch(m);
    if (TMyData* family = c->GetParentFamily()) {
        // A family with a child can no longer state that it has none: NCHI 0 is the GEDCOM count
        // of no children. Other NCHI values are kept.
        delete family->FindChild(u"_NONE");
        delete family->FindChildWithValue(u"NCHI", u"0");
    }
    // Has to follow SetParents, since it needs the family of the child and the person's list with
    // the child in it.
    PlaceChildAt(person, c, position);
    ForgetNavigatorTexts();
    Touch(c);
    return c;
}

TPerson* TRelativeLinker::AddSibling(TPerson* person, int sex)
{
    if (!person)
        return person;
    // Siblings are linked through the family of their parents, so with a parent missing the user
    // is asked first whether to go on.
    if ((!person->GetFather() || !person->GetMother()) &&
        Ask(QStringLiteral("AddParentsBefore"), TranslateKey(QStringLiteral("AddParentsBefore")),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return person;
    NewPersonGivenNames.clear();
    NewPersonSurname = person->GetSurname();
    TProtocol proto;
    proto.Question = TNewPersonQuestion{npmSibling, sex};
    if (!RunProtocol(proto))
        return person;
    TPerson* s = proto.Relative;
    // a gives the parents, b receives them. Normally that is the person and the sibling; when the
    // chosen sibling has parents and the person has none, the two change places.
    TPerson* a = person;
    TPerson* b = s;
    if (!proto.Created && (s->GetFather() || s->GetMother())) {
        if (person->GetFather() || person->GetMother()) {
            // Neither side can give way when both have parents. The chosen person was in the data
            // before, so nothing has to be undone.
            Ask(QStringLiteral("DifferentParents"), TranslateKey(QStringLiteral("DifferentParents")),
                MB_OK | MB_ICONWARNING);
            return person;
        }
        a = s;
        b = person;
    }
    // A receiving person that sits in a family without partners is linked
    // too: otherwise the two would not end as siblings.
    TMyData* bFamily = b->GetParentFamily();
    // Free to be linked is a person without a parent family, or in one that names no partners and
    // is not already the family of a.
    const bool bFree = !bFamily || (!GetHusband(bFamily) && !GetWife(bFamily) && bFamily != a->GetParentFamily());
    if (bFree) {
        TParentsChoice parents;
        parents.LabelKind = GetPersonListName(b);
        TPerson* af = a->GetFather();
        TPerson* am = a->GetMother();
        // Offers half siblings too: the further partners of the known mother come up as possible
        // fathers, and those of the father as mothers.
        auto partnersOf = [](TPerson* x, QList<TPersonEntry>& list) {
            if (!x)
                return;
            for (int k = 0; k < x->FamilyCount(); ++k)
                if (TPerson* y = x->GetSpouse(k); y && IndexOfPerson(list, y) < 0)
                    list.append(ListEntry(DisplayName(y), y));
        };
        if (af)
            parents.Fathers.append(ListEntry(DisplayName(af), af));
        partnersOf(am, parents.Fathers);
        parents.Fathers.append(ListEntry(Bracketed("NoFather"), nullptr));
        if (am)
            parents.Mothers.append(ListEntry(DisplayName(am), am));
        partnersOf(af, parents.Mothers);
        parents.Mothers.append(ListEntry(Bracketed("NoMother"), nullptr));
        // Presets the known parents of a. Where one is missing the last entry is taken, which here
        // is the one without a person.
        parents.Father = af ? 0 : int(parents.Fathers.size()) - 1;
        parents.Mother = am ? 0 : int(parents.Mothers.size()) - 1;
        if (!RelativeDialogs().ChooseParents(parents)) {
            Undo(proto);
            return person;
        }
        TPerson* f = Picked(parents.Fathers, parents.Father);
        TPerson* m = Picked(parents.Mothers, parents.Mother);
        Touch(f);
        Touch(m);
        if (f || m) {
            AllData->SetParents(f, m, b);
        } else if (!af && !am) {
            // Neither has parents and none were chosen: the two are joined by a family that holds
            // only children. It is made with a as its first child when a has none. If that fails,
            // family is null, TakeChild does nothing, and the test below undoes the run.
            TMyData* family = a->GetParentFamily();
            if (!family) {
                family = AllData->CreateRecord(kFam);
                if (family) {
                    family->AddChildByPath(kChil, a->XrefId);
                    a->AddChildByPath(kFamc, family->GetXrefId());
                }
            }
            TakeChild(family, b);
        }
    }
    // Nothing linked (no parents chosen for a person whose sibling has
    // some): no success to report, and a new person goes again.
    if (a->SiblingIndex(b) < 0) {
        Undo(proto);
        return person;
    }
    Touch(b);
    ForgetNavigatorTexts();
    // Returns the sibling and not b, because b is the person itself when the roles were exchanged.
    return s;
}

bool TRelativeLinker::RemoveChildLink(int f, int c)
{
    TPerson* p = Current;
    if (!p || c < 0)
        return false;
    // With f given, c counts the children of that family; with a negative f it counts the children
    // of the person over all families.
    TMyData* family = f >= 0 ? p->GetFamily(f) : p->GetFamilyOfChild(c);
    TPerson* child = f >= 0 ? GetFamilyChild(family, c) : p->GetChild(c);
    if (!Confirm(QStringLiteral("RemoveLink"), child ? RelativeListName(child) : QString()) || !StoreShown())
        return false;
    ForgetNavigatorTexts();
    Touch(child);
    // The family stays, also when it is left without children.
    if (family && child)
        p->RemoveChildFromFamily(family, child);
    else if (family && f >= 0)
        delete GetChildLine(family, c);
    else
        p->RemoveChildAt(c);
    p->SetModified(true);
    return true;
}

bool TRelativeLinker::MoveChild(TMyData* family, int c, int by)
{
    // The tests stand in this order on purpose: the neighbour must exist before StoreShown is
    // called, and the swap, the only change, comes last. The first child cannot go further up, as
    // c + by would be -1.
    if (!family || c < 0 || (by != -1 && by != 1) || c + by < 0 || !GetChildLine(family, c + by) || !StoreShown() ||
        !SwapChildLines(family, c, c + by))
        return false;
    if (Current) {
        Current->SetModified(true);
        // The order of the children is shown for both partners, so the other one counts as changed
        // too.
        Touch(GetOtherPartner(family, Current));
    }
    RebuildParentsOf(family);
    return true;
}

bool TRelativeLinker::RemoveSiblingLink(int s)
{
    TPerson* p = Current;
    TPerson* sibling = p && s >= 0 ? p->GetSibling(s) : nullptr;
    if (!p || !Confirm(QStringLiteral("RemoveLink"), sibling ? RelativeListName(sibling) : QString()) || !sibling ||
        !StoreShown())
        return false;
    // It is the sibling who leaves the family, and so loses its parents there; the current person
    // keeps its own place.
    if (TMyData* family = sibling->GetParentFamily()) {
        const QString fid = family->GetXrefId();
        delete family->FindChildWithValue(kChil, sibling->XrefId);
        delete sibling->FindChildWithValue(kFamc, fid);
        sibling->FatherCache = nullptr;
        sibling->MotherCache = nullptr;
        RebuildParentsOf(family);
        // Done after the child lists were rebuilt, as the record is needed for that. Unlike in
        // RemoveChildLink, a family left with nothing is deleted.
        if (IsEmptyFamily(family))
            DeleteFamilyRecord(family);
    }
    p->SetModified(true);
    return true;
}

}  // namespace wzk
