#pragma once
// The output text of a record line and its sub-lines.
//
// For now this is the small form that notes and citations in list and book
// texts need: the text behind a NOTE line (its own value or the linked note
// record's), the title of a cited source with its page, date, link and text
// (or the source's short title while ListShortenSources is on), and the
// notes and citations below a line as the switches ask.  Lines it writes get
// the mark byte 1; marked lines are passed over.  Private lines are left out
// while NoPrintPrivacy is on.

#include <QList>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// prefix followed by the rendering of the node.  onlyTag (on a record root)
// limits the direct lines rendered to that tag.  The arguments the small
// form does not use yet (fact labels, formatted output, marriage breaks,
// partner text, web output, the privacy mask) are taken for the callers of
// the full renderer.
QString RenderNodeText(TMyData* node, QList<TPerson*>* personList, const QString& prefix, const QString& onlyTag,
                       bool withFactLabels, bool forOutput, bool withNotes, bool withSources, bool marriageBreaks,
                       const QString& partnerText, bool forWeb, int privacyMask);

}  // namespace wzk
