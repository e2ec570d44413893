#pragma once
// A book document as a PDF file, paginated by the book layout.

#include <QString>

namespace wzk {

class TAXWLogDocEditor;
class TBookDocumentLayout;

// Writes the pages as an archivable PDF/A-1b file (fonts embedded, no
// transparency, with its colour profile and metadata) carrying the
// document's title, author and program; false with a message when the file
// cannot be written.
bool WriteBookPdf(const TAXWLogDocEditor& document, const QString& fileName, QString* error = nullptr);
// The same from a layout already made.
bool WriteBookPdf(const TAXWLogDocEditor& document, const TBookDocumentLayout& layout, const QString& fileName,
                  QString* error = nullptr);

}  // namespace wzk
