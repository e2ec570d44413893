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
    return QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex().toUpper());
}

QString AddUidChecksum(const QString& hex32)
{
    if (hex32.size() != 32)
        return hex32;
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
    return hex32 + QStringLiteral("%1%2")
                       .arg(sum % 256, 2, 16, QLatin1Char('0'))
                       .arg(weighted % 256, 2, 16, QLatin1Char('0'))
                       .toUpper();
}

int SexCodeFromGedcom(const QString& value)
{
    if (value.isEmpty())
        return 0;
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
