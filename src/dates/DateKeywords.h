#pragma once
// Localized date keywords and the way back from a held or typed date to a
// GEDCOM date value.
//
// The keyword table holds, for each of the eleven keys "GEDCOM.ABT" ...
// "GEDCOM.FROM2", the words a user may write for it in the interface
// language; the first word of a key is the one dates are shown with.  One
// table is current for the whole program: the language activation (through
// TGedcomTagNames::LoadKeywordVariants) fills it from the language texts, or
// from the built-in table of the language when the language file has none.
// TGedcomTagNames::GetKeywordText reads this table.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace wzk {

enum class DateKeyword { Abt, Est, Cal, Bef, Aft, From, And, To, Bet, Int, From2 };
inline constexpr int kDateKeywordCount = 11;

// "GEDCOM.ABT", ..., "GEDCOM.FROM2" in the table's fixed order.
const QStringList& DateKeywordKeys();
// The GEDCOM word of a key: "ABT", ..., "INT"; FROM2 gives "FROM".
QString DateKeywordGedcomWord(DateKeyword key);

// A language text of a keyword key split into its variants: only the part
// after the first "=" counts, pieces are split at "," and trimmed of blanks
// (empty pieces included).
QStringList SplitKeywordVariants(const QString& text);

struct DateKeywordTable {
    std::array<QStringList, kDateKeywordCount> variants;

    const QStringList& Variants(DateKeyword key) const { return variants[size_t(key)]; }
    // First variant, empty when there is none.
    QString Word(DateKeyword key) const;
    // The first variant of a key given as text ("GEDCOM.ABT", letter case
    // ignored); empty for an unknown key.
    QString KeywordText(const QString& key) const;

    // Variants from language texts by key (a text lookup that returns the key
    // itself when the language has no text for it).
    static DateKeywordTable FromLanguageTexts(const std::function<QString(const QString& key)>& translate);
    // The table shipped for a Windows language id (German for every German
    // sublanguage, English for every other language).
    static DateKeywordTable BuiltIn(int langId);
};

const DateKeywordTable& CurrentDateKeywords();
void SetCurrentDateKeywords(const DateKeywordTable& table);

// The GEDCOM date value of a held or typed date: localized keywords and
// calendar escapes become GEDCOM keywords and escapes (written in the
// standard order, keyword first), numeric dates of the program date format
// become day, month token and year.  A text that gives no valid GEDCOM date
// comes back as a date phrase in parentheses; an empty text gives "".
QString DateKeywordsToGedcom(const QString& text);
QString DateKeywordsToGedcomEx(const QString& text, bool replaceKeywords);

// Day, month and year (0 when not given) of a held numeric date with a
// separator ("05.03.1900", "03.1900" in the program date format), read as
// DateKeywordsToGedcom reads it; false for every other text, and for one
// it would not take as a date.
bool ReadHeldNumericDate(const QString& text, int& day, int& month, int& year);

// The GEDCOM value a held date is written as: the GEDCOM date it is (a
// valid GEDCOM date as it stands, or the held form of one with the current
// keywords or those of a shipped language), else a date phrase that reads
// back to the same held text.  Nothing is
// reinterpreted: "28 Jan 1456-1457" is written "(28 Jan 1456-1457)", not
// as a range, and "abt. 0940" keeps its zero.
QString HeldDateToGedcom(const QString& held);

}  // namespace wzk
