#pragma once
// Copying a medium or a source citation of the person editor to other
// persons, partnerships and facts: the persons the copy dialog offers, the
// partnership that takes the data instead of a person, and the copy itself.
// Media are shared through one "OBJE" record; citations are copied whole.

#include <QList>
#include <QString>

#include <functional>

// core/CopyData.h: copying a medium (shared through one "OBJE" record) or a
// citation to persons, partnerships and facts; duplicates are reported
// ("AlreadyExisting"); every changed person goes through StoreChangedPerson,
// the end of the editor's own store.

namespace wzk {

class TMyData;
class TPerson;
class TStringList;

// Copy kinds: positions of the tag catalogue's property strings.
enum TCopyKind { ckAddress = 8, ckCitation = 13, ckMedium = 14 };

// One person the copy dialog offers: "Label: name" (the name alone for a
// person added by search).
struct TCopyPerson {
    QString text;
    TPerson* person = nullptr;
};
// Fathers, mothers, siblings, partners and children; for a person event
// that takes godparents its godparents and the four grandparents, for a
// family event that takes witnesses its witnesses.  A relative in two ways
// is listed twice.
QList<TCopyPerson> CopyTargetPersons(TPerson* person, const TMyData* fact);
// The other facts of the person and its partnerships that take the kind
// (the core's fact lists), the fact itself left out.
void CopyTargetFacts(TPerson* person, int kind, const TMyData* fact, TStringList& list);

// The partnership that takes the data instead of the target person, with
// the option "assign to a partnership when possible": the target's family
// with the source person, else its first family whose partner is ticked
// too (that partner is then unticked through untick).  Null otherwise.
TMyData* CopyTargetFamily(TPerson* source, TPerson* target, const std::function<bool(TPerson*)>& ticked,
                          const std::function<void(TPerson*)>& untick);

// What the copy is for and where it goes.
struct TCopyTargets {
    QList<TPerson*> persons;           // ticked persons, in list order
    QList<QString> personTexts;        // their entries (for the duplicate message)
    QList<TMyData*> families;          // per person: the family instead of it, or null
    QList<TMyData*> facts;             // ticked facts, in list order
    QList<QString> factTexts;
};
// The result of a copy.
struct TCopyResult {
    bool sourceChanged = false;   // the edited person got something
    int copies = 0;
};

// An inline medium becomes an "OBJE" record the line links to (FILE with
// TITL below it, _DATE); returns the record's id (the line's own id when it
// links already), and the moved date in date.  Empty for no medium.
QString MakeMediumShareable(TPerson* person, TMyData* line, QString* date = nullptr);
// Adds a link to the medium's record, or a copy of the citation, to every
// target; a target holding an equal line already is reported
// ("AlreadyExisting") and skipped.  Every changed person gets a new change
// date and is stored through the editor's path (StoreChangedPerson).
// mediumDate, when given, becomes the DATE of a target fact without one.
TCopyResult CopyToTargets(TPerson* source, const TMyData* item, const TCopyTargets& targets,
                          const QString& mediumDate = QString());

// Copies the first ADDR of the fact (with its lines) to the targets: a
// person's partnership into its first residence (never for a residence),
// a person into the fact of the same kind (an EVEN or FACT of the same
// TYPE; a residence, or any fact of a partnership, into the person's
// residence), a ticked fact directly.  A target holding the address is
// reported ("AlreadyExisting"); one with another address asks
// "DeleteAddress" first.  A target without a place takes the fact's.
// fromPartnership: the source is a partnership fact (never copied into the
// partnership that holds it).
TCopyResult CopyAddressToTargets(TPerson* source, const TMyData* fact, const TCopyTargets& targets,
                                 bool fromPartnership);

// The end of the editor's store for a changed person: its facts in date
// order, a new change date, the change flag cleared and the views told.
void StoreChangedPerson(TPerson* person);

}  // namespace wzk
