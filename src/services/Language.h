#pragma once
// Language files and text lookup.  Every text the program shows is fetched by
// an English key from the language file of the interface language: a UTF-8
// INI file named after the language with the extension ".lng" beside the
// program, with [General] (LangName, LangID), [$CONSTANTS] (message texts by
// key) and one section per form.  Stored texts are escaped ("\\", "\n", "\r",
// "\~" for "=") and may name the product as "%programname%".
//
// Thread safety: lookups may run on any thread while the main thread loads
// another language; the text table is immutable once built and is swapped
// atomically, so a reader sees either the old or the complete new table.
//
// Texts with placeholders are formatted with the program's own formatter
// (services/TextFormat.h), which reads only the arguments given.  Integers
// shown "as count" get the thousands separator of the user's locale.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace wzk {

inline constexpr int kDefaultLangId = 1033;

// --- The interface language (program-wide, stored as Allgemein/LangName and
// Allgemein/LangID in the settings file) -------------------------------------
QString UiLangName();
void SetUiLangName(const QString& name);
int UiLangID();
void SetUiLangID(int id);

// --- Language files ----------------------------------------------------------
// The path of a language's file: its name with ".lng" in the folder of the
// program's shipped files.
QString GetLanguageFilePath(const QString& name);
// Tests point the lookup at a folder of their own; empty restores the default.
void SetLanguageFolder(const QString& folder);
QString LanguageFolder();

// The text table lives between these two calls; before it exists every
// lookup returns its key.
void CreateLanguageLists();
void FreeLanguageLists();
bool LanguageListsExist();

// For the start-up path that ends before any window: creates the lists and
// loads the configured language.
void InitLanguageTexts();
// Fills the text table for a language (empty: the configured one) unless it
// holds that language already.  An empty text is completed from the fallback
// language ("German" for "English", else "English").
void LoadLanguageTexts(const QString& name);
// The language whose texts the table holds (empty before the first load).
QString LoadedLanguageName();

// The configured interface language: Allgemein/LangName of the settings file,
// by default the English name of the user's language; its id likewise.
QString ConfiguredLanguageName();
int ConfiguredLanguageId();

// The language part of the first activation (core/InterfaceLanguage.h): sets
// UiLangName and UiLangID from the settings file (a language without a file
// gives way to the user's language, then to English, then to the first file),
// loads its texts and fills the month-name list.
void ActivateLanguageTexts();

// --- Lookup ------------------------------------------------------------------
// The text of a key (ignoring letter case), decoded; when it has none, the key
// itself (keyWhenMissing) or an empty text.
QString LookupTranslation(const QString& key, bool keyWhenMissing);
QString TranslateKey(const QString& key);

// Formatting variants: the key first, then the arguments in the order of the
// placeholders of its text.  "Count" shows integers with thousands
// separators ("%d" of the text becomes "%.0n").  An empty key gives an empty
// text.  A text whose placeholders do not fit the arguments is returned
// unformatted.
QString TranslateKeyInt(const QString& key, qint64 n);
QString TranslateKeyCount(const QString& key, qint64 n);
QString TranslateKeyInt2(const QString& key, qint64 n1, qint64 n2);
QString TranslateKeyCount2(const QString& key, qint64 n1, qint64 n2);
QString TranslateKeyInt3(const QString& key, qint64 n1, qint64 n2, qint64 n3);
QString TranslateKeyIntIntText(const QString& key, qint64 n1, qint64 n2, const QString& s);
// With an empty text, every "%s" is removed from the looked-up text.
QString TranslateKeyText(const QString& key, const QString& s);
QString TranslateKeyTextNumber(const QString& key, const QString& s, qint64 n);
QString TranslateKeyTextCount(const QString& key, const QString& s, qint64 n);
QString TranslateKeyNumberText(const QString& key, qint64 n, const QString& s);
QString TranslateKeyCountText(const QString& key, qint64 n, const QString& s);
QString TranslateKeyTextIntInt(const QString& key, const QString& s, qint64 n1, qint64 n2);
QString TranslateKeyIntTextText(const QString& key, qint64 n, const QString& s1, const QString& s2);
QString TranslateKeyText2(const QString& key, const QString& s1, const QString& s2);
QString TranslateKeyText3(const QString& key, const QString& s1, const QString& s2, const QString& s3);

// Reads one text straight from the configured language's file, for code that
// runs before the language is activated (sets UiLangName and UiLangID).
QString TranslateKeyDirect(const QString& key);

// The reverse lookup: the rest of the first key under the prefix whose stored
// text equals the text (ignoring case); empty when none does.
QString FindKeySuffixByText(const QString& prefix, const QString& text);

// "\\" "\n" "\r" "\~" and "%programname%" decoded in one left-to-right pass:
// the exact inverse of EscapeLanguageText.
QString UnescapeLanguageText(const QString& text);
// Cuts one trailing CR LF (else LF), then escapes backslash, LF, CR and "=".
QString EscapeLanguageText(const QString& text);

// The two-letter ISO 639 code of UiLangID ("de" for 1031); empty when unknown.
QString GetUiLanguageIsoCode();

// The month-name list: the texts of "January" to "December" in the interface
// language, filled at activation; empty before.
QStringList MonthNameList();
void FillMonthNameList();

// --- Windows language ids ------------------------------------------------------
// The id of a locale (1031 for de_DE, 2055 for de_CH); 0 when unknown.
int LanguageIdOfLocale(const QLocale& locale);
// The locale of an id; *known tells whether the id was recognised (an unknown
// sublanguage falls back to the language's main one).
QLocale LocaleOfLanguageId(int id, bool* known = nullptr);
// The user's language as the platform names it: its English name and its id.
QString UserLanguageEnglishName();
int UserDefaultLangId();

}  // namespace wzk
