/*
 * Converts ANSEL and Macintosh bytes to UTF-16. ANSEL puts its marks before the letter and Unicode
 * puts them after it, so AnselToUnicode collects a run of marks, reads the letter behind it and
 * writes the composed character or the letter followed by its marks. The tables for this are built
 * once from the short lists below; the Macintosh conversions look up one character at a time. The
 * converters stop at the first zero and write no more units than they read, which lets the result
 * be allocated at input size and cut afterwards.
 */
#include "fileio/CharSets.h"

#include <array>
#include <cstring>

namespace wzk {

namespace {

// ---------------------------------------------------------------- ANSEL

struct SpacingEntry {
    unsigned char byte;
    char16_t ch;
};

// 0xA7 and 0xC0 follow the older assignments (modifier acute, ring above);
// both 0xC7 and 0xCF are the sharp s.
constexpr SpacingEntry kSpacing[] = {
    {0xA1, 0x0141}, {0xA2, 0x00D8}, {0xA3, 0x0110}, {0xA4, 0x00DE}, {0xA5, 0x00C6}, {0xA6, 0x0152},
    {0xA7, 0x02CA}, {0xA8, 0x00B7}, {0xA9, 0x266D}, {0xAA, 0x00AE}, {0xAB, 0x00B1}, {0xAC, 0x01A0},
    {0xAD, 0x01AF}, {0xAE, 0x02BC}, {0xB0, 0x02BB}, {0xB1, 0x0142}, {0xB2, 0x00F8}, {0xB3, 0x0111},
    {0xB4, 0x00FE}, {0xB5, 0x00E6}, {0xB6, 0x0153}, {0xB7, 0x02BA}, {0xB8, 0x0131}, {0xB9, 0x00A3},
    {0xBA, 0x00F0}, {0xBC, 0x01A1}, {0xBD, 0x01B0}, {0xC0, 0x02DA}, {0xC1, 0x2113}, {0xC2, 0x2117},
    {0xC3, 0x00A9}, {0xC4, 0x266F}, {0xC5, 0x00BF}, {0xC6, 0x00A1}, {0xC7, 0x00DF}, {0xC8, 0x20AC},
    {0xCF, 0x00DF},
};

// The letters limit what a single mark composes with. H is not listed for 0xE8, so that pair stays
// a letter and a mark although Unicode has a composed form.
struct DiacriticRow {
    unsigned char byte;
    char16_t mark;
    const char* letters = nullptr;  // letters that get a precomposed form
};

constexpr DiacriticRow kDiacritics[] = {
    {0xE0, 0x0309, "AEIOUYaeiouy"},
    {0xE1, 0x0300, "AEINOUWYaeinouwy"},
    {0xE2, 0x0301, "ACEGIKLMNOPRSUWYZacegiklmnoprsuwyz"},
    {0xE3, 0x0302, "ACEGHIJOSUWYZaceghijosuwyz"},
    {0xE4, 0x0303, "AEINOUVYaeinouvy"},
    {0xE5, 0x0304, "AEGIOUYaegiouy"},
    {0xE6, 0x0306, "AEGIOUaegiou"},
    {0xE7, 0x0307, "ABCDEFGHIMNOPRSTWXYZabcdefghmnoprstwxyz"},
    {0xE8, 0x0308, "AEIOUWYaeiouwy"},
    {0xE9, 0x030C, "ACDEGHIKNORSTUZacdeghiknorstuz"},
    {0xEA, 0x030A, "AUau"},
    {0xEB, 0xFE20, ""},
    {0xEC, 0xFE21, ""},
    {0xED, 0x0315, ""},
    {0xEE, 0x030B, "OUou"},
    {0xEF, 0x0310, ""},
    {0xF0, 0x0327, "CHSTchst"},
    {0xF1, 0x0328, "AEIUaeiu"},
    {0xF2, 0x0323, "ABDEHIKLMNORSTUVWYZabdehiklmnorstuvwyz"},
    {0xF3, 0x0324, "Uu"},
    {0xF4, 0x0325, "Aa"},
    {0xF5, 0x0333, ""},
    {0xF6, 0x0332, ""},
    {0xF7, 0x0326, "GKLNRSTgklnrst"},
    {0xF8, 0x031C, ""},
    {0xF9, 0x032E, "Hh"},
    {0xFA, 0xFE22, ""},
    {0xFB, 0xFE23, ""},
    {0xFE, 0x0313, ""},
};

struct AnselTables {
    // Both arrays are indexed by the byte itself, and 0 means that the byte has no entry.
    std::array<char16_t, 256> spacing{};
    std::array<char16_t, 256> mark{};
    // composed[b - 0xE0][letter]: the precomposed letter, 0 for none
    std::array<std::array<char16_t, 128>, 32> composed{};

