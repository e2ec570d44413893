#pragma once
// Storing the partnership fact tabs of the person editor into a family's
// fact line (MARR, ENGA, DIV, ...) or into the family record itself.  The
// data, notes and privacy tabs are written as a person's fact is
// (StoreFactInput), except that a marriage's own value never comes from the
// value box; the partnership adds civil or religious marriages, free-text
// witnesses and the family's marks (not married, same-sex, no children).

#include "core/FactSourceEdits.h"
#include "core/PersonEditorState.h"

namespace wzk {

class TMyData;
class TPerson;

struct TSpouseFactInput {
    bool partnerPage = true;  // the partner page exists (complete mode)
    // The data, notes and privacy tabs (the person-only tabs stay off).
    TFactInput fact;

    // The marriage's kind (civil, religious, or the value box's text as its
    // TYPE) is written only when the user touched the boxes: showing a
    // marriage never rewrites its TYPE or drops its RELI.
    bool marriageTypeTouched = false;
    bool civilVisible = false, civil = false;        // "(standes)amtlich"
    bool religiousVisible = false, religious = false;  // "kirchlich/religiös"

    bool witnessesTab = false;
    TEditField witnesses;

    // The media tab: the boxes of medium mediaIndex (-1: none shown).
    bool mediaTab = false;
    int mediaIndex = -1;
    TMediaBoxes media;
    // The sources tab: the citation shown (null: none, typing makes one);
    // citationPending false when nothing is to be stored.
    bool sourcesTab = false, citationPending = false;
    TMyData* citation = nullptr;
    TCitationInput citationInput;

    // The more tab: the node is the family record.
    bool moreTab = false;
    bool unmarriedEnabled = false, unmarried = false;
    bool sameSex = false;
    // Unticked "kinderlos" removes every NCHI "0" in the family, also one
    // below another line: any of them ticks the box again.
    bool noChildren = false;
    // A family with children has the box disabled: its marks stay as they are.
    bool noChildrenEnabled = true;
};

struct TSpouseFactStoreResult {
    bool ok = true;  // false: the type check refused, the user is on the type box
    TFactField focus = TFactField::None;
    bool dateChanged = false;  // the date of a marriage changed: family texts are stale
    // The user kept a marriage with content rather than mark the partnership
    // not married; the box shows the family as it is again.
    bool unmarriedDeclined = false;
    // The citation shown after the store (made, kept, or null when dropped).
    TMyData* citation = nullptr;
};

// Writes the tabs into the node (a fact line of one of the person's family
// records, or the record).  Every change marks the person; the other partner
// of the family gets a new change stamp when something changed.
TSpouseFactStoreResult StoreSpouseFactInput(TPerson* person, TMyData* node, const TSpouseFactInput& in);

// The family counts as not married (its "unverheiratet" box is checked).
bool IsUnmarriedFamily(const TMyData* family);
bool IsSameSexFamilyRecord(const TMyData* family);
bool IsChildlessFamily(const TMyData* family);

}  // namespace wzk
