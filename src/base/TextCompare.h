#pragma once
// The three ways the program compares texts, kept apart on purpose:
//  - exact: code unit by code unit (tags, links, ids as stored);
//  - by the user's locale: collation of the default QLocale, with or without
//    letter case (path steps, record ids in lists, lookups, sorted lists);
//  - ASCII case only: A-Z and a-z fold, every other character by code unit
//    (stored media file names).
// All compare functions return -1, 0 or 1.

#include <QCollator>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstring>

namespace wzk {

enum class TextCompareKind {
    Exact,
    LocaleNoCase,  // user's locale, letter case ignored
    LocaleCase,    // user's locale, letter case respected
    AsciiNoCase,   // only A-Z/a-z folded
};

int CompareExact(const QString& a, const QString& b);
int CompareLocaleNoCase(QStringView a, QStringView b);
int CompareLocaleCase(const QString& a, const QString& b);
int CompareAsciiNoCase(QStringView a, QStringView b);
int CompareTexts(const QString& a, const QString& b, TextCompareKind kind);

inline bool SameExact(const QString& a, const QString& b) { return a == b; }
// Texts of printable ASCII only are compared by folding A-Z, which gives
// the collator's answer without asking it: the fast path of lookups.
bool SameLocaleNoCase(QStringView a, QStringView b);
bool SameLocaleCase(const QString& a, const QString& b);
bool SameAsciiNoCase(QStringView a, QStringView b);

// The same for texts that also convert to QString only (such as "...").
inline int CompareLocaleNoCase(const QString& a, const QString& b)
{
    return CompareLocaleNoCase(QStringView(a), QStringView(b));
}
inline int CompareAsciiNoCase(const QString& a, const QString& b)
{
    return CompareAsciiNoCase(QStringView(a), QStringView(b));
}
inline bool SameLocaleNoCase(const QString& a, const QString& b) { return SameLocaleNoCase(QStringView(a), QStringView(b)); }
inline bool SameAsciiNoCase(const QString& a, const QString& b) { return SameAsciiNoCase(QStringView(a), QStringView(b)); }

// Exact comparison with a literal (a tag, mostly) whose length is known when
// compiled: a text of another length costs nothing, and no call is made.
// `text == u"TAG"` measures the literal and calls out on every use.
template <std::size_t N>
inline bool IsText(QStringView text, const char16_t (&literal)[N])
{
    return text.size() == qsizetype(N - 1) && std::memcmp(text.data(), literal, (N - 1) * sizeof(char16_t)) == 0;
}
template <std::size_t N>
inline bool IsText(const QString& text, const char16_t (&literal)[N])
{
    return IsText(QStringView(text), literal);
}

// The collator of the default locale, built once per thread and renewed when
// the default locale changes (building one is costly).  The reference stays
// valid until the next call on this thread with another locale in force.
const QCollator& LocaleCollator(Qt::CaseSensitivity cs);

// Collation key for sorting many texts: keys compare like the texts do
// under the same collator, but a key compare is a plain byte compare.
QCollatorSortKey LocaleSortKey(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Letter case mapping that keeps the length: every UTF-16 unit (or surrogate
// pair) maps to one of the same size, as the platform's buffer functions do.
// Positions found in the mapped text are therefore valid in the original.
QString LocaleUpperCase(const QString& text);
QString LocaleLowerCase(const QString& text);
QString AsciiUpperCase(const QString& text);
QString AsciiLowerCase(const QString& text);

}  // namespace wzk
