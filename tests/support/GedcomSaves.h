#pragma once
// What tests of GEDCOM saves compare and look for in the bytes saved.

#include <QByteArray>

namespace wzk::test {

// A GEDCOM file without its header record (the day, time and file name of
// the save differ from save to save).
inline QByteArray WithoutHeaderRecord(const QByteArray& ged)
{
    QByteArray out;
    bool header = false;
    for (QByteArray line : ged.split('\n')) {
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        if (line.startsWith("0 "))
            header = line.startsWith("0 HEAD");
        if (!header)
            out += line + '\n';
    }
    return out;
}

// The first raw control code of a save (a tab is text), or -1.
inline int RawControlCode(const QByteArray& ged)
{
    for (const char c : ged)
        if ((quint8(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            return quint8(c);
    return -1;
}

}  // namespace wzk::test
