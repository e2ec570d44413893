/*
 * Keeps the tables of file types for each kind of file dialog and runs the dialog with them.
 * ChooseOutputFile builds the request from the table and the last used type, then turns the answer
 * into PendingFileName and FileFormatCode, which callers read after it returns true. Types are
 * remembered by code, since a position means something different in each table; positions count
 * from 1, and 0 stands for no match.
 */
#include "fileio/FileTypes.h"

#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace wzk {

QString PendingFileName;
int FileFormatCode = dfNative;
// Last type chosen in a save dialog. It is shared by every kind that saves, so its code may be
// absent from the table of the next dialog.
int DialogFileType = dfNative;
// Kept apart from DialogFileType so that opening a file does not change the type proposed for
// saving.
int OpenDialogFileType = dfNative;
bool SaveInProgress = false;

namespace {

constexpr TFileTypeEntry kOpen[] = {
    {u"WzkFilter", dfNative, u".wzk"},
    {u"GedFilter", dfGedcom, u".ged"},
    {u"CsvFilter", dfCsv, u".csv"},
    {u"BakFilter", dfBackup, u".bak"},
};
constexpr TFileTypeEntry kAdd[] = {
    {u"WzkFilter", dfNative, u".wzk"},
    {u"GedFilter", dfGedcom, u".ged"},
};
// Two entries share .htm and two share .xml, so the code, not the extension, tells these formats
// apart.
constexpr TFileTypeEntry kSave[] = {
    {u"WzkFilter", dfNative, u".wzk"},     {u"GedFilter", dfGedcom, u".ged"},
    {u"HtmFilter", dfHtmlPages, u".htm"},  {u"TtFilter", dfTinyTafel, u".tt"},
    {u"HtmWsFilter", dfWebSite, u".htm"},  {u"GedMlFilter", dfGedml, u".xml"},
    {u"Ged60Filter", dfGedcomXml, u".xml"}, {u"CsvFilter", dfCsv, u".csv"},
};
constexpr TFileTypeEntry kLoadWords[] = {
    {u"SbFilter", ofSearchWords, u".sb"},
    {u"AllFilter", ofAnyFile, u".sb"},
};
constexpr TFileTypeEntry kSaveWords[] = {
    {u"SbFilter", ofSearchWords, u".sb"},
};
constexpr TFileTypeEntry kList[] = {
    {u"DocFilter", ofWordDoc, u".doc"}, {u"RtfFilter", ofRtf, u".rtf"}, {u"HtmFilter", ofHtml, u".htm"},
    {u"TexFilter", ofLatex, u".tex"},   {u"TxtFilter", ofText, u".txt"},
};
constexpr TFileTypeEntry kListOrPersons[] = {
    {u"DocFilter", ofWordDoc, u".doc"}, {u"RtfFilter", ofRtf, u".rtf"}, {u"HtmFilter", ofHtml, u".htm"},
    {u"TexFilter", ofLatex, u".tex"},   {u"TxtFilter", ofText, u".txt"}, {u"WzkFilter", ofNativeOfListed, u".wzk"},
};
constexpr TFileTypeEntry kGraphics[] = {
    {u"EmfFilter", ofEmf, u".emf"}, {u"WmfFilter", ofWmf, u".wmf"}, {u"BmpFilter", ofBmp, u".bmp"},
    {u"GifFilter", ofGif, u".gif"}, {u"JpgFilter", ofJpeg, u".jpg"}, {u"PngFilter", ofPng, u".png"},
    {u"TifFilter", ofTiff, u".tif"}, {u"PdfFilter", ofPdf, u".pdf"}, {u"WzkFilter", ofNativeOfListed, u".wzk"},
};
constexpr TFileTypeEntry kPages[] = {
    {u"PdfFilter", ofPdf, u".pdf"},
};
constexpr TFileTypeEntry kBook[] = {
    {u"PdfFilter", ofPdf, u".pdf"}, {u"DocxFilter", ofDocx, u".docx"}, {u"TxtFilter", ofText, u".txt"},
};
constexpr TFileTypeEntry kWatchList[] = {
    {u"WzkFilter", dfNative, u".wzk"},
};
constexpr TFileTypeEntry kBookOrPersons[] = {
    {u"PdfFilter", ofPdf, u".pdf"}, {u"DocxFilter", ofDocx, u".docx"}, {u"TxtFilter", ofText, u".txt"},
    {u"WzkFilter", ofNativeOfListed, u".wzk"},
};

struct KindRow {
    std::span<const TFileTypeEntry> Table;
    const char16_t* TitleKey = nullptr;
};
// Indexed directly by the dialog kind, so the rows must stay in the order of the kind numbers. A
// new kind needs its row at the matching place and a larger array size.
const std::array<KindRow, 12> kKinds = {{
    {kOpen, u"LoadWzkFile"},
    {kAdd, u"AddWzkFile"},
    {kSave, u"SaveWzkFile"},
    {kLoadWords, u"LoadSearchWords"},
    {kSaveWords, u"SaveSearchWords"},
    {kList, u"ChooseOutputFile"},
    {kListOrPersons, u"Save"},
    {kGraphics, u"SaveGraphics"},
    {kPages, u"SavePages"},
    {kBook, u"ChooseOutputFile"},
    {kWatchList, u"SaveWzkFile"},
    {kBookOrPersons, u"ChooseOutputFile"},
}};

bool ValidKind(int kind) { return kind >= 0 && kind < int(kKinds.size()); }

// The position (from 1) of the last entry with the code; 0 for none.
int LastIndexOfCode(std::span<const TFileTypeEntry> table, int code)
{
    int found = 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].Code == code)
            found = int(i) + 1;
    return found;
}

