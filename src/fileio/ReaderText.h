#pragma once
// Small text functions of the file readers that the rest of the program
// uses too: dot-separated tag paths, an xref inside free text, and the
// fields of one line of a separated text file (CSV) with quotes.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// ReaderText.h: tag-path parts, FindXrefInText, CSV fields.
//
// Quoting (ReaderText.h, also for CountCsvSeparators/GetCsvField/
// SplitCsvLine): only a double quote as a field's first character quotes it; a
// quote or apostrophe further in is text. Each line is split once.

namespace wzk {

// "BIRT.DATE": "BIRT"; the whole text without "."; "" for "".
QString GetTextBeforeDot(QStringView text);
// "BIRT.DATE": "DATE"; "" without ".".
QString GetTextAfterDot(QStringView text);
// "BIRT.DATE.TIME": "TIME"; the whole text without ".".
QString StripUpToSeparator(QStringView text);

// From the first "@" up to and including the next "@"; "" when the text has
// fewer than two.
QString FindXrefInText(QStringView text);

// Fields of a separated line.  A field whose first character is a double
// quote is quoted: it ends at the next single double quote, a doubled one
// standing for one, separators and line breaks inside belong to the text
// and what follows the closing quote up to the next separator is dropped.
// Any other field runs to the next separator; quotes inside it are text.
// A bare CR in a field becomes CR LF.  A double quote used as the separator
// is a separator only.
int CountCsvSeparators(QStringView line, QChar separator);
// The n-th field (from 1); "" for n < 1 or when the line has fewer fields.
QString GetCsvField(QStringView line, QChar separator, int n);
// All fields of the line in one pass (at least one, also for "").
void SplitCsvLine(QStringView line, QChar separator, QStringList& fields);

}  // namespace wzk
