#pragma once
// A symmetric scrambler for short public texts that the program keeps in its
// code in unreadable form (the update server's address).  It hides text from
// a casual look at the binary; it is no encryption and is never used for
// secrets: passwords and API keys are not stored through it.

#include <QByteArray>
#include <QString>

namespace wzk::Crypt {

// UTF-8 bytes -> upper-case hexadecimal text, two digits per byte.
QString SimpleEncrypt(const QByteArray& utf8);
// Hexadecimal text (either letter case) -> the bytes that were scrambled.
// A last single digit of an odd-length text is ignored; a pair that is not
// hexadecimal raises ConversionError.
QByteArray SimpleDecrypt(const QString& hex);

// The same on UTF-16 texts cut to 8 bits per character.
QString SimpleEncrypt_ko(const QString& text);
QString SimpleDecrypt_ko(const QString& hex);

}  // namespace wzk::Crypt
