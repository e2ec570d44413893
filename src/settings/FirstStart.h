#pragma once
// The options as a user's first start has them, for the tools that make
// output without a user's settings file.

namespace wzk {

// The program's "Settings.ini" read (the sign lists the genealogical signs
// come from), then every option to its default; no per-user file is read.
void ResetOptionsToFirstStart();

}  // namespace wzk
