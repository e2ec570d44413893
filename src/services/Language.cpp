/*
 * Loads the message texts of one language from its .lng file into a sorted table and answers
 * lookups by key, filling placeholders where asked. A finished table is published through an
 * atomic shared pointer, so readers work on an unchanging snapshot. Beside it stand the interface
 * language's name and id, the language folder and the month names, which ActivateLanguageTexts
 * brings into step with the table. The rest maps Windows language ids to Qt locales and back.
 */
#include "services/Language.h"
#include "services/UiLocale.h"

#include "base/Encoding.h"
#include "base/IniFile.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace wzk {

namespace {

const QString kConstants = QStringLiteral("$CONSTANTS");
const QString kProductName = QStringLiteral("Wurzelkorb");

// Lookups by key hand out the decoded text; FindKeySuffixByText compares with the stored form.
struct TextEntry {
    QString key;
    QString stored;  // as in the file, still escaped
    QString text;    // decoded
};

// The one order of the table: the sort in BuildTable and the binary searches in Find and
// FindKeySuffixByText must all use it.
bool KeyLess(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// One language's message texts, sorted by key without regard to case.  Never
// changed after it is published.
struct TextTable {
    QString language;
    std::vector<TextEntry> entries;

    // Needs entries sorted by KeyLess. The result is null for a missing key, and otherwise points
    // into the table, so the caller must hold the table's shared pointer while using it.
    const TextEntry* Find(const QString& key) const
    {
        auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const TextEntry& e, const QString& k) { return KeyLess(e.key, k); });
        if (it != entries.end() && QString::compare(it->key, key, Qt::CaseInsensitive) == 0)
            return &*it;
        return nullptr;
    }
};

std::atomic<bool> g_listsExist{false};
// Null until a language is loaded. A reader's copy of the pointer keeps its table alive even when
// another one is stored meanwhile.
std::atomic<std::shared_ptr<const TextTable>> g_table;
std::mutex g_loadMutex;  // one loader at a time; readers never wait for it

// Where both mutexes are needed, g_loadMutex comes first: BuildTable runs under it and calls
// GetLanguageFilePath, which locks this one. The opposite order could deadlock.
QMutex g_stateMutex;  // guards the texts below
QString g_uiLangName;
QString g_languageFolder;
QStringList g_monthNames;
std::atomic<int> g_uiLangId{kDefaultLangId};

// Reads one value of the [Allgemein] section of the settings file.
QString ReadGeneralSetting(const QString& key, const QString& defaultValue)
{
    return ReadIniString(QStringLiteral("Allgemein"), key, defaultValue);
}

// English falls back on German, every other language on English, so a language is never its own
// fallback.
QString FallbackLanguage(const QString& name)
{
    return name.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0 ? QStringLiteral("German")
                                                                              : QStringLiteral("English");
}

// Without a language file the result is a table with the name and no entries. TranslateKey then
// gives back the keys, and LoadLanguageTexts does not try the same name again.
std::shared_ptr<const TextTable> BuildTable(const QString& name)
{
    auto table = std::make_shared<TextTable>();
    table->language = name;
    const QString path = GetLanguageFilePath(name);
    if (!QFileInfo::exists(path))
        return table;
    const IniFile file(path);
    std::unique_ptr<IniFile> fallback;
    const QString fallbackPath = GetLanguageFilePath(FallbackLanguage(name));
    if (QFileInfo::exists(fallbackPath))
        fallback = std::make_unique<IniFile>(fallbackPath);
    QStringList lines;
    ReadLanguageSection(&file, fallback.get(), kConstants, lines);
    table->entries.reserve(lines.size());
    for (const QString& line : lines) {
        // Only the first equals sign separates: "a=b=c" gives the key "a" and the value "b=c".
        // Lines without one, or with nothing before it, are dropped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        TextEntry e;
        e.key = line.left(eq);
        e.stored = line.mid(eq + 1);
        e.text = UnescapeLanguageText(e.stored);
        table->entries.push_back(std::move(e));
    }
    // Sorted without regard to case; of keys equal but for case the first in
    // the file wins.
    std::stable_sort(table->entries.begin(), table->entries.end(),
                     [](const TextEntry& a, const TextEntry& b) { return KeyLess(a.key, b.key); });
    auto last = std::unique(table->entries.begin(), table->entries.end(), [](const TextEntry& a, const TextEntry& b) {
        return QString::compare(a.key, b.key, Qt::CaseInsensitive) == 0;
    });
    table->entries.erase(last, table->entries.end());
    return table;
}

