#pragma once
// Small records that lists of persons keep, and the identifiers of a
// person: the "_UID" (a GUID with a checksum), the "RIN" form of an id and
// the sex codes.

#include <QString>

namespace wzk {

class TPerson;

// A number (an ancestor number or a count) with a text, a person and an
// extra number (-1 when not given).
class TPersonWrapper {
public:
    TPersonWrapper(TPerson* person, qint64 number, qint32 extra)
        : Number(number), Person(person), Extra(extra) {}
    TPersonWrapper(TPerson* person, qint64 number) : Number(number), Person(person) {}
    TPersonWrapper(TPerson* person, qint64 number, const QString& text)
        : Number(number), Text(text), Person(person) {}
    TPersonWrapper(qint64 number, const QString& text) : Number(number), Text(text) {}

    qint64 Number = 0;
    QString Text;
    TPerson* Person = nullptr;  // not owned
    qint32 Extra = -1;
};

// Two persons or records offered for merging (not owned).
class TPersonsPair {
public:
    TPersonsPair(void* first, void* second) : First(first), Second(second) {}
    void* First = nullptr;
    void* Second = nullptr;
};

// A new GUID as 32 upper-case hexadecimal digits: the 32-bit field, the two
// 16-bit fields and the eight bytes of the last field.
QString NewGuidHex();
// The 32 digits followed by two checksum bytes: the sum of the 16 bytes and
// the sum of each byte times (16 - its index), both modulo 256, as upper-case
// hexadecimal.  Any other text comes back unchanged.
QString AddUidChecksum(const QString& hex32);

// Sex codes: 1 male ("M"), 2 female ("F"), 3 other ("U"), 0 none.
int SexCodeFromGedcom(const QString& value);
QString SexCodeToGedcom(int code);

}  // namespace wzk
