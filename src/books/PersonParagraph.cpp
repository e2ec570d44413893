#include "books/PersonParagraph.h"

namespace wzk {

QString GetPersonParagraphText(TAXWLogPara*, TPerson*) { return QString(); }
QString AppendPersonNumberRef(const QString& text, const TPerson*) { return text; }

}  // namespace wzk
