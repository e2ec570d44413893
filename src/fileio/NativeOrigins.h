#pragma once
// The origin texts (every program the data has passed through) that the
// native reader and writer carry in the file header.

#if __has_include("fileio/GedcomHeader.h")
#include "fileio/GedcomHeader.h"
#else
#include <QString>
namespace wzk {
extern QString OriginSourceIds;
extern QString OriginNames;
extern QString OriginVersions;
}  // namespace wzk
#define WZK_NATIVE_DEFINES_ORIGINS 1
#endif
