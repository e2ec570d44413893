/*
 * Turns INI text into sections of ordered entries and back. Files, bytes and lines from memory all
 * pass through ParseText, which fills the sections and then builds their key indexes; GetStrings
 * and ToBytes walk the same entries the other way. A value is found by two hashed look-ups, folded
 * section name to position and folded key to position, so code that moves sections or entries must
 * bring these indexes up to date. Changes stay in memory until UpdateFile commits them.
 */
#include "base/IniFile.h"

#include "base/Encoding.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

namespace wzk {

namespace {

bool IsIniWhite(QChar c) { return c.unicode() <= 0x20; }

// Trims characters up to U+0020, as the files' own trimming does.
QString TrimIni(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsIniWhite(s[b]))
        ++b;
    // The bound is b, not 0: a text of blanks alone has b == e already and gives an empty string.
    while (e > b && IsIniWhite(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// An entry is one line of the file, so a break left inside it would be read back as two lines.
QString OneLine(const QString& s)
{
    if (!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString t = s;
    // The pair goes first, so that CR LF becomes one blank; replaced singly it would become two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// Sets out only on success. The sign comes off before the prefix: "-$10" is -16, while "$-10" is
// refused. Text that is no number to its end gives false.
bool ParseInteger(const QString& text, qint64& out)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    // A lone "$" leaves nothing and fails the test below; a lone "0x" is too short for the prefix
    // test and fails as a decimal number.
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s.remove(0, 1);
    } else if (s.size() > 2 && (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))) {
        base = 16;
        s.remove(0, 2);
    }
    if (s.isEmpty() || s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')))
        return false;
    bool ok = false;
    const qulonglong v = s.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (base == 16) {
        // Hexadecimal values are bit patterns: $FFFFFFFF is -1 for a 32-bit reader.
        out = negative ? -qint64(v) : qint64(v);
        return true;
    }
    // The negative range reaches one further: 9223372036854775808 passes only with a minus sign.
    if (v > qulonglong(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0))
        return false;
    // Negated while still unsigned, since the lowest qint64 has no positive counterpart to negate.
    out = negative ? qint64(0 - v) : qint64(v);
    return true;
}

}  // namespace

// Needed whenever entries were added without touching the index. With "a=1" at 0 and "a=2" at 1,
// the walk stores 1 first and then replaces it with 0. Comments and tombstones get no index entry,
// so look-ups cannot reach them.
void IniFile::Section::Reindex()
{
    index.clear();
    index.reserve(qsizetype(entries.size()));
    // Walk backwards so the first entry of a repeated key wins.
    hasDuplicates = false;
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        const Entry& e = entries[size_t(i)];
        if (e.kind == Entry::Comment || e.kind == Entry::Deleted)
            continue;
        const QString folded = Fold(e.key);
        hasDuplicates |= index.contains(folded);
        index.insert(folded, i);
    }
}

IniFile::IniFile(const QString& fileName, IniEncoding noBomEncoding) { Load(fileName, noBomEncoding); }

// A missing file counts as success, a file that cannot be opened does not; LoadedFromDisk tells a
// missing file from one that was read.
bool IniFile::Load(const QString& fileName, IniEncoding noBomEncoding)
{
    Clear();
    m_fileName = fileName;
    m_loadedFromDisk = false;
    QFile file(fileName);
    if (!file.exists()) {
        // Utf8OrAnsi is a question to the bytes; with no bytes to ask it settles on UTF-8, so
        // m_encoding holds an encoding that can be written.
        m_encoding = noBomEncoding == IniEncoding::Utf8OrAnsi ? IniEncoding::Utf8 : noBomEncoding;
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_encoding = noBomEncoding == IniEncoding::Utf8OrAnsi ? IniEncoding::Utf8 : noBomEncoding;
        return false;
    }
    LoadFromBytes(file.readAll(), noBomEncoding);
    m_loadedFromDisk = true;
    return true;
}

// A byte-order mark overrules noBomEncoding. The mark is cut off before decoding, as it would
// otherwise become part of the first line; ToBytes puts it back.
void IniFile::LoadFromBytes(const QByteArray& bytes, IniEncoding noBomEncoding)
{
    Clear();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = IniEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = IniEncoding::Utf16LE;
        QStringDecoder dec(QStringConverter::Utf16LE);
        text = dec.decode(QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        m_encoding = IniEncoding::Utf16BE;
        QStringDecoder dec(QStringConverter::Utf16BE);
        text = dec.decode(QByteArrayView(bytes).sliced(2));
    } else {
        // The answer found here is also what ToBytes will write, so a file keeps its encoding over
        // a load and a save.
        IniEncoding enc = noBomEncoding;
        if (enc == IniEncoding::Utf8OrAnsi)
            enc = IsUtf8WithNonAscii(bytes) ? IniEncoding::Utf8 : IniEncoding::Ansi;
        if (enc == IniEncoding::Utf16LE || enc == IniEncoding::Utf16BE) {
            QStringDecoder dec(enc == IniEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
            text = dec.decode(bytes);
        } else if (enc == IniEncoding::Ansi) {
            text = FromAnsiBytes(bytes);
        } else {
            text = QString::fromUtf8(bytes);
        }
        m_encoding = enc;
    }
    ParseText(text);
    m_modified = false;
}

// An element that itself holds line breaks is parsed as several lines. File name and encoding stay
// as they were, and Modified is false afterwards although nothing was written.
void IniFile::SetStrings(const QStringList& lines)
{
    Clear();
    ParseText(lines.join(QLatin1Char('\n')));
    m_modified = false;
}

void IniFile::ParseText(const QString& text)
{
    // Points into m_sections, which may move when a section is added; it is therefore set anew at
    // each header and not kept beyond this function.
    Section* current = nullptr;
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Runs once more at start == n for a last line without a line break; after that start is n + 1
    // and the loop ends.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && data[end] != QLatin1Char('\n') && data[end] != QLatin1Char('\r'))
            ++end;
        const QString line = TrimIni(QStringView(data + start, end - start));
        start = end + 1;  // empty lines are dropped, so CR LF needs no pairing

        if (line.isEmpty())
            continue;
        // Tested after trimming, so an indented comment counts too and loses its indent. It
        // belongs to the section above it and goes when that section is erased.
        if (line.startsWith(QLatin1Char(';'))) {
            Entry e;
            e.kind = Entry::Comment;
            e.value = line;
            if (current)
                current->entries.push_back(std::move(e));
            else
                m_preamble.push_back(std::move(e));
            continue;
        }
        // The "]" must end the line: "[a] x" is no header and becomes an entry without "=".
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = TrimIni(QStringView(line).mid(1, line.size() - 2));
            // A name met again continues the earlier section, so its entries join that one at the
            // end and the second header is not written back.
            current = FindSection(name);
            if (!current)
                current = &AddSection(name);
            continue;
        }
        if (!current)
            continue;  // entries before any section belong nowhere
        Entry e;
        // "a=b=c" gives key "a" and value "b=c"; "=x" gives an empty key.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            e.key = TrimIni(QStringView(line).left(eq));
            e.value = TrimIni(QStringView(line).mid(eq + 1));
        } else {
            e.key = line;
            e.kind = Entry::Bare;
        }
        current->entries.push_back(std::move(e));
    }
    // Entries were appended without indexing; until this runs FindEntry would not see them.
    for (Section& s : m_sections)
        s.Reindex();
}

