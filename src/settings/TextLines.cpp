#include "settings/TextLines.h"

#include <algorithm>
#include <cstring>

#include "base/StringList.h"
#include "base/TextCompare.h"
#include "base/TextUtils.h"
#include "services/Language.h"
#include "settings/Optionen.h"

namespace wzk {
namespace {

void ChopTrailingBlanks(QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1) == u' ')
        --e;
    s.truncate(e);
}

QStringView SkipLeadingBlanks(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && s.at(b) == u' ')
        ++b;
    return s.mid(b);
}

// The start of every join in place: blanks at both ends of the text and of
// the piece removed, and a lone piece taken as the text (shared, not copied,
// unless the text has room reserved for it).  Returns the trimmed piece that
// is still to be joined, or empty; the text and the piece are two strings.
QStringView PieceToJoin(QString& text, const QString& piece)
{
    TrimBlanksKeepingRoom(text);
    const QStringView b = TrimBlanksView(piece);
    if (!b.isEmpty() && text.isEmpty()) {
        if (b.size() == piece.size() && text.capacity() < b.size())
            text = piece;
        else
            text.append(b);
        return {};
    }
    return b;
}

// mark and a blank between the trimmed texts, only the blank when the text
// ends with the mark, nothing after a line break.
void AppendJoinedWithMark(QString& text, const QString& piece, QChar mark)
{
    if (&text == &piece) {
        const QString copy = piece;
        AppendJoinedWithMark(text, copy, mark);
        return;
    }
    const QStringView b = PieceToJoin(text, piece);
    if (b.isEmpty())
        return;
    if (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.append(b);
    else if (text.endsWith(mark))
        text.append(u' ').append(b);
    else
        text.append(mark).append(u' ').append(b);
}

QString JoinWithMark(const QString& first, const QString& second, QChar mark)
{
    QString text = first;
    AppendJoinedWithMark(text, second, mark);
    return text;
}

}  // namespace

bool IsPunctuationMark(QChar c)
{
    switch (c.unicode()) {
    case u'!': case u',': case u'.': case u':': case u';': case u'?': return true;
    default: return false;
    }
}

QString JoinLines(const QString& text, const QString& separator)
{
    // Line breaks to LF, then each LF pair to one LF in a single pass (a run
    // of n becomes n/2 rounded up).
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QString lf;
    lf.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        lf += t.at(i);
        if (t.at(i) == u'\n' && i + 1 < t.size() && t.at(i + 1) == u'\n')
            ++i;
    }
    qsizetype b = 0;
    qsizetype e = lf.size();
    while (b < e && lf.at(b) == u'\n')
        ++b;
    while (e > b && lf.at(e - 1) == u'\n')
        --e;
    const QString core = lf.mid(b, e - b);

    if (separator.isEmpty() || !IsPunctuationMark(separator.at(0))) {
        QString out = core;
        return out.replace(u'\n', separator);
    }
    if (!core.contains(u'\n'))
        return core;

    // Every line break takes the blanks that touch it (and the first one those
    // at both ends of the text); a line that ends in a punctuation mark gets
    // the separator without its first character.
    const QStringView all(core);
    const QString rest = separator.mid(1);
    QString out;
    out.reserve(core.size() + 16);
    qsizetype start = 0;
    qsizetype lfPos = core.indexOf(u'\n');
    out += SkipLeadingBlanks(all.left(lfPos));
    qsizetype last = core.size();
    while (last > 0 && core.at(last - 1) == u' ')
        --last;
    while (lfPos >= 0) {
        ChopTrailingBlanks(out);
        start = lfPos + 1;
        lfPos = core.indexOf(u'\n', start);
        const qsizetype segEnd = lfPos < 0 ? last : lfPos;
        const QStringView seg = SkipLeadingBlanks(all.mid(start, std::max<qsizetype>(0, segEnd - start)));
        if (!out.isEmpty() && IsPunctuationMark(out.back()))
            out += rest;
        else
            out += separator;
        out += seg;
    }
    return out;
}

