#pragma once
// Citation marks of a person's line in a book.  The marks of any node:
// GetSourceCitationsText in render/BookIndex.h.

#include "render/BookIndex.h"

#include <QString>
#include <QStringView>

namespace wzk {

class TMyData;
class TPerson;

// The marks of the person's top-level line the caller wrote: the n-th line
// with the tag (0 the first).  Empty when the person has no such line.
QString GetPersonTagSourceCitationsTextAt(const TPerson* person, QStringView tag, int n, TBookSourceList* sources);

}  // namespace wzk
