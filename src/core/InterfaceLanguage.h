#pragma once
// The first activation of the interface language, over every layer that
// follows it.

#include <functional>

namespace wzk {

// Activates the language's texts (services/Language.h: ActivateLanguageTexts),
// hands the month-name list to the date functions, and makes the tag-name
// catalogue (with the date keywords) and the tag catalogue.  Forms take their
// texts when they are made (services/ui/FormSupport.h).
void ActivateInterfaceLanguage();
// A switch of the interface language at run time, done by switchLanguage:
// dates are held with the keywords and month names of the language they were
// shown in, so each goes through its GEDCOM value and comes back in the new
// language's words (a phrase stays as it is); an option text that is still
// its language default (a chart's title "Our family") becomes the new one's.
void FollowLanguageSwitch(const std::function<void()>& switchLanguage);
// After a switch of the interface language: the seven genealogical signs of
// the text modules go back to the built-in ones ("*", "~", "oo", "o-o",
// "o|o", "+", "[]"), whatever the user had set, and the birth-name word
// becomes the new language's.
void ResetGenealogicalSigns();

}  // namespace wzk
