#pragma once
// The text of one person that the clipboard commands copy and the person
// information panel shows: the person's summary as plain text (no style
// codes), with notes and sources, partners named but not described.

#include <QString>

namespace wzk {

class TPerson;

// Empty for no person.  With [Druck] NoPrintPrivacy on, a person whose
// record is marked private gives an empty text: callers that want the
// whole text switch the option off around the call (TFullPersonText).
QString BuildPersonClipboardText(TPerson* person);

// Switches NoPrintPrivacy off while it lives and restores it.
class TFullPersonText {
public:
    TFullPersonText();
    ~TFullPersonText();
    TFullPersonText(const TFullPersonText&) = delete;
    TFullPersonText& operator=(const TFullPersonText&) = delete;

private:
    bool m_saved;
};

}  // namespace wzk
