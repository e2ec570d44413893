#pragma once
// Every form of the program that is made when first used, made now: the
// translation template covers them all.

namespace wzk {

void MakeEveryForm();

}  // namespace wzk
