/*
 * Builds the catalogue of person and family tags from the tag file, the user's fact type files and
 * the stored favourites, and answers questions about a tag's flags, kind and alias. Build fills
 * the base tables first, because AddFactType takes a fact type's default string from its base tag,
 * and sorts the tables last. A property question goes through PropsOf: the name is looked up in
 * the index list, whose object number is a position in the property string list, and a character
 * of that string is the flag. Those numbers stay valid because the strings are only appended. The
 * favourites pass from one catalogue to the next through the settings file.
 */
#include "core/TagInfo.h"

#include "base/IniFile.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "base/StringList.h"
#include "base/TextCompare.h"
#include "services/Language.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace wzk {

// RebuildTagInfo and FreeTagInfo delete this object, so a pointer or reference into the catalogue
// must not be kept across either call.
TGedcomTagInfo* TagInfo = nullptr;
TWzkTagTexts* TagTexts = nullptr;
QString OutputFilePath;
QString RenderCarryText;

namespace {

QString Fold(const QString& s) { return s.toCaseFolded(); }

// Reads a favourites entry back into single tags; ToCommaText is the counterpart that the
// destructor writes with, so the two must keep the same format.
QStringList FromCommaText(const QString& text)
{
    TStringList list;
    list.SetCommaText(text);
    return list.ToStringList();
}

QString ToCommaText(const QStringList& entries)
{
    TStringList list;
    list.AddStrings(entries);
    return list.CommaText();
}

// The primary language of a language id with its default sublanguage (2055 gives 1031).
int MakeDefaultLangId(int id) { return (id & 1023) + 1024; }

// The trimmed text before the first separator; the whole trimmed text without one.
QString TextBefore(const QString& text, QChar sep)
{
    const qsizetype p = text.indexOf(sep);
    return (p < 0 ? text : text.left(p)).trimmed();
}

}  // namespace

// ---------------------------------------------------------------- TTagList

QString TTagList::Text(int i) const
{
    // The separate flag tells a line "NAME=" with an empty value from a plain "NAME"; both hold an
    // empty value string but give different texts, and so sort and compare differently.
    const Line& l = m_lines[size_t(i)];
    return m_hasValue[size_t(i)] ? l.name + QLatin1Char('=') + l.value : l.name;
}

int TTagList::IndexOfName(const QString& name) const
{
    // m_exact holds just the spelling of each name's first line, so a hit here gives the same
    // position as the folded lookup. With the lines "birt" and "BIRT", a search for "BIRT" misses
    // here and finds position 0 through the folded name.
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd())
        return exact.value();
    const auto it = m_first.constFind(Fold(name));
    return it == m_first.constEnd() ? -1 : it.value();
}

QString TTagList::ValueOf(const QString& name) const
{
    // An empty result can mean no such name or a line without a value; use IndexOfName where the
    // difference matters.
    const int i = IndexOfName(name);
    return i < 0 ? QString() : m_lines[size_t(i)].value;
}

int TTagList::Add(const QString& name, const QString& value, int object, bool hasValue)
{
    Line line{name, value, object};
    // An appended line moves no other line, so the two hashes are extended here without a full
    // Reindex.
    if (!m_sorted) {
        m_lines.push_back(line);
        m_hasValue.push_back(hasValue);
        const int pos = Count() - 1;
        const QString key = Fold(name);
        if (!m_first.contains(key)) {  // the first line of a name is the one found
            m_first.insert(key, pos);
            m_exact.insert(name, pos);
        }
        return pos;
    }
    // The whole text is compared, not the name alone, so "A=1" and "A=2" can both stand in a
    // sorted list, and a lookup of "A" then finds the one that comes first in the order.
    const QString text = hasValue ? name + QLatin1Char('=') + value : name;
    // Binary search for the place; an equal line is left out.
    int lo = 0, hi = Count();
    // Needs the lines to be in order already. The place lies within lo..hi throughout, and the
    // loop ends with lo at the first line greater than the text, which may be Count().
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareLocaleNoCase(Text(mid), text);
        if (c == 0)
            return -1;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Every line from lo on moves up by one, so the positions in both hashes are stale until
    // Reindex has run.
    m_lines.insert(m_lines.begin() + lo, line);
    m_hasValue.insert(m_hasValue.begin() + lo, hasValue);
    Reindex();
    return lo;
}

