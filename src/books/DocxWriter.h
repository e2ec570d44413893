#pragma once
// A book document as an Office Open XML word-processing file (.docx).  The
// contents and the indexes are fields that a word processor updates; their
// entries and page numbers are written out as the book layout found them,
// so that the file reads right before an update.  Index references become
// XE fields.

#include <QString>

namespace wzk {

class TAXWLogDocEditor;
class TBookDocumentLayout;

bool WriteBookDocx(const TAXWLogDocEditor& document, const QString& fileName, QString* error = nullptr);
// The same with a layout already made (page numbers, odd-page breaks).
bool WriteBookDocx(const TAXWLogDocEditor& document, const TBookDocumentLayout& layout, const QString& fileName,
                   QString* error = nullptr);

}  // namespace wzk
