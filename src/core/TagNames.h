#pragma once
// Localized GEDCOM vocabulary: the display names of tags and tag paths in the
// interface language, read from "Gedcom_" + language id + ".ini" beside the
// program (section GEDCOM, file order), and the words a user may type for the
// date keywords (the tables of dates/DateKeywords.h).
//
// One instance for the whole program (TagNames), made at the first activation
// of the interface language; later language switches only reload the keyword
// words, so the tag names stay those of the language it was made with.

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

// src/core/TagNames.h: TGedcomTagNames, the display names of tags and tag
// paths from resources/Gedcom_<langId>.ini (section GEDCOM; German 1031 and
// English 1033 shipped, UTF-8 with BOM; another sublanguage uses its default
// sublanguage's file) with GetTagPathText; it also fills the date keyword
// table of DateKeywords.h (LoadKeywordVariants: each key's words from the
// language texts, DateKeywordTable::BuiltIn(UiLangID()) for a key the language
// file lacks) and answers GetKeywordText. Program-wide TagNames
// (CreateTagNames(langId) at the language activation, FreeTagNames() at
// shutdown); the language activation also calls RebuildTagInfo().

namespace wzk {

class TGedcomTagNames {
public:
    // Reads the tag names of the language (the file of its default
    // sublanguage when it has none of its own) and loads the keyword words.
    explicit TGedcomTagNames(int langId);
    // The same with the tag-name file looked for in a given folder.
    TGedcomTagNames(int langId, const QString& folder);
    TGedcomTagNames(const TGedcomTagNames&) = delete;
    TGedcomTagNames& operator=(const TGedcomTagNames&) = delete;

    // Fills the keyword words anew from the current language texts.
    void LoadKeywordVariants();

    // The display text of a tag or tag path: its own entry; else the path
    // itself when it has no "."; else the entry of its first tag (or that tag)
    // followed by " (", the last step and ")".
    QString GetTagPathText(const QString& path) const;

    // The first word of a date keyword key ("GEDCOM.ABT"); empty when the key
    // is unknown or has no word.
    QString GetKeywordText(const QString& key) const;

    // The tag-name entries in file order.
    int TagNameCount() const { return int(m_names.size()); }
    const std::pair<QString, QString>& TagNameAt(int i) const { return m_names[size_t(i)]; }
    // The file the names came from (empty when none was found).
    QString TagNameFile() const { return m_file; }

private:
    void ReadTagNames(int langId, const QString& folder);
    QString EntryText(const QString& name) const;  // value of the first entry, "" when none

    std::vector<std::pair<QString, QString>> m_names;
    QHash<QString, int> m_first;  // case-folded name -> first entry
    QString m_file;
};

// The one instance; null before the interface language is activated.
extern TGedcomTagNames* TagNames;
// Frees the instance and makes one for the language (first activation).
void CreateTagNames(int langId);
// Frees the instance (shutdown).
void FreeTagNames();

}  // namespace wzk
