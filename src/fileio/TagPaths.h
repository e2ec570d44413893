#pragma once
// Tag paths of record nodes.  A full tag path names a node by the tags from
// the record down ("INDI.BIRT.DATE"); a numbered tag path leaves the
// record's own tag out and follows every step whose node is the second or a
// later child with that tag by "." and its occurrence number ("OCCU.2",
// "NAME.2.GIVN").  The native writer looks field numbers up by full paths;
// the CSV export names its columns by numbered paths.

#include <QString>

// TagPaths.h: full and numbered tag paths, the CSV column collectors.

namespace wzk {

class TAllData;
class TMyData;

QString GetTagPath(const TMyData* node);
// Among the parent's children, in order, those with the node's tag (exact)
// up to and including the node.
int CountSameTagUpTo(const TMyData* parent, const TMyData* node);
QString GetNumberedTagPath(const TMyData* node);

// Add the numbered paths of a person's (a family's) nodes to the store's
// person (family) column list, each once, in the order first found.
void CollectPersonColumnPaths(const TMyData* root);
void CollectFamilyColumnPaths(const TMyData* root);
// Empties both lists and refills them from every INDI and FAM record.
void CollectCsvColumnPaths(TAllData& data);

}  // namespace wzk
