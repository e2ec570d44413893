#pragma once
// Names of the family book's index that sort as one.

#include <QList>
#include <QString>

namespace wzk {

class TPerson;

// From the start index on: the distinct surnames ("..." for an empty one,
// letter case ignored) of the run of persons whose surnames sort as the
// name (IsSameSortName), in the order found, joined by "/".
QString JoinSameSurnames(const QList<TPerson*>& persons, int start, const QString& name);

}  // namespace wzk
