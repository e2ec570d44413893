#include "services/TextConversion.h"

#include "base/TextUtils.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QFile>

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace wzk {

namespace {

struct Entity {
    QString reference;  // "&name;"
    QString text;
};

std::optional<std::vector<Entity>> g_entities;

std::vector<Entity> ReadEntities(const QString& fileName)
{
    std::vector<Entity> table;
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return table;
    const QString content = QString::fromUtf8(file.readAll());
    bool inSection = false;
    for (QStringView line : QStringView(content).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inSection = trimmed.compare(u"[HTML]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || trimmed.startsWith(u';'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const qsizetype semi = eq < 0 ? -1 : line.indexOf(u';', eq + 1);
        if (semi < 0 || semi == eq + 1)
            continue;
        const QString name = line.mid(eq + 1, semi - eq - 1).toString();
        const QString text = line.mid(semi + 1).toString();
        const QString reference = u'&' + name + u';';
        if (text.contains(reference))
            continue;  // would never stop being replaced
        table.push_back({reference, text});
    }
    return table;
}

const std::vector<Entity>& Entities()
{
    if (!g_entities) {
        BusyScope busy;
        g_entities = ReadEntities(GetAppFilePath(QStringLiteral("HTML-Entities.ini")));
    }
    return *g_entities;
}

// Every reference replaced as if the first one were replaced and the search
// began again at the start, until none is left ("&amp;amp;" with amp gives
// "&"), in one pass: a reference has no "&" but its first character, so the
// first one to end is the first one to begin, and a replacement can only
// complete a reference that begins before it; its text is read again.
QString ReplaceEntity(const QString& text, const Entity& entity)
{
    QString out;
    out.reserve(text.size());
    std::vector<QChar> pending;  // replacement characters still to be read, last first
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n || !pending.empty()) {
        QChar c;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else {
            c = text.at(i++);
        }
        out += c;
        if (c == u';' && out.endsWith(entity.reference)) {
            out.chop(entity.reference.size());
            for (qsizetype k = entity.text.size(); k-- > 0;)
                pending.push_back(entity.text.at(k));
        }
    }
    return out;
}

std::vector<qsizetype> NextGreater(const QString& text)
{
    std::vector<qsizetype> next(size_t(text.size()) + 1, -1);
    for (qsizetype i = text.size(); i-- > 0;)
        next[size_t(i)] = text.at(i) == u'>' ? i : next[size_t(i) + 1];
    return next;
}

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Every "<" + name (letter case ignored, so longer names that begin with it
// too) deleted up to the next ">"; with lineBreak a CR LF takes its place
// unless a line break is there already.  Deleting can join a "<" before
// with a name after it, so the end of the kept text is looked at again.
QString RemoveTagsStartingWith(const QString& text, const QString& name, bool lineBreak)
{
    const QString pattern = u'<' + name;
    const std::vector<qsizetype> next = NextGreater(text);
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        out += text.at(i++);
        if (!out.endsWith(pattern, Qt::CaseInsensitive))
            continue;
        const qsizetype gt = next[size_t(i)];
        if (gt < 0) {
            out += QStringView(text).mid(i);  // no tag can end any more
            break;
        }
        out.chop(pattern.size());
        i = gt + 1;
        if (lineBreak && (!out.isEmpty() || i < n)) {
            const bool breakThere = i < n ? IsLineBreak(text.at(i)) : (!out.isEmpty() && IsLineBreak(out.back()));
            if (!breakThere)
                out += QStringLiteral("\r\n");
        }
    }
    return out;
}

QString RemoveBetween(const QString& text, QStringView open)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(open, from);
        const qsizetype gt = at < 0 ? -1 : text.indexOf(u'>', at + open.size());
        if (gt < 0) {
            out += QStringView(text).mid(from);
            return out;
        }
        out += QStringView(text).mid(from, at - from);
        from = gt + 1;
    }
}

