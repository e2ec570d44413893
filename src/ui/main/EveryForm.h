#pragma once
// Every form of the program, for the translation template: the forms made
// once when first used are made now; the dialogs the program builds anew
// each time it shows them (on the stack) are listed with a maker.

#include <span>

namespace wzk {

struct TTemplateForm;

void MakeEveryForm();
// The dialogs made each time they are shown, by their section.
std::span<const TTemplateForm> PassingForms();

}  // namespace wzk
