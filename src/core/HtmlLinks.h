#pragma once
// Texts of the web export with links to persons: each code 16 of the text
// stands for the next person of the link list, which the export collects in
// text order.

#include <QList>
#include <QString>

namespace wzk {

class TPerson;

// ConvertTextToHtml (base/HtmlText.h) with a link for each code 16 that
// finds a person at the front of the list, which loses that entry: with
// kind 6 or 7 to the person's page ("zq_" + the "_UID" as a file name +
// ".htm"), otherwise to the anchor of the person's work number ("#" and its
// low 32 bits as a signed number).  No list, an empty list or a null entry
// at its front: no link, the list unchanged.
QString ConvertTextToHtmlWithLinks(const QString& text, bool nonBreakingSpaces, QList<TPerson*>* links, int kind);
QString TextToHtmlWithLinks(const QString& text, QList<TPerson*>* links, int kind);

}  // namespace wzk
