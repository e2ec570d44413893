/*
 * Turns UTF-16 text into eight-bit bytes and back for a numbered code page. A number is resolved
 * once to a converter kept for the life of the program in a mutex-guarded cache; single-byte pages
 * answer from tables, the others go through Qt. The ANSI functions reach their converter through
 * an atomic pointer and need the lock only when that is unset or belongs to another number. On top
 * of this sit the stored-text functions, which choose between ANSI and UTF-8 by a round trip and a
 * byte test, and the readers for language sections and JPEG comments.
 */
#include "base/Encoding.h"

#include "base/IniFile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <atomic>
#include <memory>
#include <vector>

namespace wzk {

namespace {

// One converter per code page.  Single-byte code pages become two tables;
// the others keep their ICU name and convert through Qt each time.
struct CodePageCodec {
    int codePage = 0;
    QByteArray name;
    bool singleByte = false;
    bool asciiCompatible = false;
    char16_t decode[256] = {};
    // The offset of 1 keeps byte 0 apart from an unmapped unit: "A" at byte 65 is stored as 66,
    // U+0000 at byte 0 as 1.
    std::vector<quint16> encode;  // unit -> byte + 1; 0 when unmapped

    QString Decode(const QByteArray& bytes) const;
    QByteArray Encode(const QString& text) const;
    bool EncodeUnit(char32_t ucs, QByteArray& out) const;
};

// Pages listed here must not get tables, since one character may take several bytes. The count of
// 256 decoded units in BuildCodec is a second guard.
bool IsMultiByteCodePage(int cp)
{
    switch (cp) {
    case 932: case 936: case 949: case 950: case 1361: case 20932: case 51932: case 51949:
    case 54936: case 52936: case 50220: case 50221: case 50222: case 50225: case 50227:
    case 65000: case 65001: case 1200: case 1201: case 12000: case 12001:
        return true;
    default:
        return false;
    }
}

// The order matters: BuildCodec takes the first name Qt has a converter for. Page 850 is tried as
// IBM850, then cp850; 28605 becomes ISO-8859-15 (28605 - 28590).
QList<QByteArray> CandidateNames(int cp)
{
    switch (cp) {
    case 10000: return {"macintosh"};
    case 20127: return {"US-ASCII"};
    case 932: return {"windows-31j", "Shift_JIS"};
    case 936: return {"GBK", "windows-936"};
    case 949: return {"windows-949", "EUC-KR"};
    case 950: return {"Big5", "windows-950"};
    case 54936: return {"GB18030"};
    case 20866: return {"KOI8-R"};
    case 21866: return {"KOI8-U"};
    case 65001: return {"UTF-8"};
    default: break;
    }
    if (cp >= 28591 && cp <= 28605)
        return {"ISO-8859-" + QByteArray::number(cp - 28590)};
    if (cp < 1000)
        return {"IBM" + QByteArray::number(cp), "cp" + QByteArray::number(cp)};
    return {"windows-" + QByteArray::number(cp), "cp" + QByteArray::number(cp),
            "ibm-" + QByteArray::number(cp)};
}

std::unique_ptr<CodePageCodec> BuildCodec(int cp)
{
    if (cp <= 0)
        return nullptr;
    for (const QByteArray& name : CandidateNames(cp)) {
        QStringDecoder probe(name.constData());
        if (!probe.isValid())
            continue;
        auto codec = std::make_unique<CodePageCodec>();
        codec->codePage = cp;
        codec->name = name;
        if (!IsMultiByteCodePage(cp)) {
            QByteArray all(256, '\0');
            for (int i = 0; i < 256; ++i)
                all[i] = char(i);
            // Each byte value sits at its own index, so with one unit per byte decoded.at(i) is
            // the character of byte i. Another length breaks that match, and the codec then keeps
            // converting through Qt.
            const QString decoded = QStringDecoder(name.constData()).decode(all);
            if (decoded.size() == 256) {
                codec->singleByte = true;
                codec->encode.assign(0x10000, 0);
                codec->asciiCompatible = true;
                for (int i = 0; i < 256; ++i) {
                    const char16_t u = decoded.at(i).unicode();
                    codec->decode[i] = u;
                    if (i < 128 && u != char16_t(i))
                        codec->asciiCompatible = false;
                    // U+FFFD marks a byte without a character and must not become encodable. When
                    // two bytes decode to the same character, the lower byte wins.
                    if (u != 0xFFFD && codec->encode[u] == 0)
                        codec->encode[u] = quint16(i + 1);
                }
            }
        }
        return codec;
    }
    return nullptr;
}

// Guards the map only: a codec is not changed after its insertion, so its pointer is used without
// the lock.
QMutex g_codecMutex;
QHash<int, CodePageCodec*> g_codecs;  // lives as long as the program
std::atomic<const CodePageCodec*> g_ansi{nullptr};
std::atomic<int> g_ansiCodePage{1252};

// The lock is held while building, so two threads cannot build the same page twice. An unknown
// page is stored as null, which spares later calls the search through the names.
const CodePageCodec* Codec(int cp)
{
    QMutexLocker lock(&g_codecMutex);
    auto it = g_codecs.constFind(cp);
    if (it != g_codecs.constEnd())
        return it.value();
    CodePageCodec* codec = BuildCodec(cp).release();
    g_codecs.insert(cp, codec);
    return codec;
}

const CodePageCodec* AnsiCodec()
{
    const CodePageCodec* codec = g_ansi.load(std::memory_order_acquire);
    // A pointer left from the previous setting has another number and is looked up again. The
    // acquire load pairs with the release stores, so a thread that sees the pointer also sees the
    // filled tables.
    if (codec && codec->codePage == g_ansiCodePage.load(std::memory_order_relaxed))
        return codec;
    codec = Codec(g_ansiCodePage.load());
    if (!codec)
        codec = Codec(1252);
    g_ansi.store(codec, std::memory_order_release);
    return codec;
}

// Windows' best fit gives a plain letter for many accented ones; the base
// letter of the canonical decomposition comes close to it.
char32_t BestFit(char32_t ucs)
{
    // Stroked letters and the dotless i have no decomposition, so the code below could not find
    // their base letter.
    switch (ucs) {
    case 0x0141: return U'L';
    case 0x0142: return U'l';
    case 0x0110: return U'D';
    case 0x0111: return U'd';
    case 0x0126: return U'H';
    case 0x0127: return U'h';
    case 0x0131: return U'i';
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return U'\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return U'"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return U'-';
    case 0x00A0: case 0x2002: case 0x2003: case 0x2009: return U' ';
    default: break;
    }
    if (ucs < 0x10000) {
        // The compatibility form splits more than accents: U+00E9 gives "e" and its accent, the
        // ligature U+FB01 gives "fi", of which only the "f" is kept. A first unit outside ASCII is
        // refused and ends as "?".
        const QString decomposed = QString(QChar(char16_t(ucs))).normalized(QString::NormalizationForm_KD);
        if (!decomposed.isEmpty() && decomposed.at(0).unicode() != ucs && decomposed.at(0).unicode() < 0x80)
            return decomposed.at(0).unicode();
    }
    return U'?';
}

bool CodePageCodec::EncodeUnit(char32_t ucs, QByteArray& out) const
{
    if (singleByte) {
        if (ucs < 0x10000 && (encode[ucs] != 0)) {
            out.append(char(encode[ucs] - 1));
            return true;
        }
        return false;
    }
    QStringEncoder enc(name.constData(), QStringConverter::Flag::Stateless);
    const QString s = QString::fromUcs4(&ucs, 1);
    const QByteArray b = enc.encode(s);
    if (enc.hasError() || b.isEmpty())
        return false;
    out.append(b);
    return true;
}

QByteArray CodePageCodec::Encode(const QString& text) const
{
    if (singleByte) {
        // Each step writes one byte for one or two units, so the text length is enough room; the
        // truncation drops what surrogate pairs leave over.
        QByteArray out(text.size(), Qt::Uninitialized);
        char* dst = out.data();
        const char16_t* src = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype n = text.size();
        qsizetype w = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = src[i];
            const quint16 b = encode[u];
            if (b != 0) {
                dst[w++] = char(b - 1);
                continue;
            }
            char32_t ucs = u;
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]))
                ucs = QChar::surrogateToUcs4(u, src[++i]);
            // Under 1252, U+0142 has no byte, fits to "l" and is written as 0x6C; a surrogate pair
            // gives a single "?".
            const char32_t fit = BestFit(ucs);
            const quint16 fb = fit < 0x10000 ? encode[fit] : 0;
            dst[w++] = fb ? char(fb - 1) : '?';
        }
        out.truncate(w);
        return out;
    }
    QStringEncoder enc(name.constData(), QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(text);
    if (!enc.hasError())
        return out;
    // Slow path: character by character, with best fit for the missing ones.
    out.clear();
    const QList<uint> ucs = text.toUcs4();
    for (uint c : ucs) {
        if (EncodeUnit(c, out))
            continue;
        if (!EncodeUnit(BestFit(c), out))
            out.append('?');
    }
    return out;
}

