/*
 * Shows one place as editable fields and writes the changes back to its index entry and its place
 * record. ShowPlace sets the shared state, which the other methods build on: entry_,
 * CurrentPlaceRecord and PlaceState, where 1 means a listed place, 0 one without an entry and -1
 * nothing to store. EnsurePlaceRecord can create a record before anything is stored; StorePlace
 * then ties it to the place, while Cancel removes it if the place was never listed. StorePlace
 * works in a fixed order: checks, record, rename or join, field values, then clean-up and the
 * update of the facts.
 */
#include "managers/PlaceEditor.h"

#include "base/Coordinates.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "managers/Geocoding.h"
#include "managers/PlaceRecords.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QLocale>

namespace wzk {

namespace {

void ShowCoordError(const QString& detail)
{
    ShowMessageBox(TranslateKeyText(QStringLiteral("IncorrectCoord"), detail), MB_OK | MB_ICONWARNING,
                   QStringLiteral("IncorrectCoord"));
}

// Writes a field the user changed; an emptied field empties an existing
// line and makes none.
void WriteField(TMyData* record, const QString& path, const TFieldText& field)
{
    if (!field.Modified)
        return;
    if (record->SetValueByPath(path, field.Text))
        SetDataModified(true);
}

void FillCoordinateAxis(TCoordinateFields& axis, const QString& stored, bool fromMap, QChar negative)
{
    if (stored.isEmpty())
        return;
    FillDmsFromStored(axis, stored, negative);
    // A coordinate from the MAP lines goes into the decimal field digit for digit; the degree
    // fields hold seconds only to a tenth and would lose precision. Other sources take the decimal
    // value from the degree fields just filled.
    if (fromMap)
        axis.Decimal.Set(DecimalFromStored(stored, negative));
    if (axis.Decimal.Text.isEmpty())
        axis.Decimal.Set(DecimalFromDms(axis));
}

void ClearRecordIdInIndex(const QString& id)
{
    // Goes through the whole list instead of stopping at the first hit, so no entry keeps the id
    // of a record about to be deleted.
    for (int i = 0; i < PlaceLookupList.Count(); ++i)
        if (TOrteBackList* e = PlaceEntryAt(i); e && e->LocId == id)
            e->LocId.clear();
}

}  // namespace

QString TPlaceEditor::EntryName() const { return PlaceEntryName(entry_); }

TPlaceFields TPlaceEditor::ShowPlace(const QString& name, bool* enteredNew)
{
    if (enteredNew)
        *enteredNew = false;
    // A name not yet in the index is entered without a fact and looked up again; enteredNew
    // reports whether it can now be found.
    if (!name.isEmpty() && !FindPlaceEntry(name)) {
        AddPlaceReference(name, nullptr);
        if (enteredNew)
            *enteredNew = FindPlaceEntry(name) != nullptr;
    }
    entry_ = name.isEmpty() ? nullptr : FindPlaceEntry(name);
    PlaceState = entry_ ? 1 : 0;
    ChangeCount = 0;
    HemisphereChanged = false;
    MediaTitleModified = false;
    recordMade_ = false;

    TPlaceFields f;
    // Fields are filled through Set, which leaves them unmarked, so a place just shown does not
    // count as changed.
    f.Name.Set(name);
    CurrentPlaceRecord = PlaceRecordOf(entry_);
    TMyData* r = CurrentPlaceRecord;
    if (!r)
        return f;
    f.Note.Set(PlaceTextField(r, QStringLiteral("NOTE")));
    f.Sources.Set(PlaceTextField(r, QStringLiteral("SOUR")));
    f.ShortName.Set(r->GetValueByPath(u"ABBR"));
    // An existing POST line wins even when it is empty; StorePlace removes it once the user
    // changes the postal code.
    f.PostalCode.Set(r->HasChild(u"POST") ? r->GetValueByPath(u"POST") : r->GetValueByPath(u"_POST"));
    f.Region.Set(r->GetValueByPath(u"_STAE"));
    f.Country.Set(r->GetValueByPath(u"_CTRY"));
    f.Gov.Set(r->GetValueByPath(u"_GOV"));
    const TRecordCoordinates c = ReadPlaceCoordinates(r);
    FillCoordinateAxis(f.Latitude, c.Latitude, c.LatitudeFromMap, u'S');
    FillCoordinateAxis(f.Longitude, c.Longitude, c.LongitudeFromMap, u'W');
    return f;
}

bool TPlaceEditor::IsModified(const TPlaceFields& fields) const
{
    return ChangeCount > 0 || MediaTitleModified || fields.AnyModified();
}

// Asks up to two questions, and a No to either refuses the rename. join becomes true only when
// another entry has the new name and the user agrees to unite the two.
bool TPlaceEditor::ConfirmRename(const QString& oldName, const QString& newName, bool personsListed, bool* join)
{
    *join = false;
    if (Options().ChangePlaceQuestion && personsListed) {
        bool dontShowAgain = false;
        const bool yes = AskYesNoWithBox(QStringLiteral("ChangePlaceQuestion"), &dontShowAgain);
        // The box is saved before the answer is looked at, so it also takes effect together with a
        // No.
        Options().ChangePlaceQuestion = !dontShowAgain;
        WriteIniInteger(QStringLiteral("Allgemein"), QStringLiteral("ChangePlaceQuestion"),
                        Options().ChangePlaceQuestion ? 1 : 0);
        if (!yes)
            return false;
    }
    const TOrteBackList* other = FindPlaceEntry(newName);
    // A lookup that returns the entry being edited is no duplicate.
    if (other && other != entry_) {
        if (ShowMessageBox(TranslateKey(QStringLiteral("JoinDuplicatePlaces")),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("JoinDuplicatePlaces"))
            != IDYES)
            return false;
        *join = true;
    }
    (void)oldName;
    return true;
}

TStoreResult TPlaceEditor::StorePlace(TPlaceFields& f, bool personsListed)
{
    TStoreResult result;
    // The checks run before anything is written and also when nothing was changed; Failed tells
    // the caller which field is at fault.
    if (f.Name.Text.isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("PlaceShouldntBeEmpty")), MB_OK | MB_ICONINFORMATION,
                       QStringLiteral("PlaceShouldntBeEmpty"));
        result.Failed = TStoreResult::EmptyName;
        return result;
    }
    double v = 0;
    if (CoordinateOutOfRange(f.Latitude.Decimal.Text, 90, &v)) {
        ShowCoordError(QLocale().toString(v) + QStringLiteral(" (") + TranslateKey(QStringLiteral("LATI"))
                       + QStringLiteral(": -90...+90)"));
        result.Failed = TStoreResult::Latitude;
        return result;
    }
    if (CoordinateOutOfRange(f.Longitude.Decimal.Text, 180, &v)) {
        ShowCoordError(QLocale().toString(v) + QStringLiteral(" (") + TranslateKey(QStringLiteral("LONG"))
                       + QStringLiteral(": -180...+180)"));
        result.Failed = TStoreResult::Longitude;
        return result;
    }
    if (!IsModified(f) || PlaceState == -1 || !AllData)
        return result;

    result.Stored = true;
    // A record made earlier by EnsurePlaceRecord counts as created now, so that its details reach
    // the facts at the end. The flag is used up here.
    bool created = std::exchange(recordMade_, false);
    if (PlaceState == 1 && entry_) {
        CurrentPlaceRecord = PlaceRecordOf(entry_);
        if (!CurrentPlaceRecord) {
            CurrentPlaceRecord = NewPlaceRecordWithId();
            if (CurrentPlaceRecord)
                entry_->LocId = CurrentPlaceRecord->GetXrefId();
            created = true;
        }
    } else if (PlaceState == 0) {
        const QString name = f.Name.Text;
        // A medium made a record for the new place, while the name already
        // has one: keep one record, or the older one would be orphaned.
        if (TMyData* existing = PlaceRecordOf(FindPlaceEntry(name));
            existing && CurrentPlaceRecord && existing != CurrentPlaceRecord) {
            // Merge first, then delete, then move the pointer: the second record's content has to
            // be taken over while it still exists.
            MergePlaceRecords(existing, CurrentPlaceRecord);
            DeletePlaceRecord(CurrentPlaceRecord);
            CurrentPlaceRecord = existing;
        }
        AddPlaceLocation(name, CurrentPlaceRecord ? CurrentPlaceRecord->GetXrefId() : QString());
        entry_ = FindPlaceEntry(name);
        result.EntryAdded = true;
        if (!CurrentPlaceRecord)
            CurrentPlaceRecord = PlaceRecordOf(entry_);
        PlaceState = 1;
        // The name has just been entered as new, so the rename step below must not run for it.
        f.Name.Modified = false;
        SetDataModified(true);
        if (entry_) {
            // Three cases end in a linked record: the entry takes the id of the record at hand, or
            // gets a new record, or has an id without a record, for which one is made under that
            // same id.
            if (entry_->LocId.isEmpty() && CurrentPlaceRecord) {
                entry_->LocId = CurrentPlaceRecord->GetXrefId();
                created = true;
            }
            if (entry_->LocId.isEmpty()) {
                if (TMyData* r = NewPlaceRecordWithId())
                    entry_->LocId = r->GetXrefId();
                created = true;
            }
            CurrentPlaceRecord = PlaceRecordOf(entry_);
            if (!CurrentPlaceRecord)
                CurrentPlaceRecord = AllData->NewRecord(QStringLiteral("_LOC"), entry_->LocId);
        }
        if (created && CurrentPlaceRecord)
            CurrentPlaceRecord->SetValueByPath(u"NAME", name);
    }

    // Renaming (a listed place whose name field changed).
    bool join = false;
    bool renamed = false;
    TMyData* mergeAway = nullptr;
    if (f.Name.Modified && entry_) {
        const QString oldName = EntryName();
        const QString newName = f.Name.Text;
        if (oldName != newName) {
            if (!ConfirmRename(oldName, newName, personsListed, &join)) {
                // A refused rename only resets the name; the other changed fields are still
                // stored. Set also clears the mark, so NAME is not rewritten.
                f.Name.Set(oldName);
                result.NameReset = true;
            } else {
                TOrteBackList* renamedEntry = entry_;
                TOrteBackList* other = join ? FindPlaceEntry(newName) : nullptr;
                // Noted before RenamePlace runs, because the choice of the staying entry depends
                // on the state before the rename.
                const bool otherHadRecord = other && !other->LocId.isEmpty();
                RenamePlace(oldName, newName);
                TOrteBackList* staying = nullptr;
                if (join) {
                    // If the other entry has no record, the edited entry stays and takes over its
                    // ids before it is deleted. Otherwise the other entry stays, and the edited
                    // entry's record is set aside to be merged after the fields are written.
                    if (!otherHadRecord) {
                        for (const QString& id : other->Ids())
                            renamedEntry->AddId(id);
                        staying = renamedEntry;
                    } else {
                        staying = other;
                        mergeAway = PlaceRecordOf(renamedEntry);
                    }
                } else {
                    // After the rename an entry may already stand under the new name. It then
                    // stays, and inherits the record id if it has none of its own.
                    TOrteBackList* byNewName = FindPlaceEntry(newName);
                    staying = byNewName ? byNewName : renamedEntry;
                    if (staying != renamedEntry && staying->LocId.isEmpty())
                        staying->LocId = renamedEntry->LocId;
                }
                for (TOrteBackList* e : {renamedEntry, other})
                    if (e && e != staying) {
                        result.RemovedEntries << e;
                        DeletePlaceEntry(e);
                    }
                // Comes after the removal of the other entry, so two entries never carry the new
                // name side by side in a join.
                if (staying == renamedEntry)
                    RenamePlaceEntry(staying, newName);
                entry_ = staying;
                CurrentPlaceRecord = PlaceRecordOf(staying);
                renamed = true;
                result.Renamed = true;
                SetDataModified(true);
            }
        }
    }

    TMyData* r = CurrentPlaceRecord;
    bool coordinates = false;
    if (r) {
        if (f.Name.Modified && r->SetValueByPath(u"NAME", f.Name.Text))
            SetDataModified(true);
        WriteField(r, QStringLiteral("NOTE"), f.Note);
        WriteField(r, QStringLiteral("SOUR"), f.Sources);
        WriteField(r, QStringLiteral("ABBR"), f.ShortName);
        if (f.PostalCode.Modified) {
            // ShowPlace prefers POST to _POST, so a line left here would hide the new value at the
            // next display.
            r->DeleteByPath(u"POST");
            WriteField(r, QStringLiteral("_POST"), f.PostalCode);
        }
        WriteField(r, QStringLiteral("_STAE"), f.Region);
        WriteField(r, QStringLiteral("_CTRY"), f.Country);
        WriteField(r, QStringLiteral("_GOV"), f.Gov);
        if (f.CoordinatesModified() || HemisphereChanged) {
            coordinates = true;
            // Has to run before the DmsEmpty tests: a decimal field emptied by the user clears the
            // degree fields, and the axis is then not written. Changed degree fields must already
            // have been carried into the decimal field, since the stored form is built from that
            // alone.
            CoordFromDec(f.Latitude, f.Longitude);
            // The old coordinates are removed completely and only filled axes are written again; a
            // _MAIDENHEAD line left behind could contradict the new position.
            r->DeleteByPath(u"MAP");
            r->DeleteByPath(u"_MAIDENHEAD");
            if (!f.Latitude.DmsEmpty())
                if (const QString lat = StoredLatitude(f.Latitude.Decimal.Text); !lat.isEmpty())
                    r->SetValueByPath(u"MAP.LATI", lat);
            if (!f.Longitude.DmsEmpty())
                if (const QString lon = StoredLongitude(f.Longitude.Decimal.Text); !lon.isEmpty())
                    r->SetValueByPath(u"MAP.LONG", lon);
            SetDataModified(true);
        }
        if (!IsEmpty(r) && !r->HasChild(u"NAME"))
            r->SetValueByPath(u"NAME", f.Name.Text);
    }

    if (join) {
        // The fields are already written to the surviving record at this point. mergeAway is null
        // when the edited entry had no record to bring along.
        if (mergeAway && mergeAway != CurrentPlaceRecord) {
            MergePlaceRecords(CurrentPlaceRecord, mergeAway);
            DeletePlaceRecord(mergeAway);
        }
        created = CurrentPlaceRecord != mergeAway;
    } else if (r && PlaceRecordHasOnlyName(r)) {
        // A record that holds nothing but its name is dropped. Its id is cleared from the index
        // first, as it has to be read while the record exists.
        ClearRecordIdInIndex(r->GetXrefId());
        DeletePlaceRecord(r);
        CurrentPlaceRecord = nullptr;
        // A record made in this same call and dropped again leaves nothing to pass on, so created
        // turns false. Dropping an older one turns it true, and the facts are updated with no
        // record.
        created = !created;
    }
    // After a rename the facts lost their link with their old name: tie them
    // to the record at once rather than at the next load.
    if (created || coordinates || renamed) {
        ApplyPlaceDetails(f.Name.Text, CurrentPlaceRecord);
        SetDataModified(true);
    }
    // Clearing the marks and counters makes a second store without further edits return early.
    for (TFieldText* field : {&f.Name, &f.ShortName, &f.PostalCode, &f.Region, &f.Country, &f.Gov, &f.Note, &f.Sources,
                              &f.Latitude.Degrees, &f.Latitude.Minutes, &f.Latitude.Seconds, &f.Latitude.Decimal,
                              &f.Longitude.Degrees, &f.Longitude.Minutes, &f.Longitude.Seconds, &f.Longitude.Decimal})
        field->Modified = false;
    ChangeCount = 0;
    HemisphereChanged = false;
    MediaTitleModified = false;
    return result;
}