QString FormatOrUnformatted(const QString& text, const QList<FormatArg>& args)
{
    try {
        return FormatText(text, args);
    } catch (const ConversionError&) {
        // A language file whose placeholders do not fit must not end the program.
        return text;
    }
}

// With asCount the numbers in args are floating-point, which %d does not fit, so "%d persons" is
// formatted as "%.0n persons".
QString TranslateFormatted(const QString& key, const QList<FormatArg>& args, bool asCount = false)
{
    if (key.isEmpty())
        return {};
    QString text = TranslateKey(key);
    if (asCount) {
        QString counted = text;
        counted.replace(QLatin1String("%d"), QLatin1String("%.0n"));
        try {
            return FormatText(counted, args);
        } catch (const ConversionError&) {
            // Returns the text with its own %d, so that the inserted %.0n is not shown to the
            // user.
            return text;
        }
    }
    return FormatOrUnformatted(text, args);
}

// Counts are passed to the formatter as floating-point numbers.
FormatArg Count(qint64 n) { return FormatArg(double(n)); }

// The low ten bits of an id name the language, the bits above them the sublanguage: 2055 is 2 *
// 1024 + 7, Swiss German, and 1031 is 1 * 1024 + 7, German of Germany.
struct LangIdRow {
    int id;
    QLocale::Language language;
    QLocale::Territory territory;
};

// The first row of each language is its main sublanguage.
const LangIdRow kLangIds[] = {
    {1033, QLocale::English, QLocale::UnitedStates},
    {2057, QLocale::English, QLocale::UnitedKingdom},
    {3081, QLocale::English, QLocale::Australia},
    {4105, QLocale::English, QLocale::Canada},
    {5129, QLocale::English, QLocale::NewZealand},
    {6153, QLocale::English, QLocale::Ireland},
    {7177, QLocale::English, QLocale::SouthAfrica},
    {1031, QLocale::German, QLocale::Germany},
    {2055, QLocale::German, QLocale::Switzerland},
    {3079, QLocale::German, QLocale::Austria},
    {4103, QLocale::German, QLocale::Luxembourg},
    {5127, QLocale::German, QLocale::Liechtenstein},
    {1036, QLocale::French, QLocale::France},
    {2060, QLocale::French, QLocale::Belgium},
    {3084, QLocale::French, QLocale::Canada},
    {4108, QLocale::French, QLocale::Switzerland},
    {1043, QLocale::Dutch, QLocale::Netherlands},
    {2067, QLocale::Dutch, QLocale::Belgium},
    {1040, QLocale::Italian, QLocale::Italy},
    {2064, QLocale::Italian, QLocale::Switzerland},
    {3082, QLocale::Spanish, QLocale::Spain},
    {2058, QLocale::Spanish, QLocale::Mexico},
    {1045, QLocale::Polish, QLocale::Poland},
    {1030, QLocale::Danish, QLocale::Denmark},
    {1053, QLocale::Swedish, QLocale::Sweden},
    {1044, QLocale::NorwegianBokmal, QLocale::Norway},
    {2068, QLocale::NorwegianNynorsk, QLocale::Norway},
    {1035, QLocale::Finnish, QLocale::Finland},
    {1039, QLocale::Icelandic, QLocale::Iceland},
    {1029, QLocale::Czech, QLocale::CzechRepublic},
    {1051, QLocale::Slovak, QLocale::Slovakia},
    {1038, QLocale::Hungarian, QLocale::Hungary},
    {1060, QLocale::Slovenian, QLocale::Slovenia},
    {1050, QLocale::Croatian, QLocale::Croatia},
    {1048, QLocale::Romanian, QLocale::Romania},
    {1026, QLocale::Bulgarian, QLocale::Bulgaria},
    {1032, QLocale::Greek, QLocale::Greece},
    {1055, QLocale::Turkish, QLocale::Turkey},
    {1049, QLocale::Russian, QLocale::Russia},
    {1058, QLocale::Ukrainian, QLocale::Ukraine},
    {1061, QLocale::Estonian, QLocale::Estonia},
    {1062, QLocale::Latvian, QLocale::Latvia},
    {1063, QLocale::Lithuanian, QLocale::Lithuania},
    {2070, QLocale::Portuguese, QLocale::Portugal},
    {1046, QLocale::Portuguese, QLocale::Brazil},
    {1027, QLocale::Catalan, QLocale::Spain},
    {1037, QLocale::Hebrew, QLocale::Israel},
    {1025, QLocale::Arabic, QLocale::SaudiArabia},
    {1041, QLocale::Japanese, QLocale::Japan},
    {1042, QLocale::Korean, QLocale::SouthKorea},
    {2052, QLocale::Chinese, QLocale::China},
    {1028, QLocale::Chinese, QLocale::Taiwan},
};

}  // namespace

