#pragma once
// The first activation of the interface language, over every layer that
// follows it.

namespace wzk {

// Activates the language's texts (services/Language.h: ActivateLanguageTexts),
// hands the month-name list to the date functions, and makes the tag-name
// catalogue (with the date keywords) and the tag catalogue.  Forms take their
// texts when they are made (services/ui/FormSupport.h).
void ActivateInterfaceLanguage();

}  // namespace wzk