TMyData* TPlaceEditor::EnsurePlaceRecord(const QString& nameField)
{
    if (entry_) {
        bool isNew = false;
        if (entry_->LocId.isEmpty()) {
            if (TMyData* r = NewPlaceRecordWithId()) {
                entry_->LocId = r->GetXrefId();
                isNew = true;
            }
        }
        CurrentPlaceRecord = PlaceRecordOf(entry_);
        // An id whose record is gone gets a new record under the same id, so the entry's link
        // stays valid.
        if (!CurrentPlaceRecord && !entry_->LocId.isEmpty() && AllData) {
            CurrentPlaceRecord = AllData->NewRecord(QStringLiteral("_LOC"), entry_->LocId);
            isNew = true;
        }
        if (isNew && CurrentPlaceRecord) {
            CurrentPlaceRecord->SetValueByPath(u"NAME", nameField);
            recordMade_ = true;
        }
    }
    // Without an entry the record stands alone until StorePlace links it or Cancel deletes it.
    if (!CurrentPlaceRecord)
        CurrentPlaceRecord = NewPlaceRecordWithId();
    return CurrentPlaceRecord;
}

void TPlaceEditor::Cancel()
{
    // Only the record of an unlisted place is removed; for a listed place a record made by
    // EnsurePlaceRecord stays.
    if (PlaceState == 0 && CurrentPlaceRecord) {
        DeletePlaceRecord(CurrentPlaceRecord);
        CurrentPlaceRecord = nullptr;
    }
}

