/*
 * Makes person identifiers and converts sex codes, keeping no state between calls. NewGuidHex
 * supplies 32 digits and AddUidChecksum extends such a text to 36. The two sex functions work in
 * opposite directions but not without loss: a value starting with any other character than M or F
 * becomes code 3 and is written back as "U".
 */
#include "core/ListItems.h"

#include <QUuid>

namespace wzk {

namespace {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

}  // namespace

QString NewGuidHex()
{
    // The 16 bytes in the order data1, data2, data3 (each most significant
    // byte first) and data4 are exactly the RFC 4122 bytes.
    // Written digit by digit: a large import makes one per person.
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    const QUuid id = QUuid::createUuid();
    unsigned char bytes[16];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(id.data1 >> (24 - 8 * i));
    bytes[4] = static_cast<unsigned char>(id.data2 >> 8);
    bytes[5] = static_cast<unsigned char>(id.data2);
    bytes[6] = static_cast<unsigned char>(id.data3 >> 8);
    bytes[7] = static_cast<unsigned char>(id.data3);
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = id.data4[i];
    // The text starts without content, so the loop below must fill all 32 places, two digits for
    // each of the 16 bytes.
    QString out(32, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (int i = 0; i < 16; ++i) {
        d[2 * i] = digits[bytes[i] >> 4];
        d[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

QString AddUidChecksum(const QString& hex32)
{
    if (hex32.size() != 32)
        return hex32;
    // Sixteen bytes of 01 give the sum 16 (hex 10) and the weighted sum 16 + 15 + ... + 1 = 136
    // (hex 88), so "1088" is appended. The weighted sum is at most 255 * 136 = 34680 and can't
    // overflow.
    unsigned sum = 0;
    unsigned weighted = 0;
    for (int i = 0; i < 16; ++i) {
        const int hi = HexDigit(hex32[2 * i]);
        const int lo = HexDigit(hex32[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return hex32;
        const unsigned b = unsigned(hi * 16 + lo);
        sum += b;
        weighted += b * unsigned(16 - i);
    }
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString out;
    out.reserve(36);
    out += hex32;
    const unsigned a = sum % 256;
    const unsigned b = weighted % 256;
    const char16_t tail[4] = {digits[a >> 4], digits[a & 15], digits[b >> 4], digits[b & 15]};
    out.append(reinterpret_cast<const QChar*>(tail), 4);
    return out;
}

int SexCodeFromGedcom(const QString& value)
{
    if (value.isEmpty())
        return 0;
    // Only the first character decides: "Male" gives 1, but " M" with a leading blank gives 3.
    const char16_t c = value[0].unicode();
    if (c == 'M' || c == 'm')
        return 1;
    if (c == 'F' || c == 'f')
        return 2;
    return 3;
}

QString SexCodeToGedcom(int code)
{
    switch (code) {
    case 1: return QStringLiteral("M");
    case 2: return QStringLiteral("F");
    case 3: return QStringLiteral("U");
    default: return QString();
    }
}

}  // namespace wzk