int TTagList::AddText(const QString& text, int object)
{
    // Just the first "=" splits: "A=b=c" gives the name "A" and the value "b=c", while "A" alone
    // is added as a line without a value part.
    const qsizetype p = text.indexOf(QLatin1Char('='));
    if (p < 0)
        return Add(text, {}, object, false);
    return Add(text.left(p), text.mid(p + 1), object, true);
}

// The line keeps its object and from now on counts as having a value, even an empty one. In a
// sorted list the order may be broken afterwards, and Add's binary search relies on it, so call
// Sort() before adding again.
void TTagList::SetLine(int i, const QString& name, const QString& value)
{
    if (i < 0 || i >= Count())
        return;
    m_lines[size_t(i)].name = name;
    m_lines[size_t(i)].value = value;
    m_hasValue[size_t(i)] = true;
    Reindex();
}

// The other lines keep their object numbers although their positions shift, so deleting from an
// index list leaves the remaining bindings to the property strings intact.
void TTagList::Delete(int i)
{
    if (i < 0 || i >= Count())
        return;
    m_lines.erase(m_lines.begin() + i);
    m_hasValue.erase(m_hasValue.begin() + i);
    Reindex();
}

// The sorted state is kept: a list that was sorted before still inserts new lines in order.
void TTagList::Clear()
{
    m_lines.clear();
    m_hasValue.clear();
    m_first.clear();
    m_exact.clear();
}

// Sorts positions by sort keys made once per line, then moves lines and value flags in the same
// order so that the two vectors stay parallel. Equal lines already present all remain; leaving out
// duplicates happens just in Add.
void TTagList::Sort()
{
    std::vector<int> order(m_lines.size());
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_lines.size());
    for (int i = 0; i < Count(); ++i) {
        order[size_t(i)] = i;
        keys.push_back(LocaleSortKey(Text(i)));
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<Line> lines;
    std::vector<bool> hasValue;
    lines.reserve(order.size());
    hasValue.reserve(order.size());
    for (int i : order) {
        lines.push_back(std::move(m_lines[size_t(i)]));
        hasValue.push_back(m_hasValue[size_t(i)]);
    }
    m_lines = std::move(lines);
    m_hasValue = std::move(hasValue);
    m_sorted = true;
    Reindex();
}

QStringList TTagList::Names() const
{
    QStringList r;
    r.reserve(Count());
    for (const Line& l : m_lines)
        r << l.name;
    return r;
}

QStringList TTagList::Texts() const
{
    QStringList r;
    r.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        r << Text(i);
    return r;
}

void TTagList::Reindex()
{
    m_first.clear();
    m_exact.clear();
    m_first.reserve(qsizetype(m_lines.size()));
    m_exact.reserve(qsizetype(m_lines.size()));
    for (int i = Count() - 1; i >= 0; --i)
        m_first.insert(Fold(m_lines[size_t(i)].name), i);
    // Only the first line of each name is found by its spelling without folding.
    for (const int i : std::as_const(m_first))
        m_exact.insert(m_lines[size_t(i)].name, i);
}

// ------------------------------------------------------- TGedcomTagInfo

TGedcomTagInfo::TGedcomTagInfo()
    : m_langId(UiLangID())
{
    Build(GetAppFilePath(QStringLiteral("GedcomTags.ini")), GetDocumentsDataPath(QString()));
}

TGedcomTagInfo::TGedcomTagInfo(const QString& tagsFile, const QString& documentsFolder, int langId)
    : m_langId(langId)
{
    Build(tagsFile, documentsFolder);
}

TGedcomTagInfo::~TGedcomTagInfo()
{
    // Both lists are written under the section and keys that Build reads, so favourites edited
    // during the catalogue's life reach the next one.
    WriteIniString(QStringLiteral("FavTags"), QStringLiteral("IndiFavTags"), ToCommaText(IndiFavTags));
    WriteIniString(QStringLiteral("FavTags"), QStringLiteral("FamFavTags"), ToCommaText(FamFavTags));
}