    AnselTables()
    {
        for (const SpacingEntry& e : kSpacing)
            spacing[e.byte] = e.ch;
        for (const DiacriticRow& row : kDiacritics) {
            mark[row.byte] = row.mark;
            for (const char* p = row.letters; *p; ++p) {
                // Unicode order is letter first, then mark; normalising finds the composed letter,
                // so the list does not have to spell it out.
                const QString pair = QString(QChar(char16_t(*p))) + QChar(row.mark);
                const QString nfc = pair.normalized(QString::NormalizationForm_C);
                // A result of two units means that no composed form exists, and the entry stays 0.
                if (nfc.size() == 1)
                    composed[row.byte - 0xE0][uchar(*p)] = nfc.at(0).unicode();
            }
        }
        // Comma below stands for the cedilla on these letters (the older
        // Latvian and Romanian spellings); S and T keep their comma letters.
        auto& comma = composed[0xF7 - 0xE0];
        // Unicode composes these letters with the cedilla 0x0327 but not with the comma 0x0326, so
        // the loop above finds nothing for them and the values are set by hand.
        comma['G'] = 0x0122; comma['K'] = 0x0136; comma['L'] = 0x013B; comma['N'] = 0x0145; comma['R'] = 0x0156;
        comma['g'] = 0x0123; comma['k'] = 0x0137; comma['l'] = 0x013C; comma['n'] = 0x0146; comma['r'] = 0x0157;
        comma['S'] = 0x0218; comma['T'] = 0x021A; comma['s'] = 0x0219; comma['t'] = 0x021B;
    }
};

const AnselTables& Ansel()
{
    // Built at the first call and shared by all later ones; the language guarantees a single
    // initialisation even with several threads.
    static const AnselTables tables;
    return tables;
}

// A byte that stands alone: a spacing character where the table has one,
// else the character of the same code.
inline char16_t AnselBase(const AnselTables& t, unsigned char b)
{
    // Bytes without an entry keep their code, so 0xAF becomes U+00AF.
    if (b >= 0xA1 && b <= 0xCF && t.spacing[b])
        return t.spacing[b];
    return char16_t(b);
}

// ---------------------------------------------------------------- Macintosh

// Mac Roman, with the Icelandic letters at 0xA0 and 0xDB..0xE0 where files of
// the program's Macintosh users have them.
constexpr char16_t kMac[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 80
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 90
    0x00DD, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A0
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B0
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C0
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x00A4, 0x00D0, 0x00F0, 0x00DE, 0x00FE,  // D0
    0x00FD, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E0
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F0
};

}  // namespace

char16_t AnselCombiningMark(unsigned char b) { return Ansel().mark[b]; }

// Gives 0 for a byte without an entry, where AnselBase would fall back to the byte's own code.
char16_t AnselSpacingChar(unsigned char b) { return (b >= 0xA1 && b <= 0xCF) ? Ansel().spacing[b] : 0; }

// The buffer must hold as many units as there are bytes. The return value points behind the last
// unit written, and no terminator is added.
char16_t* AnselToUnicode(QByteArrayView bytes, char16_t* out)
{
    const AnselTables& t = Ansel();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype n = bytes.size();
    // The text ends at the first zero byte. An empty view is not searched, as its data pointer may
    // be null.
    if (const void* zero = n > 0 ? std::memchr(p, 0, size_t(n)) : nullptr)
        n = static_cast<const unsigned char*>(zero) - p;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        if (!IsAnselPrefixByte(b)) {
            *out++ = AnselBase(t, b);
            ++i;
            continue;
        }
        // A run of marks and the character they belong to.
        qsizetype j = i;
        // Looks ahead to the first byte that is not a mark; i stays on the first mark.
        while (j < n && IsAnselPrefixByte(p[j]))
            ++j;
        if (j == n) {
            // Marks that end the line stand for the characters of their codes.
            for (; i < n; ++i)
                *out++ = p[i];
            break;
        }
        const unsigned char base = p[j];
        // A single mark is answered from the table, without building and normalising a string.
        if (j == i + 1) {
            const char16_t mark = t.mark[b];
            // Both conditions keep the indexes in range: a byte with a mark is at least 0xE0, and
            // the rows have 128 letters. 0xE2 followed by "e" gives U+00E9.
            const char16_t composed = (mark && base < 0x80) ? t.composed[b - 0xE0][base] : 0;
            if (composed) {
                *out++ = composed;
            } else {
                *out++ = AnselBase(t, base);
                // Without a composed form the mark follows its letter, so 0xE2 0xB5 gives U+00E6
                // and U+0301.
                if (mark)
                    *out++ = mark;
            }
        } else {
            // Stacked marks: the letter first, the marks after it in their
            // order, composed as far as Unicode composes them.
            QString cluster(QChar(AnselBase(t, base)));
            // Marks are added in byte order, and bytes without a mark in the table are dropped.
            for (qsizetype k = i; k < j; ++k)
                if (t.mark[p[k]])
                    cluster += QChar(t.mark[p[k]]);
            // 0xE3 0xE2 and "a" become the letter, U+0302 and U+0301, which compose to the single
            // U+1EA5.
            cluster = cluster.normalized(QString::NormalizationForm_C);
            // The result never outgrows the bytes it came from.
            const qsizetype room = j + 1 - i;
            // The room is one unit for each mark and one for the letter. This limit keeps the
            // promise on which the buffer size rests.
            for (qsizetype k = 0; k < cluster.size() && k < room; ++k)
                *out++ = cluster.at(k).unicode();
        }
        // Continues behind the letter, which was consumed together with its marks.
        i = j + 1;
    }
    return out;
}