// The name with its extension (after the last full stop of the file name
// part) replaced; an empty extension removes it.
QString ReplaceExtension(const QString& path, const QString& extension)
{
    // A full stop counts only after the last slash of either sort: in "C:\a.b\tree" it belongs to
    // the folder, so ".ged" is appended. Where neither is found both are -1, and the whole name is
    // kept.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot > slash ? path.left(dot) : path;
    return base + extension;
}

QString FileNamePart(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // Without a slash the position is -1, so mid(0) returns the whole name.
    return path.mid(slash + 1);
}

}  // namespace

std::span<const TFileTypeEntry> FileTypeTable(int kind)
{
    // An unknown kind gives an empty table, which the callers here handle as a dialog without
    // types.
    return ValidKind(kind) ? kKinds[size_t(kind)].Table : std::span<const TFileTypeEntry>();
}

QString FileDialogTitleKey(int kind)
{
    return QString::fromUtf16(ValidKind(kind) ? kKinds[size_t(kind)].TitleKey : u"ChooseOutputFile");
}

bool IsOpenDialogKind(int kind) { return kind == fdOpenData || kind == fdAddData || kind == fdLoadSearchWords; }

QStringList BuildFileTypeList(int kind)
{
    QStringList list;
    for (const TFileTypeEntry& e : FileTypeTable(kind)) {
        const QString text = TranslateKey(QString::fromUtf16(e.FilterKey));
        if (text.isEmpty() || !text.contains(u'|')) {
            const QString ext = QString::fromUtf16(e.Extension);
            list << QStringLiteral("unknown filetype (*") + ext + QStringLiteral(")|*") + ext;
        } else {
            list << text;
        }
    }
    return list;
}

// Falls back to 1, the first type, when the code is not in the table.
int FileTypeIndexOfCode(int kind, int code) { return std::max(1, LastIndexOfCode(FileTypeTable(kind), code)); }

