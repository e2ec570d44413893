#pragma once
// What the address book works on, without its window: one row per residence
// fact ("RESI") of every person and every partnership, the fact's fields as
// the pages show them, and storing them back (only what the user changed,
// the owners' change dates touched only when something changed).

#include "managers/PlaceCoordinates.h"  // TFieldText

#include <QList>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

struct TAddressRow {
    TMyData* Fact = nullptr;
    QString Name, Date, DateKey, Place, Address;
};

// Every "RESI" line directly below a person (person-list order), then
// below each family record (store order).
QList<TAddressRow> CollectAddressRows();
TAddressRow MakeAddressRow(TMyData* fact);
// Column 0 person, 1 date (undated first, then sort key, then text), 2
// place, 3 address; letter case ignored in the user's locale.
int CompareAddressRows(const TAddressRow& a, const TAddressRow& b, int column);

// The persons a fact belongs to: its person, or the partners of its family.
QList<TPerson*> AddressOwners(const TMyData* fact);
// The person to open for a fact: its person, else the husband, else the wife.
TPerson* AddressPersonToOpen(const TMyData* fact);

struct TAddressFields {
    // Which parts the fact's tag shows (tag catalogue positions 4, 7, 8, 9, 12).
    bool DateAndPlace = false, DataPage = false, AddressPage = false, ContactPage = false, NotesPage = false;
    bool BoxVisible = false;  // "Datum und Ort unbekannt"
    bool BoxEnabled = false;
    bool BoxChecked = false;
    TFieldText Date, Place, Address, City, Zip, State, Country, Phone, Fax, Email, Web;
    // The notes: one text per "NOTE" line; Note is the text being edited
    // (NoteIndex, -1 when the fact has none and Note makes the first).
    QStringList Notes;
    int NoteIndex = -1;
    TFieldText Note;
    bool AnyModified(bool boxChanged) const;
};

TAddressFields ReadAddressFields(TMyData* fact);
// The box follows the date and place fields while they are typed.
void UpdateUnknownBox(TAddressFields& f, const TMyData* fact);
// Writes the visible, changed fields; owners are marked and their change
// date set only when the fact changed.  True when the table must be sorted
// again for the sort column.
bool StoreAddressFields(TMyData* fact, TAddressFields& f, int sortColumn);
// A new empty "RESI" at the end of the person's, or the family's, lines.
TMyData* AddAddressFact(TPerson* person, TMyData* family);
// Deletes the fact with its lines; the owners' change dates are set.
void DeleteAddressFact(TMyData* fact);

}  // namespace wzk
