#include "fileio/ReaderText.h"

namespace wzk {

namespace {

// Scans one field that starts at i and returns the index of the separator
// that ends it (or the line's length).  Only a double quote as the field's
// first character quotes it: a quote further in is plain text, so a stray
// quote or an apostrophe ("O'Brien", "'s-Hertogenbosch") never swallows the
// separators after it.  out (when given) receives the text.
qsizetype ScanCsvField(QStringView line, QChar separator, qsizetype i, QString* out)
{
    const qsizetype n = line.size();
    auto put = [&](qsizetype at) {
        if (!out)
            return;
        out->append(line[at]);
        if (line[at] == u'\r' && (at + 1 >= n || line[at + 1] != u'\n'))
            out->append(u'\n');
    };
    if (i < n && line[i] == u'"' && separator != u'"') {
        ++i;
        while (i < n) {
            if (line[i] == u'"') {
                if (i + 1 < n && line[i + 1] == u'"') {
                    if (out)
                        out->append(u'"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            put(i++);
        }
        // Text after the closing quote up to the separator is dropped.
        while (i < n && line[i] != separator)
            ++i;
        return i;
    }
    while (i < n && line[i] != separator)
        put(i++);
    return i;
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
    for (;;) {
        i = ScanCsvField(line, separator, i, nullptr);
        if (i >= line.size())
            return count;
        ++count;
        ++i;
    }
}

QString GetCsvField(QStringView line, QChar separator, int n)
{
    if (n < 1)
        return {};
    qsizetype i = 0;
    for (int skipped = 0; skipped < n - 1; ++skipped) {
        i = ScanCsvField(line, separator, i, nullptr);
        if (i >= line.size())
            return {};
        ++i;
    }
    QString field;
    ScanCsvField(line, separator, i, &field);
    return field;
}

void SplitCsvLine(QStringView line, QChar separator, QStringList& fields)
{
    fields.clear();
    qsizetype i = 0;
    for (;;) {
        QString field;
        i = ScanCsvField(line, separator, i, &field);
        fields.append(std::move(field));
        if (i >= line.size())
            return;
        ++i;
    }
}

}  // namespace wzk
