/*
 * Turns the bytes of a CSV person table into lines and column names, and turns fields back into
 * lines and bytes. Opening a file fixes the encoding from its first bytes; the separators must be
 * set before lines are read, because they decide where a quote may open a field. Byte files and
 * wide files have separate loops that keep the same quoting rule and return raw lines with the
 * quotes still in place. The free functions choose the separator from the header, judge and number
 * its names, and build output lines. The separator override and the key-name flag are program-wide
 * state.
 */
#include "fileio/CsvFormat.h"

#include "base/Encoding.h"
#include "base/Numbers.h"
#include "core/TagInfo.h"
#include "fileio/ReaderText.h"

#include <QLocale>

namespace wzk {

bool CsvKeysAsHashRefn = true;

namespace {

// Null means no override; the locale is then asked at the time of the call.
QChar g_listSeparator;

// Two equal characters are no pair, so LF LF ends two lines, the second of them empty.
bool IsLineBreakPair(int first, int second)
{
    return (first == '\n' && second == '\r') || (first == '\r' && second == '\n');
}

struct FieldFragment {
    const char16_t* fragment = nullptr;
    int id;
};

// Tested in this order; the first fragment the name contains decides.
const FieldFragment kFieldFragments[] = {
    {u"MARR.SPOU.NAME", 111}, {u"MARR.SPOU.REFN", 154}, {u"MARR.DATE", 109}, {u"MARR.PLAC", 110},
    {u"FATH.NAME", 106},      {u"FATH.REFN", 151},      {u"FATH.#REFN", 151}, {u"MOTH.NAME", 107},
    {u"MOTH.REFN", 152},      {u"MOTH.#REFN", 152},     {u"BIRT.DATE", 103}, {u"BIRT.PLAC", 104},
    {u"CHR.DATE", 116},       {u"CHR.ADDR", 117},       {u"CHR.PLAC", 118},  {u"CONF.DATE", 120},
    {u"CONF.ADDR", 121},      {u"CONF.PLAC", 122},      {u"DEAT.DATE", 113}, {u"DEAT.PLAC", 114},
    {u"BURI.DATE", 123},      {u"BURI.PLAC", 124},      {u"REFN", 171},      {u"NAME", 172},
    {u"SURN", 101},           {u"GIVN", 102},           {u"SEX", 125},       {u"OCCU", 105},
    {u"RELI", 115},           {u"GODP", 119},           {u"NOTE", 131},      {u"SOUR", 132},
    {u"OBJE.FILE", 161},      {u"OBJE.TITL", 162},      {u"_UID", 133},      {u"CHAN.DATE", 181},
};

}  // namespace

QChar CsvListSeparator()
{
    if (!g_listSeparator.isNull())
        return g_listSeparator;
    return QLocale::system().decimalPoint() == u"," ? QChar(u';') : QChar(u',');
}

void SetCsvListSeparator(QChar separator) { g_listSeparator = separator; }

QString CsvSeparatorCandidates()
{
    QString candidates;
    // First in the list, so it wins a tie in DetectCsvSeparator. Where it is ";" the string holds
    // ";" twice, which changes nothing because an equal count replaces no earlier winner.
    candidates += CsvListSeparator();
    candidates += u";,\t";
    return candidates;
}

// ---- reading lines ------------------------------------------------------------------

bool CsvLineReader::Open(const QString& fileName)
{
    if (!m_file.Open(fileName))
        return false;
    m_encoding = CsvEncoding::Bytes;
    const int b0 = m_file.GetByte();
    const int b1 = m_file.GetByte();
    const int b2 = m_file.GetByte();
    // In a file shorter than three bytes the missing ones come back negative and match no mark.
    // After a UTF-8 mark the position is already right; the other cases go back to the start and
    // skip two bytes when a UTF-16 mark was found.
    if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) {
        m_encoding = CsvEncoding::Utf8;
        return true;
    }
    m_file.Seek(0);
    if (b0 == 0xFF && b1 == 0xFE) {
        m_encoding = CsvEncoding::Utf16LE;
        m_file.Seek(2);
    } else if (b0 == 0xFE && b1 == 0xFF) {
        // A big-endian mark: reading it as little-endian from the third byte
        // would give nothing but wrong characters.
        m_encoding = CsvEncoding::Utf16BE;
        m_file.Seek(2);
    }
    return true;
}

