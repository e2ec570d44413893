#pragma once
// Linking relatives from the person editor: a father, a mother, a partner,
// a child or a sibling, each an existing person or a new one, and removing
// such links again, with the partner and child orders.
//
// Every operation asks through the same small dialogs (a new-person
// question, the candidate list, the choice of both parents, the choice of
// children); the widget layer installs them (SetRelativeDialogs), tests
// install a scripted set.  Questions go through the user-interface service.
// Every operation keeps both halves of every link (FAMC and CHIL, FAMS and
// HUSB or WIFE); a family left empty is deleted as the family rules say.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace wzk {

class TMyData;
class TPerson;

// Modes of the new-person question (they pick its caption).
enum TNewPersonMode : int { npmChild = 0, npmSibling = 1, npmPartner = 2, npmFather = 76, npmMother = 78 };

// The two texts that pass a name between the linking operations and the
// new-person question; they keep their last values between uses.
extern QString NewPersonSurname;
extern QString NewPersonGivenNames;

// The new-person question: mode and preset sex (1, 2, 3; other values
// none) in, the dialog writes the trimmed names back into NewPersonSurname
// and NewPersonGivenNames and answers the chosen sex (1, 2, 3).
struct TNewPersonQuestion {
    int Mode = -1;
    int SexPreset = 0;
};

// One entry of a list of persons in the small dialogs.
struct TPersonEntry {
    QString Text;
    TPerson* Person = nullptr;  // null: "no father", "no mother" and the like
    bool Checked = true;
    bool Enabled = true;
};

// The candidate list: the proposals and the label above them.
struct TCandidateChoice {
    QString Label;
    QList<TPersonEntry> Proposals;
};
// Answers of the candidate list.
enum TCandidateAnswer : int { caTake = 1, caCancel = 2, caNewPerson = 5 };

// Choosing the father and the mother of a child.
struct TParentsChoice {
    QString LabelKind;
    QList<TPersonEntry> Fathers;
    QList<TPersonEntry> Mothers;
    int Father = -1;  // selected entry, in and out
    int Mother = -1;
    TPerson* RequiredPerson = nullptr;  // must be one of the two, or null
};
// Why the parent choice cannot close: empty when it can, else the language
// key of the refusal ("ParentsMustDiffer", "ThisPersonMustBeSelected").
QString ParentsChoiceRefusal(const TParentsChoice& choice);

// Choosing which children take part.
struct TChildrenChoice {
    bool CommonChildrenMode = false;
    QString LabelName;    // "children of ..." (CommonChildrenMode false)
    QString LabelFather;  // the couple (CommonChildrenMode true)
    QString LabelMother;
    QList<TPersonEntry> Children;  // Checked is read back after OK
};

class IRelativeDialogs {
public:
    virtual ~IRelativeDialogs() = default;
    // False when cancelled.
    virtual bool AskNewPerson(const TNewPersonQuestion& question, int& sex) = 0;
    // caTake with the chosen person (from the proposals or from all persons),
    // caNewPerson or caCancel.
    virtual int ChooseCandidate(const TCandidateChoice& choice, TPerson*& chosen) = 0;
    virtual bool ChooseParents(TParentsChoice& choice) = 0;
    virtual bool ChooseChildren(TChildrenChoice& choice) = 0;
};
// The installed dialogs; without any every question is cancelled.
IRelativeDialogs& RelativeDialogs();
void SetRelativeDialogs(IRelativeDialogs* dialogs);  // null: none

// ---- the candidate search ---------------------------------------------------------------
// The first person of the person list with the sex, whose surname begins
// with NewPersonSurname and whose given names (call-name marks removed) or
// call name begin with NewPersonGivenNames (letter case ignored), other
// than the current person; null when there is none.
TPerson* FindFirstNameMatch(int sex, const TPerson* current);
// The proposals from the first match on, in list order, as long as the
// surname matches: one walk, each relationship test a set lookup.  With an
// other parent only persons it may be a parent of; sex -1 takes any sex.
QList<TPerson*> CollectRelativeCandidates(TPerson* first, TPerson* current, TPerson* otherParent, bool unfiltered,
                                          int sex);

