#include "fileio/ReaderText.h"

namespace wzk {

namespace {

inline bool IsQuote(QChar c, QChar separator) { return (c == u'"' || c == u'\'') && c != separator; }

// The index after a quoted part that opens at i (the closing quote or the end).
qsizetype SkipQuoted(QStringView line, qsizetype i)
{
    const QChar quote = line[i];
    qsizetype j = i + 1;
    while (j < line.size() && line[j] != quote)
        ++j;
    return j < line.size() ? j + 1 : j;
}

}  // namespace

QString GetTextBeforeDot(QStringView text)
{
    const qsizetype dot = text.indexOf(u'.');
    return (dot < 0 ? text : text.first(dot)).toString();
}

QString GetTextAfterDot(QStringView text)
{
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? QString() : text.sliced(dot + 1).toString();
}

QString StripUpToSeparator(QStringView text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    return (dot < 0 ? text : text.sliced(dot + 1)).toString();
}

QString FindXrefInText(QStringView text)
{
    const qsizetype first = text.indexOf(u'@');
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(u'@', first + 1);
    if (second < 0)
        return {};
    return text.sliced(first, second - first + 1).toString();
}

int CountCsvSeparators(QStringView line, QChar separator)
{
    int count = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line[i];
        if (IsQuote(c, separator)) {
            i = SkipQuoted(line, i);
            continue;
        }
        if (c == separator)
            ++count;
        ++i;
    }
    return count;
}

QString GetCsvField(QStringView line, QChar separator, int n)
{
    if (n < 1)
        return {};
    qsizetype i = 0;
    for (int skipped = 0; skipped < n - 1;) {
        if (i >= line.size())
            return {};
        const QChar c = line[i];
        if (IsQuote(c, separator)) {
            i = SkipQuoted(line, i);
            continue;
        }
        if (c == separator)
            ++skipped;
        ++i;
    }
    if (n > 1 && i > line.size())
        return {};
    QString field;
    auto put = [&](qsizetype at) {
        field += line[at];
        if (line[at] == u'\r' && (at + 1 >= line.size() || line[at + 1] != u'\n'))
            field += u'\n';
    };
    if (i < line.size() && IsQuote(line[i], separator)) {
        const QChar quote = line[i++];
        while (i < line.size()) {
            if (line[i] == quote) {
                if (i + 1 < line.size() && line[i + 1] == quote) {
                    field += quote;
                    i += 2;
                    continue;
                }
                break;
            }
            put(i++);
        }
        return field;
    }
    while (i < line.size() && line[i] != separator) {
        if (IsQuote(line[i], separator)) {
            const qsizetype end = SkipQuoted(line, i);
            while (i < end)
                put(i++);
            continue;
        }
        put(i++);
    }
    return field;
}

}  // namespace wzk
