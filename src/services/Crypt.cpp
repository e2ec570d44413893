/*
 * Scrambles short texts into hexadecimal digits and reads them back. Both directions XOR the bytes
 * with the same key stream; SimpleEncrypt and SimpleDecrypt work on raw bytes, the _ko pair on
 * texts of one byte per character.
 */
#include "services/Crypt.h"

#include "services/TextFormat.h"

namespace wzk::Crypt {

namespace {

// Texts scrambled with one seed can only be read back with the same seed.
constexpr quint32 kSeed = 0x5A17C3E9u;
constexpr quint32 kMultiplier = 0x08088405u;

// The key stream restarts at every call, so scrambling is its own inverse.
void Scramble(QByteArray& bytes)
{
    quint32 state = kSeed;
    for (char& b : bytes) {
        // Relies on unsigned 32-bit wrap-around; a wider type would change the stream and make
        // existing texts unreadable.
        state = state * kMultiplier + 1u;
        // Scales the state to 255 steps by its high bits: 0x80000000 gives 127. The product needs
        // 64 bits.
        const quint32 k = quint32((quint64(state) * 255u) >> 32);  // 0..254
        b = char(quint8(b) ^ quint8(k));
    }
}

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

QByteArray HexToBytes(const QString& hex)
{
    const qsizetype count = hex.size() / 2;
    QByteArray bytes(count, '\0');
    for (qsizetype i = 0; i < count; ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        // Either digit may be the -1 of HexDigit. A valid pair such as "4a" gives 4 * 16 + 10 =
        // 74.
        if (hi < 0 || lo < 0)
            throw ConversionError(QStringLiteral("'%1' is not a valid hexadecimal number").arg(hex.mid(2 * i, 2)));
        bytes[i] = char(hi * 16 + lo);
    }
    return bytes;
}

QString BytesToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

}  // namespace

QString SimpleEncrypt(const QByteArray& utf8)
{
    QByteArray bytes = utf8;
    Scramble(bytes);
    return BytesToHex(bytes);
}

QByteArray SimpleDecrypt(const QString& hex)
{
    QByteArray bytes = HexToBytes(hex);
    Scramble(bytes);
    return bytes;
}

// Only the low byte of each character survives: U+20AC is kept as 0xAC and comes back as U+00AC.
QString SimpleEncrypt_ko(const QString& text)
{
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text[i].unicode() & 0xFF);
    Scramble(bytes);
    return BytesToHex(bytes);
}

QString SimpleDecrypt_ko(const QString& hex)
{
    QByteArray bytes = HexToBytes(hex);
    Scramble(bytes);
    QString text(bytes.size(), QChar());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(quint8(bytes[i]));
    return text;
}

}  // namespace wzk::Crypt