QString CodePageCodec::Decode(const QByteArray& bytes) const
{
    if (singleByte) {
        QString out(bytes.size(), Qt::Uninitialized);
        char16_t* dst = reinterpret_cast<char16_t*>(out.data());
        const uchar* src = reinterpret_cast<const uchar*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            dst[i] = decode[src[i]];
        return out;
    }
    QStringDecoder dec(name.constData(), QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

bool IsAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool IsAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

void SetAnsiCodePage(int codePage)
{
    if (!Codec(codePage))
        codePage = 1252;
    g_ansiCodePage.store(codePage);
    g_ansi.store(Codec(codePage), std::memory_order_release);
}

int AnsiCodePage() { return g_ansiCodePage.load(); }

QByteArray CodePageName(int codePage)
{
    const CodePageCodec* codec = Codec(codePage);
    return codec ? codec->name : QByteArray();
}

bool IsKnownCodePage(int codePage) { return Codec(codePage) != nullptr; }

// The table belongs to the cached codec, so the pointer stays valid until the program ends and
// must not be freed.
const char16_t* SingleByteCodePageTable(int codePage)
{
    const CodePageCodec* codec = Codec(codePage);
    return (codec && codec->singleByte) ? codec->decode : nullptr;
}

namespace {
std::atomic<int> g_oemCodePage{850};
}

void SetOemCodePage(int codePage) { g_oemCodePage.store(IsKnownCodePage(codePage) ? codePage : 850); }

int OemCodePage() { return g_oemCodePage.load(); }

// An unknown page gives empty bytes just as an empty text does; IsKnownCodePage tells the two
// apart.
QByteArray EncodeCodePage(const QString& text, int codePage)
{
    const CodePageCodec* codec = Codec(codePage);
    return codec ? codec->Encode(text) : QByteArray();
}

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    const CodePageCodec* codec = Codec(codePage);
    return codec ? codec->Decode(bytes) : QString();
}

QByteArray ToAnsiBytes(const QString& text)
{
    const CodePageCodec* codec = AnsiCodec();
    if (codec->asciiCompatible && IsAscii(text))
        return text.toLatin1();
    return codec->Encode(text);
}

QString FromAnsiBytes(const QByteArray& bytes)
{
    const CodePageCodec* codec = AnsiCodec();
    if (codec->asciiCompatible && IsAscii(bytes))
        return QString::fromLatin1(bytes);
    return codec->Decode(bytes);
}

bool IsUtf8WithNonAscii(const QByteArray& bytes)
{
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    bool high = false;
    qsizetype i = 0;
    // The bound is checked before the byte is read, so a sequence cut off at the end fails instead
    // of reading past it.
    auto cont = [&](qsizetype at, uchar lo, uchar hi) { return at < n && p[at] >= lo && p[at] <= hi; };
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        high = true;
        // C0 and C1 are left out because they could only start overlong forms. The narrower
        // second-byte ranges below serve the same end: from A0 after E0 (U+0800 up) and from 90
        // after F0 (U+10000 up). After F4 the limit 8F stops at U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF) {
            if (!cont(i + 1, 0x80, 0xBF)) return false;
            i += 2;
        } else if (b == 0xE0) {
            if (!cont(i + 1, 0xA0, 0xBF) || !cont(i + 2, 0x80, 0xBF)) return false;
            i += 3;
        } else if (b >= 0xE1 && b <= 0xEF) {
            if (!cont(i + 1, 0x80, 0xBF) || !cont(i + 2, 0x80, 0xBF)) return false;
            i += 3;
        } else if (b == 0xF0) {
            if (!cont(i + 1, 0x90, 0xBF) || !cont(i + 2, 0x80, 0xBF) || !cont(i + 3, 0x80, 0xBF)) return false;
            i += 4;
        } else if (b >= 0xF1 && b <= 0xF3) {
            if (!cont(i + 1, 0x80, 0xBF) || !cont(i + 2, 0x80, 0xBF) || !cont(i + 3, 0x80, 0xBF)) return false;
            i += 4;
        } else if (b == 0xF4) {
            if (!cont(i + 1, 0x80, 0x8F) || !cont(i + 2, 0x80, 0xBF) || !cont(i + 3, 0x80, 0xBF)) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return high;
}

QByteArray EncodeAnsiOrUtf8(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (IsAscii(text) && AnsiCodec()->asciiCompatible)
        return text.toLatin1();
    const QByteArray ansi = ToAnsiBytes(text);
    // Both tests are needed. The round trip rejects best-fit letters and "?"; the byte test
    // rejects ANSI bytes the decoder would take for UTF-8. Under 1252, U+00E4 is stored as E4, but
    // the text U+00C3 U+00A4 would be C3 A4, the UTF-8 form of U+00E4, and is therefore stored as
    // C3 83 C2 A4.
    if (FromAnsiBytes(ansi) == text && !IsUtf8WithNonAscii(ansi))
        return ansi;
    return text.toUtf8();
}

QByteArray EncodeAnsiOrUtf8Text(const QString& text) { return EncodeAnsiOrUtf8(text); }

QString DecodeAnsiOrUtf8(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (IsUtf8WithNonAscii(bytes))
        return QString::fromUtf8(bytes);
    return FromAnsiBytes(bytes);
}

QString DecodeAnsiOrUtf8CStr(const char* bytes)
{
    if (!bytes)
        return {};
    return DecodeAnsiOrUtf8(QByteArray(bytes));
}

// Under 1252, U+00C3 U+00A4 becomes the bytes C3 A4 and comes back as U+00E4. Bytes that fail the
// UTF-8 test give the ANSI round trip, in which characters the page lacks are replaced.
QString RepairUtf8Text(const QString& text) { return DecodeAnsiOrUtf8(ToAnsiBytes(text)); }

QByteArray TextToBytes(const QString& text, bool utf8) { return utf8 ? text.toUtf8() : ToAnsiBytes(text); }

bool NeedsUnicode(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (IsAscii(text) && AnsiCodec()->asciiCompatible)
        return false;
    // A replaced character shows up as a difference: U+0141 returns as "L" under 1252, so the
    // answer is true.
    return FromAnsiBytes(ToAnsiBytes(text)) != text;
}

QString Utf8BytesToText(const QString& text, bool isUtf8Bytes)
{
    if (!isUtf8Bytes)
        return text;
    if (IsAscii(text) && AnsiCodec()->asciiCompatible)
        return text;
    return QString::fromUtf8(ToAnsiBytes(text));
}

QString DecodeInCodePage(const QString& text, int codePage)
{
    const CodePageCodec* codec = Codec(codePage);
    if (!codec)
        return {};
    // The characters stand for ANSI bytes and are only read anew: with ANSI 1252 and page 1251,
    // U+00E4 gives byte E4 and then U+0434.
    QByteArray bytes = ToAnsiBytes(text);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QString result = codec->Decode(bytes);
    if (result.size() > text.size())
        return {};
    return result;
}

QString RecodeUtf8Text(const QByteArray& utf8, int codePage)
{
    if (utf8.isEmpty())
        return {};
    const QString decoded = QString::fromUtf8(utf8);
    // An unknown code page would turn every field empty; keep the UTF-8 text.
    if (!IsKnownCodePage(codePage))
        return decoded;
    return DecodeInCodePage(decoded, codePage);
}

bool HasAnsiUmlauts(const QByteArray& bytes)
{
    // The values below are the places of the letters in 1252 and may mean others elsewhere. The
    // bytes must already be known as ANSI, since the search looks at single values.
    if (bytes.isEmpty() || AnsiCodePage() != 1252)
        return false;
    for (char c : {'\xE4', '\xF6', '\xFC', '\xC4', '\xD6', '\xDC', '\xDF'})
        if (bytes.contains(c))
            return true;
    return false;
}

void ReadLanguageSection(const IniFile* languageFile, const IniFile* fallbackFile,
                         const QString& section, QStringList& target)
{
    if (!languageFile)
        return;
    const QStringList lines = languageFile->ReadSectionValues(section);
    for (const QString& line : lines) {
        // True when the first "=" is also the last character: "Name=" is completed, "A=B=" is not.
        // An empty line needs its own test, because indexOf gives -1 and size() - 1 is -1 too.
        if (fallbackFile && !line.isEmpty() && line.indexOf(QLatin1Char('=')) == line.size() - 1) {
            const QString key = line.left(line.size() - 1);
            const QString value = fallbackFile->ReadString(section, key, QString());
            target << Utf8BytesToText(line + value, fallbackFile->ReadAsSingleByte());
        } else {
            target << Utf8BytesToText(line, languageFile->ReadAsSingleByte());
        }
    }
}

QString ReadJpegComment(const QString& fileName)
{
    // Only the segment headers before the picture data are read, with seeks
    // over the segments between: a picture of gigabytes costs a few reads.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray start = file.read(2);
    if (start.size() < 2 || uchar(start[0]) != 0xFF || uchar(start[1]) != 0xD8)
        return {};
    for (;;) {
        const QByteArray head = file.read(4);
        if (head.size() < 4 || uchar(head[0]) != 0xFF || uchar(head[1]) == 0xDA)
            break;
        // Big-endian, and counting its own two bytes: 00 10 is 16, leaving a body of 14. Less than
        // 2 would make the body negative.
        const int length = (uchar(head[2]) << 8) | uchar(head[3]);
        if (length < 2)
            break;
        const qint64 body = length - 2;
        if (uchar(head[1]) == 0xFE)
            return FromAnsiBytes(file.read(body));  // what there is of it, when cut
        // A seek past the end of a cut file is caught by the next header read, which comes back
        // short.
        if (!file.seek(file.pos() + body))
            break;
    }
    return {};
}

}  // namespace wzk