bool TPlaceEditor::DeletePlace()
{
    if (!entry_)
        return false;
    // An entry that still holds references is not deleted.
    if (!entry_->IsEmpty())
        return false;
    // entry_ is cleared before the deletion, so the editor keeps no pointer to the removed entry.
    TOrteBackList* e = std::exchange(entry_, nullptr);
    DeletePlaceEntry(e);
    SetDataModified(true);
    if (CurrentPlaceRecord) {
        DeletePlaceRecord(CurrentPlaceRecord);
        CurrentPlaceRecord = nullptr;
    }
    PlaceState = -1;
    return true;
}

// Drops the pointers without touching the data. Until the next ShowPlace, StorePlace returns
// without storing anything.
void TPlaceEditor::Forget()
{
    entry_ = nullptr;
    CurrentPlaceRecord = nullptr;
    PlaceState = -1;
}

QStringList TPlaceEditor::UnusedPlaces()
{
    QStringList names;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("ExamineData")));
    Ui().ProgressSetTotal(PlaceLookupList.Count());
    for (int i = 0; i < PlaceLookupList.Count(); ++i) {
        if (const TOrteBackList* e = PlaceEntryAt(i); e && e->IsEmpty())
            names << PlaceLookupList.Get(i);
        Ui().ProgressStepBy(1);
    }
    Ui().ProgressEnd();
    return names;
}

int TPlaceEditor::DeleteUnusedPlaces()
{
    int deleted = 0;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("Deleting")));
    Ui().ProgressSetTotal(PlaceLookupList.Count());
    // Runs backwards because a deletion shifts the later entries: removing number 5 moves number 6
    // into its position, and that one has been examined already.
    for (int i = PlaceLookupList.Count() - 1; i >= 0; --i) {
        TOrteBackList* e = PlaceEntryAt(i);
        if (e && e->IsEmpty()) {
            // The record is found through the entry, so it has to go first. entry_ and
            // CurrentPlaceRecord are not reset here; if the shown place was among the deleted
            // ones, Forget or ShowPlace must follow.
            DeletePlaceRecord(PlaceRecordOf(e));
            PlaceLookupList.Delete(i);
            ++deleted;
        }
        Ui().ProgressStepBy(1);
    }
    if (deleted > 0)
        SetDataModified(true);
    Ui().ProgressEnd();
    return deleted;
}

}  // namespace wzk
