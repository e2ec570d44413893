#pragma once
// A book document as a PDF file, paginated by the book layout.

#include <QString>

namespace wzk {

class TAXWLogDocEditor;
class TBookDocumentLayout;

// A book the user saves is an archivable PDF/A-1b file (fonts embedded, no
// transparency, with its colour profile and metadata).
enum class TBookPdfKind { Plain, PdfA };

// Writes the pages; false with a message when the file cannot be written.
bool WriteBookPdf(const TAXWLogDocEditor& document, const QString& fileName, QString* error = nullptr,
                  TBookPdfKind kind = TBookPdfKind::Plain);
// The same from a layout already made.
bool WriteBookPdf(const TAXWLogDocEditor& document, const TBookDocumentLayout& layout, const QString& fileName,
                  QString* error = nullptr, TBookPdfKind kind = TBookPdfKind::Plain);

}  // namespace wzk