QString AnselToUnicode(QByteArrayView bytes)
{
    // The size is an upper limit, as composing shortens the text. The characters are uninitialised
    // until written, so the unused end has to be cut off.
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t* begin = reinterpret_cast<char16_t*>(result.data());
    char16_t* end = AnselToUnicode(bytes, begin);
    result.truncate(end - begin);
    return result;
}

QString AnselToUnicode(const char* bytes)
{
    // A null pointer gives an empty text and must be caught before strlen.
    if (!bytes)
        return {};
    return AnselToUnicode(QByteArrayView(bytes, qsizetype(std::strlen(bytes))));
}

char16_t MacByteToUnicode(unsigned char b) { return b < 0x80 ? char16_t(b) : kMac[b - 0x80]; }

QString MacBytesToUnicode(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype n = 0;
    // Each byte gives exactly one unit, so n counts both input and output.
    for (; n < bytes.size() && p[n]; ++n)
        out[n] = MacByteToUnicode(p[n]);
    result.truncate(n);
    return result;
}

// For Macintosh bytes that were widened to characters without conversion. Units above 0xFF cannot
// be such bytes and stay as they are. The call must be made only once on a text: U+0080 becomes
// U+00C4, and a second pass would turn that into U+0192.
QString MacTextToUnicode(const QString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype n = 0;
    for (; n < text.size() && in[n]; ++n)
        out[n] = in[n] <= 0xFF ? MacByteToUnicode(uchar(in[n])) : in[n];
    result.truncate(n);
    return result;
}

}  // namespace wzk
