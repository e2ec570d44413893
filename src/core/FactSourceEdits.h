#pragma once
// Editing the source citations and the media of one fact line (a person's
// or a partnership's fact, or the record itself) from the editor's tabs:
// the citation shown is written back when the user leaves it and dropped
// when it has become empty; the title, date and category boxes of the
// medium shown are written back the same way.  The person's fact tabs and
// the partner page's partnership tabs share these.

#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// ---- citations ------------------------------------------------------------------------
// What the citation tabs hold.  A linked citation (its value names a source
// record) keeps page, date, web address and quoted text below itself; a text
// citation holds its text as its value and the quote as one "TEXT" line.
struct TCitationInput {
    QString text;   // "Text": a text citation's own value
    QString page;   // "Quelle": PAGE, DATA.DATE and _LINK of a linked citation
    QString date;
    QString web;
    QString quote;  // "Zitat"
    QString note;   // "Notizen": the citation's first NOTE
    int quality = 0;  // box entry: 0 no QUAY, 1..4 QUAY "0".."3"
};

// The citation's value names a source record that exists.
bool IsLinkedCitation(const TMyData* citation);
// The tabs as a citation fills them (a linked one shows its source's title).
TCitationInput ReadCitation(const TMyData* citation);
// The quality box entry of a citation's QUAY (a QUAY that is no number is 0).
int CitationQualityEntry(const TMyData* citation);
// The entry text of a citation in the list: its text, "..." when blank.
QString CitationListText(const TMyData* citation);

// Writes the tabs into the citation; every change marks the person.  True
// when something changed.
bool StoreCitationInput(TPerson* person, TMyData* citation, const TCitationInput& in);
// A new citation line at the end of the fact's lines.
TMyData* AddCitation(TMyData* fact);
// Deletes the citation with its lines; the person is marked when it held
// anything.
void DeleteCitation(TPerson* person, TMyData* citation);
// The details dialog edits a citation as its text only: a text citation's
// value; a linked citation's text is its record's title and stays.  True
// when the value changed (the person and the data are marked).
bool StoreCitationText(TPerson* person, TMyData* citation, const QString& text);
// A citation left without content goes; true when it went.
bool DropEmptyCitation(TMyData* citation);
// The citation tabs when the citation shown is left: with none shown
// (null) a new citation takes what was typed; the citation is stored and
// dropped again when it is empty.  Returns the citation that stays, null
// when none does.
TMyData* StoreShownCitation(TPerson* person, TMyData* fact, TMyData* citation, const TCitationInput& in);

// ---- media of a fact ------------------------------------------------------------------
// The boxes of the medium shown; a box flag false means it is hidden.
struct TMediaBoxes {
    QString title;
    bool titleModified = false;
    QString date;  // the partnership's record-level media only
    bool dateVisible = false, dateModified = false;
    int category = 0;  // box entry: 0 none, 1..8 the categories 0..7
};

// Writes the boxes into medium i of the node; every change marks the
// person.  True when the title was written (the list caption follows it).
bool StoreMediaBoxes(TPerson* person, TMyData* node, int i, const TMediaBoxes& in);
// Removes medium i of the node.  With ask the user confirms ("RemoveLink");
// a file lying directly in the family file's media folder may go to the
// recycle bin ("DeleteFileAlso").  The person is marked unless the entry was
// empty (with markAlways also then); a linked media record stays.  False
// when nothing was removed.
bool RemoveFactMedium(TPerson* person, TMyData* node, int i, bool ask, bool markAlways = false);

}  // namespace wzk
