#pragma once

#include <QString>

namespace wzk::Getpapernamefunc {

// The name of the paper size set for the current printer; empty when there is
// no printer or its paper is unknown.
QString GetPaperName();

}  // namespace wzk::Getpapernamefunc
