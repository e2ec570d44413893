#pragma once
// The registry of every text the program takes from its language files:
// the message texts of [$CONSTANTS] and the component texts of the form
// sections, each with the placeholders its text must hold, in argument order:
// 'd' an integer (also for the count variants), 's' a text.  Both shipped
// language files hold exactly these keys, each key is here once, and every
// key the sources look up is here (tests check all three).  A new key goes
// into this table and into English.lng and German.lng together.

#include <span>

namespace wzk {

struct LanguageKey {
    const char16_t* section = nullptr;  // "$CONSTANTS" or a form's name
    const char16_t* key = nullptr;
    const char16_t* args = nullptr;     // placeholders, e.g. u"sd"; empty for none
};

std::span<const LanguageKey> LanguageKeys();

}  // namespace wzk
