#pragma once
// A sample book built through the document operations and the book frame
// alone: title page, preface-free contents, chapters with formatted text,
// tables, pictures, source citations, a numbered source index and name and
// place indexes.  The test driver and the benchmark write it.

#include <QString>

namespace wzk {

class TDOCXReadWrite;

// Every book part on: contents, odd-page starts, source index, a two-column
// name index, a place index, rules under the header, margins of 2 cm.
void SetSampleBookOptions();

// `chapters` chapters of about two pages each; `title` heads the book.
// A picture that cannot be read is left out with a line in the report.
bool BuildSampleBook(TDOCXReadWrite* document, const QString& title, int chapters);

}  // namespace wzk
