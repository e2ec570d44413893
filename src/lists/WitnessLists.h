#pragma once
// The godparent list (christenings with their godparents) and the marriage
// witness list (marriages with their witnesses).  Twins: each collects its
// events, keys every entry by the chosen order, sorts once and writes the
// entries with label columns.  A godparent or witness is free text on the
// event (and, for witnesses, on the family record) or a linked person; both
// are listed.  Events whose facts the privacy options hide for the person
// (or either partner) are left out, and hidden dates are written as "...".

namespace wzk {

// sort 0 by date, 1 by the baptized person, 2 by godparent.
bool WriteGodparentList(int target, int sort);
// sort 0 by date, 1 by groom, 2 by bride, 3 by witness.
bool WriteWitnessList(int target, int sort);

}  // namespace wzk
