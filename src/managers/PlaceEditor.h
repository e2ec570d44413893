#pragma once
// What the place manager window edits, without its widgets: the place shown
// (its index entry and record), the fields of its tabs with their modified
// marks, and the operations that store, rename, join, add and remove places.
// The window copies its controls into TPlaceFields before an operation and
// back after it; questions and messages go through the user-interface
// service.

#include "managers/PlaceCoordinates.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wzk {

class TMyData;
class TOrteBackList;

struct TPlaceFields {
    TFieldText Name;
    TFieldText ShortName, PostalCode, Region, Country, Gov;  // data tab
    TFieldText Note, Sources;
    TCoordinateFields Latitude, Longitude;
    bool CoordinatesModified() const
    {
        return Latitude.DmsModified() || Longitude.DmsModified() || Latitude.Decimal.Modified
            || Longitude.Decimal.Modified;
    }
    bool AnyModified() const
    {
        return Name.Modified || ShortName.Modified || PostalCode.Modified || Region.Modified || Country.Modified
            || Gov.Modified || Note.Modified || Sources.Modified || CoordinatesModified();
    }
    bool DataTabFilled() const
    {
        return !ShortName.Text.isEmpty() || !PostalCode.Text.isEmpty() || !Region.Text.isEmpty()
            || !Country.Text.isEmpty() || !Gov.Text.isEmpty();
    }
};

// What a store did beyond the fields, for the window's list.
struct TStoreResult {
    enum Failure { None, EmptyName, Latitude, Longitude };
    Failure Failed = None;
    bool Stored = false;       // something was written
    bool EntryAdded = false;   // a new place went into the index
    bool Renamed = false;      // the index changed names: refill the list
    bool NameReset = false;    // a rename was declined: the old name is back
    // Entries a rename or join took out of the index (freed: compare only).
    QList<const TOrteBackList*> RemovedEntries;
};

class TPlaceEditor {
public:
    // -1 nothing to store, 0 a new place being entered, 1 a place of the index.
    int PlaceState = -1;
    TMyData* CurrentPlaceRecord = nullptr;
    int ChangeCount = 0;            // hemisphere changes, which carry no mark
    bool HemisphereChanged = false;
    bool MediaTitleModified = false;  // the media tab's title field

    // The place shown; null for a new place.
    TOrteBackList* Entry() const { return entry_; }
    QString EntryName() const;

    // The fields for a name (empty: an empty new place).  A name that the
    // index lacks is entered (EnteredNew tells the window to list it).
    TPlaceFields ShowPlace(const QString& name, bool* enteredNew = nullptr);
    bool IsModified(const TPlaceFields& fields) const;
    // Writes what changed; false when a check refused the place (its
    // message shown).  personsListed: the place is used by persons (a
    // rename then asks first).
    TStoreResult StorePlace(TPlaceFields& fields, bool personsListed);
    // The record of the place shown, made when there is none (a medium is
    // being added).
    TMyData* EnsurePlaceRecord(const QString& nameField);
    // The window is cancelled: a record made for an unsaved new place goes.
    void Cancel();
    // Deletes the place shown when nobody uses it; false when it is in use
    // (nothing changed).
    bool DeletePlace();
    void Forget();  // the data was replaced

    // The names of the places nobody uses, in index order.
    static QStringList UnusedPlaces();
    // Deletes every unused place with its record; the number deleted.
    static int DeleteUnusedPlaces();

private:
    TOrteBackList* entry_ = nullptr;
    bool recordMade_ = false;  // EnsurePlaceRecord made the shown place's record
    bool ConfirmRename(const QString& oldName, const QString& newName, bool personsListed, bool* join);
};

}  // namespace wzk