QStringList IniFile::GetStrings() const
{
    QStringList lines;
    for (const Entry& e : m_preamble)
        lines << e.value;
    for (const Section& s : m_sections) {
        lines << QLatin1Char('[') + s.name + QLatin1Char(']');
        for (const Entry& e : s.entries) {
            switch (e.kind) {
            case Entry::Pair: lines << e.key + QLatin1Char('=') + e.value; break;
            case Entry::Bare: lines << e.key; break;
            case Entry::Comment: lines << e.value; break;
            case Entry::Deleted: break;
            }
        }
        // The parser drops this empty line again, so repeated loading and saving adds none.
        lines << QString();
    }
    return lines;
}

QByteArray IniFile::ToBytes() const
{
    // Two characters more per line for CR LF let the text grow without moving.
    QString text;
    const QStringList lines = GetStrings();
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    text.reserve(total);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    switch (m_encoding) {
    case IniEncoding::Ansi:
        return ToAnsiBytes(text);
    case IniEncoding::Utf8:
    case IniEncoding::Utf8OrAnsi:
        return text.toUtf8();
    case IniEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case IniEncoding::Utf16LE: {
        // The encoder writes no byte-order mark unless told to, hence the two bytes in front.
        QStringEncoder enc(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(enc.encode(text));
    }
    case IniEncoding::Utf16BE: {
        QStringEncoder enc(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(enc.encode(text));
    }
    }
    return {};
}

// Marks the object as modified only on a real change, as the same text then gives other bytes.
void IniFile::SetEncoding(IniEncoding encoding)
{
    if (encoding == IniEncoding::Utf8OrAnsi)
        encoding = IniEncoding::Utf8;
    if (encoding != m_encoding)
        m_modified = true;
    m_encoding = encoding;
}

// The pointer holds only until a section is added or erased.
const IniFile::Section* IniFile::FindSection(const QString& name) const
{
    auto it = m_sectionIndex.constFind(Fold(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(it.value())];
}

IniFile::Section* IniFile::FindSection(const QString& name)
{
    auto it = m_sectionIndex.constFind(Fold(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(it.value())];
}

// Call it only after FindSection found nothing: a second section of the same folded name would
// take over the index entry and hide the first.
IniFile::Section& IniFile::AddSection(const QString& name)
{
    m_sections.push_back(Section{name, {}, {}});
    m_sectionIndex.insert(Fold(name), int(m_sections.size()) - 1);
    return m_sections.back();
}

// Erasing position 1 of three moves the last section from 2 to 1, so the stored positions are
// counted anew.
void IniFile::RebuildSectionIndex()
{
    m_sectionIndex.clear();
    for (int i = 0; i < int(m_sections.size()); ++i)
        m_sectionIndex.insert(Fold(m_sections[size_t(i)].name), i);
}

const IniFile::Entry* IniFile::FindEntry(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    auto it = s->index.constFind(Fold(key));
    return it == s->index.constEnd() ? nullptr : &s->entries[size_t(it.value())];
}

bool IniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindEntry(section, key) != nullptr;
}

// The default stands for a missing key only: "key=" and a line without "=" both give an empty
// text.
QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Entry* e = FindEntry(section, key);
    if (!e)
        return defaultValue;
    return e->kind == Entry::Pair ? e->value : QString();
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Entry* e = FindEntry(section, key);
    qint64 v = 0;
    if (!e || !ParseInteger(e->value, v))
        return defaultValue;
    // "$FFFFFFFF" and the like are 32-bit patterns.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return int(v);
    // Takes "$80000000" to "$FFFFFFFF" as negative numbers: "$FFFFFFFF" parses as 4294967295 and
    // becomes -1. The same number in decimal is out of range and gives the default.
    if (v > 0 && v <= qint64(0xFFFFFFFFLL) && (e->value.contains(QLatin1Char('$')) || e->value.contains(QLatin1Char('x'), Qt::CaseInsensitive)))
        return int(quint32(v));
    return defaultValue;
}

// No 32-bit reading here: "$FFFFFFFF" stays 4294967295, where ReadInteger gives -1.
qint64 IniFile::ReadInt64(const QString& section, const QString& key, qint64 defaultValue) const
{
    const Entry* e = FindEntry(section, key);
    qint64 v = 0;
    if (!e || !ParseInteger(e->value, v))
        return defaultValue;
    return v;
}

// Words are not understood: "true" is no integer and gives the default.
bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    const Entry* e = FindEntry(section, key);
    if (!e)
        return defaultValue;
    QString s = e->value;
    // "1,5" reads as 1.5 under any system locale; "1,234.5" turns into "1.234.5" and gives the
    // default.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok ? v : defaultValue;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Breaks become blanks before the trimming, so a break at either end disappears altogether.
    const QString k = TrimIni(OneLine(key));
    const QString v = TrimIni(OneLine(value));
    Section* s = FindSection(section);
    if (!s)
        s = &AddSection(TrimIni(OneLine(section)));
    auto it = s->index.constFind(Fold(k));
    if (it != s->index.constEnd()) {
        Entry& e = s->entries[size_t(it.value())];
        // Writing the value already there leaves Modified alone. Otherwise the entry keeps its
        // place and the spelling of its key, and a line without "=" becomes a pair.
        if (e.kind == Entry::Pair && e.value == v)
            return;
        e.kind = Entry::Pair;
        e.value = v;
    } else {
        // A key deleted earlier also lands here, at the section's end, since its tombstone is not
        // in the index.
        s->entries.push_back(Entry{k, v, Entry::Pair});
        s->index.insert(Fold(k), int(s->entries.size()) - 1);
    }
    m_modified = true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteInt64(const QString& section, const QString& key, qint64 value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    // Fifteen digits keep 0.1 as "0.1"; a third becomes 0.333333333333333 and does not come back
    // bit for bit.
    WriteString(section, key, QLocale::c().toString(value, 'g', 15));
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    names.reserve(qsizetype(m_sections.size()));
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

// Walks the entries, not the index, so a repeated key is listed each time it occurs, while
// ReadString knows only the first.
QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section)) {
        keys.reserve(qsizetype(s->entries.size()));
        for (const Entry& e : s->entries)
            if (e.kind == Entry::Pair || e.kind == Entry::Bare)
                keys << e.key;
    }
    return keys;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const Section* s = FindSection(section)) {
        lines.reserve(qsizetype(s->entries.size()));
        for (const Entry& e : s->entries) {
            if (e.kind == Entry::Pair)
                lines << e.key + QLatin1Char('=') + e.value;
            else if (e.kind == Entry::Bare)
                lines << e.key;
        }
    }
    return lines;
}

