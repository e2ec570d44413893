/*
 * Lists the residence facts of persons and families as address rows, compares rows by column, and
 * moves one fact's contents into an edit form and back. Rows come from walking the person list and
 * then the "FAM" records. For editing, ReadAddressFields() first decides from the tag which parts
 * apply and fills them. StoreAddressFields() relies on those switches and on the Modified marks,
 * so it must get the same structure back. Storing, adding and deleting all mark the owners and the
 * data as modified, with AddressOwners() deciding who the owners are.
 */
#include "managers/AddressBook.h"

#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/TagInfo.h"
#include "dates/DateSortKey.h"

namespace wzk {

namespace {

const QString kResi = QStringLiteral("RESI");

// Position 2 works the other way round: ReadAddressFields() hides the box when it is set, so false
// without a catalogue leaves the box shown.
bool TagShows(const QString& tag, int position)
{
    // Without a catalogue (tools, tests) a residence shows every part.
    if (!TagInfo)
        return position != 2;
    return TagInfo->IndiTagProperty(tag, position);
}

QString PartnerName(const TPerson* p) { return p ? GetPersonListNameOpt(p, true) : QStringLiteral("..."); }

bool IsYes(const QString& value) { return value.compare(u"Y", Qt::CaseInsensitive) == 0; }

void ReadField(TFieldText& field, const TMyData* fact, QStringView path) { field.Set(fact->GetValueByPath(path)); }

}  // namespace

// A fact without an owner person is taken as a family's and named after both partners, "..."
// standing for a missing one. A null fact gives a row whose Fact is null.
TAddressRow MakeAddressRow(TMyData* fact)
{
    TAddressRow row;
    row.Fact = fact;
    if (!fact)
        return row;
    if (TPerson* owner = fact->GetOwnerPerson()) {
        row.Name = GetPersonListName(owner);
    } else {
        TPerson *husband = nullptr, *wife = nullptr;
        GetPartners(fact->GetRoot(), husband, wife);
        row.Name = PartnerName(husband) + QStringLiteral(" / ") + PartnerName(wife);
    }
    row.Date = fact->GetValueByPath(u"DATE");
    row.DateKey = GetDateSortKey(row.Date);
    // The first filled source wins: PLAC, CITY, ADDR.CITY, then the fact's own value. A value of
    // "Y" only says that the fact took place, so it is never shown as a place.
    row.Place = fact->GetValueByPath(u"PLAC");
    if (row.Place.isEmpty())
        row.Place = fact->GetValueByPath(u"CITY");
    if (row.Place.isEmpty())
        row.Place = fact->GetValueByPath(u"ADDR.CITY");
    if (row.Place.isEmpty() && !IsYes(fact->GetValue()))
        row.Place = fact->GetValue();
    row.Address = GetAddress(fact);
    // The pair goes first: replacing "\n" alone would leave a stray "\r" before each comma.
    row.Address.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    row.Address.replace(u'\n', QStringLiteral(", "));
    return row;
}

QList<TAddressRow> CollectAddressRows()
{
    QList<TAddressRow> rows;
    if (!AllData)
        return rows;
    // The record test in the loop lets persons without data pass with no rows.
    auto addFrom = [&rows](const TMyData* record) {
        for (int i = 0; record && i < record->ChildCount(); ++i)
            if (record->ChildTag(i) == kResi)
                rows.append(MakeAddressRow(record->GetChild(i)));
    };
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        addFrom(p->Data);
    if (const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM")))
        for (int i = 0; i < families->Count(); ++i)
            addFrom(families->RecordAt(i));
    return rows;
}

int CompareAddressRows(const TAddressRow& a, const TAddressRow& b, int column)
{
    if (!a.Fact || !b.Fact)
        return 0;
    switch (column) {
    case 1:
        // Undated rows come before dated ones: with a undated and b dated this gives 0 - 1 = -1.
        // Two undated rows are equal.
        if (a.Date.isEmpty() || b.Date.isEmpty())
            return int(!a.Date.isEmpty()) - int(!b.Date.isEmpty());
        if (const int c = a.DateKey.compare(b.DateKey))
            return c;
        // Different texts can share a sort key; comparing the text keeps their order definite.
        return a.Date.compare(b.Date);
    case 2:
        return CompareLocaleNoCase(a.Place, b.Place);
    case 3:
        return CompareLocaleNoCase(a.Address, b.Address);
    default:
        return CompareLocaleNoCase(a.Name, b.Name);
    }
}

// One person for a person's fact, otherwise the partners there are, husband first.
// AddressPersonToOpen() depends on this order: it opens the wife only when there is no husband.
QList<TPerson*> AddressOwners(const TMyData* fact)
{
    QList<TPerson*> owners;
    if (!fact)
        return owners;
    TMyData* node = const_cast<TMyData*>(fact);
    if (TPerson* p = node->GetOwnerPerson()) {
        owners.append(p);
        return owners;
    }
    TPerson *husband = nullptr, *wife = nullptr;
    GetPartners(node->GetRoot(), husband, wife);
    for (TPerson* p : {husband, wife})
        if (p)
            owners.append(p);
    return owners;
}

TPerson* AddressPersonToOpen(const TMyData* fact)
{
    const QList<TPerson*> owners = AddressOwners(fact);
    return owners.isEmpty() ? nullptr : owners.first();
}

// The caller has to say whether the box changed, as only the text fields carry a Modified mark.
bool TAddressFields::AnyModified(bool boxChanged) const
{
    if (boxChanged)
        return true;
    for (const TFieldText* f : {&Date, &Place, &Address, &City, &Zip, &State, &Country, &Phone, &Fax, &Email, &Web, &Note})
        if (f->Modified)
            return true;
    return false;
}

TAddressFields ReadAddressFields(TMyData* fact)
{
    TAddressFields f;
    if (!fact)
        return f;
    const QString tag = fact->GetTag();
    f.DateAndPlace = TagShows(tag, 4);
    f.DataPage = TagShows(tag, 7);
    f.AddressPage = TagShows(tag, 8);
    f.ContactPage = TagShows(tag, 9);
    f.NotesPage = TagShows(tag, 12);
    if (f.DateAndPlace) {
        ReadField(f.Date, fact, u"DATE");
        ReadField(f.Place, fact, u"PLAC");
        // A place kept as the fact's own value moves into "PLAC" when stored.
        const QString value = fact->GetValue();
        // With the value "Berlin" and no PLAC, Place becomes "Berlin" and counts as modified, so
        // storing writes it although nobody typed anything.
        if (f.Place.Text.isEmpty() && !value.isEmpty() && !IsYes(value))
            f.Place.SetModified(value);
    }
    if (f.AddressPage)
        f.Address.Set(GetAddress(fact));
    if (f.ContactPage) {
        ReadField(f.City, fact, u"ADDR.CITY");
        ReadField(f.Zip, fact, u"ADDR.POST");
        ReadField(f.State, fact, u"ADDR.STAE");
        ReadField(f.Country, fact, u"ADDR.CTRY");
        ReadField(f.Phone, fact, u"PHON");
        ReadField(f.Fax, fact, u"FAX");
        ReadField(f.Email, fact, u"EMAIL");
        ReadField(f.Web, fact, u"WWW");
    }
    for (int i = 0; i < fact->ChildCount(); ++i)
        if (fact->ChildTag(i) == u"NOTE")
            f.Notes.append(GetLinkedText(fact->GetChild(i)));
    // -1 means there is no note yet; StoreAddressFields() then adds one if text was entered.
    f.NoteIndex = f.Notes.isEmpty() ? -1 : 0;
    f.Note.Set(f.Notes.value(0));
    f.BoxVisible = f.DateAndPlace && !TagShows(tag, 2) && tag != u"EVEN";
    // Must follow the reading of Date and Place, since the box is enabled only while both texts
    // are empty.
    UpdateUnknownBox(f, fact);
    if (f.BoxEnabled && !IsYes(fact->GetValue()) && !IsEmpty(fact))
        f.BoxChecked = true;
    return f;
}

void UpdateUnknownBox(TAddressFields& f, const TMyData* fact)
{
    f.BoxEnabled = f.Date.Text.isEmpty() && f.Place.Text.isEmpty();
    f.BoxChecked = f.BoxEnabled && fact && IsYes(fact->GetValue());
}

bool StoreAddressFields(TMyData* fact, TAddressFields& f, int sortColumn)
{
    if (!fact)
        return false;
    const QList<TPerson*> owners = AddressOwners(fact);
    for (TPerson* p : owners)
        p->ClearFactModified();
    bool changed = false;
    auto mark = [&] { changed = true; };
    // Writes only a marked field whose text differs from the stored one, so retyping the same text
    // does not mark the data as modified.
    auto write = [&](TFieldText& field, QStringView path) {
        if (!field.Modified)
            return false;
        if (fact->GetValueByPath(path) == field.Text)
            return false;
        fact->SetValueByPath(path, field.Text);
        mark();
        return true;
    };
    bool dateChanged = false, placeChanged = false, addressChanged = false;
    if (f.DataPage && f.DateAndPlace) {
        dateChanged = write(f.Date, u"DATE");
        // An empty place is filled from the city before PLAC is written, so the new place is
        // stored in the same pass and counts as a place change.
        if (f.Place.Text.isEmpty() && f.ContactPage && !f.City.Text.isEmpty())
            f.Place.SetModified(f.City.Text);
        placeChanged = write(f.Place, u"PLAC");
    }
    if (f.BoxVisible) {
        // The box owns the fact's value: "Y" or nothing. A place that was kept there is cleared
        // here, as a filled Place leaves the box unchecked.
        const QString wanted = f.BoxChecked ? QStringLiteral("Y") : QString();
        if (fact->GetValue() != wanted) {
            fact->SetValue(wanted);
            mark();
        }
    }
    if (f.AddressPage && f.Address.Modified && GetAddress(fact) != f.Address.Text) {
        SetAddress(fact, f.Address.Text);
        addressChanged = true;
        mark();
    }
    // The parts follow the whole address, so an edited part is written last.
    if (f.ContactPage) {
        write(f.City, u"ADDR.CITY");
        write(f.Zip, u"ADDR.POST");
        write(f.State, u"ADDR.STAE");
        write(f.Country, u"ADDR.CTRY");
        write(f.Phone, u"PHON");
        write(f.Fax, u"FAX");
        write(f.Email, u"EMAIL");
        write(f.Web, u"WWW");
    }
    if (f.NotesPage && f.Note.Modified) {
        TMyData* note = nullptr;
        // NoteIndex counts NOTE lines only, as n advances just on those: with the children DATE,
        // NOTE, NOTE, index 1 picks the third child.
        for (int i = 0, n = 0; i < fact->ChildCount() && f.NoteIndex >= 0; ++i)
            if (fact->ChildTag(i) == u"NOTE" && n++ == f.NoteIndex)
                note = fact->GetChild(i);
        if (note) {
            if (GetLinkedText(note) != f.Note.Text) {
                SetLinkedText(note, f.Note.Text);
                mark();
            }
            f.Notes[f.NoteIndex] = f.Note.Text;
        } else if (f.NoteIndex < 0 && !f.Note.Text.isEmpty()) {
            fact->SetValueByPath(u"NOTE", f.Note.Text);
            f.Notes = {f.Note.Text};
            f.NoteIndex = 0;
            mark();
        }
    }
    if (changed) {
        for (TPerson* p : owners) {
            p->SetModified(true);
            p->TouchChangeDate();
        }
        SetDataModified(true);
    }
    // Clearing the marks keeps a second store of the same fields from writing them again.
    for (TFieldText* field : {&f.Date, &f.Place, &f.Address, &f.City, &f.Zip, &f.State, &f.Country, &f.Phone, &f.Fax,
                              &f.Email, &f.Web, &f.Note})
        field->Modified = false;
    // True only when the field behind the sorted column was written, not whenever something was
    // stored: a new date with sortColumn 2 gives false.
    return (dateChanged && sortColumn == 1) || (placeChanged && sortColumn == 2) || (addressChanged && sortColumn == 3);
}

// The family wins when both are given; with neither, nothing is added and the result is null.
TMyData* AddAddressFact(TPerson* person, TMyData* family)
{
    TMyData* fact = family ? family->AddChildByPath(u"RESI", QString())
                           : person ? person->AddChildByPath(u"RESI", QString()) : nullptr;
    if (fact) {
        for (TPerson* p : AddressOwners(fact)) {
            p->SetModified(true);
            p->TouchChangeDate();
        }
        SetDataModified(true);
    }
    return fact;
}

void DeleteAddressFact(TMyData* fact)
{
    if (!fact || !fact->GetParent())
        return;
    // The owners are looked up while the fact still hangs in its record, because a family's
    // partners are found through its root. After the deletion the caller must not use the fact or
    // a row pointing to it.
    for (TPerson* p : AddressOwners(fact)) {
        p->SetModified(true);
        p->TouchChangeDate();
    }
    TMyData* parent = fact->GetParent();
    parent->DeleteChildAt(parent->IndexOfChild(fact));
    SetDataModified(true);
}

}  // namespace wzk
