#include "core/CoreGlobals.h"

#include "common/TextCompare.h"

namespace wzk {

TAllData* AllData = nullptr;
bool FreeingAll = false;
TPerson* RememberedPersons[RememberedPersonCount] = {};
TCoreHooks CoreHooks;

namespace coretext {

namespace {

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

inline char16_t FoldAscii(char16_t u) { return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u; }

}  // namespace

bool SameTextLocale(QStringView a, QStringView b)
{
    const bool plainA = IsPlainAscii(a);
    const bool plainB = IsPlainAscii(b);
    if (plainA && plainB) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (FoldAscii(a[i].unicode()) != FoldAscii(b[i].unicode()))
                return false;
        return true;
    }
    return LocaleCollator(Qt::CaseInsensitive).compare(a, b) == 0;
}

int CompareTextLocale(QStringView a, QStringView b)
{
    const int c = LocaleCollator(Qt::CaseInsensitive).compare(a, b);
    return (c > 0) - (c < 0);
}

int CompareTextAscii(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = FoldAscii(a[i].unicode());
        const char16_t y = FoldAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString FoldedKey(QStringView id)
{
    bool ascii = true;
    for (QChar c : id)
        if (c.unicode() > 0x7E) {
            ascii = false;
            break;
        }
    if (!ascii)
        return id.toString().toCaseFolded();
    QString key(id.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < id.size(); ++i)
        out[i] = QChar(FoldAscii(id[i].unicode()));
    return key;
}

QString TrimControl(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() < 33)
        ++start;
    while (end > start && text[end - 1].unicode() < 33)
        --end;
    if (start == 0 && end == text.size())
        return text;
    return text.mid(start, end - start);
}

bool IsXref(QStringView t)
{
    const qsizetype n = t.size();
    return n > 2 && t[0] == u'@' && t[1] != u'@' && t[n - 1] == u'@' && t[n - 2] != u'@';
}

}  // namespace coretext

}  // namespace wzk