void TGedcomTagInfo::Build(const QString& tagsFile, const QString& documentsFolder)
{
    // The favourites come first, since AddFactType may rename an entry in them when a file is read
    // again.
    IndiFavTags = FromCommaText(ReadIniString(QStringLiteral("FavTags"), QStringLiteral("IndiFavTags"),
                                               QStringLiteral("NAME,BIRT,CHR,RELI,OCCU,DEAT,BURI")));
    FamFavTags = FromCommaText(ReadIniString(QStringLiteral("FavTags"), QStringLiteral("FamFavTags"),
                                              QStringLiteral("MARR")));

    if (QFileInfo(tagsFile).isFile()) {
        const IniFile ini(tagsFile);
        auto readTable = [&ini](const QString& section, TTagList& tags, TTagList& index, QStringList& props) {
            const auto pairs = ini.ReadSectionPairs(section);
            // The tags list is still unsorted here, so ValueOf below finds the first line in file
            // order.
            for (const auto& [key, value] : pairs)
                tags.Add(key, value);
            for (int i = 0; i < tags.Count(); ++i) {
                // The object is the size of props before the append that follows, which makes it
                // the position of the string appended next. Swapping the two steps would bind each
                // tag to the string after its own.
                const QString name = TextBefore(tags.Name(i), QLatin1Char('='));
                // A tag listed twice takes the first line's string both times.
                index.Add(name, {}, int(props.size()), false);
                props << tags.ValueOf(name);
            }
            // Sorted once after filling rather than on each insert; fact types added later go into
            // their place in the order.
            index.Sort();
        };
        readTable(QStringLiteral("GEDCOM-INDI"), IndiTags, IndiTagIndex, IndiTagProps);
        readTable(QStringLiteral("GEDCOM-FAM"), FamTags, FamTagIndex, FamTagProps);
        for (const auto& [key, value] : ini.ReadSectionPairs(QStringLiteral("GEDCOM")))
            GedcomKinds.Add(key, value);
        for (const auto& [key, value] : ini.ReadSectionPairs(QStringLiteral("ALIASES")))
            Aliases.Add(key, value);
    } else {
        // Without a tag file the index lists are empty, but they must still be switched to sorted
        // so that the fact types read below are inserted in order.
        IndiTagIndex.Sort();
        FamTagIndex.Sort();
    }

    if (!documentsFolder.isEmpty()) {
        auto readFolder = [&](const QString& folder, bool personTable) {
            const QDir dir(QDir(documentsFolder).filePath(folder));
            // Name order, as the file system of the original platform lists them.
            const QStringList files = dir.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden,
                                                    QDir::Name | QDir::IgnoreCase);
            for (const QString& f : files)
                AddFactType(dir.filePath(f), personTable);
        };
        // Read after the base tables: a fact type without its own "Attr" takes the string of its
        // base tag, which must be present by then.
        readFolder(QStringLiteral("EVEN_INDI"), true);
        readFolder(QStringLiteral("EVEN_FAM"), false);
    }

    // Until here the tag tables just append. From now on a fact type added through AddIndiFactType
    // or AddFamFactType is inserted in order, whereas the file and text lists stay in reading
    // order.
    IndiTags.Sort();
    FamTags.Sort();
    GedcomKinds.Sort();
    Aliases.Sort();
}

void TGedcomTagInfo::AddIndiFactType(const QString& filePath) { AddFactType(filePath, true); }
void TGedcomTagInfo::AddFamFactType(const QString& filePath) { AddFactType(filePath, false); }

QString TGedcomTagInfo::RemoveFactType(const QString& key, bool personTable)
{
    TTagList& files = personTable ? IndiFactFiles : FamFactFiles;
    const int at = files.IndexOfName(key);
    if (at < 0)
        return QString();
    // Copied out before the loop deletes the line it comes from.
    const QString path = files.Value(at);
    // Each list is searched anew, as the same key can stand at a different position in each. The
    // index list is left out on purpose, so PropsOf still answers for the key.
    for (TTagList* list : {&files, personTable ? &IndiTags : &FamTags, personTable ? &IndiFactTexts : &FamFactTexts})
        if (const int i = list->IndexOfName(key); i >= 0)
            list->Delete(i);
    return path;
}

