#pragma once
// Walks over every record of the store that apply one record operation of
// the file formats to every person tree and every other record.

#include <QString>

namespace wzk {

class TAllData;
class TNativeWriter;

// The person and record sections of a native file: the persons in person
// list order at the place of the "INDI" type, every other record with an id
// (not the header) type by type in store order.  In an export of marked
// persons only the marked persons, followed by every record their lines
// reach (and the records those reach), each once.
void WriteNativeRecords(TAllData& data, const QString& path, TNativeWriter& writer);

}  // namespace wzk
