/*
 * Orders and matches texts by code unit, by ASCII letter case or by the default locale's
 * collation, and maps letter case without changing a text's length. Locale comparisons take their
 * collator from a per-thread cache that checks the default QLocale on each access, so a changed
 * locale counts from the next call. Cheap tests for identical or plain ASCII texts come before the
 * collator. The case functions pass a per-character mapping to one shared loop.
 */
#include "base/TextCompare.h"
#include "base/ComposedText.h"

#include <QLocale>

namespace wzk {
namespace {

// QString and QCollator promise just the sign of their result, so it is reduced here to -1, 0 or
// 1.
inline int Sign(int v) { return (v > 0) - (v < 0); }

inline char16_t AsciiFold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Printable ASCII has no characters the collator ignores, so two such texts
// are equal ignoring case exactly when they are equal ASCII-folded.
bool IsPlainAscii(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0x7E)
            return false;
    }
    return true;
}

// One pair of collators per thread: QCollator is not safe to share between
// threads, and the worker threads compare texts too.
struct CollatorCache {
    // Needed because a fresh QLocale already equals the default one: without the flag the first
    // Refresh would return early and leave noCase without its case setting.
    bool valid = false;
    QLocale locale;
    QCollator noCase;
    QCollator withCase;

    void Refresh()
    {
        const QLocale current;
        if (valid && current == locale)
            return;
        locale = current;
        noCase = QCollator(current);
        noCase.setCaseSensitivity(Qt::CaseInsensitive);
        withCase = QCollator(current);
        withCase.setCaseSensitivity(Qt::CaseSensitive);
        valid = true;
    }
};

CollatorCache& Cache()
{
    thread_local CollatorCache cache;
    cache.Refresh();
    return cache;
}

// The copy shares its buffer with the input until the first changed character calls data(), so a
// text that needs no change is returned without an allocation.
template <typename Map>
QString MapEachChar(const QString& text, Map map)
{
    QString out = text;
    const qsizetype n = out.size();
    QChar* d = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            const char32_t ucs = QChar::surrogateToUcs4(c, text.at(i + 1));
            const char32_t m = map(ucs);
            // A mapping that would leave the surrogate range is dropped and the pair kept, since
            // one unit in place of two would shift later positions.
            if (m != ucs && QChar::requiresSurrogates(m)) {
                if (!d)
                    d = out.data();
                d[i] = QChar::highSurrogate(m);
                d[i + 1] = QChar::lowSurrogate(m);
            }
            // Steps over the low half, which was handled together with the high one.
            ++i;
            continue;
        }
        const char32_t m = map(char32_t(c.unicode()));
        if (m != c.unicode() && !QChar::requiresSurrogates(m)) {
            if (!d)
                d = out.data();
            d[i] = QChar(char16_t(m));
        }
    }
    return out;
}

}  // namespace

int CompareExact(const QString& a, const QString& b) { return Sign(QString::compare(a, b, Qt::CaseSensitive)); }

int CompareLocaleNoCase(QStringView a, QStringView b)
{
    if (a == b)
        return 0;
    return Sign(Cache().noCase.compare(a, b));
}

int CompareLocaleCase(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    return Sign(Cache().withCase.compare(a, b));
}

// Letters are folded to lower case before ordering, so '_' (0x5F) sorts before 'Z', which counts
// as 'z' (0x7A). When one text is the start of the other the shorter comes first: "ab" against
// "ABC" gives -1.
int CompareAsciiNoCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = AsciiFold(pa[i]);
        const char16_t cb = AsciiFold(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareTexts(const QString& a, const QString& b, TextCompareKind kind)
{
    switch (kind) {
    case TextCompareKind::Exact: return CompareExact(a, b);
    case TextCompareKind::LocaleNoCase: return CompareLocaleNoCase(a, b);
    case TextCompareKind::LocaleCase: return CompareLocaleCase(a, b);
    case TextCompareKind::AsciiNoCase: return CompareAsciiNoCase(a, b);
    }
    // Reached just for a value outside the enumeration.
    return CompareExact(a, b);
}

bool SameLocaleNoCase(QStringView a, QStringView b)
{
    // One pass for the usual pair of plain ASCII texts of one length (tags
    // looked up among a record's lines); the collator for anything else.
    if (a.size() == b.size()) {
        const char16_t* pa = a.utf16();
        const char16_t* pb = b.utf16();
        bool same = true;
        qsizetype i = 0;
        for (; i < a.size(); ++i) {
            const char16_t x = pa[i];
            const char16_t y = pb[i];
            if (x < 0x20 || x > 0x7E || y < 0x20 || y > 0x7E)
                break;
            // A difference is noted but does not end the loop: a later character outside printable
            // ASCII still hands the whole decision to the collator.
            if (same && AsciiFold(x) != AsciiFold(y))
                same = false;
        }
        if (i == a.size())
            return same;
    } else if (IsPlainAscii(a) && IsPlainAscii(b)) {
        return false;
    }
    return CompareLocaleNoCase(a, b) == 0;
}

bool SameLocaleCase(const QString& a, const QString& b) { return CompareLocaleCase(a, b) == 0; }

// Characters below U+0300 do not change under canonical composition, so a text made up of them is
// returned as it is.
QString ComposedForm(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0300)
            return text.normalized(QString::NormalizationForm_C);
    return text;
}

bool SameAsciiNoCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && CompareAsciiNoCase(a, b) == 0;
}

const QCollator& LocaleCollator(Qt::CaseSensitivity cs)
{
    CollatorCache& c = Cache();
    return cs == Qt::CaseSensitive ? c.withCase : c.noCase;
}

QCollatorSortKey LocaleSortKey(const QString& text, Qt::CaseSensitivity cs)
{
    return LocaleCollator(cs).sortKey(text);
}

// The mapping is QChar's one-to-one case mapping and does not consult the locale; a character
// whose upper case needs several letters, such as U+00DF, stays unchanged.
QString LocaleUpperCase(const QString& text)
{
    return MapEachChar(text, [](char32_t c) { return QChar::toUpper(c); });
}

QString LocaleLowerCase(const QString& text)
{
    return MapEachChar(text, [](char32_t c) { return QChar::toLower(c); });
}

QString AsciiUpperCase(const QString& text)
{
    return MapEachChar(text, [](char32_t c) { return (c >= U'a' && c <= U'z') ? char32_t(c - 32) : c; });
}

QString AsciiLowerCase(const QString& text)
{
    return MapEachChar(text, [](char32_t c) { return (c >= U'A' && c <= U'Z') ? char32_t(c + 32) : c; });
}

}  // namespace wzk
