#pragma once
// What the edit boxes of a fact's tabs hold, gathered into the input the
// editor state stores.  The person's fact tabs, the partner page's
// partnership tabs and the details dialog read their boxes the same way; a
// box they lack stays null and its field is left as it was.

#include "core/PersonEditorState.h"

class QCheckBox;
class QLineEdit;

namespace wzk {

// A box's text, shown flag and whether it was typed into.
TEditField EditField(const QLineEdit* box, bool shown);

struct TFactInputBoxes {
    // The data tab: a box counts when the tab is shown and the box is not hidden.
    QLineEdit *value = nullptr, *type = nullptr, *date = nullptr, *place = nullptr, *religion = nullptr,
              *cause = nullptr;
    QCheckBox *noKnownData = nullptr, *stillborn = nullptr;
    // The name tab: every box counts while the tab is shown.
    QLineEdit *surname = nullptr, *givenNames = nullptr, *callName = nullptr, *nickname = nullptr, *prefix = nullptr,
              *suffix = nullptr, *surnamePrefix = nullptr, *marriedName = nullptr;
    // The address panel: the boxes count while in.otherAddress is set.
    QLineEdit *city = nullptr, *postcode = nullptr, *state = nullptr, *country = nullptr;
    // The contact tab: the boxes count while in.contactTab is set.
    QLineEdit *phone = nullptr, *fax = nullptr, *email = nullptr, *website = nullptr;
};

// Fills the fields of the boxes given; in.dataTab, in.nameTab,
// in.otherAddress and in.contactTab must be set before.
void GatherFactFields(TFactInput& in, const TFactInputBoxes& boxes);

}  // namespace wzk