// --- Interface language ---------------------------------------------------------

QString UiLangName()
{
    QMutexLocker lock(&g_stateMutex);
    return g_uiLangName;
}

void SetUiLangName(const QString& name)
{
    QMutexLocker lock(&g_stateMutex);
    g_uiLangName = name;
}

int UiLangID() { return g_uiLangId.load(); }
void SetUiLangID(int id)
{
    g_uiLangId.store(id);
    // Every number, date and time the program shows follows the interface
    // language, also where a text is made with the default locale.
    bool known = false;
    const QLocale locale = LocaleOfLanguageId(id, &known);
    // For an unknown id LocaleOfLanguageId returns US English, which is passed over here in favour
    // of the system's locale.
    QLocale::setDefault(known ? locale : QLocale::system());
}

// --- Files ------------------------------------------------------------------------

void SetLanguageFolder(const QString& folder)
{
    QMutexLocker lock(&g_stateMutex);
    g_languageFolder = folder;
}

QString LanguageFolder()
{
    {
        QMutexLocker lock(&g_stateMutex);
        if (!g_languageFolder.isEmpty())
            return g_languageFolder;
    }
    // With no folder set, the place where English.lng is looked up counts as the language folder.
    return QFileInfo(GetAppFilePath(QStringLiteral("English.lng"))).absolutePath();
}

// Only builds the path; callers test whether the file exists. A folder that was set wins even if
// the file is not in it. Must not be called with g_stateMutex held, since that mutex is not
// recursive.
QString GetLanguageFilePath(const QString& name)
{
    {
        QMutexLocker lock(&g_stateMutex);
        if (!g_languageFolder.isEmpty())
            return QDir(g_languageFolder).filePath(name + QStringLiteral(".lng"));
    }
    return GetAppFilePath(name + QStringLiteral(".lng"));
}

void CreateLanguageLists() { g_listsExist.store(true); }

// Taking the load mutex first lets a running load finish, so its table is dropped here and not
// published afterwards. Readers that already hold the table can go on using it.
void FreeLanguageLists()
{
    std::lock_guard<std::mutex> load(g_loadMutex);
    g_listsExist.store(false);
    g_table.store(nullptr);
    QMutexLocker lock(&g_stateMutex);
    g_monthNames.clear();
}

bool LanguageListsExist() { return g_listsExist.load(); }

QString ConfiguredLanguageName()
{
    const QString name = ReadGeneralSetting(QStringLiteral("LangName"), UserLanguageEnglishName());
    return name.isEmpty() ? UserLanguageEnglishName() : name;
}

