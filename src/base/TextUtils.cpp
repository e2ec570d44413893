/*
 * Small helpers that cut, trim, search and split texts, mostly returning a new text and leaving
 * the argument alone. Two ways of counting meet here: the copy, delete, insert and last-position
 * functions count from 1, with 0 for not found, while character, word and field indexes count from
 * 0. Out-of-range requests give an empty text, a zero or no change instead of an error. Prefix and
 * suffix tests go through the locale comparisons, whereas searches inside a text compare code
 * units.
 */
#include "base/TextUtils.h"

#include "base/StringList.h"

#include <QTextBoundaryFinder>

namespace wzk {

// A position below 1 is moved to 1 without shortening the count: position -1 and count 2 on "abcd"
// give "ab". A count running past the end stops there.
QString CopyText(const QString& text, int pos, int count)
{
    if (count < 1 || pos > text.size())
        return QString();
    if (pos < 1)
        pos = 1;
    return text.mid(pos - 1, count);
}

QString CopyFromPos(const QString& text, int pos)
{
    if (pos > text.size())
        return QString();
    return CopyText(text, pos, int(text.size()) - pos + 1);
}

// Unlike CopyText, a position below 1 is not moved to the start: the text stays unchanged.
void DeleteText(QString& text, int pos, int count)
{
    if (pos < 1 || pos > text.size() || count < 1)
        return;
    text.remove(pos - 1, count);
}

// Positions outside the text are pulled to the nearest end, so a non-empty insertion always takes
// place.
void InsertText(const QString& inserted, QString& text, int pos)
{
    if (inserted.isEmpty())
        return;
    if (pos < 1)
        pos = 1;
    if (pos > text.size() + 1)
        pos = int(text.size()) + 1;
    text.insert(pos - 1, inserted);
}

QChar CharAtOrZero(const QString& text, int index)
{
    return (index >= 0 && index < text.size()) ? text.at(index) : QChar(0);
}

QString TrimBlanks(const QString& text)
{
    // Nearly every piece of a list line is trimmed: most have no blank to lose.
    if (text.isEmpty() || (text.front() != u' ' && text.back() != u' '))
        return text;
    const QStringView trimmed = TrimBlanksView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// Also removes tabs, line breaks and other characters up to U+0020, which TrimBlanks keeps.
QString TrimBlanksAndControls(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20)
        --end;
    return start == 0 && end == text.size() ? text : text.mid(start, end - start);
}

void TrimBlanksKeepingRoom(QString& text)
{
    // Read through a const reference: a text shared with another is not
    // copied just to look at its ends.
    const QString& t = text;
    if (t.isEmpty() || (t.front() != u' ' && t.back() != u' '))
        return;
    const QStringView kept = TrimBlanksView(text);
    // The offset is taken before the text changes, because the view points into its buffer. The
    // tail must go first, as the cut position counts from the old start: "  ab " has offset 2, is
    // truncated to 4 units, then loses its first 2.
    const qsizetype from = kept.data() - text.constData();
    text.truncate(from + kept.size());
    text.remove(0, from);
}

// The result points into the caller's text and must not outlive it. For a text of blanks it is an
// empty view at the end of that text, so its offset can still be computed.
QStringView TrimBlanksView(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.sliced(b, e - b);
}

bool IsEmptyAnsi(const char* text) { return !text || *text == 0; }
bool IsEmptyWide(const char16_t* text) { return !text || *text == 0; }
bool IsEmptyWide(const QChar* text) { return !text || text->isNull(); }

int LastPos(const QString& searched, const QString& text)
{
    if (searched.isEmpty() || searched.size() > text.size())
        return 0;
    return int(text.lastIndexOf(searched)) + 1;
}

// Each character of the second argument is a delimiter by itself: "a.b-c" with ".-" gives 4.
int LastDelimiterPos(const QString& text, const QString& delimiters)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (delimiters.contains(text.at(i)))
            return int(i) + 1;
    return 0;
}

int CountCharOccurrences(const QString& text, QChar c) { return int(text.count(c)); }

// Empty parts count too: "a;b;" has 3 parts and an empty text has 1.
int CountSeparatedParts(const QString& text, QChar separator) { return CountCharOccurrences(text, separator) + 1; }

bool ContainsSubtext(const QString& text, const QString& searched)
{
    // QString finds an empty text in every text; here it counts as not contained.
    return !searched.isEmpty() && text.contains(searched);
}

bool ContainsTextIgnoringCase(const QString& text, const QString& searched)
{
    return !searched.isEmpty() && LocaleLowerCase(text).contains(LocaleLowerCase(searched));
}

// The compared piece has as many UTF-16 units as the prefix, so a composed letter does not match a
// prefix that spells it with a separate combining mark.
bool StartsWithText(const QString& text, const QString& prefix)
{
    if (text.size() < prefix.size())
        return false;
    return prefix.isEmpty() || CompareLocaleNoCase(text.left(prefix.size()), prefix) == 0;
}

bool EndsWithText(const QString& text, const QString& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return suffix.isEmpty() || CompareLocaleNoCase(text.right(suffix.size()), suffix) == 0;
}

bool EndsWithCase(const QString& text, const QString& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return suffix.isEmpty() || CompareLocaleCase(text.right(suffix.size()), suffix) == 0;
}