void TGedcomTagInfo::AddFactType(const QString& filePath, bool personTable)
{
    // A missing file, one without sections, one for another language or one without a type is
    // skipped without changing any table.
    if (!QFileInfo(filePath).isFile())
        return;
    TTagList& tags = personTable ? IndiTags : FamTags;
    TTagList& index = personTable ? IndiTagIndex : FamTagIndex;
    QStringList& props = personTable ? IndiTagProps : FamTagProps;
    TTagList& files = personTable ? IndiFactFiles : FamFactFiles;
    TTagList& texts = personTable ? IndiFactTexts : FamFactTexts;

    const IniFile ini(filePath, IniEncoding::Utf8OrAnsi);
    const QStringList sections = ini.ReadSections();
    if (sections.isEmpty())
        return;
    // The first section's name is the base tag, and all values are read from that section.
    const QString tag = sections.first();
    // A file without a language id is taken for every interface language; one with an id must
    // match the language exactly, with no step to the default sublanguage.
    const int langId = ini.ReadInteger(tag, QStringLiteral("LangID"), -1);
    if (langId != -1 && langId != m_langId)
        return;
    const QString type = ini.ReadString(tag, QStringLiteral("Type"));
    if (type.isEmpty())
        return;

    // Tag "EVEN" with the type "Hobby" gives the key "EVEN.Hobby"; PropsOf relies on the dot to
    // get back to the tag.
    const QString key = tag + QLatin1Char('.') + type;
    // A file read again (its type edited): its old key goes, the new one
    // takes its place, also among the favourites.
    for (int i = 0; i < files.Count(); ++i)
        if (files.Value(i) == filePath) {
            // Copied because the loop below deletes the line that holds the key. The index line
            // goes too, so the new key is bound to the string read this time; the old string stays
            // in props, where removing it would shift the positions of later ones.
            const QString oldKey = files.Name(i);
            for (TTagList* list : {&tags, &index, &files, &texts})
                if (const int at = list->IndexOfName(oldKey); at >= 0)
                    list->Delete(at);
            QStringList& favourites = personTable ? IndiFavTags : FamFavTags;
            for (QString& f : favourites)
                if (f == oldKey)
                    f = key;
            break;
        }
    // The tag table gets the base tag's string even when the file has its own "Attr"; property
    // lookups use the string in props, so that is where "Attr" takes effect.
    const QString base = tags.ValueOf(tag);
    tags.Add(key, base);
    const QString attr = ini.ReadString(tag, QStringLiteral("Attr"), base);
    if (index.IndexOfName(key) < 0)  // a key read before keeps its binding
        index.Add(key, {}, int(props.size()), false);
    // Must follow the index insert, which took props.size() as this string's position.
    props << attr;
    files.Add(key, filePath);

    const int defaultId = MakeDefaultLangId(m_langId);
    auto localized = [&](const QString& name) {
        // Each read takes the text found so far as its default, so the most specific entry wins.
        // For language 2055 the order is "Name", "Name.1031", "Name.2055"; for 1031 the middle
        // step is skipped, as the last one reads the same entry.
        QString text = ini.ReadString(tag, name);
        if (defaultId != m_langId)
            text = ini.ReadString(tag, name + QLatin1Char('.') + QString::number(defaultId), text);
        return ini.ReadString(tag, name + QLatin1Char('.') + QString::number(m_langId), text);
    };
    QString description = localized(QStringLiteral("Description"));
    const QString name = localized(QStringLiteral("Name"));
    // The tab marks where the name ends; a text without a tab in front is a description alone.
    if (!name.isEmpty())
        description = name + QLatin1Char('\t') + description;
    texts.Add(key, description);
}

QString TGedcomTagInfo::PropsOf(bool personTable, const QString& tag) const
{
    const TTagList& index = personTable ? IndiTagIndex : FamTagIndex;
    const QStringList& props = personTable ? IndiTagProps : FamTagProps;
    int i = index.IndexOfName(tag);
    if (i < 0) {
        // A fact type key whose type is not registered falls back to its tag.
        const qsizetype dot = tag.indexOf(QLatin1Char('.'));
        // "EVEN.Hobby" without a line of its own is looked up as "EVEN". A registered key never
        // gets here, so its own string takes precedence over the tag's.
        if (dot >= 0)
            i = index.IndexOfName(tag.left(dot));
    }
    if (i < 0)
        return {};
    // The range check covers lines added without a position, whose object is -1; they read as an
    // unknown tag.
    const int p = index.Object(i);
    return p >= 0 && p < props.size() ? props[p] : QString();
}

