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
    // The text from..to goes over in one piece, a bare CR becoming CR LF:
    // a cell of megabytes is copied, not built one character at a time.
    auto put = [&](qsizetype from, qsizetype to) {
        if (!out)
            return;
        for (qsizetype cr = line.mid(from, to - from).indexOf(u'\r'); cr >= 0;
             cr = line.mid(from, to - from).indexOf(u'\r')) {
            out->append(line.mid(from, cr + 1));
            from += cr + 1;
            if (from >= n || line[from] != u'\n')
                out->append(u'\n');
        }
        out->append(line.mid(from, to - from));
    };
    auto runEnd = [&](qsizetype from, QChar stop) {
        const qsizetype at = line.mid(from).indexOf(stop);
        return at < 0 ? n : from + at;
    };
    if (i < n && line[i] == u'"' && separator != u'"') {
        // The field's room up front: a cell of megabytes made of many
        // doubled quotes is not grown step by step.
        if (out && out->isEmpty())
            out->reserve(ScanCsvField(line, separator, i, nullptr) - i);
        ++i;
        while (i < n) {
            const qsizetype quote = runEnd(i, u'"');
            put(i, quote);
            i = quote;
            if (i >= n)
                break;
            if (i + 1 < n && line[i + 1] == u'"') {
                if (out)
                    out->append(u'"');
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        // Text after the closing quote up to the separator is dropped.
        return runEnd(i, separator);
    }
    const qsizetype end = runEnd(i, separator);
    put(i, end);
    return end;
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
