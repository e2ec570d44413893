#pragma once
// Place records ("_LOC") as the place manager works on them: writing a
// record's id and coordinates into every fact that names the place, the test
// for a record that holds only its name, joining two records, renaming a
// place in every fact, and reading a record's coordinates (also the older
// "MAP" value with "MAP.TYPE" and "_MAIDENHEAD" forms).

#include <QString>

#include <utility>
#include <vector>

namespace wzk {

class TMyData;
class TOrteBackList;

// A tag path and a value; an empty value deletes the path.
using TPathAssignments = std::vector<std::pair<QString, QString>>;

// Walks the tree depth-first; at every node whose tag is the tag and whose
// value is exactly the value, the assignments run in order.
void ApplyValuesToMatchingNodes(TMyData* tree, const QString& tag, const QString& value,
                                const TPathAssignments& assignments);
// Every node of the tag whose value is exactly oldValue gets newValue (a
// changed "PLAC" value keeps the place index in step); the number changed.
int ReplaceValueInTree(TMyData* tree, const QString& tag, const QString& oldValue, const QString& newValue);

// The record's id and coordinates (or their absence) into every "PLAC" line
// of exactly that name of the persons the index lists and their families.
void ApplyPlaceDetails(const QString& name, TMyData* record);
// Every child but "NAME" is empty and has no children.
bool PlaceRecordHasOnlyName(const TMyData* record);
// NOTE and SOUR joined, empty fields filled, MAP taken when the target has
// none, every OBJE moved to the end of the target's.
void MergePlaceRecords(TMyData* target, TMyData* source);
void JoinPlaceText(TMyData* target, const TMyData* source, const QString& path);
void FillEmptyPlaceField(TMyData* target, const TMyData* source, const QString& path);
// Every "PLAC" and "CITY" value oldName of the persons using the place (and
// of their families) becomes newName.
void RenamePlace(const QString& oldName, const QString& newName);

// The place record the entry names; null when it has none.
TMyData* PlaceRecordOf(const TOrteBackList* entry);
TMyData* PlaceRecordById(const QString& id);
// A new "_LOC" record under the first free id.
TMyData* NewPlaceRecordWithId();
// Takes the record out of the store and frees it.
void DeletePlaceRecord(TMyData* record);
// The index name of the entry; empty when it is no longer in the index.
QString PlaceEntryName(const TOrteBackList* entry);
// Gives the entry another name in the index (the entry object stays).
void RenamePlaceEntry(TOrteBackList* entry, const QString& newName);

// A record's coordinates as stored texts ("N51.5"), from MAP.LATI/MAP.LONG,
// else from the older forms; FromMap is true when they came from MAP.LATI
// or MAP.LONG (only then the decimal fields are filled from them).
struct TRecordCoordinates {
    QString Latitude, Longitude;
    bool LatitudeFromMap = false, LongitudeFromMap = false;
};
TRecordCoordinates ReadPlaceCoordinates(const TMyData* record);
// The text a NOTE or SOUR line shows: a link shows its record's text.
QString PlaceTextField(const TMyData* record, const QString& tag);

// Installs PlaceIndexHooks.ApplyPlaceDetails.
void InstallPlaceManagerHooks();

}  // namespace wzk
