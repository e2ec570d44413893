/*
 * Collects frame designs from INI files into a list sorted by display name and reads the values of
 * one chosen section. Build empties the list and fills it through AddFile and AddFolder; each
 * insertion relies on the order left by the one before. An entry holds just name, path and
 * section, so ReadFrameDesign opens the file again for the values. FindFrameDesign does the whole
 * path in one call with a list of its own, while CurrentFrameDesign hands out one shared object
 * that starts empty.
 */
#include "charts/FrameDesigns.h"

#include "base/IniFile.h"
#include "base/TextCompare.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace wzk {

namespace {

// The language id of the primary language with its default sublanguage.
int MakeDefaultLangId(int langId) { return (langId & 0x3FF) | (1 << 10); }

}  // namespace

QString FrameDesignDisplayName(const IniFile& ini, const QString& section, int langId)
{
    QString name = ini.ReadString(section, QStringLiteral("name"), section);
    // Example: 0x0C07 (Austrian German) keeps its low ten bits, 0x007, and becomes 0x0407, so
    // "name.1031" is read first and "name.3079" may replace it.
    const int primary = MakeDefaultLangId(langId);
    if (primary != langId)
        name = ini.ReadString(section, QStringLiteral("name.") + QString::number(primary), name);
    return ini.ReadString(section, QStringLiteral("name.") + QString::number(langId), name);
}

void TFrameDesignList::AddFile(const QString& file, int langId)
{
    if (!QFileInfo(file).isFile())
        return;
    const IniFile ini(file);
    const QString path = QFileInfo(file).absoluteFilePath();
    for (const QString& section : ini.ReadSections()) {
        // The path is stored absolute, so a later change of the working directory does not matter.
        TFrameDesignEntry entry{FrameDesignDisplayName(ini, section, langId), path, section};
        // sorted as the combo box keeps it; a name equal to others goes after them
        auto at = std::upper_bound(Entries.begin(), Entries.end(), entry, [](const auto& a, const auto& b) {
            return CompareLocaleNoCase(a.name, b.name) < 0;
        });
        // upper_bound needs a list already sorted by this same comparison; appending to Entries
        // elsewhere would break the search.
        Entries.insert(at, std::move(entry));
    }
}

void TFrameDesignList::AddFolder(const QString& folder, int langId)
{
    QStringList names;
    ListFiles(names, JoinPath(folder, QStringLiteral("*.ini")));
    for (const QString& name : names)
        AddFile(JoinPath(folder, name), langId);
}

void TFrameDesignList::Build(int langId)
{
    // Without this a second Build would double the entries. The order of the sources decides
    // between equal names: the one read first stands first, and IndexOf returns it.
    Entries.clear();
    AddFile(JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("Rahmen.ini")), langId);
    AddFolder(GetAppFilePath(QStringLiteral("Rahmen")), langId);
    AddFolder(GetAppFilePath(QStringLiteral("Frames")), langId);
    AddFolder(GetDocumentsDataPath(QStringLiteral("Frames")), langId);
}

int TFrameDesignList::IndexOf(const QString& name) const
{
    for (qsizetype i = 0; i < Entries.size(); ++i)
        if (SameLocaleNoCase(Entries[i].name, name))
            return int(i);
    return -1;
}

int TFrameDesignList::IndexToSelect(const QString& remembered) const
{
    if (Entries.isEmpty())
        return -1;
    int i = IndexOf(remembered);
    if (i < 0)
        i = IndexOf(QStringLiteral("Standard"));
    // Both lookups may have given -1; the empty list was handled above, so entry 0 exists.
    return std::max(i, 0);
}

TFrameDesign ReadFrameDesign(const QString& file, const QString& section)
{
    const IniFile ini(file);
    const QString folder = QFileInfo(file).absolutePath();
    // The German value serves as the default of the English key.
    auto two = [&](const char* german, const char* english) {
        return ini.ReadString(section, QString::fromLatin1(english),
                              ini.ReadString(section, QString::fromLatin1(german)));
    };
    auto twoInt = [&](const char* german, const char* english) {
        return ini.ReadInteger(section, QString::fromLatin1(english),
                               ini.ReadInteger(section, QString::fromLatin1(german), 0));
    };
    // An empty name stays empty; joined, it would turn into the folder's path and no longer count
    // as "no picture".
    auto resolve = [&](const QString& name) { return name.isEmpty() ? name : JoinPath(folder, name); };
    const QString male = two("Mann", "male");
    const QString female = two("Frau", "female");
    QString unknown = ini.ReadString(section, QStringLiteral("unknown"));
    if (unknown.isEmpty())
        unknown = male;
    TFrameDesign d;
    d.MalePicture = resolve(male);
    d.FemalePicture = resolve(female);
    d.UnknownPicture = resolve(unknown);
    d.BorderLeft = twoInt("RandLinks", "border.left");
    d.BorderRight = twoInt("RandRechts", "border.right");
    // Two copies: the Design value keeps what the file says when the one in use is rescaled.
    d.DesignBorderTop = d.BorderTop = twoInt("RandOben", "border.top");
    d.DesignBorderBottom = d.BorderBottom = twoInt("RandUnten", "border.bottom");
    // A missing key gives -100 / 100 = -1, no overlap; 25 gives 0.25.
    d.PictureOverlap = ini.ReadInteger(section, QStringLiteral("picoverlap"), -100) / 100.0;
    return d;
}

TFrameDesign& CurrentFrameDesign()
{
    static TFrameDesign design;
    return design;
}

TFrameDesign FindFrameDesign(const QString& remembered, int langId)
{
    TFrameDesignList list;
    list.Build(langId);
    const int i = list.IndexToSelect(remembered);
    if (i < 0)
        return {};
    return ReadFrameDesign(list.Entries[i].file, list.Entries[i].section);
}

}  // namespace wzk
