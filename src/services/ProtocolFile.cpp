/*
 * Builds the protocol's text in two forms, for the clipboard and for a file, derives a file name
 * to propose from the family file's path, and passes file output through one UTF-8 writer that
 * reports failure as false.
 */
#include "services/ProtocolFile.h"

#include "services/Language.h"

#include <QSaveFile>

namespace wzk {

QString ProtocolClipboardText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString ProposedProtocolFileName(const QString& familyFile)
{
    return ProposedReportFileName(familyFile, TranslateKey(QStringLiteral("Protocol")));
}

QString ProposedReportFileName(const QString& familyFile, const QString& title)
{
    // Family file names written elsewhere may carry backslashes.
    const qsizetype sep = qMax(familyFile.lastIndexOf(u'/'), familyFile.lastIndexOf(u'\\'));
    // Without a separator sep is -1, so mid(0) keeps the whole name.
    QString name = familyFile.mid(sep + 1);
    // Only the last extension goes: "C:\data\tree.old.fam" becomes "tree.old", then "tree.old -
    // Title.txt".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral(" - ") + title + QStringLiteral(".txt");
}

bool WriteProtocolFile(const QString& path, const QString& title, const QStringList& lines)
{
    QString text = title + QStringLiteral("\r\n\r\n");
    for (const QString& line : lines)
        text += QStringLiteral("  ") + line + QStringLiteral("\r\n");
    // With no lines the file ends after the blank line that follows the title.
    if (!lines.isEmpty())
        text += QStringLiteral("\r\n");
    return WriteUtf8TextFile(path, text);
}

bool WriteUtf8TextFile(const QString& path, const QString& text)
{
    // Unbuffered, and committed only when every write went through: the old
    // file stays otherwise.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // The byte-order mark is part of bytes, so the size check below covers it too.
    const QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // The target is replaced only here, so this result must reach the caller.
    return file.commit();
}

}  // namespace wzk