// A missing setting gives the id of the user's locale, one that is not a number gives
// kDefaultLangId. Blanks around the number do not matter.
int ConfiguredLanguageId()
{
    bool ok = false;
    const int id = ReadGeneralSetting(QStringLiteral("LangID"), QString::number(UserDefaultLangId())).trimmed().toInt(&ok);
    return ok ? id : kDefaultLangId;
}

// Unlike ActivateLanguageTexts, this leaves the interface language's name and id and the month
// names as they are.
void InitLanguageTexts()
{
    CreateLanguageLists();
    LoadLanguageTexts(ConfiguredLanguageName());
}

// An empty name means the configured language. The test for the loaded name is made under the
// mutex, so of several threads asking for one language the first builds the table and the others
// find it ready. To read a changed file again under the same name, the table must first be dropped
// with FreeLanguageLists.
void LoadLanguageTexts(const QString& requested)
{
    std::lock_guard<std::mutex> load(g_loadMutex);
    const QString name = requested.isEmpty() ? ConfiguredLanguageName() : requested;
    const auto current = g_table.load();
    if (current && current->language == name)
        return;
    g_table.store(BuildTable(name));
}

QString LoadedLanguageName()
{
    const auto table = g_table.load();
    return table ? table->language : QString();
}

// Settles name and id before loading the table, and fills the month names last because they are
// translated with that table. With no language file at all the name becomes empty and the id
// kDefaultLangId.
void ActivateLanguageTexts()
{
    CreateLanguageLists();
    QString name = ConfiguredLanguageName();
    int id = ConfiguredLanguageId();
    if (!QFileInfo::exists(GetLanguageFilePath(name))) {
        // The configured language has no file: the user's language, then
        // English (1033), then the first language file found.
        const QFileInfoList files = QDir(LanguageFolder()).entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
        QString byUser, byEnglish;
        for (const QFileInfo& f : files) {
            // A file without a readable LangID yields 0 and matches neither id; it can still be
            // chosen as the first file.
            const int fileId = IniFile(f.filePath()).ReadString(QStringLiteral("General"), QStringLiteral("LangID")).toInt();
            if (byUser.isEmpty() && fileId == UserDefaultLangId())
                byUser = f.completeBaseName();
            if (byEnglish.isEmpty() && fileId == kDefaultLangId)
                byEnglish = f.completeBaseName();
        }
        name = !byUser.isEmpty() ? byUser : !byEnglish.isEmpty() ? byEnglish : files.isEmpty() ? QString() : files.first().completeBaseName();
        if (name.isEmpty())
            id = kDefaultLangId;
    }
    const QString path = GetLanguageFilePath(name);
    if (QFileInfo::exists(path)) {
        bool ok = false;
        const int fileId = IniFile(path).ReadString(QStringLiteral("General"), QStringLiteral("LangID")).toInt(&ok);
        // The id in the chosen file overrides the configured one, so that name and id describe the
        // same language.
        if (ok)
            id = fileId;
    }
    SetUiLangName(name);
    SetUiLangID(id);
    LoadLanguageTexts(name);
    FillMonthNameList();
}

// --- Lookup -------------------------------------------------------------------------

QString LookupTranslation(const QString& key, bool keyWhenMissing)
{
    if (!g_listsExist.load())
        return UnescapeLanguageText(key);
    auto table = g_table.load();
    if (!table) {
        LoadLanguageTexts(QString());
        table = g_table.load();
    }
    const TextEntry* e = table ? table->Find(key) : nullptr;
    if (e && !e->text.isEmpty())
        return e->text;
    return keyWhenMissing ? UnescapeLanguageText(key) : QString();
}

QString TranslateKey(const QString& key) { return LookupTranslation(key, true); }