QString JoinLinesComma(const QString& text) { return JoinLines(text, QStringLiteral(", ")); }

QString ReplaceNewlinesIfOption(const QString& text)
{
    return Options().ReplaceNewlines ? JoinLinesComma(text) : text;
}

QString ReplaceNewlinesIfOptionWith(const QString& text, const QString& separator)
{
    return Options().ReplaceNewlines ? JoinLines(text, separator) : text;
}

QString RemoveTrailingLineBreak(const QString& text)
{
    if (text.size() > 1 && text.endsWith(QStringLiteral("\r\n")))
        return text.left(text.size() - 2);
    if (text.endsWith(u'\r') || text.endsWith(u'\n'))
        return text.left(text.size() - 1);
    return text;
}

QString RemoveCommentLines(const QString& text)
{
    // A single line that is no comment stays as it is (most notes and
    // sources in lists): no line list then.
    if (!text.contains(u'\n') && !text.contains(u'\r') && !text.startsWith(QStringLiteral("//")))
        return text;
    // Nor does a text without "//" whose lines already end with CR LF and
    // that does not end with one (a note read with its continuation lines).
    if (!text.endsWith(u'\n') && !text.endsWith(u'\r')) {
        // Both looked for in one pass over the characters.
        const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype n = text.size();
        bool plain = true;
        for (qsizetype i = 0; i < n && plain; ++i) {
            const char16_t c = p[i];
            if (c == u'/')
                plain = !(i + 1 < n && p[i + 1] == u'/');
            else if (c == u'\r')
                plain = i + 1 < n && p[++i] == u'\n';
            else if (c == u'\n')
                plain = false;
        }
        if (plain)
            return text;
    }
    TStringList lines;
    lines.SetText(text);
    QString out;
    bool first = true;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QStringLiteral("//")))
            continue;
        if (!first)
            out += QStringLiteral("\r\n");
        out += line;
        first = false;
    }
    return out;
}

QString AbbreviateMiddle(const QString& text, int maxLength)
{
    QString t = text;
    t.replace(u'\t', u' ');
    t = JoinLines(t, QStringLiteral(" "));
    if (t.size() <= maxLength)
        return t;
    if (maxLength > 5) {
        const int tail = (maxLength - 3) / 2;
        const int head = maxLength - 3 - tail;
        return t.left(head) + QStringLiteral("...") + t.right(tail);
    }
    return t.left(1) + QStringLiteral("...") + t.right(1);
}