// Letter case counts: "a.TXT" with ".txt" becomes "a.TXT.txt".
QString EnsureEndsWith(const QString& text, const QString& suffix)
{
    return EndsWithCase(text, suffix) ? text : text + suffix;
}

QString EnsureTrailingBackslash(const QString& path)
{
    // An empty path stays empty, since a lone backslash would mean the root directory.
    if (path.isEmpty() || path.endsWith(u'\\'))
        return path;
    return path + u'\\';
}

// IndexOf uses the list's collation, which may treat differently spelled texts as equal, so its
// hit is just where the walk starts. A list that ignores case accepts entries differing in ASCII
// letter case; a case-sensitive one requires identical code units.
int IndexOfExact(const TStringList& list, const QString& text)
{
    const int first = list.IndexOf(text);
    if (first < 0)
        return first;
    const bool exact = list.CaseSensitive();
    for (int i = first; i < list.Count(); ++i) {
        const QString& entry = list.Get(i);
        if (exact ? entry == text : SameAsciiNoCase(entry, text))
            return i;
        // In a sorted list the entries the locale calls equal stand together,
        // and only those can match; past them the walk can stop.
        if (list.Sorted() && list.CompareStrings(entry, text) != 0)
            break;
    }
    return -1;
}

QString GetFirstWord(const QString& text)
{
    const qsizetype p = text.indexOf(u' ');
    return p < 0 ? text : text.left(p);
}

// Unless the separator is "=" itself, everything through the first '=' is dropped first. "KEY=a,b"
// gives "a" for "," and "KEY" for "=". If the separator is empty or absent, the whole remainder is
// returned, trimmed.
QString GetTextBefore(const QString& text, const QString& separator)
{
    QString rest = text;
    if (!SameLocaleNoCase(separator, QStringLiteral("="))) {
        const qsizetype eq = rest.indexOf(u'=');
        if (eq >= 0)
            rest = rest.mid(eq + 1);
    }
    const qsizetype p = separator.isEmpty() ? -1 : rest.indexOf(separator);
    return TrimBlanks(p < 0 ? rest : rest.left(p));
}

QString GetTextAfter(const QString& text, const QString& separator)
{
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    return TrimBlanks(p < 0 ? text : text.mid(p + 1));
}

QString GetTextAfterLastChar(const QString& text, QChar c)
{
    const qsizetype p = text.lastIndexOf(c);
    return p < 0 ? text : text.mid(p + 1);
}

// Each single blank separates, so two in a row enclose an empty word: in "a  b" word 1 is empty
// and word 2 is "b".
QString GetWordAt(const QString& text, int index)
{
    if (text.isEmpty() || index < 0)
        return QString();
    qsizetype start = 0;
    for (int word = 0;; ++word) {
        const qsizetype blank = text.indexOf(u' ', start);
        if (word == index)
            return text.mid(start, blank < 0 ? -1 : blank - start);
        if (blank < 0)
            return QString();
        start = blank + 1;  // a final blank leaves one more, empty word
    }
}

QString GetFieldAt(const QString& text, int index, QChar separator)
{
    if (index < 0)
        index = 0;
    qsizetype start = 0;
    for (int field = 0;; ++field) {
        // A start equal to the size is still a field, the empty one after a final separator; size
        // + 1, set below when no separator is left, marks the end.
        if (start > text.size())
            return QString();  // the remaining text ran out
        const qsizetype p = text.indexOf(separator, start);
        if (field == index)
            return text.mid(start, p < 0 ? -1 : p - start);
        start = p < 0 ? text.size() + 1 : p + 1;
    }
}

int CountLines(const QString& text) { return CountCharOccurrences(text, u'\n') + 1; }

QString GetLine(const QString& text, int number)
{
    if (number < 1)
        return QString();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n && number > 1) {
        const qsizetype lf = text.indexOf(u'\n', start);
        start = lf < 0 ? n : lf + 1;
        --number;
    }
    if (start >= n || number != 1)
        return QString();
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = n;
    const qsizetype cr = text.indexOf(u'\r', start);
    if (cr >= 0 && cr < end)
        end = cr;
    return text.mid(start, end - start);
}

QString DeleteFirstLine(const QString& text)
{
    const qsizetype lf = text.indexOf(u'\n');
    return lf < 0 ? QString() : text.mid(lf + 1);
}

QString FirstGrapheme(const QString& text)
{
    return LeftWholeGraphemes(text, 1);
}

// The count is in UTF-16 units, not clusters. With 'x', 'e', U+0301 and a count of 2 the cut falls
// inside the second cluster, so "x" is returned; with 'e', U+0301, 'x' and a count of 1 the first
// cluster is returned whole, one unit longer than asked.
QString LeftWholeGraphemes(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    if (count >= text.size())
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(count);
    if (finder.isAtBoundary())
        return text.left(count);
    // Back to the start of the cluster, or on to its end when the cluster
    // is the first one (a first letter is never empty).
    const qsizetype start = finder.toPreviousBoundary();
    if (start > 0)
        return text.left(start);
    // toPreviousBoundary moved the finder to the start, so it is set back inside the cluster
    // before looking for its end.
    finder.setPosition(count);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end < 0 ? text.size() : end);
}

}  // namespace wzk