void CsvLineReader::SetSeparators(QStringView separators)
{
    m_separators = separators.toString();
    std::fill(std::begin(m_isSeparatorByte), std::end(m_isSeparatorByte), false);
    for (QChar c : separators) {
        // The quote and the line breaks have their own branches in ReadByteLine, so the table
        // leaves them out.
        if (c == u'"' || c == u'\r' || c == u'\n')
            continue;
        if (c.unicode() < 0x80) {
            m_isSeparatorByte[c.unicode()] = true;
        } else {
            // A separator beyond ASCII enters the byte table if it is a single ANSI byte that
            // decodes back to itself; a substitute byte for an unencodable character would
            // otherwise pass as a separator. Wide files use m_separators instead.
            const QByteArray bytes = ToAnsiBytes(QString(c));
            if (bytes.size() == 1 && FromAnsiBytes(bytes) == QString(c))
                m_isSeparatorByte[static_cast<unsigned char>(bytes[0])] = true;
        }
    }
}

QString CsvLineReader::ReadLine()
{
    if (m_encoding == CsvEncoding::Utf16LE || m_encoding == CsvEncoding::Utf16BE)
        return ReadWideLine();
    return ReadByteLine();
}

QString CsvLineReader::ReadByteLine()
{
    QByteArray line;
    bool atFieldStart = true;
    bool inQuotes = false;
    const bool* isSeparator = m_isSeparatorByte;
    for (;;) {
        const qsizetype before = line.size();
        // ReadUntil copies the plain bytes and leaves the stop byte unread; GetByte below consumes
        // it. Bytes copied here mean that the field has begun, so a quote later in it is plain
        // text: in 5" pipe the quote opens nothing.
        const int stop = m_file.ReadUntil(line, -1, [isSeparator](unsigned char b) {
            return b == '"' || b == '\n' || b == '\r' || isSeparator[b];
        });
        if (line.size() > before)
            atFieldStart = false;
        if (stop < 0)
            break;  // the end of the file ends the line and any quotes
        m_file.GetByte();
        if (inQuotes) {
            if (stop == '"') {
                // A doubled quote is text, and both characters are kept because the line goes on
                // to the field splitter unparsed. A single one closes the quoting, and separators
                // and line breaks count again after it.
                if (m_file.PeekByte() == '"') {
                    m_file.GetByte();
                    line.append("\"\"");
                    continue;
                }
                inQuotes = false;
            }
            line.append(char(stop));
            continue;
        }
        if (stop == '"') {
            inQuotes = atFieldStart;
            atFieldStart = false;
            line.append('"');
            continue;
        }
        if (stop != '\n' && stop != '\r') {
            line.append(char(stop));
            atFieldStart = true;
            continue;
        }
        // Looks one byte ahead: the second half of CR LF or LF CR is swallowed, while any other
        // byte belongs to the next line and is given back.
        const int next = m_file.GetByte();
        if (next >= 0 && !IsLineBreakPair(stop, next))
            m_file.UngetByte();
        break;
    }
    if (m_encoding == CsvEncoding::Utf8)
        return QString::fromUtf8(line);
    return DecodeAnsiOrUtf8(line);
}

int CsvLineReader::ReadUnit()
{
    const int first = m_file.GetByte();
    if (first < 0)
        return -1;
    const int second = m_file.GetByte();
    if (second < 0)
        return -1;  // a lone last byte is no character
    return m_encoding == CsvEncoding::Utf16BE ? (first << 8) | second : first | (second << 8);
}