bool TGedcomTagInfo::Property(bool personTable, const QString& tag, int position) const
{
    if (position < 1)
        return false;
    const QString props = PropsOf(personTable, tag);
    // Positions count from 1: in "102", position 1 is yes, 2 is no, 3 is yes, and 4 lies past the
    // end and is no.
    if (props.size() < position)
        return false;
    const QChar c = props[position - 1];
    // Only digits carry a flag; any other character (a hand-edited fact type
    // file) reads as no instead of failing the caller.
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

bool TGedcomTagInfo::IndiTagProperty(const QString& tag, int position) const { return Property(true, tag, position); }
bool TGedcomTagInfo::FamTagProperty(const QString& tag, int position) const { return Property(false, tag, position); }

bool TGedcomTagInfo::Compatible(bool personTable, const QString& a, const QString& b) const
{
    const QString pa = PropsOf(personTable, a);
    const QString pb = PropsOf(personTable, b);
    // Without this check two unknown tags, both with empty strings, would compare as equal. It
    // also means that a tag with a short string is not compatible even with itself.
    if (pa.size() < 8 || pb.size() < 8)
        return false;
    return QStringView(pa).left(8) == QStringView(pb).left(8);
}

bool TGedcomTagInfo::IndiTagsCompatible(const QString& tagA, const QString& tagB) const
{
    return Compatible(true, tagA, tagB);
}

bool TGedcomTagInfo::FamTagsCompatible(const QString& tagA, const QString& tagB) const
{
    return Compatible(false, tagA, tagB);
}

int TGedcomTagInfo::TagKind(const QString& tag) const
{
    // The digit is the second character: "E5" gives 5, while an unknown tag, "E" or "Ex" gives 1.
    const QString text = GedcomKinds.ValueOf(tag);
    if (text.size() < 2)
        return 1;
    const QChar c = text[1];
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 1;
}

QString TGedcomTagInfo::GetAlias(const QString& tag) const { return Aliases.ValueOf(tag); }

void RebuildTagInfo()
{
    // The old object must go before the new one is built, since the constructor reads the
    // favourites that this destructor writes. The pointer is null while the new catalogue is under
    // construction.
    delete TagInfo;  // writes the favourites first
    TagInfo = nullptr;
    TagInfo = new TGedcomTagInfo();
}

void FreeTagInfo()
{
    // May be called more than once, as deleting a null pointer does nothing.
    delete TagInfo;
    TagInfo = nullptr;
}

// --------------------------------------------------------- TWzkTagTexts

TWzkTagTexts::TWzkTagTexts()
{
    // The order here is the order of Path(i) and FieldNumber(i), and it does not follow the
    // numbers: 119 stands before 117.
    static const struct {
        const char* path;
        int number;
    } table[] = {
        {"INDI.NAME.SURN", 101},      {"INDI.NAME.GIVN", 102},      {"INDI.BIRT.DATE", 103},
        {"INDI.BIRT.PLAC", 104},      {"INDI.OCCU", 105},           {"INDI.DEAT.DATE", 113},
        {"INDI.DEAT.PLAC", 114},      {"INDI.RELI", 115},           {"INDI.CHR.DATE", 116},
        {"INDI.CHR.PLAC", 118},       {"INDI.CHR._GODP", 119},      {"INDI.CHR.ADDR", 117},
        {"INDI.CONF.DATE", 120},      {"INDI.CONF.PLAC", 122},      {"INDI.CONF.ADDR", 121},
        {"INDI.BURI.DATE", 123},      {"INDI.BURI.PLAC", 124},      {"INDI.CHAN.DATE", 181},
        {"INDI.CHAN.DATE.TIME", 182}, {"INDI._UID", 133},           {"INDI.NOTE", 131},
        {"INDI.SOUR", 132},           {"INDI.OBJE", 165},           {"INDI.OBJE.FILE", 161},
        {"INDI.OBJE.TITL", 162},      {"INDI.OBJE.FILE._ALTPATH", 164},
    };
    for (const auto& e : table) {
        m_paths.push_back(QString::fromLatin1(e.path));
        m_numbers.push_back(e.number);
    }
}

int TWzkTagTexts::IndexOf(const QString& path) const
{
    // A plain walk is enough for this small fixed table; the position found is valid in both
    // parallel vectors.
    for (int i = 0; i < Count(); ++i)
        if (m_paths[size_t(i)].compare(path, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TWzkTagTexts::FieldNumberOf(const QString& path) const
{
    const int i = IndexOf(path);
    // 0 can stand for "not found" because the smallest number in the table is 101.
    return i < 0 ? 0 : m_numbers[size_t(i)];
}

}  // namespace wzk