QString ReplaceAllText(const QString& text, const QString& searched, const QString& replacement)
{
    if (text.isEmpty() || searched.isEmpty())
        return text;
    if (Options().UpperLowerCase) {
        QString t = text;
        return t.replace(searched, replacement, Qt::CaseSensitive);
    }
    // Upper-casing keeps every position, so hits in the upper-cased text
    // mark the parts of the original to replace.
    const QString hay = LocaleUpperCase(text);
    const QString needle = LocaleUpperCase(searched);
    QString out;
    qsizetype from = 0;
    for (qsizetype p = hay.indexOf(needle); p >= 0; p = hay.indexOf(needle, from)) {
        out += QStringView(text).mid(from, p - from);
        out += replacement;
        from = p + needle.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString ReplaceAllExact(const QString& text, const QString& searched, const QString& replacement)
{
    if (searched.isEmpty())
        return text;
    QString t = text;
    if (replacement.contains(searched))
        return t.replace(searched, replacement);
    // Text before a replaced occurrence held no occurrence, so a new one can
    // only start where it overlaps the replacement: search on from there.
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = t.indexOf(searched, from);
        if (p < 0)
            return t;
        t.replace(p, searched.size(), replacement);
        from = std::max<qsizetype>(0, p - searched.size() + 1);
    }
}

QString RemovePlusSigns(const QString& text)
{
    QString t = text;
    return t.remove(u'+');
}

QString JoinNonEmptyRaw(const QString& first, const QString& second, const QString& separator)
{
    if (second.isEmpty())
        return first;
    if (first.isEmpty())
        return second;
    // One block for the joined text: record texts are built by thousands
    // of these joins.
    QString joined;
    joined.reserve(first.size() + separator.size() + second.size());
    joined.append(first).append(separator).append(second);
    return joined;
}

QString JoinNonEmpty(const QString& first, const QString& second, const QString& separator)
{
    return JoinNonEmptyRaw(TrimBlanks(first), TrimBlanks(second), separator);
}

void AppendJoined(QString& text, const QString& piece, QStringView separator)
{
    if (&text == &piece) {
        const QString copy = piece;
        AppendJoined(text, copy, separator);
        return;
    }
    if (const QStringView b = PieceToJoin(text, piece); !b.isEmpty())
        text.append(separator).append(b);
}

// Called for every piece of every list line: a lone piece that needs no
// trimming is shared, not copied.
QString JoinWithSpace(const QString& first, const QString& second)
{
    const QString a = TrimBlanks(first);
    const QString b = TrimBlanks(second);
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    QString joined;
    joined.reserve(a.size() + 1 + b.size());
    joined.append(a).append(u' ').append(b);
    return joined;
}

void AppendJoinedWithSpace(QString& text, const QString& piece) { AppendJoined(text, piece, u" "); }

void AppendJoinedWithComma(QString& text, const QString& piece) { AppendJoinedWithMark(text, piece, u','); }

QString JoinWithComma(const QString& first, const QString& second) { return JoinWithMark(first, second, u','); }

QString JoinWithSemicolon(const QString& first, const QString& second)
{
    return JoinWithMark(first, second, u';');
}

QString PrefixWithKeyText(const QString& key, const QString& text)
{
    if (text.isEmpty())
        return text;
    return JoinWithSpace(TranslateKey(key) + u':', text);
}

bool IsInParentheses(const QString& text)
{
    return text.size() >= 2 && text.front() == u'(' && text.back() == u')';
}

QString Parenthesize(const QString& text)
{
    if (text.isEmpty() || IsInParentheses(text))
        return text;
    return u'(' + text + u')';
}

QString EncloseInBrackets(const QString& text) { return text.isEmpty() ? text : u'[' + text + u']'; }

QString DotsIfEmpty(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return text;
    return QStringLiteral("...");
}

bool TextsOverlap(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return first.isEmpty() && second.isEmpty();
    return first.contains(second) || second.contains(first);
}

namespace {
bool IsOutputCode(char16_t u) { return (u >= 1 && u <= 8) || u == 16 || u == 17; }

// Every record value of every list passes here and almost none holds a
// code: four characters at a time, a lane below 18 (the codes, line breaks,
// tabs) or, when asked, an "@" flags its block, and only flagged blocks are
// looked at unit by unit.
template <bool kWithAt>
bool HoldsCodes(QStringView text)
{
    const auto isCode = [](char16_t u) { return IsOutputCode(u) || (kWithAt && u == u'@'); };
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    constexpr quint64 kLanes = 0x0001000100010001ULL;
    constexpr quint64 kTops = 0x8000800080008000ULL;
    constexpr quint64 kAt = kLanes * u'@';
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        quint64 flagged = (x - 18 * kLanes) & ~x & kTops;
        if constexpr (kWithAt) {
            const quint64 at = x ^ kAt;
            flagged |= (at - kLanes) & ~at & kTops;
        }
        if (flagged && std::any_of(p + i, p + i + 4, isCode))
            return true;
    }
    for (; i < n; ++i)
        if (isCode(p[i]))
            return true;
    return false;
}
}  // namespace

bool HoldsOutputCodes(QStringView text) { return HoldsCodes<false>(text); }

bool HoldsOutputCodesOrAt(QStringView text) { return HoldsCodes<true>(text); }

QString RemoveOutputCodes(const QString& text)
{
    if (!HoldsOutputCodes(text))
        return text;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    QString result;
    result.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        if (!IsOutputCode(p[i]))
            result += QChar(p[i]);
    return result;
}

}  // namespace wzk