QString TranslateKeyInt(const QString& key, qint64 n) { return TranslateFormatted(key, {n}); }
// The Count functions pass numbers as floating-point values and have %d replaced; the Int
// functions pass integers and leave the placeholders as they stand.
QString TranslateKeyCount(const QString& key, qint64 n) { return TranslateFormatted(key, {Count(n)}, true); }
QString TranslateKeyInt2(const QString& key, qint64 n1, qint64 n2) { return TranslateFormatted(key, {n1, n2}); }
QString TranslateKeyCount2(const QString& key, qint64 n1, qint64 n2)
{
    return TranslateFormatted(key, {Count(n1), Count(n2)}, true);
}
QString TranslateKeyInt3(const QString& key, qint64 n1, qint64 n2, qint64 n3)
{
    return TranslateFormatted(key, {n1, n2, n3});
}
QString TranslateKeyIntIntText(const QString& key, qint64 n1, qint64 n2, const QString& s)
{
    return TranslateFormatted(key, {n1, n2, s});
}

QString TranslateKeyText(const QString& key, const QString& s)
{
    if (key.isEmpty())
        return {};
    QString text = TranslateKey(key);
    if (s.isEmpty())
        return text.remove(QLatin1String("%s"));
    return FormatOrUnformatted(text, {s});
}

QString TranslateKeyTextNumber(const QString& key, const QString& s, qint64 n) { return TranslateFormatted(key, {s, n}); }
QString TranslateKeyTextCount(const QString& key, const QString& s, qint64 n)
{
    return TranslateFormatted(key, {s, Count(n)}, true);
}
QString TranslateKeyNumberText(const QString& key, qint64 n, const QString& s) { return TranslateFormatted(key, {n, s}); }
QString TranslateKeyCountText(const QString& key, qint64 n, const QString& s)
{
    return TranslateFormatted(key, {Count(n), s}, true);
}
QString TranslateKeyTextIntInt(const QString& key, const QString& s, qint64 n1, qint64 n2)
{
    return TranslateFormatted(key, {s, n1, n2});
}
QString TranslateKeyIntTextText(const QString& key, qint64 n, const QString& s1, const QString& s2)
{
    return TranslateFormatted(key, {n, s1, s2});
}
QString TranslateKeyText2(const QString& key, const QString& s1, const QString& s2)
{
    return TranslateFormatted(key, {s1, s2});
}
QString TranslateKeyText3(const QString& key, const QString& s1, const QString& s2, const QString& s3)
{
    return TranslateFormatted(key, {s1, s2, s3});
}

// Reads the one key straight from the language file at each call, without building or using the
// table. A missing file, key or value gives the key.
QString TranslateKeyDirect(const QString& key)
{
    // Before the language is active the configured one becomes the
    // interface language; once it is active (an option loaded later, a run
    // without the window that chose its language) it stays as it is.
    QString name = UiLangName();
    if (!g_listsExist.load() || name.isEmpty()) {
        name = ConfiguredLanguageName();
        SetUiLangName(name);
        SetUiLangID(ConfiguredLanguageId());
    }
    const QString path = GetLanguageFilePath(name);
    if (!QFileInfo::exists(path))
        return key;
    const IniFile file(path);
    const QString stored = file.ReadString(kConstants, key, key);
    // The value is converted to text before unescaping, so that the escapes are looked for in the
    // finished characters.
    const QString text = UnescapeLanguageText(Utf8BytesToText(stored, file.ReadAsSingleByte()));
    return text.isEmpty() ? key : text;
}

// Searches backwards, from a text to its key: with the prefix "Type", an entry "Type12" whose
// value equals the text gives "12". The text must be in the escaped form of the file; case is
// ignored. Empty when nothing matches or no table is loaded.
QString FindKeySuffixByText(const QString& prefix, const QString& text)
{
    const auto table = g_table.load();
    if (!table)
        return {};
    auto it = std::lower_bound(table->entries.begin(), table->entries.end(), prefix,
                               [](const TextEntry& e, const QString& k) { return KeyLess(e.key, k); });
    // Keys with a common prefix lie together in the sorted table, so the loop can end at the first
    // key without it.
    for (; it != table->entries.end() && it->key.startsWith(prefix, Qt::CaseInsensitive); ++it) {
        if (QString::compare(it->stored, text, Qt::CaseInsensitive) == 0)
            return it->key.mid(prefix.size());
    }
    return {};
}

