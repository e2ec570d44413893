#pragma once
// The detail text of a place record ("_LOC") under its name in the places
// list: abbreviation, postal code, state, country, coordinates and GOV
// identifier one per line, then the notes and the sources.  The caller
// clears the record's done marks first.

#include <QString>

namespace wzk {

class TMyData;

QString GetPlaceRecordText(TMyData* record, bool forOutput, bool forWeb);

}  // namespace wzk
