#pragma once
// Small text functions of the file readers that the rest of the program
// uses too: dot-separated tag paths, an xref inside free text, and the
// fields of one line of a separated text file (CSV) with quotes.

#include <QChar>
#include <QString>
#include <QStringView>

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

// A double or single quote outside a quoted part opens one that runs to the
// next occurrence of the same quote (or the end); separators inside do not
// count.  A quote character used as the separator is a separator only.
int CountCsvSeparators(QStringView line, QChar separator);
// The n-th field (from 1); "" for n < 1 or when the line has fewer fields.
// A field that begins with a quote ends at the next single occurrence of
// it, a doubled quote standing for one, and what follows up to the next
// separator is ignored.  A bare CR in a field becomes CR LF.
QString GetCsvField(QStringView line, QChar separator, int n);

}  // namespace wzk
