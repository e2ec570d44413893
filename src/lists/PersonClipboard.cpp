/*
 * Renders a person's record to text and strips its markup, with a scope guard over the global
 * privacy option.
 */
#include "lists/PersonClipboard.h"

#include "base/FileNames.h"
#include "core/Person.h"
#include "core/PersonSummary.h"
#include "core/Privacy.h"
#include "settings/Optionen.h"

namespace wzk {

QString BuildPersonClipboardText(TPerson* person)
{
    if (!person || !person->Data)
        return QString();
    const QString text = GetPersonSummaryEx(person->Data, nullptr, false, true, true, false, false, kPrivacyShowAll,
                                            false);
    return RemoveMarkupControls(text);
}

// The initializer saves the option before the body clears it; nested guards must end in reverse
// order to restore the first value.
TFullPersonText::TFullPersonText() : m_saved(Options().NoPrintPrivacy) { Options().NoPrintPrivacy = false; }

TFullPersonText::~TFullPersonText() { Options().NoPrintPrivacy = m_saved; }

}  // namespace wzk
