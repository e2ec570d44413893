#pragma once
// How a child stands to its parents, and the child's parent pairs.
//
// Each parent pair of a person is one of its FAMC lines, in stored order
// (pair 0, the first, is the primary pair: father and mother).  The
// pedigree of a pair is "PEDI" under the FAMC line for both parents (only
// "adopted", "foster" and "sealing" are written there), and "_FREL"
// (father) and "_MREL" (mother) under the family's CHIL line of the person;
// "_FREL"/"_MREL" under the FAMC line are read as a fallback only.

#include <QString>

namespace wzk {

class TMyData;
class TPerson;
class TRelativeLinker;

// The indexes of the pedigree boxes.
enum TParentRelationStatus : int {
    prsNone = -1,  // a value outside the table
    prsBirth = 0,
    prsAdopted = 1,
    prsStep = 2,
    prsFoster = 3,
    prsRelated = 4,
    prsGuardian = 5,
    prsSealed = 6,
    prsUnknown = 7,
};

// The stored word of an index for the tag ("sealing" for a PEDI, "sealed"
// otherwise); empty for birth and for an index outside 0..7.
QString ParentRelationWord(const QString& tag, int status);
// The box index of a stored word (letter case ignored): empty, "birth",
// "Natural", "Family member" 0, ...; prsNone for any other word.
int ParentRelationIndex(const QString& word);

// The box index of the relation of the person to the father ("_FREL") or
// the mother ("_MREL") of pair k: the FAMC line's PEDI, else the tag under
// the family's CHIL line, else under the FAMC line.  0 without the pair.
int GetPedigreeIndex(const TPerson* person, int pair, const QString& tag);

// Writes the pedigree of pair k.  "PEDI" is the same relation for both
// parents: a GEDCOM word (adopted, foster, sealing) goes to the FAMC line's
// PEDI, and the word to both _MREL and _FREL of the CHIL line.  "_FREL" or
// "_MREL" removes the common PEDI and sets that one line.  Index 0 (and
// above 7) deletes, a negative index does nothing.  Marks the person
// modified for every change; true when anything changed.
bool StorePedigree(TPerson* person, int pair, const QString& tag, int index);

// The two pedigree boxes of a pair as the user left them.  A box counts as
// changed when enabled and its index differs from the one it was filled
// with; both changed to one index store "PEDI", else each changed box its
// own relation.
struct TPedigreeBoxes {
    int father = prsNone, fatherShown = prsNone;
    int mother = prsNone, motherShown = prsNone;
    bool fatherEnabled = false, motherEnabled = false;
};
bool StorePedigreeBoxes(TPerson* person, int pair, const TPedigreeBoxes& boxes);

// ---- parent pairs -----------------------------------------------------------------------
// The pair index (1 or more) of the further pair with the family; -1 when
// the family is none of the person's further pairs.
int ParentPairIndex(const TPerson* person, const TMyData* family);

// The labels of a pair's father and mother ("Vater:"/"Mutter:" in the
// interface language; a same-sex pair names each by its sex).
void ParentPairLabels(const TMyData* family, QString& fatherLabel, QString& motherLabel);

// Gives pair `family` (null: a new pair) the parent (1 father, 2 mother)
// `parent`: the family of the parent with the pair's other parent is taken,
// or made, the person's CHIL and FAMC lines move to it, and the old family
// goes when it is left empty.  Returns the pair's family now.
TMyData* SetParentOfPair(TPerson* person, TMyData* family, int role, TPerson* parent);

// Removes the father (role 1) or mother (2) from pair k (no question here):
// the person moves to a family of the other parent alone, or leaves the
// pair when there is no other parent; an empty family goes.  False when
// pair or parent is missing.
bool RemoveParentFromPair(TPerson* person, int pair, int role);

// Deletes the person's link to the pair's family: its FAMC line and the
// family's CHIL line of the person.  The family itself goes only when it
// is empty then; the parents keep their other children.  Marks the person
// modified; false when the person is no child of the family.
bool DeleteParentPair(TPerson* person, TMyData* family);

// The father (role 1) or mother (2) for a pair: the new-person question
// (names empty, the sex preset), then the candidates; a new person is
// made and listed when none was taken.  Null when cancelled.
TPerson* ChooseParentForPair(TRelativeLinker& linker, int role);

// Makes pair k the primary pair: its FAMC line and the first change places.
bool MakePairPrimary(TPerson* person, int pair);

}  // namespace wzk
