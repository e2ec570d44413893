#pragma once
// How a child stands to its parents: the pedigree of a family link for
// both parents ("PEDI" under the person's FAMC) or the relation to one
// parent ("_FREL" father, "_MREL" mother under the family's CHIL line).

#include <QString>

namespace wzk {

class TPerson;

// The status numbers of a parent relation.
enum TParentRelationStatus : int {
    prsBirth = 0,
    prsAdopted = 1,
    prsStep = 2,
    prsFoster = 3,
    prsRelated = 4,
    prsGuardian = 5,
    prsSealed = 6,
    prsUnknown = 7,
};

// The stored word of a status for the tag ("sealing" for a PEDI, "sealed"
// otherwise); empty for birth and for a number outside 0..7.
QString ParentRelationWord(const QString& tag, int status);

// Sets the relation of the person to the parents of the pair (0: the
// family of the person's first FAMC, n: of the (n+1)-th).  "PEDI" sets the
// pedigree under that FAMC; "_FREL" or "_MREL" deletes that pedigree and
// sets the tag under the family's CHIL line of the person.  Status 0
// deletes the line.  Nothing happens when the FAMC, the family record or
// its CHIL line for the person is missing, for another tag or for a status
// outside 0..7.  Marks the person modified; true when anything changed.
bool SetParentRelation(TPerson* person, int pair, const QString& tag, int status);

}  // namespace wzk