// Decodes in one pass from left to right, so an escaped backslash followed by n stays a backslash
// and an n instead of becoming a line break. An unknown escape or a backslash at the end is kept
// as it is. The program name's placeholder is matched in lower case only.
QString UnescapeLanguageText(const QString& text)
{
    static const QString kProgramName = QStringLiteral("%programname%");
    if (!text.contains(u'\\') && !text.contains(u'%'))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < n) {
            const QChar next = text[i + 1];
            if (next == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
            if (next == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (next == u'r') {
                out += u'\r';
                ++i;
                continue;
            }
            if (next == u'~') {
                out += u'=';
                ++i;
                continue;
            }
        } else if (c == u'%' && QStringView(text).mid(i).startsWith(kProgramName)) {
            out += kProductName;
            // One less than the length, because the loop's own step passes the closing percent
            // sign.
            i += kProgramName.size() - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Drops one line break at the end, then escapes the rest: "a=b" and a line break give "a\~b". The
// equals sign is escaped because it separates key and value in the file. Product names are not
// turned back into the placeholder.
QString EscapeLanguageText(const QString& text)
{
    QString s = text;
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    else if (s.endsWith(u'\n'))
        s.chop(1);
    QString out;
    out.reserve(s.size() + 8);
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'=': out += QLatin1String("\\~"); break;
        default: out += c;
        }
    }
    return out;
}

// Two-letter codes such as "de" for 1031; empty when the id's language is not in the table.
QString GetUiLanguageIsoCode()
{
    bool known = false;
    const QLocale locale = LocaleOfLanguageId(UiLangID(), &known);
    return known ? QLocale::languageToCode(locale.language()) : QString();
}

QStringList MonthNameList()
{
    QMutexLocker lock(&g_stateMutex);
    return g_monthNames;
}

void FillMonthNameList()
{
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    QStringList names;
    for (const char* m : kMonths)
        names << TranslateKey(QString::fromLatin1(m));
    // Locked only after the translations: TranslateKey may load a table, which locks this same
    // mutex in GetLanguageFilePath.
    QMutexLocker lock(&g_stateMutex);
    g_monthNames = names;
}

// --- Language ids ---------------------------------------------------------------------

int LanguageIdOfLocale(const QLocale& locale)
{
    int byLanguage = 0;
    for (const LangIdRow& row : kLangIds) {
        if (row.language != locale.language())
            continue;
        if (row.territory == locale.territory())
            return row.id;
        if (!byLanguage)
            byLanguage = row.id;
    }
    return byLanguage;
}

// For an unknown id this is Qt's default locale, which SetUiLangID has then set to the system's.
QLocale UiLocale()
{
    bool known = false;
    const QLocale locale = LocaleOfLanguageId(UiLangID(), &known);
    return known ? locale : QLocale();
}

// Without an exact row, the first row with the same low ten bits decides: 4106 leaves 10, as 3082
// does, and gives Spanish of Spain. That also counts as known; only the US English at the end does
// not. The known pointer may be null.
QLocale LocaleOfLanguageId(int id, bool* known)
{
    const LangIdRow* byPrimary = nullptr;
    for (const LangIdRow& row : kLangIds) {
        if (row.id == id) {
            if (known)
                *known = true;
            return QLocale(row.language, row.territory);
        }
        if (!byPrimary && (row.id & 0x3FF) == (id & 0x3FF))
            byPrimary = &row;
    }
    if (known)
        *known = byPrimary != nullptr;
    return byPrimary ? QLocale(byPrimary->language, byPrimary->territory) : QLocale(QLocale::English, QLocale::UnitedStates);
}

// The name doubles as the base name of the language file. A system locale without a language, as
// under LANG=C, counts as English.
QString UserLanguageEnglishName()
{
    const QLocale::Language language = QLocale::system().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("English");
    return QLocale::languageToString(language);
}

int UserDefaultLangId()
{
    const int id = LanguageIdOfLocale(QLocale::system());
    // LanguageIdOfLocale gives 0 for a language outside the table; callers here get the default id
    // instead.
    return id ? id : kDefaultLangId;
}

}  // namespace wzk
