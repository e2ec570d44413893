#pragma once
// Chief header of the family database core, and the person.
//
// A TPerson owns its "INDI" root node (Data) and carries its xref id and its
// neighbours in the person list.

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"

#include <QString>

namespace wzk {

class TPerson {
public:
    // A person with an empty INDI root.  With registerPerson the person gets
    // a new "INDI" id and is entered in AllData; otherwise the caller
    // registers it (TAllData::AddPerson) and sets its id.
    explicit TPerson(bool registerPerson);
    // Leaves the store (unless FreeingAll) and frees the tree.
    ~TPerson();
    TPerson(const TPerson&) = delete;
    TPerson& operator=(const TPerson&) = delete;

    TMyData* Data = nullptr;  // the INDI root, owned, never null
    TPerson* Prev = nullptr;  // neighbours in the person list
    TPerson* Next = nullptr;

    const QString& GetXrefId() const { return xrefId_; }
    // Writes the id into the person and its root together (the store entry
    // is the caller's: TAllData::ChangePersonId).
    void SetXrefId(const QString& id);

    TPerson* GetNext() const { return Next; }
    TPerson* GetPrev() const { return Prev; }

private:
    QString xrefId_;
};

}  // namespace wzk
