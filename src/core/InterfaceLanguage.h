#pragma once
// The first activation of the interface language, over every layer that
// follows it.

namespace wzk {

// Activates the language's texts (services/Language.h: ActivateLanguageTexts),
// hands the month-name list to the date functions, and makes the tag-name
// catalogue (with the date keywords) and the tag catalogue.  Forms take their
// texts when they are made (services/ui/FormSupport.h).
void ActivateInterfaceLanguage();
// After a switch of the interface language: the seven genealogical signs of
// the text modules go back to the built-in ones ("*", "~", "oo", "o-o",
// "o|o", "+", "[]"), whatever the user had set, and the birth-name word
// becomes the new language's.
void ResetGenealogicalSigns();

}  // namespace wzk