// ---- the operations -----------------------------------------------------------------------
class TRelativeLinker {
public:
    // The person the editor shows: never a candidate, marked modified by
    // every link.
    TPerson* Current = nullptr;
    // The editor shows all pages (complete input): a partner's surname is
    // then proposed from the married name.
    bool CompleteInput = false;
    // Stores what the editor shows (the partnership fact typed into) before
    // any link, unlink or order changes the records; false ends the
    // operation without change.
    std::function<bool()> StoreShownFacts;

    // The new-person question; false when cancelled.  found := the first
    // match (FindFirstNameMatch) with the sex chosen.
    bool AskNewPerson(const TNewPersonQuestion& question, TPerson*& found, int& sex);
    // The candidate list from found on; false when cancelled.  found := the
    // person taken, or null for a new one.
    bool ChooseRelativeEx(TPerson*& found, TPerson* otherParent, bool unfiltered, int sex);
    bool ChooseRelative(TPerson*& found, int sex) { return ChooseRelativeEx(found, nullptr, false, sex); }
    bool ChooseRelativeFor(TPerson*& found, TPerson* otherParent, int sex)
    {
        return ChooseRelativeEx(found, otherParent, false, sex);
    }
    // Whether the editor now switches to the new relative (asks unless the
    // question is switched off, then the last answer counts).
    bool AskOpenNewRelative();

    // Each returns the linked relative, or the person itself when nothing
    // was linked.  kind: npmFather or npmMother.
    TPerson* AddParent(TPerson* person, int kind);
    // The partner of the person's family i (-1: a new family at the end).
    TPerson* LinkPartnership(TPerson* person, int familyIndex);
    // position: where the child goes among the person's children (over all
    // its families, as TPerson::GetChild counts them); -1 or beyond the
    // last: after the last.  The child moves up only within its family.
    TPerson* AddChild(TPerson* person, TPerson* partner, int sex, int position = -1);
    TPerson* AddSibling(TPerson* person, int sex);

    // Removing links (after the question "RemoveLink"/"RemoveLink2"); false
    // when nothing changed.
    // The partner of the current person's family s; the family goes when
    // it is empty then, or when the user agrees.
    bool RemovePartnerLink(int s);
    // Child c of family f of the current person (f < 0: the c-th child over
    // all families).
    bool RemoveChildLink(int f, int c);
    // Sibling s of the current person.
    bool RemoveSiblingLink(int s);
    // The father or the mother of the current person.
    bool RemoveParentLink(bool father);

    // Orders: the FAMS lines of the person, the CHIL lines of a family.
    // by = -1 up, +1 down; false when there is nothing to swap.
    bool MovePartner(TPerson* person, int s, int by);
    bool MoveChild(TMyData* family, int c, int by);

    // The family favourite facts that a new partnership gets.
    static void AddFavouriteFamilyFacts(TMyData* family);

private:
    bool StoreShown() const { return !StoreShownFacts || StoreShownFacts(); }
    struct TProtocol;
    bool RunProtocol(TProtocol& p);
    void Undo(TProtocol& p);
    void SettleMarriage(TMyData* family, TPerson* first, TPerson* second);
    bool Confirm(const QString& key, const QString& name);
};

// Family helpers shared by the operations.
// The family's not-married markers: _STAT "NOT MARRIED" or _MARR "N".
bool HasNotMarriedMarker(const TMyData* family);
// Moves the child into the family as its first parent family: the old
// first parent family loses the child and goes when left empty.
void TakeChild(TMyData* family, TPerson* child);
// Moves every member and line of source into target and deletes source.
void MergeFamilyInto(TMyData* source, TMyData* target);

}  // namespace wzk
