#pragma once
// The texts and the file of the protocol window, apart from the window.

#include <QString>
#include <QStringList>

namespace wzk {

// Every line followed by CR LF; the title is not part of it.
QString ProtocolClipboardText(const QStringList& lines);

// The proposed file name: the family file's name with its extension replaced
// by " - ", the translated "Protocol" and ".txt", without folders.
QString ProposedProtocolFileName(const QString& familyFile);
// The same with another title (already translated).
QString ProposedReportFileName(const QString& familyFile, const QString& title);

// UTF-8 with byte-order mark, CR LF line ends: the title, an empty line, every
// line indented by two blanks, and an empty line after them when there were
// any.  Written atomically: a failure leaves no partial file (and an existing
// file untouched) and returns false.
bool WriteProtocolFile(const QString& path, const QString& title, const QStringList& lines);
// The text as UTF-8 with byte-order mark, written atomically in the same way.
bool WriteUtf8TextFile(const QString& path, const QString& text);

}  // namespace wzk
