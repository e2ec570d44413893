/*
 * Supplies display names for tags and tag paths from a language's ini file and sets the
 * program-wide date keywords. Constructing an instance does both, so building one also replaces
 * the current keyword table. The names are read once and then just looked up, while
 * LoadKeywordVariants can be called again for new language texts.
 */
#include "core/TagNames.h"

#include "base/IniFile.h"
#include "platform/PathsFolders.h"
#include "dates/DateKeywords.h"
#include "services/Language.h"

#include <QDir>
#include <QFileInfo>

namespace wzk {

TGedcomTagNames* TagNames = nullptr;

namespace {

// The low ten bits are the primary language: 2055 gives 7 + 1024 = 1031, while 1031 gives itself.
int DefaultLangIdOf(int id) { return (id & 1023) + 1024; }

QString TagNameFileName(int langId) { return QStringLiteral("Gedcom_%1.ini").arg(langId); }

}  // namespace

TGedcomTagNames::TGedcomTagNames(int langId)
    : TGedcomTagNames(langId, QFileInfo(GetAppFilePath(TagNameFileName(langId))).absolutePath())
{
}

TGedcomTagNames::TGedcomTagNames(int langId, const QString& folder)
{
    LoadKeywordVariants();
    ReadTagNames(langId, folder);
}

void TGedcomTagNames::LoadKeywordVariants()
{
    // A keyword the language file does not translate keeps the words built in
    // for the interface language, so that no date shows a bare key.
    const DateKeywordTable builtIn = DateKeywordTable::BuiltIn(UiLangID());
    DateKeywordTable table;
    const QStringList& keys = DateKeywordKeys();
    for (int i = 0; i < kDateKeywordCount; ++i) {
        // An empty translation counts as missing. The position i links key, built-in words and
        // table slot, so all three must keep the same order.
        const QString text = LookupTranslation(keys.at(i), false);
        table.variants[size_t(i)] = text.isEmpty() ? builtIn.variants[size_t(i)] : SplitKeywordVariants(text);
    }
    SetCurrentDateKeywords(table);
}

QString TGedcomTagNames::GetKeywordText(const QString& key) const { return CurrentDateKeywords().KeywordText(key); }

void TGedcomTagNames::ReadTagNames(int langId, const QString& folder)
{
    const QDir dir(folder);
    QString file = dir.filePath(TagNameFileName(langId));
    // With neither file present the list stays empty, and GetTagPathText falls back to the tags
    // themselves.
    if (!QFileInfo(file).isFile()) {
        const int defaultId = DefaultLangIdOf(langId);
        if (defaultId == langId)
            return;
        file = dir.filePath(TagNameFileName(defaultId));
        if (!QFileInfo(file).isFile())
            return;
    }
    m_file = file;
    const IniFile ini(file);
    for (const auto& [name, value] : ini.ReadSectionPairs(QStringLiteral("GEDCOM"))) {
        m_names.emplace_back(name, value);
        const QString key = name.toCaseFolded();
        // A repeated name stays in the list, but lookups keep finding its first entry.
        if (!m_first.contains(key))
            m_first.insert(key, int(m_names.size()) - 1);
    }
}

QString TGedcomTagNames::EntryText(const QString& name) const
{
    const auto it = m_first.constFind(name.toCaseFolded());
    return it == m_first.constEnd() ? QString() : m_names[size_t(it.value())].second;
}

QString TGedcomTagNames::GetTagPathText(const QString& path) const
{
    // An entry with an empty text is treated like a missing one.
    const QString own = EntryText(path);
    if (!own.isEmpty())
        return own;
    const qsizetype firstDot = path.indexOf(QLatin1Char('.'));
    if (firstDot < 0)
        return path;
    const QString first = path.left(firstDot);
    QString text = EntryText(first);
    if (text.isEmpty())
        text = first;
    // Steps in between are dropped: with "INDI" named "Person", "INDI.BIRT.DATE" becomes "Person
    // (DATE)".
    return text + QStringLiteral(" (") + path.mid(path.lastIndexOf(QLatin1Char('.')) + 1) + QLatin1Char(')');
}

void CreateTagNames(int langId)
{
    // References obtained from TagNameAt end with the old instance.
    delete TagNames;
    TagNames = nullptr;
    TagNames = new TGedcomTagNames(langId);
}

void FreeTagNames()
{
    delete TagNames;
    TagNames = nullptr;
}

}  // namespace wzk
