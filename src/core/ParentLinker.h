#pragma once
// Linking many children to their parents in turn, as a reader of a file
// that names each child's parents does.  Each step has exactly the result
// of TAllData::SetParents without rebuilding child lists, but a family's
// lines are not scanned again for every child: the family of each parent
// pair and the child lines of each family are remembered while only these
// steps change them (a child that had other parents makes them forgotten).
// A family of thousands of children is so linked in linear time.

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

class TParentLinker {
public:
    TMyData* SetParents(TPerson* father, TPerson* mother, TPerson* child);
    // True the first time SetParents returned the family since anything was
    // forgotten: a caller's once-per-family work on it is done then.
    bool IsFirstLinkOf(TMyData* family);

private:
    TMyData* FamilyOf(TPerson* father, TPerson* mother);
    QSet<QString>& ChildIdsOf(TMyData* family);
    void Forget();

    QHash<QPair<TPerson*, TPerson*>, TMyData*> m_families;
    QHash<TMyData*, QSet<QString>> m_childIds;
    QSet<TMyData*> m_linked;
};

}  // namespace wzk
