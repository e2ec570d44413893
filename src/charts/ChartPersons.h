#pragma once
// What the chart grid asks of the family data beyond the person's own
// kinship operations: which children a descendant chart shows
// (StammPoster/ZuDruckendeNF), which families it shows, whether a person's
// partners already have frames, and the order of sibling frames.  The
// person's WorkNumber is the usage counter while a chart is built: the number
// of frames that show the person.

#include <QList>

namespace wzk {

class TPerson;
class TRahmenData;

// The child is shown below the person: 0 only the children the person
// fathered, 1 only those with the person's surname (with prefix, letter case
// ignored), 2 all.
bool ChildQualifies(TPerson* person, TPerson* child);
// The family with the partner is shown: the two are partners of each other;
// for the family without partner (null), when one of its children qualifies.
bool ShowFamilyWith(TPerson* person, TPerson* partner);
// Every existing partner of the person's families, and with the flag every
// child, already has a frame.
bool AllPartnersShown(TPerson* person, bool withChildren);
// The persons in their order, each once: a child the person's family lines
// name again (a family linked twice) has its one frame and counts once.
QList<TPerson*> WithoutRepeats(QList<TPerson*> persons);
// Children of the person's parent family less one; 0 without one.
int FullSiblingCount(TPerson* person);
// Sort order of sibling frames: missing frames and persons last; different
// persons of the same work number by birth (christening) date, undated ones
// last; otherwise by the low 32 bits of the work numbers.  Negative, zero or
// positive.
int CompareFramesByNumberAndBirth(const TRahmenData* a, const TRahmenData* b);

}  // namespace wzk
