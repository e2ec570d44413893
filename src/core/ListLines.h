#pragma once
// Pieces of the lines of the ancestor and descendant lists: whether a
// person's name line ends within some generations, a person's text with its
// siblings, the sibling at which a sibling group is printed, and stand-in
// persons made from a name text.
//
// Print options read here: Geschwister (lines show siblings, only for list
// kind Liste 0) and Linie (which siblings count: 0 same father and mother,
// 1 same father, 2 same mother; parents of the first parent family).

#include <QString>

namespace wzk {

class TPerson;

// How many siblings the last GetSiblingsText wrote.
extern int SiblingTextCount;

// The line of same-surname parents (father first, else mother, else the
// father) ends within n generations.
bool SurnameLineEndsWithin(TPerson* person, int n);
// The text with the counting siblings' and the person's call names and the
// person's surname appended; they go into the person selection with
// WorkNumber 1.
QString GetSiblingsText(const QString& text, TPerson* person);
// The last counting child of the person's father (else mother): the one at
// which the sibling group is printed; the person itself without siblings.
TPerson* LastMatchingSibling(TPerson* person);
// A new registered person named by the text ("(...)" loses its brackets).
TPerson* PersonFromNameText(const QString& name);
// The same from zero-terminated ANSI or UTF-8 bytes.
TPerson* PersonFromNameBytes(const char* name);

}  // namespace wzk
