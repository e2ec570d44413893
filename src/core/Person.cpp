#include "core/Person.h"

namespace wzk {

TPerson::TPerson(bool registerPerson)
{
    Data = new TMyData(this);
    Data->SetTag(QStringLiteral("INDI"));
    Data->ValueKind = vkText;
    if (registerPerson && AllData) {
        const QString id = AllData->NewFreeRecordId(QStringLiteral("INDI"));
        SetXrefId(id);
        AllData->AddPerson(id, this);
    }
}

TPerson::~TPerson()
{
    if (!FreeingAll && AllData)
        AllData->RemovePerson(this);
    delete Data;
}

void TPerson::SetXrefId(const QString& id)
{
    xrefId_ = id;
    Data->SetXrefId(id);
}

}  // namespace wzk
