// The editor's parent relations act on the program's current person.

#include "ui/editor/EingabeForm.h"

#include "core/ParentRelations.h"
#include "core/PersonList.h"

namespace wzk {

bool TEingabeForm::StorePedigree(int pair, const QString& tag, int index)
{
    return wzk::StorePedigree(CurrentPerson, pair, tag, index);
}

}  // namespace wzk
