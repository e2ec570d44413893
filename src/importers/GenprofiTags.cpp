/*
 * Keeps the tags for GENPROFI codes and fills a table from one section of an ini file. The entries
 * stand in a vector in file order, and a hash from the lower-cased code to the position serves
 * Find. Loading only adds, so entries already in the table win over equal codes read later.
 */
#include "importers/GenprofiTags.h"

#include "base/IniFile.h"
#include "platform/PathsFolders.h"

#include <QFileInfo>

namespace wzk {

std::unique_ptr<TGenprofiTagTable> GenprofiIndiTags;
std::unique_ptr<TGenprofiTagTable> GenprofiFamTags;

void TGenprofiTagTable::Add(const QString& code, TGDFTag tag)
{
    const QString key = code.toLower();
    if (m_byCode.contains(key))
        return;  // the first of two equal codes is the one found
    // The size before the append is the position of the new entry, so this line must stay ahead of
    // emplace_back.
    m_byCode.insert(key, m_entries.size());
    m_entries.emplace_back(code, std::move(tag));
}

// The result points into m_entries; a later Add may move the entries and leave it dangling.
const TGDFTag* TGenprofiTagTable::Find(const QString& code) const
{
    const auto it = m_byCode.constFind(code.toLower());
    return it == m_byCode.constEnd() ? nullptr : &m_entries[it.value()].second;
}

void LoadGenprofiTagTable(TGenprofiTagTable* list, const QString& section, const QString& file)
{
    const QString path = file.isEmpty() ? GetAppFilePath(QStringLiteral("GENProfi-Tags.ini")) : file;
    if (!list || !QFileInfo::exists(path))
        return;
    const IniFile ini(path);
    for (const QString& code : ini.ReadSection(section)) {
        // A key such as "#002_TYPE" is no code of its own; it is read below together with "#002".
        if (code.contains(u'_'))
            continue;  // a setting of a code
        TGDFTag t;
        t.TargetTag = ini.ReadString(section, code, code);
        if (t.TargetTag.isEmpty())
            t.TargetTag = code;  // a key without a value: no tag can be empty
        t.TypeText = ini.ReadString(section, code + QStringLiteral("_TYPE"));
        t.AddNoteKey = ini.ReadString(section, code + QStringLiteral("_ADD_NOTE"));
        t.CauseKey = ini.ReadString(section, code + QStringLiteral("_CAUS"));
        const auto flag = [&](const char* suffix) {
            return ini.ReadBool(section, code + QString::fromLatin1(suffix), false);
        };
        t.IsNote = flag("_NOTE");
        t.IsSource = flag("_SOUR");
        t.IsMedia = flag("_OBJE");
        t.IsNameNote = flag("_NAME_NOTE");
        t.IsPrimary = flag("_PRIM");
        t.IsGodparents = flag("_GODP");
        t.IsWitnesses = flag("_WITN");
        list->Add(code, std::move(t));
    }
}

}  // namespace wzk
