#pragma once
// The label of a fact line ("Occupation", the name of a user-defined fact
// type, "*" for a birth with signs, the book sign of a birth in books).
//
// Labels with signs end with ":" unless they are a sign.  A label that takes
// a child's content into itself (the RELA of an association, the religion)
// marks that child done, so that the record renderer does not write it
// again; a MARR of a couple that is not married is marked with its subtree.

#include <QString>

// FactLabels.h: GetFactLabel(Ex|WithSigns|OrTag), GetFactBookLabel(Ex) (book
// signs GenSign... as stored: the font mark-up of books comes with the book
// writer), GetEventFactKey, PendingMarriageSign.

namespace wzk {

class TMyData;

// The key of the node's fact kind: "EVEN." / "FACT." and the TYPE value as
// stored, else the tag.
QString GetEventFactKey(const TMyData* node);
QString GetFactLabelEx(const TMyData* node, bool withSigns, bool withValue);
QString GetFactLabel(const TMyData* node, bool withSigns);
QString GetFactLabelWithSigns(const TMyData* node);
// The label, or the tag when the label is empty.
QString GetFactLabelOrTag(const TMyData* node, bool withSigns);
// With the book signs (GenSign...) for the main events.
QString GetFactBookLabelEx(const TMyData* node, bool withSigns, bool withValue);
QString GetFactBookLabel(const TMyData* node, bool withSigns);

// The sign the next married MARR label with signs shows: the person summary
// sets it (with the partnership's Roman ordinal) right before it renders a
// family; the label takes it and it returns to the married sign.  Each
// thread has its own, so texts built on a worker never disturb the main
// thread's.
QString PendingMarriageSign();
void SetPendingMarriageSign(const QString& sign);
void ResetPendingMarriageSign();  // back to the married sign

}  // namespace wzk
