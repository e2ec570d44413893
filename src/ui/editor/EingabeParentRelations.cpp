// The editor's parent relations act on the program's current person.

#include "ui/editor/EingabeForm.h"

#include "core/ParentRelations.h"
#include "core/PersonList.h"

namespace wzk {

bool TEingabeForm::SetParentRelation(int pair, const QString& tag, int status)
{
    return wzk::SetParentRelation(CurrentPerson, pair, tag, status);
}

}  // namespace wzk
