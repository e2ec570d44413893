#pragma once
// A child's running paragraph in the numbered blocks of the books and the
// person's book number as a reference.

#include <QString>

namespace wzk {

class TParaIndexReferences;
class TPerson;

// The bold name (call name underlined), further names, the book number,
// religion, occupation, birth, christening, death and burial, in book text
// markup; places and the occupation are filed as index references on the
// paragraph that will receive the text (may be null).
QString GetPersonParagraphText(TParaIndexReferences* paragraph, TPerson* person);

// The text followed by "<number>" when the person has a book number (the
// work text when set; 1a, 1b for the siblings sharing the number 1).
QString AppendPersonNumberRef(const QString& text, const TPerson* person);

}  // namespace wzk
