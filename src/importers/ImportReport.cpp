/*
 * Holds the import report's five lists and turns them into text for the saved file and the
 * clipboard. The loops reach the lists by section number through List(), so the enum order fixes
 * the order of the output. Saving runs from FileText() through UTF-8 into a QSaveFile, and the
 * result of its commit goes back to the caller.
 */
#include "importers/ImportReport.h"

#include "services/Language.h"

#include <QSaveFile>

namespace wzk {

void TImportReport::ClearReport()
{
    for (int s = 0; s < irsCount; ++s)
        List(s).Clear();
}

bool TImportReport::IsEmpty() const
{
    for (int s = 0; s < irsCount; ++s)
        if (!List(s).IsEmpty())
            return false;
    return true;
}

TImportReportList& TImportReport::List(int section)
{
    // The const overload makes the choice, so both share one mapping; casting const away is valid
    // because this object is not const here.
    return const_cast<TImportReportList&>(static_cast<const TImportReport*>(this)->List(section));
}

const TImportReportList& TImportReport::List(int section) const
{
    switch (section) {
    case irsIgnored:
        return IgnoriertList;
    case irsReplaced:
        return ErsetztList;
    case irsTakenOver:
        return UebernommenList;
    case irsOther:
        return SonstigesList;
    default:
        // Takes irsGeneral and every number out of range, matching the fallback to index 0 in
        // SectionKey() and PageName().
        return AllgemeinList;
    }
}

QString TImportReport::SectionKey(int section)
{
    // Indexed by section number: the entries must stay in enum order, and a new section needs its
    // own here and in PageName().
    static const char* const keys[irsCount] = {"BigGeneral", "BigIgnored", "BigReplaced", "BigTakeOver", "BigOther"};
    return QString::fromLatin1(keys[section >= 0 && section < irsCount ? section : 0]);
}

QString TImportReport::PageName(int section)
{
    static const char* const names[irsCount] = {"Allgemein", "Ignoriert", "Ersetzt", "Uebernommen", "Sonstiges"};
    return QString::fromLatin1(names[section >= 0 && section < irsCount ? section : 0]);
}

QString TImportReport::FileText() const
{
    QString text;
    for (int s = 0; s < irsCount; ++s) {
        const TImportReportList& list = List(s);
        if (list.IsEmpty())
            continue;
        text += TranslateKey(SectionKey(s));
        if (s != irsGeneral)
            text += u':';
        text += QStringLiteral("\r\n\r\n");
        for (const QString& line : list.Lines)
            text += QStringLiteral("  ") + line + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString TImportReport::ClipboardText(const QStringList& pageCaptions) const
{
    QString text;
    for (int s = 0; s < irsCount; ++s) {
        const TImportReportList& list = List(s);
        if (list.IsEmpty())
            continue;
        // value() gives an empty string when the caption list is too short, so the heading is then
        // just ":".
        text += pageCaptions.value(s).toUpper() + QStringLiteral(":\r\n\r\n");
        for (const QString& line : list.Lines)
            text += QStringLiteral("  ") + line + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text;
}

TImportReport& ImportReport()
{
    static TImportReport report;
    return report;
}

QString ProposedImportReportFileName(const QString& familyFile)
{
    // Names of files written on Windows may carry backslashes.
    const qsizetype sep = qMax(familyFile.lastIndexOf(u'/'), familyFile.lastIndexOf(u'\\'));
    // Without a separator sep is -1 and the whole name is kept.
    QString name = familyFile.mid(sep + 1);
    // Searched after the folder is cut off, so a dot in a folder name does not count:
    // "C:\my.data\a.b.ged" gives "a.b - Import.txt".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral(" - Import.txt");
}

bool WriteImportReportFile(const QString& path, const TImportReport& report)
{
    // Unbuffered, and committed only when every write went through: the old
    // file stays otherwise.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = "\xEF\xBB\xBF" + report.FileText().toUtf8();
    // A short write counts as a failure, just like the -1 of an error.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace wzk
