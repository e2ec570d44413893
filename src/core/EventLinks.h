#pragma once
// The person editor's links from one fact to other records: the linked
// godparents of a person event and the witnesses of a marriage (with the
// linked persons' back-references), the source record behind a citation,
// and the place record that completes an address.  Every change writes the
// record at once and marks the person edited.

#include <QString>
#include <QStringList>

namespace wzk {

class TMyData;
class TPerson;

// ---- godparents and witnesses ----------------------------------------------------
// Why a chosen person cannot be linked: the message key and its inserted
// texts; an empty key when the person can be linked.
struct TLinkRefusal {
    QString Key;
    QStringList Args;
    bool Refused() const { return !Key.isEmpty(); }
};
// Checks in order: the current person itself, already linked, not alive at
// the typed date (an empty date passes).
TLinkRefusal CheckPersonLink(TPerson* current, const TMyData* event, TPerson* chosen, const QString& typedDate,
                             bool witness);
// Appends "_ASSO" with the chosen person's id and "RELA" "Godparent" (a
// witness: "Witness_of_Marriage") and enters the event in the chosen
// person's back-references; the line, null without event or person.
TMyData* AddPersonLink(TPerson* current, TMyData* event, TPerson* chosen, bool witness);
// The i-th link goes with its lines; its person loses the event from the
// back-references unless another link of the event still names it.
bool RemovePersonLink(TPerson* current, TMyData* event, int i, bool witness);
// Link i changes places with link i - 1 (up) or i + 1; references stay.
bool MovePersonLink(TPerson* current, TMyData* event, int i, bool up, bool witness);
int CountPersonLinks(const TMyData* event, bool witness);
// The number of the link line among the event's links; -1 when it is none.
int PersonLinkIndex(const TMyData* event, const TMyData* line, bool witness);
TPerson* GetLinkedPersonAt(const TMyData* event, int i, bool witness);
// The list text of a linked person (the navigator's name options).
QString LinkedPersonText(const TPerson* person);

// ---- citations and source records -------------------------------------------------
// A new source record titled with the text; the citation's "TEXT", "NOTE"
// and "OBJE" lines move into it in their order.  Null without data.
TMyData* MakeSourceFromCitation(TMyData* citation, const QString& title);
// Undoes MakeSourceFromCitation: the moved lines go back to the citation
// and the record is deleted.
void UndoMakeSource(TMyData* source, TMyData* citation);
// The citation names the source record; the person is marked.
void LinkCitation(TPerson* person, TMyData* citation, const TMyData* source);

// ---- addresses --------------------------------------------------------------------
// What the place record of a place name adds to an address: postal code
// ("POST", else "_POST"), state ("_STAE") and country ("_CTRY"); found is
// false when the place index knows no record for the name.
struct TPlaceAddress {
    bool Found = false;
    QString Postcode, State, Country;
};
TPlaceAddress AddressFromPlaceRecord(const QString& place);

}  // namespace wzk
