#pragma once
// The origin texts (every program the data has passed through) that the
// native reader and writer carry in the file header.
#include "fileio/GedcomHeader.h"
