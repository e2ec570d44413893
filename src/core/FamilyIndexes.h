#pragma once
// Questions over a person's own families by their index (FAMS order), for
// the kinship code: how many indexes, or the first, for which a test holds.

#include "core/Person.h"

namespace wzk {

template <class Test>
int CountFamilyIndexes(const TPerson* person, Test test)
{
    int n = 0;
    const int families = person->FamilyCount();
    for (int i = 0; i < families; ++i)
        if (test(i))
            ++n;
    return n;
}

// -1 when the test holds for none.
template <class Test>
int FirstFamilyIndex(const TPerson* person, Test test)
{
    const int families = person->FamilyCount();
    for (int i = 0; i < families; ++i)
        if (test(i))
            return i;
    return -1;
}

}  // namespace wzk