// "key" and "key=" look alike here; ReadSectionValues tells them apart.
QList<QPair<QString, QString>> IniFile::ReadSectionPairs(const QString& section) const
{
    QList<QPair<QString, QString>> pairs;
    if (const Section* s = FindSection(section)) {
        pairs.reserve(qsizetype(s->entries.size()));
        for (const Entry& e : s->entries)
            if (e.kind == Entry::Pair || e.kind == Entry::Bare)
                pairs.append({e.key, e.kind == Entry::Pair ? e.value : QString()});
    }
    return pairs;
}

// The section's comments go with it. An unknown name changes nothing, not even Modified.
void IniFile::EraseSection(const QString& section)
{
    auto it = m_sectionIndex.constFind(Fold(section));
    if (it == m_sectionIndex.constEnd())
        return;
    m_sections.erase(m_sections.begin() + it.value());
    RebuildSectionIndex();
    m_modified = true;
}

// Removes one entry per call: after "a=1" and "a=2" the first call makes 2 the value of "a". The
// entry must be marked Deleted before Reindex runs, or it would be indexed again.
void IniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return;
    auto it = s->index.constFind(Fold(key));
    if (it == s->index.constEnd())
        return;
    // A tombstone keeps the other entries' positions, so deleting stays cheap.
    s->entries[size_t(it.value())].kind = Entry::Deleted;
    s->index.erase(it);
    if (s->hasDuplicates)
        s->Reindex();  // a later entry of the same key comes forward
    m_modified = true;
}

// Keeps file name and encoding. Loading calls this too and lowers m_modified again once the new
// content is parsed.
void IniFile::Clear()
{
    if (!m_sections.empty() || !m_preamble.empty())
        m_modified = true;
    m_preamble.clear();
    m_sections.clear();
    m_sectionIndex.clear();
}

// Writes whether or not Modified is set; callers who want to spare the disk ask first.
bool IniFile::UpdateFile()
{
    if (m_fileName.isEmpty())
        return true;
    // Unbuffered: a buffered save file can commit a cut file after a failed
    // flush; this way a failed write is seen here and the old file stays.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = ToBytes();
    // A short write counts as failure, and cancelling keeps the partial file from replacing the
    // old one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // Reached only after the commit, so a failed attempt leaves Modified as it was and can be
    // repeated.
    m_modified = false;
    m_loadedFromDisk = true;
    return true;
}

}  // namespace wzk
