#pragma once
// The person record of the native family file, and the old partner lists.
//
// A person is stored as its "INDI" tree followed by fields that repeat its
// close relatives (names and person numbers) for older readers.  In an
// export of marked persons (WorkNumber not 0) an unmarked person writes
// nothing and unmarked relatives are left out.
//
// Files of the oldest layout knew no family records: partnerships lived in
// per-person lists of partners, marriage dates and places.  The reader fills
// these lists and, after the whole file, turns them into "FAM" records.

#include <QString>

// fileio/NativeExport.h: the person section (WritePersonNative,
// ReadPersonNative) and the old partner lists on TPerson::OldPartners
// (Set/GetOldMarriageDate, ..., TakeOldFamilyId, ConvertOldPartners).

namespace wzk {

class TNativeInput;
class TNativeWriter;
class TPerson;
struct TNativeNodeReader;

// ---- the person record --------------------------------------------------------
// Writes the person section (byte 3 ... byte 1); nothing for an unmarked
// person in an export.
void WritePersonNative(TNativeWriter& writer, TPerson* person);
// Reads the "INDI" tree of a person section of the current layout, gives
// the person its id (prefixed when adding) and registers it.  A person whose
// id is empty gets a new one; one whose id is taken a provisional one, and
// the reader's RepeatedPersons remember it.
void ReadPersonNative(TNativeInput& in, TPerson* person, TNativeNodeReader& reader);
// Gives a person just read its place in the store under `id`: a free id when
// it has none, a provisional one (settled after the whole file) when a person
// read before holds it.
void RegisterReadPerson(TPerson* person, QString id, TNativeNodeReader& reader);

// ---- the old partner lists (entry i = the i-th partner or child read) ---------
QString GetOldMarriageDate(const TPerson* person, int i);
void SetOldMarriageDate(TPerson* person, int i, const QString& text);
QString GetOldMarriagePlace(const TPerson* person, int i);
void SetOldMarriagePlace(TPerson* person, int i, const QString& text);
TPerson* GetOldPartner(const TPerson* person, int i);
void SetOldPartner(TPerson* person, int i, TPerson* partner);
QString GetOldFamilyId(const TPerson* person, int i);
void SetOldFamilyId(TPerson* person, int i, const QString& id);
void SetOldChild(TPerson* person, int i, TPerson* child);
// On the partner: the family its list made for this pair with exactly the
// date and place; that entry's partner is cleared so that it is used once.
QString TakeOldFamilyId(TPerson* person, const QString& date, const QString& place, const TPerson* partner);
// One "FAM" record per old partner entry (shared with the partner when both
// recorded the same date and place).
void ConvertOldPartners(TPerson* person);

}  // namespace wzk
