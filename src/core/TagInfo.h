#pragma once
// The tag catalogue: what a GEDCOM tag of a person or family record is
// (event, value, TYPE, cause, religion, godparents or witnesses, ...), which
// foreign tag stands for which own tag, the user-defined fact types and the
// favourite tags.  Read from the shipped "GedcomTags.ini", the fact type files
// of the folders "EVEN_INDI" and "EVEN_FAM" of the user documents folder and
// the settings file (favourites).
//
// Also here: the table of the 26 person tag paths and their field numbers in
// the native family file, and two program-wide texts of the writers and the
// record text rendering.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// src/core/TagInfo.h: TGedcomTagInfo, the tag catalogue read from the shipped
// resources/GedcomTags.ini (sections GEDCOM-INDI, GEDCOM-FAM: tag=property
// string of digits, position 1 event, 2 value, 3 TYPE, 4 date and place, 5
// name page, 6 sex page, 7 data page, 8 address, 9 contact, 10
// godparents/witnesses, 12 notes, 13 sources, 14 media, 15 cause, 16 religion,
// 18 privacy, 19 associated person, 20 family page, 21 civil or religious
// marriage; GEDCOM: tag=class letter + kind digit, 1 event, 5 event only as a
// record line, 0 no event; ALIASES: foreign tag=own tag; the file's header
// comment repeats this), the fact type files *.ini of EVEN_INDI/EVEN_FAM in
// the user documents folder (name order) and the favourites (FavTags in the
// settings file, written back by the destructor). Tables are TTagList (ordered
// name=value lines with an int object and a hashed, case-blind name lookup,
// optionally kept sorted by the locale); property lookups are two hash probes.
// IndiTagIndex/IndiTagProps (and the family pair) change only through
// AddFactType. A non-digit flag reads as no. Program-wide: TagInfo (null until
// the language is activated; RebuildTagInfo() on every activation,
// FreeTagInfo() at shutdown), TagTexts (TWzkTagTexts, the 26 native person
// fields 101..182), OutputFilePath, RenderCarryText. Tests build catalogues
// from given files with TGedcomTagInfo(tagsFile, documentsFolder, langId).

namespace wzk {

// An ordered list of "name=value" lines, each with an integer object, as the
// catalogue keeps its tables.  Names are found without regard to letter case
// through a hash, so a lookup costs no walk.  A sorted list keeps its lines
// in the locale's order ignoring case, inserts new lines in place and leaves
// out a line equal to one already present.
class TTagList {
public:
    struct Line {
        QString name;
        QString value;
        int object = -1;
    };

    int Count() const { return int(m_lines.size()); }
    bool IsEmpty() const { return m_lines.empty(); }
    const Line& At(int i) const { return m_lines[size_t(i)]; }
    QString Name(int i) const { return m_lines[size_t(i)].name; }
    QString Value(int i) const { return m_lines[size_t(i)].value; }
    int Object(int i) const { return m_lines[size_t(i)].object; }
    QString Text(int i) const;  // "name=value", or the name alone when the line has no value part

    // Position of the first line with that name (letter case ignored), -1 when none.
    int IndexOfName(const QString& name) const;
    // The value of the first line with that name; empty when none.
    QString ValueOf(const QString& name) const;

    // Appends (unsorted) or inserts in order (sorted); returns the position,
    // or -1 when a sorted list already holds an equal line.
    int Add(const QString& name, const QString& value = {}, int object = -1, bool hasValue = true);
    // Adds a "name=value" text split at its first "=".
    int AddText(const QString& text, int object = -1);
    // Replaces line i in place (a sorted list is sorted again by Sort()).
    void SetLine(int i, const QString& name, const QString& value);
    void Delete(int i);
    void Clear();

    bool Sorted() const { return m_sorted; }
    void Sort();  // sorts now and keeps the order from then on (stable)
    void SetUnsorted() { m_sorted = false; }

