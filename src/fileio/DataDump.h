#pragma once
// The canonical text dump of the open data, for the test driver wzk-dump and
// the round-trip tests: the records by type (HEAD, INDI, FAM, then the other
// types by name), each type in natural id order, each record as lines
// "LEVEL XREF TAG VALUE" in child order (the xref only on the root, parts
// left out when empty).  Carriage returns, line feeds and other control
// characters in values are written as \r, \n and \xNN.  UTF-8, LF line ends.

#include <QByteArray>
#include <QString>

// DataDump.h: the canonical dump for tools/wzk-dump and tests. tools/wzk-
// dump.cpp opens through OpenDataFileEx(omOpenByName) and saves through
// SaveDataFileAs(false, true, ...) with the format code its kWriters table
// gives OUT's extension.

class QIODevice;

namespace wzk {

class TAllData;
class TMyData;

// Appends the lines of one record tree.
void AppendRecordDump(QByteArray& out, const TMyData* root);
// Writes the whole dump of the data to the device (in blocks).
bool WriteDataDump(const TAllData& data, QIODevice& out);
// The whole dump as text (small data, tests).
QString DataDumpText(const TAllData& data);

// The figures of the driver's last line.
struct TDataCounts {
    int Persons = 0;
    int Families = 0;
    int Records = 0;  // records of every type, persons and families included
};
TDataCounts CountData(const TAllData& data);

}  // namespace wzk