QString CsvLineReader::ReadWideLine()
{
    QString line;
    bool atFieldStart = true;
    bool inQuotes = false;
    for (;;) {
        const int unit = ReadUnit();
        if (unit < 0)
            break;
        const QChar c = QChar(char16_t(unit));
        if (inQuotes) {
            if (unit == '"') {
                const int next = ReadUnit();
                if (next == '"') {
                    line += u"\"\"";
                    continue;
                }
                // The unit read ahead was no second quote, so its two bytes go back and the quote
                // closes the field. At the end of the file there is nothing to give back.
                if (next >= 0)
                    m_file.UngetBytes(2);
                inQuotes = false;
            }
            line += c;
            continue;
        }
        if (unit == '"') {
            inQuotes = atFieldStart;
            atFieldStart = false;
            line += c;
            continue;
        }
        if (unit == '\n' || unit == '\r') {
            const int next = ReadUnit();
            if (next >= 0 && !IsLineBreakPair(unit, next))
                m_file.UngetBytes(2);
            break;
        }
        // Reached by plain characters outside quotes; quotes and line breaks were handled above. A
        // separator allows the next unit to open a quoted field.
        atFieldStart = m_separators.contains(c);
        line += c;
    }
    return line;
}

// ---- header and column names ------------------------------------------------------------

QChar DetectCsvSeparator(QStringView header, int* columns)
{
    QChar best;
    int bestCount = 0;
    for (QChar candidate : CsvSeparatorCandidates()) {
        const int count = CountCsvSeparators(header, candidate);
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    // Without any separator this gives 1, together with a null result.
    if (columns)
        *columns = bestCount + 1;
    return best;
}

bool IsCsvTagPathName(const QString& name)
{
    if (name.isEmpty() || name.endsWith(u'.'))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '?' ||
                        u == '_' || u == '.' || u == '#';
        if (!ok)
            return false;  // also every blank and line feed
    }
    if (name.contains(u'.') || name.startsWith(u'_'))
        return true;
    if (name == u"#REFN" || name == u"REFN" || name == u"GIVN" || name == u"SURN")
        return true;
    // TagInfo may be null; the name is then judged by its form alone.
    if (TagInfo && !TagInfo->IndiPropertyString(name).isEmpty())
        return true;
    // A tag as the program writes it (upper case, 3 to 31 characters): the
    // catalogue does not know every tag of imported data (HEAL, HIST), and
    // a table the program wrote must read back with them.
    if (name.size() < 3 || name.size() > 31 || !name.front().isUpper())
        return false;
    for (QChar c : name)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

QString CleanCsvColumnName(const QString& name)
{
    QString text = name;
    text.replace(u'\n', u' ');
    // One pass over the text: four blanks in a row become two, not one.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

// Matches anywhere in the name, so "BIRT.DATE.2" gives 103. The order of the table matters:
// "FATH.NAME" must be tested before "NAME", or a father column would get 172 instead of 106.
int CsvColumnFieldId(const QString& upperName)
{
    for (const FieldFragment& f : kFieldFragments)
        if (upperName.contains(QStringView(f.fragment)))
            return f.id;
    return 0;
}

void SplitCsvNumberedSuffix(const QString& name, QString& base, int& number)
{
    base = name;
    number = 1;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot + 1 >= name.size())
        return;
    const QString suffix = name.mid(dot + 1);
    bool ok = false;
    const int n = suffix.toInt(&ok);
    // toInt also accepts a sign, so the digits are tested as well. A number too large for int
    // fails too, and in both cases the name stays whole with number 1.
    if (!ok || !IsDigitsOnly(suffix))
        return;
    base = name.left(dot);
    number = n;
}

// ---- writing ----------------------------------------------------------------------------

void AppendCsvField(QString& line, QChar separator, bool first, const QString& text)
{
    if (!first)
        line += separator;
    // The separator is already written, so an empty field still keeps its column.
    if (text.isEmpty())
        return;
    line += u'"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            line += u"\"\"";
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            // CR LF counts as one break: a, CR, LF, b is written as a, CR, b. Without the skip the
            // LF would become a second CR.
            line += u'\r';
            ++i;
        } else if (c == u'\n') {
            line += u'\r';
        } else {
            line += c;
        }
    }
    line += u'"';
}

QByteArray EncodeCsvLine(const QString& line, bool unicode)
{
    if (!unicode)
        return EncodeAnsiOrUtf8(line);
    QByteArray bytes;
    // Two bytes per UTF-16 unit, low byte first whatever the byte order of the machine. No
    // byte-order mark is written here.
    bytes.resize(line.size() * 2);
    char* out = bytes.data();
    for (QChar c : line) {
        *out++ = char(c.unicode() & 0xFF);
        *out++ = char(c.unicode() >> 8);
    }
    return bytes;
}

}  // namespace wzk
