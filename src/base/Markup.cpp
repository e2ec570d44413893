/*
 * Turns texts with single-character formatting codes into RTF or strips the codes, and gathers
 * runs of names that sort alike from a list. The RTF conversion is one pass over the UTF-16 units
 * and leaves its last indentation choice in a per-thread variable. The name joins share one scan,
 * fed by a callback that gives the key of an entry, and count on the entries of one name standing
 * next to each other.
 */
#include "base/Markup.h"

#include "base/TextCompare.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace wzk {

thread_local bool ListIndent = false;
// Unlike ListIndent this is one plain flag for all threads, so set it before threads that convert
// lines are started.
bool ListNoIndent = false;

bool IsInlineControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 1 && u <= 8) || u == 16 || u == 17;
}

QString RemoveInlineControls(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!IsInlineControl(c))
            result += c;
    }
    return result;
}

QString TextToRtfSized(const QString& text, int fontSize)
{
    QString result;
    result.reserve(text.size() + text.size() / 4);
    // RTF counts font sizes in half points, so 12 becomes 24; 64 bits keep the doubling from
    // overflowing.
    const QString halfPoints = QString::number(qint64(fontSize) * 2);
    auto paragraph = [&] {
        ListIndent = !ListNoIndent;
        result += QStringLiteral("\\par\r\n\\pard\\s2\\f0\\fs") + halfPoints
                  + (ListIndent ? QStringLiteral("\\cf1\\ql\\li283\\sb0\\sa0 ") : QStringLiteral("\\cf1\\ql\\sb0\\sa0 "));
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case 1: result += QStringLiteral("{\\b "); continue;
        case 2: result += u'}'; continue;
        case 3: result += u'{'; continue;
        case 4: result += u'\\'; continue;
        case 5: result += QStringLiteral("{\\ul "); continue;
        case 6: result += u'}'; continue;
        case 9: result += QStringLiteral("\\tx283\\tab "); continue;
        // CR LF is one break, but LF CR gives two paragraphs.
        case 13:
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            paragraph();
            continue;
        case 10: paragraph(); continue;
        case u'\\': result += QStringLiteral("\\\\"); continue;
        case u'{': result += QStringLiteral("\\{"); continue;
        case u'}': result += QStringLiteral("\\}"); continue;
        default: break;
        }
        // 0xD83D becomes 55357 - 65536 = -10179; the "?" is what readers without Unicode show
        // instead.
        if (c >= 256)  // RTF's number is a signed 16-bit one
            result += QStringLiteral("\\u") + QString::number(c >= 0x8000 ? int(c) - 0x10000 : int(c)) + u'?';
        else if (c >= 128)
            result += QStringLiteral("\\'") + QStringLiteral("%1").arg(c, 2, 16, QChar(u'0')).toUpper();
        else if (c < 32)
            result += u' ';
        else
            result += QChar(c);
    }
    return result;
}

bool IsSameSortName(const QString& a, const QString& b)
{
    QString x = a, y = b;
    // With their own commas gone, the names differ from the added endings. For like names both
    // comparisons set "a" against "z" and agree; for others the names decide, and swapping them
    // turns the result round.
    x.replace(u',', u'x');
    y.replace(u',', u'x');
    const int c1 = CompareLocaleNoCase(x + QStringLiteral(", a"), y + QStringLiteral(", z"));
    const int c2 = CompareLocaleNoCase(y + QStringLiteral(", a"), x + QStringLiteral(", z"));
    return c1 == c2;
}

QString JoinSameNames(qsizetype count, const std::function<QString(qsizetype)>& keyAt, const QString& name,
                      int start, bool sorted)
{
    QStringList found;
    bool matched = false;
    // Entries before the run are skipped, so start may lie ahead of it; a second run of the same
    // name further on is not seen. Without a match the result is empty.
    for (qsizetype i = std::max(start, 0); i < count; ++i) {
        const QString key = keyAt(i);
        if (!IsSameSortName(key, name)) {
            if (matched)
                break;
            continue;
        }
        matched = true;
        // A run holds the entries of one name: a look through it costs less
        // than a hash.
        const bool known = std::any_of(found.cbegin(), found.cend(),
                                       [&](const QString& k) { return k.compare(key, Qt::CaseInsensitive) == 0; });
        if (!known)
            found += key;
    }
    if (sorted)
        std::stable_sort(found.begin(), found.end(), [](const QString& p, const QString& q) { return CompareLocaleNoCase(p, q) < 0; });
    return found.join(u'/');
}

QString JoinSameNameKeys(const QStringList& entries, const QString& name, int start)
{
    return JoinSameNames(entries.size(), [&](qsizetype i) {
        const QString& entry = entries.at(i);
        const qsizetype colon = entry.indexOf(u':');
        // "Smith:12" gives "Smith"; an entry without a colon also counts as "?".
        return colon > 0 ? entry.left(colon) : QStringLiteral("?");
    }, name, start, false);
}

QString JoinSameNameEntries(const QStringList& entries, const QString& name, int start)
{
    return JoinSameNames(entries.size(), [&](qsizetype i) { return entries.at(i); }, name, start, true);
}

}  // namespace wzk
