#pragma once
// The one operation that unites two record trees, or two lines of record
// trees, that describe the same thing: the other node is merged into this
// node in place.  True: the other node's content now lives in this node
// (or was redundant) and the caller deletes the other node.  After an
// exchange of a bare confirmation mark ("Y") with the line that has the
// content, the node to delete is this node: the caller recognises it by the
// other node's parent having changed.  False: the caller keeps the other
// node (partners of two families in conflict, nothing changed; a
// conflicting user-defined or repeatable line, moved beside this node).

#include <QList>
#include <QString>
#include <QStringView>

namespace wzk {

class TMyData;
class TPerson;

using TPersonPairList = QList<TPerson*>;

// keepPairs/dupPairs: the merge queue (persons found to be the same are
// appended, this side to keepPairs); rejected1/rejected2: the pairs the
// duplicate test rejected.  All may be null.
bool MergeData(TMyData* self, TMyData* other, TPersonPairList* keepPairs = nullptr,
               TPersonPairList* dupPairs = nullptr, TPersonPairList* rejected1 = nullptr,
               TPersonPairList* rejected2 = nullptr);

// Tags whose conflicting values are joined with " ; ", and tags that may
// stand several times in one record (exact tag comparison).
bool IsJoinableTag(QStringView tag);
bool IsRepeatableTag(QStringView tag);

// The sex of two lines: an empty one yields, "U" yields, different letters
// give "U" (first letters upper-cased).
QString MergeSexValues(const QString& a, const QString& b);
// The larger quality number; a non-number counts -1.
QString MergeQualityValues(const QString& a, const QString& b);
// The online-search sub-record: the newer record and smart-match results
// win.
void MergeInetData(TMyData* own, const TMyData* other);

// Installs the merge and the content comparison where the core, the place
// index and the repairs after reading call them (run at start; fixtures that
// reset those hooks call it).
void InstallRecordMergeHooks();

}  // namespace wzk