    QStringList Names() const;
    QStringList Texts() const;  // every line as Text()

private:
    void Reindex();
    std::vector<Line> m_lines;
    std::vector<bool> m_hasValue;
    QHash<QString, int> m_first;  // case-folded name -> first position
    QHash<QString, int> m_exact;  // spelling of each first line -> its position (no folding on the usual hit)
    bool m_sorted = false;
};

class TGedcomTagInfo {
public:
    // Builds the catalogue from the program's files: "GedcomTags.ini" beside
    // the program, the fact type folders of the user documents folder, the
    // favourites of the settings file, for the interface language.
    TGedcomTagInfo();
    // The same from given places (an empty documents folder reads no fact types).
    TGedcomTagInfo(const QString& tagsFile, const QString& documentsFolder, int langId);
    // Writes the favourites back to the settings file.
    ~TGedcomTagInfo();
    TGedcomTagInfo(const TGedcomTagInfo&) = delete;
    TGedcomTagInfo& operator=(const TGedcomTagInfo&) = delete;

    // Flag at a 1-based position of a person tag's (or fact type key's)
    // property string; a key whose type is not registered falls back to the
    // tag before its first ".".  Unknown tags and short strings give false.
    bool IndiTagProperty(const QString& tag, int position) const;
    bool FamTagProperty(const QString& tag, int position) const;
    // Both property strings have at least 8 characters and agree in the first 8.
    bool IndiTagsCompatible(const QString& tagA, const QString& tagB) const;
    bool FamTagsCompatible(const QString& tagA, const QString& tagB) const;
    // The kind digit of the "GEDCOM" section; 1 when missing or not a digit.
    int TagKind(const QString& tag) const;
    // The own tag that stands for a foreign one; empty when there is none.
    QString GetAlias(const QString& tag) const;

    // Reads one user fact type file into the person or family table.
    void AddIndiFactType(const QString& filePath);
    void AddFamFactType(const QString& filePath);
    void AddFactType(const QString& filePath, bool personTable);
    // Takes a user fact type out of the type file list, the tag table and
    // the type texts (the property lookup keeps its line, as facts recorded
    // with it still need their properties); its file's path, empty when the
    // key is not a user type.
    QString RemoveFactType(const QString& key, bool personTable);

    // The property string a tag or key is bound to ("" when unknown).
    QString IndiPropertyString(const QString& tag) const { return PropsOf(true, tag); }
    QString FamPropertyString(const QString& tag) const { return PropsOf(false, tag); }

    // The tables; the fact selection dialog reads and edits some of them.
    TTagList GedcomKinds;    // "GEDCOM": tag=kind text, sorted
    TTagList Aliases;        // "ALIASES": foreign tag=own tag, sorted
    TTagList IndiFactFiles;  // person fact type key=file path, reading order
    TTagList IndiFactTexts;  // key=name, tab, description (or the description), reading order
    TTagList FamFactFiles;
    TTagList FamFactTexts;
    TTagList IndiTags;       // tag=property string, then key=base tag's string; sorted after construction
    TTagList IndiTagIndex;   // tag or key, object = position in IndiTagProps; sorted
    QStringList IndiTagProps;      // property strings, appended only
    QStringList IndiFavTags;
    TTagList FamTags;
    TTagList FamTagIndex;
    QStringList FamTagProps;
    QStringList FamFavTags;

    int LangId() const { return m_langId; }

private:
    void Build(const QString& tagsFile, const QString& documentsFolder);
    QString PropsOf(bool personTable, const QString& tag) const;
    bool Property(bool personTable, const QString& tag, int position) const;
    bool Compatible(bool personTable, const QString& a, const QString& b) const;

    int m_langId = 1033;
    bool m_writeFavourites = true;
};

// The one catalogue; null until the interface language is first activated.
extern TGedcomTagInfo* TagInfo;
// Destroys the catalogue (favourites written) and builds it anew; called on
// every activation of the interface language.
void RebuildTagInfo();
// Destroys the catalogue at shutdown.
void FreeTagInfo();

// The person tag paths of the native family file with their field numbers,
// in construction order (not sorted).
class TWzkTagTexts {
public:
    TWzkTagTexts();
    int Count() const { return int(m_paths.size()); }
    QString Path(int i) const { return m_paths[size_t(i)]; }
    int FieldNumber(int i) const { return m_numbers[size_t(i)]; }
    // First entry equal to the path ignoring case; -1 when none.
    int IndexOf(const QString& path) const;
    // The field number of a path; 0 when the table does not hold it.
    int FieldNumberOf(const QString& path) const;

private:
    std::vector<QString> m_paths;
    std::vector<int> m_numbers;
};

extern TWzkTagTexts* TagTexts;

// The file a writer is producing (read by the record writer for media entries).
extern QString OutputFilePath;
// A text slot of the record text rendering.
extern QString RenderCarryText;

}  // namespace wzk