// The dialogs offer one entry each for GEDCOM and CSV, so the encoding variants are folded into
// it; other codes pass through.
int DialogTypeOfFormat(int code)
{
    if (code == dfGedcomAnsi || code == dfGedcomUtf8)
        return dfGedcom;
    if (code == dfCsvAnsi || code == dfCsvUnicode)
        return dfCsv;
    return code;
}

// Goes by the name alone. Any other extension, or none, gives the native format.
int DataFormatOfExtension(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"ged" || ext == u"gdf")
        return dfGedcom;
    if (ext == u"csv")
        return dfCsv;
    return dfNative;
}

// Returns false on cancel or an empty path, and then PendingFileName, FileFormatCode and
// DialogFileType keep their values.
bool ChooseOutputFile(int kind, const QString& folder, const QString& proposedName)
{
    const std::span<const TFileTypeEntry> table = FileTypeTable(kind);
    const bool open = IsOpenDialogKind(kind);
    // Copied before the dialog because OpenDialogFileType is reset below, while the old code is
    // still needed if the answer names no valid type.
    const int remembered = open ? OpenDialogFileType : DialogFileType;

    FileDialogRequest request;
    request.save = !open;
    request.title = TranslateKey(FileDialogTitleKey(kind));
    request.folder = folder;
    request.filters = BuildFileTypeList(kind);
    const int match = LastIndexOfCode(table, remembered);
    request.filterIndex = std::max(1, match);
    // Stays empty without a match, and the proposed name then loses its extension. With the CSV
    // type matched, "tree.wzk" is proposed as "tree.csv".
    const QString matchedExtension = match > 0 ? QString::fromUtf16(table[size_t(match - 1)].Extension) : QString();
    // The dialog's own default extension follows the selected type.
    if (!table.empty())
        request.defaultExtension = QString::fromUtf16(table[size_t(request.filterIndex - 1)].Extension).mid(1);

    const QString proposed = proposedName.isEmpty() ? Options().LastFileName : proposedName;
    if (open) {
        // Happens before the dialog is shown, so a cancelled open leaves the native type for the
        // next time.
        OpenDialogFileType = dfNative;
    } else if (!proposed.isEmpty()) {
        request.fileName = ReplaceExtension(FileNamePart(proposed), matchedExtension);
    }

    FileDialogAnswer answer;
    if (!Ui().ChooseFile(request, answer) || answer.path.isEmpty())
        return false;
    // An index outside the table becomes 0: the remembered code is used and the path is left as
    // the user gave it.
    const int index = (answer.filterIndex >= 1 && answer.filterIndex <= int(table.size())) ? answer.filterIndex : 0;
    const int code = index ? table[size_t(index - 1)].Code : remembered;

    if (open) {
        OpenDialogFileType = code;
        FileFormatCode = code;
        PendingFileName = answer.path;
        return true;
    }
    DialogFileType = code;
    // The chosen type decides the extension, so "tree.ged" saved under the native filter becomes
    // "tree.wzk".
    PendingFileName = index ? ReplaceExtension(answer.path, QString::fromUtf16(table[size_t(index - 1)].Extension))
                            : answer.path;
    // The dialog can only say GEDCOM or CSV. If FileFormatCode already holds a variant of the
    // chosen one, it stays: dfGedcomUtf8 survives a choice of dfGedcom but is replaced after a
    // choice of dfCsv.
    const bool keepGedcomVariant =
        code == dfGedcom && (FileFormatCode == dfGedcomAnsi || FileFormatCode == dfGedcomUtf8);
    const bool keepCsvVariant = code == dfCsv && (FileFormatCode == dfCsvAnsi || FileFormatCode == dfCsvUnicode);
    if (!keepGedcomVariant && !keepCsvVariant)
        FileFormatCode = code;
    return true;
}

// Passes the last file name as the proposal, which only a saving kind puts into the request.
bool OpenDataFileDialog(int kind, const QString& folder)
{
    return ChooseOutputFile(kind, folder, Options().LastFileName);
}

}  // namespace wzk