QString RemoveSelfClosingTags(const QString& text)
{
    const std::vector<qsizetype> next = NextGreater(text);
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) == u'<') {
            const qsizetype gt = next[size_t(i)];
            if (gt > i + 1 && text.at(gt - 1) == u'/') {
                i = gt;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// Tag names end at the first blank or ">" after their start.  Equal names
// get one number: each name is the end of a run of text up to such a stop,
// and the runs are read backwards into one tree of their characters, so a
// character is read once however many names end with it (a text of
// thousands of "</a " is no longer a name per tag the length of the rest).
// starts: ascending positions; gives the number of text[p, stop) and the
// stop per start.
void NumberNames(const QString& text, const std::vector<qsizetype>& starts, std::vector<int>& numbers,
                 std::vector<qsizetype>& stops)
{
    const qsizetype n = text.size();
    numbers.assign(starts.size(), 0);
    stops.assign(starts.size(), n);
    QHash<quint64, int> children;  // (node, character) -> node; 0 is the empty name
    int nodes = 1;
    size_t first = 0;
    while (first < starts.size()) {
        qsizetype stop = starts[first];
        while (stop < n && text.at(stop) != u' ' && text.at(stop) != u'>')
            ++stop;
        size_t last = first;  // the starts of this run
        while (last + 1 < starts.size() && starts[last + 1] <= stop)
            ++last;
        int node = 0;
        qsizetype at = stop;
        for (size_t k = last + 1; k-- > first;) {
            while (at > starts[k]) {
                --at;
                const quint64 key = (quint64(node) << 16) | text.at(at).unicode();
                auto it = children.constFind(key);
                node = it != children.constEnd() ? it.value() : *children.insert(key, nodes++);
            }
            numbers[k] = node;
            stops[k] = stop;
        }
        first = last + 1;
    }
}

// Each opening tag whose closing tag ("</" name ">", exact) follows goes
// with it.  The closing tags are listed once per name number, so no tag
// costs a search of the rest of the text.
QString RemoveTagPairs(const QString& text)
{
    const qsizetype n = text.size();
    const std::vector<qsizetype> next = NextGreater(text);
    // The names of the tags and of the closing tags that have a ">" later;
    // a closing tag with a blank inside names nothing.
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (text.at(i) != u'<' || next[size_t(i)] < 0)
            continue;
        starts.push_back(i + 1);
        if (text.at(i + 1) == u'/')
            starts.push_back(i + 2);
    }
    std::vector<int> numbers;
    std::vector<qsizetype> stops;
    NumberNames(text, starts, numbers, stops);
    std::vector<int> startIndex(size_t(n) + 1, -1);
    int count = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
        startIndex[size_t(starts[k])] = int(k);
        count = std::max(count, numbers[k] + 1);
    }
    // The closing tags of each name, first to last, as a chain.
    struct Closing {
        qsizetype Start, End;
        int Next;
    };
    std::vector<Closing> closings;
    std::vector<int> firstClosing(size_t(count), -1);
    for (qsizetype i = n - 1; i-- > 0;) {
        if (text.at(i) != u'<' || text.at(i + 1) != u'/' || next[size_t(i)] < 0)
            continue;
        const qsizetype end = next[size_t(i)];
        const size_t k = size_t(startIndex[size_t(i) + 2]);
        if (stops[k] != end)
            continue;  // a blank inside
        const int number = numbers[k];
        closings.push_back({i, end, firstClosing[size_t(number)]});
        firstClosing[size_t(number)] = int(closings.size()) - 1;
    }
    std::vector<char> deleted(size_t(n), 0);
    std::vector<char> breakBefore(size_t(n) + 1, 0);
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (breakBefore[size_t(i)])
            out += QStringLiteral("\r\n");
        if (deleted[size_t(i)])
            continue;
        const QChar c = text.at(i);
        const qsizetype gt = next[size_t(i)];
        if (c != u'<' || gt < 0 || i + 1 >= n) {
            out += c;
            continue;
        }
        int& cursor = firstClosing[size_t(numbers[size_t(startIndex[size_t(i) + 1])])];
        while (cursor >= 0 && (closings[size_t(cursor)].Start <= gt || deleted[size_t(closings[size_t(cursor)].Start)]))
            cursor = closings[size_t(cursor)].Next;
        if (cursor < 0) {
            out += c;
            continue;
        }
        const Closing closing = closings[size_t(cursor)];
        cursor = closing.Next;
        // Closing tags that overlap end at the same ">": a deleted character
        // means the rest up to it is deleted already.
        for (qsizetype k = closing.Start; k <= closing.End && !deleted[size_t(k)]; ++k)
            deleted[size_t(k)] = 1;
        const bool paragraph = text.at(i + 1) == u'p' && i + 2 < n && (text.at(i + 2) == u' ' || text.at(i + 2) == u'>');
        if (paragraph && closing.End + 1 < n && !IsLineBreak(text.at(closing.End + 1)))
            breakBefore[size_t(closing.End) + 1] = 1;
        if (paragraph && !out.isEmpty() && out.back() != u'\n')
            out += QStringLiteral("\r\n");
        i = gt;
    }
    if (breakBefore[size_t(n)])
        out += QStringLiteral("\r\n");
    return out;
}

}  // namespace

void LoadHtmlEntities(const QString& fileName) { g_entities = ReadEntities(fileName); }

QString HtmlToText(const QString& html)
{
    QString text = html;
    for (const Entity& entity : Entities()) {
        if (!text.contains(u'&'))
            break;
        if (text.contains(entity.reference))
            text = ReplaceEntity(text, entity);
    }
    for (const QString& mark : {QStringLiteral("[HTML:]"), QStringLiteral("[:HTML]")}) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            text.remove(at, mark.size());
    }
    text = RemoveBetween(text, u"<!");
    static const char16_t* const VoidElements[] = {u"area", u"base", u"br", u"col", u"embed", u"hr",
                                                   u"img", u"input", u"link", u"meta", u"param", u"source",
                                                   u"track", u"wbr", u"command", u"keygen", u"menuitem", u"frame"};
    for (const char16_t* element : VoidElements) {
        const QString name = QString::fromUtf16(element);
        if (text.contains(u'<' + name, Qt::CaseInsensitive))
            text = RemoveTagsStartingWith(text, name, name == u"br");
    }
    text = RemoveSelfClosingTags(text);
    text = RemoveTagPairs(text);
    text = RemoveBetween(text, u"</");
    return RemoveTagsStartingWith(text, QStringLiteral("p"), true);
}

void SplitCommaList(const QString& text, QStringList& items)
{
    items.clear();
    QString rest = text;
    const qsizetype eq = rest.indexOf(u'=');
    if (eq >= 0)
        rest = rest.mid(eq + 1);
    if (rest.isEmpty())
        return;
    items = rest.split(u',');
    if (items.size() > 1 && items.back().isEmpty())
        items.removeLast();
    for (QString& item : items)
        item = TrimBlanks(item);
}

QString TranslateWordList(const QString& text)
{
    QStringList items;
    SplitCommaList(text, items);
    QStringList lines;
    lines.reserve(items.size());
    for (const QString& item : items) {
        QStringList words;
        for (const QString& word : item.split(u' ')) {
            const QString translated = word.isEmpty() ? QString() : TrimBlanks(TranslateKey(word));
            if (!translated.isEmpty())
                words += translated;
        }
        lines += words.join(u' ');
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace wzk
