#pragma once
// The descendant list and the family list, one generator:
//   variants 1 to 3: the descendants of one person generation by
//   generation, each group of children under the number of the parent they
//   descend from; partners by marriage in an appendix (1), inside the
//   entries (2) or left out (3);
//   variant 4: every person (optionally filtered) once, in name order;
//   variant 5: stems, each from its oldest ancestor of the same name down
//   through the children.
// Persons are numbered in the order they are written (WorkNumber); the walk
// is a first-in first-out queue and every person is written once, so
// cyclic files end.  After the run WorkNumber is 1 for the persons of the
// list (and the partners named in its entries), else 0.

namespace wzk {

class TPerson;

// The child rule of the descendant list ([Druck] ZuDruckendeNF).
enum TDescendantChildRule { dcrMaleLine = 0, dcrSameName = 1, dcrAll = 2 };

// True when the list was made; `unused` is passed on by callers and ignored.
bool WriteDescendantFamilyList(TPerson* start, int target, int variant, int unused, bool filter);
// The descendant list page: the variant is [Druck] Partner + 1.
bool WriteDescendantListEntry(TPerson* start, int target, int variant, int unused);

// The parent whose stem the child belongs to in the family list (each
// child belongs to exactly one parent's stem).
bool IsStemParentOfChild(TPerson* parent, TPerson* child);

}  // namespace wzk
